// Arbitrary bytes as a scene file with the animation library started: key data objects, text
// keys and string palettes load or fail with an error code, a loaded file saves again, and
// every object the load made is gone once the stream is.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/NiCoreLibrary.h"
#include "fuzz/SceneFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bStarted = [] {
        NiInit();
        return NiAnimationLibrary::IsInitialized();
    }();
    if (!s_bStarted) {
        std::abort(); // the animation classes must be known to the loader
    }
    if (uiSize > 0xFFFFFFFFu) {
        return 0;
    }

    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    if (!LoadSceneFileAndSaveAgain(pucData, uiSize)) {
        std::abort(); // what was loaded must save again
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
