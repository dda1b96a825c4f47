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
std::string_view base_name(std::string_view path);

PartNames part_names(std::string_view source_name);

// "stem.7pl" for a one-part job, "stem.p01" ... "stem.pff" otherwise.
std::string part_file_name(const PartNames &names, unsigned part, unsigned parts);

// "STEM.EXT" as the start line shows it.
std::string header_name(const PartNames &names);

// "STEM.P05/0C" or "STEM.7PL", as the stop line shows it.
std::string stop_name(const PartNames &names, unsigned part, unsigned parts);

// The source name carried by the name line: at most 60 characters, keeping the start of the
// extension when a long name has to be cut.
std::string name_line_name(std::string_view source_name);

} // namespace pakpost::encoder
