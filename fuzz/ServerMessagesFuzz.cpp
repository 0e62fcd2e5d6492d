// Arbitrary server messages as a connection's dispatch hands them on. The input is one payload,
// the opcode (u16, little-endian) and the body, as the test server's reply seeds are written;
// it goes to KtGameConnection::OnPacket, with the heartbeat off and then on, and what the
// connection declines goes to every framework's OnNetMessage. The connection must take exactly
// its own messages (2/4, 2/14, 2/25), apply a server time only from a three-byte body, and fail
// itself exactly for a 2/4 with a body or a 2/14 of another length, changing nothing then.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/game/GameFrameWork.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/LinkFrameWork.h"
#include "client/shell/login/LoadingFrameWork.h"
#include "client/shell/login/LoginWorldNetFrameWork.h"
#include "client/shell/login/ZoneLoginNetFrameWork.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

void Check(bool bHolds) {
    if (!bHolds) {
        std::abort();
    }
}

// The frameworks that exist: the base (what every framework inherits), the game's and the login
// screen's (not entered: no connection, no windows).
void HandToFrameWorks(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiBody,
                      const std::uint8_t* pucBody) {
    static KtFrameWork s_kBaseFrameWork;
    static GameFrameWork s_kGameFrameWork;
    static AccountFrameWork s_kAccountFrameWork;
    static LoginWorldNetFrameWork s_kWorldLoginFrameWork;
    static CharSelectFrameWork s_kCharSelectFrameWork;
    static ZoneLoginNetFrameWork s_kZoneLoginFrameWork;
    static LoadingFrameWork s_kLoadingFrameWork;
    static LinkFrameWork s_kLinkFrameWork;
    KtFrameWork* const apkFrameWorks[] = {&s_kBaseFrameWork,       &s_kGameFrameWork,
                                          &s_kAccountFrameWork,    &s_kWorldLoginFrameWork,
                                          &s_kCharSelectFrameWork, &s_kZoneLoginFrameWork,
                                          &s_kLoadingFrameWork,    &s_kLinkFrameWork};
    for (KtFrameWork* pkFrameWork : apkFrameWorks) {
        pkFrameWork->OnNetMessage(uiDepartment, uiCommand, uiBody, pucBody);
    }
    // Character creation and the hair shop (not entered).
    static CharCreateFrameWork s_kCharCreateFrameWork;
    s_kCharCreateFrameWork.OnNetMessage(uiDepartment, uiCommand, uiBody, pucBody);
    static CHairShopFrameWork s_kHairShopFrameWork;
    s_kHairShopFrameWork.OnNetMessage(uiDepartment, uiCommand, uiBody, pucBody);
    // An accepted world queues the world login's activation: the queue must not grow.
    KtFrameWorkManager::GetInstance().RunCommands();
}

void RunOnce(const std::uint8_t* pucPayload, std::uint32_t uiLength, bool bHeartbeat) {
    if (uiLength < KtNetConnection::OPCODE_SIZE) {
        return; // dispatch drops it before any handler
    }
    const std::uint16_t usOpcode = LittleEndian::LoadU16(pucPayload);
    const std::uint32_t uiDepartment = usOpcode >> 10;
    const std::uint32_t uiCommand = usOpcode & 0x3FFu;
    const std::uint8_t* pucBody = pucPayload + KtNetConnection::OPCODE_SIZE;
    const std::uint32_t uiBody = uiLength - KtNetConnection::OPCODE_SIZE;

    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.Reset();
    PublishFrameTime(10.0f);
    NiRefPtr<KtGameConnection> spConnection = new KtGameConnection;
    spConnection->SetName("Zone0");
    if (bHeartbeat) {
        spConnection->SetSeed(static_cast<std::uint16_t>(uiLength));
    }
    PublishFrameTime(20.0f);

    const bool bTaken = spConnection->OnPacket(uiDepartment, uiCommand, uiBody, pucBody);
    const bool bOwn = uiDepartment == 2 && (uiCommand == 4 || uiCommand == 14 || uiCommand == 25);
    Check(bTaken == bOwn);
    const bool bRefused =
        uiDepartment == 2 && ((uiCommand == 4 && uiBody != 0) || (uiCommand == 14 && uiBody != 3));
    Check(spConnection->IsDisconnected() == bRefused);
    if (uiDepartment == 2 && uiCommand == 14 && !bRefused) {
        Check(kSession.GetServerHour() == pucBody[0] && kSession.GetServerMinute() == pucBody[1] &&
              kSession.GetServerSecond() == pucBody[2] && kSession.GetArrivalTime() == 20.0f);
    } else {
        Check(kSession.GetServerHour() == 0 && kSession.GetServerMinute() == 0 &&
              kSession.GetServerSecond() == 0 && kSession.GetArrivalTime() == 0.0f);
    }
    // A heartbeat answer counts as a keep-alive even unsent (nothing is connected here).
    const bool bAnswered = bHeartbeat && uiDepartment == 2 && uiCommand == 4 && !bRefused;
    Check(spConnection->GetLastKeepAliveTime() == (bAnswered ? 20.0f : bHeartbeat ? 10.0f : -1.0f));
    if (bTaken) {
        return;
    }
    HandToFrameWorks(uiDepartment, uiCommand, uiBody, pucBody);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetDebugOutputEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > KtSocket::MAX_PAYLOAD_LENGTH) {
        return 0; // no frame carries more
    }
    const auto uiLength = static_cast<std::uint32_t>(size);
    RunOnce(data, uiLength, false);
    RunOnce(data, uiLength, true);
    return 0;
}
