#pragma once

// Collects every OutputDebugStringA text while it lives, in place of the sink before it, which
// comes back when it goes away. Captures nest.

#include <string>

#include "platform/system/DebugOutput.h"

class DebugOutputCapture {
public:
    // DebugOutputCapture
    //   Starts collecting with an empty text.
    DebugOutputCapture();

    // ~DebugOutputCapture
    //   Puts the previous sink back.
    ~DebugOutputCapture();

    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    // Text
    //   Everything written since the start or the last Clear, joined; empty when nothing was.
    const std::string& Text() const;

    // Clear
    //   Forgets what was collected so far.
    void Clear();

private:
    std::string m_text;
    DebugOutputSink m_previous;
};
