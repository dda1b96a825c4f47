#include "crc.hpp"

namespace pakpost::encoder {

std::uint16_t crc_forward(std::string_view text) {
    std::uint16_t crc = 0;
    for (char c : text)
        crc = crc_step(crc, static_cast<unsigned char>(c));
    return crc;
}

std::uint16_t crc_backward(std::string_view text) {
    std::uint16_t crc = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it)
        crc = crc_step(crc, static_cast<unsigned char>(*it));
    return crc;
}

} // namespace pakpost::encoder
