// The entered map's loading picture through a renderer that records the frame protocol: one
// whole frame per call, the caption's width by progress, the picture's choice with the row-0
// fallback and the caption alone without one, and a frame already open.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/KtNetManager.h"
#include "client/world/tests/LoadingRecorder.h"
#include "client/world/tests/MapViewTestTable.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

using loading_test::kWholeFrame;
using loading_test::LoadingRenderer;

// Drives the framework's DrawLoadingPicture and checks what a recording renderer saw. The map name
// in the PlayerData singleton selects a row of the map view table, the row names a picture, and
// the files in the temporary folder decide which form of it is drawn. A test therefore needs the
// name, the table and the files in place before it draws. Forget empties the recorder, so that
// checks after it see only the calls that follow.
class GameLoadingPictureTest : public loading_test::LoadingScreenTest {
protected:
    void SetUp() override {
        loading_test::LoadingScreenTest::SetUp();
        PlayerData::Get().SetMapName(Name12("Field02"));
    }

    void TearDown() override {
        // PlayerData outlives the test, so the name goes back to empty here and does not reach the
        // next one.
        PlayerData::Get().SetMapName(Name12());
        loading_test::LoadingScreenTest::TearDown();
    }

    // Views
    //   The map "Field02" with the picture "Meadow", and row 0 with "Default" when bRowZero.
    void Views(bool bRowZero = true) {
        std::vector<MapViewTestRow> kRows = {{2, "Field02", "", 0, "Meadow"}};
        if (bRowZero) {
            kRows.push_back({0, "Default", "", 0, "Default"});
        }
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_TRUE(LoadMapViewOf(m_kFolder, kRows));
    }

    // Made anew for each test, so its list of drawn percents starts empty.
    GameFrameWork m_kGame;
};

TEST_F(GameLoadingPictureTest, EachCallIsOneFrameWithTheCaptionUncoveredByProgress) {
    Views();
    Touch("Meadow.png");
    // The width grows from half to full in step with progress: 0.5 + progress / 200, so 50 gives
    // 0.75.
    const struct {
        std::int32_t m_iProgress;
        float m_fWidth;
    } akCases[] = {{0, 0.5f}, {50, 0.75f}, {100, 1.0f}};
    std::vector<std::int32_t> kDrawn;
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_iProgress);
        // Clears the recorder but not the framework's own list, which is why kDrawn grows over the
        // cases: {0}, {0, 50}, {0, 50, 100}.
        m_pkRenderer->Forget();
        m_kGame.DrawLoadingPicture(kCase.m_iProgress);
        EXPECT_EQ(m_pkRenderer->FrameCalls(), kWholeFrame);
        EXPECT_EQ(m_pkRenderer->m_kClearFlags, std::vector<std::uint32_t>{7u});
        ASSERT_EQ(m_pkRenderer->m_kDrawn.size(), 2u);
        EXPECT_EQ(m_pkRenderer->m_kDrawn[0].m_kTexture, Loading("Meadow.png"));
        EXPECT_FLOAT_EQ(m_pkRenderer->m_kDrawn[0].m_fWidth, 1.0f);
        EXPECT_FLOAT_EQ(m_pkRenderer->m_kDrawn[1].m_fWidth, kCase.m_fWidth);
        // The texture's right edge moves with the shape's width, so the caption is uncovered from
        // the left and not squeezed.
        EXPECT_FLOAT_EQ(m_pkRenderer->m_kDrawn[1].m_kUvBottomRight.x, kCase.m_fWidth);
        EXPECT_FLOAT_EQ(m_pkRenderer->m_kDrawn[1].m_fTop, 0.879f);
        kDrawn.push_back(kCase.m_iProgress);
        EXPECT_EQ(m_kGame.GetDrawnLoadingPercents(), kDrawn);
    }
}

TEST_F(GameLoadingPictureTest, ThePngComesFirstThenTheTgaThenRowZerosAndWithoutRowZeroNone) {
    // The fourth case has no files at all and still expects Default.tga: the last fallback is
    // taken without looking for the file.
    const struct {
        const char* m_pcWhat;
        bool m_bRowZero;
        std::vector<const char*> m_kFiles;
        const char* m_pcPicture; // null: the caption alone
    } akCases[] = {
        {"both forms of the map's picture", true, {"Meadow.tga", "Meadow.png"}, "Meadow.png"},
        {"the map's tga", true, {"Meadow.tga", "Default.png"}, "Meadow.tga"},
        {"row 0's png", true, {"Default.png"}, "Default.png"},
        {"row 0's tga, untested", true, {}, "Default.tga"},
        {"no row 0: the caption alone", false, {"Default.png"}, nullptr},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        // A new folder for each case, because a picture left by an earlier one would win over the
        // fallback under test.
        TempFolder kFolder;
        ASSERT_TRUE(kFolder.IsValid());
        InitClientDirectories(ExecutablePath((kFolder.Path() + "/zorvik").c_str()));
        std::vector<MapViewTestRow> kRows = {{2, "Field02", "", 0, "Meadow"}};
        // Without this row Default.png is not used even though the last case writes it: the
        // fallback goes through the table, not the file name.
        if (kCase.m_bRowZero) {
            kRows.push_back({0, "Default", "", 0, "Default"});
        }
        ASSERT_TRUE(LoadMapViewOf(kFolder, kRows));
        for (const char* pcFile : kCase.m_kFiles) {
            ASSERT_TRUE(kFolder.WriteFile(std::string("ResMenu/Loading/") + pcFile, "x"));
        }
        m_pkRenderer->Forget();
        m_kGame.DrawLoadingPicture(30);
        if (kCase.m_pcPicture == nullptr) {
            // The only shape is the caption, known by its top edge, and the frame is still
            // presented once.
            ASSERT_EQ(m_pkRenderer->m_kDrawn.size(), 1u);
            EXPECT_FLOAT_EQ(m_pkRenderer->m_kDrawn[0].m_fTop, 0.879f) << "the caption";
            EXPECT_EQ(m_pkRenderer->CallsOf("OnDisplayFrame").size(), 1u);
        } else {
            ASSERT_EQ(m_pkRenderer->m_kDrawn.size(), 2u);
            EXPECT_EQ(m_pkRenderer->m_kDrawn[0].m_kTexture, Loading(kCase.m_pcPicture));
        }
    }
}

TEST_F(GameLoadingPictureTest, EnteringKeepsOnlyItsOwnFramesHoweverOftenTheGameIsEntered) {
    Views();
    Touch("Meadow.png");
    // Puts 48 in the list, so that the {0} expected below proves that entering empties it first.
    m_kGame.DrawLoadingPicture(48);
    // Without connections entering stops after its first frame.
    KtNetManager::GetInstance().Shutdown();
    for (int i = 0; i < 3; i++) {
        EXPECT_FALSE(m_kGame.Enter(nullptr));
        EXPECT_EQ(m_kGame.GetDrawnLoadingPercents(), std::vector<std::int32_t>{0});
    }
}

TEST_F(GameLoadingPictureTest, AMapWithoutAViewRowDrawsNothing) {
    Views();
    // Row 0 is in the table, yet it stands in only for a missing picture, not for a missing map
    // row; the 12 is not recorded either.
    PlayerData::Get().SetMapName(Name12("Dungeon9"));
    m_kGame.DrawLoadingPicture(12);
    EXPECT_TRUE(m_pkRenderer->m_kCalls.empty());
    EXPECT_TRUE(m_kGame.GetDrawnLoadingPercents().empty());
}

TEST_F(GameLoadingPictureTest, AFrameAlreadyOpenIsNotBegunAgainButEndedAndPresented) {
    Views();
    ASSERT_TRUE(m_pkRenderer->BeginTestFrame());
    // Drops the calls that opened the frame, leaving only what DrawLoadingPicture adds.
    m_pkRenderer->Forget();
    m_kGame.DrawLoadingPicture(48);
    // No begin calls appear. The two shapes are the picture and the caption; with no files
    // written, the picture is row 0's tga.
    EXPECT_EQ(
        m_pkRenderer->FrameCalls(),
        (std::vector<std::string>{"SetScreenSpaceCameraData", "RenderShape", "RenderShape",
                                  "OnEndUsingRenderTargetGroup", "OnEndFrame", "OnDisplayFrame"}));
    EXPECT_TRUE(m_pkRenderer->m_kClearFlags.empty()) << "the open target group is used";
    EXPECT_EQ(m_pkRenderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
}

} // namespace
