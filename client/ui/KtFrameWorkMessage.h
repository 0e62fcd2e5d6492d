#pragma once

// The two entries of the framework rings. A framework message is five words, of which only the
// message number and its two parameters are delivered; a request to the framework manager is a
// kind followed by a framework message, so that its words 1 to 5 can be handed on as one (as
// the start message of an entered framework, or into a framework's own ring).

#include <cstdint>

struct KtFrameWorkMessage {
    // The target framework's id when the message came through the manager; 0 for a direct
    // post. For a switch or push request: the requesting framework.
    std::uint32_t m_uiFrameWorkId;
    // 0 through the manager and for a direct post; for a switch or push request: the target.
    std::uint32_t m_uiSpare;
    std::uint32_t m_uiMessage;
    std::uint32_t m_uiParamA;
    std::uint32_t m_uiParamB;
};
static_assert(sizeof(KtFrameWorkMessage) == 20, "a framework message is five words");

struct KtFrameWorkRequest {
    // What the manager does with it (KtFrameWorkManager::RequestKind).
    std::uint32_t m_uiKind;
    KtFrameWorkMessage m_kMessage;
};
static_assert(sizeof(KtFrameWorkRequest) == 24, "a request is six words");
