#pragma once

// The shell's eight frameworks beside the game framework: the login road (account login,
// world-manager login, zone login, character selection and creation, loading), the zone
// transfer and the hair shop. Only their identities and the framework base's behaviour are here
// so far; their screens and exchanges come with the login road.

#include "client/ui/KtFrameWork.h"

class AccountFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(AccountFrameWork, KtFrameWork);
};

class LoginWorldNetFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(LoginWorldNetFrameWork, KtFrameWork);
};

class ZoneLoginNetFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(ZoneLoginNetFrameWork, KtFrameWork);
};

class CharSelectFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(CharSelectFrameWork, KtFrameWork);
};

class CharCreateFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(CharCreateFrameWork, KtFrameWork);
};

class LoadingFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(LoadingFrameWork, KtFrameWork);
};

class LinkFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(LinkFrameWork, KtFrameWork);
};

class CHairShopFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(CHairShopFrameWork, KtFrameWork);
};

// InstallShellFrameWorkCreators
//   Installs the creators of the eight frameworks in their slots of the framework set; called
//   once at start-up.
void InstallShellFrameWorkCreators();
