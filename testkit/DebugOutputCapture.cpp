/*
 * Collects debug output in a member string through a sink that holds this, so nested captures must
 * end in reverse order.
 */
#include "testkit/DebugOutputCapture.h"

#include <utility>

DebugOutputCapture::DebugOutputCapture() {
    m_previous = SetDebugOutputSink([this](const char* text) { m_text += text; });
}

DebugOutputCapture::~DebugOutputCapture() {
    SetDebugOutputSink(std::move(m_previous));
}

const std::string& DebugOutputCapture::Text() const {
    return m_text;
}

void DebugOutputCapture::Clear() {
    m_text.clear();
}
