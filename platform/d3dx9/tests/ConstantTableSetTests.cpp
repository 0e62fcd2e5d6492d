// Setting constants through a constant table: every setter's values land in the registers of
// the constant's register set, in the layout of its class, on the vertex or pixel side.

#include <array>

#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/tests/ConstantTableSamples.h"

using d3dx9test::Ref;
using d3dx9test::TableOf;

namespace {

using Vec = std::array<float, 4>;

// A matrix of the values 1 to 16 (plus base) row by row.
D3DXMATRIX Counting(float base = 0.0f) {
    D3DXMATRIX matrix;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Element [1][2] is base + 7. Four consecutive values in a register therefore mean it
            // holds a row, and steps of 4 mean it holds a column.
            matrix.m[r][c] = base + static_cast<float>(r * 4 + c + 1);
        }
    }
    return matrix;
}

// Holds the constant table of the sample vertex shader, on a device whose vertex registers are
// filled with marks beforehand. The tests set constants by name through the table and read the
// registers back from the device, so they check what arrived there and not what a setter reported.
class ConstantSetting : public d3dx9test::ShaderTest {
protected:
    void SetUp() override {
        // m_device is inherited, so the base set-up has to run before the device is used below.
        d3dx9test::ShaderTest::SetUp();
        m_table = TableOf(d3dx9test::VertexCode());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_table
        // without checking it.
        ASSERT_TRUE(m_table);
        // Every register starts at a value no setter writes, so untouched ones show.
        std::vector<float> marks(4 * 40, -7.0f);
        // Registers 0 to 39 are marked, which takes in register 32, the highest float register the
        // tests read.
        ASSERT_EQ(m_device->SetVertexShaderConstantF(0, marks.data(), 40), D3D_OK);
        // Integer registers 0 to 3 get the same mark. Boolean registers and the pixel side get
        // none, so checks there can't look for -7.
        const int ints[4 * 4] = {-7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7};
        ASSERT_EQ(m_device->SetVertexShaderConstantI(0, ints, 4), D3D_OK);
    }

    Vec Float(UINT reg, bool pixel = false) {
        Vec value{};
        // EXPECT is used because gtest's ASSERT macros return nothing and don't compile in a
        // function that returns a value. A failed read is recorded and the test goes on.
        EXPECT_EQ(pixel ? m_device->GetPixelShaderConstantF(reg, value.data(), 1)
                        : m_device->GetVertexShaderConstantF(reg, value.data(), 1),
                  D3D_OK);
        return value;
    }

    std::array<int, 4> Int(UINT reg) {
        std::array<int, 4> value{};
        EXPECT_EQ(m_device->GetVertexShaderConstantI(reg, value.data(), 1), D3D_OK);
        return value;
    }

    BOOL Bool(UINT reg, bool pixel = false) {
        // -1 is neither TRUE nor FALSE, so a read that leaves the value alone can't pass for
        // either.
        BOOL value = -1;
        EXPECT_EQ(pixel ? m_device->GetPixelShaderConstantB(reg, &value, 1)
                        : m_device->GetVertexShaderConstantB(reg, &value, 1),
                  D3D_OK);
        return value;
    }

    // Must stay equal to the mark SetUp writes to the float registers.
    static constexpr Vec kUntouched = {-7.0f, -7.0f, -7.0f, -7.0f};

    Ref<ID3DXConstantTable> m_table;
};

} // namespace

TEST_F(ConstantSetting, MatricesFollowTheirRowOrColumnOrder) {
    const D3DXMATRIX m = Counting();
    // Column-major: each register holds one column.
    ASSERT_EQ(m_table->SetMatrix(m_device.Get(), "WorldViewProj", &m), D3D_OK);
    EXPECT_EQ(Float(0), (Vec{1, 5, 9, 13}));
    EXPECT_EQ(Float(3), (Vec{4, 8, 12, 16}));
    // The matrix is transposed before the constant's column order is applied, so the same
    // registers now receive its rows.
    ASSERT_EQ(m_table->SetMatrixTranspose(m_device.Get(), "WorldViewProj", &m), D3D_OK);
    EXPECT_EQ(Float(0), (Vec{1, 2, 3, 4}));
    EXPECT_EQ(Float(3), (Vec{13, 14, 15, 16}));

    // Row-major 3 x 4 elements: each register one row, the fourth row unused.
    const D3DXMATRIX bones[3] = {Counting(0), Counting(100), Counting(200)};
    // Each element takes three registers, so row r of element e lands in register 10 + 3e + r.
    // Register 18 is row 2 of element 2 (209 to 212), and 19 is the first one past the array.
    ASSERT_EQ(m_table->SetMatrixArray(m_device.Get(), "Bones", bones, 3), D3D_OK);
    EXPECT_EQ(Float(10), (Vec{1, 2, 3, 4}));
    EXPECT_EQ(Float(12), (Vec{9, 10, 11, 12}));
    EXPECT_EQ(Float(13), (Vec{101, 102, 103, 104}));
    EXPECT_EQ(Float(18), (Vec{209, 210, 211, 212}));
    EXPECT_EQ(Float(19), kUntouched);

    ASSERT_EQ(m_table->SetMatrixTransposeArray(m_device.Get(), "Bones", bones, 3), D3D_OK);
    EXPECT_EQ(Float(10), (Vec{1, 5, 9, 13}));
    // Register 17 is 10 + 3 * 2 + 1, row 1 of the transposed third matrix. That is column 1 of the
    // original: 200 plus 2, 6, 10 and 14.
    EXPECT_EQ(Float(17), (Vec{202, 206, 210, 214}));

    // Fewer matrices than elements leave the rest; pointer arrays take the same layout.
    const D3DXMATRIX other = Counting(1000);
    const D3DXMATRIX* pointers[] = {&other};
    // One matrix fills registers 10 to 12. The check of register 13 relies on the transposed
    // values written just before, so the order of these calls matters.
    ASSERT_EQ(m_table->SetMatrixPointerArray(m_device.Get(), "Bones", pointers, 1), D3D_OK);
    EXPECT_EQ(Float(10), (Vec{1001, 1002, 1003, 1004}));
    EXPECT_EQ(Float(13), (Vec{101, 105, 109, 113})) << "element 1 keeps its transposed rows";
    // An element can be named directly. "Bones[2]" begins at register 10 + 3 * 2 = 16, and element
    // 0 keeps the rows it was just given.
    ASSERT_EQ(m_table->SetMatrixTransposePointerArray(m_device.Get(), "Bones[2]", pointers, 1),
              D3D_OK);
    EXPECT_EQ(Float(16), (Vec{1001, 1005, 1009, 1013}));
    EXPECT_EQ(Float(10), (Vec{1001, 1002, 1003, 1004}));

    // A matrix set on a vector array gives one element per row.
    ASSERT_EQ(m_table->SetMatrix(m_device.Get(), "Trimmed", &m), D3D_OK);
    EXPECT_EQ(Float(30), (Vec{1, 2, 3, 4}));
    EXPECT_EQ(Float(31), (Vec{5, 6, 7, 8}));
    EXPECT_EQ(Float(32), kUntouched) << "the registers the compiler cut are not written";
}

TEST_F(ConstantSetting, VectorsAndFloatsFillWholeRegisters) {
    const D3DXVECTOR4 color(1, 2, 3, 4);
    ASSERT_EQ(m_table->SetVector(m_device.Get(), "LightColor", &color), D3D_OK);
    // The unused fourth component is written as 0 and does not keep its mark of -7.
    EXPECT_EQ(Float(4), (Vec{1, 2, 3, 0})) << "a float3 takes three components";
    ASSERT_EQ(m_table->SetFloat(m_device.Get(), "$Scale", 2.5f), D3D_OK);
    EXPECT_EQ(Float(5), (Vec{2.5f, 0, 0, 0}));
    // The setter's type need not match the constant's: the integer 3 is stored as 3.0. Register 5
    // still has to hold this value for a check further down.
    ASSERT_EQ(m_table->SetInt(m_device.Get(), "$Scale", 3), D3D_OK);
    EXPECT_EQ(Float(5), (Vec{3, 0, 0, 0}));

    const D3DXVECTOR4 rows[4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}};
    ASSERT_EQ(m_table->SetVectorArray(m_device.Get(), "Trimmed", rows, 4), D3D_OK);
    EXPECT_EQ(Float(30), (Vec{1, 1, 1, 1}));
    EXPECT_EQ(Float(31), (Vec{2, 2, 2, 2}));
    EXPECT_EQ(Float(32), kUntouched);

    // A structure array takes its values member by member, element by element.
    const float lights[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // One element takes 3 + 1 + 4 = 8 floats over three registers, each member starting a register
    // of its own. The ninth float therefore opens element 1 at register 23.
    ASSERT_EQ(m_table->SetFloatArray(m_device.Get(), "Lights", lights, 16), D3D_OK);
    EXPECT_EQ(Float(20), (Vec{1, 2, 3, 0}));     // Position
    EXPECT_EQ(Float(21), (Vec{4, 0, 0, 0}));     // Range
    EXPECT_EQ(Float(22), (Vec{5, 6, 7, 8}));     // Color
    EXPECT_EQ(Float(23), (Vec{9, 10, 11, 0}));   // [1].Position
    EXPECT_EQ(Float(25), (Vec{13, 14, 15, 16})); // [1].Color
    // Range of element 1 is register 20 + 3 + 1 = 24. Its 12 from the call above is replaced by
    // the first value of the array, 1.
    ASSERT_EQ(m_table->SetFloatArray(m_device.Get(), "Lights[1].Range", lights, 1), D3D_OK);
    EXPECT_EQ(Float(24), (Vec{1, 0, 0, 0}));

    // Values beyond the constant are ignored; fewer values leave the rest of the constant.
    ASSERT_EQ(m_table->SetFloatArray(m_device.Get(), "LightColor", lights, 16), D3D_OK);
    EXPECT_EQ(Float(5), (Vec{3, 0, 0, 0}));
    // Four floats fill one register, and register 31 keeps the 2s from SetVectorArray above.
    ASSERT_EQ(m_table->SetFloatArray(m_device.Get(), "Trimmed", lights, 4), D3D_OK);
    EXPECT_EQ(Float(30), (Vec{1, 2, 3, 4}));
    EXPECT_EQ(Float(31), (Vec{2, 2, 2, 2}));
}

TEST_F(ConstantSetting, BooleansAndIntegersGoToTheirRegisters) {
    ASSERT_EQ(m_table->SetBool(m_device.Get(), "UseFog", TRUE), D3D_OK);
    EXPECT_EQ(Bool(3), TRUE);
    ASSERT_EQ(m_table->SetFloat(m_device.Get(), "UseFog", 0.0f), D3D_OK);
    EXPECT_EQ(Bool(3), FALSE);
    // The 7 is stored as TRUE, which is 1, so the comparison with TRUE holds.
    ASSERT_EQ(m_table->SetInt(m_device.Get(), "UseFog", 7), D3D_OK);
    EXPECT_EQ(Bool(3), TRUE) << "any value that is not 0 is true";

    const BOOL flags[3] = {TRUE, FALSE, TRUE};
    // Each array element has a boolean register of its own, from 4 to 6.
    ASSERT_EQ(m_table->SetBoolArray(m_device.Get(), "Flags", flags, 3), D3D_OK);
    EXPECT_EQ(Bool(4), TRUE);
    EXPECT_EQ(Bool(5), FALSE);
    EXPECT_EQ(Bool(6), TRUE);

    const INT counts[4] = {1, 2, 3, 4};
    // Counts is a single integer register, so four values fill its components. Register 0 shows
    // that the one before it is untouched.
    ASSERT_EQ(m_table->SetIntArray(m_device.Get(), "Counts", counts, 4), D3D_OK);
    EXPECT_EQ(Int(1), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(Int(0), (std::array<int, 4>{-7, -7, -7, -7}));
    // Floats become the integer type of the constant, rounded.
    const float rounded[2] = {1.6f, -2.4f};
    // Two values are given for four components. The other two become 0 and do not keep the 3 and 4
    // set before, because the register is written whole.
    ASSERT_EQ(m_table->SetFloatArray(m_device.Get(), "Counts", rounded, 2), D3D_OK);
    EXPECT_EQ(Int(1), (std::array<int, 4>{2, -2, 0, 0}));
    const D3DXVECTOR4 huge(3e10f, -3e10f, 0.5f, -0.5f);
    ASSERT_EQ(m_table->SetVector(m_device.Get(), "Counts", &huge), D3D_OK);
    // Values beyond the range of int stop at its ends, and halves round away from zero. The lowest
    // int is written as a subtraction because 2147483648 does not fit an int before the minus sign
    // is applied.
    EXPECT_EQ(Int(1), (std::array<int, 4>{2147483647, -2147483647 - 1, 1, -1}));
}

TEST_F(ConstantSetting, RawValuesAndDefaults) {
    const float color[3] = {0.1f, 0.2f, 0.3f};
    ASSERT_EQ(m_table->SetValue(m_device.Get(), "LightColor", color, sizeof(color)), D3D_OK);
    EXPECT_EQ(Float(4), (Vec{0.1f, 0.2f, 0.3f, 0}));
    const float four[4] = {};
    EXPECT_EQ(m_table->SetValue(m_device.Get(), "LightColor", four, sizeof(four)),
              D3DERR_INVALIDCALL)
        << "more bytes than the constant has";
    // LightColor takes 12 bytes, and 6 bytes would end in the middle of the second float.
    EXPECT_EQ(m_table->SetValue(m_device.Get(), "LightColor", color, 6), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_table->SetValue(m_device.Get(), "LightColor", nullptr, 12), D3DERR_INVALIDCALL);
    const BOOL flags[2] = {FALSE, TRUE};
    // Two of the three flags are given, and a size that covers whole elements of an array is
    // accepted.
    ASSERT_EQ(m_table->SetValue(m_device.Get(), "Flags", flags, sizeof(flags)), D3D_OK);
    EXPECT_EQ(Bool(4), FALSE);
    EXPECT_EQ(Bool(5), TRUE);

    // The default of LightColor replaces the 0.1, 0.2, 0.3 that SetValue stored above.
    ASSERT_EQ(m_table->SetDefaults(m_device.Get()), D3D_OK);
    EXPECT_EQ(Float(4), (Vec{1.0f, 0.5f, 0.25f, 0}));
    EXPECT_EQ(Float(0), kUntouched) << "constants without a default stay";
    EXPECT_EQ(m_table->SetDefaults(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(ConstantSetting, WhatCannotBeSetIsRefused) {
    const D3DXVECTOR4 vector(1, 2, 3, 4);
    const D3DXMATRIX matrix = Counting();
    EXPECT_EQ(m_table->SetVector(nullptr, "LightColor", &vector), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_table->SetVector(m_device.Get(), "Nothing", &vector), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_table->SetVector(m_device.Get(), nullptr, &vector), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_table->SetVector(m_device.Get(), "LightColor", nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_table->SetInt(m_device.Get(), "Diffuse", 1), D3DERR_INVALIDCALL);
    // One vector is refused for a structure array, though SetFloatArray takes the same name. The
    // next line shows the same for a matrix on a single structure element.
    EXPECT_EQ(m_table->SetVector(m_device.Get(), "Lights", &vector), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_table->SetMatrix(m_device.Get(), "Lights[0]", &matrix), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_table->SetMatrix(m_device.Get(), "Bones", nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_table->SetFloatArray(m_device.Get(), "Lights", nullptr, 3), D3DERR_INVALIDCALL);
    const D3DXMATRIX* missing[] = {&matrix, nullptr};
    // The first matrix is valid, so a setter that wrote while walking the pointers would already
    // have changed register 10 on reaching the null.
    EXPECT_EQ(m_table->SetMatrixPointerArray(m_device.Get(), "Bones", missing, 2),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(Float(10), kUntouched) << "nothing is written when one matrix is missing";
    // Covers the refused SetVector calls on LightColor above: none of them reached its register.
    EXPECT_EQ(Float(4), kUntouched);
}

TEST_F(ConstantSetting, PixelShaderTablesWritePixelRegisters) {
    const Ref<ID3DXConstantTable> pixel = TableOf(d3dx9test::PixelCode());
    ASSERT_TRUE(pixel);
    const D3DXVECTOR4 tint(0.25f, 0.5f, 0.75f, 1.0f);
    ASSERT_EQ(pixel->SetVector(m_device.Get(), "Tint", &tint), D3D_OK);
    EXPECT_EQ(Float(2, true), (Vec{0.25f, 0.5f, 0.75f, 1.0f}));
    // Vertex register 2 has the same number and keeps its mark, so the value went to the pixel
    // side alone.
    EXPECT_EQ(Float(2), kUntouched);
    ASSERT_EQ(pixel->SetBool(m_device.Get(), "Mask", TRUE), D3D_OK);
    EXPECT_EQ(Bool(1, true), TRUE);
    // SetUp puts no mark in boolean registers, so this relies on the device starting them as
    // FALSE.
    EXPECT_EQ(Bool(1), FALSE);
}

TEST_F(ConstantSetting, DeviceFailuresAndInjectedFailuresComeBack) {
    const D3DXVECTOR4 vector(1, 2, 3, 4);
    // The failure is injected one level down, in the device call that the table's setter makes,
    // and the setter has to hand the same code back.
    d3d9::Calls().FailNext("IDirect3DDevice9::SetVertexShaderConstantF", E_FAIL);
    EXPECT_EQ(m_table->SetVector(m_device.Get(), "LightColor", &vector), E_FAIL);
    EXPECT_EQ(Float(4), kUntouched);
    d3d9::Calls().FailNext("ID3DXConstantTable::SetVector", D3DERR_INVALIDCALL);
    EXPECT_EQ(m_table->SetVector(m_device.Get(), "LightColor", &vector), D3DERR_INVALIDCALL);
    EXPECT_EQ(Float(4), kUntouched);
    d3d9::Calls().FailNext("ID3DXConstantTable::GetConstantByName", E_FAIL);
    // This method returns a handle and no HRESULT, so an injected failure shows as null. It is
    // used up by one call, and the next lookup succeeds.
    EXPECT_EQ(m_table->GetConstantByName(nullptr, "LightColor"), nullptr);
    EXPECT_NE(m_table->GetConstantByName(nullptr, "LightColor"), nullptr);

    // A register range beyond the device's is the device's refusal.
    const std::vector<BYTE> far = d3dx9test::Writer::Write(
        {{"Far", D3DXRS_FLOAT4, 60000, 1, d3dx9test::Writer::Vector(4), {}}}, 0xFFFE0300);
    const Ref<ID3DXConstantTable> table =
        TableOf(d3dx9test::WithConstantTable({0xFFFE0300, 0x0000FFFF}, far));
    EXPECT_EQ(table->SetVector(m_device.Get(), "Far", &vector), D3DERR_INVALIDCALL);
    // The three calls are the two with injected failures and the one on the second table, so calls
    // that fail are counted too, and across tables.
    EXPECT_EQ(d3d9::Calls().Count("ID3DXConstantTable::SetVector"), 3u);
}
