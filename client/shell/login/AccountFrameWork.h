#pragma once

// The login screen: its scene, its windows and the login-server exchange. Only its identity and the
// framework base's behaviour are here so far.

#include "client/ui/KtFrameWork.h"

class AccountFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(AccountFrameWork, KtFrameWork);
};
