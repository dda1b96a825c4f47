// What may stand in a call (own call, destination, home BBS). A call is written into
// the send line between blanks, and the BBS reads that line as commands: a blank or a
// control character inside a call would split it into more commands.
#pragma once

#include <string>
#include <string_view>

// Any byte but the blank, the control characters 0 to 31 and 127 (DEL).
bool isCallCharacter(char c);
// The text holds a blank or a control character somewhere.
bool breaksSendLine(std::string_view text);
// The text with its blanks and control characters left out.
std::string callCharacters(std::string_view text);
