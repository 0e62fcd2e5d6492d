/*
 * Fills eight framework slots with creators made from one template, so that installing them
 * constructs no framework.
 */
#include "client/shell/login/ShellFrameWorks.h"

#include <new>

#include "client/ui/KtFrameWorkSet.h"

namespace {

// Create
//   A new framework of the class; null when it cannot be allocated.
template <typename T>
KtFrameWork* Create() {
    // Only a failed allocation gives null; an exception thrown by T's constructor would still pass
    // through.
    return new (std::nothrow) T;
}

} // namespace

void InstallShellFrameWorkCreators() {
    // Each creator has to match its slot, since the shared KtFrameWork return type hides a mix-up
    // from the compiler.
    SetFrameWorkCreator(KtFrameWorkSlot::ACCOUNT, Create<AccountFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::LOGIN_WORLD_NET, Create<LoginWorldNetFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::ZONE_LOGIN_NET, Create<ZoneLoginNetFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::CHAR_SELECT, Create<CharSelectFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::CHAR_CREATE, Create<CharCreateFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::LOADING, Create<LoadingFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::LINK, Create<LinkFrameWork>);
    SetFrameWorkCreator(KtFrameWorkSlot::HAIR_SHOP, Create<CHairShopFrameWork>);
}
