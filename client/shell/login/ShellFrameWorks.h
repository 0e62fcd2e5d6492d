#pragma once

// The shell's eight frameworks beside the game framework: the login road (account login,
// world-manager login, zone login, character selection and creation, loading), the zone
// transfer and the hair shop, and the creator the start-up wiring installs in each of their
// slots of the framework set.

#include <new>

#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/LinkFrameWork.h"
#include "client/shell/login/LoadingFrameWork.h"
#include "client/shell/login/LoginWorldNetFrameWork.h"
#include "client/shell/login/ZoneLoginNetFrameWork.h"
#include "client/ui/KtFrameWork.h"

// CreateShellFrameWork
//   A new framework of the class, the creator of its slot in the framework set; null when it
//   cannot be allocated.
template <typename T>
KtFrameWork* CreateShellFrameWork() {
    return new (std::nothrow) T;
}
