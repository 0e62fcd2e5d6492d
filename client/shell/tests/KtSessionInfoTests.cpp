#include "client/shell/KtSessionInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "client/shell/LauncherHandOff.h"
#include "client/shell/tests/SeedTestSupport.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/ClipboardTesting.h"
#include "testkit/TempFolder.h"

namespace {

// The launcher's clipboard text of the hand-off plaintext, encrypted with the token.
void LeaveHandOff(const std::string& kPlain, const std::string& kToken) {
    ResetClipboardForTesting();
    ASSERT_TRUE(SetClipboardDataForTesting(RegisterClipboardFormatA(kLauncherClipboardFormat),
                                           EncryptLauncherField(kPlain, kToken)));
}

} // namespace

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
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    ResetClipboardForTesting();
    for (const Case& kCase : akCases) {
        KtSessionInfo& kSession = KtSessionInfo::Get();
        kSession.Reset();
        kSession.SetTokenFile(kFolder.PathOf("Token.txt").c_str());
        KtLauncherHandOff kHandOff;
        // With no hand-off on the clipboard a token alone never replaces the login server.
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

    // An override time or a day length without bounds leaves the game day where it stood.
    const struct {
        const char* m_pcName;
        float m_fDayLength;
        float m_fOverrideTime;
    } akUnbounded[] = {
        {"an infinite override time", 14400.0f, std::numeric_limits<float>::infinity()},
        {"an override time that is no number", 14400.0f, std::nanf("")},
        {"an infinite day", std::numeric_limits<float>::infinity(), 100.0f},
    };
    for (const auto& kCase : akUnbounded) {
        SCOPED_TRACE(kCase.m_pcName);
        kSession.Reset();
        kSession.SetServerTime(2, 10, 30, 0.0f);
        kSession.SetDayLength(kCase.m_fDayLength);
        kSession.SetClockOverride(true);
        kSession.SetOverrideTime(kCase.m_fOverrideTime);
        kSession.UpdateGameClock(5.0f);
        EXPECT_FLOAT_EQ(kSession.GetTimeOfGameDay(), 7830.0f);
        EXPECT_EQ(kSession.GetServerHour(), 2);
        EXPECT_EQ(kSession.GetServerMinute(), 10);
        EXPECT_EQ(kSession.GetServerSecond(), 30);
    }
    kSession.Reset();

    // A longer day keeps the hour of the server.
    kSession.SetDayLength(86400.0f);
    kSession.SetServerTime(13, 5, 7, 10.0f);
    kSession.UpdateGameClock(10.0f);
    EXPECT_EQ(kSession.GetServerHour(), 13);
    kSession.Reset();
    EXPECT_FLOAT_EQ(kSession.GetDayLength(), KtSessionInfo::kDefaultDayLength);
}

TEST(KtSessionInfo, TheTokenFilesFirstLineIsTheTokenUntilTheSwitchGivesOne) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const std::string k63(63, 'a');
    const std::string k64(64, 'b');
    struct Case {
        const char* m_pcName;
        const char* m_pcFile; // null: no token file
        std::string m_kContent;
        std::vector<const char*> m_kArgs;
        bool m_bLauncher;
        std::string m_kToken;
    };
    const Case akCases[] = {
        {"no file and no switch", nullptr, "", {"zorvik"}, false, ""},
        {"the first line with its line feed",
         "Token.txt",
         "abc\nsecond\n",
         {"zorvik"},
         false,
         "abc\n"},
        {"text mode", "Token.txt", "abc\r\n", {"zorvik"}, false, "abc\n"},
        {"no line feed", "Token.txt", "abc", {"zorvik"}, false, "abc"},
        {"64 characters with the line feed",
         "Token.txt",
         k63 + "\nx",
         {"zorvik"},
         false,
         k63 + "\n"},
        {"a line feed that does not fit", "Token.txt", k64 + "\n", {"zorvik"}, false, k64},
        {"cut at 64 characters", "Token.txt", k64 + "cdef", {"zorvik"}, false, k64},
        {"an empty file", "Token.txt", "", {"zorvik"}, false, ""},
        {"letter case of the name", "TOKEN.TXT", "upper", {"zorvik"}, false, "upper"},
        {"the switch replaces it",
         "Token.txt",
         "fromfile\n",
         {"zorvik", "-vqm_token", "sw"},
         true,
         "sw"},
        {"an empty switch keeps it",
         "Token.txt",
         "fromfile",
         {"zorvik", "-vqm_token", ""},
         false,
         "fromfile"},
    };
    KtSessionInfo& kSession = KtSessionInfo::Get();
    ResetClipboardForTesting();
    for (const Case& kCase : akCases) {
        std::remove(kFolder.PathOf("Token.txt").c_str());
        std::remove(kFolder.PathOf("TOKEN.TXT").c_str());
        if (kCase.m_pcFile != nullptr) {
            ASSERT_TRUE(kFolder.WriteFile(kCase.m_pcFile, kCase.m_kContent)) << kCase.m_pcName;
        }
        kSession.Reset();
        kSession.SetTokenFile(kFolder.PathOf("Token.txt").c_str());
        KtLauncherHandOff kHandOff;
        EXPECT_FALSE(kSession.ReadLauncherToken(
            kHandOff, static_cast<std::uint32_t>(kCase.m_kArgs.size()), kCase.m_kArgs.data()))
            << kCase.m_pcName;
        EXPECT_EQ(kSession.IsLauncher(), kCase.m_bLauncher) << kCase.m_pcName;
        EXPECT_EQ(kSession.GetLauncherToken(), kCase.m_kToken) << kCase.m_pcName;
    }
    kSession.Reset();
    EXPECT_STREQ(kSession.GetTokenFile(), KtSessionInfo::kDefaultTokenFile);
}

TEST(KtSessionInfo, TheSwitchsTokenDecodesTheHandOff) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    ASSERT_TRUE(kFolder.WriteFile("Token.txt", "filetoken\n"));
    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.Reset();
    kSession.SetTokenFile(kFolder.PathOf("Token.txt").c_str());
    const char* const apcArgs[] = {"zorvik", "-vqm_token", "switchtoken"};

    // Encrypted with the file's token: the switch's token does not decode it.
    LeaveHandOff("10.20.30.40,9100,a,b,c", "filetoken\n");
    KtLauncherHandOff kHandOff;
    EXPECT_FALSE(kSession.ReadLauncherToken(kHandOff, 3, apcArgs));

    LeaveHandOff("10.20.30.40,9100,a,b,c", "switchtoken");
    EXPECT_TRUE(kSession.ReadLauncherToken(kHandOff, 3, apcArgs));
    EXPECT_STREQ(kHandOff.m_acAddress, "10.20.30.40");
    EXPECT_EQ(kHandOff.m_uiPort, 9100u);
    EXPECT_STREQ(kHandOff.m_aacFields[2], "c");
    // The record itself keeps its address until start-up takes the hand-off's.
    EXPECT_STREQ(kSession.GetLoginServerAddress(), KtSessionInfo::kDefaultLoginServerAddress);

    // Without the switch the hand-off is not read, and stays on the clipboard.
    LeaveHandOff("10.20.30.40,9100,a,b,c", "filetoken\n");
    kSession.Reset();
    kSession.SetTokenFile(kFolder.PathOf("Token.txt").c_str());
    EXPECT_FALSE(kSession.ReadLauncherToken(kHandOff, 1, apcArgs));
    char acText[64];
    EXPECT_TRUE(ReadLauncherClipboard(acText, sizeof(acText), "filetoken\n", true));
    ResetClipboardForTesting();
    kSession.Reset();
}

TEST(KtSessionInfo, TheRestOfTheRecordStartsEmpty) {
    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.SetKicked(true);
    kSession.SetZoneServerAddress("10.0.0.9");
    kSession.SetZoneServerPort(9020);
    kSession.SetSelectedCharacterHandle(3);
    const std::uint8_t aucWorlds[] = {1, 7, 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    EXPECT_TRUE(kSession.SetWorldList(aucWorlds, sizeof(aucWorlds)));
    kSession.Reset();
    EXPECT_FALSE(kSession.IsKicked());
    EXPECT_STREQ(kSession.GetZoneServerAddress(), "");
    EXPECT_EQ(kSession.GetZoneServerPort(), 0u);
    EXPECT_EQ(kSession.GetSelectedCharacterHandle(), 0xFFFF);
    EXPECT_EQ(kSession.GetWorldCount(), 0u);
    EXPECT_EQ(kSession.GetWorld(0), nullptr);
    EXPECT_EQ(kSession.GetLoginNoticeWord(), 0);

    // The zone server's address is cut at 16 characters and stays terminated.
    kSession.SetZoneServerAddress("123.123.123.123456");
    EXPECT_STREQ(kSession.GetZoneServerAddress(), "123.123.123.1234");
    kSession.Reset();
}

TEST(KtSessionInfo, WorldListKeepsTheWholeEntriesThatArrived) {
    // Entry: number, name (16 bytes, zero-padded), status.
    const auto Entry = [](std::uint8_t ucNumber, const std::string& kName, std::uint8_t ucStatus) {
        std::string kBytes(1, static_cast<char>(ucNumber));
        kBytes += kName;
        kBytes.resize(17, '\0');
        kBytes += static_cast<char>(ucStatus);
        return kBytes;
    };
    const std::string kTwo =
        std::string(1, '\x02') + Entry(5, "Aster", 1) + Entry(9, "SixteenCharsLong", 3);
    struct Case {
        const char* m_pcName;
        std::string m_kBody;
        bool m_bWhole;
        std::vector<std::string> m_kNames;
    };
    const Case akCases[] = {
        {"count 0", std::string(1, '\0'), true, {}},
        {"count 0 with bytes after it", std::string(1, '\0') + Entry(1, "x", 0), true, {}},
        {"an empty body", "", true, {}},
        {"two entries", kTwo, true, {"Aster", "SixteenCharsLong"}},
        {"a byte short", kTwo.substr(0, kTwo.size() - 1), false, {"Aster"}},
        {"only the count", kTwo.substr(0, 1), false, {}},
        {"more bytes than the count",
         kTwo + Entry(1, "extra", 0),
         true,
         {"Aster", "SixteenCharsLong"}},
    };
    KtSessionInfo& kSession = KtSessionInfo::Get();
    for (const Case& kCase : akCases) {
        // A full list first: every new list replaces it.
        ASSERT_TRUE(
            kSession.SetWorldList(reinterpret_cast<const std::uint8_t*>(kTwo.data()), kTwo.size()));
        EXPECT_EQ(kSession.SetWorldList(reinterpret_cast<const std::uint8_t*>(kCase.m_kBody.data()),
                                        kCase.m_kBody.size()),
                  kCase.m_bWhole)
            << kCase.m_pcName;
        ASSERT_EQ(kSession.GetWorldCount(), kCase.m_kNames.size()) << kCase.m_pcName;
        for (std::uint32_t i = 0; i < kCase.m_kNames.size(); i++) {
            EXPECT_STREQ(kSession.GetWorld(i)->m_acName, kCase.m_kNames[i].c_str())
                << kCase.m_pcName;
        }
        EXPECT_EQ(kSession.GetWorld(kSession.GetWorldCount()), nullptr) << kCase.m_pcName;
    }
    ASSERT_TRUE(
        kSession.SetWorldList(reinterpret_cast<const std::uint8_t*>(kTwo.data()), kTwo.size()));
    EXPECT_EQ(kSession.GetWorld(0)->m_ucNumber, 5);
    EXPECT_EQ(kSession.GetWorld(0)->m_ucStatus, 1);
    EXPECT_EQ(kSession.GetWorld(1)->m_ucNumber, 9);
    EXPECT_EQ(kSession.GetWorld(1)->m_ucStatus, 3);
    EXPECT_FALSE(kSession.SetWorldList(nullptr, 5));
    EXPECT_EQ(kSession.GetWorldCount(), 0u);
    kSession.Reset();
}

TEST(KtSessionInfo, LoginNoticeKeepsItsFiveBytes) {
    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.Reset();
    const std::uint8_t aucNotice[] = {0x34, 0x12, 0xAA, 0xBB, 0xCC};
    kSession.SetLoginNotice(aucNotice);
    EXPECT_EQ(kSession.GetLoginNoticeWord(), 0x1234);
    EXPECT_EQ(kSession.GetLoginNoticeBytes()[0], 0xAA);
    EXPECT_EQ(kSession.GetLoginNoticeBytes()[1], 0xBB);
    EXPECT_EQ(kSession.GetLoginNoticeBytes()[2], 0xCC);
    kSession.SetLoginNotice(nullptr);
    EXPECT_EQ(kSession.GetLoginNoticeWord(), 0x1234);
    kSession.Reset();
}
