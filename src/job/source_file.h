// The file to upload, checked before anything is done with it.
#pragma once

#include <string>
#include <string_view>

// Stops the run (raiseError) unless the name leads to a regular file the user may read
// and its full DOS path, and the name itself, fit the settings' path field. Gives that
// full path, in capitals, as the job hands it on. A name that begins with a dot is
// refused too: its parts would have no base name. The name is looked up as given: its
// spelling is what finds the file.
std::string checkedSourceFile(std::string_view name);
