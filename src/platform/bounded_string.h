// A length-prefixed byte string of CP437 characters with a fixed capacity, as the
// program's records hold them. Trivially copyable, so records made of these can
// live in the conventional-memory block and be swapped out byte for byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int N>
struct BoundedString {
    static_assert(N >= 1 && N <= 255, "a bounded string holds 1 to 255 characters");
    std::uint8_t length = 0;
    char text[N] = {};

    static constexpr int capacity = N;

    BoundedString() = default;
    BoundedString(std::string_view s) { assign(s); } // NOLINT: plain assignment from text

    // A longer value keeps its first characters.
    void assign(std::string_view s) {
        std::size_t n = s.size() < std::size_t(N) ? s.size() : std::size_t(N);
        if (n) std::memmove(text, s.data(), n);
        length = std::uint8_t(n);
    }
    BoundedString& operator=(std::string_view s) { assign(s); return *this; }
    template <int M>
    BoundedString& operator=(const BoundedString<M>& o) { assign(o.view()); return *this; }

    // Appends what still fits; the rest is dropped.
    void append(std::string_view s) {
        std::size_t room = std::size_t(N) - length;
        std::size_t n = s.size() < room ? s.size() : room;
        if (n) std::memmove(text + length, s.data(), n);
        length = std::uint8_t(length + n);
    }
    void append(char c) { append(std::string_view(&c, 1)); }
    BoundedString& operator+=(std::string_view s) { append(s); return *this; }

    std::string_view view() const { return std::string_view(text, length); }
    std::string str() const { return std::string(text, length); }
    operator std::string_view() const { return view(); } // NOLINT: reads as text
    int size() const { return length; }
    bool empty() const { return length == 0; }
    void clear() { length = 0; }
    // 1-based character access, as the program's algorithms count.
    char at(int pos) const { return text[pos - 1]; }
    char& at(int pos) { return text[pos - 1]; }
};

template <int N, int M>
bool operator==(const BoundedString<N>& a, const BoundedString<M>& b) { return a.view() == b.view(); }
template <int N>
bool operator==(const BoundedString<N>& a, std::string_view b) { return a.view() == b; }

using String255 = BoundedString<255>;
using String80 = BoundedString<80>;
