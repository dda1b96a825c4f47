// The swap facility's control block, in the resident part of conventional memory:
// everything the run needs while the program's data, heap and stack are swapped out.
#pragma once

#include <cstdint>
#include <string_view>

#pragma pack(push, 1)
// Fields marked "DOS only" are written for DOS and for the resident code that runs while
// the image is out; nothing in this program reads them back. They are kept so that the
// block keeps its layout.
struct SwapControlBlock {
    char deviceName[9];               // "EMMXXXX0" and a NUL
    std::uint8_t medium;              // 1 = EMS, 0 = swap file
    std::uint32_t imageBytes;
    std::uint16_t emsHandle;
    std::uint16_t emsFrame;           // DOS only: the page frame the resident code copies through
    std::uint16_t swapHandle;
    std::uint16_t prefixSegment;      // DOS only
    std::uint16_t status;
    std::uint32_t bytesLeft;
    // DOS only: far addresses, offset then segment, of the caller's stack, the program
    // path and the command line.
    std::uint32_t callerStack;
    std::uint32_t pathPtr;
    std::uint32_t tailPtr;
    std::uint16_t originalParagraphs;
    std::uint8_t commandTail[128];    // length byte, at most 126 characters, CR
    char programPath[64];             // at most 63 characters and a NUL
    // DOS only: the default FCBs, the EXEC parameter block (environment segment, far
    // tail, far fcb1, far fcb2) and the resident code's own stack.
    std::uint8_t fcb1[16];
    std::uint8_t fcb2[16];
    std::uint8_t execBlock[14];
    std::uint8_t privateStack[128];
};
#pragma pack(pop)

constexpr std::uint32_t maxTailCharacters = 126;
constexpr std::uint32_t maxPathCharacters = 63;

// The block itself, after the program segment prefix at the start of the resident part.
SwapControlBlock& controlBlock();
// Writes the program segment prefix and the device name; done by the start-up hook.
void initControlBlock();

// The far address (segment:offset, offset in the low word) of a place in conventional
// memory; other places have none that DOS could know, and give their low 32 bits.
std::uint32_t farAddress(const void* p);

// Steps 8 to 10 of the run: the path cut to 63 characters, the tail to 126 with its
// carriage return, the two default FCBs parsed from it and the EXEC parameter block.
void prepareExec(SwapControlBlock& cb, std::string_view programPath, std::string_view commandLine);
std::string_view programPathOf(const SwapControlBlock& cb);
std::string_view commandTailOf(const SwapControlBlock& cb);

// DOS function 29h with "skip leading separators": an unopened FCB's drive byte,
// blank-padded name and extension ('*' filling with '?'), the rest zero.
void parseFileName(std::string_view text, std::uint8_t fcb[16]);
