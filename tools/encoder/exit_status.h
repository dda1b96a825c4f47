#pragma once

namespace pakpost::encoder {

// Exit statuses of the program; scripts and other stations' tools rely on these numbers.
inline constexpr int exitOk = 0;
inline constexpr int exitFailed = 1; // also: the decoded file would have the wrong size
inline constexpr int exitNotFound = 2;
inline constexpr int exitNoStartLine = 3;
inline constexpr int exitWrongPart = 4;
inline constexpr int exitBadHeader = 5;
inline constexpr int exitBadCrc = 7; // of an error report or correction file
inline constexpr int exitTooManyParts = 8;
inline constexpr int exitBitStripped = 9;
inline constexpr int exitReportWritten = 11;
inline constexpr int exitOtherFile = 13; // error reports of different files
inline constexpr int exitSizeDiffers = 15;
inline constexpr int exitIncomplete = 16; // lines still missing after corrections
inline constexpr int exitStampsDiffer = 18;
inline constexpr int exitEmptyFile = 20;

} // namespace pakpost::encoder
