// The constant map's entries: adding by kind, the name tables, look-ups and removal, global
// constants, the attribute, constant, global and operator uploads, an upload going on past a
// failing entry, and the operand fetches of the operators.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/object/NiBooleanExtraData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DShaderOperands.h"
#include "engine/renderer/shader/NiSCMExtraData.h"
#include "engine/renderer/shader/tests/NiD3DShaderConstantMapTestSupport.h"

namespace {

using namespace ni_cmap_test;

// A map that lets the tests reach its insertion.
class OpenMap : public NiDX9ShaderConstantMap {
public:
    using NiDX9ShaderConstantMap::InsertEntry;
    using NiDX9ShaderConstantMap::NiDX9ShaderConstantMap;
};

// An empty subclass is enough here: TEST_F takes the suite's name from the class, and each test
// gets a new fixture object, so the map starts empty and entry indices count from 0 in every test.
class NiD3DShaderConstantMapTest : public ConstantMapTest {};

// Walks one table of keys through AddPredefinedEntry and then asks LookUpPredefinedMapping for the
// same names directly. The two paths must agree, since an entry keeps the looked-up id as its
// internal value while type and register count follow from the id, the suffix and the extra word.
TEST_F(NiD3DShaderConstantMapTest, DefinedKeysGiveIdTypeAndRegisters) {
    struct Case {
        const char* m_pcKey;
        // The upper sixteen bits hold a bone count for the bone keys, and it multiplies the
        // registers of one matrix: 5 << 16 with BoneMatrix3 gives 5 * 3 = 15 registers, 7 << 16
        // with SkinBoneMatrix4 gives 7 * 4 = 28. A small value such as the 2 of the texture
        // transform leaves the count at 4.
        std::uint32_t m_uiExtra;
        std::uint32_t m_uiId;
        // The numbers are those of the ATTRIB_TYPE constants: 7 is a four-float point, 8 a matrix
        // of three registers and 9 a matrix of four. A _3 suffix turns a 9 into an 8 for the
        // projection and texture keys, while SkinWorldViewProj_3 stays at 9 with four registers.
        std::uint32_t m_uiType;
        // Vector keys expect 0 here, as the count comes from the matrix suffix or the matrix
        // default and a plain vector has neither.
        std::uint32_t m_uiRegisters;
    };
    const Case akCases[] = {
        {"Proj", 0, 1, 9, 4},
        {"projection_3", 0, 1, 8, 3},
        {"WorldViewProjTranspose_3", 0, 23, 8, 3},
        {"InvWorldViewProjectionTranspose", 0, 24, 9, 4},
        {"SkinWorldViewProj_3", 0, 29, 9, 4},
        {"BoneMatrix3", 5 << 16, 33, 8, 15},
        {"SkinBoneMatrix4", 7 << 16, 36, 9, 28},
        {"TexTransformGlow_3", 0, 53, 8, 3},
        {"InvTexTransformShaderTranspose", 2, 68, 9, 4},
        {"LightPosWS", 0, 69, 7, 0},
        {"Diffuse", 0, 73, 7, 0},
        {"SpecularPower", 0, 77, 7, 0},
        {"TaylorCos", 0, 81, 7, 0},
        {"time_sin_cos_tan", 0, 86, 7, 0},
        {"AmbientLight", 0, 87, 7, 0},
    };
    std::uint32_t uiRegister = 0;
    for (const Case& kCase : akCases) {
        // Every key gets a register of its own, counted up from 0. The result must be 0 before the
        // entry is fetched, because a refused key would leave nothing to look up.
        ASSERT_EQ(
            m_spMap->AddPredefinedEntry(kCase.m_pcKey, kCase.m_uiExtra, uiRegister++, nullptr), 0u)
            << kCase.m_pcKey;
        const Entry* pkEntry = m_spMap->GetEntry(kCase.m_pcKey);
        ASSERT_NE(pkEntry, nullptr) << kCase.m_pcKey;
        EXPECT_EQ(pkEntry->GetMapping(), Entry::MAPPING_DEFINED) << kCase.m_pcKey;
        EXPECT_EQ(pkEntry->GetInternal(), kCase.m_uiId) << kCase.m_pcKey;
        EXPECT_EQ(pkEntry->GetAttributeType(), kCase.m_uiType) << kCase.m_pcKey;
        EXPECT_EQ(pkEntry->GetRegisterCount(), kCase.m_uiRegisters) << kCase.m_pcKey;
    }

    std::uint32_t uiProj = 0;
    std::uint32_t uiProjection = 0;
    std::uint32_t uiCount = 0;
    ASSERT_TRUE(Map::LookUpPredefinedMapping("Proj", uiProj, uiCount));
    // The short and the long spelling in another case must meet at one id. This second call
    // overwrites uiCount, so the check of 4 below is about PROJECTION with no suffix.
    ASSERT_TRUE(Map::LookUpPredefinedMapping("PROJECTION", uiProjection, uiCount));
    EXPECT_EQ(uiProj, uiProjection);
    EXPECT_EQ(uiCount, 4u);
    // "Invalid" names id 0, which is refused like an unknown name; so is a two-digit suffix.
    for (const char* pcKey : {"Invalid", "Nope", "Proj_12", "", "sin_time_x"}) {
        EXPECT_FALSE(Map::LookUpPredefinedMapping(pcKey, uiProj, uiCount)) << pcKey;
        // The same names go in through the general AddEntry with the defined mapping, so a look-up
        // that fails must also stop the entry from being added, with the mapping error and not
        // just a missing value.
        EXPECT_EQ(m_spMap->AddEntry(pcKey, kDefined, 0, 50, 0, nullptr, 0, 0, nullptr, false),
                  Map::RESULT_INVALID_MAPPING)
            << pcKey;
    }
    // Ids run from 1 to 87 in the table above; 0 and 88 lie just outside both ends and must give
    // type 0, not read past the name table.
    EXPECT_EQ(Map::PredefinedType(0, 4), 0u);
    EXPECT_EQ(Map::PredefinedType(88, 4), 0u);
}

TEST_F(NiD3DShaderConstantMapTest, KeysAreUniqueAndFoundCaseBlind) {
    const float afValue[4] = {1, 2, 3, 4};
    Add("Tint", kConstant, 0, 3, 1, afValue, 16, 4);
    // The second spelling differs from the first in case, register and size. The register check
    // below finds 3, not 9, so a refused duplicate leaves the first entry as it was.
    EXPECT_EQ(m_spMap->AddEntry("TINT", kConstant, 0, 9, 1, nullptr, 4, 4, afValue, true),
              Map::RESULT_DUPLICATE_KEY);
    EXPECT_EQ(m_spMap->GetLastError(), Map::RESULT_DUPLICATE_KEY);
    EXPECT_EQ(m_spMap->GetEntryCount(), 1u);
    ASSERT_NE(m_spMap->GetEntry("tint"), nullptr);
    EXPECT_EQ(m_spMap->GetEntry("tint")->GetShaderRegister(), 3u);
    EXPECT_EQ(m_spMap->GetEntryIndex("tInT"), 0u);
    EXPECT_EQ(m_spMap->GetEntryIndex("Other"), Map::NO_INDEX);
    // With one entry in the map, index 1 is the first one past the end, and the answer is null.
    EXPECT_EQ(m_spMap->GetEntryAtIndex(1), nullptr);

    // An unknown kind and a null insertion.
    EXPECT_EQ(m_spMap->AddEntry("Odd", 7u << 28, 0, 0, 1, nullptr, 0, 0, nullptr, false),
              Map::RESULT_INVALID_MAPPING);
    // InsertEntry is not reachable through the map's public interface, so the derived class opens
    // it. A null entry must be refused with a result code that GetLastError repeats.
    NiRefPtr<OpenMap> spOpen = new OpenMap(m_spRenderer);
    EXPECT_EQ(spOpen->InsertEntry(nullptr), Map::RESULT_INSERT_FAILED);
    EXPECT_EQ(spOpen->GetLastError(), Map::RESULT_INSERT_FAILED);

    // Removal clears the slot; a new entry takes the first empty one.
    Add("Second", kConstant, 0, 4, 1, afValue, 16, 4);
    // Slot 0 held Tint and slot 1 holds Second. Removal empties slot 0 without moving Second down,
    // so Second keeps index 1 and Third lands in slot 0. Operator words name their operands by
    // index, so closing the gap would make them point at other entries.
    EXPECT_EQ(m_spMap->RemoveEntry("tint"), 0u);
    EXPECT_EQ(m_spMap->GetEntry("Tint"), nullptr);
    EXPECT_EQ(m_spMap->RemoveEntry("tint"), Map::RESULT_ENTRY_NOT_FOUND);
    EXPECT_EQ(m_spMap->GetLastError(), Map::RESULT_ENTRY_NOT_FOUND);
    Add("Third", kConstant, 0, 5, 1, afValue, 16, 4);
    EXPECT_EQ(m_spMap->GetEntryIndex("Third"), 0u);
    EXPECT_EQ(m_spMap->GetEntryIndex("Second"), 1u);
}

// Every entry asks for the float type, yet the stored type follows the byte size: 8, 12 and 16
// bytes become points of two, three and four floats, 36 bytes (nine floats) a matrix of type 8,
// and 32, 48 or 64 bytes type 9. Four bytes stay a float.
TEST_F(NiD3DShaderConstantMapTest, ConstantTypeFollowsDataSize) {
    const float afData[16] = {};
    struct Case {
        std::uint32_t m_uiSize;
        std::uint32_t m_uiType;
    };
    const Case akCases[] = {{8, 5}, {12, 6}, {16, 7}, {32, 9}, {48, 9}, {64, 9}, {36, 8}, {4, 4}};
    int i = 0;
    for (const Case& kCase : akCases) {
        // Keys must be unique within a map, so each size gets a numbered one. The entries all
        // share register 0, which does no harm because nothing is uploaded here.
        const std::string kKey = "C" + std::to_string(i++);
        Add(kKey.c_str(), kConstant | Entry::ATTRIB_TYPE_FLOAT, 0, 0, 1, afData, kCase.m_uiSize, 4);
        const Entry* pkEntry = m_spMap->GetEntry(kKey.c_str());
        EXPECT_EQ(pkEntry->GetAttributeType(), kCase.m_uiType) << kCase.m_uiSize;
        EXPECT_TRUE(pkEntry->GetOwnData());
    }
}

TEST_F(NiD3DShaderConstantMapTest, ObjectKeysNameTheConstantBeforeTheMark) {
    struct Case {
        const char* m_pcKey;
        std::uint32_t m_uiResult;
        std::uint32_t m_uiId;
        std::uint32_t m_uiType;
        std::uint32_t m_uiRegisters;
    };
    const Case akCases[] = {
        {"Diffuse@@Sun", 0, 6, 7, 1},
        {"dimmer@@Sun", 0, 1, 4, 1},
        {"WorldTransform@@Sun", 0, 12, 9, 4},
        {"ModelProjectionMatrix@@Sun", 0, 17, 8, 3},
        {"TexCoordGen@@Env", 0, 22, 4, 1},
        {"Diffuse", Map::RESULT_INVALID_MAPPING, 0, 0, 0},
        {"Shine@@Sun", Map::RESULT_INVALID_MAPPING, 0, 0, 0},
    };
    for (const Case& kCase : akCases) {
        // The object type sits in the flags from bit 8 on, next to the mapping kind in the top
        // bits. GetObjectType must give it back unshifted, and the extra value 1 must pass through
        // untouched.
        const std::uint32_t uiFlags = kObject | (Entry::OBJECT_POINTLIGHT << 8);
        EXPECT_EQ(m_spMap->AddEntry(kCase.m_pcKey, uiFlags, 1, 0, 0, nullptr, 0, 0, nullptr, false),
                  kCase.m_uiResult)
            << kCase.m_pcKey;
        const Entry* pkEntry = m_spMap->GetEntry(kCase.m_pcKey);
        // A key without the mark, or with an unknown name before it, must leave no entry behind.
        // The loop has to move on here, since there is no entry to read the other fields from.
        if (kCase.m_uiResult != 0) {
            EXPECT_EQ(pkEntry, nullptr) << kCase.m_pcKey;
            continue;
        }
        ASSERT_NE(pkEntry, nullptr) << kCase.m_pcKey;
        EXPECT_EQ(pkEntry->GetInternal(), kCase.m_uiId) << kCase.m_pcKey;
        EXPECT_EQ(pkEntry->GetAttributeType(), kCase.m_uiType) << kCase.m_pcKey;
        EXPECT_EQ(pkEntry->GetRegisterCount(), kCase.m_uiRegisters) << kCase.m_pcKey;
        EXPECT_EQ(pkEntry->GetObjectType(), Entry::OBJECT_POINTLIGHT) << kCase.m_pcKey;
        EXPECT_EQ(pkEntry->GetExtra(), 1u) << kCase.m_pcKey;
    }

    // Both outputs start at 9 so that a call that leaves them alone would show. Id 23 is one past
    // the last constant, 22, and must still set the register count to 0.
    std::uint32_t uiRegisters = 9;
    std::uint32_t uiFloats = 9;
    EXPECT_EQ(Map::GetObjectConstantLayout(23, uiRegisters, uiFloats), 0u);
    EXPECT_EQ(uiRegisters, 0u);
    // Type 8 counts twelve floats here, three registers of four, and not the nine floats of a
    // packed 3x3 matrix.
    EXPECT_EQ(Map::GetObjectConstantLayout(16, uiRegisters, uiFloats), 8u);
    EXPECT_EQ(uiFloats, 12u);

    // Light values need a light, positions and transforms any effect, projections a texture
    // effect.
    struct Valid {
        std::uint32_t m_uiId;
        std::uint32_t m_uiType;
        bool m_bValid;
    };
    // Besides pairs that fit or do not fit, the table tries the edges: ids 0 and 23 lie outside
    // the constants, and object types 0 and 9 lie outside the types, so they are refused whatever
    // the other number is.
    const Valid akValid[] = {{1, 1, true},   {1, 5, false}, {15, 4, true},  {11, 8, false},
                             {8, 8, true},   {13, 1, true}, {12, 0, false}, {16, 4, false},
                             {22, 5, true},  {20, 8, true}, {0, 1, false},  {23, 5, false},
                             {14, 9, false}, {9, 9, false}};
    for (const Valid& kValid : akValid) {
        EXPECT_EQ(Map::IsValidObjectType(kValid.m_uiId, kValid.m_uiType), kValid.m_bValid)
            << kValid.m_uiId << " " << kValid.m_uiType;
    }
}

// Two maps add one global name, and the store, which is reached through static calls, counts a
// user for each. The test follows the count from 2 to 0 and checks that uploads read the store and
// not the value given when the entry was added.
TEST_F(NiD3DShaderConstantMapTest, GlobalEntriesShareCountedGlobalConstants) {
    const float afColor[3] = {0.25f, 0.5f, 0.75f};
    Add("g_Tint", kGlobal | Entry::ATTRIB_TYPE_POINT3, 0, 6, 1, afColor, 12, 12);
    NiDX9ShaderConstantMapPtr spOther = new NiDX9ShaderConstantMap(m_spRenderer);
    ASSERT_EQ(spOther->AddEntry("g_Tint", kGlobal | Entry::ATTRIB_TYPE_POINT3, 0, 2, 1, nullptr, 12,
                                12, afColor, true),
              0u);
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("g_Tint"), 2u);
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiD3DGlobalConstantStore::GetGlobalConstant("g_Tint", uiSize, pvData));
    EXPECT_EQ(uiSize, 12u);
    EXPECT_EQ(std::memcmp(pvData, afColor, 12), 0);
    // Another type under the same name is refused by the store.
    EXPECT_FALSE(NiD3DGlobalConstantStore::RegisterGlobalConstant("g_Tint", 4, 4, afColor));

    EXPECT_FALSE(Upload());
    // The map widens the point with w = 1; the program writes its three floats alone.
    ExpectNear(Registers(6, 1), {0.25f, 0.5f, 0.75f, 0.0f}, "global point3");

    // A larger value moves the store's bytes; the upload takes the global's current data.
    const float afLarger[8] = {0.5f, 0.25f, 1.0f, 7.0f, 9.0f, 9.0f, 9.0f, 9.0f};
    // The size grows from 12 to 32 bytes while the entries stay three-float points, so the values
    // from 7.0 on do not reach the register. The pointer fetched into pvData above belongs to the
    // old bytes and is not read again.
    ASSERT_TRUE(NiD3DGlobalConstantStore::SetGlobalConstant("g_Tint", sizeof(afLarger), afLarger));
    EXPECT_FALSE(Upload());
    ExpectNear(Registers(6, 1), {0.5f, 0.25f, 1.0f, 0.0f}, "global point3 after a larger value");

    EXPECT_EQ(spOther->RemoveEntry("G_TINT"), 0u);
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("g_Tint"), 1u);
    // Dropping the fixture's pointer destroys the map, and with it goes the last user of the
    // global. The store then forgets the name, so both the look-up and one more release fail.
    // Nothing after this line may call Upload or Add, as both go through m_spMap.
    m_spMap = nullptr;
    EXPECT_EQ(NiD3DGlobalConstantStore::GetGlobalConstantUsers("g_Tint"), 0u);
    EXPECT_FALSE(NiD3DGlobalConstantStore::GetGlobalConstant("g_Tint", uiSize, pvData));
    EXPECT_FALSE(NiD3DGlobalConstantStore::ReleaseGlobalConstant("g_Tint"));
}

// Values of several types go out in one upload. Each is spread over whole registers and the unused
// components are filled with zero: the nine floats of gM3 become three registers, 1 2 3 0, then 4
// 5 6 0, then 7 8 9 0.
TEST_F(NiD3DShaderConstantMapTest, GlobalValuesAreFormattedByType) {
    const float afMatrix3[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float afPoint2[2] = {5, 6};
    const float fValue = 2.5f;
    const std::uint8_t ucTrue = 1;
    const std::uint32_t uiCount = 3;
    Add("gM3", kGlobal | Entry::ATTRIB_TYPE_MATRIX3, 0, 0, 3, afMatrix3, 36, 36);
    Add("gP2", kGlobal | Entry::ATTRIB_TYPE_POINT2, 0, 3, 1, afPoint2, 8, 8);
    Add("gF", kGlobal | Entry::ATTRIB_TYPE_FLOAT, 0, 4, 1, &fValue, 4, 4);
    // Bool and integer registers are files of their own in Direct3D 9, so bool register 2 and
    // integer register 1 do not collide with float registers 0 to 2, which hold gM3.
    Add("gB", kGlobal | Entry::ATTRIB_TYPE_BOOL, 0, 2, 1, &ucTrue, 1, 1);
    Add("gU", kGlobal | Entry::ATTRIB_TYPE_UNSIGNEDINT, 0, 1, 1, &uiCount, 4, 4);
    // Too short for its type: nothing to upload, which counts as a failure.
    Add("gShort", kGlobal | Entry::ATTRIB_TYPE_MATRIX4, 0, 8, 4, afMatrix3, 36, 36);
    // True means that at least one entry failed, which is gShort: it declares a four-register
    // matrix, 64 bytes, but has 36. The checks below show that the other entries were written all
    // the same.
    EXPECT_TRUE(Upload());

    ExpectNear(Registers(0, 3), {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}, "global matrix3");
    ExpectNear(Registers(3, 1), {5, 6, 0, 0}, "global point2");
    ExpectNear(Registers(4, 1), {2.5f, 0, 0, 0}, "global float");
    EXPECT_EQ(VertexBools(2, 1)[0], 1);
    EXPECT_EQ(VertexInts(1, 1), (std::vector<int>{3, 0, 0, 0}));
    EXPECT_TRUE(
        HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant gShort failed to be "
                     "set with unknown error\n"));
}

// An attribute entry finds its value by looking up extra data on the geometry under the entry's
// own key, so the names given to AddExtraData and to Add must match. Absent has no such extra data
// and falls back on the data stored in the entry.
TEST_F(NiD3DShaderConstantMapTest, AttributeValuesComeFromExtraDataOrTheDefault) {
    const float afDefault[4] = {9, 8, 7, 6};
    const float afMatrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    m_spGeometry->AddExtraData("Gloss", new NiFloatExtraData(2.5f));
    m_spGeometry->AddExtraData("Tint", new NiColorExtraData(0.1f, 0.2f, 0.3f, 0.4f));
    m_spGeometry->AddExtraData("Frame", new NiFloatsExtraData(16, afMatrix));
    m_spGeometry->AddExtraData("Count", new NiIntegerExtraData(7));
    Add("Gloss", kAttribute | Entry::ATTRIB_TYPE_FLOAT, 0, 0, 1);
    Add("Tint", kAttribute | Entry::ATTRIB_TYPE_COLOR, 0, 1, 1);
    Add("Frame", kAttribute | Entry::ATTRIB_TYPE_MATRIX4, 0, 2, 4);
    Add("Absent", kAttribute | Entry::ATTRIB_TYPE_POINT4, 0, 6, 1, afDefault, 16, 4);
    // Count goes to integer register 3, which is separate from float register 3 inside the range 2
    // to 5 that Frame fills.
    Add("Count", kAttribute | Entry::ATTRIB_TYPE_UNSIGNEDINT, 0, 3, 1);
    EXPECT_FALSE(Upload());

    ExpectNear(Registers(0, 1), {2.5f, 0, 0, 0}, "float attribute");
    ExpectNear(Registers(1, 1), {0.1f, 0.2f, 0.3f, 0.4f}, "colour attribute");
    ExpectNear(Registers(2, 4), std::vector<float>(afMatrix, afMatrix + 16), "matrix attribute");
    ExpectNear(Registers(6, 1), {9, 8, 7, 6}, "default");
    EXPECT_EQ(VertexInts(3, 1), (std::vector<int>{7, 0, 0, 0}));

    // The attribute cache's next pair wins when its key names the entry's register.
    NiRefPtr<NiFloatExtraData> spCached = new NiFloatExtraData(4.0f);
    NiRefPtr<NiSCMExtraData> spCache = new NiSCMExtraData("__RUD_SCMData", 2, 0);
    spCache->m_pkFirstEntries[0] = {0x00FF0000u, spCached};
    // The count serves as the read position in the cache's pairs. It starts at 0, and the upload
    // moves it to 1 once the pair for Gloss is used. The other attributes find no pair with their
    // key, leave the position alone and are still looked up by name.
    spCache->m_uiFirstCount = 0;
    m_spGeometry->AddExtraData(spCache);
    EXPECT_FALSE(Upload(nullptr, nullptr, true));
    ExpectNear(Registers(0, 1), {4, 0, 0, 0}, "cached attribute");
    EXPECT_EQ(spCache->m_uiFirstCount, 1u);
    // A pass's map (not shared) has another key: the name look-up serves.
    spCache->m_uiFirstCount = 0;
    EXPECT_FALSE(Upload(nullptr, nullptr, false));
    ExpectNear(Registers(0, 1), {2.5f, 0, 0, 0}, "attribute by name");
    EXPECT_EQ(spCache->m_uiFirstCount, 0u);
}

// Five entries cover success, missing data, data of another kind, no register and success again.
// The order matters: Last comes after the failures, so its value shows that the loop did not stop
// early.
TEST_F(NiD3DShaderConstantMapTest, OneFailingEntryLeavesTheOthersUploaded) {
    const float afA[4] = {1, 2, 3, 4};
    const float afB[4] = {5, 6, 7, 8};
    Fill(0, 4);
    m_spGeometry->AddExtraData("Tint", new NiColorExtraData(0.1f, 0.2f, 0.3f, 0.4f));
    Add("First", kConstant, 0, 0, 1, afA, 16, 4);
    Add("Missing", kAttribute | Entry::ATTRIB_TYPE_FLOAT, 0, 1, 1);
    Add("Tint", kAttribute | Entry::ATTRIB_TYPE_FLOAT, 0, 2, 1);
    // An entry without a register is passed over in silence. The count of exactly two debug lines
    // below proves it, as they belong to Missing and Tint.
    Add("Unplaced", kConstant, 0, Entry::NO_REGISTER, 1, afA, 16, 4);
    Add("Last", kConstant, 0, 3, 1, afB, 16, 4);

    EXPECT_TRUE(Upload());
    ExpectNear(Registers(0, 1), {1, 2, 3, 4}, "first");
    ExpectNear(Registers(1, 1), {-7, -7, -7, -7}, "missing left alone");
    ExpectNear(Registers(2, 1), {-7, -7, -7, -7}, "wrong type left alone");
    ExpectNear(Registers(3, 1), {5, 6, 7, 8}, "last");
    // HasDebugText compares whole lines, so the padding of the hexadecimal number to eight places
    // and the final line break are part of what is expected.
    EXPECT_TRUE(HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant Missing has "
                             "unknown entry 0x       0\n"));
    EXPECT_TRUE(HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant Tint has "
                             "invalid mapping 0x30000000\n"));
    EXPECT_EQ(m_kDebug.size(), 2u);

    // A program that takes no constants refuses every value.
    NiD3DShaderProgramPtr spNone = new NiD3DShaderProgram(m_spRenderer);
    // The messages of the first upload are still in the list, so it is emptied before the map is
    // run again with a program that takes nothing.
    m_kDebug.clear();
    EXPECT_TRUE(m_spMap->SetShaderConstants(spNone, m_spGeometry, nullptr, nullptr, nullptr,
                                            m_spState, m_spEffects, m_kWorld, m_kBound, 0, false));
    EXPECT_TRUE(HasDebugText(
        "NiD3DShaderConstantMap::SetShaderConstants - Constant First failed to be set\n"));

    // Without a geometry an attribute has nothing to do.
    NiDX9ShaderConstantMapPtr spOnly = new NiDX9ShaderConstantMap(m_spRenderer);
    spOnly->AddEntry("Gloss", kAttribute | Entry::ATTRIB_TYPE_FLOAT, 0, 0, 1, nullptr, 0, 0,
                     nullptr, false);
    // An attribute entry with neither a geometry nor data of its own counts as a failure, so the
    // result is true, and the null states must not be touched on the way.
    EXPECT_TRUE(spOnly->SetShaderConstants(m_spProgram, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, m_kWorld, m_kBound, 0, false));
}

// OperatorWord
//   The operator word of operands A and B, an operator and the invert and transpose bits.
std::uint32_t OperatorWord(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiOperator,
                           bool bInvert = false, bool bTranspose = false) {
    return uiA | (uiB << 12) | (uiOperator << 28) | (bInvert ? 0x01000000u : 0u) |
           (bTranspose ? 0x02000000u : 0u);
}

TEST_F(NiD3DShaderConstantMapTest, OperatorsCombineTwoEntries) {
    // M1 scales unevenly and moves, M2 turns and moves, so the product depends on the order of the
    // factors and swapped operands would show. Both can be inverted, which the InvTransposed entry
    // needs.
    const float afM1[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    const float afM2[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    const float afV[4] = {1, 2, 3, 4};
    const float afW[4] = {2, 4, 8, 16};
    const float fTwo = 2.0f;
    m_spGeometry->AddExtraData("Scale", new NiFloatExtraData(3.0f));
    m_spGeometry->AddExtraData("Steps", new NiIntegerExtraData(5));
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetDiffuseColor(NiColor(0.5f, 0.25f, 1.0f));
    spMaterial->SetAlpha(0.5f);
    m_spState->SetProperty(spMaterial);

    // The numbers after these lines are the entry indices that the operator words use, so a new
    // operand must go after the last one or the words below have to change. The operands are
    // uploaded too, hence register 100, well away from the results in 0 to 26.
    Add("M1", kConstant, 0, 100, 4, afM1, 64, 4);                             // 0
    Add("M2", kConstant, 0, 100, 4, afM2, 64, 4);                             // 1
    Add("V", kConstant, 0, 100, 1, afV, 16, 4);                               // 2
    Add("W", kConstant, 0, 100, 1, afW, 16, 4);                               // 3
    Add("Two", kConstant | Entry::ATTRIB_TYPE_FLOAT, 0, 100, 1, &fTwo, 4, 4); // 4
    Add("Scale", kAttribute | Entry::ATTRIB_TYPE_FLOAT, 0, 100, 1);           // 5
    Add("Diffuse", kDefined, 0, 100, 1);                                      // 6
    // Steps is an unsigned int and goes to the integer registers, which are far fewer than the
    // float ones, so it cannot use 100 like the others.
    Add("Steps", kAttribute | Entry::ATTRIB_TYPE_UNSIGNEDINT, 0, 10, 1);      // 7

    const std::uint32_t kMat = kOperator | Entry::ATTRIB_TYPE_MATRIX4;
    const std::uint32_t kVec = kOperator | Entry::ATTRIB_TYPE_POINT4;
    Add("M1xM2", kMat, OperatorWord(0, 1, 1), 0, 4);
    Add("InvTransposed", kMat, OperatorWord(0, 1, 1, true, true), 4, 4);
    Add("M1xTwo", kMat, OperatorWord(0, 4, 1), 8, 4);
    Add("M1/Two", kMat, OperatorWord(0, 4, 2), 12, 4);
    Add("M1xV", kVec, OperatorWord(0, 2, 1), 16, 1);
    Add("VxM1", kVec, OperatorWord(2, 0, 1), 17, 1);
    Add("VxW", kVec, OperatorWord(2, 3, 1), 18, 1);
    Add("V/W", kVec, OperatorWord(2, 3, 2), 19, 1);
    Add("VxScale", kVec, OperatorWord(2, 5, 1), 20, 1);
    Add("Two+V", kVec, OperatorWord(4, 2, 3), 21, 1);
    Add("Two-V", kVec, OperatorWord(4, 2, 4), 22, 1);
    Add("V-Two", kVec, OperatorWord(2, 4, 4), 23, 1);
    Add("DiffusexTwo", kVec, OperatorWord(6, 4, 1), 24, 1);
    Add("Steps+Two", kVec, OperatorWord(7, 4, 3), 25, 1);
    Add("V/Two", kVec, OperatorWord(2, 4, 2), 26, 1);
    EXPECT_FALSE(Upload());

    const Matrix kProduct = Multiply(Matrix(afM1, afM1 + 16), Matrix(afM2, afM2 + 16));
    ExpectNear(Registers(0, 4), kProduct, "M1 x M2");
    // The transposed inverse: its transpose times the product is the identity.
    ExpectNear(Multiply(Transpose(Registers(4, 4)), kProduct), Identity(), "inverse transposed");
    std::vector<float> kTimesTwo(afM1, afM1 + 16);
    std::vector<float> kHalf(afM1, afM1 + 16);
    for (std::size_t ui = 0; ui < 16; ui++) {
        kTimesTwo[ui] *= 2.0f;
        kHalf[ui] *= 0.5f;
    }
    ExpectNear(Registers(8, 4), kTimesTwo, "M1 x 2");
    ExpectNear(Registers(12, 4), kHalf, "M1 / 2");
    // Row vector times M1: (1*2 + 4*1, 2*3 + 4*2, 3*4 + 4*3, 4).
    ExpectNear(Registers(16, 1), {6, 14, 24, 4}, "M1 transforms V");
    // Both orders must give the row-vector result. Treating V as a column for M1 x V would instead
    // give {2, 6, 12, 18}, the last from 1*1 + 2*2 + 3*3 + 1*4.
    ExpectNear(Registers(17, 1), {6, 14, 24, 4}, "V transformed by M1");
    ExpectNear(Registers(18, 1), {2, 8, 24, 64}, "V x W");
    ExpectNear(Registers(19, 1), {0.5f, 0.5f, 0.375f, 0.25f}, "V / W");
    ExpectNear(Registers(20, 1), {3, 6, 9, 12}, "V x attribute");
    ExpectNear(Registers(21, 1), {3, 4, 5, 6}, "2 + V");
    // A scalar is spread over all four components, and the operand order counts: 2 - V ends in 2 -
    // 4 = -2, while V - 2 below ends in 4 - 2 = 2.
    ExpectNear(Registers(22, 1), {1, 0, -1, -2}, "2 - V");
    ExpectNear(Registers(23, 1), {-1, 0, 1, 2}, "V - 2");
    ExpectNear(Registers(24, 1), {1, 0.5f, 2, 1}, "material x 2");
    // The integer attribute is converted; 5 + 2 over the scalar slots' four components.
    EXPECT_NEAR(Registers(25, 1)[0], 7.0f, 1e-5f);
    ExpectNear(Registers(26, 1), {0.5f, 1, 1.5f, 2}, "V / 2");
}

TEST_F(NiD3DShaderConstantMapTest, OperatorsRefuseMissingOperandsAndOtherCombinations) {
    const float afM[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::uint8_t ucFlag = 1;
    Add("M", kConstant, 0, 100, 4, afM, 64, 4);                                 // 0
    Add("Flag", kConstant | Entry::ATTRIB_TYPE_BOOL, 0, 100, 1, &ucFlag, 1, 1); // 1
    const std::uint32_t kMat = kOperator | Entry::ATTRIB_TYPE_MATRIX4;
    // The markers in registers 0 to 7 serve the whole test: no refused operator may write its
    // result, so register 4 must still read -7 after each case below.
    Fill(0, 8);
    // Index 40 lies past the map's entries. The fetch reports it and the upload adds its own debug
    // line, so one failure shows up in two separate lists.
    Add("Past", kMat, OperatorWord(0, 40, 1), 0, 4);
    EXPECT_TRUE(Upload());
    EXPECT_TRUE(ni_shader_test::HasReport("Invalid entries in OperatorConstant\n"));
    EXPECT_TRUE(HasDebugText("NiD3DShaderConstantMap::SetShaderConstants - Constant Past failed "
                             "to be set with unknown error\n"));

    struct Case {
        const char* m_pcKey;
        std::uint32_t m_uiWord;
    };
    // Two matrices can be multiplied and nothing else. Adding, subtracting and dividing them is
    // refused, as are the operator numbers 0 and 5 on either side of the valid range.
    const Case akCases[] = {
        {"M+M", OperatorWord(0, 0, 3)},   {"M-M", OperatorWord(0, 0, 4)},
        {"M/M", OperatorWord(0, 0, 2)},   {"None", OperatorWord(0, 0, 0)},
        {"Fifth", OperatorWord(0, 0, 5)},
    };
    for (const Case& kCase : akCases) {
        // A new map per case keeps M at index 0 and leaves the operator as the one entry that can
        // fail, so a true result can be traced to it.
        NiDX9ShaderConstantMapPtr spMap = new NiDX9ShaderConstantMap(m_spRenderer);
        spMap->AddEntry("M", kConstant, 0, 100, 4, nullptr, 64, 4, afM, true);
        spMap->AddEntry(kCase.m_pcKey, kMat, kCase.m_uiWord, 4, 4, nullptr, 0, 0, nullptr, false);
        EXPECT_TRUE(spMap->SetShaderConstants(m_spProgram, m_spGeometry, nullptr, nullptr, nullptr,
                                              m_spState, m_spEffects, m_kWorld, m_kBound, 0, false))
            << kCase.m_pcKey;
        ExpectNear(Registers(4, 1), {-7, -7, -7, -7}, kCase.m_pcKey);
    }

    // The reports outlive a single upload, so they are cleared to be sure that the text looked for
    // below comes from this map.
    ni_shader_test::Reports().clear();
    NiDX9ShaderConstantMapPtr spMap = new NiDX9ShaderConstantMap(m_spRenderer);
    spMap->AddEntry("M", kConstant, 0, 100, 4, nullptr, 64, 4, afM, true);
    spMap->AddEntry("Flag", kConstant | Entry::ATTRIB_TYPE_BOOL, 0, 100, 1, nullptr, 1, 1, &ucFlag,
                    true);
    // Both indices are valid this time, but a bool has no slot form, so its fetch gives type 0.
    // That yields the report about operands, unlike the one about entries for an index past the
    // end.
    spMap->AddEntry("MxFlag", kMat, OperatorWord(0, 1, 1), 4, 4, nullptr, 0, 0, nullptr, false);
    EXPECT_TRUE(spMap->SetShaderConstants(m_spProgram, m_spGeometry, nullptr, nullptr, nullptr,
                                          m_spState, m_spEffects, m_kWorld, m_kBound, 0, false));
    EXPECT_TRUE(ni_shader_test::HasReport("Invalid operands in OperatorConstant\n"));
}

// MarkSlot
//   Fills an operand slot with a marker, so that a slot left alone shows.
void MarkSlot(std::uint32_t uiSlot) {
    NiD3DShaderOperandSlot* pkSlot = GetOperandSlot(uiSlot);
    for (float& fValue : pkSlot->m_afMatrix) {
        fValue = -7.0f;
    }
    for (float& fValue : pkSlot->m_afVector) {
        fValue = -7.0f;
    }
}

// SlotVector / SlotMatrix
std::vector<float> SlotVector(std::uint32_t uiSlot) {
    const float* pf = GetOperandSlot(uiSlot)->m_afVector;
    return std::vector<float>(pf, pf + 4);
}
std::vector<float> SlotMatrix(std::uint32_t uiSlot) {
    const float* pf = GetOperandSlot(uiSlot)->m_afMatrix;
    return std::vector<float>(pf, pf + 16);
}

// Each case marks slot 1, fetches an entry and compares both what the fetch returned and what it
// left in the slot. Points, scalars and colours go to the vector part, matrices to the matrix
// part.
TEST(NiD3DShaderOperandsTest, DataFetchesFillTheSlotsByType) {
    const float afValues[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::uint32_t uiSeven = 7;
    const std::vector<float> kMarker(4, -7.0f);
    struct Case {
        std::uint32_t m_uiType;
        const void* m_pvData;
        std::uint32_t m_uiSize;
        // The fetch returns the type number on success and 0 when it has no value to give.
        std::uint32_t m_uiResult;
        std::vector<float> m_kVector; // the vector slot afterwards
        std::vector<float> m_kMatrix; // the matrix slot afterwards (empty: not looked at)
    };
    const Case akCases[] = {
        // An unsigned int is converted to float; a float is its first word.
        {Entry::ATTRIB_TYPE_UNSIGNEDINT, &uiSeven, 4, 3, {7, -7, -7, -7}, {}},
        {Entry::ATTRIB_TYPE_FLOAT, afValues, 4, 4, {1, -7, -7, -7}, {}},
        {Entry::ATTRIB_TYPE_POINT2, afValues, 8, 5, {1, 2, -7, -7}, {}},
        {Entry::ATTRIB_TYPE_POINT3, afValues, 12, 6, {1, 2, 3, -7}, {}},
        {Entry::ATTRIB_TYPE_POINT4, afValues, 16, 7, {1, 2, 3, 4}, {}},
        {Entry::ATTRIB_TYPE_COLOR, afValues, 16, 10, {1, 2, 3, 4}, {}},
        {Entry::ATTRIB_TYPE_MATRIX3,
         afValues,
         36,
         8,
         kMarker,
         {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1}},
        {Entry::ATTRIB_TYPE_MATRIX4, afValues, 64, 9, kMarker,
         std::vector<float>(afValues, afValues + 16)},
        // Types without a slot form, no data and data too short leave the slot alone.
        {Entry::ATTRIB_TYPE_STRING, afValues, 16, 0, kMarker, std::vector<float>(16, -7.0f)},
        {Entry::ATTRIB_TYPE_BOOL, afValues, 4, 0, kMarker, std::vector<float>(16, -7.0f)},
        {Entry::ATTRIB_TYPE_POINT4, nullptr, 0, 0, kMarker, {}},
        {Entry::ATTRIB_TYPE_POINT3, afValues, 8, 0, kMarker, {}},
        {Entry::ATTRIB_TYPE_MATRIX4, afValues, 36, 0, kMarker, std::vector<float>(16, -7.0f)},
    };
    for (const Case& kCase : akCases) {
        NiD3DShaderConstantMapEntryPtr spEntry = new NiD3DShaderConstantMapEntry;
        spEntry->SetFlags((Entry::MAPPING_CONSTANT << Entry::MAPPING_SHIFT) | kCase.m_uiType);
        // The entry is told that it does not own the data, since the pointers lead to arrays on
        // the test's stack that it must not free.
        spEntry->SetData(kCase.m_uiSize, kCase.m_uiSize, const_cast<void*>(kCase.m_pvData), false);
        MarkSlot(1);
        EXPECT_EQ(FetchOperandData(1, spEntry), kCase.m_uiResult) << kCase.m_uiType;
        ExpectNear(SlotVector(1), kCase.m_kVector,
                   "vector of type " + std::to_string(kCase.m_uiType));
        if (!kCase.m_kMatrix.empty()) {
            ExpectNear(SlotMatrix(1), kCase.m_kMatrix,
                       "matrix of type " + std::to_string(kCase.m_uiType));
        }
    }
    NiD3DShaderConstantMapEntryPtr spEntry = new NiD3DShaderConstantMapEntry;
    spEntry->SetFlags(Entry::ATTRIB_TYPE_FLOAT);
    spEntry->SetData(4, 4, const_cast<float*>(afValues), false);
    // The entry itself is good, a float with its four bytes, so the 0 comes from slot number 2:
    // there are two slots, 0 and 1. A null entry is refused in the same way.
    EXPECT_EQ(FetchOperandData(2, spEntry), 0u);
    EXPECT_EQ(GetOperandSlot(2), nullptr);
    EXPECT_EQ(FetchOperandData(0, nullptr), 0u);
}

// The entry and the store each hold a value for one name, and the test changes them one at a time
// to show which is read. While the store knows the name it wins, even when its value is too short
// and the fetch fails.
TEST(NiD3DShaderOperandsTest, AGlobalOperandIsTheGlobalsCurrentValue) {
    const float afOld[2] = {1.0f, 2.0f};
    const float afNew[4] = {5.0f, 6.0f, 7.0f, 8.0f};
    ASSERT_TRUE(NiD3DGlobalConstantStore::RegisterGlobalConstant(
        "g_OperandTest", Entry::ATTRIB_TYPE_POINT4, 8, afOld));
    NiD3DShaderConstantMapEntryPtr spEntry = new NiD3DShaderConstantMapEntry;
    spEntry->SetKey("g_OperandTest");
    spEntry->SetFlags((Entry::MAPPING_GLOBAL << Entry::MAPPING_SHIFT) | Entry::ATTRIB_TYPE_POINT4);
    spEntry->SetData(8, 8, const_cast<float*>(afOld), true);
    // Too short for four floats, until the game sets a larger value.
    MarkSlot(0);
    EXPECT_EQ(FetchOperandData(0, spEntry), 0u);
    ASSERT_TRUE(NiD3DGlobalConstantStore::SetGlobalConstant("g_OperandTest", 16, afNew));
    // The entry still holds the old eight bytes, so a successful fetch of four floats can come
    // from the store alone.
    EXPECT_EQ(FetchOperandData(0, spEntry), Entry::ATTRIB_TYPE_POINT4);
    ExpectNear(SlotVector(0), {5, 6, 7, 8}, "global operand");
    // One registration needs one release. After it the entry's own eight bytes are read, too short
    // for sixteen, so the next fetch fails until SetData gives it four floats.
    EXPECT_TRUE(NiD3DGlobalConstantStore::ReleaseGlobalConstant("g_OperandTest"));
    // Without the global in the store the entry's own data serves.
    EXPECT_EQ(FetchOperandData(0, spEntry), 0u);
    spEntry->SetData(16, 16, const_cast<float*>(afNew), true);
    EXPECT_EQ(FetchOperandData(0, spEntry), Entry::ATTRIB_TYPE_POINT4);
}

TEST(NiD3DShaderOperandsTest, AttributeFetchesConvertOrLeaveTheSlotAlone) {
    const float afMatrix[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    NiRefPtr<NiTriShape> spGeometry = new NiTriShape;
    spGeometry->AddExtraData("Steps", new NiIntegerExtraData(5));
    spGeometry->AddExtraData("Gloss", new NiFloatExtraData(2.5f));
    spGeometry->AddExtraData("Frame", new NiFloatsExtraData(9, afMatrix));
    const std::vector<float> kMarker(4, -7.0f);
    struct Case {
        const char* m_pcKey;
        std::uint32_t m_uiType;
        bool m_bGeometry;
        // A type other than 0 does not prove that the slot was written: a missing geometry or
        // missing extra data also gives the entry's type. Callers then work with what the slot
        // held before. Extra data of the wrong kind gives 0 instead.
        std::uint32_t m_uiResult;
        std::vector<float> m_kVector;
    };
    const Case akCases[] = {
        {"Steps", Entry::ATTRIB_TYPE_UNSIGNEDINT, true, 3, {5, -7, -7, -7}},
        {"Gloss", Entry::ATTRIB_TYPE_FLOAT, true, 4, {2.5f, -7, -7, -7}},
        // No geometry or no such extra data: the slot as it was, the entry's type all the
        // same, so that the operator goes on.
        {"Steps", Entry::ATTRIB_TYPE_UNSIGNEDINT, false, 3, kMarker},
        {"Absent", Entry::ATTRIB_TYPE_POINT4, true, 7, kMarker},
        // Extra data of another kind has no value of the type.
        {"Gloss", Entry::ATTRIB_TYPE_POINT4, true, 0, kMarker},
        {"Steps", Entry::ATTRIB_TYPE_TEXTURE, true, 0, kMarker},
    };
    for (const Case& kCase : akCases) {
        NiD3DShaderConstantMapEntryPtr spEntry = new NiD3DShaderConstantMapEntry;
        spEntry->SetKey(kCase.m_pcKey);
        spEntry->SetFlags((Entry::MAPPING_ATTRIBUTE << Entry::MAPPING_SHIFT) | kCase.m_uiType);
        MarkSlot(0);
        EXPECT_EQ(FetchOperandAttribute(0, spEntry, kCase.m_bGeometry ? spGeometry : nullptr),
                  kCase.m_uiResult)
            << kCase.m_pcKey;
        ExpectNear(SlotVector(0), kCase.m_kVector, kCase.m_pcKey);
    }

    // A 3x4 matrix from nine floats is widened.
    NiD3DShaderConstantMapEntryPtr spEntry = new NiD3DShaderConstantMapEntry;
    spEntry->SetKey("Frame");
    // The flags carry the type without a mapping kind, and the fetch works all the same: it goes
    // by the key and the type.
    spEntry->SetFlags(Entry::ATTRIB_TYPE_MATRIX3);
    MarkSlot(1);
    ASSERT_EQ(FetchOperandAttribute(1, spEntry, spGeometry), Entry::ATTRIB_TYPE_MATRIX3);
    ExpectNear(SlotMatrix(1), {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1}, "matrix3");
    EXPECT_EQ(FetchOperandAttribute(2, spEntry, spGeometry), 0u);
}

} // namespace

namespace {

// A second suite on the same fixture, so the pass test gets the same map, program and register
// reads as the map's own tests.
class NiD3DPassConstantsTest : public ni_cmap_test::ConstantMapTest {};

// Here the upload is started by the pass and not by the fixture. SetupShaderPrograms must run the
// vertex constant map with the pass's vertex shader, so both have to be set beforehand; register 6
// then holds Tint although nothing has been drawn.
TEST_F(NiD3DPassConstantsTest, APassUploadsItsProgramsConstantsBeforeTheDraw) {
    const float afTint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    Add("Tint", kConstant, 0, 6, 1, afTint, 16, 4);
    NiRefPtr<NiD3DPass> spPass = NiD3DPass::CreateNewPass();
    ASSERT_TRUE(spPass);
    spPass->SetVertexShader(m_spProgram);
    spPass->SetVertexConstantMap(m_spMap);
    EXPECT_EQ(spPass->GetVertexConstantMap(), m_spMap);
    spPass->SetupShaderPrograms(m_spGeometry, nullptr, nullptr, nullptr, m_spState, m_spEffects,
                                m_kWorld, m_kBound, 0);
    ni_cmap_test::ExpectNear(Registers(6, 1), {0.25f, 0.5f, 0.75f, 1.0f}, "Tint");

    // Given back to its pool, the pass lets go of the map.
    const std::uint32_t uiMapRefs = m_spMap->GetRefCount();
    spPass = nullptr;
    EXPECT_EQ(m_spMap->GetRefCount(), uiMapRefs - 1);
}

} // namespace
