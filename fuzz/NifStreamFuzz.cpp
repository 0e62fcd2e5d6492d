// Arbitrary bytes as a scene file: the load either succeeds or fails with an error code, and
// in both cases every object it made is gone once the stream and its top-level objects are.
// A file's audio system and listener are the running ones and keep what the file gave them,
// so the audio library starts afresh after each input before the objects are counted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "fuzz/SceneFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bStarted = [] {
        NiInit();
        return true;
    }();
    (void)s_bStarted;
    if (uiSize > 0xFFFFFFFFu) {
        return 0;
    }

    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    LoadSceneFileAndSaveAgain(pucData, uiSize);
    ShutdownAudioLibrary();
    InitAudioLibrary();
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
