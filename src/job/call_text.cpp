/*
 * Tests and filters calls by one rule, so what callCharacters returns passes breaksSendLine.
 */
#include "job/call_text.h"

#include <algorithm>
#include <iterator>

bool isCallCharacter(char c) {
    // Where char is signed, bytes from 128 up would otherwise compare as negative.
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte != 127;
}

bool breaksSendLine(std::string_view text) {
    return !std::all_of(text.begin(), text.end(), isCallCharacter);
}

std::string callCharacters(std::string_view text) {
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), isCallCharacter);
    return kept;
}
