// A set item's tooltip drawn by the window manager through the Direct3D 9 renderer on the
// headless device, on the interface data the writer makes ("Game\\Money.nif") and the box font,
// in a dark frame box of the test's own: the panel fitted to the lines, the ring's name in set
// blue, the sections' one-space lines, the set's name in set blue, its heading, the worn ring in
// yellow and the amulet in white, and the two-piece effect in white (one piece worn).
// Compared with the reviewed picture tests/reference/tooltip_set_item.png
// (ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/DrawTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/ImageFileWriter.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr UINT kScreenWidth = 160;
constexpr UINT kScreenHeight = 320;
constexpr std::int32_t kBorder = 7;

constexpr std::uint16_t kRing = 10;
constexpr std::uint16_t kAmulet = 11;
constexpr std::uint32_t kHeadingText = 3680845622u;
constexpr std::uint32_t kPiecesText = 3674465075u;

void Put32(std::vector<std::uint8_t>& kRow, std::uint32_t uiOffset, std::uint32_t uiValue) {
    for (std::uint32_t i = 0; i < 4; i++) {
        kRow[uiOffset + i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
    }
}

void PutText(std::vector<std::uint8_t>& kRow, std::size_t uiOffset, const std::string& kText) {
    std::copy(kText.begin(), kText.end(), kRow.begin() + static_cast<std::ptrdiff_t>(uiOffset));
}

// A piece of the ring set: no class line, no requirement, no statistics.
std::vector<std::uint8_t> SetPiece(std::uint16_t usId, const std::string& kName) {
    std::vector<std::uint8_t> kRow(ItemInfoField::SetName + ItemInfoField::SetNameWidth, 0);
    kRow[0] = static_cast<std::uint8_t>(usId);
    PutText(kRow, ItemInfoField::IndexName, kName);
    PutText(kRow, ItemInfoField::Name, kName);
    Put32(kRow, ItemInfoField::ClassFree, 1);
    kRow[ItemInfoField::UseSkill] = '-';
    PutText(kRow, ItemInfoField::SetName, "RingSet");
    return kRow;
}

// DarkBox
//   A 32 x 32 frame box: a grey edge 7 pixels wide around a dark blue inside, so that the
//   white lines show on it.
std::string DarkBox() {
    DdsWriteOptions kOptions = Argb32DdsOptions(32, 32);
    for (std::uint32_t uiY = 0; uiY < 32; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 32; uiX++) {
            const bool bEdge = uiX < 7 || uiY < 7 || uiX >= 25 || uiY >= 25;
            kOptions.data.insert(kOptions.data.end(),
                                 {static_cast<std::uint8_t>(bEdge ? 128 : 64),
                                  static_cast<std::uint8_t>(bEdge ? 128 : 24),
                                  static_cast<std::uint8_t>(bEdge ? 128 : 16), 0xFF});
        }
    }
    return WriteDds(kOptions);
}

std::vector<std::uint8_t> ViewRow(std::uint16_t usId) {
    std::vector<std::uint8_t> kRow(536, 0);
    kRow[0] = static_cast<std::uint8_t>(usId);
    kRow[2] = 'V';
    kRow[278] = '-';
    return kRow;
}

std::vector<std::uint8_t> TextRow(std::uint32_t uiId, const std::string& kText) {
    std::vector<std::uint8_t> kRow(68, 0);
    Put32(kRow, 0, uiId);
    PutText(kRow, 4, "None");
    PutText(kRow, 36, "None");
    kRow.insert(kRow.end(), kText.begin(), kText.end());
    kRow.push_back(0);
    return kRow;
}

class ItemToolTipPicture : public HeadlessRendererTest {
protected:
    void TearDown() override {
        KtWindowManager::GetInstance().Shutdown();
        g_kInventory.ClearEquip();
        m_spRing = nullptr;
        GetFontState().aspFonts[ItemToolTipWin::kAmountFontSlot] = nullptr;
        for (const TableId eId : {TableId::ItemInfo, TableId::ItemViewInfo, TableId::SetItem,
                                  TableId::SetItemView, TableId::SetItemEffect}) {
            GetDataTableHolderInfo(eId).releaseInstance();
        }
        HeadlessRendererTest::TearDown();
    }

    void Load(const MsgBoxDataScope& kData, TableId eId,
              const std::vector<std::vector<std::uint8_t>>& kRows) {
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        TableWriter kWriter(kInfo.facts->version);
        for (const std::vector<std::uint8_t>& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = kData.Folder().PathOf(std::string("t-") + kInfo.facts->fileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(kInfo.load(kPath.c_str()));
    }

    NiRefPtr<Item> m_spRing;
};

TEST_F(ItemToolTipPicture, ASetItemsTooltipMatchesItsReviewedPicture) {
    MakeRenderer(kScreenWidth, kScreenHeight);
    MsgBoxDataScope kData;
    ASSERT_TRUE(kData.IsReady());
    GetFontState().aspFonts[ItemToolTipWin::kAmountFontSlot] =
        static_cast<KtSlotFont*>(kData.Font());
    Load(kData, TableId::ItemInfo, {SetPiece(kRing, "Ring"), SetPiece(kAmulet, "Amulet")});
    Load(kData, TableId::ItemViewInfo, {ViewRow(kRing), ViewRow(kAmulet)});
    std::vector<std::uint8_t> kView(64, 0);
    PutText(kView, 0, "RingSet");
    PutText(kView, 32, "Rings");
    Load(kData, TableId::SetItemView, {kView});
    std::vector<std::uint8_t> kPiece(65, 0);
    PutText(kPiece, 0, "RingSet");
    kPiece[32] = 2;
    PutText(kPiece, 33, "RingLuck");
    Load(kData, TableId::SetItem, {kPiece});
    std::vector<std::uint8_t> kEffect(64, 0);
    PutText(kEffect, 0, "RingLuck");
    PutText(kEffect, 32, "Luck");
    Load(kData, TableId::SetItemEffect, {kEffect});
    Load(kData, TableId::TextData2, {TextRow(kHeadingText, "Set"), TextRow(kPiecesText, "%d")});
    ASSERT_FALSE(HasFatalFailure());

    ItemRecord kRecord;
    kRecord.m_usItemId = kRing;
    m_spRing = Item::CreateFromRecord(kRecord);
    ASSERT_NE(m_spRing, nullptr);
    m_spRing->DecRefCount(); // the factory's reference; the pointer keeps its own
    g_kInventory.SetEquipItem(m_spRing, 0);

    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    KtWin* pkBackground = DrawTestSupport::MakeTealBackground(kScreenWidth, kScreenHeight);
    ASSERT_NE(pkBackground, nullptr);
    ASSERT_TRUE(kManager.ShowWindowAtBack(pkBackground));
    ASSERT_TRUE(kData.Folder().WriteFile("DarkBox.dds", DarkBox()));
    NiSourceTexturePtr spBox = CreateTextureFromFile(kData.Folder().PathOf("DarkBox.dds").c_str());
    ASSERT_NE(spBox, nullptr);
    ItemToolTipWin* pkTip = ItemToolTipWin::CreateItemToolTipWin(spBox, kBorder, kBorder);
    ASSERT_NE(pkTip, nullptr);
    pkTip->SetItem(m_spRing);
    pkTip->UpdateToolTipLayout();
    EXPECT_STREQ(pkTip->GetLineText(0), "Ring");
    pkTip->SetPosition(8, 8);
    ASSERT_TRUE(kManager.ShowWindow(pkTip));
    PublishFrameTime(1.0f);
    kManager.Update(1.0f);

    d3d9test::RgbaImage kImage;
    DrawTestSupport::DrawWindowsOnBlack(m_spRenderer, kImage);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "tooltip_set_item"));
}

} // namespace
