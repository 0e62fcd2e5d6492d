// The department-8 communication messages: chat lines by flags and speaker with their
// balloons, the speaker not held, the lengths that drop or are cut, whispers received, sent and
// failed, party chat and its failures, player and monster shouts, notices with the
// administrator flag of this client's own query, stated lengths beyond the body, and the
// message table's cases for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/system/LittleEndian.h"

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameChatText.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtSessionInfo.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/world/World.h"
#include "client/world/headup/ChatBalloon.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Window = GameFrameWork::ChatLineWindow;
using game_request_test::Concat;
using game_request_test::TextBytes;

// Drives the chat handlers with hand-built message bodies and checks the lines, balloons, whisper
// partners and administrator flag they leave behind. The body helpers produce the bytes, Send
// passes them through the dispatch of the fixture's framework and returns the lines that were
// added, and each test compares these with its table of cases. Tests that need fresh state or a
// connection call the handlers on a framework of their own. Frame time, tables, characters,
// balloons and the last whisper partner are global, so SetUp sets them and TearDown puts them
// back.
constexpr std::uint16_t kOwnHandle = 77;
constexpr std::uint16_t kOtherHandle = 1234;
constexpr std::uint16_t kOgreHandle = 1300;
constexpr std::uint16_t kNotHeldHandle = 999;
constexpr const char kOwnName[] = "Hero";
constexpr const char kOtherName[] = "Other";
// The monster of the "MobInfo.brn" the monster-shout tests write, and a character of its name.
constexpr std::uint16_t kOgreMobId = 7;
constexpr const char kOgreName[] = "Ogre";

// The display texts.
constexpr const char kNoticeFormat[] = "[Notice] %s";
constexpr const char kStaffNotice[] = "Staff grade at 900";

// Low byte first: 1234 is 0x04D2 and becomes D2 04.
Bytes U16(std::uint16_t usValue) {
    return {static_cast<std::uint8_t>(usValue & 0xFF), static_cast<std::uint8_t>(usValue >> 8)};
}

// The field has a fixed width. A shorter name is filled up with zeros, a longer one is cut, and
// one of exactly Name16::kSize characters has no terminator.
Bytes Name(const std::string& kName) {
    Bytes kField(Name16::kSize, 0);
    std::memcpy(kField.data(), kName.data(), std::min(kName.size(), Name16::kSize));
    return kField;
}

// The bodies: chat (handle, length, flags, text), the name forms (name, [flags,] length, text)
// and the notice (length, text). The stated length may differ from the text's.
Bytes ChatBody(std::uint16_t usHandle, std::uint8_t ucFlags, const std::string& kText) {
    // The length comes before the flags here, while the name form below has the flags first. "hi"
    // from handle 1234 with flags 2 gives D2 04 02 02 68 69. The length is one byte, so the text
    // must stay below 256 characters for the two to agree.
    return Concat(
        {U16(usHandle), {static_cast<std::uint8_t>(kText.size()), ucFlags}, TextBytes(kText)});
}
Bytes StatedChatBody(std::uint16_t usHandle, std::uint8_t ucStated, const std::string& kText) {
    // The flags are fixed at 2, a value that normally shows a line, so a missing line can only be
    // put down to the stated length.
    return Concat({U16(usHandle), {ucStated, 2}, TextBytes(kText)});
}
// Used for whispers received (8/13) and shouts (8/31). With the 16-byte name the fixed part is 16
// + 1 + 1 = 18 bytes, the least body the message table test expects for both.
Bytes FlaggedNameBody(const Bytes& kName, std::uint8_t ucFlags, std::uint8_t ucStated,
                      const std::string& kText) {
    return Concat({kName, {ucFlags, ucStated}, TextBytes(kText)});
}
// Used for sent whispers (8/15) and party chat (8/21), which carry no flags byte; the fixed part
// is 17 bytes.
Bytes NameBody(const Bytes& kName, std::uint8_t ucStated, const std::string& kText) {
    return Concat({kName, {ucStated}, TextBytes(kText)});
}
Bytes NoticeBody(const std::string& kText) {
    return Concat({{static_cast<std::uint8_t>(kText.size())}, TextBytes(kText)});
}

// One entry of the line record, for comparing.
using Line = std::tuple<Window, std::uint32_t, std::string>;
using Lines = std::vector<Line>;

class GameActChatTest : public ::testing::Test {
protected:
    // If an assertion here fails, GoogleTest skips the test body but still runs TearDown, so
    // TearDown has to cope with a half-finished setup.
    void SetUp() override {
        // The expected strings in the tests are these rows, not the real display texts. The text
        // for a blocked whisper comes from the second table, loaded below.
        ASSERT_TRUE(game_request_test::LoadTextRows<TextDataHolder>(
            m_kFolder, {{0x4CB87A75, "No one of that name"},
                        {0x8BC37FD3, "Whispers refused"},
                        {0xA300D0D3, "Not in a party"},
                        {0x88A89689, "Party chat failed"},
                        {0x3830508A, kNoticeFormat}}));
        ASSERT_TRUE(game_request_test::LoadTextRows<TextData2Holder>(
            m_kFolder, {{0xC10ADD20, "You are blocked"}}));
        KtSessionInfo::Get().Reset();
        // Time 100 is the base for the tests: balloons are expected to start at it, and the
        // administrator query cases count their ten seconds from it.
        PublishFrameTime(100.0f);
        // The scope has to exist before the lines below, because they name and place the player
        // through g_PKMAINCHAR.
        m_pkPlayerScope = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        g_PKMAINCHAR->SetHandle(kOwnHandle);
        g_PKMAINCHAR->SetName(kOwnName);
        g_PKMAINCHAR->SetPositionDirect(NiPoint3(100.0f, 100.0f, 0.0f));
        m_pkOther = AddPlayer(kOtherHandle, kOtherName);
        ASSERT_NE(m_pkOther, nullptr);
        // This is a global, not part of the framework, so a partner left by an earlier test would
        // show up in the whisper recall checks.
        g_kLastWhisperPartner = Name16();
        // The balloons stand within the show range of the world's camera.
        ASSERT_TRUE(World::GetInstance().CreateCamera(800.0f, 600.0f));
        HeadUpTextManager::GetInstance().CreateChatBalloonResources();
    }

    void TearDown() override {
        HeadUpTextManager& kHeadUp = HeadUpTextManager::GetInstance();
        kHeadUp.ReleaseChatBalloonResources();
        // The balloon lifetime is a static setting and would otherwise carry over into other
        // tests.
        HeadUpTextManager::SetBalloonLifetime(ChatBalloon::kLifetime);
        World::GetInstance().ReleaseCamera();
        // The added characters live in the global manager. They are taken out while the player
        // scope still exists, and their handles are free again for the next test.
        for (Char* pkChar : m_kAdded) {
            CharManager::GetInstance().Remove(pkChar);
        }
        m_pkPlayerScope.reset();
        g_kLastWhisperPartner = Name16();
        ReleaseAllDataTableHolders();
        KtSessionInfo::Get().Reset();
        PublishFrameTime(0.0f);
        KtFrameWorkManager::GetInstance().RunCommands();
    }

    // AddPlayer
    //   Another player of the handle and name near the player.
    Char* AddPlayer(std::uint16_t usHandle, const char* pcName) {
        PlayerBriefBuilder kBrief;
        // At (150, 100) the character stands 50 units from the player at (100, 100).
        kBrief.Handle(usHandle).Name(pcName).Position(150, 100).State(1).Class(1);
        Char* pkChar = CharManager::GetInstance().AddPlayerFromBody(kBrief.Bytes().data(),
                                                                    kBrief.Bytes().size());
        // A failed add is not recorded, so TearDown never passes null to Remove; the callers
        // assert on the returned pointer.
        if (pkChar != nullptr) {
            m_kAdded.push_back(pkChar);
        }
        return pkChar;
    }

    // LoadOgre
    //   "MobInfo.brn" with the ogre's row: its id and its name at 34.
    void LoadOgre() {
        TableWriter kWriter(MobInfoHolder::kVersion);
        TableRecord kRecord;
        // The id takes 2 bytes and the filler 32, which puts the name at 2 + 32 = 34. An ASSERT
        // that fails in this helper leaves only the helper, not the test that called it.
        kRecord.U16(kOgreMobId).Zeros(32).Text(kOgreName, 32).Zeros(40);
        ASSERT_TRUE(kWriter.AddRecord(kRecord));
        const std::string kPath = m_kFolder.PathOf(MobInfoHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(MobInfoHolder::Load(kPath.c_str()));
    }

    // Send
    //   The message through the framework's dispatch; the lines it added to the record. The
    //   whole body is consumed in every case.
    Lines Send(std::uint16_t usCommand, const Bytes& kBody) {
        // m_kGame keeps its lines for the whole test, so the count taken before the call separates
        // the new lines from those of earlier sends. This holds as long as the record grows at its
        // end and drops nothing.
        const std::size_t uiBefore = m_kGame.GetSystemMessages().size();
        EXPECT_EQ(m_kGame.OnNetMessage(8, usCommand, static_cast<std::uint32_t>(kBody.size()),
                                       kBody.empty() ? nullptr : kBody.data()),
                  kBody.size())
            << "8/" << usCommand << ": the whole body is consumed";
        Lines kLines;
        const auto& kAll = m_kGame.GetSystemMessages();
        for (std::size_t ui = uiBefore; ui < kAll.size(); ui++) {
            kLines.emplace_back(kAll[ui].m_eWindow, kAll[ui].m_uiCategory, kAll[ui].m_kText);
        }
        return kLines;
    }

    // Returns null when no balloon belongs to the handle. The pointer refers to a balloon the
    // manager holds, so do not keep it across ClearBalloons.
    static const ChatBalloon* Balloon(std::uint16_t usHandle) {
        return HeadUpTextManager::GetInstance().FindChatBalloon(usHandle);
    }
    static void ClearBalloons() { HeadUpTextManager::GetInstance().RemoveAllChatBalloons(); }

    TempFolder m_kFolder;
    GameFrameWork m_kGame;
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayerScope;
    Char* m_pkOther = nullptr;
    std::vector<Char*> m_kAdded;
};

// ---- Chat --------------------------------------------------------------------------------------

TEST_F(GameActChatTest, ChatFlagsPickTheLineByTheSpeakersHandleAndEveryLineHasItsBalloon) {
    // Value 2 puts the line in two windows, with category 1 for the player's own handle and 0x200
    // for another's. With bit 0 set as well, the line goes to the tabbed window alone in category
    // 0x400, whoever speaks. Without bit 1 there is a balloon but no line.
    const struct {
        const char* pcWhat;
        std::uint16_t usHandle;
        std::uint8_t ucFlags;
        Lines kLines;
    } kCases[] = {
        {"flags 0: a balloon, no line", kOtherHandle, 0, {}},
        {"bit 0 alone: no line either", kOtherHandle, 1, {}},
        {"another's line",
         kOtherHandle,
         2,
         {{Window::Tabbed, 0x200, "[Other] : hi"},
          {Window::SystemMessages, 0x200, "[Other] : hi"}}},
        {"the player's own line",
         kOwnHandle,
         2,
         {{Window::Tabbed, 1, "[Hero] : hi"}, {Window::SystemMessages, 1, "[Hero] : hi"}}},
        {"another's flagged line", kOtherHandle, 3, {{Window::Tabbed, 0x400, "[Other] : hi"}}},
        {"the player's flagged line", kOwnHandle, 3, {{Window::Tabbed, 0x400, "[Hero] : hi"}}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // Several cases share a handle. Without this, a balloon from the previous case would
        // satisfy the check below.
        ClearBalloons();
        EXPECT_EQ(Send(2, ChatBody(kCase.usHandle, kCase.ucFlags, "hi")), kCase.kLines);
        const ChatBalloon* pkBalloon = Balloon(kCase.usHandle);
        ASSERT_NE(pkBalloon, nullptr) << "the balloon stands over the speaker";
        EXPECT_FLOAT_EQ(pkBalloon->GetStartTime(), 100.0f);
    }
}

TEST_F(GameActChatTest, ASpeakerNotHeldIsAskedForAndTheLineDropped) {
    net_test::SocketLayer kSockets;
    // 7/1: the player's handle, the opcode that needed the character (8/2), its handle.
    const Bytes kAsk = Concat({U16(kOwnHandle), U16(0x2002), U16(kNotHeldHandle)});
    // The first list holds the messages the client is expected to send. RunOnPeers hands over its
    // own framework, so the handler is called directly here instead of through Send, which works
    // on m_kGame.
    game_request_test::RunOnPeers({net_test::Payload(7, 1, kAsk)}, {}, [&](GameFrameWork& rkGame) {
        const Bytes kBody = ChatBody(kNotHeldHandle, 2, "who am I");
        const std::size_t uiBefore = rkGame.GetSystemMessages().size();
        EXPECT_EQ(rkGame.OnActChat(static_cast<std::uint32_t>(kBody.size()), kBody.data()),
                  kBody.size());
        EXPECT_EQ(rkGame.GetSystemMessages().size(), uiBefore);
    });
    EXPECT_EQ(Balloon(kNotHeldHandle), nullptr);
}

TEST_F(GameActChatTest, LengthsOutsideOneTo128DropChatAndShoutsAndAreCutForTheOthers) {
    // 129 is the first length above the limit. 200 is well above it but still fits the one-byte
    // length field.
    const std::string k129(129, 'a');
    const std::string k200(200, 'b');
    const std::string kCut(128, 'b');
    const Bytes kOther = Name(kOtherName);
    // Chat and shouts: 0 and 129 drop the line and its balloon.
    for (const std::string& kText : {std::string(), k129}) {
        SCOPED_TRACE(kText.size());
        ClearBalloons();
        // Stated and real length agree in these bodies, so the drop comes from the 1 to 128 range
        // and not from a body that is too short.
        EXPECT_TRUE(Send(2, ChatBody(kOtherHandle, 2, kText)).empty());
        EXPECT_TRUE(
            Send(31, FlaggedNameBody(kOther, 0, static_cast<std::uint8_t>(kText.size()), kText))
                .empty());
        EXPECT_EQ(Balloon(kOtherHandle), nullptr);
    }
    // 128 is the longest line shown.
    const std::string k128(128, 'c');
    // The two lines are the tabbed one and the system message one, as for any line with flags 2.
    EXPECT_EQ(Send(2, ChatBody(kOtherHandle, 2, k128)).size(), 2u);
    // Whispers, sent whispers and party lines above 128 are cut to 128.
    const struct {
        const char* pcWhat;
        std::uint16_t usCommand;
        Bytes kBody;
        std::string kLine;
    } kCut128[] = {
        {"whisper", 13, FlaggedNameBody(kOther, 0, 200, k200), "[From Other] : " + kCut},
        {"sent whisper", 15, NameBody(kOther, 200, k200), "[To Other] : " + kCut},
        {"party", 21, NameBody(kOther, 200, k200), "Other : " + kCut},
    };
    for (const auto& kCase : kCut128) {
        SCOPED_TRACE(kCase.pcWhat);
        const Lines kLines = Send(kCase.usCommand, kCase.kBody);
        // Without this check the loop below would pass when no line was shown at all.
        ASSERT_FALSE(kLines.empty());
        for (const Line& kLine : kLines) {
            EXPECT_EQ(std::get<2>(kLine), kCase.kLine);
        }
    }
}

// ---- Whispers ----------------------------------------------------------------------------------

TEST_F(GameActChatTest, AWhisperIsShownAndItsSenderRemembered) {
    const struct {
        const char* pcWhat;
        std::uint8_t ucFlags;
        std::uint32_t uiCategory;
    } kCases[] = {
        {"an ordinary whisper", 0, 8},
        {"a flagged whisper", 1, 0x100A},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // A new framework for each case starts with an empty recall list, so exactly one partner
        // is expected after one whisper.
        GameFrameWork kGame;
        const Bytes kBody = FlaggedNameBody(Name("Rowena"), kCase.ucFlags, 4, "psst");
        EXPECT_EQ(kGame.OnActWhisper(static_cast<std::uint32_t>(kBody.size()), kBody.data()),
                  kBody.size());
        ASSERT_FALSE(kGame.GetSystemMessages().empty());
        EXPECT_EQ(kGame.GetSystemMessages().back().m_kText, "[From Rowena] : psst");
        EXPECT_EQ(kGame.GetSystemMessages().back().m_uiCategory, kCase.uiCategory);
        // The sender is kept in three places, the recent names, the global last partner and the
        // recall list, and a shown whisper has to update all of them.
        EXPECT_EQ(kGame.GetRecentName(0), Name16("Rowena"));
        EXPECT_EQ(g_kLastWhisperPartner, Name16("Rowena"));
        EXPECT_EQ(kGame.GetWhisperRecall().GetPartners(), std::vector<std::string>{"Rowena"});
        // The global outlives the framework of this case, so it is cleared before the next one;
        // otherwise the second case could pass on the first one's value.
        g_kLastWhisperPartner = Name16();
    }
}

TEST_F(GameActChatTest, RefusedWhispersShowNothingAndKeepTheLastPartner) {
    SystemOptionBlock& kOptions = GetSystemOptionBlock();
    // The option block is shared by the whole process, so the old value is saved here and put back
    // at the end.
    const std::uint8_t ucBefore = kOptions.m_ucWisRej;
    kOptions.m_ucWisRej = 1;
    // No whisper shown yet: no partner to recall.
    EXPECT_TRUE(Send(13, FlaggedNameBody(Name("Rowena"), 0, 4, "psst")).empty());
    EXPECT_TRUE(m_kGame.GetWhisperRecall().GetPartners().empty());
    EXPECT_TRUE(g_kLastWhisperPartner.IsEmpty());
    // With a partner from before, that partner is recalled again, not the refused sender.
    g_kLastWhisperPartner = Name16("Brenna");
    EXPECT_TRUE(Send(13, FlaggedNameBody(Name("Rowena"), 0, 4, "psst")).empty());
    // The recall list takes the remembered partner even though the whisper was refused. With an
    // empty partner, as in the first send, it takes nothing.
    EXPECT_EQ(m_kGame.GetWhisperRecall().GetPartners(), std::vector<std::string>{"Brenna"});
    EXPECT_EQ(g_kLastWhisperPartner, Name16("Brenna"));
    // The checks above are EXPECTs, so a failed one still lets the test reach this line.
    kOptions.m_ucWisRej = ucBefore;
}

TEST_F(GameActChatTest, ASentWhisperIsShownToItsReceiver) {
    // The name in the body is the receiver's here. The line uses category 8, the same as an
    // ordinary whisper received.
    EXPECT_EQ(Send(15, NameBody(Name("Rowena"), 5, "hello")),
              (Lines{{Window::Tabbed, 8, "[To Rowena] : hello"},
                     {Window::SystemMessages, 8, "[To Rowena] : hello"}}));
}

TEST_F(GameActChatTest, WhisperFailuresShowTheirTextsAnd3947Nothing) {
    // 3947 lies among the codes that have a text but shows nothing, and the same goes for a code
    // outside the group, such as 1.
    const struct {
        std::uint16_t usCode;
        const char* pcText; // null: nothing shown
    } kCases[] = {
        {3945, "No one of that name"},
        {3946, "Whispers refused"},
        {3948, "You are blocked"},
        {3947, nullptr},
        {1, nullptr},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.usCode);
        const Lines kLines = Send(14, U16(kCase.usCode));
        if (kCase.pcText == nullptr) {
            EXPECT_TRUE(kLines.empty());
        } else {
            EXPECT_EQ(kLines, (Lines{{Window::SystemMessages, 4, kCase.pcText}}));
        }
    }
}

// ---- Party chat --------------------------------------------------------------------------------

TEST_F(GameActChatTest, PartyChatIsShownAndItsFailuresByCode) {
    // A party line has no brackets around the name, unlike chat and shouts.
    EXPECT_EQ(Send(21, NameBody(Name("Brenna"), 5, "to me")),
              (Lines{{Window::Tabbed, 0x10, "Brenna : to me"},
                     {Window::SystemMessages, 0x10, "Brenna : to me"}}));
    // 1984 is silent and 1985 has its own text. Any other code tried here, below or above them,
    // falls back to the general failure text, whereas an unknown whisper failure shows nothing.
    const struct {
        std::uint16_t usCode;
        const char* pcText;
    } kCases[] = {
        {1984, nullptr},
        {1985, "Not in a party"},
        {1, "Party chat failed"},
        {1986, "Party chat failed"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.usCode);
        const Lines kLines = Send(22, U16(kCase.usCode));
        if (kCase.pcText == nullptr) {
            EXPECT_TRUE(kLines.empty());
        } else {
            EXPECT_EQ(kLines, (Lines{{Window::SystemMessages, 4, kCase.pcText}}));
        }
    }
}

// ---- Shouts ------------------------------------------------------------------------------------

TEST_F(GameActChatTest, APlayersShoutIsShownByItsFlagWithABalloonOverTheShouter) {
    // Flag 0 puts the shout in both windows in category 2; flag 1 puts it in the tabbed window
    // alone in category 0x800.
    const struct {
        const char* pcWhat;
        std::uint8_t ucFlags;
        Lines kLines;
    } kCases[] = {
        {"a shout",
         0,
         {{Window::Tabbed, 2, "[Other] : hear me"},
          {Window::SystemMessages, 2, "[Other] : hear me"}}},
        {"a tabbed shout", 1, {{Window::Tabbed, 0x800, "[Other] : hear me"}}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        ClearBalloons();
        EXPECT_EQ(Send(31, FlaggedNameBody(Name(kOtherName), kCase.ucFlags, 7, "hear me")),
                  kCase.kLines);
        EXPECT_NE(Balloon(kOtherHandle), nullptr);
    }
    // A shouter the client does not know: the line, no balloon.
    ClearBalloons();
    // A shout carries a name and no handle, so the balloon depends on finding a character of that
    // name. The line itself does not need one.
    EXPECT_EQ(Send(31, FlaggedNameBody(Name("Faraway"), 0, 2, "yo")).size(), 2u);
    EXPECT_TRUE(HeadUpTextManager::GetInstance().GetChatBalloons().empty());
}

TEST_F(GameActChatTest, AMonsterShoutNeedsItsRowAndGoesToEveryWindowInCategory2) {
    // With flags 2 the 16-byte name field holds a monster id in its first two bytes. The 14 zeros
    // fill it up, so the flags and length stay at their usual offsets.
    const Bytes kOgre = Concat({U16(kOgreMobId), Bytes(14, 0)});
    // Without a MobInfo row: nothing.
    EXPECT_TRUE(Send(31, FlaggedNameBody(kOgre, 2, 5, "GRAAH")).empty());
    EXPECT_TRUE(HeadUpTextManager::GetInstance().GetChatBalloons().empty());

    // The table is loaded only now, because the send above has to run while no row exists.
    LoadOgre();
    // The shout gives only id 7. The row turns it into the name "Ogre", and the balloon goes over
    // the character of that name, which is why one is added here.
    ASSERT_NE(AddPlayer(kOgreHandle, kOgreName), nullptr);
    // Shown without the hidden test: the chat-hiding state is not consulted.
    EXPECT_EQ(Send(31, FlaggedNameBody(kOgre, 2, 5, "GRAAH")),
              (Lines{{Window::Tabbed, 2, "[Ogre] : GRAAH"},
                     {Window::SystemMessages, 2, "[Ogre] : GRAAH"}}));
    EXPECT_NE(Balloon(kOgreHandle), nullptr) << "over the character of the monster's name";
    // Another id without a row: nothing.
    EXPECT_TRUE(
        Send(31, FlaggedNameBody(Concat({U16(kOgreMobId + 1), Bytes(14, 0)}), 2, 5, "GRAAH"))
            .empty());
}

// ---- Notices and the administrator flag --------------------------------------------------------

TEST_F(GameActChatTest, ANoticeIsAnnouncedAndAddedAsANoticeLine) {
    // A notice goes to the TabbedExtra window, not the Tabbed one used by chat.
    EXPECT_EQ(Send(17, NoticeBody("Server restarts soon")),
              (Lines{{Window::TabbedExtra, 0x80, "[Notice] Server restarts soon"},
                     {Window::SystemMessages, 0x80, "[Notice] Server restarts soon"}}));
    EXPECT_EQ(m_kGame.GetAnnounceCount(), 1u);
    EXPECT_EQ(m_kGame.GetLastAnnounceText(), "[Notice] Server restarts soon");
    // Length 0: nothing.
    EXPECT_TRUE(Send(17, Bytes{0, 'x'}).empty());
    // The count is still 1 from the first notice, so the empty one was not announced either.
    EXPECT_EQ(m_kGame.GetAnnounceCount(), 1u);
}

TEST_F(GameActChatTest, TheStaffNoticeSetsTheAdminFlagOnlyWhileTheQueryIsPending) {
    // The flag needs a query started at most ten seconds earlier, no notice in between and the
    // exact text. At 110 the age is 10 and still counts; at 110.5 it is too old. The last two
    // texts, one character shorter and one longer, show that a matching prefix is not enough.
    const struct {
        const char* pcWhat;
        bool bQuery;          // the query went out at time 100
        float fNoticeTime;    // when the notice comes
        bool bNoticeBefore;   // an ordinary notice came first
        const char* pcNotice; // the notice's text
        bool bAdmin;
    } kCases[] = {
        {"no query", false, 101.0f, false, kStaffNotice, false},
        {"pending", true, 101.0f, false, kStaffNotice, true},
        {"at the tenth second", true, 110.0f, false, kStaffNotice, true},
        {"after 10 seconds", true, 110.5f, false, kStaffNotice, false},
        {"after a first notice", true, 101.0f, true, kStaffNotice, false},
        {"another text", true, 101.0f, false, "Staff grade at 90", false},
        {"a longer text", true, 101.0f, false, "Staff grade at 900!", false},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The administrator flag and the pending query belong to the framework, so each case needs
        // a fresh one.
        GameFrameWork kGame;
        PublishFrameTime(100.0f);
        if (kCase.bQuery) {
            kGame.StartAdminQuery(100.0f);
        }
        // OnActNotice takes no time argument. The age of the query comes from the published frame
        // time, so this has to be set before the notice is handled.
        PublishFrameTime(kCase.fNoticeTime);
        if (kCase.bNoticeBefore) {
            const Bytes kBody = NoticeBody("Welcome");
            // "Welcome" uses up the query, so the staff notice that follows it is treated as an
            // ordinary notice.
            kGame.OnActNotice(static_cast<std::uint32_t>(kBody.size()), kBody.data());
        }
        const Bytes kBody = NoticeBody(kCase.pcNotice);
        EXPECT_EQ(kGame.OnActNotice(static_cast<std::uint32_t>(kBody.size()), kBody.data()),
                  kBody.size());
        EXPECT_EQ(kGame.IsAdmin(), kCase.bAdmin);
        // Also holds for the case without a query, where nothing was pending from the start.
        EXPECT_FALSE(kGame.IsAdminQueryPending(kCase.fNoticeTime)) << "the notice ends the query";
        // Shown as a notice in every case.
        ASSERT_FALSE(kGame.GetSystemMessages().empty());
        EXPECT_EQ(kGame.GetSystemMessages().back().m_kText,
                  std::string("[Notice] ") + kCase.pcNotice);
        // A second staff notice changes nothing: the flag stays as the first left it.
        kGame.OnActNotice(static_cast<std::uint32_t>(kBody.size()), kBody.data());
        // Covers both directions: a granted flag is not taken away, and one that was not granted
        // does not come with a repeated notice.
        EXPECT_EQ(kGame.IsAdmin(), kCase.bAdmin);
    }
}

TEST_F(GameActChatTest, TheAdministratorNoticeIsASettingWithItsDefault) {
    EXPECT_STREQ(KtSessionInfo::Get().GetAdminNotice(), kStaffNotice);
    KtSessionInfo::Get().SetAdminNotice("Warden on duty");
    // Once the setting is changed, the default text no longer gives the flag; only the configured
    // one does.
    for (const auto& [pcText, bAdmin] :
         {std::pair{kStaffNotice, false}, std::pair{"Warden on duty", true}}) {
        SCOPED_TRACE(pcText);
        GameFrameWork kGame;
        // The query starts at the frame time SetUp published, so its age is 0 when the notice is
        // handled and the text alone decides.
        kGame.StartAdminQuery(100.0f);
        const Bytes kBody = NoticeBody(pcText);
        kGame.OnActNotice(static_cast<std::uint32_t>(kBody.size()), kBody.data());
        EXPECT_EQ(kGame.IsAdmin(), bAdmin);
    }
    KtSessionInfo::Get().SetAdminNotice("");
    EXPECT_STREQ(KtSessionInfo::Get().GetAdminNotice(), kStaffNotice) << "empty: the default";
    // A value other than the default is set first, so the check after Reset proves that Reset
    // restores it.
    KtSessionInfo::Get().SetAdminNotice("Other");
    KtSessionInfo::Get().Reset();
    EXPECT_STREQ(KtSessionInfo::Get().GetAdminNotice(), kStaffNotice);
}

// ---- Bodies ------------------------------------------------------------------------------------

TEST_F(GameActChatTest, AStatedLengthBeyondTheBodyDropsTheLineWithOneTraceLine) {
    const Bytes kOther = Name(kOtherName);
    // Each body holds 5 bytes of text but states 40. In the last case 200 is first cut to 128,
    // which is still more than 5, so the line is dropped and not shown in part.
    const struct {
        const char* pcWhat;
        std::uint16_t usCommand;
        Bytes kBody;
    } kCases[] = {
        {"chat", 2, StatedChatBody(kOtherHandle, 40, "short")},
        {"whisper", 13, FlaggedNameBody(kOther, 0, 40, "short")},
        {"sent whisper", 15, NameBody(kOther, 40, "short")},
        {"notice", 17, Concat({{40}, TextBytes("short")})},
        {"party", 21, NameBody(kOther, 40, "short")},
        {"shout", 31, FlaggedNameBody(kOther, 0, 40, "short")},
        {"whisper cut to 128, still beyond", 13, FlaggedNameBody(kOther, 0, 200, "short")},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        ClearBalloons();
        // Created anew for each case, so the count of one trace line covers this message alone.
        DebugOutputCapture kTrace;
        EXPECT_TRUE(Send(kCase.usCommand, kCase.kBody).empty());
        const std::string kText = kTrace.Text();
        EXPECT_NE(kText.find("8/" + std::to_string(kCase.usCommand) + ": a text of"),
                  std::string::npos)
            << kText;
        EXPECT_EQ(std::count(kText.begin(), kText.end(), '\n'), 1) << "one trace line";
        EXPECT_TRUE(HeadUpTextManager::GetInstance().GetChatBalloons().empty());
        EXPECT_EQ(m_kGame.GetAnnounceCount(), 0u);
    }
    // The stream goes on: the next message is shown.
    EXPECT_EQ(Send(2, ChatBody(kOtherHandle, 2, "still here")).size(), 2u);
}

TEST_F(GameActChatTest, TheMessageTableHoldsTheHandlersWithTheirLeastBodies) {
    const GameDispatchTable& kTable = GetGameDispatchTable();
    // The least body is the size of the fixed fields without text: chat 2 + 1 + 1 = 4, whispers
    // and shouts 16 + 1 + 1 = 18, sent whispers and party chat 16 + 1 = 17, failure codes 2, and a
    // notice its length byte.
    const struct {
        std::uint16_t usCommand;
        std::uint32_t uiLeastBody;
        GameMessageHandler pfnHandler;
    } kCases[] = {
        {2, 4, &GameFrameWork::OnActChat},
        {13, 18, &GameFrameWork::OnActWhisper},
        {14, 2, &GameFrameWork::OnActWhisperFailed},
        {15, 17, &GameFrameWork::OnActWhisperSent},
        {17, 1, &GameFrameWork::OnActNotice},
        {21, 17, &GameFrameWork::OnActPartyChat},
        {22, 2, &GameFrameWork::OnActPartyChatFailed},
        {31, 18, &GameFrameWork::OnActShout},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.usCommand);
        const GameMessageCase* pkCase = kTable.Find(8, kCase.usCommand);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(pkCase, nullptr);
        EXPECT_EQ(pkCase->m_eKind, GameMessageCase::KIND_HANDLER);
        EXPECT_EQ(pkCase->m_uiLeastBody, kCase.uiLeastBody);
        EXPECT_TRUE(pkCase->m_pfnHandler == kCase.pfnHandler);
    }
    // A body shorter than the fixed fields is dropped by the table, the whole length consumed.
    DebugOutputCapture kTrace;
    // 17 bytes is one short of the 18 a shout needs. Send also checks that the table reports all
    // 17 as consumed.
    EXPECT_TRUE(Send(31, Bytes(17, 0)).empty());
    EXPECT_NE(kTrace.Text().find("8/31 dropped"), std::string::npos);
}

// ---- The query on arrival ----------------------------------------------------------------------

class GameActChatArrivalTest : public game_request_test::GameRequestTest {};

TEST_F(GameActChatArrivalTest, TheArrivalsQueryIsPendingUntilItsAnswer) {
    // Without a zone connection the query does not go out: nothing is pending.
    {
        GameFrameWork kGame;
        kGame.OnWorldReady();
        EXPECT_FALSE(kGame.IsAdminQueryPending(GetFrameClock().m_fCurrent));
    }
    // 11 is the length of "&adminlevel", in the same length and text form as a notice.
    const Bytes kQuery = Concat({{11}, TextBytes("&adminlevel")});
    std::vector<Bytes> kZone = {net_test::Payload(6, 3), net_test::Payload(8, 1, kQuery),
                                net_test::Payload(8, 11)};
    game_request_test::RunOnPeers(kZone, {net_test::Payload(22, 27)}, [](GameFrameWork& rkGame) {
        // The arrival takes its start time from the frame clock, so time 50 is published first. At
        // 55 the query is 5 seconds old and pending; at 60.5 it is 10.5 seconds old and has run
        // out.
        PublishFrameTime(50.0f);
        rkGame.OnWorldReady();
        EXPECT_TRUE(rkGame.IsAdminQueryPending(55.0f));
        EXPECT_FALSE(rkGame.IsAdminQueryPending(60.5f));
        const Bytes kBody = NoticeBody(kStaffNotice);
        // The clock still stands at 50, so the answer comes in time. The check at 60.5 above only
        // asked about a later time and did not end the query.
        rkGame.OnActNotice(static_cast<std::uint32_t>(kBody.size()), kBody.data());
        EXPECT_TRUE(rkGame.IsAdmin());
        PublishFrameTime(0.0f);
    });
    SetInWorld(false);
}

} // namespace
