#include "job/encoder_run.h"

// The encoder run comes later; until then the step is passed over.
void runEncoder() {}
