// Arbitrary bytes as a map's block file: the world reads it through its path finder, which
// loads it only when the rows the header counts are there and the bitmap is not empty, and
// afterwards every cell and point answers, inside the bitmap or outside it; a failed load
// leaves every cell blocked. A path finder of its own reads the same bits, a route search over
// a loaded bitmap stays within its bounds, and the world's block object reads the file too and
// answers through the second path search.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/world/BlockBitmap.h"
#include "client/world/PathFinder.h"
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
    if (bLoaded != (uiSize >= 8 && ulRowBytes > 0 && ulRowBytes <= uiSize - 8)) {
        std::abort(); // loaded exactly when the header's rows are all there and not none
    }
    for (std::uint32_t uiY = 0; uiY < 70; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 70; uiX++) {
            static_cast<void>(kWorld.IsBlockedCell(uiX, uiY));
        }
    }
    for (const float f : {-7.0f, -1.0f, 0.0f, 100.0f, 3199.9f, 1e9f, 5e9f, -5e9f}) {
        static_cast<void>(kWorld.IsBlocked(f, f));
        static_cast<void>(kWorld.IsBlocked(f, 10.0f));
        static_cast<void>(kWorld.IsBlockedAround(f, 10.0f));
    }
    if (!kWorld.IsBlockedCell(0xFFFFFFFFu, 0)) {
        std::abort(); // never inside
    }
    if (!bLoaded && (!kWorld.IsBlockedCell(0, 0) || !kWorld.IsBlockedAround(3.0f, 3.0f))) {
        std::abort(); // a failed load leaves every cell blocked
    }

    static PathFinder s_kFinder;
    const bool bFinderLoaded = s_kFinder.LoadBlockFile(kPath.c_str());
    if (bFinderLoaded != bLoaded) {
        std::abort(); // the same reader
    }
    for (std::uint32_t uiY = 0; uiY < 70; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 70; uiX++) {
            if (s_kFinder.IsBlockedCell(uiX, uiY) != kWorld.IsBlockedCell(uiX, uiY) &&
                bFinderLoaded) {
                std::abort(); // both read the same bits with the same bounds
            }
        }
    }
    for (const float f : {-7.0f, -1.0f, 0.0f, 100.0f, 3199.9f, 1e9f, 5e9f, -5e9f}) {
        static_cast<void>(s_kFinder.IsBlockedAt(f, f));
    }
    if (!bFinderLoaded && !s_kFinder.IsBlockedCell(0, 0)) {
        std::abort(); // no bitmap: everything blocked
    }
    if (bFinderLoaded && s_kFinder.m_uiDimension <= 64) {
        const std::uint32_t uiSide = s_kFinder.m_uiDimension;
        s_kFinder.m_kStart = PathCell{uiSide / 3, 0};
        s_kFinder.m_kGoal = PathCell{uiSide - 1, uiSide - 1};
        s_kFinder.FindPath();
        if (s_kFinder.m_uiWaypointCount > PathFinder::kMaxWaypoints ||
            s_kFinder.m_uiPathCount > PathFinder::kMaxPath) {
            std::abort();
        }
    }

    kWorld.CreateBlockBitmap();
    BlockBitmap& kBitmap = *kWorld.GetBlockBitmap();
    if (kBitmap.Load(kPath.c_str())) {
        kWorld.AttachBlockBitmap();
        const std::uint32_t uiSide = kBitmap.m_uiCellsPerSide;
        static_cast<void>(kBitmap.IsBlocked(uiSide - 1, uiSide - 1));
        kBitmap.SetBit(kBitmap.m_uiBitmapSize * 8 - 1, false);
        kBitmap.SetCellInBlock(uiSide / 8, 0, 7, 7, true);
        kBitmap.SetCell(uiSide - 1, uiSide - 1, true);
        if (kBitmap.IsBlocked(uiSide, 0) || !kBitmap.IsBlocked(uiSide - 1, uiSide - 1) ||
            !kWorld.GetBlockSearchGrid().IsBlocked(uiSide - 1, uiSide - 1)) {
            std::abort();
        }
    }
    kWorld.DeleteBlockBitmap();
    return 0;
}
