// The '$' commands: the requests of the notice, friend deletion, time check and prison rows
// with their bodies; the client's own switches and each row's result (exact rows compare case
// and length, the clock rows answer false); "goto" to the point read (none: the origin) and
// before "go"; the game clock's override, time of day and day length; "getpos"; numbers read
// in the "C" locale under a locale with a decimal comma; the prison orders' refusals in their
// modeless boxes.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/HintState.h"
#include "client/game/tests/GamePickTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Name12.h"
#include "client/services/Name16.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtSessionInfo.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/world/World.h"
#include "client/world/effects/EffectManager.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiFogProperty.h"
#include "platform/system/PerformanceCounter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

using game_pick_test::GamePickTest;
using game_pick_test::Lines;
using game_pick_test::Place;
using game_pick_test::SetOwnName;
using game_request_test::Bytes;
using game_request_test::Concat;
using game_request_test::LoadTextRows;
using game_request_test::RunOnPeers;
using game_request_test::TextBytes;
using game_request_test::TextRow;
using net_test::Payload;

// The player's own name, which the friend deletion carries first.
constexpr const char* kOwnName = "Brannoc";

// The keywords and refusals the tests load.
constexpr const char* kNoticeKeyword = "notice";
// This and the next keyword reach the commands through the text table, like the notice word: the
// tests type "release" and "jail" because kTextRows stores those words in the two prison rows.
constexpr const char* kOrderKeyword = "release";
constexpr const char* kImprisonKeyword = "jail";
constexpr const char* kNoNameLine = "Whose prison order?";
constexpr const char* kNoNumberLine = "How long?";
constexpr const char* kZeroTermLine = "A term of zero";
constexpr const char* kNoReasonLine = "For what?";

// The millisecond clock the time check carries.
constexpr std::uint32_t kFixedClock = 0x01020304;

// Both fixtures load these rows. A list initialised in place like this keeps its backing array
// alive as long as the list itself, so reading it in SetUp is valid.
const std::initializer_list<TextRow> kTextRows = {
    {GameFrameWork::kAdminNoticeText, kNoticeKeyword},
    {GameFrameWork::kPrisonOrderText, kOrderKeyword},
    {GameFrameWork::kPrisonImprisonText, kImprisonKeyword},
    {GameFrameWork::kPrisonNameMissingText, kNoNameLine},
    {GameFrameWork::kPrisonNumberMissingText, kNoNumberLine},
    {GameFrameWork::kPrisonTermZeroText, kZeroTermLine},
    {GameFrameWork::kPrisonReasonMissingText, kNoReasonLine},
    {GameFrameWork::kBlockedDestinationText, game_pick_test::kBlockedLine},
};

// The uiSize bytes of a field holding the text, zero padded.
Bytes Field(const std::string& kText, std::size_t uiSize) {
    // The zeros come first, so a short text is padded by what the copy leaves untouched: "Bob" in
    // 16 bytes is three letters and 13 zeros. A text of uiSize bytes or more fills the field and
    // leaves no terminator.
    Bytes kBytes(uiSize, 0);
    std::memcpy(kBytes.data(), kText.data(), std::min(kText.size(), uiSize));
    return kBytes;
}

// A chat body: u8 the length, then the text.
Bytes ChatText(const std::string& kText) {
    // The length is one byte, so the text must stay within 255 bytes. "Server down" gives 11
    // followed by its 11 letters, a body of 12 bytes with no terminator.
    return Concat({{static_cast<std::uint8_t>(kText.size())}, TextBytes(kText)});
}

// PrisonBody
//   The 98 bytes of a prison request: the name, u16 the number, the two texts.
Bytes PrisonBody(const char* pcName, std::uint16_t usNumber, const std::string& kText16,
                 const std::string& kText64) {
    // The number goes low byte first: 30 becomes 1E 00, and 0xFFFE becomes FE FF. The sizes add up
    // as 16 + 2 + 16 + 64 = 98, so a field of another width would shift what follows it.
    return Concat(
        {Field(pcName, Name16::kSize),
         {static_cast<std::uint8_t>(usNumber & 0xFF), static_cast<std::uint8_t>(usNumber >> 8)},
         Field(kText16, 16),
         Field(kText64, 64)});
}

// Gives the '$' command tests a player with a known name, the keyword rows in the text table and a
// session without clock state. The commands change singletons that outlive a test (World,
// EffectManager, KtSessionInfo), so whatever a new test switches there has to be put back in
// TearDown.
class GameAdminTest : public GamePickTest {
protected:
    // The engine starts once for the whole suite, not per test, so engine objects made by a test
    // have to be released in its TearDown, before NiShutdown runs at the end.
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }

    // The base SetUp comes first because the text rows are written into the folder it provides.
    void SetUp() override {
        GamePickTest::SetUp();
        ASSERT_TRUE(LoadTextRows<TextDataHolder>(m_kFolder, kTextRows));
        SetOwnName(kOwnName);
        KtSessionInfo::Get().Reset();
        // The "getpos" test renames the current map in the World singleton, so the name found here
        // is kept for TearDown.
        m_kMapBefore = World::GetInstance().GetCurrentMapName();
    }

    void TearDown() override {
        World& kWorld = World::GetInstance();
        kWorld.SetCurrentMapName(m_kMapBefore);
        // The layers, lights and fog the commands reached for go, so no engine object stays.
        kWorld.Shutdown();
        // The effects switch is static, and a test that stops between "effectoff" and "effecton"
        // would otherwise leave effects off for later tests.
        EffectManager::SetEffectsEnabled(true);
        KtSessionInfo::Get().Reset();
        // The day length test leaves 110 as the published frame time; zero is put back for the
        // tests that follow.
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        GamePickTest::TearDown();
    }

    Name12 m_kMapBefore;
};

// Runs one command per case and compares what reaches the world connection with the bytes listed;
// the zone list stays empty. A row can handle its command and still send nothing: "note" without a
// text returns true with no request.
TEST_F(GameAdminTest, EachRequestRowSendsItsRequestWithItsBody) {
    struct Case {
        const char* m_pcCommand;
        bool m_bResult;
        std::vector<Bytes> m_kWorld;
    };
    // The deletion names both sides in 32 bytes: the player's own name from SetOwnName, then the
    // friend's, each zero padded to 16.
    const Bytes kFriend = Concat({Field(kOwnName, 16), Field("Mira", 16)});
    // Keywords match as prefixes whatever their case. The notice row drops the rest of its word,
    // so "NOTICEboard   up at 9" sends "up at 9", while the note row keeps it: "notebook x" sends
    // "book x". In the prison rows the third word is cut to 15 letters, leaving a zero in its 16
    // bytes, and the cut letters do not move into the last text. That text keeps its blanks, as "
    // and more" shows. A number of -2 travels as 0xFFFE, and zero is accepted for "release".
    const Case akCases[] = {
        {"notice Server down", true, {Payload(8, 16, ChatText("Server down"))}},
        {"NOTICEboard   up at 9", true, {Payload(8, 16, ChatText("up at 9"))}},
        {"note  Hello there", true, {Payload(8, 16, ChatText("Hello there"))}},
        {"notebook x", true, {Payload(8, 16, ChatText("book x"))}},
        {"note", true, {}},
        {"fdel Mira", true, {Payload(21, 5, kFriend)}},
        {"FDEL   Mira", true, {Payload(21, 5, kFriend)}},
        {"jail Bob 30 theft and more",
         true,
         {Payload(31, 1, PrisonBody("Bob", 30, "theft", " and more"))}},
        {"JAIL  Bob  -2  x   ", true, {Payload(31, 1, PrisonBody("Bob", 0xFFFE, "x", "   "))}},
        {"release Bob 0 why  ", true, {Payload(31, 9, PrisonBody("Bob", 0, "why", "  "))}},
        {"release Bob 7 ThirdWordOfMoreThan15 ok",
         true,
         {Payload(31, 9, PrisonBody("Bob", 7, "ThirdWordOfMore", " ok"))}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCommand);
        RunOnPeers({}, kCase.m_kWorld, [&](GameFrameWork& rkGame) {
            EXPECT_EQ(rkGame.ProcessAdminCommand(kCase.m_pcCommand), kCase.m_bResult);
        });
    }
}

// Unlike the prefix rows, this keyword must match in case and length. One request is expected for
// four commands, so a refused spelling that sent something would show up as an extra message.
TEST_F(GameAdminTest, SendDTIsOnlyTheExactKeyword) {
    Bytes kTimeCheck(GameFrameWork::kTimeCheckSize, 0);
    // Bytes 4 to 7 hold kFixedClock low byte first, 04 03 02 01; the other bytes of the body stay
    // zero.
    kTimeCheck[4] = 0x04;
    kTimeCheck[5] = 0x03;
    kTimeCheck[6] = 0x02;
    kTimeCheck[7] = 0x01;
    // At 1000 counts a second one count is one millisecond, so the fixed count is itself the
    // millisecond value in the request. With the real counter the expected bytes could not be
    // written down beforehand.
    ASSERT_TRUE(SetPerformanceCounterSource([] { return std::int64_t{kFixedClock}; }, 1000));
    RunOnPeers({Payload(2, 18, kTimeCheck)}, {}, [&](GameFrameWork& rkGame) {
        EXPECT_FALSE(rkGame.ProcessAdminCommand("senddt"));
        EXPECT_FALSE(rkGame.ProcessAdminCommand("SendDT "));
        EXPECT_FALSE(rkGame.ProcessAdminCommand("SendDTx"));
        EXPECT_TRUE(rkGame.ProcessAdminCommand("SendDT"));
    });
    // The counter source is shared by the whole process, so the fixed one is taken out before
    // another test reads the clock.
    SetPerformanceCounterSource({}, 1);
}

// Checks the return value of each row and, where a check is given, the state it changed. No case
// expects a request on either connection.
TEST_F(GameAdminTest, TheClientsOwnSwitchesAndEachRowsResult) {
    World& kWorld = World::GetInstance();
    // The "amblight" cases read the ambient light's colour, so the lights have to exist before the
    // first command runs.
    ASSERT_TRUE(kWorld.CreateLights());
    struct Case {
        const char* m_pcCommand;
        bool m_bResult;
        std::function<bool(GameFrameWork&)> m_kCheck;
    };
    NiNode* pkNode = m_kPlayer.GetRootNode();
    ASSERT_NE(pkNode, nullptr);
    const auto Ambient = [&kWorld] { return kWorld.GetAmbientLight()->GetAmbientColor(); };
    // The checks capture this by reference. The loop refreshes it before each command, so the
    // "run15" case counts its own post and not those made earlier.
    std::uint32_t uiPosts = 0;
    // The order matters, because World and EffectManager keep their state from case to case:
    // "EffectOn" and "effecton " return false and expect effects to be still off from "effectoff".
    // "TOFFEE" and "ZOOMMAX900" show that prefix rows need no blank after the keyword. Infinity
    // and NaN are stored as 0, which the 900 set just before makes visible. In "amblights  0.1x
    // 0.2" the letters after a number are skipped and the missing third colour reads as 0.
    const Case akCases[] = {
        {"toff", true, [](GameFrameWork& rkGame) { return !rkGame.GetDrawDamageNumbers(); }},
        {"ton", true, [](GameFrameWork& rkGame) { return rkGame.GetDrawDamageNumbers(); }},
        {"TOFFEE", true, [](GameFrameWork& rkGame) { return !rkGame.GetDrawDamageNumbers(); }},
        {"fogon", true, [&](GameFrameWork&) { return kWorld.GetFogProperty()->GetFog(); }},
        {"fogoff", true, [&](GameFrameWork&) { return !kWorld.GetFogProperty()->GetFog(); }},
        {"effectoff", true, [](GameFrameWork&) { return !EffectManager::AreEffectsEnabled(); }},
        {"EffectOn", false, [](GameFrameWork&) { return !EffectManager::AreEffectsEnabled(); }},
        {"effecton ", false, [](GameFrameWork&) { return !EffectManager::AreEffectsEnabled(); }},
        {"effecton", true, [](GameFrameWork&) { return EffectManager::AreEffectsEnabled(); }},
        {"dlightoff", true, [](GameFrameWork& rkGame) { return !rkGame.GetDynamicLights(); }},
        {"dlighton", true, [](GameFrameWork& rkGame) { return rkGame.GetDynamicLights(); }},
        {"hidechr", true, [&](GameFrameWork&) { return pkNode->GetAppCulled(); }},
        {"showchr", true, [&](GameFrameWork&) { return !pkNode->GetAppCulled(); }},
        {"zoomrate 0.005", true,
         [&](GameFrameWork&) { return kWorld.GetOrbitCamera().GetZoomFactor() == 0.005f; }},
        {"zoommin   120.5", true,
         [&](GameFrameWork&) { return kWorld.GetOrbitCamera().GetMinDistance() == 120.5f; }},
        {"ZOOMMAX900", true,
         [&](GameFrameWork&) { return kWorld.GetOrbitCamera().GetMaxDistance() == 900.0f; }},
        {"zoommax inf", true,
         [&](GameFrameWork&) { return kWorld.GetOrbitCamera().GetMaxDistance() == 0.0f; }},
        {"zoommax nan", true,
         [&](GameFrameWork&) { return kWorld.GetOrbitCamera().GetMaxDistance() == 0.0f; }},
        {"amblight 0.5 0.25 1", true,
         [&](GameFrameWork&) { return Ambient() == NiColor(0.5f, 0.25f, 1.0f); }},
        {"amblights  0.1x 0.2", true,
         [&](GameFrameWork&) { return Ambient() == NiColor(0.1f, 0.2f, 0.0f); }},
        {"atspeed", true, nullptr},
        {"action", true, nullptr},
        {"go", true, nullptr},
        {"showHP", true, nullptr},
        {"hideHP", true, nullptr},
        {"GM", false, nullptr},
        {"ShopWin", false, nullptr},
        {"run15", true,
         [&](GameFrameWork&) { return GetHintQueue().GetPostCount() == uiPosts + 1; }},
        {"Run15", false, [&](GameFrameWork&) { return GetHintQueue().GetPostCount() == uiPosts; }},
        {"run15 ", false, nullptr},
        {"whatever", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCommand);
        uiPosts = GetHintQueue().GetPostCount();
        RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
            EXPECT_EQ(rkGame.ProcessAdminCommand(kCase.m_pcCommand), kCase.m_bResult);
            // Rows given nullptr hold an empty function, which tests false here; for them the
            // result, the absence of requests and the absence of lines are what is checked.
            if (kCase.m_kCheck) {
                EXPECT_TRUE(kCase.m_kCheck(rkGame));
            }
            EXPECT_TRUE(Lines(rkGame).empty());
        });
    }
}

// "go" is a prefix of "goto". If it were tried first, "goto 700 450" would be handled there, still
// returning true, and no walk would start; the last case shows that "go" leaves the player's
// command alone.
TEST_F(GameAdminTest, GotoWalksToThePointReadAndIsTriedBeforeGo) {
    struct Case {
        const char* m_pcCommand;
        bool m_bWalks;
        float m_fX;
        float m_fY;
    };
    // A word that is no number reads as 0 but keeps its place, so "goto abc 5" walks to (0, 5). A
    // missing number is 0 too: "goto 7.9" gives (7.9, 0). Signs and exponents are read, 12.5e1
    // being 125.
    const Case akCases[] = {
        {"goto 700 450", true, 700.0f, 450.0f}, {"GOTO   12.5e1 +3", true, 125.0f, 3.0f},
        {"gotox 10 20", true, 10.0f, 20.0f},    {"goto abc 5", true, 0.0f, 5.0f},
        {"goto 7.9", true, 7.9f, 0.0f},         {"goto", true, 0.0f, 0.0f},
        {"go 700 450", false, 0.0f, 0.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCommand);
        // Command and goal are reset for each case. No case expects the point (1, 1), so a goal
        // left over from here cannot pass for one that was read.
        m_kPlayer.m_uiCommand = 0;
        m_kPlayer.SetMoveDestination(NiPoint3(1.0f, 1.0f, 0.0f));
        RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
            EXPECT_TRUE(rkGame.ProcessAdminCommand(kCase.m_pcCommand));
        });
        if (kCase.m_bWalks) {
            EXPECT_EQ(m_kPlayer.m_uiCommand, MainChar::kCommandMove);
            EXPECT_EQ(m_kPlayer.GetMoveGoal(), NiPoint3(kCase.m_fX, kCase.m_fY, 0.0f));
        } else {
            EXPECT_EQ(m_kPlayer.m_uiCommand, 0u);
        }
    }
}

TEST_F(GameAdminTest, WhereTheWorldFindsNoGroundGotoKeepsThePlayersHeight) {
    // The move marker shows the height the walk was asked for.
    TempFolder kData;
    // The marker models are loaded from files, so sample data goes into a temporary folder and the
    // client directories are pointed at it before the world builds its layers.
    std::string kError;
    ASSERT_TRUE(WriteSampleData(kData.Path(), 1, kError)) << kError;
    InitClientDirectories(ExecutablePath((kData.Path() + "/zorvik").c_str()));
    World& kWorld = World::GetInstance();
    ASSERT_TRUE(kWorld.BuildLayers());
    ASSERT_TRUE(kWorld.LoadMarkerModels());
    // A height of 37 differs from the zero that an unset height would give, so the marker's z
    // shows that it came from the player.
    m_kPlayer.SetPosition(NiPoint3(600.0f, 500.0f, 37.0f), NiPoint3(1.0f, 0.0f, 0.0f));
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        EXPECT_TRUE(rkGame.ProcessAdminCommand("goto 700 450"));
    });
    NiNode* pkMarker = kWorld.GetMoveTargetMarker();
    ASSERT_NE(pkMarker, nullptr);
    EXPECT_FALSE(pkMarker->GetAppCulled());
    EXPECT_EQ(pkMarker->GetTranslate(), NiPoint3(700.0f, 450.0f, 37.0f));
    kWorld.ReleaseMarkerModels();
    // The temporary folder is deleted when the test ends, so the directories must not go on naming
    // it.
    InitClientDirectories();
}

TEST_F(GameAdminTest, NumbersAreReadInTheCLocaleUnderADecimalComma) {
    // The name is copied into a string because setlocale returns a pointer to storage that a later
    // call may overwrite, and the next line makes such a call.
    const std::string kBefore = std::setlocale(LC_NUMERIC, nullptr);
    // A null result means the locale is not installed and leaves the current one unchanged, so the
    // skip has nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    }
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        // A reader that followed the locale would stop at the point and take "1.5 2.5" as 1 and 2,
        // so the fractions are what prove the "C" reading.
        EXPECT_TRUE(rkGame.ProcessAdminCommand("goto 1.5 2.5"));
        EXPECT_TRUE(rkGame.ProcessAdminCommand("zoomrate 1.5"));
    });
    // The locale belongs to the whole process; left in place it would change number reading and
    // printing in later tests.
    std::setlocale(LC_NUMERIC, kBefore.c_str());
    EXPECT_EQ(m_kPlayer.GetMoveGoal(), NiPoint3(1.5f, 2.5f, 0.0f));
    EXPECT_EQ(World::GetInstance().GetOrbitCamera().GetZoomFactor(), 1.5f);
}

TEST_F(GameAdminTest, GetposShowsTheMapNameAndTheTruncatedPosition) {
    struct Case {
        const char* m_pcMap;
        float m_fX;
        float m_fY;
        const char* m_pcLine;
    };
    // The fractions are cut toward zero, not rounded down: -56.7 shows as -56 and 99.99 as 99. The
    // second map name has twelve characters, and its last one must still appear.
    const Case akCases[] = {
        {"Elvandar", 1234.9f, -56.7f, "Elvandar 1234  -56"},
        {"TwelveBytes!", 0.5f, 99.99f, "TwelveBytes! 0  99"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLine);
        World::GetInstance().SetCurrentMapName(Name12(kCase.m_pcMap));
        Place(m_kPlayer, kCase.m_fX, kCase.m_fY);
        RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
            EXPECT_TRUE(rkGame.ProcessAdminCommand("GETPOS"));
            EXPECT_EQ(Lines(rkGame), std::vector<std::string>{kCase.m_pcLine});
        });
    }
}

TEST_F(GameAdminTest, TheClockRowsSwitchTheOverrideSetTheTimeAndTheDayLength) {
    KtSessionInfo& kSession = KtSessionInfo::Get();
    // Hour 1 is set at frame time 50, so the update at 100 reads 3600 + 50 = 3650 seconds, the
    // value the later steps build on.
    kSession.SetServerTime(1, 0, 0, 50.0f);
    PublishFrameTime(100.0f);
    const float fReading = kSession.UpdateGameClock(100.0f);
    ASSERT_FLOAT_EQ(fReading, 3650.0f);
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        // The override on, and off again: the reading goes on without a jump.
        EXPECT_FALSE(rkGame.ProcessAdminCommand("TIMETEST 1"));
        // The clock rows take effect although they return false, so the result alone does not tell
        // whether such a command was recognised.
        EXPECT_TRUE(kSession.IsClockOverride());
        EXPECT_FLOAT_EQ(kSession.UpdateGameClock(100.0f), fReading);
        EXPECT_FALSE(rkGame.ProcessAdminCommand("timetest   0"));
        EXPECT_FALSE(kSession.IsClockOverride());
        EXPECT_FLOAT_EQ(kSession.UpdateGameClock(100.0f), fReading);

        // 12:30 of a real day is 7,500 seconds into a four-hour game day.
        EXPECT_FALSE(rkGame.ProcessAdminCommand("time 12 30"));
        EXPECT_TRUE(kSession.IsClockOverride());
        EXPECT_NEAR(kSession.GetOverrideTime(), 7500.0f, 0.01f);
        kSession.UpdateGameClock(100.0f);
        // The reading is in game seconds: 7500 is two hours of 3600 and five minutes of 60.
        EXPECT_EQ(kSession.GetServerHour(), 2);
        EXPECT_EQ(kSession.GetServerMinute(), 5);
        // Missing minutes count as zero. Six hours are a quarter of the real day, hence a quarter
        // of 14,400 seconds: 3600.
        EXPECT_FALSE(rkGame.ProcessAdminCommand("time 6"));
        EXPECT_NEAR(kSession.GetOverrideTime(), 3600.0f, 0.01f);
        // The override goes off first, so that the clock base stored by the next command comes
        // from the running clock and not from the 3600 just set.
        EXPECT_FALSE(rkGame.ProcessAdminCommand("timetest 0"));

        // The day length with the clock base before it kept.
        EXPECT_TRUE(rkGame.ProcessAdminCommand("onedaytime 7200"));
        EXPECT_FLOAT_EQ(kSession.GetDayLength(), 7200.0f);
        EXPECT_FLOAT_EQ(kSession.GetPreviousDayLength(), KtSessionInfo::kDefaultDayLength);
        EXPECT_FLOAT_EQ(kSession.GetClockBaseReading(), fReading);
        EXPECT_FLOAT_EQ(kSession.GetClockBaseTime(), 100.0f);
        // UpdateGameClock is not called after this, so the next command has to work out the
        // reading for frame time 110 itself: 3650 + 10 = 3660. The base made at 100 moves to the
        // previous slot along with its day length of 7200.
        PublishFrameTime(110.0f);
        EXPECT_TRUE(rkGame.ProcessAdminCommand("ONEDAYTIME 3600.5"));
        EXPECT_FLOAT_EQ(kSession.GetDayLength(), 3600.5f);
        EXPECT_FLOAT_EQ(kSession.GetPreviousDayLength(), 7200.0f);
        EXPECT_FLOAT_EQ(kSession.GetPreviousClockBaseReading(), fReading);
        EXPECT_FLOAT_EQ(kSession.GetPreviousClockBaseTime(), 100.0f);
        EXPECT_FLOAT_EQ(kSession.GetClockBaseReading(), fReading + 10.0f);
        EXPECT_FLOAT_EQ(kSession.GetClockBaseTime(), 110.0f);
    });
}

// With no peers set up there is no connection to ask on. The command still counts as handled, but
// the game must not start leaving for character select.
TEST_F(GameAdminTest, ABeautyShopWithoutAZoneConnectionIsStillHandled) {
    GameFrameWork kGame;
    EXPECT_TRUE(kGame.ProcessAdminCommand("BeautyShop"));
    EXPECT_FALSE(kGame.IsLeavingToSelect());
}

// The prison orders' refusals show in modeless boxes: the window manager and the box's data.
class GameAdminPrisonTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        // Connections left by an earlier test are closed before the boxes' data is set up, and
        // TearDown closes those made here.
        KtNetManager::GetInstance().Shutdown();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        ASSERT_TRUE(LoadTextRows<TextDataHolder>(m_kData->Folder(), kTextRows));
    }
    void TearDown() override {
        // The windows go before the message box data they were made with, and the data before the
        // base fixture ends.
        Manager().Shutdown();
        KtNetManager::GetInstance().Shutdown();
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // BoxTexts
    //   The first line of each shown message box.
    std::vector<std::string> BoxTexts() {
        // Other kinds of window are passed over. A box without a first line adds an empty text
        // instead of being dropped, so a comparison still notices that it is there.
        std::vector<std::string> kTexts;
        for (KtWin* pkWin : Manager().GetShownWindows()) {
            if (auto* pkBox = dynamic_cast<KtMsgBoxWin*>(pkWin)) {
                KtWinText* pkLine = pkBox->GetLine(0);
                kTexts.emplace_back(
                    pkLine != nullptr && pkLine->GetText() != nullptr ? pkLine->GetText() : "");
            }
        }
        return kTexts;
    }

    net_test::SocketLayer m_kSockets;
    std::optional<MsgBoxDataScope> m_kData;
};

// The arguments are checked from left to right and the first one missing decides the refusal;
// exactly one box may show, and the command returns false without sending.
TEST_F(GameAdminPrisonTest, EachMissingArgumentShowsItsRefusalModeless) {
    struct Case {
        const char* m_pcCommand;
        const char* m_pcLine;
    };
    // A word counts as read once a blank follows it: "jail Bob" still lacks its name, while "jail
    // Bob " lacks its number. "abc" reads as 0, which "jail" refuses as a term. "release" accepts
    // 0 and goes on to ask for the reason.
    const Case akCases[] = {
        {"jail", kNoNameLine},
        {"jail   ", kNoNameLine},
        {"jail Bob", kNoNameLine},
        {"jail Bob ", kNoNumberLine},
        {"jail Bob 30", kNoNumberLine},
        {"jail Bob 0 x y", kZeroTermLine},
        {"jail Bob abc x y", kZeroTermLine},
        {"jail Bob 30 ", kNoReasonLine},
        {"jail Bob 30 why", kNoReasonLine},
        {"release Bob", kNoNameLine},
        {"release Bob 0", kNoNumberLine},
        {"release Bob 0 why", kNoReasonLine},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCommand);
        RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
            EXPECT_FALSE(rkGame.ProcessAdminCommand(kCase.m_pcCommand));
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{kCase.m_pcLine});
            EXPECT_EQ(Manager().GetModalWindow(), nullptr) << "modeless";
        });
        // Hiding a window changes the list of shown windows, so the loop walks a copy. Without the
        // hiding, the next case would also find this case's box.
        for (KtWin* pkWin : std::vector<KtWin*>(Manager().GetShownWindows())) {
            Manager().HideWindow(pkWin);
        }
    }
}

} // namespace
