#pragma once

// The zone transfer: a map change on the same or another zone server while the game runs. Only its
// identity and the framework base's behaviour are here so far.

#include "client/ui/KtFrameWork.h"

class LinkFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(LinkFrameWork, KtFrameWork);
};
