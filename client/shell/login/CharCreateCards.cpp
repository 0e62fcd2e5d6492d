// Character creation's cards: the mouse and Escape on the scene, picking a card, switching its
// gender, the end of a card animation, the confirmation with its effect, start weapon and
// greeting, and Reset.

#include <cstring>

#include "client/characters/CharClass.h"
#include "client/characters/CharManager.h"
#include "client/characters/Item.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/PreviewChar.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/CharCreateOkCancelWin.h"
#include "client/shell/login/CharCreateViewCtrlWin.h"
#include "client/shell/login/CharCreateWin.h"
#include "client/shell/login/ScreenPointRay.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/effects/NodeAniTimer.h"
#include "client/world/sound/SoundManager.h"
#include "engine-ext/RayPicker.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/app/NiInputKeyboard.h"
#include "platform/system/LittleEndian.h"

namespace {

// The five card dummies, in card order.
constexpr const char* kCardNames[CharCreateFrameWork::kCardCount] = {
    "Dummy_Fighter_F_Move", "Dummy_Cleric_F_Move", "Dummy_Archer_F_Move", "Dummy_Mage_F_Move",
    "Dummy_Joker_F_Move"};

// The start weapons ("ItemInfo" index names), in card order.
constexpr const char* kStartWeapons[CharCreateFrameWork::kCardCount] = {
    "ShortSword", "ShortMace", "ShortBow", "ShortStaff", "AbelClaw"};

// The "ItemInfo" field that must be 0 for the start weapon to be shown.
constexpr std::uint32_t kWeaponShownOffset = 98;

// The panel's stages.
constexpr std::uint32_t kStage0 = 0;
// The panel reaches this stage when the animation of a picked card or of a gender switch has
// ended, and kStage2 when the confirmation's has; OnReset returns it to kStage0.
constexpr std::uint32_t kStage1 = 1;
constexpr std::uint32_t kStage2 = 2;

} // namespace

// The comparison is exact and case-sensitive. The index found also selects the start weapon and
// the hundreds of the animation codes, so the name and weapon tables must keep the same order.
// Null and unknown names give -1.
std::int32_t CharCreateFrameWork::CardIndexOfName(const char* pcName) {
    if (pcName == nullptr) {
        return -1;
    }
    for (std::uint32_t ui = 0; ui < kCardCount; ui++) {
        if (std::strcmp(pcName, kCardNames[ui]) == 0) {
            return static_cast<std::int32_t>(ui);
        }
    }
    return -1;
}

// The class is first reduced to its base class, so the switch needs only the base ids; base class
// 6, for example, gives voice 20. A result of 0 means no voice, and Greet then plays no sound.
std::uint32_t CharCreateFrameWork::GreetingVoice(std::uint8_t ucClassId) {
    switch (GetBaseClassId(ucClassId)) {
    case 1:
        return 21;
    case 6:
        return 20;
    case 11:
        return 18;
    case 16:
        return 22;
    case 21:
        return 62;
    default:
        return 0;
    }
}

// ---- Scene input ------------------------------------------------------------------------------

void CharCreateFrameWork::HandleSceneInput() {
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    // A modal box takes every click, also those beside it, and Escape (a box answers with it
    // and is gone before this update: the same press must not also leave the screen).
    const bool bModalShown = kWindows.GetModalWindow() != nullptr;
    // Escape is tested against this value, which also covers a box shown at the last update, while
    // the mouse is tested only against bModalShown. The member is renewed straight afterwards,
    // ahead of the early return below, so that it cannot go stale.
    const bool bModal = m_bModalAtLastUpdate || bModalShown;
    m_bModalAtLastUpdate = bModalShown;
    // A left press is handled before a right one: when both arrive in the same update, only the
    // left one counts.
    if (!bModalShown && g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount > 0) {
        // While a card animation plays the click is ignored, and so is Escape in its frame.
        if (m_bCardBusy) {
            return;
        }
        NiPoint3 kOrigin;
        NiPoint3 kDirection;
        if (m_spSceneCamera && m_spRayPicker && m_spCardRoot &&
            ScreenPointToRay(*m_spSceneCamera, g_kMousePos.x, g_kMousePos.y, kOrigin, kDirection)) {
            m_spRayPicker->m_spTarget = static_cast<NiNode*>(m_spCardRoot);
            const PickResult* pkHit = m_spRayPicker->PickSorted(kOrigin, kDirection)
                                          ? m_spRayPicker->GetResult(0)
                                          : nullptr;
            if (pkHit != nullptr && pkHit->m_spObject) {
                const std::int32_t iCard = CardIndexOfName(pkHit->m_spObject->GetName());
                // The first pick needs a hit on one of the five named dummies. Once a card is
                // picked, a hit on any object under the card root switches the gender, whatever
                // its name. In the confirmed state a left click does nothing.
                if (m_iCardState == kStateNone) {
                    if (iCard >= 0) {
                        SoundManager::GetInstance().PlaySound(kPickSound);
                        PickCard(iCard);
                    }
                } else if (m_iCardState == kStateClass) {
                    SoundManager::GetInstance().PlaySound(kGenderSound);
                    SwitchGender();
                }
            }
        }
    } else if (!bModalShown && g_akMouseButton[KT_MOUSE_RIGHT_PRESSED].m_iCount > 0) {
        // Unlike the left click, this does not look at m_bCardBusy, so a reset also works in the
        // middle of a card animation and from every card state.
        OnReset();
    }

    NiInputKeyboard* pkKeyboard = kWindows.GetKeyboard();
    if (!bModal && pkKeyboard != nullptr &&
        pkKeyboard->KeyWasPressed(NiInputKeyboard::KEY_ESCAPE)) {
        ToCharSelect();
        DropNameFocus();
    }
}

void CharCreateFrameWork::SetCardTarget(std::int32_t iCode) {
    if (m_spCardActor) {
        // A code the actor does not hold is ignored (its sequence counts as played).
        m_spCardActor->SetTargetAnimation(static_cast<std::uint32_t>(iCode));
    }
}

void CharCreateFrameWork::PickCard(std::int32_t iIndex) {
    // Each card owns a block of one hundred codes, and the plain hundred is its pick animation:
    // card index 2 gives 300.
    m_iCardCode = (iIndex + 1) * 100;
    SetCardTarget(m_iCardCode);
    m_iCardIndex = iIndex;
    m_iCardState = kStateClass;
    // Left clicks on the scene stay locked until UpdateCardAnimation finds that the sequence of
    // m_iCardCode has ended.
    m_bCardBusy = true;
    if (m_pkInfoWin != nullptr) {
        m_pkInfoWin->SetCardClass(static_cast<std::uint32_t>(iIndex));
    }
    if (m_pkOkCancelWin != nullptr) {
        m_pkOkCancelWin->SetClassIndex(iIndex);
    }
}

void CharCreateFrameWork::SwitchGender() {
    // The code is chosen from the gender being left, so it must be computed before m_bMale is
    // flipped. For card index 2 a male card plays 310 and becomes female; the next switch plays
    // 320 and makes it male again.
    m_iCardCode = (m_iCardIndex + 1) * 100 + (m_bMale ? 10 : 20);
    SetCardTarget(m_iCardCode);
    m_bMale = !m_bMale;
    m_bCardBusy = true;
    if (m_pkInfoWin != nullptr) {
        m_pkInfoWin->SetCardGender(m_bMale);
    }
}

// Reads the sequence of m_iCardCode, so that member has to be changed together with the actor's
// target, as the methods that start an animation do.
bool CharCreateFrameWork::CardAnimationEnded() const {
    NiControllerSequence* pkSequence =
        m_spCardActor ? m_spCardActor->GetSequence(static_cast<std::uint32_t>(m_iCardCode))
                      : nullptr;
    // A code without a sequence has played to its end, so that it cannot lock the screen.
    return pkSequence == nullptr || pkSequence->GetLastScaledTime() >= pkSequence->GetEndKeyTime();
}

void CharCreateFrameWork::UpdateCardAnimation() {
    if (!m_bCardBusy || !CardAnimationEnded()) {
        return;
    }
    // Clearing the flag first makes the steps below run once per animation. In kStateNone, as
    // after a reset's return to code 0, neither branch applies and the only effect is that clicks
    // are accepted again.
    m_bCardBusy = false;
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (m_iCardState == kStateClass) {
        if (m_pkOkCancelWin != nullptr) {
            m_pkOkCancelWin->SetStage(kStage1);
        }
    } else if (m_iCardState == kStateConfirmed) {
        // The info and view control windows and the portrait appear only now, when the
        // confirmation's animation is over, and not already in Confirm.
        if (m_pkOkCancelWin != nullptr) {
            m_pkOkCancelWin->SetStage(kStage2);
        }
        if (m_pkInfoWin != nullptr) {
            kWindows.ShowWindow(m_pkInfoWin);
        }
        if (m_pkFacePreview != nullptr) {
            m_pkFacePreview->PlaySequence(kTurnSequence, false, false);
        }
        m_bPortraitOn = true;
        if (m_pkViewCtrlWin != nullptr) {
            kWindows.ShowWindow(m_pkViewCtrlWin);
        }
    }
}

// ---- Confirmation -----------------------------------------------------------------------------

void CharCreateFrameWork::Confirm() {
    // The state has to change before the animation ends, because UpdateCardAnimation picks its
    // follow-up steps by it. OnOk calls this only in kStateClass, so a card index has been set by
    // PickCard.
    m_iCardState = kStateConfirmed;
    const auto uiCard = static_cast<std::uint32_t>(m_iCardIndex);
    if (NodeAniTimer* pkEffect = GetEffect(EffectIndex(uiCard, m_bMale))) {
        pkEffect->Start(m_spSceneRoot);
    }
    // The confirmation continues from the pose of the current gender: with card index 0 a male
    // plays 121 and a female 111. A male card that was never switched also uses 121.
    m_iCardCode = (m_iCardIndex + 1) * 100 + (m_bMale ? 21 : 11);
    SetCardTarget(m_iCardCode);
    m_bCardBusy = true;

    if (m_pkBodyPreview != nullptr && uiCard < kCardCount) {
        const std::uint8_t* pucRow = FindItemInfoByName(kStartWeapons[uiCard]);
        const ItemInfoHolder* pkItems = ItemInfoHolder::Instance();
        // The record's size is checked before the four bytes at the offset are read: it must hold
        // at least 98 + 4 = 102 bytes. A shorter record, or a value other than 0, leaves the
        // preview without a start weapon and the confirmation goes on.
        if (pucRow != nullptr && pkItems != nullptr &&
            DataTable::GetRecordDataSizeOf(pucRow) >= kWeaponShownOffset + 4 &&
            LittleEndian::LoadU32(pucRow + kWeaponShownOffset) == 0) {
            if (Item* pkItem = Item::CreateById(pkItems->GetRecordId(pucRow))) {
                m_pkBodyPreview->SetStartWeapon(pkItem);
                // Gives back the reference this function holds from CreateById; pkItem must not be
                // used here after this line.
                pkItem->DecRefCount();
            }
        }
    }
    // The body model joins the scene only at confirmation, and OnReset takes it out again. The
    // update at time 0 brings the transforms below the stand up to date right after attaching.
    if (m_spBodyNode && m_pkBodyModel != nullptr) {
        m_spBodyNode->AttachChild(m_pkBodyModel);
        m_spBodyNode->Update(0.0f);
    }
    Greet();
    CharManager::GetInstance().Update(0.0f);
    // No clock value is at hand here, so the delay is only armed; the next pass through that step
    // of Update records its own time as the start.
    m_bDelayArmed = true;
    m_bDelayDone = false;
}

void CharCreateFrameWork::Greet() {
    m_uiGreetingSequence = kGreetingSequence;
    if (m_pkBodyPreview == nullptr) {
        return;
    }
    // The voice and the movement are independent: a class without a voice still plays the greeting
    // sequence. Update watches m_bGreetingPending and returns the body to idle when the sequence
    // has ended.
    if (const std::uint32_t uiVoice = GreetingVoice(m_pkBodyPreview->GetClassId())) {
        SoundManager::GetInstance().PlaySound(uiVoice);
    }
    m_pkBodyPreview->PlaySequence(kGreetingSequence, false, false);
    m_bGreetingPending = true;
}

// ---- Reset ------------------------------------------------------------------------------------

void CharCreateFrameWork::OnReset() {
    // Before a confirmation the body is not attached to its stand, so the parent is checked before
    // detaching.
    if (m_spBodyNode && m_pkBodyModel != nullptr && m_pkBodyModel->GetParent() == m_spBodyNode) {
        m_spBodyNode->DetachChild(m_pkBodyModel);
    }
    // The old model root is reached through the actor, so it must leave the card root before the
    // actor's reference is dropped.
    if (m_spCardActor && m_spCardActor->GetModelRoot() != nullptr && m_spCardRoot) {
        m_spCardRoot->DetachChild(m_spCardActor->GetModelRoot());
    }
    m_spCardActor = nullptr;
    if (m_spCardRoot) {
        AttachCardActor();
    }

    // The card index keeps its old value here; it does no harm to the flow because PickCard sets a
    // new one before the state becomes kStateClass again.
    m_iCardState = kStateNone;
    m_bMale = true;
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (m_pkInfoWin != nullptr) {
        kWindows.HideWindow(m_pkInfoWin);
    }
    if (m_pkViewCtrlWin != nullptr) {
        kWindows.HideWindow(m_pkViewCtrlWin);
    }
    if (m_pkOkCancelWin != nullptr) {
        m_pkOkCancelWin->SetStage(kStage0);
    }
    if (m_pkInfoWin != nullptr) {
        m_pkInfoWin->SetCardGender(true);
    }

    // The actor's return to code 0 is left to Update, which handles this flag after scene input
    // and the card animation check. A reset by right click is therefore completed later in the
    // same update.
    m_bCardResetPending = true;
    m_bTurning = false;
    for (NiNode* pkStand :
         {static_cast<NiNode*>(m_spBodyNode), static_cast<NiNode*>(m_spFaceNode)}) {
        if (pkStand != nullptr) {
            pkStand->SetRotate(NiMatrix3::IDENTITY);
        }
    }
    // Both delay flags are cleared, so that a delay from the abandoned confirmation cannot carry
    // over into the next one.
    m_bDelayArmed = false;
    m_bDelayDone = false;
    m_bPortraitOn = false;
    SoundManager::GetInstance().PlaySound(kResetSound);
}
