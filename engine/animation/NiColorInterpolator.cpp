/*
 * Delivers an RGBA colour for a given time, either by evaluating the keys of a linked NiColorData
 * or from one fixed pose colour. m_kColorValue serves both cases: with keys it caches the last
 * evaluated colour, without keys it is the pose, and INVALID_COLORA in it means there is no colour
 * to give. UpdateColor answers from that cache while the time is unchanged, and the key queries
 * read straight through to the linked data. SetPoseValue and CollapseToPose drop the data so that
 * the stored colour takes over. Clones share the key data, while CopyForTimeRange gives its copy
 * separate data for the range.
 */
#include "engine/animation/NiColorInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiColorInterpolator::NiColorInterpolator()
    : m_kColorValue(INVALID_COLORA), m_spColorData(nullptr), m_uiLastIdx(0) {}

NiColorInterpolator::NiColorInterpolator(NiColorData* pkColorData)
    : m_kColorValue(INVALID_COLORA), m_spColorData(pkColorData), m_uiLastIdx(0) {}

NiColorInterpolator::NiColorInterpolator(const NiColorRGBA& kPoseValue)
    : m_kColorValue(kPoseValue), m_spColorData(nullptr), m_uiLastIdx(0) {}

NiColorInterpolator::~NiColorInterpolator() = default;

NiObject* NiColorInterpolator::CreateObject() {
    return new NiColorInterpolator;
}

// Evaluates into m_kColorValue first and copies from there, so a key array of length 0 falls back
// to the colour already stored. kValue counts only when the result is true.
bool NiColorInterpolator::UpdateColor(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                      NiColorRGBA& kValue) {
    if (!TimeHasChanged(fTime)) {
        kValue = m_kColorValue;
        return !(m_kColorValue == INVALID_COLORA);
    }
    if (m_spColorData) {
        std::uint32_t uiNumKeys = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucKeySize = 0;
        NiColorKey* pkKeys = m_spColorData->GetKeys(uiNumKeys, eType, ucKeySize);
        if (uiNumKeys > 0) {
            m_kColorValue = NiKeyLibrary::EvaluateColor(fTime, pkKeys, eType, uiNumKeys,
                                                        m_uiLastIdx, ucKeySize);
        }
    }
    // This return comes before m_fLastTime is set, so a failed update is not remembered and the
    // next call at the same time tries again.
    if (m_kColorValue == INVALID_COLORA) {
        return false;
    }
    kValue = m_kColorValue;
    m_fLastTime = fTime;
    return true;
}

bool NiColorInterpolator::IsColorValueSupported() const {
    return true;
}

void NiColorInterpolator::SetPoseValue(const NiColorRGBA& kPoseValue) {
    // The data has to go as well: if it stayed, the next update at a new time would overwrite the
    // pose with an evaluated key colour.
    m_spColorData = nullptr;
    m_kColorValue = kPoseValue;
}

std::uint16_t NiColorInterpolator::GetKeyChannelCount() const {
    return 1;
}

std::uint32_t NiColorInterpolator::GetKeyCount(std::uint16_t /*usChannel*/) const {
    if (!m_spColorData) {
        return 0;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spColorData->GetKeys(uiNumKeys, eType, ucKeySize);
    return uiNumKeys;
}

NiKeyLibrary::KeyType NiColorInterpolator::GetKeyType(std::uint16_t /*usChannel*/) const {
    if (!m_spColorData) {
        return NiKeyLibrary::NULLKEY;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spColorData->GetKeys(uiNumKeys, eType, ucKeySize);
    return eType;
}

NiKeyLibrary::KeyContent NiColorInterpolator::GetKeyContent(std::uint16_t /*usChannel*/) const {
    return NiKeyLibrary::COLORKEY;
}

// The pointer leads into the linked data's own array. Step through it by GetKeyStride bytes, not
// by the size of NiAnimKey, because the size of a key depends on its type.
NiAnimKey* NiColorInterpolator::GetKeyArray(std::uint16_t /*usChannel*/) const {
    if (!m_spColorData) {
        return nullptr;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    return m_spColorData->GetKeys(uiNumKeys, eType, ucKeySize);
}

std::uint8_t NiColorInterpolator::GetKeyStride(std::uint16_t /*usChannel*/) const {
    if (!m_spColorData) {
        return 0;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    m_spColorData->GetKeys(uiNumKeys, eType, ucKeySize);
    return ucKeySize;
}

// Linked data rules out a posed channel even when it holds no keys, although UpdateColor would
// then still deliver the stored colour.
bool NiColorInterpolator::GetChannelPosed(std::uint16_t /*usChannel*/) const {
    return !m_spColorData && !(m_kColorValue == INVALID_COLORA);
}

// Replaces the keys by a single colour only where that cannot change the result; otherwise it
// returns with the data untouched.
void NiColorInterpolator::CollapseToPose() {
    if (!m_spColorData) {
        return;
    }
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiColorKey* pkKeys = m_spColorData->GetKeys(uiNumKeys, eType, ucKeySize);
    // Data without keys leaves no colour at all, so later updates fail until a pose is set.
    if (uiNumKeys == 0 || !pkKeys) {
        m_spColorData = nullptr;
        m_kColorValue = INVALID_COLORA;
        return;
    }
    // Taken by value, because the key belongs to the data that is released below.
    const NiColorRGBA kFirst = pkKeys->m_kColor;
    if (uiNumKeys > 1) {
        // A single key collapses whatever its type. With several keys only linear and step ones
        // qualify, since equal key values prove a constant curve there, while a curve with
        // tangents can leave the value between two equal keys.
        if (eType != NiKeyLibrary::LINKEY && eType != NiKeyLibrary::STEPKEY) {
            return;
        }
        // Three linear keys of (1, 0, 0, 1) become that pose; if the third were (1, 0, 0, 0.5),
        // the loop would return at ui = 2 and keep all three.
        for (std::uint32_t ui = 1; ui < uiNumKeys; ui++) {
            const NiAnimKey* pkKey = NiKeyLibrary::GetKeyAt(pkKeys, ui, ucKeySize);
            if (static_cast<const NiColorKey*>(pkKey)->m_kColor != kFirst) {
                return;
            }
        }
    }
    m_spColorData = nullptr;
    m_kColorValue = kFirst;
}

void NiColorInterpolator::AddRangeEndKeys(float fBegin, float fEnd) {
    if (m_spColorData) {
        m_spColorData->AddRangeEndKeys(fBegin, fEnd);
    }
}

NiInterpolator* NiColorInterpolator::CopyForTimeRange(float fBegin, float fEnd) {
    NiInterpolator* pkCopy = NiInterpolator::CopyForTimeRange(fBegin, fEnd);
    NiColorInterpolator* pkKeyCopy = NiDynamicCast<NiColorInterpolator>(pkCopy);
    if (pkKeyCopy && m_spColorData) {
        pkKeyCopy->m_spColorData = m_spColorData->CopyForTimeRange(fBegin, fEnd);
        // The index belongs to the full key array and may lie past the end of the range's array: 7
        // is valid among 10 keys but not among 3.
        pkKeyCopy->m_uiLastIdx = 0;
    }
    return pkCopy;
}

NiObject* NiColorInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiColorInterpolator* pkClone = new NiColorInterpolator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiColorInterpolator::CopyMembers(NiColorInterpolator* pkClone, NiCloneContext& kCloning) {
    NiKeyBasedInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_kColorValue = m_kColorValue;
    // Both interpolators now refer to the same data object, so a change made to its keys shows in
    // both.
    pkClone->m_spColorData = m_spColorData;
    pkClone->m_uiLastIdx = m_uiLastIdx;
}

// The order of base fields, colour and data link must match SaveBinary, as the stream is read in
// sequence.
void NiColorInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::LoadBinary(kStream);
    m_kColorValue.LoadBinary(kStream);
    m_spColorData = kStream.ReadLinkedObjectAs<NiColorData>();
}

void NiColorInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::SaveBinary(kStream);
    m_kColorValue.SaveBinary(kStream);
    kStream.SaveLinkID(m_spColorData);
}

bool NiColorInterpolator::RegisterForSave(NiObjectStream& kStream) {
    if (!NiKeyBasedInterpolator::RegisterForSave(kStream)) {
        return false;
    }
    // The data must be registered along with this object, because SaveBinary writes only a link to
    // it.
    if (m_spColorData) {
        m_spColorData->RegisterForSave(kStream);
    }
    return true;
}

bool NiColorInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiKeyBasedInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiColorInterpolator* pkOther = NiDynamicCast<NiColorInterpolator>(pkObject);
    if (!pkOther || !(m_kColorValue == pkOther->m_kColorValue)) {
        return false;
    }
    // With data missing on either side, the two are equal only if it is missing on both; the
    // contents are compared only when both have it.
    if (!m_spColorData || !pkOther->m_spColorData) {
        return !m_spColorData && !pkOther->m_spColorData;
    }
    return m_spColorData->IsEqual(pkOther->m_spColorData);
}

void NiColorInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiKeyBasedInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiColorInterpolator"));
    kStrings.Add(m_kColorValue.DebugString("m_kColorValue"));
    kStrings.Add(NiMakePointerString("m_spColorData", static_cast<NiColorData*>(m_spColorData)));
}
