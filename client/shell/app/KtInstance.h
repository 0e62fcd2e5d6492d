#pragma once

// The process's start-up of the layers every screen needs: the sockets, the window manager and
// the framework manager, and their shutdown in the reverse order. The hooks those layers use
// are the start-up wiring's (ClientWiring.h), installed before the application starts.

class KtInstance {
public:
    // Initialize
    //   WSAStartup with version 1.1, then the window manager's Init, then the framework
    //   manager's Init; false as soon as one fails.
    static bool Initialize();

    // Shutdown
    //   The framework manager's Shutdown, the window manager's Shutdown, then WSACleanup.
    static void Shutdown();
};
