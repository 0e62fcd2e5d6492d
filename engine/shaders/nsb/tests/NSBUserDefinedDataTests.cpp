// User-defined data: blocks of named values with their duplicate check and record, and sets of
// blocks found by name with their records and load errors.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/shaders/nsb/NSBUserDefinedDataBlock.h"
#include "engine/shaders/nsb/NSBUserDefinedDataSet.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"

namespace {

using namespace nsb_test;

// Checks named blocks of values and the sets that hold them, from adding entries through saving
// and loading to the exact text of the reports. A set creates or finds a block by name, the block
// takes the entries, and saving or loading the set runs through its blocks in order and stops at
// the first that fails. Tests that compare reports use the ReportTest fixture, which installs the
// shader factory and empties the shared list of reports around each test.
constexpr std::uint32_t kFloat = 4;
constexpr std::uint32_t kPoint3 = 6;

TEST_F(ReportTest, AKeyAddedTwiceToABlockIsReportedOnceAndKeepsItsFirstValue) {
    NSBUserDefinedDataBlockPtr spBlock = new NSBUserDefinedDataBlock("Wind");
    const float fFirst = 1.0f;
    const float fSecond = 2.0f;
    ASSERT_TRUE(spBlock->AddEntry("Speed", kFloat, 4, 4, &fFirst, true));
    // The second add differs only in its value, so the key alone decides what a duplicate is. It
    // answers false, and the entry keeps 1.0 and not 2.0.
    EXPECT_FALSE(spBlock->AddEntry("Speed", kFloat, 4, 4, &fSecond, true));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"* ERROR: NSBUserDefinedDataBlock::AddEntry\n"
                                                   "    Failed to add entry Speed\n"
                                                   "    It already exists!\n"}));
    ASSERT_EQ(spBlock->GetEntryCount(), 1u);
    const NSBConstantMapEntry* pkEntry = spBlock->GetEntry("Speed");
    EXPECT_EQ(*static_cast<const float*>(pkEntry->GetDataSource()), 1.0f);
    // AddEntry takes no register, register count, extra or variable name; these are the values an
    // entry gets without them, and 0xFFFFFFFF stands for the register.
    EXPECT_EQ(pkEntry->GetShaderRegister(), 0xFFFFFFFFu);
    EXPECT_EQ(pkEntry->GetRegisterCount(), 1u);
    EXPECT_EQ(pkEntry->GetExtra(), 0u);
    EXPECT_EQ(pkEntry->GetVariableName(), nullptr);
    EXPECT_EQ(pkEntry->GetFlags(), kFloat);
}

// A block without a name is saved with a name length of 0, the same four zero bytes in either
// order. Loading it over a block that has a name must clear that name, which is why the target
// starts out as "Replaced".
TEST_F(ReportTest, ABlockWithoutANameReadsBackWithoutOneAndMakesNoRendererMap) {
    NSBUserDefinedDataBlockPtr spBlock = new NSBUserDefinedDataBlock;
    spBlock->SetProgramType(NSBConstantMap::NSBCM_PROGRAM_VERTEX);
    const float afValue[3] = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE(spBlock->AddEntry("Axis", kPoint3, 12, 4, afValue, true));
    for (bool bSwap : {false, true}) {
        const Bytes kBytes = Written(bSwap, [&](NiMemStream& k) { return spBlock->SaveBinary(k); });
        EXPECT_EQ(Prefix(kBytes, 4), (Bytes{0, 0, 0, 0}));
        NSBUserDefinedDataBlockPtr spRead = new NSBUserDefinedDataBlock("Replaced");
        Reader kReader(kBytes, bSwap);
        ASSERT_TRUE(spRead->LoadBinary(kReader.Stream()));
        EXPECT_EQ(kReader.Left(), 0u);
        EXPECT_EQ(spRead->GetName(), nullptr);
        ASSERT_NE(spRead->GetEntry("Axis"), nullptr);
        // Looks at the last of the three floats, which is right only if each 4-byte element was
        // swapped by itself and not just the first.
        EXPECT_EQ(static_cast<const float*>(spRead->GetEntry("Axis")->GetDataSource())[2], 3.0f);
        EXPECT_EQ(Written(bSwap, [&](NiMemStream& k) { return spRead->SaveBinary(k); }), kBytes);
    }
    // Even as a vertex map with entries it feeds no program.
    EXPECT_EQ(spBlock->GetD3DSCM_Vertex(nullptr, nullptr), nullptr);
    EXPECT_EQ(spBlock->GetD3DSCM_Pixel(nullptr, nullptr), nullptr);
    // The same question asked through the base class: the block's own answer must be reached by a
    // virtual call, or a caller that holds only an NSBConstantMap pointer would get the base
    // behavior.
    NSBConstantMap* pkAsMap = spBlock;
    EXPECT_EQ(pkAsMap->GetD3DSCM_Vertex(nullptr, nullptr), nullptr);
}

// Lookup ignores case, but a block keeps the spelling it was created with. Asking to create a name
// that exists returns the existing block and warns, quoting the spelling just asked for. A plain
// lookup reports nothing, whether it finds the block or not.
TEST_F(ReportTest, GetBlockFindsNamesIgnoringCaseAndWarnsWhenAskedToCreateOne) {
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    NSBUserDefinedDataBlock* pkColors = spSet->GetBlock("colors", true);
    ASSERT_NE(pkColors, nullptr);
    EXPECT_STREQ(pkColors->GetName(), "colors");
    EXPECT_TRUE(Reports().empty());

    EXPECT_EQ(spSet->GetBlock("Colors", true), pkColors);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"* WARNING: NSBUserDefinedDataSet::GetBlock\n"
                                                   "    Block Colors already in set\n"
                                                   "    Create was true - POTENTIAL OVERWRITE "
                                                   "ISSUE!\n"}));
    EXPECT_EQ(spSet->GetBlock("COLORS", false), pkColors);
    EXPECT_EQ(spSet->GetBlock("Missing", false), nullptr);
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_EQ(spSet->GetBlockCount(), 1u);
    ASSERT_NE(spSet->GetBlock("Missing", true), nullptr);
    EXPECT_EQ(spSet->GetBlockCount(), 2u);
    // New blocks go to the end, so the second one created has index 1, and an index equal to the
    // count answers null.
    EXPECT_STREQ(spSet->GetBlockAt(1)->GetName(), "Missing");
    EXPECT_EQ(spSet->GetBlockAt(2), nullptr);
}

TEST(NSBUserDefinedDataSetTest, AnEmptySetIsOneZeroWordAndReadsBackEmpty) {
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    for (bool bSwap : {false, true}) {
        const Bytes kBytes = Written(bSwap, [&](NiMemStream& k) { return spSet->SaveBinary(k); });
        EXPECT_EQ(kBytes, (Bytes{0, 0, 0, 0}));
        NSBUserDefinedDataSetPtr spRead = new NSBUserDefinedDataSet;
        Reader kReader(kBytes, bSwap);
        ASSERT_TRUE(spRead->LoadBinary(kReader.Stream()));
        EXPECT_EQ(spRead->GetBlockCount(), 0u);
    }
}

// Covers ordinary entries and one stored for platform 0x2, which has to be fetched with the same
// platform number. Order is part of the record: "Wind" was created first and must come back at
// index 0, or the bytes saved again would differ.
TEST(NSBUserDefinedDataSetTest, SetsWriteAndReadBackEqualInBothByteOrders) {
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    const float afValue[3] = {0.5f, 0.25f, 0.125f};
    ASSERT_TRUE(spSet->GetBlock("Wind", true)->AddEntry("Speed", kFloat, 4, 4, afValue, true));
    // The block exists by now, so the create flag is false; true would return the same block but
    // also raise the overwrite warning.
    ASSERT_TRUE(spSet->GetBlock("Wind", false)->AddEntry("Axis", kPoint3, 12, 4, afValue, true));
    ASSERT_TRUE(spSet->GetBlock("Water", true)
                    ->AddPlatformSpecificEntry(0x2, "Depth", kFloat, 0, 0xFFFFFFFF, 1, nullptr, 4,
                                               4, afValue + 1, true));
    for (bool bSwap : {false, true}) {
        SCOPED_TRACE(bSwap ? "big-endian" : "little-endian");
        const Bytes kBytes = Written(bSwap, [&](NiMemStream& k) { return spSet->SaveBinary(k); });
        NSBUserDefinedDataSetPtr spRead = new NSBUserDefinedDataSet;
        Reader kReader(kBytes, bSwap);
        ASSERT_TRUE(spRead->LoadBinary(kReader.Stream()));
        EXPECT_EQ(kReader.Left(), 0u);
        ASSERT_EQ(spRead->GetBlockCount(), 2u);
        EXPECT_STREQ(spRead->GetBlockAt(0)->GetName(), "Wind");
        EXPECT_EQ(spRead->GetBlock("wind", false)->GetEntryCount(), 2u);
        const NSBConstantMapEntry* pkDepth =
            spRead->GetBlock("Water", false)->GetPlatformSpecificEntry(0x2, "Depth");
        ASSERT_NE(pkDepth, nullptr);
        EXPECT_EQ(*static_cast<const float*>(pkDepth->GetDataSource()), 0.25f);
        EXPECT_EQ(Written(bSwap, [&](NiMemStream& k) { return spRead->SaveBinary(k); }), kBytes);
    }
}

// A block record: the name, a vertex program type and one float value, no platform lists.
void PutBlock(ByteBuilder& kBuilder, const char* pcName, float fValue) {
    // After the key, the words follow the parameter order of AddPlatformSpecificEntry: type,
    // extra, register, register count and an empty variable name. Then come the value's sizes and
    // its data.
    kBuilder.SizedText(pcName).U32(NSBConstantMap::NSBCM_PROGRAM_VERTEX).U32(1);
    kBuilder.SizedText("Value").U32(kFloat).U32(0).U32(0xFFFFFFFF).U32(1).U32(0);
    kBuilder.U32(4).U32(4).U32(4).Float(fValue).U32(0).U32(0);
}

// The index in the report counts from 0, so the second of three blocks is "1 of 3", each number
// padded to two characters. Loading stops there: "First" stays in the set, the failed block is not
// added, and "Third" is not reached although its record is whole.
TEST_F(ReportTest, ASetWhoseSecondBlockFailsReportsItsIndexAndCountTwoWide) {
    ByteBuilder kBuilder;
    kBuilder.U32(3);
    PutBlock(kBuilder, "First", 1.0f);
    // The second block's value says 8 bytes but carries 4.
    kBuilder.SizedText("Second").U32(NSBConstantMap::NSBCM_PROGRAM_VERTEX).U32(1);
    kBuilder.SizedText("Value").U32(kFloat).U32(0).U32(0xFFFFFFFF).U32(1).U32(0);
    kBuilder.U32(8).U32(4).U32(4).Float(2.0f).U32(0).U32(0);
    PutBlock(kBuilder, "Third", 3.0f);
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    Reader kReader(BytesOf(kBuilder));
    EXPECT_FALSE(spSet->LoadBinary(kReader.Stream()));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"* ERROR: NSBUserDefinedDataSet::LoadBinary\n"
                                                   "    Failed to read block  1 of  3\n"}));
    ASSERT_EQ(spSet->GetBlockCount(), 1u);
    EXPECT_STREQ(spSet->GetBlockAt(0)->GetName(), "First");
}

TEST_F(ReportTest, SavingABlockThatFailsReportsItsName) {
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    // A value whose size has no data behind it cannot be written.
    ASSERT_TRUE(spSet->GetBlock("Broken", true)->AddEntry("Value", kFloat, 4, 4, nullptr, false));
    NiMemStream kStream;
    EXPECT_FALSE(spSet->SaveBinary(kStream));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"* ERROR: NSBUserDefinedDataSet::SaveBinary\n"
                                                   "    Failed to write block Broken!\n"}));
}

TEST(NSBUserDefinedDataSetTest, ShortRecordsAndHugeCountsFailCleanly) {
    ByteBuilder kBuilder;
    kBuilder.U32(2);
    PutBlock(kBuilder, "A", 1.0f);
    PutBlock(kBuilder, "B", 2.0f);
    const Bytes kBytes = BytesOf(kBuilder);
    // With a count of 2, a cut right after block "A" must fail as well: a whole first block
    // doesn't make up for the missing second one.
    for (std::size_t uiCut = 0; uiCut < kBytes.size(); uiCut++) {
        NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
        Reader kReader(Prefix(kBytes, uiCut));
        EXPECT_FALSE(spSet->LoadBinary(kReader.Stream())) << uiCut;
    }
    // The first four bytes give a count of 0xFFFFFFFF in either byte order, with only 12 bytes
    // behind it. The load must fail and leave the set without blocks.
    Reader kHuge(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    EXPECT_FALSE(spSet->LoadBinary(kHuge.Stream()));
    EXPECT_EQ(spSet->GetBlockCount(), 0u);
}

} // namespace
