#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/core/object/NiObjectStream.h"

// LoadSceneFileAndSaveAgain
//   Loads the scene file at pcInput through the engine's buffered file reader and, when that
//   succeeds, saves its top-level objects again to pcOutput. A failed load must say why
//   (aborts otherwise). False only when a loaded file did not save; every object the load made
//   is released before returning.
inline bool LoadSceneFileAndSaveAgain(const char* pcInput, const char* pcOutput) {
    NiObjectStream kStream;
    const bool bLoaded = kStream.Load(pcInput);
    if (!bLoaded && kStream.GetErrorCode() == 0) {
        std::abort();
    }
    if (!bLoaded) {
        return true;
    }
    NiObjectStream kOut;
    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        kOut.InsertObject(kStream.GetObjectAt(ui));
    }
    return kOut.Save(pcOutput);
}
