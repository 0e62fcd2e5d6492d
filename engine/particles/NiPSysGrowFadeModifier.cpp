/*
 * Sets the size of the live particles from their age, life span and generation, with a linear ramp
 * at either end of life. Each update overwrites the previous size, so nothing builds up over time
 * and the time argument goes unused. The remaining methods carry the four parameters through
 * cloning, the stream, comparison and debug output.
 */
#include "engine/particles/NiPSysGrowFadeModifier.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysData.h"

NiPSysGrowFadeModifier::NiPSysGrowFadeModifier()
    : m_fGrowTime(0.0f), m_usGrowGeneration(0), m_fFadeTime(0.0f), m_usFadeGeneration(0) {}

NiPSysGrowFadeModifier::~NiPSysGrowFadeModifier() = default;

NiObject* NiPSysGrowFadeModifier::CreateObject() {
    return new NiPSysGrowFadeModifier;
}

void NiPSysGrowFadeModifier::Update(float /*fTime*/, NiPSysData* pkData) {
    // The data itself must not be null; the test below covers the arrays it hands out.
    float* pfSizes = pkData->GetSizes();
    const NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    if (!pfSizes || !pkInfo) {
        return;
    }
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    for (std::uint16_t us = 0; us < usActive; us++) {
        const NiParticleInfo& kInfo = pkInfo[us];
        float fGrow = 1.0f;
        // With a Grow Time of 2, a particle aged 0.5 gets 0.25. The test for 0 keeps the division
        // defined.
        if (kInfo.m_usGeneration == m_usGrowGeneration && kInfo.m_fAge < m_fGrowTime &&
            m_fGrowTime != 0.0f) {
            fGrow = kInfo.m_fAge / m_fGrowTime;
        }
        float fFade = 1.0f;
        // Life span 5, age 4.5 and Fade Time 2 leave 0.5 / 2 = 0.25. Past the life span this turns
        // negative, and the lower limit below catches it.
        const float fRemaining = kInfo.m_fLifeSpan - kInfo.m_fAge;
        if (kInfo.m_usGeneration == m_usFadeGeneration && fRemaining < m_fFadeTime &&
            m_fFadeTime != 0.0f) {
            fFade = fRemaining / m_fFadeTime;
        }
        // The smaller factor is taken, not the product: 0.25 and 0.5 give 0.25, so overlapping
        // ramps do not shrink a particle twice.
        float fSize = fGrow < fFade ? fGrow : fFade;
        if (fSize < MIN_SIZE) {
            fSize = MIN_SIZE;
        }
        pfSizes[us] = fSize;
    }
}

NiObject* NiPSysGrowFadeModifier::MakeClone(NiCloneContext& kCloning) {
    NiPSysGrowFadeModifier* pkClone = new NiPSysGrowFadeModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fGrowTime = m_fGrowTime;
    pkClone->m_usGrowGeneration = m_usGrowGeneration;
    pkClone->m_fFadeTime = m_fFadeTime;
    pkClone->m_usFadeGeneration = m_usFadeGeneration;
    return pkClone;
}

// The order has to match SaveBinary, with each 16-bit generation following its float.
void NiPSysGrowFadeModifier::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifier::LoadBinary(kStream);
    kStream.LoadBinary(m_fGrowTime);
    kStream.LoadBinary(m_usGrowGeneration);
    kStream.LoadBinary(m_fFadeTime);
    kStream.LoadBinary(m_usFadeGeneration);
}

void NiPSysGrowFadeModifier::SaveBinary(NiObjectStream& kStream) {
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveBinary(m_fGrowTime);
    kStream.SaveBinary(m_usGrowGeneration);
    kStream.SaveBinary(m_fFadeTime);
    kStream.SaveBinary(m_usFadeGeneration);
}

bool NiPSysGrowFadeModifier::IsEqual(NiObject* pkObject) {
    if (!NiPSysModifier::IsEqual(pkObject)) {
        return false;
    }
    NiPSysGrowFadeModifier* pkOther = NiDynamicCast<NiPSysGrowFadeModifier>(pkObject);
    // The null test comes first, so an object of another type ends the comparison before its
    // members are read.
    return pkOther && m_fGrowTime == pkOther->m_fGrowTime &&
           m_usGrowGeneration == pkOther->m_usGrowGeneration &&
           m_fFadeTime == pkOther->m_fFadeTime && m_usFadeGeneration == pkOther->m_usFadeGeneration;
}

void NiPSysGrowFadeModifier::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifier::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiPSysGrowFadeModifier::ms_kTypeRecord.GetName()));
    kStrings.Add(NiMakeFloatString("Grow Time", m_fGrowTime));
    kStrings.Add(NiMakeUShortString("Grow Generation", m_usGrowGeneration));
    kStrings.Add(NiMakeFloatString("Fade Time", m_fFadeTime));
    kStrings.Add(NiMakeUShortString("Fade Generation", m_usFadeGeneration));
}
