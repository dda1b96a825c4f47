#pragma once

#include <string>

#include "decode_set.h"
#include "error_report.h"
#include "meta_file.h"
#include "options.h"

namespace pakpost::encoder {

// Correction files (STEM.cor, then STEM.c01, STEM.c02, ...): the lines an error report asked
// for, taken from the original file by its sender.

struct CorrectionPass {
    bool found = false; // at least one correction file was there
    int stop = 0;       // an exit status that ends the run, or 0
};

bool correctionFilesPresent(const SetNames& names);

// Fills missing lines of the metafile from the correction files in the current folder.
CorrectionPass applyCorrections(const Options& options, const SetNames& names, SetState& state,
                                MetaFile& meta);

// The error report in the file, or the exit status that refuses it (missing, no report, a
// wrong CRC), with the reason shown.
int loadErrorReport(const std::string& path, ErrorReport& report);

// 7plus STEM.err [FOLDER/]: the correction file for an error report, from the original in
// FOLDER or the current folder.
int runMakeCorrection(const Options& options, const std::string& reportPath,
                      const std::string& folder);

} // namespace pakpost::encoder
