// The buff bar drawn by the window manager through the Direct3D 9 renderer on the headless
// device, on the interface data the writer makes, over the teal background: the handle, then
// three buffs in their cells (orange, green and purple icons) and the third one's stack count
// in the next cell (the counted state's grey icon with a yellow "x3"), the other cells empty.
// Compared with the reviewed picture tests/reference/buff_bar.png (ZORVIK_UPDATE_REFERENCES=1
// rewrites it).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/IconTextures.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/DrawTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/windows/status/StatusbuffWin.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/ImageFileWriter.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr UINT kScreenWidth = 128;
constexpr UINT kScreenHeight = 32;

// Where the bar stands.
constexpr std::int32_t kBarX = 4;
constexpr std::int32_t kBarY = 6;

// The icon atlas's cells (16 x 16, in a row) and the counted state's grey.
constexpr std::uint8_t kCellColours[3][3] = {{240, 160, 32}, {64, 200, 96}, {160, 64, 208}};
constexpr std::uint8_t kCountGrey[3] = {200, 200, 200};

// The state rows' fields the icon reads (the game framework's hooks read them here).
constexpr std::size_t kViewIconOffset = 329;
constexpr std::size_t kViewIconIndexOffset = 470;

// The icons read their atlas and cell from the state's view row.
class RowGameHooks : public KtGameHooks {
public:
    bool GetAbStateViewInfo(std::uint16_t usStateId, KtAbStateViewInfo& rkInfo) override {
        BoundedReader kRow = DataTable::GetRecordReaderOf(::GetAbStateViewInfo(usStateId));
        return kRow.Seek(kViewIconOffset) &&
               kRow.Text(rkInfo.m_acIconName, sizeof(rkInfo.m_acIconName), 32) &&
               kRow.Seek(kViewIconIndexOffset) && kRow.I32(rkInfo.m_iIconIndex) &&
               kRow.Seek(StatusbuffWin::kViewCategoryOffset) && kRow.U32(rkInfo.m_uiCategory);
    }
};

// SolidAtlas
//   A uiWidth x uiHeight A8R8G8B8 DDS whose 16 x 16 cells, left to right, take the colours
//   given (the last one for the rest).
std::string SolidAtlas(std::uint32_t uiWidth, std::uint32_t uiHeight,
                       const std::vector<const std::uint8_t*>& kColours) {
    DdsWriteOptions kOptions = Argb32DdsOptions(uiWidth, uiHeight);
    for (std::uint32_t uiY = 0; uiY < uiHeight; uiY++) {
        for (std::uint32_t uiX = 0; uiX < uiWidth; uiX++) {
            const std::size_t uiCell = std::min<std::size_t>(uiX / 16, kColours.size() - 1);
            const std::uint8_t* pucColour = kColours[uiCell];
            kOptions.data.insert(kOptions.data.end(),
                                 {pucColour[2], pucColour[1], pucColour[0], 0xFF});
        }
    }
    return WriteDds(kOptions);
}

class StatusbuffWinPicture : public HeadlessRendererTest {
protected:
    void TearDown() override {
        KtWindowManager::GetInstance().Shutdown();
        m_kPlayer.ClearAbStates(false);
        g_PKMAINCHAR = m_pkPlayerBefore;
        SetGameHooks(m_pkGameBefore);
        AbStateViewHolder::ReleaseInstance();
        AbStateTableHolder::ReleaseInstance();
        HeadlessRendererTest::TearDown();
    }

    template <typename Holder>
    void Load(const MsgBoxDataScope& kData, const char* pcFile,
              const std::vector<std::vector<std::uint8_t>>& kRows) {
        TableWriter kWriter(Holder::kVersion);
        for (const std::vector<std::uint8_t>& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = kData.Folder().PathOf(pcFile);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // The rows of buffs 101 to 103 (cells 0 to 2); 103 carries a stack count.
    void LoadStates(const MsgBoxDataScope& kData) {
        std::vector<std::vector<std::uint8_t>> kViews;
        std::vector<std::vector<std::uint8_t>> kStates;
        for (std::uint16_t usCell = 0; usCell < 3; usCell++) {
            const std::uint16_t usId = static_cast<std::uint16_t>(101 + usCell);
            std::vector<std::uint8_t> kView(527, 0);
            kView[0] = static_cast<std::uint8_t>(usId);
            const std::string kIcon = "PixelIcons";
            std::copy(kIcon.begin(), kIcon.end(), kView.begin() + kViewIconOffset);
            kView[kViewIconIndexOffset] = static_cast<std::uint8_t>(usCell);
            kView[StatusbuffWin::kViewCategoryOffset] = 1;
            kView[StatusbuffWin::kViewShownOffset] = 1;
            kViews.push_back(kView);
            std::vector<std::uint8_t> kState(286, 0);
            kState[0] = static_cast<std::uint8_t>(usId);
            kState[StatusbuffWin::kStateStackOffset] = usId == 103 ? 1 : 0;
            kStates.push_back(kState);
        }
        Load<AbStateViewHolder>(kData, "AbStateView.brn", kViews);
        Load<AbStateTableHolder>(kData, "AbState.brn", kStates);
    }

    RowGameHooks m_kGame;
    KtGameHooks* m_pkGameBefore = nullptr;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
};

TEST_F(StatusbuffWinPicture, ThreeBuffsOneStackedMatchTheirReviewedPicture) {
    MakeRenderer(kScreenWidth, kScreenHeight);
    MsgBoxDataScope kData;
    ASSERT_TRUE(kData.IsReady());
    ASSERT_TRUE(kData.Folder().WriteFile(
        "ResMenu/Icon/PixelIcons.dds",
        SolidAtlas(64, 16, {kCellColours[0], kCellColours[1], kCellColours[2]})));
    ASSERT_TRUE(
        kData.Folder().WriteFile("ResMenu/Icon/AbState01.dds", SolidAtlas(128, 128, {kCountGrey})));
    LoadStates(kData);
    ASSERT_FALSE(HasFatalFailure());
    m_pkGameBefore = SetGameHooks(&m_kGame);
    m_pkPlayerBefore = g_PKMAINCHAR;
    g_PKMAINCHAR = &m_kPlayer;
    for (std::uint16_t usId = 101; usId <= 103; usId++) {
        m_kPlayer.AddAbState(usId, 120.0f, 1);
    }
    m_kPlayer.FindAbState(103)->m_uiStackCount = 3;

    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    ASSERT_EQ(KtGetScreenSize().m_uiWidth, kScreenWidth);
    KtWin* pkBackground = DrawTestSupport::MakeTealBackground(kScreenWidth, kScreenHeight);
    ASSERT_NE(pkBackground, nullptr);
    ASSERT_TRUE(kManager.ShowWindowAtBack(pkBackground));
    StatusbuffWin* pkBar = CreateStatusbuffWin(nullptr, StatusbuffWin::kBuffKind);
    ASSERT_NE(pkBar, nullptr);
    pkBar->SetPosition(kBarX, kBarY);
    ASSERT_TRUE(kManager.ShowWindow(pkBar));
    PublishFrameTime(2.0f);
    kManager.Update(2.0f);
    ASSERT_EQ(pkBar->GetCount(), 4u);
    ASSERT_FALSE(pkBar->IsOverflowShown());

    d3d9test::RgbaImage kImage;
    DrawTestSupport::DrawWindowsOnBlack(m_spRenderer, kImage);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(kImage.Width, kScreenWidth);
    ASSERT_EQ(kImage.Height, kScreenHeight);

    // Each icon fills its cell 2 pixels in from the cell's edges; the counted state's grey
    // shows along its top, above the count text.
    for (std::uint32_t uiSlot = 0; uiSlot < 4; uiSlot++) {
        SCOPED_TRACE(uiSlot);
        const std::uint8_t* pucExpected = uiSlot < 3 ? kCellColours[uiSlot] : kCountGrey;
        const std::int32_t iIconX = kBarX + 22 + 20 * static_cast<std::int32_t>(uiSlot);
        const std::uint8_t* pucPixel =
            kImage.At(static_cast<UINT>(iIconX + 8), static_cast<UINT>(kBarY + 2 + 1));
        for (int c = 0; c < 3; c++) {
            EXPECT_NEAR(pucPixel[c], pucExpected[c], 3) << "channel " << c;
        }
    }
    // Right of the filled cells the empty ones are not drawn: the teal shows.
    const std::uint8_t* pucEmpty = kImage.At(kBarX + 22 + 20 * 4 + 8, kBarY + 10);
    EXPECT_NEAR(pucEmpty[0], 48, 2);
    EXPECT_NEAR(pucEmpty[1], 112, 2);
    EXPECT_NEAR(pucEmpty[2], 104, 2);

    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "buff_bar"));
}

} // namespace
