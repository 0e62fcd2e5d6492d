// The chat input on the capturing connections: what is sent, stored in the history, written to
// the line record and remembered as the whisper line, in the input's order; the line
// operations with their windows and categories, the chat-hiding counter and the whisper
// refusal, the 256-byte lines and the record's bound; the fade forwarders of framework
// messages 34 to 36 and the frame's hint queue.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameChatText.h"
#include "client/game/GameFrameWork.h"
#include "client/game/HintState.h"
#include "client/game/base/EventTreeNode.h"
#include "client/game/tests/GameChatTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Name16.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/services/RouteGraph.h"
#include "client/services/WordFilters.h"
#include "client/shell/KtNetManager.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/world/World.h"
#include "engine-ext/RdFadeNode.h"
#include "testkit/TempFolder.h"

namespace {

using game_chat_test::LineTexts;
using game_request_test::Bytes;
using game_request_test::GameRequestTest;
using game_request_test::RunOnPeers;
using game_request_test::TextBytes;
using net_test::Payload;
using Window = GameFrameWork::ChatLineWindow;
using Lines = std::vector<std::string>;

// The unrecognised-command text; its '%' must be shown as it stands.
constexpr const char* kUnknownLine = "No such command (100%)";

// The text of a whisper name longer than 16 bytes.
constexpr const char* kBadNameLine = "That name is too long";

// A channel text's body: its length, then its bytes.
Bytes ChannelText(const std::string& kLine) {
    // The length takes one byte, so the helper describes lines of up to 255 bytes: "hello" starts
    // with 5, while a 256-byte line would wrap to 0.
    Bytes kBody = {static_cast<std::uint8_t>(kLine.size())};
    const Bytes kText = TextBytes(kLine);
    kBody.insert(kBody.end(), kText.begin(), kText.end());
    return kBody;
}

// The 8/1 chat request of a line.
Bytes ChatRequest(const std::string& kLine) {
    return Payload(8, 1, ChannelText(kLine));
}

// A player character whose chat-hiding counter the test sets (the count of its abnormal
// states of kind 337).
class HidingChar : public MainChar {
public:
    // Writes the inherited counter itself, so a test can set a count without giving the character
    // an abnormal state. The fixture places the character in g_PKMAINCHAR, where the framework
    // looks for the player.
    void SetHidingCount(std::uint32_t uiCount) { m_uiAbKind337Count = uiCount; }
};

// The chat input's fixture: the display texts, no word filter tables (lines pass unchanged)
// and the player's character in place.
class GameChatTest : public GameRequestTest {
protected:
    // The base fixture comes first, and the folder is checked before a path is built from it.
    // GoogleTest runs TearDown even when an ASSERT stops SetUp, so the members for saved values
    // have initial values of their own.
    void SetUp() override {
        GameRequestTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        // The client's directories are worked out from an executable's path; a path inside the
        // temporary folder keeps the test apart from an installed client.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // Filter tables left by an earlier test could change a line, and the sent bytes would then
        // no longer equal those built by ChatRequest.
        ResetWordFilters();
        // The texts are stored under the framework's own ids, so the cases compare the line record
        // with exactly what is loaded here.
        ASSERT_TRUE(game_request_test::LoadTextRows<TextDataHolder>(
            m_kFolder, {{GameFrameWork::kUnknownCommandText, kUnknownLine},
                        {GameFrameWork::kWhisperNameInvalidText, kBadNameLine}}));
        // m_kPlayer dies with the fixture, so the global may point at it only between SetUp and
        // TearDown; the former pointer is saved before it is replaced.
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        // A refusal flag left at 1 would leave whisper lines out of the record, so the tests start
        // from 0 and the former value is put back later.
        m_ucWisRejBefore = GetSystemOptionBlock().m_ucWisRej;
        GetSystemOptionBlock().m_ucWisRej = 0;
        g_kLastWhisperPartner = Name16();
    }

    // Undoes SetUp roughly backwards: the globals are put back while the player still exists, then
    // the tables, filters and directories are reset, and the base fixture goes last.
    void TearDown() override {
        g_kLastWhisperPartner = Name16();
        GetSystemOptionBlock().m_ucWisRej = m_ucWisRejBefore;
        g_PKMAINCHAR = m_pkPlayerBefore;
        ReleaseAllDataTableHolders();
        ResetWordFilters();
        InitClientDirectories();
        GameRequestTest::TearDown();
    }

    TempFolder m_kFolder;
    HidingChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
    std::uint8_t m_ucWisRejBefore = 0;
};

// Runs each line on a framework from RunOnPeers and compares what is left behind: requests,
// history, record, whisper line and the caller's buffer. The order shows in the results: "/w Bob
// " is remembered with its blanks, but the buffer ends as "/w Bob", so remembering comes before
// trimming. Sending comes after it, as "hello  " goes out as "hello".
TEST_F(GameChatTest, EachLineIsSentStoredOrRunInTheInputsOrder) {
    const std::string kUnknown = kUnknownLine;
    const std::string kBadName = kBadNameLine;
    const struct {
        const char* m_pcName;
        // The mode the line is typed in; null and "" both mean none. A prefix with '/' makes a
        // command of the line: "/s " with "hi all" goes out as 8/30. "#" is no command, so "hi"
        // goes out as plain 8/1 chat. A typed line that itself begins with '/' ignores the mode.
        const char* m_pcPrefix;
        std::string m_kText;
        // Matters to the '$' lines alone, and both of them expect the same result: kept in the
        // history, not sent, and no line in the record.
        bool m_bAdmin;
        // The requests expected on the first connection, in order; an empty list means that the
        // line must send nothing. The second connection expects nothing in any case.
        std::vector<Bytes> m_kZone;
        // A line typed with '/' is not stored. In whisper mode the first word is the name and is
        // left out, so only "hello there" is stored, even though the 17-byte name is refused. With
        // a name alone there is no message to cut out, and "Bob" is stored whole.
        Lines m_kHistory;
        // Sent chat adds nothing here: "hello" leaves the record empty. What appears is the answer
        // to a command that could not be carried out, and "/zz " shows that such an answer does
        // not stop the line from being sent as chat.
        Lines m_kRecord;
        // Taken from the typed text and not from the mode, so the two "/w " mode cases remember
        // nothing, while "/Wanda" is remembered although it is no known command.
        const char* m_pcWhisperLine; // null: none remembered
        // The caller's buffer after the call: trailing blanks are cut in place, so "/dance  "
        // becomes "/dance" and four blanks become an empty text.
        std::string m_kTrimmed;
    } akCases[] = {
        {"blanks only", nullptr, "    ", false, {}, {}, {}, nullptr, ""},
        {"empty", nullptr, "", false, {}, {}, {}, nullptr, ""},
        {"a keyword no command knows",
         nullptr,
         "/dance  ",
         false,
         {},
         {},
         {kUnknown},
         nullptr,
         "/dance"},
        {"'$' without the flag is stored and not sent",
         nullptr,
         "$item 5",
         false,
         {},
         {"$item 5"},
         {},
         nullptr,
         "$item 5"},
        {"'$' that no command takes",
         nullptr,
         "$item 5",
         true,
         {},
         {"$item 5"},
         {},
         nullptr,
         "$item 5"},
        {"a whisper line is kept before trimming",
         nullptr,
         "/w Bob  ",
         false,
         {},
         {},
         {},
         "/w Bob  ",
         "/w Bob"},
        {"any line beginning \"/W\"",
         nullptr,
         "/Wanda",
         false,
         {},
         {},
         {kUnknown},
         "/Wanda",
         "/Wanda"},
        {"plain chat",
         nullptr,
         "hello  ",
         false,
         {ChatRequest("hello")},
         {"hello"},
         {},
         nullptr,
         "hello"},
        {"'%' line",
         nullptr,
         "%wave",
         false,
         {ChatRequest("%wave")},
         {"%wave"},
         {},
         nullptr,
         "%wave"},
        {"'&' line",
         nullptr,
         "&adminlevel",
         false,
         {ChatRequest("&adminlevel")},
         {"&adminlevel"},
         {},
         nullptr,
         "&adminlevel"},
        {"a Hangul line",
         nullptr,
         "\xB0\xA1 hi",
         false,
         {ChatRequest("\xB0\xA1 hi")},
         {"\xB0\xA1 hi"},
         {},
         nullptr,
         "\xB0\xA1 hi"},
        {"an empty mode prefix is none",
         "",
         "hi",
         false,
         {ChatRequest("hi")},
         {"hi"},
         {},
         nullptr,
         "hi"},
        {"whisper mode stores the message alone",
         "/w ",
         "Bartholomewsmith1 hello there",
         false,
         {},
         {"hello there"},
         {kBadName},
         nullptr,
         "Bartholomewsmith1 hello there"},
        {"whisper mode with a name alone", "/w ", "Bob", false, {}, {"Bob"}, {}, nullptr, "Bob"},
        {"shout mode stores the whole line",
         "/s ",
         "hi all",
         false,
         {Payload(8, 30, ChannelText("hi all"))},
         {"hi all"},
         {},
         nullptr,
         "hi all"},
        {"a mode whose command no row takes sends the line too",
         "/zz ",
         "hi all",
         false,
         {ChatRequest("hi all")},
         {"hi all"},
         {kUnknown},
         nullptr,
         "hi all"},
        {"a mode prefix without '/'",
         "#",
         "hi",
         false,
         {ChatRequest("hi")},
         {"hi"},
         {},
         nullptr,
         "hi"},
        {"a '/' line in a mode is a command of its own",
         "/p ",
         "/dance",
         false,
         {},
         {},
         {kUnknown},
         nullptr,
         "/dance"},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        RunOnPeers(kCase.m_kZone, {}, [&](GameFrameWork& rkGame) {
            rkGame.SetAdmin(kCase.m_bAdmin);
            // OnChatInput writes into the text it is given, so it gets a copy. The added
            // terminator also makes the vector non-empty for the "empty" case, which gives data()
            // a valid address.
            std::vector<char> kText(kCase.m_kText.begin(), kCase.m_kText.end());
            kText.push_back('\0');
            rkGame.OnChatInput(kText.data(), kCase.m_pcPrefix, nullptr);
            EXPECT_STREQ(kText.data(), kCase.m_kTrimmed.c_str());
            EXPECT_EQ(rkGame.GetChatHistory().GetEntries(), kCase.m_kHistory);
            // The cursor rests one past the newest entry, so the next step back returns that
            // entry; with nothing stored this is 0.
            EXPECT_EQ(rkGame.GetChatHistory().GetCursor(),
                      static_cast<std::int32_t>(kCase.m_kHistory.size()));
            EXPECT_EQ(LineTexts(rkGame), kCase.m_kRecord);
            // None of the cases may write to the tabbed window or under a chat category; the
            // answers are system lines only.
            for (const GameFrameWork::ChatLineRecord& kLine : rkGame.GetSystemMessages()) {
                EXPECT_EQ(kLine.m_eWindow, Window::SystemMessages);
                EXPECT_EQ(kLine.m_uiCategory, GameFrameWork::kChatSystem);
            }
            // The ASSERT returns from the lambda alone, so the cases after a failing one still
            // run.
            if (kCase.m_pcWhisperLine == nullptr) {
                EXPECT_EQ(rkGame.GetLastWhisperLine(), nullptr);
            } else {
                ASSERT_NE(rkGame.GetLastWhisperLine(), nullptr);
                EXPECT_STREQ(rkGame.GetLastWhisperLine(), kCase.m_pcWhisperLine);
            }
        });
    }
}

// Four requests are expected but three entries: the history leaves out a repeated line, the
// connection does not. "hi " equals the entry before it because trimming comes first. The last
// "hi" is stored again because only the newest entry, by then "ho", is compared.
TEST_F(GameChatTest, TheSameLineTwiceIsStoredOnceWithTheCursorAtTheEnd) {
    RunOnPeers({ChatRequest("hi"), ChatRequest("hi"), ChatRequest("ho"), ChatRequest("hi")}, {},
               [](GameFrameWork& rkGame) {
                   const struct {
                       const char* m_pcLine;
                       std::size_t m_uiEntries;
                   } akSteps[] = {{"hi", 1}, {"hi ", 1}, {"ho", 2}, {"hi", 3}};
                   for (const auto& kStep : akSteps) {
                       // The call trims in place, so a literal cannot be passed; the longest step,
                       // "hi ", needs four bytes with its terminator.
                       char acLine[8];
                       std::strcpy(acLine, kStep.m_pcLine);
                       rkGame.OnChatInput(acLine, nullptr, nullptr);
                       EXPECT_EQ(rkGame.GetChatHistory().GetEntries().size(), kStep.m_uiEntries);
                       EXPECT_EQ(rkGame.GetChatHistory().GetCursor(),
                                 static_cast<std::int32_t>(kStep.m_uiEntries));
                   }
               });
}

// The typed line has 1507 bytes, 7 for "/w Bob " and 1500 for the message; the first 1023 are
// remembered, which is the prefix and 1016 of the 'x'. No connection is needed, as the test looks
// only at the remembered line.
TEST_F(GameChatTest, TheWhisperLineIsCutTo1023BytesAndKeptUntilTheNextOne) {
    GameFrameWork kGame;
    std::string kLong = "/w Bob " + std::string(1500, 'x');
    kGame.OnChatInput(kLong.data(), nullptr, nullptr);
    ASSERT_NE(kGame.GetLastWhisperLine(), nullptr);
    // kLong can serve as the expected value after the call because it has no trailing blanks for
    // the trimming to cut.
    EXPECT_EQ(std::string(kGame.GetLastWhisperLine()), kLong.substr(0, 1023));
    // A command that does not begin with "/w" or "/W" must leave the remembered line alone.
    char acOther[] = "/party";
    kGame.OnChatInput(acOther, nullptr, nullptr);
    EXPECT_EQ(std::string(kGame.GetLastWhisperLine()), kLong.substr(0, 1023));
    char acShort[] = "/w Ann";
    kGame.OnChatInput(acShort, nullptr, nullptr);
    EXPECT_STREQ(kGame.GetLastWhisperLine(), "/w Ann") << "the longer line is cleared first";
}

// One line operation of the table: what it adds, and whether the hiding counter and the
// whisper refusal leave it out.
struct LineCase {
    const char* m_pcName;
    // Called once in each situation on a framework of its own, so it must not depend on an earlier
    // call.
    std::function<void(GameFrameWork&)> m_kAdd;
    // The lines in the order they are added; where an operation writes to two windows, the system
    // messages window comes second.
    std::vector<GameFrameWork::ChatLineRecord> m_kLines;
    // Not the same as being a chat line: the flagged chat, the flagged whisper and the tabbed
    // shout still appear while chat is hidden.
    bool m_bHidable;
    // Also decides whether the operation makes its name the last whisper partner, for a whisper
    // sent as well as for one received.
    bool m_bWhisper;
};

void ExpectLines(const GameFrameWork& kGame,
                 const std::vector<GameFrameWork::ChatLineRecord>& kExpected) {
    const auto& kLines = kGame.GetSystemMessages();
    // A wrong count ends the helper here, before the loop could read past the shorter list; the
    // calling test goes on with its next case.
    ASSERT_EQ(kLines.size(), kExpected.size());
    for (std::size_t i = 0; i < kExpected.size(); i++) {
        EXPECT_EQ(kLines[i].m_eWindow, kExpected[i].m_eWindow) << i;
        EXPECT_EQ(kLines[i].m_uiCategory, kExpected[i].m_uiCategory) << i;
        EXPECT_EQ(kLines[i].m_kText, kExpected[i].m_kText) << i;
    }
}

// Runs every operation in three situations, with the expected categories written as numbers so
// that a changed constant shows up. Texts with '%' such as "50% off %s" and "go %d" must arrive
// unchanged, since message text is no format. The flagged whisper's 0x100A joins the bits 0x1000,
// 8 and 2 that the academy, whisper and shout lines carry singly.
TEST_F(GameChatTest, EveryLineOperationWithItsWindowsCategoriesAndConditions) {
    // The lambdas below capture this name by reference, so it has to live as long as the table.
    const Name16 kMira("Mira");
    const LineCase akCases[] = {
        {"system message",
         [](GameFrameWork& rkGame) { rkGame.AddSystemMessage("50% off %s"); },
         {{Window::SystemMessages, 4, "50% off %s"}},
         false,
         false},
        {"information",
         [](GameFrameWork& rkGame) { rkGame.AddInfoMessage("info"); },
         {{Window::SystemMessages, 0x100, "info"}},
         false,
         false},
        {"notice",
         [](GameFrameWork& rkGame) { rkGame.AddNoticeMessage("notice"); },
         {{Window::TabbedExtra, 0x80, "notice"}, {Window::SystemMessages, 0x80, "notice"}},
         false,
         false},
        {"own chat",
         [](GameFrameWork& rkGame) { rkGame.AddOwnChatLine("Me : hi"); },
         {{Window::Tabbed, 1, "Me : hi"}, {Window::SystemMessages, 1, "Me : hi"}},
         true,
         false},
        {"others' chat",
         [](GameFrameWork& rkGame) { rkGame.AddOthersChatLine("Bo : hi"); },
         {{Window::Tabbed, 0x200, "Bo : hi"}, {Window::SystemMessages, 0x200, "Bo : hi"}},
         true,
         false},
        {"own flagged chat",
         [](GameFrameWork& rkGame) { rkGame.AddOwnFlaggedChatLine("f1"); },
         {{Window::Tabbed, 0x400, "f1"}},
         false,
         false},
        {"others' flagged chat",
         [](GameFrameWork& rkGame) { rkGame.AddOthersFlaggedChatLine("f2"); },
         {{Window::Tabbed, 0x400, "f2"}},
         false,
         false},
        {"party",
         [&](GameFrameWork& rkGame) { rkGame.AddPartyChatLine(kMira, "go %d"); },
         {{Window::Tabbed, 0x10, "Mira : go %d"}, {Window::SystemMessages, 0x10, "Mira : go %d"}},
         true,
         false},
        {"guild",
         [&](GameFrameWork& rkGame) { rkGame.AddGuildChatLine(kMira, "gg"); },
         {{Window::Tabbed, 0x20, "Mira : gg"}, {Window::SystemMessages, 0x20, "Mira : gg"}},
         true,
         false},
        {"academy",
         [&](GameFrameWork& rkGame) { rkGame.AddAcademyChatLine(kMira, "aa"); },
         {{Window::Tabbed, 0x1000, "Mira : aa"}},
         true,
         false},
        {"whisper from",
         [&](GameFrameWork& rkGame) { rkGame.AddWhisperFromLine(kMira, "psst"); },
         {{Window::Tabbed, 8, "[From Mira] : psst"},
          {Window::SystemMessages, 8, "[From Mira] : psst"}},
         true,
         true},
        {"whisper to",
         [&](GameFrameWork& rkGame) { rkGame.AddWhisperToLine(kMira, "yes"); },
         {{Window::Tabbed, 8, "[To Mira] : yes"}, {Window::SystemMessages, 8, "[To Mira] : yes"}},
         true,
         true},
        {"flagged whisper from",
         [&](GameFrameWork& rkGame) { rkGame.AddFlaggedWhisperFromLine(kMira, "gm"); },
         {{Window::Tabbed, 0x100A, "[From Mira] : gm"},
          {Window::SystemMessages, 0x100A, "[From Mira] : gm"}},
         false,
         true},
        {"shout",
         [&](GameFrameWork& rkGame) { rkGame.AddShoutLine(kMira, "hey"); },
         {{Window::Tabbed, 2, "[Mira] : hey"}, {Window::SystemMessages, 2, "[Mira] : hey"}},
         true,
         false},
        {"tabbed shout",
         [&](GameFrameWork& rkGame) { rkGame.AddShoutLineTabbed(kMira, "yo"); },
         {{Window::Tabbed, 0x800, "[Mira] : yo"}},
         false,
         false},
        {"formatted system message",
         [](GameFrameWork& rkGame) { rkGame.AddSystemMessageFormat("%s has %d", "Bob", 3); },
         {{Window::SystemMessages, 4, "Bob has 3"}},
         false,
         false},
        {"a format not matching its arguments stands",
         [](GameFrameWork& rkGame) { rkGame.AddSystemMessageFormat("%d%% of %s", "Bob"); },
         {{Window::SystemMessages, 4, "%d%% of %s"}},
         false,
         false},
    };
    // A name that no operation uses, so a partner left alone can be told from one set to kMira.
    const Name16 kBefore("Before");
    const struct {
        const char* m_pcName;
        // The chat-hiding counter of the player; 2 rather than 1 shows that a count above one
        // hides as well.
        std::uint32_t m_uiHiding;
        std::uint8_t m_ucWisRej;
    } akSituations[] = {{"shown", 0, 0}, {"chat hidden", 2, 0}, {"whispers refused", 0, 1}};
    for (const auto& kSituation : akSituations) {
        for (const LineCase& kCase : akCases) {
            SCOPED_TRACE(std::string(kSituation.m_pcName) + ": " + kCase.m_pcName);
            m_kPlayer.SetHidingCount(kSituation.m_uiHiding);
            GetSystemOptionBlock().m_ucWisRej = kSituation.m_ucWisRej;
            g_kLastWhisperPartner = kBefore;
            // A new framework starts with an empty record, so the expected lines are the whole
            // record and not just its end.
            GameFrameWork kGame;
            kCase.m_kAdd(kGame);
            // Each condition works on its own flag. The flagged whisper shows both: with chat
            // hidden it stays, as it is not hidable; with whispers refused it is left out. An
            // ordinary whisper is left out either way.
            const bool bLeftOut = (kSituation.m_uiHiding != 0 && kCase.m_bHidable) ||
                                  (kSituation.m_ucWisRej != 0 && kCase.m_bWhisper);
            ExpectLines(kGame,
                        bLeftOut ? std::vector<GameFrameWork::ChatLineRecord>{} : kCase.m_kLines);
            // A whisper that is left out must not change the partner either, or a reply would go
            // to someone whose line the player never saw.
            const bool bPartner = kCase.m_bWhisper && !bLeftOut;
            EXPECT_EQ(g_kLastWhisperPartner, bPartner ? kMira : kBefore);
        }
    }
    // The hiding counter belongs to the character, so without one there is nothing to read and the
    // line is added. Two lines are expected because own chat goes to the tabbed and the system
    // messages windows. TearDown puts the pointer back.
    m_kPlayer.SetHidingCount(0);
    g_PKMAINCHAR = nullptr;
    GameFrameWork kGame;
    kGame.AddOwnChatLine("no character hides nothing");
    EXPECT_EQ(kGame.GetSystemMessages().size(), 2u);
}

// A formatted line is built in 256 bytes, the last for the terminator. "Mira : " and 300 'x' make
// 307 bytes, of which 255 remain. "%s!" would make 301, so its '!' is lost.
TEST_F(GameChatTest, FormattedLinesAreCutAt255BytesAndTheRecordKeepsTheNewest100) {
    GameFrameWork kGame;
    const std::string kLong(300, 'x');
    kGame.AddPartyChatLine(Name16("Mira"), kLong.c_str());
    kGame.AddSystemMessageFormat("%s!", kLong.c_str());
    kGame.AddSystemMessage(kLong.c_str());
    // The party line fills entries 0 and 1, one for each window, the formatted line is entry 2 and
    // the plain one entry 3. The count is asserted because the checks below index into the record.
    ASSERT_EQ(kGame.GetSystemMessages().size(), 4u);
    EXPECT_EQ(kGame.GetSystemMessages()[0].m_kText, ("Mira : " + kLong).substr(0, 255));
    EXPECT_EQ(kGame.GetSystemMessages()[2].m_kText, kLong.substr(0, 255));
    EXPECT_EQ(kGame.GetSystemMessages()[3].m_kText, kLong) << "an unformatted text is not cut";
    for (int i = 0; i < 150; i++) {
        kGame.AddSystemMessage(("line " + std::to_string(i)).c_str());
    }
    ASSERT_EQ(kGame.GetSystemMessages().size(), GameFrameWork::kChatLineRecordSize);
    EXPECT_EQ(kGame.GetSystemMessages().front().m_kText, "line 50");
    EXPECT_EQ(kGame.GetSystemMessages().back().m_kText, "line 149");
}

// The steps are ordered so that each message after the first has to change the state left by the
// one before it; a message that did nothing would be noticed. Message 34 is tried after a fade in
// and after a fade out.
TEST_F(GameChatTest, Messages34To36StopAndStartThePlayersFade) {
    GameFrameWork kGame;
    // The fade node is the root of the character's scene graph. The pointer is kept so that the
    // state can still be read once the global is null.
    RdFadeNode* pkFade = NiDynamicCast<RdFadeNode>(m_kPlayer.GetRootNode());
    ASSERT_NE(pkFade, nullptr);
    const struct {
        std::uint32_t m_uiMessage;
        std::int32_t m_iState;
    } akCases[] = {{35, RdFadeNode::FADE_IN},  {34, RdFadeNode::FADE_NONE},
                   {36, RdFadeNode::FADE_OUT}, {35, RdFadeNode::FADE_IN},
                   {36, RdFadeNode::FADE_OUT}, {34, RdFadeNode::FADE_NONE}};
    for (const auto& kCase : akCases) {
        EXPECT_EQ(kGame.OnFrameWorkMessage(kCase.m_uiMessage, 0, 0), 1u) << kCase.m_uiMessage;
        EXPECT_EQ(pkFade->m_iFadeState, kCase.m_iState) << kCase.m_uiMessage;
    }
    // The last case left FADE_NONE. The loop ends with message 36, so a message that still reached
    // this character would leave FADE_OUT.
    g_PKMAINCHAR = nullptr;
    for (std::uint32_t uiMessage = 34; uiMessage <= 36; uiMessage++) {
        EXPECT_EQ(kGame.OnFrameWorkMessage(uiMessage, 0, 0), 1u) << "no character, no fade";
    }
    EXPECT_EQ(pkFade->m_iFadeState, RdFadeNode::FADE_NONE);
}

// A queued hint that counts its updates and is done at the second.
class TwoFrameHint : public HintQueue::Hint {
public:
    // Keeps a reference, not a copy: the queue owns the hint and destroys it when it is done,
    // while the test reads the times afterwards. The vector must outlive the hint.
    explicit TwoFrameHint(std::vector<float>& rkTimes) : m_rkTimes(rkTimes) {}
    bool Update(float fTime) override {
        m_rkTimes.push_back(fTime);
        // True tells the queue to drop the hint. The time is stored before the test, so the second
        // update is recorded too, and an update after that would show up as a third time.
        return m_rkTimes.size() == 2;
    }

private:
    std::vector<float>& m_rkTimes;
};

// A frame's fixture: what a frame of a framework not entered makes is taken back after it.
class GameChatFrameTest : public wmtest::WindowManagerTest {
protected:
    // A frame creates shared objects that outlast the local framework, and they would reach the
    // next test. The hints go first, since one left behind by a failed test still refers to that
    // test's vector; the base fixture goes last.
    void TearDown() override {
        GetHintQueue().Clear();
        ReleaseRouteGraph();
        EventTreeNode::CloseAll();
        KtNetManager::GetInstance().Shutdown();
        CharManager::GetInstance().RemoveEverything();
        World::GetInstance().Shutdown();
        wmtest::WindowManagerTest::TearDown();
    }
};

TEST_F(GameChatFrameTest, TheFrameUpdatesTheHintQueueWithItsTime) {
    HintQueue& rkQueue = GetHintQueue();
    // The queue is shared by the whole program, so hints from earlier tests would spoil the
    // counts.
    rkQueue.Clear();
    std::vector<float> kTimes;
    rkQueue.Add(std::make_unique<TwoFrameHint>(kTimes));
    GameFrameWork kGame;
    kGame.Update(1.5f);
    EXPECT_EQ(rkQueue.GetCount(), 1u);
    kGame.Update(2.5f);
    EXPECT_EQ(rkQueue.GetCount(), 0u) << "done at its second frame";
    // A third frame with the queue empty: 3.5 must not appear among the times. The times used are
    // exact in binary, so they can be compared for equality.
    kGame.Update(3.5f);
    EXPECT_EQ(kTimes, (std::vector<float>{1.5f, 2.5f}));
}

} // namespace
