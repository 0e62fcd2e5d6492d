/*
 * Gives the frameworks their common base behaviour: an entered flag, a return link, a private
 * message ring and a number that stands for the class. Changes of state are not made here but
 * queued on the framework manager, which carries them out at its next update. Messages take one of
 * two ways into the ring, straight through PostMessage or by way of the manager's queue, and leave
 * it in DispatchMessages, which hands them to OnFrameWorkMessage.
 */
#include "client/ui/KtFrameWork.h"

#include <vector>

#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtWinInputFocus.h"
#include "engine/app/NiApplication.h"
#include "engine/app/NiInputSystem.h"

KtFrameWork::KtFrameWork() : m_kMessages(1), m_uiReturnLink(0), m_bEntered(false) {}

KtFrameWork::~KtFrameWork() = default;

bool KtFrameWork::Enter(const KtFrameWorkMessage*) {
    m_bEntered = true;
    return true;
}

void KtFrameWork::Update(float) {
    DispatchMessages();
}

void KtFrameWork::Render() {}

// Clears the return link, so a caller that still needs it must read it before calling Leave, as
// the manager does when it pops a framework or leaves a chain.
void KtFrameWork::Leave() {
    m_uiReturnLink = 0;
    m_bEntered = false;
}

std::uint32_t KtFrameWork::GetId() const {
    return GetIdOf(GetTypeRecord());
}

const char* KtFrameWork::GetName() const {
    return GetTypeRecord()->GetName();
}

std::uint32_t KtFrameWork::OnNetMessage(std::uint32_t, std::uint32_t, std::uint32_t,
                                        const std::uint8_t*) {
    return 0;
}

std::uint32_t KtFrameWork::OnFrameWorkMessage(std::uint32_t, std::uint32_t, std::uint32_t) {
    return 0;
}

void KtFrameWork::PostMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                              std::uint32_t uiParamB) {
    m_kMessages.Push(KtFrameWorkMessage{0, 0, uiMessage, uiParamA, uiParamB});
}

void KtFrameWork::PostMessage(const KtFrameWorkMessage& kMessage) {
    m_kMessages.Push(kMessage);
}

std::uint32_t KtFrameWork::DispatchMessages() {
    std::uint32_t uiResult = 0;
    // Fixing the count here keeps a handler that posts to its own framework from holding the loop
    // forever. With two messages queued and the first handler posting a third, this call delivers
    // two and the third stays in the ring.
    const std::uint32_t uiCount = m_kMessages.GetCount();
    for (std::uint32_t i = 0; i < uiCount; i++) {
        KtFrameWorkMessage kMessage;
        if (!m_kMessages.Take(kMessage)) {
            break;
        }
        uiResult =
            OnFrameWorkMessage(kMessage.m_uiMessage, kMessage.m_uiParamA, kMessage.m_uiParamB);
    }
    return uiResult;
}

void KtFrameWork::Deactivate() {
    KtFrameWorkManager::GetInstance().QueueRequest(KtFrameWorkManager::REQUEST_DEACTIVATE, GetId(),
                                                   0, nullptr);
}

void KtFrameWork::SwitchTo(std::uint32_t uiTarget, const KtFrameWorkMessage* pkMessage) {
    KtFrameWorkManager::GetInstance().QueueRequest(KtFrameWorkManager::REQUEST_SWITCH, GetId(),
                                                   uiTarget, pkMessage);
}

void KtFrameWork::PushTo(std::uint32_t uiTarget, const KtFrameWorkMessage* pkMessage) {
    KtFrameWorkManager::GetInstance().QueueRequest(KtFrameWorkManager::REQUEST_PUSH, GetId(),
                                                   uiTarget, pkMessage);
}

void KtFrameWork::Pop() {
    KtFrameWorkManager::GetInstance().QueueRequest(KtFrameWorkManager::REQUEST_POP, GetId(), 0,
                                                   nullptr);
}

// Takes longer than PostMessage: the message first waits in the manager's queue behind earlier
// requests, and enters this ring when the manager executes it.
void KtFrameWork::PostToSelf(const KtFrameWorkMessage* pkMessage) {
    KtFrameWorkManager::GetInstance().QueueRequest(KtFrameWorkManager::REQUEST_POST, GetId(), 0,
                                                   pkMessage);
}

void KtFrameWork::PostAction(std::uint32_t uiAction) {
    PostMessage(uiAction, 0, 0);
}

bool KtFrameWork::IsTextBoxFocused() const {
    return GetFocusedInputBox() != nullptr;
}

NiInputKeyboard* KtFrameWork::GetKeyboard() const {
    const NiApplication* pkApp = NiApplication::ms_pkApplication;
    NiInputSystem* pkInput = pkApp ? pkApp->GetInputSystem() : nullptr;
    return pkInput ? pkInput->GetKeyboard() : nullptr;
}

NiInputMouse* KtFrameWork::GetMouse() const {
    const NiApplication* pkApp = NiApplication::ms_pkApplication;
    NiInputSystem* pkInput = pkApp ? pkApp->GetInputSystem() : nullptr;
    return pkInput ? pkInput->GetMouse() : nullptr;
}

std::uint32_t KtFrameWork::GetIdOf(const NiTypeRecord* pkRecord) {
    // A type record's address does not fit a 32-bit id, so each record gets the next number
    // the first time it is asked for; the numbers hold for the run.
    static std::vector<const NiTypeRecord*> s_kRecords;
    if (!pkRecord) {
        return 0;
    }
    for (std::size_t i = 0; i < s_kRecords.size(); i++) {
        if (s_kRecords[i] == pkRecord) {
            // Index plus one keeps 0 free to mean no framework. The first record asked for gets 1,
            // the second 2, and asking for the first again finds index 0 and returns 1. Records
            // are never removed or reordered, or ids already handed out would change.
            return static_cast<std::uint32_t>(i + 1);
        }
    }
    s_kRecords.push_back(pkRecord);
    return static_cast<std::uint32_t>(s_kRecords.size());
}
