// The account-data replies: each sets its arrival whatever it holds; a settings block replaces
// the client's copy only when present and stamped like it; the quick-slot, prison, store and
// duplicate-login messages; a body of the wrong length is refused with nothing applied.

#include "client/shell/login/AccountDataReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/game/AccountBlocks.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountDataState.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/windows/status/StoreSetting.h"
#include "client/windows/travel/ShortCutData.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/LittleEndian.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/ScriptedPeer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// All the state these replies touch, put back before and after each test.
class AccountDataRepliesTest : public ::testing::Test {
protected:
    // The replies write to program-wide records, so the reset runs before each test, against
    // leftovers from elsewhere, and after it, so that nothing leaks into later tests.
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        ResetAccountDataState();
        ResetAccountBlocks();
        GetSystemOptionBlock() = SystemOptionBlock();
        GetKeyMappingBlock() = KeyMappingBlock();
        ShortCutData::Get().Clear();
        // The store tests rely on this 5: it is the value they expect to find when a setting is
        // ignored or refused.
        SetStoreSlotCount(5);
        KtSessionInfo::Get().SetKicked(false);
        PlayerData::Get().Reset();
    }

    // Passes a null connection, which suits bodies of the right length; the refusal test needs a
    // live connection to see it fail and calls the handler directly.
    static bool Handle(std::uint32_t uiDepartment, std::uint32_t uiCommand, const Bytes& kBody) {
        return HandleAccountDataReply(nullptr, uiDepartment, uiCommand,
                                      static_cast<std::uint32_t>(kBody.size()), kBody.data());
    }
};

// Block
//   A reply body: the present byte, then the block of uiSize bytes starting with the stamp
//   (u16, three bytes) and filled with uiFill.
Bytes Block(std::uint8_t ucPresent, std::uint32_t uiSize, std::uint16_t usMajor, std::uint8_t a,
            std::uint8_t b, std::uint8_t c, std::uint8_t ucFill) {
    // Byte n of the block sits at kBody[1 + n], because the present byte comes first. The stamp
    // therefore fills body bytes 1 to 5, which are block bytes 0 to 4, and the fill begins at
    // block byte 5.
    Bytes kBody(1 + uiSize, ucFill);
    kBody[0] = ucPresent;
    LittleEndian::StoreU16(&kBody[1], usMajor);
    kBody[3] = a;
    kBody[4] = b;
    kBody[5] = c;
    return kBody;
}

// One kind of settings block: its reply's numbers, the block size without the present byte, the
// stamp the client's copy starts with after a reset, and the part whose arrival the reply marks.
struct BlockCase {
    const char* pcName;
    std::uint32_t uiDepartment;
    std::uint32_t uiCommand;
    std::uint32_t uiSize;
    std::uint16_t usMajor;
    std::uint8_t aucMinor[3];
    AccountDataPart ePart;
};

// System options appear twice because two messages, 28/11 and 22/11, carry the same block to the
// same part. The body is one byte longer than the size given here, so 23 becomes a 24-byte reply.
const BlockCase kBlockCases[] = {
    {"game options", 28, 5, 23, 5, {3, 24, 0}, AccountDataPart::GameOptions},
    {"system options", 28, 11, 52, 2006, {11, 24, 0}, AccountDataPart::SystemOptions},
    {"system options 22/11", 22, 11, 52, 2006, {11, 24, 0}, AccountDataPart::SystemOptions},
    {"window layout", 28, 13, 226, 2007, {1, 24, 0}, AccountDataPart::WindowLayout},
    {"key mapping", 28, 15, 242, 2008, {3, 17, 0}, AccountDataPart::KeyMapping},
};

// Accepted
//   The accepted flag of a block's reply.
bool Accepted(AccountDataPart ePart) {
    const AccountDataState& kState = GetAccountDataState();
    switch (ePart) {
    case AccountDataPart::GameOptions:
        return kState.bGameOptionsAccepted;
    case AccountDataPart::SystemOptions:
        return kState.bSystemOptionsAccepted;
    case AccountDataPart::WindowLayout:
        return kState.bWindowLayoutAccepted;
    case AccountDataPart::KeyMapping:
        return kState.bKeyMappingAccepted;
    // The quick slots and the prison state have no accepted flag among these cases, so they report
    // false.
    default:
        return false;
    }
}

// CopyByte
//   Byte uiIndex of the client's copy of the block.
std::uint8_t CopyByte(AccountDataPart ePart, std::uint32_t uiIndex) {
    // Two of the blocks are kept as bytes and can be indexed directly. The other two are objects,
    // so they are written out to a buffer first and the byte is read from that; the index must lie
    // within the block's size.
    switch (ePart) {
    case AccountDataPart::GameOptions:
        return GetGameOptionBlock()[uiIndex];
    case AccountDataPart::WindowLayout:
        return GetWindowLayoutBlock()[uiIndex];
    case AccountDataPart::SystemOptions: {
        std::uint8_t aucOut[SystemOptionBlock::kSize];
        GetSystemOptionBlock().Write(aucOut);
        return aucOut[uiIndex];
    }
    case AccountDataPart::KeyMapping: {
        std::uint8_t aucOut[KeyMappingBlock::kSize];
        GetKeyMappingBlock().Write(aucOut);
        return aucOut[uiIndex];
    }
    default:
        return 0;
    }
}

// Runs three replies for each block, differing from the good one in a single respect, so that a
// failure points to either the stamp check or the present byte. Arrival is expected in all three,
// since the login waits for replies and not for usable content.
TEST_F(AccountDataRepliesTest, BlocksAreTakenOnlyWhenPresentAndStampedLikeTheCopy) {
    for (const BlockCase& kCase : kBlockCases) {
        SCOPED_TRACE(kCase.pcName);
        const std::uint8_t* m = kCase.aucMinor;
        // No block holds 0x77 at its byte 7 from the start.
        constexpr std::uint8_t kFill = 0x77;
        // The same stamp: taken, and counted as arrived.
        ResetAll();
        Bytes kGood = Block(1, kCase.uiSize, kCase.usMajor, m[0], m[1], m[2], kFill);
        EXPECT_TRUE(Handle(kCase.uiDepartment, kCase.uiCommand, kGood));
        EXPECT_TRUE(HasAccountDataArrived(kCase.ePart));
        EXPECT_TRUE(Accepted(kCase.ePart));
        // Byte 7 lies past the five stamp bytes, so it shows that the content was copied and not
        // merely that the stamps match.
        EXPECT_EQ(CopyByte(kCase.ePart, 7), kFill);

        // Another stamp (one minor byte off): ignored, but arrived all the same.
        ResetAll();
        Bytes kOtherStamp = Block(1, kCase.uiSize, kCase.usMajor, m[0],
                                  static_cast<std::uint8_t>(m[1] + 1), m[2], kFill);
        EXPECT_TRUE(Handle(kCase.uiDepartment, kCase.uiCommand, kOtherStamp));
        EXPECT_TRUE(HasAccountDataArrived(kCase.ePart));
        EXPECT_FALSE(Accepted(kCase.ePart));
        // This comparison means something only because the default blocks do not hold the fill
        // value at byte 7.
        EXPECT_NE(CopyByte(kCase.ePart, 7), kFill);

        // Nothing present: ignored, arrived.
        ResetAll();
        // The stamp is the right one here, so only the present byte of 0 can cause the block to be
        // ignored.
        Bytes kAbsent = Block(0, kCase.uiSize, kCase.usMajor, m[0], m[1], m[2], kFill);
        EXPECT_TRUE(Handle(kCase.uiDepartment, kCase.uiCommand, kAbsent));
        EXPECT_TRUE(HasAccountDataArrived(kCase.ePart));
        EXPECT_FALSE(Accepted(kCase.ePart));
    }
}

TEST_F(AccountDataRepliesTest, GameOptionsFillTheMirrorAndAFailedReplyClearsTheFlag) {
    Bytes kGood = Block(1, 23, 5, 3, 24, 0, 0);
    // Block byte 7 is body byte 8. The rest of the content is zero, so 0x5A can have come from
    // nowhere else when the mirror is checked.
    kGood[1 + 7] = 0x5A;
    ASSERT_TRUE(Handle(28, 5, kGood));
    EXPECT_EQ(GetAccountDataState().ucGameOptionMirror, 0x5A);
    EXPECT_TRUE(GetAccountDataState().bGameOptionsAccepted);
    // A later reply without content clears the accepted flag and keeps the copy.
    ASSERT_TRUE(Handle(28, 5, Block(0, 23, 5, 3, 24, 0, 0)));
    EXPECT_FALSE(GetAccountDataState().bGameOptionsAccepted);
    // The second reply held 0 at this byte, so finding 0x5A shows that an absent block does not
    // overwrite the copy even though the flag is cleared.
    EXPECT_EQ(GetGameOptionBlock()[7], 0x5A);
}

// System options differ from game options here: a reply without content leaves the accepted flag
// as it was. The flag must be set first for this to show, because after a reset it is false in
// either case.
TEST_F(AccountDataRepliesTest, AnEmptySystemOptionReplyLeavesItsFlag) {
    ASSERT_TRUE(Handle(28, 11, Block(1, 52, 2006, 11, 24, 0, 1)));
    ASSERT_TRUE(GetAccountDataState().bSystemOptionsAccepted);
    // Sent as 22/11 after a block taken through 28/11, so it also checks that the second message
    // leaves the shared flag alone.
    ASSERT_TRUE(Handle(22, 11, Block(0, 52, 2006, 11, 24, 0, 0)));
    EXPECT_TRUE(GetAccountDataState().bSystemOptionsAccepted);
}

// One quick-slot reply and its expected result. The level matters only when no data is present,
// and uiPurges is the number of purges this one reply should cause.
struct QuickSlotCase {
    const char* pcName;
    std::uint8_t ucPresent;
    std::uint32_t uiPackedLength;
    std::uint8_t ucLevel;
    bool bDefault;
    bool bPresent;
    std::uint32_t uiPurges;
};

TEST_F(AccountDataRepliesTest, QuickSlotData) {
    // Without data the default slots are chosen at level 5 but not at level 6. The last row claims
    // 1021 bytes: with the 4-byte length in front that makes 1025, one more than the 1024 that
    // follow the present byte, so the data is dropped and the defaults are not chosen either.
    const QuickSlotCase akCases[] = {
        {"none, level 5", 0, 0, 5, true, false, 0},
        {"none, level 6", 0, 0, 6, false, false, 0},
        {"data", 1, 100, 5, false, true, 1},
        {"data whose length does not fit", 1, 1021, 5, false, false, 0},
    };
    for (const QuickSlotCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        ResetAll();
        PlayerData::Get().SetLevel(kCase.ucLevel);
        // The counter is read before the reply and compared as a difference, so the result does
        // not depend on purges made by earlier rows or by the reset.
        const std::uint32_t uiPurges = ShortCutData::Get().GetPurgeCount();
        // The body keeps its full 1025 bytes in every row, since the length check applies whether
        // or not data is present; only the packed length inside it varies.
        Bytes kBody(1 + 1024, 0);
        kBody[0] = kCase.ucPresent;
        LittleEndian::StoreU32(&kBody[1], kCase.uiPackedLength);
        ASSERT_TRUE(Handle(28, 3, kBody));
        const AccountDataState& kState = GetAccountDataState();
        // Even the row with a packed length that does not fit counts as arrived, so bad contents
        // cannot hold up the login.
        EXPECT_TRUE(HasAccountDataArrived(AccountDataPart::QuickSlots));
        EXPECT_EQ(kState.bDefaultQuickSlots, kCase.bDefault);
        EXPECT_EQ(kState.bQuickSlotDataPresent, kCase.bPresent);
        EXPECT_EQ(ShortCutData::Get().HasServerData(), kCase.bPresent);
        EXPECT_EQ(ShortCutData::Get().GetPurgeCount() - uiPurges, kCase.uiPurges);
    }
}

TEST_F(AccountDataRepliesTest, PrisonStoreAndDuplicateLogin) {
    Bytes kPrison = {0, 0, 0, 0};
    // The body is two little-endian values, a code and then the minutes. 3504 means in prison, and
    // the minutes are kept only with that code.
    LittleEndian::StoreU16(&kPrison[0], 3504);
    LittleEndian::StoreU16(&kPrison[2], 45);
    ASSERT_TRUE(Handle(31, 7, kPrison));
    EXPECT_TRUE(HasAccountDataArrived(AccountDataPart::PrisonState));
    EXPECT_TRUE(GetAccountDataState().bInPrison);
    EXPECT_EQ(GetAccountDataState().uiPrisonMinutes, 45u);
    // Only the code changes, and the body still says 45 minutes; the expected 0 shows that the
    // minutes are cleared and not copied.
    LittleEndian::StoreU16(&kPrison[0], 3505);
    ASSERT_TRUE(Handle(31, 7, kPrison));
    EXPECT_FALSE(GetAccountDataState().bInPrison);
    EXPECT_EQ(GetAccountDataState().uiPrisonMinutes, 0u);

    // 21 is just over the limit and leaves the 5 from the reset, while 20 is taken, which fixes
    // the limit as inclusive.
    ASSERT_TRUE(Handle(36, 16, {21}));
    EXPECT_EQ(GetStoreSlotCount(), 5);
    ASSERT_TRUE(Handle(36, 16, {20}));
    EXPECT_EQ(GetStoreSlotCount(), 20);

    // The code that must not kick comes first, because the kicked flag stays set once 1667 has
    // arrived and would hide a wrong match afterwards.
    ASSERT_TRUE(Handle(3, 23, {0x84, 0x06})); // 1668
    EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
    ASSERT_TRUE(Handle(3, 23, {0x83, 0x06})); // 1667
    EXPECT_TRUE(KtSessionInfo::Get().IsKicked());

    // Taken without effect, whatever the body; others are not taken.
    EXPECT_TRUE(Handle(28, 7, {1, 2, 3}));
    EXPECT_TRUE(Handle(28, 9, {}));
    // 28/4 is the number of a request, not of its reply, so the handler must leave it untaken; 4/2
    // belongs to no account-data reply.
    EXPECT_FALSE(Handle(28, 4, {}));
    EXPECT_FALSE(Handle(4, 2, {0, 0}));
}

TEST_F(AccountDataRepliesTest, AllSixArriveAndAreClearedTogether) {
    EXPECT_FALSE(AllAccountDataArrived());
    // All-zero bodies of the right length are enough, because a present byte of 0 still marks the
    // arrival. The lengths are the block sizes plus that byte, so 226 gives 227.
    ASSERT_TRUE(Handle(28, 3, Bytes(1025, 0)));
    ASSERT_TRUE(Handle(28, 5, Bytes(24, 0)));
    ASSERT_TRUE(Handle(28, 13, Bytes(227, 0)));
    ASSERT_TRUE(Handle(28, 15, Bytes(243, 0)));
    // Four of the six have arrived at this point, and the check is repeated after the fifth, so
    // neither a missing system-options reply nor a missing prison reply can pass unnoticed.
    EXPECT_FALSE(AllAccountDataArrived());
    ASSERT_TRUE(Handle(28, 11, Bytes(53, 0)));
    EXPECT_FALSE(AllAccountDataArrived());
    ASSERT_TRUE(Handle(31, 7, Bytes(4, 0)));
    EXPECT_TRUE(AllAccountDataArrived());
    // One call clears all the marks, as the login framework does both on entering and on handing
    // over, so replies of one login cannot complete the next.
    ClearAccountDataArrivals();
    EXPECT_FALSE(AllAccountDataArrived());
    EXPECT_FALSE(HasAccountDataArrived(AccountDataPart::QuickSlots));
}

// A message and the only body length it accepts, counted with the present byte where the message
// has one.
struct RefusalCase {
    std::uint32_t uiDepartment;
    std::uint32_t uiCommand;
    std::uint32_t uiRightLength;
};

TEST_F(AccountDataRepliesTest, WrongLengthsAreRefusedFailingTheConnectionWithNothingApplied) {
    const RefusalCase akCases[] = {
        {3, 23, 2},    {28, 3, 1025}, {28, 5, 24}, {28, 11, 53}, {22, 11, 53},
        {28, 13, 227}, {28, 15, 243}, {31, 7, 4},  {36, 16, 1},
    };
    // Declared outside the loops so that it outlives every peer and connection made inside them.
    net_test::SocketLayer kSockets;
    for (const RefusalCase& kCase : akCases) {
        // One byte short and one byte long, so a check that merely tests for enough bytes fails
        // the second round. For 36/16 the short body is empty.
        for (const std::int32_t iDelta : {-1, 1}) {
            SCOPED_TRACE(std::to_string(kCase.uiDepartment) + "/" +
                         std::to_string(kCase.uiCommand) + " " + std::to_string(iDelta));
            ResetAll();
            // Each round needs its own peer and connection, because the refusal under test ends
            // the connection.
            ScriptedPeer kPeer(net_test::ScrambleTable());
            ASSERT_TRUE(kPeer.IsListening());
            kPeer.Accept();
            NiRefPtr<net_test::CountingConnection> spConnection = new net_test::CountingConnection;
            // The connection must really be up first; otherwise IsDisconnected below could be true
            // without any refusal.
            ASSERT_TRUE(net_test::ConnectLoopback(*spConnection, kPeer.GetPort()));
            // Every byte 0x01: a body that would be applied if it were read.
            const Bytes kBody(
                static_cast<std::size_t>(static_cast<std::int32_t>(kCase.uiRightLength) + iDelta),
                0x01);
            DebugOutputCapture kLog;
            // True is expected although the body is refused: the message counts as taken, so it is
            // not offered to another handler.
            EXPECT_TRUE(HandleAccountDataReply(spConnection, kCase.uiDepartment, kCase.uiCommand,
                                               static_cast<std::uint32_t>(kBody.size()),
                                               kBody.data()));
            EXPECT_NE(kLog.Text().find("refused"), std::string::npos);
            EXPECT_TRUE(spConnection->IsDisconnected());
            // Every part is checked, not just the one the message belongs to. Unlike unusable
            // content in a body of the right length, a wrong length must not count as an arrival.
            for (std::uint32_t uiPart = 0; uiPart < kAccountDataPartCount; uiPart++) {
                EXPECT_FALSE(HasAccountDataArrived(static_cast<AccountDataPart>(uiPart)));
            }
            // A 36/16 body of 0x01 bytes would have set 1 here had it been applied, so the
            // unchanged 5 shows it was not.
            EXPECT_EQ(GetStoreSlotCount(), 5);
            EXPECT_FALSE(KtSessionInfo::Get().IsKicked());
            kPeer.Finish();
        }
    }
}

} // namespace
