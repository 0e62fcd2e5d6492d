#pragma once

// The POSIX side of the socket layer, in POSIX terms: descriptors, errno, milliseconds. It is
// kept apart from WinSock.h, whose Windows names and numbers cannot share a source file with
// the system's socket headers. Every call returns -1 with errno set on failure.

#include <cstddef>
#include <cstdint>

namespace socket_backend {

enum class Option { SendBuffer, ReceiveBuffer, NoDelay, PendingError };

enum class Direction { Receive, Send, Both };

// One socket of a wait: what is asked for, and on return what is ready.
struct WaitEntry {
    int Descriptor;
    bool WantRead;
    bool WantWrite;
    bool WantExcept;
    bool Readable;
    bool Writable;
    bool Failed; // the except condition: a failed connect, or urgent data
};

// OpenStream
//   A new blocking IPv4 TCP socket (closed on exec); -1 when the system has none.
int OpenStream();

// SetNonBlocking
//   Switches O_NONBLOCK on or off; 0, or -1.
int SetNonBlocking(int descriptor, bool on);

// SetOption
//   Sets an int option (PendingError cannot be set: EINVAL); 0, or -1.
int SetOption(int descriptor, Option option, int value);

// GetOption
//   Reads an int option; PendingError gives the errno value of the pending error (0: none)
//   and clears it. 0, or -1.
int GetOption(int descriptor, Option option, int& value);

// ConnectIPv4
//   Connects to the address and port, both given as their four and two bytes in network
//   order; 0, or -1 (EINPROGRESS while a non-blocking connect goes on).
int ConnectIPv4(int descriptor, const std::uint8_t address[4], const std::uint8_t port[2]);

// Send
//   Bytes taken (never raising SIGPIPE), or -1.
long Send(int descriptor, const void* data, std::size_t size);

// Receive
//   Bytes read, 0 when the peer has closed, or -1.
long Receive(int descriptor, void* data, std::size_t size);

// Shutdown
//   Ends one or both directions; 0, or -1.
int Shutdown(int descriptor, Direction direction);

// Close
//   Releases the descriptor; 0, or -1.
int Close(int descriptor);

// Wait
//   Waits up to timeoutMs (-1: forever) until an entry is ready for what it asks, and fills
//   Readable, Writable and Failed; the number of entries with any of them, 0 at the timeout,
//   -1 (EBADF for a descriptor that is not open). A socket that polls in error or hung up but
//   has no peer has failed its connect (or never made one): it counts as failed, never as
//   writable.
int Wait(WaitEntry* entries, std::size_t count, int timeoutMs);

} // namespace socket_backend
