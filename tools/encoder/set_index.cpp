/*
 * Packs the facts of an incomplete file into index bytes and unpacks them again. renderIndex
 * writes the magic, two names each ended by a newline, fixed-width numbers and the missing lines
 * as runs. parseIndex takes the same fields in the same order through IndexCursor, so a change to
 * one needs the same change in the other. A failed read only clears the cursor's ok, which is
 * tested before the result is built.
 */
#include "set_index.h"

#include <algorithm>

#include "line_coding.h"
#include "part_plan.h"

namespace pakpost::encoder {
namespace {

// Stands where a run's first line would and ends the list, so no run may start at this number.
constexpr std::uint32_t runsEnd = 0xFFFFFFFFu;

void putNumber(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

// Reads the index from its start, a field at a time; any short or wrong field fails it.
struct IndexCursor {
    std::string_view rest;
    bool ok = true;

    // Builds the value from the last byte down, as the lowest is stored first: bytes 34 12 (hex)
    // give 0x1234. A short field gives 0 and leaves rest as it was.
    std::uint32_t number(int bytes) {
        if (rest.size() < static_cast<std::size_t>(bytes)) {
            ok = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(rest[static_cast<std::size_t>(i)]);
        rest.remove_prefix(static_cast<std::size_t>(bytes));
        return value;
    }

    std::string line() {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            ok = false;
            return {};
        }
        std::string text(rest.substr(0, end));
        rest.remove_prefix(end + 1);
        return text;
    }
};

} // namespace

std::size_t fileLines(std::uint64_t size) {
    return static_cast<std::size_t>((size + lineBytes - 1) / lineBytes);
}

std::size_t missingCount(const SetIndex& index) {
    return static_cast<std::size_t>(std::count(index.missing.begin(), index.missing.end(), true));
}

unsigned partCount(const SetIndex& index) {
    if (index.lines == 0) return 0;
    return static_cast<unsigned>((fileLines(index.size) + index.lines - 1) / index.lines);
}

std::string renderIndex(const SetIndex& index) {
    std::string out(indexMagic);
    out += index.headerName + '\n' + index.decodedName + '\n';
    putNumber(out, index.stamp, 4);
    putNumber(out, index.lines, 2);
    putNumber(out, missingCount(index), 4);
    for (std::size_t line = 0; line < index.missing.size();) {
        if (!index.missing[line]) {
            ++line;
            continue;
        }
        // A run is its first missing line and the line after its last: with 2, 3 and 4 missing, 2
        // and 5 are written.
        const std::size_t first = line;
        while (line < index.missing.size() && index.missing[line])
            ++line;
        putNumber(out, first, 4);
        putNumber(out, line, 4);
    }
    putNumber(out, runsEnd, 4);
    putNumber(out, index.size, 4);
    return out;
}

std::optional<SetIndex> parseIndex(std::string_view bytes) {
    if (bytes.substr(0, indexMagic.size()) != indexMagic) return std::nullopt;
    IndexCursor cursor{bytes.substr(indexMagic.size())};
    SetIndex index;
    index.headerName = cursor.line();
    index.decodedName = cursor.line();
    index.stamp = cursor.number(4);
    index.lines = cursor.number(2);
    cursor.number(4); // the count, which the runs give again
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    // A failed read gives 0, not runsEnd, so without the test of ok the loop would never end on
    // bytes cut short.
    for (std::uint32_t first = cursor.number(4); cursor.ok && first != runsEnd;
         first = cursor.number(4))
        runs.emplace_back(first, cursor.number(4));
    index.size = cursor.number(4);
    const std::size_t lines = fileLines(index.size);
    // These limits hold the vector below to maxParts * maxPartLines entries, so an absurd size is
    // turned down before memory is taken for it.
    if (!cursor.ok || index.lines == 0 || index.lines > maxPartLines || index.size == 0 ||
        partCount(index) > maxParts)
        return std::nullopt;
    index.missing.assign(lines, false);
    for (const auto& [first, end] : runs) {
        // Keeps the fill inside the vector.
        if (first >= end || end > lines) return std::nullopt;
        std::fill(index.missing.begin() + first, index.missing.begin() + end, true);
    }
    return index;
}

} // namespace pakpost::encoder
