// Arbitrary bytes as a map's door file ("sbi") or area file ("aid"), chosen by the first byte:
// every door kept has both masks inside the mask block, at least 8 columns and a height of a
// multiple of 8, and its masks are read whole; every door is applied both ways to a bitmap of
// 64 x 64 cells, writing no cell outside the rows and columns its mask covers; every area is
// asked about a few points.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "client/world/AreaSet.h"
#include "client/world/DoorBlockSet.h"
#include "client/world/PathFinder.h"
#include "testkit/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_kFolder;
    if (uiSize == 0) {
        return 0;
    }
    const bool bDoors = (pucData[0] & 1) == 0;
    const char* pcName = bDoors ? "Map.sbi" : "Map.aid";
    if (!s_kFolder.IsValid() ||
        !s_kFolder.WriteFile(
            pcName, std::string_view(reinterpret_cast<const char*>(pucData + 1), uiSize - 1))) {
        std::abort();
    }
    const std::string kPath = s_kFolder.PathOf(pcName);
    if (bDoors) {
        static DoorBlockSet s_kDoors;
        if (!s_kDoors.Load(kPath.c_str()) || s_kDoors.GetEntryCount() > DoorBlockSet::kMaxDoors) {
            std::abort();
        }
        unsigned uiSum = 0;
        for (std::uint32_t i = 0; i < s_kDoors.GetEntryCount(); ++i) {
            const DoorBlock& kDoor = s_kDoors.m_akDoors[i];
            for (const bool bFirst : {true, false}) {
                const std::uint8_t* pucMask = s_kDoors.GetMask(i, bFirst);
                if (!pucMask) {
                    continue;
                }
                if (kDoor.m_uiX1 < kDoor.m_uiX0 || kDoor.m_uiX1 - kDoor.m_uiX0 + 1 < 8 ||
                    kDoor.m_uiY1 < kDoor.m_uiY0 || (kDoor.m_uiY1 - kDoor.m_uiY0 + 1) % 8 != 0) {
                    std::abort();
                }
                for (std::uint32_t k = 0; k < kDoor.m_uiMaskSize; ++k) {
                    uiSum += pucMask[k];
                }
            }
        }
        static_cast<void>(uiSum);

        // A bitmap of 64 x 64 cells with every third cell blocked, each door applied both ways
        // by its own name (kept terminated): the cells outside what its mask covers stay.
        static PathFinder s_kBitmap;
        std::uint8_t aucRows[8 * 64];
        for (std::uint32_t k = 0; k < sizeof(aucRows); ++k) {
            aucRows[k] = static_cast<std::uint8_t>(0x49u << (k % 3));
        }
        for (std::uint32_t i = 0; i < s_kDoors.GetEntryCount(); ++i) {
            const DoorBlock& kDoor = s_kDoors.m_akDoors[i];
            char acName[33] = {};
            std::memcpy(acName, kDoor.m_acName, sizeof(kDoor.m_acName));
            const std::int32_t iEntry = s_kDoors.FindEntry(acName);
            if (iEntry < 0 || static_cast<std::uint32_t>(iEntry) > i) {
                std::abort(); // its own name finds it or an earlier door of the same name
            }
            const DoorBlock& kApplied = s_kDoors.m_akDoors[iEntry];
            for (const bool bFlag : {true, false}) {
                if (!s_kBitmap.SetBlockBitmap(8, 64, aucRows)) {
                    std::abort();
                }
                const bool bApplied = s_kDoors.Apply(acName, bFlag, s_kBitmap);
                if (bApplied !=
                    (s_kDoors.GetMask(static_cast<std::uint32_t>(iEntry), bFlag) != nullptr)) {
                    std::abort(); // a kept door is always written
                }
                const std::uint64_t ulWidth =
                    static_cast<std::uint64_t>(kApplied.m_uiX1) - kApplied.m_uiX0 + 1;
                const std::uint64_t ulRows =
                    ulWidth >= 8 ? (kApplied.m_uiMaskSize + ulWidth / 8 - 1) / (ulWidth / 8) : 0;
                for (std::uint32_t uiY = 0; uiY < 64; ++uiY) {
                    for (std::uint32_t uiX = 0; uiX < 64; ++uiX) {
                        const bool bCovered =
                            bApplied && uiX >= kApplied.m_uiX0 && uiX - kApplied.m_uiX0 < ulWidth &&
                            uiY >= kApplied.m_uiY0 && uiY - kApplied.m_uiY0 < ulRows;
                        const bool bBefore = ((aucRows[uiY * 8 + uiX / 8] >> (uiX % 8)) & 1) != 0;
                        if (!bCovered && s_kBitmap.IsBlockedCell(uiX, uiY) != bBefore) {
                            std::abort();
                        }
                    }
                }
            }
        }
        return 0;
    }
    static AreaSet s_kAreas;
    if (!s_kAreas.Load(kPath.c_str())) {
        std::abort();
    }
    for (const auto& spArea : s_kAreas.m_aspAreas) {
        if (!spArea) {
            break;
        }
        for (const float f : {0.0f, -1.0f, 100.0f, 1e30f}) {
            static_cast<void>(spArea->Contains(f, -f));
        }
        if (s_kAreas.Find(spArea->m_acName) == nullptr && spArea->m_acName[31] == '\0') {
            std::abort(); // every stored name is found
        }
    }
    return 0;
}
