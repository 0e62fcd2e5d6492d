// Loads a map's terrain and asks it for the ground under a point:
//   terrain_probe ROOT DESCRIPTOR X Y
// ROOT is the client folder the descriptor's file names are relative to, DESCRIPTOR the
// descriptor's name under it (as "ResMap\field\Village01\Village01.ini"). Prints
//   height H normal X Y Z
//   tiles T shapes S layers L
// or "no ground" with exit code 1 when the point is off the grid; exit code 2 for bad
// arguments or a terrain that does not load.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine-ext/KtRdTerrain.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/system/ClientPath.h"

namespace {

bool ParseFloat(const char* pcText, float& fValue) {
    char* pcEnd = nullptr;
    fValue = std::strtof(pcText, &pcEnd);
    return pcEnd != pcText && *pcEnd == '\0';
}

int Probe(const char* pcRoot, const char* pcDescriptor, float fX, float fY) {
    if (!SetClientFolder(pcRoot)) {
        std::fprintf(stderr, "terrain_probe: %s is no folder\n", pcRoot);
        return 2;
    }
    KtRdTerrain kTerrain;
    kTerrain.m_kPath.m_kBaseFolder = GetClientFolder() + "/";
    const std::string kDescriptor = MakeResourcePath(kTerrain.m_kPath, pcDescriptor);
    if (!kTerrain.Load(kDescriptor.c_str())) {
        std::fprintf(stderr, "terrain_probe: %s does not load\n", kDescriptor.c_str());
        return 2;
    }
    NiPoint3 kPoint, kNormal;
    if (!kTerrain.GetGroundPoint(fX, fY, kPoint, &kNormal)) {
        std::printf("no ground\n");
        return 1;
    }
    std::printf("height %.4f normal %.4f %.4f %.4f\n", kPoint.z, kNormal.x, kNormal.y, kNormal.z);
    std::printf("tiles %u shapes %u layers %u\n", kTerrain.m_uiTileCount,
                kTerrain.m_spRootNode->GetEffectiveChildCount(), kTerrain.m_uiLayerCount);
    return 0;
}

} // namespace

int main(int iArgCount, char** apcArgs) {
    float fX = 0.0f;
    float fY = 0.0f;
    if (iArgCount != 5 || !ParseFloat(apcArgs[3], fX) || !ParseFloat(apcArgs[4], fY)) {
        std::fprintf(stderr, "usage: terrain_probe ROOT DESCRIPTOR X Y\n");
        return 2;
    }
    NiInit();
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    const int iResult = Probe(apcArgs[1], apcArgs[2], fX, fY);
    NiImageConverter::SetImageConverter(nullptr);
    NiShutdown();
    return iResult;
}
