/*
 * Turns the result value of a hit into digits or a word floating over the character. Init creates
 * the screen camera and its root and loads the glyphs and controllers that serve as templates.
 * Show decodes the value's bits and has ShowNumber or ShowWord clone templates into a NumberGroup,
 * which AddGroup hangs under the root and starts. Update removes ended groups, places the others
 * from the world camera and moves the critical flash; Render then draws the root. All of this
 * shares the single state returned by State(), which Clear empties.
 */
#include "client/world/effects/DamageNumbers.h"

#include <cstdio>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/services/ClientDirectories.h"
#include "client/services/KtLayout.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/effects/NodeAniTimer.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "platform/system/DebugOutput.h"

namespace {

// The one instance's state.
struct DamageNumberState {
    // Each group is owned here, while its node is also held by the screen root. Removing a group
    // therefore takes two steps: detach the node, then erase the entry.
    std::list<std::unique_ptr<NumberGroup>> m_kGroups;
    // Templates that are cloned for each number and not shown themselves. An entry without an
    // element has not been loaded.
    DigitGlyph m_aakDigits[DamageNumbers::kSetCount][DamageNumbers::kDigitCount];
    DigitGlyph m_akWords[DamageNumbers::kWordCount];
    KtUiCameraPtr m_spScreenCamera;
    NiNodePtr m_spScreenRoot;
    // The controllers are templates as well: they stay inactive and each glyph gets its own
    // clones.
    NiRefPtr<NiTransformController> m_spNormalMove;
    NiRefPtr<NiAlphaController> m_spNormalFade;
    float m_fNormalLife = 0.0f;
    NiRefPtr<NiTransformController> m_spCriticalMove;
    NiRefPtr<NiTransformController> m_spCriticalNoise;
    NiRefPtr<NiTransformController> m_spCriticalSize;
    NiRefPtr<NiAlphaController> m_spCriticalFade;
    float m_fCriticalLife = 0.0f;
    std::unique_ptr<NodeAniTimer> m_spFlash;
    std::uint8_t m_ucFlashActive = 0;
    // Means something only while the flash is active; the handle is left in place when the flash
    // runs out.
    std::uint16_t m_usFlashOwner = 0;
    NiVisibleArray m_kVisible{DamageNumbers::kVisibleEntries, DamageNumbers::kVisibleEntries};
};

DamageNumberState& State() {
    // Built on first use, so no caller depends on the initialisation order of globals.
    static DamageNumberState s_kState;
    return s_kState;
}

const DigitGlyph& NoGlyph() {
    static const DigitGlyph s_kNone;
    return s_kNone;
}

float Now() {
    // Groups are stamped with this clock, so the time passed to DamageNumbers::Update must run on
    // the same one or their lives are measured wrongly.
    return GetFrameClock().m_fCurrent;
}

// FindController
//   The first controller of the object's chain of the class T; null for none.
template <typename T>
T* FindController(NiObjectNET* pkObject) {
    // A null object gives null, so the result of a failed node search can be passed straight in
    // and tested once at the end. The cast also accepts classes derived from T.
    for (NiTimeController* pkWalk = pkObject != nullptr ? pkObject->GetControllers() : nullptr;
         pkWalk != nullptr; pkWalk = pkWalk->GetNext()) {
        if (T* pkFound = NiDynamicCast<T>(pkWalk)) {
            return pkFound;
        }
    }
    return nullptr;
}

// MaterialOf
//   The material property of an object, or null.
NiMaterialProperty* MaterialOf(NiAVObject* pkObject) {
    return pkObject != nullptr
               ? NiDynamicCast<NiMaterialProperty>(pkObject->GetProperty(NiProperty::MATERIAL))
               : nullptr;
}

// TakeController
//   A controller kept for cloning runs from its own start and waits inactive until started.
void TakeController(NiTimeController* pkController) {
    pkController->SetAnimType(NiTimeController::APP_INIT);
    pkController->SetActive(false);
}

// CloneControllerOnto
//   A clone of the one controller (without the rest of its chain) driving pkTarget.
void CloneControllerOnto(NiTimeController* pkController, NiObjectNET* pkTarget) {
    if (pkController == nullptr || pkTarget == nullptr) {
        return;
    }
    NiRefPtr<NiTimeController> spClone = NiDynamicCast<NiTimeController>(pkController->Clone());
    if (!spClone) {
        return;
    }
    // The link is cleared before SetTarget, because SetTarget puts the clone into the target's own
    // chain. Clearing it afterwards could cut off a controller already there, as when a critical
    // glyph's shake node receives two.
    spClone->SetNext(nullptr);
    spClone->SetTarget(pkTarget);
}

// CloneElement
//   A clone of a glyph's screen element with its own properties.
NiRefPtr<NiScreenElements> CloneElement(const DigitGlyph& kGlyph) {
    return NiDynamicCast<NiScreenElements>(kGlyph.m_spElement->Clone());
}

// LoadGlyph
//   The glyph of the named node of the numbers scene: the first geometry under it as one
//   screen element with the geometry's alpha, texturing, material and vertex-colour properties
//   cloned. False, the glyph untouched, without the node, a geometry or a quad mesh.
bool LoadGlyph(NiNode* pkScene, const char* pcNode, DigitGlyph& kGlyph) {
    NiGeometry* pkGeometry = nullptr;
    if (!KtLayout::FindFirstGeometry(pkScene->FindObjectByName(pcNode), pkGeometry)) {
        return false;
    }
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    NiRefPtr<NiScreenElementsData> spData = KtLayout::MeshToScreenElements(
        NiDynamicCast<NiTriShapeData>(pkGeometry->GetModelData()), iX, iY, iW, iH, 0.0f, 0.0f);
    if (!spData) {
        return false;
    }
    NiScreenElementsPtr spElement = new NiScreenElements(spData);
    // A property type the geometry lacks is skipped. Copies are attached so that changes to the
    // glyph do not reach the loaded scene.
    for (int iType : {NiProperty::ALPHA, NiProperty::TEXTURING, NiProperty::MATERIAL,
                      NiProperty::VERTEX_COLOR}) {
        NiProperty* pkProperty = pkGeometry->GetProperty(iType);
        NiRefPtr<NiProperty> spCopy =
            pkProperty != nullptr ? NiDynamicCast<NiProperty>(pkProperty->Clone()) : nullptr;
        if (spCopy) {
            spElement->AttachPropertyRef(spCopy);
        }
    }
    spElement->UpdateEffects();
    spElement->UpdateProperties();
    spElement->Update(0.0f);
    // The sizes are kept unsigned, so a negative one becomes 0; a plain cast would turn -3 into
    // 4294967293 and ruin the spacing.
    kGlyph.m_uiWidth = iW > 0 ? static_cast<std::uint32_t>(iW) : 0;
    kGlyph.m_uiHeight = iH > 0 ? static_cast<std::uint32_t>(iH) : 0;
    kGlyph.m_spElement = spElement;
    return true;
}

// LoadScene
//   A scene file of one node.
NiNodePtr LoadScene(const std::string& kPath) {
    NiNodePtr spScene;
    if (!KtLayout::LoadNif(kPath.c_str(), spScene, nullptr)) {
        return nullptr;
    }
    return spScene;
}

// InRange
//   Whether the point lies within 3100 units of the camera.
bool InRange(const NiCamera* pkCamera, const NiPoint3& kPoint) {
    return pkCamera != nullptr &&
           (kPoint - pkCamera->GetWorldLocation()).Length() <= NumberGroup::kRange;
}

// FindShowable
//   The character of the handle when it stands within range of the main camera, else null.
Char* FindShowable(std::uint16_t usHandle) {
    // The test uses the character's position, while NumberGroup::Update tests the raised name tag
    // point. Near the limit a number can therefore be created here and ended by its first update.
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr ||
        !InRange(World::GetInstance().GetMainCamera(), pkChar->GetPosition())) {
        return nullptr;
    }
    return pkChar;
}

// AddGroup
//   Appends the group, hangs its node under the screen root (in the first free slot), updates
//   it and starts it now.
void AddGroup(std::unique_ptr<NumberGroup> spGroup) {
    DamageNumberState& kState = State();
    const float fNow = Now();
    // Taken before the group is moved into the list. The node remains valid afterwards because the
    // group still owns it from there.
    NiNode* pkNode = spGroup->GetNode();
    if (kState.m_spScreenRoot) {
        // Into the slot an ended group left, so that a long fight does not grow the root's
        // child array (and every later update's walk over it) with each number shown.
        kState.m_spScreenRoot->AttachChild(pkNode, true);
    }
    // The glyphs take the screen root's depth, blend and material states from here on.
    pkNode->UpdateProperties();
    pkNode->UpdateEffects();
    pkNode->Update(fNow);
    spGroup->Start(fNow);
    kState.m_kGroups.push_back(std::move(spGroup));
}

} // namespace

// NumberGroup ------------------------------------------------------------------------------

NumberGroup::NumberGroup()
    : m_usOwner(kNoOwner), m_fStartTime(0.0f), m_fLastUpdate(0.0f), m_fLife(1.0f), m_ucAlive(1),
      m_spNode(new NiNode), m_uiXAdvance(0), m_uiHeight(0) {}

NumberGroup::~NumberGroup() = default;

void NumberGroup::AddGlyph(NiAVObject* pkNode, std::uint32_t uiAdvance, std::uint32_t uiHeight) {
    if (pkNode == nullptr) {
        return;
    }
    // The sum of the earlier advances is the pen position. Three digits 20 wide stand at 0, 20 and
    // 40 and leave an advance of 60, which Update later uses to centre the group.
    pkNode->SetTranslate(static_cast<float>(m_uiXAdvance), 0.0f, 0.0f);
    if (uiHeight > m_uiHeight) {
        m_uiHeight += uiHeight;
    }
    m_uiXAdvance += uiAdvance;
    // Culled here also means not started: NumberGroup::Update uncovers such a child and starts its
    // animations in the same step.
    pkNode->SetAppCulled(true);
    m_spNode->AttachChild(pkNode);
    pkNode->Update(0.0f);
}

void NumberGroup::AddSign(NiAVObject* pkNode, std::uint32_t uiAdvance, std::uint32_t uiHeight) {
    if (pkNode == nullptr) {
        return;
    }
    AddGlyph(pkNode, uiAdvance, uiHeight);
    // Undoes the culling set by AddGlyph. The word is visible at once, and Update, which starts
    // only culled children, leaves its controllers alone.
    pkNode->SetAppCulled(false);
    if (NiAlphaController* pkFade = FindController<NiAlphaController>(MaterialOf(pkNode))) {
        pkFade->SetFrequency(1.0f);
    }
}

void NumberGroup::Start(float fTime) {
    m_fStartTime = fTime;
    m_fLastUpdate = fTime;
}

bool NumberGroup::IsAlive(float fTime) const {
    // The end is inclusive: a group started at 5.0 with a life of 1.0 is alive at 6.0 and ended
    // after it. Nothing sets the alive flag again once Update has cleared it.
    return m_ucAlive != 0 && fTime - m_fStartTime <= m_fLife;
}

void NumberGroup::Update(float fTime, NiCamera* pkCamera, NiCamera* pkScreen) {
    // The owner is looked up by handle on every update, since the character may disappear while
    // its number is still showing.
    const Char* pkOwner = CharManager::GetInstance().FindByHandle(m_usOwner);
    NiPoint3 kAnchor;
    if (pkOwner != nullptr) {
        pkOwner->GetNameTagPosition(kAnchor);
        kAnchor.z += kAnchorRaise;
    }
    // The order matters: without an owner the anchor was never filled, and the range test also
    // rejects a null camera, so pkCamera can be used freely below.
    if (pkOwner == nullptr || !InRange(pkCamera, kAnchor)) {
        // Only marks the group; DamageNumbers::Update removes it on its next pass.
        m_ucAlive = 0;
        return;
    }
    float fScreenX = 0.0f;
    float fScreenY = 0.0f;
    if (!pkCamera->WorldPointToScreen(kAnchor, fScreenX, fScreenY,
                                      NiCamera::DEFAULT_ZERO_TOLERANCE) ||
        pkScreen == nullptr) {
        // An anchor that cannot be projected hides the group without ending it. Its life goes on,
        // and it reappears if the anchor comes back into view in time.
        m_spNode->SetAppCulled(true);
        return;
    }
    m_spNode->SetAppCulled(false);

    // The perspective depth of the anchor (0 at the near plane, 1 at the far one), laid over
    // the screen camera's depth range so that the scene in front of the character hides it.
    const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
    const float fDistance = (kAnchor - pkCamera->GetWorldLocation()).Length();
    float fDepth = 0.0f;
    // The test avoids a division by zero. The result is not linear: with near 1 and far 1000, a
    // distance of 2 already gives 1000 * 1 / (2 * 999), about 0.5.
    if (fDistance > 0.0f && kFrustum.m_fFar > kFrustum.m_fNear) {
        fDepth = kFrustum.m_fFar * (fDistance - kFrustum.m_fNear) /
                 (fDistance * (kFrustum.m_fFar - kFrustum.m_fNear));
    }
    const NiFrustum& kScreenFrustum = pkScreen->GetViewFrustum();
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    KtUiCamera::GetScreenSize(pkScreen, fWidth, fHeight);
    // Centres the group on the anchor and sets it above. On a 1024 by 768 screen, an anchor at 0.5
    // and 0.75 with an advance of 60 and a height of 40 gives x = 512 - 30 = 482 and y = 192 - 40
    // = 152.
    m_spNode->SetTranslate(fWidth * fScreenX - static_cast<float>(m_uiXAdvance) * 0.5f,
                           (1.0f - fScreenY) * fHeight - static_cast<float>(m_uiHeight),
                           kScreenFrustum.m_fNear +
                               fDepth * (kScreenFrustum.m_fFar - kScreenFrustum.m_fNear));

    for (std::uint32_t ui = 0; ui < m_spNode->GetChildCount(); ui++) {
        NiAVObject* pkGlyph = m_spNode->GetAt(ui);
        if (pkGlyph != nullptr && pkGlyph->GetAppCulled()) {
            pkGlyph->SetAppCulled(false);
            // The group's start time is used instead of the current time, so glyphs that were
            // hidden at first join their animation where it should be by now and still end with
            // the group.
            NiTimeController::StartAnimations(pkGlyph, m_fStartTime);
        }
    }
    m_spNode->Update(fTime);
    m_fLastUpdate = fTime;
}

// DamageNumbers ----------------------------------------------------------------------------

bool DamageNumbers::Init() {
    // Init may be called again: groups, glyphs and camera of an earlier call are dropped first.
    Clear();
    DamageNumberState& kState = State();
    kState.m_spScreenCamera = new KtUiCamera;
    kState.m_spScreenRoot = kState.m_spScreenCamera->GetUiRoot();
    NiNode* pkRoot = kState.m_spScreenRoot;

    // The numbers hide behind the scene in front of their characters but leave its depth as
    // it is, and blend over it by their own alpha.
    NiZBufferProperty* pkDepth =
        NiDynamicCast<NiZBufferProperty>(pkRoot->GetProperty(NiProperty::ZBUFFER));
    // A depth property already on the root is reused, so that the root does not end up with two.
    if (pkDepth == nullptr) {
        NiRefPtr<NiZBufferProperty> spDepth = new NiZBufferProperty;
        pkRoot->AttachPropertyRef(spDepth);
        pkDepth = spDepth;
    }
    pkDepth->SetZBufferTest(true);
    pkDepth->SetZBufferWrite(false);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    pkRoot->AttachPropertyRef(spAlpha);
    // The root's earlier material is removed first, so that the white emissive one attached below
    // is the one that applies.
    pkRoot->RemoveProperty(NiProperty::MATERIAL);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    pkRoot->AttachPropertyRef(spMaterial);
    pkRoot->UpdateProperties();

    // Both loaders run before the results are combined, so a failure in the first does not keep
    // the second from loading.
    const bool bNumbers = LoadNumbers();
    const bool bControllers = LoadHitControllers();
    return bNumbers && bControllers;
}

void DamageNumbers::Clear() {
    DamageNumberState& kState = State();
    kState.m_spFlash.reset();
    kState.m_ucFlashActive = 0;
    kState.m_usFlashOwner = 0;
    for (auto& akSet : kState.m_aakDigits) {
        for (DigitGlyph& kGlyph : akSet) {
            kGlyph = DigitGlyph();
        }
    }
    for (DigitGlyph& kWord : kState.m_akWords) {
        kWord = DigitGlyph();
    }
    kState.m_spNormalMove = nullptr;
    kState.m_spNormalFade = nullptr;
    kState.m_fNormalLife = 0.0f;
    kState.m_spCriticalMove = nullptr;
    kState.m_spCriticalNoise = nullptr;
    kState.m_spCriticalSize = nullptr;
    kState.m_spCriticalFade = nullptr;
    kState.m_fCriticalLife = 0.0f;
    // Has to come before the list is cleared and the root released, since it needs both the
    // groups' nodes and the root.
    for (const std::unique_ptr<NumberGroup>& spGroup : kState.m_kGroups) {
        if (kState.m_spScreenRoot) {
            kState.m_spScreenRoot->DetachChild(spGroup->GetNode());
        }
    }
    kState.m_kGroups.clear();
    // The array is refilled by each Render; emptying it leaves no entries for glyphs that are
    // being released.
    kState.m_kVisible.RemoveAll();
    kState.m_spScreenRoot = nullptr;
    kState.m_spScreenCamera = nullptr;
}

bool DamageNumbers::LoadNumbers() {
    DamageNumberState& kState = State();
    NiNodePtr spScene = LoadScene(std::string(GetEffectDir()) + kNumbersFile);
    if (!spScene) {
        return false;
    }
    char acName[16];
    for (std::uint32_t uiSet = 0; uiSet < kSetCount; uiSet++) {
        for (std::uint32_t uiDigit = 0; uiDigit < kDigitCount; uiDigit++) {
            // The digit is padded to two places, so digit 7 of a set is looked up as the set's
            // prefix followed by 07.
            std::snprintf(acName, sizeof(acName), "%s%02d", kSetPrefixes[uiSet],
                          static_cast<int>(uiDigit));
            if (!LoadGlyph(spScene, acName, kState.m_aakDigits[uiSet][uiDigit])) {
                // Glyphs read before the failure stay in the state, which is why ShowNumber and
                // ShowWord test for an element before they use one.
                return false;
            }
        }
    }
    for (std::uint32_t uiWord = 0; uiWord < kWordCount; uiWord++) {
        if (!LoadGlyph(spScene, kWordNames[uiWord], kState.m_akWords[uiWord])) {
            return false;
        }
    }

    char acPath[512];
    const int iLength = std::snprintf(acPath, sizeof(acPath), "%s\\%s", GetEffectDir(), kFlashFile);
    // snprintf returns the length the whole text needs, so a value of 512 or more means the path
    // was cut off and must not be opened.
    if (iLength < 0 || static_cast<std::size_t>(iLength) >= sizeof(acPath)) {
        return false;
    }
    NiNodePtr spFlash = LoadScene(acPath);
    if (!spFlash) {
        return false;
    }
    kState.m_spFlash = std::make_unique<NodeAniTimer>(spFlash);
    return true;
}

bool DamageNumbers::LoadHitControllers() {
    DamageNumberState& kState = State();
    const std::string kFolder = GetCtrlDir();

    NiNodePtr spNormal = LoadScene(kFolder + kNormalHitFile);
    if (!spNormal) {
        return false;
    }
    NiTransformController* pkNormalMove =
        FindController<NiTransformController>(spNormal->FindObjectByName("Move"));
    NiAlphaController* pkNormalFade =
        FindController<NiAlphaController>(MaterialOf(spNormal->FindObjectByName("Plane01")));
    // The state is written only after both files have passed their checks, so a failure leaves no
    // mixture of found and missing controllers.
    if (pkNormalMove == nullptr || pkNormalFade == nullptr) {
        return false;
    }

    NiNodePtr spCritical = LoadScene(kFolder + kCriticalHitFile);
    if (!spCritical) {
        return false;
    }
    NiTransformController* pkCriticalMove =
        FindController<NiTransformController>(spCritical->FindObjectByName("Move"));
    NiTransformController* pkCriticalNoise =
        FindController<NiTransformController>(spCritical->FindObjectByName("noise"));
    NiTransformController* pkCriticalSize =
        FindController<NiTransformController>(spCritical->FindObjectByName("size"));
    NiAlphaController* pkCriticalFade =
        FindController<NiAlphaController>(MaterialOf(spCritical->FindObjectByName("Plane01")));
    if (pkCriticalMove == nullptr || pkCriticalNoise == nullptr || pkCriticalSize == nullptr ||
        pkCriticalFade == nullptr) {
        return false;
    }

    for (NiTimeController* pkController : {static_cast<NiTimeController*>(pkNormalMove),
                                           static_cast<NiTimeController*>(pkNormalFade),
                                           static_cast<NiTimeController*>(pkCriticalMove),
                                           static_cast<NiTimeController*>(pkCriticalNoise),
                                           static_cast<NiTimeController*>(pkCriticalSize),
                                           static_cast<NiTimeController*>(pkCriticalFade)}) {
        TakeController(pkController);
    }
    // The scenes are released when the function returns. From then on these references keep the
    // controllers alive, so they have to be taken here.
    kState.m_spNormalMove = pkNormalMove;
    kState.m_spNormalFade = pkNormalFade;
    // The last key of the movement sets how long a group lives, so a number disappears when its
    // movement is complete.
    kState.m_fNormalLife = pkNormalMove->GetHiKeyTime();
    kState.m_spCriticalMove = pkCriticalMove;
    kState.m_spCriticalNoise = pkCriticalNoise;
    kState.m_spCriticalSize = pkCriticalSize;
    kState.m_spCriticalFade = pkCriticalFade;
    kState.m_fCriticalLife = pkCriticalMove->GetHiKeyTime();
    return true;
}

void DamageNumbers::Show(std::uint16_t usHandle, std::uint32_t uiValue) {
    // The bits are tested in order of precedence, and a block hides everything else in the value.
    if ((uiValue & kBlockBit) != 0) {
        ShowBlock(usHandle);
        return;
    }
    // The one word that does not end the call. A value with the resist bit and an amount produces
    // two groups, the word and the number.
    if ((uiValue & kResistBit) != 0) {
        ShowResist(usHandle);
    }
    if ((uiValue & kMissBit) != 0) {
        ShowMiss(usHandle);
        return;
    }
    if ((uiValue & kImmuneBit) != 0) {
        ShowImmune(usHandle);
        return;
    }
    if ((uiValue & kNothingBit) != 0) {
        return;
    }
    const std::uint32_t uiAmount = uiValue & kAmountMask;
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr) {
        return;
    }
    // Decides the colour set, and for a critical hit also whether the extras below are played.
    const bool bMonster = pkChar->IsMobActive();

    if ((uiValue & kCriticalBit) != 0) {
        if (!bMonster) {
            // A critical hit on a character that is not a monster gets the critical movement with
            // digit set 2, but no flash, sound or chest effect.
            ShowNumber(usHandle, uiAmount, 2, true);
            return;
        }
        ShowNumber(usHandle, uiAmount, 0, true);
        DamageNumberState& kState = State();
        if (kState.m_spFlash && kState.m_spScreenRoot) {
            // There is a single flash. Another critical hit starts it again and moves it to the
            // new owner.
            kState.m_spFlash->Start(kState.m_spScreenRoot);
            kState.m_ucFlashActive = 1;
            kState.m_usFlashOwner = usHandle;
        }
        SoundManager::GetInstance().PlaySound(kCriticalSound);
        if (EffectManager::AddEffectOnCharNode(kChestEffect, pkChar, kEffectAttachChest, Now(),
                                               true) == nullptr) {
            OutputDebugStringA("don't exist Critical Effect by /resmenu/critical_chest.nif\n");
        }
        if (pkChar->HasAbStateKind(kStandUpStateKind)) {
            pkChar->PlayStandUp();
        }
        return;
    }

    // Set 5 takes precedence over the second colour. Without that bit, a monster gets set 1, or 3
    // with the second colour bit, and others get 2 or 4.
    std::uint32_t uiSet = bMonster ? 1 : 2;
    if ((uiValue & kSetFiveBit) != 0) {
        uiSet = 5;
    } else if ((uiValue & kSecondColourBit) != 0) {
        uiSet = bMonster ? 3 : 4;
    }
    ShowNumber(usHandle, uiAmount, uiSet, false);
}

void DamageNumbers::ShowNumber(std::uint16_t usHandle, std::uint32_t uiAmount, std::uint32_t uiSet,
                               bool bCritical) {
    DamageNumberState& kState = State();
    // The range test has to come first because it guards the index after it. The element of digit
    // 0 stands for the whole set being loaded.
    if (uiSet >= kSetCount || !kState.m_aakDigits[uiSet][0].m_spElement ||
        FindShowable(usHandle) == nullptr) {
        return;
    }
    // Either template may be null if loading failed. CloneControllerOnto then does nothing, and
    // the life of 0 ends the group as soon as the clock moves on.
    NiTransformController* pkMove = bCritical ? kState.m_spCriticalMove : kState.m_spNormalMove;
    NiAlphaController* pkFade = bCritical ? kState.m_spCriticalFade : kState.m_spNormalFade;

    auto spGroup = std::make_unique<NumberGroup>();
    spGroup->SetOwner(usHandle);
    spGroup->SetLife(bCritical ? kState.m_fCriticalLife : kState.m_fNormalLife);

    // The largest 32-bit amount, 4294967295, has 10 digits, so 16 characters are enough with the
    // terminator.
    char acDigits[16];
    std::snprintf(acDigits, sizeof(acDigits), "%u", static_cast<unsigned int>(uiAmount));
    for (const char* pc = acDigits; *pc != '\0'; pc++) {
        const DigitGlyph& kGlyph = kState.m_aakDigits[uiSet][*pc - '0'];
        if (!kGlyph.m_spElement) {
            // A digit without a glyph is left out and takes no space in the row.
            continue;
        }
        // Two nodes are needed. AddGlyph writes the digit's place in the row into the outer one,
        // and the movement controller overwrites the transform of the inner one; on a single node
        // the digits would lose their places.
        NiNodePtr spGlyphRoot = new NiNode;
        NiNodePtr spMove = new NiNode;
        spGlyphRoot->AttachChild(spMove);
        CloneControllerOnto(pkMove, spMove);
        NiNode* pkHolder = spMove;
        if (bCritical) {
            // Size and noise act on a third node below the movement, for the same reason: their
            // transforms combine with the movement instead of replacing it.
            NiNodePtr spShake = new NiNode;
            spMove->AttachChild(spShake);
            CloneControllerOnto(kState.m_spCriticalSize, spShake);
            CloneControllerOnto(kState.m_spCriticalNoise, spShake);
            pkHolder = spShake;
        }
        NiRefPtr<NiScreenElements> spElement = CloneElement(kGlyph);
        if (!spElement) {
            continue;
        }
        // The fade drives the material of this clone, so numbers on screen together fade
        // independently. A glyph without a material simply does not fade.
        CloneControllerOnto(pkFade, MaterialOf(spElement));
        pkHolder->AttachChild(spElement);
        // Critical digits are set further apart by a fixed spacing, which also counts in the
        // advance and so in the centring.
        spGroup->AddGlyph(spGlyphRoot,
                          bCritical ? kGlyph.m_uiWidth + kCriticalSpacing : kGlyph.m_uiWidth,
                          kGlyph.m_uiHeight);
    }
    AddGroup(std::move(spGroup));
}

void DamageNumbers::ShowWord(std::uint16_t usHandle, Word eWord) {
    const DigitGlyph& kWord = State().m_akWords[eWord];
    if (!kWord.m_spElement || FindShowable(usHandle) == nullptr) {
        return;
    }
    NiRefPtr<NiScreenElements> spElement = CloneElement(kWord);
    if (!spElement) {
        return;
    }
    auto spGroup = std::make_unique<NumberGroup>();
    spGroup->SetOwner(usHandle);
    // Words get no movement controllers, so their life is a constant instead of the length of an
    // animation.
    spGroup->SetLife(kWordLife);
    spGroup->AddSign(spElement, kWord.m_uiWidth, kWord.m_uiHeight);
    AddGroup(std::move(spGroup));
}

void DamageNumbers::ShowMiss(std::uint16_t usHandle) {
    ShowWord(usHandle, kMiss);
}

void DamageNumbers::ShowBlock(std::uint16_t usHandle) {
    ShowWord(usHandle, kBlock);
}

void DamageNumbers::ShowResist(std::uint16_t usHandle) {
    ShowWord(usHandle, kResist);
}

void DamageNumbers::ShowImmune(std::uint16_t usHandle) {
    ShowWord(usHandle, kImmune);
}

void DamageNumbers::Update(float fTime, NiCamera* pkCamera) {
    DamageNumberState& kState = State();
    // Ended groups go first, so the loop below places only live ones. erase returns the next
    // entry, which is why the iterator is advanced in the other branch only.
    for (auto kIt = kState.m_kGroups.begin(); kIt != kState.m_kGroups.end();) {
        if ((*kIt)->IsAlive(fTime)) {
            ++kIt;
            continue;
        }
        if (kState.m_spScreenRoot) {
            kState.m_spScreenRoot->DetachChild((*kIt)->GetNode());
        }
        kIt = kState.m_kGroups.erase(kIt);
    }
    // Without a camera the groups keep their last places but still age, because the removal above
    // depends on time alone.
    if (pkCamera != nullptr) {
        for (const std::unique_ptr<NumberGroup>& spGroup : kState.m_kGroups) {
            spGroup->Update(fTime, pkCamera, kState.m_spScreenCamera);
        }
    }
    // Runs after the groups have been placed, so that the root's update carries their new
    // translations into this frame's drawing.
    if (kState.m_spScreenCamera) {
        kState.m_spScreenCamera->Update(fTime);
        kState.m_spScreenRoot->Update(fTime);
    }

    if (!kState.m_spFlash || kState.m_ucFlashActive == 0) {
        return;
    }
    kState.m_spFlash->Update(fTime);
    // The timer is advanced before it is asked, so the flash is switched off in the same update in
    // which it ends.
    if (!kState.m_spFlash->IsRunning()) {
        kState.m_ucFlashActive = 0;
        return;
    }
    const Char* pkOwner = CharManager::GetInstance().FindByHandle(kState.m_usFlashOwner);
    NiCamera* pkMain = World::GetInstance().GetMainCamera();
    NiNode* pkFlash = kState.m_spFlash->GetNode();
    // If the owner has gone, the flash stays where it was last placed and plays to its end.
    if (pkOwner == nullptr || pkMain == nullptr || !kState.m_spScreenCamera) {
        return;
    }
    NiPoint3 kAnchor;
    pkOwner->GetNameTagPosition(kAnchor);
    kAnchor.z += kFlashRaise;
    float fScreenX = 0.0f;
    float fScreenY = 0.0f;
    if (!pkMain->WorldPointToScreen(kAnchor, fScreenX, fScreenY,
                                    NiCamera::DEFAULT_ZERO_TOLERANCE)) {
        // Hides the flash for this update only; its timer continues, and it is uncovered when the
        // point can be projected again.
        pkFlash->SetAppCulled(true);
        return;
    }
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    KtUiCamera::GetScreenSize(kState.m_spScreenCamera, fWidth, fHeight);
    pkFlash->SetAppCulled(false);
    // The flash node's origin goes straight to the projected point at depth 0. On a 1024 by 768
    // screen, 0.5 and 0.75 give (512, 192), with no shift for width or height as the numbers have.
    pkFlash->SetTranslate(fWidth * fScreenX, (1.0f - fScreenY) * fHeight, 0.0f);
}

void DamageNumbers::Render() {
    DamageNumberState& kState = State();
    if (!kState.m_spScreenCamera) {
        return;
    }
    // The culler writes what it finds visible into the state's array, which is kept between frames
    // so that it need not be allocated for each one.
    NiFrustumPlaneSet kCuller(&kState.m_kVisible);
    NiDrawScene(kState.m_spScreenCamera, kState.m_spScreenRoot, kCuller, &kState.m_kVisible);
}

KtUiCamera* DamageNumbers::GetScreenCamera() {
    // Null before Init and after Clear, like the root below; Render relies on the same test to
    // draw nothing.
    return State().m_spScreenCamera;
}

NiNode* DamageNumbers::GetScreenRoot() {
    return State().m_spScreenRoot;
}

const std::list<std::unique_ptr<NumberGroup>>& DamageNumbers::GetGroups() {
    return State().m_kGroups;
}

const DigitGlyph& DamageNumbers::GetDigit(std::uint32_t uiSet, std::uint32_t uiDigit) {
    if (uiSet >= kSetCount || uiDigit >= kDigitCount) {
        // An index outside the table gets the shared empty glyph, so the returned reference is
        // valid in every case.
        return NoGlyph();
    }
    return State().m_aakDigits[uiSet][uiDigit];
}

const DigitGlyph& DamageNumbers::GetWord(Word eWord) {
    return eWord < kWordCount ? State().m_akWords[eWord] : NoGlyph();
}

NiTransformController* DamageNumbers::GetNormalMove() {
    return State().m_spNormalMove;
}

NiAlphaController* DamageNumbers::GetNormalFade() {
    return State().m_spNormalFade;
}

float DamageNumbers::GetNormalLife() {
    return State().m_fNormalLife;
}

NiTransformController* DamageNumbers::GetCriticalMove() {
    return State().m_spCriticalMove;
}

NiTransformController* DamageNumbers::GetCriticalNoise() {
    return State().m_spCriticalNoise;
}

NiTransformController* DamageNumbers::GetCriticalSize() {
    return State().m_spCriticalSize;
}

NiAlphaController* DamageNumbers::GetCriticalFade() {
    return State().m_spCriticalFade;
}

float DamageNumbers::GetCriticalLife() {
    return State().m_fCriticalLife;
}

NodeAniTimer* DamageNumbers::GetFlash() {
    // The state keeps ownership, so the pointer must not be deleted and is invalid after the next
    // Clear or Init.
    return State().m_spFlash.get();
}

bool DamageNumbers::IsFlashActive() {
    return State().m_ucFlashActive != 0;
}

std::uint16_t DamageNumbers::GetFlashOwner() {
    return State().m_usFlashOwner;
}
