// Writes small scene files that start the scene-file fuzz target off inside the format:
//   nif_seed_writer <folder>
// Each file holds top-level objects of the classes the core library registers.

#include <cstdio>
#include <string>

#include "engine/core/NiCoreLibrary.h"
#include "engine/core/object/NiBinaryExtraData.h"
#include "engine/core/object/NiBooleanExtraData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiIntegersExtraData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/object/NiStringsExtraData.h"
#include "engine/core/object/NiSwitchStringExtraData.h"
#include "engine/core/object/NiVectorExtraData.h"
#include "platform/system/ClientPath.h"

namespace {

bool WriteScene(const std::string& kPath, NiObject* const* ppkObjects, int iCount) {
    NiObjectStream kStream;
    for (int i = 0; i < iCount; i++) {
        kStream.InsertObject(ppkObjects[i]);
    }
    if (!kStream.Save(kPath.c_str())) {
        std::fprintf(stderr, "nif_seed_writer: cannot write %s\n", kPath.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int iArgc, char** ppcArgv) {
    if (iArgc != 2) {
        std::fprintf(stderr, "usage: nif_seed_writer <folder>\n");
        return 2;
    }
    const std::string kFolder = ppcArgv[1];
    AddClientRoot(kFolder.c_str());
    NiInit();
    bool bOk = true;
    {
        NiObject* apkNone[1] = {nullptr};
        bOk &= WriteScene(kFolder + "/empty.nif", apkNone, 0);

        NiRefPtr<NiStringExtraData> spText = new NiStringExtraData("Texture path");
        spText->SetName("Name");
        NiRefPtr<NiIntegerExtraData> spInt = new NiIntegerExtraData(42);
        NiRefPtr<NiBooleanExtraData> spBool = new NiBooleanExtraData(true);
        NiObject* apkValues[3] = {spText, spInt, spBool};
        bOk &= WriteScene(kFolder + "/values.nif", apkValues, 3);

        const std::int32_t aiValues[4] = {1, -2, 3, -4};
        const float afValues[3] = {0.5f, 1.5f, -2.5f};
        const char* apcTexts[3] = {"One", nullptr, "Three"};
        NiRefPtr<NiIntegersExtraData> spInts = new NiIntegersExtraData(4, aiValues);
        NiRefPtr<NiFloatsExtraData> spFloats = new NiFloatsExtraData(3, afValues);
        NiRefPtr<NiStringsExtraData> spTexts = new NiStringsExtraData(3, apcTexts);
        NiRefPtr<NiSwitchStringExtraData> spSwitch = new NiSwitchStringExtraData(3, apcTexts);
        spSwitch->SetIndex(1);
        NiObject* apkArrays[4] = {spInts, spFloats, spTexts, spSwitch};
        bOk &= WriteScene(kFolder + "/arrays.nif", apkArrays, 4);

        NiRefPtr<NiColorExtraData> spColor = new NiColorExtraData();
        spColor->SetValue(1.0f, 0.5f, 0.25f, 1.0f);
        NiRefPtr<NiVectorExtraData> spVector = new NiVectorExtraData();
        NiRefPtr<NiBinaryExtraData> spBinary = new NiBinaryExtraData();
        NiObject* apkOthers[4] = {spColor, spVector, spBinary, spColor};
        bOk &= WriteScene(kFolder + "/shared.nif", apkOthers, 4);
    }
    NiShutdown();
    return bOk ? 0 : 1;
}
