/*
 * Tests the D3D shader against a real renderer object and a D3D9 device whose calls are logged.
 * Most tests build a shader, fill its pass slots, initialise it with the renderer and then step
 * through the draw protocol by hand, checking the renderer's state cache, the device or a log
 * after each step. The shader keeps a current pass, so FirstPass and NextPass decide what the
 * setup calls between them do: some work belongs to the first pass alone, some is repeated on each
 * pass. The helper classes stand in for passes, programs and the shader factory, and record what
 * the shader asks of them. The remaining tests cover the life of renderer data, the extra data
 * cached on a geometry and what a shader's destruction removes from shared lists.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiWireframeProperty.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"
#include "engine/renderer/dx9/NiDX9VBChip.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DShader.h"
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "engine/renderer/shader/NiSCMExtraData.h"
#include "engine/renderer/shader/tests/NiD3DShaderProgramTestSupport.h"
#include "platform/d3d9/CallLog.h"

namespace {

using Log = std::vector<std::string>;

// A pass that writes what the shader asks of it, with the pass number it is given.
class RecordingPass : public NiD3DPass {
public:
    RecordingPass(Log& kLog, const char* pcName) : m_kLog(kLog), m_kName(pcName) {}

    std::uint32_t SetupRenderingPass(NiGeometry*, NiSkinInstance*, NiDX9GeometryBufferData*,
                                     const NiPropertyState*, const NiDynamicEffectState*,
                                     const NiTransform&, const NiBound&,
                                     std::uint32_t uiPass) override {
        // The number logged is the one the shader hands over, so the log shows both which pass
        // object was called and which index the shader believed it was on.
        m_kLog.push_back(m_kName + ".SetupRenderingPass " + std::to_string(uiPass));
        return 0;
    }
    std::uint32_t SetupShaderPrograms(NiGeometry*, NiSkinInstance*, NiSkinPartition::Partition*,
                                      NiDX9GeometryBufferData*, const NiPropertyState*,
                                      const NiDynamicEffectState*, const NiTransform&,
                                      const NiBound&, std::uint32_t uiPass) override {
        m_kLog.push_back(m_kName + ".SetupShaderPrograms " + std::to_string(uiPass));
        // A value other than zero, so that the test can see the shader hand the pass's own result
        // back to its caller as "SetupShaderPrograms -> 7".
        return 7;
    }
    std::uint32_t PostProcessRenderingPass(std::uint32_t uiPass) override {
        m_kLog.push_back(m_kName + ".PostProcessRenderingPass " + std::to_string(uiPass));
        return 0;
    }

private:
    // Held by reference: the log must outlive each pass that writes to it.
    Log& m_kLog;
    std::string m_kName;
};

// Programs that count how often the shader lets go of their device objects and remakes them.
template <class TPROGRAM>
class CountingProgram : public TPROGRAM {
public:
    explicit CountingProgram(NiDX9Renderer* pkRenderer) : TPROGRAM(pkRenderer) {}
    // Neither override calls the base class, so only the counters change and no device object is
    // released or made.
    void DestroyRendererData() override { m_iDestroyed++; }
    bool RecreateRendererData() override {
        m_iRecreated++;
        // Reports success, as a program that had really been remade would.
        return true;
    }
    int m_iDestroyed = 0;
    int m_iRecreated = 0;
};
using CountingVertexShader = CountingProgram<NiD3DVertexShader>;
using CountingPixelShader = CountingProgram<NiD3DPixelShader>;

// A shader that lets the tests fill its pass array and reach its fields.
class TestShader : public NiD3DShader {
public:
    using NiD3DShader::m_kPasses;
    using NiD3DShader::m_uiPassCount;
};
using TestShaderPtr = NiRefPtr<TestShader>;

// A square of four vertices as two triangles.
NiRefPtr<NiTriShapeData> Square() {
    // Both arrays are allocated with new[] and handed to the data object; nothing here frees them.
    NiPoint3* pkVertex =
        new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
    // The triangles (0, 1, 2) and (0, 2, 3) share the diagonal from vertex 0 to vertex 2, which
    // makes six indices for two triangles.
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusTriangles);
}

// A shader factory whose cache is a list of (name, implementation, shader), logging removals.
class CachingShaderFactory : public ni_shader_test::ReportingShaderFactory {
public:
    // The shader is a raw pointer on purpose of the count: a counted reference here would keep the
    // shader alive, and dropping the test's own reference would no longer run its destructor.
    struct Cached {
        std::string m_kName;
        std::uint32_t m_uiImplementation;
        NiShader* m_pkShader;
    };
    // Returns the first entry that matches in both name and implementation, or null if there is
    // none. The name is compared by content, so pcName must not be null.
    NiShader* FindShader(const char* pcName, std::uint32_t uiImplementation) override {
        for (const Cached& kCached : m_kCache) {
            if (kCached.m_kName == pcName && kCached.m_uiImplementation == uiImplementation) {
                return kCached.m_pkShader;
            }
        }
        return nullptr;
    }
    // Only logs the key, as in "Toon 2", and leaves m_kCache as it is. Lookups made after a
    // removal therefore still find the same entries.
    void RemoveShader(const char* pcName, std::uint32_t uiImplementation) override {
        m_kRemoved.push_back(std::string(pcName) + " " + std::to_string(uiImplementation));
    }
    std::vector<Cached> m_kCache;
    Log m_kRemoved;
};

// Adds a default world transform and a unit bound to the base fixture, which supplies the renderer
// and device, so that tests can fill the long parameter lists of the shader's steps.
class NiD3DShaderTest : public ni_shader_test::ProgramTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, since the tests and helpers here rely on its members.
        ni_shader_test::ProgramTest::SetUp();
        m_kBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 1.0f);
    }

    // RunBatch
    //   The renderer's draw protocol for one unskinned geometry: the shader's steps in their
    //   order, logged; the passes log their own calls in between.
    void RunBatch(NiD3DShader* pkShader, NiGeometry* pkGeometry, Log& kLog) {
        // A result other than zero means the shader refuses the batch. No later step may run then,
        // not even PostProcessPipeline.
        if (pkShader->PreProcessPipeline(pkGeometry, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                         m_kBound) != 0) {
            kLog.push_back("skipped");
            return;
        }
        kLog.push_back("UpdatePipeline");
        pkShader->UpdatePipeline(pkGeometry, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                 m_kBound);
        // FirstPass and NextPass return how many passes are left, counting the current one. With
        // two passes the loop sees 2, then 1, and ends on 0.
        std::uint32_t uiRemaining = pkShader->FirstPass();
        kLog.push_back("FirstPass " + std::to_string(uiRemaining));
        while (uiRemaining != 0) {
            pkShader->SetupRenderingPass(pkGeometry, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                         m_kBound);
            pkShader->SetupTransformations(pkGeometry, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           m_kWorld, m_kBound);
            // The buffer data found here is what the two later steps of the same pass receive. The
            // third argument is always null, so nothing is carried over from one pass to the next.
            NiDX9GeometryBufferData* pkData =
                pkShader->PrepareGeometryForRendering(pkGeometry, nullptr, nullptr, nullptr);
            const std::uint32_t uiResult = pkShader->SetupShaderPrograms(
                pkGeometry, nullptr, nullptr, pkData, nullptr, nullptr, m_kWorld, m_kBound);
            // Logged after the call returns, so this line follows the one the pass writes from
            // inside the call.
            kLog.push_back("SetupShaderPrograms -> " + std::to_string(uiResult));
            // Must come before NextPass: the shader forwards this to the current pass, and the log
            // expects "p0.PostProcessRenderingPass 0" ahead of "NextPass 1".
            pkShader->PostRender(pkGeometry, nullptr, nullptr, pkData, nullptr, nullptr, m_kWorld,
                                 m_kBound);
            uiRemaining = pkShader->NextPass();
            kLog.push_back("NextPass " + std::to_string(uiRemaining));
        }
        pkShader->PostProcessPipeline(pkGeometry, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                      m_kBound);
        kLog.push_back("PostProcessPipeline");
    }

    // AttributeMap
    //   A constant map with one float attribute entry per key, at registers from uiRegister.
    NiRefPtr<NiD3DShaderConstantMap> AttributeMap(std::vector<const char*> kKeys,
                                                  std::uint32_t uiRegister) {
        using Entry = NiD3DShaderConstantMapEntry;
        NiRefPtr<NiD3DShaderConstantMap> spMap = new NiDX9ShaderConstantMap(m_spRenderer);
        for (const char* pcKey : kKeys) {
            // The kind of mapping sits in the bits from MAPPING_SHIFT up and is combined with the
            // attribute's type in one flag word.
            const std::uint32_t uiFlags =
                (Entry::MAPPING_ATTRIBUTE << Entry::MAPPING_SHIFT) | Entry::ATTRIB_TYPE_FLOAT;
            const float fDefault = 0.0f;
            // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
            // cannot be used in a function that returns one. The register moves on by one per key,
            // so two keys from register 3 get 3 and 4.
            EXPECT_EQ(
                spMap->AddEntry(pcKey, uiFlags, 0, uiRegister++, 1, nullptr, 4, 4, &fDefault, true),
                0u);
        }
        return spMap;
    }

    NiTransform m_kWorld;
    NiBound m_kBound;
};

// Runs the same shader through RunBatch three times: before initialisation, with two passes, and
// after its passes are reset. Each log must match exactly, so an extra, lost or reordered call
// fails the test.
TEST_F(NiD3DShaderTest, TwoPassesRunTheDrawProtocolInOrder) {
    // Declared before the shader because the passes refer to it. Locals are destroyed in reverse
    // order, so the shader goes first.
    Log kLog;
    TestShaderPtr spShader = new TestShader;
    spShader->SetPass(0, new RecordingPass(kLog, "p0"));
    spShader->SetPass(1, new RecordingPass(kLog, "p1"));
    spShader->SetPassCount(2);
    NiRefPtr<NiTriShape> spGeometry = new NiTriShape;

    // Not initialised: the batch is skipped.
    RunBatch(spShader, spGeometry, kLog);
    EXPECT_EQ(kLog, Log{"skipped"});
    kLog.clear();

    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    RunBatch(spShader, spGeometry, kLog);
    // The pass index counts up while the remaining count goes down: p0 runs as pass 0 with 2 left,
    // p1 as pass 1 with 1 left.
    const Log kExpected = {"UpdatePipeline",
                           "FirstPass 2",
                           "p0.SetupRenderingPass 0",
                           "p0.SetupShaderPrograms 0",
                           "SetupShaderPrograms -> 7",
                           "p0.PostProcessRenderingPass 0",
                           "NextPass 1",
                           "p1.SetupRenderingPass 1",
                           "p1.SetupShaderPrograms 1",
                           "SetupShaderPrograms -> 7",
                           "p1.PostProcessRenderingPass 1",
                           "NextPass 0",
                           "PostProcessPipeline"};
    EXPECT_EQ(kLog, kExpected);
    // After the last pass the index is the count and the last pass stays current.
    EXPECT_EQ(spShader->GetCurrentPassIndex(), 2u);
    EXPECT_EQ(spShader->GetCurrentPass(), spShader->GetPass(1));

    // Without passes only the pipeline's own steps run.
    kLog.clear();
    // Pass 1 was still current after the batch, so the reset has to drop the current pass as well
    // as the slots and the count.
    spShader->ResetPasses();
    EXPECT_EQ(spShader->GetPass(0), nullptr);
    EXPECT_EQ(spShader->GetCurrentPass(), nullptr);
    RunBatch(spShader, spGeometry, kLog);
    EXPECT_EQ(kLog, (Log{"UpdatePipeline", "FirstPass 0", "PostProcessPipeline"}));
}

// Covers the shader's state without a renderer, then the plain interface, whose steps must accept
// null arguments and report nothing to draw.
TEST_F(NiD3DShaderTest, InitializeNeedsARendererAndTheInterfaceStepsDoNothing) {
    TestShaderPtr spShader = new TestShader;
    EXPECT_FALSE(spShader->Initialize(nullptr));
    EXPECT_FALSE(spShader->IsInitialized());
    // Holds before a pass is ever set: the array starts with room for two and grows by two.
    EXPECT_EQ(spShader->GetPasses().GetAllocatedSize(), 2u);
    EXPECT_EQ(spShader->GetPasses().GetGrowBy(), 2u);

    NiRefPtr<NiD3DShaderInterface> spPlain = new NiD3DShaderInterface;
    ASSERT_TRUE(spPlain->Initialize(m_spRenderer));
    EXPECT_EQ(spPlain->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                          m_kBound),
              0u);
    // Zero remaining passes means that a draw loop such as RunBatch would never enter its body.
    EXPECT_EQ(spPlain->FirstPass(), 0u);
    EXPECT_EQ(spPlain->PrepareGeometryForRendering(nullptr, nullptr, nullptr, nullptr), nullptr);
    NiD3DShaderDeclarationPtr spDecl = NiD3DShaderDeclaration::Create(m_spRenderer, 1, 1);
    // The plain interface drops the declaration it is given, so the getter still returns null.
    spPlain->SetShaderDecl(spDecl);
    EXPECT_EQ(spPlain->GetShaderDecl(), nullptr);
    EXPECT_FALSE(spPlain->GetVSPresentAllPasses());
    EXPECT_FALSE(spPlain->GetPSPresentAllPasses());
}

// Follows volatile geometry through two passes. Locks of the vertex buffer show whether the data
// was packed, and the device is asked which buffers were bound.
TEST_F(NiD3DShaderTest, GeometryIsPackedOnTheFirstPassOnly) {
    NiRefPtr<NiTriShapeData> spData = Square();
    spData->SetConsistency(NiGeometryData::VOLATILE);
    NiDX9GeometryGroupManager* pkGroups = m_spRenderer->GetPackingGroupManager();
    // Joining a group is what gives the data its renderer data here; the cast below depends on it,
    // and the assertion after the cast catches a failure.
    ASSERT_TRUE(pkGroups->AddObjectToGroup(
        spData, pkGroups->CreateGroup(NiDX9GeometryGroupManager::UNSHARED)));
    auto* pkBuffData = static_cast<NiDX9GeometryBufferData*>(spData->GetRendererData());
    ASSERT_NE(pkBuffData, nullptr);
    NiRefPtr<NiTriShape> spGeometry = new NiTriShape(spData);

    TestShaderPtr spShader = new TestShader;
    spShader->SetPassCount(2);
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    // Cleared after all the setup, so that the locks counted below come from
    // PrepareGeometryForRendering alone.
    d3d9::Calls().Clear();

    ASSERT_EQ(spShader->FirstPass(), 2u);
    EXPECT_EQ(spShader->PrepareGeometryForRendering(spGeometry, nullptr, nullptr, nullptr),
              pkBuffData);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"), 1u);
    ASSERT_GE(pkBuffData->GetStreamCount(), 1u);
    IDirect3DVertexBuffer9* pkVB = nullptr;
    // Starts at 1, not the expected 0, so that a call which leaves it untouched fails the check.
    UINT uiOffset = 1;
    UINT uiStride = 0;
    ASSERT_EQ(m_pkDevice->GetStreamSource(0, &pkVB, &uiOffset, &uiStride), D3D_OK);
    EXPECT_EQ(pkVB, pkBuffData->GetChip(0)->m_spVB.Get());
    EXPECT_EQ(uiOffset, 0u);
    EXPECT_EQ(uiStride, pkBuffData->GetStride(0));
    // GetStreamSource adds a reference to the buffer it returns, which has to be given back or the
    // buffer would outlive the test.
    if (pkVB) {
        pkVB->Release();
    }
    IDirect3DIndexBuffer9* pkIB = nullptr;
    ASSERT_EQ(m_pkDevice->GetIndices(&pkIB), D3D_OK);
    EXPECT_EQ(pkIB, pkBuffData->GetIB());
    // GetIndices adds a reference too.
    if (pkIB) {
        pkIB->Release();
    }

    // The second pass draws from what it is given, volatile data and all, unpacked.
    spData->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    ASSERT_EQ(spShader->NextPass(), 1u);
    EXPECT_EQ(spShader->PrepareGeometryForRendering(spGeometry, nullptr, pkBuffData, nullptr),
              pkBuffData);
    // With no buffer data given, a later pass returns null and does not look the data up from the
    // geometry.
    EXPECT_EQ(spShader->PrepareGeometryForRendering(spGeometry, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"), 1u);
}

// The exception to passing the given buffer data through after the first pass: for volatile data
// with a skin partition, the shader takes the partition's own buffer data each time.
TEST_F(NiD3DShaderTest, VolatilePartitionsAreTakenAgainOnEveryPass) {
    NiRefPtr<NiTriShapeData> spData = Square();
    NiDX9GeometryGroupManager* pkGroups = m_spRenderer->GetPackingGroupManager();
    ASSERT_TRUE(pkGroups->AddObjectToGroup(
        spData, pkGroups->CreateGroup(NiDX9GeometryGroupManager::UNSHARED)));
    auto* pkPartitionData = static_cast<NiDX9GeometryBufferData*>(spData->GetRendererData());
    ASSERT_NE(pkPartitionData, nullptr);
    NiRefPtr<NiTriShape> spGeometry = new NiTriShape(spData);
    // The partition's buffer data stands in for what the renderer makes for it; the pointer
    // is all this test looks at.
    NiSkinPartition::Partition kPartition;
    kPartition.m_pkBuffData = pkPartitionData;

    TestShaderPtr spShader = new TestShader;
    spShader->SetPassCount(2);
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    spShader->FirstPass();
    spShader->NextPass();
    // Null is the given value, so the two outcomes can be told apart: null means it was passed
    // through, pkPartitionData means it was taken from the partition.
    NiDX9GeometryBufferData* pkGiven = nullptr;
    spData->SetConsistency(NiGeometryData::STATIC);
    EXPECT_EQ(spShader->PrepareGeometryForRendering(spGeometry, &kPartition, pkGiven, nullptr),
              pkGiven);
    spData->SetConsistency(NiGeometryData::VOLATILE);
    EXPECT_EQ(spShader->PrepareGeometryForRendering(spGeometry, &kPartition, pkGiven, nullptr),
              pkPartitionData);
    // The buffer data was only borrowed from spData, so the partition lets go of it before it is
    // destroyed.
    kPartition.m_pkBuffData = nullptr;
}

// Gives each pass a different translation and reads back the renderer's world matrix. The null
// skin instance is what makes this the unskinned case.
TEST_F(NiD3DShaderTest, UnskinnedTransformIsSetOnTheFirstPassOnly) {
    TestShaderPtr spShader = new TestShader;
    spShader->SetPassCount(2);
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    NiTransform kFirst;
    kFirst.m_kTranslate = NiPoint3(1.0f, 2.0f, 3.0f);
    NiTransform kSecond;
    kSecond.m_kTranslate = NiPoint3(7.0f, 8.0f, 9.0f);

    spShader->FirstPass();
    spShader->SetupTransformations(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kFirst,
                                   m_kBound);
    // D3D keeps the translation in the last row of the matrix, so m[3][0] is x and m[3][2] is z.
    EXPECT_FLOAT_EQ(m_spRenderer->GetD3DWorld().m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(m_spRenderer->GetD3DWorld().m[3][2], 3.0f);
    spShader->NextPass();
    spShader->SetupTransformations(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kSecond,
                                   m_kBound);
    // Still the 1 from the first pass and not the 7 just passed in.
    EXPECT_FLOAT_EQ(m_spRenderer->GetD3DWorld().m[3][0], 1.0f);
}

// Each case fills slots and checks four answers. The "all" and "any" queries look at each slot of
// the array, whatever the pass count says.
TEST_F(NiD3DShaderTest, ProgramPresenceRunsOverTheArraySize) {
    struct Case {
        const char* pcName;
        std::vector<int> kSlots; // per slot: -1 empty, else bit 0 vertex, bit 1 pixel program
        std::uint32_t uiPassCount;
        bool bVSAll, bVSAny, bPSAll, bPSAny;
    };
    // With no slots, "all" is true and "any" false. With {1, 2}, one slot has only a vertex
    // program and the other only a pixel program, so both "all" answers are false and both "any"
    // answers true. With {3, 0} and a count of 1, stopping at the count would make "all" true; the
    // expected false shows that slot 1 is looked at.
    const Case akCases[] = {
        {"no passes", {}, 0, true, false, true, false},
        {"both programs everywhere", {3, 3}, 2, true, true, true, true},
        {"vertex only in the first", {1, 2}, 2, false, true, false, true},
        {"a pass past the count counts", {3, 0}, 1, false, true, false, true},
        {"an empty slot has no programs", {-1, 3}, 0, false, true, false, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        TestShaderPtr spShader = new TestShader;
        for (std::uint32_t ui = 0; ui < kCase.kSlots.size(); ui++) {
            // The slot is left unset, so setting slot 1 alone leaves a null entry at slot 0. That
            // entry counts as a pass without programs.
            if (kCase.kSlots[ui] < 0) {
                continue;
            }
            NiD3DPassPtr spPass = new NiD3DPass;
            if (kCase.kSlots[ui] & 1) {
                spPass->SetVertexShader(new NiD3DVertexShader(m_spRenderer));
            }
            if (kCase.kSlots[ui] & 2) {
                spPass->SetPixelShader(new NiD3DPixelShader(m_spRenderer));
            }
            spShader->SetPass(ui, spPass);
        }
        spShader->SetPassCount(kCase.uiPassCount);
        EXPECT_EQ(spShader->GetVSPresentAllPasses(), kCase.bVSAll);
        EXPECT_EQ(spShader->GetVSPresentAnyPass(), kCase.bVSAny);
        EXPECT_EQ(spShader->GetPSPresentAllPasses(), kCase.bPSAll);
        EXPECT_EQ(spShader->GetPSPresentAnyPass(), kCase.bPSAny);
    }
}

// Counts the destroy and recreate calls that reach the programs of two passes, of which only the
// first lies within the pass count.
TEST_F(NiD3DShaderTest, RendererDataOfThePassesProgramsGoesAndComesBack) {
    TestShaderPtr spShader = new TestShader;
    // The test keeps its own references, so it can read the counters of each program by slot.
    std::vector<NiRefPtr<CountingVertexShader>> kVertex;
    std::vector<NiRefPtr<CountingPixelShader>> kPixel;
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        NiD3DPassPtr spPass = new NiD3DPass;
        kVertex.push_back(new CountingVertexShader(m_spRenderer));
        kPixel.push_back(new CountingPixelShader(m_spRenderer));
        spPass->SetVertexShader(kVertex.back());
        spPass->SetPixelShader(kPixel.back());
        spShader->SetPass(ui, spPass);
    }
    // The second pass lies past the count: it is not touched.
    spShader->SetPassCount(1);

    // Without a renderer nothing is remade and the shader stays uninitialised.
    spShader->RecreateRendererData();
    EXPECT_FALSE(spShader->IsInitialized());
    EXPECT_EQ(kVertex[0]->m_iRecreated, 0);

    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    // Reaches both programs of pass 0 and also marks the shader uninitialised.
    spShader->DestroyRendererData();
    EXPECT_FALSE(spShader->IsInitialized());
    EXPECT_EQ(kVertex[0]->m_iDestroyed, 1);
    EXPECT_EQ(kPixel[0]->m_iDestroyed, 1);
    EXPECT_EQ(kVertex[1]->m_iDestroyed, 0);
    EXPECT_EQ(kPixel[1]->m_iDestroyed, 0);

    // No second Initialize is needed: the shader still has its renderer from the first one, and
    // remaking the programs marks it initialised again.
    spShader->RecreateRendererData();
    EXPECT_TRUE(spShader->IsInitialized());
    EXPECT_EQ(kVertex[0]->m_iRecreated, 1);
    EXPECT_EQ(kPixel[0]->m_iRecreated, 1);
    EXPECT_EQ(kVertex[1]->m_iRecreated, 0);
}

// Attaches a shader to a geometry and checks the cache of attribute extra data that this leaves on
// the geometry, then its rewinding and its removal.
TEST_F(NiD3DShaderTest, SetupGeometryCachesTheAttributeExtraData) {
    NiRefPtr<NiTriShape> spGeometry = new NiTriShape;
    NiRefPtr<NiFloatExtraData> spGloss = new NiFloatExtraData(2.0f);
    NiRefPtr<NiFloatExtraData> spTint = new NiFloatExtraData(3.0f);
    spGeometry->AddExtraData("Gloss", spGloss);
    spGeometry->AddExtraData("Tint", spTint);

    TestShaderPtr spShader = new TestShader;
    spShader->SetVertexConstantMap(AttributeMap({"Gloss"}, 3));
    // Nothing on the geometry has this name. The pixel side therefore reserves room for the entry
    // in both slots, 1 x 2 = 2, but ends with a count of 0.
    spShader->SetPixelConstantMap(AttributeMap({"Absent"}, 0));
    NiD3DPassPtr spPass = new NiD3DPass;
    spPass->SetVertexConstantMap(AttributeMap({"Tint"}, 5));
    spShader->SetPass(0, spPass);
    spShader->SetPass(1, new NiD3DPass);
    spShader->SetPassCount(2);

    // Attaching twice must give the same result: the second call replaces the cache instead of
    // adding another or appending to it.
    for (int iAttach = 0; iAttach < 2; iAttach++) {
        SCOPED_TRACE(iAttach);
        ASSERT_TRUE(spShader->SetupGeometry(spGeometry));
        // Gloss, Tint and the cache itself.
        EXPECT_EQ(spGeometry->GetExtraDataSize(), 3u);
        auto* pkCache =
            NiDynamicCast<NiSCMExtraData>(spGeometry->GetExtraData(NiD3DShader::SCM_DATA_NAME));
        ASSERT_NE(pkCache, nullptr);
        // Vertex side: the shader's entry once per array slot, plus the pass's own.
        EXPECT_EQ(pkCache->m_uiFirstCapacity, 3u);
        EXPECT_EQ(pkCache->m_uiSecondCapacity, 2u);
        ASSERT_EQ(pkCache->m_uiFirstCount, 3u);
        EXPECT_EQ(pkCache->m_uiSecondCount, 0u);
        // Entries follow the slots: the shader's entry and then the pass's own for slot 0, then
        // the shader's again for slot 1. The shader's key carries register 3 in its low bits under
        // 0x00FF0000, while pass 0's entry has the bare register 5.
        EXPECT_EQ(pkCache->m_pkFirstEntries[0].m_uiKey, 0x00FF0003u);
        EXPECT_EQ(pkCache->m_pkFirstEntries[0].m_pkExtra, spGloss);
        EXPECT_EQ(pkCache->m_pkFirstEntries[1].m_uiKey, 5u);
        EXPECT_EQ(pkCache->m_pkFirstEntries[1].m_pkExtra, spTint);
        EXPECT_EQ(pkCache->m_pkFirstEntries[2].m_uiKey, 0x00FF0003u);
    }

    // SetupShaderPrograms rewinds the cache's cursors (the passes have no programs, so no
    // upload moves them again).
    auto* pkCache =
        NiDynamicCast<NiSCMExtraData>(spGeometry->GetExtraData(NiD3DShader::SCM_DATA_NAME));
    ASSERT_NE(pkCache, nullptr);
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    // Makes pass 0 current, which SetupShaderPrograms then works on.
    spShader->FirstPass();
    spShader->SetupShaderPrograms(spGeometry, nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                  m_kBound);
    // Was 3 after attaching; the count doubles as the cursor, so a rewind brings it to 0.
    EXPECT_EQ(pkCache->m_uiFirstCount, 0u);
    EXPECT_EQ(pkCache->m_uiSecondCount, 0u);

    // A shader without attribute entries leaves no cache behind.
    TestShaderPtr spPlain = new TestShader;
    spPlain->SetPass(0, new NiD3DPass);
    // The geometry drops the old cache here, so pkCache must not be used after this call.
    ASSERT_TRUE(spPlain->SetupGeometry(spGeometry));
    EXPECT_EQ(spGeometry->GetExtraData(NiD3DShader::SCM_DATA_NAME), nullptr);
    EXPECT_EQ(spGeometry->GetExtraDataSize(), 2u);
}

// Has no expectation after the release: the test passes if the purge runs without touching freed
// memory.
TEST_F(NiD3DShaderTest, DestroyedShaderLeavesTheRenderersList) {
    TestShaderPtr spShader = new TestShader;
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    m_spRenderer->RegisterD3DShader(spShader);
    // Drops the test's only reference. The renderer's list must not keep the shader alive, and the
    // destructor has to take the shader off it.
    spShader = nullptr;
    // The renderer's purge would reach a freed shader had it stayed listed.
    m_spRenderer->PurgeAllD3DShaders();
}

// Draws one skin partition over two passes, then unskinned geometry, and watches the vertex blend
// state. Unlike the unskinned world transform, the skinned setup is repeated on each pass.
TEST_F(NiD3DShaderTest, SkinPartitionsBlendOnEveryPass) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spBone = new NiNode;
    auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(1);
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(1, std::move(spBoneData), NiTransform());
    auto spBones = std::make_unique<NiAVObject*[]>(1);
    // A plain pointer; spBone keeps the node alive for as long as the skin instance uses it.
    spBones[0] = spBone;
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(spSkinData, spRoot, std::move(spBones));
    NiSkinPartition::Partition kPartition;
    kPartition.m_usBones = 1;
    // Differs from the bone count of 1 on purpose of the check: the blend state must follow the
    // bones per vertex, while the number of transforms follows the partition's bones.
    kPartition.m_usBonesPerVertex = 2;
    kPartition.m_pusBones = std::make_unique<std::uint16_t[]>(1);
    kPartition.m_pusBones[0] = 0;

    TestShaderPtr spShader = new TestShader;
    spShader->SetPassCount(2);
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    // Both blend values are read back from the cache instead of being written out here. They have
    // to differ, or the comparisons below would prove nothing.
    pkCache->SetBoneCount(0);
    const std::uint32_t uiDisabled = pkCache->GetRenderState(D3DRS_VERTEXBLEND);
    pkCache->SetBoneCount(2);
    const std::uint32_t uiTwoBones = pkCache->GetRenderState(D3DRS_VERTEXBLEND);
    ASSERT_NE(uiDisabled, uiTwoBones);

    // Blending is turned off again, so that the state seen after the call can only come from the
    // shader.
    pkCache->SetBoneCount(0);
    spShader->FirstPass();
    spShader->SetupTransformations(nullptr, spSkin, &kPartition, nullptr, nullptr, nullptr,
                                   m_kWorld, m_kBound);
    EXPECT_NE(spSkin->GetBoneMatrices(), nullptr);
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_VERTEXBLEND), uiTwoBones);

    // Later passes set the blending and the bone transforms again.
    pkCache->SetBoneCount(0);
    spShader->NextPass();
    d3d9::Calls().Clear();
    spShader->SetupTransformations(nullptr, spSkin, &kPartition, nullptr, nullptr, nullptr,
                                   m_kWorld, m_kBound);
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_VERTEXBLEND), uiTwoBones);
    // One transform, for the partition's single bone.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetTransform"), 1u);

    // Unskinned geometry on the first pass: no blending.
    spShader->FirstPass();
    spShader->SetupTransformations(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                   m_kBound);
    // Blending was still on from the skinned pass, so the shader has to turn it off and cannot
    // rely on a clean state.
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_VERTEXBLEND), uiDisabled);
}

// The render state group takes effect in PreProcessPipeline and is undone in PostProcessPipeline,
// so one batch's states do not leak into the next.
TEST_F(NiD3DShaderTest, TheShadersRenderStatesFrameTheBatch) {
    TestShaderPtr spShader = new TestShader;
    NiD3DRenderStateGroup* pkGroup = NiD3DRenderStateGroup::GetFreeGroup();
    ASSERT_NE(pkGroup, nullptr);
    pkGroup->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME, true);
    spShader->SetRenderStateGroup(pkGroup);
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    const std::uint32_t uiBefore = pkCache->GetRenderState(D3DRS_FILLMODE);
    // If the fill mode were wireframe already, the checks below would pass without the group doing
    // anything.
    ASSERT_NE(uiBefore, static_cast<std::uint32_t>(D3DFILL_WIREFRAME));

    EXPECT_EQ(spShader->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                           m_kBound),
              0u);
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_FILLMODE),
              static_cast<std::uint32_t>(D3DFILL_WIREFRAME));
    EXPECT_EQ(spShader->PostProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                            m_kBound),
              0u);
    EXPECT_EQ(pkCache->GetRenderState(D3DRS_FILLMODE), uiBefore);
}

// Starts each round in wireframe and offers a solid property state, so a change of fill mode shows
// that the property state was applied.
TEST_F(NiD3DShaderTest, ThePropertyStateIsAppliedOnlyWhenTheShaderUsesIt) {
    TestShaderPtr spShader = new TestShader;
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    NiRefPtr<NiPropertyState> spState = new NiPropertyState;
    spState->SetProperty(new NiWireframeProperty); // solid
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    const std::uint32_t uiWireframe = D3DFILL_WIREFRAME;

    for (bool bUses : {false, true}) {
        SCOPED_TRACE(bUses);
        // Set anew in each round, because the shader may have changed it in the round before.
        pkCache->SetRenderState(D3DRS_FILLMODE, uiWireframe, false);
        spShader->SetUsesNiRenderState(bUses);
        EXPECT_EQ(spShader->PreProcessPipeline(nullptr, nullptr, nullptr, spState, nullptr,
                                               m_kWorld, m_kBound),
                  0u);
        // With bUses false the mode must still be wireframe; with true the solid property must
        // have replaced it.
        EXPECT_EQ(pkCache->GetRenderState(D3DRS_FILLMODE) == uiWireframe, !bUses);
    }
}

// Runs two passes that share one constant map and one declaration, and spoils both between the
// passes to see which of them the shader sets again.
TEST_F(NiD3DShaderTest, ShaderWideConstantsReachEveryPassAndTheDeclarationTheFirst) {
    using Entry = NiD3DShaderConstantMapEntry;
    const float afValue[4] = {1, 2, 3, 4};
    NiRefPtr<NiD3DShaderConstantMap> spMap = new NiDX9ShaderConstantMap(m_spRenderer);
    // One register at 10, filled from the 16 bytes of afValue.
    ASSERT_EQ(spMap->AddEntry("Shared", Entry::MAPPING_CONSTANT << Entry::MAPPING_SHIFT, 0, 10, 1,
                              nullptr, 16, 4, afValue, true),
              0u);
    NiRefPtr<NiD3DShaderDeclaration> spDecl = NiD3DShaderDeclaration::Create(m_spRenderer, 1, 1);
    ASSERT_TRUE(spDecl);
    ASSERT_TRUE(spDecl->SetEntryForParameter(0, 0, 0, D3DDECLTYPE_FLOAT3, 0));
    // Must not be null, or the later comparison with the cache could hold for two null pointers.
    ASSERT_NE(spDecl->GetD3DDeclaration(), nullptr);

    TestShaderPtr spShader = new TestShader;
    spShader->SetVertexConstantMap(spMap);
    spShader->SetShaderDecl(spDecl);
    EXPECT_EQ(spShader->GetShaderDecl(), spDecl);
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        NiD3DPassPtr spPass = new NiD3DPass;
        // Each pass gets a vertex program, as the upload of vertex constants depends on the pass
        // having one.
        spPass->SetVertexShader(new NiD3DVertexShader(m_spRenderer));
        spShader->SetPass(ui, spPass);
    }
    spShader->SetPassCount(2);
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();

    spShader->FirstPass();
    spShader->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                  m_kBound);
    EXPECT_EQ(VertexFloats(10, 1), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(pkCache->GetDeclaration(), spDecl->GetD3DDeclaration());

    // The second pass uploads the shared constants again but leaves the declaration alone.
    NiRefPtr<NiD3DShaderDeclaration> spOtherDecl =
        NiD3DShaderDeclaration::Create(m_spRenderer, 1, 1);
    ASSERT_TRUE(spOtherDecl);
    ASSERT_TRUE(spOtherDecl->SetEntryForParameter(0, 0, 0, D3DDECLTYPE_FLOAT4, 0));
    // A different declaration is put in place, so the second pass would be caught if it set the
    // shader's own again.
    pkCache->SetDeclaration(spOtherDecl->GetD3DDeclaration(), false);
    const float afZero[4] = {0, 0, 0, 0};
    // Zeroes the register directly on the device, so the values 1 to 4 can only return through a
    // new upload.
    m_pkDevice->SetVertexShaderConstantF(10, afZero, 1);
    spShader->NextPass();
    spShader->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, m_kWorld,
                                  m_kBound);
    EXPECT_EQ(VertexFloats(10, 1), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(pkCache->GetDeclaration(), spOtherDecl->GetD3DDeclaration());
}

// Destroys a shader in each case and checks which keys its destructor removes from the factory's
// cache.
TEST_F(NiD3DShaderTest, DestructionLeavesTheFactoryCacheUnderItsKeys) {
    NiRefPtr<CachingShaderFactory> spFactory = new CachingShaderFactory;
    NiShaderFactory::SetInstance(spFactory);
    TestShader* pkOther = new TestShader;
    // Keeps the other shader alive through all the cases, since the cache holds only raw pointers.
    NiShaderPtr spOther = pkOther;

    struct Case {
        const char* pcName;
        bool bBest;
        bool bCachedUnderBest;
        Log kRemoved;
    };
    // Implementation 2 gives the key "Toon 2", and the key for the best implementation is
    // 0xFFFFFFFF, printed as 4294967295. The second key goes only if the shader is marked best and
    // is the one cached there: row two fails the first condition, row four the second, because
    // another shader holds that entry.
    const Case akCases[] = {
        {"Toon", false, false, {"Toon 2"}},
        {"Toon", false, true, {"Toon 2"}},
        {"Toon", true, true, {"Toon 2", "Toon 4294967295"}},
        {"Toon", true, false, {"Toon 2"}},
        {"", true, true, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcName) + (kCase.bBest ? " best" : ""));
        TestShader* pkShader = new TestShader;
        TestShaderPtr spShader = pkShader;
        spShader->SetName(kCase.pcName);
        spShader->SetImplementation(2);
        spShader->SetIsBestImplementation(kCase.bBest);
        // Both keys are always present, so the cases differ only in which shader the best key
        // points to.
        spFactory->m_kCache = {
            {kCase.pcName, 2, pkShader},
            {kCase.pcName, 0xFFFFFFFF,
             kCase.bCachedUnderBest ? static_cast<NiShader*>(pkShader) : spOther.operator->()}};
        // Cleared just before the release, so the log holds only what this destructor removes.
        spFactory->m_kRemoved.clear();
        // Drops the last reference, so the destructor runs here and makes its lookups and removals
        // while the factory is still installed.
        spShader = nullptr;
        EXPECT_EQ(spFactory->m_kRemoved, kCase.kRemoved);
    }
    // The entries still point to the shader destroyed in the last round.
    spFactory->m_kCache.clear();
    // The factory instance is global, so the fixture's own is put back before spFactory and
    // spOther go out of scope; spOther's destructor then works with that one.
    NiShaderFactory::SetInstance(m_spShaderFactory);
}

} // namespace
