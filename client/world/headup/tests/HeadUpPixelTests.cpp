// The head-up text over the sample zone on the headless Direct3D 9 device: the sample data
// folder opened like the client opens it, the map loaded with the player's own character at the
// start point, a monster, a player who speaks and a player running a store in front of it; the
// layer built with the test box font in its font slots, one frame step, and the layer drawn
// right after World::Render in the same frame: the plates of the player, the monster and the
// speaker, the store sign and the chat balloon, against the reviewed reference picture
// "headup_text_over_zone" (ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/KtOrbitCamera.h"
#include "client/services/OptionSettings.h"
#include "client/world/World.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/headup/NamePlate.h"
#include "client/world/headup/StoreSign.h"
#include "client/world/headup/tests/HeadUpZoneSupport.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/gdi/WinGdi.h"
#include "testkit/BoxFontWriter.h"
#include "tools/zoneshot/tests/ZoneTestSupport.h"

namespace {

using zonetest::kHeight;
using zonetest::kWidth;

constexpr float kFrameStep = 1.0f / 30.0f;
constexpr std::uint16_t kMonsterHandle = 502;
constexpr std::uint16_t kSpeakerHandle = 7201;
constexpr std::uint16_t kTraderHandle = 7202;

World& TheWorld() {
    return World::GetInstance();
}

class HeadUpTextPicture : public testing::Test {
protected:
    void SetUp() override {
        m_kOptionsBefore = GetSystemOptionBlock();
        m_spZone = std::make_unique<zonetest::SampleZone>();
        std::string kError;
        ASSERT_TRUE(m_spZone->Open(kError)) << kError;
        // The sign's line and its kind of store are display texts.
        ASSERT_TRUE(
            TextDataHolder::Load(m_spZone->Folder()
                                     .PathOf(std::string("ResSystem/") + TextDataHolder::kFileName)
                                     .c_str()));
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        g_PKMAINCHAR->SetHandle(headuptest::kPlayerHandle);
        std::strcpy(g_PKMAINCHAR->m_szName, "Aldric");
        ASSERT_TRUE(m_spZone->LoadMap(kError)) << kError;
        ASSERT_TRUE(TheWorld().AddCharNode(g_PKMAINCHAR));
        g_PKMAINCHAR->StopFade();

        ASSERT_NE(zonetest::PlaceMob(kMonsterHandle, 100.0f, 150.0f), nullptr);
        ASSERT_NE(headuptest::AddPlayer(kSpeakerHandle, "Brannoc", 75.0f, 112.0f), nullptr);
        Char* pkTrader = headuptest::AddPlayer(kTraderHandle, "Mirel", 122.0f, 108.0f);
        ASSERT_NE(pkTrader, nullptr);
        pkTrader->SetHouseTitle("Fine bows", 1);
        pkTrader->SetState(5);
        ASSERT_FALSE(HasFailure()) << "everyone stands on the ground";

        // The box font in the slots of the 2D plates, the balloons (0) and the signs (1), not
        // replaced by the scrambled or fallback face.
        ASSERT_TRUE(WriteDefaultBoxFont(m_spZone->Folder(), "box.ttf"));
        m_kFontFile = m_spZone->Folder().PathOf("box.ttf");
        ASSERT_EQ(AddFontResourceA(m_kFontFile.c_str()), 1);
        for (int iSlot : {0, 1}) {
            FontDesc& kDesc = GetFontState().akDescs[iSlot];
            kDesc = FontDesc{};
            kDesc.iHeight = kDefaultBoxPixelSize;
            kDesc.iWeight = FW_NORMAL;
            kDesc.uiCharset = DEFAULT_CHARSET;
            kDesc.pcFace = kDefaultBoxFamily;
        }
        GetFontState().bUseScrambledFonts = false;
        GetFontState().bFallback = false;
        GetSystemOptionBlock().m_ucNamePanel3D = 0;
        ASSERT_TRUE(m_kLayer.Build());

        // The start view of a fresh client: facing north, 35 degrees down.
        KtOrbitCamera& kOrbit = TheWorld().GetOrbitCamera();
        kOrbit.SetRates(-kOrbit.GetYaw(), 35.0f - kOrbit.GetPitch());
        TheWorld().SetCameraDistance(260.0f);
    }

    void TearDown() override {
        m_kLayer.Shutdown();
        for (std::uint16_t usHandle : {kMonsterHandle, kSpeakerHandle, kTraderHandle}) {
            CharManager::GetInstance().RemoveByHandle(&usHandle);
        }
        m_spZone.reset();
        if (!m_kFontFile.empty()) {
            RemoveFontResourceA(m_kFontFile.c_str());
        }
        ResetFontState();
        GetSystemOptionBlock() = m_kOptionsBefore;
    }

    void Frame() {
        m_fTime += kFrameStep;
        zonetest::StepWorld(m_fTime);
        m_kLayer.Update(m_fTime, TheWorld().GetMainCamera());
    }

    void Draw(d3d9test::RgbaImage& rkImage) {
        zonetest::DrawWorldAnd(m_spZone->Session(), rkImage, [this] { m_kLayer.Render(); });
    }

    std::unique_ptr<zonetest::SampleZone> m_spZone;
    HeadUpTextManager m_kLayer;
    SystemOptionBlock m_kOptionsBefore;
    std::string m_kFontFile;
    float m_fTime = 0.0f;
};

TEST_F(HeadUpTextPicture, PlatesASignAndABalloonOverTheZone) {
    for (int i = 0; i < 30; i++) {
        Frame();
    }
    d3d9test::RgbaImage kBefore;
    zonetest::DrawWorld(m_spZone->Session(), kBefore);

    m_kLayer.ShowChatBalloon(kSpeakerHandle, "Well met, traveller!");
    Frame();
    ASSERT_NE(m_kLayer.FindNamePlate(headuptest::kPlayerHandle), nullptr);
    ASSERT_NE(m_kLayer.FindNamePlate(kMonsterHandle), nullptr);
    ASSERT_NE(m_kLayer.FindNamePlate(kSpeakerHandle), nullptr);
    ASSERT_EQ(m_kLayer.FindNamePlate(kTraderHandle), nullptr) << "a store shows its sign";
    ASSERT_NE(m_kLayer.FindStoreSign(kTraderHandle), nullptr);
    ASSERT_NE(m_kLayer.FindChatBalloon(kSpeakerHandle), nullptr);

    d3d9test::RgbaImage kImage;
    Draw(kImage);
    ASSERT_EQ(kImage.Width, kWidth);
    ASSERT_EQ(kImage.Height, kHeight);

    // The layer draws over the world's frame.
    std::uint32_t uiChanged = 0;
    for (std::uint32_t uiY = 0; uiY < kHeight; uiY++) {
        for (std::uint32_t uiX = 0; uiX < kWidth; uiX++) {
            const std::uint8_t* pucPixel = kImage.At(uiX, uiY);
            const std::uint8_t* pucBefore = kBefore.At(uiX, uiY);
            if (pucPixel[0] != pucBefore[0] || pucPixel[1] != pucBefore[1] ||
                pucPixel[2] != pucBefore[2]) {
                uiChanged++;
            }
        }
    }
    EXPECT_GT(uiChanged, 1000u) << "plates, a sign and a balloon are drawn";
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "headup_text_over_zone", 4));
}

} // namespace
