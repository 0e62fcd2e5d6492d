/*
 * Checks how constant values travel from a constant-map entry through a shader program to the
 * registers of the Direct3D device. Plain vertex and pixel programs write to the register number
 * the entry carries, while high-level programs look up a variable name in a constant table that
 * the fixture builds in memory. Each test makes entries with MakeEntry, passes them to a program's
 * setters, and compares the registers read back through helpers that first commit the constant
 * cache. Device registers keep their values between the steps of a test, so some expectations
 * depend on earlier writes. Entries only point at their data, so the local arrays must outlive the
 * calls that use them.
 */
#include "engine/renderer/shader/NiD3DShaderProgram.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/renderer/shader/NiD3DHLSLPixelShader.h"
#include "engine/renderer/shader/NiD3DHLSLVertexShader.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "testkit/DebugOutputCapture.h"

using ni_shader_test::MakeEntry;
using ni_shader_test::ProgramTest;
using ni_shader_test::TableConstant;

namespace {

// The data type codes of constant-map entries.
constexpr std::uint32_t kBool = 1;
// Serves only as a type that a high-level program must refuse, even when the table has a variable
// of that name.
constexpr std::uint32_t kString = 2;
constexpr std::uint32_t kUInt = 3;
constexpr std::uint32_t kFloat = 4;
constexpr std::uint32_t kPoint3 = 6;
constexpr std::uint32_t kPoint4 = 7;
// Three registers of four floats: the tests expect 12 consecutive floats to be read for one
// element, not 9 and not 16.
constexpr std::uint32_t kMatrix3 = 8;
constexpr std::uint32_t kMatrix4 = 9;
constexpr std::uint32_t kColor = 10;

// Matrices
//   uiCount 4 x 4 matrices whose values count up from fStart.
std::vector<float> Matrices(std::uint32_t uiCount, float fStart) {
    // Matrix n starts at float 16 * n. Since no two values are equal, a wrong matrix, row or
    // transposition shows up in a comparison: Matrices(3, 100) starts matrix 2 at 132.
    std::vector<float> kValues(std::size_t{uiCount} * 16);
    for (std::size_t i = 0; i < kValues.size(); i++) {
        kValues[i] = fStart + static_cast<float>(i);
    }
    return kValues;
}

// Transposed
//   The 4 x 4 matrix at pfMatrix, columns made rows.
std::vector<float> Transposed(const float* pfMatrix) {
    std::vector<float> kValues(16);
    for (int iRow = 0; iRow < 4; iRow++) {
        for (int iColumn = 0; iColumn < 4; iColumn++) {
            // Swapping the index roles does the transposition: for values 1 to 16, output 1 (row
            // 0, column 1) takes input 4, which is 5, so the first row becomes 1, 5, 9, 13.
            kValues[static_cast<std::size_t>(iRow * 4 + iColumn)] = pfMatrix[iColumn * 4 + iRow];
        }
    }
    return kValues;
}

// Slice
//   uiCount floats from uiStart.
std::vector<float> Slice(const std::vector<float>& kValues, std::size_t uiStart,
                         std::size_t uiCount) {
    // Offsets count floats, not registers or matrices, and nothing is checked: uiStart + uiCount
    // must not exceed the size of kValues.
    return std::vector<float>(kValues.begin() + static_cast<std::ptrdiff_t>(uiStart),
                              kValues.begin() + static_cast<std::ptrdiff_t>(uiStart + uiCount));
}

// Adds the constant tables for high-level programs to the shared fixture and owns their
// references. Tests of plain programs never build a table, so both pointers may still be null at
// the end.
class NiD3DShaderProgramTest : public ProgramTest {
protected:
    void TearDown() override {
        if (m_pkVertexTable) {
            m_pkVertexTable->Release();
        }
        if (m_pkPixelTable) {
            m_pkPixelTable->Release();
        }
        // Runs last because the base fixture drops the renderer and then shuts down what lies
        // under it; the tables are let go while all of that still stands.
        ProgramTest::TearDown();
    }

    // The high-level programs' table: World float4x4 c0-c3, Tint float4 c4, Bones float4x4[3]
    // c10-c21, Counts int4 i1, Flag bool b2, Scale float c5, Pair float4[2]
    // c6-c7.
    static std::vector<TableConstant> Constants() {
        // Columns follow TableConstant: name, register set, first register, register count, class,
        // type, rows, columns, elements. The register count covers the whole array, so Bones has 3
        // elements * 4 rows = 12 registers. Float ranges do not overlap, so a value sent to the
        // wrong variable lands in registers where the test does not expect it.
        return {
            {"World", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 4, 1},
            {"Tint", D3DXRS_FLOAT4, 4, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 1},
            {"Bones", D3DXRS_FLOAT4, 10, 12, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 4, 3},
            {"Counts", D3DXRS_INT4, 1, 1, D3DXPC_VECTOR, D3DXPT_INT, 1, 4, 1},
            {"Flag", D3DXRS_BOOL, 2, 1, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 1},
            {"Scale", D3DXRS_FLOAT4, 5, 1, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 1},
            {"Pair", D3DXRS_FLOAT4, 6, 2, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 2},
        };
    }

    // MakeHLSLVertex / MakeHLSLPixel
    //   High-level programs named "Prog" with the table.
    NiRefPtr<NiD3DHLSLVertexShader> MakeHLSLVertex() {
        // The high word 0xFFFE marks a vertex shader and 0x0300 is version 3.0. TableOf hands over
        // one reference, which the fixture keeps for TearDown, so call this at most once per test:
        // a second call would overwrite the pointer before its reference is released.
        m_pkVertexTable = ni_shader_test::TableOf(Constants(), 0xFFFE0300);
        EXPECT_NE(m_pkVertexTable, nullptr);
        NiRefPtr<NiD3DHLSLVertexShader> spProgram = new NiD3DHLSLVertexShader(m_spRenderer);
        // The name is part of the expected debug texts for unknown variables, so changing it means
        // changing those texts too.
        spProgram->SetName("Prog");
        spProgram->SetConstantTable(m_pkVertexTable);
        return spProgram;
    }
    NiRefPtr<NiD3DHLSLPixelShader> MakeHLSLPixel() {
        // 0xFFFF in the high word marks a pixel shader. The variables and register numbers are the
        // same as in the vertex table, but the device keeps separate registers for each kind, so
        // both programs can be used in one test.
        m_pkPixelTable = ni_shader_test::TableOf(Constants(), 0xFFFF0300);
        EXPECT_NE(m_pkPixelTable, nullptr);
        NiRefPtr<NiD3DHLSLPixelShader> spProgram = new NiD3DHLSLPixelShader(m_spRenderer);
        spProgram->SetName("Prog");
        spProgram->SetConstantTable(m_pkPixelTable);
        return spProgram;
    }

    // One reference each, null until the matching Make function has run.
    ID3DXConstantTable* m_pkVertexTable = nullptr;
    ID3DXConstantTable* m_pkPixelTable = nullptr;
};

} // namespace

TEST_F(NiD3DShaderProgramTest, TextSettersCopyAndEmptyTextsLeaveNone) {
    NiD3DVertexShaderPtr spProgram = new NiD3DVertexShader(m_spRenderer);
    EXPECT_EQ(spProgram->GetD3DDevice(), m_pkDevice);
    EXPECT_EQ(spProgram->GetRenderer(), m_spRenderer);
    std::string kName = "Skin";
    spProgram->SetName(kName.c_str());
    // Changing the caller's buffer after the call proves that the program holds its own copy and
    // not the pointer.
    kName[0] = 'X';
    EXPECT_STREQ(spProgram->GetName(), "Skin");
    // An empty text clears the name that was set before, and the getter then returns null instead
    // of an empty string.
    spProgram->SetName("");
    EXPECT_EQ(spProgram->GetName(), nullptr);
    spProgram->SetFileName("skin.vsh");
    spProgram->SetFileName(nullptr);
    EXPECT_EQ(spProgram->GetFileName(), nullptr);

    // A program can be made without a renderer; it then has no device, but its text setters still
    // work.
    NiRefPtr<NiD3DHLSLPixelShader> spPixel = new NiD3DHLSLPixelShader(nullptr);
    EXPECT_EQ(spPixel->GetD3DDevice(), nullptr);
    spPixel->SetEntryPoint("main");
    spPixel->SetShaderTarget("ps_2_0");
    EXPECT_STREQ(spPixel->GetEntryPoint(), "main");
    spPixel->SetEntryPoint("");
    spPixel->SetShaderTarget(nullptr);
    EXPECT_EQ(spPixel->GetEntryPoint(), nullptr);
    EXPECT_EQ(spPixel->GetShaderTarget(), nullptr);
}

TEST_F(NiD3DShaderProgramTest, RegisterConstantsReachTheDeviceThroughTheConstantCache) {
    NiD3DVertexShaderPtr spVertex = new NiD3DVertexShader(m_spRenderer);
    NiD3DPixelShaderPtr spPixel = new NiD3DPixelShader(m_spRenderer);

    // Booleans and integers in their own registers; a value smaller than a register fills the
    // rest with 0.
    const BOOL abFlags[2] = {TRUE, FALSE};
    // The entry points at one element of abFlags, so each boolean is tested on its own: TRUE goes
    // to b3 and FALSE to b4.
    NiD3DShaderConstantMapEntryPtr spOn = MakeEntry("On", kBool, 3, 1, nullptr, &abFlags[0]);
    NiD3DShaderConstantMapEntryPtr spOff = MakeEntry("Off", kBool, 4, 1, nullptr, &abFlags[1]);
    EXPECT_TRUE(spVertex->SetShaderConstant(spOn, nullptr, 0));
    EXPECT_TRUE(spVertex->SetShaderConstant(spOff, nullptr, 0));
    EXPECT_EQ(VertexBools(3, 2), (std::vector<BOOL>{TRUE, FALSE}));
    const std::uint32_t uiCount = 7;
    // The register count is 0 here, yet one whole register is expected to be written: i2 becomes
    // 7, 0, 0, 0.
    NiD3DShaderConstantMapEntryPtr spInt = MakeEntry("Count", kUInt, 2, 0, nullptr, &uiCount);
    EXPECT_TRUE(spPixel->SetShaderConstant(spInt, nullptr, 0));
    EXPECT_EQ(PixelInts(2, 1), (std::vector<int>{7, 0, 0, 0}));

    // Floats: given data wins over the entry's; a point of three floats takes one register.
    const float afPoint[3] = {1.0f, 2.0f, 3.0f};
    const float afOther[3] = {4.0f, 5.0f, 6.0f};
    NiD3DShaderConstantMapEntryPtr spPoint = MakeEntry("Point", kPoint3, 5, 1, nullptr, afPoint);
    // The entry still points at afPoint (1, 2, 3), but the call passes afOther, so c5 must hold 4,
    // 5, 6 and a zero in the fourth place.
    EXPECT_TRUE(spVertex->SetVertexShaderConstant(spPoint, afOther, 0));
    EXPECT_EQ(VertexFloats(5, 1), (std::vector<float>{4, 5, 6, 0}));

    // A four-register matrix arrives as it is.
    const std::vector<float> kMatrix = Matrices(1, 1.0f);
    NiD3DShaderConstantMapEntryPtr spMatrix =
        MakeEntry("World", kMatrix4, 10, 4, nullptr, kMatrix.data());
    EXPECT_TRUE(spPixel->SetPixelShaderConstant(spMatrix, nullptr, 0));
    EXPECT_EQ(PixelFloats(10, 4), kMatrix);
    NiD3DShaderConstantMapEntryPtr spMatrix3 =
        MakeEntry("Rot", kMatrix3, 20, 3, nullptr, kMatrix.data());
    // Three registers take the first 12 floats of the 16, values 1 to 12, with no padding inserted
    // after each third value.
    EXPECT_TRUE(spVertex->SetShaderConstant(spMatrix3, nullptr, 0));
    EXPECT_EQ(VertexFloats(20, 3), Slice(kMatrix, 0, 12));

    // A count that is no whole element repeats the value for each register group.
    const float afColor[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    NiD3DShaderConstantMapEntryPtr spColor = MakeEntry("Color", kColor, 30, 3, nullptr, afColor);
    EXPECT_TRUE(spVertex->SetShaderConstant(spColor, nullptr, 0));
    EXPECT_EQ(VertexFloats(30, 3), (std::vector<float>{0.5f, 0.25f, 0.125f, 1, 0.5f, 0.25f, 0.125f,
                                                       1, 0.5f, 0.25f, 0.125f, 1}));

    // Refusals: the other kind's writer, registers past the cache, no data.
    EXPECT_FALSE(spVertex->SetPixelShaderConstant(spColor, nullptr, 0));
    EXPECT_FALSE(spPixel->SetVertexShaderConstant(spColor, nullptr, 0));
    NiD3DShaderConstantMapEntryPtr spFar = MakeEntry("Far", kPoint4, 100000, 1, nullptr, afColor);
    EXPECT_FALSE(spVertex->SetShaderConstant(spFar, nullptr, 0));
    NiD3DShaderConstantMapEntryPtr spEmpty = MakeEntry("Empty", kPoint4, 1, 1);
    EXPECT_FALSE(spVertex->SetShaderConstant(spEmpty, nullptr, 0));
    // A null entry is refused even though usable data is passed with it.
    EXPECT_FALSE(spVertex->SetShaderConstant(nullptr, afColor, 1));
}

TEST_F(NiD3DShaderProgramTest, RegisterArraysTakeTheMatricesTheIndexListNames) {
    NiD3DVertexShaderPtr spVertex = new NiD3DVertexShader(m_spRenderer);
    NiD3DPixelShaderPtr spPixel = new NiD3DPixelShader(m_spRenderer);
    const std::vector<float> kBones = Matrices(3, 100.0f);
    // Position in the list is the destination element and the value is the source matrix: element
    // 0 takes matrix 2 and element 1 takes matrix 0.
    const std::uint16_t ausList[2] = {2, 0};

    NiD3DShaderConstantMapEntryPtr spBones =
        MakeEntry("BoneMatrix4", kMatrix4, 8, 8, nullptr, nullptr, 34);
    // Two elements of four registers each fill c8 to c15: c8 to c11 get 132 to 147 (matrix 2) and
    // c12 to c15 get 100 to 115 (matrix 0).
    EXPECT_TRUE(spVertex->SetBoneMatrices(spBones, kBones.data(), 2, 4, ausList));
    const std::vector<float> kRegisters = VertexFloats(8, 8);
    EXPECT_EQ(Slice(kRegisters, 0, 16), Slice(kBones, 32, 16));
    EXPECT_EQ(Slice(kRegisters, 16, 16), Slice(kBones, 0, 16));

    // Three registers per element: element i at the entry's register + 3 i.
    NiD3DShaderConstantMapEntryPtr spRows = MakeEntry("Rows", kMatrix3, 40, 6);
    EXPECT_TRUE(spPixel->SetPixelShaderConstantArray(spRows, kBones.data(), 2, 3, ausList));
    const std::vector<float> kPixel = PixelFloats(40, 6);
    // With three registers per element the source is stepped by 12 floats, not 16. Index 2
    // therefore starts at float 24 (value 124), although Matrices laid the values out in groups of
    // 16.
    EXPECT_EQ(Slice(kPixel, 0, 12), Slice(kBones, 24, 12));
    EXPECT_EQ(Slice(kPixel, 12, 12), Slice(kBones, 0, 12));

    // Only matrices make arrays; no element is nothing to do.
    NiD3DShaderConstantMapEntryPtr spPoint = MakeEntry("Point", kPoint4, 0, 1);
    EXPECT_FALSE(spVertex->SetVertexShaderConstantArray(spPoint, kBones.data(), 2, 1, ausList));
    // A count of zero succeeds without writing, unlike the refusals around it, which return false.
    EXPECT_TRUE(spVertex->SetVertexShaderConstantArray(spBones, kBones.data(), 0, 4, ausList));
    EXPECT_FALSE(spPixel->SetVertexShaderConstantArray(spBones, kBones.data(), 2, 4, ausList));
}

TEST_F(NiD3DShaderProgramTest, HighLevelConstantsAreFoundByVariableName) {
    NiRefPtr<NiD3DHLSLVertexShader> spVertex = MakeHLSLVertex();
    NiRefPtr<NiD3DHLSLPixelShader> spPixel = MakeHLSLPixel();
    const std::vector<float> kMatrix = Matrices(1, 1.0f);

    // A matrix arrives transposed; the entry's own variable name is looked up, not its key.
    NiD3DShaderConstantMapEntryPtr spWorld =
        MakeEntry("WorldViewKey", kMatrix4, 0xFFFFFFFF, 4, "World", kMatrix.data());
    // The entry's register is 0xFFFFFFFF, so c0 can only come from the table. The first register
    // must read 1, 5, 9, 13.
    EXPECT_TRUE(spVertex->SetShaderConstant(spWorld, nullptr, 0));
    EXPECT_EQ(VertexFloats(0, 4), Transposed(kMatrix.data()));
    EXPECT_TRUE(spPixel->SetShaderConstant(spWorld, nullptr, 0));
    EXPECT_EQ(PixelFloats(0, 4), Transposed(kMatrix.data()));

    // Vectors, integers and booleans go to the variable's registers as they are; the key is
    // the name when the entry has none of its own.
    const float afTint[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    NiD3DShaderConstantMapEntryPtr spTint = MakeEntry("Tint", kColor, 0xFFFFFFFF, 1);
    EXPECT_TRUE(spPixel->SetPixelShaderConstant(spTint, afTint, 0));
    EXPECT_EQ(PixelFloats(4, 1), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    const float fScale = 2.5f;
    // The entry names register 0, but the value must arrive in c5, where the table puts Scale.
    // Counts and Flag below work the same way, ending in i1 and b2.
    NiD3DShaderConstantMapEntryPtr spScale = MakeEntry("Scale", kFloat, 0, 1, nullptr, &fScale);
    EXPECT_TRUE(spVertex->SetShaderConstant(spScale, nullptr, 0));
    EXPECT_EQ(VertexFloats(5, 1), (std::vector<float>{2.5f, 0, 0, 0}));
    const std::uint32_t uiCount = 9;
    NiD3DShaderConstantMapEntryPtr spCounts = MakeEntry("Counts", kUInt, 0, 1, nullptr, &uiCount);
    EXPECT_TRUE(spVertex->SetShaderConstant(spCounts, nullptr, 0));
    EXPECT_EQ(VertexInts(1, 1), (std::vector<int>{9, 0, 0, 0}));
    const BOOL bFlag = TRUE;
    NiD3DShaderConstantMapEntryPtr spFlag = MakeEntry("Flag", kBool, 0, 1, nullptr, &bFlag);
    EXPECT_TRUE(spPixel->SetShaderConstant(spFlag, nullptr, 0));
    EXPECT_EQ(PixelBools(2, 1), (std::vector<BOOL>{TRUE}));

    // A variable larger than the entry's data gets only the registers the entry holds.
    const float afPair[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    NiD3DShaderConstantMapEntryPtr spPair = MakeEntry("Pair", kPoint4, 0xFFFFFFFF, 2);
    EXPECT_TRUE(spVertex->SetShaderConstant(spPair, afPair, 0));
    EXPECT_EQ(VertexFloats(6, 2), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    NiD3DShaderConstantMapEntryPtr spHalf = MakeEntry("Pair", kPoint4, 0xFFFFFFFF, 0);
    // Only four floats remain from afPair + 4, so a register count of 0 must come to one register
    // and not the variable's two. c6 changes to 5, 6, 7, 8, and c7 already holds those values from
    // the write before.
    EXPECT_TRUE(spVertex->SetShaderConstant(spHalf, afPair + 4, 0));
    EXPECT_EQ(VertexFloats(6, 2), (std::vector<float>{5, 6, 7, 8, 5, 6, 7, 8}));

    // Other types and programs without a table write nothing.
    NiD3DShaderConstantMapEntryPtr spText = MakeEntry("Tint", kString, 0, 1, nullptr, afTint);
    EXPECT_FALSE(spPixel->SetShaderConstant(spText, nullptr, 0));
    // Taking the table away makes the Tint write fail that succeeded earlier in this test, so this
    // step has to come after the pixel program's other checks.
    spPixel->SetConstantTable(nullptr);
    EXPECT_FALSE(spPixel->SetShaderConstant(spTint, afTint, 0));
}

TEST_F(NiD3DShaderProgramTest, UnknownVariablesAreToldOnTheDebugOutput) {
    NiRefPtr<NiD3DHLSLVertexShader> spVertex = MakeHLSLVertex();
    NiRefPtr<NiD3DHLSLPixelShader> spPixel = MakeHLSLPixel();
    const std::vector<float> kMatrix = Matrices(2, 0.0f);
    const std::uint16_t ausList[1] = {0};
    NiD3DShaderConstantMapEntryPtr spMissing =
        MakeEntry("Key", kMatrix4, 0xFFFFFFFF, 4, "Nope", kMatrix.data());

    const struct {
        bool (*m_pfnCall)(NiD3DShaderProgram*, NiD3DShaderConstantMapEntry*, const std::uint16_t*);
        bool m_bVertex;
        const char* m_pcText;
    } akCases[] = {
        {[](NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
            const std::uint16_t*) { return pkProgram->SetShaderConstant(pkEntry, nullptr, 0); },
         true, "NiD3DHLSLVertexShader::SetVertexShaderConstant - Prog - variable Nope not found\n"},
        {[](NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
            const std::uint16_t*) { return pkProgram->SetShaderConstant(pkEntry, nullptr, 0); },
         false, "NiD3DHLSLPixelShader::SetPixelShaderConstant - Prog - variable Nope not found\n"},
        {[](NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
            const std::uint16_t* pusList) {
             // The expected text names SetVertexShaderConstantArray or SetPixelShaderConstantArray
             // although SetBoneMatrices is called, so a bone upload reports under the array
             // setter's name.
             return pkProgram->SetBoneMatrices(pkEntry, nullptr, 1, 4, pusList);
         },
         true,
         "NiD3DHLSLVertexShader::SetVertexShaderConstantArray - Prog - variable Nope not found\n"},
        {[](NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry,
            const std::uint16_t* pusList) {
             return pkProgram->SetBoneMatrices(pkEntry, nullptr, 1, 4, pusList);
         },
         false,
         "NiD3DHLSLPixelShader::SetPixelShaderConstantArray - Prog - variable Nope not found\n"},
    };
    // A new capture for each case keeps the texts apart, so the comparison also fails if a call
    // reports twice. The text must contain the entry's variable name, Nope, and not its key.
    for (const auto& kCase : akCases) {
        DebugOutputCapture kCapture;
        NiD3DShaderProgram* pkProgram = kCase.m_bVertex ? static_cast<NiD3DShaderProgram*>(spVertex)
                                                        : static_cast<NiD3DShaderProgram*>(spPixel);
        EXPECT_FALSE(kCase.m_pfnCall(pkProgram, spMissing, ausList));
        EXPECT_EQ(kCapture.Text(), kCase.m_pcText);
    }
}

TEST_F(NiD3DShaderProgramTest, HighLevelArraysTransposeAllButBoneMatrices) {
    NiRefPtr<NiD3DHLSLVertexShader> spVertex = MakeHLSLVertex();
    NiRefPtr<NiD3DHLSLPixelShader> spPixel = MakeHLSLPixel();
    const std::vector<float> kBones = Matrices(3, 10.0f);
    const std::uint16_t ausList[2] = {2, 0};

    // Bone matrices (mappings 33 to 36) of a vertex program are in register layout already:
    // index list [2, 0] puts matrix 2 in element 0 and matrix 0 in element 1, untransposed.
    for (std::uint32_t uiMapping = 33; uiMapping <= 36; uiMapping++) {
        NiD3DShaderConstantMapEntryPtr spBones =
            MakeEntry("SkinBones", kMatrix4, 0xFFFFFFFF, 12, "Bones", nullptr, uiMapping);
        // The entry covers all 12 registers of Bones, but two matrices are passed, so only c10 to
        // c17 are compared.
        EXPECT_TRUE(spVertex->SetBoneMatrices(spBones, kBones.data(), 2, 4, ausList));
        const std::vector<float> kRegisters = VertexFloats(10, 8);
        EXPECT_EQ(Slice(kRegisters, 0, 16), Slice(kBones, 32, 16)) << uiMapping;
        EXPECT_EQ(Slice(kRegisters, 16, 16), Slice(kBones, 0, 16)) << uiMapping;
    }

    // Other matrices, and every matrix of a pixel program, are transposed.
    NiD3DShaderConstantMapEntryPtr spOther =
        MakeEntry("Others", kMatrix4, 0xFFFFFFFF, 12, "Bones", nullptr, 0);
    // The same data, list and variable as in the loop above; the mapping id 0 alone turns
    // transposition on. Matrix 2 starts at 42, so c10 must read 42, 46, 50, 54.
    EXPECT_TRUE(spVertex->SetVertexShaderConstantArray(spOther, kBones.data(), 2, 4, ausList));
    std::vector<float> kRegisters = VertexFloats(10, 8);
    EXPECT_EQ(Slice(kRegisters, 0, 16), Transposed(kBones.data() + 32));
    EXPECT_EQ(Slice(kRegisters, 16, 16), Transposed(kBones.data()));
    NiD3DShaderConstantMapEntryPtr spPixelBones =
        MakeEntry("SkinBones", kMatrix4, 0xFFFFFFFF, 12, "Bones", nullptr, 34);
    // Mapping 34 would keep the matrices as they are in a vertex program; here it has no such
    // effect.
    EXPECT_TRUE(spPixel->SetBoneMatrices(spPixelBones, kBones.data(), 2, 4, ausList));
    kRegisters = PixelFloats(10, 8);
    EXPECT_EQ(Slice(kRegisters, 0, 16), Transposed(kBones.data() + 32));

    // Without an index list bone matrices go to the array's registers as they are, the others
    // through the table.
    NiD3DShaderConstantMapEntryPtr spBones =
        MakeEntry("SkinBones", kMatrix4, 0xFFFFFFFF, 12, "Bones", nullptr, 36);
    // With no list the matrices are taken in order, so all 48 floats must match the source
    // exactly.
    EXPECT_TRUE(spVertex->SetBoneMatrices(spBones, kBones.data(), 3, 4, nullptr));
    EXPECT_EQ(VertexFloats(10, 12), kBones);
    const std::vector<float> kOthers = Matrices(3, 500.0f);
    EXPECT_TRUE(spVertex->SetVertexShaderConstantArray(spOther, kOthers.data(), 3, 4, nullptr));
    std::vector<float> kDirect(48);
    // Reads the device directly because VertexFloats would commit the constant cache first; this
    // way the check sees what the call itself left there. The assert stops the test before values
    // from a failed read are compared.
    ASSERT_EQ(m_pkDevice->GetVertexShaderConstantF(10, kDirect.data(), 12), D3D_OK);
    // Without a list the first matrix arrives untransposed, 500 to 515 in c10 to c13, while the
    // same entry with a list was transposed above.
    EXPECT_EQ(Slice(kDirect, 0, 16), Slice(kOthers, 0, 16));

    // Only matrix entries make arrays.
    NiD3DShaderConstantMapEntryPtr spTint = MakeEntry("Tint", kPoint4, 0xFFFFFFFF, 1);
    // Tint exists in the table and the list is valid, so the refusal comes from the entry's type.
    EXPECT_FALSE(spVertex->SetVertexShaderConstantArray(spTint, kBones.data(), 1, 1, ausList));
}
