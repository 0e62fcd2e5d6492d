// The world camera: its projection, creation and release, the per-frame orbit with the pull-in
// in front of obstacles, the occluder fading and the shake, and the control operations.

#include <cmath>

#include "client/characters/MainChar.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "engine-ext/RayPicker.h"
#include "engine-ext/RdFadeNode.h"
#include "engine-ext/SceneNameSearch.h"
#include "engine/core/render/NiRenderer.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The orbit's set-up at creation.
constexpr float kOrbitMinDistance = 40.0f;
constexpr float kOrbitMaxDistance = 600.0f;
constexpr float kOrbitDistance = 300.0f;
constexpr float kOrbitPitchUpperEdge = 295.0f;
constexpr float kOrbitStartPitch = 35.0f;

// A hit this far beyond the pulled-in length (as a factor of it) still pulls the camera.
constexpr float kPullInReach = 1.5f;
// A hit normal shorter than this does not move the camera off the surface.
constexpr float kLeastNormal = 0.1f;
// The camera keeps this many near-plane corner distances off a hit surface.
constexpr float kSurfaceClearance = 1.5f;

// The oscillator's axis mode that shakes along the camera's up axis.
constexpr std::uint32_t kShakeAlongUp = 1;

const NiPoint3 kWorldUp(0.0f, 0.0f, 1.0f);

// The player's look-at point into kPoint; false without a player.
bool PlayerLookAt(NiPoint3& kPoint) {
    if (g_PKMAINCHAR == nullptr) {
        return false;
    }
    kPoint = g_PKMAINCHAR->GetLookAtPosition();
    return true;
}

// The fade node behind a scene object, or null.
RdFadeNode* AsFadeNode(NiAVObject* pkObject) {
    return NiDynamicCast<RdFadeNode>(pkObject);
}

} // namespace

void World::SetProjection(float fFieldOfView, float fWidth, float fHeight) {
    // A screen without an extent has no shape to project to; the frustums stay as they were.
    if (!(fWidth > 0.0f) || !(fHeight > 0.0f)) {
        return;
    }
    const float fTan = std::tan(fFieldOfView * kPi / 360.0f);
    float fHorizontal = fTan;
    float fVertical = fTan;
    if (fWidth > fHeight) {
        fHorizontal = fTan * fWidth / fHeight;
    } else {
        fVertical = fTan * fHeight / fWidth;
    }
    for (NiFrustum* pkFrustum : {&m_kSkyFrustum, &m_kSceneFrustum}) {
        pkFrustum->m_fLeft = -fHorizontal;
        pkFrustum->m_fRight = fHorizontal;
        pkFrustum->m_fTop = fVertical;
        pkFrustum->m_fBottom = -fVertical;
    }
    m_fSideExtent15 = fHorizontal * 15.0f;
}

bool World::CreateCamera(float fWidth, float fHeight) {
    SetProjection(m_fFieldOfView, fWidth, fHeight);
    m_spMainCamera = new NiCamera;
    m_spMainCamera->SetViewFrustum(m_kSceneFrustum);
    m_spMainCamera->SetViewPort(NiViewportRect(0.0f, 1.0f, 1.0f, 0.0f));
    m_pkRenderer = NiRenderer::GetRenderer();
    m_spSpareCamera = static_cast<NiCamera*>(m_spMainCamera->Clone());
    m_spShakeNode = new NiNode;
    m_spShakeNode->AttachChild(m_spMainCamera, false);

    m_kOrbitCamera.SetAxes(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    m_kOrbitCamera.SetDistanceLimits(kOrbitMinDistance, kOrbitMaxDistance);
    m_kOrbitCamera.SetPitchUpperEdge(kOrbitPitchUpperEdge);
    m_kOrbitCamera.SetDistance(kOrbitDistance);
    m_kOrbitCamera.SetRates(0.0f, kOrbitStartPitch);

    m_kCamOscillator.Reset();
    m_kCameraOffset = NiPoint3(0.0f, 0.0f, 0.0f);
    m_uiLastManualTurn = 0;
    return true;
}

void World::UpdateCamera(float fTime) {
    if (!m_spMainCamera || !m_spShakeNode) {
        return;
    }
    // 1-2: the orbit around the player's look-at point.
    m_kOrbitCamera.Smooth(fTime);
    PlayerLookAt(m_kCameraTarget);
    const NiPoint3 kTarget = m_kCameraTarget;
    m_kOrbitCamera.SetTarget(kTarget.x, kTarget.y, kTarget.z);
    NiPoint3 kPosition;
    m_kOrbitCamera.Update(kPosition);

    // 3: pulled in front of what stands between the player and the camera.
    const NiPoint3 kDirection = kPosition - kTarget;
    NiPoint3 kUnit = kDirection;
    kUnit.Normalize();
    const float fNear = m_kSceneFrustum.m_fNear;
    const float fLength = (kDirection - kUnit * fNear).Length();
    NiPoint3 kHit;
    NiPoint3 kNormal(0.0f, 0.0f, 0.0f);
    if (PickSegment(kTarget, kPosition, kHit, kNormal, nullptr) &&
        (kHit - kTarget).Length() < kPullInReach * fLength) {
        if (kNormal.Length() > kLeastNormal) {
            NiPoint3 kOff = kNormal;
            kOff.Normalize();
            const float fCorner = std::sqrt(m_kSceneFrustum.m_fRight * m_kSceneFrustum.m_fRight +
                                            m_kSceneFrustum.m_fTop * m_kSceneFrustum.m_fTop);
            kHit += kOff * (fCorner * fNear * kSurfaceClearance);
        }
        NiPoint3 kToHit = kHit - kTarget;
        if (kToHit.Length() < fLength) {
            kPosition = kHit;
        } else {
            kToHit.Normalize();
            kPosition = kTarget + kToHit * fLength;
        }
    }

    // 4-5: the occluders, and the fades still running.
    FadeOccluders(kTarget, kDirection);
    const float fFrameTime = GetFrameClock().m_fCurrent;
    for (auto kIt = m_kRunningFades.begin(); kIt != m_kRunningFades.end();) {
        RdFadeNode* pkFade = AsFadeNode(*kIt);
        if (pkFade != nullptr && pkFade->m_iFadeState != RdFadeNode::FADE_NONE) {
            pkFade->Update(fFrameTime);
        }
        if (pkFade == nullptr || pkFade->m_iFadeState == RdFadeNode::FADE_NONE) {
            kIt = m_kRunningFades.erase(kIt);
        } else {
            ++kIt;
        }
    }

    // 6-8: the camera itself.
    kPosition += m_kCameraOffset;
    if (m_uiCameraLocked == 0) {
        m_spMainCamera->SetTranslate(kPosition);
        m_spMainCamera->Update(fTime);
        m_spMainCamera->LookAtWorldPoint(kTarget, kWorldUp);
    }
    m_spMainCamera->Update(fTime);

    // 9: the shake.
    m_kCamOscillator.Update(fTime);
    const NiPoint3 kAxis = m_kCamOscillator.m_uiExtra == kShakeAlongUp
                               ? m_spMainCamera->GetWorldUpVector()
                               : m_spMainCamera->GetWorldRightVector();
    m_spShakeNode->SetTranslate(kAxis * m_kCamOscillator.m_fOffset);
    m_spShakeNode->Update(fTime);
}

bool World::FadeOccluders(const NiPoint3& kTarget, const NiPoint3& kDirection) {
    if (!m_pkPicker) {
        return false;
    }
    const float fFrameTime = GetFrameClock().m_fCurrent;
    m_pkPicker->m_spTarget = static_cast<NiNode*>(GetFadingNode());
    m_kPreviousOccluders = m_kFadedOccluders;
    bool bStarted = false;
    NiPoint3 kUnit = kDirection;
    kUnit.Normalize();
    if (m_pkPicker->PickSorted(kTarget, kUnit)) {
        const float fReach = m_kOrbitCamera.GetDistance();
        for (std::uint32_t ui = 0;; ui++) {
            NiAVObject* pkHit = m_pkPicker->GetResult(ui);
            if (pkHit == nullptr || !(m_pkPicker->GetHitDistance(ui) < fReach)) {
                break;
            }
            NiAVObject* pkRoot = FindNearByName(pkHit, "Scene Root", "[PN]");
            if (pkRoot == nullptr) {
                continue;
            }
            const NiRefPtr<NiAVObject> spRoot = pkRoot;
            m_kRunningFades.insert(spRoot);
            auto kFaded = m_kFadedOccluders.find(spRoot);
            if (kFaded != m_kFadedOccluders.end()) {
                // Still in the way: it stays faded.
                m_kFadedOccluders.erase(kFaded);
            } else if (RdFadeNode* pkFade = AsFadeNode(pkRoot)) {
                pkFade->m_bControlVisibility = false;
                pkFade->SetStartAlpha(kOccluderAlpha);
                pkFade->StartFade(fFrameTime, true);
                m_kPreviousOccluders.insert(spRoot);
                bStarted = true;
            }
        }
    }
    m_pkPicker->ClearResults();
    // What is left was faded and is out of the way now: back in from where it got to.
    for (const NiRefPtr<NiAVObject>& spNode : m_kFadedOccluders) {
        RdFadeNode* pkFade = AsFadeNode(spNode);
        if (pkFade == nullptr) {
            continue;
        }
        pkFade->m_bControlVisibility = true;
        pkFade->SetStartAlpha(pkFade->GetAlpha());
        pkFade->StartFade(fFrameTime, false);
        m_kRunningFades.insert(spNode);
        m_kPreviousOccluders.erase(spNode);
    }
    m_kFadedOccluders = m_kPreviousOccluders;
    return bStarted;
}

void World::ClearOccluders() {
    m_kPreviousOccluders.clear();
    m_kFadedOccluders.clear();
    m_kRunningFades.clear();
}

void World::ResetCamera(std::uint32_t uiMode) {
    if (!m_spMainCamera || !m_spSpareCamera) {
        return;
    }
    const NiPoint3 kOldPosition = m_spMainCamera->GetWorldTranslate();
    m_spMainCamera = m_spSpareCamera;
    if (uiMode == 1) {
        m_spMainCamera->SetTranslate(kOldPosition);
    } else {
        NiPoint3 kLookAt = m_kCameraTarget;
        PlayerLookAt(kLookAt);
        m_spMainCamera->SetTranslate(kLookAt);
    }
    m_spMainCamera->Update(GetFrameClock().m_fCurrent);
}

void World::StartCameraShake(const std::uint8_t* pucRecord) {
    if (pucRecord != nullptr) {
        m_kCamOscillator.Start(pucRecord, GetFrameClock().m_fCurrent);
    }
}

void World::SetCameraZoomSpeed(float fSpeed) {
    m_kOrbitCamera.SetZoomFactor(fSpeed);
}

void World::SetCameraMinDistance(float fDistance) {
    m_kOrbitCamera.SetMinDistance(fDistance);
}

void World::SetCameraMaxDistance(float fDistance) {
    m_kOrbitCamera.SetMaxDistance(fDistance);
}

void World::SetCameraDistance(float fDistance) {
    m_kOrbitCamera.SetDistance(fDistance);
}

void World::RotateCamera(std::int32_t iDx, std::int32_t iDy) {
    m_kOrbitCamera.SetRatesFromMouse(iDx, iDy);
}

void World::ZoomCamera(std::int32_t iStep) {
    m_kOrbitCamera.Zoom(iStep);
}

void World::ReleaseCamera() {
    if (m_spShakeNode && m_spMainCamera) {
        m_spShakeNode->DetachChild(m_spMainCamera);
    }
    m_spMainCamera = nullptr;
    m_spSpareCamera = nullptr;
    m_spShakeNode = nullptr;
    m_pkRenderer = nullptr;
}
