// The PC character set (code page 437) and Unicode: every one of the 256 characters has
// a picture, the control range included, as the PC screen showed them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The picture of a CP437 character.
char32_t cp437ToUnicode(std::uint8_t c);
// Appends the UTF-8 bytes of a CP437 character, at most 3.
void appendCp437AsUtf8(std::string& out, std::uint8_t c);

// The CP437 character of a Unicode character, or -1 when the PC has none.
int unicodeToCp437(char32_t codePoint);

// The character at the start of UTF-8 bytes. `length` is 0 when they do not begin good
// UTF-8; `complete` is false when they are the good start of a longer character.
struct Utf8Char {
    std::size_t length;
    char32_t codePoint;
    bool complete;
};
Utf8Char firstUtf8Char(std::string_view bytes);

// UTF-8 text as CP437: characters the PC lacks are dropped, and a byte that does not
// begin good UTF-8 is taken as the CP437 character it is.
std::string utf8ToCp437(std::string_view text);

} // namespace platform
