#pragma once

// The loading picture of the map the player enters, then the in-game framework. Only its identity
// and the framework base's behaviour are here so far.

#include "client/ui/KtFrameWork.h"

class LoadingFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(LoadingFrameWork, KtFrameWork);
};
