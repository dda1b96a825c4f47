#include "names.hpp"

#include <cstdio>

namespace pakpost::encoder {
namespace {

constexpr std::size_t kStemLength = 8;
constexpr std::size_t kExtLength = 3;
constexpr std::size_t kNameLineMax = 60;
constexpr std::size_t kNameLineKeep = 56;
constexpr std::size_t kNameLineExtKeep = 4; // the '.' and three more

constexpr std::string_view kReplaced = "<>=,';:*?&[]{}|^()/.\\\"~+@ ";

char safe_char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126 || kReplaced.find(c) != std::string_view::npos)
        return '_';
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    return c;
}

std::string safe_part(std::string_view text, std::size_t max_length) {
    std::string out;
    for (char c : text.substr(0, max_length))
        out += safe_char(c);
    return out;
}

std::string upper(std::string text) {
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string hex2(unsigned value, bool capitals) {
    char text[3];
    std::snprintf(text, sizeof text, capitals ? "%02X" : "%02x", value & 0xFFu);
    return text;
}

} // namespace

std::string_view base_name(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

PartNames part_names(std::string_view source_name) {
    const auto dot = source_name.rfind('.');
    if (dot == std::string_view::npos)
        return {safe_part(source_name, kStemLength), {}};
    return {safe_part(source_name.substr(0, dot), kStemLength),
            safe_part(source_name.substr(dot + 1), kExtLength)};
}

std::string part_file_name(const PartNames &names, unsigned part, unsigned parts) {
    if (parts == 1)
        return names.stem + ".7pl";
    return names.stem + ".p" + hex2(part, false);
}

std::string header_name(const PartNames &names) {
    const auto dot = names.ext.empty() ? "" : ".";
    return upper(names.stem + dot + names.ext);
}

std::string stop_name(const PartNames &names, unsigned part, unsigned parts) {
    if (parts == 1)
        return upper(names.stem) + ".7PL";
    return upper(names.stem) + ".P" + hex2(part, true) + "/" + hex2(parts, true);
}

std::string name_line_name(std::string_view source_name) {
    if (source_name.size() <= kNameLineMax)
        return std::string(source_name);
    const auto dot = source_name.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(source_name.substr(0, kNameLineMax));
    return std::string(source_name.substr(0, kNameLineKeep)) +
           std::string(source_name.substr(dot, kNameLineExtKeep));
}

} // namespace pakpost::encoder
