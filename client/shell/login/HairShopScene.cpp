// The hair shop's scene, its preview character and its blob shadow.

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerData.h"
#include "client/characters/PreviewChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/ShaderStartup.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/ShellScenes.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"

namespace {

// The shadow root's alpha: blending ZERO onto SRCCOLOR, alpha test GREATER against 8.
constexpr std::uint8_t kShadowAlphaTestRef = 8;
constexpr float kShadowFogDepth = 1.0f;
// The blob shadow's offset (it lifts the ray's start above the ground) and kind.
const NiPoint3 kShadowVector(0.0f, 0.0f, 50.0f);
constexpr std::int32_t kShadowKind = 5;
// The preview stands at the origin facing -y.
const NiPoint3 kPreviewPosition(0.0f, 0.0f, 0.0f);
const NiPoint3 kPreviewDirection(0.0f, -1.0f, 0.0f);

// MakeShadowRoot
//   The node the shadows hang under, with the properties that darken what lies below them.
NiNodePtr MakeShadowRoot() {
    NiNodePtr spRoot = new NiNode;
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    // Source times zero plus ground times source colour multiplies the ground by the shadow
    // texture: white leaves it unchanged, and a grey of 0.5 halves it.
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ZERO);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_SRCCOLOR);
    spAlpha->SetAlphaTesting(true);
    spAlpha->SetTestMode(NiAlphaProperty::TEST_GREATER);
    // With GREATER, a pixel of alpha 8 is dropped and one of 9 is drawn.
    spAlpha->SetTestRef(kShadowAlphaTestRef);
    spRoot->AttachPropertyRef(spAlpha);
    NiRefPtr<NiVertexColorProperty> spVertexColor = new NiVertexColorProperty;
    spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    spRoot->AttachPropertyRef(spVertexColor);
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    // Fog mixed into the shadow's colour would change the factor the ground is multiplied by.
    spFog->SetFog(false);
    spFog->SetDepth(kShadowFogDepth);
    spFog->SetFogColor(NiColor(0.0f, 0.0f, 0.0f));
    spRoot->AttachPropertyRef(spFog);
    return spRoot;
}

} // namespace

// Builds the tree the later steps rely on: CreatePreview uses its camera and avatar nodes,
// CreateShadow its receivers and roots. On false, the roots made so far stay in their members
// until ReleaseScene drops them.
bool CHairShopFrameWork::BuildScene() {
    m_spSceneRoot = new NiNode;
    m_spShadowRoot = MakeShadowRoot();
    m_spCharRoot = new NiNode;
    AttachCharacterLights(m_spCharRoot, kCreationAmbientGrey);

    NiNodePtr spScene = KtLayout::LoadNifAll(JoinPath(GetMenuDir(), kSceneFile), nullptr);
    if (!spScene) {
        return false;
    }
    NiCamera* pkCamera = nullptr;
    if (!KtLayout::FindFirstCamera(spScene, pkCamera)) {
        return false;
    }
    m_spCamera = pkCamera;
    // Both avatar nodes are optional, unlike the camera: the scene is built without them, and
    // later uses test for null.
    m_spAvatar = FindSceneNode(spScene, kAvatarNode);
    m_spAvatarFace = FindSceneNode(spScene, kAvatarFaceNode);
    for (NiNode* pkNode :
         {static_cast<NiNode*>(m_spAvatar), static_cast<NiNode*>(m_spAvatarFace)}) {
        if (pkNode != nullptr) {
            m_spCharRoot->AttachChild(pkNode);
        }
    }
    m_spSceneRoot->AttachChild(spScene);
    m_spSceneRoot->AttachChild(m_spCharRoot);

    m_kShadowCasters.clear();
    // Without an avatar node the caster list stays empty, and UpdateShadows then hides the shadow.
    if (m_spAvatar) {
        m_kShadowCasters.push_back(m_spAvatar);
    }
    m_kShadowReceivers.clear();
    if (NiAVObject* pkGround = spScene->FindObjectByName(kReceiverNode)) {
        m_kShadowReceivers.push_back(pkGround);
    }
    m_spCharRoot->AttachChild(m_spShadowRoot);
    // Gamebryo hands properties and effects down the tree only on these calls, so they come after
    // the last attachment; Update then computes the world transforms.
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->UpdateEffects();
    m_spSceneRoot->Update(0.0f);
    return true;
}

bool CHairShopFrameWork::CreatePreview() {
    if (RdKtToonExtraData* pkToon = GetToonExtraData()) {
        // The toon data outlives the shop, so its camera is kept for ReleaseScene. The separate
        // flag is needed because the saved camera may itself be null.
        m_pkSavedToonCamera = pkToon->m_pCamera;
        m_bToonTaken = true;
        pkToon->m_pCamera = m_spCamera;
        pkToon->m_fLineSize = kShopLineSize;
    }
    for (NiNode* pkNode :
         {static_cast<NiNode*>(m_spAvatar), static_cast<NiNode*>(m_spAvatarFace)}) {
        if (pkNode != nullptr) {
            pkNode->SetScale(kAvatarScale);
        }
    }
    m_kAppearance = CharAppearance::FromBytes(PlayerData::Get().GetLook());
    // These four values are the baseline that GetPriceTier measures a change against and
    // GetEntryAppearance restores.
    m_ucEntryHair = m_kAppearance.GetHairId();
    m_ucEntryColor = m_kAppearance.GetHairColor();
    m_ucEntryFace = m_kAppearance.GetFace();
    m_ucEntryGender = m_kAppearance.GetGender();

    ModelPartCache::GetInstance().FlushActors();
    m_pkPreview = CharManager::GetInstance().CreatePreviewChar(m_kAppearance, kPreviewPosition,
                                                               kPreviewDirection, kPreviewKind);
    if (m_pkPreview == nullptr) {
        return false;
    }
    DressPreview();
    m_pkPreview->UpdateNearMainChar(0.0f);
    m_spPreviewRoot = m_pkPreview->GetRootNode();
    if (m_spAvatar) {
        // Hanging under the avatar node, the preview takes on its position and its kAvatarScale;
        // the zero-time Update carries both down to the new child.
        m_spAvatar->AttachChild(m_spPreviewRoot);
        m_spAvatar->Update(0.0f);
    }
    m_pkPreview->PlaySequence(kIdleSequence, false, false);
    CharManager::GetInstance().Update(0.0f);
    return true;
}

void CHairShopFrameWork::DressPreview() {
    if (m_pkPreview == nullptr) {
        return;
    }
    if (g_PKMAINCHAR != nullptr) {
        // The preview wears the main character's equipment. The copy must come before the SetId
        // below, or it would bring the hidden part back, and the refresh must follow both.
        m_pkPreview->m_kLook.SetEquipLook(&g_PKMAINCHAR->m_kLook.m_kEquipLook);
    }
    m_pkPreview->m_kLook.m_kEquipLook.SetId(kHiddenLookPart, EquipLook::kNoItem);
    m_pkPreview->RefreshEquipment2();
}

bool CHairShopFrameWork::RebuildPreview() {
    // Used when several parts may change at once. The whole appearance is applied anew, so the
    // equipment is put on again and the idle sequence restarted afterwards.
    if (m_pkPreview == nullptr || !m_pkPreview->ApplyAppearance(m_kAppearance, kPreviewKind)) {
        return false;
    }
    DressPreview();
    m_pkPreview->UpdateNearMainChar(0.0f);
    m_pkPreview->PlaySequence(kIdleSequence, false, false);
    CharManager::GetInstance().Update(0.0f);
    return true;
}

void CHairShopFrameWork::CreateShadow() {
    // Starts from an empty list, so a repeated call does not pile up shadows; m_uiShadowCount
    // matches the single one added.
    m_kShadows.RemoveAll();
    NiRefPtr<ShadowDecal> spShadow = new ShadowDecal(kShadowVector, kShadowKind);
    m_kShadows.AddTail(spShadow);
    m_uiShadowCount = 1;
    if (NiNode* pkModel = spShadow->GetModel()) {
        m_spShadowRoot->AttachChild(pkModel);
    }
    m_spShadowNode = new NiNode;
    m_spShadowNode->SetName(kShadowNode);
    for (NiAVObject* pkReceiver : m_kShadowReceivers) {
        // A parent holds its children by reference count. This extra reference keeps the receiver
        // alive between leaving its old parent and joining the shadow node.
        NiRefPtr<NiAVObject> spKeep = pkReceiver;
        if (NiNode* pkParent = pkReceiver->GetParent()) {
            pkParent->DetachChild(pkReceiver);
        }
        m_spShadowNode->AttachChild(pkReceiver);
    }
    m_spCharRoot->AttachChild(m_spShadowNode);
    m_spSceneRoot->Update(0.0f);
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->UpdateEffects();
    // Receivers are set last, when the shadow node is in the tree and its world transforms are up
    // to date.
    for (ShadowDecalList::Position kPos = m_kShadows.GetHeadPos(); kPos != nullptr;) {
        m_kShadows.GetNext(kPos)->SetReceiver(m_spShadowNode);
    }
}

void CHairShopFrameWork::UpdateShadows() {
    // The shadows are projected with toon rendering off.
    RdKtToonExtraData* pkToon = GetToonExtraData();
    // The earlier state is remembered and put back at the end, so toon rendering that was already
    // off stays off.
    const bool bToonOn = pkToon != nullptr && pkToon->m_bOn;
    if (pkToon != nullptr) {
        pkToon->m_bOn = false;
    }
    std::uint32_t i = 0;
    for (ShadowDecalList::Position kPos = m_kShadows.GetHeadPos(); kPos != nullptr; i++) {
        ShadowDecal* pkShadow = m_kShadows.GetNext(kPos);
        // A shadow without a caster of the same index is hidden: with one shadow and no avatar
        // node, 0 < 1 holds but 0 < 0 fails.
        if (i < m_uiShadowCount && i < m_kShadowCasters.size()) {
            pkShadow->Project(m_kShadowCasters[i]->GetWorldTranslate());
            pkShadow->SetShown(true);
        } else {
            pkShadow->SetShown(false);
        }
    }
    if (pkToon != nullptr) {
        pkToon->m_bOn = bToonOn;
    }
}

ShadowDecal* CHairShopFrameWork::GetShadow(std::uint32_t uiIndex) const {
    std::uint32_t i = 0;
    for (ShadowDecalList::Position kPos = m_kShadows.GetHeadPos(); kPos != nullptr; i++) {
        // GetNext returns the element at kPos and moves kPos on, so the loop needs no step of its
        // own for the position.
        ShadowDecal* pkShadow = m_kShadows.GetNext(kPos);
        if (i == uiIndex) {
            return pkShadow;
        }
    }
    return nullptr;
}

void CHairShopFrameWork::ReleaseScene() {
    // Done first, while the saved camera is still known and the shop's camera is still held, so
    // the toon data is not left pointing at a released one. The line size returns to the default,
    // not to a saved value.
    if (m_bToonTaken) {
        if (RdKtToonExtraData* pkToon = GetToonExtraData()) {
            pkToon->m_fLineSize = kDefaultLineSize;
            pkToon->m_pCamera = m_pkSavedToonCamera;
        }
        m_bToonTaken = false;
    }
    m_pkSavedToonCamera = nullptr;
    m_spAvatar = nullptr;
    m_spAvatarFace = nullptr;
    // Cleared before RemoveAll empties the character manager. With it null, the part setters and
    // RebuildPreview return early instead of touching a removed character.
    m_pkPreview = nullptr;
    m_spPreviewRoot = nullptr;
    CharManager::GetInstance().RemoveAll();
    m_spCamera = nullptr;
    m_spCharRoot = nullptr;
    m_spSceneRoot = nullptr;
    m_spFurtherScene = nullptr;
    m_spShadowRoot = nullptr;
    m_spShadowNode = nullptr;
}
