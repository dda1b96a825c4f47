// What a real FBB does with a line of message text, by how the line begins: measured by
// the test that sends each of these as the middle line of a message (bbs_lines_test), and
// the table the upload file check and the assembly are held to.
#pragma once

#include <string>
#include <vector>

namespace testbbs {

enum class AtLine { storedAsText, endsMessage, cancelsMessage };

struct LineCase {
    std::string line;
    AtLine effect;
};

inline const std::vector<LineCase> lineCases = {
    {"/EX", AtLine::endsMessage},
    {"/ex", AtLine::endsMessage},
    {"/eX", AtLine::endsMessage},
    {"/EX ", AtLine::endsMessage},
    {"/Extra text", AtLine::endsMessage},
    {"/EXIT", AtLine::endsMessage},
    {"/AB", AtLine::cancelsMessage},
    {"/ab", AtLine::cancelsMessage},
    {"/aB text", AtLine::cancelsMessage},
    {"/ABORT", AtLine::cancelsMessage},
    {"/abort", AtLine::cancelsMessage},
    {"\x1A", AtLine::endsMessage},
    {"a\x1A"
     "b",
     AtLine::endsMessage},
    {"***", AtLine::storedAsText},
    {"*** text", AtLine::storedAsText},
    {"/A", AtLine::storedAsText},
    {"/E", AtLine::storedAsText},
    {"/E X", AtLine::storedAsText},
    {"//EX", AtLine::storedAsText},
    {"/ACK", AtLine::storedAsText},
    {" /EX", AtLine::storedAsText},
    {" /AB", AtLine::storedAsText},
};

} // namespace testbbs
