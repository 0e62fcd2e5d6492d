// Arbitrary bytes as a map's block file: the load succeeds only when the rows the header counts
// are there, and afterwards every cell and point answers, inside the bitmap or outside it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/world/World.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_kFolder;
    if (!s_kFolder.IsValid() ||
        !s_kFolder.WriteFile("Map.brbd",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }
    World& kWorld = World::GetInstance();
    kWorld.ClearBlockBitmap();
    const std::string kPath = s_kFolder.PathOf("Map.brbd");
    const bool bLoaded = kWorld.LoadBlockFile(kPath.c_str());
    std::uint64_t ulRowBytes = 0;
    if (uiSize >= 8) {
        ulRowBytes = static_cast<std::uint64_t>(LittleEndian::LoadU32(pucData)) *
                     LittleEndian::LoadU32(pucData + 4);
    }
    if (bLoaded != (uiSize >= 8 && ulRowBytes <= uiSize - 8)) {
        std::abort(); // loaded exactly when the header's rows are all there
    }
    for (std::uint32_t uiY = 0; uiY < 70; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 70; uiX++) {
            static_cast<void>(kWorld.IsBlockedCell(uiX, uiY));
        }
    }
    for (const float f : {-7.0f, -1.0f, 0.0f, 100.0f, 3199.9f, 1e9f, 5e9f, -5e9f}) {
        static_cast<void>(kWorld.IsBlocked(f, f));
        static_cast<void>(kWorld.IsBlocked(f, 10.0f));
    }
    if (!kWorld.IsBlockedCell(0xFFFFFFFFu, 0)) {
        std::abort(); // never inside
    }
    return 0;
}
