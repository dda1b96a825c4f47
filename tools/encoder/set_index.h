#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pakpost::encoder {

// What a decode with lines missing keeps in the index file (STEM.7ix) until later parts or
// corrections fill them: the set's facts and which of its lines are missing.
struct SetIndex {
    std::string headerName;  // lower case
    std::string decodedName; // the name the file gets once whole
    std::uint32_t stamp = 0; // packed DOS time, 0 when no stop line gave one
    unsigned lines = 0;      // code lines of a part
    std::uint64_t size = 0;
    std::vector<bool> missing; // one for every line of the file, numbered across parts
};

inline constexpr std::string_view indexMagic = "7PLUS-index\n";

std::size_t missingCount(const SetIndex& index);
std::size_t fileLines(std::uint64_t size);
unsigned partCount(const SetIndex& index);

// The bytes of the index file; numbers little-endian.
std::string renderIndex(const SetIndex& index);

// Nothing when the bytes are not an index this program could have written.
std::optional<SetIndex> parseIndex(std::string_view bytes);

} // namespace pakpost::encoder
