#pragma once

// Character creation: only its identity and the framework base's behaviour are here so far.

#include "client/ui/KtFrameWork.h"

class CharCreateFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(CharCreateFrameWork, KtFrameWork);
};
