/*
 * Writes the job's report lines and ends the program on errors. raiseError and raiseDosError both
 * lead to raiseErrorWithHint, which shows the message, sounds the tones and halts; runtimeStop
 * goes straight to the platform's own error stop.
 */
#include "job/report.h"

#include <string>

#include "platform/bounded_string.h"
#include "platform/console.h"
#include "platform/exit.h"

namespace {

struct DosErrorWords {
    std::uint16_t code;
    std::string_view words;
};

constexpr DosErrorWords dosErrorTable[] = {
    {2, "File not found"},    {3, "Path not found"},    {5, "No Access"},
    {6, "Invalid Handle"},    {8, "Not enough memory"}, {10, "Ongeldig environment"},
    {11, "Ongeldig formaat"}, {18, "No files"},
};

void sounding(std::uint16_t hertz, std::uint32_t milliseconds) {
    platform::sound(hertz);
    // The delay holds the tone; without it noSound would cut it off at once.
    platform::delay(milliseconds);
    platform::noSound();
}

void errorTones() {
    // Three tones with pauses take 3 * (200 + 90) = 870 ms, and the low one brings the total to
    // 1370 ms.
    for (int i = 0; i < 3; ++i) {
        sounding(100, 200);
        platform::delay(90);
    }
    sounding(50, 500);
}

} // namespace

void reportLine(std::string_view text) {
    platform::write("\xFE ");
    platform::writeLine(text);
}

void raiseError(std::string_view message) { raiseErrorWithHint(message, {}); }

void raiseErrorWithHint(std::string_view message, std::string_view hint) {
    String255 text = message;
    // The message starts on a fresh line even after the merging row, which has no line end.
    platform::writeLine();
    // Adding 128 to colour 14 sets the blink bit.
    platform::textColor(14 + 128);
    platform::textBackground(4);
    platform::writeLine(text);
    // The usual colours return before the hint and the halt, so neither the hint nor later screen
    // output is yellow on red.
    platform::textColor(7);
    platform::textBackground(0);
    if (!hint.empty()) platform::writeLine(hint);
    errorTones();
    platform::halt(1);
}

std::string_view dosErrorWords(std::uint16_t dosErrorCode) {
    // Codes outside the table fall through to the general text, so the result is never empty.
    for (const DosErrorWords& entry : dosErrorTable)
        if (entry.code == dosErrorCode) return entry.words;
    return "Unkown error";
}

void raiseDosError(std::uint16_t dosErrorCode) {
    raiseError(std::string("\xFE DOS ERROR : ").append(dosErrorWords(dosErrorCode)));
}

void runtimeStop(std::uint16_t errorCode, std::string_view place) {
    platform::runtimeError(errorCode, place);
}
