#pragma once
// SmallFunction<R(Args...)>: a move-only callable that keeps small captures inline.
//
// Tween callbacks, getters and setters are stored in pooled tween slots; std::function would
// allocate for most captures. A lambda whose captures fit in kInline bytes (a `this` pointer and a
// few values, or a std::function) is stored in place and never allocates. A larger capture still
// works but costs one heap allocation when stored: capture a pointer to your state instead.
// (Tween slots hold several of these: the buffer is kept small so the update walks less memory.)
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace tf {

template <class Signature>
class SmallFunction;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
public:
    static constexpr size_t kInline = 32;  // bytes of capture kept in place

    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    SmallFunction(F&& f) {
        Assign(std::forward<F>(f));
    }
    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(Args... args) const { return invoke_(const_cast<void*>(static_cast<const void*>(buf_)), args...); }
    void Reset() {
        if (manage_) manage_(Op::Destroy, buf_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }
    // True when a callable of type F is stored without allocating.
    template <class F>
    static constexpr bool FitsInline() {
        return sizeof(F) <= kInline && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    enum class Op { Move, Destroy };
    using Invoke = R (*)(void*, Args...);
    using Manage = void (*)(Op, void* self, void* from);

    template <class F>
    void Assign(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (FitsInline<Fn>() && std::is_trivially_copyable_v<Fn>) {
            // Plain captures (pointers, numbers): moved as bytes, nothing to destroy.
            ::new (static_cast<void*>(buf_)) Fn(std::forward<F>(f));
            invoke_ = [](void* b, Args... a) -> R { return (*static_cast<Fn*>(b))(std::forward<Args>(a)...); };
        } else if constexpr (FitsInline<Fn>()) {
            ::new (static_cast<void*>(buf_)) Fn(std::forward<F>(f));
            invoke_ = [](void* b, Args... a) -> R { return (*static_cast<Fn*>(b))(std::forward<Args>(a)...); };
            manage_ = [](Op op, void* self, void* from) {
                if (op == Op::Move) {
                    ::new (self) Fn(std::move(*static_cast<Fn*>(from)));
                    static_cast<Fn*>(from)->~Fn();
                } else {
                    static_cast<Fn*>(self)->~Fn();
                }
            };
        } else {
            *reinterpret_cast<Fn**>(buf_) = new Fn(std::forward<F>(f));
            invoke_ = [](void* b, Args... a) -> R { return (**static_cast<Fn**>(b))(std::forward<Args>(a)...); };
            manage_ = [](Op op, void* self, void* from) {
                if (op == Op::Move) *static_cast<Fn**>(self) = *static_cast<Fn**>(from);
                else delete *static_cast<Fn**>(self);
            };
        }
    }
    void MoveFrom(SmallFunction& o) {
        if (!o.invoke_) return;
        if (o.manage_) o.manage_(Op::Move, buf_, o.buf_);
        else std::memcpy(buf_, o.buf_, kInline);
        invoke_ = o.invoke_;
        manage_ = o.manage_;
        o.invoke_ = nullptr;
        o.manage_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buf_[kInline];
    Invoke invoke_ = nullptr;
    Manage manage_ = nullptr;
};

}  // namespace tf
