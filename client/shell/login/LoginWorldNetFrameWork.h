#pragma once

// The world-manager login between the login server's world acceptance and character select. Only
// its identity and the framework base's behaviour are here so far.

#include "client/ui/KtFrameWork.h"

class LoginWorldNetFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(LoginWorldNetFrameWork, KtFrameWork);
};
