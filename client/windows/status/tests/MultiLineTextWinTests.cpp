// The shared multi-line text window: its factory on a skin (the start size, a skin too small
// for its corners), the shared instance made only when none is recorded and without its
// texture, and its destruction forgetting the record.

#include "client/windows/status/MultiLineTextWin.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "client/services/IconTextures.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TestWindows.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/NiSourceTexture.h"

namespace {

// Skin
//   A white RGBA texture of the size, kept in memory.
NiSourceTexturePtr Skin(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    NiPixelDataPtr spPixels = new NiPixelData(uiWidth, uiHeight, NiPixelFormat::RGBA32);
    std::uint8_t* pucPixels = spPixels->GetPixels();
    for (std::uint32_t i = 0; pucPixels != nullptr && i < 4 * uiWidth * uiHeight; i++) {
        pucPixels[i] = 255;
    }
    return NiSourceTexture::CreateFromPixelData(spPixels, NiSourceTexture::GetDefaultFormatPrefs());
}

class MultiLineTextWinTest : public testwindows::WinTest {
protected:
    void SetUp() override {
        testwindows::WinTest::SetUp();
        SetMultiLineTextWin(nullptr);
        // No data folder: the slot textures do not load.
        ReleaseAllSlotTextures();
    }

    void TearDown() override {
        SetMultiLineTextWin(nullptr);
        ReleaseAllSlotTextures();
        testwindows::WinTest::TearDown();
    }
};

} // namespace

TEST_F(MultiLineTextWinTest, TheFactoryMakesAPanelOfTheStartSizeOnItsSkin) {
    const struct {
        std::uint32_t uiSkin;
        std::uint32_t uiCorner;
        bool bMade;
    } akCases[] = {
        {32, 7, true},
        {16, 7, true},
        {14, 7, false}, // not wider than twice the corners
        {32, 3, true},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.uiSkin << " " << kCase.uiCorner);
        NiSourceTexturePtr spSkin = Skin(kCase.uiSkin, kCase.uiSkin);
        MultiLineTextWin* pkWin =
            MultiLineTextWin::CreateMultiLineTextWin(spSkin, kCase.uiCorner, kCase.uiCorner);
        ASSERT_EQ(pkWin != nullptr, kCase.bMade);
        if (pkWin == nullptr) {
            continue;
        }
        EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkWin));
        EXPECT_EQ(pkWin->GetPanelWidth(), 2 * kCase.uiCorner + 128);
        EXPECT_EQ(pkWin->GetPanelHeight(), 2 * kCase.uiCorner + 12);
        EXPECT_EQ(pkWin->GetWidth(), 2 * kCase.uiCorner + 128);
        EXPECT_EQ(pkWin->GetBorderWidth(), kCase.uiCorner);
        EXPECT_EQ(GetMultiLineTextWin(), nullptr) << "the factory records nothing";
        KtWindowManager::GetInstance().DestroyWindow(pkWin);
        EXPECT_FALSE(KtWindowManager::GetInstance().IsWindowAlive(pkWin));
    }
}

TEST_F(MultiLineTextWinTest, TheSharedInstanceIsMadeOnlyWhenNoneIsRecorded) {
    // Without shared texture 1 nothing is made or recorded.
    EXPECT_EQ(MultiLineTextWin::CreateSharedInstance(), nullptr);
    EXPECT_EQ(GetMultiLineTextWin(), nullptr);

    // A recorded window (another screen's) is kept: this call made nothing.
    NiSourceTexturePtr spSkin = Skin(32, 32);
    MultiLineTextWin* pkOther = MultiLineTextWin::CreateMultiLineTextWin(spSkin, 7, 7);
    ASSERT_NE(pkOther, nullptr);
    SetMultiLineTextWin(pkOther);
    EXPECT_EQ(MultiLineTextWin::CreateSharedInstance(), nullptr);
    EXPECT_EQ(GetMultiLineTextWin(), pkOther);

    // Destroying it forgets the record; null is ignored.
    MultiLineTextWin::DestroySharedInstance(nullptr);
    EXPECT_EQ(GetMultiLineTextWin(), pkOther);
    MultiLineTextWin::DestroySharedInstance(pkOther);
    EXPECT_EQ(GetMultiLineTextWin(), nullptr);
    EXPECT_FALSE(KtWindowManager::GetInstance().IsWindowAlive(pkOther));
}

TEST_F(MultiLineTextWinTest, ARecordedWindowDestroyedOtherwiseIsForgottenWithIt) {
    NiSourceTexturePtr spSkin = Skin(32, 32);
    MultiLineTextWin* pkWin = MultiLineTextWin::CreateMultiLineTextWin(spSkin, 7, 7);
    ASSERT_NE(pkWin, nullptr);
    SetMultiLineTextWin(pkWin);
    KtWindowManager::GetInstance().DestroyWindow(pkWin);
    EXPECT_EQ(GetMultiLineTextWin(), nullptr);
}
