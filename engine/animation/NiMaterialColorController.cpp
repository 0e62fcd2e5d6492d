/*
 * Animates one colour of a material: each due update samples a point from the source interpolator,
 * clamps it and writes it as red, green and blue to the colour that the flags select. The same
 * selection decides the controller's ID and which colour is read back as the target's current
 * value, so the three switches must stay in step. Loading takes the flags from their own field or,
 * for older files, from bits of the time controller's flags word.
 */
#include "engine/animation/NiMaterialColorController.h"

#include <algorithm>

#include "engine/animation/NiStoredControllerFlags.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/texture/NiMaterialProperty.h"

namespace {

// From this version the controller's flags have a field of their own.
constexpr std::uint32_t FLAGS_FIELD_VERSION = NiStreamVersion(10, 0, 1, 2);
// Where older files keep them in the time controller's flags word.
constexpr std::uint16_t OLD_FLAGS_MASK = 0x1FE0;
// The mask covers bits 5 to 12, and the shift brings them down to bit 0: a stored word of 0x0040
// gives flags of 2.
constexpr std::uint16_t OLD_FLAGS_POS = 5;

// Clamped
//   fValue held to [0, 1].
float Clamped(float fValue) {
    return std::clamp(fValue, 0.0f, 1.0f);
}

} // namespace

NiMaterialColorController::NiMaterialColorController(NiInterpolator* pkInterpolator)
    : NiPoint3InterpController(pkInterpolator), m_usMaterialFlags(0) {}

NiMaterialColorController::~NiMaterialColorController() = default;

NiObject* NiMaterialColorController::CreateObject() {
    return new NiMaterialColorController;
}

// usField is expected already in its place under the mask, since it is not shifted. Bits outside
// the mask are dropped, and the other flag bits keep their values.
void NiMaterialColorController::SetTargetColor(std::uint16_t usField) {
    m_usMaterialFlags = static_cast<std::uint16_t>((m_usMaterialFlags & ~TARGET_COLOR_MASK) |
                                                   (usField & TARGET_COLOR_MASK));
}

NiObject* NiMaterialColorController::MakeClone(NiCloneContext& kCloning) {
    // The clone starts without an interpolator; CopyMembers fills in the base's members and then
    // the flags.
    NiMaterialColorController* pkClone = new NiMaterialColorController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiMaterialColorController::CopyMembers(NiMaterialColorController* pkClone,
                                            NiCloneContext& kCloning) {
    NiPoint3InterpController::CopyMembers(pkClone, kCloning);
    pkClone->m_usMaterialFlags = m_usMaterialFlags;
}

void NiMaterialColorController::LoadBinary(NiObjectStream& kStream) {
    NiPoint3InterpController::LoadBinary(kStream);
    // Only newer files hold the extra field. Reading it from an older one would consume bytes of
    // the next field and shift all later reads.
    if (kStream.GetFileVersion() >= FLAGS_FIELD_VERSION) {
        kStream.LoadBinary(m_usMaterialFlags);
    } else {
        m_usMaterialFlags = static_cast<std::uint16_t>(
            (NiStoredControllerFlags(kStream) & OLD_FLAGS_MASK) >> OLD_FLAGS_POS);
    }
    // Comes after the flags, following the order of the fields in the stream. ResolveLinks makes
    // the matching ResolveKeyDataLink call.
    LoadKeyDataLink(kStream);
}

void NiMaterialColorController::ResolveLinks(NiObjectStream& kStream) {
    NiPoint3InterpController::ResolveLinks(kStream);
    ResolveKeyDataLink(kStream);
}

void NiMaterialColorController::SaveBinary(NiObjectStream& kStream) {
    NiPoint3InterpController::SaveBinary(kStream);
    // Written without a version test, so the output has the layout with the separate flags field.
    kStream.SaveBinary(m_usMaterialFlags);
}

bool NiMaterialColorController::IsEqual(NiObject* pkObject) {
    if (!NiPoint3InterpController::IsEqual(pkObject)) {
        return false;
    }
    NiMaterialColorController* pkOther = NiDynamicCast<NiMaterialColorController>(pkObject);
    // Only the selected colour is compared; two controllers that differ in other flag bits still
    // count as equal.
    return pkOther && GetTargetColor() == pkOther->GetTargetColor();
}

void NiMaterialColorController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPoint3InterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiMaterialColorController"));
}

void NiMaterialColorController::Update(float fTime) {
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    NiPoint3 kValue;
    // The source is sampled at the controller's scaled time, not at fTime itself. When it delivers
    // no value, the material keeps its colour.
    if (!m_spSource->UpdatePoint3(GetLastScaledTime(), m_pTarget, kValue)) {
        return;
    }
    NiMaterialProperty* pkMaterial = NiDynamicCast<NiMaterialProperty>(m_pTarget);
    if (!pkMaterial) {
        return;
    }
    // Interpolated values can leave the range of a colour, so each component is clamped by itself:
    // (1.5, -0.2, 0.5) becomes (1, 0, 0.5).
    const NiColor kColor(Clamped(kValue.x), Clamped(kValue.y), Clamped(kValue.z));
    switch (GetTargetColor()) {
    case AMB:
        pkMaterial->SetAmbientColor(kColor);
        break;
    case DIFF:
        pkMaterial->SetDiffuseColor(kColor);
        break;
    case SPEC:
        pkMaterial->SetSpecularColor(kColor);
        break;
    case SELF_ILLUM:
        pkMaterial->SetEmittance(kColor);
        break;
    default:
        break;
    }
}

// The ID follows the current flags, so it changes with SetTargetColor. The texts are literals that
// a caller must not free; a selection outside the four colours gives null.
const char* NiMaterialColorController::GetControllerID() {
    switch (GetTargetColor()) {
    case AMB:
        return "AMB";
    case DIFF:
        return "DIFF";
    case SPEC:
        return "SPEC";
    case SELF_ILLUM:
        return "SELF_ILLUM";
    default:
        return nullptr;
    }
}

void NiMaterialColorController::GetTargetPoint3Value(NiPoint3& kValue) const {
    const NiMaterialProperty* pkMaterial = NiDynamicCast<NiMaterialProperty>(m_pTarget);
    if (!pkMaterial) {
        // Without a material kValue is left as the caller set it, whereas an unknown colour
        // selection sets it to zero.
        return;
    }
    const NiColor* pkColor = nullptr;
    switch (GetTargetColor()) {
    case AMB:
        pkColor = &pkMaterial->GetAmbientColor();
        break;
    case DIFF:
        pkColor = &pkMaterial->GetDiffuseColor();
        break;
    case SPEC:
        pkColor = &pkMaterial->GetSpecularColor();
        break;
    case SELF_ILLUM:
        pkColor = &pkMaterial->GetEmittance();
        break;
    default:
        kValue = NiPoint3(0.0f, 0.0f, 0.0f);
        return;
    }
    kValue = NiPoint3(pkColor->r, pkColor->g, pkColor->b);
}

bool NiMaterialColorController::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    // A kind-of test, so classes derived from NiMaterialProperty are accepted too, in line with
    // the casts in Update and GetTargetPoint3Value.
    return NiIsKindOf(NiMaterialProperty::GetStaticTypeRecord(), pkTarget) != nullptr;
}
