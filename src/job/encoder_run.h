// Running the 7PLUS encoder on the source file, in the work directory.
#pragma once

// Returns only when the encoder ran with status 0; the start directory is current again.
void runEncoder();
