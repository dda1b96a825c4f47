/*
 * Turns the first bytes of terminal input into one decoded event: a character, an extended key's
 * scan code, a mouse report or something to ignore. decodeInput picks a path by the first byte;
 * Esc goes on to the CSI, SS3 or Alt branch, and bytes from 0x80 up are read as UTF-8. Nothing is
 * kept between calls, so an unfinished sequence must be offered again from its start with more
 * bytes. Once the wait since the last byte is over, no branch answers incomplete, so input cannot
 * stall.
 */
#include "platform/terminal/key_decoder.h"

#include "platform/dosfs/cp437.h"
#include "platform/terminal/internal/key_sequences.h"

namespace platform {
namespace {

// Bounds the wait for a CSI or SGR mouse sequence that never ends: at 64 bytes without a final one
// it is dropped, even if bytes keep coming.
constexpr std::size_t longestSequence = 64;

DecodedInput result(InputKind kind, std::size_t length, std::uint8_t code = 0) {
    DecodedInput d;
    d.kind = kind;
    d.length = length;
    d.code = code;
    return d;
}

// Length 0: nothing is consumed. The other kinds carry a length of at least 1, so decoding moves
// on.
DecodedInput incomplete() { return result(InputKind::incomplete, 0); }
DecodedInput ignored(std::size_t length) { return result(InputKind::ignored, length); }
DecodedInput character(std::size_t length, std::uint8_t c) { return result(InputKind::character, length, c); }
// Scan code 0 stands for no such key; its bytes are still consumed, so they do not turn up as
// typed text.
DecodedInput extendedKey(std::size_t length, std::uint8_t scan) {
    return scan ? result(InputKind::extended, length, scan) : ignored(length);
}

// Up to three numbers separated by ';'; false for anything else (private markers).
struct Params {
    // Numbers left out read as 0, so "5" gives 5, 0, 0 with count 1, and ";5" gives 0, 5, 0 with
    // count 2.
    int value[3] = {0, 0, 0};
    int count = 0;
};
bool parseParams(std::string_view text, Params& p) {
    if (text.empty()) return true;
    p.count = 1;
    for (char c : text) {
        if (c == ';') {
            if (p.count == 3) return false;
            ++p.count;
        } else if (c >= '0' && c <= '9') {
            int& v = p.value[p.count - 1];
            // Digits stop counting once the value has reached 10000, so it never passes 99999 and
            // a long run of digits cannot overflow the int.
            if (v < 10000) v = v * 10 + (c - '0');
        } else {
            return false;
        }
    }
    return true;
}

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
int modifiersOf(int parameter) { return parameter > 1 ? (parameter - 1) & 7 : 0; }

DecodedInput keyOfCsi(std::string_view params, char final, std::size_t length) {
    Params p;
    if (!parseParams(params, p)) return ignored(length);
    if (final == 'Z') return extendedKey(length, 15);   // Shift-Tab
    if (final == '~') {
        NumberedKey k = keyOfNumber(p.value[0]);
        if (k.key == PcKey::none) return ignored(length);
        // Shift may come from the number itself or from the second parameter, so both are merged.
        return extendedKey(length, scanCodeOf(k.key, k.modifiers | modifiersOf(p.value[1])));
    }
    PcKey key = keyOfFinal(final);
    if (key == PcKey::none) return ignored(length);
    // ESC [ 1 ; 5 A has the parameters 1 and 5: 5 gives modifier bits 4, so this is Ctrl with the
    // up arrow.
    return extendedKey(length, scanCodeOf(key, p.count >= 2 ? modifiersOf(p.value[1]) : 0));
}

DecodedInput sgrMouse(std::string_view bytes, bool final) {
    // ESC [ < code ; column ; row M (press, motion) or m (release)
    for (std::size_t i = 3; i < bytes.size() && i < longestSequence; ++i) {
        char c = bytes[i];
        if (c == 'M' || c == 'm') {
            Params p;
            if (!parseParams(bytes.substr(3, i - 3), p) || p.count != 3) return ignored(i + 1);
            DecodedInput d = result(InputKind::mouse, i + 1);
            d.mouse.code = std::uint16_t(p.value[0]);
            d.mouse.column = std::uint16_t(p.value[1]);
            d.mouse.row = std::uint16_t(p.value[2]);
            d.mouse.release = c == 'm';
            return d;
        }
        // The foreign byte is not counted in the length: it may be the Esc of the next sequence
        // and is decoded afresh.
        if (!(c == ';' || (c >= '0' && c <= '9'))) return ignored(i);
    }
    return final || bytes.size() >= longestSequence ? ignored(bytes.size()) : incomplete();
}

// The old form ESC [ M b x y, each byte 32 more than its value, for terminals that do
// not know the SGR form.
DecodedInput x10Mouse(std::string_view bytes, bool final) {
    if (bytes.size() < 6) return final ? ignored(bytes.size()) : incomplete();
    DecodedInput d = result(InputKind::mouse, 6);
    int code = std::uint8_t(bytes[3]) - 32;
    d.mouse.code = std::uint16_t(code < 0 ? 3 : code);
    d.mouse.column = std::uint16_t(std::uint8_t(bytes[4]) - 32);
    d.mouse.row = std::uint16_t(std::uint8_t(bytes[5]) - 32);
    // Code 3 in the low two bits means release, but only with bit 6 clear: 35 - 32 = 3 is a
    // release, while 67 is not.
    d.mouse.release = (code & 0x43) == 3;
    return d;
}

DecodedInput csi(std::string_view bytes, bool final) {
    // ESC [ with nothing after it in time was Alt with the bracket key.
    if (bytes.size() < 3) return final ? extendedKey(2, altScanOf('[')) : incomplete();
    if (bytes[2] == '[') {   // the Linux console's F1..F5
        if (bytes.size() < 4) return final ? ignored(3) : incomplete();
        PcKey key = keyOfLinuxFunction(bytes[3]);
        return key == PcKey::none ? ignored(4) : extendedKey(4, scanCodeOf(key, 0));
    }
    if (bytes[2] == '<') return sgrMouse(bytes, final);
    if (bytes[2] == 'M') return x10Mouse(bytes, final);
    std::size_t i = 2;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    std::size_t paramsEnd = i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;
    if (i == bytes.size()) {
        return final || i >= longestSequence ? ignored(i) : incomplete();
    }
    char last = bytes[i];
    if (last < 0x40 || last > 0x7E) return ignored(i);   // broken off: drop what came
    if (paramsEnd != i) return ignored(i + 1);           // intermediates: no key of ours
    return keyOfCsi(bytes.substr(2, paramsEnd - 2), last, i + 1);
}

DecodedInput ss3(std::string_view bytes, bool final) {
    // ESC O, then an optional modifier digit (older xterms), then the key's letter.
    std::size_t i = 2;
    // At most two digits are taken and the last one counts: ESC O 5 P gives 5, so Ctrl with F1.
    int modifier = 0;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i < 4) modifier = bytes[i++] - '0';
    if (i == bytes.size()) {
        if (!final) return incomplete();
        return i == 2 ? extendedKey(2, altScanOf('O')) : ignored(i);
    }
    char last = bytes[i];
    if (last == 'M') return character(i + 1, 13);   // Enter on the keypad
    PcKey key = keyOfFinal(last);
    if (key == PcKey::none) return ignored(i + 1);
    return extendedKey(i + 1, scanCodeOf(key, modifiersOf(modifier)));
}

DecodedInput escape(std::string_view bytes, bool final) {
    if (bytes.size() == 1) return final ? character(1, 27) : incomplete();
    char next = bytes[1];
    if (next == '[') return csi(bytes, final);
    if (next == 'O') return ss3(bytes, final);
    std::uint8_t alt = altScanOf(next);
    if (alt) return extendedKey(2, alt);
    // Length 1 leaves the second byte in place, so an Esc followed by another Esc sequence loses
    // neither.
    return character(1, 27);   // Esc, and what follows on its own
}

// A byte that does not begin good UTF-8 is taken as the CP437 character it is.
DecodedInput utf8(std::string_view bytes, bool final) {
    Utf8Char c = firstUtf8Char(bytes);
    if (!c.complete) return final ? character(1, std::uint8_t(bytes[0])) : incomplete();
    if (c.length == 0) return character(1, std::uint8_t(bytes[0]));
    int pc = unicodeToCp437(c.codePoint);
    // A character that CP437 lacks is dropped whole, not byte by byte, which would show up as
    // several wrong characters.
    return pc < 0 ? ignored(c.length) : character(c.length, std::uint8_t(pc));
}

} // namespace

DecodedInput decodeInput(std::string_view bytes, std::uint32_t msSinceLastByte) {
    bool final = msSinceLastByte >= escapeWaitMs;
    // The caller must pass at least one byte; the first is read unchecked.
    std::uint8_t b = std::uint8_t(bytes[0]);
    switch (b) {
    case 0x1B: return escape(bytes, final);
    // CR LF arriving together is one Enter, not two.
    case '\r': return character(bytes.size() > 1 && bytes[1] == '\n' ? 2 : 1, 13);
    case '\n': return character(1, 13);
    case 0x7F:
    case 0x08: return character(1, 8);
    case 0x00: return extendedKey(1, 3);   // Ctrl-@, as the BIOS gave it
    default: break;
    }
    if (b < 0x80) return character(1, b);
    return utf8(bytes, final);
}

} // namespace platform
