/*
 * Attaches an input-method helper to a window and compares the counts of contexts taken and
 * released before and after each step. Attach has to balance its own take with a release, yet the
 * helper keeps the handle, and its destruction adds one more release without a take. A null or
 * destroyed window gives a null context and leaves both counts alone. Each test starts from a
 * reset Win32 state with one visible window.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/ui/KtImeHelper.h"
#include "platform/win32/Imm.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/Windows.h"

namespace {

class KtImeHelperTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWin32ForTesting();
        WNDCLASSA kClass{};
        kClass.lpfnWndProc = DefWindowProcA;
        kClass.lpszClassName = "ImeHelperTest";
        ASSERT_NE(RegisterClassA(&kClass), 0);
        m_hWnd = CreateWindowExA(0, "ImeHelperTest", "ZorvikOnline", WS_VISIBLE, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override { ResetWin32ForTesting(); }

    HWND m_hWnd = nullptr;
};

TEST_F(KtImeHelperTest, AttachTakesAndReleasesTheContextAndTheEndReleasesItOnceMore) {
    auto spHelper = std::make_unique<KtImeHelper>();
    EXPECT_EQ(spHelper->GetWindow(), nullptr);
    EXPECT_EQ(spHelper->GetContext(), nullptr);

    const ImmContextCalls kBefore = GetImmContextCalls();
    spHelper->Attach(m_hWnd);
    const ImmContextCalls kAttached = GetImmContextCalls();
    EXPECT_EQ(spHelper->GetWindow(), m_hWnd);
    EXPECT_EQ(spHelper->GetContext(), ImmGetContext(m_hWnd));
    EXPECT_NE(spHelper->GetContext(), nullptr);
    EXPECT_EQ(kAttached.Taken, kBefore.Taken + 1);
    EXPECT_EQ(kAttached.Released, kBefore.Released + 1);
    EXPECT_EQ(kAttached.LastWindow, m_hWnd);

    const HIMC hContext = spHelper->GetContext();
    // Counted afresh, so that the ImmGetContext call in the check above cannot enter the
    // difference measured around the reset.
    const ImmContextCalls kKept = GetImmContextCalls();
    spHelper.reset();
    const ImmContextCalls kAfter = GetImmContextCalls();
    EXPECT_EQ(kAfter.Taken, kKept.Taken);
    EXPECT_EQ(kAfter.Released, kKept.Released + 1);
    EXPECT_EQ(kAfter.LastWindow, m_hWnd);
    EXPECT_EQ(kAfter.LastContext, hContext);
}

TEST_F(KtImeHelperTest, AWindowWithoutAContextLeavesNothingToRelease) {
    const ImmContextCalls kBefore = GetImmContextCalls();
    {
        // The three helpers end with this block, so their destructors have run before the counts
        // are read again. This one is never attached.
        KtImeHelper kNever;
        KtImeHelper kNull;
        kNull.Attach(nullptr);
        EXPECT_EQ(kNull.GetContext(), nullptr);
        KtImeHelper kGone;
        // The handle value outlives its window: the helper still reports it, but gets no context
        // for it.
        DestroyWindow(m_hWnd);
        kGone.Attach(m_hWnd);
        EXPECT_EQ(kGone.GetWindow(), m_hWnd);
        EXPECT_EQ(kGone.GetContext(), nullptr);
    }
    const ImmContextCalls kAfter = GetImmContextCalls();
    EXPECT_EQ(kAfter.Taken, kBefore.Taken);
    EXPECT_EQ(kAfter.Released, kBefore.Released);
}

} // namespace
