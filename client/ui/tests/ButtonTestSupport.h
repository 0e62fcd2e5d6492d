#pragma once

// What the button tests share: the window manager fixture with the scripted mouse, a shown
// 300 x 200 dialog at (100, 100) that records what reaches it, the interface sounds recorded,
// and image sets of up to four 40 x 20 frames cut from an in-memory texture.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/services/InterfaceSoundHooks.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiRefPtr.h"

namespace buttontest {

using testwindows::Call;
using testwindows::Calls;
using testwindows::CallsNamed;

// The frame size of the test sets and the button's place inside the dialog.
inline constexpr std::int32_t kFrameWidth = 40;
inline constexpr std::int32_t kFrameHeight = 20;
inline constexpr std::int32_t kButtonX = 10;
inline constexpr std::int32_t kButtonY = 10;

// Screen points: over the button, over the dialog beside it, and over no window.
inline constexpr std::int32_t kOverX = 120;
inline constexpr std::int32_t kOverY = 115;
inline constexpr std::int32_t kBesideX = 250;
inline constexpr std::int32_t kBesideY = 250;
inline constexpr std::int32_t kNowhereX = 700;
inline constexpr std::int32_t kNowhereY = 600;

// One frame of a scripted mouse: where, which buttons are held, and what the frame must leave:
// the button's state and frame, the commands delivered, whether the button holds the capture.
struct MouseStep {
    std::int32_t m_iX;
    std::int32_t m_iY;
    bool m_bLeft;
    bool m_bRight;
    std::uint32_t m_uiState;
    std::int32_t m_iFrame;
    std::size_t m_uiCommands;
    bool m_bCaptured;
};

class ButtonTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kSavedPool = SetInterfaceSoundPoolHook(
            [this](std::uint32_t uiEntry) { m_kSounds.push_back(uiEntry); });
        m_spTexture = ImageSetTestSupport::MakeRgbaTexture(64, 128);
        m_pkDialog = Shown(100, 100, 300, 200);
        // Entries an earlier test left for its destroyed windows go now, so that the tests
        // can count what they post.
        Manager().DispatchPostedMessages();
        Calls().clear();
    }

    void TearDown() override {
        SetInterfaceSoundPoolHook(m_kSavedPool);
        m_spTexture = nullptr;
        wmtest::WindowManagerTest::TearDown();
    }

    // MakeSet
    //   A set of uiFrames (at most 4) 40 x 20 frames lying one under the other in the texture.
    NiRefPtr<KtImageSet> MakeSet(std::uint32_t uiFrames) const {
        std::int32_t aiRects[16] = {};
        for (std::uint32_t ui = 0; ui < uiFrames && ui < 4; ui++) {
            aiRects[4 * ui + 0] = 0;
            aiRects[4 * ui + 1] = kFrameWidth;
            aiRects[4 * ui + 2] = static_cast<std::int32_t>(ui) * kFrameHeight;
            aiRects[4 * ui + 3] = kFrameHeight;
        }
        return KtImageSet::CreateFromTextureRects(m_spTexture, false, aiRects, uiFrames);
    }

    // Step
    //   One frame of input at (x, y) with the given buttons, then the delivery of what it
    //   posted; the commands delivered.
    std::vector<Call> Step(std::int32_t iX, std::int32_t iY, bool bLeft = false,
                           bool bRight = false) {
        Frame(iX, iY, bLeft, bRight);
        Manager().DispatchPostedMessages();
        return CallsNamed("OnCommand");
    }

    // RunSteps
    //   Step for each entry, checking what it must leave; the commands of all steps.
    std::vector<Call> RunSteps(const KtWinBut* pkButton, const std::vector<MouseStep>& kSteps) {
        std::vector<Call> kAll;
        std::size_t uiStep = 0;
        for (const MouseStep& kStep : kSteps) {
            const std::vector<Call> kCommands =
                Step(kStep.m_iX, kStep.m_iY, kStep.m_bLeft, kStep.m_bRight);
            EXPECT_EQ(pkButton->GetState(), kStep.m_uiState) << "step " << uiStep;
            EXPECT_EQ(pkButton->GetFrameIndex(), kStep.m_iFrame) << "step " << uiStep;
            EXPECT_EQ(kCommands.size(), kStep.m_uiCommands) << "step " << uiStep;
            EXPECT_EQ(g_pkCapturedWin == pkButton, kStep.m_bCaptured) << "step " << uiStep;
            kAll.insert(kAll.end(), kCommands.begin(), kCommands.end());
            uiStep++;
        }
        return kAll;
    }

    InterfaceSoundPoolHook m_kSavedPool;
    std::vector<std::uint32_t> m_kSounds;
    NiSourceTexturePtr m_spTexture;
    wmtest::MgrWin* m_pkDialog = nullptr;
};

} // namespace buttontest
