// The item tooltip on the interface data the writer makes (the frame box skin, "Game\Money.nif"
// and the box font, 16 high with 8-pixel letters): what Create builds and every cause that
// makes it fail, the refills and the price rows, the sizing to the text and the placement the
// library's ShowToolTip gives it, the shared instance the item hooks reach, and the price and
// shop lines on a recording line store.

#include "client/windows/status/ItemToolTipWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/Item.h"
#include "client/characters/PlayerData.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/KtSlotFont.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/ItemWinHooks.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/tests/ToolTipLinesTestSupport.h"
#include "client/windows/travel/SkillTables.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "client/world/WorldGameHooks.h"
#include "engine/core/object/NiRefPtr.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/MoneyLayout.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

using tooltiptest::PriceCall;
using tooltiptest::RecordingLines;

// The box font's metrics: 16-pixel lines, 8-pixel letters and digits, 4-pixel blanks.
constexpr std::int32_t kLineHeight = 16;
// Expected text widths in the tests are worked out from these: "Offer of 4" has eight letters and
// digits and two blanks, so it measures 8 * 8 + 2 * 4 = 72 pixels.
constexpr std::int32_t kLetter = 8;
constexpr std::int32_t kBlank = 4;
// Passed to the tooltip as both its border width and its border height, so expected x and y
// positions start from the same 7 pixels.
constexpr std::int32_t kBorder = 7;

// The display texts of the price and shop lines, made simple for the tests.
constexpr std::uint32_t kStoreLabel = 814326164u;
// The ids must match what the tooltip code looks up, while the texts behind them are free. The
// rows SetUp loads give short texts with known widths.
constexpr std::uint32_t kOfferLabel = 2560818430u;
constexpr std::uint32_t kTotalLabel = 2662508792u;
constexpr std::uint32_t kPointLabel = 3572052522u;
constexpr std::uint32_t kNamedLabel = 2611910376u;
// The names ending in 2 belong to the second text table. SetUp loads these three into TextData2,
// and a row placed in TextData would not stand for them.
constexpr std::uint32_t kGuildLabel2 = 1330064687u;
constexpr std::uint32_t kCoinCountLabel2 = 2056820958u;
constexpr std::uint32_t kCoinUnit2 = 3613277246u;

// The item rows of the tests.
constexpr std::uint16_t kPotion = 1; // class 0: the count is record byte 2
// With this class the offered price counts one piece whatever the record bytes hold, so a unit
// price of 5000 also gives a total of 5000.
constexpr std::uint16_t kBox = 2;    // class 23: priced for one piece
constexpr std::uint16_t kNoView = 3; // an ItemInfo row without an ItemViewInfo row
// Its row is 2 + 32 + 100 = 134 bytes long. It does have a view row, so a refill that writes
// nothing for it is stopped by the length of the item row.
constexpr std::uint16_t kShort = 4;  // a row that ends before its prices

// The prices of one ItemInfo row.
struct ItemPrices {
    // The stack size is the count a shop entry is priced for. It defaults to 1, so a row that sets
    // no stack still has a count to multiply by, while a price left at 0 stands for "not sold for
    // this currency".
    std::uint32_t m_uiStack = 1;
    std::uint32_t m_uiBuy = 0;
    std::uint32_t m_uiSell = 0;
    std::uint32_t m_uiPoint = 0;
    std::uint32_t m_uiGuild = 0;
    std::uint32_t m_uiCoin = 0;
};

// Put32
//   A little-endian u32 at the offset of the row bytes.
void Put32(std::vector<std::uint8_t>& kRow, std::uint32_t uiOffset, std::uint32_t uiValue) {
    // Writes the lowest byte first, whatever the byte order of the machine. For 1002003, which is
    // 0x000F4A13, the bytes become 13 4A 0F 00. The row must already reach uiOffset + 4, since
    // nothing here grows it or checks the range.
    for (std::uint32_t i = 0; i < 4; i++) {
        kRow[uiOffset + i] = static_cast<std::uint8_t>(uiValue >> (8 * i));
    }
}

// ItemInfoRow
//   An ItemInfo row of the id, class and prices: every field through the set name, "-" for
//   the skill and the set.
TableRecord ItemInfoRow(std::uint16_t usId, std::uint32_t uiClass, const ItemPrices& kPrices) {
    // The row is sized to end right after the set name and filled with zeros, so a field not set
    // below reads as 0 and the copied names end at a zero byte.
    std::vector<std::uint8_t> kRow(ItemInfoField::SetName + ItemInfoField::SetNameWidth, 0);
    kRow[0] = static_cast<std::uint8_t>(usId);
    kRow[1] = static_cast<std::uint8_t>(usId >> 8);
    // The id is part of the name, which lets a test recognise the item by its first line ("Item1"
    // for kPotion) and lets a skill be matched to it by the same name.
    const std::string kName = "Item" + std::to_string(usId);
    std::copy(kName.begin(), kName.end(), kRow.begin() + ItemInfoField::IndexName);
    std::copy(kName.begin(), kName.end(), kRow.begin() + ItemInfoField::Name);
    Put32(kRow, ItemInfoField::ItemClass, uiClass);
    Put32(kRow, ItemInfoField::StackSize, kPrices.m_uiStack);
    Put32(kRow, ItemInfoField::BuyPrice, kPrices.m_uiBuy);
    Put32(kRow, ItemInfoField::SellPrice, kPrices.m_uiSell);
    Put32(kRow, ItemInfoField::PointPrice, kPrices.m_uiPoint);
    Put32(kRow, ItemInfoField::GuildPrice, kPrices.m_uiGuild);
    Put32(kRow, ItemInfoField::CoinPrice, kPrices.m_uiCoin);
    // A lone "-" marks the text as absent. An empty field would be a different value from the one
    // the tests mean here.
    kRow[ItemInfoField::UseSkill] = '-';
    kRow[ItemInfoField::SetName] = '-';
    TableRecord kRecord;
    kRecord.Bytes(kRow.data(), kRow.size());
    return kRecord;
}

// ItemViewRow
//   An ItemViewInfo row of the id: index name and no description.
TableRecord ItemViewRow(std::uint16_t usId) {
    // Offset 278 must lie inside the row, so the 300 bytes leave room for the "-" there and for
    // the zero that ends it.
    std::vector<std::uint8_t> kRow(300, 0);
    kRow[0] = static_cast<std::uint8_t>(usId);
    kRow[1] = static_cast<std::uint8_t>(usId >> 8);
    kRow[2] = 'V';
    kRow[278] = '-';
    TableRecord kRecord;
    kRecord.Bytes(kRow.data(), kRow.size());
    return kRecord;
}

// ShortRow
//   The ItemInfo row of kShort, ending before the prices.
TableRecord ShortRow() {
    TableRecord kRecord;
    // A u16 id, a 32-byte name and 100 zero bytes. Lengthening the zeros until the row reaches the
    // price fields would turn the short-row cases into ordinary ones.
    kRecord.U16(kShort).Text("Short", 32).Zeros(100);
    return kRecord;
}

// TextRow
//   A row of either text table (no voice, no sound).
TableRecord TextRow(std::uint32_t uiId, const std::string& kText) {
    TableRecord kRecord;
    // The width is the text's length plus one, which leaves room for its ending zero. "Total"
    // therefore takes 6 bytes.
    kRecord.U32(uiId).Text("None", 32).Text("None", 32).Text(kText, kText.size() + 1);
    return kRecord;
}

// ColorOf
//   A text window's colour as four bytes.
ToolTipColor ColorOf(const KtWinText* pkText) {
    float afColor[3] = {0.0f, 0.0f, 0.0f};
    pkText->GetTextNode()->GetColor(afColor[0], afColor[1], afColor[2]);
    // Rounds instead of cutting off, because a byte divided by 255 and multiplied again can land
    // just below the whole number, and a cut would then give a colour one step too dark.
    auto Byte = [](float f) { return static_cast<std::uint8_t>(std::lround(f * 255.0f)); };
    // The red, green and blue come from the text node, the alpha from the window. The cast is
    // needed because GetAlpha is called here through a const pointer; the window is not changed by
    // the test.
    return {Byte(afColor[0]), Byte(afColor[1]), Byte(afColor[2]),
            Byte(const_cast<KtWinText*>(pkText)->GetAlpha())};
}

// FindLine
//   The index of the first recorded line with the text; -1 when none has it.
std::int32_t FindLine(const RecordingLines& kLines, const std::string& kText) {
    // Compares whole texts, so "Points: 200" is not found by "Points". Tests rely on the -1 to
    // prove that a line is absent.
    for (std::int32_t i = 0; i < ItemToolTipLines::kLineCount; i++) {
        if (kLines.m_akLines[static_cast<std::size_t>(i)].m_kText == kText) {
            return i;
        }
    }
    return -1;
}

// The world's game hooks with the player's guild, or without one.
class GuildHooks : public WorldGameHooks {
public:
    // Fills the view anew on each call from m_kPoints and returns the address of a member, so the
    // result is valid only as long as this hooks object and changes with the next call. A null
    // result stands for a player without a guild.
    const GuildDataView* GetMyGuildData() override {
        if (!m_kPoints) {
            return nullptr;
        }
        m_kGuild.uiGuildId = 1;
        m_kGuild.uiPoints = *m_kPoints;
        return &m_kGuild;
    }

    // Empty means no guild at all, which differs from a guild with 0 points.
    std::optional<std::uint32_t> m_kPoints;
    GuildDataView m_kGuild;
};

// The base class supplies the window manager, and this class adds the font, the interface files
// and the data tables the tooltip reads. SetUp and TearDown run in opposite orders, because
// windows use fonts and tables, and both of those rest on the data scope.
class ItemToolTipWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        // Fixes the halves of the screen for the placement test: a slot at x 100 lies left of the
        // middle at 512, one at x 800 right of it.
        KtSetScreenSize(1024, 768);
        m_kData.emplace();
        // A fatal check, since the font taken from the scope on the next lines and the tables
        // written into its folder need it to be ready.
        ASSERT_TRUE(m_kData->IsReady());
        // The amounts show the box font too.
        GetFontState().aspFonts[ItemToolTipWin::kAmountFontSlot] =
            static_cast<KtSlotFont*>(m_kData->Font());
        // LoadRows uses fatal checks of its own, but these leave only the helper. A table that
        // fails to load is reported there and SetUp still goes on with the next one.
        LoadRows(TableId::TextData,
                 {TextRow(kStoreLabel, "Each of %d"), TextRow(kOfferLabel, "Offer of %d"),
                  TextRow(kTotalLabel, "Total"), TextRow(kPointLabel, "Points"),
                  TextRow(kNamedLabel, "Fame")});
        LoadRows(TableId::TextData2,
                 {TextRow(kGuildLabel2, "Guild %d"), TextRow(kCoinCountLabel2, "%d pcs"),
                  TextRow(kCoinUnit2, "coins")});
        ItemPrices kPotionPrices;
        kPotionPrices.m_uiStack = 5;
        // Chosen so that each unit differs: 1 gold, 2 silver and 3 copper. A swapped or dropped
        // unit then shows up as a wrong digit.
        kPotionPrices.m_uiBuy = 1002003;
        kPotionPrices.m_uiSell = 250;
        ItemPrices kBoxPrices;
        // The stack stays at 1 and the buy price at 0, as the box is used with prices handed in by
        // the test.
        kBoxPrices.m_uiSell = 40;
        LoadRows(TableId::ItemInfo,
                 {ItemInfoRow(kPotion, 0, kPotionPrices), ItemInfoRow(kBox, 23, kBoxPrices),
                  ItemInfoRow(kNoView, 0, ItemPrices{}), ShortRow()});
        // kNoView is left out on purpose. It is the item whose information row exists while its
        // view row does not.
        LoadRows(TableId::ItemViewInfo,
                 {ItemViewRow(kPotion), ItemViewRow(kBox), ItemViewRow(kShort)});
        g_kPlayerData.SetMoney(0);
    }

    void TearDown() override {
        // The windows go before the fonts and the data they use.
        Manager().Shutdown();
        // Tests may install hooks that outlive them, so both sets are removed here for whichever
        // test runs next.
        SetItemWinHooks(nullptr);
        SetStatusWinHooks(nullptr);
        // Money, coins and points sit in the global player data, not in the fixture. Left as they
        // were, they would change the red or white of price lines in a later test.
        g_kPlayerData.SetMoney(0);
        g_kPlayerData.SetGambleCoins(0);
        g_kPlayerData.SetPoints(0);
        GetFontState().aspFonts[ItemToolTipWin::kAmountFontSlot] = nullptr;
        // The holders are released while the folder their files were loaded from still exists;
        // only then does the next line end the data scope.
        ReleaseAllDataTableHolders();
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // LoadRows
    //   A table of the records loaded into the holder.
    void LoadRows(TableId eId, const std::vector<TableRecord>& kRows) {
        // The holder's own description gives the version, the file name and the load function, so
        // the file is written the way its loader expects. Calling this again for the same table
        // rewrites the same file and loads it anew, so a test must repeat the rows it still needs.
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        TableWriter kWriter(kInfo.facts->version);
        for (const TableRecord& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecord(kRow));
        }
        const std::string kPath = m_kData->Folder().PathOf(kInfo.facts->fileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(kInfo.load(kPath.c_str())) << kInfo.facts->fileName;
    }

    // Make
    //   The tooltip on the frame box skin with 7-pixel borders, as the game makes it.
    static ItemToolTipWin* Make() {
        // Returns the existing tooltip when there is one, because creation goes through the shared
        // instance. A test that needs a fresh window must destroy the old one first.
        return ItemToolTipWin::CreateItemToolTipWin(GetSlotTexture(kFrameBoxTexture.slot), kBorder,
                                                    kBorder);
    }

    // MakeItem
    //   An item of the id, record byte 2 (the count of class 0) as given.
    static NiRefPtr<Item> MakeItem(std::uint16_t usId, std::uint8_t ucByte2 = 1) {
        ItemRecord kRecord;
        kRecord.m_usItemId = usId;
        // The id takes the first two bytes of the record, so index 0 of the data is record byte 2.
        // For a class 0 item this is the count: MakeItem(kPotion, 4) gives GetCount() == 4.
        kRecord.m_aucData[0] = ucByte2;
        NiRefPtr<Item> spItem = Item::CreateFromRecord(kRecord);
        if (spItem != nullptr) {
            // The factory returns the item with one reference and the smart pointer adds a second.
            // Dropping the first leaves a count of 1, which the hook test checks to show that the
            // tooltip holds no item; without it the item would also leak.
            spItem->DecRefCount(); // the factory's reference; the pointer keeps its own
        }
        return spItem;
    }

    // MoneyPath
    //   The money layout's file in the client folder.
    std::string MoneyPath() const { return m_kData->Folder().PathOf("ResMenu/Game/Money.nif"); }

    // Shown
    //   The units of a price row shown, as (unit, text) in unit order.
    static std::vector<std::pair<std::int32_t, std::string>> Shown(const ItemToolTipWin* pkWin,
                                                                   std::int32_t iRow) {
        // Collects in unit order from gem to copper, which is also the order on screen from left
        // to right. The result can be compared with a plain list, and hidden units leave no entry.
        std::vector<std::pair<std::int32_t, std::string>> kShown;
        for (std::int32_t iUnit = 0; iUnit < ItemToolTipWin::MONEY_UNIT_COUNT; iUnit++) {
            const KtWinImage* pkIcon = pkWin->GetPriceIcon(iRow, iUnit);
            const KtWinLabel* pkAmount = pkWin->GetPriceAmount(iRow, iUnit);
            // An amount and its icon must be shown or hidden together, so each use of this helper
            // checks the pair as well as the texts.
            EXPECT_EQ(pkIcon->IsShow(), pkAmount->IsShow()) << iRow << " " << iUnit;
            if (pkIcon->IsShow()) {
                const char* pcText = pkAmount->GetText();
                // A label without text may return null, which must not reach the string
                // constructor; it counts as empty here.
                kShown.emplace_back(iUnit, pcText != nullptr ? pcText : "");
            }
        }
        return kShown;
    }

    // ExpectEmpty
    //   50 empty white lines and both price rows hidden.
    static void ExpectEmpty(const ItemToolTipWin* pkWin) {
        // Reads the colour as well as the text, because a refill that cleared the words but left a
        // line red would carry that red into a later text.
        for (std::int32_t i = 0; i < ItemToolTipLines::kLineCount; i++) {
            EXPECT_STREQ(pkWin->GetLineText(i), "") << i;
            EXPECT_EQ(ColorOf(pkWin->GetLine(i)), kToolTipWhite) << i;
        }
        EXPECT_TRUE(Shown(pkWin, 1).empty());
        EXPECT_TRUE(Shown(pkWin, 2).empty());
    }

    // Optional, so that the scope can be built after the base class has set up its window manager
    // and ended before that is torn down.
    std::optional<MsgBoxDataScope> m_kData;
};

} // namespace

// Checks a window that has been made but not refilled. With the 7-pixel borders the panel starts
// at 14 + 142 = 156 wide and 16 + 14 = 30 high, before any sizing to a text.
TEST_F(ItemToolTipWinTest, CreateBuildsFiftyLinesAndTwoHiddenPriceRows) {
    ItemToolTipWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(Manager().IsWindowAlive(pkWin));
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_EQ(pkWin->GetParentWin(), nullptr);
    EXPECT_EQ(pkWin->GetBorderWidth(), static_cast<std::uint32_t>(kBorder));
    EXPECT_EQ(pkWin->GetBorderHeight(), static_cast<std::uint32_t>(kBorder));
    EXPECT_EQ(pkWin->GetLineHeight(), kLineHeight);
    EXPECT_EQ(pkWin->GetPanelWidth(), static_cast<std::uint32_t>(2 * kBorder + 142));
    EXPECT_EQ(pkWin->GetPanelHeight(), static_cast<std::uint32_t>(kLineHeight + 2 * kBorder));
    EXPECT_EQ(pkWin->GetPriceRowStart(), 0);
    EXPECT_EQ(pkWin->GetTotalRowStart(), 0);
    EXPECT_EQ(pkWin->GetLineFont(), m_kData->Font());

    // The lines: 2 pixels apart below a 2-pixel gap, 256 wide, and never taking input.
    for (std::int32_t i = 0; i < ItemToolTipLines::kLineCount; i++) {
        SCOPED_TRACE(i);
        const KtWinText* pkLine = pkWin->GetLine(i);
        ASSERT_NE(pkLine, nullptr);
        EXPECT_EQ(pkLine->GetParentWin(), pkWin);
        EXPECT_EQ(pkLine->GetX(), kBorder);
        EXPECT_EQ(pkLine->GetY(), (kLineHeight + 2) * i + kBorder + 2);
        EXPECT_EQ(pkLine->GetWidth(), 256u);
        EXPECT_EQ(pkLine->GetHeight(), static_cast<std::uint32_t>(kLineHeight + 4));
        // A line that took input would catch the mouse in place of whatever lies below the
        // tooltip.
        EXPECT_FALSE(pkLine->IsEnable());
        EXPECT_EQ(pkLine->GetFont(), m_kData->Font());
    }
    // One step outside either end of 0 to 49 gives null instead of a neighbour's memory.
    EXPECT_EQ(pkWin->GetLine(-1), nullptr);
    EXPECT_EQ(pkWin->GetLine(50), nullptr);

    // The icons take the layout's size; the icon size is the gem's.
    EXPECT_EQ(pkWin->GetIconWidth(), kMoneyIconWidth);
    EXPECT_EQ(pkWin->GetIconHeight(), kMoneyIconHeight);
    for (std::int32_t iRow : {1, 2}) {
        for (std::int32_t iUnit = 0; iUnit < ItemToolTipWin::MONEY_UNIT_COUNT; iUnit++) {
            SCOPED_TRACE(testing::Message() << iRow << " " << iUnit);
            const KtWinImage* pkIcon = pkWin->GetPriceIcon(iRow, iUnit);
            const KtWinLabel* pkAmount = pkWin->GetPriceAmount(iRow, iUnit);
            ASSERT_NE(pkIcon, nullptr);
            ASSERT_NE(pkAmount, nullptr);
            EXPECT_EQ(pkIcon->GetParentWin(), pkWin);
            EXPECT_EQ(pkAmount->GetParentWin(), pkWin);
            EXPECT_EQ(pkIcon->GetWidth(), static_cast<std::uint32_t>(kMoneyIconWidth));
            EXPECT_EQ(pkIcon->GetHeight(), static_cast<std::uint32_t>(kMoneyIconHeight));
            EXPECT_FALSE(pkIcon->IsShow());
            EXPECT_FALSE(pkAmount->IsShow());
        }
    }
    // The two rows must own separate controls, or showing the total would overwrite the unit
    // price.
    EXPECT_NE(pkWin->GetPriceIcon(1, 0), pkWin->GetPriceIcon(2, 0));
    // Price rows are numbered from 1, so 3 is the first number past the end. Units are numbered
    // from 0 to 3, which makes 4 the first bad one on the next line.
    EXPECT_EQ(pkWin->GetPriceIcon(3, 0), nullptr);
    EXPECT_EQ(pkWin->GetPriceAmount(1, 4), nullptr);
}

// Takes away one needed part at a time. Creation must return null and also clean up what it had
// built up to that point, whichever part was the missing one.
TEST_F(ItemToolTipWinTest, CreateFailsForEachMissingPartLeavingNothing) {
    struct Case {
        const char* pcCause;
        bool bTexture;
        bool bFont;
        const char* pcMissingNode; // "" keeps every node; null removes the layout
    };
    const Case akCases[] = {
        {"no frame texture", false, true, ""},
        {"no font slot 0", true, false, ""},
        {"no money layout", true, true, nullptr},
        {"no gem icon", true, true, "MyGemBtn"},
        {"no gold icon", true, true, "MyGoldBtn"},
        {"no silver icon", true, true, "MySilverBtn"},
        {"no copper icon", true, true, "MyCopperBtn"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCause);
        std::string kError;
        // Writes the whole layout again for each case, because the case before may have removed
        // the file or one of its nodes.
        ASSERT_TRUE(WriteMoneyLayout(m_kData->Folder().Path(), kError)) << kError;
        if (kCase.pcMissingNode == nullptr) {
            ASSERT_EQ(std::remove(MoneyPath().c_str()), 0);
        } else if (kCase.pcMissingNode[0] != '\0') {
            ASSERT_TRUE(ImageSetTestSupport::WriteLayoutWithout(MoneyPath(), kMoneyNodes,
                                                                kCase.pcMissingNode));
        }
        // To leave slot 0 without a font the test clears both the slot and the factory, so that no
        // font can be made in its place. The old factory and the fallback flag are kept and put
        // back after the call, so the later cases start from the same font state.
        KtSlotFontFactory pfnFactory = nullptr;
        const bool bFallback = GetFontState().bFallback;
        if (!kCase.bFont) {
            GetFontState().aspFonts[0] = nullptr;
            pfnFactory = SetSlotFontFactory(nullptr);
        }
        ItemToolTipWin* pkWin = ItemToolTipWin::CreateItemToolTipWin(
            kCase.bTexture ? GetSlotTexture(kFrameBoxTexture.slot) : nullptr, kBorder, kBorder);
        // The font state is restored before the results are checked, and again only for the case
        // that changed it.
        if (!kCase.bFont) {
            SetSlotFontFactory(pfnFactory);
            GetFontState().aspFonts[0] = static_cast<KtSlotFont*>(m_kData->Font());
            GetFontState().bFallback = bFallback;
        }
        EXPECT_EQ(pkWin, nullptr);
        EXPECT_EQ(ItemToolTipWin::GetInstance(), nullptr);
        // Looks at the window manager's list as a whole: a forgotten line or icon would remain
        // there even though the tooltip itself is gone.
        EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
    }
    // With everything in place it is made.
    std::string kError;
    ASSERT_TRUE(WriteMoneyLayout(m_kData->Folder().Path(), kError)) << kError;
    // Guards the test itself. If creation failed for some unrelated reason, all cases above would
    // pass, and this line would not.
    EXPECT_NE(Make(), nullptr);
}

TEST_F(ItemToolTipWinTest, OneSharedInstanceIsMadeAndForgottenWithTheWindow) {
    EXPECT_EQ(ItemToolTipWin::GetInstance(), nullptr);
    ItemToolTipWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(ItemToolTipWin::GetInstance(), pkWin);
    EXPECT_EQ(Make(), pkWin) << "one instance";
    // One panel, 50 lines, and 2 rows of 4 units with an icon and an amount each, which is 16
    // price controls: 67 windows. The second Make must not have added any.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), 1u + 50u + 16u);

    // Destroyed by the window manager, it is forgotten and a new one can be made.
    Manager().DestroyWindow(pkWin);
    EXPECT_EQ(ItemToolTipWin::GetInstance(), nullptr);
    pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    ItemToolTipWin::DestroyInstance();
    EXPECT_EQ(ItemToolTipWin::GetInstance(), nullptr);
    // pkWin is dead by now and serves only as an address to ask the manager about; it must not be
    // used as a window.
    EXPECT_FALSE(Manager().IsWindowAlive(pkWin));
    // A second call finds no instance and must simply do nothing.
    ItemToolTipWin::DestroyInstance();
}

TEST_F(ItemToolTipWinTest, TheItemHooksReachTheInstanceWhileItExists) {
    // The hooks hold no window of their own here: the same object answers null before Make and the
    // tooltip after it, so callers have to ask each time.
    SetItemWinHooks(&ItemWinHooks::Instance());
    KtItemWinHooks& kHooks = GetItemWinHooks();
    EXPECT_EQ(kHooks.GetItemToolTipWin(), nullptr);
    NiRefPtr<Item> spItem = MakeItem(kPotion, 3);
    ASSERT_NE(spItem, nullptr);
    // With no tooltip in existence the call must return quietly.
    kHooks.SetToolTipItem(spItem); // nothing to refill

    ItemToolTipWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(kHooks.GetItemToolTipWin(), pkWin);
    pkWin->SetExp(5);
    pkWin->SetMoney(5);
    kHooks.SetToolTipItem(spItem);
    // The refill starts over: the item's own lines, no price row.
    EXPECT_STREQ(pkWin->GetLineText(0), "Item1");
    EXPECT_TRUE(Shown(pkWin, 1).empty());
    EXPECT_TRUE(Shown(pkWin, 2).empty());
    EXPECT_EQ(spItem->GetRefCount(), 1u) << "the tooltip keeps no item";
    pkWin->SetExp(5);
    // A null item is a valid refill and means "show nothing": the experience line written just
    // before must be gone.
    kHooks.SetToolTipItem(nullptr);
    ExpectEmpty(pkWin);
}

TEST_F(ItemToolTipWinTest, TheValueRefillsWriteLineZero) {
    ItemToolTipWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // The number does not fit in 32 bits, so a narrowing anywhere on the way to the text would
    // show up here.
    pkWin->SetExp(1234567890123);
    EXPECT_STREQ(pkWin->GetLineText(0), "Exp:1234567890123");
    pkWin->SetExp(-5);
    EXPECT_STREQ(pkWin->GetLineText(0), "Exp:-5");
    // The label comes from the text table ("Fame") and the colon and the number are added to it,
    // including the minus sign.
    pkWin->SetNamedValue(-42);
    EXPECT_STREQ(pkWin->GetLineText(0), "Fame:-42");
    EXPECT_TRUE(Shown(pkWin, 1).empty());

    // The money row starts at the borders; the line is emptied.
    pkWin->SetMoney(2003);
    EXPECT_STREQ(pkWin->GetLineText(0), "");
    const std::vector<std::pair<std::int32_t, std::string>> kSilverCopper = {
        {ItemToolTipWin::MONEY_SILVER, "2"}, {ItemToolTipWin::MONEY_COPPER, "3"}};
    EXPECT_EQ(Shown(pkWin, 1), kSilverCopper);
    EXPECT_TRUE(Shown(pkWin, 2).empty());
    // No label stands before the amount, so it starts at the border itself, x 7. Its y is 7 + 3 =
    // 10, as an amount sits 3 pixels below the top of its row.
    EXPECT_EQ(pkWin->GetPriceAmount(1, ItemToolTipWin::MONEY_SILVER)->GetX(), kBorder);
    EXPECT_EQ(pkWin->GetPriceAmount(1, ItemToolTipWin::MONEY_SILVER)->GetY(), kBorder + 3);
    EXPECT_EQ(ColorOf(pkWin->GetPriceAmount(1, ItemToolTipWin::MONEY_SILVER)), kToolTipWhite);

    // Any refill starts empty again.
    pkWin->SetExp(1);
    EXPECT_TRUE(Shown(pkWin, 1).empty());
}

// Counts text layouts to show that a refill compares its result with what is on screen. A refill
// clears and rebuilds the lines each time, so without that comparison even an unchanged item would
// be laid out again.
TEST_F(ItemToolTipWinTest, ARefillLaysOutOnlyTheLinesThatChanged) {
    ItemToolTipWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    NiRefPtr<Item> spPotion = MakeItem(kPotion, 4);
    NiRefPtr<Item> spBox = MakeItem(kBox);
    ASSERT_NE(spPotion, nullptr);
    ASSERT_NE(spBox, nullptr);
    // Every line's text window has held a text once, so that emptying one is a change.
    pkWin->SetItemWithPrice(spPotion, 1002003, 0);
    // Leaves another item in the window, so the first step below is a real change to the potion.
    pkWin->SetItem(spBox);

    // Each step: a refill and whether it lays out any text (a line or a price amount).
    const struct {
        // The steps depend on each other: each one is measured against the state the step before
        // it left, so neither their order nor a single entry can be changed alone.
        const char* pcCase;
        std::function<void()> kRefill;
        bool bLaysOut;
    } akSteps[] = {
        {"the potion", [&] { pkWin->SetItem(spPotion); }, true},
        {"the potion again", [&] { pkWin->SetItem(spPotion); }, false},
        {"the potion priced", [&] { pkWin->SetItemWithPrice(spPotion, 1002003, 0); }, true},
        {"the same price", [&] { pkWin->SetItemWithPrice(spPotion, 1002003, 0); }, false},
        {"sold: the same lines, other amounts", [&] { pkWin->SetItemWithSellPrice(spPotion, 0); },
         true},
        {"sold again, through the nested refill", [&] { pkWin->SetItemWithSellPrice(spPotion, 0); },
         false},
        {"the experience", [&] { pkWin->SetExp(12); }, true},
        {"the same experience", [&] { pkWin->SetExp(12); }, false},
        {"nothing", [&] { pkWin->SetItem(nullptr); }, true},
        {"nothing again", [&] { pkWin->SetItem(nullptr); }, false},
    };
    for (const auto& kStep : akSteps) {
        SCOPED_TRACE(kStep.pcCase);
        // The texts are copied, since the pointers GetLineText returns may show the new contents
        // after the refill.
        std::vector<std::string> kBefore;
        for (std::int32_t i = 0; i < ItemToolTipLines::kLineCount; i++) {
            kBefore.emplace_back(pkWin->GetLineText(i));
        }
        // The counter covers all text nodes, so only its growth across the refill says anything.
        // Nothing else that lays out text may run between the two readings.
        const std::uint64_t uiLayouts = KtTextNode::GetTextLayoutCount();
        kStep.kRefill();
        const std::uint64_t uiLaidOut = KtTextNode::GetTextLayoutCount() - uiLayouts;
        std::uint64_t uiChanged = 0;
        for (std::int32_t i = 0; i < ItemToolTipLines::kLineCount; i++) {
            // Counts lines whose text differs. This can be fewer than the layouts, as price
            // amounts are texts too but are not among the 50 lines.
            uiChanged += kBefore[static_cast<std::size_t>(i)] != pkWin->GetLineText(i) ? 1u : 0u;
        }
        EXPECT_EQ(uiLaidOut != 0, kStep.bLaysOut);
        // At least one layout per changed line.
        EXPECT_GE(uiLaidOut, uiChanged);
    }

    // The text windows show what the refill staged, and an unchanged refill keeps the colours
    // the builders gave even when a refill in between made every line white.
    pkWin->SetItem(spPotion);
    std::vector<ToolTipColor> kColors;
    for (std::int32_t i = 0; i < ItemToolTipLines::kLineCount; i++) {
        // Compares the text window with the staged line, which are separate copies. Skipping the
        // update of an unchanged line must not let the two drift apart.
        const char* pcShown = pkWin->GetLine(i)->GetText();
        EXPECT_STREQ(pcShown != nullptr ? pcShown : "", pkWin->GetLineText(i)) << i;
        kColors.push_back(ColorOf(pkWin->GetLine(i)));
    }
    // At least one line of the potion must have a colour other than white. Without that, the
    // comparison after the all-white refill below would pass even if the colours were lost.
    EXPECT_NE(std::count(kColors.begin(), kColors.end(), kToolTipWhite),
              static_cast<std::ptrdiff_t>(kColors.size()));
    pkWin->SetExp(1);
    for (std::int32_t i = 0; i < ItemToolTipLines::kLineCount; i++) {
        EXPECT_EQ(ColorOf(pkWin->GetLine(i)), kToolTipWhite) << i;
    }
    // The colours are set by the builders as the lines are written, so they must come back
    // although some texts may count as unchanged.
    pkWin->SetItem(spPotion);
    for (std::int32_t i = 0; i < ItemToolTipLines::kLineCount; i++) {
        EXPECT_EQ(ColorOf(pkWin->GetLine(i)), kColors[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(ItemToolTipWinTest, APriceIsSplitIntoItsUnitsLaidOutLeftToRight) {
    struct Case {
        // Held in 64 bits, since four units with a gem of 100000000 copper soon pass the 32-bit
        // range.
        std::int64_t iAmount;
        bool bAffordable;
        // The units expected to be visible. A unit of 0 is hidden, except that an amount of 0
        // shows a single copper "0", so that the row is not empty.
        std::vector<std::pair<std::int32_t, std::string>> kShown;
    };
    const Case akCases[] = {
        {0, true, {{ItemToolTipWin::MONEY_COPPER, "0"}}},
        {1002003,
         true,
         {{ItemToolTipWin::MONEY_GOLD, "1"},
          {ItemToolTipWin::MONEY_SILVER, "2"},
          {ItemToolTipWin::MONEY_COPPER, "3"}}},
        {100000000, false, {{ItemToolTipWin::MONEY_GEM, "1"}}},
        {12399999999,
         false,
         {{ItemToolTipWin::MONEY_GEM, "123"},
          {ItemToolTipWin::MONEY_GOLD, "99"},
          {ItemToolTipWin::MONEY_SILVER, "999"},
          {ItemToolTipWin::MONEY_COPPER, "999"}}},
    };
    ItemToolTipWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.iAmount);
        // Starts each case with no unit shown, as otherwise the copper of one case could be taken
        // for part of the next.
        pkWin->HidePrice();
        const std::int32_t iX = 40;
        const std::int32_t iY = 60;
        pkWin->ShowPrice(iX, iY, kCase.iAmount, kCase.bAffordable);
        EXPECT_EQ(Shown(pkWin, 1), kCase.kShown);
        EXPECT_TRUE(Shown(pkWin, 2).empty());
        // Each amount at (x, y + 3), its icon one pixel after it, the next one pixel further.
        std::int32_t iNext = iX;
        // Traced for 1002003 from x 40: the gold amount is 8 wide at 40 and its 14-pixel icon
        // stands at 49; silver starts at 64 and copper at 88. The row width is 3 * (8 + 14 + 2) =
        // 72, including the gap after the last icon.
        std::int32_t iWidth = 0;
        for (const auto& [iUnit, kText] : kCase.kShown) {
            const KtWinLabel* pkAmount = pkWin->GetPriceAmount(1, iUnit);
            // Amounts are made of digits only, so the width is the digit count times 8: "123"
            // takes 24 pixels.
            const std::int32_t iTextWidth = static_cast<std::int32_t>(kText.size()) * kLetter;
            EXPECT_EQ(pkAmount->GetX(), iNext);
            EXPECT_EQ(pkAmount->GetY(), iY + 3);
            EXPECT_EQ(pkAmount->GetWidth(), static_cast<std::uint32_t>(iTextWidth));
            EXPECT_EQ(pkWin->GetPriceIcon(1, iUnit)->GetX(), iNext + iTextWidth + 1);
            EXPECT_EQ(pkWin->GetPriceIcon(1, iUnit)->GetY(), iY);
            // One pixel lies between the amount and its icon and one after the icon. Both also
            // count in iWidth, which is where the 2 on the next line comes from.
            iNext += iTextWidth + 1 + kMoneyIconWidth + 1;
            iWidth += iTextWidth + kMoneyIconWidth + 2;
        }
        EXPECT_EQ(pkWin->GetPriceRowWidth(), iWidth);
        // Showing row 1 must leave the measured width of row 2 alone, because the sizing of the
        // panel takes both into account.
        EXPECT_EQ(pkWin->GetTotalRowWidth(), 0);
        // All four amounts take the row's colour, shown or not.
        for (std::int32_t iUnit = 0; iUnit < ItemToolTipWin::MONEY_UNIT_COUNT; iUnit++) {
            EXPECT_EQ(ColorOf(pkWin->GetPriceAmount(1, iUnit)),
                      kCase.bAffordable ? kToolTipWhite : kToolTipRed);
        }
    }
    // The total row uses its own controls.
    pkWin->HidePrice();
    // Repeats the split on row 2 and checks that row 1 stays hidden, so neither row writes into
    // the other's icons and amounts.
    pkWin->ShowTotal(0, 0, 1002003, true);
    EXPECT_TRUE(Shown(pkWin, 1).empty());
    EXPECT_EQ(Shown(pkWin, 2).size(), 3u);
    EXPECT_EQ(pkWin->GetTotalRowWidth(), 3 * (kLetter + kMoneyIconWidth + 2));
}

TEST_F(ItemToolTipWinTest, FitToTextSizesThePanelToTheLinesAndThePriceRows) {
    ItemToolTipWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // "ABCDEFGHIJ" is 80 wide, "AB" 16; each line adds its height and 2.
    const std::int32_t iTextWidth = 10 * kLetter;
    const std::int32_t iLinesHeight = 2 * (kLineHeight + 2);
    struct Case {
        const char* pcCase;
        // -1 is a mark of this table alone and is not passed to the window; the test skips the
        // calls for that row instead.
        std::int32_t iPriceStart; // -1: row 1 hidden
        std::int32_t iTotalStart; // -1: row 2 hidden
        std::int32_t iWidth;
        std::int32_t iHeight;
    };
    // A row of 1002003 is three units of one digit: 3 x (8 + 14 + 2) = 72 wide.
    const std::int32_t iRow = 3 * (kLetter + kMoneyIconWidth + 2);
    const Case akCases[] = {
        {"the lines alone", -1, -1, iTextWidth, iLinesHeight},
        {"row 1 within the lines", 0, -1, iTextWidth, iLinesHeight + kMoneyIconHeight + 2},
        {"row 1 wider", 20, -1, 20 + iRow, iLinesHeight + kMoneyIconHeight + 2},
        {"row 2 only widens", -1, 30, 30 + iRow, iLinesHeight},
        {"both rows", 20, 30, 30 + iRow, iLinesHeight + kMoneyIconHeight + 2},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        // Clears the lines and hides both rows, so a case that leaves a row out is not sized by
        // the one before.
        pkWin->SetItem(nullptr);
        pkWin->SetLineText(0, "ABCDEFGHIJ");
        pkWin->SetLineText(3, "AB");
        if (kCase.iPriceStart >= 0) {
            // The start is where the row begins to the right of its label. The panel must hold
            // start plus row width: 20 + 72 = 92 beats the 80 of the longest line, while 0 + 72
            // does not.
            pkWin->SetPriceRowStart(kCase.iPriceStart);
            pkWin->ShowPrice(0, 0, 1002003, true);
        }
        if (kCase.iTotalStart >= 0) {
            pkWin->SetTotalRowStart(kCase.iTotalStart);
            pkWin->ShowTotal(0, 0, 1002003, true);
        }
        pkWin->FitToText();
        // The wanted width gets both borders and 14 more pixels: 80 + 14 + 14 = 108 for the lines
        // alone and 102 + 28 = 130 with row 2. Height gets the borders alone, so two lines give 36
        // + 14 = 50, and a shown row 1 adds its icon height and 2.
        EXPECT_EQ(pkWin->GetPanelWidth(),
                  static_cast<std::uint32_t>(kCase.iWidth + 2 * kBorder + 14));
        EXPECT_EQ(pkWin->GetPanelHeight(), static_cast<std::uint32_t>(kCase.iHeight + 2 * kBorder));
        // The panel size and the size of the window itself have to stay equal, as placement works
        // with the latter.
        EXPECT_EQ(pkWin->GetWidth(), pkWin->GetPanelWidth());
    }

    // Nothing to show: the size stays.
    const std::uint32_t uiWidth = pkWin->GetPanelWidth();
    const std::uint32_t uiHeight = pkWin->GetPanelHeight();
    pkWin->SetItem(nullptr);
    ExpectEmpty(pkWin);
    pkWin->FitToText();
    EXPECT_EQ(pkWin->GetPanelWidth(), uiWidth);
    EXPECT_EQ(pkWin->GetPanelHeight(), uiHeight);
}

// Goes through the slot window, as the game does, so that both the sizing and the placement are
// tested. ShowToolTip must fit the panel before it picks the position, as the position depends on
// the new width and height.
TEST_F(ItemToolTipWinTest, ShowToolTipFitsAndPlacesItBesideTheSlot) {
    ItemToolTipWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    struct Case {
        const char* pcCase;
        std::int32_t iSlotX;
        std::int32_t iSlotY;
        bool bRightOfSlot;
        bool bAtTop;
    };
    const Case akCases[] = {
        {"left half", 100, 400, true, false},
        {"right half", 800, 400, false, false},
        {"near the top edge", 100, 10, true, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        // A new slot for each case; they share the one tooltip, and the test points each slot at
        // it.
        wmtest::MgrWin* pkSlot = Win(kCase.iSlotX, kCase.iSlotY, 32, 32);
        pkSlot->SetToolTipWin(pkWin);
        pkWin->SetItem(nullptr);
        pkWin->SetLineText(0, "ABCDEFGHIJ");
        pkWin->SetLineText(1, "AB");
        pkSlot->ShowToolTip();
        EXPECT_TRUE(pkWin->IsShow());
        const std::int32_t iWidth = 10 * kLetter + 2 * kBorder + 14;
        // Two lines of 18 and two borders of 7 make 50, and the width above is 80 + 14 + 14 = 108.
        const std::int32_t iHeight = 2 * (kLineHeight + 2) + 2 * kBorder;
        EXPECT_EQ(pkWin->GetWidth(), static_cast<std::uint32_t>(iWidth));
        EXPECT_EQ(pkWin->GetHeight(), static_cast<std::uint32_t>(iHeight));
        // The slot's right edge is its last column.
        KtWinRect kSlot;
        pkSlot->GetScreenRect(kSlot);
        // On the left half the tooltip starts at the slot's last column, 100 + 32 - 1 = 131. On
        // the right half it ends where the slot begins: 800 - 108 = 692.
        EXPECT_EQ(pkWin->GetX(), kCase.bRightOfSlot ? kSlot.m_iRight : kCase.iSlotX - iWidth);
        // The tooltip sits above the slot: 400 - 50 = 350. For the slot at y 10 this would be -40,
        // so it is held at 0.
        EXPECT_EQ(pkWin->GetY(), kCase.bAtTop ? 0 : kCase.iSlotY - iHeight);
        // The global must name the tooltip now on screen.
        EXPECT_EQ(g_pkFrameToolTip, pkWin);
    }

    // An empty refill keeps the last size.
    wmtest::MgrWin* pkSlot = Win(100, 400, 32, 32);
    pkSlot->SetToolTipWin(pkWin);
    const std::uint32_t uiWidth = pkWin->GetWidth();
    pkWin->SetItem(nullptr);
    pkSlot->ShowToolTip();
    // The width stays at 108, since fitting leaves the size alone when no line has text.
    EXPECT_EQ(pkWin->GetWidth(), uiWidth);
}

TEST_F(ItemToolTipWinTest, ThePricedRefillsLabelTheCountAndShowThePrice) {
    ItemToolTipWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    NiRefPtr<Item> spPotion = MakeItem(kPotion, 4);
    NiRefPtr<Item> spBox = MakeItem(kBox);
    NiRefPtr<Item> spNoView = MakeItem(kNoView);
    ASSERT_NE(spPotion, nullptr);
    ASSERT_NE(spBox, nullptr);
    ASSERT_NE(spNoView, nullptr);
    // The total of the offered and the sold potion is built on this 4, so a wrong count is
    // reported here and not as a wrong price later.
    ASSERT_EQ(spPotion->GetCount(), 4u);

    struct Case {
        const char* pcCase;
        std::function<void()> kRefill;
        // Null marks the refills that must refuse and leave the window empty, not merely without a
        // price.
        const char* pcLabel; // null: nothing written
        std::int64_t iUnitPrice;
        std::int64_t iTotal;
    };
    const Case akCases[] = {
        {"offered: the item's count", [&] { pkWin->SetItemWithPrice(spPotion, 1002003, 9); },
         "Offer of 4", 1002003, 4008012},
        {"offered class 23: one piece", [&] { pkWin->SetItemWithPrice(spBox, 5000, 9); },
         "Offer of 1", 5000, 5000},
        {"in a store: the count given", [&] { pkWin->SetItemForStore(spPotion, 7, 3, 9); },
         "Each of 3", 7, 21},
        {"sold to a shop", [&] { pkWin->SetItemWithSellPrice(spPotion, 9); }, "Offer of 4", 250,
         1000},
        {"a shop entry: its stack and buy price",
         [&] {
             // The item id starts at offset 1 with its low byte. The entry carries neither count
             // nor price; those come from the item's row: 5 * 1002003 = 5010015. The id must fit a
             // byte, or the braces would not compile.
             const std::uint8_t aucEntry[] = {0, kPotion, 0, 0};
             pkWin->SetShopItem(aucEntry, sizeof(aucEntry));
         },
         "Offer of 5", 1002003, 5010015},
        {"no item", [&] { pkWin->SetItemWithPrice(nullptr, 5, 0); }, nullptr, 0, 0},
        {"no view row", [&] { pkWin->SetItemForStore(spNoView, 5, 1, 0); }, nullptr, 0, 0},
        {"no sell price for a null item", [&] { pkWin->SetItemWithSellPrice(nullptr, 0); }, nullptr,
         0, 0},
        {"a shop entry too short",
         [&] {
             // Cut off inside the id, so the length passed along has to stop the read before the
             // bytes that are not there.
             const std::uint8_t aucEntry[] = {0, kPotion};
             pkWin->SetShopItem(aucEntry, sizeof(aucEntry));
         },
         nullptr, 0, 0},
        {"a shop entry of a short row",
         [&] {
             // The entry itself is complete here. What must be refused is the row it names, which
             // ends before the stack size and the prices.
             const std::uint8_t aucEntry[] = {0, kShort, 0};
             pkWin->SetShopItem(aucEntry, sizeof(aucEntry));
         },
         nullptr, 0, 0},
    };
    // Far above the largest total, 5010015, so the player's money plays no part in these cases.
    g_kPlayerData.SetMoney(100000000000);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        pkWin->SetExp(1);
        kCase.kRefill();
        if (kCase.pcLabel == nullptr) {
            ExpectEmpty(pkWin);
            continue;
        }
        std::int32_t iLabel = -1;
        // Searches for the label because its line depends on how much the item's own description
        // writes above it. The loop ends at the first match or after the last line, which leaves
        // -1.
        for (std::int32_t i = 0; i < ItemToolTipLines::kLineCount && iLabel < 0; i++) {
            iLabel = std::string(pkWin->GetLineText(i)) == kCase.pcLabel ? i : -1;
        }
        ASSERT_GE(iLabel, 0);
        // Two more lines follow the label, the blank and "Total", and the last valid line is 49.
        ASSERT_LT(iLabel, 48);
        EXPECT_STREQ(pkWin->GetLineText(iLabel + 1), " ");
        EXPECT_STREQ(pkWin->GetLineText(iLabel + 2), "Total");
        EXPECT_EQ(pkWin->GetLineCount(), iLabel + 3);
        // Each row right of its label, two pixels above the label's text box.
        const std::int32_t iLabelWidth =
            static_cast<std::int32_t>(std::string(kCase.pcLabel).size() - 2) * kLetter + 2 * kBlank;
        // For "Offer of 4" this is 7 + 72 = 79, for "Each of 3" 7 + 64 = 71. The start is measured
        // from the label's text, so a longer count moves the prices to the right.
        EXPECT_EQ(pkWin->GetPriceRowStart(), kBorder + iLabelWidth);
        EXPECT_EQ(pkWin->GetTotalRowStart(), kBorder + 5 * kLetter);
        // Looks for the leftmost visible unit, because the price decides which one opens the row:
        // gold for 1002003, silver for 5000, copper for 7.
        std::int32_t iFirst = ItemToolTipWin::MONEY_UNIT_COUNT;
        for (std::int32_t iUnit = 0; iUnit < ItemToolTipWin::MONEY_UNIT_COUNT; iUnit++) {
            if (pkWin->GetPriceIcon(1, iUnit)->IsShow()) {
                iFirst = std::min(iFirst, iUnit);
            }
        }
        ASSERT_LT(iFirst, ItemToolTipWin::MONEY_UNIT_COUNT);
        // The row keeps a 7-pixel gap after its label: with "Offer of 4" the first amount stands
        // at 7 + 72 + 7 = 86.
        EXPECT_EQ(pkWin->GetPriceAmount(1, iFirst)->GetX(), kBorder + iLabelWidth + 7);
        EXPECT_EQ(pkWin->GetPriceIcon(1, iFirst)->GetY(), iLabel * (kLineHeight + 2) + kBorder);

        // What the rows show adds up to the prices.
        auto Sum = [&](std::int32_t iRow) {
            // The values follow the unit numbers from gem to copper, so the unit index picks its
            // own worth. The texts "1", "2" and "3" add up to 1000000 + 2000 + 3 = 1002003.
            const std::int64_t aiUnit[] = {100000000, 1000000, 1000, 1};
            std::int64_t iSum = 0;
            for (const auto& [iUnit, kText] : Shown(pkWin, iRow)) {
                iSum += std::stoll(kText) * aiUnit[iUnit];
            }
            return iSum;
        };
        EXPECT_EQ(Sum(1), kCase.iUnitPrice);
        // The total is the unit price times the count, checked as shown: four potions at 1002003
        // appear as 4 gold, 8 silver and 12 copper, which is 4008012.
        EXPECT_EQ(Sum(2), kCase.iTotal);
    }
}

// ---- The price and shop lines on a recording store ----

TEST_F(ItemToolTipWinTest, PriceLinesLabelTheUnitPriceAndTheTotal) {
    using Line = RecordingLines::Line;
    // These cases call the line builder on a store that only records, so text, colour and price
    // positions are tested without windows.
    struct Case {
        const char* pcCase;
        std::int32_t iMode;
        std::uint32_t uiCount;
        std::int64_t iPrice;
        // Used by the shop mode only. It is compared with the unit price, not the total: 500 is
        // enough for two pieces at 500 each and colours both rows white, while 499 turns both red.
        std::int64_t iMoney;
        std::vector<Line> kLines;
        std::vector<PriceCall> kPrices;
    };
    const std::int32_t iRow = 12 + 2; // the recording store's line height and gap
    const Case akCases[] = {
        {"shop: money equal to the unit price",
         ItemToolTipLines::kPriceModeShop,
         2,
         500,
         500,
         {{"Offer of 2", kToolTipWhite}, {" ", kToolTipWhite}, {"Total", kToolTipWhite}},
         {{1, 14, 3 * iRow + 7, 500, true}, {2, 14, 5 * iRow + 7, 1000, true}}},
        {"shop: one copper short",
         ItemToolTipLines::kPriceModeShop,
         2,
         500,
         499,
         {{"Offer of 2", kToolTipRed}, {" ", kToolTipWhite}, {"Total", kToolTipRed}},
         {{1, 14, 3 * iRow + 7, 500, false}, {2, 14, 5 * iRow + 7, 1000, false}}},
        {"store: never red",
         ItemToolTipLines::kPriceModeStore,
         1,
         500,
         0,
         {{"Each of 1", kToolTipWhite}, {" ", kToolTipWhite}, {"Total", kToolTipWhite}},
         {{1, 14, 3 * iRow + 7, 500, true}, {2, 14, 5 * iRow + 7, 500, true}}},
        {"offer: the total in 64 bits",
         ItemToolTipLines::kPriceModeOffer,
         5,
         3000000000,
         0,
         {{"Offer of 5", kToolTipWhite}, {" ", kToolTipWhite}, {"Total", kToolTipWhite}},
         {{1, 14, 3 * iRow + 7, 3000000000, true}, {2, 14, 5 * iRow + 7, 15000000000, true}}},
        {"count 0: only the blank line",
         ItemToolTipLines::kPriceModeShop,
         0,
         500,
         0,
         {{" ", kToolTipWhite}},
         {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        g_kPlayerData.SetMoney(kCase.iMoney);
        RecordingLines kLines;
        // Starts in the middle of the store, as if a description stood above. This shows that the
        // builder appends at the index it gets and leaves it just past its last line: 6 normally,
        // 4 when the count is 0.
        std::int32_t iLine = 3;
        kLines.AddPriceLines(nullptr, kCase.uiCount, kCase.iPrice, &iLine, kCase.iMode);
        EXPECT_EQ(iLine, 3 + static_cast<std::int32_t>(kCase.kLines.size()));
        EXPECT_EQ(kLines.Written(iLine), [&] {
            // The three untouched lines before the start are expected as default lines, so writing
            // above the start would be caught as well.
            std::vector<Line> kExpected(3);
            kExpected.insert(kExpected.end(), kCase.kLines.begin(), kCase.kLines.end());
            return kExpected;
        }());
        // Fatal, because the loop below reads the recorded prices by the index of the expected
        // ones.
        ASSERT_EQ(kLines.m_kPrices.size(), kCase.kPrices.size());
        for (std::size_t i = 0; i < kCase.kPrices.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(kLines.m_kPrices[i].m_iRow, kCase.kPrices[i].m_iRow);
            EXPECT_EQ(kLines.m_kPrices[i].m_iX, kCase.kPrices[i].m_iX);
            EXPECT_EQ(kLines.m_kPrices[i].m_iY, kCase.kPrices[i].m_iY);
            EXPECT_EQ(kLines.m_kPrices[i].m_iAmount, kCase.kPrices[i].m_iAmount);
            EXPECT_EQ(kLines.m_kPrices[i].m_bAffordable, kCase.kPrices[i].m_bAffordable);
        }
    }

    // Measured with a font, each row starts after its label.
    RecordingLines kLines;
    // Setting the font makes the labels measurable: "Offer of 2" is 72 wide and "Total" 40, so the
    // rows begin at 79 and 47 and the first amount at 79 + 7 = 86.
    kLines.m_pkFont = m_kData->Font();
    std::int32_t iLine = 0;
    kLines.AddPriceLines(nullptr, 2, 500, &iLine, ItemToolTipLines::kPriceModeOffer);
    EXPECT_EQ(kLines.m_iPriceRowStart, 7 + 8 * kLetter + 2 * kBlank); // "Offer of 2"
    EXPECT_EQ(kLines.m_iTotalRowStart, 7 + 5 * kLetter);              // "Total"
    ASSERT_EQ(kLines.m_kPrices.size(), 2u);
    EXPECT_EQ(kLines.m_kPrices[0].m_iX, kLines.m_iPriceRowStart + 7);

    // At the cap nothing is written; the line that would fall beyond it is dropped.
    RecordingLines kFull;
    // 50 is one past the last line. The index has to stay at 50, because callers use it as the
    // line count.
    iLine = 50;
    kFull.AddPriceLines(nullptr, 2, 500, &iLine, ItemToolTipLines::kPriceModeOffer);
    EXPECT_EQ(iLine, 50);
    EXPECT_TRUE(kFull.m_kPrices.empty());
    iLine = 49;
    kFull.AddPriceLines(nullptr, 2, 500, &iLine, ItemToolTipLines::kPriceModeOffer);
    EXPECT_EQ(iLine, 50);
    EXPECT_EQ(kFull.m_akLines[49].m_kText, "Offer of 2");
    EXPECT_EQ(kFull.m_kPrices.size(), 1u) << "no total row without its line";
}

// Covers the shop's points, guild points, coins and money. Which money lines appear follows from
// the cases: a guild price leaves them out, and so does a coin price when the money price is 0;
// points alone do not.
TEST_F(ItemToolTipWinTest, ShopLinesChooseTheirCurrencies) {
    struct Case {
        const char* pcCase;
        ItemPrices kPrices;
        std::uint32_t uiCount;
        std::int64_t iPrice;
        // Points must exceed the price times the count, here 100 * 2 = 200: 201 gives white and
        // exactly 200 gives red. This is stricter than the money rule, where an equal amount is
        // enough.
        std::uint32_t uiPoints;
        // Guild points are compared with the price of a single entry, whatever the count: 51
        // against 50 is white for a count of 3, and 50 is red. Without a guild the guild line is
        // left out, and the money lines stay out too.
        std::optional<std::uint32_t> kGuildPoints;
        // Coins colour two lines separately. For 3 pieces at 10 coins, 30 coins pass the unit
        // price of 10 (white) but do not exceed the total of 30 (red); 31 make both white.
        std::int64_t iCoins;
        // Expected lines (text, colour); a text expected absent has the colour's alpha 0.
        std::vector<std::pair<std::string, ToolTipColor>> kLines;
        bool bMoney;
    };
    // Alpha 0 is used as the mark because the expected colours are opaque, which keeps the list to
    // plain pairs.
    constexpr ToolTipColor kAbsent = {0, 0, 0, 0};
    auto Prices = [](std::uint32_t uiPoint, std::uint32_t uiGuild, std::uint32_t uiCoin) {
        // The stack, buy and sell fields keep their defaults. The money price reaches the builder
        // as an argument and not from the row.
        ItemPrices kPrices;
        kPrices.m_uiPoint = uiPoint;
        kPrices.m_uiGuild = uiGuild;
        kPrices.m_uiCoin = uiCoin;
        return kPrices;
    };
    const Case akCases[] = {
        {"points above the total: white",
         Prices(100, 0, 0),
         2,
         0,
         201,
         std::nullopt,
         0,
         {{"Points: 200", kToolTipWhite}},
         true},
        {"points equal to the total: red",
         Prices(100, 0, 0),
         2,
         0,
         200,
         std::nullopt,
         0,
         {{"Points: 200", kToolTipRed}},
         true},
        {"guild points above the price, the count not applied",
         Prices(100, 50, 0),
         3,
         700,
         0,
         51,
         0,
         {{"Guild 50", kToolTipWhite}, {"Points: 300", kAbsent}},
         false},
        {"guild points equal to the price: red",
         Prices(0, 50, 0),
         3,
         700,
         0,
         50,
         0,
         {{"Guild 50", kToolTipRed}},
         false},
        {"a guild price without a guild",
         Prices(100, 50, 0),
         1,
         700,
         0,
         std::nullopt,
         0,
         {{"Guild 50", kAbsent}, {"Points: 100", kAbsent}},
         false},
        {"coins above the unit but not the total",
         Prices(0, 0, 10),
         3,
         0,
         0,
         std::nullopt,
         30,
         {{"3 pcs 10 coins", kToolTipWhite}, {"Total 30 coins", kToolTipRed}},
         false},
        {"coins above the total, with a money price",
         Prices(0, 0, 10),
         3,
         70,
         0,
         std::nullopt,
         31,
         {{"3 pcs 10 coins", kToolTipWhite}, {"Total 30 coins", kToolTipWhite}},
         true},
        {"a guild price keeps the coin lines",
         Prices(0, 50, 10),
         1,
         70,
         0,
         60,
         5,
         {{"Guild 50", kToolTipWhite}, {"1 pcs 10 coins", kToolTipRed}},
         false},
        {"no price at all: money lines of 0", Prices(0, 0, 0), 1, 0, 0, std::nullopt, 0, {}, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        // Loads the item table anew for each case, as the point, guild and coin prices are read
        // from the row. The view row of the potion is still the one from SetUp.
        LoadRows(TableId::ItemInfo, {ItemInfoRow(kPotion, 0, kCase.kPrices), ShortRow()});
        g_kPlayerData.SetPoints(kCase.uiPoints);
        g_kPlayerData.SetGambleCoins(kCase.iCoins);
        g_kPlayerData.SetMoney(0);
        GuildHooks kGuild;
        kGuild.m_kPoints = kCase.kGuildPoints;
        WorldGameHooks* pkWorldBefore = SetWorldGameHooks(&kGuild);

        RecordingLines kLines;
        std::int32_t iLine = 7; // the shop lines start at line 0 whatever comes in
        kLines.BuildShopLines(kPotion, 0, kCase.uiCount, &iLine, kCase.iPrice);
        // The line count of the store and the index handed back must agree. A start from the
        // incoming 7 would leave lines of nothing before the name.
        EXPECT_EQ(kLines.GetLineCount(), iLine);
        for (const auto& [kText, kColor] : kCase.kLines) {
            SCOPED_TRACE(kText);
            const std::int32_t iFound = FindLine(kLines, kText);
            if (kColor.m_ucAlpha == 0) {
                // An absent line matters as much as a present one: with a guild price the points
                // line must not show, even when the row has a point price of 100.
                EXPECT_LT(iFound, 0);
                continue;
            }
            ASSERT_GE(iFound, 0);
            EXPECT_EQ(kLines.m_akLines[static_cast<std::size_t>(iFound)].m_kColor, kColor);
            EXPECT_EQ(kLines.m_akLines[static_cast<std::size_t>(iFound) + 1].m_kText, " ");
        }
        // The money lines: the unit label, a blank and the total, with their price rows.
        const std::int32_t iMoney = FindLine(kLines, "Offer of " + std::to_string(kCase.uiCount));
        SetWorldGameHooks(pkWorldBefore);
        EXPECT_EQ(iMoney >= 0, kCase.bMoney);
        ASSERT_EQ(kLines.m_kPrices.size(), kCase.bMoney ? 2u : 0u);
        if (kCase.bMoney) {
            // The money lines come last: label, blank and total, so the index ends three past the
            // label.
            EXPECT_EQ(iLine, iMoney + 3);
            EXPECT_EQ(kLines.m_kPrices[0].m_iAmount, kCase.iPrice);
            EXPECT_EQ(kLines.m_kPrices[1].m_iAmount,
                      kCase.iPrice * static_cast<std::int64_t>(kCase.uiCount));
        }
    }

    // A shop entry without its rows writes nothing.
    RecordingLines kLines;
    std::int32_t iLine = 0;
    // None of these ids may write a line: the item table loaded last has no row for kNoView or
    // 999, and the row of kShort ends before its prices. The index must stay at 0 through all
    // three calls.
    kLines.BuildShopLines(kNoView, 0, 1, &iLine, 10);
    kLines.BuildShopLines(kShort, 0, 1, &iLine, 10);
    kLines.BuildShopLines(999, 0, 1, &iLine, 10);
    EXPECT_EQ(iLine, 0);
    EXPECT_TRUE(kLines.m_kPrices.empty());
    iLine = 50;
    kLines.BuildShopLines(kPotion, 0, 1, &iLine, 10);
    EXPECT_EQ(iLine, 50);
    EXPECT_TRUE(kLines.m_kPrices.empty());
}

TEST_F(ItemToolTipWinTest, AShopSkillBookNamesTheClassesThatMayLearnIt) {
    // The skill book's skill and view rows are named as the item's index name; the skill's
    // classes are the five class lines, which the class text shows as one display text.
    constexpr std::uint32_t kSkillClassesLabel = 2683698156u;
    constexpr std::uint32_t kAllClassesText = 0x96FED6E1u;
    // Bit n stands for class n, so the mask has bits 1, 6, 11, 16 and 21 set. Class 6 is in it and
    // gets a white line; class 2 is not and gets a red one.
    constexpr std::uint32_t kFiveLines =
        (1u << 1) | (1u << 6) | (1u << 11) | (1u << 16) | (1u << 21);
    // The skill tables are the travel windows'.
    KtSkillWinHooks* pkSkillHooksBefore = SetSkillWinHooks(&SkillWinHooks::Instance());
    // This takes the place of the texts loaded in SetUp, so the labels of the money lines have to
    // be listed again beside the two new ones.
    LoadRows(TableId::TextData,
             {TextRow(kSkillClassesLabel, "Learn: %s"), TextRow(kAllClassesText, "every class"),
              TextRow(kOfferLabel, "Offer of %d"), TextRow(kTotalLabel, "Total")});
    // Rewrites both skill files and loads them, so each case starts from its own skill. The checks
    // inside leave only this lambda, not the test.
    auto WriteSkills = [&](const char* pcName, std::size_t uiActiveSize) {
        std::vector<std::uint8_t> kActive(uiActiveSize, 0);
        // The same id 7 is written to the view record below and ties the two rows together.
        kActive[0] = 7;
        // The name starts behind the two id bytes and is copied without its ending zero, which the
        // zero-filled row already supplies.
        std::copy(pcName, pcName + std::strlen(pcName), kActive.begin() + 2);
        // The class mask fills bytes 263 to 266, so a row needs 267 bytes to hold it. The 200-byte
        // case leaves it out, and the write must be skipped or it would run past the vector.
        if (uiActiveSize >= 267) {
            Put32(kActive, 263, kFiveLines);
        }
        TableWriter kActiveTable(GetDataTableHolderInfo(TableId::ActiveSkill).facts->version);
        ASSERT_TRUE(kActiveTable.AddRecordBytes(kActive.data(), kActive.size()));
        ASSERT_TRUE(kActiveTable.Write(m_kData->Folder().PathOf("ResSystem/ActiveSkill.brn")));
        TableWriter kView(GetDataTableHolderInfo(TableId::ActiveSkillView).facts->version);
        TableRecord kViewRecord;
        kViewRecord.U16(7).Text(pcName, 37).U32(3).Text("Icon", 32).U32(255).U32(255).U32(255);
        ASSERT_TRUE(kView.AddRecord(kViewRecord));
        ASSERT_TRUE(kView.Write(m_kData->Folder().PathOf("ResSystem/ActiveSkillView.brn")));
        // The loader stops after the two it needs when the passive tables are missing.
        LoadSkillTables();
    };
    struct Case {
        const char* pcCase;
        // The book finds its skill by this name matching the item's index name. "Other" leaves the
        // tables valid but without a match, so the class line must be missing.
        const char* pcSkillName;
        std::size_t uiActiveSize;
        std::uint8_t ucClass;
        std::optional<ToolTipColor> kColor; // none: no skill line
    };
    const Case akCases[] = {
        {"a class of the mask", "Item1", 300, 6, kToolTipWhite},
        {"a class outside the mask", "Item1", 300, 2, kToolTipRed},
        {"a skill row too short for its mask", "Item1", 200, 6, std::nullopt},
        {"no skill of the item's name", "Other", 300, 6, std::nullopt},
    };
    const std::uint8_t ucClassBefore = g_kPlayerData.GetClass();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        WriteSkills(kCase.pcSkillName, kCase.uiActiveSize);
        g_kPlayerData.SetClass(kCase.ucClass);
        RecordingLines kLines;
        std::int32_t iLine = 0;
        // The price is 0 and the item has no other currency, so the money lines are still written.
        // This lets the last check of the loop show that a missing skill does not stop the rest.
        kLines.BuildShopLines(kPotion, 0, 1, &iLine, 0);
        const std::int32_t iFound = FindLine(kLines, "Learn: every class");
        // Fatal, since the colour check below would otherwise index the lines with -1.
        ASSERT_EQ(iFound >= 0, kCase.kColor.has_value());
        if (kCase.kColor) {
            EXPECT_EQ(kLines.m_akLines[static_cast<std::size_t>(iFound)].m_kColor, *kCase.kColor);
            EXPECT_EQ(kLines.m_akLines[static_cast<std::size_t>(iFound) + 1].m_kText, " ");
        }
        EXPECT_GE(FindLine(kLines, "Offer of 1"), 0) << "the money lines follow";
    }
    g_kPlayerData.SetClass(ucClassBefore);
    // Without the skill table the name index is emptied, so nothing points into the old file.
    ASSERT_EQ(std::remove(m_kData->Folder().PathOf("ResSystem/ActiveSkill.brn").c_str()), 0);
    // The load has to report failure when the active skill file is gone.
    EXPECT_FALSE(LoadSkillTables());
    EXPECT_EQ(FindActiveSkillByName("Item1"), nullptr);
    SetSkillWinHooks(pkSkillHooksBefore);
}

// A whole description through BuildLines: an item without class line, requirement or
// statistics ends its sections with one-space lines (each section's separator rule adds one
// after a separator), and the trim clears the last of them.
TEST_F(ItemToolTipWinTest, BuildLinesTrimsTheLastSeparator) {
    constexpr std::uint16_t kFree = 5;
    // Starts from an ordinary row and changes its bytes, because ItemInfoRow offers no way to set
    // ClassFree. The bytes are copied into a vector, as the record they come from is a temporary.
    std::vector<std::uint8_t> kBytes = ItemInfoRow(kFree, 0, ItemPrices{}).Data();
    Put32(kBytes, ItemInfoField::ClassFree, 1);
    TableRecord kFreeRow;
    kFreeRow.Bytes(kBytes.data(), kBytes.size());
    // The table now holds this one item; the view row loaded next is needed as well, since a
    // missing one would leave the tooltip empty.
    LoadRows(TableId::ItemInfo, {kFreeRow});
    LoadRows(TableId::ItemViewInfo, {ItemViewRow(kFree)});

    ItemToolTipWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    NiRefPtr<Item> spFree = MakeItem(kFree);
    ASSERT_NE(spFree, nullptr);
    pkWin->SetItem(spFree);
    const std::int32_t iCount = pkWin->GetLineCount();
    // The name and at least two separators must be left, otherwise the loop below would check next
    // to nothing.
    ASSERT_GE(iCount, 3);
    EXPECT_STREQ(pkWin->GetLineText(0), "Item5");
    // A separator is a line with one space, which differs from an empty line: it takes up height
    // and counts as a line, and an empty one does not.
    for (std::int32_t i = 1; i < iCount; i++) {
        EXPECT_STREQ(pkWin->GetLineText(i), " ") << i;
    }
    // Just past the count the text must be empty and not a single space. A separator left here
    // would show as a blank strip at the bottom of the tooltip.
    EXPECT_STREQ(pkWin->GetLineText(iCount), "") << "the last separator is trimmed";
    EXPECT_STREQ(pkWin->GetLineText(iCount + 1), "");

    // A refill of the same item writes the same lines.
    pkWin->SetItem(spFree);
    // Trimming must start from the rebuilt lines each time. If it worked on the old result, the
    // count would shrink by one with every refill.
    EXPECT_EQ(pkWin->GetLineCount(), iCount);
}
