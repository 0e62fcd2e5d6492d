/*
 * Runs a particle effect as a sorted list of modifiers working on one NiPSysData, and carries that
 * setup through cloning, streaming and comparison. UpdateSystem turns pending particles live,
 * resets if needed, then lets the active modifiers change the data. The list owns the modifiers,
 * the name map holds raw pointers to them and each modifier points back to its system, so
 * AddModifier and the destructor must keep all three in step. Cloning and loading take two passes:
 * objects are made or read first, and what refers to other objects is filled in once those exist.
 */
#include "engine/particles/NiParticleSystem.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysModifierCtlr.h"

// Used by CreateObject and MakeClone, which leave the data and the modifiers to be filled in
// afterwards.
NiParticleSystem::NiParticleSystem()
    : m_bWorldSpace(true), m_kModifierMap(37, true), m_fLastTime(NEVER_UPDATED),
      m_bResetSystem(false) {}

NiParticleSystem::NiParticleSystem(NiPSysData* pkData, bool bWorldSpace)
    : NiParticles(pkData), m_bWorldSpace(bWorldSpace), m_kModifierMap(37, true),
      m_fLastTime(NEVER_UPDATED), m_bResetSystem(false) {}

NiParticleSystem::~NiParticleSystem() {
    // The map's pointers are raw and the list holds the references, so the map is emptied while
    // the modifiers still exist.
    m_kModifierMap.RemoveAll();
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        // A modifier that something else still holds must not point here any more.
        NiPSysModifier* pkModifier = kPos->m_element;
        // A modifier that has since been added to another system keeps pointing to that one.
        if (pkModifier->GetSystem() == this) {
            pkModifier->SetSystem(nullptr);
        }
    }
    m_kModifierList.RemoveAll();
}

NiObject* NiParticleSystem::CreateObject() {
    return new NiParticleSystem;
}

// Model data of another class gives null as well, so callers test the result before they use it.
NiPSysData* NiParticleSystem::GetPSysData() const {
    return NiDynamicCast<NiPSysData>(GetModelData());
}

void NiParticleSystem::UpdateSystem(float fTime) {
    NiPSysData* pkData = GetPSysData();
    // The last update time and a requested reset stay as they are, so the reset is still due once
    // the system has data.
    if (!pkData) {
        return;
    }
    // Comes first so that particles added during the previous step take part in this one. If a
    // reset follows, they are dropped together with the live ones.
    pkData->ResolveAddedParticles();
    // A time that runs backwards, say from 5.0 to 0.2, restarts the effect. No finite time is less
    // than NEVER_UPDATED, so a fresh system is not reset by this test.
    if (m_bResetSystem || fTime < m_fLastTime) {
        ResetSystem();
        m_bResetSystem = false;
    }
    // Without this a modifier that subtracts the last update time from fTime would get a step of
    // about 3.4e38 after a reset.
    if (m_fLastTime == NEVER_UPDATED) {
        m_fLastTime = fTime;
    }
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiPSysModifier* pkModifier = kPos->m_element;
        if (pkModifier->GetActive()) {
            pkModifier->Update(fTime, pkData);
        }
    }
    pkData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK |
                          NiGeometryData::COLOR_MASK);
    // Has to stay below the loop: set earlier, it would give a step of zero to any modifier that
    // reads GetLastUpdateTime.
    m_fLastTime = fTime;
}

void NiParticleSystem::ResetSystem() {
    NiPSysData* pkData = GetPSysData();
    if (pkData) {
        pkData->SetActiveVertexCount(0);
        pkData->ClearAddedParticles();
    }
    // A request made through RequestReset is cleared by UpdateSystem, not here, so after a direct
    // call a pending request still causes another reset at the next update.
    m_fLastTime = NEVER_UPDATED;
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        kPos->m_element->ResetSimulation();
    }
    for (NiTimeController* pkController = GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        if (NiPSysModifierCtlr* pkModifierCtlr = NiDynamicCast<NiPSysModifierCtlr>(pkController)) {
            pkModifierCtlr->OnSystemReset();
        }
    }
}

void NiParticleSystem::AddModifier(NiPSysModifier* pkModifier) {
    if (!pkModifier) {
        return;
    }
    ModifierList::Position kPos = m_kModifierList.GetHeadPos();
    // Equal orders are passed over too, which keeps them in the order of adding: with 1000, 3000,
    // 3000 in the list, a new 3000 goes to the tail and a new 2000 before the first 3000. The
    // order is read at insertion only, so a later change of it does not move the modifier.
    while (kPos && kPos->m_element->GetOrder() <= pkModifier->GetOrder()) {
        kPos = kPos->m_pkNext;
    }
    if (kPos) {
        m_kModifierList.InsertBefore(kPos, pkModifier);
    } else {
        m_kModifierList.AddTail(pkModifier);
    }
    // A modifier without a name runs like the others but cannot be found through
    // GetModifierByName.
    if (pkModifier->GetName()) {
        m_kModifierMap.SetAt(pkModifier->GetName(), pkModifier);
    }
    pkModifier->SetSystem(this);
}

void NiParticleSystem::InitializeNewParticle(std::uint16_t usParticle) {
    NiPSysData* pkData = GetPSysData();
    if (!pkData) {
        return;
    }
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        kPos->m_element->Initialize(pkData, usParticle);
    }
}

NiPSysModifier* NiParticleSystem::GetModifierByName(const char* pcName) const {
    NiPSysModifier* pkModifier = nullptr;
    if (pcName) {
        m_kModifierMap.GetAt(pcName, pkModifier);
    }
    return pkModifier;
}

NiObject* NiParticleSystem::MakeClone(NiCloneContext& kCloning) {
    NiParticleSystem* pkClone = new NiParticleSystem;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiParticleSystem::CopyMembers(NiParticleSystem* pkClone, NiCloneContext& kCloning) {
    NiParticles::CopyMembers(pkClone, kCloning);
    // Runs after the base part, so the clone ends up with the data set here.
    if (m_spModelData) {
        pkClone->SetModelData(NiDynamicCast<NiGeometryData>(m_spModelData->GetClone(kCloning)));
    }
    pkClone->m_bWorldSpace = m_bWorldSpace;
    // Appended directly rather than through AddModifier: the list is already sorted, and the
    // clone's name map has to wait for FinishClone.
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiPSysModifier* pkModifier =
            NiDynamicCast<NiPSysModifier>(kPos->m_element->GetClone(kCloning));
        if (pkModifier) {
            pkClone->m_kModifierList.AddTail(pkModifier);
        }
    }
    // The clone's next step starts where this system's would; a pending reset request is not
    // carried over.
    pkClone->m_fLastTime = m_fLastTime;
}

void NiParticleSystem::FinishClone(NiCloneContext& kCloning) {
    NiParticles::FinishClone(kCloning);
    NiObject* pkFound = nullptr;
    // This runs on the system that was cloned, so its clone has to be looked up in the clone map.
    NiParticleSystem* pkClone = kCloning.m_kCloneMap.GetAt(this, pkFound)
                                    ? NiDynamicCast<NiParticleSystem>(pkFound)
                                    : nullptr;
    if (pkClone) {
        // Walks the names instead of the list. When two modifiers share a name, the clone's map
        // then leads to the clone of the same one that this map leads to.
        NiTextHashMap<NiPSysModifier*>::Position kPos = m_kModifierMap.GetFirstPos();
        while (kPos) {
            const char* pcName = nullptr;
            NiPSysModifier* pkModifier = nullptr;
            m_kModifierMap.GetNext(kPos, pcName, pkModifier);
            NiObject* pkModifierClone = nullptr;
            if (kCloning.m_kCloneMap.GetAt(pkModifier, pkModifierClone)) {
                if (NiPSysModifier* pkCloned = NiDynamicCast<NiPSysModifier>(pkModifierClone)) {
                    pkClone->m_kModifierMap.SetAt(pcName, pkCloned);
                }
            }
        }
    }
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        kPos->m_element->FinishClone(kCloning);
    }
    if (m_spModelData) {
        m_spModelData->FinishClone(kCloning);
    }
}

void NiParticleSystem::LoadBinary(NiObjectStream& kStream) {
    NiParticles::LoadBinary(kStream);
    kStream.LoadBool(m_bWorldSpace);
    // Takes the count and the links that SaveBinary writes. The linked modifiers may not have been
    // read yet, so ResolveLinks turns the links into pointers later.
    kStream.ReadMultipleLinkIDs();
}

void NiParticleSystem::ResolveLinks(NiObjectStream& kStream) {
    NiParticles::ResolveLinks(kStream);
    if (m_spModelData && !GetPSysData()) {
        m_spModelData = nullptr;
    }
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // Each stored link has to be taken once, in order. The cast turns an object of another
        // class into null, which AddModifier ignores.
        AddModifier(NiDynamicCast<NiPSysModifier>(kStream.GetObjectFromLinkID()));
    }
}

bool NiParticleSystem::RegisterForSave(NiObjectStream& kStream) {
    if (!NiParticles::RegisterForSave(kStream)) {
        return false;
    }
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        kPos->m_element->RegisterForSave(kStream);
    }
    return true;
}

void NiParticleSystem::SaveBinary(NiObjectStream& kStream) {
    NiParticles::SaveBinary(kStream);
    kStream.SaveBool(m_bWorldSpace);
    kStream.SaveBinary(m_kModifierList.GetSize());
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        kStream.SaveLinkID(kPos->m_element);
    }
}

bool NiParticleSystem::IsEqual(NiObject* pkObject) {
    if (!NiParticles::IsEqual(pkObject)) {
        return false;
    }
    NiParticleSystem* pkOther = NiDynamicCast<NiParticleSystem>(pkObject);
    if (!pkOther || m_bWorldSpace != pkOther->m_bWorldSpace) {
        return false;
    }
    // Modifiers are paired by name, so a different list order alone does not make two systems
    // unequal. A modifier without a name finds no partner and does.
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiPSysModifier* pkModifier = kPos->m_element;
        NiPSysModifier* pkOtherModifier = pkOther->GetModifierByName(pkModifier->GetName());
        if (!pkOtherModifier || !pkModifier->IsEqual(pkOtherModifier)) {
            return false;
        }
    }
    // The map's keys are the names the modifiers had when they were added, which may differ from
    // the current names used in the loop above.
    NiTextHashMap<NiPSysModifier*>::Position kPos = m_kModifierMap.GetFirstPos();
    while (kPos) {
        const char* pcName = nullptr;
        NiPSysModifier* pkModifier = nullptr;
        m_kModifierMap.GetNext(kPos, pcName, pkModifier);
        NiPSysModifier* pkOtherModifier = pkOther->GetModifierByName(pcName);
        if (!pkOtherModifier || !pkModifier->IsEqual(pkOtherModifier)) {
            return false;
        }
    }
    return true;
}

void NiParticleSystem::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiParticles::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiParticleSystem::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeBoolString("World Space", m_bWorldSpace));
    for (ModifierList::Position kPos = m_kModifierList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        kPos->m_element->GetDebugStrings(kStrings);
    }
}

void NiParticleSystem::SetSelectiveUpdateFlags(bool& bSelectiveUpdate,
                                               bool /*bSelectiveUpdateTransforms*/, bool& bRigid) {
    bSelectiveUpdate = true;
    bRigid = false;
    SetSelectiveUpdate(true);
    SetSelectiveUpdateTransforms(true);
    SetSelectiveUpdatePropertyControllers(true);
    SetSelectiveUpdateRigid(false);
}

void NiParticleSystem::UpdateDownward(float fTime, bool bUpdateControllers) {
    UpdateWorldData();
    NiParticles::UpdateDownward(fTime, bUpdateControllers);
}

void NiParticleSystem::UpdateSelected(float fTime) {
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
    }
    NiParticles::UpdateSelected(fTime);
}

void NiParticleSystem::UpdateRigid(float fTime) {
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
    }
    // Goes on to the base class's UpdateSelected, not to its UpdateRigid: the system counts as not
    // rigid even when a rigid pass reaches it.
    NiParticles::UpdateSelected(fTime);
}

void NiParticleSystem::UpdateWorldData() {
    NiParticles::UpdateWorldData();
    if (m_bWorldSpace) {
        m_kWorld.m_kRotate = NiMatrix3::IDENTITY;
        m_kWorld.m_kTranslate = NiPoint3::ZERO;
    }
}

void NiParticleSystem::UpdateWorldBound() {
    NiParticles::UpdateWorldBound();
    // Replaces the base class's bound. A model bound with centre (1, 0, 0) and radius 2 at world
    // scale 3 becomes centre (3, 0, 0) and radius 6; rotation and translation need no part in it,
    // being the identity.
    if (m_bWorldSpace) {
        const NiBound kModel = GetModelBound();
        const float fScale = m_kWorld.m_fScale;
        m_kWorldBound.SetCenterAndRadius(kModel.GetCenter() * fScale, kModel.GetRadius() * fScale);
    }
}
