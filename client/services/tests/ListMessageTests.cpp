/*
 * Feeds binary list messages to the readers that take them apart, and checks that a message is
 * applied as a whole or not at all. Small byte functions build the records, the message functions
 * join them behind their counts and codes, and ReaderCases pairs a message with a run that
 * prepares a fresh target, notes its state as text, calls the reader and notes the state again.
 * Three tests run that table over whole, shortened and lengthened messages, and the next four
 * check single readers in detail. The last test writes messages out as fuzz seeds when an
 * environment variable names a folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "client/services/FixedList.h"
#include "client/services/FriendList.h"
#include "client/services/HolyPromiseList.h"
#include "client/services/KingdomQuestList.h"
#include "client/services/ListMessages.h"
#include "client/services/NameList18.h"
#include "client/services/StatPointRequester.h"
#include "client/services/ZoneSend.h"
#include "client/services/tests/ScriptedStatPlayer.h"
#include "testkit/ByteBuilder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the bytes, so the result outlives the builder, which may be a local or a temporary.
Bytes Of(const ByteBuilder& kBuilder) {
    return Bytes(kBuilder.Data(), kBuilder.Data() + kBuilder.Size());
}

// A name field is 16 bytes, padded with zeros. pcName must not be longer than that, as the copy
// checks no bound; "Spammer" fills 7 bytes and leaves 9 zeros.
Bytes Name(const char* pcName) {
    Bytes aucName(16, 0);
    std::memcpy(aucName.data(), pcName, std::strlen(pcName));
    return aucName;
}

// A friend record is 68 bytes: 4 + 16 + 4 x 1 + 12 + 31 + 1. The level is the second of the four
// single bytes, right behind the class id 6.
Bytes FriendBytes(const char* pcName, std::uint8_t ucLevel) {
    ByteBuilder kRecord;
    const Bytes aucName = Name(pcName);
    kRecord.U32(0x1).Bytes(aucName.data(), 16).U8(6).U8(ucLevel).U8(1).U8(0);
    // The explicit length 12 keeps the zeros behind Map01; a view made from the bare literal would
    // end at the first of them. The 31 characters of text hold no zero and are followed by one.
    kRecord.Text(std::string_view("Map01\0\0\0\0\0\0\0", 12)).Text(std::string(31, 't')).U8(0);
    return Of(kRecord);
}

// 22 bytes: the name, a 32-bit value, the level at offset 20 and one more byte.
Bytes PromiseBytes(const char* pcName, std::uint8_t ucLevel) {
    ByteBuilder kEntry;
    const Bytes aucName = Name(pcName);
    kEntry.Bytes(aucName.data(), 16).U32(0x2).U8(ucLevel).U8(7);
    return Of(kEntry);
}

// Only the head is written, into a record already zeroed to its full size, so the bytes behind
// "Quest" are zeros and end the text.
Bytes QuestBytes(std::uint32_t uiId, std::uint8_t ucState) {
    Bytes aucRecord(KingdomQuestEntry::kRecordSize, 0);
    ByteBuilder kHead;
    kHead.U32(uiId).U8(ucState).U16(7).U16(0).Text("Quest");
    std::memcpy(aucRecord.data(), kHead.Data(), kHead.Size());
    return aucRecord;
}

// 18 bytes: the name and two extra bytes, the second of which, 4, is looked up again as
// m_aucExtra[1].
Bytes BlockedBytes(const char* pcName) {
    ByteBuilder kEntry;
    const Bytes aucName = Name(pcName);
    kEntry.Bytes(aucName.data(), 16).U8(3).U8(4);
    return Of(kEntry);
}

// Returns the builder, so calls nest and chain. Nested calls read from the inside out: the
// innermost bytes come first in the message.
ByteBuilder& Put(ByteBuilder& kBuilder, const Bytes& aucBytes) {
    return kBuilder.Bytes(aucBytes.data(), aucBytes.size());
}

// The whole messages, one per reader.
Bytes HolyPromiseMessage() {
    // The upper entry comes first, then a byte and the 16-bit count, then the lower entries: 22 +
    // 1 + 2 + 2 x 22 = 69 bytes.
    ByteBuilder kMessage;
    Put(kMessage, PromiseBytes("Master", 60)).U8(1).U16(2);
    Put(Put(kMessage, PromiseBytes("Pupil1", 10)), PromiseBytes("Pupil2", 11));
    return Of(kMessage);
}

Bytes KingdomQuestMessage() {
    ByteBuilder kMessage;
    Put(Put(kMessage.U16(2), QuestBytes(10, 3)), QuestBytes(20, 4));
    return Of(kMessage);
}

Bytes KingdomStateMessage() {
    ByteBuilder kMessage;
    // Seven bytes an entry: id, state and a 16-bit number. The ids are those that the case puts
    // into its target beforehand.
    kMessage.U16(2).U32(10).U8(5).U16(50).U32(20).U8(6).U16(60);
    return Of(kMessage);
}

Bytes FriendListMessage() {
    ByteBuilder kMessage;
    // The count is a single byte here, where the other list messages use 16 bits.
    Put(Put(kMessage.U8(2), FriendBytes("Aria", 30)), FriendBytes("Bran", 31));
    return Of(kMessage);
}

Bytes BlockListMessage() {
    ByteBuilder kMessage;
    Put(Put(kMessage.U16(2), BlockedBytes("Spammer")), BlockedBytes("Troll"));
    return Of(kMessage);
}

Bytes BlockAnswerMessage() {
    ByteBuilder kMessage;
    // The entry follows because the code reports success; a refusal can be the two code bytes
    // alone.
    Put(kMessage.U16(kBlockAnswerAdded), BlockedBytes("Pest"));
    return Of(kMessage);
}

Bytes ChargedItemMessage() {
    ByteBuilder kMessage;
    // Code, flag byte and 16-bit count, then 16 bytes an entry, which begin with the key and the
    // item id. Bit 0 of the flag asks for the old entries to go first.
    kMessage.U16(kChargedItemListSuccess).U8(1).U16(2);
    kMessage.U32(100).U32(5000).U32(1).U32(2).U32(101).U32(5001).U32(3).U32(4);
    return Of(kMessage);
}

// The state texts the cases compare.
std::string State(const HolyPromiseList& kList) {
    // The state texts hold only the fields put together here, so a change to another field would
    // not show in the comparisons.
    std::string kText = kList.GetUpper().m_kName.GetText() + "|";
    for (int i = 0; i < kList.GetCount(); i++) {
        kText += kList.GetLowerAt(i)->m_kName.GetText() + ":" +
                 std::to_string(kList.GetLowerAt(i)->m_ucLevel) + ",";
    }
    return kText;
}

std::string State(const KingdomQuestList& kList) {
    std::string kText;
    for (int i = 0; i < kList.GetCount(); i++) {
        const KingdomQuestEntry* pkEntry = kList.GetAt(i);
        kText += std::to_string(pkEntry->GetQuestId()) + ":" + std::to_string(pkEntry->GetState()) +
                 ":" + std::to_string(pkEntry->GetNumber()) + ",";
    }
    return kText;
}

std::string State(const FriendList& kList) {
    std::string kText;
    for (int i = 0; i < kList.GetCount(); i++) {
        kText += kList.GetAt(i)->m_kName.GetText() + ":" +
                 std::to_string(kList.GetAt(i)->m_ucLevel) + ",";
    }
    return kText;
}

std::string State(const NameList18& kList) {
    std::string kText;
    for (int i = 0; i < kList.GetCount(); i++) {
        kText += kList.GetAt(i)->m_kName.GetText() + ",";
    }
    return kText;
}

std::string State(const FixedList& kList) {
    std::string kText;
    for (int i = 0; i < kList.GetCount(); i++) {
        kText += std::to_string(kList.GetAt(i)->m_uiKey) + ",";
    }
    return kText;
}

// One reader: its seed folder, its whole message, and a run on a filled target that answers
// whether the reader succeeded, with the target's state before and after.
struct ReaderCase {
    const char* pcName;
    Bytes aucMessage;
    // Takes the data, its length and the two texts it fills. A run builds its target anew, so one
    // case can be run many times without carrying anything over.
    std::function<bool(const std::uint8_t*, std::size_t, std::string&, std::string&)> fnRun;
};

// A run of the stat point answer uiCommand on a requester with an increase pending.
bool RunStatAnswer(std::uint16_t usCommand, const std::uint8_t* pucBody, std::size_t uiLength,
                   std::string& kBefore, std::string& kAfter) {
    ScriptedStatPlayer kPlayer;
    kPlayer.m_iFree = 5;
    kPlayer.m_aucStats[1] = 2;
    kPlayer.m_ucTotal = 2;
    // Declared before the listener that holds its address, so it is destroyed after it.
    std::string kEvents;
    RecordingStatListener kListener("window");
    kListener.m_pkLog = &kEvents;
    // The request below would otherwise go out through the current send hook. The old hook is put
    // back right after the request, so later tests find it unchanged.
    const ZoneSendHook kSend =
        SetZoneSendHook([](std::uint16_t, std::uint16_t, const void*, std::uint32_t) {});
    StatPointRequester kRequester;
    kRequester.SetFurtherListener(&kListener);
    kRequester.RequestIncrease(1);
    SetZoneSendHook(kSend);
    // Captures by reference, so the second call sees the player, the requester and the log as the
    // answer left them.
    const auto fnState = [&] {
        return kPlayer.Counts() + "|" + std::to_string(kRequester.GetPendingState()) + "|" +
               kEvents;
    };
    // Taken after the request, so the pending increase is already in this text and only the effect
    // of the answer can make the two differ.
    kBefore = fnState();
    const bool bTaken = kRequester.OnNetMessage(StatPointRequester::kDepartment, usCommand,
                                                static_cast<std::uint32_t>(uiLength), pucBody);
    kAfter = fnState();
    return bTaken;
}

std::vector<ReaderCase> ReaderCases() {
    std::vector<ReaderCase> akCases;
    akCases.push_back({"holy_promise_list", HolyPromiseMessage(),
                       [](const std::uint8_t* pucData, std::size_t uiLength, std::string& kBefore,
                          std::string& kAfter) {
                           HolyPromiseList kList;
                           // An old entry gives the target something to lose: a reader that
                           // emptied the list before it had checked the length would be caught by
                           // the shortened messages.
                           HolyPromiseEntry kOld;
                           kOld.m_kName.Set("Old");
                           kList.AddOrUpdateLower(kOld);
                           kBefore = State(kList);
                           const int iResult = kList.Load(pucData, uiLength);
                           kAfter = State(kList);
                           return iResult == 1;
                       }});
    akCases.push_back({"kingdom_quest_list", KingdomQuestMessage(),
                       [](const std::uint8_t* pucData, std::size_t uiLength, std::string& kBefore,
                          std::string& kAfter) {
                           auto pkList = std::make_unique<KingdomQuestList>();
                           // Id 10 is known with state 0 and comes with state 3, while id 20 is
                           // new, so one message meets both cases.
                           pkList->AddOrUpdate(QuestBytes(10, 0).data());
                           kBefore = State(*pkList);
                           const bool bResult = pkList->AddAll(pucData, uiLength);
                           kAfter = State(*pkList);
                           return bResult;
                       }});
    akCases.push_back({"kingdom_quest_states", KingdomStateMessage(),
                       [](const std::uint8_t* pucData, std::size_t uiLength, std::string& kBefore,
                          std::string& kAfter) {
                           auto pkList = std::make_unique<KingdomQuestList>();
                           // State entries hold no full quest record, so both ids are put in
                           // beforehand for the message to find.
                           pkList->AddOrUpdate(QuestBytes(10, 0).data());
                           pkList->AddOrUpdate(QuestBytes(20, 0).data());
                           kBefore = State(*pkList);
                           const int iResult = pkList->UpdateStates(pucData, uiLength);
                           kAfter = State(*pkList);
                           return iResult == 1;
                       }});
    for (const std::uint16_t usCommand : {std::uint16_t{95}, std::uint16_t{101}}) {
        // usCommand is captured by value because the run is called after this loop variable is
        // gone. 95 and 101 come with a one-byte body, 97 and 103 below with two bytes.
        akCases.push_back({"stat_point_answer", Bytes{1},
                           [usCommand](const std::uint8_t* pucData, std::size_t uiLength,
                                       std::string& kBefore, std::string& kAfter) {
                               return RunStatAnswer(usCommand, pucData, uiLength, kBefore, kAfter);
                           }});
    }
    for (const std::uint16_t usCommand : {std::uint16_t{97}, std::uint16_t{103}}) {
        akCases.push_back({"stat_point_answer", Bytes{0x10, 0x27},
                           [usCommand](const std::uint8_t* pucData, std::size_t uiLength,
                                       std::string& kBefore, std::string& kAfter) {
                               return RunStatAnswer(usCommand, pucData, uiLength, kBefore, kAfter);
                           }});
    }
    akCases.push_back({"friend_list_message", FriendListMessage(),
                       [](const std::uint8_t* pucData, std::size_t uiLength, std::string& kBefore,
                          std::string& kAfter) {
                           FriendList kList;
                           FriendRecord kOld;
                           // Aria is known and Bran is new, so the message has one record of
                           // either kind.
                           kOld.m_kName.Set("Aria");
                           kList.AddOrUpdate(kOld);
                           kBefore = State(kList);
                           const bool bResult = LoadFriendListMessage(kList, pucData, uiLength);
                           kAfter = State(kList);
                           return bResult;
                       }});
    akCases.push_back({"block_list_message", BlockListMessage(),
                       [](const std::uint8_t* pucData, std::size_t uiLength, std::string& kBefore,
                          std::string& kAfter) {
                           NameList18 kList;
                           NameList18Entry kOld;
                           kOld.m_kName.Set("Old");
                           kList.AddOrUpdate(kOld);
                           kBefore = State(kList);
                           const bool bResult = LoadBlockListMessage(kList, pucData, uiLength);
                           kAfter = State(kList);
                           return bResult;
                       }});
    akCases.push_back({"block_answer", BlockAnswerMessage(),
                       [](const std::uint8_t* pucData, std::size_t uiLength, std::string& kBefore,
                          std::string& kAfter) {
                           NameList18 kList;
                           kBefore = State(kList);
                           std::uint16_t usResult = 0;
                           const bool bResult =
                               ApplyBlockAnswer(kList, pucData, uiLength, usResult);
                           // The result code is part of the state and starts at 0. A message cut
                           // inside the entry must leave both alone: even when the two code bytes
                           // are there, usResult has to stay 0.
                           kAfter = State(kList) + std::to_string(usResult);
                           kBefore += "0";
                           return bResult;
                       }});
    akCases.push_back({"charged_item_message", ChargedItemMessage(),
                       [](const std::uint8_t* pucData, std::size_t uiLength, std::string& kBefore,
                          std::string& kAfter) {
                           FixedList kList;
                           FixedListEntry kOld;
                           kOld.m_uiKey = 7;
                           kList.Add(kOld);
                           kBefore = State(kList);
                           std::uint16_t usResult = 0;
                           const ChargedItemListResult eResult =
                               LoadChargedItemMessage(kList, pucData, uiLength, usResult);
                           kAfter = State(kList);
                           // Refused and TurnBack count as failures here. The message has flag bit
                           // 0 set, which clears the list, so a cut one must fail before that and
                           // leave key 7 in place.
                           return eResult == ChargedItemListResult::Loaded;
                       }});
    return akCases;
}

TEST(ListMessageTest, EveryReaderTakesItsWholeMessage) {
    for (const ReaderCase& kCase : ReaderCases()) {
        std::string kBefore;
        std::string kAfter;
        EXPECT_TRUE(kCase.fnRun(kCase.aucMessage.data(), kCase.aucMessage.size(), kBefore, kAfter))
            << kCase.pcName;
        // Success alone would not show that the message was applied, so the state has to differ as
        // well.
        EXPECT_NE(kBefore, kAfter) << kCase.pcName;
    }
}

// Every message cut short, from one byte short down to nothing, in a buffer of its own length so
// that the sanitizers see any read past it: the reader fails and changes nothing.
TEST(ListMessageTest, EveryMessageCutShortChangesNothing) {
    for (const ReaderCase& kCase : ReaderCases()) {
        // The comparison comes before the decrement, so the unsigned length reaches 0 without
        // wrapping: the 16-byte state message is run with 15 down to 0 bytes.
        for (std::size_t uiLength = kCase.aucMessage.size(); uiLength-- > 0;) {
            const std::unique_ptr<std::uint8_t[]> pucCut(new std::uint8_t[uiLength + 1]);
            std::memcpy(pucCut.get(), kCase.aucMessage.data(), uiLength);
            std::string kBefore;
            std::string kAfter;
            // At length 0 the reader gets a null pointer, so it must look at the length before it
            // touches the data.
            EXPECT_FALSE(
                kCase.fnRun(uiLength == 0 ? nullptr : pucCut.get(), uiLength, kBefore, kAfter))
                << kCase.pcName << " at " << uiLength;
            EXPECT_EQ(kBefore, kAfter) << kCase.pcName << " at " << uiLength;
        }
    }
}

TEST(ListMessageTest, AMessageLongerThanItsRecordsIsRead) {
    for (const ReaderCase& kCase : ReaderCases()) {
        Bytes aucLonger = kCase.aucMessage;
        // The length is a lower bound: a spare byte behind the last record does not make a reader
        // fail.
        aucLonger.push_back(0xEE);
        std::string kBefore;
        std::string kAfter;
        EXPECT_TRUE(kCase.fnRun(aucLonger.data(), aucLonger.size(), kBefore, kAfter))
            << kCase.pcName;
    }
}

TEST(ListMessageTest, TheFriendListMessageUpdatesAndAppends) {
    FriendList kList;
    FriendRecord kOld;
    kOld.m_kName.Set("Bran");
    kList.AddOrUpdate(kOld);
    const Bytes aucMessage = FriendListMessage();
    ASSERT_TRUE(LoadFriendListMessage(kList, aucMessage.data(), aucMessage.size()));
    // Bran keeps the first place and takes level 31 from the message, while Aria goes to the end,
    // though the message names Aria first.
    EXPECT_EQ(State(kList), "Bran:31,Aria:30,");
    const FriendRecord* pkAria = kList.Find(Name16("Aria"));
    EXPECT_EQ(pkAria->m_ucClassId, 6);
    EXPECT_EQ(std::string(pkAria->m_acMapName), "Map01");
    // Compared by length, as the 31 characters have no zero among them to end the text.
    EXPECT_EQ(std::string(pkAria->m_acText, 31), std::string(31, 't'));
}

TEST(ListMessageTest, TheBlockListMessageReplacesTheList) {
    NameList18 kList;
    NameList18Entry kOld;
    kOld.m_kName.Set("Old");
    kList.AddOrUpdate(kOld);
    const Bytes aucMessage = BlockListMessage();
    ASSERT_TRUE(LoadBlockListMessage(kList, aucMessage.data(), aucMessage.size()));
    EXPECT_EQ(State(kList), "Spammer,Troll,");
    EXPECT_EQ(kList.GetAt(1)->m_aucExtra[1], 4);
    ByteBuilder kEmpty;
    // A count of 0 is a valid message and empties the list.
    kEmpty.U16(0);
    ASSERT_TRUE(LoadBlockListMessage(kList, kEmpty.Data(), kEmpty.Size()));
    EXPECT_EQ(kList.GetCount(), 0);
}

TEST(ListMessageTest, ABlockAnswerAddsOnlyOnSuccess) {
    NameList18 kList;
    std::uint16_t usResult = 0;
    ByteBuilder kRefused;
    kRefused.U16(0x1C05);
    // true means that the answer was read, not that a name was added; usResult tells the two
    // apart. Two bytes are enough for a refusal.
    EXPECT_TRUE(ApplyBlockAnswer(kList, kRefused.Data(), kRefused.Size(), usResult));
    EXPECT_EQ(usResult, 0x1C05);
    EXPECT_EQ(kList.GetCount(), 0);
    const Bytes aucAdded = BlockAnswerMessage();
    EXPECT_TRUE(ApplyBlockAnswer(kList, aucAdded.data(), aucAdded.size(), usResult));
    EXPECT_EQ(usResult, kBlockAnswerAdded);
    EXPECT_EQ(State(kList), "Pest,");
}

TEST(ListMessageTest, TheChargedItemMessageLoadsRefusesOrTurnsBack) {
    FixedList kList;
    FixedListEntry kOld;
    kOld.m_uiKey = 7;
    kList.Add(kOld);
    std::uint16_t usResult = 0;

    ByteBuilder kRefused;
    kRefused.U16(0x1042);
    EXPECT_EQ(LoadChargedItemMessage(kList, kRefused.Data(), kRefused.Size(), usResult),
              ChargedItemListResult::Refused);
    EXPECT_EQ(usResult, 0x1042);
    ByteBuilder kTurnBack;
    // Success with a count of 0 is TurnBack. Flag bit 0 is set, yet key 7 stays in the list, so
    // this answer clears nothing.
    kTurnBack.U16(kChargedItemListSuccess).U8(1).U16(0);
    EXPECT_EQ(LoadChargedItemMessage(kList, kTurnBack.Data(), kTurnBack.Size(), usResult),
              ChargedItemListResult::TurnBack);
    EXPECT_EQ(State(kList), "7,");

    // Without flag bit 0 the entries are added behind the old ones.
    Bytes aucKeep = ChargedItemMessage();
    // Byte 2 is the flag, right behind the 16-bit code.
    aucKeep[2] = 0;
    EXPECT_EQ(LoadChargedItemMessage(kList, aucKeep.data(), aucKeep.size(), usResult),
              ChargedItemListResult::Loaded);
    EXPECT_EQ(State(kList), "7,100,101,");
    EXPECT_EQ(kList.GetAt(2)->m_uiItemId, 5001u);
    const Bytes aucClear = ChargedItemMessage();
    EXPECT_EQ(LoadChargedItemMessage(kList, aucClear.data(), aucClear.size(), usResult),
              ChargedItemListResult::Loaded);
    // With bit 0 set, the three old entries are gone and only the two from the message remain.
    EXPECT_EQ(State(kList), "100,101,");
}

// The seeds of the list-message fuzz targets, written into $LIST_FUZZ_SEEDS/<reader> when it is
// set (fuzz/seeds holds what this wrote): each whole message, each cut one byte short, and a few
// at the edges. A stat point seed is the answer's command byte, then its body.
TEST(ListMessageSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("LIST_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "LIST_FUZZ_SEEDS is not set";
    }
    const std::string kRoot = pcFolder;
    const auto fnWrite = [&](const std::string& kReader, const std::string& kName,
                             const Bytes& aucBytes) {
        const std::string kDir = kRoot + "/" + kReader;
        // Makes one level only, so the root folder must exist already. The result is not looked
        // at, as the folder may be there from an earlier call; if it could not be made, fopen
        // fails and the assertion names it.
        mkdir(kDir.c_str(), 0755);
        std::FILE* pkFile = std::fopen((kDir + "/" + kName).c_str(), "wb");
        // A fatal failure inside a lambda leaves only the lambda, so the remaining seeds are still
        // tried.
        ASSERT_NE(pkFile, nullptr) << kDir;
        EXPECT_EQ(std::fwrite(aucBytes.data(), 1, aucBytes.size(), pkFile), aucBytes.size());
        std::fclose(pkFile);
    };
    const auto fnPair = [&](const std::string& kReader, const Bytes& aucWhole) {
        fnWrite(kReader, "whole.bin", aucWhole);
        // Needs a message of at least one byte, which those passed below are.
        fnWrite(kReader, "cut.bin", Bytes(aucWhole.begin(), aucWhole.end() - 1));
    };
    fnPair("holy_promise_list", HolyPromiseMessage());
    fnPair("kingdom_quest_list", KingdomQuestMessage());
    fnPair("kingdom_quest_states", KingdomStateMessage());
    fnPair("friend_list_message", FriendListMessage());
    fnPair("block_list_message", BlockListMessage());
    fnPair("block_answer", BlockAnswerMessage());
    fnPair("charged_item_message", ChargedItemMessage());

    ByteBuilder kPromises;
    // 25 lower entries behind the upper one: 22 + 1 + 2 + 25 x 22 = 575 bytes.
    Put(kPromises, PromiseBytes("Master", 1)).U8(0).U16(25);
    for (int i = 0; i < 25; i++) {
        Put(kPromises, PromiseBytes(("P" + std::to_string(i)).c_str(), 1));
    }
    fnWrite("holy_promise_list", "twenty-five.bin", Of(kPromises));
    ByteBuilder kDuplicates;
    // Id 1 comes twice in one message, with state 1 and then 2, followed by a different id.
    Put(Put(Put(kDuplicates.U16(3), QuestBytes(1, 1)), QuestBytes(1, 2)), QuestBytes(2, 3));
    fnWrite("kingdom_quest_list", "duplicates.bin", Of(kDuplicates));
    // One state entry for id 77, which the quest messages above do not contain.
    fnWrite("kingdom_quest_states", "unknown-id.bin",
            Of(ByteBuilder().U16(1).U32(77).U8(1).U16(1)));
    fnWrite("friend_list_message", "empty.bin", Bytes{0});
    // Count 0 with the flag clear; the charged-item test above has the same count with the flag
    // set.
    fnWrite("charged_item_message", "turn-back.bin",
            Of(ByteBuilder().U16(kChargedItemListSuccess).U8(0).U16(0)));
    fnWrite("charged_item_message", "refused.bin", Of(ByteBuilder().U16(0x1042)));
    fnWrite("block_answer", "refused.bin", Of(ByteBuilder().U16(0x1C05)));
    // The leading command byte lets one seed folder serve all four answers, so these are written
    // singly and not through fnPair. The last of them cuts the two-byte body of 97 to one byte.
    fnWrite("stat_point_answer", "increase.bin", Bytes{95, 1});
    fnWrite("stat_point_answer", "decrease.bin", Bytes{101, 0});
    fnWrite("stat_point_answer", "increase-refused.bin", Bytes{97, 0x10, 0x27});
    fnWrite("stat_point_answer", "decrease-refused.bin", Bytes{103, 1, 0});
    fnWrite("stat_point_answer", "no-stat.bin", Bytes{95, 5});
    fnWrite("stat_point_answer", "cut.bin", Bytes{97, 1});
}

} // namespace
