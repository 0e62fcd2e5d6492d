/*
 * Builds the character-select scene, turns mouse clicks into a slot selection and carries that
 * selection through to a start, rename or delete request. Enter makes the windows, then the scene,
 * then the characters, because each character hangs on a stand that BuildScene has found. Each
 * Update handles messages first, then windows, picking, animation and sound, and stops early once
 * the framework is no longer entered. PickAvatar feeds SelectSlot, and a second click on the
 * selected slot goes on to OnStart. The selected slot lives in PlayerData, while fairy and pose
 * progress live in one file-wide state. Leave undoes Enter, restoring the toon settings before the
 * scene goes.
 */
#include "client/shell/login/CharSelectFrameWork.h"

#include <cstdio>
#include <cstring>

#include "client/characters/Char.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerData.h"
#include "client/characters/PreviewChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/Name12.h"
#include "client/services/ShaderStartup.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/CharNameInputWin.h"
#include "client/shell/login/CharSelectMenuWin.h"
#include "client/shell/login/ConnectionLostBox.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/shell/login/ScreenPointRay.h"
#include "client/shell/login/ShellScenes.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/World.h"
#include "client/world/sound/SoundManager.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/RayPicker.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/animation/NiControllerSequence.h"
// The select scene's stands carry collision volumes (the picker tests them): including the
// collision library's header registers it, so that its objects load.
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiVisibleArray.h"

namespace {

// Kept outside the framework object, so the title sound flag holds from one visit to the next.
// BuildScene resets the other four fields on each visit.
CharSelectModuleState g_kCharSelectState;

// The size of the culler's visible array for the scene.
constexpr std::uint32_t kVisibleArraySize = 1024;

// The ambient grey of the lights over the characters.
constexpr float kAmbientGrey = 0.8f;

// SceneFile
//   A scene file's path under the menu folder (the join buffer).
const char* SceneFile(const char* pcName) {
    // The callers here hand the path straight to a loader, so it is used before another path is
    // joined.
    return JoinPath(GetMenuDir(), pcName);
}

// IndexedName
//   pcPrefix followed by the index, in acOut.
void IndexedName(char (&acOut)[32], const char* pcPrefix, std::uint32_t uiIndex) {
    // snprintf cuts off a name that would not fit. The longest prefix used here is 10 characters,
    // which with a ten-digit index still fits in 32 bytes.
    std::snprintf(acOut, sizeof(acOut), "%s%u", pcPrefix, uiIndex);
}

// AvatarSlotOf
//   The slot of an object named "Avatar0" to "Avatar4"; -1 for any other name.
std::int32_t AvatarSlotOf(const NiAVObject* pkObject) {
    const char* pcName = pkObject->GetName();
    // The order of the tests keeps the reads inside the string: byte 6 is read only after six
    // characters matched, and byte 7 only after byte 6 proved to be a digit. "Avatar3" gives 3,
    // while "Avatar5" and "Avatar12" give -1.
    if (pcName == nullptr || std::strncmp(pcName, "Avatar", 6) != 0 || pcName[6] < '0' ||
        pcName[6] > '4' || pcName[7] != '\0') {
        return -1;
    }
    return pcName[6] - '0';
}

// NameHasDash
//   Whether the entry's 16-byte name holds '-' before its first zero.
bool NameHasDash(const CharListEntry& kEntry) {
    // Sixteen name bytes and a terminator, so a name that fills its whole field still ends in zero
    // for strchr.
    char acName[17];
    kEntry.GetName(acName);
    return std::strchr(acName, '-') != nullptr;
}

} // namespace

CharSelectModuleState& GetCharSelectModuleState() {
    return g_kCharSelectState;
}

CharSelectFrameWork::CharSelectFrameWork()
    : m_pkMenuWin(nullptr), m_apkPreview{}, m_iPendingDeleteSlot(-1), m_pkSavedToonCamera(nullptr),
      m_bStartPending(false), m_pkNameInputWin(nullptr) {}

CharSelectFrameWork::~CharSelectFrameWork() {
    // The box is destroyed through the window manager; letting the member's reference go would not
    // by itself make that call.
    DestroyWaitBox();
}

std::uint32_t CharSelectFrameWork::PoseSequenceId(std::uint8_t ucClassId, std::uint8_t ucGender,
                                                  std::uint32_t uiSlot, std::uint32_t uiPose) {
    std::uint32_t uiLine = 0;
    switch (GetBaseClassId(ucClassId)) {
    case 1:
        uiLine = 1;
        break;
    case 6:
        uiLine = 2;
        break;
    case 11:
        uiLine = 3;
        break;
    case 16:
        uiLine = 4;
        break;
    case 21:
        uiLine = 5;
        break;
    default:
        return 0;
    }
    // Gender 0 takes the larger part; each other value, not just 1, takes 100000.
    const std::uint32_t uiGenderPart = ucGender == 0 ? 200000 : 100000;
    return uiLine * 10000000 + uiGenderPart + uiSlot * 1000 + uiPose;
}

Char* CharSelectFrameWork::GetPreviewChar(std::uint32_t uiSlot) const {
    // The bound also covers kNoSlot: 255 is not below 5, so it gives null instead of reading past
    // the array.
    return uiSlot < kSlotCount ? m_apkPreview[uiSlot] : nullptr;
}

NiNode* CharSelectFrameWork::GetAvatarNode(std::uint32_t uiSlot) const {
    return uiSlot < kSlotCount ? static_cast<NiNode*>(m_aspAvatar[uiSlot]) : nullptr;
}

NiNode* CharSelectFrameWork::GetGlowNode(std::uint32_t uiSlot) const {
    // There is one glow fewer than there are stands, so slot 4 gives null and callers have to test
    // the result.
    return uiSlot < kGlowCount ? static_cast<NiNode*>(m_aspGlow[uiSlot]) : nullptr;
}

KtMsgBoxWin* CharSelectFrameWork::GetWaitBox() const {
    return m_spWaitBox;
}

KtGameConnection* CharSelectFrameWork::GetConnection() const {
    return m_spConnection;
}

// ---- Enter ------------------------------------------------------------------------------------

bool CharSelectFrameWork::Enter(const KtFrameWorkMessage*) {
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    m_pkMenuWin = CharSelectMenuWin::CreateMenuWin(this);
    // Only the menu window is required. The name input window may be null after Enter, which is
    // why its users test it first.
    if (m_pkMenuWin == nullptr) {
        return false;
    }
    m_pkMenuWin->SetEnable(false);
    kWindows.ShowWindow(m_pkMenuWin);
    m_pkNameInputWin = CharNameInputWin::CreateNameInputWin(this);

    // BuildScene can fail halfway with some members already set. Both clean-up calls accept null
    // members, and the toon settings need no restoring here because PlaceCharacters has not run
    // yet.
    if (!BuildScene()) {
        ReleaseScene();
        DestroyWindows();
        return false;
    }
    // Needs the stands and the camera from BuildScene, so it cannot move above it.
    PlaceCharacters();
    m_spConnection = KtNetManager::GetInstance().GetWorldConnection();

    SoundManager& kSound = SoundManager::GetInstance();
    if (kSound.HasBgmPlayer()) {
        kSound.PlayBgm(kTitleMusic);
    }
    if (!g_kCharSelectState.bTitleSoundPlayed && kSound.HasEffectPlayer()) {
        kSound.PlayEffect(kTitleSound);
    }
    // Set even when no effect player was there to play the sound, so a later visit does not play
    // it either.
    g_kCharSelectState.bTitleSoundPlayed = true;

    World& kWorld = World::GetInstance();
    kWorld.ClearObjects();
    kWorld.ClearSceneLayers();
    g_kInventory.Clear();
    g_kGroundItems.Clear();
    kWorld.SetCurrentMapName(Name12("-"));

    m_iPendingDeleteSlot = -1;
    m_bStartPending = false;
    // Update goes no further than its messages until this flag is set, so it comes after the
    // windows, scene and characters are in place.
    SetEntered(true);
    PropertyRegistry::Get().LoadFromIni(SceneFile(kPropertyFile));
    return true;
}

// Returns false as soon as a required part is absent and leaves what it has already stored for the
// caller to release. Missing stands, points, single glows or the fairy are tolerated and stay
// null.
bool CharSelectFrameWork::BuildScene() {
    m_spSceneRoot = new NiSortAdjustNode;
    m_spSceneRoot->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    m_spCharRoot = new NiNode;

    AttachCharacterLights(m_spCharRoot, kAmbientGrey);

    NiNodePtr spScene = KtLayout::LoadNifAll(SceneFile(kSceneFile), nullptr);
    if (!spScene) {
        return false;
    }
    NiCamera* pkCamera = nullptr;
    if (!KtLayout::FindFirstCamera(spScene, pkCamera)) {
        return false;
    }
    m_spCamera = pkCamera;

    char acName[32];
    for (std::uint32_t uiSlot = 0; uiSlot < kSlotCount; uiSlot++) {
        IndexedName(acName, "Avatar", uiSlot);
        if (NiNode* pkAvatar = FindSceneNode(spScene, acName)) {
            m_aspAvatar[uiSlot] = pkAvatar;
            // Moves the stand out of the loaded scene and under the character root. PickAvatar
            // tests only that root, so scenery in front of a character cannot take the click.
            m_spCharRoot->AttachChild(pkAvatar);
            pkAvatar->SetScale(1.0f);
        }
    }
    m_spSceneRoot->AttachChild(spScene);
    m_spSceneRoot->AttachChild(m_spCharRoot);
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->UpdateEffects();
    // Computes the world transforms. The fairy's start and its later targets are read with
    // GetWorldTranslate, so they depend on this update having run.
    m_spSceneRoot->Update(0.0f);

    for (std::uint32_t uiPoint = 0; uiPoint < kWanderPointCount; uiPoint++) {
        IndexedName(acName, "RandomMove", uiPoint);
        m_aspWanderPoint[uiPoint] = FindSceneNode(spScene, acName);
    }
    for (std::uint32_t uiSlot = 0; uiSlot < kSlotCount; uiSlot++) {
        IndexedName(acName, "AvataMove", uiSlot);
        m_aspApproachPoint[uiSlot] = FindSceneNode(spScene, acName);
    }

    NiNodePtr spGlowFile = KtLayout::LoadNifAll(SceneFile(kGlowFile), nullptr);
    if (!spGlowFile) {
        return false;
    }
    // The glow nodes carry the same "Avatar" names as the stands. A click that hits a glow
    // therefore still resolves to the right slot, since SelectSlot hangs glow N only under stand
    // N. Detaching waits for a second loop so that each search still sees the whole file.
    for (std::uint32_t uiSlot = 0; uiSlot < kGlowCount; uiSlot++) {
        IndexedName(acName, "Avatar", uiSlot);
        if (NiNode* pkGlow = FindSceneNode(spGlowFile, acName)) {
            m_aspGlow[uiSlot] = pkGlow;
            pkGlow->Update(0.0f);
            pkGlow->UpdateProperties();
        }
    }
    // The glows live on by their own references; the file's root goes.
    for (NiNodePtr& spGlow : m_aspGlow) {
        // A detached glow has no parent, which SelectSlot reads as "not lit": it removes a glow
        // only when its parent is the stand.
        if (spGlow && spGlow->GetParent() != nullptr) {
            spGlow->GetParent()->DetachChild(spGlow);
        }
    }
    spGlowFile = nullptr;

    NiNodePtr spFairy = KtLayout::LoadNifAll(SceneFile(kFairyFile), nullptr);
    // The fairy is decoration: without its file or the first wander point the screen still opens,
    // and UpdateFairy returns at once.
    if (spFairy && m_aspWanderPoint[0]) {
        m_spFairy = spFairy;
        m_spSceneRoot->AttachChild(m_spFairy);
        // A world position is stored as a local one. The two agree because the fairy hangs
        // directly under the scene root, which keeps its identity transform.
        m_spFairy->SetTranslate(m_aspWanderPoint[0]->GetWorldTranslate());
        m_spFairy->Update(0.0f);
    }

    g_kCharSelectState.bFairyWander = true;
    // The fairy already stands at point 0. UpdateFairy steps the index before it moves, so the
    // first flight goes to point 1.
    g_kCharSelectState.uiFairyTarget = 0;
    g_kCharSelectState.bSelectedPosePending = false;
    g_kCharSelectState.uiSelectedPoseSequence = 0;
    return true;
}

void CharSelectFrameWork::PlaceCharacters() {
    if (RdKtToonExtraData* pkToon = GetToonExtraData()) {
        // Kept for Leave to put back. The toon data is then given this scene's camera, so it must
        // be restored before that camera is released.
        m_pkSavedToonCamera = pkToon->m_pCamera;
        pkToon->m_pCamera = m_spCamera;
        pkToon->m_fLineSize = kSelectLineSize;
    }
    PlayerData& kPlayer = PlayerData::Get();
    CharManager& kManager = CharManager::GetInstance();
    bool bAnyMade = false;
    for (std::uint32_t uiSlot = 0; uiSlot < kSlotCount; uiSlot++) {
        m_apkPreview[uiSlot] = nullptr;
        CharListEntry* pkEntry = kPlayer.FindCharBySlot(static_cast<std::uint8_t>(uiSlot));
        // A character stands only on a stand the scene has.
        NiNode* pkAvatar = m_aspAvatar[uiSlot];
        // An entry whose stand is absent gets no preview, but it stays in PlayerData and can still
        // be found by slot.
        if (pkEntry == nullptr || pkAvatar == nullptr) {
            continue;
        }
        ModelPartCache::GetInstance().FlushActors();
        // The position is zero because the model becomes a child of the stand, whose own transform
        // puts it in place.
        PreviewChar* pkChar = kManager.CreatePreviewCharFromEntry(
            *pkEntry, NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, -1.0f, 0.0f), true);
        if (pkChar == nullptr) {
            continue;
        }
        bAnyMade = true;
        // A plain pointer without ownership: the character is removed through
        // CharManager::RemoveAll in Leave, after which this pointer must not be used.
        m_apkPreview[uiSlot] = pkChar;
        pkAvatar->Update(0.0f);
        if (NiNode* pkModel = pkChar->GetRootNode()) {
            pkAvatar->AttachChild(pkModel);
            pkModel->Update(0.0f);
        }
        pkAvatar->Update(0.0f);
        pkAvatar->UpdateEffects();
        pkAvatar->UpdateProperties();
        PlayPose(uiSlot, kIdlePose);
    }
    if (!bAnyMade && m_pkMenuWin != nullptr) {
        m_pkMenuWin->ShowNoCharacter();
    }
    // A selection left from an earlier visit is dropped, so the first click on a character always
    // selects and never starts it.
    kPlayer.SetSelectedSlot(kNoSlot);
    m_spRayPicker = RayPicker::InitAllHits();
}

void CharSelectFrameWork::PlayPose(std::uint32_t uiSlot, std::uint32_t uiPose) {
    Char* pkChar = GetPreviewChar(uiSlot);
    if (pkChar == nullptr) {
        return;
    }
    const std::uint32_t uiId =
        PoseSequenceId(pkChar->GetClassId(), pkChar->GetGender(), uiSlot, uiPose);
    // Id 0 means the class has no pose line, so the character keeps what it was doing.
    if (uiId != 0) {
        pkChar->PlaySequence(uiId, false, false);
    }
    // Only the selected pose is remembered, for UpdateSelectedPose to watch. SelectSlot sends the
    // previous character back to idle after this, and that call must not overwrite the id.
    if (uiPose == kSelectedPose) {
        g_kCharSelectState.uiSelectedPoseSequence = uiId;
    }
}

// ---- Selection and the buttons ----------------------------------------------------------------

void CharSelectFrameWork::OpenRenameFor(std::uint8_t ucSlot) {
    CharListEntry* pkEntry = PlayerData::Get().FindCharBySlot(ucSlot);
    if (pkEntry == nullptr || m_pkNameInputWin == nullptr) {
        return;
    }
    const std::uint32_t uiMode = pkEntry->GetRenameRequired() == 1
                                     ? CharNameInputWin::kModeForcedRename
                                     : CharNameInputWin::kModeRename;
    char acName[17];
    pkEntry->GetName(acName);
    m_pkNameInputWin->PutName(acName);
    KtWindowManager::GetInstance().ShowWindow(m_pkNameInputWin);
    m_pkNameInputWin->SetMode(uiMode, true);
    if (m_pkMenuWin != nullptr) {
        m_pkMenuWin->EnableStartDelete(false);
    }
}

// Has two paths. Choosing the current slot again goes on to rename or start; choosing another one
// moves the glow, the fairy, the poses and the menu over to it.
void CharSelectFrameWork::SelectSlot(std::uint8_t ucSlot) {
    PlayerData& kPlayer = PlayerData::Get();
    // A slot without an entry (other than none) changes nothing.
    if (ucSlot != kNoSlot && kPlayer.FindCharBySlot(ucSlot) == nullptr) {
        return;
    }
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    const std::uint8_t ucPrevious = kPlayer.GetSelectedSlot();
    // The window may still show the name or delete prompt of the former choice, so it is closed
    // before anything else changes.
    if (m_pkNameInputWin != nullptr && m_pkNameInputWin->IsShow()) {
        kWindows.HideWindow(m_pkNameInputWin);
    }

    // A pending start also comes here, whatever slot was clicked, so the selection cannot move
    // while the server's answer is awaited. OnStart then returns at once because its flag is set.
    if (ucSlot == ucPrevious || m_bStartPending) {
        if (ucPrevious == kNoSlot || m_pkNameInputWin == nullptr) {
            return;
        }
        CharListEntry* pkEntry = kPlayer.FindCharBySlot(ucSlot);
        if (pkEntry == nullptr) {
            return;
        }
        if (pkEntry->GetRenameRequired() == 1 || NameHasDash(*pkEntry)) {
            OpenRenameFor(ucSlot);
            return;
        }
        if (m_pkMenuWin != nullptr) {
            m_pkMenuWin->EnableStartDelete(true);
        }
        OnStart();
        return;
    }

    kPlayer.SetSelectedSlot(ucSlot);
    // Checks all glows instead of only the previous slot's. The parent test picks out the one that
    // is lit, and the loop's bound of 4 also fits the array of five stands.
    for (std::uint32_t uiGlow = 0; uiGlow < kGlowCount; uiGlow++) {
        NiNode* pkGlow = m_aspGlow[uiGlow];
        NiNode* pkAvatar = m_aspAvatar[uiGlow];
        if (pkGlow != nullptr && pkAvatar != nullptr && pkGlow->GetParent() == pkAvatar) {
            pkAvatar->DetachChild(pkGlow);
            pkAvatar->Update(0.0f);
            pkAvatar->UpdateProperties();
        }
    }

    // A slot whose model could not be made is still selected, but it gets no pose, glow, fairy or
    // info panel.
    if (ucSlot != kNoSlot && GetPreviewChar(ucSlot) != nullptr) {
        g_kCharSelectState.bSelectedPosePending = true;
        g_kCharSelectState.bFairyWander = false;
        // The index changes meaning along with bFairyWander: from here it is a slot into the
        // approach points, no longer a wander point.
        g_kCharSelectState.uiFairyTarget = ucSlot;
        PlayPose(ucSlot, kSelectedPose);
        if (m_pkMenuWin != nullptr) {
            m_pkMenuWin->ShowCharInfo(*kPlayer.FindCharBySlot(ucSlot));
        }
        NiNode* pkGlow = GetGlowNode(ucSlot);
        NiNode* pkAvatar = m_aspAvatar[ucSlot];
        // Slot 4 has no glow, so its character is selected with the pose and the fairy alone.
        if (pkGlow != nullptr && pkAvatar != nullptr) {
            pkAvatar->AttachChild(pkGlow);
            pkAvatar->Update(0.0f);
            pkAvatar->UpdateProperties();
        }
    }
    // Runs after the new character's pose, and only when there was an earlier selection with a
    // model.
    if (ucPrevious != kNoSlot && GetPreviewChar(ucPrevious) != nullptr) {
        PlayPose(ucPrevious, kIdlePose);
    }

    if (m_pkNameInputWin != nullptr && ucSlot != kNoSlot) {
        // Cannot be null here: the check at the top has already returned for a slot without an
        // entry.
        CharListEntry* pkEntry = kPlayer.FindCharBySlot(ucSlot);
        if (pkEntry->GetRenameRequired() == 1 || NameHasDash(*pkEntry)) {
            OpenRenameFor(ucSlot);
        } else if (m_pkMenuWin != nullptr) {
            m_pkMenuWin->EnableStartDelete(true);
        }
    }
}

void CharSelectFrameWork::OnStart() {
    PlayerData& kPlayer = PlayerData::Get();
    const std::uint8_t ucSlot = kPlayer.GetSelectedSlot();
    if (ucSlot == kNoSlot || m_bStartPending) {
        return;
    }
    CharListEntry* pkEntry = kPlayer.FindCharBySlot(ucSlot);
    if (pkEntry == nullptr) {
        return;
    }
    // Stricter than SelectSlot, which looks for the value 1. With a flag of 2 and no dash in the
    // name, a second click passes SelectSlot and is stopped here with the message box.
    if (pkEntry->GetRenameRequired() != 0) {
        KtMsgBoxWin::ShowModal(1, GetTextData2(kRenameFirstText2));
        return;
    }
    // Blocks a second request and a change of selection until kMsgStartFailed clears it. The
    // buttons switched off below come back with the same message.
    m_bStartPending = true;
    DestroyWaitBox();
    m_spWaitBox = KtMsgBoxWin::ShowModal(0, GetTextData(kWaitText));
    if (m_pkMenuWin != nullptr) {
        m_pkMenuWin->SetEnableButtons(false);
    }
    SendSelect();
}

void CharSelectFrameWork::OnCreate() {
    // No new character can be started while a deletion is waiting for its outcome.
    if (m_iPendingDeleteSlot != -1) {
        return;
    }
    if (PlayerData::Get().FindFreeSlot() == -1) {
        KtMsgBoxWin::ShowModal(1, GetTextData(LoginText::kAllSlotsUsed));
        return;
    }
    SoundManager::GetInstance().PlaySound(kCreateSound);
    SwitchTo(g_uiCharCreateFrameWorkId, nullptr);
    if (m_pkMenuWin != nullptr) {
        m_pkMenuWin->HighlightStart(false);
    }
}

// Sends nothing itself. It opens the name window in delete mode; the request leaves later, when
// kMsgDelete reaches OnFrameWorkMessage and calls SendDelete. An already open name window is left
// as it is.
void CharSelectFrameWork::OnDelete() {
    PlayerData& kPlayer = PlayerData::Get();
    const std::uint8_t ucSlot = kPlayer.GetSelectedSlot();
    if (ucSlot == kNoSlot) {
        KtMsgBoxWin::ShowModal(1, GetTextData(kNothingSelectedText));
        return;
    }
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (kPlayer.FindCharBySlot(ucSlot) == nullptr || m_pkNameInputWin == nullptr ||
        m_pkNameInputWin->IsShow()) {
        return;
    }
    kWindows.ShowWindow(m_pkNameInputWin);
    m_pkNameInputWin->SetMode(CharNameInputWin::kModeDelete, true);
    m_pkNameInputWin->PutName("");
    if (m_pkMenuWin != nullptr) {
        m_pkMenuWin->EnableStartDelete(false);
    }
}

void CharSelectFrameWork::OnBack() {
    KtNetManager& kNet = KtNetManager::GetInstance();
    // Either connection may be absent, so each is looked up and closed on its own before the
    // switch.
    if (KtGameConnection* pkLogin = kNet.GetLoginConnection()) {
        pkLogin->Close();
    }
    if (KtGameConnection* pkWorld = kNet.GetWorldConnection()) {
        pkWorld->Close();
    }
    SwitchTo(g_uiAccountFrameWorkId, nullptr);
}

// ---- Update and Render ------------------------------------------------------------------------

void CharSelectFrameWork::PickAvatar() {
    if (g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount <= 0 || !m_spCamera || !m_spRayPicker ||
        !m_spCharRoot) {
        return;
    }
    NiPoint3 kOrigin;
    NiPoint3 kDirection;
    if (!ScreenPointToRay(*m_spCamera, g_kMousePos.x, g_kMousePos.y, kOrigin, kDirection)) {
        return;
    }
    m_spRayPicker->m_spTarget = static_cast<NiNode*>(m_spCharRoot);
    if (!m_spRayPicker->PickSorted(kOrigin, kDirection)) {

        return;
    }
    const PickResult* pkHit = m_spRayPicker->GetResult(0);
    if (pkHit == nullptr) {
        return;
    }
    // The hit is usually a mesh deep inside a model, so the walk climbs until it meets a stand's
    // name. A mesh below "Avatar2" ends in SelectSlot(2); a hit with no such ancestor is ignored.
    for (NiAVObject* pkObject = pkHit->m_spObject; pkObject != nullptr;
         pkObject = pkObject->GetParent()) {
        const std::int32_t iSlot = AvatarSlotOf(pkObject);
        if (iSlot >= 0) {
            SelectSlot(static_cast<std::uint8_t>(iSlot));
            if (m_pkMenuWin != nullptr) {
                m_pkMenuWin->HighlightStart(true);
            }
            return;
        }
    }
}

void CharSelectFrameWork::UpdateFairy(float fTime) {
    if (!m_spFairy) {
        return;
    }
    CharSelectModuleState& kState = g_kCharSelectState;
    // A flight under way is always finished first, so a new selection turns the fairy only once it
    // has arrived.
    if (m_kFairyMover.IsMoving()) {
        m_spFairy->SetTranslate(m_kFairyMover.GetCurrent());
    } else if (!kState.bFairyWander) {
        NiNode* pkApproach = kState.uiFairyTarget < kSlotCount
                                 ? static_cast<NiNode*>(m_aspApproachPoint[kState.uiFairyTarget])
                                 : nullptr;
        if (pkApproach != nullptr) {
            m_kFairyMover.SetSpeed(kFairyStandSpeed);
            m_kFairyMover.StartMove(fTime, m_spFairy->GetTranslate(),
                                    pkApproach->GetWorldTranslate());
        }
    } else {
        // Wraps after the last point: from 3 the next is (3 + 1) % 4 = 0. When that point is
        // missing the index has still moved on, so the next frame tries the one after it.
        kState.uiFairyTarget = (kState.uiFairyTarget + 1) % kWanderPointCount;
        if (NiNode* pkPoint = m_aspWanderPoint[kState.uiFairyTarget]) {
            m_kFairyMover.SetTarget(pkPoint->GetWorldTranslate());
            m_kFairyMover.SetSpeed(kFairyWanderSpeed);
            m_kFairyMover.StartMove(fTime, m_spFairy->GetTranslate(), pkPoint->GetWorldTranslate());
        }
    }
    // Advances the mover after its position was read above, so the step computed here reaches the
    // fairy in the next frame.
    m_kFairyMover.Update(fTime);
}

// Moves the selected character from pose 20 to pose 30 once the first has played through.
void CharSelectFrameWork::UpdateSelectedPose() {
    CharSelectModuleState& kState = g_kCharSelectState;
    const std::uint8_t ucSlot = PlayerData::Get().GetSelectedSlot();
    if (!kState.bSelectedPosePending || ucSlot == kNoSlot) {
        return;
    }
    Char* pkChar = GetPreviewChar(ucSlot);
    if (pkChar == nullptr) {
        return;
    }
    NiControllerSequence* pkSequence = pkChar->GetSequence(kState.uiSelectedPoseSequence);
    // The sequence is over when its last scaled time reaches the end key. If it is not found the
    // pose stays pending and is looked up again next frame.
    if (pkSequence != nullptr && pkSequence->GetLastScaledTime() >= pkSequence->GetEndKeyTime()) {
        // Cleared so that the follow-up pose is started once and not again each frame.
        kState.bSelectedPosePending = false;
        PlayPose(ucSlot, kAfterSelectedPose);
    }
}

void CharSelectFrameWork::HandleLostConnection() {
    // No reply can arrive any more, so the wait box must not stay up behind the new one. The new
    // box is given kMsgQuit, which logs out and ends the program.
    DestroyWaitBox();
    ShowConnectionLostBox(this, kMsgQuit);
}

void CharSelectFrameWork::Update(float fTime) {
    if (m_spConnection) {
        // Hands the received messages to this object, so replies are dealt with before the clicks
        // of the same frame.
        m_spConnection->Dispatch(this, KtNetConnection::DISPATCH_PER_FRAME);
    }
    DispatchMessages();
    // One of the messages above may have led away from this screen; the windows and scene below
    // are used only while it is entered.
    if (!IsEntered()) {
        return;
    }

    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    kWindows.ProcessInput(true);
    kWindows.DispatchPostedMessages();
    kWindows.Update(fTime);
    PickAvatar();

    CharManager::GetInstance().Update(fTime);
    EffectManager::Update(fTime);
    World& kWorld = World::GetInstance();
    kWorld.UpdateOverlay(fTime);

    if (m_spConnection) {
        // Comes after the windows and the picking, so a request made by this frame's click can go
        // out in the same frame.
        m_spConnection->CheckSend();
    }
    if (m_spSceneRoot) {
        // Follows the character update, so the nodes are refreshed with the poses just advanced,
        // ready for Render.
        m_spSceneRoot->Update(fTime);
    }
    // A lost connection is answered once: LogoutAll closes it, which clears the flag.
    if (m_spConnection && m_spConnection->IsDisconnected()) {
        HandleLostConnection();
    }
    UpdateFairy(fTime);
    UpdateSelectedPose();
    SoundManager::GetInstance().Update(fTime, m_spCamera);
}

void CharSelectFrameWork::Render() {
    if (!m_spCamera) {
        return;
    }
    ScreenEffectManager* pkEffects = ScreenEffectManager::Get();
    if (pkEffects != nullptr) {
        pkEffects->BeginFrame();
    }
    NiVisibleArray kVisible(kVisibleArraySize);
    NiFrustumPlaneSet kCuller(&kVisible);
    NiDrawScene(m_spCamera, m_spSceneRoot, kCuller, &kVisible);
    if (NiNode* pkOverlay = World::GetInstance().GetOverlayNode()) {
        // A second pass with the same camera, so the overlay is drawn after the scene but still
        // before the screen effects are applied.
        NiDrawScene(m_spCamera, pkOverlay, kCuller, &kVisible);
    }
    if (pkEffects != nullptr) {
        pkEffects->ApplyAll();
    }
    // Windows come after ApplyAll, which keeps them on top of the scene and out of the screen
    // effects.
    KtWindowManager::GetInstance().Render(NiRenderer::GetRenderer());
}

// ---- Framework messages -----------------------------------------------------------------------

void CharSelectFrameWork::ShowFailureBox(std::uint32_t uiText) {
    DestroyWaitBox();
    if (KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, GetTextData(uiText))) {
        const KtFrameWorkMessage kBack{0, 0, kMsgStartFailed, 0, 0};
        // Answering the box sends kMsgStartFailed back here, and that message clears the pending
        // flags and switches the buttons on again.
        pkBox->SetResultMessages(this, &kBack, nullptr);
    }
}

std::uint32_t CharSelectFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t,
                                                      std::uint32_t) {
    KtNetManager& kNet = KtNetManager::GetInstance();
    switch (uiMessage) {
    case kMsgCloseAll9:
    case kMsgCloseAll10:
    case kMsgDigestMismatch:
        kNet.CloseAll();
        SwitchTo(g_uiAccountFrameWorkId, nullptr);
        break;
    case kMsgZoneUnreachable:
    case kMsgZoneLoginRefused:
        ShowFailureBox(LoginText::kServerUnreachable);
        break;
    // Shared way back to a usable menu after a failure: it drops a pending delete as well as a
    // pending start.
    case kMsgStartFailed:
        m_iPendingDeleteSlot = -1;
        m_bStartPending = false;
        if (m_pkMenuWin != nullptr) {
            m_pkMenuWin->SetEnableButtons(true);
        }
        break;
    case kMsgCharacterDataComplete:
        ModelPartCache::GetInstance().FlushActors();
        // The result is not needed: a missing actor is loaded again on demand.
        ModelPartCache::GetInstance().PreloadBaseActors();
        SoundManager::GetInstance().StopBgm();
        SwitchTo(g_uiLoadingFrameWorkId, nullptr);
        break;
    case kMsgDelete:
        if (m_pkMenuWin != nullptr) {
            m_pkMenuWin->SetEnableButtons(false);
        }
        // SendDelete reads the pending slot and sends nothing when it is -1, so the slot has to be
        // set before this message is handled.
        SendDelete();
        break;
    case kMsgDeleteCancelled:
        m_iPendingDeleteSlot = -1;
        if (m_pkMenuWin != nullptr) {
            m_pkMenuWin->SetEnableButtons(true);
        }
        break;
    case kMsgToAccount:
        SwitchTo(g_uiAccountFrameWorkId, nullptr);
        break;
    case kMsgQuit:
        kNet.LogoutAll();
        KtFrameWorkManager::GetInstance().RequestQuit(0);
        break;
    default:
        break;
    }
    return 0;
}

// ---- Leave ------------------------------------------------------------------------------------

void CharSelectFrameWork::DestroyWaitBox() {
    // May be called at any time: with no box held it does nothing, and clearing the member keeps a
    // second call from destroying the same box twice.
    if (m_spWaitBox) {
        KtWindowManager::GetInstance().DestroyWindow(m_spWaitBox);
        m_spWaitBox = nullptr;
    }
}

// Drops the references to the parts first and the root last. It works on a half-built scene too,
// which Enter relies on after a failed BuildScene. The preview pointers are only forgotten here,
// not deleted.
void CharSelectFrameWork::ReleaseScene() {
    for (NiNodePtr& spAvatar : m_aspAvatar) {
        spAvatar = nullptr;
    }
    for (Char*& pkChar : m_apkPreview) {
        pkChar = nullptr;
    }
    for (NiNodePtr& spGlow : m_aspGlow) {
        spGlow = nullptr;
    }
    for (NiNodePtr& spPoint : m_aspWanderPoint) {
        spPoint = nullptr;
    }
    for (NiNodePtr& spPoint : m_aspApproachPoint) {
        spPoint = nullptr;
    }
    m_spFairy = nullptr;
    m_spCamera = nullptr;
    m_spCharRoot = nullptr;
    m_spSceneRoot = nullptr;
}

void CharSelectFrameWork::DestroyWindows() {
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (m_pkMenuWin != nullptr) {
        kWindows.DestroyWindow(m_pkMenuWin);
        m_pkMenuWin = nullptr;
    }
    DestroyWaitBox();
    if (m_pkNameInputWin != nullptr) {
        // Called directly so that the window's own hide handling runs before it is destroyed.
        m_pkNameInputWin->OnHide();
        kWindows.DestroyWindow(m_pkNameInputWin);
        m_pkNameInputWin = nullptr;
    }
}

void CharSelectFrameWork::Leave() {
    m_spConnection = nullptr;
    // Must come before ReleaseScene: the toon data still points at this scene's camera through a
    // plain pointer, which holds no reference to it. The line width returns to a fixed default,
    // the camera to the saved one.
    if (RdKtToonExtraData* pkToon = GetToonExtraData()) {
        pkToon->m_fLineSize = kDefaultLineSize;
        pkToon->m_pCamera = m_pkSavedToonCamera;
    }
    m_pkSavedToonCamera = nullptr;
    for (NiNodePtr& spAvatar : m_aspAvatar) {
        spAvatar = nullptr;
    }
    // From here until ReleaseScene clears them, the preview pointers refer to removed characters,
    // so nothing in between may read them.
    CharManager::GetInstance().RemoveAll();
    // The picker's target refers to the character root, so it goes before the scene is released.
    m_spRayPicker.reset();
    ReleaseScene();
    DestroyWindows();
    KtFrameWork::Leave();
}
