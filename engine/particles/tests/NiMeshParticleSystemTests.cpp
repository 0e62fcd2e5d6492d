/*
 * Tests particle systems whose particles are shown by whole objects: the instance of slot n is
 * child n of a container node that the particle data holds. They follow an instance from its
 * master mesh or a pool, through placing, tinting, drawing and measuring, to cloning, saving and
 * loading. Systems are built with the helpers below and mostly driven by hand. The order of calls
 * matters: AddParticle gives a pending slot, InitializeNewParticle gives it an instance, and
 * ResolveAddedParticles, which UpdateSystem runs first, makes it live. Tables of cases carry
 * labels that are printed when a check fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/tests/ParticleTestSupport.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysMeshEmitter.h"
#include "engine/particles/NiPSysMeshUpdateModifier.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "engine/particles/tests/PSysMeshTestSupport.h"
#include "engine/particles/tests/PSysSceneObjectSupport.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using MeshPSysTest = MeshParticleTest;

// The older form of the mesh data record, which holds the container link and no pool fields.
constexpr std::uint32_t V10_1_0_0 = NiStreamVersion(10, 1, 0, 0);
// The newer form, in which the default pool size, the fill flag and the pool capacities stand
// before the container link.
constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// FillContainer
//   Children 0 to usCount - 1 named after their slots, and each slot's position x its slot, so
//   that a test can see which instance stands with which particle.
void FillContainer(NiMeshPSysData& kData, std::uint16_t usCount) {
    // The count may exceed the live count, as one test needs, but not the capacity, since the
    // vertex array is written for each slot.
    for (std::uint16_t us = 0; us < usCount; us++) {
        kData.GetParticleMeshes()->SetAt(us, NamedNode(std::to_string(us).c_str()));
        kData.GetVertices()[us] = NiPoint3(us, 0.0f, 0.0f);
    }
}

// ChildNames
//   The names of the container's first uiCount slots, "-" for an empty slot.
std::vector<std::string> ChildNames(const NiNode& kContainer, std::uint32_t uiCount) {
    std::vector<std::string> kNames;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // Asks by slot and not by attached child, so holes show up in the result at their own
        // index.
        const NiAVObject* pkChild = kContainer.GetAt(ui);
        kNames.push_back(pkChild ? NameOf(pkChild) : "-");
    }
    return kNames;
}

// MakeMeshSystem
//   A mesh particle system over MakeMeshData's data.
NiRefPtr<NiMeshParticleSystem> MakeMeshSystem(std::uint16_t usCapacity, std::uint16_t usActive,
                                              const DataArrays& kArrays = {}) {
    return new NiMeshParticleSystem(MakeMeshData(usCapacity, usActive, kArrays));
}

// MeshUpdate
//   A named mesh update modifier with the given masters.
NiRefPtr<NiPSysMeshUpdateModifier> MeshUpdate(const std::vector<NiAVObject*>& kMasters) {
    NiRefPtr<NiPSysMeshUpdateModifier> spModifier = new NiPSysMeshUpdateModifier;
    // The name is what lets GetModifierByName find the modifier again in a cloned or loaded
    // system.
    spModifier->SetName("meshes");
    for (NiAVObject* pkMaster : kMasters) {
        // A null master is passed on as well and keeps its place in the list; the tests of loading
        // and of equality count on that.
        spModifier->AddMeshParticle(pkMaster);
    }
    return spModifier;
}

// A modifier that makes one particle at its first update, as an emitter does.
class BirthModifier : public NiPSysModifier {
    NiDeclareTypeRecord(BirthModifier, NiPSysModifier);

public:
    void Update(float /*fTime*/, NiPSysData* pkData) override {
        // The system pointer is set by AddModifier; without it nothing could hand the new particle
        // to the other modifiers.
        if (m_bDone || !m_pkSystem) {
            return;
        }
        m_bDone = true;
        // The slot is pending for the rest of this step, because UpdateSystem resolved the added
        // particles before the modifiers ran.
        const std::uint16_t usSlot = pkData->AddParticle();
        pkData->GetVertices()[usSlot] = NiPoint3(1, 2, 3);
        // A default record has generation 0, so the mesh update modifier takes its first master.
        // Position and record are written before InitializeNewParticle, since the modifiers called
        // there may read them.
        pkData->GetParticleInfo()[usSlot] = NiParticleInfo();
        m_pkSystem->InitializeNewParticle(usSlot);
    }

private:
    // One particle for the modifier's whole life: a reset of the system does not clear this flag.
    bool m_bDone = false;
};

// ---- instances and pools ----

TEST_F(MeshPSysTest, RemovingAParticleKeepsEveryInstanceWithItsSlotAndPoolsTheRemovedOne) {
    // The last live particle moves into the gap. Of 5 live, removing slot 2 moves slot 4 there, so
    // the children read 0, 1, 4, 3 and slot 4 is empty. The container has to make the same move as
    // the particle arrays, or an instance would be drawn at another particle's place.
    struct Case {
        const char* m_pcLabel;
        std::uint16_t m_usSlot;
        int m_iPoolCapacity; // -1: generation 1 has no pool
        bool m_bPoolFull;
        std::vector<std::string> m_kChildren;
        std::uint32_t m_uiPooled;
        const char* m_pcPoolTop;
    };
    // In the second row the pool of capacity 1 already holds the spare one, so the instance of
    // slot 2 is let go and the spare stays on top. The last row names slot 5, which is within the
    // capacity of 8 but past the 5 live ones, so nothing may change.
    const Case akCases[] = {
        {"slot 2 of 5, room in the pool", 2, 2, false, {"0", "1", "4", "3", "-"}, 1, "2"},
        {"slot 2 of 5, a full pool drops it", 2, 1, true, {"0", "1", "4", "3", "-"}, 1, "spare"},
        {"slot 2 of 5, no pool for the generation", 2, -1, false, {"0", "1", "4", "3", "-"}, 0, ""},
        {"the last live slot", 4, 2, false, {"0", "1", "2", "3", "-"}, 1, "4"},
        {"a slot that is not live", 5, 2, false, {"0", "1", "2", "3", "4"}, 0, ""},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiMeshPSysData> spData = MakeMeshData(8, 5);
        FillContainer(*spData, 5);
        // Generation 1 and not 0, so that an instance returned to the wrong pool would show in the
        // check that pool 0 is empty.
        spData->GetParticleInfo()[kCase.m_usSlot].m_usGeneration = 1;
        // The default size has to be set before the pool count, because a pool takes its capacity
        // when it is made. For -1 only pool 0 is made, which leaves generation 1 without one.
        spData->SetDefaultPoolSize(
            kCase.m_iPoolCapacity < 0 ? 0u : static_cast<std::uint32_t>(kCase.m_iPoolCapacity));
        spData->SetGenerationPoolCount(kCase.m_iPoolCapacity < 0 ? 1 : 2);
        if (kCase.m_bPoolFull) {
            spData->ReturnToPool(1, NamedNode("spare"));
        }

        spData->RemoveParticle(kCase.m_usSlot);
        EXPECT_EQ(ChildNames(*spData->GetParticleMeshes(), 5), kCase.m_kChildren)
            << kCase.m_pcLabel;
        // Position x still tells the particle's first slot. After slot 2 of 5 is removed, slot 2
        // must hold both the instance named 4 and x = 4.
        for (std::uint16_t us = 0; us < spData->GetActiveVertexCount(); us++) {
            EXPECT_EQ(NameOf(spData->GetParticleMeshes()->GetAt(us)),
                      std::to_string(static_cast<int>(spData->GetVertices()[us].x)))
                << kCase.m_pcLabel << ": instance and particle of slot " << us;
        }
        EXPECT_EQ(spData->GetPoolSize(1), kCase.m_uiPooled) << kCase.m_pcLabel;
        EXPECT_EQ(spData->GetPoolSize(0), 0u) << kCase.m_pcLabel;
        if (kCase.m_uiPooled) {
            // Taking an instance changes the pool, so this comes after the checks of its size.
            EXPECT_EQ(NameOf(spData->TakeFromPool(1)), kCase.m_pcPoolTop) << kCase.m_pcLabel;
        }
    }
}

// The generation is held to the last master for the clone as well as for the pool: generation 3
// with two masters uses index 1. A pooled instance is preferred, which saves making a clone.
TEST_F(MeshPSysTest, ANewParticleTakesItsGenerationsPooledInstanceElseAClone) {
    struct Case {
        const char* m_pcLabel;
        std::uint16_t m_usGeneration;
        bool m_bPooled;
        const char* m_pcInstance;
    };
    const Case akCases[] = {
        {"generation 0 clones master 0", 0, false, "A"},
        {"generation 1 clones master 1", 1, false, "B"},
        {"generation 3 with two masters clones master 1", 3, false, "B"},
        {"a pooled instance comes first", 1, true, "pooled"},
        {"generation 3 takes from the pool of master 1", 3, true, "pooled"},
    };
    for (const Case& kCase : akCases) {
        std::vector<std::string> kLog;
        NiRefPtr<NiNode> spA = NamedNode("A");
        NiRefPtr<NiNode> spB = NamedNode("B");
        for (NiNode* pkMaster : {static_cast<NiNode*>(spA), static_cast<NiNode*>(spB)}) {
            pkMaster->AttachChild(MakeSquareMesh("mesh"));
            NiRefPtr<LogController> spController = new LogController("master", &kLog);
            spController->SetTarget(pkMaster);
            // Stopped on the master, so that an active controller on the instance shows that
            // making the instance started its animation.
            spController->SetActive(false);
        }
        NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(4, 0);
        NiAlphaProperty* pkAlpha = new NiAlphaProperty;
        spSystem->AttachPropertyRef(pkAlpha);
        // Done before the particle exists. The new instance must then receive the system's
        // property state when it is made, without another call of this kind.
        spSystem->UpdateProperties();
        NiMeshPSysData* pkData = spSystem->GetMeshData();
        pkData->SetDefaultPoolSize(2);
        pkData->SetGenerationPoolCount(2);
        if (kCase.m_bPooled) {
            NiRefPtr<NiNode> spPooled = NamedNode("pooled");
            spPooled->AttachChild(MakeSquareMesh("mesh"));
            // Both pooled cases use pool 1, since generation 3 leads there too. The child mesh is
            // needed for the property check at the end.
            pkData->ReturnToPool(1, spPooled);
        }
        spSystem->AddModifier(MeshUpdate({spA, spB}));

        const std::uint16_t usSlot = pkData->AddParticle();
        // Has to be written before InitializeNewParticle, which chooses the master and the pool by
        // it.
        pkData->GetParticleInfo()[usSlot].m_usGeneration = kCase.m_usGeneration;
        spSystem->InitializeNewParticle(usSlot);

        NiNode* pkInstance = NiDynamicCast<NiNode>(pkData->GetParticleMeshes()->GetAt(usSlot));
        ASSERT_NE(pkInstance, nullptr) << kCase.m_pcLabel;
        EXPECT_EQ(NameOf(pkInstance), kCase.m_pcInstance) << kCase.m_pcLabel;
        EXPECT_NE(pkInstance, static_cast<NiNode*>(spA)) << kCase.m_pcLabel;
        EXPECT_NE(pkInstance, static_cast<NiNode*>(spB)) << kCase.m_pcLabel;
        // Hidden whether it was cloned or pooled: the particle is still pending, and
        // ResolveAddedParticles is what shows it.
        EXPECT_TRUE(pkInstance->GetAppCulled()) << kCase.m_pcLabel;
        // Empty in all cases, either because the pooled instance was taken out or because none was
        // put in.
        EXPECT_EQ(pkData->GetPoolSize(1), 0u) << kCase.m_pcLabel;
        if (!kCase.m_bPooled) {
            // A clone of a master whose animation was stopped plays from 0.
            ASSERT_NE(pkInstance->GetControllers(), nullptr) << kCase.m_pcLabel;
            EXPECT_TRUE(pkInstance->GetControllers()->GetActive()) << kCase.m_pcLabel;
        }
        // The instance renders with the system's properties.
        NiGeometry* pkMesh = NiDynamicCast<NiGeometry>(pkInstance->GetAt(0));
        ASSERT_NE(pkMesh, nullptr) << kCase.m_pcLabel;
        ASSERT_NE(pkMesh->GetPropertyState(), nullptr) << kCase.m_pcLabel;
        EXPECT_EQ(pkMesh->GetPropertyState()->GetAlpha(), pkAlpha) << kCase.m_pcLabel;
    }
}

// A modifier without masters has nothing to clone, so the slot stays null. The steps that follow
// have to cope with the hole while the particle itself lives and dies as usual.
TEST_F(MeshPSysTest, WithoutMasterMeshesANewParticleGetsNoInstance) {
    NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(4, 0);
    spSystem->AddModifier(MeshUpdate({}));
    NiMeshPSysData* pkData = spSystem->GetMeshData();
    const std::uint16_t usSlot = pkData->AddParticle();
    spSystem->InitializeNewParticle(usSlot);
    EXPECT_EQ(pkData->GetParticleMeshes()->GetAt(usSlot), nullptr);
    // The update and the removal pass over the empty slot.
    pkData->ResolveAddedParticles();
    // The particle is live by now, so the walk over the live slots does meet the empty one.
    spSystem->UpdateSystem(0.0f);
    pkData->RemoveParticle(usSlot);
    EXPECT_EQ(pkData->GetActiveVertexCount(), 0u);
}

TEST_F(MeshPSysTest, AMasterHoldingTheSystemOrItsContainerMakesNoInstance) {
    // A file may make a master of a node above the system, or of the particles' container:
    // every clone would then copy all particles made before it.
    for (const bool bContainer : {false, true}) {
        NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(4, 0);
        NiMeshPSysData* pkData = spSystem->GetMeshData();
        NiRefPtr<NiNode> spMaster = NamedNode("master");
        if (bContainer) {
            spMaster->AttachChild(pkData->GetParticleMeshes());
        } else {
            spMaster->AttachChild(spSystem);
        }
        spSystem->AddModifier(MeshUpdate({spMaster}));
        // One birth would not show the growth: each clone would contain the instances made before
        // it, so the amount copied would rise from particle to particle.
        for (int i = 0; i < 3; i++) {
            const std::uint16_t usSlot = pkData->AddParticle();
            spSystem->InitializeNewParticle(usSlot);
            EXPECT_EQ(pkData->GetParticleMeshes()->GetAt(usSlot), nullptr)
                << (bContainer ? "the container" : "the system") << " under the master";
        }
        // The master still has just the child attached above, so the attempts left nothing behind
        // in it.
        EXPECT_EQ(spMaster->GetChildCount(), 1u);
        // The master holds the system that holds the master: the loop is cut.
        spMaster->DetachChildAt(0);
    }
}

// The first step makes slot 0 after the pending particles were resolved, so it ends with 0 live
// and 1 added. The second step resolves the particle before its modifiers run, and so both shows
// the instance and places it.
TEST_F(MeshPSysTest, APendingParticlesInstanceStaysHiddenUntilTheNextUpdateResolvesIt) {
    NiRefPtr<NiNode> spMaster = NamedNode("A");
    NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(4, 0);
    spSystem->AddModifier(new BirthModifier);
    spSystem->AddModifier(MeshUpdate({spMaster}));
    NiMeshPSysData* pkData = spSystem->GetMeshData();

    spSystem->UpdateSystem(0.0f);
    EXPECT_EQ(pkData->GetActiveVertexCount(), 0u);
    EXPECT_EQ(pkData->GetNumAddedParticles(), 1u);
    // Kept across the second update on purpose: the same instance has to be shown and moved, not
    // replaced by another.
    NiAVObject* pkInstance = pkData->GetParticleMeshes()->GetAt(0);
    ASSERT_NE(pkInstance, nullptr);
    EXPECT_TRUE(pkInstance->GetAppCulled());
    // The update did not reach the pending particle's instance.
    EXPECT_EQ(pkInstance->GetTranslate(), NiPoint3::ZERO);

    spSystem->UpdateSystem(0.5f);
    EXPECT_EQ(pkData->GetActiveVertexCount(), 1u);
    EXPECT_FALSE(pkInstance->GetAppCulled());
    EXPECT_EQ(pkInstance->GetTranslate(), NiPoint3(1, 2, 3));
}

TEST_F(MeshPSysTest, TheDataReleasesInstancesPastANewLiveCountAndShowsPendingOnes) {
    NiRefPtr<NiMeshPSysData> spData = MakeMeshData(6, 4);
    // Six children for four live particles: slots 4 and 5 lie outside the live range from the
    // start. Lowering the count to 2 must empty slots 2 and 3 alone.
    FillContainer(*spData, 6);
    spData->SetDefaultPoolSize(4);
    spData->SetGenerationPoolCount(1);
    spData->SetActiveVertexCount(2);
    EXPECT_EQ(ChildNames(*spData->GetParticleMeshes(), 6),
              (std::vector<std::string>{"0", "1", "-", "-", "4", "5"}));
    // Released, not pooled.
    EXPECT_EQ(spData->GetPoolSize(0), 0u);

    // Hides all that is left, so an instance found visible later can only have been shown by
    // ResolveAddedParticles.
    for (std::uint16_t us = 0; us < 6; us++) {
        if (NiAVObject* pkChild = spData->GetParticleMeshes()->GetAt(us)) {
            pkChild->SetAppCulled(true);
        }
    }
    // New slots follow the 2 live ones, first 2 and then 3, because pending particles count when
    // the next slot is chosen.
    EXPECT_EQ(spData->AddParticle(), 2u);
    EXPECT_EQ(spData->AddParticle(), 3u);
    // Only slot 2 gets an instance. Slot 3 is pending without one and has to be passed over when
    // the pending ones are shown.
    spData->GetParticleMeshes()->SetAt(2, NamedNode("new 2"));
    spData->GetParticleMeshes()->GetAt(2)->SetAppCulled(true);
    spData->ResolveAddedParticles();
    EXPECT_FALSE(spData->GetParticleMeshes()->GetAt(2)->GetAppCulled());
    // Only the pending slots are shown.
    EXPECT_TRUE(spData->GetParticleMeshes()->GetAt(0)->GetAppCulled());
    EXPECT_TRUE(spData->GetParticleMeshes()->GetAt(4)->GetAppCulled());
}

TEST_F(MeshPSysTest, PoolsHoldUpToTheirCapacityAndGiveBackTheirLastInstance) {
    NiRefPtr<NiMeshPSysData> spData = MakeMeshData(8, 0);
    // Pools 0 to 2 are made with capacity 2. Raising the default to 5 afterwards reaches pool 3
    // alone, which is made later; existing pools keep their capacity.
    spData->SetDefaultPoolSize(2);
    spData->SetGenerationPoolCount(3);
    spData->SetDefaultPoolSize(5);
    spData->SetGenerationPoolCount(4);
    EXPECT_EQ(spData->GetGenerationPoolCount(), 4u);
    EXPECT_EQ(spData->GetPoolCapacity(0), 2u);
    EXPECT_EQ(spData->GetPoolCapacity(2), 2u);
    EXPECT_EQ(spData->GetPoolCapacity(3), 5u);
    // Lowering the count removes the pools at the end; pool 0 stays and serves the checks below.
    spData->SetGenerationPoolCount(1);
    EXPECT_EQ(spData->GetGenerationPoolCount(), 1u);
    EXPECT_FALSE(spData->HasPool(1));

    // A null instance must not take up a place, or TakeFromPool could later give back null from a
    // pool that is not empty.
    spData->ReturnToPool(0, nullptr);
    EXPECT_EQ(spData->GetPoolSize(0), 0u);
    spData->ReturnToPool(0, NamedNode("a"));
    spData->ReturnToPool(0, NamedNode("b"));
    // The pool holds 2 by now, so this third one is let go. The next line names a pool that does
    // not exist, which has to be just as harmless.
    spData->ReturnToPool(0, NamedNode("c"));
    spData->ReturnToPool(7, NamedNode("no pool"));
    EXPECT_EQ(spData->GetPoolSize(0), 2u);
    // Last in, first out: b was returned after a. An empty pool and a missing pool both give null,
    // which tells the caller to make a clone.
    EXPECT_EQ(NameOf(spData->TakeFromPool(0)), "b");
    EXPECT_EQ(NameOf(spData->TakeFromPool(0)), "a");
    EXPECT_EQ(spData->TakeFromPool(0), nullptr);
    EXPECT_EQ(spData->TakeFromPool(7), nullptr);

    NiRefPtr<NiNode> spMaster = NamedNode("master");
    // Occupies one of the two places before the filling. Both instances taken out below are clones
    // of the master, so FillPool replaces what was there instead of topping it up.
    spData->ReturnToPool(0, NamedNode("old"));
    spData->FillPool(0, spMaster);
    // Neither a null master nor a missing pool may change anything: pool 0 still holds its two
    // clones afterwards.
    spData->FillPool(0, nullptr);
    spData->FillPool(9, spMaster);
    ASSERT_EQ(spData->GetPoolSize(0), 2u);
    NiRefPtr<NiAVObject> spFirst = spData->TakeFromPool(0);
    NiRefPtr<NiAVObject> spSecond = spData->TakeFromPool(0);
    EXPECT_EQ(NameOf(spFirst), "master");
    EXPECT_EQ(NameOf(spSecond), "master");
    // Two particles will use these at the same time, so the pool must hold separate clones, and
    // not the master itself.
    EXPECT_NE(spFirst, spSecond);
    EXPECT_NE(static_cast<NiAVObject*>(spFirst), static_cast<NiNode*>(spMaster));
}

// ---- the mesh update ----

TEST_F(MeshPSysTest, TheUpdatePlacesTurnsScalesAndTintsEachInstanceAndPlaysItAtTheParticlesAge) {
    std::vector<std::string> kLog;
    NiRefPtr<NiNode> spParent = new NiNode;
    // A quarter turn on the parent makes its share in the instance's rotation visible; the
    // particle adds its own 0.5 about the z axis.
    spParent->SetRotate(ZRotation(NI_HALF_PI));
    DataArrays kArrays;
    kArrays.m_bRotations = true;
    NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(2, 2, kArrays);
    spParent->AttachChild(spSystem);
    spParent->Update(0.0f);
    NiMeshPSysData* pkData = spSystem->GetMeshData();
    NiRefPtr<NiPSysMeshUpdateModifier> spModifier = MeshUpdate({});
    spSystem->AddModifier(spModifier);

    pkData->GetVertices()[0] = NiPoint3(1, 2, 3);
    pkData->GetRotationAngles()[0] = 0.5f;
    pkData->GetRotationAxes()[0] = NiPoint3(0, 0, 1);
    pkData->GetSizes()[0] = 2.0f;
    // Size 2 times radius -1.5 gives -3, and the scale has to come out as 3, so the sign must be
    // dropped.
    pkData->GetRadii()[0] = -1.5f;
    pkData->GetColors()[0] = NiColorRGBA(0.25f, 0.5f, 0.75f, 0.5f);
    pkData->GetParticleInfo()[0].m_fAge = 0.75f;

    // The instance: a node with a material of its own, then a node, then a mesh.
    NiRefPtr<NiNode> spInstance = NamedNode("top");
    NiMaterialProperty* pkTopMaterial = new NiMaterialProperty;
    // A second material above the mesh: the tint belongs to the end of the chain of first
    // children, so this one must keep its revision.
    spInstance->AttachPropertyRef(pkTopMaterial);
    NiRefPtr<NiNode> spMiddle = NamedNode("middle");
    NiRefPtr<NiTriShape> spMesh = MakeSquareMesh("mesh");
    spMiddle->AttachChild(spMesh);
    spInstance->AttachChild(spMiddle);
    NiRefPtr<LogController> spController = new LogController("instance", &kLog);
    spController->SetTarget(spInstance);
    pkData->GetParticleMeshes()->SetAt(0, spInstance);
    NiMaterialProperty* pkMaterial =
        NiDynamicCast<NiMaterialProperty>(spMesh->GetProperty(NiProperty::MATERIAL));
    // Read just before the update, so the difference counts the changes of that one call.
    const std::uint32_t uiRevision = pkMaterial->GetRevisionID();
    const std::uint32_t uiTopRevision = pkTopMaterial->GetRevisionID();

    // Called directly with time 1.0 while the particle's age is 0.75. The instance's controller
    // must be run at 0.75, which shows that the animation follows the age and not the system's
    // time.
    spModifier->Update(1.0f, pkData);

    EXPECT_EQ(spInstance->GetTranslate(), NiPoint3(1, 2, 3));
    NiMatrix3 kOwn;
    kOwn.MakeRotation(0.5f, NiPoint3(0, 0, 1));
    // The order of the product matters: the particle's own turn is applied first, then the
    // parent's world rotation.
    EXPECT_EQ(spInstance->GetRotate(), spParent->GetWorldRotate() * kOwn);
    EXPECT_EQ(spInstance->GetScale(), 3.0f);
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(pkMaterial->GetAlpha(), 0.5f);
    // One update sets emittance and alpha, and the revision moves by 2. A renderer that compares
    // revisions can thus tell that the material has changed.
    EXPECT_EQ(pkMaterial->GetRevisionID(), uiRevision + 2);
    EXPECT_EQ(pkTopMaterial->GetRevisionID(), uiTopRevision);
    EXPECT_EQ(spController->m_kTimes, std::vector<float>{0.75f});
    // Slot 1 has no instance and is passed over.
    EXPECT_EQ(pkData->GetParticleMeshes()->GetAt(1), nullptr);
}

TEST_F(MeshPSysTest, AnInstanceIsScaledBySizeTimesRadiusAMissingOneCountingAsOne) {
    struct Case {
        const char* m_pcLabel;
        bool m_bSizes;
        bool m_bRadii;
        float m_fScale;
    };
    const Case akCases[] = {
        {"size 2 times radius -1.5, absolute", true, true, 3.0f},
        {"no sizes", false, true, 1.5f},
        {"no radii", true, false, 2.0f},
        {"neither", false, false, 1.0f},
    };
    for (const Case& kCase : akCases) {
        DataArrays kArrays;
        kArrays.m_bSizes = kCase.m_bSizes;
        kArrays.m_bRadii = kCase.m_bRadii;
        NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(1, 1, kArrays);
        NiMeshPSysData* pkData = spSystem->GetMeshData();
        // The arrays exist only if the case asks for them, so they are written under the same
        // condition. A missing array has to count as 1: radius alone gives 1.5, size alone gives
        // 2.
        if (kCase.m_bSizes) {
            pkData->GetSizes()[0] = 2.0f;
        }
        if (kCase.m_bRadii) {
            pkData->GetRadii()[0] = -1.5f;
        }
        NiRefPtr<NiPSysMeshUpdateModifier> spModifier = MeshUpdate({});
        spSystem->AddModifier(spModifier);
        pkData->GetParticleMeshes()->SetAt(0, NamedNode("i"));
        spModifier->Update(0.0f, pkData);
        EXPECT_EQ(pkData->GetParticleMeshes()->GetAt(0)->GetScale(), kCase.m_fScale)
            << kCase.m_pcLabel;
        // No rotation arrays and no parent: the instance is unturned.
        EXPECT_EQ(pkData->GetParticleMeshes()->GetAt(0)->GetRotate(), NiMatrix3::IDENTITY)
            << kCase.m_pcLabel;
    }
}

TEST_F(MeshPSysTest, TheTintFollowsFirstChildrenAndStopsWhereAFirstChildIsMissing) {
    struct Case {
        const char* m_pcLabel;
        bool m_bFirstSlotEmpty;
        bool m_bColors;
        bool m_bTopTinted;
        bool m_bMeshTinted;
    };
    const Case akCases[] = {
        {"down to the mesh", false, true, false, true},
        {"an empty first slot keeps the node's own material", true, true, true, false},
        {"no colours: nothing is tinted", false, false, false, false},
    };
    for (const Case& kCase : akCases) {
        DataArrays kArrays;
        kArrays.m_bColors = kCase.m_bColors;
        NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(1, 1, kArrays);
        NiMeshPSysData* pkData = spSystem->GetMeshData();
        if (kCase.m_bColors) {
            // The alpha of 0.75 serves as the mark: a material with that alpha afterwards was
            // tinted, one with another value was not.
            pkData->GetColors()[0] = NiColorRGBA(0.5f, 0.25f, 0.125f, 0.75f);
        }
        NiRefPtr<NiNode> spInstance = NamedNode("top");
        NiMaterialProperty* pkTop = new NiMaterialProperty;
        spInstance->AttachPropertyRef(pkTop);
        NiRefPtr<NiTriShape> spMesh = MakeSquareMesh("mesh");
        // With the mesh in slot 1, slot 0 is empty. The walk then ends at the top node and tints
        // that node's material; the mesh keeps its own, although it is attached.
        spInstance->SetAt(kCase.m_bFirstSlotEmpty ? 1 : 0, spMesh);
        pkData->GetParticleMeshes()->SetAt(0, spInstance);
        NiMaterialProperty* pkMesh =
            NiDynamicCast<NiMaterialProperty>(spMesh->GetProperty(NiProperty::MATERIAL));
        NiRefPtr<NiPSysMeshUpdateModifier> spModifier = MeshUpdate({});
        spSystem->AddModifier(spModifier);
        spModifier->Update(0.0f, pkData);
        EXPECT_EQ(pkTop->GetAlpha() == 0.75f, kCase.m_bTopTinted) << kCase.m_pcLabel;
        EXPECT_EQ(pkMesh->GetAlpha() == 0.75f, kCase.m_bMeshTinted) << kCase.m_pcLabel;
        if (kCase.m_bMeshTinted) {
            EXPECT_EQ(pkMesh->GetEmittance(), NiColor(0.5f, 0.25f, 0.125f)) << kCase.m_pcLabel;
        }
    }
}

// ---- the system in the scene graph ----

TEST_F(MeshPSysTest, TheUpdateControllerIsHeldBackUntilTheOthersAndTheWorldTransformHaveRun) {
    std::vector<std::string> kLog;
    NiRefPtr<NiNode> spParent = new NiNode;
    spParent->SetTranslate(4, 0, 0);
    NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(4, 0);
    // In local space the system's world translation follows its parent, so the logged value tells
    // whether the transform was current when the step ran. In world space it would read zero each
    // time.
    spSystem->SetWorldSpace(false);
    spParent->AttachChild(spSystem);
    NiRefPtr<StepLogModifier> spSteps = new StepLogModifier(&kLog);
    spSystem->AddModifier(spSteps);
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    spSystem->AttachPropertyRef(pkMaterial);
    NiRefPtr<LogController> spPropertyController = new LogController("property", &kLog);
    spPropertyController->SetTarget(pkMaterial);

    // The chain becomes plain, first update, last update: each update controller goes to the
    // end. Only the last of them runs; the first, at twice the time, never does.
    NiRefPtr<NiPSysUpdateCtlr> spFirst = new NiPSysUpdateCtlr;
    // At double frequency this controller would run a step at time 2 during the update at time 1,
    // so a wrongly chosen controller shows up in the log.
    spFirst->SetFrequency(2.0f);
    spFirst->SetTarget(spSystem);
    NiRefPtr<LogController> spPlain = new LogController("plain", &kLog);
    spPlain->SetTarget(spSystem);
    NiRefPtr<NiPSysUpdateCtlr> spLast = new NiPSysUpdateCtlr;
    spLast->SetTarget(spSystem);
    // The plain controller was attached second and yet comes first, because each new update
    // controller goes behind the others while the plain one goes ahead of them.
    ASSERT_EQ(spSystem->GetControllers(), static_cast<NiTimeController*>(spPlain));
    ASSERT_EQ(spPlain->GetNext(), static_cast<NiTimeController*>(spFirst));

    spParent->Update(1.0f);
    // Property controllers run first, then the plain one, and the simulation step last. Modifiers
    // can therefore rely on values that the other controllers have set for this time.
    EXPECT_EQ(kLog, (std::vector<std::string>{"property", "plain", "step 1.000000"}));
    EXPECT_EQ(spSteps->m_kWorldTranslates, std::vector<NiPoint3>{NiPoint3(4, 0, 0)});
    EXPECT_EQ(spSystem->GetLastUpdateTime(), 1.0f);
    EXPECT_EQ(spSystem->GetLastDownwardTime(), 1.0f);
    EXPECT_TRUE(spSystem->GetLastDownwardUpdatedControllers());

    // The world transform is current before the simulation step, even after a move.
    spParent->SetTranslate(9, 0, 0);
    spParent->Update(2.0f);
    EXPECT_EQ(kLog.back(), "step 2.000000");
    EXPECT_EQ(spSteps->m_kWorldTranslates.back(), NiPoint3(9, 0, 0));

    // Without controllers only the world data follows the parent.
    kLog.clear();
    spParent->SetTranslate(1, 0, 0);
    // The next call starts at the system and not at its parent, so the parent's world transform
    // has to be refreshed by hand first.
    spParent->UpdateWorldData();
    spSystem->UpdateDownward(3.0f, false);
    EXPECT_TRUE(kLog.empty());
    EXPECT_EQ(spSystem->GetWorldTranslate(), NiPoint3(1, 0, 0));
    EXPECT_EQ(spSystem->GetLastDownwardTime(), 3.0f);
    EXPECT_FALSE(spSystem->GetLastDownwardUpdatedControllers());

    // A selective pass records its time in the same field as the downward pass does.
    spSystem->UpdateSelected(4.0f);
    EXPECT_EQ(spSystem->GetLastDownwardTime(), 4.0f);
}

TEST_F(MeshPSysTest, TheContainerTakesTheSystemsWorldTransformOrTheIdentityInWorldSpace) {
    for (const bool bWorldSpace : {true, false}) {
        const char* pcLabel = bWorldSpace ? "world space" : "local space";
        NiRefPtr<NiNode> spParent = new NiNode;
        spParent->SetTranslate(5, 0, 0);
        spParent->SetRotate(ZRotation(NI_HALF_PI));
        spParent->SetScale(2.0f);
        NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(1, 1);
        spSystem->SetWorldSpace(bWorldSpace);
        spSystem->SetTranslate(0, 1, 0);
        // Together with the parent's scale of 2 the system's world scale is 2 x -0.5 = -1, while
        // the container is expected to have scale 1 in both cases.
        spSystem->SetScale(-0.5f);
        spParent->AttachChild(spSystem);
        NiMeshPSysData* pkData = spSystem->GetMeshData();
        pkData->GetVertices()[0] = NiPoint3(1, 0, 0);
        NiRefPtr<NiNode> spInstance = NamedNode("i");
        pkData->GetParticleMeshes()->SetAt(0, spInstance);
        NiRefPtr<NiPSysMeshUpdateModifier> spModifier = MeshUpdate({});
        spSystem->AddModifier(spModifier);

        spParent->Update(0.0f);
        // No update controller is attached, so updating the parent runs no simulation step; the
        // modifier is called by hand after the world transforms are current.
        spModifier->Update(0.0f, pkData);

        const NiNode* pkContainer = pkData->GetParticleMeshes();
        // The container stands outside the scene graph. Without a parent its world transform
        // equals its local one, so the system's transform has to be copied into it.
        EXPECT_EQ(pkContainer->GetParent(), nullptr) << pcLabel;
        EXPECT_EQ(pkContainer->GetScale(), 1.0f) << pcLabel;
        EXPECT_EQ(pkContainer->GetWorldTransform(), pkContainer->GetLocalTransform()) << pcLabel;
        if (bWorldSpace) {
            EXPECT_EQ(pkContainer->GetWorldRotate(), NiMatrix3::IDENTITY) << pcLabel;
            EXPECT_EQ(pkContainer->GetWorldTranslate(), NiPoint3::ZERO) << pcLabel;
            EXPECT_EQ(spInstance->GetWorldTranslate(), NiPoint3(1, 0, 0)) << pcLabel;
        } else {
            EXPECT_EQ(pkContainer->GetWorldRotate(), spSystem->GetWorldRotate()) << pcLabel;
            EXPECT_EQ(pkContainer->GetWorldTranslate(), spSystem->GetWorldTranslate()) << pcLabel;
            // The position is carried through the container's transform, so in local space the
            // particle moves and turns with the system.
            EXPECT_EQ(spInstance->GetWorldTranslate(),
                      pkContainer->GetWorldTransform().TimesPoint(NiPoint3(1, 0, 0)))
                << pcLabel;
        }
        // Each instance is turned by the system's parent.
        EXPECT_EQ(spInstance->GetRotate(), spParent->GetWorldRotate()) << pcLabel;
    }
}

TEST_F(MeshPSysTest, TheSystemIsUpdatedSelectivelyWithItsContainerNeverRigid) {
    NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(2, 0);
    NiNode* pkContainer = spSystem->GetContainer();
    // Set beforehand, so that the check below proves the bit is cleared and not merely left alone.
    pkContainer->SetSelectiveUpdateRigid(true);
    // The two outputs start at the opposite of what is expected, so each must really be written.
    bool bSelective = false;
    bool bRigid = true;
    spSystem->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    EXPECT_FALSE(bRigid);
    EXPECT_TRUE(spSystem->GetSelectiveUpdate());
    EXPECT_FALSE(spSystem->GetSelectiveUpdateRigid());
    EXPECT_TRUE(pkContainer->GetSelectiveUpdate());
    EXPECT_TRUE(pkContainer->GetSelectiveUpdateTransforms());
    EXPECT_FALSE(pkContainer->GetSelectiveUpdateRigid());
}

TEST_F(MeshPSysTest, OnlyTheVisibleInstancesAreDrawnAndTheyGetTheSystemsStates) {
    NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(3, 3);
    NiMeshPSysData* pkData = spSystem->GetMeshData();
    std::vector<NiTriShape*> kMeshes;
    for (std::uint16_t us = 0; us < 3; us++) {
        NiRefPtr<NiTriShape> spMesh = MakeSquareMesh("mesh");
        kMeshes.push_back(spMesh);
        pkData->GetParticleMeshes()->SetAt(us, spMesh);
    }
    // One hidden instance among three: it must be missing from the visible array without ending
    // the walk, since slot 2 still has to be drawn.
    kMeshes[1]->SetAppCulled(true);
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    spSystem->AttachPropertyRef(pkAlpha);
    spSystem->UpdateProperties();
    spSystem->UpdateEffects();
    EXPECT_EQ(kMeshes[2]->GetPropertyState()->GetAlpha(), pkAlpha);

    spSystem->Update(0.0f);
    // Set by hand, as no bound modifier runs in this test. The system must take its world bound
    // from the container instead of from the particles' positions.
    pkData->GetParticleMeshes()->SetWorldBound(NiBound(NiPoint3::ZERO, 5.0f));
    spSystem->UpdateWorldBound();
    EXPECT_EQ(spSystem->GetWorldBound(), NiBound(NiPoint3::ZERO, 5.0f));

    NiVisibleArray kVisible;
    NiFrustumPlaneSet kCuller(&kVisible);
    // With no active plane nothing can be rejected for lying outside the frustum, so the hidden
    // flag alone decides what is drawn.
    kCuller.SetActivePlaneMask(0);
    kCuller.Process(spSystem);
    // The array holds the instances' meshes and not the system: the particles are drawn through
    // their instances.
    ASSERT_EQ(kVisible.GetCount(), 2u);
    EXPECT_EQ(kVisible.GetAt(0), kMeshes[0]);
    EXPECT_EQ(kVisible.GetAt(1), kMeshes[2]);

    // Without a container nothing is drawn at all.
    NiRefPtr<NiMeshParticleSystem> spEmpty = new NiMeshParticleSystem;
    kVisible.RemoveAll();
    kCuller.Process(spEmpty);
    EXPECT_EQ(kVisible.GetCount(), 0u);
}

// Records the geometry it is asked to pack.
class PrecacheRenderer : public TestRenderer {
public:
    bool PrecacheGeometry(NiGeometry* pkGeometry, std::uint32_t, std::uint32_t) override {
        // Kept in the order of the calls, since the test compares the whole sequence.
        m_kPrecached.push_back(pkGeometry);
        return false;
    }
    std::vector<NiGeometry*> m_kPrecached;
};

TEST_F(MeshPSysTest, PrecachingReachesTheSystemItsInstancesAndItsModifiersMeshes) {
    NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(2, 1);
    NiRefPtr<NiNode> spInstance = NamedNode("instance");
    NiRefPtr<NiTriShape> spInstanceMesh = MakeSquareMesh("instance mesh");
    spInstance->AttachChild(spInstanceMesh);
    spSystem->GetMeshData()->GetParticleMeshes()->SetAt(0, spInstance);
    NiRefPtr<NiTriShape> spMaster = MakeSquareMesh("master");
    spSystem->AddModifier(MeshUpdate({spMaster}));
    NiRefPtr<NiTriShape> spEmitterMesh = MakeSquareMesh("emitter mesh");
    NiRefPtr<NiPSysMeshEmitter> spEmitter = new NiPSysMeshEmitter;
    spEmitter->SetName("emitter");
    spEmitter->AddEmitterMesh(spEmitterMesh);
    spSystem->AddModifier(spEmitter);

    PrecacheRenderer kRenderer;
    spSystem->PrecacheRenderData(&kRenderer);
    // The system comes first, then its instances, then the meshes of its modifiers in list order.
    // The emitter was added after the mesh update modifier but has the smaller order, so its mesh
    // comes before the master.
    EXPECT_EQ(kRenderer.m_kPrecached,
              (std::vector<NiGeometry*>{spSystem, spInstanceMesh, spEmitterMesh, spMaster}));
    // No check follows: with a null renderer the call merely has to return.
    spSystem->PrecacheRenderData(nullptr);
}

// ---- clones ----

TEST_F(MeshPSysTest, AClonedSystemHasNoPoolsAndClonesItsOwnMastersForNewParticles) {
    NiRefPtr<NiNode> spMaster = NamedNode("A");
    NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(4, 1);
    NiMeshPSysData* pkData = spSystem->GetMeshData();
    pkData->SetDefaultPoolSize(4);
    pkData->SetGenerationPoolCount(1);
    pkData->SetFillPoolsOnLoad(true);
    // Gives the source one pooled instance, so the test can see that the clone neither copies it
    // nor uses it up.
    pkData->ReturnToPool(0, NamedNode("pooled"));
    pkData->GetParticleMeshes()->SetAt(0, NamedNode("i0"));
    spSystem->AddModifier(MeshUpdate({spMaster}));
    // Leaves a recorded time and a false controller flag for the clone to take over, without
    // running a simulation step.
    spSystem->UpdateDownward(3.5f, false);

    NiRefPtr<NiMeshParticleSystem> spClone = NiDynamicCast<NiMeshParticleSystem>(spSystem->Clone());
    ASSERT_NE(spClone, nullptr);
    // Holds although the source has a pool and the clone has none, so pools take no part in the
    // comparison.
    EXPECT_TRUE(spSystem->IsEqual(spClone));
    EXPECT_EQ(spClone->GetLastDownwardTime(), 3.5f);
    EXPECT_FALSE(spClone->GetLastDownwardUpdatedControllers());
    NiMeshPSysData* pkCloneData = spClone->GetMeshData();
    ASSERT_NE(pkCloneData, nullptr);
    ASSERT_NE(pkCloneData, pkData);
    // Pools are working stock and are not cloned. The flag for filling them on load is a setting
    // and is copied.
    EXPECT_EQ(pkCloneData->GetGenerationPoolCount(), 0u);
    EXPECT_EQ(pkCloneData->GetDefaultPoolSize(), 0u);
    EXPECT_TRUE(pkCloneData->GetFillPoolsOnLoad());
    ASSERT_NE(pkCloneData->GetParticleMeshes(), pkData->GetParticleMeshes());
    NiAVObject* pkCloneInstance = pkCloneData->GetParticleMeshes()->GetAt(0);
    EXPECT_EQ(NameOf(pkCloneInstance), "i0");
    EXPECT_NE(pkCloneInstance, pkData->GetParticleMeshes()->GetAt(0));

    NiPSysMeshUpdateModifier* pkCloneModifier =
        NiDynamicCast<NiPSysMeshUpdateModifier>(spClone->GetModifierByName("meshes"));
    ASSERT_NE(pkCloneModifier, nullptr);
    NiAVObject* pkCloneMaster = pkCloneModifier->GetMeshParticle(0);
    EXPECT_EQ(NameOf(pkCloneMaster), "A");
    // The modifier's clone has a master of its own, so changes to one system's master do not reach
    // the other.
    EXPECT_NE(pkCloneMaster, static_cast<NiNode*>(spMaster));

    const std::uint16_t usSlot = pkCloneData->AddParticle();
    // The clone has no pools, so the instance can only come from cloning its own master. The last
    // check confirms that the source's pool still holds its one.
    spClone->InitializeNewParticle(usSlot);
    NiAVObject* pkNew = pkCloneData->GetParticleMeshes()->GetAt(usSlot);
    EXPECT_EQ(NameOf(pkNew), "A");
    EXPECT_NE(pkNew, pkCloneMaster);
    EXPECT_EQ(pkData->GetPoolSize(0), 1u);
}

// ---- records ----

TEST_F(MeshPSysTest, AMeshUpdateRecordOfAnyOrderLoadsWithOrder6500) {
    NiRefPtr<NiPSysMeshUpdateModifier> spWritten = MeshUpdate({});
    EXPECT_EQ(spWritten->GetOrder(), 6500u);
    // The record is written with 100, yet the loaded modifier must report 6500: loading puts back
    // the class's own order, which places it late in the update list whatever the file says.
    spWritten->SetOrder(100);
    SingleObjectStream kWriter;
    const std::vector<std::uint8_t> kBytes = kWriter.Save(spWritten);
    ByteBuilder kExpected;
    // The name, the order, a null link as the modifier belongs to no system, one byte set to 1,
    // and a count of 0 masters.
    kExpected.SizedText("meshes").U32(100).U32(NiObjectStream::NULL_LINK_ID).U8(1).U32(0);
    EXPECT_EQ(kBytes, BytesOf(kExpected));

    NiRefPtr<NiPSysMeshUpdateModifier> spLoaded = new NiPSysMeshUpdateModifier;
    SingleObjectStream kReader;
    ASSERT_TRUE(kReader.Load(spLoaded, kExpected));
    EXPECT_EQ(spLoaded->GetOrder(), 6500u);
}

TEST_F(MeshPSysTest, PoolsAreFilledWithClonesOfTheMastersWhenAFileAsksForIt) {
    struct Case {
        const char* m_pcLabel;
        bool m_bFill;
        bool m_bMaster;
        std::uint32_t m_uiPooled;
    };
    const Case akCases[] = {
        {"a pool of 4 filled on load", true, true, 4},
        {"not filled without the flag", false, true, 0},
        {"not filled without a master", true, false, 0},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(6, 0);
        NiMeshPSysData* pkData = spSystem->GetMeshData();
        // Below the particle count of 6, so the limit applied to stored capacities does not lower
        // it.
        pkData->SetDefaultPoolSize(4);
        pkData->SetGenerationPoolCount(1);
        pkData->SetFillPoolsOnLoad(kCase.m_bFill);
        NiRefPtr<NiNode> spMaster = NamedNode("A");
        spMaster->AttachChild(MakeSquareMesh("mesh"));
        spSystem->AddModifier(
            MeshUpdate({kCase.m_bMaster ? static_cast<NiNode*>(spMaster) : nullptr}));

        NiObjectStream kStream;
        // Goes through a whole file and not a single record, since filling the pools needs the
        // masters' links to be resolved.
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spSystem))) << kStream.GetErrorText();
        NiMeshParticleSystem* pkLoaded =
            NiDynamicCast<NiMeshParticleSystem>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr) << kCase.m_pcLabel;
        EXPECT_EQ(pkLoaded->GetLastUpdateTime(), NiParticleSystem::NEVER_UPDATED);
        NiMeshPSysData* pkLoadedData = pkLoaded->GetMeshData();
        ASSERT_NE(pkLoadedData, nullptr) << kCase.m_pcLabel;
        EXPECT_EQ(pkLoadedData->GetPoolCapacity(0), 4u) << kCase.m_pcLabel;
        ASSERT_EQ(pkLoadedData->GetPoolSize(0), kCase.m_uiPooled) << kCase.m_pcLabel;
        NiPSysMeshUpdateModifier* pkModifier =
            NiDynamicCast<NiPSysMeshUpdateModifier>(pkLoaded->GetModifierByName("meshes"));
        ASSERT_NE(pkModifier, nullptr) << kCase.m_pcLabel;
        EXPECT_EQ(pkModifier->GetMeshParticleCount(), 1u) << kCase.m_pcLabel;
        // Holds a reference to each instance taken. Were one freed, its address could be used
        // again and the comparison of pointers would mean nothing.
        std::vector<NiRefPtr<NiAVObject>> kTaken;
        for (std::uint32_t ui = 0; ui < kCase.m_uiPooled; ui++) {
            kTaken.push_back(pkLoadedData->TakeFromPool(0));
            EXPECT_EQ(NameOf(kTaken.back()), "A") << kCase.m_pcLabel;
            EXPECT_NE(static_cast<NiAVObject*>(kTaken.back()), pkModifier->GetMeshParticle(0))
                << kCase.m_pcLabel;
            // Compares each instance with those taken before it, which covers all pairs: a pool of
            // 4 must hold four separate clones.
            for (std::uint32_t uiEarlier = 0; uiEarlier < ui; uiEarlier++) {
                EXPECT_NE(kTaken[uiEarlier], kTaken.back()) << kCase.m_pcLabel;
            }
        }
    }
}

// The fields of a particle system's data after NiParticlesData's (3 particles).
void AppendThreeRecords(ByteBuilder& kBytes, std::uint32_t uiVersion, std::uint16_t usBase) {
    for (std::uint16_t us = 0; us < 3; us++) {
        AppendPoint(kBytes, NiPoint3(us, 0, 0));
        if (uiVersion < NiStreamVersion(10, 3, 0, 5)) {
            AppendPoint(kBytes, NiPoint3(0, 0, 0));
        }
        // Follows the fields of NiParticleInfo: age 0.5, life span 4, last update 0, generation 0,
        // extra value 0.
        kBytes.Float(0.5f).Float(4.0f).Float(0.0f).U16(0).U16(0);
    }
    if (uiVersion >= NiStreamVersion(20, 0, 0, 2)) {
        kBytes.U8(0);
    }
    kBytes.U16(0).U16(usBase);
}

// AppendMeshPSysDataHead
//   The NiPSysData part of a mesh particle data record of three particles, two live.
void AppendMeshPSysDataHead(ByteBuilder& kBytes, std::uint32_t uiVersion) {
    ParticleFields kParticles;
    kParticles.m_kRadii = {1, 1, 1};
    // Fewer live particles than slots, so the tests can tell whether a value comes from the
    // capacity of 3 or from the live count of 2.
    kParticles.m_usActive = 2;
    kParticles.m_kSizes = {1, 1, 1};
    GeometryFields kGeometry = ThreeParticles();
    kGeometry.m_usDirtyFlags = NiGeometryData::VOLATILE;
    AppendParticleData(kBytes, uiVersion, kGeometry, kParticles);
    AppendThreeRecords(kBytes, uiVersion, 2);
}

TEST_F(MeshPSysTest, A10100FilesMeshDataHasOnePoolOfTheParticleCountAndTheContainerLinkOnly) {
    SceneFile kFile(V10_1_0_0, {"NiMeshPSysData", "NiNode"});
    AppendMeshPSysDataHead(kFile.Bytes(), V10_1_0_0);
    // The rest of the record in this version: the container's link, which is the index of the
    // second object in the file.
    kFile.Bytes().U32(1);
    kFile.BeginObjectNET(1, "container").AVObject({}).Node({});
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiRefPtr<NiMeshPSysData> spData = NiDynamicCast<NiMeshPSysData>(kStream.GetObjectAt(0));
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetVertexCount(), 3u);
    EXPECT_EQ(spData->GetActiveVertexCount(), 2u);
    // The file has no pool fields, so these values are derived from the particle count: a default
    // size of 3, and one empty pool with that capacity.
    EXPECT_EQ(spData->GetDefaultPoolSize(), 3u);
    EXPECT_FALSE(spData->GetFillPoolsOnLoad());
    ASSERT_EQ(spData->GetGenerationPoolCount(), 1u);
    EXPECT_EQ(spData->GetPoolCapacity(0), 3u);
    EXPECT_EQ(spData->GetPoolSize(0), 0u);
    EXPECT_EQ(NameOf(spData->GetParticleMeshes()), "container");

    // Its 20.0.0.4 form: the default pool size, the flag, one pool of 3, then the link.
    SingleObjectStream kWriter;
    const std::vector<std::uint8_t> kSaved = kWriter.Save(spData);
    ByteBuilder kTail;
    // The link is null because a single record is written here, without the container. The round
    // trip through a whole file further down does keep it.
    kTail.U32(3).U8(0).U32(1).U32(3).U32(NiObjectStream::NULL_LINK_ID);
    ASSERT_GE(kSaved.size(), kTail.Size());
    // Compares the end of the record only; the bytes before it belong to the base classes.
    EXPECT_EQ(std::vector<std::uint8_t>(kSaved.end() - static_cast<std::ptrdiff_t>(kTail.Size()),
                                        kSaved.end()),
              BytesOf(kTail));
    NiObjectStream kAgain;
    ASSERT_TRUE(LoadFromBytes(kAgain, SaveToBytes(spData))) << kAgain.GetErrorText();
    NiMeshPSysData* pkAgain = NiDynamicCast<NiMeshPSysData>(kAgain.GetObjectAt(0));
    ASSERT_NE(pkAgain, nullptr);
    EXPECT_TRUE(spData->IsEqual(pkAgain));
    EXPECT_EQ(pkAgain->GetDefaultPoolSize(), 3u);
    EXPECT_EQ(pkAgain->GetPoolCapacity(0), 3u);
    EXPECT_EQ(NameOf(pkAgain->GetParticleMeshes()), "container");

    // The mesh update modifier of such a file gives the data one pool per master.
    NiRefPtr<NiMeshParticleSystem> spSystem = new NiMeshParticleSystem(spData);
    NiRefPtr<NiNode> spA = NamedNode("A");
    NiRefPtr<NiNode> spB = NamedNode("B");
    NiRefPtr<NiPSysMeshUpdateModifier> spModifier = MeshUpdate({spA, spB});
    spSystem->AddModifier(spModifier);
    SingleObjectStream kOld(V10_1_0_0);
    // Called by hand with a stream of the old version. Two masters make two pools; the second
    // takes the default capacity of 3 and stays empty, because the fill flag is off.
    spModifier->AfterLink(kOld);
    ASSERT_EQ(spData->GetGenerationPoolCount(), 2u);
    EXPECT_EQ(spData->GetPoolCapacity(1), 3u);
    EXPECT_EQ(spData->GetPoolSize(1), 0u);
}

TEST_F(MeshPSysTest, StoredPoolCapacitiesAreHeldToTheParticleCountAndZeroMeansNoPool) {
    ByteBuilder kBytes;
    AppendMeshPSysDataHead(kBytes, V20);
    // A default size of 7, the fill flag, three pools with capacities 100, 0 and 2, and a null
    // container link. With 3 particles the 100 becomes 3, the 0 means no pool, and the 2 stays.
    // The default size is kept at 7, beyond the particle count.
    kBytes.U32(7).U8(1).U32(3).U32(100).U32(0).U32(2).U32(NiObjectStream::NULL_LINK_ID);
    NiRefPtr<NiMeshPSysData> spData = new NiMeshPSysData;
    SingleObjectStream kReader;
    ASSERT_TRUE(kReader.Load(spData, kBytes));
    EXPECT_EQ(spData->GetDefaultPoolSize(), 7u);
    EXPECT_TRUE(spData->GetFillPoolsOnLoad());
    ASSERT_EQ(spData->GetGenerationPoolCount(), 3u);
    EXPECT_EQ(spData->GetPoolCapacity(0), 3u);
    EXPECT_FALSE(spData->HasPool(1));
    EXPECT_EQ(spData->GetPoolCapacity(2), 2u);

    // A pool count the input cannot hold fails the load, as does every cut of the record.
    ByteBuilder kHuge;
    AppendMeshPSysDataHead(kHuge, V20);
    // The count of 0x40000000 is followed by a single capacity. At four bytes each the capacities
    // would need 2^32 bytes, a product that wraps to 0 in 32 bits, so the count has to be checked
    // against the input and not through such a product.
    kHuge.U32(0).U8(0).U32(0x40000000).U32(1);
    NiRefPtr<NiMeshPSysData> spHuge = new NiMeshPSysData;
    SingleObjectStream kHugeReader;
    EXPECT_FALSE(kHugeReader.Load(spHuge, kHuge));
    // Runs from 0 to one byte short of the whole record. The full size is left out, since that
    // load succeeds above.
    for (std::size_t uiSize = 0; uiSize < kBytes.Size(); uiSize++) {
        ByteBuilder kCut;
        kCut.Bytes(kBytes.Data(), uiSize);
        // A fresh object and stream for each cut, so that nothing left by one failed load can
        // influence the next.
        NiRefPtr<NiMeshPSysData> spCut = new NiMeshPSysData;
        SingleObjectStream kCutReader;
        EXPECT_FALSE(kCutReader.Load(spCut, kCut)) << "cut at " << uiSize;
    }
}

TEST_F(MeshPSysTest, LinksThroughWhichASystemWouldHoldItselfAreDroppedOnLoad) {
    // The container holds the system.
    {
        NiRefPtr<NiNode> spRoot = NamedNode("root");
        NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(2, 0);
        spRoot->AttachChild(spSystem);
        spSystem->GetMeshData()->SetParticleMeshes(spRoot);
        const std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
        // Undone right after saving: the root holds the system, whose data would hold the root,
        // and with counted references none of them would be released.
        spSystem->GetMeshData()->SetParticleMeshes(nullptr);
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        NiMeshParticleSystem* pkSystem = NiDynamicCast<NiMeshParticleSystem>(pkRoot->GetAt(0));
        ASSERT_NE(pkSystem, nullptr);
        // The link is dropped, and the system loads without a container instead of becoming part
        // of its own particles.
        EXPECT_EQ(pkSystem->GetContainer(), nullptr);
    }
    // The container sits in the scene graph.
    {
        NiRefPtr<NiNode> spRoot = NamedNode("root");
        NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(2, 0);
        spRoot->AttachChild(spSystem);
        // The container becomes a sibling of the system, although it is meant to stand outside the
        // scene graph without a parent.
        spRoot->AttachChild(spSystem->GetContainer());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spRoot))) << kStream.GetErrorText();
        NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        NiMeshParticleSystem* pkSystem = NiDynamicCast<NiMeshParticleSystem>(pkRoot->GetAt(0));
        ASSERT_NE(pkSystem, nullptr);
        EXPECT_EQ(pkSystem->GetContainer(), nullptr);
        // Only the data's link to the node is dropped; the node itself stays in the scene.
        EXPECT_NE(pkRoot->GetAt(1), nullptr);
    }
    // A master holds the system.
    {
        NiRefPtr<NiNode> spRoot = NamedNode("root");
        NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(2, 0);
        spRoot->AttachChild(spSystem);
        NiRefPtr<NiNode> spKept = NamedNode("kept");
        // The good master comes first and the one that holds the system second, so the test can
        // see that only the second is affected.
        NiRefPtr<NiPSysMeshUpdateModifier> spModifier = MeshUpdate({spKept, spRoot});
        spSystem->AddModifier(spModifier);
        const std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        NiMeshParticleSystem* pkSystem = NiDynamicCast<NiMeshParticleSystem>(pkRoot->GetAt(0));
        ASSERT_NE(pkSystem, nullptr);
        NiPSysMeshUpdateModifier* pkModifier =
            NiDynamicCast<NiPSysMeshUpdateModifier>(pkSystem->GetModifierByName("meshes"));
        ASSERT_NE(pkModifier, nullptr);
        // The dropped master leaves a null entry and the count stays at 2. Generations choose
        // masters by index, so closing the gap would give the later ones another mesh.
        ASSERT_EQ(pkModifier->GetMeshParticleCount(), 2u);
        EXPECT_EQ(NameOf(pkModifier->GetMeshParticle(0)), "kept");
        EXPECT_EQ(pkModifier->GetMeshParticle(1), nullptr);
        // The graph built here lets go of itself.
        spRoot->DetachChild(spSystem);
    }
    // An emitter mesh is the system itself (the link to a stand-in mesh written as the
    // system's).
    {
        NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(2, 0);
        NiRefPtr<NiTriShape> spStandIn = MakeSquareMesh("stand-in");
        NiRefPtr<NiPSysMeshEmitter> spEmitter = new NiPSysMeshEmitter;
        spEmitter->SetName("emitter");
        spEmitter->AddEmitterMesh(spStandIn);
        spSystem->AddModifier(spEmitter);
        const std::vector<std::uint8_t> kBytes = SaveRedirected(spSystem, spStandIn, spSystem);
        ASSERT_FALSE(kBytes.empty());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
        NiMeshParticleSystem* pkSystem =
            NiDynamicCast<NiMeshParticleSystem>(kStream.GetObjectAt(0));
        ASSERT_NE(pkSystem, nullptr);
        NiPSysMeshEmitter* pkEmitter =
            NiDynamicCast<NiPSysMeshEmitter>(pkSystem->GetModifierByName("emitter"));
        ASSERT_NE(pkEmitter, nullptr);
        // Unlike the list of masters, the emitter's list closes up: the dropped mesh leaves no
        // empty entry.
        EXPECT_EQ(pkEmitter->GetEmitterMeshCount(), 0u);
    }
}

// ---- the mesh bound ----

TEST_F(MeshPSysTest, TheMeshBoundMeasuresTheInstancesOneSubsetPerUpdateWithStepLiveOver20Plus1) {
    struct Case {
        const char* m_pcLabel;
        std::uint16_t m_usActive;
        std::int16_t m_sSkip;
        std::int16_t m_sChosenSkip;
        int m_iStep;
    };
    // The step is the live count / 20 + 1 in whole numbers: 45 / 20 + 1 = 3 and 10 / 20 + 1 = 1.
    // The skip is its upper limit, so 2 wins over 3 in the last row. The 7 chosen for -1 fits the
    // same rule applied to the capacity: 120 / 20 + 1.
    const Case akCases[] = {
        {"skip -1 and capacity 120 choose 7; 45 live step by 3", 45, -1, 7, 3},
        {"10 live are measured every update", 10, -1, 7, 1},
        {"a skip of 2 caps the step", 45, 2, 2, 2},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiMeshPSysData> spData = MakeMeshData(120, kCase.m_usActive);
        for (std::uint16_t us = 0; us < kCase.m_usActive; us++) {
            NiRefPtr<NiNode> spInstance = NamedNode("i");
            // Spheres of radius 0.5 at whole x positions, so the place of an instance tells its
            // slot and a skipped one at the end changes the bound.
            spInstance->SetWorldBound(NiBound(NiPoint3(us, 0, 0), 0.5f));
            spData->GetParticleMeshes()->SetAt(us, spInstance);
        }
        // Lies away from the instances, so a bound modifier that wrote the model bound as well
        // would be noticed.
        const NiBound kModel(NiPoint3(9, 9, 9), 1.0f);
        spData->SetBound(kModel);
        NiRefPtr<NiPSysBoundUpdateModifier> spBound = new NiPSysBoundUpdateModifier;
        spBound->SetUpdateSkip(kCase.m_sSkip);

        spBound->Update(0.0f, spData);
        EXPECT_EQ(spBound->GetUpdateSkip(), kCase.m_sChosenSkip) << kCase.m_pcLabel;
        NiBound kExpected(NiPoint3(0, 0, 0), 0.5f);
        // One update measures a single subset: with step 3 the slots 0, 3, 6 and so on. They are
        // merged in slot order, because the result is compared exactly.
        for (int i = 0; i < kCase.m_usActive; i += kCase.m_iStep) {
            kExpected.Merge(NiBound(NiPoint3(static_cast<float>(i), 0, 0), 0.5f));
        }
        EXPECT_EQ(spData->GetParticleMeshes()->GetWorldBound(), kExpected) << kCase.m_pcLabel;
        EXPECT_EQ(spBound->GetSubsetBound(0), kExpected) << kCase.m_pcLabel;
        // Points to the subset due next. With a step of 1 there is only subset 0, so it comes
        // round to itself.
        EXPECT_EQ(spBound->GetCurrentSubset(), kCase.m_iStep > 1 ? 1u : 0u) << kCase.m_pcLabel;
        EXPECT_EQ(spData->GetBound(), kModel) << kCase.m_pcLabel;

        // After step updates every instance lies in the bound.
        for (int i = 1; i < kCase.m_iStep; i++) {
            spBound->Update(0.0f, spData);
        }
        const NiBound& kBound = spData->GetParticleMeshes()->GetWorldBound();
        for (std::uint16_t us = 0; us < kCase.m_usActive; us++) {
            // Instance us reaches 0.5 past its centre on the x axis. The distance from the bound's
            // centre plus that half must not exceed the radius; the 1e-4 leaves room for rounding
            // while the subsets are merged.
            EXPECT_LE(std::fabs(kBound.GetCenter().x - us) + 0.5f, kBound.GetRadius() + 1e-4f)
                << kCase.m_pcLabel << " instance " << us;
        }
        // The index just past the subsets in use. With step 3 these are 0 to 2, and subset 3 has
        // to stay empty.
        EXPECT_EQ(spBound->GetSubsetBound(static_cast<std::uint32_t>(kCase.m_iStep)), NiBound())
            << kCase.m_pcLabel;
    }
}

TEST_F(MeshPSysTest, TheMeshBoundSkipsMissingInstancesAndFallsBackToTheFirstParticlesExtent) {
    // Instances without extent: the bound's radius is particle 0's size times radius.
    NiRefPtr<NiMeshPSysData> spData = MakeMeshData(4, 2);
    spData->GetSizes()[0] = 2.0f;
    spData->GetRadii()[0] = 3.0f;
    for (std::uint16_t us = 0; us < 2; us++) {
        NiRefPtr<NiNode> spInstance = NamedNode("i");
        // A radius of 0 at one shared point gives a merged bound without extent, which is the case
        // that needs a replacement radius.
        spInstance->SetWorldBound(NiBound(NiPoint3(1, 1, 1), 0.0f));
        spData->GetParticleMeshes()->SetAt(us, spInstance);
    }
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = new NiPSysBoundUpdateModifier;
    spBound->SetUpdateSkip(-1);
    spBound->Update(0.0f, spData);
    // Size 2 times radius 3 of particle 0. Without this the container's bound would be a single
    // point although the particle has an extent.
    EXPECT_EQ(spData->GetParticleMeshes()->GetWorldBound().GetRadius(), 6.0f);

    // Without child 0 the measure starts at the first instance there is.
    spData->GetParticleMeshes()->DetachChildAt(0);
    // Moved and given a radius of its own, so the expected bound can come from this instance alone
    // and not from the earlier measure.
    spData->GetParticleMeshes()->GetAt(1)->SetWorldBound(NiBound(NiPoint3(5, 0, 0), 1.0f));
    spBound->Update(0.0f, spData);
    EXPECT_EQ(spData->GetParticleMeshes()->GetWorldBound(), NiBound(NiPoint3(5, 0, 0), 1.0f));

    // Without live particles the model bound empties, as for any particle data.
    spData->SetActiveVertexCount(0);
    // With nothing live there is no instance to measure; this time the model bound is written,
    // which the measured cases above leave alone.
    spBound->Update(0.0f, spData);
    EXPECT_EQ(spData->GetBound(), NiBound());
}

// ---- equality and inspection ----

TEST_F(MeshPSysTest, EqualityComparesContainersAndMastersAndTheStringsNameEachClass) {
    NiRefPtr<NiMeshPSysData> spA = MakeMeshData(2, 1);
    NiRefPtr<NiMeshPSysData> spB = MakeMeshData(2, 1);
    EXPECT_TRUE(spA->IsEqual(spB));
    // Changes the container's content alone, so the inequality must come from comparing the
    // instances.
    spA->GetParticleMeshes()->SetAt(0, NamedNode("i"));
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->SetParticleMeshes(nullptr);
    // Compared in both directions, because the container is missing on one side only and either
    // object may be the one without it.
    EXPECT_FALSE(spA->IsEqual(spB));
    EXPECT_FALSE(spB->IsEqual(spA));

    // Two separate masters of the same name count as equal, and a null entry equals a null entry
    // at the same index.
    NiRefPtr<NiPSysMeshUpdateModifier> spFirst = MeshUpdate({NamedNode("A"), nullptr});
    NiRefPtr<NiPSysMeshUpdateModifier> spSecond = MeshUpdate({NamedNode("A"), nullptr});
    EXPECT_TRUE(spFirst->IsEqual(spSecond));
    NiRefPtr<NiPSysMeshUpdateModifier> spOther = MeshUpdate({NamedNode("B"), nullptr});
    EXPECT_FALSE(spFirst->IsEqual(spOther));
    // The same first master but a shorter list: the counts have to be compared too, not just the
    // entries that both have.
    NiRefPtr<NiPSysMeshUpdateModifier> spShort = MeshUpdate({NamedNode("A")});
    EXPECT_FALSE(spFirst->IsEqual(spShort));

    // Each class adds its header after the base class's part, so the names must appear from base
    // to derived.
    EXPECT_TRUE(ContainsInOrder(DebugLines(spA), {"--- NiPSysData ---", "--- NiMeshPSysData ---"}));
    EXPECT_TRUE(ContainsInOrder(DebugLines(spFirst),
                                {"--- NiPSysModifier ---", "--- NiPSysMeshUpdateModifier ---"}));
    NiRefPtr<NiMeshParticleSystem> spSystem = MakeMeshSystem(1, 0);
    EXPECT_TRUE(ContainsInOrder(DebugLines(spSystem),
                                {"--- NiParticleSystem ---", "--- NiMeshParticleSystem ---"}));
}

} // namespace
