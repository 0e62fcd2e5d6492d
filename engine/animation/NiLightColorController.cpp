/*
 * Writes an interpolated point into a light as a colour whenever an update is due, either to the
 * ambient colour or to diffuse and specular together. One flag bit makes that choice, and Update,
 * the target value, the controller ID and the comparison all read it through GetAmbient. Loading
 * works in two steps: LoadBinary reads the flags and the old key data link, and ResolveLinks later
 * takes that link up after the base class's own.
 */
#include "engine/animation/NiLightColorController.h"

#include <algorithm>

#include "engine/animation/NiStoredControllerFlags.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiLight.h"

namespace {

// From this version the colour flags have a field of their own.
constexpr std::uint32_t FLAGS_FIELD_VERSION = NiStreamVersion(10, 0, 1, 2);
// Where older files keep the colour flags in the controller's flags word.
constexpr std::uint16_t OLD_FLAGS_MASK = 0x07E0;
constexpr std::uint16_t OLD_FLAGS_POS = 5;

// Unit
//   fValue clamped to [0, 1].
float Unit(float fValue) {
    return std::clamp(fValue, 0.0f, 1.0f);
}

} // namespace

NiLightColorController::NiLightColorController(NiInterpolator* pkInterpolator)
    : NiPoint3InterpController(pkInterpolator), m_usLightColorFlags(0) {}

NiLightColorController::~NiLightColorController() = default;

NiObject* NiLightColorController::CreateObject() {
    return new NiLightColorController;
}

NiObject* NiLightColorController::MakeClone(NiCloneContext& kCloning) {
    NiLightColorController* pkClone = new NiLightColorController;
    CopyMembers(pkClone, kCloning);
    // CopyMembers covers the base class's members; a field added to this class has to be copied
    // here by hand.
    pkClone->m_usLightColorFlags = m_usLightColorFlags;
    return pkClone;
}

void NiLightColorController::LoadBinary(NiObjectStream& kStream) {
    NiPoint3InterpController::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= FLAGS_FIELD_VERSION) {
        kStream.LoadBinary(m_usLightColorFlags);
    } else {
        // Bits 5 to 10 move down to 0 to 5: a stored word of 0x0028 is masked to 0x0020 and
        // shifted to 1, which selects ambient.
        m_usLightColorFlags = static_cast<std::uint16_t>(
            (NiStoredControllerFlags(kStream) & OLD_FLAGS_MASK) >> OLD_FLAGS_POS);
    }
    // Comes after the flags because reads must follow the order of the file.
    LoadKeyDataLink(kStream);
}

void NiLightColorController::SaveBinary(NiObjectStream& kStream) {
    NiPoint3InterpController::SaveBinary(kStream);
    kStream.SaveBinary(m_usLightColorFlags);
}

void NiLightColorController::ResolveLinks(NiObjectStream& kStream) {
    NiPoint3InterpController::ResolveLinks(kStream);
    ResolveKeyDataLink(kStream);
}

bool NiLightColorController::IsEqual(NiObject* pkObject) {
    if (!NiPoint3InterpController::IsEqual(pkObject)) {
        return false;
    }
    NiLightColorController* pkOther = NiDynamicCast<NiLightColorController>(pkObject);
    // Flags 0x0001 and 0x0003 compare equal here, 0x0000 and 0x0001 do not.
    return pkOther && GetAmbient() == pkOther->GetAmbient();
}

void NiLightColorController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPoint3InterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiLightColorController"));
}

void NiLightColorController::Update(float fTime) {
    // UpdateIsDue stands first, so it runs even when there is no interpolator.
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    NiPoint3 kValue;
    if (!m_spSource->UpdatePoint3(m_fLastScaledTime, m_pTarget, kValue)) {
        return;
    }
    // A point of (1.5, -0.25, 0.5) becomes the colour (1, 0, 0.5).
    const NiColor kColor(Unit(kValue.x), Unit(kValue.y), Unit(kValue.z));
    NiLight* pkLight = NiDynamicCast<NiLight>(m_pTarget);
    if (!pkLight) {
        return;
    }
    // The colours not animated are set to black on each applied update, so values given to them
    // elsewhere do not last.
    const NiColor kBlack;
    if (GetAmbient()) {
        pkLight->SetAmbientColor(kColor);
        pkLight->SetDiffuseColor(kBlack);
        pkLight->SetSpecularColor(kBlack);
    } else {
        pkLight->SetAmbientColor(kBlack);
        pkLight->SetDiffuseColor(kColor);
        pkLight->SetSpecularColor(kColor);
    }
    // One change per colour written.
    pkLight->SetRevision(pkLight->GetRevision() + 3);
}

const char* NiLightColorController::GetControllerID() {
    return GetAmbient() ? "Ambient" : "Diffuse";
}

bool NiLightColorController::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    return NiIsKindOf(NiLight::GetStaticTypeRecord(), pkTarget) != nullptr;
}

void NiLightColorController::GetTargetPoint3Value(NiPoint3& kValue) const {
    const NiLight* pkLight = NiDynamicCast<NiLight>(m_pTarget);
    // kValue stays as it was, so a caller needs to give it a value beforehand.
    if (!pkLight) {
        return;
    }
    const NiColor& kColor = GetAmbient() ? pkLight->GetAmbientColor() : pkLight->GetDiffuseColor();
    kValue = NiPoint3(kColor.r, kColor.g, kColor.b);
}

void NiLightColorController::SetAmbient(bool bAmbient) {
    // Only bit 0 changes: clearing it in 0x0003 leaves 0x0002.
    m_usLightColorFlags = static_cast<std::uint16_t>(
        bAmbient ? (m_usLightColorFlags | AMBIENT_MASK) : (m_usLightColorFlags & ~AMBIENT_MASK));
}
