#pragma once

// Records every MessageBoxA call while it lives and answers each with a chosen result, in place
// of the hook before it, which comes back when it goes away.

#include <string>
#include <vector>

#include "platform/system/MessageBox.h"

struct MessageBoxCall {
    HWND Owner = nullptr;
    std::string Text;    // empty for a null text
    std::string Caption; // empty for a null caption
    UINT Type = 0;
};

class MessageBoxCapture {
public:
    // MessageBoxCapture
    //   Starts recording; every box is answered with result.
    explicit MessageBoxCapture(int result = 0);

    // ~MessageBoxCapture
    //   Puts the previous hook back.
    ~MessageBoxCapture();

    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    // Calls
    //   The boxes shown so far, oldest first; empty when none was.
    const std::vector<MessageBoxCall>& Calls() const;

    // Clear
    //   Forgets the boxes recorded so far.
    void Clear();

private:
    int m_result;
    std::vector<MessageBoxCall> m_calls;
    MessageBoxHook m_previous;
};
