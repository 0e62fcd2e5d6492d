/*
 * Stands in as the message box hook for its own lifetime, keeping the displaced hook to restore.
 */
#include "testkit/MessageBoxCapture.h"

#include <utility>

MessageBoxCapture::MessageBoxCapture(int result) : m_result(result) {
    m_previous = SetMessageBoxHook([this](HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
        m_calls.push_back(MessageBoxCall{owner, text != nullptr ? text : "",
                                         caption != nullptr ? caption : "", type});
        return m_result;
    });
}

// The hook holds this object's address, so it must go before the object does; nested captures must
// end in reverse order.
MessageBoxCapture::~MessageBoxCapture() {
    SetMessageBoxHook(std::move(m_previous));
}

const std::vector<MessageBoxCall>& MessageBoxCapture::Calls() const {
    return m_calls;
}

void MessageBoxCapture::Clear() {
    m_calls.clear();
}
