#include "dialogue/prompts.h"

// The prompts come later; until then an interactive run asks nothing.
void askJobSettings() {}
