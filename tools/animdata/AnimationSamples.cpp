#include "tools/animdata/AnimationSamples.h"

#include <cmath>

#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiUVData.h"

namespace {

using K = NiKeyLibrary;

// FillKey
//   Gives key uiIndex of a (content, type) array a time of 0.5 per index and values (and
//   tangents or TCB parameters) of its own.
void FillKey(K::KeyContent eContent, K::KeyType eType, NiAnimKey* pkKey, std::uint32_t uiIndex) {
    const float f = 1.0f + static_cast<float>(uiIndex);
    pkKey->m_fTime = 0.5f * static_cast<float>(uiIndex);
    switch (eContent) {
    case K::FLOATKEY: {
        auto& kKey = *static_cast<NiFloatKey*>(pkKey);
        kKey.m_fValue = 1.5f * f * (uiIndex % 2 ? -1.0f : 1.0f);
        if (eType == K::BEZKEY) {
            static_cast<NiBezFloatKey&>(kKey).m_fInTan = 0.25f * f;
            static_cast<NiBezFloatKey&>(kKey).m_fOutTan = -0.5f * f;
        } else if (eType == K::TCBKEY) {
            auto& kTCB = static_cast<NiTCBFloatKey&>(kKey);
            kTCB.m_fTension = 0.125f * f;
            kTCB.m_fContinuity = -0.25f;
            kTCB.m_fBias = 0.5f;
        }
        break;
    }
    case K::POSKEY: {
        auto& kKey = *static_cast<NiPosKey*>(pkKey);
        kKey.m_kPos = NiPoint3(f, -2.0f * f, 0.25f * f * f);
        if (eType == K::BEZKEY) {
            static_cast<NiBezPosKey&>(kKey).m_kInTan = NiPoint3(0.5f, f, 0.0f);
            static_cast<NiBezPosKey&>(kKey).m_kOutTan = NiPoint3(-f, 0.25f, 1.0f);
        } else if (eType == K::TCBKEY) {
            auto& kTCB = static_cast<NiTCBPosKey&>(kKey);
            kTCB.m_fTension = 0.25f;
            kTCB.m_fContinuity = 0.125f * f;
            kTCB.m_fBias = -0.5f;
        }
        break;
    }
    case K::ROTKEY: {
        auto& kKey = *static_cast<NiRotKey*>(pkKey);
        const float fHalf = 0.2f * f;
        kKey.m_kQuat = NiQuaternion(std::cos(fHalf), std::sin(fHalf), 0.0f, 0.0f);
        if (eType == K::TCBKEY) {
            auto& kTCB = static_cast<NiTCBRotKey&>(kKey);
            kTCB.m_fTension = 0.5f;
            kTCB.m_fContinuity = -0.125f;
            kTCB.m_fBias = 0.25f * f;
        }
        break;
    }
    case K::COLORKEY:
        static_cast<NiColorKey*>(pkKey)->m_kColor = NiColorRGBA(0.25f * f, 0.5f, 1.0f / f, 0.75f);
        break;
    case K::BOOLKEY:
        static_cast<NiBoolKey*>(pkKey)->m_bBool = uiIndex % 2 == 0;
        break;
    default:
        break;
    }
}

} // namespace

// MakeSampleKeys
//   uiNum keys of (content, type) made by the row and filled by FillKey; for Euler keys one
//   key whose axes hold linear, Bezier and TCB float keys. Derived values are computed, as a
//   load computes them.
NiAnimKey* MakeSampleKeys(K::KeyContent eContent, K::KeyType eType, std::uint32_t uiNum) {
    const K::Operations& kOps = K::GetOperations(eContent, eType);
    const std::uint8_t ucSize = K::GetKeySize(eContent, eType);
    NiAnimKey* pkKeys = kOps.NewArray(uiNum);
    if (eContent == K::ROTKEY && eType == K::EULERKEY) {
        auto& kEuler = *static_cast<NiEulerRotKey*>(pkKeys);
        K::SetEulerAxes(
            kEuler, static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::LINKEY, 2)), 2,
            K::LINKEY, static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::BEZKEY, 3)), 3,
            K::BEZKEY, static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::TCBKEY, 3)), 3,
            K::TCBKEY);
    } else {
        for (std::uint32_t ui = 0; ui < uiNum; ui++) {
            FillKey(eContent, eType, K::GetKeyAt(pkKeys, ui, ucSize), ui);
        }
    }
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkKeys, uiNum, ucSize);
    }
    return pkKeys;
}

// SampleKeyCount
//   How many keys the samples give a row: one Euler key, three of any other type.
std::uint32_t SampleKeyCount(K::KeyType eType) {
    return eType == K::EULERKEY ? 1 : 3;
}

NiRefPtr<NiObject> MakeSampleFloatData(K::KeyType eType) {
    NiFloatDataPtr spData = new NiFloatData;
    spData->ReplaceKeys(
        static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, eType, SampleKeyCount(eType))),
        SampleKeyCount(eType), eType);
    return NiRefPtr<NiObject>(spData);
}

std::vector<KeyDataSample> KeyDataSamples() {
    const K::KeyType aeFloat[] = {K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY};
    const K::KeyType aePos[] = {K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY};
    const K::KeyType aeRot[] = {K::LINKEY, K::BEZKEY, K::TCBKEY, K::EULERKEY, K::STEPKEY};
    const K::KeyType aeColor[] = {K::LINKEY, K::STEPKEY};
    std::vector<KeyDataSample> kCases;
    for (K::KeyType eType : aeFloat) {
        kCases.push_back(
            {"NiFloatData " + std::to_string(eType), [=] { return MakeSampleFloatData(eType); }});
    }
    for (K::KeyType eType : aePos) {
        kCases.push_back({"NiPosData " + std::to_string(eType), [=] {
                              NiPosDataPtr spData = new NiPosData;
                              spData->ReplaceKeys(
                                  static_cast<NiPosKey*>(MakeSampleKeys(K::POSKEY, eType, 3)), 3,
                                  eType);
                              return NiRefPtr<NiObject>(spData);
                          }});
    }
    for (K::KeyType eType : aeRot) {
        kCases.push_back({"NiRotData " + std::to_string(eType), [=] {
                              NiRotDataPtr spData = new NiRotData;
                              spData->ReplaceKeys(static_cast<NiRotKey*>(MakeSampleKeys(
                                                      K::ROTKEY, eType, SampleKeyCount(eType))),
                                                  SampleKeyCount(eType), eType);
                              return NiRefPtr<NiObject>(spData);
                          }});
    }
    for (K::KeyType eType : aeColor) {
        kCases.push_back({"NiColorData " + std::to_string(eType), [=] {
                              NiColorDataPtr spData = new NiColorData;
                              spData->ReplaceKeys(
                                  static_cast<NiColorKey*>(MakeSampleKeys(K::COLORKEY, eType, 3)),
                                  3, eType);
                              return NiRefPtr<NiObject>(spData);
                          }});
    }
    kCases.push_back({"NiBoolData 5", [] {
                          NiBoolDataPtr spData = new NiBoolData;
                          spData->ReplaceKeys(
                              static_cast<NiBoolKey*>(MakeSampleKeys(K::BOOLKEY, K::STEPKEY, 3)), 3,
                              K::STEPKEY);
                          return NiRefPtr<NiObject>(spData);
                      }});
    // Every rotation row with a position and a scale row beside it; the last leaves the
    // position array empty.
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        kCases.push_back(
            {"NiTransformData " + std::to_string(ui), [=] {
                 const K::KeyType eRot = aeRot[ui];
                 const K::KeyType ePos = aePos[ui % 4];
                 const K::KeyType eScale = aeFloat[(ui + 1) % 4];
                 NiTransformDataPtr spData = new NiTransformData;
                 spData->ReplaceRotKeys(
                     static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, eRot, SampleKeyCount(eRot))),
                     SampleKeyCount(eRot), eRot);
                 if (ui < 4) {
                     spData->ReplacePosKeys(
                         static_cast<NiPosKey*>(MakeSampleKeys(K::POSKEY, ePos, 3)), 3, ePos);
                 }
                 spData->ReplaceScaleKeys(
                     static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, eScale, 2)), 2, eScale);
                 return NiRefPtr<NiObject>(spData);
             }});
    }
    // Every float row in every UV array; the last leaves the V tiling array empty.
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        kCases.push_back({"NiUVData " + std::to_string(ui), [=] {
                              NiUVDataPtr spData = new NiUVData;
                              for (std::uint32_t uiArray = 0; uiArray < 4; uiArray++) {
                                  if (ui == 3 && uiArray == 3) {
                                      continue;
                                  }
                                  const K::KeyType eType = aeFloat[(ui + uiArray) % 4];
                                  spData->ReplaceKeys(uiArray,
                                                      static_cast<NiFloatKey*>(MakeSampleKeys(
                                                          K::FLOATKEY, eType, uiArray + 1)),
                                                      uiArray + 1, eType);
                              }
                              return NiRefPtr<NiObject>(spData);
                          }});
    }
    return kCases;
}

// ---- transform interpolators ----------------------------------------------------------------

std::vector<KeyDataSample> TransformInterpolatorSamples() {
    std::vector<KeyDataSample> kCases;
    for (const KeyDataSample& kData : KeyDataSamples()) {
        if (kData.m_kLabel.rfind("NiTransformData ", 0) != 0) {
            continue;
        }
        const auto fnMakeData = kData.m_fnMake;
        kCases.push_back({"NiTransformInterpolator over " + kData.m_kLabel, [=] {
                              NiRefPtr<NiObject> spData = fnMakeData();
                              return NiRefPtr<NiObject>(new NiTransformInterpolator(
                                  NiDynamicCast<NiTransformData>(spData)));
                          }});
    }
    const NiQuaternion kRotate(std::cos(0.3f), 0.0f, std::sin(0.3f), 0.0f);
    kCases.push_back({"NiTransformInterpolator pose only", [=] {
                          return NiRefPtr<NiObject>(new NiTransformInterpolator(
                              NiQuatTransform(NiPoint3(1.0f, 2.0f, 3.0f), kRotate, 2.0f)));
                      }});
    kCases.push_back({"NiTransformInterpolator without anything",
                      [] { return NiRefPtr<NiObject>(new NiTransformInterpolator); }});
    kCases.push_back(
        {"NiTransformInterpolator partly posed", [] {
             NiTransformDataPtr spData = new NiTransformData;
             spData->ReplaceRotKeys(static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, K::TCBKEY, 3)),
                                    3, K::TCBKEY);
             NiRefPtr<NiTransformInterpolator> spInterp = new NiTransformInterpolator(spData);
             NiQuatTransform kPose;
             kPose.SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
             spInterp->SetPoseValue(kPose);
             return NiRefPtr<NiObject>(spInterp);
         }});
    kCases.push_back({"NiTransformInterpolator posed over empty data", [=] {
                          NiRefPtr<NiTransformInterpolator> spInterp =
                              new NiTransformInterpolator(new NiTransformData);
                          spInterp->SetPoseValue(
                              NiQuatTransform(NiPoint3(-1.0f, 0.5f, 4.0f), kRotate, 0.5f));
                          return NiRefPtr<NiObject>(spInterp);
                      }});
    return kCases;
}
