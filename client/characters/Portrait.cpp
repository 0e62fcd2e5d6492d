/*
 * Supplies portrait textures and keeps them in the static PortraitCache; callers get raw pointers
 * that hold until ReleaseAll or, for the own portrait, until its next redraw. Monster images come
 * from files. A player's looks are packed into a key, and on a miss Render creates a target, has
 * BuildDummyChar make a posed character and draws it once. Char::GetPortraitTexture chooses
 * between the two by whether the character is transformed. When no image can be loaded or no
 * target made, the default texture takes its place.
 */
#include "client/characters/Portrait.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharAppearance.h"
#include "client/characters/CharClass.h"
#include "client/characters/ClassMask.h"
#include "client/characters/LookRows.h"
#include "client/characters/LookTables.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/ShaderStartup.h"
#include "client/ui/KtScreenQuad.h"
#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriBasedGeomData.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "platform/system/CRandom.h"

std::map<std::uint32_t, std::unique_ptr<RenderToTexture>> PortraitCache::ms_kCharPortraits;
std::map<std::uint16_t, NiTexture*> PortraitCache::ms_kMobPortraits;
std::list<NiRefPtr<NiTexture>> PortraitCache::ms_kKeptTextures;
NiRefPtr<NiTexture> PortraitCache::ms_spDefault;
NiRefPtr<NiTexture> PortraitCache::ms_spFallback;
std::unique_ptr<RenderToTexture> PortraitCache::ms_spOwnPortrait;
std::uint32_t PortraitCache::ms_uiOwnKey = PortraitCache::kNoKey;
std::uint8_t PortraitCache::ms_bOwnRefreshed = 0;

namespace {

// Raised by each ReleaseAll; a changed count tells the holder of an earlier texture pointer that
// the cache has since let go of it.
unsigned s_uiReleases = 0;

// LoadPortraitImage
//   The portrait image of the name and type under the data folder; null when it does not load
//   (or its path does not fit).
NiRefPtr<NiTexture> LoadPortraitImage(const std::string& kName, const char* pcType) {
    const std::string kRelative = Portrait::kMobPortraitFolder + kName + pcType;
    bool bCut = false;
    const char* pcPath = JoinPath(GetDataDir(), kRelative.c_str(), &bCut);
    // A cut path would name another file, so it counts as not loaded.
    if (bCut) {
        return nullptr;
    }
    NiSourceTexturePtr spLoaded = CreateTextureFromFile(pcPath);
    return NiRefPtr<NiTexture>(static_cast<NiTexture*>(spLoaded));
}

// PartitionSkins
//   Every skinned geometry at or under the object gets skin partitions of at most
//   uiBonesPerPartition bones (4 a vertex), made anew whether it had partitions or not, so that
//   the toon step, which partitions only skins without any, keeps them.
void PartitionSkins(NiAVObject* pkObject, std::uint8_t ucBonesPerPartition) {
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
        auto* pkData = NiDynamicCast<NiTriBasedGeomData>(pkGeometry->GetModelData());
        // Only triangle-based geometry with skin data is partitioned. The new partition replaces
        // the old one only after MakePartitions succeeds, so a failure leaves the skin as it was.
        if (pkSkin != nullptr && pkData != nullptr && pkSkin->GetSkinData() != nullptr) {
            NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
            if (spPartition->MakePartitions(pkData, pkSkin->GetSkinData(), ucBonesPerPartition, 4,
                                            false)) {
                pkSkin->SetSkinPartition(spPartition);
            }
        }
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t i = 0; i < pkNode->GetChildCount(); i++) {
            PartitionSkins(pkNode->GetAt(i), ucBonesPerPartition);
        }
    }
}

// TextureOf
//   The texture of a target; null without one.
NiTexture* TextureOf(const std::unique_ptr<RenderToTexture>& spTarget) {
    return spTarget != nullptr ? spTarget->GetTexture() : nullptr;
}

// The looks a key packs (Portrait::MakeKey).
struct KeyLooks {
    std::uint8_t m_ucClass;
    std::uint8_t m_ucGender;
    std::uint8_t m_ucFace;
    std::uint8_t m_ucHair;
    std::uint8_t m_ucHairColour;
};

// The reverse of MakeKey: the casts to a byte drop the bits of the fields above. Key 17170822
// gives class 17170822 & 63 = 6, gender 0, face 3, hair 12 and colour 2.
KeyLooks LooksOfKey(std::uint32_t uiKey) {
    return KeyLooks{static_cast<std::uint8_t>(uiKey & 0x3Fu),
                    static_cast<std::uint8_t>((uiKey >> 6) & 0x1u),
                    static_cast<std::uint8_t>(uiKey >> 7), static_cast<std::uint8_t>(uiKey >> 15),
                    static_cast<std::uint8_t>(uiKey >> 23)};
}

} // namespace

std::uint32_t Portrait::MakeKey(std::uint8_t ucClass, std::uint8_t ucGender, std::uint8_t ucFace,
                                std::uint8_t ucHair, std::uint8_t ucHairColour) {
    // Class 6, gender 0, face 3, hair 12 and colour 2 give 6 + 0 + 384 + 393216 + 16777216 =
    // 17170822. The masks keep a large class or gender out of its neighbours' bits, so classes
    // that differ by 64 share a key. Bit 31 stays clear, which is why no key can equal kNoKey.
    return (static_cast<std::uint32_t>(ucClass) & 0x3Fu) |
           ((static_cast<std::uint32_t>(ucGender) & 0x1u) << 6) |
           (static_cast<std::uint32_t>(ucFace) << 7) | (static_cast<std::uint32_t>(ucHair) << 15) |
           (static_cast<std::uint32_t>(ucHairColour) << 23);
}

std::uint32_t Portrait::MakeCharKey(const Char& kChar) {
    const std::uint8_t ucClass = GetBaseClassId(kChar.GetClassId());
    const CharLook& kLook = kChar.m_kLook;
    const std::uint8_t* pucFace =
        FindFaceRow(ucClass, kLook.m_ucGender, kLook.m_ucFaceModel, kLook.m_ucFaceTexture);
    const std::uint8_t ucFace = pucFace != nullptr ? pucFace[0] : 0;
    return MakeKey(ucClass, kLook.m_ucGender, ucFace, kLook.m_ucHairId, kLook.m_ucHairColour);
}

NiTexture* Portrait::GetDefaultTexture() {
    // ms_spDefault stays null after a failed load, so the next call tries the file again; the
    // black fallback is made once and reused meanwhile.
    if (PortraitCache::ms_spDefault == nullptr) {
        NiSourceTexturePtr spLoaded =
            CreateTextureFromFile(JoinPath(GetDataDir(), kDefaultPortraitFile));
        PortraitCache::ms_spDefault = static_cast<NiTexture*>(spLoaded);
    }
    if (PortraitCache::ms_spDefault != nullptr) {
        return PortraitCache::ms_spDefault;
    }
    if (PortraitCache::ms_spFallback == nullptr) {
        NiSourceTexturePtr spBlack = KtScreenQuad::CreateSolidTexture(0, 0, 0, 255);
        PortraitCache::ms_spFallback = static_cast<NiTexture*>(spBlack);
    }
    return PortraitCache::ms_spFallback;
}

NiTexture* Portrait::GetMobTexture(std::uint16_t usMobId) {
    const auto kCached = PortraitCache::ms_kMobPortraits.find(usMobId);
    if (kCached != PortraitCache::ms_kMobPortraits.end()) {
        return kCached->second;
    }
    const std::string kName = RowName(FindMobViewInfo(usMobId), kViewPortraitOffset);
    NiRefPtr<NiTexture> spTexture;
    if (!kName.empty()) {
        spTexture = LoadPortraitImage(kName, kMobPortraitPng);
        if (spTexture == nullptr) {
            spTexture = LoadPortraitImage(kName, kMobPortraitTga);
        }
    }
    if (spTexture == nullptr) {
        spTexture = GetDefaultTexture();
    }
    // The map holds bare pointers, so the list must hold a reference to the texture, or a loaded
    // image would die with spTexture at the return. The default portrait is stored the same way,
    // so a mob without an image is not looked for on disk again until ReleaseAll.
    PortraitCache::ms_kKeptTextures.push_back(spTexture);
    PortraitCache::ms_kMobPortraits[usMobId] = spTexture;
    return spTexture;
}

NiTexture* Portrait::GetCharTexture(std::uint8_t ucClass, std::uint8_t ucGender,
                                    std::uint8_t ucFace, std::uint8_t ucHair,
                                    std::uint8_t ucHairColour) {
    const std::uint32_t uiKey = MakeKey(ucClass, ucGender, ucFace, ucHair, ucHairColour);
    const auto kCached = PortraitCache::ms_kCharPortraits.find(uiKey);
    if (kCached != PortraitCache::ms_kCharPortraits.end()) {
        return TextureOf(kCached->second);
    }
    std::unique_ptr<RenderToTexture> spTarget =
        Render(ucClass, ucGender, ucFace, ucHair, ucHairColour, kCharExponent);
    if (spTarget == nullptr) {
        return GetDefaultTexture();
    }
    // Taken before the move, which leaves spTarget empty.
    NiTexture* pkTexture = TextureOf(spTarget);
    PortraitCache::ms_kCharPortraits[uiKey] = std::move(spTarget);
    return pkTexture;
}

NiTexture* Portrait::GetMainCharTexture(const Char* pkOwn) {
    if (pkOwn == nullptr) {
        return GetDefaultTexture();
    }
    const std::uint32_t uiKey = MakeCharKey(*pkOwn);
    // There are two reasons to draw: the looks have a new key, or the refresh state is on and has
    // not had its redraw. With an unchanged key, the first call during the state draws and sets
    // ms_bOwnRefreshed, later calls return the kept target, and the first call after the state
    // clears the flag for the next time.
    bool bRender = uiKey != PortraitCache::ms_uiOwnKey;
    if (!bRender) {
        if (!pkOwn->HasAbStateKind(kRefreshStateKind)) {
            PortraitCache::ms_bOwnRefreshed = 0;
        } else if (PortraitCache::ms_bOwnRefreshed == 0) {
            bRender = true;
        }
    }
    if (!bRender) {
        return TextureOf(PortraitCache::ms_spOwnPortrait);
    }
    const KeyLooks kLooks = LooksOfKey(uiKey);
    std::unique_ptr<RenderToTexture> spTarget =
        Render(kLooks.m_ucClass, kLooks.m_ucGender, kLooks.m_ucFace, kLooks.m_ucHair,
               kLooks.m_ucHairColour, kOwnExponent);
    // The old portrait, its key and the flag are left as they were, so the next call with the same
    // looks and state tries again.
    if (spTarget == nullptr) {
        return GetDefaultTexture();
    }
    // Tested before ms_uiOwnKey is overwritten: equality here means the draw came from the state
    // and not from new looks.
    if (uiKey == PortraitCache::ms_uiOwnKey) {
        PortraitCache::ms_bOwnRefreshed = 1;
    }
    // Assigning destroys the previous target, so a texture pointer from an earlier call must not
    // be used after this.
    PortraitCache::ms_spOwnPortrait = std::move(spTarget);
    PortraitCache::ms_uiOwnKey = uiKey;
    return TextureOf(PortraitCache::ms_spOwnPortrait);
}

const std::uint8_t* Portrait::FindFaceRow(std::uint8_t ucClass, std::uint8_t ucGender,
                                          std::uint8_t ucFaceModel, std::uint8_t ucFaceTexture) {
    const std::uint8_t ucLine = GetBaseClassId(ucClass);
    // The scan has no fixed count: it ends at the first row number for which FindFaceInfo gives
    // null, so a row behind a gap would not be reached.
    for (std::uint32_t uiRow = 0;; uiRow++) {
        const std::uint8_t* pucRow = FindFaceInfo(uiRow);
        if (pucRow == nullptr) {
            return nullptr;
        }
        // Reset for each row so that numbers from one row cannot match in the next.
        std::uint8_t ucModel = kNoFaceNumber;
        std::uint8_t ucTexture = kNoFaceNumber;
        if (GetFaceDefaults(uiRow, ucLine, ucGender, ucModel, ucTexture) &&
            ucModel == ucFaceModel && ucTexture == ucFaceTexture) {
            return pucRow;
        }
    }
}

NiColorRGBA Portrait::GetBackgroundColor(std::uint8_t ucClass) {
    const struct {
        std::uint8_t m_ucClass;
        std::uint8_t m_aucRgb[3];
    } akColours[] = {
        {1, {255, 188, 137}},  {6, {0, 255, 248}}, {11, {0, 255, 189}},
        {16, {255, 137, 247}}, {21, {120, 0, 0}},
    };
    // The match is exact: class 6 gives (0, 1, 0.973), while class 7 gets black. Looks that come
    // through MakeCharKey already carry the first class of their line.
    for (const auto& kColour : akColours) {
        if (kColour.m_ucClass == ucClass) {
            return NiColorRGBA(kColour.m_aucRgb[0] / 255.0f, kColour.m_aucRgb[1] / 255.0f,
                               kColour.m_aucRgb[2] / 255.0f, 1.0f);
        }
    }
    return NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
}

std::unique_ptr<RenderToTexture> Portrait::Render(std::uint8_t ucClass, std::uint8_t ucGender,
                                                  std::uint8_t ucFace, std::uint8_t ucHair,
                                                  std::uint8_t ucHairColour,
                                                  std::uint32_t uiExponent) {
    std::unique_ptr<RenderToTexture> spTarget =
        RenderToTexture::Create(NiRenderer::GetRenderer(), uiExponent);
    if (spTarget == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Char> spDummy = BuildDummyChar(ucClass, ucGender, ucFace, ucHair, ucHairColour);
    NiKFMAnimator* pkActor = spDummy != nullptr ? spDummy->GetActorManager() : nullptr;
    NiNode* pkModel = pkActor != nullptr ? NiDynamicCast<NiNode>(pkActor->GetModelRoot()) : nullptr;
    if (pkModel == nullptr) {
        return spTarget;
    }
    spTarget->SetBackgroundColor(GetBackgroundColor(ucClass));

    char acCamera[16];
    // The remainder plus 1 lies in 1 to 3; a draw of 4 gives 4 % 3 + 1 = 2 and so "Haduri02".
    std::snprintf(acCamera, sizeof(acCamera), "Haduri%02u",
                  static_cast<unsigned>(msvcrt::rand()) % kCameraCount + 1);
    NiCamera* pkCamera = nullptr;
    if (KtLayout::FindFirstCamera(pkModel->FindObjectByName(acCamera), pkCamera)) {
        spTarget->SetCamera(pkCamera);
    }
    KtLayout::SwitchLights(pkModel->FindObjectByName(kLightNode), true);

    // Properties, effects and world transforms are brought up to date before the draw, which uses
    // the stored results. The camera and the lights were found below the same root, so their world
    // positions come from this Update too.
    pkModel->UpdateProperties();
    pkModel->UpdateEffects();
    pkModel->Update(0.0f);
    pkModel->SetAppCulled(false);
    spTarget->SetScene(pkModel);
    spTarget->Render();
    return spTarget;
}

std::unique_ptr<Char> Portrait::BuildDummyChar(std::uint8_t ucClass, std::uint8_t ucGender,
                                               std::uint8_t ucFace, std::uint8_t ucHair,
                                               std::uint8_t ucHairColour) {
    PlayerBriefInfo kRecord;
    kRecord.usHandle = static_cast<std::uint16_t>(msvcrt::rand());
    kRecord.ucClassId = ucClass;
    // Class 6 with gender 1 gives 24 + 128 = 152, plus the style group in the two low bits. The
    // class has five bits here against six in the look key, so 31 is the highest that survives.
    kRecord.aucAppearance[0] = static_cast<std::uint8_t>(
        ((ucClass & 0x1Fu) << 2) | ((ucGender & 0x1u) << 7) | (ClassStyleGroup(ucClass) & 0x3u));
    kRecord.aucAppearance[1] = ucHair;
    kRecord.aucAppearance[2] = ucHairColour;
    kRecord.aucAppearance[3] = ucFace;
    const EquipLook kNoEquipment;
    std::copy(kNoEquipment.m_aucBytes, kNoEquipment.m_aucBytes + EquipLook::kSize,
              kRecord.aucEquipLook);

    std::unique_ptr<Char> spDummy(new Char);
    const bool bInitialised =
        g_PKMAINCHAR != nullptr && g_PKMAINCHAR->IsTransformed()
            ? spDummy->InitFromMobInfo(g_PKMAINCHAR->m_kLook.m_usMobId, kRecord.usHandle)
            : spDummy->InitFromBriefInfo(kRecord);
    // BuildModel runs only after a successful init, and the model root below is read only after a
    // successful build.
    if (!bInitialised || !spDummy->BuildModel(true, 0)) {
        return nullptr;
    }
    NiAVObject* pkModel = spDummy->GetActorManager()->GetModelRoot();
    // Four bones a partition stays under the toon limit of 20, and the call has to precede
    // ApplyToTree for these partitions to be the ones it finds.
    PartitionSkins(pkModel, kDummyBonesPerPartition);
    NiNode* pkModelNode = NiDynamicCast<NiNode>(pkModel);
    if (RdKtToonRegister_v2* pkToon = GetToonRegister(); pkToon != nullptr && pkModelNode) {
        pkToon->ApplyToTree(pkModelNode, NiRenderer::GetRenderer(), kToonBonesPerPartition,
                            kToonBonesPerVertex);
    }
    spDummy->SetPosition(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f));
    // The idle is started before the updates below, so the frame they work out at time 0 is the
    // idle pose that Render draws.
    spDummy->ResumeIdle();
    // Its frame at time 0: the character's own update, then its animation and nodes.
    spDummy->UpdateNearMainChar(0.0f);
    spDummy->UpdateAnimationNow();
    return spDummy;
}

NiTexture* Char::GetPortraitTexture() const {
    if (IsTransformed()) {
        return Portrait::GetMobTexture(m_kLook.m_usMobId);
    }
    // Packing and unpacking turns the character's own values into those a portrait is drawn from:
    // the first class of the line, and a face id in place of the model and texture numbers.
    // GetCharTexture then packs them into the same key again.
    const KeyLooks kLooks = LooksOfKey(Portrait::MakeCharKey(*this));
    return Portrait::GetCharTexture(kLooks.m_ucClass, kLooks.m_ucGender, kLooks.m_ucFace,
                                    kLooks.m_ucHair, kLooks.m_ucHairColour);
}

void Portrait::ReleaseAll() {
    // Texture pointers handed out earlier must not be used after this. Setting the own key to
    // kNoKey makes the next GetMainCharTexture for a character draw anew, since no real key
    // matches it. The two mob containers are emptied together because the map's pointers rely on
    // the list's references.
    PortraitCache::ms_spFallback = nullptr;
    PortraitCache::ms_spDefault = nullptr;
    PortraitCache::ms_spOwnPortrait.reset();
    PortraitCache::ms_uiOwnKey = PortraitCache::kNoKey;
    PortraitCache::ms_bOwnRefreshed = 0;
    PortraitCache::ms_kCharPortraits.clear();
    PortraitCache::ms_kKeptTextures.clear();
    PortraitCache::ms_kMobPortraits.clear();
    s_uiReleases++;
}

unsigned Portrait::GetReleaseCount() {
    return s_uiReleases;
}
