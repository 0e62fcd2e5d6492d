#pragma once

// The shell's eight frameworks beside the game framework: the login road (account login,
// world-manager login, zone login, character selection and creation, loading), the zone
// transfer and the hair shop, and the installation of their creators in the framework set.

#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/LinkFrameWork.h"
#include "client/shell/login/LoadingFrameWork.h"
#include "client/shell/login/LoginWorldNetFrameWork.h"
#include "client/shell/login/ZoneLoginNetFrameWork.h"
#include "client/ui/KtFrameWork.h"

// InstallShellFrameWorkCreators
//   Installs the creators of the eight frameworks in their slots of the framework set; called
//   once at start-up.
void InstallShellFrameWorkCreators();
