#pragma once

// What the tests of the world-manager login, the zone login and the zone transfer share: the
// socket layer, server frames as a scripted peer sends them, frameworks that stand in for the
// account, character-select and game frameworks and keep the framework messages they get, and
// a fixture that registers them with the framework manager, makes the network manager's
// connections, replaces the sleeps and puts everything back at the end.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "client/shell/KtGameConnection.h"
#include "client/ui/KtFrameWork.h"
#include "platform/system/Sleep.h"

namespace zone_test {

using Bytes = std::vector<std::uint8_t>;

// One framework message as a stand-in got it.
struct Delivered {
    std::uint32_t m_uiMessage;
    std::uint32_t m_uiParamA;
    bool operator==(const Delivered&) const = default;
};

// A framework that keeps the framework messages delivered to it (its update delivers them).
class StandInFrameWork : public KtFrameWork {
public:
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;
    std::vector<Delivered> m_kDelivered;
};

// The stand-ins, one class (and so one id) each.
class StandInAccount : public StandInFrameWork {
    NiDeclareTypeRecord(StandInAccount, KtFrameWork);
};
class StandInCharSelect : public StandInFrameWork {
    NiDeclareTypeRecord(StandInCharSelect, KtFrameWork);
};
class StandInGame : public StandInFrameWork {
    NiDeclareTypeRecord(StandInGame, KtFrameWork);
};

// A game connection that counts its losses.
class LossCountingConnection : public KtGameConnection {
public:
    void OnDisconnect() override { m_uiLosses++; }
    std::uint32_t m_uiLosses = 0;
};

// ScrambleTable
//   The client's scramble table, for the peer to unscramble what the client sends.
std::span<const std::uint8_t> ScrambleTable();

// Payload / Frame
//   The opcode of department/command (low byte first), then the body; framed as a server
//   frames it.
Bytes Payload(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody = {});
Bytes Frame(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody = {});

// Join
//   The byte strings one after the other.
Bytes Join(const std::vector<Bytes>& kParts);

// SeedFrame
//   2/7 with the seed.
Bytes SeedFrame(std::uint16_t usSeed);

// The registered stand-ins and the network manager's connections, for one test. The tested
// framework is registered with Register, which also stores its id in its global. A fixture
// runs SetUpRoad first and TearDownRoad last; SetUpRoad(false) runs only the game stand-in.
class ZoneRoad {
protected:
    void SetUpRoad(bool bRunAll = true);
    void TearDownRoad();

    // Register
    //   Registers a framework made with new (the manager deletes it) and stores its id in
    //   ruiGlobal; the id.
    std::uint32_t Register(KtFrameWork* pkFrameWork, std::uint32_t& ruiGlobal);

    // RunFrames
    //   Runs the framework manager's frames (time going up by 1/60 s) until kDone is true or
    //   5 s have passed; kDone's last answer.
    bool RunFrames(const std::function<bool()>& kDone);

    // RunFrameCount
    //   Runs exactly uiCount frames.
    void RunFrameCount(std::uint32_t uiCount);

    // IsRunning
    //   Whether the framework of the id runs.
    static bool IsRunning(std::uint32_t uiId);

    StandInAccount* m_pkAccount = nullptr;
    StandInCharSelect* m_pkCharSelect = nullptr;
    StandInGame* m_pkGame = nullptr;
    std::vector<std::uint32_t> m_kSleeps;
    float m_fTime = 0.0f;

private:
    std::uint32_t m_auiSavedIds[9] = {};
    SleepHook m_kSavedSleep;
};

class ZoneRoadTest : public ::testing::Test, public ZoneRoad {
protected:
    void SetUp() override { SetUpRoad(); }
    void TearDown() override { TearDownRoad(); }
};

} // namespace zone_test
