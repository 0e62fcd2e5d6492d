#include "client/world/CharWorldAnswers.h"

#include "client/characters/Char.h"
#include "client/world/World.h"

CharWorldAnswers& CharWorldAnswers::Instance() {
    static CharWorldAnswers s_kAnswers;
    return s_kAnswers;
}

bool CharWorldAnswers::GetGroundPoint(float fX, float fY, NiPoint3& kOut) {
    float fZ = 0.0f;
    const bool bFound = World::GetInstance().GetGroundHeight(fX, fY, fZ);
    kOut = NiPoint3(fX, fY, bFound ? fZ : 0.0f);
    return bFound;
}

bool CharWorldAnswers::IsBlocked(float fX, float fY) {
    return World::GetInstance().IsBlocked(fX, fY);
}

void CharWorldAnswers::AddCharNode(Char* pkChar) {
    World::GetInstance().AddCharNode(pkChar);
}

void CharWorldAnswers::RemoveCharNode(Char* pkChar) {
    World::GetInstance().RemoveCharNode(pkChar);
}

bool CharWorldAnswers::GetCurrentMapName(Name12& kName) {
    kName = World::GetInstance().GetCurrentMapName();
    return kName.m_aucBytes[0] != 0;
}

bool CharWorldAnswers::GetCamera(NiPoint3& kTranslation, float& fLodScale) {
    const NiCamera* pkCamera = World::GetInstance().GetMainCamera();
    if (pkCamera == nullptr) {
        return false;
    }
    kTranslation = pkCamera->GetWorldTranslate();
    fLodScale = pkCamera->GetLodScale();
    return true;
}

bool CharWorldAnswers::GetCameraRotation(NiMatrix3& kRotation) {
    const NiCamera* pkCamera = World::GetInstance().GetMainCamera();
    if (pkCamera == nullptr) {
        return false;
    }
    kRotation = pkCamera->GetWorldRotate();
    return true;
}

bool CharWorldAnswers::GetCameraTargetTranslation(NiPoint3& kTranslation) {
    World& kWorld = World::GetInstance();
    if (kWorld.GetMainCamera() == nullptr) {
        return false;
    }
    kTranslation = kWorld.GetCameraTarget();
    return true;
}

void CharWorldAnswers::ShakeCamera(const std::uint8_t* pucPreset) {
    World::GetInstance().StartCameraShake(pucPreset);
}

bool CharWorldAnswers::IsCameraShaking() {
    World& kWorld = World::GetInstance();
    return kWorld.GetMainCamera() != nullptr && kWorld.GetCamOscillator().IsActive();
}
