#include "engine/animation/NiAlphaController.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/texture/NiMaterialProperty.h"

NiAlphaController::NiAlphaController(NiInterpolator* pkInterpolator)
    : NiFloatInterpController(pkInterpolator) {}

NiAlphaController::~NiAlphaController() = default;

NiObject* NiAlphaController::CreateObject() {
    return new NiAlphaController;
}

NiObject* NiAlphaController::MakeClone(NiCloneContext& kCloning) {
    NiAlphaController* pkClone = new NiAlphaController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiAlphaController::LoadBinary(NiObjectStream& kStream) {
    NiFloatInterpController::LoadBinary(kStream);
    LoadKeyDataLink(kStream);
}

void NiAlphaController::ResolveLinks(NiObjectStream& kStream) {
    NiFloatInterpController::ResolveLinks(kStream);
    ResolveKeyDataLink(kStream);
}

bool NiAlphaController::IsEqual(NiObject* pkObject) {
    return NiFloatInterpController::IsEqual(pkObject);
}

void NiAlphaController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiFloatInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiAlphaController"));
}

void NiAlphaController::Update(float fTime) {
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    float fValue = 0.0f;
    if (!m_spSource->UpdateFloat(GetLastScaledTime(), m_pTarget, fValue)) {
        return;
    }
    if (NiMaterialProperty* pkMaterial = NiDynamicCast<NiMaterialProperty>(m_pTarget)) {
        pkMaterial->SetAlpha(fValue);
    }
}

void NiAlphaController::GetTargetFloatValue(float& fValue) const {
    if (const NiMaterialProperty* pkMaterial = NiDynamicCast<NiMaterialProperty>(m_pTarget)) {
        fValue = pkMaterial->GetAlpha();
    }
}

bool NiAlphaController::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    return NiIsKindOf(NiMaterialProperty::GetStaticTypeRecord(), pkTarget) != nullptr;
}
