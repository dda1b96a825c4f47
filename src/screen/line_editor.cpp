#include "screen/line_editor.h"

#include <algorithm>
#include <array>

#include "platform/ascii.h"
#include "platform/console.h"
#include "screen/screenkit.h"

std::uint8_t lastEditKey = 0;

namespace {

// The editor's look and keys, fixed at start-up; no caller changes them.
struct LineEditorSettings {
    char fillCharacter = '\xFA';
    std::uint8_t textColour = 0;
    std::uint8_t background = 7;
    bool errorBeep = true;
    std::uint16_t beepHertz = 500;
    std::uint16_t beepMilliseconds = 50;
    bool escapeEnds = true;
    bool startInInsert = false;
    bool cursorAfterText = true;
    std::array<std::uint8_t, 2> takingKeys = {13, screen::keyLeftButton};
};

LineEditorSettings& settings() {
    static LineEditorSettings fixed;
    return fixed;
}

struct Field {
    int column, row, width;
};

// The longest text an edit holds: the selector's names and paths. A text longer than the
// field scrolls in it, so that a path is never cut to the field's width.
constexpr int textCapacity = 80;

struct Edit {
    Field field;
    std::string text; // the working text, never longer than textCapacity
    int cursor;       // 1-based index into the text, 1..textCapacity, at most its length + 1
    bool insertMode;
    int firstShown = 0; // the text's first character in the field's first cell (0-based)
};

// What a key does: the edit goes on, or it is cancelled: it ends and the caller's text
// stays as it was.
enum class Outcome { goOn, cancel };

struct Ending {
    std::uint8_t code;
    bool takesText;
};

Field placeField(int column, int row, int width) {
    // Widths outside the screen are taken to its edges, so that every cursor index
    // stays a place in the text.
    width = std::clamp(width, 1, 80);
    if (row < 1 || row > screen::screenRows()) row = 2;
    if (column == 0) column = 2;
    if (column + width > 80) column = 80 - width;
    return {column, row, width};
}

void drawText(const Field& field, const std::string& text) {
    int fill = std::max(0, field.width - int(text.size()));
    const LineEditorSettings& look = settings();
    screen::putText(field.column, field.row,
                    screen::makeAttribute(look.textColour, look.background),
                    text + std::string(std::size_t(fill), look.fillCharacter));
}

// The field shows the part of the text around the cursor.
void drawEdit(Edit& edit) {
    int width = edit.field.width;
    edit.firstShown = std::clamp(edit.firstShown, edit.cursor - width, edit.cursor - 1);
    drawText(edit.field, edit.text.substr(std::size_t(edit.firstShown), std::size_t(width)));
    screen::placeCursor(edit.field.column + edit.cursor - 1 - edit.firstShown, edit.field.row);
}

int length(const Edit& edit) { return int(edit.text.size()); }

// After the text, or on its last character when the text is as long as it may be.
int endIndex(const Edit& edit) { return std::min(length(edit) + 1, textCapacity); }

void stepRight(Edit& edit) {
    if (edit.cursor < textCapacity) ++edit.cursor;
}

void errorBeep() {
    const LineEditorSettings& look = settings();
    if (!look.errorBeep) return;
    platform::sound(look.beepHertz);
    platform::delay(look.beepMilliseconds);
    platform::noSound();
}

void setModeCursor(bool insertMode) {
    if (insertMode) {
        screen::cursorHalf();
    } else {
        screen::cursorNormal();
    }
}

// A full text in insert mode takes nothing, and says nothing about it.
void putCharacter(Edit& edit, char character) {
    if (edit.insertMode) {
        if (length(edit) >= textCapacity) return;
        edit.text.insert(std::size_t(edit.cursor - 1), 1, character);
    } else if (edit.cursor <= length(edit)) {
        edit.text[std::size_t(edit.cursor - 1)] = character;
    } else {
        edit.text.push_back(character);
    }
    stepRight(edit);
}

Outcome extendedKey(Edit& edit, std::uint8_t code) {
    switch (code) {
    case screen::keyLeft:
    case screen::keyMouseLeft:
        if (edit.cursor > 1) --edit.cursor;
        break;
    case screen::keyRight:
    case screen::keyMouseRight:
        if (edit.cursor <= length(edit)) stepRight(edit);
        break;
    case screen::keyHome: edit.cursor = 1; break;
    case screen::keyEnd:
        if (edit.cursor < textCapacity) edit.cursor = endIndex(edit);
        break;
    case screen::keyIns:
        edit.insertMode = !edit.insertMode;
        setModeCursor(edit.insertMode);
        break;
    case screen::keyDel:
        if (edit.cursor <= length(edit)) edit.text.erase(std::size_t(edit.cursor - 1), 1);
        break;
    case screen::keyAltD:
        edit.text.clear();
        edit.cursor = 1;
        break;
    case screen::keyRightButton: return Outcome::cancel;
    case screen::keyMouseUp:
    case screen::keyMouseDown: break;
    default: errorBeep(); break;
    }
    return Outcome::goOn;
}

Outcome ordinaryKey(Edit& edit, std::uint8_t code) {
    if (code == 8) {
        if (edit.cursor > 1) {
            --edit.cursor;
            edit.text.erase(std::size_t(edit.cursor - 1), 1);
        }
    } else if (code == 27) {
        if (settings().escapeEnds) return Outcome::cancel;
    } else if (code >= 32) {
        putCharacter(edit, char(code));
    }
    return Outcome::goOn;
}

bool takesText(std::uint8_t code) {
    const auto& keys = settings().takingKeys;
    return std::find(keys.begin(), keys.end(), code) != keys.end();
}

// Reads codes until one ends the edit. An end that takes the text finds it in edit.text.
Ending runEdit(Edit& edit) {
    for (;;) {
        drawEdit(edit);
        std::uint8_t code = screen::waitInput();
        code = std::uint8_t(platform::asciiUpper(char(code)));
        // The left button and a typed 133 both end here: the extended flag is not asked.
        if (takesText(code)) return {code, true};
        Outcome outcome = screen::inputState().lastKeyExtended ? extendedKey(edit, code)
                                                                : ordinaryKey(edit, code);
        if (outcome == Outcome::cancel) return {code, false};
    }
}

} // namespace

void initLineEditor() { settings() = LineEditorSettings{}; }

void editField(int column, int row, int width, std::string& text) {
    text = platform::asciiUpper(text).substr(0, std::size_t(textCapacity));
    Field field = placeField(column, row, width);
    Edit edit{field, text, 1, settings().startInInsert};
    if (settings().cursorAfterText) edit.cursor = endIndex(edit);

    screen::CursorInfo saved = screen::readCursor();
    setModeCursor(edit.insertMode);
    Ending ending = runEdit(edit);
    lastEditKey = ending.code;
    if (ending.takesText) text = edit.text;

    // After Esc a text longer than the field shows whole, from the field's first cell.
    drawText(field, text);
    screen::setCursorPosition(saved.column, saved.row);
    screen::setCursorShape(saved.firstLine, saved.lastLine);
}
