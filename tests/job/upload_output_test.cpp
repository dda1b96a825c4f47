// Where the upload file goes, and the fixed bytes of its signature line.
#include "job/upload_output.h"

#include <gtest/gtest.h>

#include <tuple>

#include "job/message_header.h"

namespace {

TEST(UploadPath, PlainNamesGoToTheStartDirectory) {
    // A name with a directory or a drive is used unchanged, and a start directory that ends in a
    // backslash gets no second one. An empty name gives the directory itself.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"C:\\HAM", "PAKPOST.OUT", "C:\\HAM\\PAKPOST.OUT"},
        {"C:\\", "PAKPOST.OUT", "C:\\PAKPOST.OUT"},
        {"C:\\HAM", "OUT\\UP.TXT", "OUT\\UP.TXT"},
        {"C:\\HAM", "D:\\UP.TXT", "D:\\UP.TXT"},
        {"C:\\HAM", "/dev/full", "/dev/full"},
        {"C:\\HAM", "", "C:\\HAM\\"},
    };
    for (auto [startDir, output, path] : cases)
        EXPECT_EQ(uploadFilePath(startDir, output), path) << startDir << " + " << output;
}

TEST(MessageHeader, TheSignatureLineHasItsFixedBytes) {
    // The frame characters are written as single byte values, so the source file's encoding can't
    // change them.
    EXPECT_EQ(signatureLine(), "\xDB\xB2\xB1\xB0 PAKPOST v2.35  KOBALT SOFT \xB0\xB1\xB2\xDB");
}

} // namespace
