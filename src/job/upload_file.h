// Turning the encoder's part files into the upload file of BBS messages.
#pragma once

#include "job/part_set.h"
#include "job/settings.h"
#include "platform/dosfs/file_facts.h"

// Merges the parts that the encoder started at `encoderStart` wrote, and only those.
// Returns only when the upload file is complete and closed and those part files are
// deleted; the start directory is current again. A set that is not complete stops the
// run before the upload file is touched.
void assembleUploadFile(const JobSettings& settings, const platform::FileStamp& encoderStart);

// The message of the one part of a one-part set.
void assembleSinglePart(const JobSettings& settings, const PartSet& set);
// The messages of the parts of the set, in order.
void assembleParts(const JobSettings& settings, const PartSet& set);
