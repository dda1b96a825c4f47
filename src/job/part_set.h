// Which of the part files in the work directory are this run's: read from the 7PLUS
// header line that starts every part, and from when each was written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job/settings.h"
#include "platform/file_facts.h"
#include "platform/text_file.h"

// " go_7+. 001 of 005 FILE.ZIP     0020000 1100 044 (7PLUS v2.2) ...": the part number,
// the part count, the name of the encoded file and its size.
struct PartHeader {
    int number = 0;
    int count = 0;
    std::string fileName;
    std::int32_t fileSize = 0;
};
std::optional<PartHeader> parsePartHeader(std::string_view line);

// The name the headers of the source file's parts give it: its DOS name, as the encoder
// makes it from the name after the last separator.
std::string headerFileName(std::string_view sourceFile);

// A part file found beside the others of one base name.
struct FoundPart {
    std::string name;    // its DOS name
    int number = 1;      // the number its extension holds; 1 for the .7PL file
    bool single = false; // the .7PL file
    bool fresh = false;  // written since the encoder was started
    std::optional<PartHeader> header;
    // Written to its end: after the header, the code lines the header counts (and the
    // name line of a first part), the stop line and the terminator, and nothing more.
    bool whole = true;
};

// Whether the rest of a part, read from just after its header line, is whole.
bool restOfPartWhole(platform::TextFile& part, std::string_view headerLine,
                     const PartHeader& header);

// The .7PL and the numbered part files of a base name in the current directory, ordinary
// files only, with their headers and whether they were written at or after `started`.
std::vector<FoundPart> findPartFiles(std::string_view baseName, const platform::FileStamp& started);

enum class SetProblem {
    none,
    nothingNew,       // no part of the file was written in this run
    unreadableHeader, // a part of this run without a 7PLUS header line
    mismatch,         // a part of this run that does not fit with the others
    gap,              // a number from 1 to the count is missing
    cutShort,         // a part of this run that is not whole
};

struct PartSet {
    std::vector<std::string> names;     // the parts to merge, numbers 1 to their count
    std::vector<std::string> everyPart; // every part file found, the leftovers included
    int written = 0;                    // parts written in this run
    int leftovers = 0;                  // older part files, neither merged nor deleted
    SetProblem problem = SetProblem::none;
    std::string part; // the part the problem is about
    int missing = 0;  // the first missing number, of a gap
    int count = 0;    // the part count the headers give
};

// The parts written in this run that name `fileName` must be parts 1 to N of one file of
// one size, each saying "of N"; the rest are left alone.
PartSet choosePartSet(const std::vector<FoundPart>& found, std::string_view fileName);

// The error line of a set that cannot be merged; empty for a complete one.
std::string partSetError(const PartSet& set);

// findPartFiles and choosePartSet for the job's source file in its work directory (or the
// current one when the work directory cannot be entered); the start directory is current
// again afterwards.
PartSet findPartSet(const JobSettings& settings, const platform::FileStamp& started);
