/*
 * Runs one socket connection that carries messages made of a two-byte opcode and a body. Outgoing
 * parts gather in a staging buffer through AppendData, SendData hands them to the socket as one
 * frame, and CheckSend flushes and resets the staging. Incoming frames go from Dispatch to
 * DeliverPayload, which splits the opcode and offers the message to OnPacket and then to the
 * listener. A loss sets m_bDisconnected and clears m_bConnected; Close clears both.
 */
#include "client/shell/KtNetConnection.h"

#include <cstdio>
#include <cstring>

#include "client/shell/KtBlockingCallTimes.h"
#include "client/ui/KtFrameWork.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

std::uint16_t KtNetConnection::MakeOpcode(std::uint16_t usDepartment, std::uint16_t usCommand) {
    // The department takes the top six bits and the command the low ten: 7/11 becomes 7 * 1024 +
    // 11 = 7179. A department above 63 would lose its high bits in the cast.
    return static_cast<std::uint16_t>(usDepartment << 10 | (usCommand & 0x3FF));
}

KtNetConnection::KtNetConnection()
    : m_bConnected(false), m_bDisconnected(false), m_bDispatchEnabled(true),
      m_bSendingEnabled(true), m_iReceivedLength(0), m_aucReceived{},
      m_uiStagingLength(0), m_aucStaging{}, m_bStagingFailed(false), m_acHost{}, m_uiPort(0),
      m_spSocket(new KtSocket), m_fFrameDelta(0.0f), m_fLastUpdateTime(0.0f) {}

KtNetConnection::~KtNetConnection() = default;

bool KtNetConnection::Connect(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                              std::uint16_t usPort) {
    if (m_bConnected) {
        return true;
    }
    // Made after the early return, so a call on an open connection is not timed; it covers
    // creating the socket as well as connecting.
    const KtBlockingCallTimer kTimer(KtBlockingCall::Connect);
    if (m_spSocket->GetSocket() == winsock::INVALID_SOCKET) {
        m_spSocket->Create();
    }
    m_bConnected = m_spSocket->Connect(a, b, c, d, usPort);
    return m_bConnected;
}

bool KtNetConnection::ConnectStored() {
    if (m_bConnected) {
        return true;
    }
    if (m_spSocket == nullptr) {
        return false;
    }
    // A port that does not fit the socket's is no port to cut down to one that does.
    if (m_uiPort > 0xFFFF) {
        return false;
    }
    const KtBlockingCallTimer kTimer(KtBlockingCall::Connect);
    if (m_spSocket->GetSocket() == winsock::INVALID_SOCKET) {
        m_spSocket->Create();
    }
    m_bConnected = m_spSocket->ConnectText(m_acHost, static_cast<std::uint16_t>(m_uiPort));
    return m_bConnected;
}

void KtNetConnection::SetSeed(std::uint16_t usSeed) {
    m_spSocket->SetSeed(usSeed);
}

void KtNetConnection::Dispatch(KtFrameWork* pkListener, std::uint32_t uiMax) {
    if (!m_bConnected || uiMax == 0) {
        return;
    }
    // Every pass counts, an empty one too: one call makes at most uiMax receive attempts.
    for (std::uint32_t uiPass = 0; uiPass < uiMax; uiPass++) {
        // Read again on each pass, so turning dispatch off while a message is handled stops the
        // next receive.
        if (!m_bDispatchEnabled) {
            break;
        }
        if (!m_bConnected) {
            continue;
        }
        const int iResult = m_spSocket->Receive(m_aucReceived, BUFFER_SIZE);
        if (iResult < 0) {
            m_iReceivedLength = 0;
            m_bDisconnected = true;
            // An override runs while m_bConnected is still true, but with m_bDisconnected already
            // set.
            OnDisconnect();
            m_bConnected = false;
            continue;
        }
        m_iReceivedLength = iResult;
        // A result of zero delivers nothing on this pass, and the loop tries again until its
        // passes run out.
        if (iResult > 0) {
            DeliverPayload(pkListener, static_cast<std::uint32_t>(iResult));
        }
    }
}

void KtNetConnection::DeliverPayload(KtFrameWork* pkListener, std::uint32_t uiLength) {
    if (uiLength < OPCODE_SIZE) {
        // No valid frame carries such a payload: the message it was is lost, and waiting for
        // it would hold the framework for good, so the connection fails as for a bad body.
        char acReason[96];
        std::snprintf(acReason, sizeof(acReason),
                      "KtNetConnection: refused a %u-byte message, shorter than its opcode\n",
                      uiLength);
        OutputDebugStringA(acReason);
        FailConnection();
        return;
    }
    const std::uint16_t usOpcode = LittleEndian::LoadU16(m_aucReceived);
    const std::uint32_t uiDepartment = usOpcode >> 10;
    const std::uint32_t uiCommand = usOpcode & 0x3FFu;
    // The body points into the receive buffer, which the next receive reuses, so a handler must
    // copy what it wants to keep.
    const std::uint8_t* pucBody = m_aucReceived + OPCODE_SIZE;
    const std::uint32_t uiBodyLength = uiLength - OPCODE_SIZE;
    if (!OnPacket(uiDepartment, uiCommand, uiBodyLength, pucBody) && pkListener != nullptr) {
        pkListener->OnNetMessage(uiDepartment, uiCommand, uiBodyLength, pucBody);
    }
}

void KtNetConnection::Update(float fTime) {
    m_fFrameDelta = fTime - m_fLastUpdateTime;
    m_fLastUpdateTime = fTime;
}

bool KtNetConnection::OnPacket(std::uint32_t, std::uint32_t, std::uint32_t, const std::uint8_t*) {
    return false;
}

void KtNetConnection::OnDisconnect() {}

void KtNetConnection::SetHost(const char* pcText) {
    std::memset(m_acHost, 0, sizeof(m_acHost));
    if (pcText != nullptr) {
        std::strncpy(m_acHost, pcText, HOST_SIZE - 1);
    }
}

void KtNetConnection::Close() {
    // Cleared even when no connection is open, so Close also resets the mark left by an earlier
    // loss.
    m_bDisconnected = false;
    if (m_bConnected) {
        const KtBlockingCallTimer kTimer(KtBlockingCall::Close);
        m_spSocket->Close();
        // A fresh socket is made at once for the next connect to use.
        m_spSocket->Create();
        m_bConnected = false;
    }
}

void KtNetConnection::AppendData(const void* pvData, std::uint32_t uiLength) {
    if (!m_bConnected || !m_bSendingEnabled || m_bStagingFailed || uiLength == 0) {
        return;
    }
    // The staged length never passes BUFFER_SIZE, so the subtraction cannot wrap, whereas adding
    // the two lengths could.
    if (pvData == nullptr || uiLength > BUFFER_SIZE - m_uiStagingLength) {
        char acReason[128];
        std::snprintf(acReason, sizeof(acReason),
                      "KtNetConnection: a message of more than %u bytes failed (%u + %u)\n",
                      BUFFER_SIZE, m_uiStagingLength, uiLength);
        OutputDebugStringA(acReason);
        // The failure stays: later parts are ignored and SendData returns false, so a message with
        // a part missing is not sent.
        m_bStagingFailed = true;
        return;
    }
    std::memcpy(m_aucStaging + m_uiStagingLength, pvData, uiLength);
    m_uiStagingLength += uiLength;
}

bool KtNetConnection::SendData(const void* pvData, std::uint32_t uiLength) {
    if (!m_bConnected || !m_bSendingEnabled) {
        return false;
    }
    AppendData(pvData, uiLength);
    if (m_bStagingFailed) {
        return false; // kept failed until CheckSend drops it
    }
    const bool bSent = m_spSocket->SendFrame(m_aucStaging, m_uiStagingLength);
    // Emptied whether or not the frame was sent, so the next message starts at offset 0.
    m_uiStagingLength = 0;
    return bSent;
}

bool KtNetConnection::CheckSend() {
    // Parts staged but not sent are dropped and the failure mark is lifted before the connection
    // is looked at, so this happens without a connection too.
    m_uiStagingLength = 0;
    m_bStagingFailed = false;
    if (!m_bConnected || !m_bSendingEnabled) {
        return true;
    }
    // A result other than 0 counts as a loss: the socket is closed and the flags change, but
    // OnDisconnect is not called on this path.
    if (m_spSocket->Flush() != 0) {
        m_spSocket->Close();
        m_bDisconnected = true;
        m_bConnected = false;
        return false;
    }
    return true;
}

void KtNetConnection::FailConnection() {
    // A refused message leaves nothing to wait for: the socket goes at once, as after a
    // receive failure, so a silent server cannot hold the frame loop.
    m_spSocket->Abort();
    // With m_bConnected false at the end, a Dispatch loop that led here makes no further receive
    // attempts.
    m_bDisconnected = true;
    OnDisconnect();
    m_bConnected = false;
}
