// The login road past the world login, end to end over sockets and driven from the client's
// side: the world manager's character select, creation, account data and hair shop, and the
// zone login on both zone servers against the digests of a data folder.

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "client/services/DataTable.h"
#include "client/services/TableDigestRegistry.h"
#include "client/shell/MainCharZoneData.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/testserver/RoadHandlers.h"
#include "tools/testserver/road/MonsterAnswers.h"
#include "tools/testserver/tests/TestServerFixture.h"

namespace {

// The data the tests of this file work from. Characters are numbered in reading order, so Aldric
// is 1 and Taken is 2. An arrival gives a map's x, y and z. The monster stands at (3560, 3640),
// close to Aldric's arrival in Harbor, with 50 HP and 25 lost to a hit, so it dies on the second.
// Changing a line here shifts the numbers that the tests expect.
inline constexpr std::string_view ROAD_DATA = R"(
version 2006 4 27 0
clientkey 0123456789ABCDEF0123456789AB
world 1 Aster 6 0
arrival Village01 100.4 0.0 250.5
arrival Harbor 3550.0 3634.6 0.0
account TOKEN-A tester
character 0 Aldric 12 85010203 Harbor 0 0
coupon 0 5001 2
coupon 5 5006 1
account TOKEN-B other
administrator
character 1 Taken 3 85000000 Harbor 0 0
monster 8001 1 3560 3640 50 25 5001
)";

// The place of ItemInfo among the table digests. The refusal of a differing table names it by this
// same number, as one byte.
constexpr std::int32_t ITEM_INFO_INDEX = 8;

using Bytes = std::vector<std::uint8_t>;
using Digests = std::array<TableDigestText, kTableDigestCount>;

// A name as the messages carry it: 16 bytes, padded with zeros. "Aldric" gives six letters and ten
// zeros. A longer name is cut at 16 and then has no closing zero, which TextAt allows for.
Bytes Name16(std::string_view kName) {
    Bytes kField(16, 0);
    std::copy_n(kName.begin(), std::min<std::size_t>(kName.size(), 16), kField.begin());
    return kField;
}

// Seventeen bytes: the slot, then the name field. A rename request is just this, and CreateBody
// puts the appearance behind it.
Bytes SlotAndName(std::uint8_t ucSlot, std::string_view kName) {
    Bytes kBody = {ucSlot};
    const Bytes kField = Name16(kName);
    kBody.insert(kBody.end(), kField.begin(), kField.end());
    return kBody;
}

// With the four appearance bytes the tests pass, the body comes to 17 + 4 = 21 bytes. The
// appearance is appended as given, without a check of its length.
Bytes CreateBody(std::uint8_t ucSlot, std::string_view kName, const Bytes& kAppearance) {
    Bytes kBody = SlotAndName(ucSlot, kName);
    kBody.insert(kBody.end(), kAppearance.begin(), kAppearance.end());
    return kBody;
}

// The handle in two bytes, the name in 16, then the digests one after another in table order. The
// server wants 914 bytes in all, so the digests take up 914 - 18 = 896. Their order matters, since
// a digest is known only by its position.
Bytes ZoneLoginBody(std::uint16_t usHandle, std::string_view kName, const Digests& akDigests) {
    Bytes kBody(2);
    LittleEndian::StoreU16(kBody.data(), usHandle);
    const Bytes kField = Name16(kName);
    kBody.insert(kBody.end(), kField.begin(), kField.end());
    for (const TableDigestText& kDigest : akDigests) {
        kBody.insert(kBody.end(), kDigest.begin(), kDigest.end());
    }
    return kBody;
}

// Reads a fixed text field up to its first zero, or to its end if it has none. A body too short
// for the whole field gives "<short>", so that a comparison fails with a readable value instead of
// reading past the end.
std::string TextAt(const Bytes& kBody, std::size_t uiAt, std::size_t uiSize) {
    if (kBody.size() < uiAt + uiSize) {
        return "<short>";
    }
    const auto itBegin = kBody.begin() + static_cast<std::ptrdiff_t>(uiAt);
    return std::string(itBegin, std::find(itBegin, itBegin + static_cast<std::ptrdiff_t>(uiSize),
                                          std::uint8_t{0}));
}

// A body too short for the value gives 0xDEAD, which no test expects, so a cut message shows up as
// a failed comparison. Where two values are compared for being unequal, the size has to be
// asserted first.
std::uint16_t U16At(const Bytes& kBody, std::size_t uiAt) {
    return kBody.size() < uiAt + 2 ? 0xDEAD : LittleEndian::LoadU16(kBody.data() + uiAt);
}

// The four-byte partner of U16At, with 0xDEADBEEF for a body that ends too early.
std::uint32_t U32At(const Bytes& kBody, std::size_t uiAt) {
    return kBody.size() < uiAt + 4 ? 0xDEADBEEF : LittleEndian::LoadU32(kBody.data() + uiAt);
}

// Writes ItemInfo.brn with the one record into the folder, as the project's table writer does.
bool WriteItemTable(const TempFolder& kFolder, std::uint8_t ucRecord) {
    // The record's first byte is the one thing that differs between two calls, so tables written
    // with 1 and with 9 have the same name and shape but different digests. A failed add skips the
    // write and gives false.
    TableWriter kTable(48899);
    const std::uint8_t aucRow[] = {ucRecord, 2, 3, 4};
    return kTable.AddRecordBytes(aucRow, sizeof(aucRow)) &&
           kTable.Write(kFolder.PathOf(TableDigestRegistry().GetName(ITEM_INFO_INDEX)));
}

// The digests a client that loaded only the folder's ItemInfo.brn sends.
Digests ClientDigests(const TempFolder& kFolder) {
    // The digests start as zeros and only the ItemInfo entry is filled. If the table does not
    // load, that entry stays zero too, and the zone login would then be refused where the tests
    // expect it to pass.
    Digests akDigests{};
    DataTable kTable;
    if (kTable.Load(kFolder.PathOf(TableDigestRegistry().GetName(ITEM_INFO_INDEX)).c_str()) == 1) {
        akDigests[ITEM_INFO_INDEX] = kTable.GetDigest();
    }
    return akDigests;
}

// Takes a client through the logins in the order the server demands. The connections belong to the
// test and are passed in by reference, so they stay open after a helper returns and the test can
// go on talking on them.
class RoadTest : public TestServerTest {
protected:
    // StartRoad
    //   Starts the server on ROAD_DATA with the road's handlers and the digests, if any.
    bool StartRoad(std::optional<ZoneDigestSet> kDigests = std::nullopt) {
        // Without a digest set the handlers take any digests, which is why most tests can send all
        // zeros. With one, the zone login compares them.
        return m_kServer.Start(ROAD_DATA, {}, [&](TestServerConfig& kConfig) {
            InstallRoadHandlers(kConfig, kDigests);
        });
    }

    // EnterWorldManager
    //   Logs in on kLogin, chooses world 1 and logs in on kWorld; the 3/20 answer.
    ClientMessage EnterWorldManager(TestClient& kLogin, TestClient& kWorld,
                                    std::string_view kToken = "TOKEN-A") {
        // Each step that does not come ends in an empty message. Callers therefore assert the id
        // 3/20 before they read the body.
        if (!LogInToWorldList(kLogin, kToken)) {
            return ClientMessage{};
        }
        const ClientMessage kAnswer = ChooseWorld(kLogin, 1);
        // The 83 bytes end with the world manager's port at 17 and, from 19 on, the 64 bytes that
        // the world login hands back. The size is tested first, so the reads below stay inside the
        // body. The seed has to be received before anything is sent.
        if (kAnswer.usCommand != 12 || kAnswer.kBody.size() != 83 ||
            !kWorld.Connect(U16At(kAnswer.kBody, 17)) || !kWorld.ReceiveSeed()) {
            return ClientMessage{};
        }
        kWorld.Send(3, 15, WorldLoginBody("", {kAnswer.kBody.begin() + 19, kAnswer.kBody.end()}));
        return kWorld.Receive();
    }

    // EnterZone
    //   The world manager's login, the first character chosen and the zone login of "Aldric"
    //   up to its 6/2; the character's handle. Fatal failures where a step does not come.
    void EnterZone(TestClient& kLogin, TestClient& kWorld, TestClient& kZone,
                   std::uint16_t& usHandle, std::string_view kToken = "TOKEN-A",
                   std::uint8_t ucSlot = 0, std::string_view kName = "Aldric");
};

// department/command of a message, for comparing.
std::string Id(const ClientMessage& kMessage) {
    // The department is a byte, but to_string takes it as a number, so department 4 with command
    // 56 reads "4/56" and a failed comparison prints both parts.
    return std::to_string(kMessage.ucDepartment) + "/" + std::to_string(kMessage.usCommand);
}

// The assertions need a function that returns void, so the handle comes back through the
// reference. A fatal failure here only leaves this helper: the calling test has to ask
// HasFatalFailure before it goes on.
void RoadTest::EnterZone(TestClient& kLogin, TestClient& kWorld, TestClient& kZone,
                         std::uint16_t& usHandle, std::string_view kToken, std::uint8_t ucSlot,
                         std::string_view kName) {
    const ClientMessage kList = EnterWorldManager(kLogin, kWorld, kToken);
    ASSERT_EQ(Id(kList), "3/20");
    // The handle is given out with the character list, before a character is selected, and the
    // zone login has to name the same one.
    usHandle = U16At(kList.kBody, 0);
    kWorld.Send(4, 1, {ucSlot});
    ASSERT_EQ(Id(kWorld.Receive()), "4/3");
    ASSERT_TRUE(kZone.Connect(m_kServer.Port(ServerListener::Zone0)));
    ASSERT_TRUE(kZone.ReceiveSeed());
    kZone.Send(6, 1, ZoneLoginBody(usHandle, kName, Digests{}));
    ClientMessage kMessage;
    // Passes over the arrival messages that come before the answer. The loop also ends when
    // nothing more is received or the connection closes, and the assertion below then reports the
    // id that was last seen.
    do {
        kMessage = kZone.Receive();
    } while (kMessage.iResult > 0 && Id(kMessage) != "6/2");
    ASSERT_EQ(Id(kMessage), "6/2");
}

// One long run in which later steps rest on earlier ones: the character created in slot 1 is
// renamed, selected, taken into the zone and given new hair. ASSERT stands where the rest would
// make no sense after a failure, EXPECT where it still would.
TEST_F(RoadTest, TheWholeRoadRunsFromTheLoginToTheZoneAndTheHairShop) {
    TempFolder kServerData;
    TempFolder kOtherData;
    ASSERT_TRUE(kServerData.IsValid() && kOtherData.IsValid());
    ASSERT_TRUE(WriteItemTable(kServerData, 1));
    ASSERT_TRUE(WriteItemTable(kOtherData, 9));
    ZoneDigestSet kDigests;
    std::string kError;
    // Only the first folder's digests go to the server. The second plays the data of a client that
    // does not match.
    ASSERT_TRUE(LoadZoneDigests(kServerData.Path(), kDigests, kError)) << kError;
    ASSERT_TRUE(StartRoad(kDigests));

    TestClient kLogin;
    TestClient kWorld;
    const ClientMessage kList = EnterWorldManager(kLogin, kWorld);
    ASSERT_EQ(Id(kList), "3/20");
    const std::uint16_t usHandle = U16At(kList.kBody, 0);
    // The list starts with three bytes, the handle in the first two, and then has 121 bytes for
    // each character. TOKEN-A has one character so far, which makes 124.
    ASSERT_EQ(kList.kBody.size(), 3u + 121);
    EXPECT_EQ(U32At(kList.kBody, 3), 1u) << "the first character's number";
    EXPECT_EQ(TextAt(kList.kBody, 3 + 4, 16), "Aldric");

    // Creation: a name another account has, an invalid one, then a new character.
    const Bytes kLook = {0x85, 1, 0, 0};
    // Taken belongs to the other account, so this shows that names are compared over all accounts.
    // The refused requests leave slot 1 free, as the third one uses it again.
    kWorld.Send(5, 1, CreateBody(1, "Taken", kLook));
    ClientMessage kMessage = kWorld.Receive();
    EXPECT_EQ(Id(kMessage), "5/4");
    EXPECT_EQ(U16At(kMessage.kBody, 0), 130);
    kWorld.Send(5, 1, CreateBody(1, "a b", kLook));
    kMessage = kWorld.Receive();
    EXPECT_EQ(Id(kMessage), "5/4");
    EXPECT_EQ(U16At(kMessage.kBody, 0), 131) << "an invalid name";
    kWorld.Send(5, 1, CreateBody(1, "Newbie", kLook));
    kMessage = kWorld.Receive();
    ASSERT_EQ(Id(kMessage), "5/6");
    ASSERT_EQ(kMessage.kBody.size(), 1u + 121);
    // Aldric has 1 and Taken 2, so the next free number is 3, even though this account has only
    // one character before.
    EXPECT_EQ(U32At(kMessage.kBody, 1), 3u) << "numbered above every account's characters";
    EXPECT_EQ(TextAt(kMessage.kBody, 1 + 4, 16), "Newbie");
    EXPECT_EQ(TextAt(kMessage.kBody, 1 + 23, 12), "Village01") << "the first arrival's map";

    // Renames: an invalid name, then a good one.
    kWorld.Send(5, 15, SlotAndName(1, "no good"));
    kMessage = kWorld.Receive();
    EXPECT_EQ(Id(kMessage), "5/16");
    EXPECT_EQ(U16At(kMessage.kBody, 17), 209);
    kWorld.Send(5, 15, SlotAndName(1, "Renamed1"));
    kMessage = kWorld.Receive();
    EXPECT_EQ(Id(kMessage), "5/16");
    EXPECT_EQ(U16At(kMessage.kBody, 17), 208);

    // Refusals for empty slots, then the selection.
    kWorld.Send(5, 7, {4});
    kMessage = kWorld.Receive();
    EXPECT_EQ(Id(kMessage), "5/10");
    EXPECT_EQ(U16At(kMessage.kBody, 0), 199);
    kWorld.Send(4, 1, {3});
    kMessage = kWorld.Receive();
    EXPECT_EQ(Id(kMessage), "4/2");
    EXPECT_EQ(U16At(kMessage.kBody, 0), 321);
    kWorld.Send(4, 1, {1});
    kMessage = kWorld.Receive();
    ASSERT_EQ(Id(kMessage), "4/3");
    EXPECT_EQ(TextAt(kMessage.kBody, 0, 16), "127.0.0.1");
    // The address takes up 16 bytes as text and the port follows it. The test connects to this
    // port below, as a client would.
    const std::uint16_t usZonePort = U16At(kMessage.kBody, 16);
    EXPECT_EQ(usZonePort, m_kServer.Port(ServerListener::Zone0));

    // A client on another data file is refused on either zone server, naming the table.
    {
        // The block closes this connection before the good login. It goes to the second zone
        // server although the selection named the first, which shows that the check does not
        // depend on the one chosen.
        TestClient kZone;
        ASSERT_TRUE(kZone.Connect(m_kServer.Port(ServerListener::Zone1)));
        ASSERT_TRUE(kZone.ReceiveSeed());
        kZone.Send(6, 1, ZoneLoginBody(usHandle, "Renamed1", ClientDigests(kOtherData)));
        kMessage = kZone.Receive();
        EXPECT_EQ(Id(kMessage), "6/4");
        // The code comes first, low byte first: 0x47 0x01 is 0x0147, or 327. The last byte is the
        // index of the table that differs, here 8.
        EXPECT_EQ(kMessage.kBody, (Bytes{0x47, 0x01, ITEM_INFO_INDEX}));
    }

    // The same data file: the arrival messages, then the answer.
    TestClient kZone;
    ASSERT_TRUE(kZone.Connect(usZonePort));
    ASSERT_TRUE(kZone.ReceiveSeed());
    // The refusal above did not use up the selection: the same handle and name now pass with
    // matching digests.
    kZone.Send(6, 1, ZoneLoginBody(usHandle, "Renamed1", ClientDigests(kServerData)));
    const char* apcArrivals[] = {"4/56", "4/57", "4/58", "4/59", "4/60", "4/61",
                                 "4/62", "4/71", "4/73", "4/74", "4/222"};
    // The eleven messages have to come in just this order with nothing between them, since each
    // receive is compared with the next entry. The answer 6/2 may only follow the last of them.
    for (const char* pcArrival : apcArrivals) {
        kMessage = kZone.Receive();
        ASSERT_EQ(Id(kMessage), pcArrival);
        if (Id(kMessage) == "4/56") {
            // 4/56 has the name at 4, the map at 58 and the position from 70 on, in whole numbers,
            // so Village01's 100.4 arrives as 100.
            EXPECT_EQ(TextAt(kMessage.kBody, 4, 16), "Renamed1");
            EXPECT_EQ(TextAt(kMessage.kBody, 58, 12), "Village01");
            EXPECT_EQ(U32At(kMessage.kBody, 70), 100u) << "100.4 rounded";
        }
        if (Id(kMessage) == "4/73") {
            // The size is asserted before the fields are read. Handle and x have to agree with
            // those in the other messages, as all of them describe the same character.
            ASSERT_EQ(kMessage.kBody.size(), MainCharZoneData::kSize);
            EXPECT_EQ(U16At(kMessage.kBody, MainCharZoneData::kHandle), usHandle);
            EXPECT_EQ(U32At(kMessage.kBody, MainCharZoneData::kX), 100u);
        }
    }
    kMessage = kZone.Receive();
    ASSERT_EQ(Id(kMessage), "6/2");
    ASSERT_EQ(kMessage.kBody.size(), 238u);
    EXPECT_EQ(U16At(kMessage.kBody, 0), usHandle);
    // The position fills the last eight bytes of the 238. The second value is the arrival's y,
    // which is 0.0 for Village01. Its 250.5 is the z and does not appear here.
    EXPECT_EQ(U32At(kMessage.kBody, 230), 100u);
    EXPECT_EQ(U32At(kMessage.kBody, 234), 0u);

    // The six account-data requests on the world manager, each answered in turn.
    const std::pair<std::pair<std::uint8_t, std::uint16_t>, const char*> akData[] = {
        {{28, 2}, "28/3"},   {{28, 4}, "28/5"},   {{28, 12}, "28/13"},
        {{28, 14}, "28/15"}, {{28, 10}, "28/11"}, {{31, 6}, "31/7"}};
    // Each answer is read before the next request goes out, so a wrong or absent one is reported
    // against its own request. The requests have no body.
    for (const auto& [kRequest, pcReply] : akData) {
        kWorld.Send(kRequest.first, kRequest.second);
        EXPECT_EQ(Id(kWorld.Receive()), pcReply);
    }

    // The hair shop: prices, a new hair style paid with the lowest coupon, the list back.
    kWorld.Send(4, 124, {0});
    kMessage = kWorld.Receive();
    ASSERT_EQ(Id(kMessage), "4/125");
    // 4736 is the result when all goes well, for the prices as well as for the change below.
    // Behind it come the coupon that would pay and how many are left: 5001 with two, chosen before
    // 5006 because it is the lowest.
    EXPECT_EQ(U16At(kMessage.kBody, 0), 4736);
    EXPECT_EQ(U16At(kMessage.kBody, 2), 5001);
    EXPECT_EQ(U16At(kMessage.kBody, 4), 2);
    // The same appearance as at the creation except for the second byte, which goes from 1 to 5.
    // That byte is the hair style.
    kWorld.Send(4, 120, {0x85, 5, 0, 0});
    kMessage = kWorld.Receive();
    EXPECT_EQ(Id(kMessage), "4/121");
    EXPECT_EQ(U16At(kMessage.kBody, 0), 4736);
    // Asks for the list again on the same connection. It now has two characters, 3 + 242 = 245
    // bytes, and keeps the handle.
    kWorld.Send(3, 31, {0});
    kMessage = kWorld.Receive();
    ASSERT_EQ(Id(kMessage), "3/20");
    ASSERT_EQ(kMessage.kBody.size(), 3u + 2 * 121);
    EXPECT_EQ(U16At(kMessage.kBody, 0), usHandle);
    // The second character's entry starts at 3 + 121 = 124, and its hair is 41 bytes further on,
    // at 165. Aldric comes first because he has slot 0.
    EXPECT_EQ(kMessage.kBody[3 + 121 + 41], 5) << "the new hair";

    // A later login sees the run's changes: the renamed character, its hair, the coupon spent.
    TestClient kLaterLogin;
    TestClient kLaterWorld;
    // The first connections are still open here, so the account is logged in a second time beside
    // them.
    const ClientMessage kLater = EnterWorldManager(kLaterLogin, kLaterWorld);
    ASSERT_EQ(Id(kLater), "3/20");
    ASSERT_EQ(kLater.kBody.size(), 3u + 2 * 121);
    // The new login gets a handle of its own. The size asserted above keeps this from passing on a
    // body that is too short.
    EXPECT_NE(U16At(kLater.kBody, 0), usHandle);
    EXPECT_EQ(TextAt(kLater.kBody, 3 + 121 + 4, 16), "Renamed1");
    EXPECT_EQ(kLater.kBody[3 + 121 + 41], 5);
    kLaterWorld.Send(4, 124, {0});
    kMessage = kLaterWorld.Receive();
    ASSERT_EQ(Id(kMessage), "4/125");
    // Two coupons less the one paid for the hair leaves one.
    EXPECT_EQ(U16At(kMessage.kBody, 4), 1);
}

// Covers the handle's side of the zone login: a known handle with nothing selected, an unknown
// handle, and then the same known handle once the selection has been made.
TEST_F(RoadTest, AZoneLoginForNoSelectedCharacterIsRefused) {
    ASSERT_TRUE(StartRoad());
    TestClient kLogin;
    TestClient kWorld;
    const ClientMessage kList = EnterWorldManager(kLogin, kWorld);
    ASSERT_EQ(Id(kList), "3/20");
    const std::uint16_t usHandle = U16At(kList.kBody, 0);
    struct Case {
        std::uint16_t usHandle;
        const char* pcName;
        const char* pcWhy;
    };
    // The sum of a 16-bit handle and 100 is an int, which the braces would not narrow on their
    // own, hence the cast. 100 above the only handle given out in this run is a handle nobody has.
    const Case akCases[] = {{usHandle, "Aldric", "nothing selected yet"},
                            {static_cast<std::uint16_t>(usHandle + 100), "Aldric", "no handle"}};
    for (const Case& kCase : akCases) {
        TestClient kZone;
        ASSERT_TRUE(kZone.Connect(m_kServer.Port(ServerListener::Zone0)));
        ASSERT_TRUE(kZone.ReceiveSeed());
        kZone.Send(6, 1, ZoneLoginBody(kCase.usHandle, kCase.pcName, Digests{}));
        const ClientMessage kAnswer = kZone.Receive();
        EXPECT_EQ(Id(kAnswer), "6/4") << kCase.pcWhy;
        // Code 1 in two bytes and a table index of 0. A digest that differs has code 327 and the
        // table's own index instead, so the two refusals can be told apart.
        EXPECT_EQ(kAnswer.kBody, (Bytes{1, 0, 0})) << kCase.pcWhy;
    }
    // Without a data folder every digest is taken once the character is selected.
    kWorld.Send(4, 1, {0});
    ASSERT_EQ(Id(kWorld.Receive()), "4/3");
    TestClient kZone;
    ASSERT_TRUE(kZone.Connect(m_kServer.Port(ServerListener::Zone1)));
    ASSERT_TRUE(kZone.ReceiveSeed());
    // Left without values here because the loop below fills each digest. A digest made of sevens
    // stands for data the server knows nothing of.
    Digests akAny;
    for (TableDigestText& kDigest : akAny) {
        kDigest.fill('7');
    }
    kZone.Send(6, 1, ZoneLoginBody(usHandle, "Aldric", akAny));
    ClientMessage kMessage = kZone.Receive();
    ASSERT_EQ(Id(kMessage), "4/56");
    // Harbor's 3550.0 and 3634.6. The second becomes 3635, not 3634, so the fraction is not simply
    // cut off, and Village01's 100.4 becoming 100 shows that it is not raised to the next number
    // either.
    EXPECT_EQ(U32At(kMessage.kBody, 70), 3550u);
    EXPECT_EQ(U32At(kMessage.kBody, 74), 3635u) << "3634.6 rounded";
}

// Each refusal ends its connection, so each case opens a new one. The log line is checked as well,
// because a closed connection alone would not tell the reasons apart.
TEST_F(RoadTest, ABadLengthOrARoadMessageBeforeTheWorldLoginClosesTheConnection) {
    ASSERT_TRUE(StartRoad());
    {
        TestClient kEarly;
        ASSERT_TRUE(kEarly.Connect(m_kServer.Port(ServerListener::WorldMgr)));
        ASSERT_TRUE(kEarly.ReceiveSeed());
        kEarly.Send(4, 1, {0});
        // A result of -1 is a closed connection. Elsewhere 0 means that nothing came in the time
        // given, and a positive result means a message.
        EXPECT_EQ(kEarly.Receive().iResult, -1);
        EXPECT_TRUE(m_kServer.WaitForLine("worldmgr refused: 4/1 before the world login"));
    }
    {
        TestClient kLogin;
        TestClient kWorld;
        ASSERT_EQ(Id(EnterWorldManager(kLogin, kWorld)), "3/20");
        // The selection is a single slot byte, so the one byte more is refused by its length even
        // though the login was good and slot 0 has a character.
        kWorld.Send(4, 1, {0, 1});
        EXPECT_EQ(kWorld.Receive().iResult, -1);
        EXPECT_TRUE(m_kServer.WaitForLine("worldmgr refused: 4/1: expected 1 bytes, got 2"));
    }
    TestClient kZone;
    ASSERT_TRUE(kZone.Connect(m_kServer.Port(ServerListener::Zone0)));
    ASSERT_TRUE(kZone.ReceiveSeed());
    // One byte less than the 2 + 16 + 896 = 914 of a whole zone login. The length is judged before
    // the contents, so zeros will do.
    kZone.Send(6, 1, Bytes(913, 0));
    EXPECT_EQ(kZone.Receive().iResult, -1);
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 refused: 6/1: expected 914 bytes, got 913"));
    // Messages the road does not know stay the core's: logged and ignored.
    TestClient kOther;
    ASSERT_TRUE(kOther.Connect(m_kServer.Port(ServerListener::Zone1)));
    ASSERT_TRUE(kOther.ReceiveSeed());
    kOther.Send(9, 9);
    EXPECT_TRUE(m_kServer.WaitForLine("zone1 not known 9/9"));
}

// The zone login's road to its end on the default data (any digest taken), then the game's
// messages: the zone's probe and clock after the last account-data answer, held; the probe
// stamped on the zone goes on to the world manager and comes back stamped again. A probe the
// client changed is refused.
TEST_F(RoadTest, InTheGameTheZoneSendsTheProbeAndTheClockAndTheProbeGoesOnToTheWorldManager) {
    ASSERT_TRUE(StartRoad());
    TestClient kLogin;
    TestClient kWorld;
    TestClient kZone;
    std::uint16_t usHandle = 0;
    EnterZone(kLogin, kWorld, kZone, usHandle);
    // An assertion that fails inside EnterZone does not stop this test by itself. Without the
    // return the steps below would run on connections that may not be open.
    if (HasFatalFailure()) {
        return;
    }
    const std::pair<std::uint8_t, std::uint16_t> akRequests[] = {{28, 2},  {28, 4},  {28, 12},
                                                                 {28, 14}, {28, 10}, {31, 6}};
    // The zone holds back its first messages until the last of these six is answered. Only the
    // arrival of an answer matters here, as the ids are compared in the test of the whole road.
    for (const auto& [ucDepartment, usCommand] : akRequests) {
        kWorld.Send(ucDepartment, usCommand);
        ASSERT_GT(kWorld.Receive().iResult, 0);
    }
    // Taken once the last answer has arrived, so the time measured is a little shorter than the
    // server's own hold. The test therefore asks only for a lower limit of 200 ms.
    const auto kAnswered = std::chrono::steady_clock::now();

    ClientMessage kProbe = kZone.Receive();
    EXPECT_GE(std::chrono::steady_clock::now() - kAnswered, std::chrono::milliseconds(200))
        << "held after the last answer";
    ASSERT_EQ(Id(kProbe), "2/19");
    ASSERT_EQ(kProbe.kBody.size(), 116u);
    // The two stamps, at 40 and 44, are empty on arrival. The client puts the first in on the zone
    // connection and the second on the world manager's.
    EXPECT_EQ(U32At(kProbe.kBody, 40), 0u);
    EXPECT_EQ(U32At(kProbe.kBody, 44), 0u);
    const ClientMessage kClock = kZone.Receive();
    ASSERT_EQ(Id(kClock), "2/73");
    ASSERT_EQ(kClock.kBody.size(), 37u);
    // The year is counted from 1900, as in the C library's time structure: 1900 + 127 = 2027.
    EXPECT_EQ(U32At(kClock.kBody, 20), 127u) << "2027";
    EXPECT_EQ(kClock.kBody[36], 9) << "GMT+9";

    // The stamp is written into the received body itself, so that all the other bytes go back as
    // they came. The server refuses a probe in which one of them differs.
    LittleEndian::StoreU32(kProbe.kBody.data() + 40, 1000);
    kZone.Send(2, 19, kProbe.kBody);
    ClientMessage kOnWorld = kWorld.Receive();
    ASSERT_EQ(Id(kOnWorld), "2/19");
    EXPECT_EQ(kOnWorld.kBody, kProbe.kBody) << "sent on as the zone took it";
    LittleEndian::StoreU32(kOnWorld.kBody.data() + 44, 1001);
    kWorld.Send(2, 19, kOnWorld.kBody);
    EXPECT_TRUE(m_kServer.WaitForLine("worldmgr < 2/19 116"));
    // A later message on the same connection: once its line is logged, the probe sent before it
    // has been read too. Only then does the short wait for an answer, which must stay empty, mean
    // something.
    kWorld.Send(2, 5);
    EXPECT_TRUE(m_kServer.WaitForLine("worldmgr < 2/5 0"));
    EXPECT_EQ(kWorld.Receive(100).iResult, 0) << "nothing answers the stamped probe";

    // A changed byte ends the connection.
    kOnWorld.kBody[3] ^= 0xFF;
    kWorld.Send(2, 19, kOnWorld.kBody);
    EXPECT_EQ(kWorld.Receive().iResult, -1);
    EXPECT_TRUE(m_kServer.WaitForLine("worldmgr refused: 2/19: byte 3 changed"));
    // Without a world-manager connection of the account the probe goes nowhere.
    kZone.Send(2, 19, kProbe.kBody);
    EXPECT_TRUE(
        m_kServer.WaitForLine("zone0 2/19 not sent: the account has no world-manager connection"));
}

TEST_F(RoadTest, InTheGameTheZoneAnswersThePlayersRunWalkAndStop) {
    ASSERT_TRUE(StartRoad());
    TestClient kLogin;
    TestClient kWorld;
    TestClient kZone;
    std::uint16_t usHandle = 0;
    EnterZone(kLogin, kWorld, kZone, usHandle);
    if (HasFatalFailure()) {
        return;
    }

    // The run and the walk from (100, 250) to (300, 250): the player's move at the mode's speed.
    Bytes kMove(16);
    // Fills two points of x and y, four bytes each: 100 and 250 at 0 and 4, then 300 and 250 at 8
    // and 12.
    for (const std::uint32_t uiAt : {0u, 8u}) {
        LittleEndian::StoreU32(kMove.data() + uiAt, uiAt == 0 ? 100 : 300);
        LittleEndian::StoreU32(kMove.data() + uiAt + 4, 250);
    }
    const std::pair<std::uint16_t, std::uint16_t> akModes[] = {{25, 115}, {23, 60}};
    // The same move is sent for both commands, so the only thing that may differ in the answer is
    // the speed at 18: 115 for the run, 60 for the walk. A plain Receive is enough, as this test
    // never asks for the account data after which the clock and the probe would come.
    for (const auto& [usCommand, usSpeed] : akModes) {
        SCOPED_TRACE(usCommand);
        kZone.Send(8, usCommand, kMove);
        const ClientMessage kAnswer = kZone.Receive();
        ASSERT_EQ(Id(kAnswer), "8/105");
        ASSERT_EQ(kAnswer.kBody.size(), 21u);
        EXPECT_EQ(U16At(kAnswer.kBody, 0), usHandle);
        EXPECT_EQ(U32At(kAnswer.kBody, 10), 300u);
        EXPECT_EQ(U32At(kAnswer.kBody, 14), 250u);
        EXPECT_EQ(U16At(kAnswer.kBody, 18), usSpeed);
    }
    // The stop at (300, 250): the placement there.
    const Bytes kStop(kMove.begin() + 8, kMove.end());
    kZone.Send(8, 18, kStop);
    const ClientMessage kPlaced = kZone.Receive();
    ASSERT_EQ(Id(kPlaced), "8/27");
    EXPECT_EQ(kPlaced.kBody, kStop);
}

// ReceiveOf
//   The next message of the department, past the others (the clock, the probes).
ClientMessage ReceiveOf(TestClient& kClient, std::uint8_t ucDepartment) {
    // Messages of other departments are thrown away on the way, so calls have to follow the order
    // in which the server sends: waiting for department 9 loses a message of 7 that came earlier.
    // A timeout or a closed connection ends the loop as well, and the caller's comparison of the
    // id then fails.
    ClientMessage kMessage;
    do {
        kMessage = kClient.Receive();
    } while (kMessage.iResult > 0 && kMessage.ucDepartment != ucDepartment);
    return kMessage;
}

// Follows the one monster of ROAD_DATA from its appearance to its drop in the bag. Handle 8001,
// its 50 HP, the 25 of a hit and the item 5001 all come from that line.
TEST_F(RoadTest, InTheGameTheMonsterComesWithTheMapDiesOfThePlayersAttackAndItsDropIsPickedUp) {
    ASSERT_TRUE(StartRoad());
    TestClient kLogin;
    TestClient kWorld;
    TestClient kZone;
    std::uint16_t usHandle = 0;
    EnterZone(kLogin, kWorld, kZone, usHandle);
    if (HasFatalFailure()) {
        return;
    }
    // The map is ready: the monster's brief.
    kZone.Send(6, 3, {});
    const ClientMessage kBrief = ReceiveOf(kZone, 7);
    ASSERT_EQ(Id(kBrief), "7/8");
    ASSERT_EQ(kBrief.kBody.size(), kMonsterBriefSize);
    EXPECT_EQ(U16At(kBrief.kBody, 0), 8001);
    // The monster's x as the data line gives it, behind its handle and three further bytes.
    EXPECT_EQ(U32At(kBrief.kBody, 5), 3560u);
    // Targeted: its information.
    Bytes kSelect(2);
    LittleEndian::StoreU16(kSelect.data(), 8001);
    kZone.Send(9, 1, kSelect);
    const ClientMessage kInfo = ReceiveOf(kZone, 9);
    ASSERT_EQ(Id(kInfo), "9/2");
    EXPECT_EQ(U32At(kInfo.kBody, 3), 50u);
    // One attack: the zone swings on its own, a swing's time apart, until the monster dies;
    // the second swing's hit kills it and the drop follows. A second start is not answered.
    kZone.Send(9, 43, {});
    const auto kStart = std::chrono::steady_clock::now();
    // A swing is 9/71 followed by 9/72 with the HP left: 50 - 25 = 25 after the first, 25 - 25 = 0
    // after the second.
    for (const std::uint32_t uiLeft : {25u, 0u}) {
        SCOPED_TRACE(uiLeft);
        ASSERT_EQ(Id(ReceiveOf(kZone, 9)), "9/71");
        if (uiLeft == 0) {
            // The clock was started just after the request was sent, so the measured time can fall
            // slightly short of a swing's length. The 50 ms make up for that.
            EXPECT_GE(std::chrono::steady_clock::now() - kStart,
                      std::chrono::milliseconds(kSwingMilliseconds - 50));
            // Sent in the middle of the attack. Were it answered, another message of department 9
            // would come in place of the hit or the death that are expected next.
            kZone.Send(9, 43, {});
        }
        const ClientMessage kHit = ReceiveOf(kZone, 9);
        ASSERT_EQ(Id(kHit), "9/72");
        EXPECT_EQ(U16At(kHit.kBody, 0), usHandle);
        EXPECT_EQ(U32At(kHit.kBody, 7), uiLeft);
    }
    ASSERT_EQ(Id(ReceiveOf(kZone, 9)), "9/74");
    const ClientMessage kDrop = ReceiveOf(kZone, 7);
    ASSERT_EQ(Id(kDrop), "7/10");
    EXPECT_EQ(U16At(kDrop.kBody, 2), 5001);
    // Waiting for the last hit's line first makes the count below final: the hit that leaves 25
    // may be logged once and no more, although the attack was started twice.
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 monster 8001 hit 25, 0 left; dies"));
    EXPECT_EQ(m_kServer.CountLines("zone0 monster 8001 hit 25, 25 left"), 1);

    // The drop picked up: 833, the cell change into a bag slot, the ground item gone; again:
    // 843.
    const std::uint16_t usDrop = U16At(kDrop.kBody, 0);
    // What is picked up is named by the ground item's own handle from the drop message, not by the
    // item id 5001, which other items could share.
    Bytes kPick(2);
    LittleEndian::StoreU16(kPick.data(), usDrop);
    kZone.Send(12, 9, kPick);
    const ClientMessage kPicked = ReceiveOf(kZone, 12);
    ASSERT_EQ(Id(kPicked), "12/9");
    EXPECT_EQ(U16At(kPicked.kBody, 0), 5001);
    EXPECT_EQ(U16At(kPicked.kBody, 6), kPickedUpCode);
    const ClientMessage kCell = ReceiveOf(kZone, 12);
    ASSERT_EQ(Id(kCell), "12/0");
    // The place is one 16-bit word with the kind of storage in the upper six bits and the index in
    // the lower ten, so shifting by ten leaves the storage alone.
    EXPECT_EQ(U16At(kCell.kBody, 2) >> 10, kBagListType);
    EXPECT_EQ(U16At(kCell.kBody, 4), 5001);
    const ClientMessage kGone = ReceiveOf(kZone, 6);
    ASSERT_EQ(Id(kGone), "6/5");
    // The ground item leaves under the handle it was dropped with. The same request sent again
    // below then finds nothing.
    EXPECT_EQ(U16At(kGone.kBody, 0), usDrop);
    kZone.Send(12, 9, kPick);
    const ClientMessage kAgain = ReceiveOf(kZone, 12);
    ASSERT_EQ(Id(kAgain), "12/9");
    EXPECT_EQ(U16At(kAgain.kBody, 6), kPickUpGoneCode);
}

// ReceiveAct
//   The next department-8 message, past the others (the clock, the probes).
ClientMessage ReceiveAct(TestClient& kClient) {
    // Works as ReceiveOf does with 8: a receive that fails ends the loop too and is returned, so
    // the id has to be compared before the body is read.
    ClientMessage kMessage;
    do {
        kMessage = kClient.Receive();
    } while (kMessage.iResult > 0 && kMessage.ucDepartment != 8);
    return kMessage;
}

// The length goes into a single byte in front of the text, so a line has to stay below 256
// characters. "good morning" makes 1 + 12 = 13 bytes.
Bytes LineBody(std::string_view kText) {
    Bytes kBody = {static_cast<std::uint8_t>(kText.size())};
    kBody.insert(kBody.end(), kText.begin(), kText.end());
    return kBody;
}

TEST_F(RoadTest, InTheGameChatIsEchoedAndTheAdministratorQueryAnsweredByAccount) {
    ASSERT_TRUE(StartRoad());
    TestClient kLogin;
    TestClient kWorld;
    TestClient kZone;
    std::uint16_t usHandle = 0;
    EnterZone(kLogin, kWorld, kZone, usHandle);
    if (HasFatalFailure()) {
        return;
    }
    TestClient kStaffLogin;
    TestClient kStaffWorld;
    TestClient kStaffZone;
    std::uint16_t usStaffHandle = 0;
    // Token, slot and name have to match the second account in ROAD_DATA. Both players are on the
    // first zone server at once, each with a handle of its own.
    EnterZone(kStaffLogin, kStaffWorld, kStaffZone, usStaffHandle, "TOKEN-B", 1, "Taken");
    if (HasFatalFailure()) {
        return;
    }

    kZone.Send(8, 1, LineBody("good morning"));
    const ClientMessage kEcho = ReceiveAct(kZone);
    ASSERT_EQ(Id(kEcho), "8/2");
    EXPECT_EQ(U16At(kEcho.kBody, 0), usHandle);
    // The speaker's handle in two bytes, the length, one byte for where the line is shown, then
    // the text: 4 + 12 = 16, the size that the log line gives.
    ASSERT_EQ(kEcho.kBody.size(), 4u + 12);
    EXPECT_EQ(kEcho.kBody[2], 12);
    EXPECT_EQ(kEcho.kBody[3], 2) << "shown in the chat windows";
    EXPECT_EQ(TextAt(kEcho.kBody, 4, 12), "good morning");
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 > 8/2 16"));

    // The query: the plain account an ordinary notice first, the administrator the staff notice
    // alone; neither is echoed.
    const struct {
        TestClient* pkZone;
        std::vector<std::string> kNotices;
    } kCases[] = {
        {&kZone, {"Welcome to the test server", "Staff grade at 900"}},
        {&kStaffZone, {"Staff grade at 900"}},
    };
    // Each account asks on its own connection, and the same words get a different answer by the
    // account's administrator mark.
    for (const auto& kCase : kCases) {
        kCase.pkZone->Send(8, 1, LineBody("&adminlevel"));
        for (const std::string& kNotice : kCase.kNotices) {
            const ClientMessage kMessage = ReceiveAct(*kCase.pkZone);
            ASSERT_EQ(Id(kMessage), "8/17");
            EXPECT_EQ(TextAt(kMessage.kBody, 1, kMessage.kBody.size() - 1), kNotice);
            EXPECT_EQ(kMessage.kBody[0], kNotice.size());
        }
        // Waits 200 ms for a message that must not come. An echo of the query or a notice too many
        // would make the result positive.
        EXPECT_EQ(kCase.pkZone->Receive(200).iResult, 0) << "nothing more, no echo";
    }
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 chat &adminlevel"));
    // A notice is its length byte and the text: "Staff grade at 900" has 18 characters, which
    // makes 19.
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 > 8/17 19"));
}

TEST_F(RoadTest, AWhisperReachesOneselfAnotherOnlinePlayerOrFailsFor3945) {
    ASSERT_TRUE(StartRoad());
    TestClient kLogin;
    TestClient kWorld;
    TestClient kZone;
    std::uint16_t usHandle = 0;
    EnterZone(kLogin, kWorld, kZone, usHandle);
    if (HasFatalFailure()) {
        return;
    }
    TestClient kOtherLogin;
    TestClient kOtherWorld;
    TestClient kOtherZone;
    std::uint16_t usOtherHandle = 0;
    EnterZone(kOtherLogin, kOtherWorld, kOtherZone, usOtherHandle, "TOKEN-B", 1, "Taken");
    if (HasFatalFailure()) {
        return;
    }
    // The target's name in 16 bytes, then the line with its length. "note to self" gives 16 + 1 +
    // 12 = 29 bytes, and the sent echo has the same size.
    const auto Whisper = [](std::string_view kName, std::string_view kText) {
        Bytes kBody = Name16(kName);
        const Bytes kLine = LineBody(kText);
        kBody.insert(kBody.end(), kLine.begin(), kLine.end());
        return kBody;
    };

    // To oneself: the sent echo and the whisper itself, both on the world manager.
    kWorld.Send(8, 12, Whisper("Aldric", "note to self"));
    // The echo has to come first and the whisper second, as both arrive on this one connection and
    // are read in turn.
    ClientMessage kMessage = ReceiveAct(kWorld);
    ASSERT_EQ(Id(kMessage), "8/15");
    EXPECT_EQ(TextAt(kMessage.kBody, 0, 16), "Aldric");
    EXPECT_EQ(kMessage.kBody.size(), 16u + 1 + 12);
    kMessage = ReceiveAct(kWorld);
    ASSERT_EQ(Id(kMessage), "8/13");
    EXPECT_EQ(TextAt(kMessage.kBody, 0, 16), "Aldric");
    EXPECT_EQ(kMessage.kBody[16], 0);
    EXPECT_EQ(TextAt(kMessage.kBody, 18, 12), "note to self");
    EXPECT_TRUE(m_kServer.WaitForLine("worldmgr whisper Aldric > Aldric (own)"));

    // To the other account's character: the whisper there, the sent echo here.
    kWorld.Send(8, 12, Whisper("Taken", "hi"));
    // The echo names the one written to, the whisper the one who wrote, so the two sides see
    // different names for the same line.
    kMessage = ReceiveAct(kWorld);
    ASSERT_EQ(Id(kMessage), "8/15");
    EXPECT_EQ(TextAt(kMessage.kBody, 0, 16), "Taken");
    kMessage = ReceiveAct(kOtherWorld);
    ASSERT_EQ(Id(kMessage), "8/13");
    EXPECT_EQ(TextAt(kMessage.kBody, 0, 16), "Aldric");
    EXPECT_EQ(TextAt(kMessage.kBody, 18, 2), "hi");

    // A name nobody has.
    kWorld.Send(8, 12, Whisper("Nobody", "hello?"));
    kMessage = ReceiveAct(kWorld);
    ASSERT_EQ(Id(kMessage), "8/14");
    // The whole body is this two-byte code, as the size in the log line below shows. The text that
    // could not be delivered is not sent back.
    EXPECT_EQ(U16At(kMessage.kBody, 0), 3945);
    EXPECT_TRUE(m_kServer.WaitForLine("worldmgr > 8/14 2"));
}

} // namespace
