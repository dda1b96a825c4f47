#include "line_coding.h"

#include <algorithm>

#include "code_table.h"
#include "crc.h"
#include "line_check.h"

namespace pakpost::encoder {
namespace {

constexpr std::size_t groupBytes = 31; // 248 bits: eight 31-bit values
constexpr unsigned valueBits = 31;
constexpr std::uint64_t valueMask = (std::uint64_t{1} << valueBits) - 1;

// Four digits, least significant first; 216^4 exceeds 2^31, so every value fits. Each digit
// divides the value itself rather than the one before, so the four do not wait on each other.
char* putValue(std::uint32_t value, char* out) {
    constexpr std::uint32_t base2 = codeBase * codeBase;
    out[0] = codeChar(value % codeBase);
    out[1] = codeChar(value / codeBase % codeBase);
    out[2] = codeChar(value / base2 % codeBase);
    out[3] = codeChar(value / (base2 * codeBase));
    return out + 4;
}

// Reads the group as one big-endian number and emits its 31-bit slices, highest first.
char* putGroup(const std::uint8_t* group, char* out) {
    std::uint64_t bits = 0;
    unsigned held = 0;
    const std::uint8_t* next = group;
    for (int slice = 0; slice < 8; ++slice) {
        while (held < valueBits) {
            bits = (bits << 8) | *next++;
            held += 8;
        }
        held -= valueBits;
        out = putValue(static_cast<std::uint32_t>((bits >> held) & valueMask), out);
    }
    return out;
}

// Characters 67 and 68: the 15 bits of the backward check over the first 67.
void putSeal(unsigned backward, LineBuffer line) {
    const unsigned seal = backward & 0x7FFFu;
    line[67] = codeChar(seal % codeBase);
    line[68] = codeChar(seal / codeBase);
}

std::uint16_t step(std::uint16_t crc, char c) {
    return crcStep(crc, static_cast<unsigned char>(c));
}

struct CodeChecks {
    std::uint16_t forward;  // over the 64 code characters, first to last
    std::uint16_t backward; // over the same, last to first, from 0
};

// Both checks of a line are long chains of table steps; run as four independent 32-character
// pieces they overlap in the processor, and the jumps join them.
CodeChecks codeChecks(const char* code) {
    std::uint16_t forwardHead = 0, forwardTail = 0, backwardHead = 0, backwardTail = 0;
    for (int i = 0; i < 32; ++i) {
        forwardHead = step(forwardHead, code[i]);
        forwardTail = step(forwardTail, code[32 + i]);
        backwardHead = step(backwardHead, code[63 - i]);
        backwardTail = step(backwardTail, code[31 - i]);
    }
    return {static_cast<std::uint16_t>(crcJump(crcJump32, forwardHead) ^ forwardTail),
            static_cast<std::uint16_t>(crcJump(crcJump32, backwardHead) ^ backwardTail)};
}

// The inverse of putGroup: eight values of four digits, least significant first, laid end to
// end as one 248-bit number.
const char* takeGroup(const char* code, std::uint8_t* group) {
    std::uint64_t bits = 0;
    unsigned held = 0;
    std::uint8_t* next = group;
    for (int slice = 0; slice < 8; ++slice, code += 4) {
        std::uint64_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value * codeBase + digitOf(code[i]);
        bits = (bits << valueBits) | (value & valueMask);
        held += valueBits;
        while (held >= 8) {
            held -= 8;
            *next++ = static_cast<std::uint8_t>(bits >> held);
        }
    }
    return code;
}

} // namespace

void decodeCodeLine(const char* code, std::span<std::uint8_t, lineBytes> bytes) {
    takeGroup(takeGroup(code, bytes.data()), bytes.data() + groupBytes);
}

void encodeCodeLine(std::span<const std::uint8_t, lineBytes> bytes, unsigned lineNumber,
                    LineBuffer out) {
    char* cursor = putGroup(bytes.data(), out.data());
    cursor = putGroup(bytes.data() + groupBytes, cursor);

    const CodeChecks checks = codeChecks(out.data());
    // The line number rides along in the check so lines cannot be swapped unnoticed.
    std::uint32_t check = ((lineNumber & 0x1FFu) << 14) | (checks.forward & 0x3FFFu);
    for (int digit = 0; digit < 3; ++digit) {
        *cursor++ = codeChar(check % codeBase);
        check /= codeBase;
    }
    // What sealLine computes, with the 64 code characters' part already known.
    const std::uint16_t checkPart = step(step(step(0, out[66]), out[65]), out[64]);
    putSeal(crcJump(crcJump64, checkPart) ^ checks.backward, out);
}

void encodeHeaderLine(std::string_view text, char markerEnd, LineBuffer out) {
    std::fill(out.begin(), out.begin() + headerTextLength, ' ');
    std::copy_n(text.begin(), std::min(text.size(), headerTextLength), out.begin());
    out[62] = static_cast<char>(0xB0);
    out[63] = static_cast<char>(0xB1);
    out[64] = static_cast<char>(0xB2);
    out[65] = markerEnd;
    out[66] = codeChar(crcForward(std::string_view(out.data(), 66)) % codeBase);
    sealLine(out);
}

void sealLine(LineBuffer line) { putSeal(crcBackward(std::string_view(line.data(), 67)), line); }

} // namespace pakpost::encoder
