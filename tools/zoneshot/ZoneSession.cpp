/*
 * Runs one client session on process-wide singletons: Open makes the renderer, then the tables,
 * shaders, world and sound; LoadZone fills the world with a map; DrawFrame renders it and reads
 * the pixels back. The world, characters and sounds live in those singletons, while the session
 * itself holds the folder, the size, the renderer, the shader camera and the map name. Open must
 * succeed before LoadZone or DrawFrame is used. A step that fails leaves the earlier ones
 * standing, and the destructor takes them down.
 */
#include "tools/zoneshot/ZoneSession.h"

#include <span>

#include "platform/system/LittleEndian.h"

#include "client/characters/CharManager.h"
#include "client/characters/ModelPartCache.h"
#include "client/game/base/MapViewLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/InitTables.h"
#include "client/services/ShaderStartup.h"
#include "client/services/WordFilters.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/NameLookups.h"
#include "client/shell/app/ClientEngineLibraries.h"
#include "client/world/World.h"
#include "client/world/sound/SoundManager.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "tools/headless/HeadlessPicture.h"
#include "tools/headless/QuietStartupOwner.h"

ZoneSession::ZoneSession(const std::string& kData, std::uint32_t uiWidth, std::uint32_t uiHeight)
    : m_kFolder(kData, "zoneshot", true), m_uiWidth(uiWidth), m_uiHeight(uiHeight) {}

// Runs in full even after an Open that stopped early; only the shader release depends on a flag.
// The singletons let go of their contents while the renderer still exists, and m_kFolder outlasts
// the whole body because members are destroyed after it.
ZoneSession::~ZoneSession() {
    SoundManager::GetInstance().Shutdown();
    CharManager::GetInstance().RemoveEverything();
    World::GetInstance().Shutdown();
    ModelPartCache::GetInstance().ReleaseAll();
    if (m_bShaders) {
        ReleaseShaders();
    }
    m_spShaderCamera = nullptr;
    m_spRenderer = nullptr;
}

bool ZoneSession::Open(std::string& rkError) {
    // Only the address is used, as a non-null window handle for device and focus; being static, it
    // stays valid after Open returns.
    static int s_iWindow = 0;
    m_spRenderer = NiDX9Renderer::Create(
        m_uiWidth, m_uiHeight, 0, &s_iWindow, &s_iWindow, 0, NiDX9Renderer::DEVDESC_PURE,
        NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0, 0);
    if (m_spRenderer == nullptr) {
        rkError = "the headless renderer cannot be made";
        return false;
    }
    QuietStartupOwner kOwner;
    if (!InitTables(kOwner)) {
        rkError =
            "the tables do not load: " +
            (kOwner.m_kError.empty() ? std::string("a start-up step failed") : kOwner.m_kError);
        return false;
    }
    m_spShaderCamera = new NiCamera;
    // A false result does not fail Open; it only makes the destructor skip ReleaseShaders.
    m_bShaders = InitShaders(m_spShaderCamera);
    PublishFrameTime(0.0f);
    if (!World::GetInstance().Build(static_cast<float>(m_uiWidth),
                                    static_cast<float>(m_uiHeight))) {
        rkError = "the world cannot be built";
        return false;
    }
    // The sound layer as the start-up starts it: silent, without a word, when it cannot.
    SoundManager::GetInstance().Startup();
    return true;
}

bool ZoneSession::LoadZone(const Name12& kName, std::string& rkError) {
    const std::uint8_t* pucRow = FindMapInfoByName(kName);
    if (pucRow == nullptr) {
        rkError = "no \"MapInfo.brn\" row names the map";
        return false;
    }
    // Set once the row is found, so an unknown name keeps the previous map's name, while a failed
    // LoadMap already leaves the new one for StartPoint.
    m_kMapName = kName;
    World& kWorld = World::GetInstance();
    kWorld.SetCurrentMapName(kName);
    // Strictly greater, since a one-byte field at offset 8 needs a record of at least 9 bytes; a
    // shorter row leaves the world's map type untouched.
    if (DataTable::GetRecordDataSizeOf(pucRow) > kMapInfoMapTypeOffset) {
        kWorld.SetMapType(pucRow[kMapInfoMapTypeOffset]);
    }
    kWorld.ClearDrawnLoadingPercents();
    if (!kWorld.LoadMap(false)) {
        rkError = "the map does not load";
        return false;
    }
    kWorld.ShowMapMiniMap(FindMapViewInfo(kName));
    SoundManager::GetInstance().LoadMapAmbience(kName.GetText().c_str());
    kWorld.PlayMapMusic();
    return true;
}

NiPoint3 ZoneSession::MapStartPoint(const Name12& kName) {
    NiPoint3 kPoint(0.0f, 0.0f, 0.0f);
    const std::uint8_t* pucRow = FindMapInfoByName(kName);
    // The Y field takes four bytes, so at offset 20 the row must hold 24; a shorter row gives the
    // origin, like a missing one.
    if (pucRow != nullptr && DataTable::GetRecordDataSizeOf(pucRow) >= kMapInfoStartYOffset + 4) {
        kPoint.x = static_cast<float>(LittleEndian::LoadU32(pucRow + kMapInfoStartXOffset));
        kPoint.y = static_cast<float>(LittleEndian::LoadU32(pucRow + kMapInfoStartYOffset));
    }
    return kPoint;
}

NiPoint3 ZoneSession::StartPoint() const {
    NiPoint3 kPoint = MapStartPoint(m_kMapName);
    NiPoint3 kGround = kPoint;
    // Only the height is taken from the hit; x and y stay exactly the row's.
    if (World::GetInstance().GetGroundHeight(kPoint.x, kPoint.y, kGround)) {
        kPoint.z = kGround.z;
    }
    return kPoint;
}

bool ZoneSession::DrawFrame(std::vector<std::uint8_t>& rkPixels, std::string& rkError) {
    if (m_spRenderer == nullptr) {
        rkError = "no renderer";
        return false;
    }
    // Set before the target group begins, because CLEAR_ALL fills the picture with this colour.
    m_spRenderer->SetBackgroundColor(World::GetInstance().GetBackgroundColor());
    if (!m_spRenderer->BeginFrame() ||
        !m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL)) {
        rkError = "the renderer does not begin a frame";
        return false;
    }
    World::GetInstance().Render();
    if (!m_spRenderer->EndUsingRenderTargetGroup() || !m_spRenderer->EndFrame()) {
        rkError = "the renderer does not end the frame";
        return false;
    }
    // Read before DisplayFrame, since presenting need not preserve the back buffer; the result is
    // kept so that the frame is still presented when reading fails.
    const bool bRead = ReadBackBufferRgba(m_spRenderer, m_uiWidth, m_uiHeight, rkPixels, rkError);
    m_spRenderer->DisplayFrame();
    return bRead;
}
