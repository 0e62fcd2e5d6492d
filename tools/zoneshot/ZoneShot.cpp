#include "tools/zoneshot/ZoneShot.h"

#include <sstream>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtSessionInfo.h"
#include "client/world/World.h"
#include "tools/headless/HeadlessPicture.h"
#include "tools/zoneshot/ZoneSession.h"

namespace {

// The frames the camera is given to ease in before the picture, 30 a second.
constexpr int kSettleFrames = 30;
// The server hour of the game day's noon: a game day of four hours keys its day cycle from
// midnight (0) over dawn and noon (half the day) to midnight again.
constexpr std::uint8_t kNoonHour = 2;

std::uint32_t CountAreas(const AreaSet& kAreas) {
    std::uint32_t uiCount = 0;
    for (const auto& spArea : kAreas.m_aspAreas) {
        uiCount += spArea ? 1u : 0u;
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
    ZoneSession kSession(options.data, options.width, options.height);
    if (!kSession.Open(error)) {
        return false;
    }
    // The player's character (without a model) exists before the map loads, as in the game,
    // standing at the start point, so that the minimap's area is the start point's; after
    // the load it stands on the ground there.
    if (!CharManager::GetInstance().CreateMainChar()) {
        error = "the player's character cannot be made";
        return false;
    }
    const Name12 kMap(options.map.c_str());
    g_PKMAINCHAR->SetPosition(ZoneSession::MapStartPoint(kMap), NiPoint3(0.0f, 1.0f, 0.0f));
    if (!kSession.LoadZone(kMap, error)) {
        return false;
    }
    World& kWorld = World::GetInstance();
    report.loaded = true;
    report.ground = kWorld.GetLoadedGroundObjectCount();
    report.placed = kWorld.GetLoadedPlacementCount();
    report.animated = kWorld.GetAnimatedObjectCount();
    report.doors = kWorld.GetDoorBlocks().GetEntryCount();
    report.areas = CountAreas(kWorld.GetAreas());
    report.loading = kWorld.GetDrawnLoadingPercents();

    // Facing north at the game day's noon; the orbit camera eases in behind the player.
    g_PKMAINCHAR->SetPosition(kSession.StartPoint(), NiPoint3(0.0f, 1.0f, 0.0f));
    KtSessionInfo::Get().SetServerTime(kNoonHour, 0, 0, 0.0f);
    for (int i = 0; i <= kSettleFrames; i++) {
        const float fTime = static_cast<float>(i) / 30.0f;
        PublishFrameTime(fTime);
        kWorld.Update(fTime);
    }
    std::vector<std::uint8_t> kPixels;
    if (!kSession.DrawFrame(kPixels, error)) {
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
