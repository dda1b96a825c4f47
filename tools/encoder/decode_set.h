#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "options.h"
#include "set_index.h"

namespace pakpost::encoder {

// Where the files of one set are: the parts beside the name given (DIR/STEM.p01), the
// working files (STEM.7mf, STEM.7ix, STEM.err, STEM.cor) in the current folder.
struct SetNames {
    std::string prefix; // DIR/STEM
    std::string stem;   // STEM
    std::string firstPart;

    std::string work(std::string_view extension) const { return stem + std::string(extension); }
    // STEM.7pl for a one-part set (or the STEM.p01 found instead), else STEM.pNN.
    std::string partPath(unsigned part, unsigned count) const;
};

SetNames setNames(const std::string& stemPath);

// A set being decoded: its index, and the time stamp as the stop line wrote it, which the
// error report repeats.
struct SetState {
    SetIndex index;
    std::uint64_t stamp = 0;
};

// Code lines of a part: the last part holds what is left.
unsigned partLines(const SetIndex& index, unsigned part);

// The name with every '/', '\\' and NUL byte made '_', and "", "." or ".." made "_...": a
// name of a file in the current folder whatever came in.
std::string plainFileName(std::string name);

// A name the decoded file can take in the current folder: the long name when it is a plain
// file name, else the header name in lower case, made plain.
std::string decodedNameFor(const std::string& longName, const std::string& headerName);

// -k: the parts, correction files and error reports of the set.
void deleteObsolete(const SetNames& names, unsigned count);

// 7plus STEM and 7plus STEM.p01 / STEM.7pl.
int runDecoder(const Options& options, const std::string& stemPath);

// 7plus STEM.7ix: the error report written anew from the index.
int runIndexReport(const Options& options, const std::string& stemPath);

// 7plus STEM.cor: corrections applied to the metafile of an earlier run.
int runCorrection(const Options& options, const std::string& stemPath);

} // namespace pakpost::encoder
