// How the 256 PC characters are written to a terminal or a transcript in the character
// set of the user's locale: as UTF-8, or through iconv in any other set, where a box or
// block glyph the set lacks gets a plain ASCII stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct GlyphTable {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<std::uint8_t, 256> length{};
};

// The table for a character set by its iconv name (nl_langinfo(CODESET)); UTF-8 when
// iconv does not know the name.
GlyphTable glyphTableFor(const char* codeset);
const GlyphTable& utf8Glyphs();
// The ASCII stand-in of a PC character, for a set that lacks it.
char asciiStandIn(std::uint8_t c);

inline void appendGlyph(std::string& out, const GlyphTable& table, std::uint8_t c) {
    out.append(table.bytes[c].data(), table.length[c]);
}

// The table of the locale the program was started in (LC_ALL, LC_CTYPE, LANG), made at
// the first call.
const GlyphTable& localeGlyphs();

// Bytes typed in the character set of that locale, as UTF-8, the form the keyboard
// decodes; a character cut at the end of the bytes waits in `carry` for the next ones.
// A byte the set does not know passes as it is. In a UTF-8 locale nothing changes.
std::string typedAsUtf8(std::string_view bytes, std::string& carry);

} // namespace platform
