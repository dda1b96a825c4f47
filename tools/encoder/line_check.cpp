#include "line_check.h"

#include <algorithm>

#include "code_table.h"
#include "crc.h"

namespace pakpost::encoder {
namespace {

constexpr std::size_t codeChars = 64; // the characters that carry data
constexpr std::size_t checkAt = 66;   // a header line's check character
constexpr std::size_t sealAt = 67;    // characters 67 and 68 seal the 67 before them

constexpr std::array<unsigned, 256> makeDigitTable() {
    std::array<unsigned, 256> digits{};
    digits.fill(noDigit);
    for (unsigned v = 0; v < codeBase; ++v)
        digits[static_cast<unsigned char>(codeTable[v])] = v;
    return digits;
}

constexpr std::array<unsigned, 256> digitTable = makeDigitTable();

// The check register is linear: changing one character by the bits d changes the final
// register by what d alone becomes after the steps that follow it. effect[n][d] is d carried
// over n zero bytes, so a candidate character costs a lookup instead of a run over the line.
using EffectTable = std::array<std::array<std::uint16_t, 256>, lineLength>;

const EffectTable& effects() {
    static const EffectTable table = [] {
        EffectTable t{};
        for (unsigned d = 0; d < 256; ++d) {
            t[0][d] = static_cast<std::uint16_t>(d);
            for (std::size_t n = 1; n < lineLength; ++n)
                t[n][d] = crcStep(t[n - 1][d], 0);
        }
        return t;
    }();
    return table;
}

// The characters a repair tries, in order; start and stop lines never hold 0xFC but may hold
// a blank, so there the blank takes its place.
std::array<char, codeBase> candidateChars(LineKind kind) {
    std::array<char, codeBase> chars = codeTable;
    if (kind == LineKind::header) chars[codeBase - 1] = ' ';
    return chars;
}

unsigned sealOf(const char* line) {
    const unsigned low = digitOf(line[sealAt]);
    const unsigned high = digitOf(line[sealAt + 1]);
    if (low == noDigit || high == noDigit) return noDigit;
    return low + high * codeBase;
}

// The line check's value from characters 64 to 66, or noDigit.
unsigned checkValueOf(const char* line) {
    unsigned value = 0;
    for (int i = 2; i >= 0; --i) {
        const unsigned digit = digitOf(line[codeChars + static_cast<std::size_t>(i)]);
        if (digit == noDigit) return noDigit;
        value = value * codeBase + digit;
    }
    return value;
}

bool allDigits(const char* line, std::size_t count) {
    return std::all_of(line, line + count, [](char c) { return digitOf(c) != noDigit; });
}

// The first character that, put at place in the line, makes all its checks hold.
std::optional<char> fittingChar(Line line, std::size_t place, LineKind kind) {
    const unsigned seal = sealOf(line.data());
    if (seal == noDigit) return std::nullopt;
    const EffectTable& effect = effects();
    const std::uint16_t backward = crcBackward(std::string_view(line.data(), sealAt));
    const std::size_t forwardLength = kind == LineKind::code ? codeChars : checkAt;
    const std::uint16_t forward = crcForward(std::string_view(line.data(), forwardLength));
    const auto original = static_cast<unsigned char>(line[place]);
    for (char c : candidateChars(kind)) {
        const unsigned d = original ^ static_cast<unsigned char>(c);
        if (((backward ^ effect[place][d]) & 0x7FFFu) != seal) continue;
        const std::uint16_t check =
            place < forwardLength ? forward ^ effect[forwardLength - 1 - place][d] : forward;
        line[place] = c;
        if (kind == LineKind::header) {
            if (line[checkAt] == codeChar(check % codeBase)) return c;
        } else {
            const unsigned value = checkValueOf(line.data());
            if (value != noDigit && (value & 0x3FFFu) == (check & 0x3FFFu) &&
                allDigits(line.data(), codeChars))
                return c;
        }
        line[place] = static_cast<char>(original);
    }
    return std::nullopt;
}

bool linePasses(const Line& line, LineKind kind) {
    if (sealOf(line.data()) != (crcBackward(std::string_view(line.data(), sealAt)) & 0x7FFFu))
        return false;
    const std::string_view text(line.data(), line.size());
    return kind == LineKind::code ? codeLineNumber(text).has_value() : headerCheckRight(text);
}

std::optional<Line> repairChanged(std::string_view text, LineKind kind) {
    Line line;
    std::copy_n(text.begin(), lineLength, line.begin());
    for (std::size_t place = sealAt; place-- > 0;)
        if (const auto c = fittingChar(line, place, kind)) {
            line[place] = *c;
            return line;
        }
    return std::nullopt;
}

std::optional<Line> repairMissing(std::string_view text, LineKind kind) {
    for (std::size_t place = sealAt; place-- > 0;) {
        Line line;
        std::copy_n(text.begin(), place, line.begin());
        line[place] = codeTable[0];
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(place), text.end(),
                  line.begin() + static_cast<std::ptrdiff_t>(place) + 1);
        if (const auto c = fittingChar(line, place, kind)) {
            line[place] = *c;
            return line;
        }
    }
    return std::nullopt;
}

std::optional<Line> repairExtra(std::string_view text, LineKind kind) {
    for (std::size_t place = sealAt + 1; place-- > 0;) {
        Line line;
        std::copy_n(text.begin(), place, line.begin());
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(place) + 1, text.end(),
                  line.begin() + static_cast<std::ptrdiff_t>(place));
        if (linePasses(line, kind)) return line;
    }
    return std::nullopt;
}

} // namespace

unsigned digitOf(char c) { return digitTable[static_cast<unsigned char>(c)]; }

std::optional<unsigned> codeLineNumber(std::string_view line) {
    if (line.size() < sealAt || !allDigits(line.data(), codeChars)) return std::nullopt;
    const unsigned value = checkValueOf(line.data());
    if (value == noDigit) return std::nullopt;
    const std::uint16_t crc = crcForward(line.substr(0, codeChars));
    if ((value & 0x3FFFu) != (crc & 0x3FFFu)) return std::nullopt;
    return value >> 14;
}

bool headerCheckRight(std::string_view line) {
    return line.size() >= sealAt &&
           line[checkAt] == codeChar(crcForward(line.substr(0, checkAt)) % codeBase);
}

std::optional<Line> repairLine(std::string_view line, LineKind kind) {
    switch (line.size()) {
    case lineLength: return repairChanged(line, kind);
    case lineLength - 1: return repairMissing(line, kind);
    case lineLength + 1: return repairExtra(line, kind);
    default: return std::nullopt;
    }
}

} // namespace pakpost::encoder
