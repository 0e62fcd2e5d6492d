// The dressed character's gear of the sample data: the item, view, equip-type, up-effect and
// hair rows carry the fields the look reads at the offsets it reads them, and every file those
// rows name loads through the model part cache from the sample folder.

#include "tools/sampledata/SampleLookGear.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "client/characters/ModelPartCache.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleLookTables.h"

namespace {

// Reads four bytes, lowest first, whatever the byte order or alignment of the machine. Nothing
// checks the offset against the record, so it has to lie inside the row.
std::uint32_t U32At(const std::uint8_t* row, std::uint32_t offset) {
    return LittleEndian::LoadU32(row + offset);
}

// Text fields are 32 bytes wide and need no terminator when full. The limit keeps a full field
// from running into its neighbour: the model name at 170 ends where the texture name at 202
// begins.
std::string TextAt(const std::uint8_t* row, std::uint32_t offset) {
    const char* text = reinterpret_cast<const char*>(row + offset);
    return std::string(text, strnlen(text, 32));
}

// Runs the client's own tables and model cache on a freshly written sample folder. SetUp writes
// the data, points the client directories at it, swaps the image converter, empties the cache and
// loads the tables. These are process-wide, so TearDown has to put them back or later tests in the
// same program would see this folder's state.
class SampleLookGearTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }

    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        std::string error;
        ASSERT_TRUE(WriteSampleData(m_folder.Path(), 5, error)) << error;
        // The client directories are worked out from the path of the executable, so a path inside
        // the temp folder makes GetDataDir lead to the sample data. This has to come before the
        // tables are loaded below.
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
        // Taken before the swap: the smart pointer keeps the earlier converter alive until
        // TearDown sets it again.
        m_previousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        // Parts cached by an earlier test would otherwise answer for files of this folder and hide
        // a missing one.
        ModelPartCache::GetInstance().ReleaseAll();
        for (const TableId id :
             {TableId::ItemInfo, TableId::ItemViewInfo, TableId::ItemViewEquipTypeInfo,
              TableId::UpEffect, TableId::HairInfo, TableId::HairColorInfo, TableId::ClassName}) {
            const DataTableHolderInfo& info = GetDataTableHolderInfo(id);
            ASSERT_TRUE(info.load(JoinPath(GetDataDir(), info.facts->fileName)))
                << info.facts->fileName;
        }
    }

    void TearDown() override {
        // The cached parts go first, while the tables, the converter and the directories they were
        // loaded with are still in place.
        ModelPartCache::GetInstance().ReleaseAll();
        ReleaseAllDataTableHolders();
        NiImageConverter::SetImageConverter(m_previousConverter);
        InitClientDirectories();
    }

    TempFolder m_folder;
    NiImageConverterPtr m_previousConverter;
};

TEST_F(SampleLookGearTest, TheGearRowsCarryTheLookFields) {
    for (const SampleGearItem& gear : kSampleGearItems) {
        SCOPED_TRACE(gear.indexName);
        const std::uint8_t* info = ItemInfoHolder::Instance()->FindById(gear.id);
        const std::uint8_t* view = ItemViewInfoHolder::Instance()->FindById(gear.id);
        ASSERT_NE(info, nullptr);
        ASSERT_NE(view, nullptr);
        // The sizes are asserted before any field is read, since the offsets below hold for these
        // layouts alone. The view's last field, the equip type at 1584, ends exactly at 1588.
        ASSERT_EQ(DataTable::GetRecordDataSizeOf(info), 382u);
        ASSERT_EQ(DataTable::GetRecordDataSizeOf(view), 1588u);
        EXPECT_EQ(TextAt(info, 2), gear.indexName);
        EXPECT_EQ(U32At(info, 102), gear.itemClass);
        EXPECT_EQ(U32At(info, 110), gear.position);
        EXPECT_EQ(U32At(info, 223), gear.weaponType);
        EXPECT_EQ(U32At(info, 227), gear.weaponKind);
        EXPECT_EQ(U32At(view, 166), gear.modelKind);
        EXPECT_EQ(TextAt(view, 170), gear.model);
        EXPECT_EQ(TextAt(view, 202), gear.texture);
        // Gear of model kind 2 carries the armour set number in both set fields; other kinds must
        // hold 0 in both.
        const std::uint32_t set = gear.modelKind == 2 ? kSampleArmourSet : 0;
        EXPECT_EQ(U32At(view, 234), set);
        EXPECT_EQ(U32At(view, 238), set);
        EXPECT_EQ(LittleEndian::LoadU16(view + 534), gear.upEffect);
        EXPECT_EQ(U32At(view, 1584), gear.equipType);
        // Two sub-item blocks of 476 bytes each: 632 + 476 = 1108, and 1108 + 476 = 1584, where
        // the equip type follows. In a block a 4-byte number and two 32-byte names make one entry,
        // so the next begins at 4 + 32 + 32 = 68, and a zero there shows that the list ends after
        // one.
        for (const std::uint32_t subItems : {632u, 1108u}) {
            EXPECT_EQ(U32At(view, subItems), gear.subItem != nullptr ? 7u : 0u) << subItems;
            if (gear.subItem != nullptr) {
                EXPECT_EQ(TextAt(view, subItems + 4), gear.subItem);
                EXPECT_EQ(TextAt(view, subItems + 36), gear.subItem);
                EXPECT_EQ(U32At(view, subItems + 68), 0u) << "one entry";
            }
        }
    }
    // The helm's equip type and the weapons' up effect are the first rows of their ids.
    const DataTable& types = ItemViewEquipTypeInfoHolder::Instance()->GetTable();
    ASSERT_GT(types.GetRecordCount(), 0u);
    EXPECT_EQ(U32At(types.GetRecord(0), 0), kSampleHelmEquipType);
    EXPECT_EQ(types.GetRecord(0)[7], kSampleHelmHairMask);
    const DataTable& effects = UpEffectHolder::Instance()->GetTable();
    ASSERT_GT(effects.GetRecordCount(), 0u);
    const std::uint8_t* effect = effects.GetRecord(0);
    ASSERT_EQ(DataTable::GetRecordDataSizeOf(effect), 26u);
    EXPECT_EQ(LittleEndian::LoadU16(effect), kSampleUpEffectId);
    // After the 2-byte id come two runs of twelve bytes, indexed by level from 1. The first run
    // has level 1 at byte 2; the second has level 12 at 13 + 12 = 25, the last byte of the 26.
    EXPECT_EQ(effect[1 + 1], 0xFF) << "level 1 starts nothing";
    EXPECT_EQ(effect[1 + 2], kSampleUpEffectAttached);
    EXPECT_EQ(effect[13 + 12], kSampleUpEffectTexture);
    // No later row may repeat the id, so row 0 is the one match for it whichever way the table is
    // searched.
    for (std::uint32_t i = 1; i < effects.GetRecordCount(); i++) {
        EXPECT_NE(LittleEndian::LoadU16(effects.GetRecord(i)), kSampleUpEffectId) << i;
    }
}

TEST_F(SampleLookGearTest, TheHairRowsKeepTheirChoicesAndNameTheirParts) {
    // Offsets of the six part blocks. Each is 65 bytes: a flag, then two 32-byte names at +1 and
    // +33. So 86 + 65 = 151 and 151 + 65 = 216, but 216 + 65 = 281 holds two 4-byte fields,
    // checked as zero below, and the fourth block starts at 289.
    static constexpr std::uint32_t kParts[6] = {86, 151, 216, 289, 354, 419};
    const DataTable& table = HairInfoHolder::Instance()->GetTable();
    // Equal counts make it valid to use the row number as an index into kSampleHairs in the loop.
    ASSERT_EQ(table.GetRecordCount(), std::size(kSampleHairs));
    for (std::uint32_t i = 0; i < table.GetRecordCount(); i++) {
        SCOPED_TRACE(i);
        const std::uint8_t* row = table.GetRecord(i);
        ASSERT_EQ(DataTable::GetRecordDataSizeOf(row), 485u);
        const SampleHair& hair = kSampleHairs[i];
        EXPECT_EQ(row[0], i);
        EXPECT_EQ(TextAt(row, kSampleHairNameOffset), hair.name);
        EXPECT_EQ(U32At(row, 66), hair.fighter);
        EXPECT_EQ(U32At(row, 70), hair.archer);
        EXPECT_EQ(U32At(row, 74), hair.cleric);
        EXPECT_EQ(U32At(row, 78), hair.mage);
        EXPECT_EQ(U32At(row, 82), hair.mage) << "the Joker column";
        EXPECT_EQ(U32At(row, 281), 0u);
        EXPECT_EQ(U32At(row, 285), 0u);
        for (std::uint32_t part = 0; part < 6; part++) {
            // One part of one hair is a model of its own, with flag 1 and "Ponytail" in both
            // names. The rest have flag 0, a numbered name from "Hair01" for part 0 to "Hair06"
            // for part 5, and "-" as the second name.
            const bool separate = i == kSamplePonytailHair && part == kSamplePonytailPart;
            EXPECT_EQ(row[kParts[part]], separate ? 1 : 0) << part;
            EXPECT_EQ(TextAt(row, kParts[part] + 1),
                      separate ? "Ponytail" : "Hair0" + std::to_string(part + 1));
            EXPECT_EQ(TextAt(row, kParts[part] + 33), separate ? "Ponytail" : "-");
        }
    }
}

TEST_F(SampleLookGearTest, EveryFileTheRowsNameLoadsThroughTheCache) {
    ModelPartCache& cache = ModelPartCache::GetInstance();
    for (const SampleGearItem& gear : kSampleGearItems) {
        // Only kind 1 is loaded through GetItemModel here; the armour set and the cape are asked
        // for through their own cache calls further down.
        if (gear.modelKind != 1) {
            continue;
        }
        SCOPED_TRACE(gear.indexName);
        // The helm is worn by gender; the hand items have no gender.
        const std::vector<std::uint8_t> genders =
            gear.position == 1 ? std::vector<std::uint8_t>{1, 0} : std::vector<std::uint8_t>{255};
        for (const std::uint8_t gender : genders) {
            NiNodePtr model = cache.GetItemModel(gear.id, gender);
            ASSERT_NE(model, nullptr) << int{gender};
            // Named by the view row's inner name.
            EXPECT_EQ(std::string(model->GetName()), "ItemViewInfo " + std::to_string(gear.id));
        }
    }
    NiNodePtr sword = cache.GetItemModel(kSampleSwordId, 255);
    ASSERT_NE(sword, nullptr);
    EXPECT_NE(sword->FindObjectByName("WUP01"), nullptr);
    EXPECT_NE(sword->FindObjectByName("WUP02"), nullptr);
    NiNodePtr claws = cache.GetItemModel(kSampleClawsId, 255);
    ASSERT_NE(claws, nullptr);
    EXPECT_NE(claws->FindObjectByName("Left"), nullptr);
    EXPECT_NE(claws->FindObjectByName("Right"), nullptr);
    for (const std::uint8_t gender : {std::uint8_t{1}, std::uint8_t{0}}) {
        SCOPED_TRACE(int{gender});
        // The set's parts are looked up by the set number, its texture by the id of the body item.
        EXPECT_NE(cache.GetSetParts(1, gender, kSampleArmourSet), nullptr);
        EXPECT_NE(cache.GetSetTexture(1, gender, kSampleArmourBodyId), nullptr);
        EXPECT_NE(cache.GetGenderedPart("Cape", 1, gender, "Cape"), nullptr);
        // Five lines for each of the two genders, so the same ponytail part has to load in ten
        // variants.
        for (const std::uint8_t line : {std::uint8_t{1}, std::uint8_t{6}, std::uint8_t{11},
                                        std::uint8_t{16}, std::uint8_t{21}}) {
            EXPECT_NE(cache.GetHairPart(line, gender, kSamplePonytailHair, kSamplePonytailPart,
                                        "Ponytail", "Ponytail"),
                      nullptr)
                << int{line};
        }
    }
    EXPECT_NE(cache.GetUpgradeTexEffect(kSampleUpEffectTexture), nullptr);
    const DataTable& colours = HairColorInfoHolder::Instance()->GetTable();
    ASSERT_EQ(colours.GetRecordCount(), std::size(kSampleHairColors));
    for (std::uint32_t i = 0; i < colours.GetRecordCount(); i++) {
        const std::uint8_t* row = colours.GetRecord(i);
        // The id and the texture name both come from the row, so the table and the written files
        // have to agree for the load to succeed.
        EXPECT_NE(cache.GetHairDetailTexture(row[0], TextAt(row, 46).c_str()), nullptr) << i;
    }
}

} // namespace
