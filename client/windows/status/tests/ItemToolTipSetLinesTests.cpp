// The set lines: the set's name, its pieces coloured by what the player wears and its effects
// by the pieces they need.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTableHolders.h"
#include "client/windows/status/tests/ToolTipLinesTestSupport.h"
#include "engine/core/object/NiRefPtr.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

using tooltiptest::RecordingLines;
using Line = RecordingLines::Line;

namespace {

// The items of the test game: three pieces of "Dawn", one of "Dusk" (a set without a view
// row), a potion of no set, an item of a set named with a leading '-', and the pieces of the
// big set "Hoard" from kHoardFirst on.
constexpr std::uint16_t kRing = 1;
constexpr std::uint16_t kHelm = 2;
constexpr std::uint16_t kBoots = 3;
constexpr std::uint16_t kDuskBlade = 4;
constexpr std::uint16_t kPotion = 5;
constexpr std::uint16_t kDashed = 6;
constexpr std::uint16_t kHoardFirst = 100;
// More pieces than the store has lines, so the cap is reached while the names are still being
// listed. The ids run from 100 to 159, clear of the single items' ids.
constexpr std::uint16_t kHoardCount = 60;

// The second-table texts.
constexpr std::uint32_t kHeadingText = 3680845622u;
// The text loaded under this id is "%d pieces", a format that the set lines fill with an effect's
// piece count.
constexpr std::uint32_t kPiecesText = 3674465075u;

// An "ItemInfo.brn" row up to its set name, or cut after uiSize bytes.
TableRecord ItemRow(std::uint16_t usId, const std::string& kName, const std::string& kSet,
                    std::size_t uiSize = 0) {
    // The fields before the set name take 2 + 32 + 64 + 3 * 4 + 167 + 32 + 4 + 32 = 345 bytes, so
    // the name fills bytes 345 to 376 and a whole row is 377 bytes long. A cut at 360 keeps 15
    // bytes of the name.
    TableRecord kRecord;
    kRecord.U16(usId).Text("Item", 32).Text(kName, 64).U32(0).U32(9).U32(1).Zeros(167);
    kRecord.Text("-", 32).U32(0).Text("-", 32).Text(kSet, 32);
    if (uiSize == 0) {
        return kRecord;
    }
    // The cut copies from the whole row, so uiSize may not exceed 377. Zero means uncut, so an
    // empty row can't be asked for.
    TableRecord kCut;
    kCut.Bytes(kRecord.Data().data(), uiSize);
    return kCut;
}

// A row of an index name (32 bytes) and a text to the row's end.
TableRecord NamedRow(const std::string& kName, const std::string& kText) {
    // The extra byte leaves room for the text's ending zero.
    return TableRecord().Text(kName, 32).Text(kText, kText.size() + 1);
}

// A "SetItem.brn" row.
TableRecord SetItemRow(const std::string& kSet, std::uint8_t ucPieces, const std::string& kEffect) {
    return TableRecord().Text(kSet, 32).U8(ucPieces).Text(kEffect, 32);
}

// Each test gets five small tables, written to a temporary folder and loaded through the real
// holders, so the set lines do their lookups as usual. The holders and g_kInventory are global; a
// test must therefore leave both empty for the next one.
class SetLinesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        TableWriter kItems(ItemInfoHolder::kVersion);
        // Rows of other sets and of none stand between the "Dawn" pieces, so the listing has to
        // pass over them and still find the boots near the end.
        kItems.AddRecord(ItemRow(kRing, "Ring of Dawn", "Dawn"));
        kItems.AddRecord(ItemRow(kPotion, "Potion", "-"));
        kItems.AddRecord(ItemRow(kHelm, "Helm of Dawn", "Dawn"));
        kItems.AddRecord(ItemRow(kDuskBlade, "Dusk Blade", "Dusk"));
        kItems.AddRecord(ItemRow(kBoots, "Boots of Dawn", "Dawn"));
        kItems.AddRecord(ItemRow(kDashed, "Dashed", "-Dawn"));
        kItems.AddRecord(ItemRow(7, "Cut short", "Dawn", 360)); // ends inside its set name
        kItems.AddRecord(ItemRow(8, "Nameless set", ""));       // an empty set name
        kItems.AddRecord(ItemRow(9, "Also nameless", ""));
        for (std::uint16_t i = 0; i < kHoardCount; i++) {
            kItems.AddRecord(ItemRow(kHoardFirst + i, "Hoard " + std::to_string(i), "Hoard"));
        }
        ASSERT_TRUE(Load<ItemInfoHolder>(kItems));

        TableWriter kViews(SetItemViewHolder::kVersion);
        // The shown name differs from the index name "Dawn", so the heading "[Dawn Regalia]" can
        // only come from this table.
        kViews.AddRecord(NamedRow("Dawn", "Dawn Regalia"));
        kViews.AddRecord(NamedRow("Hoard", "Hoard"));
        ASSERT_TRUE(Load<SetItemViewHolder>(kViews));

        // Table order is not piece order; pieces 1 and 6 are never shown; the 5-piece effect
        // has no row.
        TableWriter kSets(SetItemHolder::kVersion);
        // The rows come as 4, 1, 2, 6, 5, while the expected lines run 2, 4, 5. Output in plain
        // table order would fail.
        kSets.AddRecord(SetItemRow("Dawn", 4, "DawnFour"));
        kSets.AddRecord(SetItemRow("Dawn", 1, "DawnOne"));
        kSets.AddRecord(SetItemRow("Dusk", 2, "DuskTwo"));
        kSets.AddRecord(SetItemRow("Dawn", 2, "DawnTwo"));
        kSets.AddRecord(SetItemRow("Dawn", 6, "DawnSix"));
        kSets.AddRecord(SetItemRow("Dawn", 5, "DawnGone"));
        // The row is 33 bytes long and ends where the effect's name would start. No line for three
        // pieces is expected, even in the case that wears three.
        kSets.AddRecord(TableRecord().Text("Dawn", 32).U8(3)); // too short for its effect
        ASSERT_TRUE(Load<SetItemHolder>(kSets));

        TableWriter kEffects(SetItemEffectHolder::kVersion);
        // The 1-piece and 6-piece effects do have texts, so their absence from the tooltip comes
        // from the piece count and not from a failed lookup. "DawnGone" has none, which leaves its
        // "5 pieces" line without an effect line below it.
        kEffects.AddRecord(NamedRow("DawnOne", "+10 luck"));
        kEffects.AddRecord(NamedRow("DawnTwo", "+20 attack"));
        kEffects.AddRecord(NamedRow("DawnFour", "+40 defence"));
        kEffects.AddRecord(NamedRow("DawnSix", "+60 speed"));
        kEffects.AddRecord(NamedRow("DuskTwo", "+5 speed"));
        ASSERT_TRUE(Load<SetItemEffectHolder>(kEffects));

        TableWriter kTexts(TextData2Holder::kVersion);
        for (const auto& [uiId, pcText] :
             {std::pair{kHeadingText, "Set items:"}, std::pair{kPiecesText, "%d pieces"}}) {
            const std::string kText = pcText;
            kTexts.AddRecord(TableRecord()
                                 .U32(uiId)
                                 .Text("None", 32)
                                 .Text("None", 32)
                                 .Text(kText, kText.size() + 1));
        }
        ASSERT_TRUE(Load<TextData2Holder>(kTexts));
    }

    // Items worn by a test would otherwise still count as set pieces in the next. The tables are
    // released in the reverse order of their loading.
    void TearDown() override {
        g_kInventory.ClearEquip();
        TextData2Holder::ReleaseInstance();
        SetItemEffectHolder::ReleaseInstance();
        SetItemHolder::ReleaseInstance();
        SetItemViewHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
    }

    // The file takes the holder's own file name, and a failed write skips the load. The result is
    // returned rather than asserted here so that the caller's ASSERT_TRUE ends SetUp itself.
    template <typename Holder>
    bool Load(const TableWriter& kWriter) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        return kWriter.Write(kPath) && Holder::Load(kPath.c_str());
    }

    // Wear
    //   A new item of the id in the equipment slot.
    static void Wear(std::uint16_t usId, std::uint32_t uiSlot) {
        ItemRecord kRecord;
        kRecord.m_usItemId = usId;
        Item* pkItem = Item::CreateFromRecord(kRecord);
        ASSERT_NE(pkItem, nullptr) << usId;
        // The slot must take its reference before the factory's one is dropped below; the other
        // way round the item would be freed first. A failed assertion above leaves only Wear, and
        // the test goes on with the slot unfilled.
        g_kInventory.SetEquipItem(pkItem, uiSlot);
        pkItem->DecRefCount(); // the slot keeps its own reference
    }

    TempFolder m_kFolder;
};

Line White(const std::string& kText) {
    return {kText, kToolTipWhite};
}
Line Yellow(const std::string& kText) {
    return {kText, kToolTipYellow};
}
Line LightBlue(const std::string& kText) {
    return {kText, kToolTipLightBlue};
}

// The lines of "Dawn" with the pieces worn: W = 0 to 4 with the ring counted for each slot.
std::vector<Line> DawnLines(bool bRing, bool bHelm, bool bBoots, std::uint32_t uiWorn) {
    // The names follow the three flags and the effects follow uiWorn, because the two can differ:
    // two rings are one piece by name but count as two. With (true, true, false, 3) the ring and
    // helm are yellow and the boots white, "2 pieces" is light blue with its effect in yellow, and
    // the lines for 4 and 5 stay white.
    auto Piece = [](const char* pcName, bool bWorn) {
        return bWorn ? Yellow(pcName) : White(pcName);
    };
    // The limit is inclusive, so two worn pieces already reach the 2-piece effect. A reached count
    // line is light blue, while its effect text is yellow.
    auto Count = [uiWorn](std::uint32_t uiPieces) {
        const std::string kText = std::to_string(uiPieces) + " pieces";
        return uiPieces <= uiWorn ? LightBlue(kText) : White(kText);
    };
    auto Effect = [uiWorn](std::uint32_t uiPieces, const char* pcText) {
        return uiPieces <= uiWorn ? Yellow(pcText) : White(pcText);
    };
    return {{"[Dawn Regalia]", kToolTipSetBlue},
            White(" "),
            White("Set items:"),
            Piece("Ring of Dawn", bRing),
            Piece("Helm of Dawn", bHelm),
            Piece("Boots of Dawn", bBoots),
            White(" "),
            Count(2),
            Effect(2, "+20 attack"),
            White(" "),
            Count(4),
            Effect(4, "+40 defence"),
            White(" "),
            Count(5),
            White(" ")};
}

} // namespace

// Each case sets the equipment and compares all 15 lines, text and colour together. In the last
// case the boots sit in slot 28: a count that stopped at 27 would give 3, turning the boots and
// the 4-piece effect white.
TEST_F(SetLinesTest, WornPiecesColourThePiecesAndTheEffectsTheyReach) {
    const struct {
        const char* pcCase;
        std::vector<std::pair<std::uint16_t, std::uint32_t>> kWorn; // item, slot
        std::vector<Line> kExpected;
    } kCases[] = {
        {"nothing worn", {}, DawnLines(false, false, false, 0)},
        {"a potion in a slot", {{kPotion, 0}}, DawnLines(false, false, false, 0)},
        {"two rings of one piece count twice",
         {{kRing, 11}, {kRing, 12}},
         DawnLines(true, false, false, 2)},
        {"three worn reach the 2-piece effect only",
         {{kRing, 11}, {kRing, 12}, {kHelm, 0}},
         DawnLines(true, true, false, 3)},
        {"the last slot counts",
         {{kRing, 0}, {kHelm, 1}, {kBoots, 28}, {kRing, 27}},
         DawnLines(true, true, true, 4)},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        // The cases share one fixture, so the items of the case before must go first.
        g_kInventory.ClearEquip();
        for (const auto& [usId, uiSlot] : kCase.kWorn) {
            Wear(usId, uiSlot);
        }
        RecordingLines kLines;
        std::int32_t iLine = 0;
        // The helm's row is used in every case, also where no helm is worn: the colours come from
        // the equipment and not from the item whose tooltip is shown.
        kLines.AddSetLines(GetItemInfo(kHelm), &iLine);
        EXPECT_EQ(iLine, static_cast<std::int32_t>(kCase.kExpected.size()));
        EXPECT_EQ(kLines.Written(iLine), kCase.kExpected);
    }
}

TEST_F(SetLinesTest, ASetWithoutAViewRowHasNoNameLine) {
    Wear(kDuskBlade, 3);
    RecordingLines kLines;
    std::int32_t iLine = 2;
    kLines.AddSetLines(GetItemInfo(kDuskBlade), &iLine);
    const std::vector<Line> kExpected = {
        White(""),  White(""),         White(" "),        White("Set items:"), Yellow("Dusk Blade"),
        White(" "), White("2 pieces"), White("+5 speed"), White(" ")};
    EXPECT_EQ(kLines.Written(iLine), kExpected);
}

// Each case must leave both the index and the store untouched. The cut row still holds "Dawn" in
// the 15 bytes left of its name, so only a check of the row's length can turn it away. The ring
// gives lines when started at 0, so in the last case it is the full store alone that stops them.
TEST_F(SetLinesTest, NoSetNoRowOrAFullStoreGiveNoLines) {
    const struct {
        const char* pcCase;
        const std::uint8_t* pucInfo;
        std::int32_t iStart;
    } kCases[] = {
        {"no set", GetItemInfo(kPotion), 0},
        {"a set name beginning with '-'", GetItemInfo(kDashed), 0},
        {"no row", nullptr, 0},
        {"a row ending inside its set name", GetItemInfo(7), 0},
        {"an empty set name (rows of no set share it)", GetItemInfo(8), 0},
        {"a full store", GetItemInfo(kRing), 50},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        RecordingLines kLines;
        std::int32_t iLine = kCase.iStart;
        kLines.AddSetLines(kCase.pucInfo, &iLine);
        EXPECT_EQ(iLine, kCase.iStart);
        for (const Line& kLine : kLines.m_akLines) {
            EXPECT_EQ(kLine, White(""));
        }
    }
}

// The name, the separator and the heading take three lines, which leaves 47 for the pieces: "Hoard
// 0" to "Hoard 46". The worn piece 40 appears in yellow at index 43. Piece 55 is worn too, but its
// line would be 58, so it must not appear or push the index past 50.
TEST_F(SetLinesTest, ABigSetStopsAtTheFiftiethLine) {
    Wear(kHoardFirst + 40, 5);
    Wear(kHoardFirst + 55, 6);
    RecordingLines kLines;
    std::int32_t iLine = 0;
    kLines.AddSetLines(GetItemInfo(kHoardFirst), &iLine);
    EXPECT_EQ(iLine, 50);
    std::vector<Line> kExpected = {{"[Hoard]", kToolTipSetBlue}, White(" "), White("Set items:")};
    // The list is filled up to the cap rather than to kHoardCount, so i ends at 46 and the last 13
    // pieces are left out.
    for (std::uint16_t i = 0; kExpected.size() < 50; i++) {
        const std::string kName = "Hoard " + std::to_string(i);
        kExpected.push_back(i == 40 ? Yellow(kName) : White(kName));
    }
    EXPECT_EQ(kLines.Written(50), kExpected);
}
