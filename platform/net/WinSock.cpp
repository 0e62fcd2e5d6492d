/*
 * Carries each Windows Sockets call to the POSIX backend and turns its outcome back into Windows
 * terms. A call first checks the socket and its arguments, then asks socket_backend, and on
 * failure stores a translated code that WSAGetLastError reads on the same thread. The startup
 * count is shared by all threads and gates the making of new sockets; sockets already open work
 * without it. Select merges its three sets into one list of wait entries, has the backend fill in
 * what is ready, and narrows the caller's sets from that list.
 */
#include "platform/net/WinSock.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/net/SocketBackend.h"

namespace winsock {

namespace {

using socket_backend::WaitEntry;

// Written only through Fail, so a call that succeeds leaves the earlier error standing. The value
// means something only after a call has reported failure.
thread_local int t_lastError = 0;

std::atomic<int>& Startups() {
    static std::atomic<int> count{0};
    return count;
}

// Takes the number as an argument instead of reading errno, since getsockopt also passes a
// socket's pending error through here. Numbers without a case of their own become WSAEINVAL.
int ErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return 0;
    case EINTR:
        return WSAEINTR;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EAGAIN: // EWOULDBLOCK too
        return WSAEWOULDBLOCK;
    case EINPROGRESS:
        return WSAEINPROGRESS;
    case EALREADY:
        return WSAEALREADY;
    // A closed descriptor and an open one that is no socket get the same answer.
    case EBADF:
    case ENOTSOCK:
        return WSAENOTSOCK;
    case ENOPROTOOPT:
        return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
        return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT:
        return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP:
        return WSAEOPNOTSUPP;
    case EAFNOSUPPORT:
        return WSAEAFNOSUPPORT;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ECONNRESET:
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case EPIPE: // the sending side is shut, by us or by a reset
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return WSAEHOSTUNREACH;
    default:
        return WSAEINVAL;
    }
}

// Returns SOCKET_ERROR so that a caller can store the code and leave in one statement; callers
// with another return type drop the result.
int Fail(int error) {
    t_lastError = error;
    return SOCKET_ERROR;
}

// Has to follow the failed backend call directly, before anything else can change errno.
int FailFromErrno() {
    return Fail(ErrorFromErrno(errno));
}

// The descriptor behind s; false (WSAENOTSOCK stored) when s cannot be one.
bool ToDescriptor(SOCKET s, int& descriptor) {
    // SOCKET is unsigned and pointer-wide, so INVALID_SOCKET, all ones, is caught here too.
    // Without the test a 64-bit value such as 0x100000005 would be cut down to descriptor 5.
    // Whether a number in range is an open socket is left to the system.
    if (s > static_cast<SOCKET>(INT_MAX)) {
        Fail(WSAENOTSOCK);
        return false;
    }
    descriptor = static_cast<int>(s);
    return true;
}

// Level and name must match as a pair. A false return stores no error; setsockopt and getsockopt
// add WSAENOPROTOOPT themselves.
bool ToOption(int level, int optname, socket_backend::Option& option) {
    if (level == SOL_SOCKET && optname == SO_SNDBUF) {
        option = socket_backend::Option::SendBuffer;
    } else if (level == SOL_SOCKET && optname == SO_RCVBUF) {
        option = socket_backend::Option::ReceiveBuffer;
    } else if (level == SOL_SOCKET && optname == SO_ERROR) {
        option = socket_backend::Option::PendingError;
    } else if (level == IPPROTO_TCP && optname == TCP_NODELAY) {
        option = socket_backend::Option::NoDelay;
    } else {
        return false;
    }
    return true;
}

// The wait in milliseconds: -1 for none given, false for a negative one.
bool ToMilliseconds(const timeval* timeout, int& milliseconds) {
    if (timeout == nullptr) {
        milliseconds = -1;
        return true;
    }
    if (timeout->tv_sec < 0 || timeout->tv_usec < 0) {
        return false;
    }
    // Microseconds are rounded up, so a wait is not cut short and a tiny one does not turn into a
    // mere poll: 1 gives (1 + 999) / 1000 = 1 ms, 30000 gives 30, 0 stays 0. The sum is made in 64
    // bits because seconds times 1000 can pass the int range.
    const std::int64_t total =
        std::int64_t{timeout->tv_sec} * 1000 + (std::int64_t{timeout->tv_usec} + 999) / 1000;
    // 2147484 seconds would be 2147484000 ms, just over INT_MAX, and is cut to 2147483647.
    milliseconds = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    return true;
}

// Adds the sockets of one set to the wait; false (error stored) for a bad count or socket.
bool AddSet(const fd_set* set, int kind, std::vector<WaitEntry>& entries) {
    if (set == nullptr) {
        return true;
    }
    // Callers can write fd_count themselves, so it is checked before the array is walked.
    // KeepReady relies on this check and does not repeat it.
    if (set->fd_count > FD_SETSIZE) {
        Fail(WSAEINVAL);
        return false;
    }
    for (u_int i = 0; i < set->fd_count; ++i) {
        int descriptor = -1;
        if (!ToDescriptor(set->fd_array[i], descriptor)) {
            return false;
        }
        // Each descriptor gets one entry however many sets name it: a socket in both the read and
        // the write set ends with WantRead and WantWrite on the same entry. The pointer is looked
        // up anew for each socket, since push_back may move the entries.
        WaitEntry* entry = nullptr;
        for (WaitEntry& existing : entries) {
            if (existing.Descriptor == descriptor) {
                entry = &existing;
                break;
            }
        }
        if (entry == nullptr) {
            entries.push_back(WaitEntry{descriptor, false, false, false, false, false, false});
            entry = &entries.back();
        }
        // Kind is 0 for read, 1 for write and 2 for except. The |= keeps what an earlier set
        // already asked for this descriptor.
        entry->WantRead |= kind == 0;
        entry->WantWrite |= kind == 1;
        entry->WantExcept |= kind == 2;
    }
    return true;
}

// Leaves in the set only the sockets ready for its kind; returns how many stay.
int KeepReady(fd_set* set, int kind, const std::vector<WaitEntry>& entries) {
    if (set == nullptr) {
        return 0;
    }
    u_int kept = 0;
    // Compacts the array in place. kept never runs ahead of i, so no slot is overwritten before it
    // is read: {5, 7, 9} with 5 and 9 ready becomes {5, 9} with a count of 2.
    for (u_int i = 0; i < set->fd_count; ++i) {
        // The cast needs no range check, as AddSet has already passed every socket of this set.
        const int descriptor = static_cast<int>(set->fd_array[i]);
        for (const WaitEntry& entry : entries) {
            if (entry.Descriptor != descriptor) {
                continue;
            }
            const bool ready = kind == 0   ? entry.Readable
                               : kind == 1 ? entry.Writable
                                           : entry.Failed;
            if (ready) {
                set->fd_array[kept++] = set->fd_array[i];
            }
            break;
        }
    }
    set->fd_count = kept;
    return static_cast<int>(kept);
}

} // namespace

int WSAStartup(WORD wVersionRequested, WSADATA* lpWSAData) {
    // Windows answers WSAStartup with the error itself rather than through WSAGetLastError.
    if (lpWSAData == nullptr) {
        return WSAEFAULT;
    }
    // The major version sits in the low byte and the minor in the high one: 0x0302 is version 2.3,
    // not 3.2, and is granted as 2.2.
    const int major = wVersionRequested & 0xFF;
    const int minor = wVersionRequested >> 8;
    if (major == 0) {
        return WSAVERNOTSUPPORTED;
    }
    const bool aboveHighest = major > 2 || (major == 2 && minor > 2);
    lpWSAData->wVersion = aboveHighest ? WINSOCK_HIGH_VERSION : wVersionRequested;
    lpWSAData->wHighVersion = WINSOCK_HIGH_VERSION;
    // Counted only once nothing can fail any more, so a refused startup calls for no WSACleanup.
    Startups().fetch_add(1);
    return 0;
}

int WSACleanup() {
    std::atomic<int>& count = Startups();
    int current = count.load();
    // A failed exchange reloads current, and the test for zero runs again before the next try. Two
    // threads ending the last startup together therefore cannot push the count below 0; one of
    // them gets the error.
    do {
        if (current <= 0) {
            return Fail(WSANOTINITIALISED);
        }
    } while (!count.compare_exchange_weak(current, current - 1));
    return 0;
}

int WSAGetLastError() {
    return t_lastError;
}

SOCKET socket(int af, int type, int protocol) {
    if (Startups().load() <= 0) {
        Fail(WSANOTINITIALISED);
        return INVALID_SOCKET;
    }
    int error = 0;
    // The order decides the code when several arguments are wrong: family first, then type, then
    // protocol.
    if (af != AF_INET) {
        error = WSAEAFNOSUPPORT;
    } else if (type != SOCK_STREAM) {
        error = WSAESOCKTNOSUPPORT;
    } else if (protocol != 0 && protocol != IPPROTO_TCP) {
        error = WSAEPROTONOSUPPORT;
    }
    if (error != 0) {
        Fail(error);
        return INVALID_SOCKET;
    }
    const int descriptor = socket_backend::OpenStream();
    if (descriptor < 0) {
        FailFromErrno();
        return INVALID_SOCKET;
    }
    return static_cast<SOCKET>(descriptor);
}

int ioctlsocket(SOCKET s, std::int32_t cmd, u_long* argp) {
    int descriptor = -1;
    if (!ToDescriptor(s, descriptor)) {
        return SOCKET_ERROR;
    }
    // The command is judged before the pointer, so an unknown command with a null argp gives
    // WSAEINVAL.
    if (cmd != FIONBIO) {
        return Fail(WSAEINVAL);
    }
    if (argp == nullptr) {
        return Fail(WSAEFAULT);
    }
    if (socket_backend::SetNonBlocking(descriptor, *argp != 0) != 0) {
        return FailFromErrno();
    }
    return 0;
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
    int descriptor = -1;
    if (!ToDescriptor(s, descriptor)) {
        return SOCKET_ERROR;
    }
    socket_backend::Option option{};
    // The pending error can be read but not set, so it is turned away here although ToOption knows
    // it.
    if (!ToOption(level, optname, option) || option == socket_backend::Option::PendingError) {
        return Fail(WSAENOPROTOOPT);
    }
    int value = 0;
    if (optval == nullptr || optlen < static_cast<int>(sizeof(value))) {
        return Fail(WSAEFAULT);
    }
    // Copied rather than read through a cast pointer, since optval need not be aligned for an int.
    // A longer value is accepted and its first four bytes count.
    std::memcpy(&value, optval, sizeof(value));
    if (socket_backend::SetOption(descriptor, option, value) != 0) {
        return FailFromErrno();
    }
    return 0;
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
    int descriptor = -1;
    if (!ToDescriptor(s, descriptor)) {
        return SOCKET_ERROR;
    }
    socket_backend::Option option{};
    if (!ToOption(level, optname, option)) {
        return Fail(WSAENOPROTOOPT);
    }
    int value = 0;
    if (optval == nullptr || optlen == nullptr || *optlen < static_cast<int>(sizeof(value))) {
        return Fail(WSAEFAULT);
    }
    if (socket_backend::GetOption(descriptor, option, value) != 0) {
        return FailFromErrno();
    }
    // The backend hands out an errno number; the other options are plain values and pass
    // unchanged.
    if (option == socket_backend::Option::PendingError) {
        value = ErrorFromErrno(value);
    }
    std::memcpy(optval, &value, sizeof(value));
    *optlen = static_cast<int>(sizeof(value));
    return 0;
}

int connect(SOCKET s, const sockaddr* name, int namelen) {
    int descriptor = -1;
    if (!ToDescriptor(s, descriptor)) {
        return SOCKET_ERROR;
    }
    if (name == nullptr || namelen < static_cast<int>(sizeof(sockaddr_in))) {
        return Fail(WSAEFAULT);
    }
    // The address is read byte by byte: the caller's object is a sockaddr_in behind a
    // sockaddr pointer.
    const char* bytes = reinterpret_cast<const char*>(name);
    u_short family = 0;
    std::uint8_t port[2] = {};
    std::uint8_t address[4] = {};
    // Port and address stay in network order all the way to the backend; only the family is read
    // as a number.
    std::memcpy(&family, bytes + offsetof(sockaddr_in, sin_family), sizeof(family));
    std::memcpy(port, bytes + offsetof(sockaddr_in, sin_port), sizeof(port));
    std::memcpy(address, bytes + offsetof(sockaddr_in, sin_addr), sizeof(address));
    if (family != AF_INET) {
        return Fail(WSAEAFNOSUPPORT);
    }
    if (socket_backend::ConnectIPv4(descriptor, address, port) == 0) {
        return 0;
    }
    // These two cases are settled before the general table, which would give WSAEINPROGRESS here
    // and WSAEWOULDBLOCK for EAGAIN. The latter would have a caller wait for a connection that is
    // not being made.
    if (errno == EINPROGRESS) {
        return Fail(WSAEWOULDBLOCK); // how Windows says "under way"
    }
    if (errno == EAGAIN) {
        return Fail(WSAEADDRNOTAVAIL); // Linux: no local port left
    }
    return FailFromErrno();
}

int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout) {
    static_cast<void>(nfds);
    std::vector<WaitEntry> entries;
    // All sets are collected before the wait and narrowed only after it succeeds, so on any error
    // the caller's sets are as they were passed.
    if (!AddSet(readfds, 0, entries) || !AddSet(writefds, 1, entries) ||
        !AddSet(exceptfds, 2, entries)) {
        return SOCKET_ERROR;
    }
    int milliseconds = 0;
    if (entries.empty() || !ToMilliseconds(timeout, milliseconds)) {
        return Fail(WSAEINVAL);
    }
    if (socket_backend::Wait(entries.data(), entries.size(), milliseconds) < 0) {
        return FailFromErrno();
    }
    return KeepReady(readfds, 0, entries) + KeepReady(writefds, 1, entries) +
           KeepReady(exceptfds, 2, entries);
}

int send(SOCKET s, const char* buf, int len, int flags) {
    int descriptor = -1;
    if (!ToDescriptor(s, descriptor)) {
        return SOCKET_ERROR;
    }
    if (flags != 0) {
        return Fail(WSAEOPNOTSUPP);
    }
    // A negative length must stop here: cast to size_t it would become a huge one. A null buffer
    // is fine when len is 0.
    if (len < 0 || (buf == nullptr && len > 0)) {
        return Fail(WSAEFAULT);
    }
    const long sent = socket_backend::Send(descriptor, buf, static_cast<std::size_t>(len));
    if (sent < 0) {
        return FailFromErrno();
    }
    // May be less than len, in which case the caller has to send the rest.
    return static_cast<int>(sent);
}

int recv(SOCKET s, char* buf, int len, int flags) {
    int descriptor = -1;
    if (!ToDescriptor(s, descriptor)) {
        return SOCKET_ERROR;
    }
    if (flags != 0) {
        return Fail(WSAEOPNOTSUPP);
    }
    if (len < 0 || (buf == nullptr && len > 0)) {
        return Fail(WSAEFAULT);
    }
    const long read = socket_backend::Receive(descriptor, buf, static_cast<std::size_t>(len));
    if (read < 0) {
        return FailFromErrno();
    }
    return static_cast<int>(read);
}

int shutdown(SOCKET s, int how) {
    int descriptor = -1;
    if (!ToDescriptor(s, descriptor)) {
        return SOCKET_ERROR;
    }
    // SD_BOTH needs no branch of its own, since this starting value already stands for it.
    socket_backend::Direction direction = socket_backend::Direction::Both;
    if (how == SD_RECEIVE) {
        direction = socket_backend::Direction::Receive;
    } else if (how == SD_SEND) {
        direction = socket_backend::Direction::Send;
    } else if (how != SD_BOTH) {
        return Fail(WSAEINVAL);
    }
    if (socket_backend::Shutdown(descriptor, direction) != 0) {
        return FailFromErrno();
    }
    return 0;
}

int closesocket(SOCKET s) {
    int descriptor = -1;
    if (!ToDescriptor(s, descriptor)) {
        return SOCKET_ERROR;
    }
    if (socket_backend::Close(descriptor) != 0) {
        return FailFromErrno();
    }
    return 0;
}

void FD_ZERO(fd_set* set) {
    if (set != nullptr) {
        // Old sockets stay in the array, but nothing reads past the count.
        set->fd_count = 0;
    }
}

int FD_ISSET(SOCKET s, const fd_set* set) {
    if (set == nullptr) {
        return 0;
    }
    // The second bound keeps the scan inside the array even if the count is too large; FD_SET
    // depends on it, because it searches before it looks at the count.
    for (u_int i = 0; i < set->fd_count && i < FD_SETSIZE; ++i) {
        if (set->fd_array[i] == s) {
            return 1;
        }
    }
    return 0;
}

void FD_SET(SOCKET s, fd_set* set) {
    // A full set drops the socket without a word; FD_ISSET tells whether it went in. The value of
    // s is not judged here but by select.
    if (set == nullptr || FD_ISSET(s, set) != 0 || set->fd_count >= FD_SETSIZE) {
        return;
    }
    set->fd_array[set->fd_count++] = s;
}

} // namespace winsock
