// Paths in the settings: a path goes into its 255-character field whole or not at all,
// since a path cut short names another place.
#pragma once

#include <string_view>

#include "platform/bounded_string.h"

// Whether a path fits a field of the settings.
bool pathFits(std::string_view path);
// The path into the field; one that does not fit stops the run with
// "■ ERROR : " + what + " too long (max 255)".
void takePath(String255& field, std::string_view path, std::string_view what);
[[noreturn]] void refuseLongPath(std::string_view what);
