// The seven prompts of an interactive run.
#pragma once

// Fills the prompted fields of the job settings, or sets `aborted` and returns at once.
void askJobSettings();
