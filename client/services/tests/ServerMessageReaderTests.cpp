// Every reader of a server message in the stores, the deferred events and the ground effects,
// cut short: each takes the message's length, and a message missing even its last byte
// changes nothing and answers failure. The whole message is read; each cut runs on a buffer of
// exactly its length, so that the sanitizers see any read past it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "client/services/GameEvents.h"
#include "client/services/GroundSkillEffects.h"
#include "client/services/GuildStorageStore.h"
#include "client/services/NpcShopLists.h"
#include "client/services/StorageStore.h"
#include "client/services/tests/DataFolder.h"
#include "client/services/tests/EventTestHooks.h"
#include "client/services/tests/StoreTestItems.h"
#include "testkit/ByteBuilder.h"

namespace {

// The size goes along with the pointer because these messages contain zero bytes, and a string
// built from the pointer alone would end at the first one.
std::string AsText(const ByteBuilder& kBytes) {
    return std::string(reinterpret_cast<const char*>(kBytes.Data()), kBytes.Size());
}

// The head is 4 + 4 + 1 = 9 bytes with the record count, 2, in its last byte, and the records
// follow directly. A later test patches single bytes by offset, so a change to this layout moves
// those offsets too.
std::string StorageMessage() {
    ByteBuilder kHead;
    kHead.U32(0x01020304).U32(5).U8(2);
    return AsText(kHead) + PackedRecord(SlotKey(6, 10), 100, 3, 9) +
           PackedRecord(SlotKey(6, 11), 101, 1, 1);
}

// The head has 2 + 4 + 4 + 4 + 4 = 18 bytes before the record count, which puts the count at
// offset 18, where a later test overwrites it.
std::string GuildStorageMessage() {
    ByteBuilder kHead;
    kHead.U16(0).U32(600).U32(0).U32(77).U32(0).U8(2);
    return AsText(kHead) + PackedRecord(SlotKey(4, 1), 200) + PackedRecord(SlotKey(4, 2), 201);
}

std::string NpcMenuMessage() {
    // The bytes count up from 'a', so a header that was taken over is visible in the 24 bytes that
    // Describe prints.
    std::string kHeader(NpcShopLists::kHeaderSize, '\0');
    for (std::size_t i = 0; i < kHeader.size(); i++) {
        kHeader[i] = static_cast<char>('a' + i);
    }
    return kHeader;
}

std::string LevelUpMessage() {
    // Sized by the event's own constant, so the message stays exactly whole if the payload grows.
    std::string kMessage(LevelUpEvent::kPayloadSize, '\x11');
    kMessage[0] = 9;
    return kMessage;
}

std::string DropMessage() {
    ByteBuilder kBytes;
    kBytes.U16(4000).U16(55).U32(100).U32(200).U16(7).U8(1);
    return AsText(kBytes);
}

std::string ExpMessage() {
    ByteBuilder kBytes;
    kBytes.U32(1234).U16(7);
    return AsText(kBytes);
}

std::string OtherLevelUpMessage() {
    ByteBuilder kBytes;
    kBytes.U16(8).U16(7);
    return AsText(kBytes);
}

// 2 + 2 + 2 + 4 + 4 + 2 = 16 bytes. The leading 12 is the number by which the fixture finds and
// removes the effect, and 77 is the number that starts the row written in SetUp.
std::string AreaMessage() {
    ByteBuilder kBytes;
    kBytes.U16(12).U16(0).U16(77).U32(3000).U32(4000).U16(0);
    return AsText(kBytes);
}

// What the stores hold, for comparing before and after a reader.
std::string Describe(const StorageStore& kStore) {
    // An item 9 in slot 1 with one reference reads " 1:9x1". With the reference count in the text,
    // a failed read that left an extra reference on a kept item counts as a change even though the
    // slots look the same.
    std::string kText = "money " + std::to_string(kStore.GetMoney());
    for (std::size_t i = 0; i < StorageStore::kSlotCount; i++) {
        if (kStore.GetAt(i) != nullptr) {
            kText += " " + std::to_string(i) + ":" + std::to_string(kStore.GetAt(i)->GetItemId()) +
                     "x" + std::to_string(kStore.GetAt(i)->GetRefCount());
        }
    }
    return kText;
}

std::string Describe(const GuildStorageStore& kStore) {
    std::string kText = "money " + std::to_string(kStore.GetMoney()) + " third " +
                        std::to_string(kStore.GetThirdValue());
    for (std::size_t i = 0; i < GuildStorageStore::kSlotCount; i++) {
        if (kStore.GetAt(i) != nullptr) {
            kText += " " + std::to_string(i) + ":" + std::to_string(kStore.GetAt(i)->GetItemId());
        }
    }
    return kText;
}

std::string Describe(const NpcShopLists& kLists) {
    // The explicit length of 24 keeps zero bytes in the text instead of ending at the first. Goods
    // list 0 and skill list 9 are the ones the prepare step fills, so a failed Reset that had
    // already emptied them would show.
    return std::string(reinterpret_cast<const char*>(kLists.GetHeaderFirstHalf()), 24) + " " +
           std::to_string(kLists.GetGoodsCount(0)) + " " + std::to_string(kLists.GetSkillCount(9)) +
           " " + std::to_string(kLists.GetFurtherCount());
}

class ServerMessageReaderTest : public testing::Test {
protected:
    // The table must be written and loaded before a reader runs, since AreaMessage refers to row
    // 77. A fatal failure here keeps the test body from running against a table that is not there.
    void SetUp() override {
        ASSERT_TRUE(m_data.IsValid());
        TableRecord kRow;
        kRow.U16(77).Zeros(453).Text("AreaFire", 64).Text("AreaFireEnd", 64);
        TableWriter kTable(ActiveSkillViewHolder::kVersion);
        kTable.AddRecord(kRow);
        ASSERT_TRUE(m_data.Write("ActiveSkillView.brn", kTable));
        ASSERT_TRUE(ActiveSkillViewHolder::Load(m_data.PathOf("ActiveSkillView.brn").c_str()));
    }

    // One reader: its whole message, what it reads into, and how to prepare and describe that.
    struct Reader {
        // The test calls kPrepare, then kDescribe, then kRead, then kDescribe again, and compares
        // the two texts. A change that kDescribe leaves out therefore goes unnoticed, so a new
        // reader needs a description of everything it can alter.
        const char* pcName;
        std::string kMessage;
        std::function<void()> kPrepare;
        std::function<bool(const std::uint8_t*, std::size_t)> kRead;
        std::function<std::string()> kDescribe;
    };

    // The lambdas hold this and a pointer to the fixture's chat sink, so the returned readers must
    // not outlive the fixture. A further reader of server messages is covered by adding one entry
    // here.
    std::vector<Reader> Readers() {
        // Shared by the four event readers: a created event is seen as one more in the global
        // queue, which their prepare step empties.
        const auto kQueue = [] { return std::to_string(GetGameEventQueue().GetCount()); };
        ChatSink* pkChat = &m_kEvents.m_kChat;
        return {
            {"StorageStore::Load", StorageMessage(),
             [this] {
                 // Money and an item are put in before each cut, so that a load which clears the
                 // store first and fails afterwards is caught. An empty store would look the same
                 // before and after.
                 m_kStorage.Clear();
                 m_kStorage.SetMoney(42);
                 TestItem* pkItem = new TestItem(9, 1, 1);
                 // The test's own reference keeps the item alive while SetAt runs. Giving it up
                 // afterwards leaves the item to the store.
                 pkItem->IncRefCount();
                 m_kStorage.SetAt(pkItem, 1);
                 pkItem->DecRefCount();
             },
             [this](const std::uint8_t* puc, std::size_t ui) { return m_kStorage.Load(puc, ui); },
             [this] { return Describe(m_kStorage); }},
            {"GuildStorageStore::Load", GuildStorageMessage(),
             [this] {
                 m_kGuild.Clear();
                 m_kGuild.SetMoney(43);
                 TestItem* pkItem = new TestItem(19, 1, 1);
                 pkItem->IncRefCount();
                 m_kGuild.SetAt(pkItem, 3);
                 pkItem->DecRefCount();
             },
             [this](const std::uint8_t* puc, std::size_t ui) { return m_kGuild.Load(puc, ui); },
             [this] { return Describe(m_kGuild); }},
            {"NpcShopLists::Reset", NpcMenuMessage(),
             [this] {
                 // Nothing is emptied first, so entries from earlier rounds may still be there.
                 // That does no harm, because the text to compare with is taken after this step.
                 const std::uint8_t aucEntry[3] = {1, 2, 3};
                 m_kShops.GetGoodsList(0)->AddEntry(aucEntry);
                 m_kShops.GetSkillList(9)->PlaceSkillEntry(2, 5);
                 m_kShops.GetFurtherList()->AddEntry(aucEntry);
             },
             [this](const std::uint8_t* puc, std::size_t ui) { return m_kShops.Reset(puc, ui); },
             [this] { return Describe(m_kShops); }},
            {"LevelUpEvent::Create", LevelUpMessage(), [] { ClearGameEvents(); },
             [pkChat](const std::uint8_t* puc, std::size_t ui) {
                 return LevelUpEvent::Create(pkChat, puc, ui) != nullptr;
             },
             kQueue},
            {"ItemDropEvent::Create", DropMessage(), [] { ClearGameEvents(); },
             [pkChat](const std::uint8_t* puc, std::size_t ui) {
                 return ItemDropEvent::Create(pkChat, puc, ui) != nullptr;
             },
             kQueue},
            {"ExpEvent::Create", ExpMessage(), [] { ClearGameEvents(); },
             [pkChat](const std::uint8_t* puc, std::size_t ui) {
                 return ExpEvent::Create(pkChat, puc, ui) != nullptr;
             },
             kQueue},
            {"OtherLevelUpEvent::Create", OtherLevelUpMessage(), [] { ClearGameEvents(); },
             [pkChat](const std::uint8_t* puc, std::size_t ui) {
                 return OtherLevelUpEvent::Create(pkChat, puc, ui) != nullptr;
             },
             kQueue},
            {"AddGroundSkillEffect", AreaMessage(),
             [] {
                 // Repeats until Find comes back empty, so that more than one effect under number
                 // 12 would also be cleared away.
                 while (GetGroundSkillEffects().Find(12) != nullptr) {
                     RemoveGroundSkillEffect(12);
                 }
             },
             [](const std::uint8_t* puc, std::size_t ui) { return AddGroundSkillEffect(puc, ui); },
             [this] {
                 // The count of world calls is included so that a failed read which had already
                 // reached the world shows up, even if the number of effects is back where it was.
                 return std::to_string(GetGroundSkillEffects().GetCount()) + " " +
                        std::to_string(m_kEvents.m_kWorld.m_kCalls.size());
             }},
        };
    }

    // Members are destroyed in reverse order, so the stores and lists go first, while the hook
    // objects and the data folder still exist. Keep the stores below them.
    DataFolder m_data;
    ScriptedItemHooks m_kItems;
    ScriptedEventHooks m_kEvents;
    StorageStore m_kStorage;
    GuildStorageStore m_kGuild;
    NpcShopLists m_kShops;
};

TEST_F(ServerMessageReaderTest, EveryMessageCutShortChangesNothingAndFails) {
    for (const Reader& kReader : Readers()) {
        SCOPED_TRACE(kReader.pcName);
        const std::size_t uiWhole = kReader.kMessage.size();
        // The cuts run from one missing byte to all of them. The 6 bytes of ExpMessage are thus
        // read with 5, 4, 3, 2, 1 and 0 bytes left.
        for (std::size_t uiCut = 1; uiCut <= uiWhole; uiCut++) {
            kReader.kPrepare();
            const std::string kBefore = kReader.kDescribe();
            // A vector rather than a string: a string keeps a terminator after its last byte and
            // may hold short text inside itself, so a read one byte too far could pass unseen.
            const std::vector<std::uint8_t> kShort(kReader.kMessage.begin(),
                                                   kReader.kMessage.end() -
                                                       static_cast<std::ptrdiff_t>(uiCut));
            // The last cut leaves nothing, and the reader then gets a null pointer with length 0,
            // which it has to refuse without reading.
            EXPECT_FALSE(kReader.kRead(kShort.empty() ? nullptr : kShort.data(), kShort.size()))
                << "cut by " << uiCut;
            EXPECT_EQ(kReader.kDescribe(), kBefore) << "cut by " << uiCut;
        }
        // The whole message must succeed and change the text. Without this, a reader that refuses
        // everything, or a description blind to its effect, would pass all the cuts.
        kReader.kPrepare();
        const std::string kBefore = kReader.kDescribe();
        const std::vector<std::uint8_t> kWhole(kReader.kMessage.begin(), kReader.kMessage.end());
        EXPECT_TRUE(kReader.kRead(kWhole.data(), kWhole.size()));
        EXPECT_NE(kReader.kDescribe(), kBefore);
    }
    // The effects and the event queue are global and outlive the fixture, while the queued events
    // were created with its chat sink. Both are emptied before that sink goes away.
    RemoveGroundSkillEffect(12);
    ClearGameEvents();
}

TEST_F(ServerMessageReaderTest, ARecordLongerThanWhatRemainsFailsTheWholeMessage) {
    // The second record's attribute length runs past the end of the message.
    std::string kMessage = StorageMessage();
    // The 9 steps over the head that StorageMessage writes.
    kMessage[9 + 7] = 3;
    // Taken before the load, so equality afterwards means that items made for the good records
    // were freed again.
    const int iLive = TestItem::GetLiveCount();
    EXPECT_FALSE(m_kStorage.Load(Bytes(kMessage), kMessage.size()));
    EXPECT_EQ(TestItem::GetLiveCount(), iLive); // the first record's item was released
    // The store was fresh, so this also shows that the money in the message's head was not kept.
    EXPECT_EQ(Describe(m_kStorage), "money 0");
    // A count beyond the records given fails the same way.
    std::string kCounted = GuildStorageMessage();
    // Offset 18 is the count byte: it now promises three records while only two follow.
    kCounted[18] = 3;
    EXPECT_FALSE(m_kGuild.Load(Bytes(kCounted), kCounted.size()));
    EXPECT_EQ(TestItem::GetLiveCount(), iLive);
}

} // namespace

// The seeds of the server-message fuzz targets, written into $SERVER_MESSAGE_FUZZ_SEEDS/<target>
// when it is set (fuzz/seeds holds what this wrote). Storage and area messages are the
// messages; a game-event seed is the kind byte, then the message; an NPC-shop seed is the menu
// message, then 4-byte fill steps.
TEST(ServerMessageSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("SERVER_MESSAGE_FUZZ_SEEDS");
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "SERVER_MESSAGE_FUZZ_SEEDS is not set";
    }
    std::string kCutStorage = StorageMessage();
    // One byte short, so the seed ends inside its second record.
    kCutStorage.pop_back();
    // The length 16 is given because the bytes include zeros, which would otherwise end the string
    // at once. It makes four steps of 4 bytes.
    const std::string kFills = std::string("\x00\x01\x02\x03\x05\xC7\x10\x00\x05\xFF\x01\x00"
                                           "\x0D\x09\x09\x09",
                                           16);
    // The "inventory-key" head is spelled out with its length for the same reason: eight zero
    // bytes and a count of 1, the same 9 bytes as in StorageMessage.
    const struct {
        const char* pcTarget;
        const char* pcName;
        std::string kBytes;
    } akSeeds[] = {
        {"storage_store", "two-records", StorageMessage()},
        {"storage_store", "cut-record", kCutStorage},
        {"storage_store", "inventory-key",
         std::string("\0\0\0\0\0\0\0\0\x01", 9) + PackedRecord(0x2405, 55)},
        {"guild_storage_store", "two-records", GuildStorageMessage()},
        {"npc_shop_lists", "fills", NpcMenuMessage() + kFills},
        {"game_event_payloads", "level-up", "\x01" + LevelUpMessage()},
        {"game_event_payloads", "drop", "\x02" + DropMessage()},
        {"game_event_payloads", "exp", "\x03" + ExpMessage()},
        {"game_event_payloads", "other-level-up", "\x04" + OtherLevelUpMessage()},
        {"ground_skill_effect", "area", AreaMessage()},
    };
    for (const auto& kSeed : akSeeds) {
        const std::string kDir = std::string(pcFolder) + "/" + kSeed.pcTarget;
        // The result is not checked, since the folder may exist from an earlier run. Any other
        // failure shows when fopen fails below. Only the last level is made, so the folder named
        // by the variable must already exist.
        mkdir(kDir.c_str(), 0755);
        std::FILE* pkFile = std::fopen((kDir + "/" + kSeed.pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.pcName;
        EXPECT_EQ(std::fwrite(kSeed.kBytes.data(), 1, kSeed.kBytes.size(), pkFile),
                  kSeed.kBytes.size());
        std::fclose(pkFile);
    }
}
