// Arbitrary bytes as an effect scene file ("ResEffect\Fuzz.nif"), read by the effect manager as
// the game reads an effect's model, then made into an effect of a character with its
// after-image trails and into a projectile with its own trail, both started and updated over
// two seconds of key times (the text keys fire, the trails sample and trim, the projectile
// without a target stops). Then every effect and the model cache go; the sanitizers watch every
// read, every object's lifetime and what is left over at the end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/characters/Char.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/ArrowEff.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectManager.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "testkit/TempFolder.h"

namespace {

constexpr float kStep = 0.05f;
constexpr float kLength = 2.0f;

// A clone of the model as a node, its objects keeping their names; null for another kind.
NiNodePtr CloneOf(NiNode* pkModel) {
    NiObjectNET::ms_uiCloneNaming = 1;
    NiRefPtr<NiObject> spCopy = pkModel->Clone();
    return NiNodePtr(NiDynamicCast<NiNode>(static_cast<NiObject*>(spCopy)));
}

void PlayModel(Char& kOwner) {
    NiNode* pkModel = EffectManager::LoadEffectModel("Fuzz");
    if (!pkModel) {
        return;
    }
    NiNodePtr spEffectModel = CloneOf(pkModel);
    NiNodePtr spArrowModel = CloneOf(pkModel);
    if (!spEffectModel || !spArrowModel) {
        return;
    }
    Effect* pkEffect = new Effect(spEffectModel, true, &kOwner);
    EffectManager::Register(pkEffect);
    EffectManager::StartEffect(pkEffect);
    ArrowEff* pkArrow = new ArrowEff(spArrowModel, false, &kOwner);
    pkArrow->SetDuration(kLength);
    EffectManager::Register(pkArrow);
    EffectManager::StartEffect(pkArrow);
    for (float fTime = kStep; fTime <= kLength + kStep; fTime += kStep) {
        PublishFrameTime(fTime);
        EffectManager::Update(fTime);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const TempFolder s_kFolder = [] {
        NiInit();
        return TempFolder();
    }();
    static const bool s_bDirs = [] {
        InitClientDirectories(ExecutablePath((s_kFolder.Path() + "/zorvik").c_str()));
        // The world (whose effect root the effects are handed to) exists for the whole run.
        World::GetInstance();
        return s_kFolder.IsValid() && s_kFolder.WriteFile("ResEffect/Fuzz.nif", "");
    }();
    if (!s_bDirs ||
        !s_kFolder.WriteFile("ResEffect/Fuzz.nif",
                             std::string_view(reinterpret_cast<const char*>(pucData), uiSize))) {
        std::abort();
    }

    {
        Char kOwner;
        PublishFrameTime(0.0f);
        EffectManager::Init();
        PlayModel(kOwner);
        EffectManager::Clear();
    }
    return 0;
}
