// What the swap tests share: a started platform, the facility hooked in, a fresh
// current directory, and a heap filled with a pattern so that the image is worth
// checking byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/dosfs/dos_files.h"
#include "platform/memory/ems.h"
#include "platform/memory/internal/memory_state.h"
#include "platform/memory/internal/test_hooks.h"
#include "platform/memory/memory.h"
#include "support/platform_start.h"
#include "support/temp_dir.h"
#include "swapexec/swapexec.h"

constexpr const char* swapName = "12345678.SWP";

inline std::uint64_t imageChecksum() {
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint8_t* p = platform::imageStart(); p < platform::heapTop(); ++p) h = (h ^ *p) * 1099511628211ull;
    return h;
}

// A heap block that makes the image `imageBytes` long, filled with a pattern.
inline void* fillImage(std::uint32_t imageBytes) {
    std::uint32_t used = std::uint32_t(platform::heapTop() - platform::imageStart());
    std::uint32_t block = imageBytes - used - 16;
    auto* p = static_cast<std::uint32_t*>(platform::heapAllocate(block));
    if (!p) return nullptr;
    std::uint32_t x = 2463534242u;
    for (std::uint32_t i = 0; i < block / 4; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        p[i] = x;
    }
    return p;
}

class SwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        startPlatformForTests();
        installSwapExec();
        swapExec().emsAllowed = true;
        start = platform::currentDirectory().value;
        ASSERT_EQ(platform::changeDirectory(platform::dosPathOfHost(dir.str())), DosError::none);
        emsFreeAtStart = platform::emsFreePages();
    }
    void TearDown() override {
        releaseSwapSpace();
        platform::heapFree(pattern);
        platform::changeDirectory(start);
        platform::memoryState().ems.failFrame = false;
        platform::memoryState().ems.mapsBeforeFailure = -1;
        EXPECT_EQ(platform::emsFreePages(), emsFreeAtStart) << "EMS pages stayed allocated";
    }
    // Reserves for an image of `bytes` (pattern included), through EMS or the file.
    bool reserve(std::uint32_t bytes, bool ems) {
        pattern = fillImage(bytes);
        swapExec().emsAllowed = ems;
        return reserveSwapSpace(platform::heapTop(), swapName);
    }
    std::string childReport() { return readFile(dir / "child-report.txt"); }
    bool swapFileThere() { return std::filesystem::exists(dir / swapName); }

    TempDir dir;
    std::string start;
    void* pattern = nullptr;
    std::uint16_t emsFreeAtStart = 0;
};

inline std::string swapChild() { return PAKPOST_SWAP_CHILD; }
