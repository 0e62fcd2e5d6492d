// The game framework's connection housekeeping and logout messages: the latency probe sent
// back on the right connection, the server clock, the notices and result codes shown as system
// messages, the rare-monster announcements, the return to character selection, the logout
// notice, and the message table's cases for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system/LittleEndian.h"
#include "platform/system/PerformanceCounter.h"

#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/ServerClock.h"
#include "client/game/tests/GameChatTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/game/tests/GameSettingsTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "testkit/ScriptedPeer.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using net_test::Bytes;

// The millisecond clock the tests fix.
constexpr std::uint32_t kClockMs = 0x12345678;

constexpr std::uint32_t kGenericFailure = kGenericFailureTextId;
// The second-table text of result code 8545, one of the codes with a text of their own.
constexpr std::uint32_t kCode8545Text = 0x5F000000u | 8545u;

Bytes U16(std::uint16_t usValue) {
    return {static_cast<std::uint8_t>(usValue & 0xFF), static_cast<std::uint8_t>(usValue >> 8)};
}

Bytes U32(std::uint32_t uiValue) {
    Bytes kBytes(4);
    LittleEndian::StoreU32(kBytes.data(), uiValue);
    return kBytes;
}

// Field
//   The text in a zero-padded field of the size (cut to it, without terminator when full).
Bytes Field(const std::string& kText, std::size_t uiSize) {
    Bytes kBytes(uiSize, 0);
    std::memcpy(kBytes.data(), kText.data(), std::min(kText.size(), uiSize));
    return kBytes;
}

Bytes Join(std::initializer_list<Bytes> kParts) {
    Bytes kAll;
    for (const Bytes& kPart : kParts) {
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    }
    return kAll;
}

// A fixed millisecond clock for as long as it lives.
class FixedClock {
public:
    explicit FixedClock(std::int64_t llCount) {
        SetPerformanceCounterSource([llCount] { return llCount; }, 1000);
    }
    ~FixedClock() { SetPerformanceCounterSource({}, 1000000000); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

class GameFrameWorkConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadTexts<TextDataHolder>({{kGenericFailure, "Failure"}}));
        ASSERT_TRUE(
            LoadTexts<TextData2Holder>({{GameFrameWork::kNoticeText66, "Notice sixty-six"},
                                        {GameFrameWork::kSecondsLeftText, "%u s left"},
                                        {GameFrameWork::kMinutesLeftText, "%u min %u s left"},
                                        {GameFrameWork::kNameResultText98, "%s is free"},
                                        {GameFrameWork::kResultText103, "Result accepted"},
                                        {GameFrameWork::kMonsterAnnounceText108, "%s has appeared"},
                                        {GameFrameWork::kMonsterAnnounceText109, "%s has fallen"},
                                        {kCode8545Text, "Name in use"}}));
        KtSessionInfo::Get().Reset();
        PlayerData::Get().SetCharList(nullptr, 0);
    }

    void TearDown() override {
        ReleaseAllDataTableHolders();
        KtSessionInfo::Get().Reset();
        PlayerData::Get().SetCharList(nullptr, 0);
        KtFrameWorkManager::GetInstance().RunCommands();
    }

    template <typename Holder>
    bool LoadTexts(std::initializer_list<game_request_test::TextRow> kRows) {
        return game_request_test::LoadTextRows<Holder>(m_kFolder, kRows);
    }

    // Messages
    //   The system messages the handler added, called with the body.
    using Handler = std::uint32_t (GameFrameWork::*)(std::uint32_t, const std::uint8_t*);
    std::vector<std::string> Messages(Handler pfnHandler, const Bytes& kBody) {
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        EXPECT_EQ((m_kGame.*pfnHandler)(static_cast<std::uint32_t>(kBody.size()), kBody.data()),
                  kBody.size())
            << "the whole body is consumed";
        const std::vector<std::string> kAll = game_chat_test::LineTexts(m_kGame);
        return std::vector<std::string>(kAll.begin() + static_cast<std::ptrdiff_t>(uiBefore),
                                        kAll.end());
    }

    TempFolder m_kFolder;
    GameFrameWork m_kGame;
};

using Lines = std::vector<std::string>;

// The notices and result codes: each shows its own text for its code and the server's error
// text (or nothing) for another.
TEST_F(GameFrameWorkConnectionTest, NoticesAndResultCodesShowTheirSystemMessages) {
    struct Case {
        const char* pcName;
        Handler pfnHandler;
        Bytes kBody;
        Lines kExpected;
    };
    const Case akCases[] = {
        {"2/66 code 4052", &GameFrameWork::OnServerNotice66, U16(4052), {"Notice sixty-six"}},
        {"2/66 another code", &GameFrameWork::OnServerNotice66, U16(4053), {}},
        {"2/72 59 seconds", &GameFrameWork::OnRemainingTime, U32(59), {"59 s left"}},
        {"2/72 60 seconds", &GameFrameWork::OnRemainingTime, U32(60), {"1 min 0 s left"}},
        {"2/72 0 seconds", &GameFrameWork::OnRemainingTime, U32(0), {"0 s left"}},
        {"2/72 the largest count",
         &GameFrameWork::OnRemainingTime,
         U32(0xFFFFFFFFu),
         {"71582788 min 15 s left"}},
        {"2/96 code 8544", &GameFrameWork::OnNameResult96, U16(8544), {}},
        {"2/96 a code with a text", &GameFrameWork::OnNameResult96, U16(8545), {"Name in use"}},
        {"2/96 a code without one", &GameFrameWork::OnNameResult96, U16(8561), {"Failure: 8561"}},
        {"2/98 code 8552",
         &GameFrameWork::OnNameResult98,
         Join({Field("Rowena", 16), U16(8552)}),
         {"Rowena is free"}},
        {"2/98 a full 16-byte name",
         &GameFrameWork::OnNameResult98,
         Join({Field("SixteenLettersXY", 16), U16(8552)}),
         {"SixteenLettersXY is free"}},
        {"2/98 another code",
         &GameFrameWork::OnNameResult98,
         Join({Field("Rowena", 16), U16(8553)}),
         {"Failure: 8553"}},
        {"2/103 code 8560", &GameFrameWork::OnServerResult103, U16(8560), {"Result accepted"}},
        {"2/103 code 8561", &GameFrameWork::OnServerResult103, U16(8561), {"Failure: 8561"}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        EXPECT_EQ(Messages(kCase.pfnHandler, kCase.kBody), kCase.kExpected);
    }
}

// Called directly with less than their fields, the handlers read nothing past the body and
// show nothing.
TEST_F(GameFrameWorkConnectionTest, ShortBodiesShowNothingAndAreConsumed) {
    const Handler apfnHandlers[] = {
        &GameFrameWork::OnQuestTimerStart,    &GameFrameWork::OnTimeStampEcho,
        &GameFrameWork::OnServerNotice66,     &GameFrameWork::OnChatOptions,
        &GameFrameWork::OnRemainingTime,      &GameFrameWork::OnServerClock,
        &GameFrameWork::OnNameResult96,       &GameFrameWork::OnNameResult98,
        &GameFrameWork::OnServerResult103,    &GameFrameWork::OnMonsterAnnounce108,
        &GameFrameWork::OnMonsterAnnounce109, &GameFrameWork::OnReturnToCharSelect,
        &GameFrameWork::OnLogoutNotice,
    };
    const Bytes kOne = {0x83};
    for (const Handler pfnHandler : apfnHandlers) {
        EXPECT_EQ(Messages(pfnHandler, kOne), Lines{});
        EXPECT_EQ((m_kGame.*pfnHandler)(0, nullptr), 0u);
    }
    EXPECT_EQ(m_kGame.GetAnnounceCount(), 0u);
    EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
    EXPECT_FALSE(m_kGame.IsLeavingToSelect());
}

// The quest-timer start and the chat options wait for their windows: consumed without effect.
TEST_F(GameFrameWorkConnectionTest, QuestTimerAndChatOptionsAreConsumedWithoutTheirWindows) {
    EXPECT_EQ(Messages(&GameFrameWork::OnQuestTimerStart, Join({{1}, U16(300)})), Lines{});
    EXPECT_EQ(Messages(&GameFrameWork::OnChatOptions, Bytes{1, 0, 40}), Lines{});
}

TEST_F(GameFrameWorkConnectionTest, TheServerClockTakesTheCalendarTheOffsetAndTheTimesOfReceipt) {
    const FixedClock kClock(987654321);
    PublishFrameTime(12.5f);
    struct Case {
        const char* pcName;
        std::int32_t aiFields[9];
        std::int8_t cOffset;
    };
    const Case akCases[] = {
        {"a zone shown", {30, 15, 21, 31, 11, 126, 5, 364, 0}, 9},
        {"offset -1: no zone", {0, 0, 0, 1, 0, 127, 3, 0, 1}, -1},
        {"negative fields as they come", {-1, -2, -3, -4, -5, -6, -7, -8, -9}, -128},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Bytes kBody;
        for (const std::int32_t iField : kCase.aiFields) {
            const Bytes kField = U32(static_cast<std::uint32_t>(iField));
            kBody.insert(kBody.end(), kField.begin(), kField.end());
        }
        kBody.push_back(static_cast<std::uint8_t>(kCase.cOffset));
        ASSERT_EQ(kBody.size(), ServerClock::kMessageSize);
        EXPECT_EQ(Messages(&GameFrameWork::OnServerClock, kBody), Lines{});
        const ServerClock& kServer = GetServerClock();
        const std::int32_t aiStored[9] = {
            kServer.m_iSecond,     kServer.m_iMinute,    kServer.m_iHour,
            kServer.m_iDayOfMonth, kServer.m_iMonth,     kServer.m_iYear,
            kServer.m_iWeekday,    kServer.m_iDayOfYear, kServer.m_iDaylightSaving};
        for (int i = 0; i < 9; i++) {
            EXPECT_EQ(aiStored[i], kCase.aiFields[i]) << "field " << i;
        }
        EXPECT_EQ(kServer.m_cGmtOffset, kCase.cOffset);
        EXPECT_EQ(kServer.m_llCounterAtReceipt, 987654321);
        EXPECT_FLOAT_EQ(kServer.m_fFrameTimeAtReceipt, 12.5f);
    }
    EXPECT_LT(GetServerClock().m_cGmtOffset, 0) << "the last clock came with -128";
}

// The monster announcements: the first "MobInfo.brn" row whose index name equals the body's
// 32-byte name as a text of at most 32 bytes; bytes after its terminator do not count.
TEST_F(GameFrameWorkConnectionTest, MonsterAnnouncementsFindTheFirstRowOfTheIndexName) {
    const std::string kLongName = "KingSlimeOfTheDeepCavernsNo12345"; // 32 bytes
    ASSERT_EQ(kLongName.size(), 32u);
    TableWriter kMobs(MobInfoHolder::kVersion);
    const struct {
        std::uint16_t usId;
        std::string kIndex;
        const char* pcDisplay;
    } akRows[] = {
        {1, "Slime", "Green Slime"},  {2, "Slime", "Second Slime"}, {3, kLongName, "Slime King"},
        {4, "SlimeKing", "Not This"}, {5, "Bat", "Cave Bat"},
    };
    for (const auto& kRow : akRows) {
        TableRecord kRecord;
        kRecord.U16(kRow.usId).Text(kRow.kIndex, 32).Text(kRow.pcDisplay, 32).Zeros(20);
        ASSERT_TRUE(kMobs.AddRecord(kRecord));
    }
    // A row too short for its whole index name field is passed over.
    TableRecord kCut;
    kCut.U16(6).Text("Cut", 3);
    ASSERT_TRUE(kMobs.AddRecord(kCut));
    const std::string kMobPath = m_kFolder.PathOf(MobInfoHolder::kFileName);
    ASSERT_TRUE(kMobs.Write(kMobPath));
    ASSERT_TRUE(MobInfoHolder::Load(kMobPath.c_str()));
    // "ColorInfo.brn" holds exactly 54 colours; the announcements take colour 50.
    TableWriter kColours(ColorInfoHolder::kVersion);
    for (std::uint32_t i = 0; i < 54; i++) {
        TableRecord kRecord;
        kRecord.U32(i).U8(i == 50 ? 51 : 0).U8(i == 50 ? 102 : 0).U8(i == 50 ? 204 : 0).U8(255);
        ASSERT_TRUE(kColours.AddRecord(kRecord));
    }
    const std::string kColourPath = m_kFolder.PathOf(ColorInfoHolder::kFileName);
    ASSERT_TRUE(kColours.Write(kColourPath));
    ASSERT_TRUE(ColorInfoHolder::Load(kColourPath.c_str()));

    Bytes kJunkAfterName = Field("Slime", 32);
    for (std::size_t i = 6; i < kJunkAfterName.size(); i++) {
        kJunkAfterName[i] = static_cast<std::uint8_t>('A' + i % 26);
    }
    Bytes kNoTerminator = Field("Slime", 32);
    for (std::size_t i = 5; i < kNoTerminator.size(); i++) {
        kNoTerminator[i] = 'x';
    }
    struct Case {
        const char* pcName;
        Handler pfnHandler;
        Bytes kBody;
        const char* pcExpected; // null: nothing announced
    };
    const Case akCases[] = {
        {"2/108 name and terminator", &GameFrameWork::OnMonsterAnnounce108, Field("Slime", 32),
         "Green Slime has appeared"},
        {"2/108 junk after the terminator", &GameFrameWork::OnMonsterAnnounce108, kJunkAfterName,
         "Green Slime has appeared"},
        {"2/109 its own text", &GameFrameWork::OnMonsterAnnounce109, Field("Bat", 32),
         "Cave Bat has fallen"},
        {"32 bytes without terminator match a 32-byte row name",
         &GameFrameWork::OnMonsterAnnounce108, Field(kLongName, 32), "Slime King has appeared"},
        {"only the first 32 bytes are the name", &GameFrameWork::OnMonsterAnnounce108,
         Join({Field(kLongName, 32), Bytes{'Z', 'Z', 0}}), "Slime King has appeared"},
        {"32 bytes without terminator do not match a shorter row name",
         &GameFrameWork::OnMonsterAnnounce108, kNoTerminator, nullptr},
        {"a row name's start is not the name", &GameFrameWork::OnMonsterAnnounce108,
         Field("Slim", 32), nullptr},
        {"a cut-off row", &GameFrameWork::OnMonsterAnnounce108, Field("Cut", 32), nullptr},
        {"an unknown monster", &GameFrameWork::OnMonsterAnnounce109, Field("Dragon", 32), nullptr},
    };
    const NiColorRGBA kExpectedColour(51 / 255.0f, 102 / 255.0f, 204 / 255.0f, 1.0f);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        GameFrameWork kGame;
        EXPECT_EQ((kGame.*kCase.pfnHandler)(static_cast<std::uint32_t>(kCase.kBody.size()),
                                            kCase.kBody.data()),
                  kCase.kBody.size());
        EXPECT_EQ(game_chat_test::LineTexts(kGame), Lines{})
            << "announcements are no system messages";
        if (kCase.pcExpected == nullptr) {
            EXPECT_EQ(kGame.GetAnnounceCount(), 0u);
            continue;
        }
        EXPECT_EQ(kGame.GetAnnounceCount(), 1u);
        EXPECT_EQ(kGame.GetLastAnnounceText(), kCase.pcExpected);
        const NiColorRGBA& kColour = kGame.GetLastAnnounceColour();
        EXPECT_FLOAT_EQ(kColour.r, kExpectedColour.r);
        EXPECT_FLOAT_EQ(kColour.g, kExpectedColour.g);
        EXPECT_FLOAT_EQ(kColour.b, kExpectedColour.b);
        EXPECT_FLOAT_EQ(kColour.a, kExpectedColour.a);
    }
}

TEST_F(GameFrameWorkConnectionTest, TheLogoutNoticeSetsTheDuplicateLoginFlagFor1667Only) {
    const struct {
        std::uint16_t usCode;
        bool bKicked;
    } akCases[] = {{1667, true}, {1668, false}, {0, false}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.usCode);
        KtSessionInfo::Get().SetKicked(false);
        EXPECT_EQ(Messages(&GameFrameWork::OnLogoutNotice, U16(kCase.usCode)), Lines{});
        EXPECT_EQ(KtSessionInfo::Get().IsKicked(), kCase.bKicked);
    }
}

// Entries of 121 bytes with the names "Char0", "Char1" ...
Bytes CharEntries(std::uint32_t uiCount) {
    Bytes kEntries;
    for (std::uint32_t i = 0; i < uiCount; i++) {
        Bytes kEntry(CharListEntry::kSize, 0);
        const std::string kName = "Char" + std::to_string(i);
        std::memcpy(kEntry.data() + CharListEntry::kNameOffset, kName.data(), kName.size());
        kEntries.insert(kEntries.end(), kEntry.begin(), kEntry.end());
    }
    return kEntries;
}

// The return to character selection: the login number kept for the next zone login, the
// whole entries the body holds (at most five) taken as the character list, and the switch to
// character selection requested with the world-manager connection kept.
TEST_F(GameFrameWorkConnectionTest, ReturnToCharSelectKeepsTheLoginNumberAndTheWholeEntries) {
    const std::uint32_t uiSelectBefore = g_uiCharSelectFrameWorkId;
    g_uiCharSelectFrameWorkId = 0x5E1EC7;
    const struct {
        const char* pcName;
        std::uint8_t ucCount;
        std::uint32_t uiEntries;  // entries in the body
        std::size_t uiExtraBytes; // the start of one more entry
        std::int32_t iKept;
    } akCases[] = {
        {"7 of 7 keeps 5", 7, 7, 0, 5},
        {"3 in the count, 2 in the body", 3, 2, 60, 2},
        {"2 of 3 in the body", 2, 3, 0, 2},
        {"none", 0, 0, 0, 0},
    };
    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        kManager.RunCommands();
        GameFrameWork kGame;
        PlayerData::Get().SetCharList(CharEntries(1).data(), 1);
        Bytes kBody = Join({U16(0x0A0B), Bytes{kCase.ucCount}, CharEntries(kCase.uiEntries),
                            Bytes(kCase.uiExtraBytes, 0x55)});
        EXPECT_EQ(
            kGame.OnReturnToCharSelect(static_cast<std::uint32_t>(kBody.size()), kBody.data()),
            kBody.size());
        EXPECT_EQ(KtSessionInfo::Get().GetSelectedCharacterHandle(), 0x0A0B);
        const PlayerData& kPlayer = PlayerData::Get();
        ASSERT_EQ(kPlayer.GetCharCount(), kCase.iKept);
        for (std::int32_t i = 0; i < kCase.iKept; i++) {
            char acName[CharListEntry::kNameSize + 1];
            kPlayer.GetCharEntry(i)->GetName(acName);
            EXPECT_STREQ(acName, ("Char" + std::to_string(i)).c_str());
        }
        EXPECT_TRUE(kGame.IsLeavingToSelect());
        const auto& kRequests = kManager.GetRequestRing();
        ASSERT_EQ(kRequests.GetCount(), 1u);
        const KtFrameWorkRequest* pkRequest = kRequests.At(0);
        EXPECT_EQ(pkRequest->m_uiKind, KtFrameWorkManager::REQUEST_SWITCH);
        EXPECT_EQ(pkRequest->m_kMessage.m_uiFrameWorkId, kGame.GetId());
        EXPECT_EQ(pkRequest->m_kMessage.m_uiSpare, 0x5E1EC7u);
    }
    kManager.RunCommands();
    g_uiCharSelectFrameWorkId = uiSelectBefore;
}

// The messages that answer on a connection, with a scripted peer on each of the two.
class GameFrameWorkConnectionSendTest : public GameFrameWorkConnectionTest {
protected:
    void SetUp() override {
        GameFrameWorkConnectionTest::SetUp();
        KtNetManager::GetInstance().Shutdown();
    }

    void TearDown() override {
        KtNetManager::GetInstance().Shutdown();
        GameFrameWorkConnectionTest::TearDown();
    }

    // Run
    //   The step on a framework whose connections are scripted peers expecting exactly the
    //   payloads given (then the close).
    static void Run(const std::vector<Bytes>& kZoneExpected,
                    const std::vector<Bytes>& kWorldExpected,
                    const std::function<void(GameFrameWork&)>& kStep) {
        game_request_test::RunOnPeers(kZoneExpected, kWorldExpected, kStep);
    }

    net_test::SocketLayer m_kSocketLayer;
};

// The probe: 116 bytes of a pattern with the two stamps.
Bytes Probe(std::uint32_t uiFirst, std::uint32_t uiSecond, std::size_t uiSize = 116) {
    Bytes kProbe(uiSize);
    for (std::size_t i = 0; i < uiSize; i++) {
        kProbe[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    LittleEndian::StoreU32(kProbe.data() + 40, uiFirst);
    LittleEndian::StoreU32(kProbe.data() + 44, uiSecond);
    return kProbe;
}

// The probe with a first stamp of 0 goes back to the zone with the first stamp set; with
// another first stamp it goes to the world manager with only the second stamp set. The other
// 112 bytes go back as they came; only 116 bytes go back, and a shorter probe not at all.
TEST_F(GameFrameWorkConnectionSendTest, TheTimeStampProbeGoesBackOnTheConnectionThatStampedIt) {
    using net_test::Payload;
    const FixedClock kClock(kClockMs);
    struct Case {
        const char* pcName;
        Bytes kBody;
        std::vector<Bytes> kZone;
        std::vector<Bytes> kWorld;
    };
    const Case akCases[] = {
        {"first stamp 0: the zone",
         Probe(0, 0xAABBCCDD),
         {Payload(2, 19, Probe(kClockMs, 0xAABBCCDD))},
         {}},
        {"first stamp set: the world manager",
         Probe(0x01020304, 0xAABBCCDD),
         {},
         {Payload(2, 19, Probe(0x01020304, kClockMs))}},
        {"a longer body: 116 bytes go back",
         Probe(0, 7, 130),
         {Payload(2, 19, Probe(kClockMs, 7))},
         {}},
        {"115 bytes: nothing", Probe(0, 7, 115), {}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Run(kCase.kZone, kCase.kWorld, [&](GameFrameWork& rkGame) {
            EXPECT_EQ(rkGame.OnTimeStampEcho(static_cast<std::uint32_t>(kCase.kBody.size()),
                                             kCase.kBody.data()),
                      kCase.kBody.size());
        });
    }
    // Without the connections nothing is sent and nothing fails.
    GameFrameWork kGame;
    const Bytes kProbe = Probe(0, 0);
    EXPECT_EQ(kGame.OnTimeStampEcho(116, kProbe.data()), 116u);
}

TEST_F(GameFrameWorkConnectionSendTest, ReturnToCharSelectSends2_13OnTheWorldManager) {
    using net_test::Payload;
    const Bytes kBody = Join({U16(3), Bytes{1}, CharEntries(1)});
    // The stored settings follow on the way out; the player's layout file goes to a folder of
    // the test's own.
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    InitClientDirectories(ExecutablePath((kFolder.Path() + "/zorvik").c_str()));
    std::vector<Bytes> kWorld = {Payload(2, 13)};
    for (const Bytes& kUpload : game_settings_test::StoredSettingsUploads(0)) {
        kWorld.push_back(kUpload);
    }
    Run({}, kWorld, [&](GameFrameWork& rkGame) {
        EXPECT_EQ(
            rkGame.OnReturnToCharSelect(static_cast<std::uint32_t>(kBody.size()), kBody.data()),
            kBody.size());
        EXPECT_TRUE(rkGame.IsLeavingToSelect());
    });
    EXPECT_EQ(PlayerData::Get().GetCharCount(), 1);
    KtFrameWorkManager::GetInstance().Shutdown();
    InitClientDirectories();
}

// Every case of departments 2 and 3 is in the table with the least body its fields need, and
// a body shorter than that never reaches its handler.
TEST(GameFrameWorkConnectionCasesTest, EveryCaseIsRegisteredWithItsLeastBody) {
    GameDispatchTable kTable;
    RegisterConnectionCases(kTable);
    const struct {
        std::uint32_t uiDepartment;
        std::uint32_t uiCommand;
        std::uint32_t uiLeastBody;
        GameMessageHandler pfnHandler;
    } akCases[] = {
        {2, 16, 3, &GameFrameWork::OnQuestTimerStart},
        {2, 19, 116, &GameFrameWork::OnTimeStampEcho},
        {2, 66, 2, &GameFrameWork::OnServerNotice66},
        {2, 69, 3, &GameFrameWork::OnChatOptions},
        {2, 72, 4, &GameFrameWork::OnRemainingTime},
        {2, 73, 37, &GameFrameWork::OnServerClock},
        {2, 96, 2, &GameFrameWork::OnNameResult96},
        {2, 98, 18, &GameFrameWork::OnNameResult98},
        {2, 103, 2, &GameFrameWork::OnServerResult103},
        {2, 108, 32, &GameFrameWork::OnMonsterAnnounce108},
        {2, 109, 32, &GameFrameWork::OnMonsterAnnounce109},
        {3, 20, 3, &GameFrameWork::OnReturnToCharSelect},
        {3, 23, 2, &GameFrameWork::OnLogoutNotice},
    };
    EXPECT_EQ(kTable.GetCases().size(), std::size(akCases));
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.uiDepartment) + "/" + std::to_string(kCase.uiCommand));
        const GameMessageCase* pkCase = kTable.Find(kCase.uiDepartment, kCase.uiCommand);
        ASSERT_NE(pkCase, nullptr);
        EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_HANDLER);
        EXPECT_EQ(pkCase->m_uiLeastBody, kCase.uiLeastBody);
        EXPECT_TRUE(pkCase->m_pfnHandler == kCase.pfnHandler);
    }
    // The cases the connection and the dispatcher take are not among them.
    for (const std::uint32_t uiCommand : {4u, 5u, 14u, 18u, 25u}) {
        EXPECT_EQ(kTable.Find(2, uiCommand), nullptr) << uiCommand;
    }
    EXPECT_EQ(kTable.Find(3, 21), nullptr);

    // Through the table a short probe is dropped as consumed and nothing is stamped.
    GameFrameWork kGame;
    const Bytes kShort(GameFrameWork::kTimeStampProbeSize - 1, 0);
    EXPECT_EQ(DispatchGameMessage(kTable, kGame, 2, 19, static_cast<std::uint32_t>(kShort.size()),
                                  kShort.data(), 0),
              kShort.size());
    const Bytes kKick = U16(1667);
    KtSessionInfo::Get().SetKicked(false);
    EXPECT_EQ(DispatchGameMessage(kTable, kGame, 3, 23, 1, kKick.data(), 0), 1u);
    EXPECT_FALSE(KtSessionInfo::Get().IsKicked()) << "a body shorter than its least";
    EXPECT_EQ(DispatchGameMessage(kTable, kGame, 3, 23, 2, kKick.data(), 0), 2u);
    EXPECT_TRUE(KtSessionInfo::Get().IsKicked());
    KtSessionInfo::Get().Reset();
}

} // namespace
