// The key decoder on any bytes. The first byte is the time in milliseconds since the last
// of the others arrived; the rest are what the terminal sent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/terminal/key_decoder.h"

using platform::DecodedInput;
using platform::decodeInput;
using platform::escapeWaitMs;
using platform::InputKind;

namespace {

void checkOne(std::string_view bytes, std::uint32_t ms) {
    DecodedInput d = decodeInput(bytes, ms);
    fuzz::check(d.length <= bytes.size(), "the decoder takes no more bytes than it was given",
                bytes);
    fuzz::check((d.kind == InputKind::incomplete) == (d.length == 0),
                "only an incomplete input takes no bytes", bytes);
    if (ms >= escapeWaitMs)
        fuzz::check(d.kind != InputKind::incomplete, "after the escape wait something is taken",
                    bytes);
    if (d.kind == InputKind::incomplete) {
        auto first = static_cast<unsigned char>(bytes[0]);
        fuzz::check(first == 0x1B || first >= 0x80,
                    "only an Esc or a UTF-8 lead byte waits for more", bytes);
    }
    if (d.kind == InputKind::extended)
        fuzz::check(d.code != 0, "an extended key has a scan code", bytes);
    auto first = static_cast<unsigned char>(bytes[0]);
    if (first >= 0x20 && first < 0x7F)
        fuzz::check(d.kind == InputKind::character && d.length == 1 && d.code == first,
                    "a printable ASCII byte is that character", bytes);

    DecodedInput again = decodeInput(bytes, ms);
    fuzz::check(again.kind == d.kind && again.length == d.length && again.code == d.code &&
                    again.mouse.code == d.mouse.code && again.mouse.column == d.mouse.column &&
                    again.mouse.row == d.mouse.row && again.mouse.release == d.mouse.release,
                "the decoder is a function of its inputs", bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint32_t ms = data[0];
    const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);

    checkOne(all, ms);
    checkOne(all, escapeWaitMs);
    checkOne(all, UINT32_MAX);

    // As the keyboard drains its buffer: what waits for more is taken once the wait ran
    // out, so every byte is used up in at most as many steps as there are bytes.
    std::string_view rest = all;
    std::size_t steps = 0;
    while (!rest.empty()) {
        fuzz::check(++steps <= all.size(), "a buffer drains in at most one step per byte", all);
        DecodedInput d = decodeInput(rest, ms);
        if (d.kind == InputKind::incomplete) d = decodeInput(rest, escapeWaitMs);
        fuzz::check(d.length >= 1 && d.length <= rest.size(), "each step takes what it was given",
                    rest);
        rest.remove_prefix(d.length);
    }
    return 0;
}
