#pragma once

// The zone-server login of the chosen character. Only its identity and the framework base's
// behaviour are here so far.

#include "client/ui/KtFrameWork.h"

class ZoneLoginNetFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(ZoneLoginNetFrameWork, KtFrameWork);
};
