// Turning the encoder's part files into the upload file of BBS messages.
#pragma once

// Returns only when the upload file is complete and closed and the part files are deleted.
void assembleUploadFile();
