// Writes small scene files that start the animation fuzz target off inside the format:
//   anim_seed_writer <folder>
// The files hold every key data class with every row it can hold, B-spline control points and
// bases, text keys, string palettes of sequence names, transform interpolators and
// accumulating transform blends.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/ClientPath.h"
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
        bOk &= WriteTransformInterpolatorSeeds(kFolder);
        bOk &= WriteAccumBlendSeeds(kFolder);
    }
    NiShutdown();
    return bOk ? 0 : 1;
}
