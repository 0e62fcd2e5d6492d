/*
 * Keeps a list of timed actions by reference, starts them in one pass and answers whether one of
 * them still runs.
 */
#include "client/world/fx/ActionSequence.h"

ActionSequence::ActionSequence() = default;

ActionSequence::~ActionSequence() = default;

bool ActionSequence::Add(TimedAction* pkAction) {
    if (pkAction == nullptr) {
        return false;
    }
    m_kActions.emplace_back(pkAction);
    return true;
}

bool ActionSequence::AnyActive() const {
    for (const TimedActionPtr& spAction : m_kActions) {
        if (spAction->IsActive()) {
            return true;
        }
    }
    return false;
}

void ActionSequence::StartAll() {
    for (const TimedActionPtr& spAction : m_kActions) {
        // The result is ignored: an action with repeat count 0 stays inactive.
        spAction->Start(true);
    }
}
