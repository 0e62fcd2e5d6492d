// Arbitrary bytes as a map's door file ("sbi") or area file ("aid"), chosen by the first byte:
// every door kept has both masks inside the mask block, at least 8 columns and a height of a
// multiple of 8, and its masks are read whole; every area is asked about a few points.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/world/AreaSet.h"
#include "client/world/DoorBlockSet.h"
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
