#include "client/shell/login/tests/ZoneTestSupport.h"

#include <chrono>

#include "client/characters/PlayerData.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/ScrambleOutgoing.h"
#include "client/shell/login/AccountDataState.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "platform/net/WinSock.h"
#include "testkit/ScriptedPeer.h"

namespace zone_test {

std::uint32_t StandInFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                                   std::uint32_t) {
    m_kDelivered.push_back({uiMessage, uiParamA});
    return 0;
}

std::span<const std::uint8_t> ScrambleTable() {
    return {GetScrambleTable(), SCRAMBLE_TABLE_SIZE};
}

Bytes Payload(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody) {
    const std::uint16_t usOpcode = KtNetConnection::MakeOpcode(usDepartment, usCommand);
    // Low byte first, written out by hand so the result doesn't depend on the machine's byte
    // order.
    Bytes kPayload = {static_cast<std::uint8_t>(usOpcode & 0xFF),
                      static_cast<std::uint8_t>(usOpcode >> 8)};
    kPayload.insert(kPayload.end(), kBody.begin(), kBody.end());
    return kPayload;
}

Bytes Frame(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody) {
    const Bytes kPayload = Payload(usDepartment, usCommand, kBody);
    // The limit counts the 2 opcode bytes too: a body of 253 bytes still fits a short frame, and
    // one of 254 makes a payload of 256 and needs the long form.
    return kPayload.size() > 255 ? ScriptedPeer::MakeLongFrame(kPayload)
                                 : ScriptedPeer::MakeFrame(kPayload);
}

Bytes Join(const std::vector<Bytes>& kParts) {
    Bytes kJoined;
    for (const Bytes& kPart : kParts) {
        kJoined.insert(kJoined.end(), kPart.begin(), kPart.end());
    }
    return kJoined;
}

// Seed 0x0321 becomes the body bytes 0x21, 0x03.
Bytes SeedFrame(std::uint16_t usSeed) {
    return Frame(
        2, 7, {static_cast<std::uint8_t>(usSeed & 0xFF), static_cast<std::uint8_t>(usSeed >> 8)});
}

namespace {

// An id's position here is also its position in m_auiSavedIds, and both loops count to 9. A new
// global needs all of these, and the array in the header, raised together.
std::uint32_t* const kIdGlobals[9] = {
    &g_uiAccountFrameWorkId,    &g_uiLoginWorldNetFrameWorkId, &g_uiZoneLoginNetFrameWorkId,
    &g_uiCharSelectFrameWorkId, &g_uiCharCreateFrameWorkId,    &g_uiLoadingFrameWorkId,
    &g_uiGameFrameWorkId,       &g_uiLinkFrameWorkId,          &g_uiHairShopFrameWorkId};

} // namespace

void ZoneRoad::SetUpRoad(bool bRunAll) {
    winsock::WSADATA kData{};
    winsock::WSAStartup(0x0202, &kData);
    // Must come before the Register calls, which overwrite some of these globals.
    for (std::size_t i = 0; i < 9; i++) {
        m_auiSavedIds[i] = *kIdGlobals[i];
    }
    // Sleeps are noted instead of waited for. The hook captures this fixture, so it must be
    // replaced before the fixture is destroyed.
    m_kSavedSleep = SetSleepHook([this](DWORD dwMs) { m_kSleeps.push_back(dwMs); });
    KtSessionInfo::Get().Reset();
    PlayerData::Get().Reset();
    ResetAccountDataState();
    ASSERT_TRUE(KtNetManager::GetInstance().CreateConnections());
    m_pkAccount = new StandInAccount;
    m_pkCharSelect = new StandInCharSelect;
    m_pkGame = new StandInGame;
    Register(m_pkAccount, g_uiAccountFrameWorkId);
    Register(m_pkCharSelect, g_uiCharSelectFrameWorkId);
    Register(m_pkGame, g_uiGameFrameWorkId);
    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    if (bRunAll) {
        ASSERT_TRUE(kManager.ActivateNow(g_uiAccountFrameWorkId, nullptr));
        ASSERT_TRUE(kManager.ActivateNow(g_uiCharSelectFrameWorkId, nullptr));
    }
    ASSERT_TRUE(kManager.ActivateNow(g_uiGameFrameWorkId, nullptr));
}

void ZoneRoad::TearDownRoad() {
    // The manager deletes the frameworks it holds.
    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    kManager.Shutdown();
    kManager.RunCommands();
    kManager.Init();
    KtNetManager& kNet = KtNetManager::GetInstance();
    for (std::uint32_t i = 0; i < KtNetManager::kZoneConnectionCount; i++) {
        // A null entry is skipped, which lets the teardown run after a setup that failed before
        // the connections were made.
        if (KtGameConnection* pkZone = kNet.GetZoneConnection(i)) {
            pkZone->Close();
        }
    }
    if (kNet.GetWorldConnection() != nullptr) {
        kNet.GetWorldConnection()->Close();
    }
    kNet.Shutdown();
    for (std::size_t i = 0; i < 9; i++) {
        *kIdGlobals[i] = m_auiSavedIds[i];
    }
    SetSleepHook(m_kSavedSleep);
    ResetAccountDataState();
    PlayerData::Get().Reset();
    KtSessionInfo::Get().Reset();
    // Pairs with WSAStartup and comes last, after the connections have been closed.
    winsock::WSACleanup();
}

std::uint32_t ZoneRoad::Register(KtFrameWork* pkFrameWork, std::uint32_t& ruiGlobal) {
    ruiGlobal = KtFrameWorkManager::GetInstance().RegisterFrameWork(pkFrameWork);
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_NE(ruiGlobal, 0u);
    return ruiGlobal;
}

bool ZoneRoad::RunFrames(const std::function<bool()>& kDone) {
    const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is asked before the first frame, so one that already holds runs none. The
    // deadline is real time, apart from the simulated m_fTime, so a peer that never answers fails
    // the test instead of hanging it.
    while (!kDone() && std::chrono::steady_clock::now() < kDeadline) {
        RunFrameCount(1);
    }
    return kDone();
}

void ZoneRoad::RunFrameCount(std::uint32_t uiCount) {
    for (std::uint32_t i = 0; i < uiCount; i++) {
        // Time carries on from call to call, so the manager never sees it go backwards within a
        // test.
        m_fTime += 1.0f / 60.0f;
        KtFrameWorkManager::GetInstance().Update(m_fTime);
    }
}

bool ZoneRoad::IsRunning(std::uint32_t uiId) {
    return KtFrameWorkManager::GetInstance().IsRunning(uiId);
}

} // namespace zone_test
