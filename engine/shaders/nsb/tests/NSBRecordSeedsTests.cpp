// The seeds of the binary shader record fuzz target, written into $NSB_FUZZ_SEEDS when it is set
// (fuzz/seeds/nsb_records holds what this wrote). An input is a record kind byte, a version
// byte (0x00010001 plus its value modulo 16), a byte whose bit 0 asks for swapping, and the
// record.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/shaders/nsb/NSBAttributeTable.h"
#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NSBPackingDef.h"
#include "engine/shaders/nsb/NSBStateGroup.h"
#include "engine/shaders/nsb/NSBUserDefinedDataSet.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"

namespace {

using namespace nsb_test;

// The record kinds, in the fuzz target's order.
enum Kind : std::uint8_t {
    // The values count up from 0 in this order (STATE_GROUP is 2) and become the first byte of an
    // input. A new kind belongs at the end: one put in the middle renumbers those after it, and
    // seeds already written would be read as other records.
    ATTRIBUTE,
    ATTRIBUTE_TABLE,
    STATE_GROUP,
    OPTIONAL_STATE_GROUP,
    PACKING_DEF,
    CONSTANT_MAP,
    OPTIONAL_CONSTANT_MAP,
    USER_DATA_BLOCK,
    USER_DATA_SET,
};

// Seed
//   The input for a record of that kind, version and byte order.
Bytes Seed(Kind eKind, std::uint32_t uiVersion, bool bSwap, const Bytes& kRecord) {
    // The version is kept as its distance from 0x00010001, so 0x00010005 becomes 4. The swap byte
    // only announces the byte order. Nothing is swapped here, so the caller must hand over a
    // record already written in that order.
    Bytes kSeed = {eKind, static_cast<std::uint8_t>(uiVersion - 0x00010001),
                   static_cast<std::uint8_t>(bSwap ? 1 : 0)};
    kSeed.insert(kSeed.end(), kRecord.begin(), kRecord.end());
    return kSeed;
}

// Adds one descriptor for each of ten attribute types, some with a range and some without, so that
// a saved table takes both paths. Array and string descriptors are missing here; the test builds
// and saves those two by themselves.
void FillTable(NSBAttributeTable& kTable) {
    // Sixteen floats are what the largest type, Matrix4, needs; the smaller types are handed the
    // same pointer.
    const float afValue[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const float afLow[4] = {-1, -2, -3, -4};
    const float afHigh[4] = {10, 20, 30, 40};
    kTable.AddAttribDesc_Bool("Bool", "a bool", true, true);
    kTable.AddAttribDesc_UnsignedInt("UInt", nullptr, false, 7, 1, 9);
    kTable.AddAttribDesc_Float("Float", nullptr, false, 0.5f, 0.25f, 0.75f);
    kTable.AddAttribDesc_Point2("Point2", nullptr, false, afValue, afLow, afHigh);
    kTable.AddAttribDesc_Point3("Point3", nullptr, false, afValue);
    kTable.AddAttribDesc_Point4("Point4", nullptr, false, afValue, afLow, afHigh);
    kTable.AddAttribDesc_Matrix3("Matrix3", nullptr, false, afValue);
    kTable.AddAttribDesc_Matrix4("Matrix4", nullptr, false, afValue);
    kTable.AddAttribDesc_Color("Color", nullptr, false, afValue, afLow, afHigh);
    kTable.AddAttribDesc_Texture("Texture", nullptr, false, 3, "detail.dds");
}

// Takes a new map or one the caller already holds, since a user data block is passed here too. For
// a new map the returned pointer is the first owner and must be kept; for a held one the result
// can be dropped, as the caller's own reference keeps the object alive.
NSBConstantMapPtr FillMap(NSBConstantMap* pkMap) {
    pkMap->SetProgramType(NSBConstantMap::NSBCM_PROGRAM_VERTEX);
    const float afValue[4] = {1.5f, -2.0f, 3.25f, 0.0f};
    // The entries differ on purpose: this one has a variable name and data, the next has neither
    // and passes size 0 with a null pointer, and the last two belong to platform masks 0x2 and
    // 0x8.
    pkMap->AddEntry("Offset", 0x10000007, 0, 2, 1, "g_vOffset", 16, 16, afValue, true);
    pkMap->AddEntry("WorldViewProj", 0x20000009, 0, 4, 4, nullptr, 0, 0, nullptr, false);
    pkMap->AddPlatformSpecificEntry(0x2, "Fog", 0x40000007, 0, 9, 1, nullptr, 16, 4, afValue, true);
    pkMap->AddPlatformSpecificEntry(0x8, "Xenon", 0x10000004, 0, 10, 1, "x", 4, 4, afValue, true);
    return pkMap;
}

// An old map of three lists, or of entries without variable names.
Bytes OldMap(bool bVariableNames, bool bThreeLists) {
    // These layouts are put together by hand. Version 0x00010001 gets one list without variable
    // names, 0x00010005 gets four lists with them, and both go out with the swap byte at 0.
    ByteBuilder kBuilder;
    kBuilder.U32(NSBConstantMap::NSBCM_PROGRAM_PIXEL);
    // The flag adds three lists to the single one, so the loop runs four times, with one entry in
    // each list.
    const int iLists = bThreeLists ? 4 : 1;
    for (int i = 0; i < iLists; i++) {
        kBuilder.U32(1).SizedText("c").U32(0x10000004).U32(0).U32(0).U32(1);
        // The name sits in the middle of the entry, so a reader must know from the version whether
        // to expect it; otherwise it takes the numbers that follow for something else.
        if (bVariableNames) {
            kBuilder.SizedText("v");
        }
        kBuilder.U32(4).U32(4).U32(4).Float(1.0f);
    }
    return BytesOf(kBuilder);
}

// An ordinary test run has no folder set and skips, writing nothing. With a folder, the objects
// are built first, then each is saved in the byte order its seed announces, and the files are
// written last, replacing those of the same name.
TEST(NSBRecordSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("NSB_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "NSB_FUZZ_SEEDS is not set";
    }
    // Seed stores this in one byte that the fuzz target reduces modulo 16, so the scheme reaches
    // versions up to 0x00010010.
    constexpr std::uint32_t kNewest = NSB_VERSION;
    NSBAttributeTable kTable;
    FillTable(kTable);
    // Twelve floats make the four three-float points announced below. The same array also serves
    // as both ends of the range.
    std::vector<float> kArray(12, 0.5f);
    NSBAttributeDesc kArrayDesc("Array", NSBAttributeDesc::ATTRIB_TYPE_ARRAY, false);
    kArrayDesc.SetValue_Array(kArray.data(), NSBAttributeDesc::ATTRIB_TYPE_POINT3, 12, 4);
    kArrayDesc.SetRange_Array(kArray.data(), kArray.data());
    kArrayDesc.SetRanged(true);
    NSBAttributeDesc kString("String", NSBAttributeDesc::ATTRIB_TYPE_STRING, false);
    kString.SetValue_String("linear");
    kString.SetRanged(true);

    NSBStateGroup kGroup;
    kGroup.SetState(6, 1, true);
    kGroup.SetState(31, 4, false, true);
    kGroup.SetState(103, 1, false);

    NSBPackingDef kDef("Lit");
    kDef.AddPackingEntry(0, 0, NSBPackingDef::NIPOSITION, NSBPackingDef::PDT_FLOAT3, 0, 0, 0);
    kDef.AddPackingEntry(0, 3, NSBPackingDef::NINORMAL, NSBPackingDef::PDT_FLOAT3, 0, 3, 0);
    // Unlike the two entries above, this one joins INPUT_EXTRADATA with a number and names no
    // usage, and it opens a second stream.
    kDef.AddPackingEntry(1, 7, NSBPackingDef::INPUT_EXTRADATA | 2, NSBPackingDef::PDT_FLOAT16_4, 4,
                         NSBPackingDef::USAGE_NONE, 2);

    NSBConstantMapPtr spMap = FillMap(new NSBConstantMap);
    NSBUserDefinedDataBlockPtr spBlock = new NSBUserDefinedDataBlock("Wind");
    FillMap(spBlock);
    NSBUserDefinedDataSetPtr spSet = new NSBUserDefinedDataSet;
    const float fSpeed = 2.0f;
    // Passing true makes the block when the set lacks it. "Wind" gets an entry and "Water" stays
    // empty, so the saved set holds both cases.
    spSet->GetBlock("Wind", true)->AddEntry("Speed", 4, 4, 4, &fSpeed, true);
    spSet->GetBlock("Water", true);

    // The order given here must equal the one given to Seed around it, or the swap byte would
    // contradict the record's bytes.
    auto Record = [](bool bSwap, auto&& fnWrite) { return Written(bSwap, fnWrite); };
    const struct {
        const char* m_pcName;
        Bytes m_kBytes;
    } akSeeds[] = {
        {"attribute-texture.nsbr",
         Seed(ATTRIBUTE, kNewest, false,
              Record(false,
                     [&](NiMemStream& k) {
                         // The name must match one that FillTable added, because the result is
                         // used without a check.
                         return kTable.GetAttributeByName("Texture")->SaveBinary(k);
                     }))},
        {"attribute-array-big.nsbr",
         Seed(ATTRIBUTE, kNewest, true,
              Record(true, [&](NiMemStream& k) { return kArrayDesc.SaveBinary(k); }))},
        {"attribute-string.nsbr",
         Seed(ATTRIBUTE, kNewest, false,
              Record(false, [&](NiMemStream& k) { return kString.SaveBinary(k); }))},
        {"attribute-table.nsbr",
         Seed(ATTRIBUTE_TABLE, kNewest, false,
              Record(false, [&](NiMemStream& k) { return kTable.SaveBinary(k); }))},
        {"attribute-table-big.nsbr",
         Seed(ATTRIBUTE_TABLE, kNewest, true,
              Record(true, [&](NiMemStream& k) { return kTable.SaveBinary(k); }))},
        {"state-group.nsbr",
         Seed(STATE_GROUP, kNewest, false,
              Record(false, [&](NiMemStream& k) { return kGroup.SaveBinary(k); }))},
        {"optional-state-group-big.nsbr",
         Seed(OPTIONAL_STATE_GROUP, kNewest, true,
              Record(true, [&](NiMemStream& k) { return NSBSaveOptionalStateGroup(k, &kGroup); }))},
        {"packing-def.nsbr",
         Seed(PACKING_DEF, kNewest, false,
              Record(false, [&](NiMemStream& k) { return kDef.SaveBinary(k); }))},
        {"constant-map.nsbr",
         Seed(CONSTANT_MAP, kNewest, false,
              Record(false, [&](NiMemStream& k) { return spMap->SaveBinary(k); }))},
        {"constant-map-big.nsbr",
         Seed(CONSTANT_MAP, kNewest, true,
              Record(true, [&](NiMemStream& k) { return spMap->SaveBinary(k); }))},
        {"constant-map-10001.nsbr", Seed(CONSTANT_MAP, 0x00010001, false, OldMap(false, false))},
        {"constant-map-10005.nsbr", Seed(CONSTANT_MAP, 0x00010005, false, OldMap(true, true))},
        {"optional-constant-map.nsbr",
         Seed(OPTIONAL_CONSTANT_MAP, kNewest, false,
              Record(false, [&](NiMemStream& k) { return NSBSaveOptionalConstantMap(k, spMap); }))},
        {"user-data-block.nsbr",
         Seed(USER_DATA_BLOCK, kNewest, false,
              Record(false, [&](NiMemStream& k) { return spBlock->SaveBinary(k); }))},
        {"user-data-set-big.nsbr",
         Seed(USER_DATA_SET, kNewest, true,
              Record(true, [&](NiMemStream& k) { return spSet->SaveBinary(k); }))},
    };
    for (const auto& kSeed : akSeeds) {
        // The folder has to exist already, as fopen makes none. Binary mode keeps line-end
        // translation from altering record bytes on Windows.
        std::FILE* pkFile =
            std::fopen((std::string(pcFolder) + "/" + kSeed.m_pcName).c_str(), "wb");
        // A file that cannot be opened ends the test at once, leaving the later seeds unwritten;
        // the name tells where it stopped.
        ASSERT_NE(pkFile, nullptr) << kSeed.m_pcName;
        // A short write is only noted, not fatal, so the file is still closed.
        EXPECT_EQ(std::fwrite(kSeed.m_kBytes.data(), 1, kSeed.m_kBytes.size(), pkFile),
                  kSeed.m_kBytes.size());
        std::fclose(pkFile);
    }
}

} // namespace
