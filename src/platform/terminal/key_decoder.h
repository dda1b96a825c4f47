// The bytes a terminal sends for keys and mouse actions, turned into what the PC keyboard
// BIOS and the mouse driver reported. Pure: bytes and the time since the last of them
// arrived go in, one decoded input comes out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// A lone Esc is told from the start of a sequence by this wait: a sequence's bytes
// come together, a person does not type that fast.
constexpr std::uint32_t escapeWaitMs = 50;

// A mouse report as the terminal sends it (SGR form).
struct MouseReport {
    std::uint16_t code = 0;       // 0 left, 1 middle, 2 right, 3 none; +32 motion; 64/65 wheel
    std::uint16_t column = 0;     // 1-based cell
    std::uint16_t row = 0;
    bool release = false;
};

enum class InputKind : std::uint8_t {
    incomplete,   // the bytes may be the start of a sequence: wait for more
    character,    // an ordinary character (CP437)
    extended,     // an extended key: 0 and this scan code from the BIOS
    mouse,
    ignored,      // a sequence of no key the PC had, or a character CP437 lacks
};

struct DecodedInput {
    InputKind kind = InputKind::incomplete;
    std::size_t length = 0;       // bytes taken
    std::uint8_t code = 0;        // the character or the scan code
    MouseReport mouse;
};

// `bytes` is not empty. With msSinceLastByte >= escapeWaitMs no more bytes will join
// these, and the result is never incomplete.
DecodedInput decodeInput(std::string_view bytes, std::uint32_t msSinceLastByte);

} // namespace platform
