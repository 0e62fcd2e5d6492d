#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/object/NiObjectStream.h"

// LoadSceneFileAndSaveAgain
//   Loads the bytes as a scene file and, when that succeeds, saves its top-level objects
//   again. A failed load must say why (aborts otherwise). False only when a loaded file did
//   not save; every object the load made is released before returning.
inline bool LoadSceneFileAndSaveAgain(const std::uint8_t* pucData, std::size_t uiSize) {
    NiObjectStream kStream;
    const bool bLoaded =
        kStream.Load(reinterpret_cast<const char*>(pucData), static_cast<std::uint32_t>(uiSize));
    if (!bLoaded && kStream.GetErrorCode() == 0) {
        std::abort();
    }
    if (!bLoaded) {
        return true;
    }
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSaved = 0;
    NiObjectStream kOut;
    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        kOut.InsertObject(kStream.GetObjectAt(ui));
    }
    return kOut.Save(spBuffer, uiSaved);
}
