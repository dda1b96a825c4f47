// Directory and pattern strings: taking a mask apart and the path helpers. Either
// separator counts wherever a "\" is looked for; paths built here use "\".
#pragma once

#include <string_view>

#include "platform/bounded_string.h"

struct SelectorPage;

// Appends "\" unless the path already ends with a separator; "" becomes "\".
String80 withBackslash(std::string_view path);
// Removes one trailing separator.
String80 withoutBackslash(std::string_view path);
// C:\A\B\ gives C:\A\, C:\A\ gives C:\, a path without a separator gives "".
String80 parentDirectory(std::string_view path);

// A directory path that fits the selector's strings with the "\" it is listed with; cut
// to fit, it would name an ancestor or another directory.
bool fitsAsDirectory(std::string_view path);
// A file path that fits the selector's result; cut to fit, it would name another entry.
bool fitsAsFile(std::string_view path);

// Sets dir and pattern of the page from its mask (and startDir).
void splitMask(SelectorPage& page);
