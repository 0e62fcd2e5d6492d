// Arbitrary bytes as a scene file with the animation library started: key data objects, text
// keys, string palettes and interpolators load or fail with an error code, a loaded file saves
// again, every interpolator of a loaded file answers its updates before, inside and after its
// key range, every controller updates at a few times and runs its pre-draw step, and every
// object the load made is gone once the stream is.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

// A stream that keeps every object of its load, not only the top-level ones: the table of all
// objects is complete (stand-ins included) once the read phase ends, which is when the
// top-level list is read, and it is dropped when the load ends.
class KeepingStream : public NiObjectStream {
public:
    bool LoadTopObjects() override {
        m_kLoaded.clear();
        for (std::uint32_t ui = 0; ui < m_kObjects.GetSize(); ui++) {
            if (NiObject* pkObject = m_kObjects.GetAt(ui)) {
                m_kLoaded.emplace_back(pkObject);
            }
        }
        return NiObjectStream::LoadTopObjects();
    }

    std::vector<NiRefPtr<NiObject>> m_kLoaded;
};

// Evaluate
//   Asks every update whose support flag is set for the value at fTime.
void Evaluate(NiInterpolator& kInterp, float fTime) {
    if (kInterp.IsTransformValueSupported()) {
        NiQuatTransform kValue;
        kInterp.UpdateTransform(fTime, nullptr, kValue);
    }
    if (kInterp.IsColorValueSupported()) {
        NiColorRGBA kValue;
        kInterp.UpdateColor(fTime, nullptr, kValue);
    }
    if (kInterp.IsPoint3ValueSupported()) {
        NiPoint3 kValue;
        kInterp.UpdatePoint3(fTime, nullptr, kValue);
    }
    if (kInterp.IsQuaternionValueSupported()) {
        NiQuaternion kValue;
        kInterp.UpdateQuaternion(fTime, nullptr, kValue);
    }
    if (kInterp.IsFloatValueSupported()) {
        float fValue = 0.0f;
        kInterp.UpdateFloat(fTime, nullptr, fValue);
    }
    if (kInterp.IsBoolValueSupported()) {
        bool bValue = false;
        kInterp.UpdateBool(fTime, nullptr, bValue);
    }
}

// EvaluateAcrossTheKeyRange
//   Before the first key, at it, midway, at the last key, after it, and the same time again
//   (the time cache).
void EvaluateAcrossTheKeyRange(NiInterpolator& kInterp) {
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    kInterp.GetKeyTimeRange(fBegin, fEnd);
    const float afTimes[] = {fBegin - 1.0f, fBegin,      0.5f * fBegin + 0.5f * fEnd,
                             fEnd,          fEnd + 1.0f, fEnd + 1.0f};
    for (float fTime : afTimes) {
        Evaluate(kInterp, fTime);
    }
}

// RunController
//   Updates the controller at a few times (one repeated, for the skip test), then its pre-draw
//   step; whatever its target is, nothing may go wrong.
void RunController(NiTimeController& kController) {
    for (float fTime : {0.0f, 0.5f, 0.5f, 3.0f, -1.0f}) {
        kController.Update(fTime);
    }
    kController.OnPreDisplay();
}

} // namespace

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
        KeepingStream kStream;
        const bool bLoaded = kStream.Load(reinterpret_cast<const char*>(pucData),
                                          static_cast<std::uint32_t>(uiSize));
        if (!bLoaded && kStream.GetErrorCode() == NiObjectStream::ERROR_NONE) {
            std::abort(); // a failed load must say why
        }
        if (bLoaded) {
            NiObjectStream kOut;
            for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
                kOut.InsertObject(kStream.GetObjectAt(ui));
            }
            std::unique_ptr<char[]> spBuffer;
            std::uint32_t uiSaved = 0;
            if (!kOut.Save(spBuffer, uiSaved)) {
                std::abort(); // what was loaded must save again
            }
            for (const NiRefPtr<NiObject>& spObject : kStream.m_kLoaded) {
                if (NiInterpolator* pkInterp =
                        NiDynamicCast<NiInterpolator>(static_cast<NiObject*>(spObject))) {
                    EvaluateAcrossTheKeyRange(*pkInterp);
                }
                if (NiTimeController* pkController =
                        NiDynamicCast<NiTimeController>(static_cast<NiObject*>(spObject))) {
                    RunController(*pkController);
                }
            }
        }
    }
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
