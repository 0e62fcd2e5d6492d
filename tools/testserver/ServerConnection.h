#pragma once

// One client connection of the test server: its socket, the bytes in and out, the replies a
// delay holds back, and where the client stands on the login road.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "tools/testserver/ListenerFaults.h"
#include "tools/testserver/TestAccounts.h"
#include "tools/testserver/TestConnectionState.h"

struct ServerConnection {
    struct Held {
        long long llDueMs;
        std::vector<std::uint8_t> kBytes;
    };

    int iSocket = -1;
    ServerListener eListener = ServerListener::Login;
    std::vector<std::uint8_t> kIn;
    std::vector<std::uint8_t> kOut;
    std::deque<Held> kHeld;
    std::uint16_t usUnscrambleIndex = 0;
    std::uint32_t uiTaken = 0;
    TestAccount* pkAccount = nullptr;
    std::uint16_t usHandle = 0; // the character handle of an accepted world login
    bool bVersionAccepted = false;
    bool bLoginRefused = false;
    bool bLoggedIn = false;
    bool bSeedSent = false;
    bool bClosed = false;
    const GarbageFault* pkGarbage = nullptr;
    std::uint32_t uiHeartbeatsOpen = 0;
    long long llNextHeartbeatMs = 0;
    std::unique_ptr<TestConnectionState> pkState;
};
