/*
 * Makes the parentless container node of NiMeshPSysData behave as if it hung below the particle
 * system. Transforms, properties, effects and update flags are handed to it after the base class
 * has dealt with the system's own, and it gives back the world bound and the visible geometry.
 * UpdateDownward sets the order of a full update: ordinary controllers, world transform, particle
 * update controller, bound. GetContainer supplies the node and may return null, in which case the
 * container's steps are skipped. AfterLink discards a loaded container that would break this
 * arrangement.
 */
#include "engine/particles/NiMeshParticleSystem.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/particles/NiPSysMeshEmitter.h"
#include "engine/particles/NiPSysMeshUpdateModifier.h"
#include "engine/particles/NiPSysUpdateCtlr.h"

namespace {

// PrecacheObject
//   Hands the geometry of pkObject's subtree to the renderer for packing.
void PrecacheObject(NiAVObject* pkObject, NiRenderer* pkRenderer) {
    // Geometry ends the recursion and nodes continue it; an object of another kind is passed over,
    // as is an empty child slot.
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        pkRenderer->PrecacheGeometry(pkGeometry, 0, 0);
    } else if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
                PrecacheObject(pkChild, pkRenderer);
            }
        }
    }
}

} // namespace

NiMeshParticleSystem::NiMeshParticleSystem()
    : m_fLastDownwardTime(0.0f), m_bLastDownwardControllers(true) {}

NiMeshParticleSystem::NiMeshParticleSystem(NiMeshPSysData* pkData, bool bWorldSpace)
    : NiParticleSystem(pkData, bWorldSpace), m_fLastDownwardTime(0.0f),
      m_bLastDownwardControllers(true) {}

NiMeshParticleSystem::~NiMeshParticleSystem() = default;

NiObject* NiMeshParticleSystem::CreateObject() {
    return new NiMeshParticleSystem;
}

// Null when the system has no data or data of another type, so callers must check the result.
NiMeshPSysData* NiMeshParticleSystem::GetMeshData() const {
    return NiDynamicCast<NiMeshPSysData>(GetModelData());
}

NiNode* NiMeshParticleSystem::GetContainer() const {
    NiMeshPSysData* pkData = GetMeshData();
    return pkData ? pkData->GetParticleMeshes() : nullptr;
}

// Walks what pkHolder keeps, directly or through others, and reports whether pkObject is among it;
// a holder counts as holding itself. It uses its own stack instead of recursion, so deep graphs do
// not use up the call stack.
bool NiMeshParticleSystem::HoldsObject(NiObject* pkHolder, const NiObject* pkObject) {
    std::vector<NiObject*> kPending{pkHolder};
    std::unordered_set<const NiObject*> kSeen;
    const auto Visit = [&kPending, &kSeen](NiObject* pkHeld) {
        // An object is queued only the first time it is met, which ends the walk even when objects
        // hold each other in a circle.
        if (pkHeld && kSeen.insert(pkHeld).second) {
            kPending.push_back(pkHeld);
        }
    };
    while (!kPending.empty()) {
        NiObject* pkAt = kPending.back();
        kPending.pop_back();
        if (pkAt == pkObject) {
            return true;
        }
        // Each branch follows the links one type holds downwards, not its parent. For example, a
        // container whose child is a node with this system in it leads from container to node to
        // system, and the search succeeds. A new type that holds scene objects needs a branch of
        // its own here, or cycles through it go unnoticed.
        if (NiNode* pkNode = NiDynamicCast<NiNode>(pkAt)) {
            for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
                Visit(pkNode->GetAt(ui));
            }
        } else if (NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(pkAt)) {
            Visit(pkSystem->GetModelData());
            const ModifierList& kModifiers = pkSystem->GetModifiers();
            for (ModifierList::Position kPos = kModifiers.GetHeadPos(); kPos;
                 kPos = kPos->m_pkNext) {
                Visit(kPos->m_element);
            }
        } else if (NiMeshPSysData* pkData = NiDynamicCast<NiMeshPSysData>(pkAt)) {
            Visit(pkData->GetParticleMeshes());
        } else if (NiPSysMeshUpdateModifier* pkUpdate =
                       NiDynamicCast<NiPSysMeshUpdateModifier>(pkAt)) {
            for (std::uint32_t ui = 0; ui < pkUpdate->GetMeshParticleCount(); ui++) {
                Visit(pkUpdate->GetMeshParticle(ui));
            }
        } else if (NiPSysMeshEmitter* pkEmitter = NiDynamicCast<NiPSysMeshEmitter>(pkAt)) {
            for (std::uint32_t ui = 0; ui < pkEmitter->GetEmitterMeshCount(); ui++) {
                Visit(pkEmitter->GetEmitterMesh(ui));
            }
        }
    }
    return false;
}

void NiMeshParticleSystem::PrecacheRenderData(NiRenderer* pkRenderer) {
    if (!pkRenderer) {
        return;
    }
    // Covers the system itself, then the live instances, then the meshes its modifiers hold. Spare
    // instances waiting in the pools are not visited.
    pkRenderer->PrecacheGeometry(this, 0, 0);
    if (NiNode* pkContainer = GetContainer()) {
        PrecacheObject(pkContainer, pkRenderer);
    }
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiPSysModifier* pkModifier = kPos->m_element;
        if (NiPSysMeshEmitter* pkEmitter = NiDynamicCast<NiPSysMeshEmitter>(pkModifier)) {
            for (std::uint32_t ui = 0; ui < pkEmitter->GetEmitterMeshCount(); ui++) {
                if (NiGeometry* pkMesh = pkEmitter->GetEmitterMesh(ui)) {
                    PrecacheObject(pkMesh, pkRenderer);
                }
            }
        } else if (NiPSysMeshUpdateModifier* pkUpdate =
                       NiDynamicCast<NiPSysMeshUpdateModifier>(pkModifier)) {
            for (std::uint32_t ui = 0; ui < pkUpdate->GetMeshParticleCount(); ui++) {
                // Masters are not children of the container, so the pass over the container above
                // does not reach them.
                if (NiAVObject* pkMaster = pkUpdate->GetMeshParticle(ui)) {
                    PrecacheObject(pkMaster, pkRenderer);
                }
            }
        }
    }
}

NiObject* NiMeshParticleSystem::MakeClone(NiCloneContext& kCloning) {
    NiMeshParticleSystem* pkClone = new NiMeshParticleSystem;
    CopyMembers(pkClone, kCloning);
    // The copy starts with the source's record of its last update instead of the constructor's
    // time 0 and true.
    pkClone->m_fLastDownwardTime = m_fLastDownwardTime;
    pkClone->m_bLastDownwardControllers = m_bLastDownwardControllers;
    return pkClone;
}

void NiMeshParticleSystem::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiParticleSystem::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiMeshParticleSystem::ms_kTypeRecord.GetName()));
}

void NiMeshParticleSystem::AfterLink(NiObjectStream& kStream) {
    // The base class goes first; the container is examined only after links are resolved, since
    // its parent and contents are not known before that.
    NiParticleSystem::AfterLink(kStream);
    NiMeshPSysData* pkData = GetMeshData();
    NiNode* pkContainer = pkData ? pkData->GetParticleMeshes() : nullptr;
    // The system places the container itself; one that sits in a scene graph, or holds the
    // system, would be moved by two parents or update and draw itself without end.
    if (pkContainer && (pkContainer->GetParent() || HoldsObject(pkContainer, this))) {
        // From here on GetContainer returns null, so the system neither moves nor draws that node.
        pkData->SetParticleMeshes(nullptr);
    }
}

void NiMeshParticleSystem::SetSelectiveUpdateFlags(bool& bSelectiveUpdate,
                                                   bool bSelectiveUpdateTransforms, bool& bRigid) {
    NiParticleSystem::SetSelectiveUpdateFlags(bSelectiveUpdate, bSelectiveUpdateTransforms, bRigid);
    if (NiNode* pkContainer = GetContainer()) {
        // Passes true for transforms whatever the caller asked for, because UpdateWorldData writes
        // a new transform into the container on each call.
        pkContainer->SetSelectiveUpdateFlags(bSelectiveUpdate, true, bRigid);
        // Set after the call above, which may have chosen a rigid update for the container; its
        // instances move with their particles and cannot be treated as rigid.
        pkContainer->SetSelectiveUpdateRigid(false);
    }
    // Comes last to overrule what the base class and the container stored in the reference, so
    // that the caller does not take this branch for a rigid one.
    bRigid = false;
}

// Does the whole update itself without calling the base version, because the particle update
// controller has to run at a different point from the others.
void NiMeshParticleSystem::UpdateDownward(float fTime, bool bUpdateControllers) {
    if (bUpdateControllers) {
        for (PropertyList::Position kPos = m_kPropertyList.GetHeadPos(); kPos;
             kPos = kPos->m_pkNext) {
            NiProperty* pkProperty = kPos->m_element;
            if (pkProperty && pkProperty->GetControllers()) {
                pkProperty->UpdateControllers(fTime);
            }
        }
        // Each controller is held while it runs, as it may leave the chain.
        NiRefPtr<NiTimeController> spUpdateController;
        for (NiRefPtr<NiTimeController> spController = GetControllers(); spController;
             spController = spController->GetNext()) {
            // Set aside instead of run, since at this point the world transform still lacks what
            // the other controllers are changing.
            if (NiIsKindOf(NiPSysUpdateCtlr::GetStaticTypeRecord(), spController)) {
                spUpdateController = spController;
            } else {
                spController->Update(fTime);
            }
        }
        // Sits between the two groups of controllers: it takes in the transform the first group
        // left, and the particle update then works with the world transform of this update, not
        // the previous one.
        UpdateWorldData();
        if (spUpdateController) {
            spUpdateController->Update(fTime);
        }
    } else {
        // Without controllers the particles are not advanced, but the container still follows the
        // system's transform.
        UpdateWorldData();
    }
    // Has to follow the particle update, as the bound comes from the container whose instances
    // that update may have moved.
    UpdateWorldBound();
    m_fLastDownwardTime = fTime;
    m_bLastDownwardControllers = bUpdateControllers;
}

void NiMeshParticleSystem::UpdateSelected(float fTime) {
    NiParticleSystem::UpdateSelected(fTime);
    // Only the time is recorded here and in UpdateRigid; m_bLastDownwardControllers keeps the
    // value of the last UpdateDownward.
    m_fLastDownwardTime = fTime;
}

void NiMeshParticleSystem::UpdateRigid(float fTime) {
    NiParticleSystem::UpdateRigid(fTime);
    m_fLastDownwardTime = fTime;
}

void NiMeshParticleSystem::PushProperties(NiPropertyState* pkState) {
    NiParticleSystem::PushProperties(pkState);
    if (NiNode* pkContainer = GetContainer()) {
        // Passes the system's own state, not pkState, so the instances inherit the properties set
        // on the system. The base call must come first, as it brings that state up to date.
        pkContainer->PushProperties(m_spPropertyState);
    }
}

void NiMeshParticleSystem::PushEffects(NiDynamicEffectState* pkState) {
    NiParticleSystem::PushEffects(pkState);
    if (NiNode* pkContainer = GetContainer()) {
        // Works like PushProperties: the container receives the effect state the system holds
        // after its own push.
        pkContainer->PushEffects(m_spEffectState);
    }
}

void NiMeshParticleSystem::UpdateWorldData() {
    NiParticleSystem::UpdateWorldData();
    if (NiNode* pkContainer = GetContainer()) {
        // The container has no parent, so its local transform acts as its world transform and can
        // take the system's world values directly. They must be set before its UpdateWorldData,
        // which would otherwise work from the old ones.
        pkContainer->SetRotate(m_kWorld.m_kRotate);
        pkContainer->SetTranslate(m_kWorld.m_kTranslate);
        // Keeps the container's scale from being negative: a world scale of -2 arrives as 2.
        pkContainer->SetScale(std::fabs(m_kWorld.m_fScale));
        pkContainer->UpdateWorldData();
    }
}

void NiMeshParticleSystem::UpdateWorldBound() {
    NiParticleSystem::UpdateWorldBound();
    if (NiNode* pkContainer = GetContainer()) {
        // Replaces the bound the base class has just computed; without a container that one stays.
        // The container's bound is only read here, not recomputed.
        m_kWorldBound = pkContainer->GetWorldBound();
    }
}

// Offers the instances to the culler in place of the system's own geometry, so without a container
// nothing is appended.
void NiMeshParticleSystem::AppendVisible(NiFrustumPlaneSet& kCuller) {
    if (NiNode* pkContainer = GetContainer()) {
        pkContainer->AppendVisible(kCuller);
    }
}
