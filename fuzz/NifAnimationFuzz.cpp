// Arbitrary bytes as a scene file with the animation library started: key data objects, text
// keys and string palettes load or fail with an error code, a loaded file saves again, and
// every object the load made is gone once the stream is.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/startup/NiCoreLibrary.h"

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
    {
        NiObjectStream kStream;
        const bool bLoaded = kStream.Load(reinterpret_cast<const char*>(pucData),
                                          static_cast<std::uint32_t>(uiSize));
        if (!bLoaded && kStream.GetErrorCode() == 0) {
            std::abort(); // a failed load must say why
        }
        if (bLoaded) {
            std::unique_ptr<char[]> spBuffer;
            std::uint32_t uiSaved = 0;
            NiObjectStream kOut;
            for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
                kOut.InsertObject(kStream.GetObjectAt(ui));
            }
            if (!kOut.Save(spBuffer, uiSaved)) {
                std::abort(); // what was loaded must save again
            }
        }
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
