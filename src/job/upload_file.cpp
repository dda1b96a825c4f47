#include "job/upload_file.h"

// The upload file comes later; until then the step is passed over.
void assembleUploadFile() {}
