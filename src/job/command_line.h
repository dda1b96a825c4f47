// The command line: the switches "/BETA" and "/?", and the parameters of a batch run
// (FILE [CALL] [BBS] [SPLIT] [OUTFILE]).
#pragma once

// May set batchRun and the fields the parameters give; may stop the program (the help
// switch, a bad split size).
void readCommandLine();
