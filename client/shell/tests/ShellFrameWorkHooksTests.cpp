// The shell's framework hooks: a refusal that sends the client back to the login logs out
// through the connection manager, and the failure box is a stop box with the shell's caption.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/shell/KtNetManager.h"
#include "client/shell/ShellFrameWorkHooks.h"
#include "client/ui/KtFrameWorkHooks.h"
#include "platform/system/MessageBox.h"
#include "platform/system/PerformanceCounter.h"
#include "platform/system/Sleep.h"

namespace {

TEST(ShellFrameWorkHooksTest, LogoutGoesToTheNetManagerAndFailuresToAStopBox) {
    const FrameWorkLogoutHook kLogout = SetFrameWorkLogoutHook(FrameWorkLogoutHook());
    const FrameWorkFailureHook kFailure = SetFrameWorkFailureHook(FrameWorkFailureHook());
    std::string kText;
    std::string kCaption;
    UINT uiType = 0;
    const MessageBoxHook kBox =
        SetMessageBoxHook([&](HWND, LPCSTR pcText, LPCSTR pcCaption, UINT uiBoxType) {
            kText = pcText;
            kCaption = pcCaption;
            uiType = uiBoxType;
            return IDOK;
        });
    SetFrameWorkLogoutHook(LogoutForFrameWork);
    SetFrameWorkFailureHook(ShowFrameWorkFailureBox);

    // The manager's logout waits its second before closing: the sleeps show it ran.
    DWORD uiSlept = 0;
    const SleepHook kSleep = SetSleepHook([&](DWORD uiMs) { uiSlept += uiMs; });
    SetPerformanceCounterSource([&] { return static_cast<std::int64_t>(uiSlept); }, 1000);
    LogoutEverywhere();
    SetPerformanceCounterSource({}, 0);
    SetSleepHook(kSleep);
    EXPECT_EQ(uiSlept, KtNetManager::kLogoutWaitMs);
    ShowFrameWorkFailure("AccountFrameWork Enter Fail!");
    EXPECT_EQ(kText, "AccountFrameWork Enter Fail!");
    EXPECT_EQ(kCaption, "ZorvikOnline");
    EXPECT_EQ(uiType, MB_ICONHAND);

    SetMessageBoxHook(kBox);
    SetFrameWorkLogoutHook(kLogout);
    SetFrameWorkFailureHook(kFailure);
}

} // namespace
