/*
 * Handles the connection's own messages on top of the base, whose dispatch offers each received
 * message to OnPacket first and passes it to the framework only on false. The heartbeat flag gates
 * both the answers given there and SendKeepAlive, and both note the frame time from which
 * IsKeepAliveDue measures. Sending goes through SendOpcodeOnly, after which CheckSend flushes the
 * socket.
 */
#include "client/shell/KtGameConnection.h"

#include <cstdio>
#include <cstring>

#include "client/shell/KtFrameClock.h"
#include "client/shell/KtSessionInfo.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

KtGameConnection::KtGameConnection()
    : m_fLastKeepAliveTime(-1.0f), m_bHeartbeatEnabled(false), m_acName{} {}

KtGameConnection::~KtGameConnection() = default;

bool KtGameConnection::ConnectStored() {
    const bool bConnected = KtNetConnection::ConnectStored();
    // Done whatever the connect returned, even when the connection was already open.
    SetHeartbeat(false);
    return bConnected;
}

void KtGameConnection::SetSeed(std::uint16_t usSeed) {
    m_fLastKeepAliveTime = GetFrameClock().m_fCurrent;
    SetHeartbeat(true);
    KtNetConnection::SetSeed(usSeed);
}

bool KtGameConnection::OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                std::uint32_t uiLength, const std::uint8_t* pucBody) {
    if (uiDepartment != DEPARTMENT_CONNECTION) {
        return false;
    }
    switch (uiCommand) {
    case COMMAND_HEARTBEAT:
        if (uiLength != 0) {
            RefuseMessage(uiDepartment, uiCommand, 0, uiLength);
            // True for a refused message too, so the framework is not handed it after the
            // connection has failed.
            return true;
        }
        if (m_bHeartbeatEnabled) {
            SendOpcodeOnly(COMMAND_KEEP_ALIVE);
            m_fLastKeepAliveTime = GetFrameClock().m_fCurrent;
            CheckSend();
            CheckSend();
        }
        return true;
    case COMMAND_SERVER_TIME: {
        std::uint8_t ucHour = 0;
        std::uint8_t ucMinute = 0;
        std::uint8_t ucSecond = 0;
        // The length must be exactly 3; all three bytes are read before any of them is applied.
        if (uiLength != SERVER_TIME_LENGTH || !LittleEndian::Load(pucBody, uiLength, 0, ucHour) ||
            !LittleEndian::Load(pucBody, uiLength, 1, ucMinute) ||
            !LittleEndian::Load(pucBody, uiLength, 2, ucSecond)) {
            RefuseMessage(uiDepartment, uiCommand, SERVER_TIME_LENGTH, uiLength);
            return true;
        }
        KtSessionInfo::Get().SetServerTime(ucHour, ucMinute, ucSecond, GetFrameClock().m_fCurrent);
        return true;
    }
    case COMMAND_SWALLOWED:
        return true;
    default:
        return false;
    }
}

void KtGameConnection::SetHeartbeat(bool bEnabled) {
    m_bHeartbeatEnabled = bEnabled;
}

void KtGameConnection::SetName(const char* pcText) {
    std::memset(m_acName, 0, sizeof(m_acName));
    if (pcText != nullptr) {
        // The buffer was zeroed and at most 34 characters are copied, so the last byte stays the
        // terminator.
        std::strncpy(m_acName, pcText, NAME_SIZE - 1);
    }
}

bool KtGameConnection::IsKeepAliveDue() const {
    // After a keep-alive at 20.0 the next is due from 30.0 on. The heartbeat flag is not looked at
    // here.
    return GetFrameClock().m_fCurrent - m_fLastKeepAliveTime >= KEEP_ALIVE_INTERVAL;
}

void KtGameConnection::SendKeepAlive() {
    if (!m_bHeartbeatEnabled) {
        return;
    }
    SendOpcodeOnly(COMMAND_KEEP_ALIVE);
    m_fLastKeepAliveTime = GetFrameClock().m_fCurrent;
    CheckSend();
}

bool KtGameConnection::SendRequest2_13() {
    return SendOpcodeOnly(COMMAND_REQUEST_2_13);
}

void KtGameConnection::RefuseMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                     std::uint32_t uiExpected, std::uint32_t uiActual) {
    char acReason[160];
    std::snprintf(acReason, sizeof(acReason),
                  "%s: message %u/%u refused: a body of %u bytes expected, %u came; the "
                  "connection is closed\n",
                  m_acName, uiDepartment, uiCommand, uiExpected, uiActual);
    OutputDebugStringA(acReason);
    FailConnection();
}

bool KtGameConnection::SendOpcodeOnly(std::uint16_t usCommand) {
    std::uint8_t aucOpcode[OPCODE_SIZE];
    // Command 5 of department 2 gives 2 * 1024 + 5 = 0x0805, stored as the bytes 05 08.
    LittleEndian::StoreU16(aucOpcode, MakeOpcode(DEPARTMENT_CONNECTION, usCommand));
    AppendData(aucOpcode, OPCODE_SIZE);
    // The opcode is already staged, so this call adds nothing and sends it as a whole frame.
    return SendData(nullptr, 0);
}
