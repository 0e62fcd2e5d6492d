/*
 * Runs the client's frameworks as a small state machine over two id lists, running and suspended,
 * with a map from id to object behind them. Requests collect in a ring, and each Update first
 * executes those already waiting and then updates the running frameworks. Each execution looks up
 * the frameworks it names, calls Enter or Leave, and moves ids between the lists. Return links tie
 * a pushed framework to its suspended source, and pops and switches follow them back. A refused
 * entry with nothing to fall back on ends in RecoverFromRefusal.
 */
#include "client/ui/KtFrameWorkManager.h"

#include <string>

#include "client/ui/KtFrameWork.h"
#include "client/ui/KtFrameWorkHooks.h"
#include "client/ui/KtFrameWorkSet.h"
#include "platform/system/DebugOutput.h"

KtFrameWorkManager::KtFrameWorkManager()
    : m_bQuit(true), m_uiExitCode(0), m_kFrameWorks(kBucketCount),
      m_kRequests(kRequestCapacity, true), m_bWindowOpenSound(false), m_bWindowCloseSound(false) {}

KtFrameWorkManager::~KtFrameWorkManager() = default;

KtFrameWorkManager& KtFrameWorkManager::GetInstance() {
    static KtFrameWorkManager s_kManager;
    return s_kManager;
}

bool KtFrameWorkManager::Init() {
    m_bQuit = false;
    return true;
}

void KtFrameWorkManager::Shutdown() {
    // Both lists are left before anything is deleted, because Leave is called through the map and
    // needs the objects alive.
    LeaveList(m_kRunning);
    LeaveList(m_kSuspended);
    auto kPos = m_kFrameWorks.GetFirstPos();
    while (kPos) {
        std::uint32_t uiId = 0;
        KtFrameWork* pkFrameWork = nullptr;
        m_kFrameWorks.GetNext(kPos, uiId, pkFrameWork);
        // The manager owns what is registered. A framework's destructor must not look up others
        // here, since their entries stay in the map until the RemoveAll below.
        delete pkFrameWork;
    }
    m_kFrameWorks.RemoveAll();
    // The requests still waiting name the frameworks just deleted: a manager started again
    // must not run them on the frameworks registered next under the same ids.
    KtFrameWorkRequest kDropped;
    while (m_kRequests.Take(kDropped)) {
    }
}

void KtFrameWorkManager::CreateFrameWorks() {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(KtFrameWorkSlot::COUNT); i++) {
        const auto eSlot = static_cast<KtFrameWorkSlot>(i);
        *FrameWorkIdOfSlot(eSlot) = RegisterFrameWork(CreateFrameWorkInSlot(eSlot));
    }
}

std::uint32_t KtFrameWorkManager::RegisterFrameWork(KtFrameWork* pkFrameWork) {
    if (!pkFrameWork) {
        return 0;
    }
    const std::uint32_t uiId = pkFrameWork->GetId();
    if (FindFrameWork(uiId)) {
        return uiId;
    }
    m_kFrameWorks.SetAt(uiId, pkFrameWork);
    return uiId;
}

KtFrameWork* KtFrameWorkManager::FindFrameWork(std::uint32_t uiId) const {
    KtFrameWork* pkFrameWork = nullptr;
    m_kFrameWorks.GetAt(uiId, pkFrameWork);
    return pkFrameWork;
}

KtFrameWork* KtFrameWorkManager::FindFrameWork(const NiTypeRecord* pkRecord) const {
    return pkRecord ? FindFrameWork(KtFrameWork::GetIdOf(pkRecord)) : nullptr;
}

bool KtFrameWorkManager::IsRunning(std::uint32_t uiId) const {
    return m_kRunning.FindPos(uiId) != nullptr;
}

bool KtFrameWorkManager::IsSuspended(std::uint32_t uiId) const {
    return m_kSuspended.FindPos(uiId) != nullptr;
}

bool KtFrameWorkManager::ActivateNow(std::uint32_t uiId, const KtFrameWorkMessage* pkStart) {
    return ExecuteActivate(uiId, pkStart);
}

void KtFrameWorkManager::Activate(std::uint32_t uiId, const KtFrameWorkMessage* pkMessage) {
    QueueRequest(REQUEST_ACTIVATE, uiId, 0, pkMessage);
}

void KtFrameWorkManager::PostTo(std::uint32_t uiId, const KtFrameWorkMessage* pkMessage) {
    QueueRequest(REQUEST_POST, uiId, 0, pkMessage);
}

void KtFrameWorkManager::QueueRequest(std::uint32_t uiKind, std::uint32_t uiFrameWork,
                                      std::uint32_t uiTarget, const KtFrameWorkMessage* pkMessage) {
    // Packs the two ids into words 0 and 1. A switch from framework 3 to framework 5 with message
    // 10 and parameters 1 and 2 becomes kind 4 followed by 3, 5, 10, 1, 2; words 0 and 1 of the
    // caller's message are dropped.
    KtFrameWorkRequest kRequest{uiKind, {uiFrameWork, uiTarget, 0, 0, 0}};
    if (pkMessage) {
        kRequest.m_kMessage.m_uiMessage = pkMessage->m_uiMessage;
        kRequest.m_kMessage.m_uiParamA = pkMessage->m_uiParamA;
        kRequest.m_kMessage.m_uiParamB = pkMessage->m_uiParamB;
    }
    m_kRequests.Push(kRequest);
}

void KtFrameWorkManager::Update(float fTime) {
    // Runs before the walk, so a framework entered by a request gets its first Update in this same
    // frame, and a posted message is in its target's ring before that target is updated.
    RunCommands();
    auto kPos = m_kRunning.GetHeadPos();
    while (kPos) {
        KtFrameWork* pkFrameWork = FindFrameWork(m_kRunning.GetNext(kPos));
        if (pkFrameWork) {
            pkFrameWork->Update(fTime);
        }
    }
}

void KtFrameWorkManager::Render() {
    auto kPos = m_kRunning.GetHeadPos();
    while (kPos) {
        KtFrameWork* pkFrameWork = FindFrameWork(m_kRunning.GetNext(kPos));
        if (pkFrameWork) {
            pkFrameWork->Render();
        }
    }
}

void KtFrameWorkManager::RunCommands() {
    // The fixed count bounds the work of one frame: if two frameworks keep switching to each other
    // from their Enter, each call executes one switch and leaves the next for the following frame.
    const std::uint32_t uiCount = m_kRequests.GetCount();
    for (std::uint32_t i = 0; i < uiCount; i++) {
        // Taken as a copy: an execution may queue more and grow the ring under it.
        KtFrameWorkRequest kRequest;
        if (!m_kRequests.Take(kRequest)) {
            break;
        }
        ExecuteRequest(kRequest);
    }
}

void KtFrameWorkManager::RequestQuit(std::uint32_t uiExitCode) {
    m_bQuit = true;
    m_uiExitCode = uiExitCode;
}

bool KtFrameWorkManager::ExecuteRequest(const KtFrameWorkRequest& kRequest) {
    const KtFrameWorkMessage& kMessage = kRequest.m_kMessage;
    switch (kRequest.m_uiKind) {
    case REQUEST_DEACTIVATE:
        return ExecuteDeactivate(kMessage.m_uiFrameWorkId);
    case REQUEST_ACTIVATE:
        return ExecuteActivate(kMessage.m_uiFrameWorkId, &kMessage);
    case REQUEST_SWITCH:
        return ExecuteSwitch(kMessage.m_uiFrameWorkId, kMessage.m_uiSpare, &kMessage);
    case REQUEST_PUSH:
        return ExecutePush(kMessage.m_uiFrameWorkId, kMessage.m_uiSpare, &kMessage);
    case REQUEST_POP:
        return ExecutePop(kMessage.m_uiFrameWorkId);
    case REQUEST_POST:
        return ExecutePost(kMessage.m_uiFrameWorkId, kMessage);
    default:
        // The reserved kinds 0 and 2 have nothing to do; unknown kinds are never queued.
        return kRequest.m_uiKind == REQUEST_NONE || kRequest.m_uiKind == REQUEST_RESERVED;
    }
}

bool KtFrameWorkManager::ExecuteDeactivate(std::uint32_t uiId) {
    KtFrameWork* pkFrameWork = FindFrameWork(uiId);
    if (!pkFrameWork) {
        return false;
    }
    // Takes the id out of both lists, as a framework may be left while running or while suspended.
    // Unlike the chain below, Leave is called even when the id was in neither.
    RemoveFromList(m_kRunning, uiId);
    RemoveFromList(m_kSuspended, uiId);
    pkFrameWork->Leave();
    return true;
}

bool KtFrameWorkManager::ExecuteActivate(std::uint32_t uiId, const KtFrameWorkMessage* pkStart) {
    KtFrameWork* pkFrameWork = FindFrameWork(uiId);
    if (!pkFrameWork) {
        return false;
    }
    // Enter comes before any list change, so a refusal leaves both lists as Enter left them.
    // Recovery is needed only when nothing else is running; otherwise the client carries on with
    // what it has.
    if (!pkFrameWork->Enter(pkStart)) {
        if (m_kRunning.IsEmpty()) {
            RecoverFromRefusal(pkFrameWork);
        }
        return false;
    }
    AddToList(m_kRunning, uiId);
    RemoveFromList(m_kSuspended, uiId);
    return true;
}

bool KtFrameWorkManager::ExecuteDeactivateChain(std::uint32_t uiId) {
    // Walks from the top of a push chain to its bottom. If 1 pushed 2 and 2 pushed 3, starting at
    // 3 leaves 3, then 2, then 1, whose link 0 ends the loop.
    while (uiId != 0) {
        KtFrameWork* pkFrameWork = FindFrameWork(uiId);
        if (!pkFrameWork) {
            return false;
        }
        // Read before Leave, which resets the link to 0 and would end the walk after one step.
        const std::uint32_t uiReturnLink = pkFrameWork->GetReturnLink();
        // A framework that neither runs nor waits suspended was already left: there is
        // nothing to leave, and its chain ended with it.
        const bool bActive = IsRunning(uiId) || IsSuspended(uiId);
        RemoveFromList(m_kRunning, uiId);
        RemoveFromList(m_kSuspended, uiId);
        if (bActive) {
            pkFrameWork->Leave();
        }
        uiId = uiReturnLink;
    }
    return true;
}

bool KtFrameWorkManager::ExecuteSwitch(std::uint32_t uiFrom, std::uint32_t uiTo,
                                       const KtFrameWorkMessage* pkStart) {
    // The target is looked up first, so a switch to nowhere leaves nothing.
    KtFrameWork* pkTarget = FindFrameWork(uiTo);
    if (!pkTarget) {
        return false;
    }
    // The result is ignored on purpose of the order above: the target is known to exist, so the
    // switch goes on even when the chain stops at an unregistered id.
    ExecuteDeactivateChain(uiFrom);
    // The source chain is already gone at this point and cannot be resumed, so a refusal goes to
    // recovery without looking at the running list.
    if (!pkTarget->Enter(pkStart)) {
        RecoverFromRefusal(pkTarget);
        return false;
    }
    AddToList(m_kRunning, uiTo);
    RemoveFromList(m_kSuspended, uiTo);
    return true;
}

bool KtFrameWorkManager::ExecutePush(std::uint32_t uiFrom, std::uint32_t uiTo,
                                     const KtFrameWorkMessage* pkStart) {
    // Both are looked up first, so a push to nowhere does not leave its source suspended.
    KtFrameWork* pkSource = FindFrameWork(uiFrom);
    KtFrameWork* pkTarget = FindFrameWork(uiTo);
    if (!pkSource || !pkTarget) {
        return false;
    }
    // The source is only moved between lists and gets no Leave, so it keeps its entered flag, its
    // return link and its queued messages while it waits.
    AddToList(m_kSuspended, uiFrom);
    RemoveFromList(m_kRunning, uiFrom);
    if (!pkTarget->Enter(pkStart)) {
        // The source resumes as after a pop, without a new Enter.
        AddToList(m_kRunning, uiFrom);
        RemoveFromList(m_kSuspended, uiFrom);
        return false;
    }
    // Set after Enter succeeded, so a refused target gets no link from this push. While Enter
    // runs, the target does not see the new link yet.
    pkTarget->SetReturnLink(uiFrom);
    AddToList(m_kRunning, uiTo);
    RemoveFromList(m_kSuspended, uiTo);
    return true;
}

bool KtFrameWorkManager::ExecutePop(std::uint32_t uiId) {
    KtFrameWork* pkFrameWork = FindFrameWork(uiId);
    if (!pkFrameWork) {
        return false;
    }
    // Saved first because ExecuteDeactivate calls Leave, which clears it.
    const std::uint32_t uiReturnLink = pkFrameWork->GetReturnLink();
    ExecuteDeactivate(uiId);
    if (uiReturnLink == 0) {
        return true;
    }
    if (!FindFrameWork(uiReturnLink)) {
        return false;
    }
    // The source goes back to running without a new Enter. If 7 pushed 9, popping 9 turns running
    // 9 and suspended 7 into running 7 and an empty suspended list.
    AddToList(m_kRunning, uiReturnLink);
    RemoveFromList(m_kSuspended, uiReturnLink);
    return true;
}

bool KtFrameWorkManager::ExecutePost(std::uint32_t uiId, const KtFrameWorkMessage& kMessage) {
    KtFrameWork* pkFrameWork = FindFrameWork(uiId);
    if (!pkFrameWork) {
        return false;
    }
    pkFrameWork->PostMessage(kMessage);
    return true;
}

void KtFrameWorkManager::RecoverFromRefusal(KtFrameWork* pkRefused) {
    std::string kLine = "KtFrameWorkManager: ";
    kLine += pkRefused->GetName();
    kLine += " refused to enter; back to the login.\n";
    OutputDebugStringA(kLine.c_str());
    LogoutEverywhere();

    KtFrameWork* pkAccount = FindFrameWork(g_uiAccountFrameWorkId);
    // An account framework that has just refused is not asked a second time. It starts without a
    // message, so its Enter must accept null.
    if (pkAccount && pkAccount != pkRefused && pkAccount->Enter(nullptr)) {
        AddToList(m_kRunning, g_uiAccountFrameWorkId);
        RemoveFromList(m_kSuspended, g_uiAccountFrameWorkId);
        return;
    }
    // The fixed name stands in when no account framework is registered, as there is no object to
    // ask.
    std::string kText = pkAccount ? pkAccount->GetName() : "AccountFrameWork";
    kText += " Enter Fail!";
    ShowFrameWorkFailure(kText.c_str());
    RequestQuit(kFailureExitCode);
}

void KtFrameWorkManager::AddToList(NiPointerList<std::uint32_t>& kList, std::uint32_t uiId) {
    // Keeps each id at most once in a list; a second entry would update and render the framework
    // twice a frame.
    if (!kList.FindPos(uiId)) {
        kList.AddTail(uiId);
    }
}

void KtFrameWorkManager::RemoveFromList(NiPointerList<std::uint32_t>& kList, std::uint32_t uiId) {
    kList.Remove(uiId);
}

void KtFrameWorkManager::LeaveList(NiPointerList<std::uint32_t>& kList) {
    auto kPos = kList.GetHeadPos();
    while (kPos) {
        KtFrameWork* pkFrameWork = FindFrameWork(kList.GetNext(kPos));
        if (pkFrameWork) {
            pkFrameWork->Leave();
        }
    }
    // Emptied only after the walk, so during its Leave a framework still finds itself listed.
    kList.RemoveAll();
}
