#pragma once

// The sequences of a character's transformation into a bird-like mob and back: the action now
// and its second step two seconds later.

#include "client/world/fx/ActionSequencePlayer.h"
#include "client/world/fx/TimedAction.h"

// BuildMetamorphosisSequences
//   A new player with "Metamorphosis" (the "Metamorphosis" action at once, "bird_idle" 2.0 s
//   later) and "UnMetamorphosis" (the "UnMetamorphosis" action at once, the model restored
//   2.0 s later). kDoActionByName runs the named action of the character; kRestoreFromTransform
//   gives the character back its own model and is handed an argument it does not use.
ActionSequencePlayerPtr
BuildMetamorphosisSequences(const TimedAction::Callback& kDoActionByName,
                            const TimedAction::Callback& kRestoreFromTransform);
