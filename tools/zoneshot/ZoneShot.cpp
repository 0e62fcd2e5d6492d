#include "tools/zoneshot/ZoneShot.h"

#include <filesystem>
#include <span>
#include <sstream>

#include "platform/system/ClientPath.h"
#include "platform/system/LittleEndian.h"

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/game/base/MapViewLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/InitTables.h"
#include "client/services/LevelTables.h"
#include "client/services/ShaderStartup.h"
#include "client/services/WordFilters.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/NameLookups.h"
#include "client/shell/app/ClientWiring.h"
#include "client/world/World.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "tools/headless/HeadlessPicture.h"
#include "tools/headless/QuietStartupOwner.h"

namespace {

// The "MapInfo.brn" map type byte.
constexpr std::uint32_t kMapInfoTypeOffset = 54;
// The "MapViewInfo.brn" minimap flag.
constexpr std::size_t kMapViewMiniMapFlagOffset = 130;
// The frames the camera is given to ease in before the picture, 30 a second.
constexpr int kSettleFrames = 30;

// Everything a run loads, released again when the run ends; the start-up hooks of the tables
// are the client's own for the run.
class ZoneShotSession {
public:
    explicit ZoneShotSession(const std::string& kData) {
        // The client's own paths lie under the folder, which the file mapping is told of.
        std::error_code kFailure;
        const std::filesystem::path kAbsolute = std::filesystem::absolute(kData, kFailure);
        m_kRoot = kFailure ? kData : kAbsolute.lexically_normal().string();
        while (m_kRoot.size() > 1 && m_kRoot.back() == '/') {
            m_kRoot.pop_back();
        }
        m_bRootAdded = AddClientRoot(m_kRoot.c_str());
        InitClientDirectories(ExecutablePath((m_kRoot + "/zoneshot").c_str()));
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        InstallClientWiring();
        ModelPartCache::GetInstance().ReleaseAll();
    }

    ~ZoneShotSession() {
        CharManager::GetInstance().RemoveEverything();
        World::GetInstance().Shutdown();
        ModelPartCache::GetInstance().ReleaseAll();
        if (m_bShaders) {
            ReleaseShaders();
        }
        m_spShaderCamera = nullptr;
        m_spRenderer = nullptr;
        ReleaseAllDataTableHolders();
        ResetWordFilters();
        GetWeaponTitleTable().Release();
        GetCharacterTitleTable().Release();
        UninstallClientWiring();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        InitClientDirectories();
        if (m_bRootAdded) {
            RemoveClientRoot(m_kRoot.c_str());
        }
    }

    ZoneShotSession(const ZoneShotSession&) = delete;
    ZoneShotSession& operator=(const ZoneShotSession&) = delete;

    NiDX9RendererPtr m_spRenderer;
    NiRefPtr<NiCamera> m_spShaderCamera;
    bool m_bShaders = false;

private:
    std::string m_kRoot;
    bool m_bRootAdded = false;
    NiImageConverterPtr m_spPreviousConverter;
};

// LoadZone
//   The map of the row into the world as the game framework enters it: its name and type, the
//   map afresh, then its minimap or the blank picture.
bool LoadZone(const Name12& kName, const std::uint8_t* pucRow, std::string& rkError) {
    World& kWorld = World::GetInstance();
    kWorld.SetCurrentMapName(kName);
    if (DataTable::GetRecordDataSizeOf(pucRow) > kMapInfoTypeOffset) {
        kWorld.SetMapType(pucRow[kMapInfoTypeOffset]);
    }
    kWorld.ClearDrawnLoadingPercents();
    if (!kWorld.LoadMap(false)) {
        rkError = "the map does not load";
        return false;
    }
    const std::span<const std::uint8_t> kView = FindMapViewInfo(kName);
    if (kView.size() > kMapViewMiniMapFlagOffset && kView[kMapViewMiniMapFlagOffset] != 0) {
        kWorld.LoadMiniMap();
    } else {
        kWorld.CreateBlankTexture();
    }
    return true;
}

// StartPoint
//   The row's start point on the ground (the terrain's height, or 0 without ground there).
NiPoint3 StartPoint(const std::uint8_t* pucRow) {
    NiPoint3 kPoint(0.0f, 0.0f, 0.0f);
    if (DataTable::GetRecordDataSizeOf(pucRow) >= kMapInfoStartYOffset + 4) {
        kPoint.x = static_cast<float>(LittleEndian::LoadU32(pucRow + kMapInfoStartXOffset));
        kPoint.y = static_cast<float>(LittleEndian::LoadU32(pucRow + kMapInfoStartYOffset));
    }
    NiPoint3 kGround = kPoint;
    if (World::GetInstance().GetGroundHeight(kPoint.x, kPoint.y, kGround)) {
        kPoint.z = kGround.z;
    }
    return kPoint;
}

// DrawZone
//   World::Render inside one frame over the world's background colour, read back.
bool DrawZone(NiDX9Renderer* pkRenderer, const ZoneShotOptions& kOptions,
              std::vector<std::uint8_t>& rkPixels, std::string& rkError) {
    pkRenderer->SetBackgroundColor(World::GetInstance().GetBackgroundColor());
    if (!pkRenderer->BeginFrame() ||
        !pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL)) {
        rkError = "the renderer does not begin a frame";
        return false;
    }
    World::GetInstance().Render();
    if (!pkRenderer->EndUsingRenderTargetGroup() || !pkRenderer->EndFrame()) {
        rkError = "the renderer does not end the frame";
        return false;
    }
    const bool bRead =
        ReadBackBufferRgba(pkRenderer, kOptions.width, kOptions.height, rkPixels, rkError);
    pkRenderer->DisplayFrame();
    return bRead;
}

std::uint32_t CountAreas(const AreaSet& kAreas) {
    std::uint32_t uiCount = 0;
    for (const auto& spArea : kAreas.m_aspAreas) {
        uiCount += spArea ? 1 : 0;
    }
    return uiCount;
}

} // namespace

bool ParseZoneShotArguments(const std::vector<std::string>& arguments, ZoneShotOptions& options,
                            std::string& error) {
    if (arguments.size() != 3) {
        error = "three arguments are needed";
        return false;
    }
    for (const std::string& kArgument : arguments) {
        if (kArgument.empty()) {
            error = "an argument is empty";
            return false;
        }
    }
    if (arguments[1].size() > Name12::kSize) {
        error = "a map name has at most 12 characters: " + arguments[1];
        return false;
    }
    options.data = arguments[0];
    options.map = arguments[1];
    options.png = arguments[2];
    return true;
}

bool RunZoneShot(const ZoneShotOptions& options, ZoneShotReport& report, std::string& error) {
    report = ZoneShotReport();
    report.map = options.map;
    ZoneShotSession kSession(options.data);
    QuietStartupOwner kOwner;
    if (!InitTables(kOwner)) {
        error = "the tables do not load: " +
                (kOwner.m_kError.empty() ? std::string("a start-up step failed") : kOwner.m_kError);
        return false;
    }
    static int s_iWindow = 0;
    kSession.m_spRenderer = NiDX9Renderer::Create(
        options.width, options.height, 0, &s_iWindow, &s_iWindow, 0, NiDX9Renderer::DEVDESC_PURE,
        NiDX9DisplayFormatInfo::FrameBufferIndexOfFormat(D3DFMT_X8R8G8B8), 0, 0, 0, 0);
    if (kSession.m_spRenderer == nullptr) {
        error = "the headless renderer cannot be made";
        return false;
    }
    kSession.m_spShaderCamera = new NiCamera;
    kSession.m_bShaders = InitShaders(kSession.m_spShaderCamera);
    PublishFrameTime(0.0f);
    World& kWorld = World::GetInstance();
    if (!kWorld.Build(static_cast<float>(options.width), static_cast<float>(options.height))) {
        error = "the world cannot be built";
        return false;
    }
    const Name12 kName(options.map.c_str());
    const std::uint8_t* pucRow = FindMapInfoByName(kName);
    if (pucRow == nullptr) {
        error = "no \"MapInfo.brn\" row names the map";
        return false;
    }
    if (!LoadZone(kName, pucRow, error)) {
        return false;
    }
    report.loaded = true;
    report.ground = kWorld.GetLoadedGroundObjectCount();
    report.placed = kWorld.GetLoadedPlacementCount();
    report.animated = kWorld.GetAnimatedObjectCount();
    report.doors = kWorld.GetDoorBlocks().GetEntryCount();
    report.areas = CountAreas(kWorld.GetAreas());
    report.loading = kWorld.GetDrawnLoadingPercents();

    // The player's character, without a model, at the start point, facing north; the orbit
    // camera eases in behind it.
    if (!CharManager::GetInstance().CreateMainChar()) {
        error = "the player's character cannot be made";
        return false;
    }
    g_PKMAINCHAR->SetPosition(StartPoint(pucRow), NiPoint3(0.0f, 1.0f, 0.0f));
    for (int i = 0; i <= kSettleFrames; i++) {
        const float fTime = static_cast<float>(i) / 30.0f;
        PublishFrameTime(fTime);
        kWorld.Update(fTime);
    }
    std::vector<std::uint8_t> kPixels;
    if (!DrawZone(kSession.m_spRenderer, options, kPixels, error)) {
        return false;
    }
    if (!WritePngRgba(options.png, options.width, options.height, kPixels)) {
        error = "cannot write " + options.png;
        return false;
    }
    return true;
}

std::string FormatZoneShotReport(const ZoneShotReport& report) {
    std::ostringstream kOut;
    kOut << "zone " << report.map;
    if (!report.loaded) {
        kOut << " failed\n";
        return kOut.str();
    }
    kOut << " loaded: ground " << report.ground << ", placed " << report.placed << ", animated "
         << report.animated << ", doors " << report.doors << ", areas " << report.areas
         << ", loading";
    for (const std::int32_t iPercent : report.loading) {
        kOut << " " << iPercent;
    }
    kOut << "\n";
    return kOut.str();
}
