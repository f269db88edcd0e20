#pragma once
// A closure in the class library's sense: an object together with one of its
// member functions. Two closures are equal when both the object and the
// function are the same; a closure is assigned when it has a function.
#include <cstring>
#include <utility>

namespace link_detail {
struct AnyClass;
using AnyMethod = void (AnyClass::*)();
}  // namespace link_detail

template <class Signature>
class Closure;

template <class R, class... A>
class Closure<R(A...)> {
public:
    Closure() = default;

    template <class C>
    Closure(C* object, R (C::*method)(A...)) : object_(object), invoke_(&call<C, R (C::*)(A...)>) {
        static_assert(sizeof method <= sizeof method_);
        std::memcpy(method_, &method, sizeof method);
    }
    template <class C>
    Closure(const C* object, R (C::*method)(A...) const)
        : object_(const_cast<C*>(object)), invoke_(&call<const C, R (C::*)(A...) const>) {
        static_assert(sizeof method <= sizeof method_);
        std::memcpy(method_, &method, sizeof method);
    }

    explicit operator bool() const { return invoke_ != nullptr; }

    R operator()(A... args) const { return invoke_(object_, method_, std::forward<A>(args)...); }

    friend bool operator==(const Closure& a, const Closure& b) {
        return a.object_ == b.object_ && a.invoke_ == b.invoke_ &&
               std::memcmp(a.method_, b.method_, sizeof a.method_) == 0;
    }

private:
    template <class C, class M>
    static R call(void* object, const unsigned char* stored, A... args) {
        M method;
        std::memcpy(&method, stored, sizeof method);
        return (static_cast<C*>(object)->*method)(std::forward<A>(args)...);
    }

    void* object_ = nullptr;
    R (*invoke_)(void*, const unsigned char*, A...) = nullptr;
    unsigned char method_[sizeof(link_detail::AnyMethod)] = {};
};
