// The line editor: one line of upper-case text edited in a field drawn straight into the
// text screen, with insert and overwrite modes, the cursor keys and the mouse.
#pragma once

#include <cstdint>
#include <string>

// The code that ended the last edit: 13 or 133 (Enter, left button, or a typed 133) kept
// the typed text; 27 (Esc) or 132 (right button) did not.
extern std::uint8_t lastEditKey;

// Start-up: the editor's fixed look and keys.
void initLineEditor();

// Edits text in a field of width cells at column, row (1-based). The text is turned to
// upper case and cut to 80 characters at once, whatever the end of the edit; only an end
// that keeps the typed text changes it further. The edit holds up to 80 characters
// whatever the width: a longer text scrolls in the field, around the cursor. The cursor
// comes back as it was.
void editField(int column, int row, int width, std::string& text);
