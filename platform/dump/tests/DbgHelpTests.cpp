/*
 * Tests StackWalk and its helper routines on a hand-built stack, on an unreadable frame pointer
 * and on the real stack of the test. FirstFrame makes the starting STACKFRAME and Step advances it
 * in place, so the same frame object must be passed from step to step.
 */
#include "platform/dump/DbgHelp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dump/ModuleInfo.h"
#include "platform/dump/ProcessMemory.h"

namespace {

// Zeroes the whole structure first, so that the walk starts with no return address, parameters or
// other leftover state; only the program counter and frame pointer are given.
STACKFRAME FirstFrame(DWORD64 pc, DWORD64 framePointer) {
    STACKFRAME frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.AddrPC.Offset = pc;
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrFrame.Offset = framePointer;
    frame.AddrFrame.Mode = AddrModeFlat;
    return frame;
}

BOOL Step(STACKFRAME& frame, PGET_MODULE_BASE_ROUTINE getModuleBase = nullptr) {
    return StackWalk(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), GetCurrentThread(), &frame,
                     nullptr, nullptr, &SymFunctionTableAccess, getModuleBase, nullptr);
}

TEST(StackWalk, FollowsTheSavedFramePointers) {
    // Three frames of 8 words each: saved frame pointer, return address, four parameters.
    std::vector<DWORD64> stack(24, 0);
    // The address of a word in the fake stack, as a saved frame pointer would hold it. The vector
    // must not grow, or the stored addresses would go stale.
    const auto at = [&](std::size_t word) {
        return reinterpret_cast<DWORD64>(stack.data() + word);
    };
    stack[0] = at(8);
    stack[1] = 0x1111;
    stack[2] = 21;
    stack[5] = 24;
    stack[8] = at(16);
    stack[9] = 0x2222;
    stack[16] = at(4); // points down the stack: the walk ends there
    stack[17] = 0x3333;

    STACKFRAME frame = FirstFrame(0x1000, at(0));
    ASSERT_TRUE(Step(frame));
    // The first step describes the starting frame itself, so the program counter stays as given.
    // From at(0) it reads the return address in word 1 and the parameters in words 2 to 5, hence
    // 21 and 24.
    EXPECT_EQ(frame.AddrPC.Offset, 0x1000u);
    EXPECT_EQ(frame.AddrFrame.Offset, at(0));
    EXPECT_EQ(frame.AddrReturn.Offset, 0x1111u);
    EXPECT_EQ(frame.Params[0], 21u);
    EXPECT_EQ(frame.Params[3], 24u);
    ASSERT_TRUE(Step(frame));
    // The second step moves to the caller: the old return address becomes the program counter and
    // word 0 the frame pointer. The stack pointer is at(2), just past the two words that a return
    // pops.
    EXPECT_EQ(frame.AddrPC.Offset, 0x1111u);
    EXPECT_EQ(frame.AddrFrame.Offset, at(8));
    EXPECT_EQ(frame.AddrStack.Offset, at(2));
    EXPECT_EQ(frame.Params[0], 0u);
    ASSERT_TRUE(Step(frame));
    EXPECT_EQ(frame.AddrPC.Offset, 0x2222u);
    EXPECT_EQ(frame.AddrFrame.Offset, at(16));
    EXPECT_FALSE(Step(frame));
}

TEST(StackWalk, StopsAtWhatCannotBeRead) {
    // An unreadable frame pointer leaves the first frame alone.
    STACKFRAME frame = FirstFrame(0x1000, 0x10);
    EXPECT_TRUE(Step(frame));
    // With nothing read there is no return address, so the next step has no caller to go to.
    EXPECT_EQ(frame.AddrReturn.Offset, 0u);
    EXPECT_FALSE(Step(frame));

    // Another machine or process, or no frame, walks nothing.
    frame = FirstFrame(0x1000, 0x10);
    EXPECT_FALSE(StackWalk(IMAGE_FILE_MACHINE_I386, GetCurrentProcess(), GetCurrentThread(), &frame,
                           nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(StackWalk(IMAGE_FILE_MACHINE_AMD64, GetCurrentThread(), GetCurrentThread(), &frame,
                           nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(StackWalk(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), GetCurrentThread(),
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

// Kept out of line so that it has its own frame, with the test as its caller. The walk must run in
// here, while that frame is still live.
__attribute__((noinline)) std::vector<DWORD64> WalkFromHere() {
    STACKFRAME frame = FirstFrame(reinterpret_cast<DWORD64>(&WalkFromHere),
                                  reinterpret_cast<DWORD64>(__builtin_frame_address(0)));
    std::vector<DWORD64> pcs;
    // Eight frames bound the walk, however deep the real stack is.
    while (pcs.size() < 8 && Step(frame, &SymGetModuleBase)) {
        pcs.push_back(frame.AddrPC.Offset);
    }
    return pcs;
}

TEST(StackWalk, WalksTheRealStackIntoTheCaller) {
    const std::vector<DWORD64> pcs = WalkFromHere();
    ASSERT_GE(pcs.size(), 2u);
    // The caller's return address lies in this test program, as does WalkFromHere itself.
    const DWORD64 module = SymGetModuleBase(GetCurrentProcess(), pcs[0]);
    EXPECT_NE(module, 0u);
    EXPECT_EQ(SymGetModuleBase(GetCurrentProcess(), pcs[1]), module);
}

TEST(StackWalk, ModuleBaseAndFunctionTable) {
    int onTheStack = 0;
    // A local variable lies on the stack, which belongs to no module, so the base is 0.
    EXPECT_EQ(SymGetModuleBase(GetCurrentProcess(), reinterpret_cast<DWORD64>(&onTheStack)), 0u);
    EXPECT_EQ(SymGetModuleBase(GetCurrentProcess(), 0), 0u);
    EXPECT_EQ(SymFunctionTableAccess(GetCurrentProcess(), 0x1000), nullptr);
}

} // namespace
