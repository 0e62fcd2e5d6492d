#pragma once

// The capturing connections of the request tests: the network manager's zone and world-manager
// connections connected to scripted peers on the loopback, each peer expecting exactly the
// payloads given (unscrambled, in order) and then the close, so that a request too many, a
// byte wrong or a refused request's staged bytes prefixing the next one all fail the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "client/game/GameFrameWork.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "testkit/ScriptedPeer.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace game_request_test {

using net_test::Bytes;

// RunOnPeers
//   Connects both connections to peers expecting exactly kZoneExpected and kWorldExpected,
//   takes them into a framework, runs the step on it, flushes and closes both and checks what
//   the peers read. The network manager's connections are made afresh and shut down after.
inline void RunOnPeers(const std::vector<Bytes>& kZoneExpected,
                       const std::vector<Bytes>& kWorldExpected,
                       const std::function<void(GameFrameWork&)>& kStep) {
    using namespace net_test;
    KtNetManager& kNet = KtNetManager::GetInstance();
    kNet.Shutdown();
    ASSERT_TRUE(kNet.CreateConnections());
    KtGameConnection* pkZone = kNet.GetCurrentZoneConnection();
    KtGameConnection* pkWorld = kNet.GetWorldConnection();
    ScriptedPeer kZonePeer(ScrambleTable());
    ScriptedPeer kWorldPeer(ScrambleTable());
    kZonePeer.Accept();
    kWorldPeer.Accept();
    for (const Bytes& kPayload : kZoneExpected) {
        kZonePeer.ExpectPayload(kPayload);
    }
    for (const Bytes& kPayload : kWorldExpected) {
        kWorldPeer.ExpectPayload(kPayload);
    }
    kZonePeer.ExpectClosed();
    kWorldPeer.ExpectClosed();
    ASSERT_TRUE(ConnectLoopback(*pkZone, kZonePeer.GetPort()));
    ASSERT_TRUE(ConnectLoopback(*pkWorld, kWorldPeer.GetPort()));
    {
        GameFrameWork kGame;
        ASSERT_TRUE(kGame.AttachConnections());
        kStep(kGame);
    }
    EXPECT_TRUE(FlushAll(*pkZone));
    EXPECT_TRUE(FlushAll(*pkWorld));
    pkZone->Close();
    pkWorld->Close();
    EXPECT_TRUE(kZonePeer.Finish()) << kZonePeer.GetFailure();
    EXPECT_TRUE(kWorldPeer.Finish()) << kWorldPeer.GetFailure();
    kNet.Shutdown();
}

// Concat / TextBytes
//   The parts one after the other; a text's bytes without its terminator.
inline Bytes Concat(std::initializer_list<Bytes> kParts) {
    Bytes kAll;
    for (const Bytes& kPart : kParts) {
        kAll.insert(kAll.end(), kPart.begin(), kPart.end());
    }
    return kAll;
}

inline Bytes TextBytes(const std::string& kText) {
    return Bytes(kText.begin(), kText.end());
}

// A row of a display text table: its id and text.
struct TextRow {
    std::uint32_t m_uiId;
    const char* m_pcText;
};

// LoadTextRows
//   A text table of the holder's kind in the folder, holding the rows, loaded.
template <typename Holder>
bool LoadTextRows(const TempFolder& kFolder, std::initializer_list<TextRow> kRows) {
    TableWriter kWriter(Holder::kVersion);
    for (const TextRow& kRow : kRows) {
        const std::string kValue = kRow.m_pcText;
        TableRecord kRecord;
        kRecord.U32(kRow.m_uiId).Text("None", 32).Text("None", 32).Text(kValue, kValue.size() + 1);
        kWriter.AddRecord(kRecord);
    }
    const std::string kPath = kFolder.PathOf(Holder::kFileName);
    return kWriter.Write(kPath) && Holder::Load(kPath.c_str());
}

// A fixture with the sockets the peers need.
class GameRequestTest : public ::testing::Test {
protected:
    void SetUp() override { KtNetManager::GetInstance().Shutdown(); }
    void TearDown() override { KtNetManager::GetInstance().Shutdown(); }

    net_test::SocketLayer m_kSocketLayer;
};

} // namespace game_request_test
