#include "client/shell/KtSessionInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(KtSessionInfo, TextsAreCopiedWithBoundsAndCutAtTheirBuffers) {
    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.Reset();
    EXPECT_FALSE(kSession.IsLauncher());
    EXPECT_STREQ(kSession.GetLoginServerAddress(), KtSessionInfo::kDefaultLoginServerAddress);
    EXPECT_EQ(kSession.GetLoginServerPort(), 9010u);

    using Setter = void (KtSessionInfo::*)(const char*);
    using Getter = const char* (KtSessionInfo::*)() const;
    struct Case {
        Setter m_pfnSet;
        Getter m_pfnGet;
        std::size_t m_uiKept; // characters kept of a value longer than the buffer
    };
    const Case akCases[] = {
        {&KtSessionInfo::SetLauncherToken, &KtSessionInfo::GetLauncherToken, 20479},
        {&KtSessionInfo::SetLoginHost, &KtSessionInfo::GetLoginHost, 20479},
        {&KtSessionInfo::SetItemMallText, &KtSessionInfo::GetItemMallText, 20479},
        {&KtSessionInfo::SetLoginServerAddress, &KtSessionInfo::GetLoginServerAddress, 16},
    };
    const std::string kLong(30000, 'x');
    for (const Case& kCase : akCases) {
        (kSession.*kCase.m_pfnSet)(kLong.c_str());
        EXPECT_EQ(std::strlen((kSession.*kCase.m_pfnGet)()), kCase.m_uiKept);
        (kSession.*kCase.m_pfnSet)("10.1.2.3");
        EXPECT_STREQ((kSession.*kCase.m_pfnGet)(), "10.1.2.3");
        (kSession.*kCase.m_pfnSet)(nullptr);
        EXPECT_STREQ((kSession.*kCase.m_pfnGet)(), "");
    }
    kSession.Reset();
    EXPECT_STREQ(kSession.GetLoginHost(), "");
}

TEST(KtSessionInfo, TheLauncherTokenComesFromEveryNonEmptyVqmTokenValue) {
    const std::string kLong(30000, 't');
    struct Case {
        const char* m_pcName;
        std::vector<const char*> m_kArgs;
        bool m_bLauncher;
        std::string m_kToken;
    };
    const Case akCases[] = {
        {"no switch", {"zorvik", "-p", "80"}, false, ""},
        {"a token", {"zorvik", "-vqm_token", "abc"}, true, "abc"},
        {"the program slot is not read", {"-vqm_token", "abc"}, false, ""},
        {"an empty value", {"zorvik", "-vqm_token", ""}, false, ""},
        {"no value", {"zorvik", "-vqm_token"}, false, ""},
        {"the last one wins", {"zorvik", "-vqm_token", "a", "-vqm_token", "b"}, true, "b"},
        {"the value is skipped",
         {"zorvik", "-vqm_token", "-vqm_token", "-vqm_token", "c"},
         true,
         "c"},
        {"cut at its buffer",
         {"zorvik", "-vqm_token", kLong.c_str()},
         true,
         kLong.substr(0, 20479)},
        {"case counts", {"zorvik", "-VQM_TOKEN", "abc"}, false, ""},
    };
    for (const Case& kCase : akCases) {
        KtSessionInfo& kSession = KtSessionInfo::Get();
        kSession.Reset();
        KtLauncherHandOff kHandOff;
        // The hand-off is not decoded yet, so a token alone never replaces the login server.
        EXPECT_FALSE(kSession.ReadLauncherToken(
            kHandOff, static_cast<std::uint32_t>(kCase.m_kArgs.size()), kCase.m_kArgs.data()))
            << kCase.m_pcName;
        EXPECT_EQ(kSession.IsLauncher(), kCase.m_bLauncher) << kCase.m_pcName;
        EXPECT_EQ(kSession.GetLauncherToken(), kCase.m_kToken) << kCase.m_pcName;
        EXPECT_STREQ(kSession.GetLoginServerAddress(), KtSessionInfo::kDefaultLoginServerAddress)
            << kCase.m_pcName;
    }
    KtSessionInfo::Get().Reset();
}

TEST(KtSessionInfo, GameClockRunsOnTheFrameClockFromTheLastServerTime) {
    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.Reset();
    kSession.SetServerTime(1, 30, 0, 100.0f);
    EXPECT_FLOAT_EQ(kSession.GetServerSeconds(), 5400.0f);
    EXPECT_FLOAT_EQ(kSession.GetTimeOfGameDay(), 5400.0f);
    EXPECT_FLOAT_EQ(kSession.GetArrivalTime(), 100.0f);

    EXPECT_FLOAT_EQ(kSession.UpdateGameClock(160.0f), 5460.0f);
    EXPECT_EQ(kSession.GetServerHour(), 1);
    EXPECT_EQ(kSession.GetServerMinute(), 31);
    EXPECT_EQ(kSession.GetServerSecond(), 0);

    // 23:59:59 lies in the sixth four-hour game day: 3:59:59 of it, one second later a new day.
    kSession.SetServerTime(23, 59, 59, 0.0f);
    EXPECT_FLOAT_EQ(kSession.UpdateGameClock(0.0f), 86399.0f);
    EXPECT_EQ(kSession.GetServerHour(), 3);
    EXPECT_EQ(kSession.GetServerMinute(), 59);
    EXPECT_EQ(kSession.GetServerSecond(), 59);
    kSession.UpdateGameClock(1.0f);
    EXPECT_EQ(kSession.GetServerHour(), 0);
    EXPECT_EQ(kSession.GetServerMinute(), 0);
    EXPECT_EQ(kSession.GetServerSecond(), 0);
    EXPECT_FLOAT_EQ(kSession.GetTimeOfGameDay(), 0.0f);

    // A longer day keeps the hour of the server.
    kSession.SetDayLength(86400.0f);
    kSession.SetServerTime(13, 5, 7, 10.0f);
    kSession.UpdateGameClock(10.0f);
    EXPECT_EQ(kSession.GetServerHour(), 13);
    kSession.Reset();
    EXPECT_FLOAT_EQ(kSession.GetDayLength(), KtSessionInfo::kDefaultDayLength);
}
