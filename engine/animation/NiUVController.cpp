/*
 * Animates one texture-coordinate set of a geometry by rewriting the coordinates in place, in two
 * phases. Update stores only a scaled time and a pending flag, and OnPreDisplay later evaluates
 * the keys at that time and moves the vertices. No original coordinates are kept, so each move is
 * computed from the values applied before, which are stored in the data object and must match what
 * the coordinates already contain. Loading is split too: LoadBinary reads the link id and
 * ResolveLinks turns it into the data pointer.
 */
#include "engine/animation/NiUVController.h"

#include <cfloat>
#include <cmath>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The array indices of the data, and the value each array gives without keys.
constexpr std::uint32_t U_OFFSET = 0;
constexpr std::uint32_t V_OFFSET = 1;
constexpr std::uint32_t U_TILING = 2;
constexpr std::uint32_t V_TILING = 3;
// Offset 0 and tiling 1 leave a coordinate unchanged, so SetTarget also uses these values as the
// starting point for a new target.
constexpr float NO_KEY_VALUES[NiUVData::NUM_ARRAYS] = {0.0f, 0.0f, 1.0f, 1.0f};

} // namespace

NiUVController::NiUVController()
    : m_auiLastIdx{0, 0, 0, 0}, m_usTextureSet(0), m_bUpdatePending(false), m_fPendingTime(0.0f) {}

NiUVController::~NiUVController() = default;

NiObject* NiUVController::CreateObject() {
    return new NiUVController;
}

void NiUVController::Update(float fTime) {
    if (ShouldSkipUpdate(fTime)) {
        return;
    }
    // The same time again adds nothing to the running time: this is the time just tested.
    m_fPendingTime = ComputeScaledTime(fTime);
    // Several updates before one drawing collapse into the last one, since only the newest time is
    // kept and the move is relative to what was applied, not to the previous update.
    m_bUpdatePending = true;
}

void NiUVController::OnPreDisplay() {
    if (!m_bUpdatePending || !m_spUVData) {
        return;
    }
    NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(m_pTarget);
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // The index is tested here because neither SetTextureSet nor LoadBinary limits it.
    if (!pkData || m_usTextureSet >= pkData->GetTextureSets()) {
        return;
    }

    float afValues[NiUVData::NUM_ARRAYS];
    for (std::uint32_t ui = 0; ui < NiUVData::NUM_ARRAYS; ui++) {
        std::uint32_t uiNumKeys = 0;
        NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
        std::uint8_t ucKeySize = 0;
        NiFloatKey* pkKeys = m_spUVData->GetKeys(ui, uiNumKeys, eType, ucKeySize);
        afValues[ui] = pkKeys && uiNumKeys > 0
                           ? NiKeyLibrary::EvaluateFloat(m_fPendingTime, pkKeys, eType, uiNumKeys,
                                                         m_auiLastIdx[ui], ucKeySize)
                           : NO_KEY_VALUES[ui];
    }

    // A tiling of 0 would collapse every coordinate of its axis to one value, which the
    // relative form can never undo (the next change divides by it). An axis whose scale
    // factor is 0 or not finite keeps its coordinates and applied values this drawing.
    const float fA = afValues[U_TILING] / m_spUVData->GetAppliedValue(U_TILING);
    const float fB = afValues[V_TILING] / m_spUVData->GetAppliedValue(V_TILING);
    // With tiling keys giving 2, then 0, then 3, the middle drawing leaves the axis at 2 and the
    // next one scales by 3 / 2.
    const bool bApplyS = std::isfinite(fA) && fA != 0.0f;
    const bool bApplyT = std::isfinite(fB) && fB != 0.0f;
    // Tiling scales about the texture centre; the U offset runs the other way to the V offset.
    const float fAddS =
        (1.0f - fA) * 0.5f - (afValues[U_OFFSET] - m_spUVData->GetAppliedValue(U_OFFSET) * fA);
    // Example for V: going from offset 0 and tiling 1 to offset 0.25 and tiling 2 gives fB = 2 and
    // fAddT = 0.25 - 0.5 = -0.25, so 0.5 becomes 0.75 and 1 becomes 1.75. Drawing again with the
    // same values gives factor 1 and addend 0, so nothing drifts.
    const float fAddT =
        afValues[V_OFFSET] - m_spUVData->GetAppliedValue(V_OFFSET) * fB + (1.0f - fB) * 0.5f;

    NiPoint2* pkCoords = pkData->GetTextureSet(m_usTextureSet);
    if (pkCoords) {
        const std::uint16_t usVertices = pkData->GetVertexCount();
        for (std::uint16_t us = 0; us < usVertices; us++) {
            if (bApplyS) {
                pkCoords[us].x = fA * pkCoords[us].x + fAddS;
            }
            if (bApplyT) {
                pkCoords[us].y = fB * pkCoords[us].y + fAddT;
            }
        }
    }
    // Offset and tiling of an axis are stored as a pair, and only if that axis passed the test;
    // otherwise the next relative step would start from values its coordinates never received.
    if (bApplyS) {
        m_spUVData->SetAppliedValue(U_OFFSET, afValues[U_OFFSET]);
        m_spUVData->SetAppliedValue(U_TILING, afValues[U_TILING]);
    }
    if (bApplyT) {
        m_spUVData->SetAppliedValue(V_OFFSET, afValues[V_OFFSET]);
        m_spUVData->SetAppliedValue(V_TILING, afValues[V_TILING]);
    }
    pkData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
    m_bUpdatePending = false;
}

void NiUVController::SetTarget(NiObjectNET* pkTarget) {
    // The new target's coordinates count as untransformed from here on. Coordinates already moved
    // on the old target stay as they are.
    if (m_spUVData) {
        for (std::uint32_t ui = 0; ui < NiUVData::NUM_ARRAYS; ui++) {
            m_spUVData->SetAppliedValue(ui, NO_KEY_VALUES[ui]);
        }
    }
    NiTimeController::SetTarget(pkTarget);
}

bool NiUVController::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiDynamicCast<NiGeometry>(pkTarget) != nullptr;
}

void NiUVController::SetUVData(NiUVData* pkData) {
    m_spUVData = pkData;
    for (std::uint32_t& uiLast : m_auiLastIdx) {
        uiLast = 0;
    }
    // The inverted start values let the first array with keys set both ends. Arrays spanning 0.5
    // to 2 and 1 to 3 give the range 0.5 to 3.
    float fBegin = FLT_MAX;
    float fEnd = -FLT_MAX;
    if (pkData) {
        for (std::uint32_t ui = 0; ui < NiUVData::NUM_ARRAYS; ui++) {
            std::uint32_t uiNumKeys = 0;
            NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
            std::uint8_t ucKeySize = 0;
            NiFloatKey* pkKeys = pkData->GetKeys(ui, uiNumKeys, eType, ucKeySize);
            if (!pkKeys || uiNumKeys == 0) {
                continue;
            }
            const float fFirst = pkKeys->m_fTime;
            // The stride comes from the data because the key size depends on the key type. Reading
            // just the first and last key relies on keys being sorted by time.
            const float fLast = NiKeyLibrary::GetKeyAt(pkKeys, uiNumKeys - 1, ucKeySize)->m_fTime;
            fBegin = fFirst < fBegin ? fFirst : fBegin;
            fEnd = fLast > fEnd ? fLast : fEnd;
        }
    }
    m_fLoKeyTime = fBegin;
    m_fHiKeyTime = fEnd;
}

std::uint32_t NiUVController::GetLastIndex(std::uint32_t uiArray) const {
    return uiArray < NiUVData::NUM_ARRAYS ? m_auiLastIdx[uiArray] : 0;
}

NiObject* NiUVController::MakeClone(NiCloneContext& kCloning) {
    NiUVController* pkClone = new NiUVController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiUVController::CopyMembers(NiUVController* pkClone, NiCloneContext& kCloning) {
    NiTimeController::CopyMembers(pkClone, kCloning);
    // This must come before the copies below, since SetUVData zeroes the clone's caches and
    // recomputes its key range. The pending state is not copied, so a clone waits for its own
    // Update.
    pkClone->SetUVData(m_spUVData);
    for (std::uint32_t ui = 0; ui < NiUVData::NUM_ARRAYS; ui++) {
        pkClone->m_auiLastIdx[ui] = m_auiLastIdx[ui];
    }
    pkClone->m_usTextureSet = m_usTextureSet;
    // The key range is the source's, as the time controller copied it.
    pkClone->m_fLoKeyTime = m_fLoKeyTime;
    pkClone->m_fHiKeyTime = m_fHiKeyTime;
}

void NiUVController::LoadBinary(NiObjectStream& kStream) {
    NiTimeController::LoadBinary(kStream);
    kStream.LoadBinary(m_usTextureSet);
    kStream.ReadLinkID(); // the UV data
}

void NiUVController::ResolveLinks(NiObjectStream& kStream) {
    // Links are taken in the order LoadBinary queued them, base class first. The pointer is
    // assigned directly, not through SetUVData, so the key range and caches stay as they are.
    NiTimeController::ResolveLinks(kStream);
    m_spUVData = kStream.GetObjectFromLinkIDAs<NiUVData>();
}

bool NiUVController::RegisterForSave(NiObjectStream& kStream) {
    if (!NiTimeController::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spUVData) {
        // The result is ignored because data shared with another controller may be registered
        // already, which is no failure here.
        m_spUVData->RegisterForSave(kStream);
    }
    return true;
}

void NiUVController::SaveBinary(NiObjectStream& kStream) {
    NiTimeController::SaveBinary(kStream);
    kStream.SaveBinary(m_usTextureSet);
    kStream.SaveLinkID(m_spUVData);
}

bool NiUVController::IsEqual(NiObject* pkObject) {
    if (!NiTimeController::IsEqual(pkObject)) {
        return false;
    }
    NiUVController* pkOther = NiDynamicCast<NiUVController>(pkObject);
    if (!pkOther || m_usTextureSet != pkOther->m_usTextureSet) {
        return false;
    }
    if (!m_spUVData || !pkOther->m_spUVData) {
        // Reached with at least one pointer null, so this is true only when both are; past this
        // point both are set.
        return !m_spUVData && !pkOther->m_spUVData;
    }
    return m_spUVData->IsEqual(pkOther->m_spUVData);
}

void NiUVController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTimeController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiUVController"));
}
