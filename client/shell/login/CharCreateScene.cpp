// Character creation's 3D side: the background scene with its lights and camera, the card actor
// and the ten class effects, the body and face previews, the portrait camera and render target,
// the drawing, the turning of the previews and the release of all of it.

#include "client/characters/CharManager.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PreviewChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/RenderToTexture.h"
#include "client/services/ShaderStartup.h"
#include "client/services/TempFormat.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/CharCreateWin.h"
#include "client/shell/login/ShellScenes.h"
#include "client/ui/KtPortraitWin.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/effects/NodeAniTimer.h"
#include "engine-ext/RayPicker.h"
#include "engine-ext/RdKtToonExtraData.h"
// The effect files hold the animation library's controllers: including its header registers it.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiKFMAnimator.h"
// The card dummies carry collision volumes (the picker tests them): including the collision
// library's header registers it, so that their objects load.
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiVisibleArray.h"

namespace {

// The size of the culler's visible array for the scene.
constexpr std::uint32_t kVisibleArraySize = 1024;

// The effect files under the menu folder, in load order (the effect players' indexes).
constexpr const char* kEffectFiles[CharCreateFrameWork::kEffectCount] = {
    "charcreate\\Effects\\Effect_Archer_F.nif",  "charcreate\\Effects\\Effect_Archer_M.nif",
    "charcreate\\Effects\\Effect_Cleric_F.nif",  "charcreate\\Effects\\Effect_Cleric_M.nif",
    "charcreate\\Effects\\Effect_Fighter_F.nif", "charcreate\\Effects\\Effect_Fighter_M.nif",
    "charcreate\\Effects\\Effect_Mage_F.nif",    "charcreate\\Effects\\Effect_Mage_M.nif",
    "charcreate\\Effects\\Effect_Joker_M.nif",   "charcreate\\Effects\\Effect_Joker_F.nif",
};

// The face model's node that carries the portrait camera, formatted with 1.
constexpr const char* kPortraitRigFormat = "Haduri%02d";

// MenuFile
//   A file's path under the menu folder (the join buffer).
const char* MenuFile(const char* pcName) {
    // The result lives in a shared buffer, so pass it straight to a loader, as the callers here
    // do, and do not keep it across another join.
    return JoinPath(GetMenuDir(), pcName);
}

// Detach
//   Takes pkChild from its parent, when it has one.
void Detach(NiAVObject* pkChild) {
    // The parent may hold the last reference. A caller that needs the child afterwards must hold
    // its own, as m_spPortraitRig does.
    if (pkChild != nullptr && pkChild->GetParent() != nullptr) {
        pkChild->GetParent()->DetachChild(pkChild);
    }
}

} // namespace

// Maps a card to its first file in kEffectFiles, then adds the gender. Card 2 starts at 0, so its
// male effect is 1, Effect_Archer_M; card 0 starts at 4, so its female effect is 4,
// Effect_Fighter_F. An index past the last card is treated as card 0. Changing the order of
// kEffectFiles means changing this table too.
std::uint32_t CharCreateFrameWork::EffectIndex(std::uint32_t uiCardIndex, bool bMale) {
    // Load order: Archer, Cleric, Fighter, Mage (female first), then Joker male, female.
    constexpr std::uint32_t kFirstOfCard[kCardCount] = {4, 2, 0, 6, 8};
    const std::uint32_t uiFirst = kFirstOfCard[uiCardIndex < kCardCount ? uiCardIndex : 0];
    // The last pair is stored male first, the reverse of the others, so adding 1 for male would
    // pick the wrong gender here.
    if (uiFirst == 8) {
        return bMale ? 8 : 9;
    }
    return uiFirst + (bMale ? 1 : 0);
}

// ---- Construction -----------------------------------------------------------------------------

bool CharCreateFrameWork::BuildScene() {
    // Makes three roots: the scene root on top, with the loaded background, the card root and the
    // character root below it. It must run before the card actor and the previews, which use these
    // nodes and the camera. On failure the roots stay in their members until ReleaseScene clears
    // them.
    m_spSceneRoot = new NiNode;
    m_spCardRoot = new NiNode;
    m_spCharRoot = new NiNode;

    AttachCharacterLights(m_spCharRoot, kCreationAmbientGrey);

    NiNodePtr spScene = KtLayout::LoadNifAll(MenuFile(kSceneFile), nullptr);
    if (!spScene) {
        return false;
    }
    NiCamera* pkCamera = nullptr;
    if (!KtLayout::FindFirstCamera(spScene, pkCamera)) {
        return false;
    }
    m_spSceneCamera = pkCamera;

    m_spBodyNode = FindSceneNode(spScene, kBodyNode);
    m_spFaceNode = FindSceneNode(spScene, kFaceNode);
    for (NiNode* pkStand :
         {static_cast<NiNode*>(m_spBodyNode), static_cast<NiNode*>(m_spFaceNode)}) {
        if (pkStand != nullptr) {
            // Attaching moves the stand out of the loaded background and under the character root,
            // which has the character lights. A missing stand is skipped and its member stays
            // null.
            m_spCharRoot->AttachChild(pkStand);
        }
    }
    m_spSceneRoot->AttachChild(spScene);
    m_spSceneRoot->AttachChild(m_spCardRoot);
    m_spCardRoot->SetScale(kCardScale);
    m_spSceneRoot->AttachChild(m_spCharRoot);
    // Property and effect state is passed down only once the whole tree is joined, so that every
    // node inherits from its final parents. The update then computes the world transforms.
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->UpdateEffects();
    m_spSceneRoot->Update(0.0f);
    return true;
}

void CharCreateFrameWork::AttachCardActor() {
    m_spCardActor = NiKFMAnimator::Create(MenuFile(kCardFile), false, true);
    NiAVObject* pkModel = m_spCardActor ? m_spCardActor->GetModelRoot() : nullptr;
    if (pkModel == nullptr) {
        // Without the actor the screen runs without cards.
        m_spCardActor = nullptr;
        return;
    }
    m_spCardRoot->AttachChild(pkModel);
    // The model joins a scene whose properties were already gathered: its geometry takes the
    // card root's property and effect state here, or it would draw without its materials.
    pkModel->UpdateProperties();
    pkModel->UpdateEffects();
    pkModel->Update(0.0f);
    // The model starts hidden, so attaching the actor shows no cards until this flag is cleared.
    pkModel->SetAppCulled(true);
}

// Succeeds even when the card file is missing, so a missing actor does not stop the screen from
// opening. The pending flag leaves the card reset to a later frame.
bool CharCreateFrameWork::LoadCardActor() {
    AttachCardActor();
    m_bCardResetPending = true;
    return true;
}

// Fills the players in the order of kEffectFiles, which EffectIndex relies on. It stops at the
// first file that fails; players already made stay in the array until ReleaseScene resets them.
bool CharCreateFrameWork::LoadEffects() {
    for (std::uint32_t ui = 0; ui < kEffectCount; ui++) {
        NiNodePtr spFile;
        if (!KtLayout::LoadNif(MenuFile(kEffectFiles[ui]), spFile, nullptr)) {
            return false;
        }
        // The player gets a clone of the loaded tree, and the scale is set on that clone. The cast
        // gives null when the root is not a node.
        NiNodePtr spClone = NiDynamicCast<NiNode>(spFile->Clone());
        if (!spClone) {
            return false;
        }
        spClone->SetScale(kCardScale);
        m_aspEffect[ui] = std::make_unique<NodeAniTimer>(spClone);
    }
    return true;
}

bool CharCreateFrameWork::CreatePreviews() {
    if (RdKtToonExtraData* pkToon = GetToonExtraData()) {
        // The old camera must be saved before it is overwritten. The flag tells ReleaseScene that
        // there is something to restore, since the saved pointer may itself be null. The line
        // width is not saved: ReleaseScene sets kDefaultLineSize. BuildScene must have run, as the
        // scene camera is used here.
        m_pkSavedToonCamera = pkToon->m_pCamera;
        m_bToonSaved = true;
        pkToon->m_pCamera = m_spSceneCamera;
        pkToon->m_fLineSize = kCreateLineSize;
    }
    for (NiNode* pkStand :
         {static_cast<NiNode*>(m_spBodyNode), static_cast<NiNode*>(m_spFaceNode)}) {
        if (pkStand != nullptr) {
            pkStand->SetScale(kAvatarScale);
        }
    }
    // Both previews are built from the same fresh appearance, so choices from an earlier visit do
    // not carry over.
    m_kAppearance = CharAppearance::MakeCreationStart();
    ModelPartCache::GetInstance().FlushActors();
    CharManager& kManager = CharManager::GetInstance();
    const NiPoint3 kOrigin(0.0f, 0.0f, 0.0f);
    const NiPoint3 kFacing(0.0f, -1.0f, 0.0f);
    m_pkBodyPreview = kManager.CreatePreviewChar(m_kAppearance, kOrigin, kFacing, 2);
    if (m_pkBodyPreview == nullptr) {
        return false;
    }
    m_pkFacePreview = kManager.CreatePreviewChar(m_kAppearance, kOrigin, kFacing, 2);
    if (m_pkFacePreview == nullptr) {
        return false;
    }
    m_pkBodyModel = m_pkBodyPreview->GetRootNode();
    m_pkFaceModel = m_pkFacePreview->GetRootNode();
    // Only the face model goes on its stand here; the body model is not attached in this method.
    if (m_spFaceNode && m_pkFaceModel != nullptr) {
        m_spFaceNode->AttachChild(m_pkFaceModel);
    }
    kManager.Update(0.0f);
    for (NiNode* pkStand :
         {static_cast<NiNode*>(m_spBodyNode), static_cast<NiNode*>(m_spFaceNode)}) {
        if (pkStand != nullptr) {
            pkStand->Update(0.0f);
        }
    }
    return true;
}

// ---- Previews and the portrait camera ----------------------------------------------------------

void CharCreateFrameWork::RebuildPreviews() {
    // The parent is compared first because the body model may not be on the stand at all.
    if (m_pkBodyModel != nullptr && m_spBodyNode && m_pkBodyModel->GetParent() == m_spBodyNode) {
        m_spBodyNode->DetachChild(m_pkBodyModel);
    }
    if (m_pkBodyPreview != nullptr && m_pkBodyPreview->ApplyAppearance(m_kAppearance, 2)) {
        m_pkBodyModel = m_pkBodyPreview->GetRootNode();
    }
    if (m_pkFacePreview != nullptr && m_pkFacePreview->ApplyAppearance(m_kAppearance, 2)) {
        NiNode* pkModel = m_pkFacePreview->GetRootNode();
        if (pkModel != m_pkFaceModel) {
            Detach(m_pkFaceModel);
            m_pkFaceModel = pkModel;
        }
        // A root that was kept still has its parent and is not attached twice. The stand's update
        // gives a newly attached face its world transform before SetupPortraitCamera reads it.
        if (m_spFaceNode && m_pkFaceModel != nullptr && m_pkFaceModel->GetParent() == nullptr) {
            m_spFaceNode->AttachChild(m_pkFaceModel);
            m_spFaceNode->Update(0.0f);
        }
        SetupPortraitCamera();
    }
}

// Finds the node "Haduri01" in the face model, clones it with its camera and hangs the clone under
// the scene root. The clone therefore stays still while the face stand turns. Each early return
// comes before the old rig is detached, so a face model without a usable camera keeps the previous
// portrait view.
void CharCreateFrameWork::SetupPortraitCamera() {
    NiNode* pkRig = FindSceneNode(m_pkFaceModel, TempFormat(kPortraitRigFormat, 1));
    NiCamera* pkModelCamera = nullptr;
    if (pkRig == nullptr || !KtLayout::FindFirstCamera(pkRig, pkModelCamera)) {
        return;
    }
    // Brings the world transform up to date before it is copied below; an old one would put the
    // camera in the wrong place.
    pkRig->Update(0.0f);
    const NiMatrix3 kRotate = pkRig->GetWorldRotate();
    const NiPoint3 kTranslate = pkRig->GetWorldTranslate();

    NiNodePtr spClone = NiDynamicCast<NiNode>(pkRig->Clone());
    NiCamera* pkCamera = nullptr;
    if (!spClone || !KtLayout::FindFirstCamera(spClone, pkCamera)) {
        return;
    }
    // Without a portrait window, or with one of no size, the ratio stays 1 to 1, which also avoids
    // a division by zero.
    float fWidth = 1.0f;
    float fHeight = 1.0f;
    if (KtPortraitWin* pkPortrait =
            m_pkInfoWin != nullptr ? m_pkInfoWin->GetPortraitWin() : nullptr) {
        if (pkPortrait->GetWidth() > 0 && pkPortrait->GetHeight() > 0) {
            fWidth = static_cast<float>(pkPortrait->GetWidth());
            fHeight = static_cast<float>(pkPortrait->GetHeight());
        }
    }
    NiFrustum kFrustum = pkCamera->GetViewFrustum();
    // Keeps the camera's vertical extent, centres it and fits the width to the window so the face
    // is not stretched. With a window of 100 x 50 and an extent of 2, top and bottom become 1 and
    // -1, right and left 2 and -2.
    const float fExtent = kFrustum.m_fTop - kFrustum.m_fBottom;
    kFrustum.m_fLeft = -(fWidth / fHeight) * fExtent / 2.0f;
    kFrustum.m_fRight = (fWidth / fHeight) * fExtent / 2.0f;
    kFrustum.m_fTop = fExtent / 2.0f;
    kFrustum.m_fBottom = -fExtent / 2.0f;
    pkCamera->SetViewFrustum(kFrustum);

    Detach(m_spPortraitRig);
    m_spPortraitRig = spClone;
    m_spPortraitCamera = pkCamera;
    if (m_spRenderTarget) {
        m_spRenderTarget->SetCamera(pkCamera);
    }
    // The rig's world placement becomes the clone's local one. This matches because the scene root
    // above it is never moved, rotated or scaled here.
    spClone->SetRotate(kRotate);
    spClone->SetTranslate(kTranslate);
    if (m_spSceneRoot) {
        m_spSceneRoot->AttachChild(spClone);
    }
    spClone->Update(0.0f);
}

// ---- Per frame --------------------------------------------------------------------------------

void CharCreateFrameWork::TurnPreviews(float fFrameTime) {
    if (m_pkBodyPreview == nullptr || m_pkBodyModel == nullptr || !m_spBodyNode) {
        return;
    }
    NiMatrix3 kStep;
    kStep.MakeZRotation((m_bTurnLeft ? kTurnSpeed : -kTurnSpeed) * fFrameTime);
    const NiMatrix3 kRotate = m_spBodyNode->GetRotate() * kStep;
    m_spBodyNode->SetRotate(kRotate);
    if (m_spFaceNode) {
        // The face stand takes the body's full rotation instead of its own step, so the two cannot
        // drift apart.
        m_spFaceNode->SetRotate(kRotate);
    }
}

void CharCreateFrameWork::RenderPortrait() {
    if (!m_spRenderTarget) {
        return;
    }
    m_spRenderTarget->Render();
    if (KtPortraitWin* pkPortrait =
            m_pkInfoWin != nullptr ? m_pkInfoWin->GetPortraitWin() : nullptr) {
        // The texture is handed over only when it differs from the one shown, so most frames just
        // redraw the target.
        if (pkPortrait->GetCurrentTexture() != m_spRenderTarget->GetTexture()) {
            pkPortrait->SetPortraitTexture(m_spRenderTarget->GetTexture());
        }
    }
}

void CharCreateFrameWork::Render() {
    if (m_spSceneCamera && m_spSceneRoot) {
        NiVisibleArray kVisible(kVisibleArraySize);
        NiFrustumPlaneSet kCuller(&kVisible);
        NiDrawScene(m_spSceneCamera, m_spSceneRoot, kCuller, &kVisible);
    }
    // Drawn after the scene so that the windows lie on top of it.
    KtWindowManager::GetInstance().Render(NiRenderer::GetRenderer());
}

// ---- Release ----------------------------------------------------------------------------------

void CharCreateFrameWork::ReleaseScene() {
    // Puts back the toon settings only if CreatePreviews changed them. Clearing the flag means a
    // second call leaves them alone.
    if (m_bToonSaved) {
        if (RdKtToonExtraData* pkToon = GetToonExtraData()) {
            pkToon->m_fLineSize = kDefaultLineSize;
            pkToon->m_pCamera = m_pkSavedToonCamera;
        }
        m_bToonSaved = false;
    }
    m_pkSavedToonCamera = nullptr;
    m_spFaceNode = nullptr;
    m_spBodyNode = nullptr;
    // These are plain pointers to objects the character manager creates, so they are cleared
    // before RemoveAll destroys the previews. RemoveAll empties the whole manager, not just these
    // two.
    m_pkBodyPreview = nullptr;
    m_pkFacePreview = nullptr;
    m_pkBodyModel = nullptr;
    m_pkFaceModel = nullptr;
    CharManager::GetInstance().RemoveAll();
    m_spSceneCamera = nullptr;
    m_spCharRoot = nullptr;
    for (std::unique_ptr<NodeAniTimer>& spEffect : m_aspEffect) {
        spEffect.reset();
    }
    m_spCardRoot = nullptr;
    m_spCardActor = nullptr;
    m_spSceneRoot = nullptr;
    m_spPortraitCamera = nullptr;
    m_spPortraitRig = nullptr;
}
