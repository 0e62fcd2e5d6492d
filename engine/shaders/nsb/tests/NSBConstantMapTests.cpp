// Stored constant maps: exact keys, the platform lists, the record in its current and old forms,
// records that do not read, and the renderer maps made from them, whose values reach the
// device's constant registers.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/renderer/shader/NiShaderInfo.h"
#include "engine/renderer/shader/tests/NiD3DShaderConstantMapTestSupport.h"
#include "engine/shaders/nsb/NSBAttributeTable.h"
#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NiD3DPixelShaderConstantMap.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"

namespace {

using namespace nsb_test;
using ni_cmap_test::ExpectNear;
using ni_cmap_test::FromD3D;
using ni_cmap_test::Matrix;
using ni_cmap_test::Multiply;
using CM = NSBConstantMap;

// The renderer-map fixture's tests take the attribute kind from the fixture.
constexpr std::uint32_t kConstant = 0x10000000;
constexpr std::uint32_t kDefined = 0x20000000;
constexpr std::uint32_t kGlobal = 0x40000000;
// The low part of an entry's flag word is the value type, combined by OR with one of the kind bits
// above: kConstant | kPoint4 gives 0x10000007. kPoint4 data here is four floats, 16 bytes; kFloat
// data is 4 bytes.
constexpr std::uint32_t kPoint4 = 7;
constexpr std::uint32_t kFloat = 4;

// Platform 0 selects the common list, any other value the list of that one flag. The walk goes by
// index, so comparing the result checks the order of the entries as well as their keys.
std::vector<std::string> KeysOf(const CM& kMap, std::uint32_t uiPlatform = 0) {
    std::vector<std::string> kKeys;
    const std::uint32_t uiCount =
        uiPlatform ? kMap.GetPlatformSpecificEntryCount(uiPlatform) : kMap.GetEntryCount();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const NSBConstantMapEntry* pkEntry =
            uiPlatform ? kMap.GetPlatformSpecificEntryAt(uiPlatform, ui) : kMap.GetEntryAt(ui);
        // A std::string cannot be built from a null pointer, so a null key is turned into an empty
        // string. The entry itself is used unchecked: an index below the count must give one.
        kKeys.push_back(pkEntry->GetKey() ? pkEntry->GetKey() : "");
    }
    return kKeys;
}

TEST_F(ReportTest, KeysCompareExactlySoKeysDifferingInCaseAreTwoEntries) {
    NSBConstantMapPtr spMap = new CM;
    const float afTint[4] = {1, 2, 3, 4};
    // The last argument decides who owns the data. With true the entry takes its own copy of the
    // 16 bytes; with false, as for "tint" below, it keeps the caller's pointer, and the array has
    // to stay valid for as long as the entry's data is read.
    ASSERT_TRUE(
        spMap->AddEntry("Tint", kConstant | kPoint4, 0, 0, 1, nullptr, 16, 16, afTint, true));
    ASSERT_TRUE(
        spMap->AddEntry("tint", kConstant | kPoint4, 0, 1, 1, "tintVar", 16, 16, afTint, false));
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(spMap->GetEntryIndex("Tint"), 0);
    EXPECT_EQ(spMap->GetEntryIndex("tint"), 1);
    // A key that is not in the map gives index -1 and a null entry, without a report.
    EXPECT_EQ(spMap->GetEntryIndex("TINT"), -1);
    EXPECT_EQ(spMap->GetEntry("TINT"), nullptr);
    ASSERT_NE(spMap->GetEntry("tint"), nullptr);
    EXPECT_STREQ(spMap->GetEntry("tint")->GetVariableName(), "tintVar");
    EXPECT_EQ(spMap->GetEntry("tint")->GetDataSource(), afTint); // borrowed
    EXPECT_NE(spMap->GetEntry("Tint")->GetDataSource(), afTint); // copied
    EXPECT_TRUE(spMap->GetEntry("Tint")->GetOwnData());

    // The refused entry differs from the stored one in type and register, 5 against 0, so the
    // checks after it show that a duplicate neither replaces nor alters the entry already there.
    EXPECT_FALSE(spMap->AddEntry("Tint", kConstant | kFloat, 0, 5, 1, nullptr, 4, 4, afTint, true));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"* ERROR: NSBConstantMap::AddEntry\n"
                                                   "    Failed to add entry Tint\n"
                                                   "    It already exists!\n"}));
    EXPECT_EQ(spMap->GetEntryCount(), 2u);
    EXPECT_EQ(spMap->GetEntry("Tint")->GetShaderRegister(), 0u);
}

TEST_F(ReportTest, PlatformEntriesGoToEveryListWhoseFlagIsSet) {
    NSBConstantMapPtr spMap = new CM;
    const float fValue = 0.5f;
    // The flags 0x2 | 0x8 give 0xA, which names two lists. Each gets an entry object of its own,
    // as the comparison of the two pointers below shows.
    ASSERT_TRUE(spMap->AddPlatformSpecificEntry(0x2 | 0x8, "Both", kConstant | kFloat, 0, 3, 1,
                                                nullptr, 4, 4, &fValue, true));
    ASSERT_TRUE(spMap->AddPlatformSpecificEntry(0x2, "Dx9", kConstant | kFloat, 0, 4, 1, nullptr, 4,
                                                4, &fValue, true));
    // Flags that name neither list, 0 here and 0x4 below, still make the call return true, though
    // the key turns up in neither platform list nor in the common one. A true result therefore
    // does not prove that an entry was stored.
    ASSERT_TRUE(spMap->AddPlatformSpecificEntry(0, "None", kConstant | kFloat, 0, 4, 1, nullptr, 4,
                                                4, &fValue, true));
    ASSERT_TRUE(spMap->AddPlatformSpecificEntry(0x4, "Other", kConstant | kFloat, 0, 4, 1, nullptr,
                                                4, 4, &fValue, true));
    EXPECT_EQ(KeysOf(*spMap, 0x2), (std::vector<std::string>{"Both", "Dx9"}));
    EXPECT_EQ(KeysOf(*spMap, 0x8), (std::vector<std::string>{"Both"}));
    EXPECT_EQ(spMap->GetEntryCount(), 0u);
    ASSERT_NE(spMap->GetPlatformSpecificEntry(0x2, "Both"), nullptr);
    EXPECT_NE(spMap->GetPlatformSpecificEntry(0x2, "Both"),
              spMap->GetPlatformSpecificEntry(0x8, "Both"));
    EXPECT_EQ(spMap->GetPlatformSpecificEntry(0x8, "Dx9"), nullptr);
    EXPECT_EQ(spMap->GetPlatformSpecificEntry(0x4, "Both"), nullptr);
    // A lookup takes a single flag. 0xA finds nothing, although the lists for 0x2 and 0x8 both
    // hold the key.
    EXPECT_EQ(spMap->GetPlatformSpecificEntry(0xA, "Both"), nullptr);
    EXPECT_EQ(spMap->GetEntry("Both"), nullptr);

    // A list that holds the key refuses without a report; the other list still takes it.
    EXPECT_FALSE(spMap->AddPlatformSpecificEntry(0x2 | 0x8, "Dx9", kConstant | kFloat, 0, 9, 1,
                                                 nullptr, 4, 4, &fValue, true));
    EXPECT_TRUE(Reports().empty());
    // False does not mean that nothing changed: "Dx9" was refused by the 0x2 list, which keeps
    // register 4, and was still added to the 0x8 list.
    EXPECT_EQ(KeysOf(*spMap, 0x8), (std::vector<std::string>{"Both", "Dx9"}));
    EXPECT_EQ(spMap->GetPlatformSpecificEntry(0x2, "Dx9")->GetShaderRegister(), 4u);
}

// A map with an entry of every stored field in each list.
NSBConstantMapPtr FullMap() {
    NSBConstantMapPtr spMap = new CM;
    spMap->SetProgramType(CM::NSBCM_PROGRAM_VERTEX);
    const float afValue[4] = {1.5f, -2.0f, 3.25f, 0.0f};
    // EXPECT is used because the ASSERT macros return without a value on failure, which does not
    // compile in a function that returns a pointer.
    EXPECT_TRUE(spMap->AddEntry("Offset", kConstant | kPoint4, 0, 2, 1, "g_vOffset", 16, 16,
                                afValue, true));
    // No variable name and no data: this entry takes the null name and the zero data size through
    // the record, which the other entries with data do not.
    EXPECT_TRUE(
        spMap->AddEntry("WorldViewProj", kDefined | 9, 3, 4, 4, nullptr, 0, 0, nullptr, false));
    EXPECT_TRUE(spMap->AddEntry("Colors", 0x50000000 | kPoint4, 0x01001001, 8, 1, nullptr, 0, 0,
                                nullptr, false));
    // Size 16 and stride 4 differ on purpose of the check: were the two fields exchanged on the
    // way through the file, the stride read back would be 16 instead of 4.
    EXPECT_TRUE(spMap->AddPlatformSpecificEntry(0x2, "Fog", kGlobal | kPoint4, 0, 9, 1, nullptr, 16,
                                                4, afValue, true));
    EXPECT_TRUE(spMap->AddPlatformSpecificEntry(0x8, "XenonOnly", kConstant | kFloat, 0, 10, 1, "x",
                                                4, 4, afValue, true));
    return spMap;
}

TEST(NSBConstantMapTest, MapsWriteAndReadBackEqualInBothByteOrders) {
    NSBConstantMapPtr spMap = FullMap();
    for (bool bSwap : {false, true}) {
        SCOPED_TRACE(bSwap ? "big-endian" : "little-endian");
        // The map is written and read with the same byte order. The expected values below are the
        // same for both rounds, so a field that is swapped on one side only shows up in the
        // big-endian round.
        const Bytes kBytes = Written(bSwap, [&](NiMemStream& k) { return spMap->SaveBinary(k); });
        NSBConstantMapPtr spRead = new CM;
        Reader kReader(kBytes, bSwap);
        ASSERT_TRUE(spRead->LoadBinary(kReader.Stream()));
        EXPECT_EQ(kReader.Left(), 0u);
        // Writing the loaded map again and comparing the bytes covers the fields that are not
        // checked one by one. The single checks are still needed, since an error made alike in
        // loading and saving would leave the bytes equal.
        EXPECT_EQ(Written(bSwap, [&](NiMemStream& k) { return spRead->SaveBinary(k); }), kBytes);
        EXPECT_EQ(spRead->GetProgramType(), CM::NSBCM_PROGRAM_VERTEX);
        EXPECT_EQ(KeysOf(*spRead), (std::vector<std::string>{"Offset", "WorldViewProj", "Colors"}));
        EXPECT_EQ(KeysOf(*spRead, 0x2), (std::vector<std::string>{"Fog"}));
        EXPECT_EQ(KeysOf(*spRead, 0x8), (std::vector<std::string>{"XenonOnly"}));
        const NSBConstantMapEntry* pkOffset = spRead->GetEntry("Offset");
        EXPECT_STREQ(pkOffset->GetVariableName(), "g_vOffset");
        EXPECT_EQ(pkOffset->GetShaderRegister(), 2u);
        // The stream's bytes do not belong to the map, so a loaded entry has to own its data,
        // whatever the entry that was saved did.
        EXPECT_TRUE(pkOffset->GetOwnData());
        ASSERT_EQ(pkOffset->GetDataSize(), 16u);
        EXPECT_EQ(static_cast<const float*>(pkOffset->GetDataSource())[2], 3.25f);
        EXPECT_EQ(spRead->GetEntry("Colors")->GetExtra(), 0x01001001u);
        EXPECT_EQ(spRead->GetEntry("WorldViewProj")->GetRegisterCount(), 4u);
        EXPECT_EQ(spRead->GetPlatformSpecificEntry(0x2, "Fog")->GetDataStride(), 4u);
    }
}

// An entry record of the newest form, or without variable name for version 0x00010001.
void PutEntry(ByteBuilder& kBuilder, const char* pcKey, std::uint32_t uiRegister, float fValue,
              bool bVariableName = true) {
    // The fields come in the order of AddEntry's arguments: key, flags, extra, register, register
    // count, variable name, data size, stride, data. The record has no tag or length of its own,
    // so one field too many or too few shifts all that follows.
    kBuilder.SizedText(pcKey).U32(kConstant | kFloat).U32(0).U32(uiRegister).U32(1);
    if (bVariableName) {
        kBuilder.SizedText("v");
    }
    // Data size and stride are followed by the data's own byte count and then the bytes. The count
    // repeats the size, 4 and 4 here, and an entry where the two disagree does not load.
    kBuilder.U32(4).U32(4).U32(4).Float(fValue);
}

TEST(NSBConstantMapTest, Version10001EntriesHaveNoVariableNameAndTheMapEndsAfterThem) {
    ByteBuilder kBuilder;
    // A map starts with its program type and the number of common entries.
    kBuilder.U32(CM::NSBCM_PROGRAM_PIXEL).U32(2);
    PutEntry(kBuilder, "a", 0, 1.0f, false);
    PutEntry(kBuilder, "b", 1, 2.0f, false);
    // The bytes carry no version, so the one set here decides which form LoadBinary expects. It
    // must still be in scope when the map is loaded.
    ScopedReadVersion kVersion(0x00010001);
    Reader kReader(BytesOf(kBuilder));
    NSBConstantMapPtr spMap = new CM;
    ASSERT_TRUE(spMap->LoadBinary(kReader.Stream()));
    // Nothing is left and nothing was missing: for this version the reader must not look for
    // platform list counts after the two entries.
    EXPECT_EQ(kReader.Left(), 0u);
    EXPECT_EQ(KeysOf(*spMap), (std::vector<std::string>{"a", "b"}));
    // A name the record does not have is read as null, not as an empty string.
    EXPECT_EQ(spMap->GetEntry("b")->GetVariableName(), nullptr);
    EXPECT_EQ(*static_cast<const float*>(spMap->GetEntry("b")->GetDataSource()), 2.0f);
    EXPECT_EQ(spMap->GetPlatformSpecificEntryCount(0x2), 0u);
}

TEST(NSBConstantMapTest, ThreeListFilesKeepOnlyTheMiddleListAsTheDX9List) {
    for (std::uint32_t uiVersion : {0x00010004u, 0x00010005u, 0x00010007u}) {
        SCOPED_TRACE(uiVersion);
        ByteBuilder kBuilder;
        kBuilder.U32(CM::NSBCM_PROGRAM_VERTEX).U32(1);
        PutEntry(kBuilder, "common", 0, 1.0f);
        // The three lists have 2, 1 and 1 entries under different keys, so keeping the wrong list,
        // or merging two, changes the keys found below.
        kBuilder.U32(2);
        PutEntry(kBuilder, "old1", 1, 2.0f);
        PutEntry(kBuilder, "old2", 2, 3.0f);
        kBuilder.U32(1);
        PutEntry(kBuilder, "dx9", 3, 4.0f);
        kBuilder.U32(1);
        PutEntry(kBuilder, "old3", 4, 5.0f);
        ScopedReadVersion kVersion(uiVersion);
        Reader kReader(BytesOf(kBuilder));
        NSBConstantMapPtr spMap = new CM;
        ASSERT_TRUE(spMap->LoadBinary(kReader.Stream()));
        // The dropped lists have to be parsed entry by entry, since records vary in length and
        // nothing gives the size of a list. Zero bytes left shows that the third was read through
        // as well.
        EXPECT_EQ(kReader.Left(), 0u);
        EXPECT_EQ(KeysOf(*spMap), (std::vector<std::string>{"common"}));
        EXPECT_EQ(KeysOf(*spMap, 0x2), (std::vector<std::string>{"dx9"}));
        // The third old list is not taken over as the 0x8 list, even though that one comes last in
        // the current form.
        EXPECT_EQ(spMap->GetPlatformSpecificEntryCount(0x8), 0u);
    }
    // Version 0x00010003 ends after the entries; 0x00010008 has the two current lists.
    ByteBuilder kOld;
    kOld.U32(CM::NSBCM_PROGRAM_VERTEX).U32(1);
    PutEntry(kOld, "common", 0, 1.0f);
    // No list counts follow the single entry, so a reader that expected them for this version
    // would run out of bytes and fail the load.
    ScopedReadVersion kVersion(0x00010003);
    Reader kReader(BytesOf(kOld));
    NSBConstantMapPtr spMap = new CM;
    ASSERT_TRUE(spMap->LoadBinary(kReader.Stream()));
    EXPECT_EQ(KeysOf(*spMap), (std::vector<std::string>{"common"}));
}

TEST(NSBConstantMapTest, CorruptEntriesFailTheMapCleanly) {
    struct Case {
        const char* m_pcWhat;
        std::uint32_t m_uiDataSize;
        std::uint32_t m_uiBlobCount;
        std::uint32_t m_uiBlobBytes;
    };
    // An entry loads only if its data size equals the count in front of its data and that many
    // bytes are there. In the first case the size claims 16 bytes where 4 exist, so trusting it
    // would read past the data. In the last case size and count agree at 0xFFFFFFFF, so comparing
    // them does not help; only the check against the bytes left refuses it.
    const Case akCases[] = {
        {"data size above the blob", 16, 4, 4},
        {"data size below the blob", 4, 16, 16},
        {"data size without a blob", 8, 0, 0},
        {"blob beyond the bytes", 4, 0x7FFFFFFF, 4},
        {"blob count 0xFFFFFFFF", 0xFFFFFFFF, 0xFFFFFFFF, 8},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        ByteBuilder kBuilder;
        kBuilder.U32(CM::NSBCM_PROGRAM_VERTEX).U32(1);
        // The same record as PutEntry writes, spelled out so that size and count can disagree. The
        // closing zero is the length of an empty variable name.
        kBuilder.SizedText("k").U32(kConstant | kPoint4).U32(0).U32(0).U32(1).U32(0);
        kBuilder.U32(kCase.m_uiDataSize).U32(4).U32(kCase.m_uiBlobCount);
        for (std::uint32_t ui = 0; ui < kCase.m_uiBlobBytes; ui++) {
            kBuilder.U8(static_cast<std::uint8_t>(ui));
        }
        // Two empty platform lists complete the map, which leaves the entry's data as the only
        // reason for the load to fail.
        kBuilder.U32(0).U32(0);
        Reader kReader(BytesOf(kBuilder));
        NSBConstantMapPtr spMap = new CM;
        EXPECT_FALSE(spMap->LoadBinary(kReader.Stream()));
        // The entry that failed must not stay behind in the map.
        EXPECT_EQ(spMap->GetEntryCount(), 0u);
    }
    // Counts the bytes left cannot hold, in each list.
    for (int iList = 0; iList < 3; iList++) {
        // The program type is followed by three counts, one of them 0x08000000, or 134217728
        // entries. At most 24 bytes come after that count, while a single record takes at least
        // nine 32-bit fields, 36 bytes. The load has to fail on this, not reserve memory for the
        // number claimed.
        ByteBuilder kBuilder;
        kBuilder.U32(CM::NSBCM_PROGRAM_VERTEX);
        for (int i = 0; i < 3; i++) {
            kBuilder.U32(i == iList ? 0x08000000 : 0);
        }
        kBuilder.U32(0).U32(0).U32(0).U32(0);
        Reader kReader(BytesOf(kBuilder));
        NSBConstantMapPtr spMap = new CM;
        EXPECT_FALSE(spMap->LoadBinary(kReader.Stream())) << iList;
    }
    // Every cut of a whole map.
    const Bytes kBytes = Written(false, [](NiMemStream& k) { return FullMap()->SaveBinary(k); });
    // The loop runs from the empty stream to one byte short of the whole. Each field of the
    // current form is required, including the last list, so no prefix may pass for a shorter map.
    for (std::size_t uiCut = 0; uiCut < kBytes.size(); uiCut++) {
        Reader kReader(Prefix(kBytes, uiCut));
        NSBConstantMapPtr spMap = new CM;
        EXPECT_FALSE(spMap->LoadBinary(kReader.Stream())) << uiCut;
    }
    // An entry whose data size has no data behind it cannot be written either.
    NSBConstantMapPtr spMap = new CM;
    // AddEntry accepts a size of 16 with null data, so the mismatch only comes out when the map is
    // saved. Writing it would give a record that LoadBinary refuses, like "data size without a
    // blob" above.
    ASSERT_TRUE(
        spMap->AddEntry("k", kConstant | kPoint4, 0, 0, 1, nullptr, 16, 16, nullptr, false));
    NiMemStream kStream;
    EXPECT_FALSE(spMap->SaveBinary(kStream));
}

// The renderer maps made from stored maps, on a headless renderer with a vertex program.
class NSBConstantMapRendererTest : public ni_cmap_test::ConstantMapTest {
protected:
    // The base class goes first because it provides the renderer used right after it. The camera
    // and the model transform are set here so that the WorldViewProj entry has matrices to be
    // computed from.
    void SetUp() override {
        ni_cmap_test::ConstantMapTest::SetUp();
        m_spRenderer->SetCameraData(NiPoint3(1.0f, 2.0f, -5.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                                    NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                                    NiFrustum(-0.5f, 0.5f, 0.4f, -0.4f, 1.0f, 100.0f),
                                    NiViewportRect());
        // A rotation and an uneven translation keep the world matrix away from identity, so a
        // wrong order of multiplication or a transposed matrix changes the registers.
        m_kWorld.m_kRotate.MakeZRotation(0.5f);
        m_kWorld.m_kTranslate = NiPoint3(3.0f, -1.0f, 2.0f);
        m_spRenderer->SetModelTransform(m_kWorld, false);
        m_spDesc = new NiShaderInfo;
        // The table is local and ends with SetUp, so what m_spDesc takes from it below has to
        // remain valid without it. Tint and Gloss are the attributes that the tests' attribute
        // entries can resolve to.
        NSBAttributeTable kAttributes;
        const float afTint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        ASSERT_TRUE(kAttributes.AddAttribDesc_Point4("Tint", nullptr, false, afTint));
        ASSERT_TRUE(kAttributes.AddAttribDesc_Float("Gloss", nullptr, false, 8.0f, 0, 0));
        for (NSBAttributeDesc* pkDesc = kAttributes.GetFirstAttribute(); pkDesc;
             pkDesc = kAttributes.GetNextAttribute()) {
            m_spDesc->AddAttribute(pkDesc->GetShaderAttributeDesc());
        }
    }

    // The map and the description are released before the base class tears down. As members they
    // would otherwise live until the fixture's destructor, which runs after TearDown.
    void TearDown() override {
        m_spBuilt = nullptr;
        m_spDesc = nullptr;
        ni_cmap_test::ConstantMapTest::TearDown();
    }

    // UploadBuilt
    //   The built map's upload with the fixture's geometry and states; true when an entry
    //   failed.
    bool UploadBuilt() {
        return m_spBuilt->SetShaderConstants(m_spProgram, m_spGeometry, nullptr, nullptr, nullptr,
                                             m_spState, m_spEffects, m_kWorld, m_kBound, 0, false);
    }

    NiShaderInfoPtr m_spDesc;
    // While it lives, this map counts as a user of the globals it has entries for. A test must set
    // it to null before it expects a user count to be back at 0.
    NiD3DShaderConstantMapPtr m_spBuilt;
};

TEST_F(NSBConstantMapRendererTest, AConstantADefinedAnAttributeAndAGlobalReachTheRegisters) {
    NSBConstantMapPtr spMap = new CM;
    spMap->SetProgramType(CM::NSBCM_PROGRAM_VERTEX);
    const float afOffset[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    const float afFog[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    ASSERT_TRUE(
        spMap->AddEntry("Offset", kConstant | kPoint4, 0, 0, 1, nullptr, 16, 4, afOffset, true));
    // The matrix takes four registers, 4 to 7, so the next entry starts at 8. A defined entry
    // brings no data; its value is worked out at upload.
    ASSERT_TRUE(spMap->AddEntry("WorldViewProj", kDefined, 0, 4, 4, nullptr, 0, 0, nullptr, false));
    // The attribute's stored default differs from the description's value, which wins.
    const float afStale[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    ASSERT_TRUE(spMap->AddPlatformSpecificEntry(0x2, "Tint", kAttribute | kPoint4, 0, 8, 1, nullptr,
                                                16, 16, afStale, true));
    ASSERT_TRUE(spMap->AddEntry("g_Fog", kGlobal | kPoint4, 0, 9, 1, nullptr, 16, 16, afFog, true));
    // A stored map does not touch the global store by itself. The global gets its user when the
    // renderer map is made.
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("g_Fog"), 0u);

    m_spBuilt = spMap->GetD3DSCM_Vertex(m_spRenderer, m_spDesc);
    ASSERT_NE(m_spBuilt, nullptr);
    EXPECT_TRUE(ni_shader_test::Reports().empty());
    // Three entries from the common list and one from the 0x2 list end up in a single renderer
    // map.
    EXPECT_EQ(m_spBuilt->GetEntryCount(), 4u);
    // The renderer map holds the one use of the global the making left.
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("g_Fog"), 1u);

    // Twelve registers from 0 on include those the entries use, 0 and 4 to 9, so a value left
    // there earlier cannot pass for an upload.
    Fill(0, 12);
    EXPECT_FALSE(UploadBuilt());
    ExpectNear(Registers(0, 1), {1.0f, 2.0f, 3.0f, 4.0f}, "constant");
    // The expected matrix comes from the renderer's own matrices in the order world, view,
    // projection. Matrix products do not commute, so the order matters.
    const Matrix kWVP = Multiply(
        Multiply(FromD3D(m_spRenderer->GetD3DWorld()), FromD3D(m_spRenderer->GetD3DView())),
        FromD3D(m_spRenderer->GetD3DProj()));
    ExpectNear(Registers(4, 4), kWVP, "WorldViewProj");
    ExpectNear(Registers(8, 1), {0.25f, 0.5f, 0.75f, 1.0f}, "attribute");
    ExpectNear(Registers(9, 1), {0.1f, 0.2f, 0.3f, 0.4f}, "global");

    // The global's data is borrowed: a new value reaches the next upload.
    const float afNewFog[4] = {0.9f, 0.8f, 0.7f, 0.6f};
    ASSERT_TRUE(NiD3DShaderFactory::SetGlobalConstant("g_Fog", 16, afNewFog));
    EXPECT_FALSE(UploadBuilt());
    ExpectNear(Registers(9, 1), {0.9f, 0.8f, 0.7f, 0.6f}, "global after a change");

    m_spBuilt = nullptr;
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("g_Fog"), 0u);
}

TEST_F(NSBConstantMapRendererTest, GlobalsAreUploadedWithTheirCurrentValueWhateverItsSize) {
    const float afFog[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float afShort[2] = {5.0f, 6.0f};
    float afLarger[16];
    for (int i = 0; i < 16; i++) {
        // The values run from 1 to 16, so the first four floats, the part that fits one register,
        // are 1, 2, 3, 4 and differ from the file's afFog.
        afLarger[i] = static_cast<float>(i + 1);
    }
    NiD3DPixelShaderPtr spPixel = new NiD3DPixelShader(m_spRenderer);
    // Both program types go through the same steps, as each makes its map with its own function.
    // The globals are given up at the end of a round so that the second can register g_Short
    // again.
    for (const std::uint32_t uiProgramType : {CM::NSBCM_PROGRAM_VERTEX, CM::NSBCM_PROGRAM_PIXEL}) {
        const bool bPixel = uiProgramType == CM::NSBCM_PROGRAM_PIXEL;
        const std::string kLabel = bPixel ? "pixel map" : "vertex map";
        // The game holds a global of the entry's type but fewer bytes than the file's data.
        ASSERT_TRUE(NiD3DShaderFactory::RegisterGlobalConstant("g_Short", kPoint4, 8, afShort));
        NSBConstantMapPtr spMap = new CM;
        spMap->SetProgramType(uiProgramType);
        ASSERT_TRUE(
            spMap->AddEntry("g_Grow", kGlobal | kPoint4, 0, 3, 1, nullptr, 16, 16, afFog, true));
        ASSERT_TRUE(
            spMap->AddEntry("g_Short", kGlobal | kPoint4, 0, 4, 1, nullptr, 16, 16, afFog, true));
        m_spBuilt = bPixel ? spMap->GetD3DSCM_Pixel(m_spRenderer, m_spDesc)
                           : spMap->GetD3DSCM_Vertex(m_spRenderer, m_spDesc);
        ASSERT_NE(m_spBuilt, nullptr) << kLabel;
        // For a global that already exists the store's data wins: 8 bytes, not the 16 in the
        // stored entry.
        EXPECT_EQ(m_spBuilt->GetEntry("g_Short")->GetDataSize(), 8u) << kLabel;
        // The store moves the global's bytes into a larger buffer.
        ASSERT_TRUE(NiD3DShaderFactory::SetGlobalConstant("g_Grow", sizeof(afLarger), afLarger));
        // The two smart pointers have different types, so both are cast to the common base for the
        // conditional to have one type.
        NiD3DShaderProgram* pkProgram = bPixel ? static_cast<NiD3DShaderProgram*>(spPixel)
                                               : static_cast<NiD3DShaderProgram*>(m_spProgram);
        const auto UploadToProgram = [&]() {
            return m_spBuilt->SetShaderConstants(pkProgram, m_spGeometry, nullptr, nullptr, nullptr,
                                                 m_spState, m_spEffects, m_kWorld, m_kBound, 0,
                                                 false);
        };
        const auto ReadRegister = [&](UINT uiRegister) {
            return bPixel ? PixelFloats(uiRegister, 1) : Registers(uiRegister, 1);
        };
        // The short global is too short for four floats until the game sets them.
        EXPECT_TRUE(UploadToProgram()) << kLabel;
        // The failure of g_Short does not keep g_Grow from its register. The global now has 64
        // bytes, but its entry covers one register, so only the first four floats are uploaded.
        ExpectNear(ReadRegister(3), {1, 2, 3, 4}, kLabel + ", grown global");
        ASSERT_TRUE(NiD3DShaderFactory::SetGlobalConstant("g_Short", 16, afLarger));
        // The same renderer map now succeeds without being made again, although g_Short had 8
        // bytes when it was built. Size and address must therefore be taken from the store at
        // upload, not remembered from the making.
        EXPECT_FALSE(UploadToProgram()) << kLabel;
        ExpectNear(ReadRegister(4), {1, 2, 3, 4}, kLabel + ", short global set");
        m_spBuilt = nullptr;
        EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("g_Grow"), 0u) << kLabel;
        // The test registered g_Short itself, so it has to release it as well; dropping the map
        // does not do that.
        EXPECT_TRUE(NiD3DShaderFactory::ReleaseGlobalConstant("g_Short"));
    }
}

TEST_F(NSBConstantMapRendererTest, EntriesThatCannotBeMadeAreReportedAndLeftOut) {
    const float fWind = 3.0f;
    // The global exists as a single float while the entry below asks for kPoint4. This clash of
    // types is what makes the entry fail.
    ASSERT_TRUE(NiD3DShaderFactory::RegisterGlobalConstant("g_Wind", kFloat, 4, &fWind));
    NSBConstantMapPtr spMap = new CM;
    spMap->SetProgramType(CM::NSBCM_PROGRAM_VERTEX);
    const float afValue[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    ASSERT_TRUE(
        spMap->AddEntry("g_Wind", kGlobal | kPoint4, 0, 0, 1, nullptr, 16, 16, afValue, true));
    // The fixture's description has Tint and Gloss but no attribute of this name, so there is
    // nothing to bind the entry to.
    ASSERT_TRUE(
        spMap->AddEntry("Missing", kAttribute | kPoint4, 0, 1, 1, nullptr, 16, 16, afValue, true));
    ASSERT_TRUE(
        spMap->AddEntry("Gloss", kAttribute | kFloat, 0, 2, 1, nullptr, 4, 4, afValue, true));
    m_spBuilt = spMap->GetD3DSCM_Vertex(m_spRenderer, m_spDesc);
    // Failed entries do not fail the map: the caller gets one with the entries that worked, and
    // the reports are the sign that some are absent.
    ASSERT_NE(m_spBuilt, nullptr);
    EXPECT_EQ(ni_shader_test::Reports(),
              (std::vector<std::string>{"* ERROR: NSBConstantMap::GetD3DSCM_Vertex\n"
                                        "    Failed processing of entry g_Wind\n",
                                        "* ERROR: NSBConstantMap::GetD3DSCM_Vertex\n"
                                        "    Failed processing of entry Missing\n"}));
    EXPECT_EQ(m_spBuilt->GetEntryCount(), 1u);
    ASSERT_NE(m_spBuilt->GetEntry("Gloss"), nullptr);
    // The value is the description's 8, not the stored default, which is 1, the first float of
    // afValue.
    EXPECT_EQ(*static_cast<const float*>(m_spBuilt->GetEntry("Gloss")->GetDataSource()), 8.0f);
    // The one user is the test's own registration. The refused entry must not leave a use behind,
    // or the global would outlast its release.
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("g_Wind"), 1u);
    EXPECT_TRUE(NiD3DShaderFactory::ReleaseGlobalConstant("g_Wind"));
}

TEST_F(NSBConstantMapRendererTest, OnlyMapsOfTheProgramsTypeWithEntriesMakeARendererMap) {
    const float fValue = 1.0f;
    NSBConstantMapPtr spVertex = new CM;
    spVertex->SetProgramType(CM::NSBCM_PROGRAM_VERTEX);
    EXPECT_EQ(spVertex->GetD3DSCM_Vertex(m_spRenderer, m_spDesc), nullptr); // no entries
    ASSERT_TRUE(spVertex->AddEntry("c", kConstant | kFloat, 0, 0, 1, nullptr, 4, 4, &fValue, true));
    // Asking for the other program type, or passing a null renderer as in the next line, gives
    // null without a report, as the check at the end of the test confirms.
    EXPECT_EQ(spVertex->GetD3DSCM_Pixel(m_spRenderer, m_spDesc), nullptr);
    EXPECT_EQ(spVertex->GetD3DSCM_Vertex(nullptr, m_spDesc), nullptr);
    EXPECT_NE(spVertex->GetD3DSCM_Vertex(m_spRenderer, m_spDesc), nullptr);

    NSBConstantMapPtr spPixel = new CM;
    spPixel->SetProgramType(CM::NSBCM_PROGRAM_PIXEL);
    ASSERT_TRUE(spPixel->AddEntry("c", kConstant | kFloat, 0, 0, 1, nullptr, 4, 4, &fValue, true));
    EXPECT_EQ(spPixel->GetD3DSCM_Vertex(m_spRenderer, m_spDesc), nullptr);
    EXPECT_EQ(spPixel->GetD3DSCM_Pixel(nullptr, m_spDesc), nullptr);
    // A pixel map is the binary shaders' pixel map, a vertex map the renderer's.
    const NiD3DShaderConstantMapPtr spPixelMap = spPixel->GetD3DSCM_Pixel(m_spRenderer, m_spDesc);
    ASSERT_NE(spPixelMap, nullptr);
    // dynamic_cast works on raw pointers, so the smart pointer is first converted to one. The
    // smart pointer keeps the map alive meanwhile.
    NiD3DShaderConstantMap* pkPixelMap = spPixelMap;
    EXPECT_NE(dynamic_cast<NiD3DPixelShaderConstantMap*>(pkPixelMap), nullptr);
    EXPECT_EQ(spPixelMap->GetEntryCount(), 1u);
    const NiD3DShaderConstantMapPtr spVertexMap =
        spVertex->GetD3DSCM_Vertex(m_spRenderer, m_spDesc);
    NiD3DShaderConstantMap* pkVertexMap = spVertexMap;
    EXPECT_EQ(dynamic_cast<NiD3DPixelShaderConstantMap*>(pkVertexMap), nullptr);

    // The XENON list counts for the emptiness test but is never copied.
    NSBConstantMapPtr spXenon = new CM;
    spXenon->SetProgramType(CM::NSBCM_PROGRAM_VERTEX);
    ASSERT_TRUE(spXenon->AddPlatformSpecificEntry(0x8, "x", kConstant | kFloat, 0, 0, 1, nullptr, 4,
                                                  4, &fValue, true));
    const NiD3DShaderConstantMapPtr spEmpty = spXenon->GetD3DSCM_Vertex(m_spRenderer, m_spDesc);
    // A map without entries gave null at the start of this test; this one gives a renderer map
    // with none. A caller cannot take a non-null result to mean that there are constants to
    // upload.
    ASSERT_NE(spEmpty, nullptr);
    EXPECT_EQ(spEmpty->GetEntryCount(), 0u);
    EXPECT_TRUE(ni_shader_test::Reports().empty());
}

} // namespace
