// Characters of the sample data folder as the world shows them, drawn headless: a Fighter from a
// player brief record and the sample monster from a monster record, each at two times of its
// idle and of its walk. Each picture holds the four frames side by side (idle at 0.25 s and
// 0.75 s, walk at 0.25 s and 0.75 s) against the reviewed references "fighter_idle_walk" and
// "monster_idle_walk" (ZORVIK_UPDATE_REFERENCES=1 rewrites them); the two times of one sequence
// must differ, so a frozen animation fails even before the comparison.

#include <gtest/gtest.h>

#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/tests/SamplePixelTest.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/services/tests/HeadlessSceneDraw.h"
#include "engine/core/scene/NiNode.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleMonsters.h"

namespace {

constexpr unsigned int kSize = 96;
constexpr float kFirstTime = 0.25f;
constexpr float kSecondTime = 0.75f;

class CharAnimationPictures : public SamplePixelTest {
protected:
    void SetUp() override { SetUpSample({kSize, kSize, false, true, true}); }

    void TearDown() override {
        m_spScene = nullptr;
        SamplePixelTest::TearDown();
    }

    // Show
    //   The character at the origin facing the camera, its node under the drawn scene, shown as
    //   the world shows it, and its first frame run (its fade-in stopped, so the picture shows
    //   the body, not the fade).
    void Show(Char& rkChar) {
        rkChar.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f));
        m_spScene = new NiNode;
        m_spScene->AttachChild(rkChar.GetRootNode());
        rkChar.GetRootNode()->SetAppCulled(false);
        Frame(rkChar, 0.0f);
        rkChar.StopFade();
    }

    // Frame
    //   The character's frame at the time: the manager's per-character update and the world's
    //   layer update.
    void Frame(Char& rkChar, float fTime) {
        rkChar.UpdateNearMainChar(fTime);
        rkChar.UpdateInLayer(m_spScene, fTime);
    }

    // Pose
    //   The sequence (idle or walk) starts 10 s after the last one, then the frame fAt after
    //   its start is drawn; the game clock only runs forward.
    void Pose(Char& rkChar, bool bWalk, float fAt, d3d9test::RgbaImage& rkImage) {
        m_fClock += 10.0f;
        const float fStart = m_fClock;
        Frame(rkChar, fStart - 0.1f);
        rkChar.SetPositionDirect(NiPoint3(0.0f, 0.0f, 0.0f));
        if (bWalk) {
            // A slow walk toward the camera: the walk plays while the character moves.
            rkChar.m_uiMoveFlags = 0;
            rkChar.SetWalkSpeed(2.0f);
            rkChar.MoveTo(NiPoint3(0.0f, -1000.0f, 0.0f), true, NiPoint3::ZERO, true);
            ASSERT_TRUE(rkChar.IsMoving());
        } else {
            ASSERT_TRUE(rkChar.PlayFamilySequence(100000, 1000));
        }
        Frame(rkChar, fStart);
        Frame(rkChar, fStart + 0.5f * fAt);
        Frame(rkChar, fStart + fAt);
        EXPECT_EQ(rkChar.IsInSequenceFamily(bWalk ? 200000 : 100000), 1)
            << "the " << (bWalk ? "walk" : "idle") << " plays when drawn";
        Draw(rkImage);
    }

    // Draw
    //   The scene lit from the front upper left, seen from the front left and above.
    void Draw(d3d9test::RgbaImage& rkImage) {
        headless::AimCamera(*m_spCamera, NiPoint3(-28.0f, -58.0f, 48.0f),
                            NiPoint3(0.0f, 0.0f, 27.0f));
        headless::DrawLit(*m_spRenderer, m_spCamera, m_spScene, rkImage);
        ASSERT_EQ(rkImage.Width, kSize);
    }

    // DrawFour
    //   Idle and walk at the two times, side by side in one picture; each pair must differ.
    void DrawFour(Char& rkChar, d3d9test::RgbaImage& rkStrip) {
        d3d9test::RgbaImage akFrames[4];
        Pose(rkChar, false, kFirstTime, akFrames[0]);
        Pose(rkChar, false, kSecondTime, akFrames[1]);
        Pose(rkChar, true, kFirstTime, akFrames[2]);
        Pose(rkChar, true, kSecondTime, akFrames[3]);
        EXPECT_NE(akFrames[0].Pixels, akFrames[1].Pixels) << "the idle moves between its times";
        EXPECT_NE(akFrames[2].Pixels, akFrames[3].Pixels) << "the walk moves between its times";
        EXPECT_NE(akFrames[0].Pixels, akFrames[2].Pixels) << "the walk is not the idle";
        rkStrip.Width = 4 * kSize;
        rkStrip.Height = kSize;
        rkStrip.Pixels.assign(static_cast<std::size_t>(rkStrip.Width) * kSize * 4, 0);
        for (unsigned int uiFrame = 0; uiFrame < 4; uiFrame++) {
            if (akFrames[uiFrame].Width != kSize) {
                continue;
            }
            for (unsigned int y = 0; y < kSize; y++) {
                std::copy_n(
                    akFrames[uiFrame].At(0, y), kSize * 4,
                    &rkStrip
                         .Pixels[(static_cast<std::size_t>(y) * rkStrip.Width + uiFrame * kSize) *
                                 4]);
            }
        }
    }

    NiNodePtr m_spScene;
    float m_fClock = 0.0f;
};

TEST_F(CharAnimationPictures, AFighterFromAPlayerRecordIdlesAndWalks) {
    CharManager& kManager = CharManager::GetInstance();
    PlayerBriefBuilder kPlayer;
    kPlayer.Handle(7).Name("Aria").Position(0, 0).State(1).Class(1);
    Char* pkChar = kManager.AddPlayerFromBody(kPlayer.Bytes().data(), kPlayer.Bytes().size());
    ASSERT_NE(pkChar, nullptr);
    ASSERT_TRUE(kManager.FlushPendingBuild(pkChar)) << "the model is built from the record";
    ASSERT_NE(pkChar->GetActorManager(), nullptr);
    Show(*pkChar);
    d3d9test::RgbaImage kStrip;
    DrawFour(*pkChar, kStrip);
    EXPECT_TRUE(d3d9test::MatchesReference(kStrip, "fighter_idle_walk", 4));
}

TEST_F(CharAnimationPictures, TheSampleMonsterFromAMonsterRecordIdlesAndWalks) {
    CharManager& kManager = CharManager::GetInstance();
    MobBriefBuilder kMob;
    kMob.Handle(9).MobId(kSampleMonsterId).Position(0, 0);
    Char* pkChar = kManager.CreateMobFromBody(kMob.Bytes().data(), kMob.Bytes().size());
    ASSERT_NE(pkChar, nullptr) << "the monster is built with its record";
    ASSERT_NE(pkChar->GetActorManager(), nullptr);
    Show(*pkChar);
    d3d9test::RgbaImage kStrip;
    DrawFour(*pkChar, kStrip);
    EXPECT_TRUE(d3d9test::MatchesReference(kStrip, "monster_idle_walk", 4));
}

} // namespace
