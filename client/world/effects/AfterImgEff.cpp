#include "client/world/effects/AfterImgEff.h"

AfterImgEff::AfterImgEff() : Effect(nullptr, false, nullptr) {}

AfterImgEff* AfterImgEff::CreateFromNode(NiNode* /*pkNode*/) {
    return nullptr;
}

AfterImgEff* AfterImgEff::CreateTrail(NiNode* /*pkNode*/) {
    return nullptr;
}
