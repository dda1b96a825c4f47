/*
 * Runs the crcStep register over a whole text in either direction; an empty text leaves it at 0.
 */
#include "crc.h"

namespace pakpost::encoder {

std::uint16_t crcForward(std::string_view text) {
    std::uint16_t crc = 0;
    for (char c : text)
        crc = crcStep(crc, static_cast<unsigned char>(c));
    return crc;
}

std::uint16_t crcBackward(std::string_view text) {
    std::uint16_t crc = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it)
        crc = crcStep(crc, static_cast<unsigned char>(*it));
    return crc;
}

} // namespace pakpost::encoder
