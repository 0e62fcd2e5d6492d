#include "client/shell/KtSocket.h"

#include <cstring>

#include "client/shell/ScrambleOutgoing.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PerformanceCounter.h"

namespace {

// Reads "a.b.c.d" from at most KtSocket::ADDRESS_TEXT_SIZE characters: four numbers of one to
// three digits, 0 to 255, and nothing after them. The servers' address fields are 16 bytes
// that need not be terminated.
bool ParseAddress(const char* pcText, std::uint8_t aucAddress[4]) {
    const std::uint32_t uiSize = KtSocket::ADDRESS_TEXT_SIZE;
    std::uint32_t uiAt = 0;
    for (int iPart = 0; iPart < 4; iPart++) {
        if (iPart > 0) {
            if (uiAt >= uiSize || pcText[uiAt] != '.') {
                return false;
            }
            uiAt++;
        }
        std::uint32_t uiValue = 0;
        std::uint32_t uiDigits = 0;
        while (uiAt < uiSize && pcText[uiAt] >= '0' && pcText[uiAt] <= '9') {
            if (++uiDigits > 3) {
                return false;
            }
            uiValue = uiValue * 10 + static_cast<std::uint32_t>(pcText[uiAt] - '0');
            uiAt++;
        }
        if (uiDigits == 0 || uiValue > 255) {
            return false;
        }
        aucAddress[iPart] = static_cast<std::uint8_t>(uiValue);
    }
    return uiAt == uiSize || pcText[uiAt] == '\0';
}

} // namespace

KtSocket::KtSocket()
    : m_usScrambleIndex(0), m_kSocket(winsock::INVALID_SOCKET), m_aucSendQueue{},
      m_uiSendQueueLength(0), m_aucReceiveBuffer{}, m_uiReceiveLength(0), m_uiLastConnectError(0),
      m_uiLastSelectError(0) {}

KtSocket::~KtSocket() {
    Close();
}

void KtSocket::Create() {
    Close();
    m_kSocket = winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, 0);
    if (m_kSocket == winsock::INVALID_SOCKET) {
        return;
    }
    // A socket left blocking would stop the frame loop in recv: that is no socket at all.
    winsock::u_long ulNonBlocking = 1;
    if (winsock::ioctlsocket(m_kSocket, winsock::FIONBIO, &ulNonBlocking) != 0) {
        Release();
        return;
    }
    const int iNoDelay = 1;
    winsock::setsockopt(m_kSocket, winsock::IPPROTO_TCP, winsock::TCP_NODELAY,
                        reinterpret_cast<const char*>(&iNoDelay), sizeof(iNoDelay));
    const int iSendBuffer = SEND_BUFFER_BYTES;
    winsock::setsockopt(m_kSocket, winsock::SOL_SOCKET, winsock::SO_SNDBUF,
                        reinterpret_cast<const char*>(&iSendBuffer), sizeof(iSendBuffer));
    const int iReceiveBuffer = RECEIVE_BUFFER_BYTES;
    winsock::setsockopt(m_kSocket, winsock::SOL_SOCKET, winsock::SO_RCVBUF,
                        reinterpret_cast<const char*>(&iReceiveBuffer), sizeof(iReceiveBuffer));
}

bool KtSocket::Connect(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                       std::uint16_t usPort) {
    if (m_kSocket == winsock::INVALID_SOCKET) {
        Create();
    }
    if (m_kSocket == winsock::INVALID_SOCKET) {
        return false;
    }

    const DWORD uiStart = timeGetTime();
    m_uiLastConnectError = 0;
    winsock::sockaddr_in kAddress{};
    kAddress.sin_family = winsock::AF_INET;
    kAddress.sin_port = winsock::htons(usPort);
    kAddress.sin_addr.S_un.S_un_b.s_b1 = a;
    kAddress.sin_addr.S_un.S_un_b.s_b2 = b;
    kAddress.sin_addr.S_un.S_un_b.s_b3 = c;
    kAddress.sin_addr.S_un.S_un_b.s_b4 = d;
    if (winsock::connect(m_kSocket, reinterpret_cast<const winsock::sockaddr*>(&kAddress),
                         sizeof(kAddress)) == winsock::SOCKET_ERROR) {
        const int iError = winsock::WSAGetLastError();
        if (iError != winsock::WSAEWOULDBLOCK) {
            m_uiLastConnectError = static_cast<std::uint32_t>(iError);
        }
    }

    m_uiLastSelectError = 0;
    do {
        // Each wait takes what is left of the time-out, so nothing spins while the connect is
        // under way; a last look with no wait comes once the time is up.
        const DWORD uiElapsed = timeGetTime() - uiStart;
        const DWORD uiLeft = uiElapsed < CONNECT_TIMEOUT_MS ? CONNECT_TIMEOUT_MS - uiElapsed : 0;
        winsock::fd_set kRead;
        winsock::fd_set kWrite;
        winsock::fd_set kExcept;
        winsock::FD_ZERO(&kRead);
        winsock::FD_ZERO(&kWrite);
        winsock::FD_ZERO(&kExcept);
        winsock::FD_SET(m_kSocket, &kRead);
        winsock::FD_SET(m_kSocket, &kWrite);
        winsock::FD_SET(m_kSocket, &kExcept);
        const winsock::timeval kWait{static_cast<std::int32_t>(uiLeft / 1000),
                                     static_cast<std::int32_t>(uiLeft % 1000 * 1000)};
        if (winsock::select(0, &kRead, &kWrite, &kExcept, &kWait) == winsock::SOCKET_ERROR) {
            const int iError = winsock::WSAGetLastError();
            if (iError != winsock::WSAEWOULDBLOCK && m_uiLastSelectError == 0) {
                m_uiLastSelectError = static_cast<std::uint32_t>(iError);
            }
            continue;
        }
        if (winsock::FD_ISSET(m_kSocket, &kWrite)) {
            m_uiReceiveLength = 0;
            m_uiSendQueueLength = 0;
            return true;
        }
        // A refused or failed connect shows here; waiting on would only burn the time-out.
        if (winsock::FD_ISSET(m_kSocket, &kExcept)) {
            int iError = 0;
            int iLength = sizeof(iError);
            if (winsock::getsockopt(m_kSocket, winsock::SOL_SOCKET, winsock::SO_ERROR,
                                    reinterpret_cast<char*>(&iError), &iLength) == 0 &&
                iError != 0 && m_uiLastSelectError == 0) {
                m_uiLastSelectError = static_cast<std::uint32_t>(iError);
            }
            break;
        }
    } while (timeGetTime() - uiStart < CONNECT_TIMEOUT_MS);

    // A socket whose connect has failed cannot be connected again.
    Release();
    return false;
}

bool KtSocket::ConnectText(const char* pcText, std::uint16_t usPort) {
    std::uint8_t aucAddress[4] = {};
    if (pcText == nullptr || !ParseAddress(pcText, aucAddress)) {
        return false;
    }
    return Connect(aucAddress[0], aucAddress[1], aucAddress[2], aucAddress[3], usPort);
}

bool KtSocket::SendFrame(const void* pvPayload, std::uint32_t uiLength) {
    if (uiLength == 0) {
        return true;
    }
    if (pvPayload == nullptr || uiLength > MAX_PAYLOAD_LENGTH) {
        return false;
    }
    if (m_uiSendQueueLength + uiLength + 3 > BUFFER_SIZE) {
        if (Flush() != 0) {
            return false;
        }
        // The socket may have taken only part of the queue.
        if (m_uiSendQueueLength + uiLength + 3 > BUFFER_SIZE) {
            return false;
        }
    }

    std::uint8_t* pucAt = m_aucSendQueue + m_uiSendQueueLength;
    if (uiLength < 256) {
        *pucAt++ = static_cast<std::uint8_t>(uiLength);
    } else {
        *pucAt++ = 0;
        LittleEndian::StoreU16(pucAt, static_cast<std::uint16_t>(uiLength));
        pucAt += 2;
    }
    std::memcpy(pucAt, pvPayload, uiLength);
    ScrambleOutgoing(m_usScrambleIndex, pucAt, static_cast<int>(uiLength));
    m_uiSendQueueLength = static_cast<std::uint32_t>(pucAt + uiLength - m_aucSendQueue);

    // Whatever the socket does not take now stays queued for the next flush.
    const int iSent = winsock::send(m_kSocket, reinterpret_cast<const char*>(m_aucSendQueue),
                                    static_cast<int>(m_uiSendQueueLength), 0);
    if (iSent > 0) {
        TakeFromQueue(static_cast<std::uint32_t>(iSent));
    }
    return true;
}

int KtSocket::Flush() {
    if (m_uiSendQueueLength == 0) {
        return 0;
    }
    const int iSent = winsock::send(m_kSocket, reinterpret_cast<const char*>(m_aucSendQueue),
                                    static_cast<int>(m_uiSendQueueLength), 0);
    if (iSent == winsock::SOCKET_ERROR) {
        return 1;
    }
    TakeFromQueue(static_cast<std::uint32_t>(iSent));
    return 0;
}

int KtSocket::ExtractPayload(std::uint8_t* pucBuffer, std::uint32_t uiBufferSize) {
    for (;;) {
        const std::uint32_t uiBefore = m_uiReceiveLength;
        const int iLength = ExtractFrame(pucBuffer, uiBufferSize);
        if (iLength != 0 || m_uiReceiveLength == uiBefore) {
            return iLength;
        }
        // An empty frame was taken: the frames behind it are looked at before any recv, so
        // that a close right after them does not lose them.
    }
}

int KtSocket::Receive(std::uint8_t* pucBuffer, std::uint32_t uiBufferSize) {
    int iLength = ExtractPayload(pucBuffer, uiBufferSize);
    if (iLength > 0) {
        return iLength;
    }
    if (iLength < 0) {
        Release(); // after a bad frame the stream means nothing: no goodbye
        return -1;
    }

    const int iRead =
        winsock::recv(m_kSocket, reinterpret_cast<char*>(m_aucReceiveBuffer + m_uiReceiveLength),
                      static_cast<int>(BUFFER_SIZE - m_uiReceiveLength), 0);
    if (iRead == winsock::SOCKET_ERROR) {
        if (winsock::WSAGetLastError() == winsock::WSAEWOULDBLOCK) {
            return 0;
        }
        Close();
        return -1;
    }
    if (iRead == 0) {
        Close();
        return -1;
    }
    m_uiReceiveLength += static_cast<std::uint32_t>(iRead);

    iLength = ExtractPayload(pucBuffer, uiBufferSize);
    if (iLength < 0) {
        Release();
    }
    return iLength;
}

int KtSocket::ExtractFrame(std::uint8_t* pucBuffer, std::uint32_t uiBufferSize) {
    const std::uint8_t* pucFrame = m_aucReceiveBuffer;
    const std::uint32_t uiHave = m_uiReceiveLength;
    if (uiHave < 1) {
        return 0;
    }
    std::uint32_t uiHeader = 1;
    std::uint32_t uiLength = pucFrame[0];
    if (pucFrame[0] == 0) {
        if (uiHave < 3) {
            return 0;
        }
        uiHeader = 3;
        uiLength = LittleEndian::LoadU16(pucFrame + 1);
    }
    // Judged on the header alone, so a length that can never fit fails before any wait.
    if (uiLength > MAX_PAYLOAD_LENGTH || uiLength > uiBufferSize || pucBuffer == nullptr) {
        m_uiReceiveLength = 0;
        return -1;
    }
    // Short frames wait for a fourth byte, except three bytes 02 xx yy: an opcode alone.
    const bool bOpcodeOnly = uiHave == 3 && pucFrame[0] == 2;
    if ((uiHave < 4 && !bOpcodeOnly) || uiHave < uiHeader + uiLength) {
        return 0;
    }
    // A payload shorter than the opcode goes on as it is (the dispatcher refuses it), and an
    // empty one is taken with nothing to give: the frames after either are kept.
    std::memcpy(pucBuffer, pucFrame + uiHeader, uiLength);
    const std::uint32_t uiRest = uiHave - uiHeader - uiLength;
    std::memmove(m_aucReceiveBuffer, pucFrame + uiHeader + uiLength, uiRest);
    m_uiReceiveLength = uiRest;
    return static_cast<int>(uiLength);
}

void KtSocket::SetSeed(std::uint16_t usSeed) {
    m_usScrambleIndex = static_cast<std::uint16_t>(usSeed % SCRAMBLE_TABLE_SIZE);
}

void KtSocket::Close() {
    if (m_kSocket == winsock::INVALID_SOCKET) {
        return;
    }
    if (winsock::shutdown(m_kSocket, winsock::SD_SEND) == 0) {
        // Give the peer the time to answer our end of sending with its own.
        winsock::fd_set kRead;
        winsock::fd_set kExcept;
        winsock::FD_ZERO(&kRead);
        winsock::FD_ZERO(&kExcept);
        winsock::FD_SET(m_kSocket, &kRead);
        winsock::FD_SET(m_kSocket, &kExcept);
        const winsock::timeval kWait{CLOSE_TIMEOUT_S, 0};
        winsock::select(0, &kRead, nullptr, &kExcept, &kWait);
    }
    winsock::closesocket(m_kSocket);
    m_kSocket = winsock::INVALID_SOCKET;
}

std::uint32_t KtSocket::StoreReceived(const void* pvData, std::uint32_t uiLength) {
    if (pvData == nullptr) {
        return 0;
    }
    const std::uint32_t uiFree = BUFFER_SIZE - m_uiReceiveLength;
    const std::uint32_t uiTaken = uiLength < uiFree ? uiLength : uiFree;
    std::memcpy(m_aucReceiveBuffer + m_uiReceiveLength, pvData, uiTaken);
    m_uiReceiveLength += uiTaken;
    return uiTaken;
}

void KtSocket::Release() {
    if (m_kSocket != winsock::INVALID_SOCKET) {
        winsock::closesocket(m_kSocket);
        m_kSocket = winsock::INVALID_SOCKET;
    }
}

void KtSocket::TakeFromQueue(std::uint32_t uiSent) {
    if (uiSent >= m_uiSendQueueLength) {
        m_uiSendQueueLength = 0;
        return;
    }
    std::memmove(m_aucSendQueue, m_aucSendQueue + uiSent, m_uiSendQueueLength - uiSent);
    m_uiSendQueueLength -= uiSent;
}
