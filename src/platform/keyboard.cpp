// The keyboard buffer over standard input (or over fed bytes): bytes are read as they
// come, decoded into BIOS keys, and mouse reports handed to the mouse driver on the way.
#include "platform/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <string>

#include "platform/cp437.h"
#include "platform/glyphs.h"
#include "platform/internal/input_internal.h"
#include "platform/internal/terminal.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t noMoreBytes = escapeWaitMs;

struct Input {
    std::string pending; // read, not decoded yet (UTF-8)
    std::string carry;   // the start of a character in the locale's set, still to come
    Clock::time_point lastByte;
    bool ended = false; // standard input reached its end
    bool fed = false;
    std::deque<std::string> fedBursts; // each fed piece arrives at once, then a pause
    std::deque<std::uint8_t> keys;     // the BIOS buffer: characters, or 0 and a scan code
};
Input input;

std::uint32_t msSinceLastByte() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - input.lastByte);
    return std::uint32_t(ms.count());
}

void take(const DecodedInput& d) {
    switch (d.kind) {
    case InputKind::character: input.keys.push_back(d.code); break;
    case InputKind::extended:
        input.keys.push_back(0);
        input.keys.push_back(d.code);
        break;
    case InputKind::mouse: mouseTakeReport(d.mouse); break;
    default: break;
    }
}

// Decodes what is pending until a key is in the buffer; false while the pending bytes
// may still be the start of a sequence. A click whose release comes in the same read is
// still seen by the mouse driver, which keeps every press for the next look.
bool decodePending(bool burstOver) {
    while (!input.pending.empty() && input.keys.empty()) {
        DecodedInput d = decodeInput(input.pending, burstOver ? noMoreBytes : msSinceLastByte());
        if (d.kind == InputKind::incomplete) return false;
        input.pending.erase(0, d.length);
        take(d);
    }
    return true;
}

enum class ReadResult { bytes, nothing, interrupted };

ReadResult readStandardInput(int waitMs) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&p, 1, waitMs);
    if (ready == 0) return ReadResult::nothing;
    if (ready < 0) {
        if (errno == EINTR) return ReadResult::interrupted;
        input.ended = true;
        return ReadResult::nothing;
    }
    char buffer[4096];
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
        input.pending += typedAsUtf8(std::string_view(buffer, std::size_t(n)), input.carry);
        input.lastByte = Clock::now();
        return ReadResult::bytes;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return ReadResult::interrupted;
    input.ended = true; // end of file, or a terminal that went away
    return ReadResult::nothing;
}

// One step of the fed input: the rest of a burst is decoded as complete, then the next
// burst arrives. False when nothing is left.
bool nextFedBytes() {
    if (!input.pending.empty()) {
        decodePending(true);
        return true;
    }
    if (input.fedBursts.empty()) return false;
    input.pending = std::move(input.fedBursts.front());
    input.fedBursts.pop_front();
    return true;
}

int remainingMs(Clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

bool sourceDry() {
    if (input.fed) return input.pending.empty() && input.fedBursts.empty();
    return input.ended && input.pending.empty();
}

} // namespace

void pumpInput(int waitMs) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs < 0 ? 0 : waitMs);
    while (!decodePending(false) || input.keys.empty()) {
        if (input.fed) {
            if (!nextFedBytes()) return;
            continue;
        }
        if (input.ended) {
            if (input.pending.empty()) return;
            decodePending(true);
            continue;
        }
        int wait = waitMs < 0 ? -1 : remainingMs(deadline);
        if (!input.pending.empty()) {
            std::uint32_t since = msSinceLastByte();
            int escapeLeft = since >= escapeWaitMs ? 0 : int(escapeWaitMs - since);
            if (wait < 0 || escapeLeft < wait) wait = escapeLeft;
        }
        ReadResult r = readStandardInput(wait);
        if (r == ReadResult::interrupted) return;
        if (r == ReadResult::bytes) continue;
        if (!input.pending.empty() && msSinceLastByte() >= escapeWaitMs) continue;
        if (waitMs >= 0 && remainingMs(deadline) == 0) return;
    }
}

bool keysFromTerminal() { return !input.fed && isatty(STDIN_FILENO) == 1; }

bool inputTakesKeys() { return input.fed || keysFromTerminal(); }

bool inputEnded() { return input.keys.empty() && sourceDry(); }

bool keyPressed() {
    if (!input.keys.empty()) return true;
    pumpInput(0);
    if (!input.keys.empty() || inputEnded()) return true;
    drawScreen();
    pumpInput(10);
    return !input.keys.empty() || inputEnded();
}

std::uint8_t readKey() {
    while (input.keys.empty()) {
        if (inputEnded()) return 27;
        drawScreen();
        pumpInput(-1);
    }
    std::uint8_t key = input.keys.front();
    input.keys.pop_front();
    return key;
}

void feedInput(const char* bytes, unsigned long count) {
    if (!input.fed) {
        input.fed = true;
        input.pending.clear();
    }
    if (count > 0) input.fedBursts.emplace_back(bytes, count);
}

std::optional<std::string> readInputLine() {
    for (;;) {
        std::size_t end = input.pending.find('\n');
        if (end != std::string::npos || (input.ended && !input.pending.empty())) {
            std::string line = input.pending.substr(0, end);
            input.pending.erase(0, end == std::string::npos ? end : end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return utf8ToCp437(line);
        }
        if (input.ended) return std::nullopt;
        readStandardInput(-1);
    }
}

} // namespace platform
