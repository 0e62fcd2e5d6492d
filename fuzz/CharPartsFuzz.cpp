// Arbitrary bytes as a character part file, exchanged onto a built body as the look does it.
// The first byte picks the kind (its value modulo 3), the rest is the file:
//   0  an armour set, "ResChar\Fighter-m\set007.nif": loaded and bound through the model part
//      cache, then its Body, Leg and Shoes put on the body (CharBodyMeshes::SetBodyParts ...)
//   1  a face model, "ResChar\Fighter-m\Face003.nif": the look's face model 3 (ApplyFace)
//   2  a hair part, "ResChar\Fighter-m\FuzzHair.nif": the first, enabled part of hair 0, the
//      other five the body's built-in parts (ApplyHair, then the hair colour)
// Each input starts from an empty cache holding only the Fighter's actor, read once, on a
// fresh clone of its body; the character is updated and dropped. Nothing may crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/characters/CharLook.h"
#include "client/characters/ModelPartCache.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleLookTables.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::uint8_t kFighter = 1;
constexpr std::uint8_t kMale = 1;
constexpr std::uint16_t kFuzzSet = 7;
constexpr std::uint8_t kFuzzFace = 3;
constexpr std::uint8_t kFuzzHair = 0;

constexpr const char* kPartFiles[3] = {"ResChar/Fighter-m/set007.nif",
                                       "ResChar/Fighter-m/Face003.nif",
                                       "ResChar/Fighter-m/FuzzHair.nif"};

// The world every input runs in: the character models and the tables the look reads in a
// client folder of its own, and the Fighter's actor.
struct World {
    World() {
        NiInit();
        if (!folder.IsValid()) {
            std::abort();
        }
        InitClientDirectories(ExecutablePath((folder.Path() + "/zorvik").c_str()));
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        std::string error;
        if (!WriteCharacterModels(folder.Path(), error) ||
            !Load<ClassNameHolder>(BuildSampleClassNames(ClassNameHolder::kVersion, 26)) ||
            !Load<HairInfoHolder>(HairRows()) || !Load<HairColorInfoHolder>(ColourRows())) {
            std::abort();
        }
        actor = ModelPartCache::GetInstance().GetCharActor(kFighter, kMale, ACTOR_GAME);
        if (actor == nullptr) {
            std::abort();
        }
    }

    template <class Holder>
    bool Load(const TableWriter& writer) {
        const std::string path = folder.PathOf(Holder::kFileName);
        return writer.Write(path) && Holder::Load(path.c_str());
    }

    // Hair 0: the fuzzed part first, the body's "#Hair02".."#Hair06" after it; part 2 untinted.
    static TableWriter HairRows() {
        static constexpr std::size_t kParts[6] = {86, 151, 216, 289, 354, 419};
        std::vector<std::uint8_t> row(485, 0);
        row[0] = kFuzzHair;
        for (std::size_t line = 0; line < 5; line++) {
            LittleEndian::StoreU32(row.data() + 66 + line * 4, 3);
        }
        for (std::size_t part = 0; part < 6; part++) {
            const std::string model = part == 0 ? "FuzzHair" : "Hair0" + std::to_string(part + 1);
            row[kParts[part]] = part == 0 ? 1 : 0;
            model.copy(reinterpret_cast<char*>(row.data() + kParts[part] + 1), model.size());
            row[kParts[part] + 33] = '-';
        }
        LittleEndian::StoreU32(row.data() + 281, 2);
        TableWriter writer(HairInfoHolder::kVersion);
        writer.AddRecordBytes(row.data(), row.size());
        return writer;
    }

    // Colour 0 with a detail texture that is not there.
    static TableWriter ColourRows() {
        std::vector<std::uint8_t> row(62, 0);
        std::string("NoDetail").copy(reinterpret_cast<char*>(row.data() + 46), 8);
        TableWriter writer(HairColorInfoHolder::kVersion);
        writer.AddRecordBytes(row.data(), row.size());
        return writer;
    }

    TempFolder folder;
    NiKFMAnimatorPtr actor;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static World s_kWorld;
    if (uiSize == 0) {
        return 0;
    }
    const std::uint32_t uiKind = pucData[0] % 3u;
    if (!s_kWorld.folder.WriteFile(
            kPartFiles[uiKind],
            std::string_view(reinterpret_cast<const char*>(pucData + 1), uiSize - 1))) {
        std::abort();
    }
    ModelPartCache& kCache = ModelPartCache::GetInstance();
    kCache.ReleaseAll();
    kCache.InsertActor(kFighter, kMale, s_kWorld.actor);
    {
        NiKFMAnimatorPtr spActor = kCache.GetCharActor(kFighter, kMale, ACTOR_GAME);
        NiNode* pkModel =
            spActor != nullptr ? NiDynamicCast<NiNode>(spActor->GetModelRoot()) : nullptr;
        if (pkModel == nullptr) {
            std::abort(); // the cached actor is always there
        }
        NiNodePtr spRoot = new NiNode;
        spRoot->AttachChild(pkModel);
        spRoot->Update(0.0f);
        CharLook kLook;
        kLook.m_ucClass = kFighter;
        kLook.m_ucGender = kMale;
        kLook.BindModel(pkModel);
        kLook.m_pBoneLod = NiKFMAnimator::FindBoneLODController(pkModel);
        switch (uiKind) {
        case 0:
            if (const CharBodyParts* pkParts = kCache.GetSetParts(kFighter, kMale, kFuzzSet)) {
                kLook.SetBodyParts(pkParts);
                kLook.SetLegParts(pkParts);
                kLook.SetShoesParts(pkParts);
            }
            break;
        case 1:
            kLook.m_ucFaceModel = kFuzzFace;
            kLook.m_ucFaceTexture = 0;
            kLook.ApplyFace();
            break;
        default:
            kLook.m_ucHairColour = 0;
            kLook.ApplyHair(kFuzzHair);
            break;
        }
        spRoot->Update(0.0f);
        spRoot->UpdateProperties();
        spRoot->UpdateEffects();
    }
    kCache.ReleaseAll();
    return 0;
}
