// The world's loading screen through a renderer that records the frame protocol and what each
// drawn element carries: one whole frame per call, the strip's width and texture coordinates
// by percent, the choice of the loading picture and the elements' properties.

#include "client/world/World.h"
#include "client/world/tests/LoadingRecorder.h"
#include "client/world/tests/MapViewTestTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

using loading_test::Drawn;
using loading_test::kWholeFrame;
using loading_test::LoadingRenderer;

// Runs World::DrawLoadingProgress against a recording renderer and compares the calls and drawn
// elements it kept. SetUp picks the map "Field02", a test then loads the view table through Views
// or builds its own, draws, and reads m_pkRenderer. The World is one shared instance, so its map
// name and its list of drawn percentages carry over from test to test unless they are reset.
// Forget empties the recorder, so checks made after it see only what was drawn since.
class WorldLoadingScreenTest : public loading_test::LoadingScreenTest {
protected:
    // The base fixture goes first, and the map name is set on the shared world after it. "Field02"
    // is a name that both Views and the picture test give a row.
    void SetUp() override {
        loading_test::LoadingScreenTest::SetUp();
        TheWorld().SetCurrentMapName(Name12("Field02"));
    }

    // Reverses SetUp: the shared world drops the test's map name while the base fixture is still
    // up.
    void TearDown() override {
        TheWorld().SetCurrentMapName(Name12("nonMap"));
        loading_test::LoadingScreenTest::TearDown();
    }

    static World& TheWorld() { return World::GetInstance(); }

    // Views
    //   Row 0 with the picture "Default", the map "Field02" with "Meadow" and "Town01" with
    //   "Square"; without row 0 when bRowZero is false.
    void Views(bool bRowZero = true) {
        // The first field is the row's number. The position in the list does not matter: Views
        // puts row 0 first, while the picture test appends it last and expects the same fallback.
        std::vector<MapViewTestRow> kRows = {{2, "Field02", "", 0, "Meadow"},
                                             {3, "Town01", "", 0, "Square"}};
        if (bRowZero) {
            kRows.insert(kRows.begin(), {0, "Default", "", 0, "Default"});
        }
        // A failed ASSERT leaves only this helper, so the calling test still runs on.
        ASSERT_TRUE(LoadMapViewOf(m_kFolder, kRows));
    }
};

// The percentages are out of order on purpose, so a width that depended on the call before would
// show. The width is 0.5 + percent x 0.005: 37 gives 0.5 + 0.185 = 0.685, and the ends 0 and 100
// give 0.5 and 1.0.
TEST_F(WorldLoadingScreenTest, EachCallIsOneWholeFrameWithTheStripGrowingByHalfAPercent) {
    Views();
    const struct {
        std::int32_t m_iPercent;
        float m_fWidth;
    } akCases[] = {{37, 0.685f}, {95, 0.975f}, {0, 0.5f}, {100, 1.0f}, {60, 0.8f}};
    // The list belongs to the shared world and grows with each drawn frame, so it has to start
    // empty for the comparison below.
    TheWorld().ClearDrawnLoadingPercents();
    std::vector<std::int32_t> kDrawnPercents;
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_iPercent);
        // Without this the two elements of the case before would still be in m_kDrawn and the
        // indexes 0 and 1 would read the wrong frame.
        m_pkRenderer->Forget();
        const std::uint32_t uiFrames = m_pkRenderer->GetFrameCounter();
        TheWorld().DrawLoadingProgress(kCase.m_iPercent);
        EXPECT_EQ(m_pkRenderer->FrameCalls(), kWholeFrame);
        EXPECT_EQ(m_pkRenderer->GetFrameCounter(), uiFrames + 1);
        // Grows in step with the world's own list: after the third case both must hold 37, 95, 0.
        kDrawnPercents.push_back(kCase.m_iPercent);
        EXPECT_EQ(TheWorld().GetDrawnLoadingPercents(), kDrawnPercents);
        EXPECT_EQ(m_pkRenderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
        EXPECT_FALSE(m_pkRenderer->IsTargetGroupActive());
        EXPECT_EQ(m_pkRenderer->m_kClearFlags, std::vector<std::uint32_t>{7u});
        ASSERT_EQ(m_pkRenderer->m_kDrawn.size(), 2u);

        // The picture over the whole screen, the whole texture.
        const Drawn& kPicture = m_pkRenderer->m_kDrawn[0];
        EXPECT_FLOAT_EQ(kPicture.m_fLeft, 0.0f);
        EXPECT_FLOAT_EQ(kPicture.m_fTop, 0.0f);
        EXPECT_FLOAT_EQ(kPicture.m_fWidth, 1.0f);
        EXPECT_FLOAT_EQ(kPicture.m_fHeight, 1.0f);
        EXPECT_EQ(kPicture.m_kUvTopLeft, NiPoint2(0.0f, 0.0f));
        EXPECT_EQ(kPicture.m_kUvBottomRight, NiPoint2(1.0f, 1.0f));

        // The strip from the left edge, its image uncovered as far as it reaches.
        const Drawn& kStrip = m_pkRenderer->m_kDrawn[1];
        EXPECT_FLOAT_EQ(kStrip.m_fLeft, 0.0f);
        // 0.879 and the height 0.121 add up to 1, so the strip ends exactly at the bottom of the
        // screen.
        EXPECT_FLOAT_EQ(kStrip.m_fTop, 0.879f);
        EXPECT_FLOAT_EQ(kStrip.m_fWidth, kCase.m_fWidth);
        EXPECT_FLOAT_EQ(kStrip.m_fHeight, 0.121f);
        EXPECT_EQ(kStrip.m_kUvTopLeft, NiPoint2(0.0f, 0.0f));
        // The right texture coordinate equals the width, which keeps the image at one scale for
        // every percentage. A fixed 1.0 here would squeeze the whole image into the strip.
        EXPECT_FLOAT_EQ(kStrip.m_kUvBottomRight.x, kCase.m_fWidth);
        EXPECT_FLOAT_EQ(kStrip.m_kUvBottomRight.y, 1.0f);
        EXPECT_EQ(kStrip.m_kTexture,
                  std::string(GetMenuDir()) + "loading\\NowLoadingTextColor.tga");

        for (const Drawn& kDrawn : m_pkRenderer->m_kDrawn) {
            EXPECT_TRUE(kDrawn.m_bWhite);
            EXPECT_EQ(kDrawn.m_eClamp, NiTexturingProperty::CLAMP_S_CLAMP_T);
            EXPECT_EQ(kDrawn.m_usAlphaFlags, 0x00ECu);
            EXPECT_EQ(kDrawn.m_ucTestRef, 0u);
            EXPECT_TRUE(kDrawn.m_bEmissiveOnly);
        }
    }
}

// The fallback runs through four candidates, and the last one is taken without looking for its
// file. Row 0's tga is therefore drawn even when the folder holds no picture at all.
TEST_F(WorldLoadingScreenTest, ThePictureIsTheMapsPngThenItsTgaThenRowZerosPngThenRowZerosTga) {
    const struct {
        const char* m_pcWhat;
        bool m_bRowZero;
        std::vector<const char*> m_kFiles;
        const char* m_pcPicture;
    } akCases[] = {
        {"both forms of the map's picture", true, {"Meadow.png", "Meadow.tga"}, "Meadow.png"},
        {"the map's picture as tga only", true, {"Meadow.tga", "Default.png"}, "Meadow.tga"},
        {"row 0's png", true, {"Default.png", "Default.tga"}, "Default.png"},
        {"row 0's tga, untested", true, {}, "Default.tga"},
        {"another map's picture is not taken", true, {"Square.png"}, "Default.tga"},
        {"no row 0: the map's own tga, untested", false, {"Default.png"}, "Meadow.tga"},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        TempFolder kFolder;
        ASSERT_TRUE(kFolder.IsValid());
        // Points the menu folder at this case's own folder, so pictures written for an earlier
        // case cannot win the choice.
        InitClientDirectories(ExecutablePath((kFolder.Path() + "/zorvik").c_str()));
        std::vector<MapViewTestRow> kRows = {{2, "Field02", "", 0, "Meadow"},
                                             {3, "Town01", "", 0, "Square"}};
        if (kCase.m_bRowZero) {
            kRows.push_back({0, "Default", "", 0, "Default"});
        }
        ASSERT_TRUE(LoadMapViewOf(kFolder, kRows));
        for (const char* pcFile : kCase.m_kFiles) {
            // One letter is no valid picture, yet it is enough here: the choice goes by the file
            // being there, not by its content.
            ASSERT_TRUE(kFolder.WriteFile(std::string("ResMenu/Loading/") + pcFile, "x"));
        }
        m_pkRenderer->Forget();
        TheWorld().DrawLoadingProgress(37);
        ASSERT_EQ(m_pkRenderer->m_kDrawn.size(), 2u);
        EXPECT_EQ(m_pkRenderer->m_kDrawn[0].m_kTexture, Loading(kCase.m_pcPicture));
    }
}

// Row 0 stands in for a missing picture file, not for a missing map row: the default row is loaded
// here and still nothing is drawn.
TEST_F(WorldLoadingScreenTest, AMapWithoutAViewRowDrawsNothing) {
    Views();
    Touch("Meadow.png");
    TheWorld().SetCurrentMapName(Name12("Dungeon9"));
    TheWorld().ClearDrawnLoadingPercents();
    const std::uint32_t uiFrames = m_pkRenderer->GetFrameCounter();
    TheWorld().DrawLoadingProgress(37);
    EXPECT_TRUE(m_pkRenderer->m_kCalls.empty());
    EXPECT_EQ(m_pkRenderer->GetFrameCounter(), uiFrames);
    EXPECT_TRUE(TheWorld().GetDrawnLoadingPercents().empty()) << "no frame, no percentage";
    // Nor without the table.
    MapViewInfoHolder::ReleaseInstance();
    // Back to a map that had a row, so that the missing table alone is what stops the second draw.
    TheWorld().SetCurrentMapName(Name12("Field02"));
    TheWorld().DrawLoadingProgress(37);
    EXPECT_TRUE(m_pkRenderer->m_kCalls.empty());
}

// A caller with an open frame loses it: the draw ends that frame and presents it, so the caller
// must not end it again.
TEST_F(WorldLoadingScreenTest, AnOpenFrameAndTargetAreUsedAndThenClosedAndPresented) {
    Views();
    ASSERT_TRUE(m_pkRenderer->BeginTestFrame());
    // Drops the calls that opened the frame, leaving only those of the draw in the comparison.
    m_pkRenderer->Forget();
    const std::uint32_t uiFrames = m_pkRenderer->GetFrameCounter();
    TheWorld().DrawLoadingProgress(90);
    EXPECT_EQ(
        m_pkRenderer->FrameCalls(),
        (std::vector<std::string>{"SetScreenSpaceCameraData", "RenderShape", "RenderShape",
                                  "OnEndUsingRenderTargetGroup", "OnEndFrame", "OnDisplayFrame"}));
    // With the target already in use nothing is cleared, so what was drawn into it before stays
    // under the picture.
    EXPECT_TRUE(m_pkRenderer->m_kClearFlags.empty());
    EXPECT_EQ(m_pkRenderer->GetFrameCounter(), uiFrames + 1);
    EXPECT_EQ(m_pkRenderer->GetFrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
}

TEST_F(WorldLoadingScreenTest, NothingOfAFrameOutlivesIt) {
    Views();
    // The first call may make what stays for the run (the renderer's own objects); every
    // later one leaves the live count where it found it: its elements, their properties and
    // textures all go.
    TheWorld().DrawLoadingProgress(37);
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    for (const std::int32_t iPercent : {60, 70, 85}) {
        TheWorld().DrawLoadingProgress(iPercent);
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive) << iPercent;
    }
    // Four draws of two elements each make 8, since this test never calls Forget.
    EXPECT_EQ(m_pkRenderer->CallsOf("RenderShape").size(), 8u);
}

} // namespace
