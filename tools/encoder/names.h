#pragma once

#include <string>
#include <string_view>

namespace pakpost::encoder {

// Stem and extension of the source name, reduced to what every mailbox and DOS disk accepts:
// lower case, no blank or special character, at most 8 and 3 characters.
struct PartNames {
    std::string stem;
    std::string ext; // empty when the source name has no '.'
};

// The part after the last '/'.
std::string_view baseName(std::string_view path);

PartNames partNames(std::string_view sourceName);

// "stem.7pl" for a one-part job, "stem.p01" ... "stem.pff" otherwise.
std::string partFileName(const PartNames& names, unsigned part, unsigned parts);

// "STEM.EXT" as the start line shows it.
std::string headerName(const PartNames& names);

// "STEM.P05/0C" or "STEM.7PL", as the stop line shows it.
std::string stopName(const PartNames& names, unsigned part, unsigned parts);

// The source name carried by the name line: at most 60 characters, keeping the start of the
// extension when a long name has to be cut.
std::string nameLineName(std::string_view sourceName);

} // namespace pakpost::encoder
