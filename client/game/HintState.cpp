// The beginner hints' quest steps and the queue of the hints shown for them.

#include "client/game/HintState.h"

#include <cstring>
#include <utility>

#include "client/game/GameFrameWork.h"

std::uint8_t g_aucHintBlock[kHintBlockSize] = {};

namespace {

// The value that reports a step as done.
constexpr std::uint32_t kStepDone = 1;

} // namespace

HintState::HintState() {
    for (Entry& rkEntry : m_akEntries) {
        rkEntry.m_usQuestId = 0;
        rkEntry.m_bPending = 0;
        rkEntry.m_ucStep = 0;
    }
    // The block is a global, not a member, so constructing any HintState clears it for every user.
    std::memset(g_aucHintBlock, 0, sizeof(g_aucHintBlock));
}

void HintState::ForgetFrameWork(const GameFrameWork* pkFrameWork) {
    // The comparison keeps a framework that goes away late from dropping a newer one already set.
    if (m_pkFrameWork == pkFrameWork) {
        m_pkFrameWork = nullptr;
    }
}

void HintState::SetPending(std::uint32_t uiEntry, std::uint16_t usQuestId, std::uint8_t ucStep) {
    if (uiEntry >= kEntryCount) {
        return;
    }
    // Replaces whatever the entry held; an earlier step still pending there is lost unreported.
    m_akEntries[uiEntry] = {usQuestId, 1, ucStep};
}

void HintState::Deliver(std::uint32_t uiEntry) {
    if (uiEntry >= kEntryCount || m_akEntries[uiEntry].m_bPending == 0) {
        return;
    }
    Entry& rkEntry = m_akEntries[uiEntry];
    // Cleared before the linked check, so two pending stone entries yield one report: Deliver(5)
    // clears its flag and returns because 6 is pending, then Deliver(6) finds 5 cleared and sends
    // its own step.
    rkEntry.m_bPending = 0;
    if (uiEntry == kFirstStoneEntry && m_akEntries[kSecondStoneEntry].m_bPending != 0) {
        return;
    }
    if (uiEntry == kSecondStoneEntry && m_akEntries[kFirstStoneEntry].m_bPending != 0) {
        return;
    }
    if (m_pkFrameWork != nullptr) {
        m_pkFrameWork->SendQuestRequest2(rkEntry.m_usQuestId, rkEntry.m_ucStep, kStepDone);
    }
}

void HintQueue::Post(std::uint32_t uiEvent, std::int32_t iValue1, std::int32_t iValue2) {
    m_uiPostCount++;
    m_kLastEvent = {uiEvent, iValue1, iValue2};
}

void HintQueue::Add(std::unique_ptr<Hint> pkHint) {
    if (pkHint != nullptr) {
        m_kHints.push_back(std::move(pkHint));
    }
}

void HintQueue::Update(float fTime) {
    for (auto kIt = m_kHints.begin(); kIt != m_kHints.end();) {
        if ((*kIt)->Update(fTime)) {
            // Erasing destroys the hint and returns the next position, so only the other branch
            // advances.
            kIt = m_kHints.erase(kIt);
        } else {
            ++kIt;
        }
    }
}

void HintQueue::Clear() {
    m_kHints.clear();
    m_uiPostCount = 0;
    m_kLastEvent = {0, 0, 0};
}

HintState& GetHintFlags() {
    static HintState s_kState;
    return s_kState;
}

HintQueue& GetHintQueue() {
    // Calling GetHintFlags here finishes the state before the queue, so at exit the queue is
    // destroyed first and its state pointer never dangles.
    static HintQueue s_kQueue(GetHintFlags());
    return s_kQueue;
}
