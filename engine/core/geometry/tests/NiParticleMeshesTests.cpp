/*
 * Checks that particles drawn as meshes keep the particle arrays and the mesh node in step. The
 * data object holds one mesh per particle as children of a container node, with the slot number
 * matching the particle index, and NiParticleMeshes passes updates, properties, effects, culling
 * and purging on to that node. The helpers build particles with meshes named after their index, so
 * a test can read from the names which mesh ended up where. The later tests save and reload such
 * an object, and feed hand-built files to the loader to see that a mesh node leading back to its
 * own data is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiParticleMeshes.h"
#include "engine/core/geometry/NiParticleMeshesData.h"
#include "engine/core/geometry/tests/DrawTestSupport.h"
#include "engine/core/geometry/tests/ParticleTestSupport.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

class NiParticleMeshesTest : public GeometryTest {};

// A small square mesh for one particle.
NiRefPtr<NiTriShape> MakeMesh(const char* pcName) {
    NiRefPtr<NiTriShape> spMesh = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3}));
    spMesh->SetName(pcName);
    return spMesh;
}

// Particle-mesh data of usCount active particles, particle i carrying mesh "m<i>".
NiRefPtr<NiParticleMeshesData> MakeMeshData(std::uint16_t usCount) {
    // The same count serves twice, so no particle starts out inactive.
    NiRefPtr<NiParticleMeshesData> spData = MakeParticles<NiParticleMeshesData>(usCount, usCount);
    for (std::uint16_t us = 0; us < usCount; us++) {
        // The temporary string lives until the end of this statement, so the name has to be used
        // up within it.
        spData->SetMeshAt(us, MakeMesh(("m" + std::to_string(us)).c_str()));
    }
    return spData;
}

// The names of the meshes, "-" for an empty slot.
std::vector<std::string> MeshNames(const NiParticleMeshesData* pkData) {
    std::vector<std::string> kNames;
    const NiNode* pkNode = pkData->GetContainerNode();
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        const NiAVObject* pkMesh = pkNode->GetAt(ui);
        kNames.push_back(pkMesh ? pkMesh->GetName() : "-");
    }
    // Detaching can leave empty slots at the end. They are cut off, so m0, m1, -, -, - reads as
    // m0, m1, while a gap between two meshes stays visible as "-".
    while (!kNames.empty() && kNames.back() == "-") {
        kNames.pop_back();
    }
    return kNames;
}

TEST_F(NiParticleMeshesTest, RemovingAParticleMovesTheLastMeshIntoItsPlace) {
    NiRefPtr<NiParticleMeshesData> spData = MakeMeshData(5);
    // This reference keeps the mesh alive after its removal, so its parent can still be asked for.
    NiRefPtr<NiAVObject> spRemoved = spData->GetMeshAt(2);
    spData->RemoveParticle(2);
    // Slot 2 takes m4 from the end and the order of the others stays; nothing is shifted down.
    EXPECT_EQ(MeshNames(spData), (std::vector<std::string>{"m0", "m1", "m4", "m3"}));
    EXPECT_EQ(spData->GetActiveVertexCount(), 4);
    // Particle i starts at (i, 2i, 3i), so (4, 8, 12) shows that the particle's own values moved
    // together with its mesh.
    EXPECT_EQ(spData->GetVertices()[2], NiPoint3(4, 8, 12));
    EXPECT_EQ(spRemoved->GetParent(), nullptr);
    EXPECT_EQ(spData->GetMeshAt(2)->GetParent(), spData->GetContainerNode());

    // The last one is only detached.
    spData->RemoveParticle(3);
    EXPECT_EQ(MeshNames(spData), (std::vector<std::string>{"m0", "m1", "m4"}));
    EXPECT_EQ(spData->GetActiveVertexCount(), 3);

    // An index that is not active changes nothing.
    spData->RemoveParticle(3);
    EXPECT_EQ(MeshNames(spData), (std::vector<std::string>{"m0", "m1", "m4"}));
}

TEST_F(NiParticleMeshesTest, FewerActiveParticlesDetachTheirMeshes) {
    NiRefPtr<NiParticleMeshesData> spData = MakeMeshData(5);
    spData->SetActiveVertexCount(2);
    EXPECT_EQ(MeshNames(spData), (std::vector<std::string>{"m0", "m1"}));
    EXPECT_EQ(spData->GetActiveVertexCount(), 2);
    // More than there are particles: clamped, and no mesh comes back.
    spData->SetActiveVertexCount(9);
    // 9 is cut to the 5 particles there are. Particles 2 to 4 are active again but have empty
    // slots, so code walking the active particles has to cope with a missing mesh.
    EXPECT_EQ(spData->GetActiveVertexCount(), 5);
    EXPECT_EQ(MeshNames(spData), (std::vector<std::string>{"m0", "m1"}));
}

TEST_F(NiParticleMeshesTest, MeshesArePlacedAtTheirParticles) {
    NiRefPtr<NiParticleMeshesData> spData = MakeMeshData(3);
    // A negative size must not mirror the mesh: the scale is the absolute value of size times
    // radius.
    spData->GetSizes()[1] = -2.0f;
    // An active particle without a mesh; the update has to step over it.
    spData->SetMeshAt(2, nullptr);
    spData->UpdateMeshTransforms();

    NiAVObject* pkMesh = spData->GetMeshAt(1);
    EXPECT_EQ(pkMesh->GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_FLOAT_EQ(pkMesh->GetScale(), 4.0f); // |-2 × 2|
    NiMatrix3 kExpected;
    // Particle 1's rotation is not of unit length, so the expected matrix is made by the same
    // conversion instead of being written out by hand.
    NiQuaternion(1, 0, 0, 1).ToRotation(kExpected);
    EXPECT_EQ(pkMesh->GetRotate(), kExpected);
    EXPECT_FLOAT_EQ(spData->GetMeshAt(0)->GetScale(), 0.5f);

    // Without rotations the rotation is left alone.
    spData->SetRotations(nullptr);
    // Reset first, so that a rotation still being applied would show. The new position checks that
    // the update ran at all.
    pkMesh->SetRotate(NiMatrix3::IDENTITY);
    spData->GetVertices()[1] = NiPoint3(7, 7, 7);
    spData->UpdateMeshTransforms();
    EXPECT_EQ(pkMesh->GetRotate(), NiMatrix3::IDENTITY);
    EXPECT_EQ(pkMesh->GetTranslate(), NiPoint3(7, 7, 7));
}

TEST_F(NiParticleMeshesTest, WorldUpdateCarriesTheMeshNodeAlong) {
    NiRefPtr<NiParticleMeshesData> spData = MakeMeshData(2);
    NiRefPtr<NiParticleMeshes> spMeshes = new NiParticleMeshes(spData);
    // The value before the first update; the call below passes false and has to replace it.
    EXPECT_TRUE(spMeshes->GetLastUpdateControllers());
    spMeshes->SetTranslate(10, 0, 0);
    spMeshes->SetScale(-2.0f);
    spMeshes->Update(3.5f, false);
    EXPECT_FLOAT_EQ(spMeshes->GetLastTime(), 3.5f);
    EXPECT_FALSE(spMeshes->GetLastUpdateControllers());

    NiNode* pkNode = spMeshes->GetContainerNode();
    EXPECT_EQ(pkNode->GetTranslate(), NiPoint3(10, 0, 0));
    // The node receives the scale without its sign.
    EXPECT_FLOAT_EQ(pkNode->GetScale(), 2.0f);
    // Mesh 1 sits at particle 1 (1, 2, 3) in this object's space.
    NiAVObject* pkMesh = spData->GetMeshAt(1);
    // (10, 0, 0) + 2 × (1, 2, 3) = (12, 4, 6).
    EXPECT_EQ(pkMesh->GetWorldTranslate(), NiPoint3(12, 4, 6));
    // The object's scale 2, the particle's size 1.5 and its radius 2 multiply to 6.
    EXPECT_FLOAT_EQ(pkMesh->GetWorldScale(), 2.0f * 1.5f * 2.0f);

    // The selective and the rigid update have to record their time as well, not just the full one.
    spMeshes->UpdateSelected(4.0f);
    EXPECT_FLOAT_EQ(spMeshes->GetLastTime(), 4.0f);
    spMeshes->UpdateRigid(5.0f);
    EXPECT_FLOAT_EQ(spMeshes->GetLastTime(), 5.0f);
}

TEST_F(NiParticleMeshesTest, StatesGoOnToTheMeshes) {
    NiRefPtr<NiParticleMeshesData> spData = MakeMeshData(2);
    NiRefPtr<NiParticleMeshes> spMeshes = new NiParticleMeshes(spData);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spMeshes->AttachPropertyRef(spAlpha);
    spMeshes->UpdateProperties();
    NiGeometry* pkMesh = NiDynamicCast<NiGeometry>(spData->GetMeshAt(1));
    ASSERT_NE(pkMesh->GetPropertyState(), nullptr);
    // The property was attached to the particle object; finding it here shows that it travelled
    // through the container node to the mesh.
    EXPECT_EQ(pkMesh->GetPropertyState()->GetProperty(NiProperty::ALPHA), spAlpha);

    NiRefPtr<TestEffect> spLight = new TestEffect;
    NiRefPtr<NiTextureEffect> spFog = new NiTextureEffect;
    spFog->SetTextureType(NiTextureEffect::FOG_MAP);
    NiRefPtr<NiDynamicEffectState> spState = new NiDynamicEffectState;
    spState->AddEffect(spLight);
    spState->AddEffect(spFog);
    spMeshes->PushEffects(spState);
    ASSERT_NE(pkMesh->GetEffectState(), nullptr);
    EXPECT_EQ(pkMesh->GetEffectState(), spMeshes->GetEffectState());
    // The fog map added above does not reach the state that the particle object and its meshes
    // share.
    EXPECT_EQ(pkMesh->GetEffectState()->GetFogMap(), nullptr);

    // A pending bounds refresh brings the states of meshes added later up to date.
    NiRefPtr<NiZBufferProperty> spZBuffer = new NiZBufferProperty;
    spMeshes->AttachPropertyRef(spZBuffer);
    // Slot 2 lies past the two particles the data was made for and is still accepted.
    spData->SetMeshAt(2, MakeMesh("late"));
    // UpdateProperties is not called after the new property and mesh were added, so the mesh's
    // state has to come from the refresh during Update, which then clears the request.
    spData->SetBoundsRefresh(true);
    spMeshes->Update(0.0f);
    EXPECT_FALSE(spData->GetBoundsRefresh());
    NiGeometry* pkLate = NiDynamicCast<NiGeometry>(spData->GetMeshAt(2));
    ASSERT_NE(pkLate->GetPropertyState(), nullptr);
    EXPECT_EQ(pkLate->GetPropertyState()->GetProperty(NiProperty::ZBUFFER), spZBuffer);
}

TEST_F(NiParticleMeshesTest, SelectiveUpdatesAlwaysMoveTheMeshes) {
    NiRefPtr<NiParticleMeshes> spMeshes = new NiParticleMeshes(MakeMeshData(2));
    // Both start as the opposite of the expected result, so each has to be written by the call.
    bool bSelective = false;
    bool bRigid = true;
    spMeshes->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_FALSE(bRigid);
    EXPECT_TRUE(bSelective);
    NiNode* pkNode = spMeshes->GetContainerNode();
    // Meshes move with their particles, so the node may not count as rigid and its transforms have
    // to be updated even though false was passed for them.
    EXPECT_FALSE(pkNode->GetSelectiveUpdateRigid());
    EXPECT_TRUE(pkNode->GetSelectiveUpdateTransforms());
    EXPECT_TRUE(spMeshes->GetSelectiveUpdateTransforms());
}

TEST_F(NiParticleMeshesTest, CullingAndPurgingReachTheMeshesOnly) {
    NiRefPtr<NiParticleMeshesData> spData = MakeMeshData(2);
    NiRefPtr<NiParticleMeshes> spMeshes = new NiParticleMeshes(spData);
    spMeshes->Update(0.0f);
    NiVisibleArray kVisible;
    NiFrustumPlaneSet kCuller(&kVisible);
    spMeshes->AppendVisible(kCuller);
    // Two entries for two meshes: the particle object does not add itself.
    ASSERT_EQ(kVisible.GetCount(), 2u);
    EXPECT_EQ(kVisible.GetAt(0), spData->GetMeshAt(0));
    EXPECT_EQ(kVisible.GetAt(1), spData->GetMeshAt(1));

    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    spMeshes->PurgeRendererData(&kRenderer);
    const NiGeometry* pkMesh = NiDynamicCast<NiGeometry>(spData->GetMeshAt(1));
    // Purging starts with the particle data itself and then takes the model data of the meshes in
    // slot order.
    EXPECT_EQ(kRenderer.CallsOf("PurgeGeometryData"),
              (std::vector<const void*>{
                  spData, NiDynamicCast<NiGeometry>(spData->GetMeshAt(0))->GetModelData(),
                  pkMesh->GetModelData()}));
}

TEST_F(NiParticleMeshesTest, MeshesComeBackEqualFromAFile) {
    NiRefPtr<NiParticleMeshesData> spData = MakeMeshData(3);
    // Makes the order differ from a freshly built one: m2 moves into slot 0, so the loaded names
    // must read m2, m1.
    spData->RemoveParticle(0);
    NiRefPtr<NiParticleMeshes> spMeshes = new NiParticleMeshes(spData);
    NiRefPtr<NiParticleMeshes> spLoaded = NiDynamicCast<NiParticleMeshes>(RoundTrip(spMeshes));
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spLoaded->IsEqual(spMeshes));
    EXPECT_TRUE(spMeshes->IsEqual(spLoaded));
    NiParticleMeshesData* pkLoaded = spLoaded->GetParticleMeshesData();
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->HasRotatingLayout());
    EXPECT_EQ(MeshNames(pkLoaded), (std::vector<std::string>{"m2", "m1"}));
    // Entry 2 lies past the two active particles, so the full arrays are stored and not just the
    // active part.
    EXPECT_EQ(pkLoaded->GetRotations()[2], NiQuaternion(1, 0, 0, 2));

    // A different mesh node makes the data differ.
    NiRefPtr<NiParticleMeshesData> spOther = MakeMeshData(3);
    // The same removal gives equal contents, so the renaming below is the one difference that the
    // comparison can find.
    spOther->RemoveParticle(0);
    EXPECT_TRUE(spOther->IsEqual(spData));
    spOther->GetMeshAt(1)->SetName("changed");
    EXPECT_FALSE(spOther->IsEqual(spData));
    // With the node missing on one side, the comparison has to say no from either direction.
    spOther->SetContainerNode(nullptr);
    EXPECT_FALSE(spOther->IsEqual(spData));
    EXPECT_FALSE(spData->IsEqual(spOther));

    // The clone shares the data and carries the last update.
    spMeshes->Update(2.0f);
    NiRefPtr<NiParticleMeshes> spClone = NiDynamicCast<NiParticleMeshes>(spMeshes->Clone());
    ASSERT_TRUE(spClone);
    EXPECT_EQ(spClone->GetModelData(), spMeshes->GetModelData());
    EXPECT_FLOAT_EQ(spClone->GetLastTime(), 2.0f);

    EXPECT_FALSE(DebugLinesAfter(spData, "NiParticlesData").empty());
    EXPECT_EQ(DebugLines(spData).back(), "--- NiParticleMeshesData ---");
}

TEST_F(NiParticleMeshesTest, AMeshNodeThatLeadsBackToItsDataIsRefused) {
    const std::uint32_t uiVersion = NiStreamVersion(20, 0, 0, 4);
    struct Case {
        const char* m_pcName;
        // The position of an object in the file's type list, or NULL_LINK for none.
        std::uint32_t m_uiMeshNode;
        bool m_bLoads;
    };
    // The second row closes a loop: root 0 holds meshes 1, these use data 2, and the data names
    // root 0 as its mesh node.
    const Case akCases[] = {
        {"a node of its own", 3, true},
        {"the root holding the particle meshes", 0, false},
        {"no node", NULL_LINK, true},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile(uiVersion,
                        {"NiNode", "NiParticleMeshes", "NiParticleMeshesData", "NiNode"});
        kFile.BeginObjectNET(0, "root").AVObject({}).Node({1});
        kFile.BeginObjectNET(1, "meshes").AVObject({});
        // The first value links to object 2, the particle data.
        kFile.Bytes().U32(2).U32(NULL_LINK).U8(0);
        ParticleFields kFields;
        kFields.m_bRotatingLayout = true;
        kFields.m_usActive = 3;
        AppendParticleData(kFile.Bytes(), uiVersion, ThreeParticles(), kFields);
        // The link to the mesh node comes right after the particle data, so it has to be written
        // before the next object begins.
        kFile.Bytes().U32(kCase.m_uiMeshNode);
        kFile.BeginObjectNET(3, "mesh node").AVObject({}).Node({});
        NiObjectStream kStream;
        EXPECT_EQ(kFile.Load(kStream), kCase.m_bLoads) << kCase.m_pcName;
        if (kCase.m_bLoads) {
            NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
            ASSERT_NE(pkRoot, nullptr);
            NiParticleMeshes* pkMeshes = NiDynamicCast<NiParticleMeshes>(pkRoot->GetAt(0));
            ASSERT_NE(pkMeshes, nullptr);
            EXPECT_EQ(pkMeshes->GetContainerNode() != nullptr, kCase.m_uiMeshNode != NULL_LINK);
            // An update walks down through the mesh node, so it would not end in a scene with a
            // loop. It also has to work when there is no mesh node.
            pkRoot->Update(1.0f);
        }
    }

    // Plain particles may hold particle-mesh data too: a mesh node holding them closes a loop.
    SceneFile kFile(uiVersion, {"NiNode", "NiParticleMeshesData", "NiNode", "NiParticles"});
    kFile.BeginObjectNET(0, "root").AVObject({}).Node({2});
    ParticleFields kFields;
    kFields.m_bRotatingLayout = true;
    AppendParticleData(kFile.Bytes(), uiVersion, ThreeParticles(), kFields);
    kFile.Bytes().U32(2);
    kFile.BeginObjectNET(2, "mesh node").AVObject({}).Node({3});
    kFile.BeginObjectNET(3, "particles").AVObject({});
    // Closes the loop: the particles use object 1 as their model data.
    kFile.Bytes().U32(1).U32(NULL_LINK).U8(0);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
}

} // namespace
