// 7PLUS code lines for the tests: a 62-byte block made so that its code line begins with
// three characters of our choosing, and the parts read back as a decoder reads them, with
// its repair of a code line that carries one extra character, into the file they hold.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "code_table.h"
#include "crc.h"

namespace sevenplus {

using pakpost::encoder::codeBase;
using pakpost::encoder::codeTable;

inline int digitOf(char c) {
    const auto at = std::find(codeTable.begin(), codeTable.end(), c);
    return at == codeTable.end() ? -1 : int(at - codeTable.begin());
}

// 62 bytes whose code line begins with `three`: the first 31 bits of a line are its first
// value, and a value's first three characters are its three lowest digits.
inline std::string blockBeginningWith(std::string_view three, unsigned seed) {
    std::mt19937 random(seed);
    std::string block(62, '\0');
    for (char& b : block)
        b = char(random() & 0xFF);
    const std::uint32_t value = std::uint32_t(digitOf(three[0])) +
                                codeBase * std::uint32_t(digitOf(three[1])) +
                                codeBase * codeBase * std::uint32_t(digitOf(three[2])) +
                                codeBase * codeBase * codeBase * (seed % 200);
    const std::uint32_t top = value << 1 | (random() & 1);
    for (int i = 0; i < 4; ++i)
        block[std::size_t(i)] = char(top >> (24 - 8 * i));
    return block;
}

// Both checks of a 69-character code line; its number within its part.
inline bool wholeCodeLine(std::string_view line, unsigned& number) {
    if (line.size() != 69) return false;
    int d[69];
    for (std::size_t i = 0; i < 69; ++i)
        if ((d[i] = digitOf(line[i])) < 0) return false;
    const unsigned second = pakpost::encoder::crcBackward(line.substr(0, 67)) & 0x7FFF;
    if (unsigned(d[67]) != second % codeBase || unsigned(d[68]) != second / codeBase) return false;
    const unsigned check =
        unsigned(d[64]) + codeBase * unsigned(d[65]) + codeBase * codeBase * unsigned(d[66]);
    if ((check & 0x3FFF) != (pakpost::encoder::crcForward(line.substr(0, 64)) & 0x3FFF))
        return false;
    number = check >> 14;
    return true;
}

// The line as a decoder takes it: whole, or with one extra character taken out (the last
// place that gives a whole line first); empty when neither.
inline std::string repairedCodeLine(std::string_view line, unsigned& number) {
    if (line.size() == 69) return wholeCodeLine(line, number) ? std::string(line) : "";
    if (line.size() != 70) return "";
    for (int at = 67; at >= 0; --at) {
        std::string candidate(line);
        candidate.erase(std::size_t(at), 1);
        if (wholeCodeLine(candidate, number)) return candidate;
    }
    return "";
}

// The 62 bytes of a whole code line: sixteen 31-bit values of four digits each, the bits of
// each group of eight making 31 bytes.
inline std::string codeLineBytes(std::string_view line) {
    std::string bytes;
    std::uint64_t bits = 0;
    int held = 0;
    for (std::size_t k = 0; k < 16; ++k) {
        std::uint64_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value * codeBase + std::uint64_t(digitOf(line[4 * k + std::size_t(i)]));
        bits = bits << 31 | value;
        for (held += 31; held >= 8; held -= 8)
            bytes += char(bits >> (held - 8));
    }
    return bytes;
}

// The file the parts hold, from their texts (CR LF or LF lines, anything before the start
// line skipped), `size` bytes; empty when a code line is missing or cannot be read.
inline std::string decodeParts(const std::vector<std::string>& parts, std::size_t size) {
    std::string file;
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const std::string& text = parts[part];
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            at = end + 1;
        }
        std::size_t i = 0;
        while (i < lines.size() && lines[i].rfind(" go_7+.", 0) != 0)
            ++i;
        if (i == lines.size()) return "";
        if (part == 0 && lines[i].size() > 65 && lines[i][65] == '*') ++i; // the name line
        unsigned expected = 0;
        for (++i; i < lines.size() && lines[i].rfind(" stop_7+.", 0) != 0; ++i, ++expected) {
            unsigned number = 0;
            const std::string line = repairedCodeLine(lines[i], number);
            if (line.empty() || number != expected) return "";
            file += codeLineBytes(line);
        }
    }
    return file.size() < size ? "" : file.substr(0, size);
}

} // namespace sevenplus
