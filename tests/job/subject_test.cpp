// Subject templates: every code, the letter cases, the 255-character limit, and the date
// and time as the clock gives them.
#include "job/subject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "job/settings.h"
#include "support/platform_start.h"

namespace {

// Expands subject templates and compares the text. Most cases run through one parameterised test:
// a case holds a template, the expected text and default job facts, the with... helpers change the
// facts a code depends on, and expand() passes them on with a fixed date and time. Separate tests
// cover the length limit, the forms of date and time, and the wrapper that takes its facts from
// the job settings and the clock.
struct SubjectCase {
    std::string templ;
    std::string expected;
    std::string partNumber = "3";
    std::string partCount = "5";
    std::string partFileName = "FILE.P03";
    std::string sourceFile = "C:\\HAM\\FILE.ZIP";
    std::string ownCall = "PA3XYZ";
    std::int32_t splitSize = 5000;
};

// GoogleTest prints a failing parameter through this operator; without it the case would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const SubjectCase& c) {
    return out << "template \"" << c.templ << "\", part " << c.partNumber << "/" << c.partCount
               << " " << c.partFileName << ", source " << c.sourceFile << ", call \"" << c.ownCall
               << "\", split size " << c.splitSize;
}

// Date and time are constants here, so these cases do not depend on the clock.
String255 expand(const SubjectCase& c) {
    SubjectFacts facts;
    facts.partNumber = c.partNumber;
    facts.partCount = c.partCount;
    facts.partFileName = c.partFileName;
    facts.sourceFile = c.sourceFile;
    facts.ownCall = c.ownCall;
    facts.splitSize = c.splitSize;
    facts.date = "5/3/1995";
    facts.time = "09:05";
    return expandSubjectFrom(c.templ, facts);
}

SubjectCase withCall(std::string templ, std::string expected, std::string call) {
    SubjectCase c{std::move(templ), std::move(expected)};
    c.ownCall = std::move(call);
    return c;
}

SubjectCase withSize(std::string templ, std::string expected, std::int32_t size) {
    SubjectCase c{std::move(templ), std::move(expected)};
    c.splitSize = size;
    return c;
}

// Number and file name change together, as the name carries the number in hexadecimal: part 10 is
// P0A.
SubjectCase withPart(std::string templ, std::string expected, std::string number,
                     std::string file) {
    SubjectCase c{std::move(templ), std::move(expected)};
    c.partNumber = std::move(number);
    c.partFileName = std::move(file);
    return c;
}

SubjectCase withSource(std::string templ, std::string expected, std::string source) {
    SubjectCase c{std::move(templ), std::move(expected)};
    c.sourceFile = std::move(source);
    return c;
}

class ExpandSubject : public ::testing::TestWithParam<SubjectCase> {};

TEST_P(ExpandSubject, GivesTheExpectedText) {
    EXPECT_EQ(expand(GetParam()).str(), GetParam().expected);
}

// The case of the code letter sets the case of the inserted text, whatever the case of the fact
// itself. %% gives one percent sign and is finished with, so %%P is a percent sign and a plain P.
// An unknown code vanishes with its letter, and so does a lone percent sign at the end: a%Xb%-c%
// leaves abc.
INSTANTIATE_TEST_SUITE_P(
    Codes, ExpandSubject,
    ::testing::Values(
        SubjectCase{"%N %P/%A", "FILE.ZIP 3/5"}, SubjectCase{"%N %P/%A %S", "FILE.ZIP 3/5 4 Kb"},
        SubjectCase{"%n %p/%a %s", "file.zip 3/5 4 Kb"}, SubjectCase{"%C", "PA3XYZ"},
        SubjectCase{"%c", "pa3xyz"}, withCall("%C", "PA3XYZ", "pa3xyz"), withCall("[%c]", "[]", ""),
        SubjectCase{"%D %T", "5/3/1995 09:05"}, SubjectCase{"%d %t", "5/3/1995 09:05"},
        withPart("%o", "file.p0a", "10", "FILE.P0A"), withPart("%O", "FILE.P0A", "10", "file.p0a"),
        withPart("%P of %A: %O", "10 of 5: FILE.P0A", "10", "FILE.P0A"), SubjectCase{"%%", "%"},
        SubjectCase{"%%P", "%P"}, SubjectCase{"%x", ""}, SubjectCase{"%1", ""},
        SubjectCase{"a%Xb%-c%", "abc"}, SubjectCase{"100%", "100"}, SubjectCase{"%", ""},
        SubjectCase{"", ""}, SubjectCase{"no codes at all", "no codes at all"}));

// Sizes are divided by 1024 and rounded down: 5000 gives 4, 36000 gives 35, and anything below
// 1024 gives 0.
INSTANTIATE_TEST_SUITE_P(Sizes, ExpandSubject,
                         ::testing::Values(withSize("%S", "4 Kb", 5000),
                                           withSize("%s", "0 Kb", 1023),
                                           withSize("%S", "1 Kb", 1024),
                                           withSize("%S", "35 Kb", 36000),
                                           withSize("%S", "0 Kb", 500)));

// The name is what follows the last separator, and both kinds of slash count.
INSTANTIATE_TEST_SUITE_P(
    SourceNames, ExpandSubject,
    ::testing::Values(withSource("%N", "FILE.ZIP", "FILE.ZIP"),
                      withSource("%n", "file.zip", "C:\\HAM.DIR\\FILE.ZIP"),
                      withSource("%N", "FILE.ZIP", "/home/ham/file.zip"),
                      withSource("%N", "NOEXT", "C:\\HAM\\noext"), withSource("[%N]", "[]", ""),
                      // Letters above 127 keep their case.
                      withSource("%N|%n", "\x82T\x82.ZIP|\x82t\x82.zip", "C:\\\x82t\x82.Zip")));

TEST(ExpandSubjectLimit, AFullTemplateIsExpandedToItsLastCharacter) {
    SubjectCase c{std::string(254, 'x') + "y", std::string(254, 'x') + "y"};
    EXPECT_EQ(expand(c).str(), c.expected);
}

// Five characters are left after the 250, so the first name is cut to FILE. and the second is
// lost.
TEST(ExpandSubjectLimit, WhatGoesBeyond255CharactersIsDropped) {
    SubjectCase c{std::string(250, 'x') + "%N%N", std::string(250, 'x') + "FILE."};
    EXPECT_EQ(expand(c).str(), c.expected);
    // The limit applies to the result and not to the template. Of these 400 characters, 100
    // percent signs shrink to 50, which leaves room for 205 of the z's; cutting the template to
    // 255 first would leave only 155.
    SubjectCase many{std::string(100, '%') + std::string(300, 'z'),
                     std::string(50, '%') + std::string(205, 'z')};
    EXPECT_EQ(expand(many).str(), many.expected);
}

struct ClockCase {
    platform::DosDate date;
    platform::DosClock clock;
    std::string dateText, timeText;
};

// Day and month have no leading zero, while hour and minute always have two digits. Seconds are
// dropped without rounding, so 23:59:59 stays 23:59.
TEST(SubjectDateAndTime, HaveTheirFixedForms) {
    const ClockCase cases[] = {
        {{1995, 3, 5, 0}, {9, 5, 0, 0}, "5/3/1995", "09:05"},
        {{2024, 12, 31, 2}, {23, 59, 59, 99}, "31/12/2024", "23:59"},
        {{1980, 1, 1, 2}, {0, 0, 0, 0}, "1/1/1980", "00:00"},
    };
    for (const ClockCase& c : cases) {
        EXPECT_EQ(subjectDate(c.date), c.dateText);
        EXPECT_EQ(subjectTime(c.clock), c.timeText);
    }
}

// The wrapper reads the job's settings and the clock, which PAKPOST_CLOCK fixes.
TEST(ExpandSubjectOfTheJob, UsesTheSettingsAndTheClock) {
    // Set before the clock is read, so the expected date and time hold on any day.
    setenv("PAKPOST_CLOCK", "1995-03-05 09:05:00", 1);
    startPlatformForTests();
    initJobData();
    // This is a reference, so the values set here are the ones the wrapper reads. Only the
    // template and the part's number, count and file name are passed in the call.
    JobSettings& settings = jobSettings();
    settings.sourceFile = "C:\\HAM\\FILE.ZIP";
    settings.ownCall = "PA3XYZ";
    settings.splitSize = 36000;
    EXPECT_EQ(expandSubject("%N %P/%A %S %c %o %D %T", "2", "7", "FILE.P02").str(),
              "FILE.ZIP 2/7 35 Kb pa3xyz file.p02 5/3/1995 09:05");
}

} // namespace
