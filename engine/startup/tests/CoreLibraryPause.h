#pragma once

// For a test that needs the core library stopped, whatever ran before it in the program: stops
// the library while it lives and starts it again afterwards when it was running.

#include "engine/startup/NiCoreLibrary.h"

class CoreLibraryPause {
public:
    // CoreLibraryPause
    //   Shuts the core library down when it is started.
    CoreLibraryPause() : m_bWasStarted(NiIsCoreLibraryStarted()) { NiCoreLibraryShutdown(); }

    // ~CoreLibraryPause
    //   Starts the core library again when it was started before; nothing otherwise.
    ~CoreLibraryPause() {
        if (m_bWasStarted) {
            NiCoreLibraryStartup();
        }
    }

    CoreLibraryPause(const CoreLibraryPause&) = delete;
    CoreLibraryPause& operator=(const CoreLibraryPause&) = delete;

private:
    bool m_bWasStarted;
};
