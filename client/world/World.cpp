/*
 * Runs the life of the single world: Build sets up its parts in order of dependence, Update steps
 * them once a frame, Render draws the sky and then the scene, and Shutdown takes them down. These
 * methods share the layers, camera and lights held as members. The Reset methods clear what
 * belongs to a map or session and leave the scene skeleton standing.
 */
#include "client/world/World.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/shell/NameLookups.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiDrawScene.h"

World::World() : m_kMapName("nonMap"), m_pkPicker(KtRayPicker::InitAllHits()) {}

World::~World() = default;

World& World::GetInstance() {
    static World s_kWorld;
    return s_kWorld;
}

std::uint32_t World::GetTargetCycleCount() const {
    return static_cast<std::uint32_t>(m_kFrontTargets.size());
}

void World::SetScreenSize(float fWidth, float fHeight) {
    m_fScreenWidth = fWidth;
    m_fScreenHeight = fHeight;
    SetProjection(m_fFieldOfView, fWidth, fHeight);
}

bool World::Build(float fWidth, float fHeight) {
    m_fScreenWidth = fWidth;
    m_fScreenHeight = fHeight;
    // The short circuit makes no camera when the layers fail. A failure here or further down
    // undoes nothing; it returns before m_bInitialized is set.
    if (!BuildLayers() || !CreateCamera(fWidth, fHeight)) {
        return false;
    }
    m_kSkyAnimator.Init();
    if (!CreateLights()) {
        return false;
    }
    CreatePicker();
    if (!LoadMarkers()) {
        return false;
    }
    CreateBlockBitmap();
    if (InitMiniHouse(m_spSceneRoot) != 1) {
        return false;
    }
    m_ucMiniHouseEntry = 0;
    m_spSceneRoot->Update(0.0f);
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->UpdateEffects();
    if (m_spMainCamera) {
        m_spMainCamera->Update(0.0f);
    }
    m_uiCameraLocked = 0;
    m_bInitialized = true;
    return true;
}

NiPoint3 World::LookAtPoint() const {
    return g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->GetLookAtPosition() : m_kCameraTarget;
}

void World::Update(float fTime) {
    RefreshSky(fTime);
    UpdateLights(fTime, LookAtPoint());
    UpdateCamera(fTime);
    UpdateMoveTargetMarker(fTime);
    UpdateTargetMarker(fTime);
    FollowPlayer(fTime);
    UpdateBlobShadows(fTime);
    if (m_uiMiniHouseActivity != 0) {
        UpdateMiniHouse(fTime);
    }
    if (m_spSkillAreaMark) {
        m_spSkillAreaMark->Update(fTime);
    }
    // Must follow UpdateCamera, since the characters are culled against the main camera's frustum.
    UpdateCharacters(fTime);
}

void World::Render() {
    if (!m_spMainCamera) {
        return;
    }
    m_spMainCamera->SetViewFrustum(m_kSkyFrustum);
    if (m_spSkyLayer) {
        NiDrawScene(m_spMainCamera, m_spSkyLayer, m_kSkyCuller, &m_kSkyVisible);
    }
    // Both passes use the same camera, so each sets its own frustum first. This one stays in the
    // camera after the draw, and the next frame's character culling works with the scene's far
    // distance, not the sky's.
    m_spMainCamera->SetViewFrustum(m_kSceneFrustum);
    if (NiRenderer::GetRenderer() != nullptr && m_spSceneRoot) {
        NiDrawScene(m_spMainCamera, m_spSceneRoot, m_kSceneCuller, &m_kSceneVisible);
    }
}

void World::ShowLockMessage(const char* pcText) {
    m_spLockMessage = KtMsgBoxWin::ShowModeless(0, "%s", pcText != nullptr ? pcText : "");
}

void World::CloseLockMessage() {
    if (m_spLockMessage != nullptr) {
        // The reference is dropped only after this call, so the box stays alive while the manager
        // works on it.
        KtWindowManager::GetInstance().DestroyWindow(m_spLockMessage);
        m_spLockMessage = nullptr;
    }
}

void World::Shutdown() {
    // Only lets go of the reference; unlike CloseLockMessage, it does not ask the window manager
    // to destroy the box.
    m_spLockMessage = nullptr;
    ReleaseMiniHouse();
    m_ucMiniHouseEntry = 0;
    DeleteBlockBitmap();
    ReleaseMiniMapTexture();
    ReleaseMarkers();
    ReleasePicker();
    m_kBlobShadows.clear();
    ReleaseLights();
    m_kSkyAnimator.Clear();
    ReleaseCamera();
    // The camera's faded map objects, which would otherwise outlive the renderer.
    ClearOccluders();
    ClearObjects();
    ClearSceneLayers();
    m_spOverlay = nullptr;
    // The settings object lives as long as the world, so its tie to the ground light and object
    // group has to be undone explicitly.
    m_kWorldConfig.SetGroundLight(nullptr, nullptr);
    ReleaseLayers();
    m_spFog = nullptr;
    m_spGlobalLightRoot = nullptr;
    ClearGlobalLights();
    m_iGlobalLightId = 0;
    m_bInitialized = false;
    m_uiMapReleases++;
}

void World::ResetForSelect() {
    ReleaseMiniMapTexture();
    ResetTables();
    RecreatePicker();
    ResetDayCycle();
    m_kSkyAnimator.Clear();
}

void World::ResetForLoad() {
    ResetForSelect();
    ClearLayers(false);
}

void World::ClearObjects() {
    m_kCurrentMapObjects.clear();
    m_uiClearObjects++;
}

// World::ClearSceneLayers
//   Each layer is emptied from the back so the slots need no compaction.
void World::ClearSceneLayers() {
    if (AreLayersBuilt()) {
        ClearLayers(false);
    }
    if (m_spOverlay) {
        // With a count of 3, slots 2, 1 and 0 are detached; testing ui before subtracting keeps
        // the unsigned index from wrapping below zero.
        for (std::uint32_t ui = m_spOverlay->GetChildCount(); ui > 0; ui--) {
            m_spOverlay->DetachChildAt(ui - 1);
        }
    }
    m_uiClearLayers++;
}

const std::uint8_t* World::GetCurrentMapInfo() const {
    return FindMapInfoByName(m_kMapName);
}

void World::SetNextMap(const Name12& kName, std::uint8_t ucByte) {
    m_kNextMapName = kName;
    m_ucNextMapByte = ucByte;
}

void World::AddCurrentMapObject(NiAVObject* pkObject) {
    if (pkObject != nullptr) {
        // The array takes a counted reference and does not look for duplicates: an object added
        // twice fills two entries.
        m_kCurrentMapObjects.emplace_back(pkObject);
    }
}

void World::UpdateOverlay(float fTime) {
    if (m_spOverlay) {
        m_spOverlay->Update(fTime);
    }
}
