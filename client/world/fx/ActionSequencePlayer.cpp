/*
 * Keeps sequences by name and drives the one that plays. Play picks a sequence from the map and
 * starts its actions, and each Update then passes the time to them until none is active. The
 * current pointer alone decides between playing and idle, so it is set before the actions start
 * and cleared only after they have been updated.
 */
#include "client/world/fx/ActionSequencePlayer.h"

#include <utility>

ActionSequencePlayer::ActionSequencePlayer() = default;

ActionSequencePlayer::~ActionSequencePlayer() {
    m_spCurrent = nullptr;
    m_kSequences.clear();
}

bool ActionSequencePlayer::AddSequence(std::string_view kName, ActionSequencePtr spSequence) {
    if (spSequence == nullptr || m_kSequences.find(kName) != m_kSequences.end()) {
        return false;
    }
    m_kSequences.emplace(std::string(kName), std::move(spSequence));
    return true;
}

bool ActionSequencePlayer::Play(std::string_view kName) {
    if (IsPlaying()) {
        return false;
    }
    const auto kAt = m_kSequences.find(kName);
    if (kAt == m_kSequences.end()) {
        return false;
    }
    m_spCurrent = kAt->second;
    m_spCurrent->StartAll();
    return true;
}

// ActionSequencePlayer::Update
//   The sequence is held for the walk and its actions are walked by index: a fired operation may
//   reach back into the player or the sequence.
void ActionSequencePlayer::Update(float fTime) {
    if (m_spCurrent == nullptr) {
        return;
    }
    const ActionSequencePtr spPlaying = m_spCurrent;
    const std::vector<TimedActionPtr>& kActions = spPlaying->GetActions();
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        const TimedActionPtr spAction = kActions[i];
        spAction->Update(fTime);
    }
    // Cleared after the walk, so a Play called by the last action's callback still finds a
    // sequence playing and returns false.
    if (!spPlaying->AnyActive()) {
        m_spCurrent = nullptr;
    }
}

ActionSequence* ActionSequencePlayer::GetSequence(std::string_view kName) const {
    const auto kAt = m_kSequences.find(kName);
    return kAt == m_kSequences.end() ? nullptr : static_cast<ActionSequence*>(kAt->second);
}
