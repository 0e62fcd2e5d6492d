// The chat input's text operations and prefix tests, the input history and the whisper
// partners, the hint state's entries (the linked soul-stone pair) and queue, and the
// gathering kinds.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/game/ChatHistory.h"
#include "client/game/GameChatText.h"
#include "client/game/GameFrameWork.h"
#include "client/game/HintState.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Name16.h"
#include "testkit/TempFolder.h"

namespace {

using game_request_test::Bytes;
using game_request_test::GameRequestTest;
using game_request_test::RunOnPeers;
using net_test::Payload;

TEST(GameChatText, IsSlashLineAndIsAllBlanks) {
    const struct {
        const char* m_pcText;
        bool m_bSlash;
        bool m_bBlanks;
    } akCases[] = {
        {"/p hi", true, false}, {"/", true, false},      {"p/", false, false},
        {"", false, false},     {nullptr, false, false}, {"   ", false, true},
        {" ", false, true},     {" a ", false, false},   {"\xB0\xA1", false, false},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcText != nullptr ? kCase.m_pcText : "(null)");
        // 7 is no possible result, so finding it afterwards proves that the value is written only
        // on a match; the match stores 1, the length of the slash.
        std::uint32_t uiSkip = 7;
        EXPECT_EQ(IsSlashLine(kCase.m_pcText, uiSkip), kCase.m_bSlash);
        EXPECT_EQ(uiSkip, kCase.m_bSlash ? 1u : 7u);
        // An empty text and null do not count as all blanks, so a caller that wants to reject them
        // has to test for them separately.
        EXPECT_EQ(IsAllBlanks(kCase.m_pcText), kCase.m_bBlanks);
    }
}

// Copies up to the first blank, taking a lead byte and the byte after it as one character. With
// size 4 there is room for three bytes: of two syllables the first takes two, and the second stays
// out because one byte is left. The second byte travels even when it looks like a letter, as in
// "\xB0\x41".
TEST(GameChatText, CopyWordStopsAtTheBlankTheTargetSizeAndNeverSplitsACharacter) {
    const struct {
        const char* m_pcName;
        const char* m_pcSource;
        // Counts the terminator, so 17 leaves room for a 16-byte name and 1 leaves room for
        // nothing.
        std::size_t m_uiSize;
        std::string m_kWord;
    } akCases[] = {
        {"up to the blank", "Bob hi", 17, "Bob"},
        {"a whole text", "Bob", 17, "Bob"},
        {"blank first", " Bob", 17, ""},
        {"empty", "", 17, ""},
        {"null", nullptr, 17, ""},
        {"cut to size - 1", "abcdef", 4, "abc"},
        {"one byte room", "abc", 1, ""},
        {"syllables", "\xB0\xA1\xB0\xA1 x", 17, "\xB0\xA1\xB0\xA1"},
        {"a syllable that does not fit stays out", "\xB0\xA1\xB0\xA1", 4, "\xB0\xA1"},
        {"after one byte the syllable does not fit", "a\xB0\xA1", 3, "a"},
        {"a syllable that just fits", "\xB0\xA1x", 3, "\xB0\xA1"},
        {"a lead byte at the end stands alone", "x\xB0", 17, "x\xB0"},
        {"a trail byte that looks like a letter travels", "\xB0\x41z", 17, "\xB0\x41z"},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Larger than the largest size in the table, so that the byte just past the target can be
        // checked. The 'Z' filling shows which bytes were written.
        char acTarget[20];
        std::memset(acTarget, 'Z', sizeof(acTarget));
        std::uint32_t uiCount = 99;
        CopyWord(kCase.m_pcSource, acTarget, kCase.m_uiSize, uiCount);
        EXPECT_EQ(uiCount, kCase.m_kWord.size());
        EXPECT_EQ(std::string(acTarget, uiCount), kCase.m_kWord);
        // Checks the terminator and the rest of the target: the zeroing covers the whole size
        // given, not just the byte after the word.
        for (std::size_t i = uiCount; i < kCase.m_uiSize; i++) {
            EXPECT_EQ(acTarget[i], '\0') << "the target is zeroed first, byte " << i;
        }
        EXPECT_EQ(acTarget[kCase.m_uiSize], 'Z') << "nothing past the target";
    }
    // Without a target nothing is copied, and the count must say 0 instead of keeping its old
    // value.
    std::uint32_t uiCount = 5;
    CopyWord("Bob", nullptr, 4, uiCount);
    EXPECT_EQ(uiCount, 0u);
}

// The span is the first word's length plus one for the blank after it: "Bob hi" gives 4. It is the
// same 4 for "Bob" with no blank at all, so it can point past the terminator. Leading blanks are
// skipped and not counted, so for "  Bob hi" the span is no offset into the text.
TEST(GameChatText, FirstWordSpanAndTwoWords) {
    const struct {
        const char* m_pcText;
        bool m_bSpan;
        // "   " gives 1, an empty word plus its blank, and still counts as a span; only an empty
        // text and null have none.
        std::uint32_t m_uiSpan;
        // Needs a second word and not just a blank: "Bob   " has one word.
        bool m_bTwoWords;
    } akCases[] = {
        {"Bob hi", true, 4, true}, {"Bob  hi", true, 4, true}, {"  Bob hi", true, 4, true},
        {"Bob", true, 4, false},   {"Bob   ", true, 4, false}, {"\xB0\xA1 hi", true, 3, true},
        {"   ", true, 1, false},   {"", false, 0, false},      {nullptr, false, 0, false},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcText != nullptr ? kCase.m_pcText : "(null)");
        std::uint32_t uiSpan = 0;
        EXPECT_EQ(GetFirstWordSpan(uiSpan, kCase.m_pcText), kCase.m_bSpan);
        EXPECT_EQ(uiSpan, kCase.m_uiSpan);
        EXPECT_EQ(HasTwoWords(kCase.m_pcText), kCase.m_bTwoWords);
    }
}

// The texts come without their slash, as IsSlashLine has the caller skip it. The channel prefixes
// are a letter in either case and a blank, length 2. The reply prefix also takes a two-byte Hangul
// letter, which makes 3 with the blank.
TEST(GameChatText, ThePrefixTestsCompareCaseSensitivelyAndStoreTheirLength) {
    using PrefixTest = bool (*)(const char*, std::uint32_t&);
    const struct {
        const char* m_pcName;
        // The prefix tests share one signature, so a single table can drive them.
        PrefixTest m_pfnTest;
        const char* m_pcText;
        bool m_bMatch;
        // Stays 0 without a match. The notice test differs from the others: it wants the letter
        // alone, refuses "n " with a blank, and still stores 2.
        std::uint32_t m_uiLength;
    } akCases[] = {
        {"whisper", MatchWhisperPrefix, "w Bob", true, 2},
        {"whisper", MatchWhisperPrefix, "W Bob", true, 2},
        {"whisper", MatchWhisperPrefix, "wBob", false, 0},
        {"whisper", MatchWhisperPrefix, "w", false, 0},
        {"whisper", MatchWhisperPrefix, nullptr, false, 0},
        {"whisper", MatchWhisperPrefix, "p Bob", false, 0},
        {"party", MatchPartyPrefix, "p hi", true, 2},
        {"party", MatchPartyPrefix, "P hi", true, 2},
        {"party", MatchPartyPrefix, "party", false, 0},
        {"guild", MatchGuildPrefix, "g hi", true, 2},
        {"guild", MatchGuildPrefix, "G hi", true, 2},
        {"guild", MatchGuildPrefix, nullptr, false, 0},
        {"academy", MatchAcademyPrefix, "a hi", true, 2},
        {"academy", MatchAcademyPrefix, "A hi", true, 2},
        {"academy", MatchAcademyPrefix, "ah", false, 0},
        {"shout", MatchShoutPrefix, "s hi", true, 2},
        {"shout", MatchShoutPrefix, "S hi", true, 2},
        {"shout", MatchShoutPrefix, "s", false, 0},
        {"reply", MatchReplyPrefix, "r hi", true, 2},
        {"reply", MatchReplyPrefix, "R hi", true, 2},
        {"reply Hangul twin", MatchReplyPrefix, "\xA4\xA1 hi", true, 3},
        {"reply Hangul twin without blank", MatchReplyPrefix, "\xA4\xA1hi", false, 0},
        {"the whisper key's twin is no reply", MatchReplyPrefix, "\xA4\xB8 hi", false, 0},
        {"reply", MatchReplyPrefix, nullptr, false, 0},
        {"notice", MatchNoticePrefix, "n", true, 2},
        {"notice", MatchNoticePrefix, "N", true, 2},
        {"notice with more", MatchNoticePrefix, "n ", false, 0},
        {"notice word", MatchNoticePrefix, "no", false, 0},
        {"notice", MatchNoticePrefix, "", false, 0},
        {"notice", MatchNoticePrefix, nullptr, false, 0},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_pcName) + " " +
                     (kCase.m_pcText != nullptr ? kCase.m_pcText : "(null)"));
        std::uint32_t uiLength = 0;
        EXPECT_EQ(kCase.m_pfnTest(kCase.m_pcText, uiLength), kCase.m_bMatch);
        EXPECT_EQ(uiLength, kCase.m_uiLength);
    }
}

// Kinds 9 and 21 give 0, kind 10 gives 2 and the other kinds tried give 1. The neighbours 8, 11,
// 20 and 22 are there so that a comparison of ranges in place of single values would fail.
TEST(GameChatText, TheGatheringKinds) {
    const struct {
        std::uint32_t m_uiKind, m_uiGathering;
    } akCases[] = {{9, 0}, {21, 0}, {10, 2}, {0, 1}, {8, 1}, {11, 1}, {20, 1}, {22, 1}};
    for (const auto& kCase : akCases) {
        EXPECT_EQ(GetGatheringKind(kCase.m_uiKind), kCase.m_uiGathering) << kCase.m_uiKind;
    }
}

class GameChatKeywordTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kTradeText = 0x11223344;
    // A row that exists but holds no text. Since any word begins with an empty text, this row
    // would match everything if it were not refused.
    static constexpr std::uint32_t kEmptyText = 0x11223345;

    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(game_request_test::LoadTextRows<TextDataHolder>(
            m_kFolder, {{kTradeText, "trade"}, {kEmptyText, ""}}));
    }
    // The table holders are shared by the program, so the rows must not reach the next test.
    void TearDown() override { ReleaseAllDataTableHolders(); }

    TempFolder m_kFolder;
};

// Compares as many bytes as the text has, ignoring case, and does not ask for a word end: "Trader"
// matches "trade". A caller that needs the whole word has to look at the byte after the length.
TEST_F(GameChatKeywordTest, TheWordBeginsWithTheTextInAnyCase) {
    const struct {
        std::uint32_t m_uiId;
        const char* m_pcWord;
        bool m_bMatch;
        // The length of the loaded text, stored even when the word does not match: "trad" fails
        // and still gives 5. An empty row and the id 0x99, which has no row, give 0.
        std::uint32_t m_uiLength;
    } akCases[] = {
        {kTradeText, "trade", true, 5},     {kTradeText, "TRADE 5", true, 5},
        {kTradeText, "Trader", true, 5},    {kTradeText, "trad", false, 5},
        {kTradeText, "trace", false, 5},    {kTradeText, nullptr, false, 5},
        {kEmptyText, "anything", false, 0}, {0x99, "trade", false, 0},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWord != nullptr ? kCase.m_pcWord : "(null)");
        // Preset to a value that no case expects, so a path that forgot to store the length would
        // fail.
        std::uint32_t uiLength = 77;
        EXPECT_EQ(MatchTextKeyword(kCase.m_uiId, kCase.m_pcWord, uiLength), kCase.m_bMatch);
        EXPECT_EQ(uiLength, kCase.m_uiLength);
    }
}

TEST(GameChatHistory, StepBackAndStepForwardStopAtTheEdges) {
    ChatHistory kHistory;
    EXPECT_EQ(kHistory.StepBack(), nullptr) << "empty";
    EXPECT_EQ(kHistory.GetCursor(), 0);
    EXPECT_EQ(kHistory.StepForward(), nullptr) << "empty";
    // A step forward is held to the last index, the count minus one, which is -1 for an empty
    // history. Adding an entry sets the cursor anew, so this value does no lasting harm.
    EXPECT_EQ(kHistory.GetCursor(), -1);
    kHistory.Add("first");
    kHistory.Add("second");
    kHistory.Add("second");
    ASSERT_EQ(kHistory.GetEntries(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(kHistory.GetCursor(), 2) << "at the end after a repeat too";
    // The walk starts from cursor 2, past both entries. Going back gives 1, then 0, and stays at
    // 0; going forward gives 1 and stays there. At either edge the entry is returned again and not
    // null, so the input keeps its text.
    const struct {
        bool m_bBack;
        const char* m_pcEntry;
        std::int32_t m_iCursor;
    } akSteps[] = {
        {true, "second", 1},  {true, "first", 0},   {true, "first", 0},
        {false, "second", 1}, {false, "second", 1}, {true, "first", 0},
    };
    for (const auto& kStep : akSteps) {
        const char* pcEntry = kStep.m_bBack ? kHistory.StepBack() : kHistory.StepForward();
        ASSERT_NE(pcEntry, nullptr);
        EXPECT_STREQ(pcEntry, kStep.m_pcEntry);
        EXPECT_EQ(kHistory.GetCursor(), kStep.m_iCursor);
    }
    // Added while the cursor is at 0 to show that an addition moves it to the end from wherever it
    // was. "first" is already held, but the newest entry is "second".
    kHistory.Add("first");
    EXPECT_EQ(kHistory.GetEntries().size(), 3u) << "only a repeat of the last entry is kept out";
    EXPECT_EQ(kHistory.GetCursor(), 3);
    EXPECT_STREQ(kHistory.StepForward(), "first") << "from past the end to the last entry";
}

TEST(GameChatWhisperRecall, AtMost99PartnersTheNewestLastAndARepeatMovesToTheEnd) {
    WhisperRecall kRecall;
    // On an empty list both directions return null and leave the cursor at 0, unlike the history,
    // whose step forward sets it to -1.
    EXPECT_EQ(kRecall.Previous(), nullptr);
    EXPECT_EQ(kRecall.Next(), nullptr);
    EXPECT_EQ(kRecall.GetCursor(), 0);
    EXPECT_EQ(kRecall.GetState(), WhisperRecall::kIdle);
    // One name more than the 99 places, so "Name0" is dropped and index i then holds the name
    // numbered i + 1.
    for (int i = 0; i < 100; i++) {
        kRecall.AddPartner(Name16(("Name" + std::to_string(i)).c_str()));
    }
    ASSERT_EQ(kRecall.GetPartners().size(), 99u);
    EXPECT_EQ(kRecall.GetPartners().front(), "Name1") << "the least recently used went";
    EXPECT_EQ(kRecall.GetPartners().back(), "Name99");
    // "Name5" is at index 4; it is taken out and put at the end, so "Name6" moves into its place.
    // The count stays at 99 and nobody else is dropped.
    kRecall.AddPartner(Name16("Name5"));
    ASSERT_EQ(kRecall.GetPartners().size(), 99u);
    EXPECT_EQ(kRecall.GetPartners().back(), "Name5");
    EXPECT_EQ(kRecall.GetPartners()[4], "Name6");
    // A new name again costs the oldest, "Name1". This one fills all 16 bytes of a name and must
    // come back whole.
    kRecall.AddPartner(Name16("SixteenByteName!"));
    EXPECT_EQ(kRecall.GetPartners().back(), "SixteenByteName!");
    EXPECT_EQ(kRecall.GetPartners().front(), "Name2");
}

TEST(GameChatWhisperRecall, PreviousAndNextStayWithinThePartners) {
    WhisperRecall kRecall;
    for (const char* pcName : {"Ann", "Bob", "Cid"}) {
        kRecall.AddPartner(Name16(pcName));
    }
    // Puts the cursor on "Cid", the newest, so the walk does not depend on where the additions
    // left it.
    kRecall.SetCursor(2);
    const struct {
        bool m_bPrevious;
        const char* m_pcName;
    } akSteps[] = {{true, "Bob"},  {true, "Ann"},  {true, "Ann"},
                   {false, "Bob"}, {false, "Cid"}, {false, "Cid"}};
    for (const auto& kStep : akSteps) {
        const char* pcName = kStep.m_bPrevious ? kRecall.Previous() : kRecall.Next();
        ASSERT_NE(pcName, nullptr);
        EXPECT_STREQ(pcName, kStep.m_pcName);
    }
    // A cursor out of range is first brought back to the last partner, index 2, and no further
    // step is taken; otherwise "Bob" would come back.
    kRecall.SetCursor(50);
    EXPECT_STREQ(kRecall.Previous(), "Cid") << "a cursor past the list comes back to it";
}

// The 17/2 report of a hint entry: quest id, step, 1.
Bytes StepReport(std::uint16_t usQuest, std::uint8_t ucStep) {
    // The quest id goes out low byte first, so 0x1208 becomes 08 12; with the three zero bytes at
    // the end the body has seven bytes.
    return Payload(17, 2,
                   {static_cast<std::uint8_t>(usQuest), static_cast<std::uint8_t>(usQuest >> 8),
                    ucStep, 1, 0, 0, 0});
}

using GameChatHintTest = GameRequestTest;

// Delivering clears an entry and reports it, except that 5 and 6 look at each other. With both
// pending, delivering 5 clears it without a report because 6 still waits; delivering 6 then finds
// 5 cleared and reports 0x1206 with step 16. In the other order the one report is that of 5.
TEST_F(GameChatHintTest, APendingEntryReportsOnceAndTheSoulStoneEntriesWaitForEachOther) {
    const struct {
        const char* m_pcName;
        std::vector<std::uint32_t> m_kPending;
        // The order matters for the linked pair. An entry named twice, like 8, must report only
        // the first time, as it is no longer pending the second.
        std::vector<std::uint32_t> m_kDelivered;
        std::vector<Bytes> m_kZone;
    } akCases[] = {
        {"a pending entry reports once", {8}, {8, 8}, {StepReport(0x1208, 18)}},
        {"an entry not pending does nothing", {}, {3, 8, 10, 99}, {}},
        {"one stone entry alone reports", {5}, {5}, {StepReport(0x1205, 15)}},
        {"the first stone waits for the second", {5, 6}, {5, 6}, {StepReport(0x1206, 16)}},
        {"the second stone waits for the first", {5, 6}, {6, 5}, {StepReport(0x1205, 15)}},
        {"the other entries are not linked",
         {4, 7},
         {4, 7},
         {StepReport(0x1204, 14), StepReport(0x1207, 17)}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        RunOnPeers(kCase.m_kZone, {}, [&](GameFrameWork& rkGame) {
            HintState kState;
            kState.SetFrameWork(&rkGame);
            for (const std::uint32_t uiEntry : kCase.m_kPending) {
                // Each entry gets values of its own, quest 0x1200 and step 10 plus its number, so
                // the report shows which entry sent it: 7 gives 0x1207 and 17.
                kState.SetPending(uiEntry, static_cast<std::uint16_t>(0x1200 + uiEntry),
                                  static_cast<std::uint8_t>(10 + uiEntry));
            }
            for (const std::uint32_t uiEntry : kCase.m_kDelivered) {
                kState.Deliver(uiEntry);
            }
            for (std::uint32_t i = 0; i < HintState::kEntryCount; i++) {
                // An entry that was held back without a report must also be cleared; otherwise its
                // partner would wait for good.
                EXPECT_EQ(kState.GetEntry(i).m_bPending, 0u) << i;
            }
        });
    }
}

TEST_F(GameChatHintTest, OpeningTheInventoryDeliversEntryEight) {
    RunOnPeers({StepReport(0x0301, 4)}, {}, [](GameFrameWork& rkGame) {
        // The inventory reports through the shared state, not through one of the test's own, so
        // that is the state to prepare.
        HintState& rkState = GetHintFlags();
        rkState.SetFrameWork(&rkGame);
        rkState.SetPending(GameFrameWork::kInventoryHintEntry, 0x0301, 4);
        rkGame.OpenInventoryWin();
        // Opening again must not report again: one request is expected for the two calls.
        rkGame.OpenInventoryWin();
        EXPECT_EQ(rkState.GetEntry(GameFrameWork::kInventoryHintEntry).m_bPending, 0u);
    });
    // The shared state outlives the framework, so a pointer kept here would be used by the next
    // delivery after the object is gone.
    EXPECT_EQ(GetHintFlags().GetFrameWork(), nullptr) << "the framework going away is forgotten";
}

TEST(GameChatHintState, ANewStateIsClearAndClearsTheSharedBlockAndAnEntryWithoutFrameWork) {
    // Marks the first and last byte of the shared block before the state is made. Constructing a
    // state clears the whole block, so making a second one also wipes what the program has stored
    // there.
    g_aucHintBlock[0] = 1;
    g_aucHintBlock[kHintBlockSize - 1] = 2;
    HintState kState;
    EXPECT_EQ(kState.GetFrameWork(), nullptr);
    for (std::uint32_t i = 0; i < HintState::kEntryCount; i++) {
        EXPECT_EQ(kState.GetEntry(i).m_usQuestId, 0u);
        EXPECT_EQ(kState.GetEntry(i).m_bPending, 0u);
    }
    for (const std::uint8_t ucByte : g_aucHintBlock) {
        EXPECT_EQ(ucByte, 0u);
    }
    kState.SetPending(2, 7, 1);
    // One past the last entry: the call must be ignored and not write behind the entries.
    kState.SetPending(HintState::kEntryCount, 7, 1);
    EXPECT_EQ(kState.GetEntry(2).m_bPending, 1u);
    kState.Deliver(2);
    EXPECT_EQ(kState.GetEntry(2).m_bPending, 0u) << "delivered without a framework to report to";
}

// A queued hint that is done at its uiFrames-th update, writing each update's time down.
class CountingHint : public HintQueue::Hint {
public:
    // Keeps the log by reference and the name as a pointer, so both must outlive the hint; the
    // names here are literals.
    CountingHint(std::uint32_t uiFrames, std::vector<std::string>& rkLog, const char* pcName)
        : m_uiFrames(uiFrames), m_rkLog(rkLog), m_pcName(pcName) {}
    bool Update(float fTime) override {
        m_rkLog.push_back(std::string(m_pcName) + " " + std::to_string(static_cast<int>(fTime)));
        // Counts down before comparing, so a hint made with 1 is done at its first update. It must
        // not be made with 0, which would wrap to the largest value and hardly ever finish.
        return --m_uiFrames == 0;
    }

private:
    std::uint32_t m_uiFrames;
    std::vector<std::string>& m_rkLog;
    const char* m_pcName;
};

// Hints finish at different frames: "b" at the first, "a" at the second and "c" at the third. "b"
// leaves from the middle while the queue is being walked, and "c" must still get its update in
// that frame, neither skipped nor called twice.
TEST(GameChatHintQueue, EachHintIsUpdatedInOrderUntilItIsDone) {
    HintState kState;
    HintQueue kQueue(kState);
    EXPECT_EQ(&kQueue.GetHintState(), &kState);
    std::vector<std::string> kLog;
    kQueue.Add(std::make_unique<CountingHint>(2, kLog, "a"));
    kQueue.Add(std::make_unique<CountingHint>(1, kLog, "b"));
    kQueue.Add(std::make_unique<CountingHint>(3, kLog, "c"));
    // A null hint is not queued; the count stays at 3, and no update has to deal with it.
    kQueue.Add(nullptr);
    EXPECT_EQ(kQueue.GetCount(), 3u);
    const struct {
        float m_fTime;
        std::size_t m_uiLeft;
        std::vector<std::string> m_kLog;
    } akFrames[] = {
        {1.0f, 2, {"a 1", "b 1", "c 1"}},
        {2.0f, 1, {"a 2", "c 2"}},
        {3.0f, 0, {"c 3"}},
        {4.0f, 0, {}},
    };
    for (const auto& kFrame : akFrames) {
        // Emptied so that each frame is compared with its own updates alone.
        kLog.clear();
        kQueue.Update(kFrame.m_fTime);
        EXPECT_EQ(kLog, kFrame.m_kLog) << kFrame.m_fTime;
        EXPECT_EQ(kQueue.GetCount(), kFrame.m_uiLeft) << kFrame.m_fTime;
    }
    // Posts are counted, but only the newest event is kept: the second replaces the first. They
    // need no hint in the queue, which is empty by now.
    kQueue.Post(15, 0, 0);
    kQueue.Post(3, -1, 2);
    EXPECT_EQ(kQueue.GetPostCount(), 2u);
    EXPECT_EQ(kQueue.GetLastEvent().m_uiEvent, 3u);
    EXPECT_EQ(kQueue.GetLastEvent().m_iValue1, -1);
    EXPECT_EQ(kQueue.GetLastEvent().m_iValue2, 2);
    // Clear drops a hint that still has five updates to go and sets the number of posts back to 0.
    kQueue.Add(std::make_unique<CountingHint>(5, kLog, "d"));
    kQueue.Clear();
    EXPECT_EQ(kQueue.GetCount(), 0u);
    EXPECT_EQ(kQueue.GetPostCount(), 0u);
    // The shared queue works on the shared flags, the same state that opening the inventory uses.
    EXPECT_EQ(&GetHintQueue().GetHintState(), &GetHintFlags());
}

} // namespace
