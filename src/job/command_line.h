// The command line: the switches "/BETA" and "/?", and the parameters of a batch run
// (FILE [CALL] [BBS] [SPLIT] [OUTFILE]).
#pragma once

enum class RunKind { interactive, batch, help };

struct JobSettings;

// Tells what the run is. A batch run sets batchRun and the fields the parameters give;
// a bad split size stops the program.
RunKind readCommandLine(JobSettings& settings);
