/*
 * Sets particle colours from a key curve looked up by the fraction of life already spent.
 * SetColorData is the one place that stores the curve and its key time range; cloning and link
 * resolving go through it too, so curve and range stay paired. Update fetches the keys afresh,
 * holds each particle's fraction within the stored range and writes the result into the data's
 * colour array.
 */
#include "engine/particles/NiPSysColorModifier.h"

#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"

NiPSysColorModifier::NiPSysColorModifier() : m_fFirstKeyTime(0.0f), m_fLastKeyTime(0.0f) {}

NiPSysColorModifier::~NiPSysColorModifier() = default;

NiObject* NiPSysColorModifier::CreateObject() {
    return new NiPSysColorModifier;
}

void NiPSysColorModifier::SetColorData(NiColorData* pkColorData) {
    m_spColorData = pkColorData;
    // Zeroed before the early return, so dropping a curve does not leave the old curve's range
    // behind.
    m_fFirstKeyTime = 0.0f;
    m_fLastKeyTime = 0.0f;
    if (!pkColorData) {
        return;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiColorKey* pkKeys = pkColorData->GetKeys(uiNumKeys, eType, ucKeySize);
    if (pkKeys && uiNumKeys > 0) {
        m_fFirstKeyTime = pkKeys->m_fTime;
        // Keys are stepped by ucKeySize, not by indexing pkKeys, because the size of a key depends
        // on its type. Taking the first and last key as the range relies on the keys being in time
        // order.
        m_fLastKeyTime = NiKeyLibrary::GetKeyAt(pkKeys, uiNumKeys - 1, ucKeySize)->m_fTime;
    }
}

void NiPSysColorModifier::Update(float /*fTime*/, NiPSysData* pkData) {
    NiColorRGBA* pkColors = pkData->GetColors();
    const NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    if (!pkColors || !pkInfo || !m_spColorData) {
        return;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiColorKey* pkKeys = m_spColorData->GetKeys(uiNumKeys, eType, ucKeySize);
    if (!pkKeys || uiNumKeys == 0) {
        // A curve without keys has no colour to give.
        return;
    }
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        // Age 1.5 of a life span of 6 gives 0.25; with keys from 0.3 to 0.9 that is raised to 0.3.
        // A positive age over a life span of 0 gives infinity, which ends at the last key.
        float fT = pkInfo[us].m_fAge / pkInfo[us].m_fLifeSpan;
        // Written so that a 0 / 0 falls to the first key.
        if (!(fT > m_fFirstKeyTime)) {
            fT = m_fFirstKeyTime;
        } else if (fT >= m_fLastKeyTime) {
            fT = m_fLastKeyTime;
        }
        // Reset for each particle, since neighbouring slots hold unrelated ages and a later start
        // could skip the right key.
        std::uint32_t uiStart = 0;
        pkColors[us] =
            NiKeyLibrary::EvaluateColor(fT, pkKeys, eType, uiNumKeys, uiStart, ucKeySize);
    }
}

NiObject* NiPSysColorModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysColorModifier* pkClone = new NiPSysColorModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->SetColorData(m_spColorData);
    return pkClone;
}

void NiPSysColorModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    kStream.ReadLinkID();
}

void NiPSysColorModifier::ResolveLinks(NiObjectStream& kStream) {
    NiPSysModifier::ResolveLinks(kStream);
    // The key times are not in the record, so they are taken here, once the linked curve can be
    // reached.
    SetColorData(NiDynamicCast<NiColorData>(kStream.GetObjectFromLinkID()));
}

bool NiPSysColorModifier::RegisterForSave(NiObjectStream& kStream) {
    if (!NiPSysModifier::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spColorData) {
        m_spColorData->RegisterForSave(kStream);
    }
    return true;
}

void NiPSysColorModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveLinkID(m_spColorData);
}

bool NiPSysColorModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysColorModifier* pkOther = NiDynamicCast<NiPSysColorModifier>(pkObject);
    if (!pkOther) {
        return false;
    }
    if (!m_spColorData || !pkOther->m_spColorData) {
        return !m_spColorData && !pkOther->m_spColorData;
    }
    // Curves are compared by content, so separate but equal curves match.
    return m_spColorData->IsEqual(pkOther->m_spColorData);
}

void NiPSysColorModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysColorModifier::ms_kTypeRecord.GetName()));
    if (m_spColorData) {
        m_spColorData->GetDebugStrings(kStrings);
    }
}
