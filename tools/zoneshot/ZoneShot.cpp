#include "tools/zoneshot/ZoneShot.h"

#include <sstream>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "tools/headless/HeadlessPicture.h"
#include "tools/zoneshot/ZoneSession.h"

namespace {

// The frames the camera is given to ease in before the picture, 30 a second.
constexpr int kSettleFrames = 30;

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
    ZoneSession kSession(options.data, options.width, options.height);
    if (!kSession.Open(error) || !kSession.LoadZone(Name12(options.map.c_str()), error)) {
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

    // The player's character, without a model, at the start point, facing north; the orbit
    // camera eases in behind it.
    if (!CharManager::GetInstance().CreateMainChar()) {
        error = "the player's character cannot be made";
        return false;
    }
    g_PKMAINCHAR->SetPosition(kSession.StartPoint(), NiPoint3(0.0f, 1.0f, 0.0f));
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
