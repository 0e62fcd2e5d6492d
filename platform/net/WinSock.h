#pragma once

// Windows Sockets 2 as the client calls it, done on POSIX sockets. It all lives in namespace
// winsock, since the C library already has select, fd_set and timeval of other shapes, and
// FD_SET with its kin as macros, which this header takes back. Levels, options, ioctl commands
// and error codes carry the Windows numbers; a SOCKET is the descriptor itself. The last error
// is kept per thread. As on Windows, a non-blocking connect that fails shows in the except set
// of select and never in its write set (Linux marks such a socket writable). Sends never raise
// SIGPIPE.

#include <bit>
#include <cstdint>
#include <sys/select.h> // here, so that its FD_ macros are in place to be taken back

#include "platform/system/Win32Types.h"

// The system's socket headers name the same constants as macros, with Linux numbers.
#if defined(AF_INET) || defined(SOL_SOCKET) || defined(IPPROTO_TCP)
#error "WinSock.h cannot share a source file with the system's socket headers"
#endif

#undef FD_SETSIZE
#undef FD_ZERO
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET

namespace winsock {

using u_char = std::uint8_t;
using u_short = std::uint16_t;
using u_int = std::uint32_t;
using u_long = std::uint32_t; // a Windows long is 32 bits
using SOCKET = std::uintptr_t;

constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int IPPROTO_TCP = 6;

constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_SNDBUF = 0x1001;
constexpr int SO_RCVBUF = 0x1002;
constexpr int SO_ERROR = 0x1007;
constexpr int TCP_NODELAY = 0x0001;

constexpr std::int32_t FIONBIO = static_cast<std::int32_t>(0x8004667Eu);

constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

constexpr u_int FD_SETSIZE = 64;

constexpr int WSAEINTR = 10004;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;

// The version the layer offers, 2.2, as WSAStartup reports it.
constexpr WORD WINSOCK_HIGH_VERSION = 0x0202;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
};

struct in_addr {
    union {
        struct {
            u_char s_b1;
            u_char s_b2;
            u_char s_b3;
            u_char s_b4;
        } S_un_b;
        u_long S_addr;
    } S_un;
};

struct sockaddr {
    u_short sa_family;
    char sa_data[14];
};

struct sockaddr_in {
    short sin_family;
    u_short sin_port; // network order
    in_addr sin_addr; // network order: s_b1 is the first number of the dotted form
    char sin_zero[8];
};

struct timeval {
    std::int32_t tv_sec;
    std::int32_t tv_usec;
};

struct fd_set {
    u_int fd_count;
    SOCKET fd_array[FD_SETSIZE];
};

// WSAStartup
//   Starts the layer (counted, one WSACleanup each) and returns 0; WSAVERNOTSUPPORTED below
//   1.0, WSAEFAULT for a null data. The version granted is the one asked, at most 2.2.
int WSAStartup(WORD wVersionRequested, WSADATA* lpWSAData);

// WSACleanup
//   Ends one WSAStartup and returns 0; SOCKET_ERROR (WSANOTINITIALISED) when none is left.
//   Open sockets stay open.
int WSACleanup();

// WSAGetLastError
//   The error of the calling thread's last failed call, 0 before any.
int WSAGetLastError();

// socket
//   A new blocking IPv4 stream socket; INVALID_SOCKET before WSAStartup, for any other
//   family, type or protocol, or when the system has none to give.
SOCKET socket(int af, int type, int protocol);

// ioctlsocket
//   FIONBIO: non-blocking when *argp is not 0; returns 0, SOCKET_ERROR for any other command
//   (WSAEINVAL), a null argp (WSAEFAULT) or a bad socket (WSAENOTSOCK).
int ioctlsocket(SOCKET s, std::int32_t cmd, u_long* argp);

// setsockopt
//   Sets SO_SNDBUF, SO_RCVBUF (SOL_SOCKET) or TCP_NODELAY (IPPROTO_TCP) from a 4-byte int;
//   0, or SOCKET_ERROR for another option (WSAENOPROTOOPT) or a short value (WSAEFAULT).
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);

// getsockopt
//   Reads the same options, and SO_ERROR (the pending error as a Windows code, cleared by the
//   read), as a 4-byte int; 0, or SOCKET_ERROR as setsockopt. Linux reports buffer sizes
//   doubled, its own bookkeeping included.
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);

// connect
//   Connects to an AF_INET address; 0, or SOCKET_ERROR. A non-blocking socket answers
//   WSAEWOULDBLOCK while the connection is being made (select tells the outcome).
int connect(SOCKET s, const sockaddr* name, int namelen);

// select
//   Waits until a socket of the sets is readable, writable or in error, or the timeout (null:
//   forever) has passed; leaves in each set only the sockets ready for it and returns how many
//   entries are left in all three, 0 at the timeout. nfds is ignored. SOCKET_ERROR for no
//   socket at all or a bad count or timeout (WSAEINVAL), a bad socket (WSAENOTSOCK).
int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout);

// send
//   Hands up to len bytes to the socket and returns how many it took; SOCKET_ERROR otherwise
//   (WSAEWOULDBLOCK when a non-blocking socket has no room). flags must be 0.
int send(SOCKET s, const char* buf, int len, int flags);

// recv
//   Reads up to len bytes and returns how many; 0 when the peer has closed (or len is 0);
//   SOCKET_ERROR otherwise (WSAEWOULDBLOCK when nothing is there yet). flags must be 0.
int recv(SOCKET s, char* buf, int len, int flags);

// shutdown
//   Ends receiving (SD_RECEIVE), sending (SD_SEND) or both (SD_BOTH); 0, or SOCKET_ERROR
//   (WSAENOTCONN before a connection, WSAEINVAL for another how).
int shutdown(SOCKET s, int how);

// closesocket
//   Releases the socket; 0, or SOCKET_ERROR (WSAENOTSOCK) when it is not one.
int closesocket(SOCKET s);

// FD_ZERO
//   Empties the set.
void FD_ZERO(fd_set* set);

// FD_ISSET
//   1 when s is in the set, else 0.
int FD_ISSET(SOCKET s, const fd_set* set);

// FD_SET
//   Adds s to the set unless it is there already or the set is full.
void FD_SET(SOCKET s, fd_set* set);

// htons
//   The 16-bit value in network byte order.
constexpr u_short htons(u_short value) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<u_short>(value >> 8 | value << 8);
    } else {
        return value;
    }
}

} // namespace winsock
