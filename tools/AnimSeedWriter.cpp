// Writes small scene files that start the animation fuzz target off inside the format:
//   anim_seed_writer <folder>
// The files hold every key data class with every row it can hold, B-spline control points and
// bases, every B-spline interpolator (also with channels past their control points), text keys
// and string palettes of sequence names, every key-based interpolator with keys of each row and
// with a constant pose only, transform interpolators, blend interpolators of every class
// holding them, accumulating transform blends, morph data in the current and the keyed older
// form, path interpolators (every path row and option, also in a file of 10.1.0.104), node
// scenes animated by transform controllers, look-at interpolators and controllers (every axis
// and flip, sub-interpolators, a bound interpolator beside its scene, and controllers of
// 10.0.1.1 and 10.0.1.2), and scenes of the legacy path, roll and UV controllers (also in their
// older forms).

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineColorInterpolator.h"
#include "engine/animation/NiBSplineCompColorInterpolator.h"
#include "engine/animation/NiBSplineCompFloatInterpolator.h"
#include "engine/animation/NiBSplineCompPoint3Interpolator.h"
#include "engine/animation/NiBSplineCompTransformInterpolator.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiBSplineFloatInterpolator.h"
#include "engine/animation/NiBSplinePoint3Interpolator.h"
#include "engine/animation/NiBSplineTransformInterpolator.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiUVController.h"
#include "engine/animation/NiUVData.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "platform/system/ClientPath.h"
#include "testkit/ByteBuilder.h"
#include "tools/animdata/AnimationSamples.h"

namespace {

bool WriteScene(const std::string& kPath, NiObject* const* ppkObjects, int iCount) {
    NiObjectStream kStream;
    for (int i = 0; i < iCount; i++) {
        kStream.InsertObject(ppkObjects[i]);
    }
    if (!kStream.Save(kPath.c_str())) {
        std::fprintf(stderr, "anim_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    return true;
}

// Text keys of a clip (one key without a text) and a palette of sequence names.
bool WriteTextSeeds(const std::string& kFolder) {
    NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
    spKeys->SetName("Clip");
    const NiTextKey akKeys[] = {
        {0.0f, "start"}, {0.5f, "sound: step"}, {0.75f, nullptr}, {1.5f, "end"}};
    spKeys->SetKeys(akKeys, 4);
    NiRefPtr<NiTextKeyExtraData> spEmpty = new NiTextKeyExtraData;
    NiObject* apkKeys[2] = {spKeys, spEmpty};
    bool bOk = WriteScene(kFolder + "/textkeys.nif", apkKeys, 2);

    NiRefPtr<NiStringPalette> spPalette = new NiStringPalette;
    for (const char* pcName : {"Bip01", "Bip01 Pelvis", "Bip01 Spine", "Idle", "Walk"}) {
        spPalette->AddString(pcName);
    }
    NiRefPtr<NiStringPalette> spEmptyPalette = new NiStringPalette;
    NiObject* apkPalettes[2] = {spPalette, spEmptyPalette};
    bOk &= WriteScene(kFolder + "/palette.nif", apkPalettes, 2);
    return bOk;
}

// One file per sample key data object, and one file holding all of them.
bool WriteKeyDataSeeds(const std::string& kFolder) {
    bool bOk = true;
    std::vector<NiRefPtr<NiObject>> kAll;
    int iIndex = 0;
    for (const KeyDataSample& kSample : KeyDataSamples()) {
        NiRefPtr<NiObject> spData = kSample.m_fnMake();
        NiObject* apkOne[1] = {spData};
        bOk &= WriteScene(kFolder + "/keydata" + std::to_string(iIndex++) + ".nif", apkOne, 1);
        kAll.push_back(spData);
    }
    std::vector<NiObject*> kObjects;
    for (const NiRefPtr<NiObject>& spData : kAll) {
        kObjects.push_back(spData);
    }
    bOk &= WriteScene(kFolder + "/keydata_all.nif", kObjects.data(),
                      static_cast<int>(kObjects.size()));
    return bOk;
}

// Float and compact control points of two channels, and bases of 4 and 9 control points.
bool WriteBSplineSeeds(const std::string& kFolder) {
    NiRefPtr<NiBSplineData> spData = new NiBSplineData;
    float afPoints[24];
    std::int16_t asCompact[24];
    for (int i = 0; i < 24; i++) {
        afPoints[i] = 0.25f * static_cast<float>(i) - 2.0f;
        asCompact[i] = static_cast<std::int16_t>(i * 2731 - 32767);
    }
    spData->SetControlPoints(afPoints, 24);
    spData->SetCompactControlPoints(asCompact, 24);
    NiRefPtr<NiBSplineBasisData> spFour = new NiBSplineBasisData(4);
    NiRefPtr<NiBSplineBasisData> spNine = new NiBSplineBasisData(9);
    NiObject* apkObjects[3] = {spData, spFour, spNine};
    return WriteScene(kFolder + "/bspline.nif", apkObjects, 3);
}

// One file per sample key-based interpolator, one holding all of them, and one where two
// interpolators share one float data object.
bool WriteKeyInterpolatorSeeds(const std::string& kFolder) {
    bool bOk = true;
    std::vector<NiRefPtr<NiObject>> kAll;
    int iIndex = 0;
    for (const KeyDataSample& kSample : KeyInterpolatorSamples()) {
        NiRefPtr<NiObject> spInterp = kSample.m_fnMake();
        NiObject* apkOne[1] = {spInterp};
        bOk &= WriteScene(kFolder + "/keyinterp" + std::to_string(iIndex++) + ".nif", apkOne, 1);
        kAll.push_back(spInterp);
    }
    std::vector<NiObject*> kObjects;
    for (const NiRefPtr<NiObject>& spInterp : kAll) {
        kObjects.push_back(spInterp);
    }
    bOk &= WriteScene(kFolder + "/keyinterp_all.nif", kObjects.data(),
                      static_cast<int>(kObjects.size()));

    NiRefPtr<NiObject> spData = MakeSampleFloatData(NiKeyLibrary::TCBKEY);
    NiRefPtr<NiFloatInterpolator> spFirst =
        new NiFloatInterpolator(NiDynamicCast<NiFloatData>(static_cast<NiObject*>(spData)));
    NiRefPtr<NiFloatInterpolator> spSecond =
        new NiFloatInterpolator(NiDynamicCast<NiFloatData>(static_cast<NiObject*>(spData)));
    NiObject* apkShared[2] = {spFirst, spSecond};
    bOk &= WriteScene(kFolder + "/keyinterp_shared.nif", apkShared, 2);
    return bOk;
}

// One file per sample transform interpolator (keys of every key type, pose only, partly posed)
// and one file holding all of them.
bool WriteTransformInterpolatorSeeds(const std::string& kFolder) {
    bool bOk = true;
    std::vector<NiRefPtr<NiObject>> kAll;
    int iIndex = 0;
    for (const KeyDataSample& kSample : TransformInterpolatorSamples()) {
        NiRefPtr<NiObject> spInterp = kSample.m_fnMake();
        NiObject* apkOne[1] = {spInterp};
        bOk &= WriteScene(kFolder + "/xforminterp" + std::to_string(iIndex++) + ".nif", apkOne, 1);
        kAll.push_back(spInterp);
    }
    std::vector<NiObject*> kObjects;
    for (const NiRefPtr<NiObject>& spInterp : kAll) {
        kObjects.push_back(spInterp);
    }
    bOk &= WriteScene(kFolder + "/xforminterp_all.nif", kObjects.data(),
                      static_cast<int>(kObjects.size()));
    return bOk;
}

// BSplineInterpolators
//   One interpolator of every B-spline class over [0, 2]: the single-channel classes and the
//   transform translations at uiHandle, the transform rotations and scales at their own handles.
std::vector<NiRefPtr<NiBSplineInterpolator>>
BSplineInterpolators(NiBSplineData* pkData, NiBSplineBasisData* pkBasis, std::uint32_t uiHandle,
                     std::uint32_t uiRotation, std::uint32_t uiScale) {
    NiRefPtr<NiBSplineTransformInterpolator> spTransform =
        new NiBSplineTransformInterpolator(pkData, uiHandle, uiRotation, uiScale, pkBasis);
    spTransform->SetPoseValue(
        NiQuatTransform(NiPoint3(1.0f, 2.0f, 3.0f), NiQuaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f));
    NiRefPtr<NiBSplineCompTransformInterpolator> spCompTransform =
        new NiBSplineCompTransformInterpolator(pkData, uiHandle, uiRotation, uiScale, pkBasis);
    for (std::uint16_t usChannel = 0; usChannel < 3; usChannel++) {
        spCompTransform->SetOffsetAndHalfRange(0.5f, 2.0f, usChannel);
    }
    NiRefPtr<NiBSplineFloatInterpolator> spFloat =
        new NiBSplineFloatInterpolator(pkData, uiHandle, pkBasis);
    spFloat->SetPoseValue(0.5f);
    NiRefPtr<NiBSplineCompFloatInterpolator> spCompFloat =
        new NiBSplineCompFloatInterpolator(pkData, uiHandle, pkBasis);
    spCompFloat->SetOffsetAndHalfRange(1.0f, 2.0f);
    NiRefPtr<NiBSplinePoint3Interpolator> spPoint =
        new NiBSplinePoint3Interpolator(pkData, uiHandle, pkBasis);
    spPoint->SetPoseValue(NiPoint3(4.0f, 5.0f, 6.0f));
    NiRefPtr<NiBSplineCompPoint3Interpolator> spCompPoint =
        new NiBSplineCompPoint3Interpolator(pkData, uiHandle, pkBasis);
    spCompPoint->SetOffsetAndHalfRange(-1.0f, 3.0f);
    NiRefPtr<NiBSplineColorInterpolator> spColor =
        new NiBSplineColorInterpolator(pkData, uiHandle, pkBasis);
    spColor->SetPoseValue(NiColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
    NiRefPtr<NiBSplineCompColorInterpolator> spCompColor =
        new NiBSplineCompColorInterpolator(pkData, uiHandle, pkBasis);
    spCompColor->SetOffsetAndHalfRange(0.5f, 0.5f);
    std::vector<NiRefPtr<NiBSplineInterpolator>> kAll = {spTransform, spCompTransform, spFloat,
                                                         spCompFloat, spPoint,         spCompPoint,
                                                         spColor,     spCompColor};
    for (const NiRefPtr<NiBSplineInterpolator>& spInterp : kAll) {
        spInterp->SetTimeRange(0.0f, 2.0f);
    }
    return kAll;
}

// WriteInterpolators
//   The interpolators (and what they link to) as the top-level objects of one file.
bool WriteInterpolators(const std::string& kPath,
                        const std::vector<NiRefPtr<NiBSplineInterpolator>>& kInterps) {
    std::vector<NiObject*> kObjects;
    for (const NiRefPtr<NiBSplineInterpolator>& spInterp : kInterps) {
        kObjects.push_back(spInterp);
    }
    return WriteScene(kPath, kObjects.data(), static_cast<int>(kObjects.size()));
}

// Every B-spline interpolator class: one file each over 5-point curves of floats and compact
// values, one with handles past the control points and a basis of 3 points, and one without data
// or basis.
bool WriteBSplineInterpolatorSeeds(const std::string& kFolder) {
    // 5 points for the 3 + 4 + 1 transform values: 40 values of each kind (translation from 0,
    // rotation from 15, scale from 35).
    NiRefPtr<NiBSplineData> spData = new NiBSplineData;
    float afPoints[40];
    std::int16_t asCompact[40];
    for (int i = 0; i < 40; i++) {
        afPoints[i] = 0.125f * static_cast<float>(i % 9) - 0.5f;
        asCompact[i] = static_cast<std::int16_t>((i * 4099) % 65535 - 32767);
    }
    spData->SetControlPoints(afPoints, 40);
    spData->SetCompactControlPoints(asCompact, 40);
    NiRefPtr<NiBSplineBasisData> spBasis = new NiBSplineBasisData(5);

    bool bOk = true;
    const std::vector<NiRefPtr<NiBSplineInterpolator>> kInterps =
        BSplineInterpolators(spData, spBasis, 0, 15, 35);
    for (const NiRefPtr<NiBSplineInterpolator>& spInterp : kInterps) {
        bOk &= WriteInterpolators(kFolder + "/" + spInterp->GetTypeRecord()->GetName() + ".nif",
                                  {spInterp});
    }

    // Channels that pass their array by one value, by far, or whose handle plus the points
    // wraps in 32 bits, and a basis of 3 points.
    std::vector<NiRefPtr<NiBSplineInterpolator>> kOutside;
    NiRefPtr<NiBSplineBasisData> spThree = new NiBSplineBasisData(3);
    const struct {
        NiBSplineBasisData* m_pkBasis;
        std::uint32_t m_auiHandles[3];
    } akOutside[] = {{spBasis, {36, 21, 36}},
                     {spBasis, {100000, 0xFFFE, 0x7FFFFFFF}},
                     {spBasis, {0xFFFFFFF0u, 0xFFFFFFFFu, 0xFFFFFFFEu}},
                     {spThree, {0, 15, 35}}};
    for (const auto& kCase : akOutside) {
        for (const NiRefPtr<NiBSplineInterpolator>& spInterp :
             BSplineInterpolators(spData, kCase.m_pkBasis, kCase.m_auiHandles[0],
                                  kCase.m_auiHandles[1], kCase.m_auiHandles[2])) {
            kOutside.push_back(spInterp);
        }
    }
    bOk &= WriteInterpolators(kFolder + "/bspline_interp_outside.nif", kOutside);

    bOk &= WriteInterpolators(kFolder + "/bspline_interp_empty.nif",
                              BSplineInterpolators(nullptr, nullptr,
                                                   NiBSplineInterpolator::INVALID_HANDLE,
                                                   NiBSplineInterpolator::INVALID_HANDLE,
                                                   NiBSplineInterpolator::INVALID_HANDLE));
    return bOk;
}

// One file per sample blend interpolator (with its items) and one holding all of them.
bool WriteBlendInterpolatorSeeds(const std::string& kFolder) {
    bool bOk = true;
    std::vector<NiRefPtr<NiObject>> kAll;
    int iIndex = 0;
    for (const KeyDataSample& kSample : BlendInterpolatorSamples()) {
        NiRefPtr<NiObject> spBlend = kSample.m_fnMake();
        NiObject* apkOne[1] = {spBlend};
        bOk &= WriteScene(kFolder + "/blendinterp" + std::to_string(iIndex++) + ".nif", apkOne, 1);
        kAll.push_back(spBlend);
    }
    std::vector<NiObject*> kObjects;
    for (const NiRefPtr<NiObject>& spBlend : kAll) {
        kObjects.push_back(spBlend);
    }
    bOk &= WriteScene(kFolder + "/blendinterp_all.nif", kObjects.data(),
                      static_cast<int>(kObjects.size()));
    return bOk;
}

// Morph data of three targets of four vertices (named, unnamed, relative to target 0), morph
// data without targets, and morph data of 10.1.0.103 whose targets hold linear keys, no keys
// and TCB keys.
bool WriteMorphDataSeeds(const std::string& kFolder) {
    NiRefPtr<NiMorphData> spData = new NiMorphData;
    bool bOk = spData->ResetTargets(3, 4);
    spData->SetRelativeTargets(true);
    const char* const apcNames[3] = {"Base", nullptr, "Blink"};
    for (std::uint32_t ui = 0; bOk && ui < 3; ui++) {
        NiMorphData::MorphTarget* pkTarget = spData->GetTarget(ui);
        pkTarget->SetName(apcNames[ui]);
        pkTarget->SetWeight(0.5f * static_cast<float>(ui));
        for (std::uint32_t uiVert = 0; uiVert < 4; uiVert++) {
            pkTarget->GetTargetVerts()[uiVert] =
                NiPoint3(static_cast<float>(uiVert), static_cast<float>(ui), 0.25f);
        }
    }
    NiRefPtr<NiMorphData> spEmpty = new NiMorphData;
    NiObject* apkObjects[2] = {spData, spEmpty};
    bOk &= WriteScene(kFolder + "/morphdata.nif", apkObjects, 2);

    SceneFile kFile(NiStreamVersion(10, 1, 0, 103), {"NiMorphData"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    kBytes.U32(3).U32(2).U8(1);
    kBytes.U32(2).U32(NiKeyLibrary::LINKEY).Float(0.0f).Float(0.0f).Float(1.0f).Float(1.0f);
    kBytes.Float(0).Float(0).Float(0).Float(1).Float(0).Float(0);
    kBytes.U32(0).U32(NiKeyLibrary::LINKEY);
    kBytes.Float(0).Float(1).Float(0).Float(1).Float(1).Float(0);
    kBytes.U32(2).U32(NiKeyLibrary::TCBKEY);
    kBytes.Float(0.0f).Float(1.0f).Float(0.0f).Float(0.0f).Float(0.0f);
    kBytes.Float(2.0f).Float(0.0f).Float(0.5f).Float(-0.5f).Float(0.25f);
    kBytes.Float(0).Float(0).Float(1).Float(1).Float(0).Float(1);
    const ByteBuilder& kOld = kFile.Finish();
    std::FILE* pkFile = std::fopen((kFolder + "/morphdata_old.nif").c_str(), "wb");
    if (!pkFile) {
        std::fprintf(stderr, "anim_seed_writer: cannot write %s/morphdata_old.nif\n",
                     kFolder.c_str());
        return false;
    }
    const bool bWritten = std::fwrite(kOld.Data(), 1, kOld.Size(), pkFile) == kOld.Size();
    return std::fclose(pkFile) == 0 && bWritten && bOk;
}

// Accumulating transform blends over the sample transform interpolators, played so that their
// records hold samples, changes and frames: one item over wraps (single mode), two and three
// items (the array grown to four slots) over wraps, a manager-controlled blend with its own item
// times, and an empty one.
bool WriteAccumBlendSeeds(const std::string& kFolder) {
    std::vector<NiRefPtr<NiObject>> kItems;
    for (const KeyDataSample& kSample : TransformInterpolatorSamples()) {
        kItems.push_back(kSample.m_fnMake());
    }
    if (kItems.empty()) {
        return false;
    }
    const float afTimes[] = {0.0f, 0.4f, 0.9f, 0.2f, 0.7f, 0.1f};
    std::vector<NiRefPtr<NiObject>> kBlends;
    for (std::size_t uiItems : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        NiBlendAccumTransformInterpolatorPtr spBlend =
            new NiBlendAccumTransformInterpolator(false, 0.05f, 2);
        for (std::size_t ui = 0; ui < uiItems; ui++) {
            NiInterpolator* pkItem =
                NiDynamicCast<NiInterpolator>(kItems[(ui * 3 + uiItems) % kItems.size()]);
            spBlend->AddBlendItem(pkItem, 1.0f + static_cast<float>(ui),
                                  static_cast<std::int8_t>(ui % 2), 0.75f);
        }
        NiQuatTransform kValue;
        for (float fTime : afTimes) {
            spBlend->UpdateTransform(fTime, nullptr, kValue);
        }
        kBlends.push_back(NiRefPtr<NiObject>(spBlend));
    }
    NiBlendAccumTransformInterpolatorPtr spManaged =
        new NiBlendAccumTransformInterpolator(true, 0.0f, 2);
    spManaged->AddBlendItem(NiDynamicCast<NiInterpolator>(kItems[0]), 1.0f, 0, 1.0f);
    spManaged->AddBlendItem(NiDynamicCast<NiInterpolator>(kItems.back()), 1.0f, 0, 1.0f);
    NiQuatTransform kValue;
    for (float fTime : afTimes) {
        spManaged->SetTime(fTime, 0);
        spManaged->SetTime(1.0f - fTime, 1);
        spManaged->UpdateTransform(-FLT_MAX, nullptr, kValue);
    }
    kBlends.push_back(NiRefPtr<NiObject>(spManaged));
    kBlends.push_back(NiRefPtr<NiObject>(new NiBlendAccumTransformInterpolator));

    bool bOk = true;
    std::vector<NiObject*> kObjects;
    int iIndex = 0;
    for (const NiRefPtr<NiObject>& spBlend : kBlends) {
        NiObject* apkOne[1] = {spBlend};
        bOk &= WriteScene(kFolder + "/accumblend" + std::to_string(iIndex++) + ".nif", apkOne, 1);
        kObjects.push_back(spBlend);
    }
    bOk &= WriteScene(kFolder + "/accumblend_all.nif", kObjects.data(),
                      static_cast<int>(kObjects.size()));
    return bOk;
}

// WriteBytes
//   A file of the bytes built.
bool WriteBytes(const std::string& kPath, const ByteBuilder& kBytes) {
    std::FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile) {
        std::fprintf(stderr, "anim_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    const bool bWritten = std::fwrite(kBytes.Data(), 1, kBytes.Size(), pkFile) == kBytes.Size();
    return std::fclose(pkFile) == 0 && bWritten;
}

// One file per sample path interpolator, one holding all of them, one where two interpolators
// share their path, and a file of 10.1.0.104 (block-group ids) with constant velocity on.
bool WritePathInterpolatorSeeds(const std::string& kFolder) {
    bool bOk = true;
    std::vector<NiRefPtr<NiObject>> kAll;
    int iIndex = 0;
    for (const KeyDataSample& kSample : PathInterpolatorSamples()) {
        NiRefPtr<NiObject> spInterp = kSample.m_fnMake();
        NiObject* apkOne[1] = {spInterp};
        bOk &= WriteScene(kFolder + "/pathinterp" + std::to_string(iIndex++) + ".nif", apkOne, 1);
        kAll.push_back(spInterp);
    }
    std::vector<NiObject*> kObjects;
    for (const NiRefPtr<NiObject>& spInterp : kAll) {
        kObjects.push_back(spInterp);
    }
    bOk &= WriteScene(kFolder + "/pathinterp_all.nif", kObjects.data(),
                      static_cast<int>(kObjects.size()));

    auto* pkFirst = NiDynamicCast<NiPathInterpolator>(static_cast<NiObject*>(kAll[2]));
    if (!pkFirst) {
        return false;
    }
    NiRefPtr<NiPathInterpolator> spSecond =
        new NiPathInterpolator(pkFirst->GetPathData(), pkFirst->GetPercentData());
    spSecond->SetFlags(NiPathInterpolator::DEFAULT_FLAGS | NiPathInterpolator::FOLLOW);
    spSecond->SetFollowAxis(2);
    NiObject* apkShared[2] = {pkFirst, spSecond};
    bOk &= WriteScene(kFolder + "/pathinterp_shared.nif", apkShared, 2);

    SceneFile kFile(NiStreamVersion(10, 1, 0, 104),
                    {"NiPathInterpolator", "NiPosData", "NiFloatData"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    kBytes.U16(0x003E).I32(-1).Float(0.5f).Float(0.25f).U16(1).U32(1).U32(2);
    kFile.BeginObject(1);
    kBytes.U32(3).U32(NiKeyLibrary::LINKEY);
    kBytes.Float(0).Float(0).Float(0).Float(0);
    kBytes.Float(0.5f).Float(2).Float(0).Float(0);
    kBytes.Float(1).Float(10).Float(5).Float(0);
    kFile.BeginObject(2);
    kBytes.U32(2).U32(NiKeyLibrary::LINKEY).Float(0).Float(0).Float(1).Float(1);
    bOk &= WriteBytes(kFolder + "/pathinterp_old.nif", kFile.Finish());
    return bOk;
}

// ---- controllers ----

// AddControlledNode
//   A new child of pkParent named pcName, driven by a transform controller over pkInterpolator
//   with the key range of the interpolator (looping) and, with bManaged, manager-controlled.
NiNode* AddControlledNode(NiNode* pkParent, const char* pcName, NiInterpolator* pkInterpolator,
                          bool bManaged) {
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    pkParent->AttachChild(pkNode);
    NiTransformController* pkController = new NiTransformController(pkInterpolator);
    pkController->SetTarget(pkNode);
    pkController->SetCycleType(NiTimeController::LOOP);
    pkController->ResetKeyTimeRange();
    pkController->SetManagerControlled(bManaged);
    return pkNode;
}

// Small node scenes animated by transform controllers, updated once so that their times are
// set: one node per sample transform interpolator (a chain of two nodes under the first), a
// manager-controlled node over a blend of two samples, one over an accumulating blend, one
// without interpolator, and a file of the controller alone.
bool WriteControllerSeeds(const std::string& kFolder) {
    std::vector<NiRefPtr<NiObject>> kSamples;
    for (const KeyDataSample& kSample : TransformInterpolatorSamples()) {
        kSamples.push_back(kSample.m_fnMake());
    }
    if (kSamples.size() < 2) {
        return false;
    }
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Scene Root");
    NiNode* pkFirst = nullptr;
    int iIndex = 0;
    for (const NiRefPtr<NiObject>& spSample : kSamples) {
        const std::string kName = "Bone" + std::to_string(iIndex++);
        NiNode* pkNode = AddControlledNode(spRoot, kName.c_str(),
                                           NiDynamicCast<NiInterpolator>(spSample), false);
        pkFirst = pkFirst ? pkFirst : pkNode;
    }
    AddControlledNode(pkFirst, "Child", NiDynamicCast<NiInterpolator>(kSamples[1]), false);

    NiRefPtr<NiBlendTransformInterpolator> spBlend =
        new NiBlendTransformInterpolator(true, 0.0f, 2);
    spBlend->AddBlendItem(NiDynamicCast<NiInterpolator>(kSamples[0]), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(NiDynamicCast<NiInterpolator>(kSamples[1]), 0.5f, 0, 1.0f);
    spBlend->SetTime(0.25f, 0);
    spBlend->SetTime(0.75f, 1);
    AddControlledNode(spRoot, "Managed", spBlend, true);
    NiRefPtr<NiBlendAccumTransformInterpolator> spAccum =
        new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    spAccum->AddBlendItem(NiDynamicCast<NiInterpolator>(kSamples[0]), 1.0f, 0, 1.0f);
    AddControlledNode(spRoot, "Accumulated", spAccum, false);
    AddControlledNode(spRoot, "Empty", nullptr, false);
    for (float fTime : {0.0f, 0.4f, 1.3f}) {
        spRoot->Update(fTime);
    }

    NiObject* apkScene[1] = {spRoot};
    bool bOk = WriteScene(kFolder + "/controllers_scene.nif", apkScene, 1);
    NiRefPtr<NiTransformController> spAlone =
        new NiTransformController(new NiTransformInterpolator);
    NiObject* apkAlone[1] = {spAlone};
    bOk &= WriteScene(kFolder + "/controller_alone.nif", apkAlone, 1);
    return bOk;
}

// One file per look-at sample, one holding all of them, a bound interpolator saved beside the
// scene of its target (with translation, roll and scale interpolators), and look-at controllers
// of 10.0.1.1 (flags in the controller word) and 10.0.1.2 (flags field).
bool WriteLookAtSeeds(const std::string& kFolder) {
    bool bOk = true;
    std::vector<NiRefPtr<NiObject>> kAll;
    int iIndex = 0;
    for (const KeyDataSample& kSample : LookAtSamples()) {
        NiRefPtr<NiObject> spObject = kSample.m_fnMake();
        NiObject* apkOne[1] = {spObject};
        bOk &= WriteScene(kFolder + "/lookat" + std::to_string(iIndex++) + ".nif", apkOne, 1);
        kAll.push_back(spObject);
    }
    std::vector<NiObject*> kObjects;
    for (const NiRefPtr<NiObject>& spObject : kAll) {
        kObjects.push_back(spObject);
    }
    bOk &=
        WriteScene(kFolder + "/lookat_all.nif", kObjects.data(), static_cast<int>(kObjects.size()));

    NiRefPtr<NiObject> spScene = MakeLookAtScene(1, true);
    auto* pkRoot = NiDynamicCast<NiNode>(static_cast<NiObject*>(spScene));
    if (!pkRoot) {
        return false;
    }
    NiLookAtInterpolatorPtr spBound =
        new NiLookAtInterpolator(pkRoot->FindObjectByName("Target"), 0, true);
    spBound->SetTranslateInterpolator(new NiPoint3Interpolator(NiPoint3(0.0f, -1.0f, 0.0f)));
    spBound->SetRollInterpolator(new NiFloatInterpolator(0.5f));
    spBound->SetScaleInterpolator(new NiFloatInterpolator(2.0f));
    NiObject* apkBound[2] = {spScene, spBound};
    bOk &= WriteScene(kFolder + "/lookat_bound.nif", apkBound, 2);

    for (std::uint32_t uiVersion : {NiStreamVersion(10, 0, 1, 1), NiStreamVersion(10, 0, 1, 2)}) {
        SceneFile kFile(uiVersion, {"NiNode", "NiLookAtController", "NiNode"});
        kFile.BeginObjectNET(0, "Head", 1).AVObject({}).Node({2});
        ByteBuilder& kBytes = kFile.BeginObject(1).Bytes();
        kBytes.U32(NULL_LINK).U16(0x0068).Float(1).Float(0).Float(0).Float(1).U32(0);
        if (uiVersion == NiStreamVersion(10, 0, 1, 1)) {
            kBytes.U8(0);
        } else {
            kBytes.U16(0x0005);
        }
        kBytes.U32(2);
        SceneFile::AVFields kAim;
        kAim.m_kTranslate = NiPoint3(0.0f, 0.0f, 10.0f);
        kFile.BeginObjectNET(2, "Aim").AVObject(kAim).Node({});
        bOk &= WriteBytes(kFolder + "/lookat_ctrl_" + std::to_string(uiVersion) + ".nif",
                          kFile.Finish());
    }
    return bOk;
}

// ---- legacy controllers ----

// LegacyPath
//   Position data of linear keys at the times and points.
NiPosData* LegacyPath(const std::vector<float>& kTimes, const std::vector<NiPoint3>& kPoints) {
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::POSKEY, NiKeyLibrary::LINKEY).NewArray(uiNum);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::POSKEY, NiKeyLibrary::LINKEY);
    for (std::uint32_t ui = 0; ui < uiNum; ui++) {
        auto* pkKey = static_cast<NiPosKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = kTimes[ui];
        pkKey->m_kPos = kPoints[ui];
    }
    NiPosData* pkData = new NiPosData;
    pkData->ReplaceKeys(static_cast<NiPosKey*>(pkKeys), uiNum, NiKeyLibrary::LINKEY);
    return pkData;
}

// LegacyPercents
//   Float data of linear keys at the times and values.
NiFloatData* LegacyPercents(const std::vector<float>& kTimes, const std::vector<float>& kValues) {
    NiFloatData* pkData = new NiFloatData;
    pkData->ReplaceKeys(MakeLinearFloatKeys(kTimes, kValues),
                        static_cast<std::uint32_t>(kTimes.size()), NiKeyLibrary::LINKEY);
    return pkData;
}

// AddPathNode
//   A new child of pkParent named pcName moved by a path controller over the data with the
//   path flags and settings (key range 0 to 2, looping), rolled afterwards by a roll
//   controller when pkRoll is given.
NiNode* AddPathNode(NiNode* pkParent, const char* pcName, NiPosData* pkPath, NiFloatData* pkPercent,
                    std::uint16_t usFlags, std::int16_t sAxis, NiFloatData* pkRoll) {
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    pkParent->AttachChild(pkNode);
    if (pkRoll) {
        NiRollController* pkRoller = new NiRollController(pkRoll);
        pkRoller->SetLoKeyTime(0.0f);
        pkRoller->SetHiKeyTime(2.0f);
        pkRoller->SetTarget(pkNode);
    }
    NiPathController* pkController = new NiPathController;
    pkController->SetPathData(pkPath);
    pkController->SetPercentData(pkPercent);
    pkController->SetPathFlags(usFlags);
    pkController->SetFollowAxis(sAxis);
    pkController->SetMaxBankAngle(0.5f);
    pkController->SetBankDirection(-1);
    pkController->SetSmoothing(0.2f);
    pkController->SetCycleType(NiTimeController::LOOP);
    pkController->SetLoKeyTime(0.0f);
    pkController->SetHiKeyTime(2.0f);
    pkController->UpdateArcLengths();
    pkController->SetTarget(pkNode);
    return pkNode;
}

// UVShape
//   A square shape with two texture-coordinate sets.
NiTriShape* UVShape(const char* pcName) {
    NiPoint3* pkVertices = new NiPoint3[4]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    NiPoint2* pkTextures =
        new NiPoint2[8]{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2}};
    std::uint16_t* pusList = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiTriShape* pkShape =
        new NiTriShape(new NiTriShapeData(4, pkVertices, nullptr, nullptr, pkTextures, 2,
                                          NiGeometryData::NBT_METHOD_NONE, 2, pusList));
    pkShape->SetName(pcName);
    return pkShape;
}

// A scene of the legacy controllers, updated at a few times: nodes moved along paths with
// every option (one also rolled, one with a single path key), a shape whose two UV controllers
// share one data object (one on a texture set the shape lacks); each controller alone; and old
// forms: a path controller of 10.0.1.0 with its flags in the controller word, a roll controller
// of 10.1.0.104.
bool WriteLegacyControllerSeeds(const std::string& kFolder) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Scene Root");
    NiRefPtr<NiPosData> spCurve =
        LegacyPath({0, 0.5f, 1}, {NiPoint3(0, 0, 0), NiPoint3(2, 1, 0), NiPoint3(10, 0, 3)});
    NiRefPtr<NiFloatData> spPercent = LegacyPercents({0, 2}, {0, 1.25f});
    using P = NiPathController;
    AddPathNode(spRoot, "Mover", spCurve, spPercent,
                P::DEFAULT_PATH_FLAGS | P::CONSTANT_VELOCITY | P::FOLLOW | P::BANK | P::CURVE_FRAME,
                1, LegacyPercents({0, 2}, {0, 1}));
    AddPathNode(spRoot, "Follower", spCurve, LegacyPercents({0, 1, 2}, {-0.25f, 0.5f, 1}),
                P::DEFAULT_PATH_FLAGS | P::FOLLOW | P::FLIP, 2, nullptr);
    AddPathNode(spRoot, "Stuck", LegacyPath({0}, {NiPoint3(1, 2, 3)}), spPercent,
                P::DEFAULT_PATH_FLAGS | P::CONSTANT_VELOCITY, 0, nullptr);

    NiRefPtr<NiUVData> spUV = new NiUVData;
    spUV->ReplaceKeys(0, MakeLinearFloatKeys({0, 2}, {0, 1}), 2, NiKeyLibrary::LINKEY);
    spUV->ReplaceKeys(3, MakeLinearFloatKeys({0, 1, 2}, {1, 2, 1}), 3, NiKeyLibrary::LINKEY);
    NiTriShape* pkShape = UVShape("Scrolled");
    spRoot->AttachChild(pkShape);
    for (std::uint16_t usSet : {std::uint16_t{5}, std::uint16_t{1}, std::uint16_t{0}}) {
        NiUVController* pkUV = new NiUVController;
        pkUV->SetUVData(spUV);
        pkUV->SetTextureSet(usSet);
        pkUV->SetCycleType(NiTimeController::REVERSE);
        pkUV->SetTarget(pkShape);
    }
    for (float fTime : {0.0f, 0.6f, 1.7f}) {
        spRoot->Update(fTime);
        for (NiTimeController* pkUV = pkShape->GetControllers(); pkUV; pkUV = pkUV->GetNext()) {
            pkUV->OnPreDisplay();
        }
    }
    NiObject* apkScene[1] = {spRoot};
    bool bOk = WriteScene(kFolder + "/legacy_scene.nif", apkScene, 1);

    NiRefPtr<NiUVController> spUVAlone = new NiUVController;
    spUVAlone->SetUVData(spUV);
    NiRefPtr<NiRollController> spRollAlone = new NiRollController(LegacyPercents({0, 1}, {0, 3}));
    NiRefPtr<NiPathController> spPathAlone = new NiPathController;
    spPathAlone->SetPathData(spCurve);
    spPathAlone->SetPercentData(spPercent);
    NiObject* apkAlone[3] = {spUVAlone, spRollAlone, spPathAlone};
    bOk &= WriteScene(kFolder + "/legacy_alone.nif", apkAlone, 3);

    // A node, its path controller (flags 0x0034 at bit 4 of the controller word), the path and
    // the percents.
    SceneFile kPathFile(NiStreamVersion(10, 0, 1, 0),
                        {"NiNode", "NiPathController", "NiPosData", "NiFloatData"});
    kPathFile.BeginObjectNET(0, "Mover", 1).AVObject({}).Node({});
    kPathFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(0x034C).Float(1).Float(0);
    kPathFile.Bytes().Float(0).Float(1).U32(0);
    kPathFile.Bytes().I32(1).Float(0.5f).Float(0.1f).U16(1).U32(2).U32(3);
    kPathFile.BeginObject(2).Bytes().U32(2).U32(NiKeyLibrary::LINKEY);
    kPathFile.Bytes().Float(0).Float(0).Float(0).Float(0).Float(1).Float(10).Float(0).Float(5);
    kPathFile.BeginObject(3).Bytes().U32(2).U32(NiKeyLibrary::LINKEY);
    kPathFile.Bytes().Float(0).Float(0).Float(1).Float(1);
    bOk &= WriteBytes(kFolder + "/legacy_path_old.nif", kPathFile.Finish());

    SceneFile kRollFile(NiStreamVersion(10, 1, 0, 104),
                        {"NiNode", "NiRollController", "NiFloatData"});
    kRollFile.BeginObjectNET(0, "Roller", 1).AVObject({}).Node({});
    kRollFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(0x000C).Float(1).Float(0);
    kRollFile.Bytes().Float(0).Float(1).U32(0).U32(2);
    kRollFile.BeginObject(2).Bytes().U32(2).U32(NiKeyLibrary::LINKEY);
    kRollFile.Bytes().Float(0).Float(0).Float(1).Float(1.5f);
    bOk &= WriteBytes(kFolder + "/legacy_roll_old.nif", kRollFile.Finish());
    return bOk;
}

// ---- multi-target and bone level-of-detail controllers ----

// SkinOver
//   A skin instance of a four-vertex shape in pkRoot's space over the bones given, bone i
//   moving the vertices from i on (i counted modulo 4) with weight 1 / (i + 1).
NiSkinInstance* SkinOver(NiNode* pkRoot, const std::vector<NiNode*>& kBones) {
    const auto uiBones = static_cast<std::uint32_t>(kBones.size());
    std::unique_ptr<NiSkinData::BoneData[]> spData(new NiSkinData::BoneData[uiBones]);
    std::unique_ptr<NiAVObject*[]> spBones(new NiAVObject*[uiBones]);
    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        NiSkinData::BoneData& kBone = spData[ui];
        kBone.m_kBound = NiBound(NiPoint3::ZERO, 2.0f);
        kBone.m_usVerts = static_cast<std::uint16_t>(4 - ui % 4);
        kBone.m_pkBoneVertData.reset(new NiSkinData::BoneVertData[kBone.m_usVerts]);
        for (std::uint16_t us = 0; us < kBone.m_usVerts; us++) {
            kBone.m_pkBoneVertData[us].m_usVert = static_cast<std::uint16_t>(ui % 4 + us);
            kBone.m_pkBoneVertData[us].m_fWeight = 1.0f / static_cast<float>(ui + 1);
        }
        spBones[ui] = kBones[ui];
    }
    return new NiSkinInstance(new NiSkinData(uiBones, std::move(spData), NiTransform()), pkRoot,
                              std::move(spBones));
}

// A skeleton of three bones and three skinned shapes (one per level) under "Bip01": a
// multi-target transform controller of five slots (one left empty) whose blends hold two
// sample transform interpolators each, and a bone level-of-detail controller of four levels
// with bone sets for levels 0 to 2, skin sets for levels 0 and 2 (1 absent, 3 beyond the sets;
// one shape at two levels with two skins) and level 1 applied; updated at a few times with the
// multi-target controller manager-controlled and not. Also each controller alone, one without
// slots, and a multi-target controller of 10.1.0.106 (the manager byte) with a null link.
bool WriteMultiTargetSeeds(const std::string& kFolder) {
    std::vector<NiRefPtr<NiObject>> kSamples;
    for (const KeyDataSample& kSample : TransformInterpolatorSamples()) {
        kSamples.push_back(kSample.m_fnMake());
    }
    if (kSamples.size() < 4) {
        return false;
    }
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Bip01");
    std::vector<NiNode*> kBones;
    for (const char* pcName : {"Bip01 Pelvis", "Bip01 Spine", "Bip01 Finger"}) {
        NiNode* pkBone = new NiNode;
        pkBone->SetName(pcName);
        pkBone->SetSelectiveUpdate(true);
        NiNode* pkParent = kBones.empty() ? static_cast<NiNode*>(spRoot) : kBones.back();
        pkParent->AttachChild(pkBone);
        kBones.push_back(pkBone);
    }
    std::vector<NiTriShape*> kShapes;
    for (const char* pcName : {"Body LOD0", "Body LOD1", "Body LOD2"}) {
        NiTriShape* pkShape = UVShape(pcName);
        spRoot->AttachChild(pkShape);
        kShapes.push_back(pkShape);
    }

    NiMultiTargetTransformController* pkMulti = new NiMultiTargetTransformController(5);
    pkMulti->SetTarget(spRoot);
    pkMulti->SetCycleType(NiTimeController::LOOP);
    for (std::size_t ui = 0; ui < kBones.size(); ui++) {
        const std::uint16_t usSlot = pkMulti->AddTarget(kBones[ui]);
        auto* pkBlend =
            NiDynamicCast<NiBlendTransformInterpolator>(pkMulti->GetInterpolator(usSlot));
        for (std::size_t uiItem = 0; pkBlend && uiItem < 2; uiItem++) {
            pkBlend->AddBlendItem(
                NiDynamicCast<NiInterpolator>(kSamples[(ui * 2 + uiItem) % kSamples.size()]),
                1.0f + static_cast<float>(uiItem), static_cast<std::int8_t>(uiItem), 1.0f);
        }
    }
    pkMulti->AddTarget(kShapes[0]);

    NiBoneLODController* pkLOD = new NiBoneLODController;
    pkLOD->SetNumberOfBoneLODs(4);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        pkLOD->AddBone(ui, kBones[2 - ui]);
        pkLOD->AddShape(kShapes[ui]);
    }
    pkLOD->AddSkin(0, kShapes[0], SkinOver(spRoot, kBones));
    pkLOD->AddSkin(2, kShapes[2], SkinOver(spRoot, {kBones[0]}));
    pkLOD->AddSkin(2, kShapes[1], SkinOver(spRoot, {kBones[0], kBones[1]}));
    pkLOD->SetTarget(spRoot);
    pkLOD->SetBoneLOD(2);
    pkLOD->SetBoneLOD(1);

    for (float fTime : {0.0f, 0.4f, 1.3f}) {
        spRoot->Update(fTime);
    }
    NiObject* apkScene[1] = {spRoot};
    bool bOk = WriteScene(kFolder + "/multitarget_scene.nif", apkScene, 1);
    pkMulti->SetManagerControlled(true);
    spRoot->Update(2.0f);
    bOk &= WriteScene(kFolder + "/multitarget_managed.nif", apkScene, 1);

    NiRefPtr<NiMultiTargetTransformController> spAlone = new NiMultiTargetTransformController(2);
    NiRefPtr<NiMultiTargetTransformController> spNoSlots = new NiMultiTargetTransformController;
    NiRefPtr<NiBoneLODController> spLODAlone = new NiBoneLODController;
    spLODAlone->SetNumberOfBoneLODs(2);
    NiObject* apkAlone[3] = {spAlone, spNoSlots, spLODAlone};
    bOk &= WriteScene(kFolder + "/multitarget_alone.nif", apkAlone, 3);

    SceneFile kFile(NiStreamVersion(10, 1, 0, 106),
                    {"NiNode", "NiMultiTargetTransformController", "NiNode", "NiNode"});
    kFile.BeginObjectNET(0, "Bip01", 1).AVObject({}).Node({2, 3});
    ByteBuilder& kBytes = kFile.BeginObject(1).Bytes();
    kBytes.U32(NULL_LINK).U16(0x000C).Float(1).Float(0).Float(0).Float(1).U32(0).U8(1);
    kBytes.U16(3).U32(2).U32(NULL_LINK).U32(3);
    SceneFile::AVFields kBone;
    kBone.m_usFlags = 0x0012;
    kFile.BeginObjectNET(2, "Bip01 Pelvis").AVObject(kBone).Node({});
    kFile.BeginObjectNET(3, "Bip01 Spine").AVObject(kBone).Node({});
    bOk &= WriteBytes(kFolder + "/multitarget_old.nif", kFile.Finish());
    return bOk;
}

} // namespace

int main(int iArgc, char** ppcArgv) {
    if (iArgc != 2) {
        std::fprintf(stderr, "usage: anim_seed_writer <folder>\n");
        return 2;
    }
    const std::string kFolder = ppcArgv[1];
    AddClientRoot(kFolder.c_str());
    NiInit();
    bool bOk = true;
    {
        bOk &= WriteKeyDataSeeds(kFolder);
        bOk &= WriteTextSeeds(kFolder);
        bOk &= WriteBSplineSeeds(kFolder);
        bOk &= WriteKeyInterpolatorSeeds(kFolder);
        bOk &= WriteTransformInterpolatorSeeds(kFolder);
        bOk &= WriteBSplineInterpolatorSeeds(kFolder);
        bOk &= WriteBlendInterpolatorSeeds(kFolder);
        bOk &= WriteMorphDataSeeds(kFolder);
        bOk &= WriteAccumBlendSeeds(kFolder);
        bOk &= WritePathInterpolatorSeeds(kFolder);
        bOk &= WriteControllerSeeds(kFolder);
        bOk &= WriteLookAtSeeds(kFolder);
        bOk &= WriteLegacyControllerSeeds(kFolder);
        bOk &= WriteMultiTargetSeeds(kFolder);
    }
    NiShutdown();
    return bOk ? 0 : 1;
}
