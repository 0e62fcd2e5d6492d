/*
 * Animates one component of a texture map's transform with a float interpolator. Update gets a
 * value for the current scaled time, finds the map in the target property and writes the component
 * that the method selects; GetTargetFloatValue reads the same component back. The map is
 * identified by a slot number and a flag choosing between the ordinary and the shader maps. Those
 * two are saved and cloned, while the map pointer is just a cache checked against the slot. The
 * controller ID is text built on demand from flag, slot and method.
 */
#include "engine/animation/NiTextureTransformController.h"

#include <cstdio>

#include "engine/core/math/NiPoint2.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/texture/NiTextureTransform.h"

namespace {

// The size of the ID text, terminator included.
constexpr std::size_t CONTROLLER_ID_SIZE = 50;

// The ID suffixes, by component.
const char* const ID_SUFFIXES[] = {"TT_TRANSLATE_U", "TT_TRANSLATE_V", "TT_ROTATE", "TT_SCALE_U",
                                   "TT_SCALE_V"};

// GetControllerID indexes the table with the method, so the suffixes must stay in the order of the
// TT_ values. The five entries make 5 the first method without an ID.
constexpr std::uint32_t METHOD_COUNT = sizeof(ID_SUFFIXES) / sizeof(ID_SUFFIXES[0]);

} // namespace

NiTextureTransformController::NiTextureTransformController(NiInterpolator* pkInterpolator)
    : NiFloatInterpController(pkInterpolator), m_pkMap(nullptr), m_bUsesShaderMap(false),
      m_uiMapSlot(0), m_uiMethod(TT_TRANSLATE_U) {}

NiTextureTransformController::~NiTextureTransformController() = default;

NiObject* NiTextureTransformController::CreateObject() {
    return new NiTextureTransformController;
}

void NiTextureTransformController::SetMethod(std::uint32_t uiMethod) {
    m_uiMethod = uiMethod;
    // The cached ID contains the method's suffix, so it is dropped here and rebuilt by the next
    // GetControllerID.
    m_pcControllerID.reset();
}

bool NiTextureTransformController::SetTargetMap(NiTexturingProperty::Map* pkMap,
                                                NiTexturingProperty* pkProperty) {
    if (!pkMap) {
        m_pkMap = nullptr;
        m_pcControllerID.reset();
        return true;
    }
    // pkProperty matters only while there is no target: it then becomes the target. With a target
    // already set it is ignored, and the map is looked up in that target.
    if (!m_pTarget) {
        if (!pkProperty) {
            m_pkMap = pkMap;
            return false;
        }
        SetTarget(pkProperty);
    }
    // Set after SetTarget, which drops the cached map of an earlier target.
    m_pkMap = pkMap;

    const NiTexturingProperty* pkTarget = NiDynamicCast<NiTexturingProperty>(m_pTarget);
    if (!pkTarget) {
        return false;
    }
    const NiPtrArray<NiTexturingProperty::Map*>& kMaps = pkTarget->GetMaps();
    // The ordinary maps are searched first, then the shader maps, and the position found becomes
    // the slot. A map at index 2 of the shader maps gives flag true and slot 2. When neither list
    // holds it, the flag and slot keep their earlier values.
    for (std::uint32_t ui = 0; ui < kMaps.GetSize(); ui++) {
        if (kMaps.GetAt(ui) == pkMap) {
            m_bUsesShaderMap = false;
            m_uiMapSlot = ui;
            m_pcControllerID.reset();
            return true;
        }
    }
    for (std::uint32_t ui = 0; ui < pkTarget->GetShaderMapCount(); ui++) {
        if (pkTarget->GetShaderMapAt(ui) == pkMap) {
            m_bUsesShaderMap = true;
            m_uiMapSlot = ui;
            m_pcControllerID.reset();
            return true;
        }
    }
    return false;
}

NiTexturingProperty::Map* NiTextureTransformController::GetTargetMap() {
    // The map is held without a reference, and the property deletes a map it replaces or
    // removes: the cache stands only while the map is still the one at its slot.
    NiTexturingProperty::Map* pkSlotMap = FindSlotMap();
    if (m_pkMap != pkSlotMap) {
        m_pkMap = pkSlotMap;
    }
    return m_pkMap;
}

NiTexturingProperty::Map* NiTextureTransformController::FindSlotMap() const {
    const NiTexturingProperty* pkTarget = NiDynamicCast<NiTexturingProperty>(m_pTarget);
    if (!pkTarget) {
        return nullptr;
    }
    // The slot number is an index into either list, so it means nothing without the flag.
    if (m_bUsesShaderMap) {
        return pkTarget->GetShaderMapAt(m_uiMapSlot);
    }
    return pkTarget->GetMap(m_uiMapSlot);
}

void NiTextureTransformController::SetTarget(NiObjectNET* pkTarget) {
    if (pkTarget != m_pTarget) {
        // The cached map belongs to the old property. The flag and slot stay, so the map at the
        // same position of the new target is used next.
        m_pkMap = nullptr;
    }
    NiFloatInterpController::SetTarget(pkTarget);
}

NiObject* NiTextureTransformController::MakeClone(NiCloneContext& kCloning) {
    NiTextureTransformController* pkClone = new NiTextureTransformController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTextureTransformController::CopyMembers(NiTextureTransformController* pkClone,
                                               NiCloneContext& kCloning) {
    // The map pointer is not copied, as it belongs to this controller's target. The clone starts
    // with null and finds its own map through the copied flag and slot.
    NiFloatInterpController::CopyMembers(pkClone, kCloning);
    pkClone->m_bUsesShaderMap = m_bUsesShaderMap;
    pkClone->m_uiMapSlot = m_uiMapSlot;
    pkClone->m_uiMethod = m_uiMethod;
}

void NiTextureTransformController::LoadBinary(NiObjectStream& kStream) {
    NiFloatInterpController::LoadBinary(kStream);
    kStream.LoadBool(m_bUsesShaderMap);
    kStream.LoadBinary(m_uiMapSlot);
    kStream.LoadBinary(m_uiMethod);
    // Comes last because in older files the key data link follows the three fields above; reading
    // it earlier would shift them all.
    LoadKeyDataLink(kStream);
}

void NiTextureTransformController::ResolveLinks(NiObjectStream& kStream) {
    NiFloatInterpController::ResolveLinks(kStream);
    ResolveKeyDataLink(kStream);
}

void NiTextureTransformController::SaveBinary(NiObjectStream& kStream) {
    NiFloatInterpController::SaveBinary(kStream);
    kStream.SaveBool(m_bUsesShaderMap);
    kStream.SaveBinary(m_uiMapSlot);
    kStream.SaveBinary(m_uiMethod);
}

bool NiTextureTransformController::IsEqual(NiObject* pkObject) {
    if (!NiFloatInterpController::IsEqual(pkObject)) {
        return false;
    }
    NiTextureTransformController* pkOther = NiDynamicCast<NiTextureTransformController>(pkObject);
    return pkOther && m_bUsesShaderMap == pkOther->m_bUsesShaderMap &&
           m_uiMapSlot == pkOther->m_uiMapSlot && m_uiMethod == pkOther->m_uiMethod;
}

void NiTextureTransformController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiFloatInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiTextureTransformController"));
}

void NiTextureTransformController::Update(float fTime) {
    // UpdateIsDue must run first: it settles the scaled time that is handed to the interpolator
    // below.
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    float fValue = 0.0f;
    // On false there is no value to apply, and the transform keeps what it had.
    if (!m_spSource->UpdateFloat(GetLastScaledTime(), m_pTarget, fValue)) {
        return;
    }
    NiTexturingProperty::Map* pkMap = GetTargetMap();
    if (!pkMap) {
        return;
    }
    NiTextureTransform* pkTransform = pkMap->GetTextureTransform();
    // A map without a transform gets one when there is a first value to write. It starts with zero
    // translation and rotation and a scale of 1, so the components not driven here have no effect.
    if (!pkTransform) {
        pkTransform = new NiTextureTransform(NiPoint2(0.0f, 0.0f), 0.0f, NiPoint2(1.0f, 1.0f),
                                             NiPoint2(0.5f, 0.5f), 0);
        pkMap->SetTextureTransform(pkTransform);
    }
    switch (m_uiMethod) {
    case TT_TRANSLATE_U:
        // The other coordinate is read back and kept, so separate controllers can drive U and V of
        // one map: 0.25 written over (0.1, 0.7) gives (0.25, 0.7).
        pkTransform->SetTranslate(NiPoint2(fValue, pkTransform->GetTranslate().y));
        break;
    case TT_TRANSLATE_V:
        pkTransform->SetTranslate(NiPoint2(pkTransform->GetTranslate().x, fValue));
        break;
    case TT_ROTATE:
        pkTransform->SetRotate(fValue);
        break;
    case TT_SCALE_U:
        pkTransform->SetScale(NiPoint2(fValue, pkTransform->GetScale().y));
        break;
    case TT_SCALE_V:
        pkTransform->SetScale(NiPoint2(pkTransform->GetScale().x, fValue));
        break;
    default:
        break;
    }
}

const char* NiTextureTransformController::GetControllerID() {
    // Built once and kept until the method or map is set. Ordinary map, slot 3 and method 1 give
    // "0-3-TT_TRANSLATE_V". A method outside the table builds nothing, so the result is null
    // unless a text is already cached.
    if (!m_pcControllerID && m_uiMethod < METHOD_COUNT) {
        m_pcControllerID.reset(new char[CONTROLLER_ID_SIZE]);
        std::snprintf(m_pcControllerID.get(), CONTROLLER_ID_SIZE, "%d-%d-%s",
                      m_bUsesShaderMap ? 1 : 0, static_cast<int>(m_uiMapSlot),
                      ID_SUFFIXES[m_uiMethod]);
    }
    return m_pcControllerID.get();
}

void NiTextureTransformController::GetTargetFloatValue(float& fValue) const {
    // The map at the slot, for the reason GetTargetMap gives.
    const NiTexturingProperty::Map* pkMap = FindSlotMap();
    // Without a map fValue keeps what the caller put in it.
    if (!pkMap) {
        return;
    }
    const NiTextureTransform* pkTransform = pkMap->GetTextureTransform();
    if (!pkTransform) {
        fValue = 0.0f;
        return;
    }
    // Must mirror the switch in Update, so that a value read here is the one that Update would
    // overwrite.
    switch (m_uiMethod) {
    case TT_TRANSLATE_U:
        fValue = pkTransform->GetTranslate().x;
        break;
    case TT_TRANSLATE_V:
        fValue = pkTransform->GetTranslate().y;
        break;
    case TT_ROTATE:
        fValue = pkTransform->GetRotate();
        break;
    case TT_SCALE_U:
        fValue = pkTransform->GetScale().x;
        break;
    case TT_SCALE_V:
        fValue = pkTransform->GetScale().y;
        break;
    default:
        fValue = 0.0f;
        break;
    }
}

bool NiTextureTransformController::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    // Classes derived from the texturing property pass too. FindSlotMap casts to the same class,
    // so a target accepted here can be searched there.
    return NiIsKindOf(NiTexturingProperty::GetStaticTypeRecord(), pkTarget) != nullptr;
}
