// The MiniHouse models of the sample data: the house rows name the house items, whose views name
// the written models, so the model cache shows each house by its id from the sample folder,
// and the fallback for a row that names no item.

#include "tools/sampledata/SampleMiniHouse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/characters/ItemNameIndex.h"
#include "client/characters/ModelPartCache.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

// Takes the field width from the caller because the fields differ: the house's item name fills 32
// bytes from offset 2, and the 40-byte sound field follows at 34. A full field needs no
// terminator.
std::string TextAt(const std::uint8_t* row, std::uint32_t offset, std::size_t width) {
    const char* text = reinterpret_cast<const char*>(row + offset);
    return std::string(text, strnlen(text, width));
}

// Points the client's directories, tables, model cache and image converter at a fresh sample
// folder, and adds the index that finds items by name. That index is built from the loaded item
// table, so it comes last in SetUp.
class SampleMiniHouseTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }

    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        std::string error;
        ASSERT_TRUE(WriteSampleData(m_folder.Path(), 5, error)) << error;
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
        m_previousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        ModelPartCache::GetInstance().ReleaseAll();
        for (const TableId id : {TableId::MiniHouse, TableId::ItemInfo, TableId::ItemViewInfo}) {
            const DataTableHolderInfo& info = GetDataTableHolderInfo(id);
            ASSERT_TRUE(info.load(JoinPath(GetDataDir(), info.facts->fileName)))
                << info.facts->fileName;
        }
        BuildItemNameIndex();
    }

    void TearDown() override {
        ModelPartCache::GetInstance().ReleaseAll();
        ReleaseAllDataTableHolders();
        // Built again once the tables are released, so that the index does not keep entries for
        // rows that are gone.
        BuildItemNameIndex();
        NiImageConverter::SetImageConverter(m_previousConverter);
        InitClientDirectories();
    }

    TempFolder m_folder;
    NiImageConverterPtr m_previousConverter;
};

} // namespace

TEST_F(SampleMiniHouseTest, EveryHouseShowsItsOwnModelAndARowWithoutItemTheFallback) {
    for (const SampleHouse& house : kSampleHouses) {
        SCOPED_TRACE(house.model);
        const std::uint8_t* row =
            MiniHouseHolder::Instance()->GetTable().GetRecord(house.houseId - 1u);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row[0], house.houseId);
        EXPECT_EQ(TextAt(row, 2, 32), house.indexName);
        EXPECT_EQ(TextAt(row, 34, 40), kSampleHouseSound);
        // A house row holds an item name, not an id. GetHouseModel needs this lookup to succeed to
        // get from the row to the item, its view and the model file.
        EXPECT_NE(FindItemInfoByName(house.indexName), nullptr);
        NiNodePtr model = ModelPartCache::GetInstance().GetHouseModel(house.houseId);
        ASSERT_NE(model, nullptr);
        EXPECT_STREQ(model->GetName(), house.model);
    }
    // House 3 must still give a model, the shared "mushroom", instead of null.
    NiNodePtr fallback = ModelPartCache::GetInstance().GetHouseModel(3);
    ASSERT_NE(fallback, nullptr);
    EXPECT_STREQ(fallback->GetName(), "mushroom");
}

// Builds the table in memory, so neither the fixture nor a folder is needed. Asking for 1 row
// still gives all the sample houses, while asking for 300 gives exactly 300 with those houses
// counted in.
TEST(SampleMiniHouseScale, TheHousesComeFirstAndTheRowsGrowToTheRowsAskedFor) {
    EXPECT_EQ(BuildSampleMiniHouse(1, 1).GetRecordCount(), std::size(kSampleHouses));
    EXPECT_EQ(BuildSampleMiniHouse(1, 300).GetRecordCount(), 300u);
}
