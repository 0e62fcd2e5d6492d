#pragma once

// The server end of a loopback TCP connection for the fuzz targets: it listens on 127.0.0.1 at
// a port the system picks, takes one connection at a time and writes to it, and tells how many
// bytes the client's socket holds unread, so a target knows exactly what a receive can take.
// POSIX sockets, kept apart from the sources that use the client's socket layer.

#include <cstddef>
#include <cstdint>

class LoopbackPeer {
public:
    // LoopbackPeer
    //   Listens; GetPort is 0 when that failed.
    LoopbackPeer();

    // ~LoopbackPeer
    //   Closes the connection and the listening socket.
    ~LoopbackPeer();

    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    // GetPort
    //   The listening port (host order), 0 when not listening.
    std::uint16_t GetPort() const { return m_port; }

    // Accept
    //   Takes the next connection (a client has connected already), closing the one before;
    //   false when there is none.
    bool Accept();

    // Send
    //   Writes all the bytes to the connection; false on an error.
    bool Send(const std::uint8_t* bytes, std::size_t length);

    // Receive
    //   Reads up to length bytes of the connection into bytes, waiting up to waitMs for the
    //   first: the count read, 0 when none came in time, -1 on an error, at the end of the
    //   stream or without a connection.
    long Receive(std::uint8_t* bytes, std::size_t length, int waitMs);

    // CloseConnection
    //   An orderly close of the connection; nothing without one.
    void CloseConnection();

    // Unread
    //   The bytes the client socket (a descriptor) holds unread; -1 on an error.
    static long Unread(std::uintptr_t client);

    // WaitUnread
    //   Waits up to 5 s until the client socket holds at least length bytes unread; false
    //   when it does not.
    static bool WaitUnread(std::uintptr_t client, std::size_t length);

    // WaitReadable
    //   Waits up to 5 s until a receive on the client socket would not block (bytes or the
    //   end of the stream); false when it stays blocked.
    static bool WaitReadable(std::uintptr_t client);

private:
    int m_listener = -1;
    int m_connection = -1;
    std::uint16_t m_port = 0;
};
