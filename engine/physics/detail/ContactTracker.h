#pragma once
// Internal: the touching pairs of one step, compared with the last step's to find Enter and Exit.
//
// Pairs are keyed by the two colliders' serials (creation order), never by address, so the same
// scene gives the same events in the same order. Both lists keep their capacity between steps.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace tf::detail {

struct ColliderProxy;

// One point of a touching pair; the normal points toward the pair's first collider.
struct PairContact {
    Vector3 point{0};
    Vector3 normal{0};
    float separation = 0;
};

// Two colliders touching (or overlapping) in a step; a has the smaller serial.
struct ContactPair {
    uint64_t key = 0;      // (a serial << 32) | b serial
    uint32_t order = 0;    // collection order: keeps merging stable
    bool trigger = false;  // either side is a trigger
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    uint32_t epochA = 0, epochB = 0;  // the sides' epochs when collected
    Vector3 relativeVelocity{0};      // b's velocity minus a's, before the step
    int count = 0;
    std::array<PairContact, 4> contacts{};
};

class ContactTracker {
public:
    void Reserve(size_t pairs);
    // A touch between x and y this step; contact (optional) has its normal toward x;
    // relative: y's velocity minus x's.
    void Add(ColliderProxy* x, ColliderProxy* y, bool trigger, const PairContact* contact, const Vector3& relative);
    // Ends the step: appends the pairs that began and those that ended since the last one.
    void Finish(std::vector<ContactPair>& enters, std::vector<ContactPair>& exits);
    void Forget(const ColliderProxy* c);  // its pairs end without an Exit
    size_t PairCount() const { return previous_.size(); }

private:
    std::vector<ContactPair> previous_;  // last step's pairs, sorted
    std::vector<ContactPair> current_;   // this step's, as collected
    uint32_t order_ = 0;
};

}  // namespace tf::detail
