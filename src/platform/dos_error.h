// DOS error codes, as the program reports and exits with them. Host failures are
// turned into these at the edge of the platform layer, in one table.
#pragma once

#include <cstdint>

enum class DosError : std::uint16_t {
    none = 0,
    invalidFunction = 1,
    fileNotFound = 2,
    pathNotFound = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidHandle = 6,
    notEnoughMemory = 8,
    invalidEnvironment = 10,
    invalidFormat = 11,
    invalidDrive = 15,
    noMoreFiles = 18,
    lockViolation = 33, // another running program holds the file's lock
    fileExists = 80,
    diskWrite = 101, // run-time error of a write cut short (disk full)
};

inline constexpr std::uint16_t code(DosError e) { return std::uint16_t(e); }

// A value or the DOS error that kept it from being made.
template <class T>
struct DosResult {
    T value{};
    DosError error = DosError::none;
    bool ok() const { return error == DosError::none; }
};
