// The '/' commands on the capturing connections: each row's request and body; the rows that
// end silently with true (a prefix without a message, a name without a message, the rows whose
// windows are still to come); the unmatched commands that answer false ("p" alone, "n" with
// more); the whisper's name limit and the reply without a partner; the character actions
// (attack in any letter case, trade from the seventh byte, stick, assist, auto-run).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/game/ChatHistory.h"
#include "client/game/GameChatText.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePickTestSupport.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Name16.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/World.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using game_pick_test::GamePickTest;
using game_pick_test::HandleBytes;
using game_pick_test::Lines;
using game_pick_test::Place;
using game_pick_test::SetOwnName;
using game_request_test::Bytes;
using game_request_test::Concat;
using game_request_test::LoadTextRows;
using game_request_test::RunOnPeers;
using game_request_test::TextBytes;
using net_test::Payload;

// The player's own name, which the friend request carries first.
constexpr const char* kOwnName = "Brannoc";

// The display texts the tests load: the party keywords and the two refusals.
constexpr const char* kInviteKeyword = "invite";
// The keywords are not fixed in the code but come from the text table, so the tests load words of
// their own and type the same words in the commands.
constexpr const char* kLeaveKeyword = "leave";
constexpr const char* kKickKeyword = "kick";
constexpr const char* kLeaderKeyword = "leader";
constexpr const char* kNameInvalidLine = "No such name";
constexpr const char* kNoPartnerLine = "Nobody to reply to";
constexpr const char* kTradeAskedLine = "Trade asked";

// The handles of the other characters.
constexpr std::uint16_t kOtherHandle = 0x0321;
constexpr std::uint16_t kMonsterHandle = 0x0404;

// The 16 bytes of a name, zero padded.
Bytes NameBytes(const char* pcName) {
    // A shorter name leaves zeros behind it: "Mira" gives four letters and twelve zeros. A name of
    // 16 bytes fills the field and has no closing zero.
    Bytes kBytes(Name16::kSize, 0);
    std::memcpy(kBytes.data(), pcName, std::min(std::strlen(pcName), Name16::kSize));
    return kBytes;
}

// A chat body: u8 the length, then the text.
Bytes ChatText(const std::string& kText) {
    // The length is one byte, so the text may have at most 255 bytes. "hi" becomes 02 and then the
    // two letters.
    return Concat({{static_cast<std::uint8_t>(kText.size())}, TextBytes(kText)});
}

// OtherChar
//   A character of the character manager with a name and handle, at (x, y); removed at the end.
class OtherChar {
public:
    // The character is created from a brief record through the manager, so commands can find it
    // there by name or by handle.
    OtherChar(const char* pcName, std::uint16_t usHandle, float x, float y) {
        PlayerBriefInfo kRecord;
        kRecord.usHandle = usHandle;
        kRecord.ucState = Char::kStateStanding;
        std::memcpy(kRecord.acName, pcName, std::min(std::strlen(pcName), sizeof(kRecord.acName)));
        m_pkChar = CharManager::GetInstance().AddPlayerFromBrief(kRecord);
        // A fatal assertion cannot be used in a constructor, so a failure is only noted here and
        // the tests check Get() before they go on.
        EXPECT_NE(m_pkChar, nullptr);
        if (m_pkChar != nullptr) {
            Place(*m_pkChar, x, y);
        }
    }
    ~OtherChar() {
        if (m_pkChar != nullptr) {
            CharManager::GetInstance().Remove(m_pkChar);
        }
    }
    // A copy would remove the same character from the manager a second time.
    OtherChar(const OtherChar&) = delete;
    OtherChar& operator=(const OtherChar&) = delete;

    Char* Get() const { return m_pkChar; }

private:
    Char* m_pkChar = nullptr;
};

class GameSlashTest : public GamePickTest {
protected:
    void SetUp() override {
        GamePickTest::SetUp();
        // The party rows match only if their keyword is in this table, and the refusal lines are
        // compared with the texts loaded here.
        ASSERT_TRUE(LoadTextRows<TextDataHolder>(
            m_kFolder, {{GameFrameWork::kSlashPartyInviteText, kInviteKeyword},
                        {GameFrameWork::kSlashPartyLeaveText, kLeaveKeyword},
                        {GameFrameWork::kSlashPartyKickText, kKickKeyword},
                        {GameFrameWork::kSlashPartyLeaderText, kLeaderKeyword},
                        {GameFrameWork::kWhisperNameInvalidText, kNameInvalidLine},
                        {GameFrameWork::kReplyNoPartnerText, kNoPartnerLine},
                        {GameFrameWork::kTradeRequestedText, kTradeAskedLine}}));
        SetOwnName(kOwnName);
        // The last partner is a global that whispers and replies use, so it is emptied before and
        // after each test.
        g_kLastWhisperPartner = Name16();
    }

    void TearDown() override {
        g_kLastWhisperPartner = Name16();
        GamePickTest::TearDown();
    }
};

TEST_F(GameSlashTest, EachRequestRowSendsItsRequestWithItsBody) {
    struct Case {
        const char* m_pcCommand;
        std::vector<Bytes> m_kZone;
        std::vector<Bytes> m_kWorld;
        const char* m_pcPartner; // the last whisper partner before the command, or null
    };
    // The friend request carries two name fields of 16 bytes each, the player's own first and the
    // asked one second.
    const Bytes kFriend = Concat({NameBytes(kOwnName), NameBytes("Mira")});
    // Keywords match in any letter case. The word keywords match as a prefix, so a longer word
    // such as "invites" works too, and the argument starts after the next run of blanks. Blanks
    // inside it stay, as in "Mira Vale". The whisper takes one word as the name and the rest as
    // the message. The row with two bytes outside ASCII acts as the reply does. Only the shout
    // goes to the zone connection.
    const Case akCases[] = {
        {"invite Mira", {}, {Payload(14, 2, NameBytes("Mira"))}, nullptr},
        {"INVITEs   Mira", {}, {Payload(14, 2, NameBytes("Mira"))}, nullptr},
        {"contract Mira", {}, {Payload(14, 2, NameBytes("Mira"))}, nullptr},
        {"Contracts Mira Vale", {}, {Payload(14, 2, NameBytes("Mira Vale"))}, nullptr},
        {"p hello all", {}, {Payload(8, 20, ChatText("hello all"))}, nullptr},
        {"P    hi", {}, {Payload(8, 20, ChatText("hi"))}, nullptr},
        {"g guild line", {}, {Payload(29, 115, ChatText("guild line"))}, nullptr},
        {"G x", {}, {Payload(29, 115, ChatText("x"))}, nullptr},
        {"a academy line", {}, {Payload(38, 104, ChatText("academy line"))}, nullptr},
        {"A  y", {}, {Payload(38, 104, ChatText("y"))}, nullptr},
        {"w Mira hi there",
         {},
         {Payload(8, 12, Concat({NameBytes("Mira"), ChatText("hi there")}))},
         nullptr},
        {"W   Mira    hi",
         {},
         {Payload(8, 12, Concat({NameBytes("Mira"), ChatText("hi")}))},
         nullptr},
        {"w SixteenByteName! ok",
         {},
         {Payload(8, 12, Concat({NameBytes("SixteenByteName!"), ChatText("ok")}))},
         nullptr},
        {"r back soon",
         {},
         {Payload(8, 12, Concat({NameBytes("Aria"), ChatText("back soon")}))},
         "Aria"},
        {"R x", {}, {Payload(8, 12, Concat({NameBytes("Aria"), ChatText("x")}))}, "Aria"},
        {"\xA4\xA1 x", {}, {Payload(8, 12, Concat({NameBytes("Aria"), ChatText("x")}))}, "Aria"},
        {"friendship Mira", {}, {Payload(21, 1, kFriend)}, nullptr},
        {"FRIENDSHIPS  Mira", {}, {Payload(21, 1, kFriend)}, nullptr},
        {"s shout it", {Payload(8, 30, ChatText("shout it"))}, {}, nullptr},
        {"S  up", {Payload(8, 30, ChatText("up"))}, {}, nullptr},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCommand);
        // The partner is set anew for each row, so one recorded by an earlier whisper cannot serve
        // a later reply.
        g_kLastWhisperPartner = Name16(kCase.m_pcPartner);
        RunOnPeers(kCase.m_kZone, kCase.m_kWorld, [&](GameFrameWork& rkGame) {
            EXPECT_TRUE(rkGame.ProcessSlashCommand(kCase.m_pcCommand));
            // Sending a request writes no line into the chat by itself.
            EXPECT_TRUE(Lines(rkGame).empty());
        });
    }
}

TEST_F(GameSlashTest, AWhisperAndAReplyRecordTheirPartner) {
    RunOnPeers({},
               {Payload(8, 12, Concat({NameBytes("Mira"), ChatText("hi")})),
                Payload(8, 12, Concat({NameBytes("Aria"), ChatText("yes")}))},
               [&](GameFrameWork& rkGame) {
                   EXPECT_TRUE(rkGame.ProcessSlashCommand("w Mira hi"));
                   // The partner is changed between the two commands, so the second body shows
                   // that a reply goes to the current partner and not to the last one whispered
                   // to.
                   g_kLastWhisperPartner = Name16("Aria");
                   EXPECT_TRUE(rkGame.ProcessSlashCommand("r yes"));
                   // Both kinds of message enter the recall list, in the order they were sent.
                   EXPECT_EQ(rkGame.GetWhisperRecall().GetPartners(),
                             (std::vector<std::string>{"Mira", "Aria"}));
               });
}

// The result tells whether a row matched, not whether something was sent: "p " is true although it
// sends nothing, "p" is false because the blank belongs to the prefix.
TEST_F(GameSlashTest, MatchedRowsWithoutAnArgumentAndUnmatchedCommandsSendNothing) {
    struct Case {
        const char* m_pcCommand;
        bool m_bResult;
        std::vector<std::string> m_kLines;
    };
    // The name has 17 bytes, one more than a name field holds, so the command is refused with a
    // line. The string is a local of the test because the row keeps only a pointer to its text.
    const std::string kSeventeen = "w SeventeenBytes!!! hi";
    // The empty message is found before the missing partner: "r hello" writes the refusal, while
    // "r " ends without a line. "n" must be the whole command, so even a blank after it makes it
    // unmatched.
    const Case akCases[] = {
        // The prefixes need their blank; after it, blanks alone send nothing.
        {"p", false, {}},
        {"pizza", false, {}},
        {"p ", true, {}},
        {"p     ", true, {}},
        {"g  ", true, {}},
        {"a ", true, {}},
        {"s ", true, {}},
        {"w ", true, {}},
        // A name without a message: nothing sent, the partner not recorded.
        {"w Mira", true, {}},
        {"w Mira    ", true, {}},
        {kSeventeen.c_str(), true, {kNameInvalidLine}},
        {"r hello", true, {kNoPartnerLine}},
        {"r ", true, {}},
        // Word keywords without their name.
        {"invite", true, {}},
        {"contract   ", true, {}},
        {"friendship", true, {}},
        // The party record's rows and the rows of windows still to come match and wait.
        {"leave", true, {}},
        {"kick Mira", true, {}},
        {"leader Mira", true, {}},
        {"whisper Mira", true, {}},
        {"whisperMira", true, {}},
        {"HPSton", true, {}},
        {"spstone", true, {}},
        {"Ignore Mira", true, {}},
        // "n" alone only.
        {"n", true, {}},
        {"N", true, {}},
        {"nx", false, {}},
        {"n ", false, {}},
        // The actions without a target or a name.
        {"trade", true, {}},
        {"trade Nobody", true, {}},
        {"trad", false, {}},
        {"hello", false, {}},
        {"", false, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCommand);
        // Two empty lists mean that neither connection may receive a request.
        RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
            EXPECT_EQ(rkGame.ProcessSlashCommand(kCase.m_pcCommand), kCase.m_bResult);
            EXPECT_EQ(Lines(rkGame), kCase.m_kLines);
            // A refused or incomplete whisper must leave no partner behind, or the recall would
            // offer a name that was never written to.
            EXPECT_TRUE(rkGame.GetWhisperRecall().GetPartners().empty());
        });
    }
}

TEST_F(GameSlashTest, ADisplayTextKeywordWithoutItsTextMatchesNothing) {
    // The new table takes the place of the one from the setup and lacks the party keywords. An
    // empty keyword is a prefix of every text, so a missing one must be treated as no match and
    // not be compared.
    ASSERT_TRUE(LoadTextRows<TextDataHolder>(
        m_kFolder, {{GameFrameWork::kReplyNoPartnerText, kNoPartnerLine}}));
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        EXPECT_FALSE(rkGame.ProcessSlashCommand("invite Mira"));
        EXPECT_FALSE(rkGame.ProcessSlashCommand("leave"));
        EXPECT_FALSE(rkGame.ProcessSlashCommand("kick Mira"));
        EXPECT_FALSE(rkGame.ProcessSlashCommand("leader Mira"));
    });
}

TEST_F(GameSlashTest, AttackInAnyLetterCaseActsOnTheTarget) {
    Char kMonster;
    game_pick_test::MakeMonster(kMonster, kMonsterHandle);
    m_kPlayer.m_pTargetChar = &kMonster;
    // Only the beginning of the command is compared, so "attackers" and "attack whoever" act as
    // "attack" does, and what follows plays no part.
    for (const char* pcCommand : {"attack", "ATTACK", "AtTaCk", "attackers", "attack whoever"}) {
        SCOPED_TRACE(pcCommand);
        // State and command are put back before each pass. Otherwise the command left by the first
        // pass would satisfy the check below, and the passes would not start from the same
        // standing player.
        m_kPlayer.SetState(Char::kStateStanding);
        m_kPlayer.m_uiCommand = 0;
        RunOnPeers({Payload(8, 8, {Char::kStateSeated})}, {}, [&](GameFrameWork& rkGame) {
            EXPECT_TRUE(rkGame.ProcessSlashCommand(pcCommand));
        });
        EXPECT_EQ(m_kPlayer.m_uiCommand, 2u);
    }
    // The monster is a local of this test and the player belongs to the fixture, so the pointer is
    // cleared before the monster is gone.
    m_kPlayer.m_pTargetChar = nullptr;
}

TEST_F(GameSlashTest, TradeTakesTheNameFromTheSeventhByte) {
    OtherChar kOther("Tomas", kOtherHandle, 700.0f, 500.0f);
    ASSERT_NE(kOther.Get(), nullptr);
    struct Case {
        const char* m_pcCommand;
        bool m_bSent;
    };
    // The keyword takes five bytes and the sixth is skipped whatever it is, so "TRADE#Tomas"
    // works. In "trades Tomas" the seventh byte is the blank, the name becomes " Tomas" and nobody
    // has it. The name itself is compared with its letter case, so "tomas" finds nobody.
    const Case akCases[] = {
        {"trade Tomas", true},  {"TRADE#Tomas", true}, {"trades Tomas", false},
        {"trade tomas", false}, {"trade ", false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCommand);
        std::vector<Bytes> kZone;
        if (kCase.m_bSent) {
            kZone.push_back(Payload(19, 1, HandleBytes(kOtherHandle)));
        }
        RunOnPeers(kZone, {}, [&](GameFrameWork& rkGame) {
            // The command counts as matched even when no character is found.
            EXPECT_TRUE(rkGame.ProcessSlashCommand(kCase.m_pcCommand));
        });
    }
    // Only a player character is asked.
    kOther.Get()->m_bIsPlayer = 0;
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        EXPECT_TRUE(rkGame.ProcessSlashCommand("trade Tomas"));
    });
}

TEST_F(GameSlashTest, StickFollowsTheTargetAtOnce) {
    // The character stands at x = 400, 200 units from the player, so there is a way to walk.
    OtherChar kOther("Tomas", kOtherHandle, 600.0f - 200.0f, 500.0f);
    ASSERT_NE(kOther.Get(), nullptr);
    m_kPlayer.m_pTargetChar = kOther.Get();
    // The command is cleared first, so the move command found at the end can only come from
    // following.
    m_kPlayer.m_uiCommand = 0;
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        // "Sticky" shows that this keyword too is compared by its beginning only.
        EXPECT_TRUE(rkGame.ProcessSlashCommand("Sticky"));
        EXPECT_EQ(rkGame.GetFollowChar(), kOther.Get());
    });
    EXPECT_EQ(m_kPlayer.m_uiCommand, MainChar::kCommandMove) << "forced: the walk starts";
    m_kPlayer.m_pTargetChar = nullptr;
}

TEST_F(GameSlashTest, AssistTargetsTheTargetsTarget) {
    OtherChar kOther("Tomas", kOtherHandle, 700.0f, 500.0f);
    OtherChar kMonster("Wolf", kMonsterHandle, 800.0f, 500.0f);
    ASSERT_NE(kOther.Get(), nullptr);
    ASSERT_NE(kMonster.Get(), nullptr);
    // The character is added to the manager as a player and then turned into a monster. It has to
    // be in the manager, because the command knows it only by its handle.
    game_pick_test::MakeMonster(*kMonster.Get(), kMonsterHandle);
    // The chain is the player's target, then the handle that target holds, then the character with
    // that handle, which becomes the player's new target.
    kOther.Get()->m_usTargetHandle = kMonsterHandle;
    m_kPlayer.m_pTargetChar = kOther.Get();
    RunOnPeers({Payload(9, 1, HandleBytes(kMonsterHandle))}, {},
               [&](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.ProcessSlashCommand("assist")); });
    EXPECT_EQ(m_kPlayer.m_pTargetChar, kMonster.Get());
    // The two characters are removed when the test ends, so the player's pointer is cleared before
    // that.
    m_kPlayer.m_pTargetChar = nullptr;
}

TEST_F(GameSlashTest, AutorunSwitchesAutoRun) {
    RunOnPeers({}, {}, [&](GameFrameWork& rkGame) {
        m_kPlayer.SetHP(10);
        EXPECT_TRUE(rkGame.ProcessSlashCommand("AUTORUN"));
        // The same command switches on and off: the flag is 1 after the first call and 0 after the
        // second. The word after "autorun" is ignored.
        EXPECT_EQ(rkGame.GetMoveState().m_aucFlags[6], 1);
        EXPECT_TRUE(rkGame.ProcessSlashCommand("autorun now"));
        EXPECT_EQ(rkGame.GetMoveState().m_aucFlags[6], 0);
    });
}

// Money (item 1302) dropped beside the player on the sample ground model, in the world's
// ground-item layer, and the world's camera over the player.
class GameSlashLootTest : public GameSlashTest {
protected:
    // The engine is started once for the whole suite, before the first setup, and shut down after
    // the last teardown, since the setups create engine objects.
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }

    void SetUp() override {
        GameSlashTest::SetUp();
        std::string kError;
        ASSERT_TRUE(WriteSampleGroundItems(m_kFolder.Path(), kError)) << kError;
        // The directories are pointed at the folder that now holds the sample model, before the
        // world looks for its files.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The counted pointer keeps the earlier converter alive while another takes its place, so
        // the teardown can put it back.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        m_pkPreviousHooks = SetCharWorldHooks(&CharWorldAnswers::Instance());
        TableWriter kWriter(ItemViewInfoHolder::kVersion);
        TableRecord kRow;
        // The table has a single row, for the money item; it ties the item's id to the sample
        // model and icon sheet.
        const Bytes kView =
            SampleGroundItemViewRow(GameFrameWork::kMoneyItemId, 1, kSampleIconSheet, 1.0f);
        kRow.Bytes(kView.data(), kView.size());
        kWriter.AddRecord(kRow);
        const std::string kPath = m_kFolder.PathOf(ItemViewInfoHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath) && ItemViewInfoHolder::Load(kPath.c_str()));
        World& kWorld = World::GetInstance();
        // The layers must exist before the test adds an item, because the item is placed in the
        // world's ground-item layer.
        ASSERT_TRUE(kWorld.BuildLayers());
        // The world is a singleton and may already have a camera, so one is created only if it is
        // missing.
        if (kWorld.GetMainCamera() == nullptr) {
            ASSERT_TRUE(kWorld.CreateCamera(800.0f, 600.0f));
        }
        NiCamera* pkCamera = kWorld.GetMainCamera();
        pkCamera->SetTranslate(NiPoint3(600.0f, 500.0f, 0.0f));
        // Moving the camera changes only its local position; the update carries it into the world
        // transform.
        pkCamera->Update(0.0f);
    }

    void TearDown() override {
        // The items are taken away before the world that holds their layer is shut down.
        g_kGroundItems.Clear();
        // The inventory is global, and a pick-up still marked as pending would carry over into the
        // next test.
        g_kInventory.SetPickUpPending(0);
        World::GetInstance().Shutdown();
        SetCharWorldHooks(m_pkPreviousHooks);
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        // The directories go back to their default, because the temporary folder does not outlast
        // the fixture.
        InitClientDirectories();
        GameSlashTest::TearDown();
    }

    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    CharWorldHooks* m_pkPreviousHooks = nullptr;
};

TEST_F(GameSlashLootTest, LootingPicksUpTheNearestGroundItemNow) {
    constexpr std::uint16_t kItemHandle = 0x0102;
    // The item lies 50 units from the player. Its handle is what the request 12/9 has to carry;
    // the item's id is not sent.
    ASSERT_TRUE(g_kGroundItems.Add(GameFrameWork::kMoneyItemId, kItemHandle, false,
                                   NiPoint3(600.0f, 550.0f, 0.0f), false));
    RunOnPeers({Payload(12, 9, HandleBytes(kItemHandle))}, {},
               [&](GameFrameWork& rkGame) { EXPECT_TRUE(rkGame.ProcessSlashCommand("LOOTING")); });
}

} // namespace
