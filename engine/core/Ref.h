#pragma once
// Ref<T>: a weak reference to a game object or component.
//
// A Ref never owns; it tests false once its target is destroyed. Dereferencing an empty or dead Ref
// throws MissingReference, which the frame loop reports as a failed step of the calling component.
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace tf {

// Thrown when code dereferences an empty or destroyed reference.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by list access outside the list (see At()).
class IndexOutOfRange : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->GetHandle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr when empty or destroyed.
    T* Get() const {
        Object* o = Object::Resolve(handle_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    // The target; throws MissingReference when there is none.
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    Handle GetHandle() const { return handle_; }
    void Reset() { handle_ = {}; }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) throw MissingReference(handle_ ? "reference to a destroyed object" : "reference not set");
        return p;
    }
    Handle handle_;
};

static_assert(sizeof(Ref<Object>) == sizeof(Handle) && std::is_standard_layout_v<Ref<Object>>,
              "Ref<T> is a bare handle: the copier remaps it in place");

// Checked list access, the failing-step rule for indices.
template <class C>
decltype(auto) At(C& list, long long index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw IndexOutOfRange("index " + std::to_string(index) + " outside a list of " + std::to_string(list.size()));
    return list[static_cast<size_t>(index)];
}

}  // namespace tf
