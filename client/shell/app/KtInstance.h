#pragma once

// The process's start-up of the layers every screen needs: the sockets, the window manager
// with the layout factory and the window access of the window foundation, and the framework
// manager, and their shutdown in the reverse order.

class KtInstance {
public:
    // Initialize
    //   WSAStartup with version 1.1, then the window manager's Init, the UI's layout factory
    //   and window access installed, then the framework manager's Init; false as soon as one
    //   fails.
    static bool Initialize();

    // Shutdown
    //   The framework manager's Shutdown, the UI's window access and layout factory removed,
    //   the window manager's Shutdown, then WSACleanup.
    static void Shutdown();
};
