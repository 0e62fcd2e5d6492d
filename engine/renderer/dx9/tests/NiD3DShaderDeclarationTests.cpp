/*
 * Exercises a vertex declaration object that turns a table of stream entries into a Direct3D 9
 * declaration and packs geometry arrays into the matching byte layout. A fixture creates a
 * renderer on a recording Direct3D layer, whose call log lets the tests count device calls and
 * inject failures. Most tests set entries through a helper, let the declaration build on first
 * use, then compare the elements, strides or packed bytes with values worked out by hand. Packing
 * tests first fill their destination with a sentinel byte, so a slot that was skipped can be told
 * from one that was written as zero. Geometry packed without a skin partition must already be in a
 * renderer group, since its buffer data receives the resulting declaration and stride, and it has
 * to leave that group before the renderer goes away.
 */
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/geometry/tests/SkinTestSupport.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9VBChip.h"
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"

namespace {

using Decl = NiD3DShaderDeclaration;

// These strings are keys into the call log, both for counting calls and for choosing which call
// fails next. A key that does not match the logged name exactly would count zero and make the "no
// call was made" checks pass for nothing.
constexpr const char* kCreateDecl = "IDirect3DDevice9::CreateVertexDeclaration";
constexpr const char* kCreateVB = "IDirect3DDevice9::CreateVertexBuffer";
// Four of these bytes read as a float give about -4.3e8, which no test array contains, so leftover
// filler cannot pass for packed data or for zero padding.
constexpr std::uint8_t kSentinel = 0xCD;
// The additional-data parameter of stream n.
constexpr std::int32_t ExtraParameter(std::uint32_t uiStream) {
    // Bit 31 marks the parameter as additional data and the low bits carry the stream, so stream 2
    // becomes 0x80000002. As a signed value it is negative, yet for the small stream numbers used
    // here it stays clear of -1, which marks a free entry.
    return static_cast<std::int32_t>(0x80000000u | uiStream);
}

HWND TestWindow() {
    // The address of a static object is non-null and the same on each call, which is enough for a
    // handle here. No window is created, and the int itself is never read.
    static int iWindow = 0;
    return &iWindow;
}

// Elements
//   A Direct3D declaration's elements, end element included; empty for none.
std::vector<D3DVERTEXELEMENT9> Elements(IDirect3DVertexDeclaration9* pkDecl) {
    std::vector<D3DVERTEXELEMENT9> kElements;
    UINT uiCount = 0;
    // A null array asks GetDeclaration for the element count alone, so the vector can be sized
    // before the second call fills it. Both a null declaration and a failed query give an empty
    // vector, which ExpectElements then reports as a size mismatch, because its expected list
    // holds at least the end element.
    if (!pkDecl || FAILED(pkDecl->GetDeclaration(nullptr, &uiCount))) {
        return kElements;
    }
    kElements.resize(uiCount);
    pkDecl->GetDeclaration(kElements.data(), &uiCount);
    return kElements;
}

// Describe
//   An element as text, for failure messages.
std::string Describe(const D3DVERTEXELEMENT9& kElement) {
    // Turning the whole element into text lets one comparison cover all six fields and prints both
    // sides readably when they differ. The order is that of the D3DVERTEXELEMENT9 members: stream,
    // offset, type, method, usage, usage index.
    return "{" + std::to_string(kElement.Stream) + ", " + std::to_string(kElement.Offset) + ", " +
           std::to_string(kElement.Type) + ", " + std::to_string(kElement.Method) + ", " +
           std::to_string(kElement.Usage) + ", " + std::to_string(kElement.UsageIndex) + "}";
}

// ExpectElements
//   The declaration holds the expected elements, then the end element.
void ExpectElements(IDirect3DVertexDeclaration9* pkDecl, std::vector<D3DVERTEXELEMENT9> kExpected) {
    // The list is taken by value, so adding the terminator leaves the caller's table as it was.
    // Callers therefore list the real elements and must not add the end element themselves.
    kExpected.push_back(D3DDECL_END());
    const std::vector<D3DVERTEXELEMENT9> kActual = Elements(pkDecl);
    // The sizes must match before the loop indexes both vectors. A fatal assertion leaves this
    // helper but not the calling test, so the test carries on after a mismatch.
    ASSERT_EQ(kActual.size(), kExpected.size());
    for (std::size_t ui = 0; ui < kActual.size(); ui++) {
        EXPECT_EQ(Describe(kActual[ui]), Describe(kExpected[ui])) << "element " << ui;
    }
}

// FloatAt / U32At
//   A value at a byte offset.
float FloatAt(const std::vector<std::uint8_t>& kBytes, std::size_t uiOffset) {
    float fValue = 0.0f;
    // Copying the bytes avoids reading a float through a byte pointer, which the aliasing rules
    // forbid and which could be misaligned. The caller has to leave four bytes after the offset,
    // as nothing here checks the range.
    std::memcpy(&fValue, kBytes.data() + uiOffset, sizeof(fValue));
    return fValue;
}

std::uint32_t U32At(const std::vector<std::uint8_t>& kBytes, std::size_t uiOffset) {
    std::uint32_t uiValue = 0;
    std::memcpy(&uiValue, kBytes.data() + uiOffset, sizeof(uiValue));
    return uiValue;
}

// ExpectPoint3 / ExpectPoint2
//   The floats at a byte offset.
void ExpectPoint3(const std::vector<std::uint8_t>& kBytes, std::size_t uiOffset,
                  const NiPoint3& kExpected, const char* pcWhat) {
    // The small tolerance is for positions and vectors that went through skinning arithmetic;
    // arrays that are merely copied would match exactly. The three floats sit at offsets 0, 4 and
    // 8 from the given one.
    EXPECT_NEAR(FloatAt(kBytes, uiOffset), kExpected.x, 1e-5f) << pcWhat << " at " << uiOffset;
    EXPECT_NEAR(FloatAt(kBytes, uiOffset + 4), kExpected.y, 1e-5f) << pcWhat << " at " << uiOffset;
    EXPECT_NEAR(FloatAt(kBytes, uiOffset + 8), kExpected.z, 1e-5f) << pcWhat << " at " << uiOffset;
}

void ExpectPoint2(const std::vector<std::uint8_t>& kBytes, std::size_t uiOffset,
                  const NiPoint2& kExpected, const char* pcWhat) {
    // Texture coordinates are compared exactly: they are copied without arithmetic, and values
    // such as 1.5 or 12 have exact float forms.
    EXPECT_EQ(FloatAt(kBytes, uiOffset), kExpected.x) << pcWhat << " at " << uiOffset;
    EXPECT_EQ(FloatAt(kBytes, uiOffset + 4), kExpected.y) << pcWhat << " at " << uiOffset;
}

// ExpectUntouched
//   Bytes [uiOffset, uiOffset + uiSize) still hold the sentinel.
void ExpectUntouched(const std::vector<std::uint8_t>& kBytes, std::size_t uiOffset,
                     std::size_t uiSize, const char* pcWhat) {
    for (std::size_t ui = uiOffset; ui < uiOffset + uiSize; ui++) {
        // A non-fatal check per byte shows which bytes were overwritten, and so which neighbouring
        // field ran over. The range must lie inside the vector, because operator[] does not check
        // it.
        EXPECT_EQ(kBytes[ui], kSentinel) << pcWhat << " byte " << ui;
    }
}

// The arrays of the test meshes: vertex i at (i + 1, 2i, 3i), normal (0, 0, i), binormal
// (i, 1, 0), tangent (1, 0, i), colour (1, 0.5, 0, 0.25), texture set s at (s + 0.5, i).
NiPoint3 Position(std::uint32_t ui) {
    const float f = static_cast<float>(ui);
    // Vertex 1 is (2, 2, 3) and vertex 3 is (4, 6, 9). The added 1 keeps vertex 0 from being all
    // zeros, so a position that was never packed into cleared memory would show.
    return NiPoint3(f + 1.0f, 2.0f * f, 3.0f * f);
}
NiPoint3 Normal(std::uint32_t ui) {
    return NiPoint3(0.0f, 0.0f, static_cast<float>(ui));
}
NiPoint3 Binormal(std::uint32_t ui) {
    return NiPoint3(static_cast<float>(ui), 1.0f, 0.0f);
}
NiPoint3 Tangent(std::uint32_t ui) {
    return NiPoint3(1.0f, 0.0f, static_cast<float>(ui));
}
NiPoint2 TexCoord(std::uint32_t uiSet, std::uint32_t ui) {
    // The set number shows in the first component and the vertex in the second: set 1 of vertex 2
    // is (1.5, 2). Taking the wrong set or the wrong vertex therefore gives a visibly different
    // pair.
    return NiPoint2(static_cast<float>(uiSet) + 0.5f, static_cast<float>(ui));
}
// (1, 0.5, 0, 0.25) as A << 24 | R << 16 | G << 8 | B.
constexpr std::uint32_t kPackedColor = 0x40FF8000u;

// MakeData
//   Triangle-shape data of usVertices vertices with the arrays above: normals with binormals
//   and tangents when bNBT, colours, and ucSets texture sets.
NiRefPtr<NiTriShapeData> MakeData(std::uint16_t usVertices, bool bNBT, bool bColors = true,
                                  std::uint8_t ucSets = 2) {
    // The arrays go to the shape data's constructor at the end; this function frees none of them.
    // Optional ones stay null when not asked for, and the fill loop tests for that before writing.
    NiPoint3* pkVertex = new NiPoint3[usVertices];
    // One block holds three runs of usVertices vectors: normals, then binormals, then tangents.
    // With 3 vertices the tangent of vertex 1 is at index 2 * 3 + 1 = 7. Without bNBT there are no
    // normals either, not just no binormals and tangents.
    NiPoint3* pkNormal = bNBT ? new NiPoint3[3u * usVertices] : nullptr;
    NiColorRGBA* pkColor = bColors ? new NiColorRGBA[usVertices] : nullptr;
    NiPoint2* pkTexture = ucSets ? new NiPoint2[std::size_t{usVertices} * ucSets] : nullptr;
    for (std::uint16_t ui = 0; ui < usVertices; ui++) {
        pkVertex[ui] = Position(ui);
        if (pkNormal) {
            pkNormal[ui] = Normal(ui);
            pkNormal[usVertices + ui] = Binormal(ui);
            pkNormal[2u * usVertices + ui] = Tangent(ui);
        }
        if (pkColor) {
            // The same colour on each vertex lets one constant check them all. Scaled to a byte,
            // 0.5 gives 127.5 and 0.25 gives 63.75, which kPackedColor expects rounded to 0x80 and
            // 0x40.
            pkColor[ui] = NiColorRGBA(1.0f, 0.5f, 0.0f, 0.25f);
        }
        for (std::uint8_t uc = 0; uc < ucSets; uc++) {
            // Sets are stored one after another, not interleaved by vertex: with 3 vertices, set 1
            // of vertex 2 is at 1 * 3 + 2 = 5. With ucSets at 0 the loop does not run, so the null
            // array is not touched.
            pkTexture[std::size_t{uc} * usVertices + ui] = TexCoord(uc, ui);
        }
    }
    // The 0x1000 flag goes with the triple-length normal block, and both depend on bNBT, so they
    // have to change together. The triangle count is 0 and the index list null, as packing
    // vertices needs no triangles.
    return new NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, ucSets,
                              bNBT ? 0x1000 : 0, 0, nullptr);
}

// One SetEntry call.
struct EntryOp {
    // The test tables initialise this struct by position, so the order of the members matters.
    // Swapping two of the integer members would still compile and would silently change the
    // meaning of the rows.
    std::uint32_t m_uiStream;
    std::uint32_t m_uiEntry;
    std::int32_t m_iParameter;
    std::uint32_t m_uiType;
    std::uint32_t m_uiUsage;
    // The defaults on this member and the next let a row stop after the usage; a row that needs a
    // method must spell out the usage index first.
    std::uint32_t m_uiUsageIndex = 0;
    std::uint32_t m_uiMethod = D3DDECLMETHOD_DEFAULT;
};

// Owns the renderer and keeps track of the geometry placed in its groups, so that each test can
// pack data without undoing the registration itself. Tests build on MakeDecl for declarations and
// AddToUnshared for geometry.
class NiD3DShaderDeclarationTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the renderer is created on the device environment it
        // sets up. A fatal assertion further down makes GoogleTest skip the test body, so tests
        // can use both members without checking them again.
        ni_dx9_test::EnumerationTest::SetUp();
        m_spRenderer = NiDX9Renderer::Create(64, 64, 0, TestWindow(), TestWindow());
        ASSERT_TRUE(m_spRenderer);
        m_pkGroups = m_spRenderer->GetPackingGroupManager();
        ASSERT_NE(m_pkGroups, nullptr);
    }
    void TearDown() override {
        // Injected failures are dropped first, so one that a test armed but did not use up cannot
        // hit the cleanup calls below.
        d3d9::Calls().StopAllFailures();
        for (const NiRefPtr<NiGeometryData>& spData : m_kGrouped) {
            // Each removal goes through the group manager, which belongs to the renderer, so this
            // loop has to run before m_spRenderer is cleared. The references in m_kGrouped keep
            // the geometry alive until then, even after the test's own pointers have gone.
            EXPECT_TRUE(m_pkGroups->RemoveObjectFromGroup(spData));
        }
        m_kGrouped.clear();
        // The renderer is released before the base fixture tears down what it was created on; the
        // order is the reverse of SetUp.
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // MakeDecl
    //   A declaration of the shape with the entries set (each SetEntry must succeed).
    NiD3DShaderDeclarationPtr MakeDecl(std::uint32_t uiEntries, std::uint32_t uiStreams,
                                       const std::vector<EntryOp>& kOps) {
        NiD3DShaderDeclarationPtr spDecl = Decl::Create(m_spRenderer, uiEntries, uiStreams);
        // A function that returns a value cannot use the fatal ASSERT macros, so a failed creation
        // is recorded here and null is returned. Callers follow up with their own ASSERT_TRUE
        // before using the result.
        EXPECT_TRUE(spDecl);
        if (!spDecl) {
            return spDecl;
        }
        for (const EntryOp& kOp : kOps) {
            // The third argument is the register. The fixed 7 has no bearing on the results, since
            // the register is not among the values that make an entry count as changed.
            EXPECT_TRUE(spDecl->SetEntry(kOp.m_uiStream, kOp.m_uiEntry, 7, kOp.m_iParameter,
                                         kOp.m_uiType, kOp.m_uiUsage, kOp.m_uiUsageIndex,
                                         kOp.m_uiMethod));
        }
        return spDecl;
    }

    // AddToUnshared
    //   Puts the data into the unshared group with one stream of uiVertices vertices (the
    //   fixture holds it and takes it out again at the end); its buffer data.
    NiDX9GeometryBufferData* AddToUnshared(NiGeometryData* pkData, std::uint32_t uiVertices) {
        NiDX9GeometryGroup* pkGroup = m_pkGroups->CreateGroup(NiDX9GeometryGroupManager::UNSHARED);
        EXPECT_TRUE(m_pkGroups->AddObjectToGroup(pkData, pkGroup));
        // Holding a reference here is what lets TearDown take the data out of its group later.
        // Data added to a group in some other way would be missed by that cleanup.
        m_kGrouped.push_back(pkData);
        // The renderer data is read after the group add, which is expected to have attached it.
        // The static_cast is unchecked and relies on the attached object being DX9 buffer data.
        auto* pkBuffData = static_cast<NiDX9GeometryBufferData*>(pkData->GetRendererData());
        // The null test comes first, so a missing buffer is reported without being dereferenced.
        // The function may then return null, which callers that use the result assert against.
        EXPECT_TRUE(pkBuffData && pkBuffData->SetStreamCount(1));
        if (pkBuffData) {
            pkBuffData->SetVertCount(uiVertices);
        }
        return pkBuffData;
    }

    NiDX9RendererPtr m_spRenderer;
    // Borrowed from m_spRenderer and valid only as long as that renderer. Code that replaces the
    // renderer has to fetch this pointer again.
    NiDX9GeometryGroupManager* m_pkGroups = nullptr;
    // Geometry that is in a group of the current renderer. It must be emptied, with each item
    // removed from its group, before the renderer is dropped or replaced.
    std::vector<NiRefPtr<NiGeometryData>> m_kGrouped;
};

// The full single-stream layout of the packing tests: 60 bytes a vertex.
const std::vector<EntryOp> kFullLayout = {
    {0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
    {0, 1, Decl::SHADERPARAM_NI_NORMAL, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL},
    {0, 2, Decl::SHADERPARAM_NI_COLOR, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR},
    {0, 3, Decl::SHADERPARAM_NI_TEXCOORD0 + 1, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 1},
    {0, 4, Decl::SHADERPARAM_NI_BINORMAL, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BINORMAL},
    {0, 5, Decl::SHADERPARAM_NI_TANGENT, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TANGENT},
};
// The sum of the entries of kFullLayout: 12 + 12 + 4 + 8 + 12 + 12. The offsets below are the
// running totals in entry order, so a change to the layout means changing them all.
constexpr std::uint32_t kFullStride = 60;
constexpr std::uint32_t kPosOffset = 0;
constexpr std::uint32_t kNormalOffset = 12;
constexpr std::uint32_t kColorOffset = 24;
// This slot holds texture set 1, not set 0, so a packer that took the first set whatever the
// parameter said would be caught. The 8 bytes of its two floats put the binormal at 36.
constexpr std::uint32_t kTexOffset = 28;
constexpr std::uint32_t kBinormalOffset = 36;
constexpr std::uint32_t kTangentOffset = 48;

} // namespace

TEST_F(NiD3DShaderDeclarationTest, CreateChecksTheDeviceStreamCountAndStartsUnbuilt) {
    const std::uint32_t uiMax = m_spRenderer->GetDeviceCaps().MaxStreams;
    // The rest of the test creates a declaration with two streams, so the device must allow more
    // than one.
    ASSERT_GT(uiMax, 1u);
    EXPECT_EQ(Decl::Create(nullptr, 4, 1), nullptr);
    // The limit is checked from both sides: one stream more than the device reports gives null,
    // and exactly the maximum is accepted.
    NiD3DShaderDeclarationPtr spTooMany = Decl::Create(m_spRenderer, 4, uiMax + 1);
    EXPECT_FALSE(spTooMany);
    NiD3DShaderDeclarationPtr spMost = Decl::Create(m_spRenderer, 4, uiMax);
    ASSERT_TRUE(spMost);

    // Every entry is free, nothing is built or asked of the device until an entry changes.
    NiD3DShaderDeclarationPtr spDecl = Decl::Create(m_spRenderer, 3, 2);
    ASSERT_TRUE(spDecl);
    EXPECT_EQ(spDecl->GetEntriesPerStream(), 3u);
    EXPECT_EQ(spDecl->GetStreamCount(), 2u);
    for (std::uint32_t uiStream = 0; uiStream < 2; uiStream++) {
        for (std::uint32_t uiEntry = 0; uiEntry < 3; uiEntry++) {
            const Decl::ShaderRegisterEntry* pkEntry = spDecl->GetEntry(uiStream, uiEntry);
            ASSERT_NE(pkEntry, nullptr);
            EXPECT_EQ(pkEntry->m_uiReserved, 0u);
            EXPECT_EQ(pkEntry->m_uiPackingOffset, 0u);
            // Free entries need markers other than zero, because parameter 0 is the position and
            // type 0 is D3DDECLTYPE_FLOAT1. Hence -1 here and D3DDECLTYPE_UNUSED for the type.
            EXPECT_EQ(pkEntry->m_iParameter, -1);
            EXPECT_EQ(pkEntry->m_uiType, std::uint32_t{D3DDECLTYPE_UNUSED});
            EXPECT_EQ(pkEntry->m_uiMethod, 0u);
            EXPECT_EQ(pkEntry->m_uiUsage, 0u);
            EXPECT_EQ(pkEntry->m_uiUsageIndex, 0u);
        }
    }
    // With 2 streams of 3 entries, stream 2 and entry 3 are the first indices past the end, and
    // each gives null on its own while the other index is valid.
    EXPECT_EQ(spDecl->GetEntry(2, 0), nullptr);
    EXPECT_EQ(spDecl->GetEntry(0, 3), nullptr);
    // The log is emptied so that the count of zero further down covers just the getters called
    // from here on.
    d3d9::Calls().Clear();
    EXPECT_FALSE(spDecl->IsModified());
    EXPECT_EQ(spDecl->GetD3DDeclaration(), nullptr);
    EXPECT_EQ(spDecl->GetStreamStride(0), 0u);
    // A bogus non-null pointer as the starting value proves that the call itself writes null on
    // failure. The pointer is only compared, never followed.
    IDirect3DVertexDeclaration9* pkDecl = reinterpret_cast<IDirect3DVertexDeclaration9*>(1);
    std::uint32_t uiStreams = 0;
    EXPECT_FALSE(spDecl->GetDeclarationAndStreamCount(pkDecl, uiStreams));
    EXPECT_EQ(pkDecl, nullptr);
    // The stream count is written even though the call returns false, since it is known without a
    // built declaration.
    EXPECT_EQ(uiStreams, 2u);
    EXPECT_EQ(d3d9::Calls().Count(kCreateDecl), 0u);
    EXPECT_FALSE(spDecl->GetSoftwareProcessing());
    spDecl->SetSoftwareProcessing(true);
    EXPECT_TRUE(spDecl->GetSoftwareProcessing());
}

// Runs a table of entry layouts through one sequence: set the entries, build, then compare
// elements, count and strides. Each case gets a fresh declaration, so nothing carries over.
TEST_F(NiD3DShaderDeclarationTest, BuildsTheElementListsAndStrides) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiStreams;
        std::vector<EntryOp> m_kOps;
        std::vector<D3DVERTEXELEMENT9> m_kElements;
        std::vector<std::uint32_t> m_kStrides;
    };
    // Offsets are running sums of type sizes within a stream. In the last case the FLOAT2 takes
    // bytes 0 to 7, the two entries not in use take nothing, and the FLOAT4 starts at 8, giving a
    // stride of 24. The "two streams" case sets stream 1 before stream 0 to show that the order of
    // the SetEntry calls does not affect the element order.
    const Case akCases[] = {
        {"one stream",
         1,
         {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
          {0, 1, Decl::SHADERPARAM_NI_NORMAL, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL},
          {0, 2, Decl::SHADERPARAM_NI_COLOR, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR},
          {0, 3, Decl::SHADERPARAM_NI_TEXCOORD0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD}},
         {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
          {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
          {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
          {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}},
         {36}},
        // Free entries between used ones take no room.
        {"entries 0 and 3",
         1,
         {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
          {0, 3, Decl::SHADERPARAM_NI_TEXCOORD0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD}},
         {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
          {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}},
         {20}},
        {"second stream unused",
         2,
         {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
          {0, 1, Decl::SHADERPARAM_NI_NORMAL, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL}},
         {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
          {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0}},
         {24, 0}},
        // Each stream's offsets start at 0; the elements follow stream order.
        {"two streams",
         2,
         {{1, 1, Decl::SHADERPARAM_NI_TEXCOORD0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD},
          {1, 2, Decl::SHADERPARAM_NI_TEXCOORD0 + 1, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 1},
          {0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION}},
         {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
          {1, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
          {1, 8, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1}},
         {12, 16}},
        // Blend weights are three floats whatever type is asked.
        {"blend weights forced to FLOAT3",
         1,
         {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
          {0, 1, Decl::SHADERPARAM_NI_BLENDWEIGHT, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_BLENDWEIGHT},
          {0, 2, Decl::SHADERPARAM_NI_BLENDINDICES, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES}},
         {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
          {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
          {0, 24, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0}},
         {28}},
        // Method and usage index go into the element as given; a parameter of -1 or an
        // UNUSED type leaves the entry out.
        {"method, usage index and entries not in use",
         1,
         {{0, 0, Decl::SHADERPARAM_NI_TEXCOORD0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 5,
           D3DDECLMETHOD_UV},
          {0, 1, Decl::SHADERPARAM_INVALID, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL},
          {0, 2, Decl::SHADERPARAM_NI_NORMAL, D3DDECLTYPE_UNUSED, D3DDECLUSAGE_NORMAL},
          {0, 3, ExtraParameter(2), D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_TEXCOORD, 6}},
         {{0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_UV, D3DDECLUSAGE_TEXCOORD, 5},
          {0, 8, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_TEXCOORD, 6}},
         {24}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Four entries per stream cover the highest entry index in the table, which is 3. A new
        // case with a higher one would have its SetEntry call refused.
        NiD3DShaderDeclarationPtr spDecl = MakeDecl(4, kCase.m_uiStreams, kCase.m_kOps);
        ASSERT_TRUE(spDecl);
        EXPECT_TRUE(spDecl->IsModified());
        IDirect3DVertexDeclaration9* pkDecl = spDecl->GetD3DDeclaration();
        ASSERT_NE(pkDecl, nullptr);
        // Building clears the modified state, which is why the flag is checked on both sides of
        // GetD3DDeclaration.
        EXPECT_FALSE(spDecl->IsModified());
        ExpectElements(pkDecl, kCase.m_kElements);
        // The element count includes the terminator, hence one more than the expected list: five
        // for the four-element case.
        EXPECT_EQ(spDecl->GetElementCount(), kCase.m_kElements.size() + 1);
        for (std::uint32_t ui = 0; ui < kCase.m_kStrides.size(); ui++) {
            EXPECT_EQ(spDecl->GetStreamStride(ui), kCase.m_kStrides[ui]) << "stream " << ui;
        }
        IDirect3DVertexDeclaration9* pkOut = nullptr;
        std::uint32_t uiStreams = 0;
        EXPECT_TRUE(spDecl->GetDeclarationAndStreamCount(pkOut, uiStreams));
        // Both getters must hand out the same object, so the second call reuses the declaration
        // that was just built.
        EXPECT_EQ(pkOut, pkDecl);
        EXPECT_EQ(uiStreams, kCase.m_uiStreams);
    }
}

// Puts each declaration type in front of a FLOAT1, so that the size of the type can be read off
// twice: as the offset of the second entry and as the stride less 4. For type 2, a FLOAT3, that is
// offset 12 and stride 16.
TEST_F(NiD3DShaderDeclarationTest, StridesFollowTheTypeSizeTable) {
    // Indexed by the numeric D3DDECLTYPE value, 0 to 16. The next value, 17, is
    // D3DDECLTYPE_UNUSED, which has no size and marks an entry as free.
    const std::uint32_t auiSizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
    for (std::uint32_t uiType = 0; uiType < 17; uiType++) {
        NiD3DShaderDeclarationPtr spDecl = MakeDecl(
            2, 1,
            {{0, 0, ExtraParameter(0), uiType, D3DDECLUSAGE_TEXCOORD},
             {0, 1, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_POSITION}});
        ASSERT_TRUE(spDecl);
        // Nothing has asked for the declaration yet, so the stride has to be right straight after
        // the SetEntry calls, without a separate build step by the caller.
        EXPECT_EQ(spDecl->GetStreamStride(0), auiSizes[uiType] + 4) << "type " << uiType;
        EXPECT_EQ(spDecl->GetEntry(0, 1)->m_uiPackingOffset, auiSizes[uiType]) << "type " << uiType;
    }
}

// Follows one declaration through a series of changes and counts device calls after each, to show
// when a rebuild happens and when the cached object is returned. The steps build on each other, so
// moving one changes the strides and counts expected later.
TEST_F(NiD3DShaderDeclarationTest, OnlyAChangedEntryRebuildsTheDeclaration) {
    NiD3DShaderDeclarationPtr spDecl = MakeDecl(
        4, 2,
        {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
         {0, 1, Decl::SHADERPARAM_NI_NORMAL, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL},
         {0, 2, Decl::SHADERPARAM_NI_COLOR, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR},
         {1, 0, Decl::SHADERPARAM_NI_TEXCOORD0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD}});
    ASSERT_TRUE(spDecl);
    d3d9::Calls().Clear();
    IDirect3DVertexDeclaration9* pkBuilt = spDecl->GetD3DDeclaration();
    ASSERT_NE(pkBuilt, nullptr);
    EXPECT_EQ(spDecl->GetD3DDeclaration(), pkBuilt);
    // Stream 0 holds 12 + 12 + 4 bytes; the texture coordinates are in stream 1 and do not count.
    // Reading the stride adds no second create call, as the count below shows.
    EXPECT_EQ(spDecl->GetStreamStride(0), 28u);
    EXPECT_EQ(d3d9::Calls().Count(kCreateDecl), 1u);
    // Four entries in use plus the end element. The eight slots the two streams offer together do
    // not set the capacity.
    EXPECT_EQ(spDecl->GetElementCapacity(), 5u);

    // The same values again (the register is not kept), and blend weights asked as FLOAT1
    // where FLOAT3 is stored: nothing changes.
    EXPECT_TRUE(spDecl->SetEntry(0, 1, 99, Decl::SHADERPARAM_NI_NORMAL, D3DDECLTYPE_FLOAT3,
                                 D3DDECLUSAGE_NORMAL, 0, D3DDECLMETHOD_DEFAULT));
    EXPECT_FALSE(spDecl->IsModified());
    EXPECT_EQ(spDecl->GetD3DDeclaration(), pkBuilt);
    EXPECT_EQ(d3d9::Calls().Count(kCreateDecl), 1u);
    // Setting a hook succeeds on an entry in use but leaves the declaration unmodified, so it
    // costs no rebuild.
    EXPECT_TRUE(spDecl->SetEntryHook(0, 1, 5));
    EXPECT_FALSE(spDecl->IsModified());

    // Each of the five values counts as a change.
    const EntryOp akChanges[] = {
        {0, 1, Decl::SHADERPARAM_NI_TANGENT, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL},
        {0, 1, Decl::SHADERPARAM_NI_TANGENT, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_NORMAL},
        {0, 1, Decl::SHADERPARAM_NI_TANGENT, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_TANGENT},
        {0, 1, Decl::SHADERPARAM_NI_TANGENT, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_TANGENT, 1},
        {0, 1, Decl::SHADERPARAM_NI_TANGENT, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_TANGENT, 1,
         D3DDECLMETHOD_UV},
    };
    // Starts at 1 for the build already made above, and the loop raises it by one per row.
    std::size_t uiBuilds = 1;
    for (const EntryOp& kOp : akChanges) {
        // Each row differs from the state left by the row before in one value: parameter, type,
        // usage, usage index, then method. The rows have to stay in this order, or a row could
        // change several values at once and no longer test one alone.
        EXPECT_TRUE(spDecl->SetEntry(kOp.m_uiStream, kOp.m_uiEntry, 0, kOp.m_iParameter,
                                     kOp.m_uiType, kOp.m_uiUsage, kOp.m_uiUsageIndex,
                                     kOp.m_uiMethod));
        EXPECT_TRUE(spDecl->IsModified());
        EXPECT_NE(spDecl->GetD3DDeclaration(), nullptr);
        EXPECT_EQ(d3d9::Calls().Count(kCreateDecl), ++uiBuilds);
    }
    // Entry 1 has grown from FLOAT3 to FLOAT4, so the stride is now 12 + 16 + 4.
    EXPECT_EQ(spDecl->GetStreamStride(0), 32u);

    // Removing an entry: the list shrinks, the element array keeps its capacity.
    EXPECT_TRUE(spDecl->RemoveEntry(1, 0));
    // RemoveEntry takes the entry before the stream, the reverse of GetEntry and SetEntry. The
    // call with (1, 0) thus frees entry 1 of stream 0, which is read here as (0, 1).
    EXPECT_EQ(spDecl->GetEntry(0, 1)->m_iParameter, -1);
    EXPECT_EQ(spDecl->GetEntry(0, 1)->m_uiType, std::uint32_t{D3DDECLTYPE_UNUSED});
    EXPECT_TRUE(spDecl->IsModified());
    // The colour moves from offset 28 down to 12 because the freed entry takes no room. Its own
    // entry index stays 2; only the packing offset changes.
    ExpectElements(spDecl->GetD3DDeclaration(),
                   {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                    {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                    {1, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}});
    EXPECT_EQ(spDecl->GetElementCapacity(), 5u);
    // Three entries remain, plus the end element, while the capacity above is still that of the
    // largest list built so far.
    EXPECT_EQ(spDecl->GetElementCount(), 4u);
    EXPECT_EQ(spDecl->GetStreamStride(0), 16u);

    // Removing a free entry still counts as a change.
    uiBuilds = d3d9::Calls().Count(kCreateDecl);
    // This is entry 3 of stream 0, which was never set. Removal does not compare old and new state
    // as SetEntry does, so even this call leads to one more create call.
    EXPECT_TRUE(spDecl->RemoveEntry(3, 0));
    EXPECT_TRUE(spDecl->IsModified());
    EXPECT_NE(spDecl->GetD3DDeclaration(), nullptr);
    EXPECT_EQ(d3d9::Calls().Count(kCreateDecl), uiBuilds + 1);

    // A cleared stream drops out; it keeps the stride and offsets of its last build.
    EXPECT_TRUE(spDecl->ClearStream(1));
    EXPECT_TRUE(spDecl->IsModified());
    ExpectElements(spDecl->GetD3DDeclaration(),
                   {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                    {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0}});
    // The 8 bytes are left from when the FLOAT2 was there, so a non-zero stride is no proof that a
    // stream is still in use. A stream that never had an entry reports 0 instead.
    EXPECT_EQ(spDecl->GetStreamStride(1), 8u);

    // With no entry in use nothing is created.
    EXPECT_TRUE(spDecl->ClearStream(0));
    // Taken again after the build for the cleared stream 1, so the comparison below isolates the
    // call made with no entries left.
    uiBuilds = d3d9::Calls().Count(kCreateDecl);
    EXPECT_EQ(spDecl->GetD3DDeclaration(), nullptr);
    EXPECT_EQ(d3d9::Calls().Count(kCreateDecl), uiBuilds);
    // The list is fully empty here: not even the end element is counted when there is nothing to
    // declare.
    EXPECT_EQ(spDecl->GetElementCount(), 0u);
}

// Checks that each setter refuses a stream or an entry one past the end and returns false without
// marking the declaration as modified. The shape is 2 by 2, so index 2 is the first invalid value
// for either.
TEST_F(NiD3DShaderDeclarationTest, OutOfRangeStreamsAndEntriesChangeNothing) {
    NiD3DShaderDeclarationPtr spDecl = Decl::Create(m_spRenderer, 2, 2);
    ASSERT_TRUE(spDecl);
    EXPECT_FALSE(spDecl->SetEntry(2, 0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3,
                                  D3DDECLUSAGE_POSITION, 0, 0));
    EXPECT_FALSE(spDecl->SetEntry(0, 2, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3,
                                  D3DDECLUSAGE_POSITION, 0, 0));
    // SetEntryForParameter takes the entry first and the stream last, so this call has a bad entry
    // and the next one a bad stream.
    EXPECT_FALSE(
        spDecl->SetEntryForParameter(2, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, 0));
    EXPECT_FALSE(
        spDecl->SetEntryForParameter(0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, 2));
    // Here too the entry comes first: this call names entry 2 of stream 0, and the next names
    // entry 0 of stream 2.
    EXPECT_FALSE(spDecl->RemoveEntry(2, 0));
    EXPECT_FALSE(spDecl->RemoveEntry(0, 2));
    EXPECT_FALSE(spDecl->ClearStream(2));
    EXPECT_FALSE(spDecl->IsModified());
    EXPECT_EQ(spDecl->GetStreamStride(2), 0u);
    // The largest unsigned value would catch a bounds check that adds one to the index, since the
    // sum would wrap to 0 and look valid.
    EXPECT_EQ(spDecl->GetStreamStride(0xFFFFFFFFu), 0u);
    // Parameters without a default usage.
    for (const std::int32_t iParameter : {15, -1, -2, ExtraParameter(0)}) {
        // 15 lies just past the binormal's 14, the highest parameter with a default usage in this
        // test file. The others are the invalid marker, another negative number and an
        // additional-data parameter, whose meaning depends on the geometry and not on a fixed
        // usage.
        EXPECT_FALSE(spDecl->SetEntryForParameter(0, 0, iParameter, D3DDECLTYPE_FLOAT3, 0))
            << iParameter;
    }
    EXPECT_FALSE(spDecl->IsModified());
    EXPECT_EQ(spDecl->GetEntry(0, 0)->m_iParameter, -1);
}

// Checks the table that maps a parameter to its usage and usage index, so callers can set an entry
// without naming either.
TEST_F(NiD3DShaderDeclarationTest, SetEntryForParameterUsesTheDefaultUsage) {
    struct Case {
        std::int32_t m_iParameter;
        std::uint32_t m_uiUsage;
        std::uint32_t m_uiUsageIndex;
    };
    // Parameters 5 to 12 are the eight texture sets, and the usage index is the parameter less 5:
    // 9 gives index 4 and 12 gives index 7. The other parameters use index 0.
    const Case akCases[] = {
        {0, D3DDECLUSAGE_POSITION, 0},     {1, D3DDECLUSAGE_BLENDWEIGHT, 0},
        {2, D3DDECLUSAGE_BLENDINDICES, 0}, {3, D3DDECLUSAGE_NORMAL, 0},
        {4, D3DDECLUSAGE_COLOR, 0},        {5, D3DDECLUSAGE_TEXCOORD, 0},
        {9, D3DDECLUSAGE_TEXCOORD, 4},     {12, D3DDECLUSAGE_TEXCOORD, 7},
        {13, D3DDECLUSAGE_TANGENT, 0},     {14, D3DDECLUSAGE_BINORMAL, 0},
    };
    for (const Case& kCase : akCases) {
        NiD3DShaderDeclarationPtr spDecl = Decl::Create(m_spRenderer, 2, 2);
        ASSERT_TRUE(spDecl);
        // The arguments are entry 1, register 3, parameter, type, stream 1. A register of 3 is
        // accepted although a stream has just 2 entries, because the entry index is what is
        // checked against that limit.
        ASSERT_TRUE(spDecl->SetEntryForParameter(1, 3, kCase.m_iParameter, D3DDECLTYPE_FLOAT4, 1));
        const Decl::ShaderRegisterEntry* pkEntry = spDecl->GetEntry(1, 1);
        EXPECT_EQ(pkEntry->m_iParameter, kCase.m_iParameter);
        EXPECT_EQ(pkEntry->m_uiUsage, kCase.m_uiUsage) << kCase.m_iParameter;
        EXPECT_EQ(pkEntry->m_uiUsageIndex, kCase.m_uiUsageIndex) << kCase.m_iParameter;
        EXPECT_EQ(pkEntry->m_uiMethod, std::uint32_t{D3DDECLMETHOD_DEFAULT});
        // FLOAT4 is asked for in each case, and the blend weight is the exception: it is stored as
        // FLOAT3 through this path just as through SetEntry.
        const std::uint32_t uiType = kCase.m_iParameter == Decl::SHADERPARAM_NI_BLENDWEIGHT
                                         ? D3DDECLTYPE_FLOAT3
                                         : D3DDECLTYPE_FLOAT4;
        EXPECT_EQ(pkEntry->m_uiType, uiType) << kCase.m_iParameter;
        EXPECT_TRUE(spDecl->IsModified());
    }
}

// Checks the reverse lookup, from a Direct3D usage and index to a parameter, type and method. It
// is a static function, so no declaration object is involved.
TEST_F(NiD3DShaderDeclarationTest, GetDefaultEntryForUsage) {
    struct Case {
        std::uint32_t m_uiUsage;
        std::uint32_t m_uiIndex;
        bool m_bFound;
        std::int32_t m_iParameter;
        std::uint32_t m_uiType;
    };
    // Only for texture coordinates does the index matter: 7 gives parameter 12, and 8 is refused
    // as one past the last set. Position 3 and colour 1 still give the plain position and colour
    // parameters. The rows marked false are usages without a parameter of their own, plus 200,
    // which is no Direct3D usage.
    const Case akCases[] = {
        {D3DDECLUSAGE_POSITION, 0, true, 0, D3DDECLTYPE_FLOAT3},
        {D3DDECLUSAGE_POSITION, 3, true, 0, D3DDECLTYPE_FLOAT3},
        {D3DDECLUSAGE_BLENDWEIGHT, 0, true, 1, D3DDECLTYPE_FLOAT3},
        {D3DDECLUSAGE_BLENDINDICES, 0, true, 2, D3DDECLTYPE_D3DCOLOR},
        {D3DDECLUSAGE_NORMAL, 0, true, 3, D3DDECLTYPE_FLOAT3},
        {D3DDECLUSAGE_TEXCOORD, 0, true, 5, D3DDECLTYPE_FLOAT2},
        {D3DDECLUSAGE_TEXCOORD, 7, true, 12, D3DDECLTYPE_FLOAT2},
        {D3DDECLUSAGE_TEXCOORD, 8, false, 0, 0},
        {D3DDECLUSAGE_TANGENT, 0, true, 13, D3DDECLTYPE_FLOAT3},
        {D3DDECLUSAGE_BINORMAL, 0, true, 14, D3DDECLTYPE_FLOAT3},
        {D3DDECLUSAGE_COLOR, 1, true, 4, D3DDECLTYPE_D3DCOLOR},
        {D3DDECLUSAGE_PSIZE, 0, false, 0, 0},
        {D3DDECLUSAGE_TESSFACTOR, 0, false, 0, 0},
        {D3DDECLUSAGE_POSITIONT, 0, false, 0, 0},
        {D3DDECLUSAGE_FOG, 0, false, 0, 0},
        {D3DDECLUSAGE_DEPTH, 0, false, 0, 0},
        {D3DDECLUSAGE_SAMPLE, 0, false, 0, 0},
        {200, 0, false, 0, 0},
    };
    for (const Case& kCase : akCases) {
        // The starting values of -7 and 99 appear in no expected result, so a found entry must
        // have written all four outputs to pass.
        std::int32_t iParameter = -7;
        std::uint32_t uiType = 99;
        std::uint32_t uiUsage = 99;
        std::uint32_t uiMethod = 99;
        ASSERT_EQ(Decl::GetDefaultEntryForUsage(kCase.m_uiUsage, kCase.m_uiIndex, iParameter,
                                                uiType, uiUsage, uiMethod),
                  kCase.m_bFound)
            << kCase.m_uiUsage << "/" << kCase.m_uiIndex;
        // For a usage that is not found just the return value is checked, so callers should not
        // rely on what the outputs hold then.
        if (!kCase.m_bFound) {
            continue;
        }
        EXPECT_EQ(iParameter, kCase.m_iParameter) << kCase.m_uiUsage;
        EXPECT_EQ(uiType, kCase.m_uiType) << kCase.m_uiUsage;
        EXPECT_EQ(uiUsage, kCase.m_uiUsage);
        EXPECT_EQ(uiMethod, std::uint32_t{D3DDECLMETHOD_DEFAULT});
    }
}

// Checks that a device failure while building is not remembered: the declaration stays modified,
// and the next getter or pack call tries again.
TEST_F(NiD3DShaderDeclarationTest, AFailedCreateIsRetriedOnTheNextCall) {
    NiD3DShaderDeclarationPtr spDecl = MakeDecl(
        2, 1, {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION}});
    ASSERT_TRUE(spDecl);
    d3d9::Calls().Clear();
    // FailNext makes a single call fail, which is why it is armed again before each step that
    // should fail. Without arming, the next call goes through, as the end of this test uses.
    d3d9::Calls().FailNext(kCreateDecl, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(spDecl->GetD3DDeclaration(), nullptr);
    EXPECT_TRUE(spDecl->IsModified());

    // Packing needs the declaration: without one it gives nothing back and writes nothing.
    NiRefPtr<NiTriShapeData> spData = MakeData(2, false);
    AddToUnshared(spData, 2);
    // Room for two vertices of one FLOAT3 position each.
    std::vector<std::uint8_t> kDest(24, kSentinel);
    NiDX9VBChip kChip;
    d3d9::Calls().FailNext(kCreateDecl, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, &kChip, 0, kDest.data()),
              nullptr);
    ExpectUntouched(kDest, 0, kDest.size(), "destination");
    IDirect3DVertexDeclaration9* pkOut = nullptr;
    std::uint32_t uiStreams = 0;
    d3d9::Calls().FailNext(kCreateDecl, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(spDecl->GetDeclarationAndStreamCount(pkOut, uiStreams));
    // Three failed attempts have been logged so far: the getter, the pack call and the combined
    // getter. Failed calls count like successful ones.
    EXPECT_EQ(d3d9::Calls().Count(kCreateDecl), 3u);

    EXPECT_TRUE(spDecl->GetDeclarationAndStreamCount(pkOut, uiStreams));
    EXPECT_NE(pkOut, nullptr);
    EXPECT_FALSE(spDecl->IsModified());
    EXPECT_EQ(spDecl->GetD3DDeclaration(), pkOut);
    // One more create call succeeded, and the getter just above reused its result.
    EXPECT_EQ(d3d9::Calls().Count(kCreateDecl), 4u);
}

TEST_F(NiD3DShaderDeclarationTest, PacksEveryGeometryArrayIntoALockedDestination) {
    NiRefPtr<NiTriShapeData> spData = MakeData(3, true);
    NiDX9GeometryBufferData* pkBuffData = AddToUnshared(spData, 3);
    ASSERT_NE(pkBuffData, nullptr);
    // A non-zero FVF is stored first so that the zero found at the end shows that packing cleared
    // it.
    pkBuffData->SetFVF(0x152);
    NiD3DShaderDeclarationPtr spDecl = MakeDecl(6, 1, kFullLayout);
    ASSERT_TRUE(spDecl);
    ASSERT_EQ(spDecl->GetStreamStride(0), kFullStride);

    std::vector<std::uint8_t> kDest(3 * kFullStride, kSentinel);
    NiDX9VBChip kChip;
    d3d9::Calls().Clear();
    // The caller's memory is the destination here, and the chip is passed through as the return
    // value without being given a buffer. A null result would mean failure, so the returned
    // pointer doubles as the success flag.
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, &kChip, 0, kDest.data()),
              &kChip);
    // The given destination is written without a lock.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"), 0u);
    EXPECT_EQ(kChip.m_spVB, nullptr);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        // Vertices lie one full stride apart: the tangent of vertex 2 is at 2 * 60 + 48 = 168, and
        // its last byte is the last of the 180-byte destination.
        const std::size_t uiBase = std::size_t{ui} * kFullStride;
        ExpectPoint3(kDest, uiBase + kPosOffset, Position(ui), "position");
        ExpectPoint3(kDest, uiBase + kNormalOffset, Normal(ui), "normal");
        EXPECT_EQ(U32At(kDest, uiBase + kColorOffset), kPackedColor) << ui;
        ExpectPoint2(kDest, uiBase + kTexOffset, TexCoord(1, ui), "texture set 1");
        ExpectPoint3(kDest, uiBase + kBinormalOffset, Binormal(ui), "binormal");
        ExpectPoint3(kDest, uiBase + kTangentOffset, Tangent(ui), "tangent");
    }
    // The buffer data leaves fixed-function mode for this declaration and its stride.
    EXPECT_EQ(pkBuffData->GetFVF(), 0u);
    EXPECT_EQ(pkBuffData->GetVertexDeclaration(), spDecl->GetD3DDeclaration());
    EXPECT_EQ(pkBuffData->GetStride(0), kFullStride);
}

// Packs the same data once per dirty flag and checks both what was written and what was left
// alone, so a flag that reaches too far is caught as well as one that does too little.
TEST_F(NiD3DShaderDeclarationTest, PacksOnlyTheDirtyComponents) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiDirty;
        bool m_bPosition, m_bNormals, m_bColor, m_bTexture;
    };
    // There is no separate flag for binormals and tangents: the normals flag covers all three. The
    // "none" row must still succeed and return the chip, although nothing is written.
    const Case akCases[] = {
        {"positions", NiDX9VertexBufferManager::DIRTY_POSITIONS, true, false, false, false},
        {"normals", NiDX9VertexBufferManager::DIRTY_NORMALS, false, true, false, false},
        {"colours", NiDX9VertexBufferManager::DIRTY_COLORS, false, false, true, false},
        {"textures", NiDX9VertexBufferManager::DIRTY_TEXTURES, false, false, false, true},
        {"none", 0, false, false, false, false},
    };
    NiRefPtr<NiTriShapeData> spData = MakeData(2, true);
    AddToUnshared(spData, 2);
    NiD3DShaderDeclarationPtr spDecl = MakeDecl(6, 1, kFullLayout);
    ASSERT_TRUE(spDecl);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // A new sentinel-filled buffer per case keeps the bytes of an earlier case from passing
        // for this one's.
        std::vector<std::uint8_t> kDest(2 * kFullStride, kSentinel);
        NiDX9VBChip kChip;
        EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, kCase.m_uiDirty, &kChip, 0,
                                              kDest.data()),
                  &kChip);
        for (std::uint32_t ui = 0; ui < 2; ui++) {
            const std::size_t uiBase = std::size_t{ui} * kFullStride;
            if (kCase.m_bPosition) {
                ExpectPoint3(kDest, uiBase + kPosOffset, Position(ui), "position");
            } else {
                ExpectUntouched(kDest, uiBase + kPosOffset, 12, "position");
            }
            if (kCase.m_bNormals) {
                ExpectPoint3(kDest, uiBase + kNormalOffset, Normal(ui), "normal");
                ExpectPoint3(kDest, uiBase + kBinormalOffset, Binormal(ui), "binormal");
                ExpectPoint3(kDest, uiBase + kTangentOffset, Tangent(ui), "tangent");
            } else {
                ExpectUntouched(kDest, uiBase + kNormalOffset, 12, "normal");
                // Binormal and tangent are adjacent, at 36 to 47 and 48 to 59, so one range of 24
                // bytes covers both.
                ExpectUntouched(kDest, uiBase + kBinormalOffset, 24, "binormal and tangent");
            }
            if (kCase.m_bColor) {
                EXPECT_EQ(U32At(kDest, uiBase + kColorOffset), kPackedColor);
            } else {
                ExpectUntouched(kDest, uiBase + kColorOffset, 4, "colour");
            }
            if (kCase.m_bTexture) {
                ExpectPoint2(kDest, uiBase + kTexOffset, TexCoord(1, ui), "texture");
            } else {
                ExpectUntouched(kDest, uiBase + kTexOffset, 8, "texture");
            }
        }
    }
}

TEST_F(NiD3DShaderDeclarationTest, PacksAPartitionThroughItsVertexMapWithItsWeights) {
    NiRefPtr<NiTriShapeData> spData = MakeData(4, false, false, 1);
    NiD3DShaderDeclarationPtr spDecl = MakeDecl(
        4, 1,
        {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
         {0, 1, Decl::SHADERPARAM_NI_BLENDWEIGHT, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_BLENDWEIGHT},
         {0, 2, Decl::SHADERPARAM_NI_BLENDINDICES, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES},
         {0, 3, Decl::SHADERPARAM_NI_TEXCOORD0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD}});
    ASSERT_TRUE(spDecl);
    // 12 for the position, 12 for the weights, 4 for the bone indices and 8 for the texture pair.
    // The weights were asked for as FLOAT4 but are stored as FLOAT3; otherwise the stride would be
    // 40.
    constexpr std::uint32_t kStride = 36;
    ASSERT_EQ(spDecl->GetStreamStride(0), kStride);

    struct Case {
        std::uint16_t m_usBonesPerVertex;
        std::uint32_t m_uiWeightsPacked;
    };
    // Four bones per vertex pack three weights: the fourth is implied.
    const Case akCases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_usBonesPerVertex);
        const std::uint32_t uiBones = kCase.m_usBonesPerVertex;
        NiSkinPartition::Partition kPartition;
        kPartition.m_usVertices = 2;
        kPartition.m_usBones = 4;
        kPartition.m_usBonesPerVertex = kCase.m_usBonesPerVertex;
        // The map skips vertices and runs backwards, so ignoring it or reading it in sorted order
        // would give wrong positions. Partition vertex 0 is shape vertex 3, at (4, 6, 9), and
        // partition vertex 1 is shape vertex 1, at (2, 2, 3).
        kPartition.m_pusVertexMap.reset(new std::uint16_t[2]{3, 1});
        kPartition.m_pfWeights.reset(new float[2 * uiBones]);
        kPartition.m_pucBonePalette.reset(new std::uint8_t[2 * uiBones]);
        for (std::uint32_t ui = 0; ui < 2 * uiBones; ui++) {
            // Distinct values matter more here than weights that add up to 1, since each packed
            // slot can then be traced to its source. With 2 bones the first weight of partition
            // vertex 1 is element 2, 0.375, and its first bone index is 12. Multiples of 0.125 are
            // exact floats.
            kPartition.m_pfWeights[ui] = 0.125f * static_cast<float>(ui + 1);
            kPartition.m_pucBonePalette[ui] = static_cast<std::uint8_t>(10 + ui);
        }
        NiDX9GeometryBufferData kBuffData;
        ASSERT_TRUE(kBuffData.SetStreamCount(1));
        // The partition has buffer data of its own, and that is what receives the declaration and
        // stride, so this geometry needs no group.
        kPartition.m_pkBuffData = &kBuffData;

        std::vector<std::uint8_t> kDest(2 * kStride, kSentinel);
        NiDX9VBChip kChip;
        EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, &kPartition, 0xFFF, &kChip, 0,
                                              kDest.data()),
                  &kChip);
        EXPECT_EQ(kBuffData.GetVertexDeclaration(), spDecl->GetD3DDeclaration());
        EXPECT_EQ(kBuffData.GetStride(0), kStride);
        const std::uint16_t ausMap[] = {3, 1};
        for (std::uint32_t ui = 0; ui < 2; ui++) {
            const std::size_t uiBase = std::size_t{ui} * kStride;
            ExpectPoint3(kDest, uiBase, Position(ausMap[ui]), "position");
            ExpectPoint2(kDest, uiBase + 28, TexCoord(0, ausMap[ui]), "texture");
            // The weights and bone indices are the partition's own, in partition order.
            for (std::uint32_t uiWeight = 0; uiWeight < 3; uiWeight++) {
                // Slots beyond the weights that are packed must hold 0, not the sentinel: with 1
                // bone the second and third floats are zero. They have to be written because the
                // stored type has three floats whatever the bone count.
                const float fExpected = uiWeight < kCase.m_uiWeightsPacked
                                            ? kPartition.m_pfWeights[ui * uiBones + uiWeight]
                                            : 0.0f;
                EXPECT_EQ(FloatAt(kDest, uiBase + 12 + 4 * uiWeight), fExpected)
                    << "vertex " << ui << " weight " << uiWeight;
            }
            for (std::uint32_t uiIndex = 0; uiIndex < 4; uiIndex++) {
                // All four bone indices are packed when there are 4 bones, unlike the weights,
                // which stop at three. With fewer bones the remaining bytes are 0.
                const std::uint8_t ucExpected =
                    uiIndex < uiBones ? kPartition.m_pucBonePalette[ui * uiBones + uiIndex] : 0;
                EXPECT_EQ(kDest[uiBase + 24 + uiIndex], ucExpected)
                    << "vertex " << ui << " index " << uiIndex;
            }
        }

        // Weights and indices are packed whatever is dirty.
        std::fill(kDest.begin(), kDest.end(), kSentinel);
        EXPECT_EQ(
            spDecl->PackUntransformedVB(spData, nullptr, &kPartition, 0, &kChip, 0, kDest.data()),
            &kChip);
        ExpectUntouched(kDest, 0, 12, "position");
        ExpectUntouched(kDest, 28, 8, "texture");
        EXPECT_EQ(FloatAt(kDest, 12), kPartition.m_pfWeights[0]);
        EXPECT_EQ(kDest[24], kPartition.m_pucBonePalette[0]);
        // kBuffData is a local declared after kPartition, so it is destroyed first. Clearing the
        // pointer keeps the partition's destructor from seeing the address of an object that no
        // longer exists.
        kPartition.m_pkBuffData = nullptr;
    }

    // A map naming a vertex the data does not have packs nothing.
    NiSkinPartition::Partition kBad;
    kBad.m_usVertices = 2;
    // Index 4 is one past the shape's last vertex, 3. The first entry is valid, yet the
    // destination must stay untouched, so the map has to be checked before anything is written.
    kBad.m_pusVertexMap.reset(new std::uint16_t[2]{0, 4});
    NiDX9GeometryBufferData kBuffData;
    ASSERT_TRUE(kBuffData.SetStreamCount(1));
    kBad.m_pkBuffData = &kBuffData;
    std::vector<std::uint8_t> kDest(2 * kStride, kSentinel);
    NiDX9VBChip kChip;
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, &kBad, 0xFFF, &kChip, 0, kDest.data()),
              nullptr);
    ExpectUntouched(kDest, 0, kDest.size(), "destination");
    kBad.m_pkBuffData = nullptr;
}

TEST_F(NiD3DShaderDeclarationTest, PacksAdditionalDataStreams) {
    NiRefPtr<NiTriShapeData> spData = MakeData(3, false, false, 0);
    AddToUnshared(spData, 3);
    // Stream 0: FLOAT2 (10 + i, 20 + i) interleaved with stream 1: ULONG1 0xA0B0C0D0 + i.
    NiRefPtr<NiAdditionalGeometryData> spExtra = new NiAdditionalGeometryData;
    spExtra->SetVertexCount(3);
    spExtra->SetDataStreamCount(2);
    spExtra->SetDataBlockCount(1);
    // Three vertices of 12 bytes each: the float pair at offset 0 and the 32-bit value at offset
    // 8.
    std::vector<std::uint8_t> kBlock(3 * 12);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        const float afPair[] = {10.0f + static_cast<float>(ui), 20.0f + static_cast<float>(ui)};
        const std::uint32_t uiLong = 0xA0B0C0D0u + ui;
        std::memcpy(kBlock.data() + ui * 12, afPair, 8);
        std::memcpy(kBlock.data() + ui * 12 + 8, &uiLong, 4);
    }
    ASSERT_TRUE(spExtra->SetDataBlock(0, static_cast<std::uint32_t>(kBlock.size()), kBlock.data()));
    // The numbers are the element size of 8, the total size of 36 and the stride of 12, followed
    // by block 0 and an offset of 0 within it.
    ASSERT_TRUE(spExtra->SetDataStream(0, NiAdditionalGeometryData::AGD_NITYPE_FLOAT2, 8, 36, 12, 0,
                                       0, false,
                                       NiAdditionalGeometryData::DataStream::AGD_MUTABLE));
    // This stream shares the block and its stride but starts 8 bytes in, so its size is 28, the
    // part of the 36 bytes from there to the end.
    ASSERT_TRUE(spExtra->SetDataStream(1, NiAdditionalGeometryData::AGD_NITYPE_ULONG1, 4, 28, 12, 0,
                                       8, false,
                                       NiAdditionalGeometryData::DataStream::AGD_MUTABLE));
    spData->SetAdditionalGeometryData(spExtra);

    NiD3DShaderDeclarationPtr spDecl =
        MakeDecl(4, 1,
                 {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
                  {0, 1, ExtraParameter(0), D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0},
                  {0, 2, ExtraParameter(1), D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
                  {0, 3, ExtraParameter(5), D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 1}});
    ASSERT_TRUE(spDecl);
    // 12 + 8 + 4 + 8. The last entry names additional stream 5, which the data does not have, but
    // it still takes its 8 bytes in the layout.
    constexpr std::uint32_t kStride = 32;
    ASSERT_EQ(spDecl->GetStreamStride(0), kStride);

    // Additional data is packed whatever is dirty; a stream the data lacks packs nothing.
    std::vector<std::uint8_t> kDest(3 * kStride, kSentinel);
    NiDX9VBChip kChip;
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0, &kChip, 0, kDest.data()),
              &kChip);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        const std::size_t uiBase = std::size_t{ui} * kStride;
        ExpectUntouched(kDest, uiBase, 12, "position");
        ExpectPoint2(kDest, uiBase + 12,
                     NiPoint2(10.0f + static_cast<float>(ui), 20.0f + static_cast<float>(ui)),
                     "stream 0");
        // The integer arrives bit for bit although the entry is declared as a D3DCOLOR: additional
        // data is copied raw, without the channel packing that float colours get.
        EXPECT_EQ(U32At(kDest, uiBase + 20), 0xA0B0C0D0u + ui);
        ExpectUntouched(kDest, uiBase + 24, 8, "missing stream");
    }
}

TEST_F(NiD3DShaderDeclarationTest, NoActiveVerticesReturnTheGivenChipUntouched) {
    // The shape has two vertices allocated but an active count of 0, which is what the packer must
    // go by here.
    NiRefPtr<NiTriShapeDynamicData> spData = new NiTriShapeDynamicData(
        2, new NiPoint3[2], nullptr, nullptr, nullptr, 0, 0, 0, nullptr, 0, 0);
    NiD3DShaderDeclarationPtr spDecl = MakeDecl(
        2, 1, {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION}});
    ASSERT_TRUE(spDecl);
    d3d9::Calls().Clear();
    std::vector<std::uint8_t> kDest(24, kSentinel);
    NiDX9VBChip kChip;
    // The 77 is a marker: if the packer set up or replaced the chip, the size would change.
    kChip.m_uiSize = 77;
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, &kChip, 0, kDest.data()),
              &kChip);
    // Without a destination the packer would normally have to lock a buffer. With nothing to pack
    // it returns before that, so the chip needs no buffer.
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, &kChip, 0, nullptr),
              &kChip);
    NiSkinPartition::Partition kEmpty;
    // The given chip is null, so null comes back. In this one case a null result means that there
    // was nothing to pack, not that packing failed.
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, &kEmpty, 0xFFF, nullptr, 0, nullptr),
              nullptr);
    ExpectUntouched(kDest, 0, kDest.size(), "destination");
    EXPECT_EQ(kChip.m_uiSize, 77u);
    EXPECT_EQ(kChip.m_spVB, nullptr);
    // Not even the declaration is built.
    EXPECT_EQ(d3d9::Calls().Count(kCreateDecl), 0u);
    EXPECT_TRUE(spDecl->IsModified());
}

// Passes no destination, so the packer has to find a vertex buffer, lock it, fill it and unlock
// it. The test goes through the cases where the given chip is reused, those where a new one is
// made, and the failures of each device call on the way.
TEST_F(NiD3DShaderDeclarationTest, PacksIntoTheChipItLocksAndReplacesUnfitChips) {
    NiRefPtr<NiTriShapeData> spData = MakeData(3, false, true, 0);
    NiDX9GeometryBufferData* pkBuffData = AddToUnshared(spData, 3);
    ASSERT_NE(pkBuffData, nullptr);
    NiD3DShaderDeclarationPtr spDecl =
        MakeDecl(2, 1,
                 {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
                  {0, 1, Decl::SHADERPARAM_NI_COLOR, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR}});
    ASSERT_TRUE(spDecl);
    constexpr std::uint32_t kStride = 16;
    d3d9::Calls().Clear();

    // No chip: a new buffer for the stream, packed whole although only positions are dirty.
    NiDX9VBChip* pkChip = spDecl->PackUntransformedVB(
        spData, nullptr, nullptr, NiDX9VertexBufferManager::DIRTY_POSITIONS, nullptr, 0, nullptr);
    ASSERT_NE(pkChip, nullptr);
    ASSERT_NE(pkChip->m_spVB, nullptr);
    // The buffer data records the new chip for the stream, and an index equal to the stream count
    // gives null instead of reading past the end.
    EXPECT_EQ(pkBuffData->GetChip(0), pkChip);
    EXPECT_EQ(pkBuffData->GetVertexBufferAt(0), pkChip->m_spVB);
    EXPECT_EQ(pkBuffData->GetVertexBufferAt(pkBuffData->GetStreamCount()), nullptr);
    EXPECT_EQ(d3d9::Calls().Count(kCreateVB), 1u);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"), 1u);
    // The lock is released before packing returns, so the caller can draw from the buffer or lock
    // it again straight away.
    EXPECT_FALSE(m_spRenderer->GetVBManager()->IsLocked());
    // Captures pkChip by reference, so it reads whichever chip the variable names at the time of
    // the call. It locks the buffer itself, which adds to the call log; the log is therefore
    // cleared before later counts.
    auto ReadBack = [&] {
        std::vector<std::uint8_t> kBytes(3 * kStride);
        void* pvData = nullptr;
        // Offset and size of 0 lock the whole buffer. A failed lock is recorded, and the
        // zero-filled bytes are returned, as a lambda with a result cannot use the fatal macros.
        EXPECT_EQ(pkChip->m_spVB->Lock(0, 0, &pvData, D3DLOCK_READONLY), D3D_OK);
        if (pvData) {
            std::memcpy(kBytes.data(), pvData, kBytes.size());
        }
        pkChip->m_spVB->Unlock();
        return kBytes;
    };
    std::vector<std::uint8_t> kBytes = ReadBack();
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        ExpectPoint3(kBytes, ui * kStride, Position(ui), "position");
        EXPECT_EQ(U32At(kBytes, ui * kStride + 12), kPackedColor);
    }

    // A fitting chip is reused: only the dirty colours change.
    spData->GetColors()[1] = NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f);
    // The position changes too but is not flagged as dirty, so the old value found in the buffer
    // proves that it was left alone.
    spData->GetVertices()[1] = NiPoint3(-5.0f, -5.0f, -5.0f);
    d3d9::Calls().Clear();
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr,
                                          NiDX9VertexBufferManager::DIRTY_COLORS, pkChip, 0,
                                          nullptr),
              pkChip);
    EXPECT_EQ(d3d9::Calls().Count(kCreateVB), 0u);
    kBytes = ReadBack();
    ExpectPoint3(kBytes, kStride, Position(1), "position");
    // Opaque blue: alpha 0xFF in the top byte, red and green 0, blue 0xFF in the lowest.
    EXPECT_EQ(U32At(kBytes, kStride + 12), 0xFF0000FFu);

    // Volatile data always gets a new chip, with everything packed.
    spData->SetConsistency(NiGeometryData::VOLATILE);
    pkChip = spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0, pkChip, 0, nullptr);
    ASSERT_NE(pkChip, nullptr);
    EXPECT_EQ(d3d9::Calls().Count(kCreateVB), 1u);
    kBytes = ReadBack();
    // The dirty mask was 0, yet the position changed earlier now shows up. A new buffer has no old
    // content to keep, so the mask cannot be honoured for it.
    ExpectPoint3(kBytes, kStride, NiPoint3(-5.0f, -5.0f, -5.0f), "position");
    // Back to mutable data, since volatile data would get a new chip anyway and hide whether the
    // size check below works.
    spData->SetConsistency(NiGeometryData::MUTABLE);

    // A chip too small for the vertices is replaced.
    NiDX9VBChip kSmall;
    IDirect3DVertexBuffer9* pkSmallVB = nullptr;
    ASSERT_EQ(m_spRenderer->GetD3DDevice()->CreateVertexBuffer(
                  16, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &pkSmallVB, nullptr),
              D3D_OK);
    kSmall.m_spVB = pkSmallVB;
    // 16 bytes hold one vertex of this layout, while the three vertices need 48.
    kSmall.m_uiSize = 16;
    d3d9::Calls().Clear();
    pkChip = spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0, &kSmall, 0, nullptr);
    EXPECT_NE(pkChip, &kSmall);
    EXPECT_EQ(d3d9::Calls().Count(kCreateVB), 1u);
    // Gives back the reference that CreateVertexBuffer handed out.
    pkSmallVB->Release();
    ASSERT_NE(pkChip, nullptr);

    // Failures: no new buffer, a failed lock, a failed unlock.
    d3d9::Calls().FailNext(kCreateVB, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, nullptr, 0, nullptr),
              nullptr);
    // The failed attempt may or may not have left a chip in the buffer data, so the test takes the
    // one that is there or packs a new one. The steps below need a valid chip that fits.
    pkChip = pkBuffData->GetChip(0);
    if (!pkChip) {
        pkChip = spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, nullptr, 0, nullptr);
    }
    ASSERT_NE(pkChip, nullptr);
    d3d9::Calls().FailNext("IDirect3DVertexBuffer9::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, pkChip, 0, nullptr),
              nullptr);
    // A failed unlock makes the whole pack fail, although the bytes were already written by then.
    // The manager must not go on counting the buffer as locked, which the check below confirms.
    d3d9::Calls().FailNext("IDirect3DVertexBuffer9::Unlock", D3DERR_INVALIDCALL);
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, pkChip, 0, nullptr),
              nullptr);
    EXPECT_FALSE(m_spRenderer->GetVBManager()->IsLocked());
    // After both failures the same chip can be packed again, so neither leaves lasting state
    // behind.
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, pkChip, 0, nullptr),
              pkChip);
}

// Runs the same pack on a hardware and on a software vertex processing device, with the
// declaration's flag set in both. The flag reaches the buffer data only on the software device.
TEST_F(NiD3DShaderDeclarationTest, CopiesTheSoftwareFlagOnlyUnderSoftwareProcessing) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiDevice;
        bool m_bSoftware;
    };
    const Case akCases[] = {
        {"hardware vertex processing", NiDX9Renderer::DEVDESC_HAL_HWVERTEX, false},
        {"software vertex processing", NiDX9Renderer::DEVDESC_HAL_SWVERTEX, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // A renderer of the device kind asked for, in place of the fixture's.
        for (const NiRefPtr<NiGeometryData>& spGrouped : m_kGrouped) {
            // The old geometry has to leave its group while the renderer that owns the group still
            // exists. In the second pass this removes the data of the first.
            EXPECT_TRUE(m_pkGroups->RemoveObjectFromGroup(spGrouped));
        }
        m_kGrouped.clear();
        // Clearing the pointer first releases the old renderer before the new one is created. A
        // direct assignment would have both alive at once, because the right-hand side is
        // evaluated first.
        m_spRenderer = nullptr;
        m_spRenderer =
            NiDX9Renderer::Create(64, 64, 0, TestWindow(), TestWindow(), 0, kCase.m_uiDevice);
        ASSERT_TRUE(m_spRenderer);
        ASSERT_EQ(m_spRenderer->GetSWVertexProcessing(), kCase.m_bSoftware);
        // The former group manager went with its renderer, so the pointer is fetched again before
        // AddToUnshared uses it. TearDown relies on it as well.
        m_pkGroups = m_spRenderer->GetPackingGroupManager();

        NiRefPtr<NiTriShapeData> spData = MakeData(2, false);
        NiDX9GeometryBufferData* pkBuffData = AddToUnshared(spData, 2);
        ASSERT_NE(pkBuffData, nullptr);
        NiD3DShaderDeclarationPtr spDecl = MakeDecl(
            1, 1,
            {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION}});
        ASSERT_TRUE(spDecl);
        std::vector<std::uint8_t> kDest(24, kSentinel);
        NiDX9VBChip kChip;
        spDecl->SetSoftwareProcessing(true);
        ASSERT_EQ(
            spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, &kChip, 0, kDest.data()),
            &kChip);
        EXPECT_EQ(pkBuffData->GetSoftwareVP(), kCase.m_bSoftware);
        // Turning the flag off is checked just for the software device, where it was on; on the
        // hardware device it was never copied, so there would be no change to see.
        if (kCase.m_bSoftware) {
            spDecl->SetSoftwareProcessing(false);
            ASSERT_EQ(spDecl->PackUntransformedVB(spData, nullptr, nullptr, 0xFFF, &kChip, 0,
                                                  kDest.data()),
                      &kChip);
            EXPECT_FALSE(pkBuffData->GetSoftwareVP());
        }
    }
}

TEST_F(NiD3DShaderDeclarationTest, SoftwareSkinningDeformsIntoTheStream) {
    // Bone 0 stays put and moves vertex 0; bone 1 turns x into y and moves up by 5, and moves
    // vertices 1 and 2.
    Skeleton kSkeleton = MakeSkeleton({"b0", "b1"});
    // The rotation maps (x, y, z) to (-y, x, z), and the translation then adds 5 to y. Vertex 1 at
    // (2, 2, 3) becomes (-2, 2, 3) and ends at (-2, 7, 3).
    kSkeleton.m_kBones[1]->SetRotate(
        NiMatrix3(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    kSkeleton.m_kBones[1]->SetTranslate(0.0f, 5.0f, 0.0f);
    // The bones were moved after the skeleton was made, so their world transforms must be
    // refreshed before skinning reads them.
    kSkeleton.m_spRoot->Update(0.0f, false);
    // Each triple is bone, vertex, weight. One bone per vertex with a weight of 1 leaves no
    // blending, so the results can be worked out from a single transform.
    NiRefPtr<NiSkinData> spSkinData = MakeSkinData(2, {{0, 0, 1.0f}, {1, 1, 1.0f}, {1, 2, 1.0f}});
    NiRefPtr<NiSkinInstance> spSkin =
        MakeSkinInstance(spSkinData, kSkeleton.m_spRoot, BonesOf(kSkeleton));

    // Unit vectors, so that the skin's unitizing leaves them as turned.
    NiPoint3* pkVertex = new NiPoint3[3];
    // Same order as in MakeData: elements 0 to 2 are normals, 3 to 5 binormals and 6 to 8
    // tangents, and the shape data gets the matching 0x1000 flag below.
    NiPoint3* pkNBT = new NiPoint3[9];
    NiPoint2* pkTexture = new NiPoint2[3];
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        pkVertex[ui] = Position(ui);
        pkNBT[ui] = NiPoint3(0.0f, 0.0f, 1.0f);
        pkNBT[3 + ui] = NiPoint3(1.0f, 0.0f, 0.0f);
        pkNBT[6 + ui] = NiPoint3(0.0f, 1.0f, 0.0f);
        pkTexture[ui] = TexCoord(0, ui);
    }
    NiRefPtr<NiTriShapeData> spData =
        new NiTriShapeData(3, pkVertex, pkNBT, nullptr, pkTexture, 1, 0x1000, 0, nullptr);
    AddToUnshared(spData, 3);

    NiD3DShaderDeclarationPtr spDecl =
        MakeDecl(5, 1,
                 {{0, 0, Decl::SHADERPARAM_NI_POSITION, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION},
                  {0, 1, Decl::SHADERPARAM_NI_NORMAL, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL},
                  {0, 2, Decl::SHADERPARAM_NI_TEXCOORD0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD},
                  {0, 3, Decl::SHADERPARAM_NI_BINORMAL, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BINORMAL},
                  {0, 4, Decl::SHADERPARAM_NI_TANGENT, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TANGENT}});
    ASSERT_TRUE(spDecl);
    // 12 + 12 + 8 + 12 + 12, which puts the texture pair at 24, the binormal at 32 and the tangent
    // at 44.
    constexpr std::uint32_t kStride = 56;
    ASSERT_EQ(spDecl->GetStreamStride(0), kStride);

    std::vector<std::uint8_t> kDest(3 * kStride, kSentinel);
    NiDX9VBChip kChip;
    EXPECT_EQ(spDecl->PackUntransformedVB(spData, spSkin, nullptr, 0xFFF, &kChip, 0, kDest.data()),
              &kChip);
    // Vertex 0 as it was; vertices 1 and 2 turned and moved up.
    const NiPoint3 akPositions[] = {{1, 0, 0}, {-2, 7, 3}, {-4, 8, 6}};
    // Directions are turned but not moved: the binormal (1, 0, 0) becomes (0, 1, 0) without the 5
    // that positions gain. The tangent (0, 1, 0) becomes (-1, 0, 0) in the same way.
    const NiPoint3 akBinormals[] = {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}};
    const NiPoint3 akTangents[] = {{0, 1, 0}, {-1, 0, 0}, {-1, 0, 0}};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        const std::size_t uiBase = std::size_t{ui} * kStride;
        ExpectPoint3(kDest, uiBase, akPositions[ui], "position");
        // The normal points along z, the axis of the rotation, so it is the same for all three
        // vertices.
        ExpectPoint3(kDest, uiBase + 12, NiPoint3(0.0f, 0.0f, 1.0f), "normal");
        ExpectPoint2(kDest, uiBase + 24, TexCoord(0, ui), "texture");
        ExpectPoint3(kDest, uiBase + 32, akBinormals[ui], "binormal");
        ExpectPoint3(kDest, uiBase + 44, akTangents[ui], "tangent");
    }

    // With a partition the skin is the hardware's: positions are packed as they are.
    NiSkinPartition::Partition kPartition;
    kPartition.m_usVertices = 3;
    // The identity map keeps the vertex order, so any difference from the first pack comes from
    // the partition being there and not from reordering.
    kPartition.m_pusVertexMap.reset(new std::uint16_t[3]{0, 1, 2});
    NiDX9GeometryBufferData kBuffData;
    ASSERT_TRUE(kBuffData.SetStreamCount(1));
    kPartition.m_pkBuffData = &kBuffData;
    // The buffer still holds the skinned vertices, so it is refilled to keep old bytes from being
    // taken for new ones.
    std::fill(kDest.begin(), kDest.end(), kSentinel);
    EXPECT_EQ(
        spDecl->PackUntransformedVB(spData, spSkin, &kPartition, 0xFFF, &kChip, 0, kDest.data()),
        &kChip);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        ExpectPoint3(kDest, std::size_t{ui} * kStride, Position(ui), "position");
        // Vertices 1 and 2 now keep the tangent (0, 1, 0) they were created with, where the first
        // pack gave (-1, 0, 0).
        ExpectPoint3(kDest, std::size_t{ui} * kStride + 44, NiPoint3(0.0f, 1.0f, 0.0f), "tangent");
    }
    kPartition.m_pkBuffData = nullptr;
}
