// Reading constant tables: the description, finding constants by index, name, member and
// element, their descriptions, and the tables that are refused.

#include "platform/d3dx9/detail/D3DX9ConstantTableData.h"
#include "platform/d3dx9/tests/ConstantTableSamples.h"

using d3dx9test::Ref;
using d3dx9test::TableOf;
using d3dx9test::VertexCode;
using d3dx9test::Writer;

namespace {

// Takes a real handle or a constant's name, since a D3DXHANDLE is a string pointer. The count is
// in and out: it offers room for one description and must come back as one. A failed call is
// recorded but does not stop the test, so the description starts zeroed and callers never compare
// indeterminate fields.
D3DXCONSTANT_DESC DescOf(ID3DXConstantTable* table, D3DXHANDLE handle) {
    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    EXPECT_EQ(table->GetConstantDesc(handle, &desc, &count), D3D_OK);
    EXPECT_EQ(count, 1u);
    return desc;
}

} // namespace

TEST(ConstantTables, DescribeThemselvesAndKeepTheirBytes) {
    const Ref<ID3DXConstantTable> table = TableOf(VertexCode());
    ASSERT_TRUE(table);
    D3DXCONSTANTTABLE_DESC desc{};
    ASSERT_EQ(table->GetDesc(&desc), D3D_OK);
    EXPECT_STREQ(desc.Creator, "Zorvik shader tests");
    EXPECT_EQ(desc.Version, 0xFFFE0300u);
    // Only top-level constants count. Lights is one of the ten, although it unfolds into two
    // elements of three members each.
    EXPECT_EQ(desc.Constants, 10u);
    EXPECT_EQ(table->GetDesc(nullptr), D3DERR_INVALIDCALL);

    const std::vector<BYTE> bytes = d3dx9test::VertexTable();
    ASSERT_EQ(table->GetBufferSize(), bytes.size());
    // The buffer must hold the table alone, without the shader tokens or the comment header around
    // it, so that offsets into it match those of the written table.
    EXPECT_EQ(std::memcmp(table->GetBufferPointer(), bytes.data(), bytes.size()), 0);

    ID3DXConstantTable* same = nullptr;
    // A successful query adds a reference, so the extra pointer is released by hand while the Ref
    // keeps its own.
    ASSERT_EQ(table->QueryInterface(IID_ID3DXConstantTable, reinterpret_cast<void**>(&same)), S_OK);
    EXPECT_EQ(same, table.Get());
    same->Release();
    // The table is a buffer of its bytes too.
    ID3DXBuffer* buffer = nullptr;
    ASSERT_EQ(table->QueryInterface(IID_ID3DXBuffer, reinterpret_cast<void**>(&buffer)), S_OK);
    EXPECT_EQ(buffer->GetBufferSize(), bytes.size());
    buffer->Release();
    // Starts as a non-null pointer, so the null check below proves that the refused query cleared
    // it.
    void* other = &desc;
    EXPECT_EQ(table->QueryInterface(IID_IDirect3DDevice9, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST(ConstantTables, TopLevelConstantsComeByIndexInTableOrder) {
    const Ref<ID3DXConstantTable> table = TableOf(VertexCode());
    const char* names[] = {"WorldViewProj", "LightColor", "$Scale",  "Bones",   "Lights",
                           "UseFog",        "Counts",     "Diffuse", "Trimmed", "Flags"};
    for (UINT i = 0; i < 10; ++i) {
        const D3DXHANDLE handle = table->GetConstant(nullptr, i);
        ASSERT_NE(handle, nullptr) << i;
        EXPECT_STREQ(DescOf(table.Get(), handle).Name, names[i]);
        // Lookup by index and by name must give the same handle, not just an equal description.
        // Later tests rely on this when they compare handles directly.
        EXPECT_EQ(table->GetConstantByName(nullptr, names[i]), handle);
    }
    // Indexes run from 0 to 9, so 10 is the first one past the end.
    EXPECT_EQ(table->GetConstant(nullptr, 10), nullptr);
}

// Registers of elements and members are worked out from the parent's start. Bones begins at c10
// and each 3x4 row-major matrix takes three registers, so Bones[2] is at 10 + 2 * 3 = 16. An
// element of Lights also takes three, so Lights[1] is at 23 and its Color, the third member, at 23
// + 2 = 25.
TEST(ConstantTables, ConstantsAreFoundByNameMemberAndElement) {
    const Ref<ID3DXConstantTable> table = TableOf(VertexCode());
    const struct {
        const char* Path;
        // The description carries the constant's own name, without path or index: "Bones[2]" gives
        // "Bones", and "Lights[0].Position" gives "Position".
        const char* Name;
        D3DXREGISTER_SET Set;
        // Counted within the register set, so UseFog at b3 and Counts at i1 do not clash with the
        // float registers.
        UINT Index;
        // Limited by what the whole constant was given. Trimmed has c30 and c31 for four elements,
        // so element 1 still has one register, while element 3 keeps its computed index 30 + 3 =
        // 33 with a count of 0.
        UINT Count;
        D3DXPARAMETER_CLASS Class;
        D3DXPARAMETER_TYPE Type;
        UINT Rows;
        UINT Columns;
        // 1 both for a constant that is no array and for a single element picked out of one: Bones
        // has 3, Bones[0] has 1.
        UINT Elements;
        UINT Members;
        // Size of the packed values, not of the registers. LightColor is three floats, 12 bytes,
        // though it occupies a whole register; Lights is 2 * 8 * 4 = 64 bytes, though it spans six
        // registers.
        UINT Bytes;
    } cases[] = {
        {"WorldViewProj", "WorldViewProj", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT,
         4, 4, 1, 0, 64},
        {"LightColor", "LightColor", D3DXRS_FLOAT4, 4, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3, 1, 0,
         12},
        {"$Scale", "$Scale", D3DXRS_FLOAT4, 5, 1, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 1, 0, 4},
        {"Bones", "Bones", D3DXRS_FLOAT4, 10, 9, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 3, 4, 3, 0, 144},
        {"Bones[0]", "Bones", D3DXRS_FLOAT4, 10, 3, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 3, 4, 1, 0,
         48},
        {"Bones[2]", "Bones", D3DXRS_FLOAT4, 16, 3, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 3, 4, 1, 0,
         48},
        {"Lights", "Lights", D3DXRS_FLOAT4, 20, 6, D3DXPC_STRUCT, D3DXPT_VOID, 1, 8, 2, 3, 64},
        {"Lights[1]", "Lights", D3DXRS_FLOAT4, 23, 3, D3DXPC_STRUCT, D3DXPT_VOID, 1, 8, 1, 3, 32},
        {"Lights[0].Position", "Position", D3DXRS_FLOAT4, 20, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3,
         1, 0, 12},
        {"Lights[0].Range", "Range", D3DXRS_FLOAT4, 21, 1, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 1, 0,
         4},
        {"Lights[1].Color", "Color", D3DXRS_FLOAT4, 25, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 1, 0,
         16},
        {"UseFog", "UseFog", D3DXRS_BOOL, 3, 1, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 1, 0, 4},
        {"Counts", "Counts", D3DXRS_INT4, 1, 1, D3DXPC_VECTOR, D3DXPT_INT, 1, 4, 1, 0, 16},
        {"Diffuse", "Diffuse", D3DXRS_SAMPLER, 2, 1, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 1, 0,
         4},
        {"Trimmed[1]", "Trimmed", D3DXRS_FLOAT4, 31, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 1, 0,
         16},
        // The compiler kept two of the four registers: the last elements have none.
        {"Trimmed[3]", "Trimmed", D3DXRS_FLOAT4, 33, 0, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 1, 0,
         16},
        {"Flags[2]", "Flags", D3DXRS_BOOL, 6, 1, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 1, 0, 4},
    };
    for (const auto& c : cases) {
        const D3DXHANDLE handle = table->GetConstantByName(nullptr, c.Path);
        ASSERT_NE(handle, nullptr) << c.Path;
        const D3DXCONSTANT_DESC desc = DescOf(table.Get(), handle);
        EXPECT_STREQ(desc.Name, c.Name) << c.Path;
        EXPECT_EQ(desc.RegisterSet, c.Set) << c.Path;
        EXPECT_EQ(desc.RegisterIndex, c.Index) << c.Path;
        EXPECT_EQ(desc.RegisterCount, c.Count) << c.Path;
        EXPECT_EQ(desc.Class, c.Class) << c.Path;
        EXPECT_EQ(desc.Type, c.Type) << c.Path;
        EXPECT_EQ(desc.Rows, c.Rows) << c.Path;
        EXPECT_EQ(desc.Columns, c.Columns) << c.Path;
        EXPECT_EQ(desc.Elements, c.Elements) << c.Path;
        EXPECT_EQ(desc.StructMembers, c.Members) << c.Path;
        EXPECT_EQ(desc.Bytes, c.Bytes) << c.Path;
        // The name works where a handle is asked for.
        EXPECT_EQ(DescOf(table.Get(), c.Path).RegisterIndex, c.Index) << c.Path;
    }

    // Paths that must end in null rather than in a near match: an index past the end, empty, not a
    // number, unclosed or too large for 32 bits; a member taken from an array without an index; a
    // missing dot; a trailing dot; a member or index on a constant that has none.
    for (const char* unknown :
         {"Nothing", "Bones[3]", "Bones[]", "Bones[x]", "Bones[1", "Bones[99999999999]",
          "Lights.Color", "Lights[0].Nope", "Lights[0]Color", "LightColor.x", "LightColor[0]",
          "[0]", "", "Lights[0].", "Lights[0].Color.x"}) {
        EXPECT_EQ(table->GetConstantByName(nullptr, unknown), nullptr) << unknown;
    }
    EXPECT_EQ(table->GetConstantByName(nullptr, nullptr), nullptr);
}

TEST(ConstantTables, MembersAndElementsComeFromTheirParents) {
    const Ref<ID3DXConstantTable> table = TableOf(VertexCode());
    const D3DXHANDLE lights = table->GetConstantByName(nullptr, "Lights");
    const D3DXHANDLE second = table->GetConstantElement(lights, 1);
    ASSERT_NE(second, nullptr);
    // Stepping through the parent and parsing a path must lead to the same handle.
    EXPECT_EQ(second, table->GetConstantByName(nullptr, "Lights[1]"));
    EXPECT_EQ(table->GetConstantElement(lights, 2), nullptr);
    // With a parent given, the name is relative to it, so "Color" is looked up among the members
    // of Lights[1].
    EXPECT_EQ(table->GetConstantByName(second, "Color"),
              table->GetConstantByName(nullptr, "Lights[1].Color"));
    // Members are indexed in declaration order: Position is 0, Range 1 and Color 2, which makes 3
    // the first index past the end.
    EXPECT_EQ(table->GetConstant(second, 1), table->GetConstantByName(second, "Range"));
    EXPECT_EQ(table->GetConstant(second, 3), nullptr);
    EXPECT_EQ(table->GetConstant(lights, 0), nullptr) << "an array has elements, no members";
    EXPECT_EQ(table->GetConstantByName(lights, "Color"), nullptr);

    // A constant that is no array is its own element 0.
    const D3DXHANDLE color = table->GetConstantByName(nullptr, "LightColor");
    // This is more lenient than the path syntax, where "LightColor[0]" finds nothing.
    EXPECT_EQ(table->GetConstantElement(color, 0), color);
    EXPECT_EQ(table->GetConstantElement(color, 1), nullptr);
    EXPECT_EQ(table->GetConstantElement(nullptr, 0), nullptr);
    // The parent may be given by name as well, and the element is then found as if its handle had
    // been passed.
    EXPECT_EQ(table->GetConstantElement("Bones", 2), table->GetConstantByName(nullptr, "Bones[2]"));
    EXPECT_EQ(table->GetConstant(color, 0), nullptr);
}

TEST(ConstantTables, DescriptionsGiveDefaultsAndSamplers) {
    const Ref<ID3DXConstantTable> table = TableOf(VertexCode());
    const D3DXCONSTANT_DESC color = DescOf(table.Get(), "LightColor");
    ASSERT_NE(color.DefaultValue, nullptr);
    float values[3] = {};
    // DefaultValue is an untyped pointer into packed data. A float3 default has three floats, so
    // exactly 12 bytes are copied.
    std::memcpy(values, color.DefaultValue, sizeof(values));
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 0.5f);
    EXPECT_EQ(values[2], 0.25f);
    EXPECT_EQ(DescOf(table.Get(), "Bones").DefaultValue, nullptr);

    // The result is the sampler register, s2, not the constant's position in the table, which is
    // 7. A constant that is no sampler and an unknown name both give -1 as a UINT.
    EXPECT_EQ(table->GetSamplerIndex("Diffuse"), 2u);
    EXPECT_EQ(table->GetSamplerIndex("LightColor"), static_cast<UINT>(-1));
    EXPECT_EQ(table->GetSamplerIndex("Nothing"), static_cast<UINT>(-1));

    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    EXPECT_EQ(table->GetConstantDesc("Nothing", &desc, &count), D3DERR_INVALIDCALL);
    EXPECT_EQ(table->GetConstantDesc(nullptr, &desc, &count), D3DERR_INVALIDCALL);
    EXPECT_EQ(table->GetConstantDesc("Bones", &desc, nullptr), D3DERR_INVALIDCALL);
    // With no description to fill, the call only reports how many there are. Starting from 0 shows
    // that the count is written and not just left alone.
    count = 0;
    EXPECT_EQ(table->GetConstantDesc("Bones", nullptr, &count), D3D_OK);
    EXPECT_EQ(count, 1u);
}

TEST(ConstantTables, StreamsWithoutAReadableTableAreRefused) {
    Ref<ID3DXConstantTable> table;
    // A valid program, mov r0, c0, with no comment token and therefore no table to find.
    const std::vector<DWORD> plain = {0xFFFE0300, 0x02000001, 0x800F0000, 0xA0E40000, 0x0000FFFF};
    EXPECT_EQ(D3DXGetShaderConstantTable(plain.data(), table.Out()), D3DXERR_INVALIDDATA);
    EXPECT_FALSE(table);
    std::vector<DWORD> otherComment = d3dx9test::VertexCode();
    // Token 0 is the version and token 1 the comment header, so token 2 is the tag that marks the
    // comment as a constant table. With another tag the same bytes must be passed over.
    otherComment[2] = 0x47554244; // 'DBUG'
    EXPECT_EQ(D3DXGetShaderConstantTable(otherComment.data(), table.Out()), D3DXERR_INVALIDDATA);
    // Null arguments are an invalid call, while a stream that can be read but holds no usable
    // table is invalid data.
    EXPECT_EQ(D3DXGetShaderConstantTable(nullptr, table.Out()), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXGetShaderConstantTable(plain.data(), nullptr), D3DERR_INVALIDCALL);
    // The first token is neither a vertex nor a pixel shader version, so the stream is refused
    // before any comment matters.
    const DWORD notCode[] = {0x12345678, 0x0000FFFF};
    EXPECT_EQ(D3DXGetShaderConstantTable(notCode, table.Out()), D3DXERR_INVALIDDATA);
}

namespace {

// Little-endian, at any alignment. The top byte is widened to DWORD before the shift, because a
// byte promotes to int and 0x80 << 24 would not fit there. The caller keeps at + 3 inside the
// vector.
DWORD Read32(const std::vector<BYTE>& bytes, std::size_t at) {
    return static_cast<DWORD>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
           static_cast<DWORD>(bytes[at + 3]) << 24;
}

// Low byte first, the inverse of Read32, changing the four bytes in place without resizing the
// table.
void Write32(std::vector<BYTE>& bytes, std::size_t at, DWORD value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
    }
}

void Write16(std::vector<BYTE>& bytes, std::size_t at, WORD value) {
    bytes[at] = static_cast<BYTE>(value);
    bytes[at + 1] = static_cast<BYTE>(value >> 8);
}

// The offsets of the sample table's records: constant i's record, and its type record.
std::size_t Record(std::size_t i) {
    // The header takes 28 bytes and each record 20, so record 3 starts at 88. Within a record the
    // name offset is at 0, the register set at 4, the type offset at 12 and the default offset at
    // 16. This holds only while the records directly follow the header.
    return 28 + 20 * i;
}
// The result is an offset from the start of the table. In the type record the class is at 0, the
// type at 2, rows at 4, columns at 6, the member count at 10 and the member list's offset at 12.
std::size_t TypeOf(const std::vector<BYTE>& bytes, std::size_t i) {
    return Read32(bytes, Record(i) + 12);
}

} // namespace

// Each case damages one aspect of a good table, and both the reader and the public function must
// refuse it. Some values probe arithmetic: 0x10000000 records of 20 bytes come to 0x140000000,
// which no longer fits in 32 bits. Others lie just past the last known value, such as register set
// 4 after D3DXRS_SAMPLER, which is 3.
TEST(ConstantTables, BrokenTablesAreRefused) {
    const std::vector<BYTE> good = d3dx9test::VertexTable();
    const auto size = static_cast<DWORD>(good.size());
    const struct {
        const char* What;
        // A plain function pointer, so the lambdas cannot capture anything; the table's size is
        // passed in for the cases that need an offset near its end.
        void (*Break)(std::vector<BYTE>&, DWORD size);
    } breaks[] = {
        {"a header that says it is short", [](std::vector<BYTE>& b, DWORD) { Write32(b, 0, 24); }},
        {"a header larger than the table",
         [](std::vector<BYTE>& b, DWORD s) { Write32(b, 0, s + 4); }},
        {"the creator outside", [](std::vector<BYTE>& b, DWORD s) { Write32(b, 4, s); }},
        {"an unterminated creator",
         [](std::vector<BYTE>& b, DWORD s) {
             // Points the creator at the last four bytes and fills them with nonzero characters,
             // so the search for a terminator runs into the end of the table.
             Write32(b, 4, s - 4);
             Write32(b, s - 4, 0x41414141);
         }},
        {"more constants than records fit",
         [](std::vector<BYTE>& b, DWORD) { Write32(b, 12, 0x10000000); }},
        {"the records outside", [](std::vector<BYTE>& b, DWORD s) { Write32(b, 16, s - 8); }},
        {"the target outside", [](std::vector<BYTE>& b, DWORD) { Write32(b, 24, 0xFFFFFFF0); }},
        {"a name outside", [](std::vector<BYTE>& b, DWORD s) { Write32(b, Record(3), s + 100); }},
        {"an unknown register set",
         [](std::vector<BYTE>& b, DWORD) { Write16(b, Record(1) + 4, 4); }},
        {"a type record outside",
         [](std::vector<BYTE>& b, DWORD s) { Write32(b, Record(2) + 12, s - 8); }},
        {"a default outside",
         [](std::vector<BYTE>& b, DWORD s) { Write32(b, Record(1) + 16, s - 8); }},
        {"an unknown class", [](std::vector<BYTE>& b, DWORD) { Write16(b, TypeOf(b, 0), 6); }},
        {"an unknown type", [](std::vector<BYTE>& b, DWORD) { Write16(b, TypeOf(b, 0) + 2, 20); }},
        {"a vector without columns",
         [](std::vector<BYTE>& b, DWORD) { Write16(b, TypeOf(b, 1) + 6, 0); }},
        {"a matrix of five rows",
         [](std::vector<BYTE>& b, DWORD) { Write16(b, TypeOf(b, 0) + 4, 5); }},
        {"a structure without members",
         [](std::vector<BYTE>& b, DWORD) { Write16(b, TypeOf(b, 4) + 10, 0); }},
        {"members outside",
         [](std::vector<BYTE>& b, DWORD s) {
             // An offset equal to the size is already outside: the list would start where the
             // table ends.
             Write32(b, static_cast<std::size_t>(TypeOf(b, 4)) + 12, s);
         }},
        {"a number with members",
         [](std::vector<BYTE>& b, DWORD) { Write16(b, TypeOf(b, 1) + 10, 1); }},
        {"a structure that contains itself",
         [](std::vector<BYTE>& b, DWORD) {
             // Constant 4 is Lights. A member entry is a name offset followed by a type offset, so
             // writing at list + 4 makes the first member's type the structure itself, and
             // unfolding it would never finish.
             const std::size_t type = TypeOf(b, 4);
             Write32(b, Read32(b, type + 12) + 4, static_cast<DWORD>(type));
         }},
    };
    for (const auto& broken : breaks) {
        // A fresh copy for each case, so that damage does not add up and hide which check refused
        // the table.
        std::vector<BYTE> bytes = good;
        broken.Break(bytes, size);
        d3dx9::ConstantTableData data;
        EXPECT_FALSE(d3dx9::ReadConstantTable(bytes.data(), bytes.size(), data)) << broken.What;
        // The smallest carrier, a version and an end token, so a refusal can only come from the
        // table.
        const std::vector<DWORD> code =
            d3dx9test::WithConstantTable({0xFFFE0300, 0x0000FFFF}, bytes);
        Ref<ID3DXConstantTable> table;
        EXPECT_EQ(D3DXGetShaderConstantTable(code.data(), table.Out()), D3DXERR_INVALIDDATA)
            << broken.What;
    }
    // Cuts of the table are refused without reading past them.
    // (The target's name comes last, so every cut before it leaves something outside.)
    for (std::size_t cut = 0; cut + 8 <= good.size(); cut += 3) {
        d3dx9::ConstantTableData data;
        // Copied to a vector of exactly the cut length, so the bytes behind the cut are not there
        // to be read. The first cut is empty, and steps of three reach each alignment within a
        // DWORD.
        const std::vector<BYTE> shorter(good.begin(), good.begin() + static_cast<long>(cut));
        EXPECT_FALSE(d3dx9::ReadConstantTable(shorter.data(), shorter.size(), data)) << cut;
    }
}

TEST(ConstantTables, HugeArraysAreRefusedBeforeTheyUnfold) {
    // 40000 elements of a structure of two members would be 120000 nodes.
    const Writer::Type pair =
        Writer::Struct(40000, {{"a", Writer::Scalar()}, {"b", Writer::Scalar()}});
    // The constant claims only 100 registers, so a small register count must not let the huge
    // element count through.
    const std::vector<BYTE> bytes =
        Writer::Write({{"Pairs", D3DXRS_FLOAT4, 0, 100, pair, {}}}, 0xFFFE0300);
    d3dx9::ConstantTableData data;
    EXPECT_FALSE(d3dx9::ReadConstantTable(bytes.data(), bytes.size(), data));

    // A large array of numbers is fine.
    const std::vector<BYTE> numbers = Writer::Write(
        {{"Many", D3DXRS_FLOAT4, 0, 8192, Writer::ArrayOf(Writer::Vector(4), 8192), {}}},
        0xFFFE0300);
    // Reads into the same object that the refused table was given, so the exact node count below
    // also shows that nothing from that attempt remains.
    ASSERT_TRUE(d3dx9::ReadConstantTable(numbers.data(), numbers.size(), data));
    // One node for the array and one for each of its 8192 elements. The elements follow the array,
    // so node 8192 is element 8191, at register c8191.
    EXPECT_EQ(data.Nodes.size(), 8193u);
    EXPECT_EQ(data.Nodes[8192].RegisterIndex, 8191u);
}
