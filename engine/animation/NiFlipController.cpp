/*
 * Turns an interpolated float into a texture index and puts that texture on one map of the target
 * property, which is the work of Update. The texture list comes from SetTexture, from CopyMembers
 * for a clone, or from loading, where LoadBinary queues link ids and ResolveLinks later fetches
 * the textures in the same order. Old files carry no interpolator, so ConvertOldTiming builds one
 * whose step keys hold the indices. The target map number doubles as the controller ID, whose
 * cached text must be dropped when the number changes.
 */
#include "engine/animation/NiFlipController.h"

#include <cstdio>

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// The size of the ID text, terminator included.
constexpr std::size_t CONTROLLER_ID_SIZE = 15;

// The index that SetTexture cannot grow the list past.
constexpr std::uint32_t LAST_INDEX = 0xFFFFFFFF;

} // namespace

NiFlipController::NiFlipController(NiInterpolator* pkInterpolator)
    : NiFloatInterpController(pkInterpolator), m_kTextures(1, 1), m_uiIndex(0),
      m_uiTargetMap(NiTexturingProperty::BASE_INDEX) {}

NiFlipController::~NiFlipController() = default;

NiObject* NiFlipController::CreateObject() {
    return new NiFlipController;
}

void NiFlipController::SetTargetMap(std::uint32_t uiTargetMap) {
    m_uiTargetMap = uiTargetMap;
    // Frees the text that GetControllerID handed out earlier, so a caller must not keep that
    // pointer across this call.
    m_pcControllerID.reset();
}

void NiFlipController::SetTexture(NiTexture* pkTexture, std::uint32_t uiIndex) {
    // For this index uiIndex + 1 would wrap to 0, and the store would then lie outside the list.
    if (uiIndex == LAST_INDEX) {
        return;
    }
    if (uiIndex >= m_kTextures.GetAllocatedSize()) {
        m_kTextures.SetSize(uiIndex + 1);
    }
    m_kTextures.SetAt(uiIndex, pkTexture);
}

NiObject* NiFlipController::MakeClone(NiCloneContext& kCloning) {
    NiFlipController* pkClone = new NiFlipController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFlipController::CopyMembers(NiFlipController* pkClone, NiCloneContext& kCloning) {
    NiFloatInterpController::CopyMembers(pkClone, kCloning);
    pkClone->m_uiTargetMap = m_uiTargetMap;
    // Empty entries are passed on too, so that an index selects the same texture in the clone. The
    // current index is not copied: the clone starts at 0.
    for (std::uint32_t ui = 0; ui < m_kTextures.GetSize(); ui++) {
        pkClone->SetTexture(m_kTextures.GetAt(ui), ui);
    }
}

void NiFlipController::LoadBinary(NiObjectStream& kStream) {
    NiFloatInterpController::LoadBinary(kStream);
    kStream.LoadBinary(m_uiTargetMap);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION) {
        LoadTextureLinks(kStream);
        return;
    }
    float fStart = 0.0f;
    float fDelta = 0.0f;
    kStream.LoadBinary(fStart);
    kStream.LoadBinary(fDelta);
    // LoadTextureLinks reads from the stream while the arguments are evaluated. The count and ids
    // follow the two floats in the file, so both floats must have been read by then.
    ConvertOldTiming(fStart, fDelta, LoadTextureLinks(kStream));
}

std::uint32_t NiFlipController::LoadTextureLinks(NiObjectStream& kStream) {
    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // The count comes from the file and is checked against the input, at 4 bytes an id, before the
    // loop relies on it: 10 textures need 40 bytes.
    if (kStream.HasReadFailed() || !kStream.CanRead(uiCount, 4)) {
        uiCount = 0;
    }
    // The count is queued along with the ids because ResolveLinks needs it to know how many ids
    // belong to this list.
    kStream.SetNumberOfLinkIDs(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        kStream.ReadLinkID();
    }
    return uiCount;
}

// Example: fStart 2, fDelta 0.5 and 3 textures give the keys (2, 0), (2.5, 1), (3, 2) and (3.5, 2)
// and the key range 2 to 3.5. With no textures the key range stays as loaded and the interpolator
// plays empty data.
void NiFlipController::ConvertOldTiming(float fStart, float fDelta, std::uint32_t uiCount) {
    NiFloatDataPtr spData = new NiFloatData;
    if (uiCount > 0) {
        // One key per texture and a last one holding the last texture for its interval. The
        // count is bounded by the bytes of its links, so one more cannot overflow.
        const std::uint32_t uiNumKeys = uiCount + 1;
        const NiKeyLibrary::Operations& kOps =
            NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, NiKeyLibrary::STEPKEY);
        const std::uint8_t ucSize =
            NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, NiKeyLibrary::STEPKEY);
        NiAnimKey* pkKeys = kOps.NewArray(uiNumKeys);
        if (!pkKeys) {
            return;
        }
        float fTime = fStart;
        for (std::uint32_t ui = 0; ui < uiNumKeys; ui++) {
            // Keys lie ucSize bytes apart, a stride set by the key type, so they are reached
            // through GetKeyAt and not by indexing pkKeys.
            auto* pkKey = static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
            pkKey->m_fTime = fTime;
            pkKey->m_fValue = static_cast<float>(ui < uiCount ? ui : uiCount - 1);
            // No step after the last key, so that fTime leaves the loop as that key's time and can
            // serve as the high end of the key range.
            if (ui < uiCount) {
                fTime += fDelta;
            }
        }
        if (kOps.ComputeDerivedValues) {
            kOps.ComputeDerivedValues(pkKeys, uiNumKeys, ucSize);
        }
        spData->ReplaceKeys(static_cast<NiFloatKey*>(pkKeys), uiNumKeys, NiKeyLibrary::STEPKEY);
        m_fLoKeyTime = fStart;
        m_fHiKeyTime = fTime;
    }
    m_spSource = new NiFloatInterpolator(spData);
    m_spSource->CollapseToPose();
}

void NiFlipController::ResolveLinks(NiObjectStream& kStream) {
    NiFloatInterpController::ResolveLinks(kStream);
    // Links and counts come back in the order in which LoadBinary queued them, so the base class
    // has to take its own before this count is read.
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    m_kTextures.RemoveAll();
    if (uiCount > m_kTextures.GetAllocatedSize()) {
        m_kTextures.SetSize(uiCount);
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        m_kTextures.SetAt(ui, kStream.GetObjectFromLinkIDAs<NiTexture>());
    }
}

bool NiFlipController::RegisterForSave(NiObjectStream& kStream) {
    if (!NiFloatInterpController::RegisterForSave(kStream)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_kTextures.GetSize(); ui++) {
        if (NiTexture* pkTexture = m_kTextures.GetAt(ui)) {
            pkTexture->RegisterForSave(kStream);
        }
    }
    return true;
}

void NiFlipController::SaveBinary(NiObjectStream& kStream) {
    NiFloatInterpController::SaveBinary(kStream);
    kStream.SaveBinary(m_uiTargetMap);
    kStream.SaveBinary(m_kTextures.GetSize());
    // Empty entries are written as well, which keeps each texture at its position after loading.
    for (std::uint32_t ui = 0; ui < m_kTextures.GetSize(); ui++) {
        kStream.SaveLinkID(m_kTextures.GetAt(ui));
    }
}

bool NiFlipController::IsEqual(NiObject* pkObject) {
    if (!NiFloatInterpController::IsEqual(pkObject)) {
        return false;
    }
    NiFlipController* pkOther = NiDynamicCast<NiFlipController>(pkObject);
    return pkOther && m_uiTargetMap == pkOther->m_uiTargetMap;
}

void NiFlipController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiFloatInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiFlipController"));
}

// Example with 4 textures: the value 2.7 selects texture 2, -1 selects texture 0 and 9 selects
// texture 3.
void NiFlipController::Update(float fTime) {
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    float fValue = 0.0f;
    if (!m_spSource->UpdateFloat(GetLastScaledTime(), m_pTarget, fValue)) {
        return;
    }
    const std::uint32_t uiCount = m_kTextures.GetSize();
    if (uiCount == 0) {
        return;
    }
    // Compared as floats first: a negative value, or one past the range of the index, has no
    // unsigned truncation.
    if (!(fValue >= 0.0f)) {
        // Reached for NaN as well: comparisons with NaN are false, so the negated test catches it
        // where fValue < 0 would not.
        m_uiIndex = 0;
    } else if (fValue >= static_cast<float>(uiCount)) {
        m_uiIndex = uiCount - 1;
    } else {
        m_uiIndex = static_cast<std::uint32_t>(fValue);
        if (m_uiIndex >= uiCount) {
            m_uiIndex = uiCount - 1;
        }
    }

    // The index is stored by now, so GetIndex and GetTargetFloatValue follow the value even when
    // the target turns out to have no matching map.
    NiTexturingProperty* pkProperty = NiDynamicCast<NiTexturingProperty>(m_pTarget);
    if (!pkProperty) {
        return;
    }
    NiTexture* pkTexture = m_kTextures.GetAt(m_uiIndex);
    // The standard maps are asked first. Only when they have none does a number from
    // SHADER_MAP_BASE on select a shader map: 1026 means shader map 2.
    if (NiTexturingProperty::Map* pkMap = pkProperty->GetMap(m_uiTargetMap)) {
        pkMap->SetTexture(pkTexture);
    } else if (m_uiTargetMap >= SHADER_MAP_BASE) {
        if (NiTexturingProperty::ShaderMap* pkShaderMap =
                pkProperty->GetShaderMapAt(m_uiTargetMap - SHADER_MAP_BASE)) {
            pkShaderMap->SetTexture(pkTexture);
        }
    }
}

const char* NiFlipController::GetControllerID() {
    if (!m_pcControllerID) {
        m_pcControllerID.reset(new char[CONTROLLER_ID_SIZE]);
        // The longest possible text, -2147483648, takes 12 bytes with its terminator and so fits
        // the buffer.
        std::snprintf(m_pcControllerID.get(), CONTROLLER_ID_SIZE, "%d",
                      static_cast<int>(m_uiTargetMap));
    }
    return m_pcControllerID.get();
}

NiBlendInterpolator* NiFlipController::MakeBlendInterpolator(std::uint16_t usIndex,
                                                             bool bManagerControlled,
                                                             bool bAccumulate,
                                                             float fWeightThreshold,
                                                             std::uint8_t ucArraySize) {
    NiBlendInterpolator* pkBlend = NiFloatInterpController::MakeBlendInterpolator(
        usIndex, bManagerControlled, bAccumulate, fWeightThreshold, ucArraySize);
    if (pkBlend) {
        // Averaging would mix indices: 1 and 5 at equal weights would give 3, a texture that
        // neither sequence asked for.
        pkBlend->SetOnlyUseHighestWeight(true);
    }
    return pkBlend;
}

void NiFlipController::GetTargetFloatValue(float& fValue) const {
    fValue = static_cast<float>(m_uiIndex);
}

bool NiFlipController::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    // Update depends on the same type: with any other target its cast gives null and no texture is
    // set.
    return NiIsKindOf(NiTexturingProperty::GetStaticTypeRecord(), pkTarget) != nullptr;
}
