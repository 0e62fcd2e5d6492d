/*
 * Builds a sequence player holding two named sequences of two timed actions each. The caller
 * supplies the callbacks that do the work, so this code knows only names, times and order.
 */
#include "client/characters/MetamorphosisSequences.h"

#include "client/world/fx/ActionSequence.h"

namespace {

// The smart pointer takes the new action at once, so reference counting frees it after its last
// holder lets go.
TimedActionPtr MakeAction(float fInterval, const char* pcArgument,
                          const TimedAction::Callback& kCallback) {
    TimedActionPtr spAction = new TimedAction;
    spAction->SetInterval(fInterval);
    spAction->SetArgument(pcArgument);
    spAction->SetCallback(kCallback);
    return spAction;
}

} // namespace

ActionSequencePlayerPtr
BuildMetamorphosisSequences(const TimedAction::Callback& kDoActionByName,
                            const TimedAction::Callback& kRestoreFromTransform) {
    ActionSequencePlayerPtr spPlayer = new ActionSequencePlayer;

    ActionSequencePtr spMetamorphosis = new ActionSequence;
    spMetamorphosis->Add(MakeAction(0.0f, "Metamorphosis", kDoActionByName));
    spMetamorphosis->Add(MakeAction(2.0f, "bird_idle", kDoActionByName));
    spPlayer->AddSequence("Metamorphosis", spMetamorphosis);

    ActionSequencePtr spUnMetamorphosis = new ActionSequence;
    spUnMetamorphosis->Add(MakeAction(0.0f, "UnMetamorphosis", kDoActionByName));
    // Only this step uses the restoring callback; the other three run a named action.
    spUnMetamorphosis->Add(MakeAction(2.0f, "dummy", kRestoreFromTransform));
    spPlayer->AddSequence("UnMetamorphosis", spUnMetamorphosis);

    return spPlayer;
}
