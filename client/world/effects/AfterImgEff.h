#pragma once

// An after-image trail: the ribbon that follows a swung weapon or a flying projectile.

#include "client/world/effects/Effect.h"

class AfterImgEff : public Effect {
    NiDeclareTypeRecord(AfterImgEff, Effect);

public:
    AfterImgEff();

    // CreateFromNode / CreateTrail
    //   The trail of an "AfterImg%03d" node, or null when its settings are refused.
    static AfterImgEff* CreateFromNode(NiNode* pkNode);
    static AfterImgEff* CreateTrail(NiNode* pkNode);
};
