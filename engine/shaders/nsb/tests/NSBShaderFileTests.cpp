// The stored shader and its .NSB file: the head and its byte order, the version gates, the
// packing-definition map and its order, implementations renumbered on load, the object table,
// the shader description, files that do not read, and the files opened through the engine's
// file layer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/object/NiFile.h"
#include "engine/renderer/shader/NiShaderInfo.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/tests/NSBShaderFixtures.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"
#include "testkit/TempFolder.h"

namespace {

using namespace nsb_test;
namespace fx = nsb_fixture;

// The byte order goes to SaveBinary itself, so the result is what a shader writes by its own
// choice of order, head included.
Bytes Saved(NSBShader& kShader, bool bSwap) {
    return Written(false, [&](NiMemStream& k) { return kShader.SaveBinary(k, bSwap); });
}

// Load
//   Reads the bytes into the shader; true when it read and used every byte.
bool Load(NSBShader& kShader, const Bytes& kBytes) {
    // Bytes left over count as a failure too, so a reader that stops early cannot pass. Tests that
    // need to know what LoadBinary alone returned call it directly.
    Reader kReader(kBytes);
    return kShader.LoadBinary(kReader.Stream()) && kReader.Left() == 0;
}

// HeadOnly
//   A file of that head holding no data: the name "G", no description, no user data, empty
//   tables and the two counts.
Bytes HeadOnly(std::uint32_t uiVersion, std::uint32_t uiPackingDefs = 0,
               std::uint32_t uiImplementations = 0) {
    // The fields are never swapped, so the tests below can patch single bytes at fixed offsets.
    // For "G" in the newest form these are version 4, byte order 8, name length 9, description
    // length 14, user data flag 18, tables 22 and 26, counts 30 and 34, which makes 38 bytes.
    fx::Fields kFields(false);
    kFields.Byte('n').Byte('s').Byte('b').Byte(0);
    for (int i = 0; i < 4; i++) {
        // Low byte first whatever the byte order of the rest: 0x00010010 becomes 10 00 01 00.
        kFields.Byte(static_cast<std::uint8_t>(uiVersion >> (8 * i)));
    }
    if (uiVersion == 0x00010010) {
        kFields.Byte(1);
    }
    kFields.Text("G").Text("");
    // The word that says whether user data follows exists from version 0x00010006 on. Writing it
    // for an older version would shift all later fields by four bytes.
    if (uiVersion >= 0x00010006) {
        kFields.U32(0);
    }
    // These four words are always the last sixteen bytes. Tests find the tables at size - 16 and
    // cut off the last two counts at size - 8, so nothing may be added behind them.
    kFields.U32(0).U32(0).U32(uiPackingDefs).U32(uiImplementations);
    return kFields.Get();
}

TEST_F(ReportTest, TheHeadIsTheMagicTheVersionAndTheByteOrder) {
    NSBShaderPtr spShader = new NSBShader;
    spShader->SetName("Glow");
    fx::Fields kFields(false);
    // Magic, then version 0x00010010 low byte first, then byte order 1. The bytes are spelled out
    // here instead of taken from HeadOnly, so a mistake in that helper cannot hide one in the
    // writer.
    const std::uint8_t aucHead[9] = {0x6E, 0x73, 0x62, 0x00, 0x10, 0x00, 0x01, 0x00, 0x01};
    for (std::uint8_t ucByte : aucHead) {
        kFields.Byte(ucByte);
    }
    // Name, no description, no user data, two empty tables, no definitions or implementations.
    kFields.Text("Glow").U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    const Bytes kPlain = kFields.Get();
    EXPECT_EQ(Saved(*spShader, false), kPlain);
    // Swapped: the head stays, the byte-order byte is 0 and every word turns around.
    Bytes kSwapped = kPlain;
    kSwapped[8] = 0;
    // The name length 4 at offsets 9 to 12 turns from 04 00 00 00 into 00 00 00 04. The other
    // words are all 0 and look the same either way, and characters are not swapped.
    kSwapped[9] = 0;
    kSwapped[12] = 4;
    EXPECT_EQ(Saved(*spShader, true), kSwapped);

    // SaveBinary sets the stream's swap state from its argument and leaves it set afterwards. A
    // caller that goes on writing to the same stream gets the shader's byte order, not the one it
    // had chosen before.
    NiMemStream kStream;
    kStream.SetEndianSwap(false);
    ASSERT_TRUE(spShader->SaveBinary(kStream, true));
    EXPECT_TRUE(kStream.GetEndianSwap());
}

TEST_F(ReportTest, FixtureFilesReadInEveryFormAndByteOrder) {
    struct Case {
        std::uint32_t m_uiVersion;
        std::uint8_t m_ucByteOrder;
    };
    std::vector<Case> kCases;
    for (std::uint32_t uiVersion : fx::kVersions) {
        // The fixture writes the byte-order byte for 0x00010010 only, so for the older versions
        // this 1 has no effect on the file.
        kCases.push_back({uiVersion, 1});
    }
    // Any byte-order byte but 1 reads swapped.
    kCases.push_back({0x00010010, 0});
    kCases.push_back({0x00010010, 2});
    for (const Case& kCase : kCases) {
        // The byte order is cast to int because a stream would print a std::uint8_t as a
        // character.
        SCOPED_TRACE(testing::Message() << std::hex << kCase.m_uiVersion << " byte order "
                                        << int{kCase.m_ucByteOrder});
        NSBShaderPtr spShader = new NSBShader;
        ASSERT_TRUE(Load(*spShader, fx::ShaderFile(kCase.m_uiVersion, kCase.m_ucByteOrder,
                                                   fx::TwoImplementations())));
        // The read version is asked for without naming a shader, so it is checked right after the
        // load it belongs to.
        EXPECT_EQ(NSBGetReadVersion(), kCase.m_uiVersion);
        EXPECT_STREQ(spShader->GetName(), fx::kShaderName);
        EXPECT_STREQ(spShader->GetDescription(), fx::kShaderDesc);
        // Older forms have no place for user data, so a shader read from them must report none
        // instead of an empty set.
        EXPECT_EQ(spShader->GetUserDefinedDataSet() != nullptr, kCase.m_uiVersion >= 0x00010006);

        // Both start at values the fixture does not store, so a getter that fails without writing
        // shows up in the comparisons below.
        std::uint32_t uiFrame = 0;
        float fGloss = 0.0f;
        ASSERT_NE(spShader->GetGlobalAttributeTable()->GetAttributeByName(fx::kGlobalAttribute),
                  nullptr);
        spShader->GetGlobalAttributeTable()
            ->GetAttributeByName(fx::kGlobalAttribute)
            ->GetValue_UnsignedInt(uiFrame);
        ASSERT_NE(spShader->GetAttributeTable()->GetAttributeByName(fx::kAttribute), nullptr);
        spShader->GetAttributeTable()->GetAttributeByName(fx::kAttribute)->GetValue_Float(fGloss);
        EXPECT_EQ(uiFrame, fx::kGlobalAttributeValue);
        EXPECT_EQ(fGloss, fx::kAttributeValue);

        EXPECT_EQ(spShader->GetPackingDefCount(), 2u);
        ASSERT_NE(spShader->GetPackingDef("Skin", false), nullptr);
        // The type tells the two definitions apart: the fixture gives "Skin" type 2 and "Rigid"
        // type 1.
        EXPECT_EQ(spShader->GetPackingDef("Skin", false)->GetFirstEntry()->m_uiType, 2u);
        ASSERT_NE(spShader->GetPackingDef("Rigid", false), nullptr);

        // The implementations numbered 0 and 2 are stored at slots 0 and 1.
        ASSERT_EQ(spShader->GetImplementationCount(), 2u);
        ASSERT_NE(spShader->GetImplementationByIndex(0), nullptr);
        ASSERT_NE(spShader->GetImplementationByIndex(1), nullptr);
        EXPECT_STREQ(spShader->GetImplementationByIndex(0)->GetName(), fx::kImplementationName);
        EXPECT_STREQ(spShader->GetImplementationByIndex(1)->GetName(), "Fallback");
        EXPECT_EQ(spShader->GetImplementationByIndex(1)->GetPassCount(), 1u);
        // With creation off the lookup goes by name alone: the number passed is 0, yet the
        // implementation at slot 1 is found.
        EXPECT_EQ(spShader->GetImplementation("Fallback", false, 0),
                  spShader->GetImplementationByIndex(1));

        // The ranges take in both implementations, the one without requirements as zeros.
        EXPECT_EQ(spShader->GetMinPixelShaderVersion(), 0u);
        EXPECT_EQ(spShader->GetMaxPixelShaderVersion(), 0xFFFF0101u);
        EXPECT_EQ(spShader->GetMinVertexShaderVersion(), 0u);
        EXPECT_EQ(spShader->GetMaxVertexShaderVersion(), 0xFFFE0101u);
        // User version 3 and platform flags 0x2 come from the requirements of "Skinned" alone.
        // Loading gathers them into the shader, which the code-built shader in the description
        // test has to do by hand.
        EXPECT_EQ(spShader->GetMaxUserVersion(), 3u);
        EXPECT_EQ(spShader->GetPlatformFlags(), 0x2u);
    }
}

TEST_F(ReportTest, ShadersWriteTheNewestFormInEitherByteOrder) {
    NSBShaderPtr spShader = new NSBShader;
    fx::BuildShader(*spShader, fx::TwoImplementations());
    // The expected bytes are written by the fixture without the shader writer. They keep the
    // stored numbers 0 and 2, so the gap survives saving and closes only on loading. The fixture's
    // "Skin" before "Rigid" matches the map's order too, buckets 12 and 23; definitions added to
    // it must keep to that order.
    EXPECT_EQ(Saved(*spShader, false), fx::ShaderFile(NSB_VERSION, 1, fx::TwoImplementations()));
    EXPECT_EQ(Saved(*spShader, true), fx::ShaderFile(NSB_VERSION, 0, fx::TwoImplementations()));
}

TEST_F(ReportTest, WrongMagicsAndNewerVersionsAreRefused) {
    // The unchanged file must load first. Only then does each refusal below follow from its one
    // changed byte.
    const Bytes kGood = HeadOnly(NSB_VERSION);
    NSBShaderPtr spGood = new NSBShader;
    ASSERT_TRUE(Load(*spGood, kGood));
    struct Case {
        const char* m_pcWhat;
        std::size_t m_uiAt;
        std::uint8_t m_ucByte;
    };
    // The version is stored low byte first from offset 4, so 0x11 at offset 4 gives 0x00010011, 2
    // at offset 6 gives 0x00020010 and 1 at offset 7 gives 0x01010010.
    const Case akCases[] = {
        {"upper-case magic", 0, 'N'}, {"no terminator", 3, 1},      {"version 0x00010011", 4, 0x11},
        {"version 0x00020010", 6, 2}, {"version 0x01010010", 7, 1},
    };
    for (const Case& kCase : akCases) {
        Bytes kBytes = kGood;
        kBytes[kCase.m_uiAt] = kCase.m_ucByte;
        NSBShaderPtr spShader = new NSBShader;
        EXPECT_FALSE(Load(*spShader, kBytes)) << kCase.m_pcWhat;
    }
}

TEST_F(ReportTest, AnEmptyDescriptionIsWrittenAsLengthZeroAndReadsBackAsNone) {
    NSBShaderPtr spShader = new NSBShader;
    spShader->SetName("G");
    spShader->SetDescription("");
    // Setting an empty text leaves a null description, not a pointer to "". Callers have to test
    // for null before using it.
    EXPECT_EQ(spShader->GetDescription(), nullptr);
    // A text already set must be cleared by the empty one as well; otherwise "old" would end up in
    // the file.
    spShader->SetDescription("old");
    spShader->SetDescription("");
    const Bytes kBytes = Saved(*spShader, false);
    EXPECT_EQ(kBytes, HeadOnly(NSB_VERSION));
    // The description length follows magic 4, version 4, byte order 1, name length 4 and the one
    // character of "G", so it sits at offset 14.
    EXPECT_EQ(U32At(kBytes, 14), 0u);
    NSBShaderPtr spLoaded = new NSBShader;
    ASSERT_TRUE(Load(*spLoaded, kBytes));
    EXPECT_STREQ(spLoaded->GetName(), "G");
    EXPECT_EQ(spLoaded->GetDescription(), nullptr);
}

// The short names fit a hash that multiplies by 33, adds the next character and takes the
// remainder by 37: "ab" gives 97 * 33 + 98 = 3299, which is 89 * 37 + 6. "a" (97) and "<" (60)
// both leave 23, a collision the order test below relies on. The buckets decide the order in saved
// files, so a changed hash changes those files.
TEST(NSBShaderTest, PackingDefinitionsHashTheirNamesAsSignedCharacters) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiBucket;
    };
    // "\xB0" is -80 as a signed character: (2^32 - 80) mod 37 = 1, not 176 mod 37 = 28.
    const Case akCases[] = {{"", 0},      {"a", 23},     {"<", 23},   {"A", 28},      {"ab", 6},
                            {"Skin", 12}, {"Rigid", 23}, {"\xB0", 1}, {"Default", 21}};
    for (const Case& kCase : akCases) {
        EXPECT_EQ(NSBShader::PackingDefBucketOf(kCase.m_pcName), kCase.m_uiBucket)
            << kCase.m_pcName;
    }
}

// The names of the definitions in the map's order.
std::vector<std::string> MapOrder(const NSBShader& kShader) {
    std::vector<std::string> kNames;
    kShader.ForEachPackingDef([&](const char* pcName, const NSBPackingDef* pkDef) {
        // The key the map passes and the name the definition holds are checked against each other
        // on every walk.
        EXPECT_STREQ(pkDef->GetName(), pcName);
        kNames.emplace_back(pcName);
    });
    return kNames;
}

TEST_F(ReportTest, PackingDefinitionsKeepExactNamesAndTheMapsOrder) {
    NSBShaderPtr spShader = new NSBShader;
    spShader->SetName("G");
    const char* const apcNames[] = {"a", "<", "Skin", "ab"};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        NSBPackingDef* pkDef = spShader->GetPackingDef(apcNames[ui], true);
        ASSERT_NE(pkDef, nullptr);
        // The position in apcNames is stored as the type, so after a load each definition can be
        // matched to its name whatever order it was read in.
        pkDef->AddPackingEntry(0, 0, 0, ui, 0, 0, 0);
        // Asking to create a name that exists returns the first definition, so no duplicate arises
        // and the count below stays at 4.
        EXPECT_EQ(spShader->GetPackingDef(apcNames[ui], true), pkDef);
    }
    EXPECT_EQ(spShader->GetPackingDef("skin", false), nullptr);
    // A null name is refused even with creation on, and the count that follows shows that nothing
    // was added.
    EXPECT_EQ(spShader->GetPackingDef(nullptr, true), nullptr);
    EXPECT_EQ(spShader->GetPackingDefCount(), 4u);
    // Bucket 6, bucket 12, then bucket 23 newest first.
    const std::vector<std::string> kOrder = {"ab", "Skin", "<", "a"};
    EXPECT_EQ(MapOrder(*spShader), kOrder);

    // The file lists them in the map's order; a file listing them otherwise reads the same.
    const Bytes kSaved = Saved(*spShader, false);
    fx::Fields kFile(false);
    const Bytes kHead = HeadOnly(NSB_VERSION);
    // Takes over everything but the last eight bytes, the packing-definition and implementation
    // counts. They are written anew below as 4 and, behind the definitions, 0.
    for (std::size_t ui = 0; ui + 8 < kHead.size(); ui++) {
        kFile.Byte(kHead[ui]);
    }
    kFile.U32(4);
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        fx::PutPackingDef(kFile, apcNames[ui], ui);
    }
    kFile.U32(0);
    // If both files were equal, the two cases below would test the same thing.
    EXPECT_NE(kFile.Get(), kSaved);
    struct Case {
        const char* m_pcWhat;
        Bytes m_kBytes;
        std::vector<std::string> m_kOrder;
    };
    // Entered in the file's order, each at the front of its bucket: the saved file turns bucket
    // 23 around, the file in creation order enters them as the shader above did.
    const Case akCases[] = {{"saved", kSaved, {"ab", "Skin", "a", "<"}},
                            {"creation order", kFile.Get(), kOrder}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        NSBShaderPtr spLoaded = new NSBShader;
        ASSERT_TRUE(Load(*spLoaded, kCase.m_kBytes));
        EXPECT_EQ(spLoaded->GetPackingDefCount(), 4u);
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            NSBPackingDef* pkDef = spLoaded->GetPackingDef(apcNames[ui], false);
            ASSERT_NE(pkDef, nullptr) << apcNames[ui];
            EXPECT_EQ(pkDef->GetFirstEntry()->m_uiType, ui);
        }
        EXPECT_EQ(MapOrder(*spLoaded), kCase.m_kOrder);
    }
    // Loading the creation-order file puts "a" and then "<" into bucket 23, as the first shader
    // did, so saving it gives the same bytes. The saved file would not come back unchanged this
    // way, because each load turns a shared bucket around.
    NSBShaderPtr spAgain = new NSBShader;
    ASSERT_TRUE(Load(*spAgain, kFile.Get()));
    EXPECT_EQ(Saved(*spAgain, false), kSaved);
}

TEST_F(ReportTest, ImplementationsAreFoundByExactNameAndStoredAtTheirNumber) {
    NSBShaderPtr spShader = new NSBShader;
    EXPECT_EQ(spShader->GetImplementation("Skinned", false, 0), nullptr);
    // Creating at number 2 in an empty shader makes slots 0 to 2. The count below is therefore 3
    // although only one slot is filled; code that walks by count has to expect null slots.
    NSBImplementation* pkThird = spShader->GetImplementation("Skinned", true, 2);
    ASSERT_NE(pkThird, nullptr);
    EXPECT_EQ(pkThird->GetIndex(), 2u);
    EXPECT_STREQ(pkThird->GetName(), "Skinned");
    EXPECT_EQ(spShader->GetImplementationCount(), 3u);
    EXPECT_EQ(spShader->GetNonEmptyImplementationCount(), 1u);
    // An existing name wins over the number: asking for 0 neither moves the implementation nor
    // makes a second one.
    EXPECT_EQ(spShader->GetImplementation("Skinned", true, 0), pkThird);
    EXPECT_EQ(spShader->GetImplementation("skinned", false, 0), nullptr);
    NSBImplementation* pkFirst = spShader->GetImplementation("Rigid", true, 0);
    EXPECT_EQ(spShader->GetImplementationByIndex(0), pkFirst);
    EXPECT_EQ(spShader->GetImplementationByIndex(1), nullptr);
    // A slot past the end gives null just like an empty slot inside the range.
    EXPECT_EQ(spShader->GetImplementationByIndex(7), nullptr);

    // Saved as two, loaded at slots 0 and 1.
    NSBShaderPtr spLoaded = new NSBShader;
    // The numbers 0 and 2 close up to 0 and 1 on loading, so a slot number is not a lasting
    // identity across a save; the name is.
    ASSERT_TRUE(Load(*spLoaded, Saved(*spShader, false)));
    EXPECT_EQ(spLoaded->GetImplementationCount(), 2u);
    EXPECT_STREQ(spLoaded->GetImplementationByIndex(0)->GetName(), "Rigid");
    EXPECT_STREQ(spLoaded->GetImplementationByIndex(1)->GetName(), "Skinned");
}

TEST_F(ReportTest, TheObjectTableIgnoresCaseAndIsNeverStored) {
    NSBShaderPtr spShader = new NSBShader;
    EXPECT_TRUE(spShader->AddObject("BaseMap", 1, 0));
    EXPECT_TRUE(spShader->AddObject("Light", 3, 2));
    // "BASEMAP" counts as a duplicate of "BaseMap". The first entry stays as it was, with its own
    // spelling, type 1 and index 0, as the lookup below shows.
    EXPECT_FALSE(spShader->AddObject("BASEMAP", 2, 1));
    EXPECT_EQ(spShader->GetObjectCount(), 2u);
    const NSBShader::ObjectEntry* pkEntry = spShader->FindObject("basemap");
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->m_kName, "BaseMap");
    EXPECT_EQ(pkEntry->m_uiType, 1u);
    EXPECT_EQ(pkEntry->m_uiIndex, 0u);
    EXPECT_EQ(spShader->FindObject("Shadow"), nullptr);

    NSBShaderPtr spLoaded = new NSBShader;
    // Load also requires that no bytes are left, so the saved file holds no object data that the
    // reader merely skips.
    ASSERT_TRUE(Load(*spLoaded, Saved(*spShader, false)));
    EXPECT_EQ(spLoaded->GetObjectCount(), 0u);
    EXPECT_EQ(spLoaded->FindObject("BaseMap"), nullptr);
}

TEST_F(ReportTest, TheShaderDescriptionIsBuiltOnceFromRangesAttributesAndImplementations) {
    NSBShaderPtr spShader = new NSBShader;
    fx::BuildShader(*spShader, fx::TwoImplementations());
    const float afTint[4] = {1, 0, 0, 1};
    spShader->GetAttributeTable()->AddAttribDesc_Point4("Tint", nullptr, false, afTint);
    // The empty range is turned around, with the highest value as minimum and 0 as maximum, so the
    // first version added becomes both. It also shows that requirements set on implementations in
    // code do not reach the shader's ranges.
    EXPECT_EQ(spShader->GetMinPixelShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(spShader->GetMaxPixelShaderVersion(), 0u);
    spShader->AddPixelShaderVersion(0xFFFF0200);
    spShader->AddPixelShaderVersion(0xFFFF0101);
    // A single version is both ends of its range: minimum and maximum are 0xFFFE0300 below.
    spShader->AddVertexShaderVersion(0xFFFE0300);
    spShader->AddUserVersion(4);
    spShader->AddUserVersion(9);
    spShader->AddPlatformFlags(0x2);
    // Flags add up instead of replacing each other: 0x2 and 0x8 give 0xA.
    spShader->AddPlatformFlags(0x8);
    // "Fallback" was built without requirements, and GetRequirements still hands out a set to
    // fill. Its 30 bones must turn up in its own entry only, not in the description's overall
    // value.
    NSBImplementation* pkFallback = spShader->GetImplementationByIndex(2);
    pkFallback->GetRequirements()->SetBonesPerPartition(30);

    NiShaderInfo* pkDesc = spShader->GetShaderDesc();
    ASSERT_NE(pkDesc, nullptr);
    EXPECT_STREQ(pkDesc->GetName(), fx::kShaderName);
    EXPECT_STREQ(pkDesc->GetDescription(), fx::kShaderDesc);
    EXPECT_EQ(pkDesc->GetMinPixelShaderVersion(), 0xFFFF0101u);
    EXPECT_EQ(pkDesc->GetMaxPixelShaderVersion(), 0xFFFF0200u);
    EXPECT_EQ(pkDesc->GetMinVertexShaderVersion(), 0xFFFE0300u);
    EXPECT_EQ(pkDesc->GetMaxVertexShaderVersion(), 0xFFFE0300u);
    EXPECT_EQ(pkDesc->GetMinUserVersion(), 4u);
    EXPECT_EQ(pkDesc->GetMaxUserVersion(), 9u);
    EXPECT_EQ(pkDesc->GetPlatformFlags(), 0xAu);
    // The attribute table's attributes only, not the global one.
    EXPECT_EQ(pkDesc->GetAttributeCount(), 2u);
    EXPECT_NE(pkDesc->FindAttribute(fx::kAttribute), nullptr);
    EXPECT_NE(pkDesc->FindAttribute("Tint"), nullptr);
    EXPECT_EQ(pkDesc->FindAttribute(fx::kGlobalAttribute), nullptr);
    // Slot 0 gives the skinning values.
    EXPECT_EQ(pkDesc->GetImplementationCount(), 2u);
    // 4 is the value from "Skinned" at slot 0; the larger 30 at slot 2 plays no part, so this is
    // neither a maximum nor the last value seen.
    EXPECT_EQ(pkDesc->GetBonesPerPartition(), 4u);
    EXPECT_EQ(pkDesc->GetBinormalTangentMethod(), 2u);

    const NiShaderRequirementInfo* pkFirst = pkDesc->GetImplementationInfo(0);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_STREQ(pkFirst->GetName(), fx::kImplementationName);
    EXPECT_STREQ(pkFirst->GetDescription(), fx::kImplementationDesc);
    // These come from the implementation's own requirements: its highest vertex version is
    // 0xFFFE0101, while the shader's range holds only 0xFFFE0300.
    EXPECT_EQ(pkFirst->GetMinPixelShaderVersion(), 0xFFFF0101u);
    EXPECT_EQ(pkFirst->GetMaxVertexShaderVersion(), 0xFFFE0101u);
    EXPECT_EQ(pkFirst->GetMaxUserVersion(), 3u);
    EXPECT_EQ(pkFirst->GetPlatformFlags(), 0x2u);
    EXPECT_EQ(pkFirst->GetBonesPerPartition(), 4u);
    EXPECT_EQ(pkFirst->GetBinormalTangentMethod(), 2u);
    EXPECT_TRUE(pkFirst->GetSoftwareVPFallback());
    EXPECT_FALSE(pkFirst->GetSoftwareVPRequired());
    // Entries are looked up by slot number, while the count of 2 covers filled slots only. A loop
    // from 0 to the count would meet this gap and miss slot 2.
    EXPECT_EQ(pkDesc->GetImplementationInfo(1), nullptr);
    const NiShaderRequirementInfo* pkThird = pkDesc->GetImplementationInfo(2);
    ASSERT_NE(pkThird, nullptr);
    EXPECT_STREQ(pkThird->GetName(), "Fallback");
    EXPECT_EQ(pkThird->GetBonesPerPartition(), 30u);

    // Kept as it was built.
    spShader->AddPixelShaderVersion(0xFFFF0300);
    // The description is a snapshot. Versions, attributes and implementations have to be in place
    // before the first call, since the same object is returned afterwards and 0xFFFF0300 never
    // reaches it.
    EXPECT_EQ(spShader->GetShaderDesc(), pkDesc);
    EXPECT_EQ(pkDesc->GetMaxPixelShaderVersion(), 0xFFFF0200u);
}

TEST_F(ReportTest, WithoutSlotZeroTheDescriptionKeepsNoSkinningValues) {
    NSBShaderPtr spShader = new NSBShader;
    // Slot 0 stays empty, so the description has nowhere to take its skinning values from and
    // keeps 0 for both, though slot 1 has 30 and 3. Those stay available in the entry for slot 1.
    NSBImplementation* pkSecond = spShader->GetImplementation("Second", true, 1);
    pkSecond->GetRequirements()->SetBonesPerPartition(30);
    pkSecond->GetRequirements()->SetBinormalTangentMethod(3);
    NiShaderInfo* pkDesc = spShader->GetShaderDesc();
    EXPECT_EQ(pkDesc->GetImplementationCount(), 1u);
    EXPECT_EQ(pkDesc->GetBonesPerPartition(), 0u);
    EXPECT_EQ(pkDesc->GetBinormalTangentMethod(), 0u);
    ASSERT_NE(pkDesc->GetImplementationInfo(1), nullptr);
    EXPECT_EQ(pkDesc->GetImplementationInfo(1)->GetBonesPerPartition(), 30u);
}

TEST_F(ReportTest, ShortFilesFailAtEveryLength) {
    // One form without the byte-order byte and user data, and the newest one with both, so that
    // cuts fall inside the fields of either.
    for (std::uint32_t uiVersion : {0x00010005u, NSB_VERSION}) {
        const Bytes kFile = fx::ShaderFile(uiVersion, 1, fx::TwoImplementations());
        NSBShaderPtr spWhole = new NSBShader;
        // The whole file must load, or the failures below would prove nothing about the cut.
        ASSERT_TRUE(Load(*spWhole, kFile));
        for (std::size_t uiCut = 0; uiCut < kFile.size(); uiCut++) {
            // LoadBinary is called directly because Load also returns false for unread bytes,
            // which would hide a reader that accepts a shortened file. The cuts run from 0 bytes
            // to one byte less than the whole.
            Reader kReader(Prefix(kFile, uiCut));
            NSBShaderPtr spShader = new NSBShader;
            EXPECT_FALSE(spShader->LoadBinary(kReader.Stream()))
                << std::hex << uiVersion << " cut at " << std::dec << uiCut;
        }
    }
}

TEST_F(ReportTest, HugeCountsAndLengthsFailCleanly) {
    struct Case {
        const char* m_pcWhat;
        Bytes m_kBytes;
    };
    Bytes kLongName = HeadOnly(NSB_VERSION);
    // Offset 9 is the name length, right behind the nine bytes of the head.
    std::memset(&kLongName[9], 0xFF, 4);
    Bytes kManyAttributes = HeadOnly(NSB_VERSION);
    // Offset 22 of 38, the count of the first attribute table.
    const std::size_t uiTables = kManyAttributes.size() - 16;
    std::memset(&kManyAttributes[uiTables], 0xFF, 4);
    Bytes kManyUserBlocks = HeadOnly(NSB_VERSION);
    kManyUserBlocks[uiTables - 4] = 1; // has user data, then a block count that is the table's
    std::memset(&kManyUserBlocks[uiTables], 0xFF, 4);
    // The counts are not all the highest value: 0x10000000 * 16 and 0x40000000 * 4 are both 2^32,
    // which is 0 in 32 bits, so a size worked out that way would look small. Each file ends soon
    // after its huge count and cannot hold what it promises.
    const Case akCases[] = {
        {"name length", kLongName},
        {"attribute count", kManyAttributes},
        {"user data block count", kManyUserBlocks},
        {"packing definition count", HeadOnly(NSB_VERSION, 0xFFFFFFFF, 0)},
        {"implementation count", HeadOnly(NSB_VERSION, 0, 0xFFFFFFFF)},
        {"implementation count 2^28", HeadOnly(NSB_VERSION, 0, 0x10000000)},
        {"old implementation count", HeadOnly(0x00010004, 0, 0x40000000)},
    };
    for (const Case& kCase : akCases) {
        NSBShaderPtr spShader = new NSBShader;
        EXPECT_FALSE(Load(*spShader, kCase.m_kBytes)) << kCase.m_pcWhat;
    }
}

// The file-open function that remembers what it was asked for.
NiFile::OpenMode g_eOpenMode = NiFile::APPEND_ONLY;
// 0 is no size that the file test expects, so a save that did not pass through RecordingOpen would
// show.
std::uint32_t g_uiOpenBuffer = 0;

// Records the request and then opens the file as usual, so the tests work on real files. Only the
// latest open is remembered, and each check has to come before the next open.
std::unique_ptr<NiFile> RecordingOpen(const char* pcName, NiFile::OpenMode eMode,
                                      std::uint32_t uiBufferSize) {
    g_eOpenMode = eMode;
    g_uiOpenBuffer = uiBufferSize;
    return NiFile::DefaultFileOpen(pcName, eMode, uiBufferSize);
}

// Gives each test a folder of its own and puts RecordingOpen in place for as long as the test
// runs.
class NSBShaderFileTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        // Installed last, once the base setup is done and the folder is known to be usable.
        NiFile::SetFileOpenFunction(&RecordingOpen);
    }
    void TearDown() override {
        // The open function is shared by the whole program, so it is taken out here, before the
        // base teardown, and does not stay in force for later tests.
        NiFile::SetFileOpenFunction(nullptr);
        ReportTest::TearDown();
    }

    TempFolder m_kFolder;
};

TEST_F(NSBShaderFileTest, FilesAreWrittenAndReadThroughTheFileLayer) {
    NSBShaderPtr spShader = new NSBShader;
    fx::BuildShader(*spShader, fx::TwoImplementations());
    const std::string kPath = m_kFolder.PathOf("Glow.NSB");
    for (bool bSwap : {false, true}) {
        ASSERT_TRUE(spShader->SaveToFile(kPath.c_str(), bSwap));
        // Checked before LoadFromFile below, which overwrites both recorded values.
        EXPECT_EQ(g_eOpenMode, NiFile::WRITE_ONLY);
        EXPECT_EQ(g_uiOpenBuffer, NSBShader::FILE_BUFFER_SIZE);

        // Read with a standard stream and not through NiFile, so the check does not depend on the
        // layer under test and leaves the recorded values alone.
        std::ifstream kFile(kPath, std::ios::binary);
        // The extra parentheses around the first argument are needed: without them C++ takes this
        // line for the declaration of a function.
        const Bytes kBytes((std::istreambuf_iterator<char>(kFile)),
                           std::istreambuf_iterator<char>());
        // The bytes must be complete on disk when SaveToFile returns, since they are read back
        // while spShader still exists.
        EXPECT_EQ(kBytes, Saved(*spShader, bSwap));

        NSBShaderPtr spLoaded = new NSBShader;
        // No byte order is passed for loading; the byte at offset 8 of the file tells the reader
        // whether to swap.
        ASSERT_TRUE(spLoaded->LoadFromFile(kPath.c_str()));
        EXPECT_EQ(g_eOpenMode, NiFile::READ_ONLY);
        EXPECT_EQ(g_uiOpenBuffer, 32768u);
        EXPECT_STREQ(spLoaded->GetName(), fx::kShaderName);
        EXPECT_EQ(spLoaded->GetNonEmptyImplementationCount(), 2u);
    }
    NSBShaderPtr spMissing = new NSBShader;
    EXPECT_FALSE(spMissing->LoadFromFile(m_kFolder.PathOf("Missing.NSB").c_str()));
    // A missing folder is not created on saving; the call returns false.
    EXPECT_FALSE(spShader->SaveToFile(m_kFolder.PathOf("no/such/folder/Glow.NSB").c_str(), false));
}

} // namespace
