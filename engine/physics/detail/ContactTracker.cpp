/*
 * Turns the touching pairs of each step into enter and exit events. Add records contacts in any
 * order; Finish sorts and merges them, compares them with the previous step's list and then keeps
 * them as that list. Forget drops a collider's pairs from it, so they give no exit event later.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/physics/detail/PhysicsProxies.h"

namespace tf::detail {

namespace {
// Solid and trigger contact between the same two colliders count as separate pairs, the solid one
// sorting first.
bool SameKey(const ContactPair& x, const ContactPair& y) { return x.key == y.key && x.trigger == y.trigger; }
bool KeyLess(const ContactPair& x, const ContactPair& y) {
    return x.key != y.key ? x.key < y.key : x.trigger < y.trigger;
}
}  // namespace

void ContactTracker::Reserve(size_t pairs) {
    previous_.reserve(pairs);
    current_.reserve(pairs);
}

void ContactTracker::Add(ColliderProxy* x, ColliderProxy* y, bool trigger, const PairContact* contact,
                         const Vector3& relative) {
    bool swapped = y->serial < x->serial;
    ColliderProxy* a = swapped ? y : x;
    ColliderProxy* b = swapped ? x : y;
    // The lower serial fills the high half, so serials 7 and 3 give (3 << 32) | 7 whichever comes
    // first, and sorting by key follows the serials.
    uint64_t key = (uint64_t(a->serial) << 32) | b->serial;
    // Points of one manifold come together: extend the last record instead of adding one per point.
    if (current_.empty() || current_.back().key != key || current_.back().trigger != trigger) {
        ContactPair& p = current_.emplace_back();
        p.key = key;
        p.order = order_++;
        p.trigger = trigger;
        p.a = a;
        p.b = b;
        p.epochA = a->epoch;
        p.epochB = b->epoch;
        // Swapping the colliders reverses the point of view, so the relative velocity changes sign
        // here and each normal does below.
        p.relativeVelocity = swapped ? -relative : relative;
    }
    ContactPair& p = current_.back();
    // A null contact still records the pair, only without a point; points beyond the array's size
    // are dropped.
    if (contact && p.count < int(p.contacts.size())) {
        PairContact c = *contact;
        if (swapped) c.normal = -c.normal;
        p.contacts[size_t(p.count++)] = c;
    }
}

void ContactTracker::Finish(std::vector<ContactPair>& enters, std::vector<ContactPair>& exits) {
    std::sort(current_.begin(), current_.end(), [](const ContactPair& x, const ContactPair& y) {
        // The order number makes the earliest record of a pair come first, so the merge keeps its
        // relative velocity; std::sort alone would not preserve that.
        return SameKey(x, y) ? x.order < y.order : KeyLess(x, y);
    });
    // Merge the records of one pair (several manifolds, swept hits) into the first.
    size_t w = 0;
    for (size_t r = 0; r < current_.size(); ++r) {
        if (w > 0 && SameKey(current_[w - 1], current_[r])) {
            ContactPair& into = current_[w - 1];
            const ContactPair& from = current_[r];
            for (int i = 0; i < from.count && into.count < int(into.contacts.size()); ++i)
                into.contacts[size_t(into.count++)] = from.contacts[size_t(i)];
            continue;
        }
        if (w != r) current_[w] = current_[r];
        ++w;
    }
    current_.resize(w);

    // Both lists are sorted, so one walk finds the differences: previous A, B and current B, C
    // give an exit for A, nothing for B and an enter for C.
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && KeyLess(previous_[i], current_[j]))) {
            exits.push_back(previous_[i++]);
        } else if (i == previous_.size() || KeyLess(current_[j], previous_[i])) {
            enters.push_back(current_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    // Swapping and clearing keep both buffers' capacity for reuse in the next step.
    previous_.swap(current_);
    current_.clear();
    order_ = 0;
}

void ContactTracker::Forget(const ColliderProxy* c) {
    // Finish leaves current_ empty, so between steps the records that point to c are all in
    // previous_.
    std::erase_if(previous_, [c](const ContactPair& p) { return p.a == c || p.b == c; });
}

}  // namespace tf::detail
