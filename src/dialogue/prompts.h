// The seven prompts of an interactive run.
#pragma once

#include "job/settings.h"

// Fills the prompted fields of the job settings, or sets `aborted` and returns at once.
void askJobSettings(JobSettings& settings);

// The file selector's options for the file prompt: its box opens two rows below the
// prompt's field, in the short layout, framed in style 3.
void setSelectorForFilePrompt(int fieldRow);
