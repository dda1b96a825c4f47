// The control block and the EXEC parameters it carries.
#include "swapexec/control_block.h"

#include <cstring>

#include "platform/ascii.h"
#include "platform/memory/memory.h"

namespace {

// controlBlock() adds this offset, so the block begins just past the prefix bytes that
// initControlBlock() writes.
constexpr std::uint32_t prefixBytes = 256;
constexpr std::uint16_t prefixSegment = 0x0A3C;    // where DOS typically loaded us
constexpr std::uint16_t environmentSegment = 0x0A2A;
constexpr std::uint32_t environmentField = 0x2C;   // in the program segment prefix

// These copy bytes because targets such as execBlock + 2 sit in a packed block and need not be
// aligned.
void putWord(std::uint8_t* at, std::uint16_t value) { std::memcpy(at, &value, 2); }
void putLong(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, 4); }

// What DOS skips before a name it parses into a file control block.
bool isParseSeparator(char c) { return std::strchr(":.;,=+ \t", c) != nullptr; }
// The cast keeps characters above 127 from counting as control characters where char is signed.
bool isTerminator(char c) {
    return static_cast<unsigned char>(c) < 32 || std::strchr(":.;,=+ \t/\\\"[]<>|", c) != nullptr;
}

// Fills one blank-padded field of an FCB name from text at pos.
void parseField(std::string_view text, std::size_t& pos, std::uint8_t* field, std::size_t width) {
    std::size_t n = 0;
    while (pos < text.size() && !isTerminator(text[pos])) {
        char c = text[pos++];
        if (c == '*') {
            while (n < width) field[n++] = '?';
        } else if (n < width) {
            field[n++] = std::uint8_t(platform::asciiUpper(c));
        }
    }
}

} // namespace

// A view of raw resident bytes: no constructor runs, so a field holds whatever is there until it
// is written.
SwapControlBlock& controlBlock() {
    return *reinterpret_cast<SwapControlBlock*>(platform::residentArea() + prefixBytes);
}

void initControlBlock() {
    std::uint8_t* prefix = platform::residentArea();
    prefix[0] = 0xCD;   // INT 20h, as every prefix begins
    prefix[1] = 0x20;
    // prepareExec() reads this word back for the EXEC block, so this must run first.
    putWord(prefix + environmentField, environmentSegment);
    SwapControlBlock& cb = controlBlock();
    std::memcpy(cb.deviceName, "EMMXXXX0", 9);
    cb.prefixSegment = prefixSegment;
}

std::uint32_t farAddress(const void* p) {
    auto* at = static_cast<const std::uint8_t*>(p);
    const std::uint8_t* start = platform::memoryStart();
    if (at >= start && at < start + platform::memoryBytes()) {
        // The start of memory is prefixSegment:0. Offset 0x1234 gives segment 0x0A3C + 0x123 =
        // 0x0B5F and offset 4, so 0x0B5F0004.
        auto offset = std::uint32_t(at - start);
        return std::uint32_t(prefixSegment + offset / 16) << 16 | (offset % 16);
    }
    return std::uint32_t(reinterpret_cast<std::uintptr_t>(p));
}

void parseFileName(std::string_view text, std::uint8_t fcb[16]) {
    std::memset(fcb, 0, 16);
    std::memset(fcb + 1, ' ', 11);
    std::size_t pos = 0;
    while (pos < text.size() && isParseSeparator(text[pos])) ++pos;
    if (pos + 1 < text.size() && text[pos + 1] == ':') {
        char letter = platform::asciiUpper(text[pos]);
        // With a non-letter before the colon the drive stays 0, and the name field then stops at
        // that colon.
        if (letter >= 'A' && letter <= 'Z') {
            fcb[0] = std::uint8_t(letter - 'A' + 1);
            pos += 2;
        }
    }
    parseField(text, pos, fcb + 1, 8);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        parseField(text, pos, fcb + 9, 3);
    }
}

// The tail is stored before the FCBs are built, because they are parsed from the stored, already
// cut copy.
void prepareExec(SwapControlBlock& cb, std::string_view programPath, std::string_view commandLine) {
    std::size_t pathLength = programPath.size() < maxPathCharacters ? programPath.size() : maxPathCharacters;
    std::memcpy(cb.programPath, programPath.data(), pathLength);
    cb.programPath[pathLength] = 0;
    std::size_t tailLength = commandLine.size() < maxTailCharacters ? commandLine.size() : maxTailCharacters;
    cb.commandTail[0] = std::uint8_t(tailLength);
    std::memcpy(cb.commandTail + 1, commandLine.data(), tailLength);
    // With 126 characters the carriage return lands in byte 127, the last one; the length byte
    // does not count it.
    cb.commandTail[1 + tailLength] = 13;

    // The default FCBs hold the first two words of the tail.
    std::string_view tail = commandTailOf(cb);
    std::size_t first = tail.find_first_not_of(" \t");
    std::string_view rest = first == std::string_view::npos ? std::string_view() : tail.substr(first);
    // For "/C REPORT.EXE a" the first FCB name stays blank, since '/' ends a field, and the second
    // holds REPORT and EXE.
    std::size_t gap = rest.find_first_of(" \t");
    parseFileName(rest.substr(0, gap), cb.fcb1);
    parseFileName(gap == std::string_view::npos ? std::string_view() : rest.substr(gap), cb.fcb2);

    std::uint16_t environment;
    std::memcpy(&environment, platform::residentArea() + environmentField, 2);
    putWord(cb.execBlock, environment);
    putLong(cb.execBlock + 2, farAddress(cb.commandTail));
    putLong(cb.execBlock + 6, farAddress(cb.fcb1));
    putLong(cb.execBlock + 10, farAddress(cb.fcb2));
}

std::string_view programPathOf(const SwapControlBlock& cb) {
    return std::string_view(cb.programPath, strnlen(cb.programPath, sizeof cb.programPath));
}

// The view points into the resident block, so it stays readable while the image is out.
std::string_view commandTailOf(const SwapControlBlock& cb) {
    return std::string_view(reinterpret_cast<const char*>(cb.commandTail + 1), cb.commandTail[0]);
}
