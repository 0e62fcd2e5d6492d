// A player portrait of the sample data folder drawn headless as the party window asks for it: a
// Fighter's dummy with the ponytail in blonde, through a "Haduri" camera of its model and its
// "Haduri Light", over the Fighter line's background colour, against the reviewed reference
// picture "portrait" (ZORVIK_UPDATE_REFERENCES=1 rewrites it): the face and hair fill the middle,
// the background shows around the head. The sample monsters' prepared portraits come beside it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/Portrait.h"
#include "client/characters/tests/SamplePixelTest.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/system/CRandom.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleLookGear.h"
#include "tools/sampledata/SampleMonsters.h"
#include "tools/sampledata/SamplePortraits.h"

namespace {

class PortraitPictures : public SamplePixelTest {
protected:
    void SetUp() override {
        SetUpSample({64, 64, true, true, true});
        Portrait::ReleaseAll();
    }

    void TearDown() override {
        Portrait::ReleaseAll();
        SamplePixelTest::TearDown();
    }

    // Read
    //   The picture of a portrait target.
    void Read(NiTexture* pkTexture, d3d9test::RgbaImage& rkImage) {
        NiRenderedTexture* pkRendered = NiDynamicCast<NiRenderedTexture>(pkTexture);
        ASSERT_NE(pkRendered, nullptr) << "a drawn portrait";
        NiDX92DBufferData* pkData = NiDX92DBufferData::FromBuffer(pkRendered->GetBuffer());
        ASSERT_NE(pkData, nullptr);
        ASSERT_TRUE(
            d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkData->GetSurface(), rkImage));
    }
};

TEST_F(PortraitPictures, APlayerPortraitShowsTheHeadOverTheLinesBackground) {
    const auto ucHair = static_cast<std::uint8_t>(kSamplePonytailHair);
    // The line's first portrait: its skin is packed and blended in hardware in the same frame.
    // The seed whose draw takes the front camera "Haduri01": the random number after those
    // the dummy takes.
    unsigned uiSeed = 1;
    for (;; uiSeed++) {
        ASSERT_LT(uiSeed, 50u);
        msvcrt::srand(uiSeed);
        Portrait::BuildDummyChar(1, 1, 1, ucHair, 2);
        if (msvcrt::rand() % 3 == 0) {
            break;
        }
    }
    msvcrt::srand(uiSeed);
    NiTexture* pkPortrait = Portrait::GetCharTexture(1, 1, 1, ucHair, 2);
    ASSERT_NE(pkPortrait, nullptr);
    const auto kTarget =
        PortraitCache::ms_kCharPortraits.find(Portrait::MakeKey(1, 1, 1, ucHair, 2));
    ASSERT_NE(kTarget, PortraitCache::ms_kCharPortraits.end());
    ASSERT_NE(kTarget->second->GetCamera()->GetParent(), nullptr);
    EXPECT_STREQ(kTarget->second->GetCamera()->GetParent()->GetName(), "Haduri01");

    d3d9test::RgbaImage kImage;
    Read(pkPortrait, kImage);
    ASSERT_EQ(kImage.Width, 64u);
    ASSERT_EQ(kImage.Height, 64u);
    // The Fighter line's background in the corners; the head covers the middle.
    const int aiBackground[3] = {255, 188, 137};
    for (const auto& [uiX, uiY] : {std::pair{1u, 1u}, std::pair{62u, 1u}, std::pair{1u, 62u}}) {
        for (int c = 0; c < 3; c++) {
            EXPECT_NEAR(kImage.At(uiX, uiY)[c], aiBackground[c], 2) << uiX << "," << uiY;
        }
    }
    int iDifferent = 0;
    for (int c = 0; c < 3; c++) {
        iDifferent += std::abs(kImage.At(32, 32)[c] - aiBackground[c]);
    }
    EXPECT_GT(iDifferent, 30) << "the face in the middle";
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "portrait", 4));
}

TEST_F(PortraitPictures, TheLinesFirstPortraitKeepsTheBodyBelowTheHead) {
    // The line's first portrait is drawn while its skin, packed in that same frame, is blended
    // in hardware: its bone matrices must be those of that frame. The band above the head and
    // the upper corners show the background, the hair sits on the head and the shoulders at the
    // bottom.
    msvcrt::srand(3);
    NiTexture* pkPortrait =
        Portrait::GetCharTexture(1, 1, 1, static_cast<std::uint8_t>(kSamplePonytailHair), 0);
    ASSERT_NE(pkPortrait, nullptr);
    d3d9test::RgbaImage kImage;
    Read(pkPortrait, kImage);
    ASSERT_EQ(kImage.Width, 64u);
    const int aiBackground[3] = {255, 188, 137};
    const auto Distance = [&](std::uint32_t uiX, std::uint32_t uiY) {
        int iDifferent = 0;
        for (int c = 0; c < 3; c++) {
            iDifferent += std::abs(kImage.At(uiX, uiY)[c] - aiBackground[c]);
        }
        return iDifferent;
    };
    const struct {
        const char* pcWhat;
        std::uint32_t uiX;
        std::uint32_t uiY;
        bool bBackground;
    } akSpots[] = {
        {"left of the hair", 12, 10, true},  {"left of the face", 12, 24, true},
        {"right of the face", 54, 24, true}, {"above the hair", 32, 4, true},
        {"the hair", 32, 11, false},         {"the face", 32, 30, false},
        {"a shoulder", 10, 60, false},
    };
    for (const auto& kSpot : akSpots) {
        EXPECT_EQ(Distance(kSpot.uiX, kSpot.uiY) <= 6, kSpot.bBackground) << kSpot.pcWhat;
    }
}

// SkinnedGeometries
//   Every skinned geometry at or under the object.
void SkinnedGeometries(NiAVObject* pkObject, std::vector<NiGeometry*>& rkOut) {
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        if (pkGeometry->GetSkinInstance() != nullptr) {
            rkOut.push_back(pkGeometry);
        }
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            SkinnedGeometries(pkNode->GetAt(ui), rkOut);
        }
    }
}

TEST_F(PortraitPictures, TheDummyWearsTheToonShaders) {
    ASSERT_NE(GetToonRegister(), nullptr);
    ASSERT_TRUE(GetToonRegister()->IsSupported());
    std::unique_ptr<Char> spDummy =
        Portrait::BuildDummyChar(6, 0, 1, static_cast<std::uint8_t>(kSamplePonytailHair), 2);
    ASSERT_NE(spDummy, nullptr);
    std::vector<NiGeometry*> kSkinned;
    SkinnedGeometries(spDummy->GetActorManager()->GetModelRoot(), kSkinned);
    ASSERT_FALSE(kSkinned.empty());
    for (NiGeometry* pkGeometry : kSkinned) {
        // Every skin has partitions of at most 4 bones, made before the toon shaders, which
        // keep them (they would make 20-bone ones for a skin without any).
        NiSkinPartition* pkPartition = pkGeometry->GetSkinInstance()->GetSkinPartition();
        ASSERT_NE(pkPartition, nullptr) << pkGeometry->GetName();
        for (std::uint32_t ui = 0; ui < pkPartition->GetPartitionCount(); ui++) {
            EXPECT_LE(pkPartition->GetPartitions()[ui].m_usBones, 4u) << pkGeometry->GetName();
            EXPECT_LE(pkPartition->GetPartitions()[ui].m_usBonesPerVertex, 4u);
        }
        if (GetToonRegister()->m_bAttachAnimated) {
            EXPECT_EQ(pkGeometry->GetShader(), GetToonRegister()->m_spAniShader)
                << pkGeometry->GetName();
        }
    }
}

TEST_F(PortraitPictures, TheSampleMonstersHaveTheirPreparedPortraits) {
    NiTexture* pkDefault = Portrait::GetDefaultTexture();
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_EQ(pkDefault->GetWidth(), kSamplePortraitSize) << "the sample's default image";
    NiTexture* pkWolf = Portrait::GetMobTexture(kSampleMonsterId);
    NiTexture* pkTga = Portrait::GetMobTexture(kSampleTgaPortraitMob);
    ASSERT_NE(pkWolf, nullptr);
    ASSERT_NE(pkTga, nullptr);
    EXPECT_NE(pkWolf, pkDefault);
    EXPECT_NE(pkTga, pkDefault) << "found as TGA";
    EXPECT_NE(pkTga, pkWolf);
    EXPECT_EQ(Portrait::GetMobTexture(3), pkDefault) << "no image of monster 3";
}

} // namespace
