#include "dialogue/prompts.h"

#include <optional>
#include <string>
#include <string_view>

#include "dialogue/prompt_io.h"
#include "job/call_text.h"
#include "job/config.h"
#include "job/path_field.h"
#include "job/report.h"
#include "job/settings.h"
#include "job/source_file.h"
#include "job/text_utils.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "selector/boxes.h"
#include "selector/file_selector.h"
#include "selector/options.h"

namespace {

// The answer to ask again for, after a line that says why.
const std::string askAgain;

// Where the file menu cannot be used, the file prompt says so under its field, with a
// tone, and asks again: the name can still be typed.
std::string refuseMenu(std::string_view why) {
    reportLine(why);
    refusalTone();
    return askAgain;
}

// The selector's name for an empty file prompt; nullopt when the user left it, empty to
// ask again.
std::optional<std::string> chooseWithSelector(int fieldRow) {
    if (!platform::screenIsShown())
        return refuseMenu("ERROR : no file menu on this terminal, type the file name");
    setSelectorForFilePrompt(fieldRow);
    std::uint16_t code = 0;
    std::string name = FileSelector("*.*", code).str();
    // Input that ended inside the selector abandons the job, whatever box was open.
    if (platform::inputEnded()) return std::nullopt;
    switch (code) {
    case selectorChosen:
        platform::gotoXY(1, fieldRow);
        fieldColours();
        platform::writeLine(name);
        labelColours();
        return name;
    case selectorEscaped: return std::nullopt;
    case selectorNoMemory: raiseError("\xFE ERROR : no mem... hihi");
    case selectorNoFiles: raiseError("\xFE no files found");
    case selectorTooDeep:
        return refuseMenu("ERROR : path too deep for the file menu, type the file name");
    default: raiseError("\xFE error : very strange error !");
    }
}

void askSourceFile(JobSettings& s) {
    labelColours();
    platform::writeLine();
    platform::writeLine();
    platform::writeLine(std::string("File name [") + enterSymbol + " = File Select Menu ]");
    int fieldRow = platform::whereY();
    std::optional<std::string> text = askAgain;
    while (text && text->empty()) {
        platform::gotoXY(1, fieldRow);
        paintField(60);
        // One character more than a path may have, so that a longer name is refused, not cut.
        text = readAnswer(String255::capacity + 1);
        labelColours();
        if (isAbort(text)) return abortPrompts(s);
        if (text->empty()) text = chooseWithSelector(fieldRow);
    }
    if (!text) return abortPrompts(s);
    // "[OK]" only once the name has led to the file that will be encoded.
    s.sourceFile = checkedSourceFile(*text);
    platform::gotoXY(75, fieldRow);
    platform::writeLine("[OK]");
}

void askToCall(JobSettings& s) {
    std::string deflt(s.toCall.view().substr(0, 6));
    labelColours();
    platform::writeLine();
    platform::write(std::string("Destination callname [") + enterSymbol + " = " +
                    rightAligned(deflt, 6) + "] : ");
    int x = platform::whereX(), y = platform::whereY();
    fieldColours();
    platform::write(blanks(6));
    platform::gotoXY(x, y);
    std::optional<std::string> text = readAnswer(255);
    if (isAbort(text)) return abortPrompts(s);
    const std::string typed = callCharacters(*text);
    // What is shown back is what the send line gets: capitals, the first 6 characters.
    std::string call = platform::asciiUpper(typed.empty() ? deflt : typed).substr(0, 6);
    writeOverEcho(x, y, call, *text);
    labelColours();
    s.toCall = call;
}

// The home BBS is typed on the destination row, behind an "@", so that the row reads
// like a packet address; its label stands on the row below.
void askHomeBbs(JobSettings& s) {
    std::string deflt(s.homeBbs.view().substr(0, 6));
    platform::write(std::string("Homebbs callname     [") + enterSymbol + " = " +
                    rightAligned(deflt, 6) + "] : ");
    int x = platform::whereX(), y = platform::whereY();
    platform::gotoXY(x + 7, y - 1);
    platform::write("@");
    fieldColours();
    platform::gotoXY(x + 9, y - 1);
    platform::write(blanks(6));
    platform::gotoXY(x + 9, y - 1);
    std::optional<std::string> text = readAnswer(255);
    if (isAbort(text)) return abortPrompts(s);
    std::string call = callCharacters(*text).substr(0, 6);
    if (call.empty()) {
        call = deflt;
        platform::gotoXY(x, y);
        writeBackAt(x + 9, y - 1, deflt);
    } else if (call != *text) {
        writeOverEcho(x + 9, y - 1, call, *text);
    }
    labelColours();
    s.homeBbs = call;
}

void askOutputFile(JobSettings& s) {
    platform::writeLine();
    platform::writeLine();
    platform::writeLine(std::string("Output filename  [") + enterSymbol + " = " +
                        s.outputFile.str() + "] : ");
    int fieldRow = paintField(60);
    // A path is taken whole or refused: cut, it would name another file. The echo runs on
    // into the next row, as at the file prompt.
    std::optional<std::string> text = readAnswer(String255::capacity + 1);
    if (isAbort(text)) return abortPrompts(s);
    if (text->empty()) {
        *text = s.outputFile.str();
        writeBackAt(1, fieldRow, *text);
    }
    labelColours();
    takePath(s.outputFile, *text, "output filename");
}

void askMessageType(JobSettings& s) {
    std::string deflt = s.messageType.str();
    platform::writeLine();
    platform::write(std::string("Message-type   [") + enterSymbol + " = " + deflt + "] : ");
    int x = platform::whereX(), y = platform::whereY();
    platform::writeLine();
    platform::writeLine(" B = Bulletin (readable for anyone)");
    platform::writeLine(" P = Personal (private mail)");
    fieldColours();
    std::string letter, typed;
    do {
        platform::gotoXY(x, y);
        platform::write(" ");
        platform::gotoXY(x, y);
        std::optional<std::string> text = readAnswer(255);
        // Input that ended counts as "!", so that the loop never asks for ever.
        typed = text.value_or("!");
        letter = platform::asciiUpper(typed.empty() ? deflt : typed.substr(0, 1));
    } while (letter != "B" && letter != "P" && letter != "!");
    if (letter == "!") return abortPrompts(s);
    int column = platform::whereX(), row = platform::whereY() + 2;
    // Only the first character counts; the rest of what was typed goes from the screen.
    writeOverEcho(x, y, letter, typed);
    platform::gotoXY(column, row);
    labelColours();
    s.messageType = letter;
}

void askSubject(JobSettings& s) {
    labelColours();
    platform::writeLine();
    platform::writeLine(std::string("Description  [") + enterSymbol + " = " +
                        s.defaultSubject.str() + "] : ");
    int fieldRow = paintField(40);
    std::optional<std::string> text = readAnswer(255);
    if (isAbort(text)) return abortPrompts(s);
    if (text->empty()) {
        *text = s.defaultSubject.str();
        platform::gotoXY(1, fieldRow);
        platform::writeLine(*text);
    }
    labelColours();
    s.subject = *text;
}

void askSplitSize(JobSettings& s) {
    std::string deflt = std::to_string(s.splitSize);
    labelColours();
    platform::writeLine();
    platform::write(std::string("Split size (bytes)  [") + enterSymbol + " = " +
                    rightAligned(deflt, 5) + "] : ");
    int x = platform::whereX(), y = platform::whereY();
    std::int32_t value = 0;
    while (!validSplitSize(value)) {
        fieldColours();
        platform::gotoXY(x, y);
        platform::write(blanks(5));
        platform::gotoXY(x, y);
        std::optional<std::string> text = readAnswer(255);
        if (isAbort(text)) return abortPrompts(s);
        if (text->empty()) {
            *text = deflt;
            writeBackAt(x, y, *text);
        }
        labelColours();
        value = wholeNumber(*text);
        if (!validSplitSize(value)) reportLine("ERROR : waarde buiten bereik");
    }
    s.splitSize = value;
}

} // namespace

// Opens the file selector under the file name field, as the file prompt wants it.
void setSelectorForFilePrompt(int fieldRow) {
    FileSelectorOptions& o = selectorOptions();
    o.preferredLeft = 5;
    o.preferredTop = std::int16_t(fieldRow + 2);
    o.preferredRows = 15;
    o.frameStyle = 3;
    o.startLong = false;
    o.showHeader = false;
    o.attrMask = 0x31;
    o.shortColumns = 5;
    o.zoomBottomRow = 25;
    o.allowEscape = o.allowHelp = o.allowZoom = o.allowSorting = o.allowTyping = true;
}

void askJobSettings(JobSettings& settings) {
    using Prompt = void (*)(JobSettings&);
    static constexpr Prompt prompts[] = {askSourceFile,  askToCall,  askHomeBbs,  askOutputFile,
                                         askMessageType, askSubject, askSplitSize};
    for (Prompt prompt : prompts) {
        prompt(settings);
        if (settings.aborted) return;
    }
}
