// SHA-256, for the record of what a BBS acknowledged: a message is known by the hash of its
// whole text.
#pragma once

#include <string>
#include <string_view>

namespace pakpost::send {

// The hash as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

} // namespace pakpost::send
