// The character status window drawn by the window manager through the Direct3D 9 renderer on
// the headless device, on the interface data the writer makes ("Game\ChrStatus.nif", the sample
// display texts) and the box font: a level-17 character with experience past a million, stats
// above and below their base with spent points, a range and single combat values, two reload
// items showing the lowering buttons. Compared with the reviewed picture
// tests/reference/char_status.png (ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "client/characters/CurrentCharRecord.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/DrawTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/windows/status/CharInfoWin.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/system/LittleEndian.h"
#include "tools/sampledata/SampleItems.h"

namespace {

// The renderer, the window manager's screen and the teal background all take these two values, so
// the picture is covered edge to edge. A new size also changes the image that is compared with the
// reference.
constexpr UINT kScreenWidth = 480;
constexpr UINT kScreenHeight = 512;

class CharInfoWinPicture : public HeadlessRendererTest {
protected:
    // The window manager goes down first, while the inventory, player data and layout objects its
    // windows may use are still in place. After that the process-wide state is put back, since the
    // singletons and global holders outlive this fixture.
    void TearDown() override {
        KtWindowManager::GetInstance().Shutdown();
        g_kInventory.ClearAll();
        PlayerData::Get().Reset();
        // The slot was filled from kData, a local of the test body that has already gone out of
        // scope here, so no pointer to its font stays behind.
        GetFontState().aspFonts[CharInfoWin::kFontSlot] = nullptr;
        SetWinAccess(m_pkAccessBefore);
        SetLayoutFactory(m_pkFactoryBefore);
        for (const TableId eId :
             {TableId::ItemInfo, TableId::ItemViewInfo, TableId::ClassName, TableId::TextData2}) {
            GetDataTableHolderInfo(eId).releaseInstance();
        }
        HeadlessRendererTest::TearDown();
    }

    // SetPlayer
    //   The sample character: name, level 17, 1,234,567 of 3,000,000 experience points into the
    //   level, HP, SP, honour, spent points and the stats.
    static void SetPlayer() {
        // Both buffers start zeroed, so a field not written below reads as 0, and the seven copied
        // letters of the name are followed by a terminator.
        PlayerData& kPlayer = PlayerData::Get();
        std::uint8_t aucRecord[CurrentCharRecord::kSize] = {};
        std::memcpy(aucRecord + CurrentCharRecord::kNameOffset, "Heroine", 7);
        aucRecord[CurrentCharRecord::kLevelOffset] = 17;
        // Experience is stored as a running total: 3,234,567 here. The block below puts the
        // level's start at 2,000,000 and the next level at 5,000,000, so the window shows
        // 1,234,567 of 3,000,000.
        LittleEndian::StoreU64(aucRecord + CurrentCharRecord::kExpOffset, 2000000 + 1234567);
        LittleEndian::StoreU32(aucRecord + CurrentCharRecord::kHPOffset, 750);
        LittleEndian::StoreU32(aucRecord + CurrentCharRecord::kSPOffset, 120);
        LittleEndian::StoreU32(aucRecord + CurrentCharRecord::kPointsOffset, 4321);
        aucRecord[CurrentCharRecord::kStatPointsOffset] = 3;     // Strength
        aucRecord[CurrentCharRecord::kStatPointsOffset + 2] = 2; // Dexterity
        kPlayer.SetCurrentRecord(aucRecord);
        kPlayer.SetClass(1);

        std::uint8_t aucBlock[238] = {};
        LittleEndian::StoreU64(aucBlock + 2, 2000000);
        LittleEndian::StoreU64(aucBlock + 10, 5000000);
        // Each row is {base, current}, by record index. Rows 6 and 7 are the weapon's minimum and
        // maximum (45 and 55 now), rows 11 and 12 those of the magic attack (35 and 44). Strength
        // at 23 over 20 and Constitution equal at 18 give different colours.
        const std::int32_t aiStats[14][2] = {
            {20, 23}, {18, 18}, {15, 13}, {12, 12}, {0, 0},   {10, 10}, {40, 45},
            {50, 55}, {30, 30}, {25, 27}, {22, 20}, {35, 35}, {44, 44}, {16, 19},
        };
        for (std::uint32_t ui = 0; ui < 14; ui++) {
            // A pair takes eight bytes from offset 18, base first: row 13 has its base at 122 and
            // its current value at 126, well before the maximum HP at 146.
            LittleEndian::StoreU32(aucBlock + 18 + ui * 8,
                                   static_cast<std::uint32_t>(aiStats[ui][0]));
            LittleEndian::StoreU32(aucBlock + 22 + ui * 8,
                                   static_cast<std::uint32_t>(aiStats[ui][1]));
        }
        LittleEndian::StoreU32(aucBlock + 146, 1000);
        LittleEndian::StoreU32(aucBlock + 150, 200);
        kPlayer.SetStatBlock(aucBlock);
        kPlayer.SetFreeStatPoints(5);
        kPlayer.SetKillPoints(27);
    }

    // The factory is a member and not a local because the global layout factory points at it until
    // TearDown restores the previous one.
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkFactoryBefore = nullptr;
    KtWinAccess* m_pkAccessBefore = nullptr;
};

TEST_F(CharInfoWinPicture, AFilledStatusWindowMatchesItsReviewedPicture) {
    MakeRenderer(kScreenWidth, kScreenHeight);
    MsgBoxDataScope kData;
    ASSERT_TRUE(kData.IsReady());
    GetFontState().aspFonts[CharInfoWin::kFontSlot] = static_cast<KtSlotFont*>(kData.Font());
    m_pkFactoryBefore = SetLayoutFactory(&m_kFactory);
    m_pkAccessBefore = SetWinAccess(&KtUiWinAccess::Instance());
    for (const TableId eId :
         {TableId::ItemInfo, TableId::ItemViewInfo, TableId::ClassName, TableId::TextData2}) {
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        ASSERT_TRUE(kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName)));
    }
    SetPlayer();
    // Two stat-reload items in the bag show the lowering buttons.
    Item* pkReload = Item::CreateById(kSampleStatReloadItemId);
    ASSERT_NE(pkReload, nullptr);
    pkReload->SetCount(2);
    g_kInventory.SetItem(Inventory::kTypeBag, pkReload, 4);
    // The test gives up its own reference once the bag has the item; pkReload is not used after
    // this line.
    pkReload->DecRefCount();

    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    KtSetScreenSize(kScreenWidth, kScreenHeight);
    KtWin* pkBackground = DrawTestSupport::MakeTealBackground(kScreenWidth, kScreenHeight);
    ASSERT_NE(pkBackground, nullptr);
    ASSERT_TRUE(kManager.ShowWindowAtBack(pkBackground));
    CharInfoWin* pkWin = CreateCharInfoWin(nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->SetPosition(90, 50);
    ASSERT_TRUE(kManager.ShowWindow(pkWin));
    PublishFrameTime(1.0f);
    // The test never calls Refresh itself: this update of the shown window fills the texts from
    // the player's data, so it has to come before the text check and the drawing.
    kManager.Update(1.0f);
    // 1,234,567 of 3,000,000 is 41.15 %, shown as 41. Checking the text first tells wrong data
    // from wrong drawing when the picture differs.
    EXPECT_STREQ(pkWin->GetValueText(CharInfoWin::VALUE_EXP)->GetText(), "1.23M/3.00M   41%");

    d3d9test::RgbaImage kImage;
    DrawTestSupport::DrawWindowsOnBlack(m_spRenderer, kImage);
    // A fatal assertion inside a helper only leaves that helper, so the test has to stop here
    // itself before it compares an image that was not filled.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "char_status"));
}

} // namespace
