// Arbitrary bytes as a scene file with the animation library started: key data objects, text
// keys, string palettes, interpolators and controllers load or fail with an error code, and a
// loaded file saves again. As a game loads it, each top-level scene object of the file then
// updates at a few times, after each update running the pre-draw step of every geometry's
// controllers. Loaded once more with every object kept, every interpolator answers its updates
// before, inside and after its key range, and every controller updates at a few times and runs
// its pre-draw step. Every object a load made is gone once its stream is.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiNode.h"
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

// PreDisplayGeometry
//   Runs the pre-draw step of the controllers of every geometry at or below kObject, as
//   drawing the scene would.
void PreDisplayGeometry(NiAVObject& kObject) {
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(&kObject)) {
        for (NiTimeController* pkController = pkGeometry->GetControllers(); pkController;
             pkController = pkController->GetNext()) {
            pkController->OnPreDisplay();
        }
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(&kObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            if (NiAVObject* pkChild = pkNode->GetAt(ui)) {
                PreDisplayGeometry(*pkChild);
            }
        }
    }
}

// RunScenes
//   Loads the bytes with a plain stream, keeping only the top-level objects as a game does,
//   saves them again, and updates every top-level scene object at a few times, each update
//   followed by the pre-draw steps. False when the bytes are no scene file.
bool RunScenes(const std::uint8_t* pucData, std::size_t uiSize) {
    NiObjectStream kStream;
    const bool bLoaded =
        kStream.Load(reinterpret_cast<const char*>(pucData), static_cast<std::uint32_t>(uiSize));
    if (!bLoaded && kStream.GetErrorCode() == NiObjectStream::ERROR_NONE) {
        std::abort(); // a failed load must say why
    }
    if (!bLoaded) {
        return false;
    }
    NiObjectStream kOut;
    for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
        kOut.InsertObject(kStream.GetObjectAt(ui));
    }
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSaved = 0;
    if (!kOut.Save(spBuffer, uiSaved)) {
        std::abort(); // what was loaded must save again
    }
    for (float fTime : {0.0f, 0.5f, 0.5f, 3.0f, -1.0f}) {
        for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
            if (NiAVObject* pkObject = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(ui))) {
                pkObject->Update(fTime);
                PreDisplayGeometry(*pkObject);
            }
        }
    }
    return true;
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
    if (RunScenes(pucData, uiSize)) {
        if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
            std::abort(); // objects of the load outlived it
        }
        KeepingStream kStream;
        if (!kStream.Load(reinterpret_cast<const char*>(pucData),
                          static_cast<std::uint32_t>(uiSize))) {
            std::abort(); // the same bytes load the same way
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
    if (NiRefObject::GetLiveObjectCount() != uiLiveBefore) {
        std::abort(); // objects of the load outlived it
    }
    return 0;
}
