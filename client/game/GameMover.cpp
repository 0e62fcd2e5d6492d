// The mover flight effect: the stages of the flight to and from the Qeldora map, played from
// effect scenes on the flying characters, and for the player through the scene's own camera.

#include <cstdio>
#include <cstring>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/services/ClientDirectories.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/EffectManager.h"
#include "engine-ext/RouteQuery.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiCamera.h"

namespace {

// The object names of one stage, in the order GetMoverNodeNames gives them.
struct MoverNodeNames {
    const char* m_pcCamera;
    const char* m_pcCameraTarget;
    const char* m_pcCameraDummy;
    const char* m_pcMove;
};

// Stages 1 to 4, then the names of every other stage.
constexpr MoverNodeNames kStageNames[GameFrameWork::kMoverStageCount] = {
    {"Enter_Camera_Start", "Enter_Camera_Start.Target", "Enter_Camera_Dummy_Start",
     "Enter_Move_Start"},
    {"Enter_Camera_Land", "Enter_Camera_Land.Target", "Enter_Camera_Dummy_Land", "Enter_Move_Land"},
    {"Exit_Camera_Start", "Exit_Camera_Start.Target", "Exit_Camera_Dummy_Start", "Exit_Move_Start"},
    {"Exit_Camera_Land", "Exit_Camera_Land.Target", "Exit_Camera_Dummy_Land", "Exit_Move_Land"},
};
constexpr MoverNodeNames kNoStageNames = {"NoName", "NoTarget", "NoMove", "NoRoute"};

// The player's running stage; the player's per-frame update reads it.
std::uint32_t g_uiMoverStage = 0;

// MoverSceneFiles
//   The scene file settings, at their starting names until set.
std::string* MoverSceneFiles() {
    static std::string s_akFiles[GameFrameWork::kMoverSceneFileCount] = {
        GameFrameWork::kDefaultMoverSceneFiles[0], GameFrameWork::kDefaultMoverSceneFiles[1],
        GameFrameWork::kDefaultMoverSceneFiles[2], GameFrameWork::kDefaultMoverSceneFiles[3]};
    return s_akFiles;
}

// StageOfCamera
//   The stage whose camera name is pcCamera (the stage is known by it everywhere), tried in the
//   order 1 to 4; 0 for the fallback name.
std::uint32_t StageOfCamera(const char* pcCamera) {
    for (std::uint32_t ui = 0; ui < GameFrameWork::kMoverStageCount; ui++) {
        if (std::strcmp(pcCamera, kStageNames[ui].m_pcCamera) == 0) {
            return ui + 1;
        }
    }
    return 0;
}

// FirstMatch
//   The first object below pkScene whose name contains pcName, in walk order; null without a
//   scene or a match.
NiAVObject* FirstMatch(NiNode* pkScene, const char* pcName) {
    RouteQuery kQuery;
    if (!kQuery.Find(pkScene, pcName)) {
        return nullptr;
    }
    return kQuery.GetPoint(0);
}

// FirstController
//   The head of the object's controller chain; null for a null object or an empty chain.
NiTimeController* FirstController(const NiAVObject* pkObject) {
    return pkObject != nullptr ? pkObject->GetControllers() : nullptr;
}

// TransformControllerOf
//   The first transform controller of the object's chain; null for a null object or none.
NiTimeController* TransformControllerOf(const NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return nullptr;
    }
    return pkObject->GetControllerOfType(&NiTransformController::ms_kTypeRecord);
}

// SetAppInit
//   The controller's time starts when it is started: the app-init flag set when it is clear,
//   which leaves the controller inactive.
void SetAppInit(NiTimeController* pkController) {
    if (pkController->GetAnimType() != NiTimeController::APP_INIT) {
        pkController->SetAnimType(NiTimeController::APP_INIT);
        pkController->SetActive(false);
    }
}

// RestartController
//   Plays the controller once from fTime: app-init, clamped, stopped and started again.
void RestartController(NiTimeController* pkController, float fTime) {
    SetAppInit(pkController);
    pkController->SetCycleType(NiTimeController::CLAMP);
    pkController->Stop();
    pkController->Start(fTime);
}

// StopController
//   Stops the controller (app-init first, as a restart leaves it); nothing for null.
void StopController(NiTimeController* pkController) {
    if (pkController == nullptr) {
        return;
    }
    SetAppInit(pkController);
    pkController->Stop();
}

// UpdateNode
//   The node's properties and transforms at fTime; nothing for null.
void UpdateNode(NiNode* pkNode, float fTime) {
    if (pkNode == nullptr) {
        return;
    }
    pkNode->UpdateProperties();
    pkNode->Update(fTime);
}

} // namespace

const std::string& GameFrameWork::GetMoverSceneFile(std::uint32_t uiFile) {
    static const std::string s_kNone;
    return uiFile < kMoverSceneFileCount ? MoverSceneFiles()[uiFile] : s_kNone;
}

void GameFrameWork::SetMoverSceneFile(std::uint32_t uiFile, const char* pcName) {
    if (uiFile >= kMoverSceneFileCount) {
        return;
    }
    MoverSceneFiles()[uiFile] = pcName != nullptr ? pcName : kDefaultMoverSceneFiles[uiFile];
}

void GameFrameWork::GetMoverNodeNames(std::int32_t iStage, const char*& rpcCamera,
                                      const char*& rpcCameraTarget, const char*& rpcCameraDummy,
                                      const char*& rpcMove) {
    const MoverNodeNames& kNames =
        iStage >= 1 && iStage <= static_cast<std::int32_t>(kMoverStageCount)
            ? kStageNames[iStage - 1]
            : kNoStageNames;
    rpcCamera = kNames.m_pcCamera;
    rpcCameraTarget = kNames.m_pcCameraTarget;
    rpcCameraDummy = kNames.m_pcCameraDummy;
    rpcMove = kNames.m_pcMove;
}

void GameFrameWork::PlayMoverEffect(Char* pkChar, std::int32_t iStage) {
    if (pkChar == nullptr) {
        return;
    }
    // 1. The stage's names; the player is the main character.
    const char* pcCamera = nullptr;
    const char* pcCameraTarget = nullptr;
    const char* pcCameraDummy = nullptr;
    const char* pcMove = nullptr;
    GetMoverNodeNames(iStage, pcCamera, pcCameraTarget, pcCameraDummy, pcMove);
    const bool bPlayer = pkChar == g_PKMAINCHAR;

    // 2. The stage's scene into its slot; the player's stage becomes the current one.
    const std::uint32_t uiStage = StageOfCamera(pcCamera);
    if (uiStage == 0) {
        return;
    }
    const std::uint32_t uiFile =
        (uiStage <= 2 ? kMoverEnterScene : kMoverExitScene) + (bPlayer ? 0u : 1u);
    m_aspMoverScene[uiStage - 1] =
        KtLayout::LoadNifAll(JoinPath(GetEffectDir(), GetMoverSceneFile(uiFile).c_str()), nullptr);
    if (bPlayer) {
        g_uiMoverStage = uiStage;
    }
    NiNodePtr spScene = m_aspMoverScene[uiStage - 1];
    const float fTime = GetFrameClock().m_fCurrent;
    World& kWorld = World::GetInstance();

    if (bPlayer) {
        // 3. The scene's camera of the stage's name draws the world; the last one wins.
        NiPointerList<NiCameraPtr> kCameras;
        if (!KtLayout::CollectCameras(spScene, kCameras)) {
            return;
        }
        for (NiPointerList<NiCameraPtr>::Position kPos = kCameras.GetHeadPos(); kPos;) {
            NiCamera* pkCamera = kCameras.GetNext(kPos);
            if (pkCamera != nullptr && pkCamera->GetName() != nullptr &&
                std::strcmp(pkCamera->GetName(), pcCamera) == 0) {
                kWorld.SetMainCamera(pkCamera);
            }
        }

        // 4. The camera's animation from the start.
        if (FirstMatch(spScene, pcCameraTarget) == nullptr) {
            return;
        }
        if (NiTimeController* pkDummy = FirstController(FirstMatch(spScene, pcCameraDummy))) {
            RestartController(pkDummy, fTime);
        }
        if (NiAVObject* pkMatch = FirstMatch(spScene, pcCamera)) {
            if (NiTimeController* pkController = FirstController(pkMatch)) {
                RestartController(pkController, fTime);
            }
            NiTimeController* pkCameraController = FirstController(kWorld.GetMainCamera());
            if (pkCameraController != nullptr) {
                RestartController(pkCameraController, fTime);
                NiTimeController* pkAgain = FirstController(pkMatch);
                if (pkAgain == nullptr) {
                    return;
                }
                RestartController(pkAgain, fTime);
            }
        }
    }

    // 5. The move object's animation carries the character's root, and the mover with it.
    NiNode* pkRoot = pkChar->GetRootNode();
    NiRefPtr<NiAVObject> spMove = FirstMatch(spScene, pcMove);
    NiRefPtr<NiTimeController> spController = TransformControllerOf(spMove);
    if (spController && pkRoot != nullptr) {
        SetAppInit(spController);
        spController->SetCycleType(NiTimeController::CLAMP);
        spController->Stop();
        // The target change takes it off the move object's chain and puts it at the head of
        // the root's.
        spController->SetTarget(pkRoot);
        spController->Start(fTime);
        pkRoot->AttachChild(spMove);
    }

    // 6. The flying player's effect.
    if (bPlayer && (uiStage == 1 || uiStage == 3) && spScene) {
        NiNode* pkFuncNode = NiDynamicCast<NiNode>(spScene->FindObjectByName(kMoverFuncNodeName));
        EffectManager::AddNamedEffect(pkChar, kMoverEffectPrefix, 0, pkFuncNode, kMoverEffectValue);
    }

    // 7. The scene shown, named after the character's handle.
    NiNode* pkSceneRoot = kWorld.GetEffectSceneRoot();
    if (spScene) {
        char acHandle[8];
        std::snprintf(acHandle, sizeof(acHandle), "%u", static_cast<unsigned>(pkChar->GetHandle()));
        spScene->SetName(acHandle);
        pkSceneRoot->AttachChild(spScene);
    }
    UpdateNode(pkSceneRoot, fTime);
    UpdateNode(pkRoot, fTime);
}

void GameFrameWork::EndMoverEffect(Char* pkChar, std::int32_t iStage) {
    if (pkChar == nullptr) {
        return;
    }
    // 1. The stage's names; the flying player's effect goes.
    const char* pcCamera = nullptr;
    const char* pcCameraTarget = nullptr;
    const char* pcCameraDummy = nullptr;
    const char* pcMove = nullptr;
    GetMoverNodeNames(iStage, pcCamera, pcCameraTarget, pcCameraDummy, pcMove);
    const bool bPlayer = pkChar == g_PKMAINCHAR;
    EffectManager::RemoveNamedEffect(pkChar->GetHandle(), pkChar->GetName());

    // 2. The stage's scene, when one is stored.
    const std::uint32_t uiStage = StageOfCamera(pcCamera);
    NiNodePtr spScene = uiStage != 0 ? m_aspMoverScene[uiStage - 1] : nullptr;
    const float fTime = GetFrameClock().m_fCurrent;
    World& kWorld = World::GetInstance();

    // 3. The player's stage is over; the camera's animation stops.
    if (bPlayer) {
        g_uiMoverStage = 0;
        NiAVObject* pkMatch = FirstMatch(spScene, pcCamera);
        StopController(FirstController(FirstMatch(spScene, pcCameraDummy)));
        StopController(FirstController(pkMatch));
        StopController(FirstController(kWorld.GetMainCamera()));
        StopController(FirstController(pkMatch));
    }

    // 4. The character's root lets go of the move. The start moved the move object below the
    // root and its controller onto the root's chain, so when the scene no longer holds them
    // they are taken from there.
    NiNode* pkRoot = pkChar->GetRootNode();
    if (pkRoot != nullptr) {
        NiAVObject* pkHung = pkRoot->FindObjectByName(pcMove);
        NiRefPtr<NiTimeController> spController =
            TransformControllerOf(FirstMatch(spScene, pcMove));
        if (!spController && pkHung != nullptr) {
            spController = TransformControllerOf(pkRoot);
        }
        if (spController) {
            SetAppInit(spController);
            pkRoot->RemoveController(spController);
            spController->Stop();
            spController->SetTarget(nullptr);
            if (pkHung != nullptr) {
                pkRoot->DetachChild(pkHung);
            }
        }
    }

    // 5. Every running stage's scene leaves the world.
    NiNode* pkSceneRoot = kWorld.GetEffectSceneRoot();
    for (std::uint32_t ui = 0; ui < pkSceneRoot->GetChildCount(); ui++) {
        pkSceneRoot->DetachChildAt(ui);
    }
    UpdateNode(pkSceneRoot, fTime);

    // 6. The stage's slot emptied.
    spScene = nullptr;
    if (uiStage != 0) {
        m_aspMoverScene[uiStage - 1] = nullptr;
    }

    // 7-8. The character's root, and the player's camera back to the world's own.
    UpdateNode(pkRoot, fTime);
    if (bPlayer) {
        kWorld.RestoreCamera(false);
    }
}

NiNode* GameFrameWork::GetMoverScene(std::int32_t iStage) const {
    if (iStage < 1 || iStage > static_cast<std::int32_t>(kMoverStageCount)) {
        return nullptr;
    }
    return m_aspMoverScene[iStage - 1];
}

std::uint32_t GameFrameWork::GetMoverStage() {
    return g_uiMoverStage;
}

bool GameFrameWork::IsMoverLandingOver(const Char* pkChar, float fTime) {
    if (pkChar == nullptr) {
        return false;
    }
    const NiTimeController* pkController = TransformControllerOf(pkChar->GetRootNode());
    return pkController != nullptr &&
           pkController->GetStartTime() + pkController->GetHiKeyTime() < fTime;
}
