// Writes small scene files that start the animation fuzz target off inside the format, and,
// given a second folder, the actor files that start the actor-file fuzz target off:
//   anim_seed_writer <folder> [<actor file folder>]
// The files hold every key data class with every row it can hold, B-spline control points and
// bases, every B-spline interpolator (also with channels past their control points), text keys
// and string palettes of sequence names, every key-based interpolator with keys of each row and
// with a constant pose only, transform interpolators, blend interpolators of every class
// holding them, accumulating transform blends, morph data in the current and the keyed older
// form, path interpolators (every path row and option, also in a file of 10.1.0.104), node
// scenes animated by transform controllers, look-at interpolators and controllers (every axis
// and flip, sub-interpolators, a bound interpolator beside its scene, and controllers of
// 10.0.1.1 and 10.0.1.2), scenes of the legacy path, roll and UV controllers (also in their
// older forms), scenes of morphed shapes (also in the older forms of the morph controller), a
// scene of lights and extra data driven by the visibility, light and extra-data controllers,
// scenes of the material colour, alpha, texture transform and flip controllers on a shape's
// material and texturing property (all also in their older forms), a skinned skeleton
// driven by a multi-target transform controller and a bone level-of-detail controller,
// skeletons carrying a controller manager (with its object palette, and in the form without
// one), KF files of controller sequences in every stream form (also managed and bound), and
// the legacy sequences: scenes of 10.1.0.103 whose roll, look-at and path controllers
// the library converts after loading (a roll before its look-at among them), keyframe files
// around a stream helper, sequence files, and keyframe managers that link, embed or name
// sequences; and sequences to bind and play: a six-bone skeleton whose manager holds
// sequences with text keys, KF files of them with and without their model, sequences of each
// version the stream form changes at, and a model of 10.1.0.103 managing an old sequence.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/NiAlphaController.h"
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
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiColorExtraDataController.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiFlipController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatExtraDataController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatsExtraDataController.h"
#include "engine/animation/NiFloatsExtraDataPoint3Controller.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiKeyframeManager.h"
#include "engine/animation/NiLightColorController.h"
#include "engine/animation/NiLightDimmerController.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiSequence.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiUVController.h"
#include "engine/animation/NiUVData.h"
#include "engine/animation/NiVisController.h"
#include "engine/animation/tests/LegacyConversionBytes.h"
#include "engine/animation/tests/LegacySequenceBytes.h"
#include "engine/animation/tests/MorphDataBytes.h"
#include "engine/animation/tests/SequenceFileBytes.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/tests/GeometryDataBytes.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "platform/system/ClientPath.h"
#include "testkit/ByteBuilder.h"
#include "testkit/KfmFileWriter.h"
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

// WriteByteVector
//   A file of the bytes given.
bool WriteByteVector(const std::string& kPath, const std::vector<std::uint8_t>& kBytes) {
    ByteBuilder kBuilder;
    kBuilder.Bytes(kBytes.data(), kBytes.size());
    return WriteBytes(kPath, kBuilder);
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

    // A controller looking at a node that nothing of the file keeps.
    SceneFile kLoose(NiStreamVersion(20, 0, 0, 4), {"NiNode", "NiLookAtController", "NiNode"});
    kLoose.BeginObjectNET(0, "Head", 1).AVObject({}).Node({});
    kLoose.BeginObject(1).Bytes().U32(NULL_LINK).U16(0x0008).Float(1).Float(0).Float(0).Float(1);
    kLoose.Bytes().U32(0).U16(0x0001).U32(2);
    kLoose.BeginObjectNET(2, "Aim").AVObject({}).Node({});
    bOk &= WriteBytes(kFolder + "/lookat_ctrl_loose.nif", kLoose.Finish());
    return bOk;
}

// ---- legacy controllers ----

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
        MakeLinearPosData({0, 0.5f, 1}, {NiPoint3(0, 0, 0), NiPoint3(2, 1, 0), NiPoint3(10, 0, 3)});
    NiRefPtr<NiFloatData> spPercent = MakeLinearFloatData({0, 2}, {0, 1.25f});
    using P = NiPathController;
    AddPathNode(spRoot, "Mover", spCurve, spPercent,
                P::DEFAULT_PATH_FLAGS | P::CONSTANT_VELOCITY | P::FOLLOW | P::BANK | P::CURVE_FRAME,
                1, MakeLinearFloatData({0, 2}, {0, 1}));
    AddPathNode(spRoot, "Follower", spCurve, MakeLinearFloatData({0, 1, 2}, {-0.25f, 0.5f, 1}),
                P::DEFAULT_PATH_FLAGS | P::FOLLOW | P::FLIP, 2, nullptr);
    AddPathNode(spRoot, "Stuck", MakeLinearPosData({0}, {NiPoint3(1, 2, 3)}), spPercent,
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
    NiRefPtr<NiRollController> spRollAlone =
        new NiRollController(MakeLinearFloatData({0, 1}, {0, 3}));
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

// ---- morph controllers ----

// MorphRowShape
//   A shape named pcName of usVerts vertices (j, 0, 0) with normals (0, 0, 1), triangles over
//   neighbouring vertices.
NiTriShape* MorphRowShape(const char* pcName, std::uint16_t usVerts) {
    NiPoint3* pkVertices = new NiPoint3[usVerts];
    NiPoint3* pkNormals = new NiPoint3[usVerts];
    const std::uint16_t usTriangles = usVerts > 2 ? static_cast<std::uint16_t>(usVerts - 2) : 0;
    std::uint16_t* pusList = usTriangles > 0 ? new std::uint16_t[3u * usTriangles] : nullptr;
    for (std::uint16_t us = 0; us < usVerts; us++) {
        pkVertices[us] = NiPoint3(static_cast<float>(us), 0.0f, 0.0f);
        pkNormals[us] = NiPoint3(0.0f, 0.0f, 1.0f);
    }
    for (std::uint16_t us = 0; us < usTriangles; us++) {
        pusList[3 * us] = us;
        pusList[3 * us + 1] = static_cast<std::uint16_t>(us + 1);
        pusList[3 * us + 2] = static_cast<std::uint16_t>(us + 2);
    }
    NiTriShape* pkShape =
        new NiTriShape(new NiTriShapeData(usVerts, pkVertices, pkNormals, nullptr, nullptr, 0,
                                          NiGeometryData::NBT_METHOD_NONE, usTriangles, pusList));
    pkShape->SetName(pcName);
    return pkShape;
}

// MorphTargets
//   Morph data of uiVerts vertices per target: "Base" (the row), "Lift" (0, 1, 0) and "Bend"
//   (0, j, 1), relative or not.
NiMorphData* MorphTargets(std::uint32_t uiVerts, bool bRelative) {
    NiMorphData* pkData = new NiMorphData;
    if (!pkData->ResetTargets(3, uiVerts)) {
        return pkData;
    }
    pkData->SetRelativeTargets(bRelative);
    const char* const apcNames[3] = {"Base", "Lift", "Bend"};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        NiMorphData::MorphTarget* pkTarget = pkData->GetTarget(ui);
        pkTarget->SetName(apcNames[ui]);
        for (std::uint32_t uj = 0; uj < uiVerts; uj++) {
            const float fJ = static_cast<float>(uj);
            pkTarget->GetTargetVerts()[uj] = ui == 0   ? NiPoint3(fJ, 0.0f, 0.0f)
                                             : ui == 1 ? NiPoint3(0.0f, 1.0f, 0.0f)
                                                       : NiPoint3(0.0f, fJ, 1.0f);
        }
    }
    return pkData;
}

// AddMorphedShape
//   A new child of pkParent morphed by a controller over pkData (interpolators: none for the
//   base, the keyed lift, pkBend for the bend), with the morph flags given.
NiGeomMorpherController* AddMorphedShape(NiNode* pkParent, const char* pcName,
                                         std::uint16_t usVerts, NiMorphData* pkData,
                                         NiInterpolator* pkBend, std::uint16_t usFlags) {
    NiTriShape* pkShape = MorphRowShape(pcName, usVerts);
    pkParent->AttachChild(pkShape);
    NiGeomMorpherController* pkController = new NiGeomMorpherController;
    pkController->SetMorphData(pkData);
    pkController->SetTarget(pkShape);
    NiFloatInterpolator* pkLift = new NiFloatInterpolator;
    pkLift->ReplaceKeys(MakeLinearFloatKeys({0, 1, 2}, {0, 1, 0.0005f}), 3, NiKeyLibrary::LINKEY);
    pkController->SetInterpolator(pkLift, 1);
    pkController->SetInterpolator(pkBend, 2);
    pkController->SetMorphFlags(usFlags);
    pkController->SetCycleType(NiTimeController::LOOP);
    pkController->ResetKeyTimeRange();
    return pkController;
}

// WriteOldMorphFile
//   A file of uiVersion: shape "Face" (four vertices) morphed over relative targets "Base" and
//   "Lift" (keyed 0 to 1 over times 0 to 2 with the target before 10.1.0.104, by a linked float
//   interpolator from it, whose link list names one link more than there are targets). The
//   controller word 0x0028 holds the normals flag in the files that keep it there.
bool WriteOldMorphFile(const std::string& kPath, std::uint32_t uiVersion) {
    const bool bLinks = uiVersion >= NiStreamVersion(10, 1, 0, 104);
    std::vector<std::string> kClasses = {"NiTriShape", "NiGeomMorpherController", "NiTriShapeData",
                                         "NiMorphData"};
    if (bLinks) {
        kClasses.insert(kClasses.end(), {"NiFloatData", "NiFloatInterpolator"});
    }
    SceneFile kFile(uiVersion, kClasses);
    kFile.BeginObjectNET(0, "Face", 1).AVObject({});
    kFile.Bytes().U32(2).U32(NULL_LINK);
    if (uiVersion >= NiStreamVersion(5, 0, 0, 21)) {
        kFile.Bytes().U8(0);
    }
    const bool bFlagsField = uiVersion >= NiStreamVersion(10, 0, 1, 2);
    kFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(bFlagsField ? 0x0008 : 0x0028);
    kFile.Bytes().Float(1).Float(0).Float(0).Float(2).U32(0);
    if (uiVersion == NiStreamVersion(10, 0, 1, 1)) {
        kFile.Bytes().U8(0);
    }
    if (uiVersion >= NiStreamVersion(10, 1, 0, 104) &&
        uiVersion <= NiStreamVersion(10, 1, 0, 108)) {
        kFile.Bytes().U8(1);
    }
    if (bFlagsField) {
        kFile.Bytes().U16(1);
    }
    kFile.Bytes().U32(3).U8(0);
    if (bLinks) {
        kFile.Links({NULL_LINK, 5, 5});
    }

    if (uiVersion < NiStreamVersion(5, 0, 0, 1)) {
        kFile.BeginObject(2);
    }
    GeometryFields kFields;
    kFields.m_kVertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    AppendTriShapeData(kFile.Bytes(), uiVersion, kFields, {0, 1, 2, 1, 2, 3});

    AppendRowMorphData(kFile.BeginObject(3).Bytes(), bLinks);
    if (bLinks) {
        kFile.BeginObject(4).Bytes().U32(2).U32(NiKeyLibrary::LINKEY).Float(0).Float(0);
        kFile.Bytes().Float(2).Float(1);
        kFile.BeginObject(5).Bytes().Float(0.0f).U32(4);
    }
    return WriteBytes(kPath, kFile.Finish());
}

// A scene of morphed shapes updated and drawn at a few times: relative targets with the
// normals flag and a constant bend, absolute targets forced each frame, a manager-controlled
// controller over a blend, a shape with fewer vertices than its targets and one with more; the
// controllers alone (without data, without target); and older forms of 4.2.2.0, 10.0.1.0 and
// 10.0.1.1 (flags in the controller word), 10.0.1.2, 10.1.0.103 (interpolators with the
// targets) and 10.1.0.104 (the manager-controlled byte, a link list longer than the targets).
bool WriteMorphControllerSeeds(const std::string& kFolder) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Scene Root");
    NiRefPtr<NiMorphData> spRelative = MorphTargets(4, true);
    AddMorphedShape(spRoot, "Face", 4, spRelative, new NiFloatInterpolator(0.25f),
                    NiGeomMorpherController::UPDATE_NORMALS_MASK);
    AddMorphedShape(spRoot, "Absolute", 4, MorphTargets(4, false), new NiFloatInterpolator(1.0f), 0)
        ->SetForceEachFrame(true);
    NiBlendFloatInterpolator* pkBlend = new NiBlendFloatInterpolator(true, 0.0f, 2);
    pkBlend->AddBlendItem(new NiFloatInterpolator(0.5f), 1.0f, 0, 1.0f);
    AddMorphedShape(spRoot, "Managed", 4, spRelative, pkBlend, 0)->SetManagerControlled(true);
    AddMorphedShape(spRoot, "Short", 2, spRelative, nullptr,
                    NiGeomMorpherController::UPDATE_NORMALS_MASK);
    AddMorphedShape(spRoot, "Long", 6, MorphTargets(3, true), nullptr, 0);
    for (float fTime : {0.0f, 0.6f, 1.7f}) {
        spRoot->Update(fTime);
        for (std::uint32_t ui = 0; ui < spRoot->GetChildCount(); ui++) {
            NiAVObject* pkChild = spRoot->GetAt(ui);
            for (NiTimeController* pkController = pkChild ? pkChild->GetControllers() : nullptr;
                 pkController; pkController = pkController->GetNext()) {
                pkController->OnPreDisplay();
            }
        }
    }
    NiObject* apkScene[1] = {spRoot};
    bool bOk = WriteScene(kFolder + "/morph_scene.nif", apkScene, 1);

    NiRefPtr<NiGeomMorpherController> spNoData = new NiGeomMorpherController;
    NiRefPtr<NiGeomMorpherController> spNoTarget = new NiGeomMorpherController;
    spNoTarget->SetMorphData(MorphTargets(2, false));
    spNoTarget->SetInterpolator(new NiFloatInterpolator(0.5f), 0);
    NiObject* apkAlone[2] = {spNoData, spNoTarget};
    bOk &= WriteScene(kFolder + "/morph_alone.nif", apkAlone, 2);

    const struct {
        const char* m_pcName;
        std::uint32_t m_uiVersion;
    } akOld[] = {
        {"morph_4_2_2_0.nif", NiStreamVersion(4, 2, 2, 0)},
        {"morph_10_0_1_0.nif", NiStreamVersion(10, 0, 1, 0)},
        {"morph_10_0_1_1.nif", NiStreamVersion(10, 0, 1, 1)},
        {"morph_10_0_1_2.nif", NiStreamVersion(10, 0, 1, 2)},
        {"morph_10_1_0_103.nif", NiStreamVersion(10, 1, 0, 103)},
        {"morph_10_1_0_104.nif", NiStreamVersion(10, 1, 0, 104)},
    };
    for (const auto& kOld : akOld) {
        bOk &= WriteOldMorphFile(kFolder + "/" + kOld.m_pcName, kOld.m_uiVersion);
    }
    return bOk;
}

// ---- visibility, light and extra-data controllers ----

// SampleBoolData / SampleColorData
//   Three sample step bool keys, or three sample linear colour keys.
NiBoolData* SampleBoolData() {
    NiBoolData* pkData = new NiBoolData;
    pkData->ReplaceKeys(
        static_cast<NiBoolKey*>(MakeSampleKeys(NiKeyLibrary::BOOLKEY, NiKeyLibrary::STEPKEY, 3)), 3,
        NiKeyLibrary::STEPKEY);
    return pkData;
}
NiColorData* SampleColorData() {
    NiColorData* pkData = new NiColorData;
    pkData->ReplaceKeys(
        static_cast<NiColorKey*>(MakeSampleKeys(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY, 3)),
        3, NiKeyLibrary::LINKEY);
    return pkData;
}

// Drive
//   pkController driving pkTarget over the key range 0 to 2, looping; returns it.
template <class T>
T* Drive(T* pkController, NiObjectNET* pkTarget) {
    pkController->SetCycleType(NiTimeController::LOOP);
    pkController->SetLoKeyTime(0.0f);
    pkController->SetHiKeyTime(2.0f);
    pkController->SetTarget(pkTarget);
    return pkController;
}

// WriteOldController
//   A file of uiVersion: a node (object 0) carrying Glow, Blend and Tint extra data (objects 2
//   to 4) and the ambient light Fill (object 5) as its child, the controller (object 1) on the
//   object uiTarget with the controller word usWord, its own fields, and an object 6 when
//   pcObject is given.
bool WriteOldController(const std::string& kPath, std::uint32_t uiVersion, const char* pcController,
                        std::uint32_t uiTarget, std::uint16_t usWord,
                        const std::function<void(ByteBuilder&)>& fnOwnFields, const char* pcObject,
                        const std::function<void(ByteBuilder&)>& fnObject) {
    std::vector<std::string> kClasses = {"NiNode",           pcController,
                                         "NiFloatExtraData", "NiFloatsExtraData",
                                         "NiColorExtraData", "NiAmbientLight"};
    if (pcObject) {
        kClasses.emplace_back(pcObject);
    }
    SceneFile kFile(uiVersion, kClasses);
    kFile.BeginObjectNET(0, "Panel", uiTarget == 0 ? 1 : NULL_LINK, {2, 3, 4})
        .AVObject({})
        .Node({5});
    ByteBuilder& kBytes = kFile.BeginObject(1).Bytes();
    kBytes.U32(NULL_LINK).U16(usWord).Float(1).Float(0).Float(0).Float(2).U32(uiTarget);
    if (uiVersion == NiStreamVersion(10, 0, 1, 1)) {
        kBytes.U8(0);
    }
    fnOwnFields(kBytes);
    kFile.BeginObject(2).Bytes().SizedText("Glow").Float(0.5f);
    kFile.BeginObject(3).Bytes().SizedText("Blend").U32(7);
    for (int i = 0; i < 7; i++) {
        kBytes.Float(static_cast<float>(i));
    }
    kFile.BeginObject(4).Bytes().SizedText("Tint").Float(1).Float(1).Float(1).Float(1);
    kFile.BeginObjectNET(5, "Fill", uiTarget == 5 ? 1 : NULL_LINK).AVObject({}).DynamicEffect();
    kBytes.Float(1).Float(1).Float(1).Float(1).Float(1).Float(1).Float(1).Float(1).Float(1).Float(
        1);
    if (pcObject) {
        kFile.BeginObject(6);
        fnObject(kBytes);
    }
    return WriteBytes(kPath, kFile.Finish());
}

// A scene of a lamp node switched by a visibility controller, an ambient light whose ambient
// colour and a point light whose diffuse colour and dimmer are animated (one dimmer
// manager-controlled over a blend), and a panel whose float, float-array (indices -1, 2, 4, 5
// and past the array) and colour extra data are animated, one controller naming extra data the
// panel lacks; updated at a few times. Each controller alone; and old forms: a light colour
// controller of 10.0.1.0 with its flags in the controller word (40, the ambient colour) and of
// 10.1.0.103 with its own field, visibility, float, floats and colour controllers of 10.1.0.103
// linking key data, floats-point controllers of 10.1.0.103 and 10.1.0.106, a floats controller
// of 10.1.0.106.
bool WriteLightAndExtraDataControllerSeeds(const std::string& kFolder) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Scene Root");
    NiNode* pkLamp = new NiNode;
    pkLamp->SetName("Lamp");
    spRoot->AttachChild(pkLamp);
    Drive(new NiVisController(new NiBoolInterpolator(SampleBoolData())), pkLamp);

    NiAmbientLight* pkFill = new NiAmbientLight;
    pkFill->SetName("Fill");
    spRoot->AttachChild(pkFill);
    Drive(new NiLightColorController(new NiPoint3Interpolator(MakeLinearPosData(
              {0, 1, 2}, {NiPoint3(0.5f, 2.0f, -1.0f), NiPoint3(0, 0, 1), NiPoint3(1, 1, 1)}))),
          pkFill)
        ->SetLightColorFlags(0x0001);
    NiPointLight* pkBulb = new NiPointLight;
    pkBulb->SetName("Bulb");
    spRoot->AttachChild(pkBulb);
    Drive(new NiLightColorController(new NiPoint3Interpolator(NiPoint3(0.25f, 0.5f, 0.75f))),
          pkBulb)
        ->SetLightColorFlags(0x0002);
    Drive(new NiLightDimmerController(
              new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {1, 2.5f}))),
          pkBulb);
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(true, 0.0f, 2);
    spBlend->AddBlendItem(new NiFloatInterpolator(0.5f), 1.0f, 0, 1.0f);
    spBlend->SetTime(0.5f, 0);
    Drive(new NiLightDimmerController(spBlend), pkFill)->SetManagerControlled(true);

    NiNode* pkPanel = new NiNode;
    pkPanel->SetName("Panel");
    spRoot->AttachChild(pkPanel);
    const float afBlend[7] = {0, 1, 2, 3, 4, 5, 6};
    pkPanel->AddExtraData("Glow", new NiFloatExtraData(0.5f));
    pkPanel->AddExtraData("Blend", new NiFloatsExtraData(7, afBlend));
    pkPanel->AddExtraData("Tint", new NiColorExtraData(1, 1, 1, 1));
    Drive(new NiFloatExtraDataController(
              "Glow", new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {0, 4}))),
          pkPanel);
    for (std::int32_t iIndex : {-1, 2, 7}) {
        Drive(new NiFloatsExtraDataController(
                  "Blend", iIndex, new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {10, 20}))),
              pkPanel);
    }
    for (std::int32_t iIndex : {4, 5}) {
        Drive(new NiFloatsExtraDataPoint3Controller(
                  "Blend", iIndex,
                  new NiPoint3Interpolator(
                      MakeLinearPosData({0, 2}, {NiPoint3(1, 2, 3), NiPoint3(3, 4, 5)}))),
              pkPanel);
    }
    Drive(new NiColorExtraDataController("Tint", new NiColorInterpolator(SampleColorData())),
          pkPanel);
    Drive(
        new NiColorExtraDataController("Missing", new NiColorInterpolator(NiColorRGBA(1, 0, 0, 1))),
        pkPanel);
    for (float fTime : {0.0f, 0.7f, 1.9f}) {
        spRoot->Update(fTime);
    }
    NiObject* apkScene[1] = {spRoot};
    bool bOk = WriteScene(kFolder + "/lightctrl_scene.nif", apkScene, 1);

    NiRefPtr<NiObject> aspAlone[] = {
        new NiVisController(new NiBoolInterpolator(SampleBoolData())),
        new NiLightDimmerController(new NiFloatInterpolator(2.5f)),
        new NiLightColorController(new NiPoint3Interpolator(NiPoint3(0.5f, 2.0f, -1.0f))),
        new NiFloatExtraDataController("Glow", new NiFloatInterpolator(1.0f)),
        new NiFloatsExtraDataController("Blend", 2, new NiFloatInterpolator(1.0f)),
        new NiFloatsExtraDataPoint3Controller("Blend", 4,
                                              new NiPoint3Interpolator(NiPoint3(1, 2, 3))),
        new NiColorExtraDataController("Tint", new NiColorInterpolator(SampleColorData()))};
    NiObject* apkAlone[7];
    for (int i = 0; i < 7; i++) {
        apkAlone[i] = aspAlone[i];
    }
    bOk &= WriteScene(kFolder + "/lightctrl_alone.nif", apkAlone, 7);

    const std::uint32_t V100 = NiStreamVersion(10, 0, 1, 0);
    const std::uint32_t V103 = NiStreamVersion(10, 1, 0, 103);
    const std::uint32_t V106 = NiStreamVersion(10, 1, 0, 106);
    const auto fnPosKeys = [](ByteBuilder& kB) {
        kB.U32(2).U32(NiKeyLibrary::LINKEY);
        kB.Float(0).Float(0.5f).Float(2).Float(-1).Float(2).Float(0).Float(0).Float(1);
    };
    const auto fnFloatKeys = [](ByteBuilder& kB) {
        kB.U32(2).U32(NiKeyLibrary::LINKEY).Float(0).Float(0).Float(2).Float(4);
    };
    bOk &= WriteOldController(
        kFolder + "/lightctrl_color_old.nif", V100, "NiLightColorController", 5, 40,
        [](ByteBuilder& kB) { kB.U32(6); }, "NiPosData", fnPosKeys);
    bOk &= WriteOldController(
        kFolder + "/lightctrl_color_103.nif", V103, "NiLightColorController", 5, 0x0008,
        [](ByteBuilder& kB) { kB.U16(1).U32(6); }, "NiPosData", fnPosKeys);
    bOk &= WriteOldController(
        kFolder + "/lightctrl_vis_103.nif", V103, "NiVisController", 0, 0x0008,
        [](ByteBuilder& kB) { kB.U32(6); }, "NiVisData",
        [](ByteBuilder& kB) { kB.U32(3).Float(0).U8(1).Float(1).U8(0).Float(2).U8(1); });
    bOk &= WriteOldController(
        kFolder + "/lightctrl_dimmer_103.nif", V103, "NiLightDimmerController", 5, 0x0008,
        [](ByteBuilder&) {}, nullptr, nullptr);
    bOk &= WriteOldController(
        kFolder + "/extractrl_float_103.nif", V103, "NiFloatExtraDataController", 0, 0x0008,
        [](ByteBuilder& kB) { kB.SizedText("Glow").U32(6); }, "NiFloatData", fnFloatKeys);
    bOk &= WriteOldController(
        kFolder + "/extractrl_floats_103.nif", V103, "NiFloatsExtraDataController", 0, 0x0008,
        [](ByteBuilder& kB) { kB.SizedText("Blend").I32(2).U32(6); }, "NiFloatData", fnFloatKeys);
    bOk &= WriteOldController(
        kFolder + "/extractrl_floats_106.nif", V106, "NiFloatsExtraDataController", 0, 0x0008,
        [](ByteBuilder& kB) { kB.U8(1).U32(6).SizedText("Blend").I32(6); }, "NiFloatInterpolator",
        [](ByteBuilder& kB) { kB.Float(8).U32(NULL_LINK); });
    bOk &= WriteOldController(
        kFolder + "/extractrl_point3_103.nif", V103, "NiFloatsExtraDataPoint3Controller", 0, 0x0008,
        [](ByteBuilder& kB) { kB.SizedText("Blend").I32(5); }, nullptr, nullptr);
    bOk &= WriteOldController(
        kFolder + "/extractrl_point3_106.nif", V106, "NiFloatsExtraDataPoint3Controller", 0, 0x0008,
        [](ByteBuilder& kB) { kB.U8(0).U32(6).SizedText("Blend").I32(4); }, "NiPoint3Interpolator",
        [](ByteBuilder& kB) { kB.Float(7).Float(8).Float(9).U32(NULL_LINK); });
    bOk &= WriteOldController(
        kFolder + "/extractrl_color_103.nif", V103, "NiColorExtraDataController", 0, 0x0008,
        [](ByteBuilder& kB) { kB.SizedText("Tint").U32(6); }, "NiColorData",
        [](ByteBuilder& kB) {
            kB.U32(1).U32(NiKeyLibrary::LINKEY).Float(0).Float(0.5f).Float(0.25f).Float(1).Float(0);
        });
    return bOk;
}

// ---- material and texture property controllers ----

// PropertySeedShape
//   A new triangle named pcName carrying pkMaterial and pkTexturing.
NiTriShape* PropertySeedShape(const char* pcName, NiMaterialProperty* pkMaterial,
                              NiTexturingProperty* pkTexturing) {
    NiPoint3* pkVertices = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    NiPoint2* pkTextures = new NiPoint2[3]{{0, 0}, {1, 0}, {0, 1}};
    std::uint16_t* pusList = new std::uint16_t[3]{0, 1, 2};
    NiTriShape* pkShape = new NiTriShape(3, pkVertices, nullptr, nullptr, pkTextures, 1,
                                         NiGeometryData::NBT_METHOD_NONE, 1, pusList);
    pkShape->SetName(pcName);
    pkShape->AttachPropertyRef(pkMaterial);
    pkShape->AttachPropertyRef(pkTexturing);
    return pkShape;
}

// WithKeyRange
//   pkController looping over the key range of its interpolator.
template <class T>
T* WithKeyRange(T* pkController) {
    pkController->SetCycleType(NiTimeController::LOOP);
    pkController->ResetKeyTimeRange();
    return pkController;
}

// OldMaterialFile
//   A file of uiVersion: node "Lit" carrying material "Mat", driven by a material colour
//   controller (flags word usWord; from 10.0.1.2 the flags field usFlags) over position keys
//   and an alpha controller over float keys.
ByteBuilder OldMaterialFile(std::uint32_t uiVersion, std::uint16_t usWord, std::uint16_t usFlags) {
    SceneFile kFile(uiVersion, {"NiNode", "NiMaterialProperty", "NiMaterialColorController",
                                "NiAlphaController", "NiPosData", "NiFloatData"});
    SceneFile::AVFields kLit;
    kLit.m_kProperties = {1};
    kFile.BeginObjectNET(0, "Lit").AVObject(kLit).Node({});
    ByteBuilder& kBytes = kFile.BeginObjectNET(1, "Mat", 2).Bytes();
    if (uiVersion < NiStreamVersion(10, 0, 1, 2)) {
        kBytes.U16(1);
    }
    for (float f : {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}) {
        kBytes.Float(f);
    }
    kBytes.Float(4.0f).Float(1.0f);
    kFile.BeginObject(2);
    kBytes.U32(3).U16(usWord).Float(1).Float(0).Float(0).Float(2).U32(1);
    if (uiVersion == NiStreamVersion(10, 0, 1, 1)) {
        kBytes.U8(0);
    }
    if (uiVersion >= NiStreamVersion(10, 0, 1, 2)) {
        kBytes.U16(usFlags);
    }
    kBytes.U32(4);
    kFile.BeginObject(3);
    kBytes.U32(NULL_LINK).U16(0x0008).Float(1).Float(0).Float(0).Float(2).U32(1);
    if (uiVersion == NiStreamVersion(10, 0, 1, 1)) {
        kBytes.U8(1);
    }
    kBytes.U32(5);
    kFile.BeginObject(4);
    kBytes.U32(2).U32(NiKeyLibrary::LINKEY).Float(0).Float(0).Float(0).Float(0);
    kBytes.Float(2).Float(1.5f).Float(-0.5f).Float(0.5f);
    kFile.BeginObject(5);
    kBytes.U32(3).U32(NiKeyLibrary::LINKEY).Float(0).Float(1).Float(1).Float(0).Float(2).Float(1);
    return kFile.Finish();
}

// OldTexturingFile
//   A file of 10.1.0.103: node "Flipped" carrying a texturing property with a base map (with a
//   transform) and three shader maps, none with a texture, driven by an old flip controller
//   onto shader map 2 (start 1, interval 0.5, three null texture links) and a texture
//   transform controller of shader map 1's scale v over float keys.
ByteBuilder OldTexturingFile() {
    SceneFile kFile(NiStreamVersion(10, 1, 0, 103),
                    {"NiNode", "NiTexturingProperty", "NiFlipController",
                     "NiTextureTransformController", "NiFloatData"});
    SceneFile::AVFields kFlipped;
    kFlipped.m_kProperties = {1};
    kFile.BeginObjectNET(0, "Flipped").AVObject(kFlipped).Node({});
    ByteBuilder& kBytes = kFile.BeginObjectNET(1, "Tex", 2).Bytes();
    kBytes.U32(NiTexturingProperty::APPLY_MODULATE).U32(1);
    kBytes.U8(1).U32(NULL_LINK).U32(3).U32(1).U32(0).U16(0).U16(0).U8(1);
    kBytes.Float(0.1f).Float(0.2f).Float(2).Float(3).Float(0.3f).U32(0).Float(0.5f).Float(0.5f);
    kBytes.U32(3);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        kBytes.U8(1).U32(NULL_LINK).U32(3).U32(1).U32(0).U16(0).U16(0).U8(0).U32(10 + ui);
    }
    kFile.BeginObject(2);
    kBytes.U32(3).U16(0x000C).Float(1).Float(0).Float(1).Float(2.5f).U32(1);
    kBytes.U32(1026).Float(1.0f).Float(0.5f).U32(3).U32(NULL_LINK).U32(NULL_LINK).U32(NULL_LINK);
    kFile.BeginObject(3);
    kBytes.U32(NULL_LINK).U16(0x000C).Float(1).Float(0).Float(0).Float(1).U32(1);
    kBytes.U8(1).U32(1).U32(NiTextureTransformController::TT_SCALE_V).U32(4);
    kFile.BeginObject(4);
    kBytes.U32(2).U32(NiKeyLibrary::LINKEY).Float(0).Float(1).Float(1).Float(3);
    return kFile.Finish();
}

// A scene of the material and texture property controllers, updated at a few times: a shape
// whose material is driven by material colour controllers of every selector (one with upper
// flag bits, one of the unused selector 5) and an alpha controller, and whose texturing property
// (base, dark and glow maps, shader maps 0 to 2) is driven by texture transform controllers of
// a standard map, a shader map without a transform and a slot past the maps, and by flip
// controllers onto the base map (values past the textures), shader map 2 (map 1026), without
// textures and manager-controlled over a highest-weight blend; each controller alone; and older
// forms: material and alpha controllers of 10.1.0.103 (key data), 10.0.1.0 and 10.0.1.1 (flags
// 0x0048 in the controller word) and 10.0.1.2 (flags field), and an old flip controller with a
// texture transform controller of 10.1.0.103.
bool WriteMaterialControllerSeeds(const std::string& kFolder) {
    const bool bPreload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    std::vector<NiRefPtr<NiSourceTexture>> kTextures;
    for (const char* pcName : {"flip0.dds", "flip1.dds", "flip2.dds", "flip3.dds", "base.dds"}) {
        kTextures.push_back(
            NiSourceTexture::Create(pcName, NiSourceTexture::GetDefaultFormatPrefs()));
    }
    NiSourceTexture::SetUsePreloading(bPreload);
    for (const NiRefPtr<NiSourceTexture>& spTexture : kTextures) {
        if (!spTexture) {
            return false;
        }
    }

    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Scene Root");
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetName("Mat");
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetName("Tex");
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(kTextures[4], 0));
    pkTexturing->SetDarkMap(new NiTexturingProperty::Map(
        nullptr, 0, NiTexturingProperty::CLAMP_S_WRAP_T, NiTexturingProperty::FILTER_TRILERP,
        new NiTextureTransform(NiPoint2(0.1f, 0.2f), 0.3f, NiPoint2(2.0f, 3.0f),
                               NiPoint2(0.5f, 0.5f), 1)));
    pkTexturing->SetGlowMap(new NiTexturingProperty::Map(nullptr, 0));
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        pkTexturing->SetShaderMap(
            ui, new NiTexturingProperty::ShaderMap(nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                   NiTexturingProperty::FILTER_BILERP, 10 + ui));
    }
    spRoot->AttachChild(PropertySeedShape("Shape", pkMaterial, pkTexturing));

    for (std::uint16_t usFlags :
         {std::uint16_t{NiMaterialColorController::AMB},
          std::uint16_t{NiMaterialColorController::DIFF}, std::uint16_t{0x00F2},
          std::uint16_t{NiMaterialColorController::SELF_ILLUM}, std::uint16_t{5}}) {
        NiRefPtr<NiPosData> spPath = MakeLinearPosData(
            {0, 1, 2}, {NiPoint3(0, 0, 0), NiPoint3(1.5f, -0.2f, 0.5f), NiPoint3(0.25f, 1, 1)});
        NiMaterialColorController* pkColor =
            WithKeyRange(new NiMaterialColorController(new NiPoint3Interpolator(spPath)));
        pkColor->SetMaterialFlags(usFlags);
        pkColor->SetTarget(pkMaterial);
    }
    WithKeyRange(new NiAlphaController(
                     new NiFloatInterpolator(MakeLinearFloatData({0, 1, 2}, {1, -0.5f, 0.25f}))))
        ->SetTarget(pkMaterial);

    NiTextureTransformController* pkDark = new NiTextureTransformController(
        new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {0, 3.14159f})));
    pkDark->SetMethod(NiTextureTransformController::TT_ROTATE);
    pkDark->SetTargetMap(pkTexturing->GetDarkMap(), pkTexturing);
    WithKeyRange(pkDark);
    NiTextureTransformController* pkShader = new NiTextureTransformController(
        new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {1, 3})));
    pkShader->SetMethod(NiTextureTransformController::TT_SCALE_V);
    pkShader->SetTargetMap(pkTexturing->GetShaderMapAt(2), pkTexturing);
    WithKeyRange(pkShader);
    // A slot past the property's maps: the slot of a decal of another property.
    NiRefPtr<NiTexturingProperty> spDecals = new NiTexturingProperty;
    spDecals->SetDecalMap(2, new NiTexturingProperty::Map(nullptr, 0));
    NiTextureTransformController* pkPast = new NiTextureTransformController(
        new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {0, 1})));
    pkPast->SetMethod(NiTextureTransformController::TT_TRANSLATE_V);
    pkPast->SetTargetMap(spDecals->GetDecalMap(2), spDecals);
    pkPast->SetTarget(pkTexturing);
    WithKeyRange(pkPast);

    const struct {
        std::uint32_t m_uiTargetMap;
        std::uint32_t m_uiTextures;
        float m_fLast;
    } akFlips[] = {{NiTexturingProperty::BASE_INDEX, 4, 5.5f}, {1026, 3, 2.0f}, {1, 0, 3.0f}};
    for (const auto& kFlip : akFlips) {
        NiFlipController* pkFlip = new NiFlipController(
            new NiFloatInterpolator(MakeLinearFloatData({0, 2}, {-1.0f, kFlip.m_fLast})));
        pkFlip->SetTargetMap(kFlip.m_uiTargetMap);
        for (std::uint32_t ui = 0; ui < kFlip.m_uiTextures; ui++) {
            pkFlip->SetTexture(kTextures[ui], ui);
        }
        pkFlip->SetTarget(pkTexturing);
        WithKeyRange(pkFlip);
    }
    NiFlipController* pkManaged = new NiFlipController;
    NiRefPtr<NiBlendInterpolator> spBlend =
        pkManaged->MakeBlendInterpolator(0, true, false, 0.0f, 2);
    spBlend->AddBlendItem(new NiFloatInterpolator(1.0f), 1.0f, 0, 1.0f);
    spBlend->AddBlendItem(new NiFloatInterpolator(MakeLinearFloatData({0, 1}, {0, 3})), 0.5f, 0,
                          1.0f);
    pkManaged->SetInterpolator(spBlend);
    pkManaged->SetManagerControlled(true);
    pkManaged->SetTexture(kTextures[2], 0);
    pkManaged->SetTexture(kTextures[3], 1);
    pkManaged->SetTarget(pkTexturing);

    for (float fTime : {0.0f, 0.7f, 1.9f}) {
        spRoot->Update(fTime);
    }
    NiObject* apkScene[1] = {spRoot};
    bool bOk = WriteScene(kFolder + "/material_scene.nif", apkScene, 1);

    NiRefPtr<NiMaterialColorController> spColorAlone = new NiMaterialColorController;
    NiRefPtr<NiAlphaController> spAlphaAlone = new NiAlphaController(new NiFloatInterpolator(0.5f));
    NiRefPtr<NiTextureTransformController> spTransformAlone = new NiTextureTransformController;
    NiRefPtr<NiFlipController> spFlipAlone = new NiFlipController;
    spFlipAlone->SetTexture(kTextures[0], 2);
    NiObject* apkAlone[4] = {spColorAlone, spAlphaAlone, spTransformAlone, spFlipAlone};
    bOk &= WriteScene(kFolder + "/material_alone.nif", apkAlone, 4);

    bOk &= WriteBytes(
        kFolder + "/material_old_keydata.nif",
        OldMaterialFile(NiStreamVersion(10, 1, 0, 103), 0x000C, NiMaterialColorController::DIFF));
    bOk &= WriteBytes(kFolder + "/material_old_word_10010.nif",
                      OldMaterialFile(NiStreamVersion(10, 0, 1, 0), 0x0048, 0));
    bOk &= WriteBytes(kFolder + "/material_old_word_10011.nif",
                      OldMaterialFile(NiStreamVersion(10, 0, 1, 1), 0x0048, 0));
    bOk &= WriteBytes(
        kFolder + "/material_old_field_10012.nif",
        OldMaterialFile(NiStreamVersion(10, 0, 1, 2), 0x000C, NiMaterialColorController::SPEC));
    bOk &= WriteBytes(kFolder + "/texturing_old_flip.nif", OldTexturingFile());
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

// Skeletons carrying a controller manager: cumulative with the object palette of its tree, an
// inactive one beside a transform controller, and the older form that links no palette.
bool WriteControllerManagerSeeds(const std::string& kFolder) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Bip01");
    NiNode* pkPelvis = new NiNode;
    pkPelvis->SetName("Bip01 Pelvis");
    spRoot->AttachChild(pkPelvis);
    NiControllerManager* pkManager = new NiControllerManager(spRoot, true);
    // The palette remembers the names it was asked for.
    pkManager->GetObjectPalette()->GetAVObject("Bip01 Pelvis");
    NiObject* apkScene[1] = {spRoot};
    bool bOk = WriteScene(kFolder + "/manager_scene.nif", apkScene, 1);

    NiRefPtr<NiNode> spIdle = new NiNode;
    spIdle->SetName("Scene Root");
    NiTransformController* pkTransform = new NiTransformController;
    pkTransform->SetTarget(spIdle);
    NiControllerManager* pkIdle = new NiControllerManager(spIdle, false);
    pkIdle->SetActive(false);
    NiObject* apkIdle[1] = {spIdle};
    bOk &= WriteScene(kFolder + "/manager_inactive.nif", apkIdle, 1);

    SceneFile kFile(NiStreamVersion(10, 1, 0, 103), {"NiNode", "NiControllerManager"});
    kFile.BeginObjectNET(0, "Bip01", 1).AVObject({}).Node({});
    ByteBuilder& kBytes = kFile.BeginObject(1).Bytes();
    kBytes.U32(NULL_LINK).U16(0x000C).Float(1).Float(0).Float(0).Float(1).U32(0).U8(1);
    kBytes.U32(0);
    bOk &= WriteBytes(kFolder + "/manager_old.nif", kFile.Finish());
    return bOk;
}

// ---- actor files ----

// WriteText
//   The text as the whole file kPath.
bool WriteText(const std::string& kPath, const std::string& kText) {
    ByteBuilder kBytes;
    kBytes.Text(kText);
    return WriteBytes(kPath, kBytes);
}

// KfmSeedContents
//   An actor file using every field: default directories and defaults, sequences with BLEND
//   transitions holding key pairs (one ending at "end"), MORPH, CROSSFADE, chains (one through
//   a chain, stages of given and open durations), the two shared defaults, and layer groups.
KfmFileContents KfmSeedContents() {
    KfmFileContents kContents;
    kContents.defaultNifPath = "Models\\";
    kContents.defaultKfPath = "..\\Anims\\";
    kContents.modelPath = "Man.nif";
    kContents.modelRoot = "Bip01";
    kContents.defaultSyncType = KFM_BLEND;
    kContents.defaultSyncDuration = 0.3f;
    kContents.defaultNonSyncType = KFM_MORPH;
    kContents.defaultNonSyncDuration = 0.6f;
    auto Sequence = [](std::uint32_t uiCode, std::optional<std::string> kFile,
                       std::uint32_t uiIndex, std::vector<KfmTransition> kTransitions) {
        KfmSequence kSequence;
        kSequence.eventCode = uiCode;
        kSequence.fileName = std::move(kFile);
        kSequence.animIndex = uiIndex;
        kSequence.transitions = std::move(kTransitions);
        return kSequence;
    };
    kContents.sequences = {
        Sequence(1, "Idle.kf", 0,
                 {{2, KFM_BLEND, 0.25f, {{"end", "start"}}, {}},
                  {3, KFM_CHAIN, 1.0f, {}, {{2, -1.0f}, {4, 0.5f}}},
                  {4, KFM_MORPH, 0.5f, {}, {}},
                  {5, KFM_DEFAULT_SYNC, 0.0f, {}, {}}}),
        Sequence(2, "Walk.kf", 1,
                 {{3, KFM_BLEND, 0.5f, {{"end", std::nullopt}, {std::nullopt, "land"}}, {}},
                  {4, KFM_CROSSFADE, 0.75f, {}, {}},
                  {1, KFM_DEFAULT_NONSYNC, 0.0f, {}, {}}}),
        Sequence(3, "C:\\Shared\\Run.kf", 0, {{5, KFM_CHAIN, 2.0f, {}, {{1, -1.0f}, {3, -1.0f}}}}),
        Sequence(4, std::nullopt, 0, {{1, KFM_BLEND, 0.1f, {{"hit", "hit"}}, {}}}),
        Sequence(KFM_NO_SEQUENCE - 1, "Emote.kf", 2, {}),
    };
    KfmLayerGroup kUpper;
    kUpper.groupId = 1;
    kUpper.name = "Upper body";
    kUpper.members = {{2, 5, 0.5f, 0.25f, 0.25f, 1}, {4, -1, 1.0f, 0.0f, 0.0f, KFM_NO_SEQUENCE}};
    KfmLayerGroup kEmpty;
    kEmpty.groupId = 2;
    kContents.layerGroups = {kUpper, kEmpty};
    return kContents;
}

// Actor files: every text form (old style 1.1, 2.0, 2.1 and 5.0, the KFM header 1.1.0.0) and
// every binary version in both byte orders, of one file using every field (text files without
// the transitions that text cannot name); and text files of a chain cycle, a CROSSFADE line,
// default paths where 2.0 ignores them, a line past 255 characters and a file without its end
// line.
bool WriteKfmFileSeeds(const std::string& kFolder) {
    const KfmFileContents kContents = KfmSeedContents();
    bool bOk = true;
    const KfmTextForm akForms[] = {{true, "1.1", true},
                                   {true, "2.0", true},
                                   {true, "2.1", true},
                                   {true, "5.0", true},
                                   {false, "1.1.0.0", true}};
    // Text files name only BLEND and MORPH (chains by their stages); the others end the read.
    KfmFileContents kTextContents = kContents;
    for (KfmSequence& kSequence : kTextContents.sequences) {
        std::erase_if(kSequence.transitions, [](const KfmTransition& kTransition) {
            return kTransition.type != KFM_BLEND && kTransition.type != KFM_MORPH &&
                   kTransition.type != KFM_CHAIN;
        });
    }
    for (const KfmTextForm& kForm : akForms) {
        bOk &= WriteText(kFolder + "/text_" + (kForm.oldStyle ? "old_" : "kfm_") + kForm.version +
                             ".kfm",
                         WriteKfmText(kTextContents, kForm));
    }
    for (std::uint32_t uiVersion : {0x01020000u, 0x01020100u, 0x01020200u, 0x01020300u, 0x01020400u,
                                    0x01020500u, 0x01020600u, 0x02000000u}) {
        const std::string kName = kFolder + "/binary_" + KfmVersionText(uiVersion);
        bOk &= WriteText(kName + ".kfm", WriteKfmBinary(kContents, uiVersion));
        if (uiVersion >= 0x01020600u) {
            bOk &= WriteText(kName + "_big.kfm",
                             WriteKfmBinary(kContents, uiVersion, KfmByteOrder::Big));
        }
    }

    const KfmTextForm kOld21 = {true, "2.1", true};
    bOk &= WriteText(kFolder + "/text_cycle.kfm",
                     KfmTextHeaderLine(kOld21) +
                         "ANIMATION#EVENTCODE 1#A#a.kf#INDEX 0\n"
                         "\tTRANSITION#EVENTCODE 3#TYPE BLEND#DURATION 1#INTERMEDIATEANIMS 1#2#"
                         "TEXTKEYPAIRS 0\n"
                         "\tTRANSITION#EVENTCODE 2#TYPE MORPH#DURATION 1#INTERMEDIATEANIMS 2#3#4#"
                         "TEXTKEYPAIRS 1#end#start\n"
                         "LAYERGROUP#GROUPID 3#NULL#LAYERS 2#1#0#2#-4\n"
                         "END_KFM_FILE\n");
    bOk &= WriteText(kFolder + "/text_old_2.0_paths.kfm",
                     ";DaVodived Version 2.0\nDEFAULTPATHS#1\nMODEL#Man.nif#Bip01\n"
                     "ANIMATION#EVENTCODE 1#A#a.kf#INDEX 0\nEND_KFM_FILE\n");
    bOk &=
        WriteText(kFolder + "/text_long_line.kfm",
                  KfmTextHeaderLine(kOld21) + ";" + std::string(254, 'c') +
                      "MODEL#Man.nif#Bip01\n; comment\n\nANIMATION#EVENTCODE -2#A#NULL#INDEX 1\n");
    KfmTextForm kNoEnd = {false, "1.1.0.0", false};
    bOk &= WriteText(kFolder + "/text_no_end.kfm", WriteKfmText(kTextContents, kNoEnd));
    bOk &= WriteText(kFolder + "/text_crossfade.kfm", WriteKfmText(kContents, kOld21));
    return bOk;
}

// ---- legacy sequences ----

// WriteVectorBytes
//   A file of the bytes given.
bool WriteVectorBytes(const std::string& kPath, const std::vector<std::uint8_t>& kBytes) {
    ByteBuilder kBuilder;
    for (std::uint8_t uc : kBytes) {
        kBuilder.U8(uc);
    }
    return WriteBytes(kPath, kBuilder);
}

// Scenes of 10.1.0.103 whose old controllers become interpolators after loading, keyframe
// files around a stream helper, sequence files of 4.2.2.0 and 20.0.0.4, and keyframe managers
// (saved with their sequences, and of 4.2.2.0 with a linked and a missing external sequence).
bool WriteLegacySequenceSeeds(const std::string& kFolder) {
    bool bOk = true;
    // Look-at chains: transform, look-at and roll; a roll before its look-at.
    bOk &= WriteVectorBytes(kFolder + "/legacy_lookat_old.nif", LookAtScene({6, 3, 4}));
    bOk &= WriteVectorBytes(kFolder + "/legacy_roll_first_old.nif", LookAtScene({4, 3}));
    bOk &= WriteVectorBytes(kFolder + "/legacy_path_convert_old.nif",
                            PathScene(LEGACY_CONVERSION_OLD, "path, keyed transform", 0x0030));
    bOk &= WriteVectorBytes(kFolder + "/legacy_path_into_transform_old.nif",
                            PathScene(LEGACY_CONVERSION_OLD, "empty transform, path", 0x007E));

    const std::uint32_t uiOldest = NiStreamVersion(4, 2, 2, 0);
    bOk &= WriteVectorBytes(kFolder + "/legacy_stream_helper.nif", HelperFile(uiOldest));
    bOk &= WriteVectorBytes(kFolder + "/legacy_sequence_4220.nif", SequenceFile(uiOldest));
    bOk &= WriteVectorBytes(kFolder + "/legacy_sequence.nif",
                            SequenceFile(NiStreamVersion(20, 0, 0, 4)));

    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Root");
    NiRefPtr<NiKeyframeManager> spManager = new NiKeyframeManager;
    spManager->SetTarget(spRoot);
    NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
    const NiTextKey akKeys[] = {{0.0f, "start"}, {1.0f, "end"}};
    spKeys->SetKeys(akKeys, 2);
    for (const char* pcName : {"Walk", "Run"}) {
        NiRefPtr<NiSequence> spSequence = new NiSequence(pcName, 2, 2);
        spSequence->SetTextKeys(spKeys);
        spSequence->AddNameAndController(
            "Root", new NiTransformController(new NiTransformInterpolator(
                        NiQuatTransform(NiPoint3(1, 2, 3), NiQuaternion::IDENTITY, 1.0f))));
        spSequence->AddNameAndController("Missing", nullptr);
        spManager->AddSequence(spSequence);
    }
    NiObject* apkScene[1] = {spRoot};
    bOk &= WriteScene(kFolder + "/legacy_keyframe_manager.nif", apkScene, 1);
    spManager->SetTarget(nullptr);

    SceneFile kFile(uiOldest, {"NiNode", "NiKeyframeManager", "NiSequence"});
    kFile.BeginObjectNET(0, "Root", 1).AVObject({}).Node({});
    kFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(0x000C).Float(1).Float(0).Float(0).Float(1);
    kFile.Bytes().U32(0).U32(2);
    kFile.Bytes().U8(0).U32(2);
    kFile.Bytes().U8(1).SizedText("Far").SizedText("missing.kf").U32(0);
    kFile.BeginObject(2).Bytes().SizedText("Near").U32(1).U32(NULL_LINK).U32(0);
    bOk &= WriteBytes(kFolder + "/legacy_keyframe_manager_4220.nif", kFile.Finish());

    // Each of them must load: a seed the reader refuses would start the fuzzer outside.
    for (const char* pcName :
         {"legacy_lookat_old", "legacy_roll_first_old", "legacy_path_convert_old",
          "legacy_path_into_transform_old", "legacy_stream_helper", "legacy_sequence_4220",
          "legacy_sequence", "legacy_keyframe_manager", "legacy_keyframe_manager_4220"}) {
        const std::string kPath = kFolder + "/" + pcName + ".nif";
        NiObjectStream kStream;
        if (!kStream.Load(kPath.c_str())) {
            std::fprintf(stderr, "anim_seed_writer: %s does not load: %s\n", kPath.c_str(),
                         kStream.GetErrorText());
            bOk = false;
        }
    }
    return bOk;
}

// SeedSequence
//   A sequence pcName built from controllers: a transform item for the pelvis, a visibility
//   item, a material colour item named through the pelvis's material property, text keys and
//   the root as accumulation root. The result holds no reference.
NiControllerSequence* SeedSequence(const char* pcName, float fEnd) {
    NiControllerSequence* pkSequence = new NiControllerSequence(pcName, 2, 2);
    pkSequence->SetCycleType(pcName[0] == 'R' ? 2u : 0u);
    pkSequence->SetFrequency(1.0f);
    pkSequence->SetBeginKeyTime(0.0f);
    pkSequence->SetEndKeyTime(fEnd);
    const NiQuatTransform kPose(NiPoint3(0.0f, 0.0f, fEnd), NiQuaternion::IDENTITY, 1.0f);
    pkSequence->AddControllerWithTargetName(
        "Bip01 Pelvis", new NiTransformController(new NiTransformInterpolator(kPose)));
    pkSequence->AddControllerWithTargetName(
        "Bip01 Pelvis", new NiVisController(new NiBoolInterpolator(SampleBoolData())));
    pkSequence->AddControllerWithTargetName(
        "Bip01 Pelvis\nPROP\nNiMaterialProperty",
        new NiMaterialColorController(new NiPoint3Interpolator(NiPoint3(1.0f, 0.5f, 0.0f))));
    const NiTextKey akKeys[3] = {NiTextKey(0.0f, "start"), NiTextKey(fEnd * 0.5f, "morph:step"),
                                 NiTextKey(fEnd, "end")};
    NiTextKeyExtraData* pkKeys = new NiTextKeyExtraData;
    pkKeys->SetKeys(akKeys, 3);
    pkSequence->SetTextKeys(pkKeys);
    pkSequence->SetAccumRootName("Bip01");
    return pkSequence;
}

// KF files of controller sequences: three built from controllers in the current form, a
// skeleton whose manager holds and binds two of them, every item form (10.1.0.106, 10.1.0.110,
// 10.1.0.112, 10.2.0.0 and 20.0.0.4 as bytes), the oldest form of 10.1.0.103 that is rebuilt
// from its controllers after linking, and three sequences sharing one palette.
bool WriteSequenceSeeds(const std::string& kFolder) {
    NiControllerSequencePtr aspSequences[3] = {
        SeedSequence("Idle", 1.0f), SeedSequence("Walk", 2.0f), SeedSequence("Run", 0.5f)};
    NiObject* apkSequences[3] = {aspSequences[0], aspSequences[1], aspSequences[2]};
    bool bOk = WriteScene(kFolder + "/sequence_kf.nif", apkSequences, 3);

    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Bip01");
    NiNode* pkPelvis = new NiNode;
    pkPelvis->SetName("Bip01 Pelvis");
    pkPelvis->AttachPropertyRef(new NiMaterialProperty);
    spRoot->AttachChild(pkPelvis);
    NiControllerManager* pkManager = new NiControllerManager(spRoot, true);
    pkManager->AddSequence(SeedSequence("Idle", 1.0f));
    pkManager->AddSequence(SeedSequence("Run", 0.5f));
    NiObject* apkScene[1] = {spRoot};
    bOk &= WriteScene(kFolder + "/sequence_managed.nif", apkScene, 1);

    const struct {
        const char* pcName;
        std::uint32_t uiVersion;
    } akForms[] = {{"/sequence_v10_1_0_106.nif", NiStreamVersion(10, 1, 0, 106)},
                   {"/sequence_v10_1_0_110.nif", NiStreamVersion(10, 1, 0, 110)},
                   {"/sequence_v10_1_0_112.nif", NiStreamVersion(10, 1, 0, 112)},
                   {"/sequence_v10_2_0_0.nif", NiStreamVersion(10, 2, 0, 0)},
                   {"/sequence_v20_0_0_4.nif", NiStreamVersion(20, 0, 0, 4)}};
    for (const auto& kForm : akForms) {
        bOk &= WriteByteVector(kFolder + kForm.pcName, ControllerSequenceFile(kForm.uiVersion));
    }
    bOk &= WriteByteVector(kFolder + "/sequence_v10_1_0_103.nif", OldControllerSequenceFile());
    bOk &= WriteByteVector(kFolder + "/sequence_shared_palette.nif", ThreeSequenceFile());
    return bOk;
}

// ---- played sequences ----

// PlaySkeleton
//   The skeleton the played sequences name: "Bip01" over the pelvis (with a material property),
//   whose children are the spine (over the head) and both thighs.
NiRefPtr<NiNode> PlaySkeleton() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Bip01");
    NiNode* pkPelvis = new NiNode;
    pkPelvis->SetName("Bip01 Pelvis");
    pkPelvis->AttachPropertyRef(new NiMaterialProperty);
    spRoot->AttachChild(pkPelvis);
    NiNode* pkSpine = new NiNode;
    pkSpine->SetName("Bip01 Spine");
    pkPelvis->AttachChild(pkSpine);
    NiNode* pkHead = new NiNode;
    pkHead->SetName("Bip01 Head");
    pkSpine->AttachChild(pkHead);
    for (const char* pcName : {"Bip01 L Thigh", "Bip01 R Thigh"}) {
        NiNode* pkThigh = new NiNode;
        pkThigh->SetName(pcName);
        pkPelvis->AttachChild(pkThigh);
    }
    return spRoot;
}

// PlaySequence
//   A sequence pcName over [0, fEnd] of cycle uiCycle: keyed transforms of every bone of the
//   skeleton (each with rotation keys of another type; the root moves forward), a visibility
//   and a material colour item on the pelvis, and the text keys "start", "morph:left",
//   pcMorph, pcKey and "end". The result holds no reference.
NiControllerSequence* PlaySequence(const char* pcName, float fEnd, std::uint32_t uiCycle,
                                   const char* pcMorph, const char* pcKey) {
    NiControllerSequence* pkSequence = new NiControllerSequence(pcName, 8, 2);
    pkSequence->SetCycleType(uiCycle);
    pkSequence->SetFrequency(1.0f);
    pkSequence->SetBeginKeyTime(0.0f);
    pkSequence->SetEndKeyTime(fEnd);
    const char* const apcBones[] = {"Bip01",         "Bip01 Pelvis",  "Bip01 Spine",
                                    "Bip01 L Thigh", "Bip01 R Thigh", "Bip01 Head"};
    const NiKeyLibrary::KeyType aeRot[] = {NiKeyLibrary::LINKEY, NiKeyLibrary::BEZKEY,
                                           NiKeyLibrary::TCBKEY, NiKeyLibrary::EULERKEY};
    float fLift = 0.0f;
    std::uint32_t uiBone = 0;
    for (const char* pcBone : apcBones) {
        const NiKeyLibrary::KeyType eRot = aeRot[uiBone++ % 4];
        NiTransformData* pkData = new NiTransformData;
        pkData->ReplaceRotKeys(static_cast<NiRotKey*>(MakeSampleKeys(NiKeyLibrary::ROTKEY, eRot,
                                                                     SampleKeyCount(eRot))),
                               SampleKeyCount(eRot), eRot);
        const float fForward = pcBone == apcBones[0] ? fEnd : 0.0f;
        pkData->ReplacePosKeys(
            MakeLinearPosKeys({0.0f, fEnd * 0.5f, fEnd},
                              {NiPoint3(0.0f, 0.0f, fLift), NiPoint3(fForward * 0.5f, 0.0f, fLift),
                               NiPoint3(fForward, 0.0f, fLift)}),
            3, NiKeyLibrary::LINKEY);
        fLift += 0.25f;
        pkSequence->AddControllerWithTargetName(
            pcBone, new NiTransformController(new NiTransformInterpolator(pkData)));
    }
    pkSequence->AddControllerWithTargetName(
        "Bip01 Pelvis", new NiVisController(new NiBoolInterpolator(SampleBoolData())));
    pkSequence->AddControllerWithTargetName(
        "Bip01 Pelvis\nPROP\nNiMaterialProperty",
        new NiMaterialColorController(new NiPoint3Interpolator(MakeLinearPosData(
            {0.0f, fEnd}, {NiPoint3(1.0f, 0.5f, 0.0f), NiPoint3(0.0f, 0.5f, 1.0f)}))));
    const NiTextKey akKeys[5] = {NiTextKey(0.0f, "start"), NiTextKey(fEnd * 0.25f, "morph:left"),
                                 NiTextKey(fEnd * 0.5f, pcKey), NiTextKey(fEnd * 0.75f, pcMorph),
                                 NiTextKey(fEnd, "end")};
    NiTextKeyExtraData* pkKeys = new NiTextKeyExtraData;
    pkKeys->SetKeys(akKeys, 5);
    pkSequence->SetTextKeys(pkKeys);
    pkSequence->SetAccumRootName("Bip01");
    return pkSequence;
}

// PlaySequences
//   Idle and Walk (looping, their morph keys matching) and Attack (clamped, its second morph
//   key of its own).
std::vector<NiControllerSequencePtr> PlaySequences() {
    return {PlaySequence("Idle", 2.0f, 0, "morph:right", "blink"),
            PlaySequence("Walk", 1.0f, 0, "morph:right", "step"),
            PlaySequence("Attack", 1.5f, 2, "morph:swing", "hit")};
}

// OldManagedModelFile
//   A model of 10.1.0.103: the node "Lamp" (0) whose manager (1) holds the sequence "Blink" (2)
//   in the oldest form, one slot naming "Lamp" with a clamped visibility controller over bool
//   keys (3 over 4), rebuilt from it after linking; its text keys (5) are "start" and "end".
std::vector<std::uint8_t> OldManagedModelFile() {
    SceneFile kFile(NiStreamVersion(10, 1, 0, 103),
                    {"NiNode", "NiControllerManager", "NiControllerSequence", "NiVisController",
                     "NiBoolData", "NiTextKeyExtraData"});
    kFile.BeginObjectNET(0, "Lamp", 1).AVObject({}).Node({});
    ByteBuilder& kManager = kFile.BeginObject(1).Bytes();
    kManager.U32(NULL_LINK).U16(0x000C).Float(1).Float(0).Float(0).Float(1).U32(0).U8(1);
    kManager.U32(1).U32(2);
    kFile.BeginObject(2).Bytes().SizedText("Blink").SizedText("Lamp").U32(5).U32(1);
    kFile.Bytes().SizedText("Lamp").U32(3);
    kFile.BeginObject(3).Bytes().U32(NULL_LINK).U16(0x000C).Float(1.0f).Float(0.0f);
    kFile.Bytes().Float(0.0f).Float(2.0f).U32(NULL_LINK).U32(4);
    kFile.BeginObject(4).Bytes().U32(2).Float(0.0f).U8(1).Float(2.0f).U8(0);
    kFile.BeginObject(5).Bytes().U32(0).U32(2).Float(0.0f).SizedText("start");
    kFile.Bytes().Float(2.0f).SizedText("end");
    return SequenceFileBytesOf(kFile.Finish({0}));
}

// Sequences to bind and play: a skeleton of six bones whose manager holds three sequences with
// text keys (morph keys matching and not), a KF file of the three with their model, the three
// alone, sequences of each version the stream form changes at (10.1.0.104, 10.1.0.107,
// 10.1.0.111, 10.1.0.113, 10.3.0.1), and a model of 10.1.0.103 whose manager holds a sequence
// of the oldest form.
bool WritePlayedSequenceSeeds(const std::string& kFolder) {
    NiRefPtr<NiNode> spModel = PlaySkeleton();
    NiControllerManager* pkManager = new NiControllerManager(spModel, true);
    for (const NiControllerSequencePtr& spSequence : PlaySequences()) {
        pkManager->AddSequence(spSequence);
    }
    NiObject* apkModel[1] = {spModel};
    bool bOk = WriteScene(kFolder + "/play_model.nif", apkModel, 1);

    const std::vector<NiControllerSequencePtr> kSequences = PlaySequences();
    NiRefPtr<NiNode> spBare = PlaySkeleton();
    NiObject* apkFile[4] = {kSequences[0], kSequences[1], kSequences[2], spBare};
    bOk &= WriteScene(kFolder + "/play_kf_model.nif", apkFile, 4);
    bOk &= WriteScene(kFolder + "/play_kf_alone.nif", apkFile, 3);

    const struct {
        const char* pcName;
        std::uint32_t uiVersion;
    } akGates[] = {{"sequence_v10_1_0_104", NiControllerSequence::ITEM_VERSION},
                   {"sequence_v10_1_0_107", NiControllerSequence::NO_END_BYTE_VERSION},
                   {"sequence_v10_1_0_111", NiControllerSequence::NO_ITEM_LINK_VERSION},
                   {"sequence_v10_1_0_113", NiControllerSequence::PALETTE_LINK_VERSION},
                   {"sequence_v10_3_0_1", NiControllerSequence::NO_PHASE_VERSION}};
    for (const auto& kGate : akGates) {
        bOk &= WriteByteVector(kFolder + "/" + kGate.pcName + ".nif",
                               ControllerSequenceFile(kGate.uiVersion));
    }
    bOk &= WriteByteVector(kFolder + "/play_model_v10_1_0_103.nif", OldManagedModelFile());

    // Each must load, holding its sequences: a seed the reader refuses starts the fuzzer outside.
    for (const char* pcName :
         {"play_model", "play_kf_model", "play_kf_alone", "sequence_v10_1_0_104",
          "sequence_v10_1_0_107", "sequence_v10_1_0_111", "sequence_v10_1_0_113",
          "sequence_v10_3_0_1", "play_model_v10_1_0_103"}) {
        const std::string kPath = kFolder + "/" + pcName + ".nif";
        NiObjectStream kStream;
        if (!kStream.Load(kPath.c_str())) {
            std::fprintf(stderr, "anim_seed_writer: %s does not load: %s\n", kPath.c_str(),
                         kStream.GetErrorText());
            bOk = false;
        }
    }
    return bOk;
}

} // namespace

int main(int iArgc, char** ppcArgv) {
    if (iArgc != 2 && iArgc != 3) {
        std::fprintf(stderr, "usage: anim_seed_writer <folder> [<actor file folder>]\n");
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
        bOk &= WriteMorphControllerSeeds(kFolder);
        bOk &= WriteLightAndExtraDataControllerSeeds(kFolder);
        bOk &= WriteMaterialControllerSeeds(kFolder);
        bOk &= WriteMultiTargetSeeds(kFolder);
        bOk &= WriteControllerManagerSeeds(kFolder);
        bOk &= WriteLegacySequenceSeeds(kFolder);
        bOk &= WriteSequenceSeeds(kFolder);
        bOk &= WritePlayedSequenceSeeds(kFolder);
        if (iArgc == 3) {
            bOk &= WriteKfmFileSeeds(ppcArgv[2]);
        }
    }
    NiShutdown();
    return bOk ? 0 : 1;
}
