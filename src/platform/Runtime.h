// Runtime<T>: a component field that holds what the component builds up while it runs, never copied.
#pragma once
#include <type_traits>
#include <utility>

// A playing voice, a physics shape or a place in the hierarchy means nothing on another object. A field
// declared Runtime<T> starts at its empty value on every object, and a copy of its component (a clone)
// starts there too, so a component never needs a copy constructor of its own: the compiler's copies every
// other field, including the ones added later.
// The empty value is T{} (a struct's default member initialisers included), or the one value given after
// the type: Runtime<int, -1>.
// The copy constructor is explicit, so `auto v = field;` (which would copy the empty value) does not
// compile; read the value with *field or through the conversion to T&.
template <class T, auto... kEmpty>
class Runtime {
    static_assert(sizeof...(kEmpty) <= 1, "Runtime takes at most one empty value");

public:
    Runtime() : value_(Empty()) {}
    explicit Runtime(const Runtime&) : value_(Empty()) {}
    Runtime& operator=(const Runtime&) = delete;

    template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, Runtime> && std::is_assignable_v<T&, U&&>) Runtime&
    operator=(U&& v) {
        value_ = std::forward<U>(v);
        return *this;
    }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    operator T&() & { return value_; }
    operator const T&() const& { return value_; }
    // A pointer field reads through to its target; any other field to its members.
    auto operator->() {
        if constexpr (std::is_pointer_v<T>)
            return value_;
        else
            return &value_;
    }
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>)
            return value_;
        else
            return &value_;
    }

    static T Empty() {
        if constexpr (sizeof...(kEmpty) == 0)
            return T{};
        else
            return T(kEmpty...);
    }

private:
    T value_;
};
