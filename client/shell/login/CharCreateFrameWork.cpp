/*
 * Runs the character creation screen: Enter builds the scene, previews and windows, Update drives
 * them each frame, and Leave takes them down. The card state decides what the OK command means,
 * first confirming the card and then sending the create request. Flags such as m_bCardBusy,
 * m_bGreetingPending and m_bCardResetPending are set by input handling and settled later in
 * Update, so the order of its steps matters. One CharAppearance is shared by the info window, both
 * previews and the request. The previews and windows may be null, and their users check for that.
 */
#include "client/shell/login/CharCreateFrameWork.h"

#include <algorithm>
#include <cstring>

#include "client/characters/CharManager.h"
#include "client/characters/PlayerData.h"
#include "client/characters/PreviewChar.h"
#include "client/services/DisplayText.h"
#include "client/services/RenderToTexture.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/login/CharCreateOkCancelWin.h"
#include "client/shell/login/CharCreateViewCtrlWin.h"
#include "client/shell/login/CharCreateWin.h"
#include "client/shell/login/CharNameRules.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWinMsgQueue.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/effects/NodeAniTimer.h"
#include "client/world/sound/SoundManager.h"
#include "engine-ext/RayPicker.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/core/render/NiRenderer.h"
#include "platform/system/LittleEndian.h"

namespace {

// The text of the empty name (the short and refused names' are the login road's).
constexpr std::uint32_t kEmptyNameText = 3941984070;

} // namespace

// A slot of -1 means that none is chosen, and Enter sets both slots to it again. The appearance
// gets its creation start values here.
CharCreateFrameWork::CharCreateFrameWork()
    : m_bDelayArmed(false), m_bDelayDone(false), m_fDelayStart(0.0f), m_bTurning(false),
      m_bTurnLeft(false), m_bPortraitOn(false), m_bCardBusy(false), m_iCardCode(0),
      m_bGreetingPending(false), m_uiGreetingSequence(kGreetingSequence), m_pkBodyModel(nullptr),
      m_pkFaceModel(nullptr), m_bCardResetPending(false), m_pkInfoWin(nullptr),
      m_pkViewCtrlWin(nullptr), m_pkOkCancelWin(nullptr), m_pkBodyPreview(nullptr),
      m_pkFacePreview(nullptr), m_kAppearance(CharAppearance::MakeCreationStart()), m_iSlot(-1),
      m_iSecondSlot(-1), m_aucName{}, m_pkSavedToonCamera(nullptr), m_bToonSaved(false),
      m_iCardState(kStateNone), m_bMale(true), m_iCardIndex(0), m_bModalAtLastUpdate(false) {}

// Defined here, where NodeAniTimer is a complete type, because the unique_ptr elements of
// m_aspEffect need that to delete their objects.
CharCreateFrameWork::~CharCreateFrameWork() = default;

NiKFMAnimator* CharCreateFrameWork::GetCardActor() const {
    return m_spCardActor;
}

KtGameConnection* CharCreateFrameWork::GetConnection() const {
    return m_spConnection;
}

// An index past the end gives null, as does an effect that was not loaded; Confirm relies on this
// instead of checking the range itself.
NodeAniTimer* CharCreateFrameWork::GetEffect(std::uint32_t uiIndex) const {
    return uiIndex < kEffectCount ? m_aspEffect[uiIndex].get() : nullptr;
}

// ---- Enter ------------------------------------------------------------------------------------

bool CharCreateFrameWork::Enter(const KtFrameWorkMessage*) {
    // The steps run in this order and stop at the first failure, so ReleaseScene must cope with a
    // scene that is only partly built. No window exists yet at this point, which is why none is
    // destroyed here.
    if (!BuildScene() || !LoadCardActor() || !LoadEffects() || !CreatePreviews()) {
        ReleaseScene();
        return false;
    }

    m_iCardState = kStateNone;
    m_bCardBusy = false;
    m_iCardCode = 0;
    m_bTurning = false;
    m_bMale = true;
    m_bGreetingPending = false;
    m_bDelayArmed = false;
    m_bDelayDone = false;
    m_bPortraitOn = false;
    m_bModalAtLastUpdate = false;
    // A window that cannot be made is left out; the screen runs without it.
    m_pkInfoWin = CharCreateWin::CreateCharCreateWin(&m_kAppearance, this);
    m_pkViewCtrlWin = CharCreateViewCtrlWin::CreateViewCtrlWin(this);
    m_pkOkCancelWin = CharCreateOkCancelWin::CreateOkCancelWin(this);
    if (m_pkOkCancelWin != nullptr) {
        KtWindowManager::GetInstance().ShowWindow(m_pkOkCancelWin);
    }

    m_spConnection = KtNetManager::GetInstance().GetWorldConnection();

    SetEntered(true);
    m_iSlot = -1;
    m_iSecondSlot = -1;
    std::memset(m_aucName, 0, sizeof(m_aucName));
    m_spRayPicker = RayPicker::InitAllHits();
    m_spRenderTarget = RenderToTexture::Create(NiRenderer::GetRenderer(), kPortraitExponent);
    // The portrait target is optional: when it cannot be made, Enter still succeeds.
    if (m_spRenderTarget) {
        m_spRenderTarget->SetCamera(m_spPortraitCamera);
        m_spRenderTarget->SetScene(m_spSceneRoot);
    }
    return true;
}

// ---- Update -----------------------------------------------------------------------------------

void CharCreateFrameWork::Update(float fTime) {
    if (m_spCardActor) {
        m_spCardActor->Update(fTime);
    }
    if (m_spConnection) {
        m_spConnection->Dispatch(this, KtNetConnection::DISPATCH_PER_FRAME);
    }
    DispatchMessages();
    // Handling the messages can end the screen, and Leave destroys the windows and the scene. The
    // check keeps the rest of the update from running on a screen that is no longer entered.
    if (!IsEntered()) {
        return;
    }
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    // The windows take their input and messages before the scene does, so HandleSceneInput already
    // sees the card state and the modal window as the windows' commands have left them.
    kWindows.ProcessInput(true);
    kWindows.DispatchPostedMessages();
    kWindows.Update(fTime);

    HandleSceneInput();

    if (m_spConnection) {
        m_spConnection->CheckSend();
    }
    if (m_spSceneRoot) {
        m_spSceneRoot->Update(fTime);
    }
    // A lost connection is answered once: LogoutAll closes it, which clears the flag.
    if (m_spConnection && m_spConnection->IsDisconnected()) {
        HandleLostConnection();
    }

    UpdateCardAnimation();
    for (std::unique_ptr<NodeAniTimer>& spEffect : m_aspEffect) {
        if (spEffect) {
            spEffect->Update(fTime);
        }
    }
    // The flag makes the return to idle happen once per greeting; without it the idle sequence
    // would be started again in every update.
    if (m_bGreetingPending && m_pkBodyPreview != nullptr) {
        NiControllerSequence* pkGreeting = m_pkBodyPreview->GetSequence(m_uiGreetingSequence);
        // A preview without the greeting has greeted at once.
        if (pkGreeting == nullptr ||
            pkGreeting->GetLastScaledTime() >= pkGreeting->GetEndKeyTime()) {
            m_bGreetingPending = false;
            m_pkBodyPreview->PlaySequence(kIdleSequence, false, false);
        }
    }
    // This comes after UpdateCardAnimation, so the end of code 0 is first tested in the next
    // update. Setting the busy flag keeps clicks on the cards ignored until then.
    if (m_bCardResetPending) {
        if (m_spCardActor) {
            m_spCardActor->RefreshControllerManager();
            m_spCardActor->SetTargetAnimation(0);
            m_iCardCode = 0;
            m_bCardBusy = true;
        }
        m_bCardResetPending = false;
    } else if (m_spCardActor && m_spCardActor->GetModelRoot() != nullptr) {
        m_spCardActor->GetModelRoot()->SetAppCulled(false);
    }
    if (m_bTurning) {
        // Turning needs the length of the frame, while fTime is a running clock value, as the
        // delay's subtraction below shows.
        TurnPreviews(GetFrameClock().m_fDelta);
    }
    if (m_iCardState == kStateConfirmed) {
        // The first update after Confirm takes its own time as the start, so the elapsed time
        // begins at 0. If that was at 20.0, the single CharManager update comes in the first frame
        // whose time is more than kConfirmDelay past 20.0, and m_bDelayDone prevents a second one.
        if (m_bDelayArmed) {
            m_fDelayStart = fTime;
            m_bDelayArmed = false;
        }
        if (fTime - m_fDelayStart > kConfirmDelay && !m_bDelayDone) {
            CharManager::GetInstance().Update(fTime);
            m_bDelayDone = true;
        }
    }
    // While the portrait is on, the characters are updated every frame in addition to the single
    // delayed update above. UpdateCardAnimation or StartTurn switches it on, and OnReset or Enter
    // switches it off.
    if (m_bPortraitOn) {
        RenderPortrait();
        CharManager::GetInstance().Update(fTime);
    }
    SoundManager::GetInstance().Update(fTime, m_spSceneCamera);
}

// ---- Leave ------------------------------------------------------------------------------------

void CharCreateFrameWork::DestroyWindows() {
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    for (KtWin* pkWin : {static_cast<KtWin*>(m_pkInfoWin), static_cast<KtWin*>(m_pkViewCtrlWin),
                         static_cast<KtWin*>(m_pkOkCancelWin)}) {
        if (pkWin != nullptr) {
            kWindows.DestroyWindow(pkWin);
        }
    }
    m_pkInfoWin = nullptr;
    m_pkViewCtrlWin = nullptr;
    m_pkOkCancelWin = nullptr;
    KtWinMsg kMessage{};
    // Empties the whole queue, whoever the messages were meant for, so that none posted before the
    // destruction is delivered to a window that is gone.
    while (kWindows.GetMessageQueue().Take(kMessage)) {
    }
}

void CharCreateFrameWork::Leave() {
    // The render target was given the scene root and the portrait camera, so it goes before
    // ReleaseScene. The windows also go first, since they were made with a pointer to this
    // framework. The base class's Leave comes last.
    m_spRenderTarget.reset();
    m_spRayPicker.reset();
    m_spConnection = nullptr;
    DestroyWindows();
    ReleaseScene();
    KtFrameWork::Leave();
}

// ---- Operations of the windows ----------------------------------------------------------------

void CharCreateFrameWork::ToCharSelect() {
    SwitchTo(g_uiCharSelectFrameWorkId, nullptr);
}

void CharCreateFrameWork::DropNameFocus() {
    if (m_pkInfoWin != nullptr) {
        m_pkInfoWin->DropNameFocus();
    }
}

void CharCreateFrameWork::EnableButtons(bool bEnable) {
    if (m_pkOkCancelWin != nullptr) {
        m_pkOkCancelWin->SetEnableButtons(bEnable);
    }
}

void CharCreateFrameWork::OnOk() {
    // The same command does two things in turn: the first OK confirms the picked card, and a later
    // one creates the character. With no card picked it does nothing.
    if (m_iCardState == kStateClass) {
        Confirm();
    } else if (m_iCardState == kStateConfirmed) {
        CreateCharacter();
    }
}

void CharCreateFrameWork::OnCancel() {
    ToCharSelect();
    DropNameFocus();
}

// This and the two hair methods below push the shared appearance into both previews, so that the
// body and the portrait's face stay alike. The caller must have changed m_kAppearance beforehand.
// A missing preview is skipped.
void CharCreateFrameWork::ApplyFace() {
    for (PreviewChar* pkPreview : {m_pkBodyPreview, m_pkFacePreview}) {
        if (pkPreview != nullptr) {
            pkPreview->ApplyFaceDefaults(m_kAppearance);
        }
    }
}

void CharCreateFrameWork::ApplyHair() {
    for (PreviewChar* pkPreview : {m_pkBodyPreview, m_pkFacePreview}) {
        if (pkPreview != nullptr) {
            pkPreview->ApplyHair(m_kAppearance);
        }
    }
}

void CharCreateFrameWork::ApplyHairColor() {
    for (PreviewChar* pkPreview : {m_pkBodyPreview, m_pkFacePreview}) {
        if (pkPreview != nullptr) {
            pkPreview->SetHairColor(m_kAppearance);
        }
    }
}

// Plays the turn sequence on the body only; rotating the stands is separate and depends on
// m_bTurning. The portrait stays on after StopTurn, which just returns the body to idle.
void CharCreateFrameWork::StartTurn() {
    if (m_pkBodyPreview != nullptr) {
        m_pkBodyPreview->PlaySequence(kTurnSequence, false, false);
    }
    m_bPortraitOn = true;
}

void CharCreateFrameWork::StopTurn() {
    if (m_pkBodyPreview != nullptr) {
        m_pkBodyPreview->PlaySequence(kIdleSequence, false, false);
    }
}

// ---- The create request -----------------------------------------------------------------------

void CharCreateFrameWork::WriteCreateRequest(std::uint8_t ucSlot, const std::uint8_t* puc16Name,
                                             const CharAppearance& kAppearance,
                                             std::uint8_t* puc21Out) {
    // The body is the slot byte, then kNameSize name bytes, then the appearance bytes, without
    // gaps. The name is copied at full width, so its source must hold kNameSize bytes, and the
    // output must have room for all three parts.
    puc21Out[0] = ucSlot;
    std::memcpy(puc21Out + 1, puc16Name, kNameSize);
    std::memcpy(puc21Out + 1 + kNameSize, kAppearance.GetBytes(), CharAppearance::kSize);
}

void CharCreateFrameWork::CreateCharacter() {
    // The slot is looked up first but judged only after the name, so a bad name is reported even
    // when all slots are used.
    m_iSlot = PlayerData::Get().FindFreeSlot();
    const char* pcName = m_pkInfoWin != nullptr ? m_pkInfoWin->GetNameText() : "";
    switch (CheckNewCharacterName(pcName)) {
    case CharNameCheck::Empty:
        KtMsgBoxWin::ShowModal(1, GetTextData(kEmptyNameText));
        return;
    case CharNameCheck::TooShort:
        KtMsgBoxWin::ShowModal(1, GetTextData(LoginText::kNameTooShort));
        return;
    case CharNameCheck::Refused:
        KtMsgBoxWin::ShowModal(1, GetTextData(LoginText::kNameRefused));
        return;
    case CharNameCheck::Accepted:
        break;
    }
    // All five slots used: nothing can be made, and the panel stays usable.
    if (m_iSlot == -1) {
        KtMsgBoxWin::ShowModal(1, GetTextData(LoginText::kAllSlotsUsed));
        return;
    }
    // Clearing the field first removes a longer name left from an earlier try and fills the unused
    // bytes with zeros. A name of kNameSize or more characters is cut to that size and then has no
    // terminating zero, so the field must be read by its length.
    std::memset(m_aucName, 0, sizeof(m_aucName));
    std::memcpy(m_aucName, pcName, std::min<std::size_t>(std::strlen(pcName), kNameSize));
    // The buttons are disabled before sending, so that a second press cannot send another request
    // while this one is under way.
    EnableButtons(false);
    SendCreateRequest();
    DropNameFocus();
}

void CharCreateFrameWork::SendCreateRequest() {
    // FindFreeSlot's -1 must not reach the cast below, where it would become slot 255. Without a
    // connection nothing is sent either.
    if (m_iSlot == -1 || !m_spConnection) {
        return;
    }
    std::uint8_t aucOpcode[2];
    LittleEndian::StoreU16(aucOpcode, kCreateOpcode);
    std::uint8_t aucBody[kRequestSize];
    WriteCreateRequest(static_cast<std::uint8_t>(m_iSlot), m_aucName, m_kAppearance, aucBody);
    // The opcode goes in first, low byte first, and the body follows it; swapping the two calls
    // would put the body ahead of its opcode.
    m_spConnection->AppendData(aucOpcode, sizeof(aucOpcode));
    m_spConnection->SendData(aucBody, sizeof(aucBody));
}
