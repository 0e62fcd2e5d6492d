/*
 * Carries the state that particle modifiers share through loading, saving, comparing and cloning.
 * LoadBinary and SaveBinary walk the fields in the same order, and ResolveLinks takes back the
 * link id that LoadBinary queued. Cloning has two steps: CopyMembers copies the plain values, then
 * FinishClone finds the system's clone in the clone map.
 */
#include "engine/particles/NiPSysModifier.h"

#include <cstring>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiParticleSystem.h"

NiPSysModifier::NiPSysModifier() : m_uiOrder(0), m_pkSystem(nullptr), m_bActive(true) {}

NiPSysModifier::~NiPSysModifier() = default;

void NiPSysModifier::Initialize(NiPSysData* /*pkData*/, std::uint16_t /*usParticle*/) {}

void NiPSysModifier::ResetSimulation() {}

void NiPSysModifier::SetActive(bool bActive) {
    m_bActive = bActive;
}

void NiPSysModifier::SetName(const char* pcName) {
    m_pcName = NiCopyText(pcName);
}

bool NiPSysModifier::IsKeptByLoad(const NiObjectStream& kStream, const NiPSysModifier* pkModifier) {
    return pkModifier && NiAVObject::IsKeptByLoad(kStream, pkModifier->m_pkSystem);
}

void NiPSysModifier::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    char* pcName = nullptr;
    kStream.LoadCString(pcName);
    // The text arrives as a heap array that the modifier now owns; reset frees the former name
    // with delete[].
    m_pcName.reset(pcName);
    kStream.LoadBinary(m_uiOrder);
    kStream.ReadLinkID();
    kStream.LoadBool(m_bActive);
}

void NiPSysModifier::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    // Taking the id keeps the queue in step although the result is dropped: a derived class's next
    // link would otherwise receive the system.
    kStream.GetObjectFromLinkID();
}

void NiPSysModifier::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveCString(m_pcName.get());
    kStream.SaveBinary(m_uiOrder);
    kStream.SaveLinkID(m_pkSystem);
    kStream.SaveBool(m_bActive);
}

bool NiPSysModifier::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiPSysModifier* pkOther = NiDynamicCast<NiPSysModifier>(pkObject);
    // Two unnamed modifiers differ even with equal Order and flag; the test also keeps null away
    // from strcmp.
    if (!pkOther || !m_pcName || !pkOther->m_pcName) {
        return false;
    }
    return std::strcmp(m_pcName.get(), pkOther->m_pcName.get()) == 0 &&
           m_uiOrder == pkOther->m_uiOrder && m_bActive == pkOther->m_bActive;
}

void NiPSysModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeTextString("Name", m_pcName.get()));
    kStrings.Add(NiMakeUIntString("Order", m_uiOrder));
    kStrings.Add(NiMakeBoolString("Active", m_bActive));
}

void NiPSysModifier::FinishClone(NiCloneContext& kCloning) {
    NiObject::FinishClone(kCloning);
    NiPSysModifier* pkClone = GetClonedObject<NiPSysModifier>(kCloning, this);
    if (pkClone) {
        // A modifier cloned without its system gets null here, not a pointer to the original
        // system, which does not hold the clone.
        pkClone->m_pkSystem = GetClonedObject<NiParticleSystem>(kCloning, m_pkSystem);
    }
}

void NiPSysModifier::CopyMembers(NiPSysModifier* pkClone, NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);
    pkClone->m_pcName = NiCopyText(m_pcName.get());
    pkClone->m_uiOrder = m_uiOrder;
    pkClone->m_bActive = m_bActive;
}
