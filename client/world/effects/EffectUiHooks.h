#pragma once

// What the effects give the window library (client/ui/KtUiHooks.h): a one-shot animation of a
// named effect model, a clone of the cached model held in a NodeAniTimer.

#include "client/ui/KtUiHooks.h"

class EffectUiHooks : public KtEffectHooks {
public:
    // Instance
    //   The program's one EffectUiHooks, which the client's start-up wiring installs.
    static EffectUiHooks& Instance();

    // CreateEffectTimer
    //   A NodeAniTimer of a clone of EffectManager::LoadEffectModel (name); null when the model
    //   does not load, the effects are off or the clone is not a node.
    std::unique_ptr<KtNodeAniTimer> CreateEffectTimer(const char* pcEffectName) override;
};
