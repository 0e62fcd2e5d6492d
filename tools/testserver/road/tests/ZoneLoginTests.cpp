#include <gtest/gtest.h>

#include <string>

#include "client/services/DataTable.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/testserver/road/RoadCodes.h"
#include "tools/testserver/road/ZoneLoginHandler.h"
#include "tools/testserver/road/ZoneLoginReplies.h"
#include "tools/testserver/road/tests/RoadTestAccount.h"

namespace {

constexpr std::size_t kItemInfoIndex = 8;
constexpr std::size_t kMapInfoIndex = 9;

ZoneDigestSet SampleDigests() {
    ZoneDigestSet digests;
    for (std::size_t i = 0; i < kTableDigestCount; i++) {
        digests.digests[i].fill(static_cast<char>('a' + i % 6));
    }
    return digests;
}

std::vector<std::uint8_t> LoginBody(std::uint16_t handle, std::string_view name,
                                    const ZoneDigestSet& digests) {
    std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(handle & 0xFF),
                                      static_cast<std::uint8_t>(handle >> 8)};
    const std::vector<std::uint8_t> nameBytes = NameBytes(name);
    body.insert(body.end(), nameBytes.begin(), nameBytes.end());
    for (const TableDigestText& digest : digests.digests) {
        body.insert(body.end(), digest.begin(), digest.end());
    }
    return body;
}

struct ZoneFixture {
    RoadAccount account = MakeTestAccount();
    ZoneDigestSet digests = SampleDigests();
    ZoneLoginState state;

    ZoneFixture() {
        account.selectedSlot = 3; // Bravo22 on "Elder"
        state.digests = &digests;
        state.findAccount = [this](std::uint16_t handle) {
            return handle == account.characterHandle ? &account : nullptr;
        };
    }

    RoadResult Login(const std::vector<std::uint8_t>& body) {
        return HandleZoneLogin(state, 6, 1, body);
    }
};

TEST(ZoneLogin, AcceptedLoginSendsTheArrivalDataThenTheAnswer) {
    ZoneFixture f;
    const RoadResult result = f.Login(LoginBody(42, "Bravo22", f.digests));
    ASSERT_EQ(result.outcome, RoadOutcome::Handled);
    struct Expected {
        std::uint8_t department;
        std::uint16_t command;
        std::size_t size;
    };
    const Expected expected[] = {{4, 56, 97}, {4, 57, 4}, {4, 58, 6},   {4, 59, 6},
                                 {4, 60, 6},  {4, 61, 7}, {4, 62, 2},   {4, 71, 3},
                                 {4, 73, 30}, {4, 74, 2}, {4, 222, 16}, {6, 2, 238}};
    ASSERT_EQ(result.replies.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.replies[i].department, expected[i].department);
        EXPECT_EQ(result.replies[i].command, expected[i].command);
        EXPECT_EQ(result.replies[i].body.size(), expected[i].size);
    }
    EXPECT_EQ(f.state.account, &f.account);
}

TEST(ZoneLogin, BriefAndAnswerCarryTheCharacterAndItsArrivalPoint) {
    ZoneFixture f;
    const RoadResult result = f.Login(LoginBody(42, "Bravo22", f.digests));
    ASSERT_EQ(result.replies.size(), 12u);
    const std::vector<std::uint8_t>& brief = result.replies[0].body;
    struct Field {
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    const Field briefFields[] = {
        {0, {0xF5, 0x01, 0, 0}},                              // number 501
        {4, NameBytes("Bravo22")},                            // name
        {20, {0, 3}},                                         // unread byte, level
        {22, std::vector<std::uint8_t>(8, 0)},                // no experience
        {38, {100, 0, 0, 0, 100, 0, 0, 0}},                   // HP, SP
        {50, std::vector<std::uint8_t>(8, 0)},                // no money
        {58, {'E', 'l', 'd', 'e', 'r', 0, 0, 0, 0, 0, 0, 0}}, // map name
        {70, {100, 0, 0, 0, 200, 0, 0, 0}},                   // arrival x, y
        {93, {0}},                                            // login flags
    };
    for (const Field& field : briefFields) {
        SCOPED_TRACE(field.offset);
        EXPECT_TRUE(std::equal(field.bytes.begin(), field.bytes.end(),
                               brief.begin() + static_cast<std::ptrdiff_t>(field.offset)));
    }
    EXPECT_EQ(result.replies[1].body, (std::vector<std::uint8_t>{0x19, 0, 0, 0}));
    const std::vector<std::uint8_t>& answer = result.replies[11].body;
    EXPECT_EQ(U16At(answer, 0), 42);
    EXPECT_EQ(U32At(answer, 146), 100u);
    EXPECT_EQ(U32At(answer, 150), 100u);
    EXPECT_EQ(U32At(answer, 230), 100u);
    EXPECT_EQ(U32At(answer, 234), 200u);
    // The main-character message: the handle, its own HP and SP, the zone values, the point.
    const std::vector<std::uint8_t>& zone = result.replies[8].body;
    EXPECT_EQ(U16At(zone, MainCharZoneData::kHandle), 42);
    EXPECT_EQ(U32At(zone, MainCharZoneData::kHP), kZoneDataHp);
    EXPECT_EQ(U32At(zone, MainCharZoneData::kSP), kZoneDataSp);
    EXPECT_EQ(U32At(zone, MainCharZoneData::kZoneValue3), kZoneDataValues[2]);
    EXPECT_EQ(U32At(zone, MainCharZoneData::kX), 100u);
    EXPECT_EQ(U32At(zone, MainCharZoneData::kY), 200u);
}

TEST(ZoneLogin, TheMainCharacterMessageTakesTheAccountsLength) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{29}, std::size_t{31}}) {
        ZoneFixture f;
        f.account.mainCharDataSize = size;
        const RoadResult result = f.Login(LoginBody(42, "Bravo22", f.digests));
        ASSERT_EQ(result.replies.size(), 12u);
        EXPECT_EQ(result.replies[8].command, 73);
        EXPECT_EQ(result.replies[8].body.size(), size);
    }
}

TEST(ZoneLogin, EmptyListsUseTheirReadersLayouts) {
    struct Case {
        ServerReply reply;
        std::vector<std::uint8_t> body;
    };
    const Case cases[] = {
        {BuildQuestProgressList(), {0, 0, 0, 0, 1, 0}},
        {BuildQuestDoneList(), {0, 0, 0, 0, 0, 0}},
        {BuildEntryList36(), {0, 0, 0, 0, 0, 0}},
        {BuildSkillList(), {0, 0, 0, 0, 0, 0, 0}},
        {BuildPassiveSkillList(), {0, 0}},
        {BuildItemList({}), {0, 9, 1}},
        {BuildChargedEffectList(), {0, 0}},
        {BuildGambleAmounts(0x0102, 3), {2, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.reply.body, c.body) << int{c.reply.department} << "/" << c.reply.command;
    }
}

TEST(ZoneLogin, TheItemListCarriesTheCharactersItemsLocated) {
    ZoneFixture f;
    RoadCharacter* bravo = FindCharacter(f.account, 3);
    ASSERT_NE(bravo, nullptr);
    bravo->items = {
        {9 << 10 | 5, 5001, {3}}, {8 << 10 | 12, 101, {}}, {2 << 10 | 143, 0x1234, {1, 2}}};
    const RoadResult result = f.Login(LoginBody(42, "Bravo22", f.digests));
    ASSERT_EQ(result.replies.size(), 12u);
    EXPECT_EQ(result.replies[7].command, 71);
    EXPECT_EQ(result.replies[7].body,
              (std::vector<std::uint8_t>{3, 9,   1,                         // count, the bag, clear
                                         1, 5,   0x24, 0x89, 0x13, 3,       // 5001 in bag slot 5
                                         0, 12,  0x20, 101,  0,             // 101 in equipment 12
                                         2, 143, 0x08, 0x34, 0x12, 1, 2})); // charged slot 143

    // No more than the list's count byte can tell.
    std::vector<RoadItem> many(300, RoadItem{9 << 10, 7, {}});
    EXPECT_EQ(BuildItemList(many).body.size(), 3u + 255u * 5u);
    EXPECT_EQ(BuildItemList(many).body[0], 255);
}

TEST(ZoneLogin, MapWithoutArrivalPointArrivesAtTheOrigin) {
    ZoneFixture f;
    f.account.arrivalPoints.clear();
    const RoadResult result = f.Login(LoginBody(42, "Bravo22", f.digests));
    ASSERT_EQ(result.replies.size(), 12u);
    EXPECT_EQ(U32At(result.replies[11].body, 230), 0u);
    EXPECT_EQ(U32At(result.replies[0].body, 70), 0u);
}

TEST(ZoneLogin, RefusalsNameTheirCause) {
    ZoneDigestSet oneDiffers = SampleDigests();
    oneDiffers.digests[kItemInfoIndex][31] = 'z';
    oneDiffers.digests[kMapInfoIndex][0] = 'z';
    ZoneDigestSet lastDiffers = SampleDigests();
    lastDiffers.digests[27].fill('\0');
    struct Case {
        const char* what;
        std::uint16_t handle;
        const char* name;
        int selectedSlot;
        const ZoneDigestSet* sent;
        std::uint16_t code;
        std::uint8_t index;
    };
    ZoneFixture f;
    const Case cases[] = {
        {"first differing digest", 42, "Bravo22", 3, &oneDiffers, 327, 8},
        {"last digest zero", 42, "Bravo22", 3, &lastDiffers, 327, 27},
        {"unknown handle", 41, "Bravo22", 3, &f.digests, 1, 0},
        {"another name", 42, "Alpha_1", 3, &f.digests, 1, 0},
        {"nothing selected", 42, "Bravo22", -1, &f.digests, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.account.selectedSlot = c.selectedSlot;
        f.state.account = nullptr;
        const RoadResult result = f.Login(LoginBody(c.handle, c.name, *c.sent));
        ASSERT_EQ(result.outcome, RoadOutcome::Handled);
        ASSERT_EQ(result.replies.size(), 1u);
        const ServerReply& reply = result.replies[0];
        EXPECT_EQ(reply.department, 6);
        EXPECT_EQ(reply.command, 4);
        ASSERT_EQ(reply.body.size(), 3u);
        EXPECT_EQ(U16At(reply.body, 0), c.code);
        EXPECT_EQ(reply.body[2], c.index);
        EXPECT_EQ(f.state.account, nullptr);
    }
}

TEST(ZoneLogin, WithoutDigestsEveryLoginOfAKnownCharacterPasses) {
    ZoneFixture f;
    f.state.digests = nullptr;
    ZoneDigestSet zeros;
    const RoadResult result = f.Login(LoginBody(42, "Bravo22", zeros));
    ASSERT_EQ(result.replies.size(), 12u);
    EXPECT_EQ(result.replies.back().command, 2);
}

TEST(ZoneLogin, BadLengthsAreRefused) {
    for (std::size_t size : {0u, 913u, 915u}) {
        ZoneFixture f;
        const RoadResult result = f.Login(std::vector<std::uint8_t>(size, 0));
        EXPECT_EQ(result.outcome, RoadOutcome::BadLength);
        EXPECT_TRUE(result.replies.empty());
        EXPECT_EQ(result.reason, "6/1: expected 914 bytes, got " + std::to_string(size));
    }
    ZoneFixture f;
    EXPECT_EQ(HandleZoneLogin(f.state, 6, 2, {}).outcome, RoadOutcome::NotHandled);
}

TEST(ZoneDigests, AreTheTableReadersDigestsOfTheFolder) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    TableWriter items(48899);
    const std::uint8_t row[] = {1, 2, 3, 4};
    ASSERT_TRUE(items.AddRecordBytes(row, sizeof(row)));
    items.SetScrambled(true);
    TableWriter maps(403);
    ASSERT_TRUE(maps.AddRecordBytes(row, 2));
    // The case of the names differs from the checked list's, as it may in a data folder.
    ASSERT_TRUE(items.Write(folder.PathOf("ITEMINFO.brn")));
    ASSERT_TRUE(maps.Write(folder.PathOf("mapinfo.BRN")));
    ASSERT_TRUE(folder.WriteFile("Riding.brn", "not a table"));

    ZoneDigestSet digests;
    std::string error;
    ASSERT_TRUE(LoadZoneDigests(folder.Path() + "/", digests, error)) << error;

    DataTable table;
    ASSERT_EQ(table.Load(folder.PathOf("ITEMINFO.brn").c_str()), 1);
    EXPECT_EQ(digests.digests[kItemInfoIndex], table.GetDigest());
    ASSERT_EQ(table.Load(folder.PathOf("mapinfo.BRN").c_str()), 1);
    EXPECT_EQ(digests.digests[kMapInfoIndex], table.GetDigest());
    EXPECT_NE(digests.digests[kItemInfoIndex], digests.digests[kMapInfoIndex]);
    const TableDigestText zero{};
    for (std::size_t i = 0; i < kTableDigestCount; i++) {
        if (i != kItemInfoIndex && i != kMapInfoIndex) {
            EXPECT_EQ(digests.digests[i], zero) << i; // missing, or Riding.brn that does not load
        }
    }
}

TEST(ZoneDigests, FolderThatIsNoFolderFails) {
    TempFolder folder;
    ASSERT_TRUE(folder.WriteFile("plain", "x"));
    ZoneDigestSet digests;
    std::string error;
    EXPECT_FALSE(LoadZoneDigests(folder.PathOf("plain"), digests, error));
    EXPECT_FALSE(LoadZoneDigests(folder.PathOf("missing"), digests, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

} // namespace
