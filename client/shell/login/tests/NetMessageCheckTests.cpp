// The shared message checks: a body of the right length passes untouched; any other is logged
// with its reason and fails its connection.

#include "client/shell/login/NetMessageCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/shell/tests/NetConnectionTestSupport.h"
#include "engine/core/object/NiRefPtr.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/ScriptedPeer.h"

namespace {

using namespace net_test;

// Runs the body-length checks from a table of cases against a live loopback connection. RunCheck
// turns a case into one call of the check that its eCheck selects, with 3/4 as the message
// numbers, and the test then compares the result, the logged text and the state of the connection.
// A refusal leaves its connection disconnected, so the peer and the connection are made anew for
// each case. The last test passes a null connection and looks at the log and the return value
// alone.
enum class Check { Fixed, Minimum, Counted };

// uiCount and uiEntrySize are read for Counted alone; the other rows leave them 0. pcLogged is
// compared for passing rows too, where "" demands that nothing was logged.
struct CheckCase {
    const char* pcName;
    Check eCheck;
    std::uint32_t uiLength;
    std::uint32_t uiA; // expected, minimum or header
    std::uint32_t uiCount;
    std::uint32_t uiEntrySize;
    bool bPasses;
    const char* pcLogged; // the logged line when refused
};

bool RunCheck(KtNetConnection* pkConnection, const CheckCase& kCase) {
    switch (kCase.eCheck) {
    case Check::Fixed:
        return CheckFixedBody(pkConnection, 3, 4, kCase.uiLength, kCase.uiA);
    case Check::Minimum:
        return CheckMinimumBody(pkConnection, 3, 4, kCase.uiLength, kCase.uiA);
    case Check::Counted:
        return CheckCountedBody(pkConnection, 3, 4, kCase.uiLength, kCase.uiA, kCase.uiCount,
                                kCase.uiEntrySize);
    }
    return true;
}

TEST(NetMessageCheck, PassesExactBodiesAndRefusesOthersFailingTheConnection) {
    // The counted rows need 1 + 2 x 121 = 243 bytes, so 242 and 244 are refused. In the wrapping
    // row 0x80000000 x 2 is 0 in 32 bits, and 4 + 0 would equal the length 4.
    const CheckCase akCases[] = {
        {"fixed exact", Check::Fixed, 5, 5, 0, 0, true, ""},
        {"fixed short", Check::Fixed, 4, 5, 0, 0, false,
         "refused 3/4 (4 bytes): a body of 5 bytes expected\n"},
        {"fixed long", Check::Fixed, 6, 5, 0, 0, false,
         "refused 3/4 (6 bytes): a body of 5 bytes expected\n"},
        {"minimum exact", Check::Minimum, 3, 3, 0, 0, true, ""},
        {"minimum longer", Check::Minimum, 40, 3, 0, 0, true, ""},
        {"minimum short", Check::Minimum, 2, 3, 0, 0, false,
         "refused 3/4 (2 bytes): a body of at least 3 bytes expected\n"},
        {"counted exact", Check::Counted, 1 + 2 * 121, 1, 2, 121, true, ""},
        {"counted empty list", Check::Counted, 1, 1, 0, 121, true, ""},
        {"counted one short", Check::Counted, 242, 1, 2, 121, false,
         "refused 3/4 (242 bytes): 1 + 2 x 121 bytes expected\n"},
        {"counted one long", Check::Counted, 244, 1, 2, 121, false,
         "refused 3/4 (244 bytes): 1 + 2 x 121 bytes expected\n"},
        // A count whose product passes 32 bits must not wrap round to the length.
        {"counted wrapping", Check::Counted, 4, 4, 0x80000000u, 2, false,
         "refused 3/4 (4 bytes): 4 + 2147483648 x 2 bytes expected\n"},
    };
    SocketLayer kSockets;
    for (const CheckCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        ScriptedPeer kPeer(ScrambleTable());
        ASSERT_TRUE(kPeer.IsListening());
        kPeer.Accept();
        NiRefPtr<CountingConnection> spConnection = new CountingConnection;
        ASSERT_TRUE(ConnectLoopback(*spConnection, kPeer.GetPort()));
        // The capture starts after the connect, so that the exact comparison below sees the
        // check's own output.
        DebugOutputCapture kLog;
        EXPECT_EQ(RunCheck(spConnection, kCase), kCase.bPasses);
        EXPECT_EQ(kLog.Text(), kCase.pcLogged);
        EXPECT_EQ(spConnection->IsConnected(), kCase.bPasses);
        EXPECT_EQ(spConnection->IsDisconnected(), !kCase.bPasses);
        EXPECT_EQ(spConnection->m_uiDisconnects, kCase.bPasses ? 0u : 1u);
        kPeer.Finish();
    }
}

TEST(NetMessageCheck, RefusalWithoutConnectionIsOnlyLogged) {
    DebugOutputCapture kLog;
    EXPECT_FALSE(RefuseMessage(nullptr, 3, 23, 7, "a reason"));
    EXPECT_EQ(kLog.Text(), "refused 3/23 (7 bytes): a reason\n");
    // 0 bytes against an expected 2: the null connection goes through a check as well.
    EXPECT_FALSE(CheckFixedBody(nullptr, 3, 1, 0, 2));
}

} // namespace
