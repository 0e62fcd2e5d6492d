// The framework set's creators of the login road: each slot makes its own class.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "client/shell/login/ShellFrameWorks.h"
#include "client/ui/KtFrameWorkSet.h"

namespace {

// Installs the creators, makes a framework from each listed slot and compares the name it reports
// with the expected one, so a creator in the wrong slot shows up as a wrong name.
struct SlotCase {
    KtFrameWorkSlot eSlot;
    const char* pcName;
};

TEST(ShellFrameWorks, EachSlotMakesItsOwnClass) {
    // Must come before the first CreateFrameWorkInSlot, which draws on the installed creators.
    InstallShellFrameWorkCreators();
    const SlotCase akCases[] = {
        {KtFrameWorkSlot::ACCOUNT, "AccountFrameWork"},
        {KtFrameWorkSlot::LOGIN_WORLD_NET, "LoginWorldNetFrameWork"},
        {KtFrameWorkSlot::ZONE_LOGIN_NET, "ZoneLoginNetFrameWork"},
        {KtFrameWorkSlot::CHAR_SELECT, "CharSelectFrameWork"},
        {KtFrameWorkSlot::CHAR_CREATE, "CharCreateFrameWork"},
        {KtFrameWorkSlot::LOADING, "LoadingFrameWork"},
        {KtFrameWorkSlot::LINK, "LinkFrameWork"},
        {KtFrameWorkSlot::HAIR_SHOP, "CHairShopFrameWork"},
    };
    for (const SlotCase& kCase : akCases) {
        // The pointer owns the framework, so it is destroyed at the end of its round, also when an
        // assertion leaves the test.
        std::unique_ptr<KtFrameWork> spFrameWork(CreateFrameWorkInSlot(kCase.eSlot));
        ASSERT_NE(spFrameWork, nullptr) << kCase.pcName;
        EXPECT_STREQ(spFrameWork->GetName(), kCase.pcName);
    }
}

} // namespace
