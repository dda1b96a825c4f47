// ScreenKit: direct writes of text, frames and blank areas into text video memory, the
// cursor and whole-screen copies, one wait for a key or a mouse action, and small text
// field helpers. Coordinates are 1-based; nothing here moves the console's cursor or scrolls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

// ---- direct video output and boxes --------------------------------------------
struct ScreenState {
    std::uint16_t* videoBase = nullptr;
    bool snowSafe = false;     // never set here: there is no CGA
    bool colorScreen = true;
};
ScreenState& screenState();

void detectScreen();
std::uint8_t readVideoMode();
bool detectEgaVga();
std::uint8_t makeAttribute(std::uint8_t foreground, std::uint8_t background);
std::string fillString(std::uint8_t count, char character);
void writeCells(std::uint16_t* base, int rowWidth, int column, int row, std::uint8_t attribute,
                std::string_view text);
void putText(int column, int row, std::uint8_t attribute, std::string_view text);
void putTextColored(int column, int row, std::uint8_t foreground, std::uint8_t background,
                    std::string_view text);
void putTextCentered(int left, int right, int row, std::uint8_t foreground,
                     std::uint8_t background, std::string_view text);
void blankArea(int left, int top, int right, int bottom, std::uint8_t foreground,
               std::uint8_t background);
// The characters of a frame: styles 0 to 4 by table (blank, single, double, double down,
// double across); any other number is the character all round.
struct FrameStyle {
    char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
FrameStyle frameStyle(std::uint16_t style);
void drawBorder(int left, int top, int right, int bottom, std::uint8_t foreground,
                std::uint8_t background, std::uint16_t style);
void drawPanel(int left, int top, int right, int bottom, std::uint8_t foreground,
               std::uint8_t background, std::uint16_t style);
void drawRule(int left, int right, int row, std::uint8_t foreground, std::uint8_t background,
              std::uint16_t style);

// ---- cursor and screen store --------------------------------------------------------
struct CursorInfo {
    int column, row;                 // 1-based
    std::uint8_t firstLine, lastLine;
};
void initScreenStore();
int screenRows();
std::uint8_t shadowAttribute();
void placeCursor(int column, int row);
void setCursorPosition(int column, int row);
CursorInfo readCursor();
void setCursorShape(std::uint8_t first, std::uint8_t last);
void cursorHalf();
void cursorNormal();
void cursorHidden();
// The cells the eye is on while the cursor is hidden, kept in view on a small terminal;
// width 0 clears them. 1-based.
void keepInView(int column, int row, int width);
// Address of a cell in video memory.
std::uint16_t* cellAddress(int column, int row);
void copyFromScreen(const std::uint16_t* source, std::uint16_t* destination, std::uint32_t cells);
void copyToScreen(const std::uint16_t* source, std::uint16_t* destination, std::uint32_t cells);

// ---- mouse and key input --------------------------------------------------------
struct InputState {
    bool mousePresent = false;
    std::int16_t mouseRowThreshold = 0;
    std::int16_t mouseColumnThreshold = 0;
    bool lastKeyExtended = false;
};
InputState& inputState();
void detectMouse();
bool resetMouse();
struct MouseReading {
    int buttons;        // 0 none, 1 left, 2 right, 3 both
    int column, row;    // 0-based
};
MouseReading readMouse();
void placeMouse(int column, int row);
bool buttonPressed(int button);   // 0 left, 1 right
std::uint8_t waitInput();
// The two decisions of waitInput, as functions of what was read: the code of one mouse
// reading (0 for none), and the code of an extended key's scan code (0: the key is dropped).
std::uint8_t mouseCode(const MouseReading& reading, const InputState& state);
std::uint8_t extendedKeyCode(std::uint8_t scanCode);

// Input codes of waitInput.
enum : std::uint8_t {
    keyMouseUp = 128, keyMouseDown = 129, keyMouseLeft = 130, keyMouseRight = 131,
    keyRightButton = 132, keyLeftButton = 133,
    keyShiftTab = 143, keyAltE = 146, keyAltT = 148, keyAltO = 152, keyAltS = 159,
    keyAltD = 160, keyAltZ = 172, keyAltC = 174, keyAltB = 176, keyAltN = 177,
    keyF1 = 187, keyHome = 199, keyUp = 200, keyPgUp = 201, keyLeft = 203, keyRight = 205,
    keyEnd = 207, keyDown = 208, keyPgDn = 209, keyIns = 210, keyDel = 211,
    keyCtrlEnd = 245, keyCtrlHome = 247,
};

// ---- text formatting helpers ------------------------------------------------------
std::string fitLeft(std::string_view text, std::uint8_t width, char fill);
std::string fitRight(std::string_view text, std::uint8_t width, char fill);
std::string longText(std::int32_t number);

} // namespace screen
