/*
 * Forwards the characters' questions and requests to the World singleton, which holds the state;
 * the class itself keeps none. World is fetched anew on each call. The camera queries test for the
 * main camera first and leave their outputs untouched when it is absent, so callers must check the
 * result before using them.
 */
#include "client/world/CharWorldAnswers.h"

#include "client/characters/Char.h"
#include "client/world/World.h"

// Built on the first call, so it does not depend on the order in which other static objects are
// constructed.
CharWorldAnswers& CharWorldAnswers::Instance() {
    static CharWorldAnswers s_kAnswers;
    return s_kAnswers;
}

bool CharWorldAnswers::GetGroundPoint(float fX, float fY, NiPoint3& kOut) {
    NiPoint3 kGround(fX, fY, 0.0f);
    const bool bFound = World::GetInstance().GetGroundHeight(fX, fY, kGround);
    // kOut is written in both cases. On failure a fresh point is used, so nothing the height query
    // may have left in kGround reaches the caller.
    kOut = bFound ? kGround : NiPoint3(fX, fY, 0.0f);
    return bFound;
}

bool CharWorldAnswers::IsBlocked(float fX, float fY) {
    return World::GetInstance().IsBlocked(fX, fY);
}

void CharWorldAnswers::AddGroundItemNode(NiNode* pkNode) {
    World::GetInstance().AttachGroundItemNode(pkNode);
}

void CharWorldAnswers::RemoveGroundItemNode(NiNode* pkNode) {
    World::GetInstance().DetachGroundItemNode(pkNode);
}

// CharWorldAnswers::FindPath
//   The route is at most the path finder's 32 waypoints long.
std::uint32_t CharWorldAnswers::FindPath(float fFromX, float fFromY, float fToX, float fToY,
                                         NiPoint3* pkPoints, std::uint32_t uiMaxPoints,
                                         bool& rbReachesGoal) {
    float afPoints[2 * PathFinder::kMaxWaypoints];
    // The smaller limit protects both the local buffer, which holds two floats per waypoint, and
    // the caller's array. A caller with room for 100 points still gets no more than kMaxWaypoints.
    const std::uint32_t uiMax =
        uiMaxPoints < PathFinder::kMaxWaypoints ? uiMaxPoints : PathFinder::kMaxWaypoints;
    std::uint32_t uiCount = 0;
    bool bReaches = false;
    // A null array is refused before any search runs. On this path rbReachesGoal keeps the
    // caller's value, so it means something only when the result is non-zero.
    if (pkPoints == nullptr || !World::GetInstance().FindPath(fFromX, fFromY, fToX, fToY, uiMax,
                                                              afPoints, uiCount, bReaches)) {
        return 0;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        pkPoints[ui].x = afPoints[2 * ui];
        pkPoints[ui].y = afPoints[2 * ui + 1];
    }
    rbReachesGoal = bReaches;
    return uiCount;
}

bool CharWorldAnswers::IsInArea(const char* pcAreaName, float fX, float fY) {
    return World::GetInstance().IsInArea(pcAreaName, fX, fY);
}

void CharWorldAnswers::AddCharNode(Char* pkChar) {
    World::GetInstance().AddCharNode(pkChar);
}

void CharWorldAnswers::RemoveCharNode(Char* pkChar) {
    World::GetInstance().RemoveCharNode(pkChar);
}

bool CharWorldAnswers::GetCurrentMapName(Name12& kName) {
    // The name is copied before the test, so kName is overwritten even when the result is false.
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
    // The target comes from the world, not the camera, yet it is withheld until a camera exists,
    // in line with the other camera queries.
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
