// Arbitrary bytes as the sample zone's map description ("Village01.brmd", first byte even) or
// its light regions ("GlobalLight.nif", odd), the rest of the zone present as the sample data
// writes it: the world loads the map (any answer), then runs one frame's update and draw.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
// The engine libraries that read the zone's scene files: rooms, controllers, collision volumes.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleZone.h"

namespace {

struct Zone {
    TempFolder m_kFolder;
    std::string m_kDescriptionPath;
    std::string m_kLightsPath;
    std::string m_kDescription;
    std::string m_kLights;
    TestRenderer* m_pkRenderer = nullptr;
};

std::string ReadAll(const std::string& kPath) {
    std::ifstream kFile(kPath, std::ios::binary);
    std::ostringstream kBytes;
    kBytes << kFile.rdbuf();
    return kBytes.str();
}

// TheZone
//   Once per run: the engine, the sample data with its map tables, a renderer that draws
//   nothing, the world built; the two files' own bytes kept.
Zone& TheZone() {
    static Zone* s_pkZone = [] {
        NiInit();
        Zone* pkZone = new Zone;
        std::string kError;
        if (!pkZone->m_kFolder.IsValid() || !WriteSampleData(pkZone->m_kFolder.Path(), 4, kError)) {
            std::abort();
        }
        InitClientDirectories(ExecutablePath((pkZone->m_kFolder.Path() + "/zorvik").c_str()));
        for (const TableId eId : {TableId::MapInfo, TableId::MapViewInfo}) {
            const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
            if (!kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName))) {
                std::abort();
            }
        }
        const std::string kFolder =
            pkZone->m_kFolder.Path() + "/ResMap/field/" + kSampleZoneMapName + "/";
        pkZone->m_kDescriptionPath = kFolder + kSampleZoneMapName + ".brmd";
        pkZone->m_kLightsPath = kFolder + "GlobalLight.nif";
        pkZone->m_kDescription = ReadAll(pkZone->m_kDescriptionPath);
        pkZone->m_kLights = ReadAll(pkZone->m_kLightsPath);
        if (pkZone->m_kDescription.empty() || pkZone->m_kLights.empty()) {
            std::abort();
        }
        pkZone->m_pkRenderer = new TestRenderer(TestRenderer::OWN_DEFAULT_GROUP);
        if (!World::GetInstance().Build(320.0f, 240.0f)) {
            std::abort();
        }
        return pkZone;
    }();
    return *s_pkZone;
}

bool WriteAll(const std::string& kPath, std::string_view kBytes) {
    std::ofstream kFile(kPath, std::ios::binary | std::ios::trunc);
    kFile.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    return static_cast<bool>(kFile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    if (uiSize == 0) {
        return 0;
    }
    Zone& kZone = TheZone();
    const std::string_view kInput(reinterpret_cast<const char*>(pucData + 1), uiSize - 1);
    const bool bDescription = (pucData[0] & 1) == 0;
    if (!WriteAll(kZone.m_kDescriptionPath, bDescription ? kInput : kZone.m_kDescription) ||
        !WriteAll(kZone.m_kLightsPath, bDescription ? kZone.m_kLights : kInput)) {
        std::abort();
    }
    World& kWorld = World::GetInstance();
    kWorld.SetCurrentMapName(Name12(kSampleZoneMapName));
    kWorld.SetMapType(0);
    static_cast<void>(kWorld.LoadMap(false));
    PublishFrameTime(0.5f);
    kWorld.Update(0.5f);
    if (kZone.m_pkRenderer->BeginTestFrame()) {
        kWorld.Render();
        kZone.m_pkRenderer->EndUsingRenderTargetGroup();
        kZone.m_pkRenderer->EndFrame();
    }
    kZone.m_pkRenderer->m_kCalls.clear();
    return 0;
}
