// Arbitrary bytes as a scene file, loaded from a file as the game loads it (through the 32 KiB
// read buffer, which inputs up to the 128 KiB limit refill and read past) and saved again to a
// file: the load either succeeds or fails with an error code, and in both cases every object
// it made is gone once the stream and its top-level objects are.
// A file's audio system and listener are the running ones and keep what the file gave them,
// so the audio library starts afresh after each input before the objects are counted. The toon
// settings and marker records load through the loaders the toon registration installs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "fuzz/SceneFileFuzz.h"
#include "testkit/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const TempFolder s_kFolder = [] {
        NiInit();
        return TempFolder();
    }();
    // The toon records' loaders, as the application's toon registration makes them known.
    static const RdKtToonRegister_v2Ptr s_spToon = new RdKtToonRegister_v2;
    static const std::string s_kInput = s_kFolder.PathOf("input.nif");
    static const std::string s_kOutput = s_kFolder.PathOf("output.nif");
    if (!s_kFolder.IsValid() ||
        !s_kFolder.WriteFile("input.nif",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }

    const std::uint32_t uiLiveBefore = NiRefObject::GetLiveObjectCount();
    LoadSceneFileAndSaveAgain(s_kInput.c_str(), s_kOutput.c_str());
    ShutdownAudioLibrary();
    InitAudioLibrary();
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
