// The BBS password: the first line of a file that no one but its owner may read or write
// (ssh's rule for a key file), or the environment variable PAKPOST_BBS_PASSWORD. It never
// comes from the command line, where every user of the machine can see it.
#pragma once

#include <string>
#include <string_view>

namespace pakpost::send {

struct Password {
    std::string text;
    bool given = false;
    std::string error; // not empty: the password cannot be used, and why
};

Password passwordFromFile(const std::string& path);

// PAKPOST_BBS_PASSWORD; not given when the variable is unset.
Password passwordFromEnvironment();

// Why a password cannot go to the BBS as one line, or empty when it can.
std::string passwordProblem(std::string_view password);

// The text with every copy of the password blanked out, for anything we print of the
// BBS's words (a BBS that echoes what it is sent would otherwise show it).
std::string withoutPassword(std::string text, std::string_view password);

} // namespace pakpost::send
