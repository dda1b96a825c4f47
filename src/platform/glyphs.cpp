#include "platform/glyphs.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <strings.h>

#include "platform/cp437.h"

namespace platform {
namespace {

// Stand-ins by ranges of the PC set: lines, corners and junctions of the boxes, shades
// and blocks, and the pictures and signs that the screens use.
struct StandIn {
    std::uint8_t first, last;
    char ascii;
};
constexpr StandIn standIns[] = {
    {0x01, 0x02, 'o'}, {0x03, 0x06, '*'}, {0x07, 0x07, '*'}, {0x08, 0x0F, 'o'}, {0x10, 0x10, '>'},
    {0x11, 0x11, '<'}, {0x12, 0x12, '|'}, {0x13, 0x13, '!'}, {0x16, 0x16, '-'}, {0x17, 0x17, '|'},
    {0x18, 0x18, '^'}, {0x19, 0x19, 'v'}, {0x1A, 0x1A, '>'}, {0x1B, 0x1B, '<'}, {0x1C, 0x1C, '+'},
    {0x1D, 0x1D, '-'}, {0x1E, 0x1E, '^'}, {0x1F, 0x1F, 'v'}, {0xB0, 0xB2, '#'}, {0xB3, 0xB3, '|'},
    {0xB4, 0xB9, '+'}, {0xBA, 0xBA, '|'}, {0xBB, 0xC3, '+'}, {0xC4, 0xC4, '-'}, {0xC5, 0xCC, '+'},
    {0xCD, 0xCD, '='}, {0xCE, 0xDA, '+'}, {0xDB, 0xDF, '#'}, {0x7F, 0x7F, '^'}, {0xF9, 0xFA, '.'},
    {0xFE, 0xFE, '#'}, {0xFF, 0xFF, ' '},
};

bool tableIsUtf8(const char* codeset) {
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

GlyphTable makeUtf8Table() {
    GlyphTable table;
    for (int c = 0; c < 256; ++c) {
        std::string bytes;
        appendCp437AsUtf8(bytes, std::uint8_t(c));
        std::memcpy(table.bytes[std::size_t(c)].data(), bytes.data(), bytes.size());
        table.length[std::size_t(c)] = std::uint8_t(bytes.size());
    }
    return table;
}

// The character in the set, or nothing when the set lacks it (or takes more than 4 bytes).
std::string converted(iconv_t cd, std::uint8_t c) {
    std::string in;
    appendCp437AsUtf8(in, c);
    char out[8];
    char* inPtr = in.data();
    char* outPtr = out;
    std::size_t inLeft = in.size(), outLeft = 4;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return {};
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == std::size_t(-1)) return {};
    return std::string(out, std::size_t(outPtr - out));
}

} // namespace

char asciiStandIn(std::uint8_t c) {
    if (c >= 0x20 && c < 0x7F) return char(c);
    for (const StandIn& s : standIns)
        if (c >= s.first && c <= s.last) return s.ascii;
    return c == 0 ? ' ' : '?';
}

const GlyphTable& utf8Glyphs() {
    static const GlyphTable table = makeUtf8Table();
    return table;
}

GlyphTable glyphTableFor(const char* codeset) {
    GlyphTable table = utf8Glyphs();
    if (!codeset || !*codeset || tableIsUtf8(codeset)) return table;
    iconv_t cd = iconv_open(codeset, "UTF-8");
    if (cd == iconv_t(-1)) return table;
    for (int c = 0; c < 256; ++c) {
        std::string bytes = converted(cd, std::uint8_t(c));
        if (bytes.empty()) bytes = std::string(1, asciiStandIn(std::uint8_t(c)));
        std::memcpy(table.bytes[std::size_t(c)].data(), bytes.data(), bytes.size());
        table.length[std::size_t(c)] = std::uint8_t(bytes.size());
    }
    iconv_close(cd);
    return table;
}

// The locale is asked for its character set and then put back to "C", so that nothing
// else in the program changes with it.
const std::string& localeCodeset() {
    static const std::string codeset = [] {
        std::string name;
        if (std::setlocale(LC_CTYPE, "")) name = nl_langinfo(CODESET);
        std::setlocale(LC_CTYPE, "C");
        return name;
    }();
    return codeset;
}

const GlyphTable& localeGlyphs() {
    static const GlyphTable table = glyphTableFor(localeCodeset().c_str());
    return table;
}

std::string typedAsUtf8(std::string_view bytes, std::string& carry) {
    static const iconv_t cd = [] {
        const std::string& codeset = localeCodeset();
        if (codeset.empty() || tableIsUtf8(codeset.c_str())) return iconv_t(-1);
        return iconv_open("UTF-8", codeset.c_str());
    }();
    std::string in = carry + std::string(bytes);
    carry.clear();
    if (cd == iconv_t(-1)) return in;
    std::string out;
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    while (inLeft > 0) {
        char buffer[256];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, std::size_t(outPtr - buffer));
        if (done != std::size_t(-1) || errno == E2BIG) continue;
        if (errno == EINVAL) { // the start of a character whose rest is still to come
            carry.assign(inPtr, inLeft);
            break;
        }
        out += *inPtr++; // a byte the set does not know
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace platform
