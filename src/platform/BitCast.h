// BitCast: the bits of one trivially copyable value read as another type, as std::bit_cast does.
#pragma once
#include <type_traits>

// The browser build's libc++ has no std::bit_cast; both compilers have the builtin it is made of.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}
