// The upload file is never left ending in half a message: while it is open for the
// assembly, a procedure in the exit chain stands ready to cut it back to the end of its
// last whole message, for every way the program can end (an error stop, the run-time
// error stop, INT, TERM or HUP).
#pragma once

#include "platform/dosfs/text_file.h"

// Just after the upload file is opened, before anything is written to it: what it holds
// now is whole.
void guardUploadFile(const platform::TextFile& upload);
// After a message is written out (secureUploadFile): the file is whole up to here.
void messageWhole(const platform::TextFile& upload);
// Before the upload file is closed: nothing is cut any more.
void releaseUploadGuard();
