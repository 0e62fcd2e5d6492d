// Writes small scene files that start the animation fuzz target off inside the format:
//   anim_seed_writer <folder>
// The files hold every key data class with every row it can hold, text keys and string
// palettes of sequence names.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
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
    }
    NiShutdown();
    return bOk ? 0 : 1;
}
