// The upload file belongs to one job from before the encoder runs until it is closed.
// The job holds it under a lock, so that a second job writing the same file stops at
// once, and makes sure before anything is encoded that it is a file of its own that
// ends with a whole message; every message then goes at the end the hold found.
#pragma once

#include <string_view>

#include "platform/text_file.h"

// Takes the upload file at `path` (in the work directory, which is current) for the
// job, unless it is held already. Stops the run with an error line, having changed
// nothing, when the path is the lock file, the swap file, the source or a name the
// encoder will write for `partBase`; a directory, FIFO, socket or device; in a missing
// or closed directory; a link that may not be followed or leads nowhere; a file that
// another job holds; or a file that does not end with a whole message.
void holdUploadFile(std::string_view path, std::string_view sourceFile, std::string_view partBase);

// The held file, made ready for writing at the end the hold found (after the last whole
// message, before a trailing character 26), with the report line "■ Adding to : " or
// "■ Creating : " and the path. The DOS device NUL is opened as any file.
void openHeldUpload(platform::TextFile& upload, std::string_view path);

// Before the held file is closed: from now on the file is the user's as it stands.
void releaseUploadHold();
