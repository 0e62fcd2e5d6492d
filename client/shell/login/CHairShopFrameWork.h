#pragma once

// The hair shop: only its identity and the framework base's behaviour are here so far.

#include "client/ui/KtFrameWork.h"

class CHairShopFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(CHairShopFrameWork, KtFrameWork);
};
