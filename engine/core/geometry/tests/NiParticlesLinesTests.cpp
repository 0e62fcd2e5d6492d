/*
 * Checks particles, particle meshes and lines as drawable geometry, together with the data of
 * lines. The drawing test calls RenderImmediate in different renderer states and reads the calls
 * recorded by TestRenderer. Other tests push effect states, clone objects, or send them through a
 * file and compare the results. The link test assembles a two-object file by hand to see which
 * data class each geometry class accepts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiLines.h"
#include "engine/core/geometry/NiLinesData.h"
#include "engine/core/geometry/NiParticleMeshes.h"
#include "engine/core/geometry/NiParticles.h"
#include "engine/core/geometry/tests/DrawTestSupport.h"
#include "engine/core/geometry/tests/ParticleTestSupport.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/texture/NiAlphaProperty.h"

namespace {

// Adds nothing to GeometryTest beyond a suite name of its own.
class NiParticlesLinesTest : public GeometryTest {};

// Used for writing the bytes as well as for the streams that load them, so both sides agree on the
// layout.
constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// Three vertices, the first two joined.
NiRefPtr<NiLinesData> MakeLinesData() {
    // The flags {1, 0, 0} are one byte per vertex: the 1 at vertex 0 joins it to vertex 1. The
    // data has colors but no normals, and the equality test relies on the missing normals.
    return new NiLinesData(3, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}),
                           NewArray<NiColorRGBA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}),
                           nullptr, 0, NewArray<std::uint8_t>({1, 0, 0}));
}

// Collects the lights in list order, so comparing two results also compares the order.
// GetNextLight moves kPos forward, and a null position ends the loop. pkState must not be null;
// the returned pointers own nothing.
std::vector<NiDynamicEffect*> LightsOf(const NiDynamicEffectState* pkState) {
    std::vector<NiDynamicEffect*> kLights;
    NiDynamicEffectState::Iterator kPos = pkState->GetLightHeadPos();
    while (kPos) {
        kLights.push_back(pkState->GetNextLight(kPos));
    }
    return kLights;
}

// Tries to draw each geometry at five points: before the frame, inside it without a render target
// group, with a group, after the frame, and with a null renderer. Just the third may reach the
// renderer.
TEST_F(NiParticlesLinesTest, EachDrawsThroughItsOwnOperationOnlyInAFrameWithAGroup) {
    NiRefPtr<NiParticles> spParticles = new NiParticles(MakeParticles(3, 2));
    NiRefPtr<NiLines> spLines = new NiLines(MakeLinesData());
    NiRefPtr<NiParticleMeshes> spMeshes =
        new NiParticleMeshes(MakeParticles<NiParticleMeshesData>(3, 3));
    // Plain pointers for the loops; the three NiRefPtr above keep the objects alive.
    NiGeometry* apkGeometry[3] = {spParticles, spLines, spMeshes};

    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    for (NiGeometry* pkGeometry : apkGeometry) {
        // No frame is open yet, so the call has to return without drawing.
        pkGeometry->RenderImmediate(&kRenderer);
    }
    ASSERT_TRUE(kRenderer.BeginFrame());
    for (NiGeometry* pkGeometry : apkGeometry) {
        // A frame alone is not enough: no render target group is in use at this point.
        pkGeometry->RenderImmediate(&kRenderer);
    }
    ASSERT_TRUE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    for (NiGeometry* pkGeometry : apkGeometry) {
        pkGeometry->RenderImmediate(&kRenderer);
        // Its states are the current ones when it is drawn.
        EXPECT_EQ(kRenderer.GetPropertyState(), pkGeometry->GetPropertyState());
        EXPECT_EQ(kRenderer.GetEffectState(), pkGeometry->GetEffectState());
    }
    ASSERT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    ASSERT_TRUE(kRenderer.EndFrame());
    for (NiGeometry* pkGeometry : apkGeometry) {
        pkGeometry->RenderImmediate(&kRenderer);
        // A null renderer must be accepted and ignored, since it would otherwise be used through a
        // null pointer.
        pkGeometry->RenderImmediate(nullptr);
    }
    // One entry per object shows that the other four attempts left no call. Particle meshes use
    // the same operation as particles, and the order is that of apkGeometry.
    EXPECT_EQ(kRenderer.CallsOf("RenderParticles"),
              (std::vector<const void*>{spParticles, spMeshes}));
    EXPECT_EQ(kRenderer.CallsOf("RenderLines"), std::vector<const void*>{spLines});
    EXPECT_TRUE(kRenderer.CallsOf("RenderShape").empty());
}

// PushEffects on particles and lines lets lights through and leaves out texture effects. Which
// state object is kept afterwards depends on whether something had to be left out.
TEST_F(NiParticlesLinesTest, OnlyLightsReachParticlesAndLines) {
    NiRefPtr<TestEffect> spLight = new TestEffect;
    NiRefPtr<TestEffect> spLamp = new TestEffect;
    // One texture effect of each of the four types, because an effect state gives access to each
    // type through a getter of its own.
    NiRefPtr<NiTextureEffect> spTextures[4];
    const NiTextureEffect::TextureType aeTypes[4] = {
        NiTextureEffect::PROJECTED_LIGHT, NiTextureEffect::PROJECTED_SHADOW,
        NiTextureEffect::ENVIRONMENT_MAP, NiTextureEffect::FOG_MAP};
    for (int i = 0; i < 4; i++) {
        spTextures[i] = new NiTextureEffect;
        spTextures[i]->SetTextureType(aeTypes[i]);
    }

    NiRefPtr<NiGeometry> aspGeometry[2] = {new NiParticles(MakeParticles(2, 2)),
                                           new NiLines(MakeLinesData())};
    for (NiGeometry* pkGeometry : aspGeometry) {
        // Lights only: the state itself is kept.
        NiRefPtr<NiDynamicEffectState> spLights = new NiDynamicEffectState;
        spLights->AddEffect(spLight);
        spLights->AddEffect(spLamp);
        pkGeometry->PushEffects(spLights);
        EXPECT_EQ(pkGeometry->GetEffectState(), spLights);

        // Any other kind: a new state with the lights alone.
        for (int i = 0; i < 4; i++) {
            NiRefPtr<NiDynamicEffectState> spMixed = new NiDynamicEffectState;
            spMixed->AddEffect(spLight);
            spMixed->AddEffect(spLamp);
            spMixed->AddEffect(spTextures[i]);
            pkGeometry->PushEffects(spMixed);
            NiDynamicEffectState* pkKept = pkGeometry->GetEffectState();
            ASSERT_NE(pkKept, nullptr);
            EXPECT_NE(pkKept, spMixed) << i;
            // The lights must be the same objects in the same order as in the pushed state.
            EXPECT_EQ(LightsOf(pkKept), LightsOf(spMixed)) << i;
            // All four getters are checked in each pass, not just the one for the type pushed, so
            // an effect that ends up under another type is noticed as well.
            EXPECT_EQ(pkKept->GetProjLightHeadPos(), nullptr) << i;
            EXPECT_EQ(pkKept->GetProjShadowHeadPos(), nullptr) << i;
            EXPECT_EQ(pkKept->GetEnvironmentMap(), nullptr) << i;
            EXPECT_EQ(pkKept->GetFogMap(), nullptr) << i;
        }

        // A null state must replace the one kept from the last push; otherwise old lights would go
        // on applying.
        pkGeometry->PushEffects(nullptr);
        EXPECT_EQ(pkGeometry->GetEffectState(), nullptr);
    }
}

TEST_F(NiParticlesLinesTest, ParticleDataIsVolatileWhateverTheArgument) {
    for (bool bHardwareOnly : {false, true}) {
        NiRefPtr<NiParticlesData> spData = MakeParticles(2, 2);
        // Starts from the opposite setting, so VOLATILE at the end must come from
        // UpdateDataConsistency and not from the initial value.
        spData->SetConsistency(NiGeometryData::STATIC);
        NiRefPtr<NiParticles> spParticles = new NiParticles(spData);
        spParticles->UpdateDataConsistency(bHardwareOnly);
        EXPECT_EQ(spData->GetConsistency(), NiGeometryData::VOLATILE);
    }
    // Particles without data must get through the call, as there is no data object to change.
    NiRefPtr<NiParticles> spEmpty = new NiParticles;
    spEmpty->UpdateDataConsistency(false);
}

TEST_F(NiParticlesLinesTest, ParticlesAndLinesComeBackEqualFromAFile) {
    NiRefPtr<NiParticles> spParticles = new NiParticles(MakeParticles(4, 2));
    spParticles->SetName("sparks");
    spParticles->AttachPropertyRef(new NiAlphaProperty);
    NiRefPtr<NiParticles> spLoaded = NiDynamicCast<NiParticles>(RoundTrip(spParticles));
    ASSERT_TRUE(spLoaded);
    // The cast above would also accept a derived class; this check demands NiParticles itself.
    EXPECT_TRUE(NiIsExactKindOf(NiParticles::GetStaticTypeRecord(), spLoaded.operator->()));
    EXPECT_TRUE(spLoaded->IsEqual(spParticles));
    EXPECT_TRUE(spParticles->IsEqual(spLoaded));
    // Two of four particles are active, so an active count reset to the vertex count would show.
    EXPECT_EQ(spLoaded->GetParticlesData()->GetActiveVertexCount(), 2);

    NiRefPtr<NiLines> spLines = new NiLines(MakeLinesData());
    NiRefPtr<NiLines> spLinesLoaded = NiDynamicCast<NiLines>(RoundTrip(spLines));
    ASSERT_TRUE(spLinesLoaded);
    EXPECT_TRUE(spLinesLoaded->IsEqual(spLines));
    // Stops the test before the two lines below read through a null array.
    ASSERT_NE(spLinesLoaded->GetLinesData()->GetFlags(), nullptr);
    EXPECT_EQ(spLinesLoaded->GetLinesData()->GetFlags()[0], 1);
    EXPECT_EQ(spLinesLoaded->GetLinesData()->GetFlags()[1], 0);
}

TEST_F(NiParticlesLinesTest, ClonesShareTheirData) {
    NiRefPtr<NiParticles> spParticles = new NiParticles(MakeParticles(2, 2));
    NiRefPtr<NiLines> spLines = new NiLines(MakeLinesData());
    // The operator calls yield plain pointers, from which references to the base class are made.
    NiRefPtr<NiGeometry> aspSources[2] = {spParticles.operator->(), spLines.operator->()};
    for (NiGeometry* pkSource : aspSources) {
        NiRefPtr<NiGeometry> spClone = NiDynamicCast<NiGeometry>(pkSource->Clone());
        ASSERT_TRUE(spClone);
        EXPECT_EQ(spClone->GetTypeRecord(), pkSource->GetTypeRecord());
        // The pointers are compared, not the contents: a clone refers to the same data object, so
        // changing the data through one is visible through the other.
        EXPECT_EQ(spClone->GetModelData(), pkSource->GetModelData());
        EXPECT_TRUE(spClone->IsEqual(pkSource));
    }
}

// Object 0 is the geometry and object 1 the data it links to. Loading must fail when the class of
// the data does not suit the geometry, even though each object is well formed by itself.
TEST_F(NiParticlesLinesTest, GeometryMustLinkToDataOfItsKind) {
    struct Case {
        const char* m_pcGeometry;
        const char* m_pcData;
        bool m_bLoads;
    };
    const Case akCases[] = {
        {"NiParticles", "NiParticlesData", true},
        {"NiParticles", "NiLinesData", false},
        {"NiParticles", "NiTriShapeData", false},
        {"NiLines", "NiLinesData", true},
        {"NiLines", "NiParticlesData", false},
        {"NiAutoNormalParticles", "NiAutoNormalParticlesData", true},
        {"NiRotatingParticles", "NiRotatingParticlesData", true},
    };
    for (const Case& kCase : akCases) {
        // The order of the names sets the object indices, so the link value 1 written below refers
        // to the data.
        SceneFile kFile(V20, {kCase.m_pcGeometry, kCase.m_pcData});
        kFile.BeginObjectNET(0, "geometry").AVObject({});
        // Model data, no skin instance, no shader.
        kFile.Bytes().U32(1).U32(NULL_LINK).U8(0);
        std::string kData = kCase.m_pcData;
        // Each branch writes bytes that fit the data class named in the case. A refused load is
        // therefore due to the link and not to unreadable data.
        if (kData == "NiTriShapeData") {
            AppendTriShapeData(kFile.Bytes(), V20, ThreeParticles(), {0, 1, 2});
        } else if (kData == "NiLinesData") {
            // Line data is the geometry followed by one flag byte for each of the three vertices.
            AppendGeometryData(kFile.Bytes(), V20, ThreeParticles());
            kFile.Bytes().U8(1).U8(0).U8(0);
        } else {
            ParticleFields kFields;
            // The loader gives data made under this name the rotating layout, so the bytes have to
            // follow it.
            kFields.m_bRotatingLayout = kData == "NiRotatingParticlesData";
            AppendParticleData(kFile.Bytes(), V20, ThreeParticles(), kFields);
        }
        NiObjectStream kStream;
        EXPECT_EQ(kFile.Load(kStream), kCase.m_bLoads)
            << kCase.m_pcGeometry << " with " << kCase.m_pcData << ": " << kStream.GetErrorText();
        // After a refused load there is no geometry to look at.
        if (kCase.m_bLoads) {
            NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(kStream.GetObjectAt(0));
            ASSERT_NE(pkGeometry, nullptr);
            // The old names load as plain particles.
            EXPECT_STREQ(NiGetClassName(pkGeometry),
                         kData == "NiLinesData" ? "NiLines" : "NiParticles");
            ASSERT_NE(pkGeometry->GetModelData(), nullptr);
            EXPECT_EQ(pkGeometry->GetVertexCount(), 3);
        }
    }
}

// The flags stand at the very end of stored line data, so the last three saved bytes must be {1,
// 0, 0}.
TEST_F(NiParticlesLinesTest, LineFlagsAreOneBytePerVertex) {
    NiRefPtr<NiLinesData> spData = MakeLinesData();
    SingleObjectStream kSave(V20);
    const std::vector<std::uint8_t> kBytes = kSave.Save(spData);
    // Without at least three bytes, end() - 3 would point before the start of the vector.
    ASSERT_GE(kBytes.size(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(kBytes.end() - 3, kBytes.end()),
              (std::vector<std::uint8_t>{1, 0, 0}));

    // The flags are always stored: a cut anywhere in them fails the load.
    for (std::size_t uiCut = 1; uiCut <= 3; uiCut++) {
        ByteBuilder kCut;
        kCut.Bytes(kBytes.data(), kBytes.size() - uiCut);
        NiRefPtr<NiLinesData> spCut = new NiLinesData;
        SingleObjectStream kStream(V20);
        EXPECT_FALSE(kStream.Load(spCut, kCut)) << uiCut;
    }

    // Old files carry them after their own geometry layout.
    const std::uint32_t uiOld = NiStreamVersion(4, 2, 2, 0);
    ByteBuilder kOld;
    AppendGeometryData(kOld, uiOld, ThreeParticles());
    // The 7 shows that a flag is kept as the stored byte and not reduced to 0 or 1.
    kOld.U8(0).U8(1).U8(7);
    NiRefPtr<NiLinesData> spOld = new NiLinesData;
    SingleObjectStream kOldStream(uiOld);
    ASSERT_TRUE(kOldStream.Load(spOld, kOld));
    ASSERT_NE(spOld->GetFlags(), nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(spOld->GetFlags(), spOld->GetFlags() + 3),
              (std::vector<std::uint8_t>{0, 1, 7}));
}

TEST_F(NiParticlesLinesTest, LineFlagsTakePartInEquality) {
    NiRefPtr<NiLinesData> spData = MakeLinesData();
    NiRefPtr<NiLinesData> spOther = MakeLinesData();
    EXPECT_TRUE(spData->IsEqual(spOther));
    // Changes the flags from {1, 0, 0} to {1, 0, 1}, a difference in the last vertex, which a
    // comparison that stops early would miss.
    spOther->GetFlags()[2] = 1;
    EXPECT_FALSE(spData->IsEqual(spOther));
    spOther->SetFlags(nullptr);
    // One side now has no flags at all. Both directions are checked because the null is on a
    // different side in each.
    EXPECT_FALSE(spData->IsEqual(spOther));
    EXPECT_FALSE(spOther->IsEqual(spData));
    spData->SetFlags(nullptr);
    // Two objects that both lack flags are equal again.
    EXPECT_TRUE(spData->IsEqual(spOther));
    spData->CalculateNormals();
    // CalculateNormals must not create an array for lines that have none.
    EXPECT_EQ(spData->GetNormals(), nullptr);
}

TEST_F(NiParticlesLinesTest, DebugLinesEndWithTheClassHeaders) {
    NiRefPtr<NiLinesData> spData = MakeLinesData();
    EXPECT_EQ(DebugLinesAfter(spData, "NiLinesData"),
              std::vector<std::string>{"m_pkFlags = " + PointerText(spData->GetFlags())});
    EXPECT_FALSE(DebugLinesAfter(spData, "NiGeometryData").empty());

    struct Case {
        // The owning reference keeps the geometry alive for as long as akCases exists.
        NiRefPtr<NiGeometry> m_spGeometry;
        const char* m_pcHeader;
    };
    const Case akCases[] = {
        {new NiParticles(MakeParticles(1, 1)), "--- NiParticles ---"},
        {new NiLines(MakeLinesData()), "--- NiLines ---"},
        // Particle meshes show the particles' header.
        {new NiParticleMeshes(MakeParticles<NiParticleMeshesData>(1, 1)), "--- NiParticles ---"},
    };
    for (const Case& kCase : akCases) {
        const std::vector<std::string> kLines = DebugLines(kCase.m_spGeometry);
        ASSERT_FALSE(kLines.empty());
        // The header is the last line, so these classes print nothing of their own below it.
        EXPECT_EQ(kLines.back(), kCase.m_pcHeader);
        EXPECT_FALSE(DebugLinesAfter(kCase.m_spGeometry, "NiGeometry").empty());
    }
}

TEST_F(NiParticlesLinesTest, TheLoaderMakesEmptyGeometry) {
    struct Case {
        const char* m_pcName;
        const NiTypeRecord* m_pkClass;
    };
    // The two old particle names must make plain NiParticles, while particle meshes keep a class
    // of their own.
    const Case akCases[] = {
        {"NiParticles", NiParticles::GetStaticTypeRecord()},
        {"NiAutoNormalParticles", NiParticles::GetStaticTypeRecord()},
        {"NiRotatingParticles", NiParticles::GetStaticTypeRecord()},
        {"NiParticleMeshes", NiParticleMeshes::GetStaticTypeRecord()},
        {"NiLines", NiLines::GetStaticTypeRecord()},
        {"NiLinesData", NiLinesData::GetStaticTypeRecord()},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiObject> spObject = NiLoaderRegistry::CreateObjectByName(kCase.m_pcName);
        ASSERT_TRUE(spObject) << kCase.m_pcName;
        // The type record is compared directly, so a derived or base class does not pass.
        EXPECT_EQ(spObject->GetTypeRecord(), kCase.m_pkClass) << kCase.m_pcName;
    }
}

} // namespace
