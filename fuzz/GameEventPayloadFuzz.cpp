// Arbitrary bytes as a deferred event's message: byte 0 picks the kind (1 to 4, counted round
// from 1), the rest is
// the message. A message of the payload's length queues one event, a shorter one none; the
// queue then applies it (no character is found) with a chat sink that checks its lines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "client/services/ChatSink.h"
#include "client/services/GameEvents.h"
#include "platform/system/DebugOutput.h"

namespace {

class CheckingChatSink final : public ChatSink {
public:
    void AddLine(std::uint32_t uiCategory, const char* pcText, std::uint32_t uiValue) override {
        if (pcText == nullptr || uiValue != 0 || (uiCategory != 24 && uiCategory != 25) ||
            strnlen(pcText, 4096) == 4096) {
            std::abort();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    static CheckingChatSink s_kChat;
    // The queue's removal report would flood the fuzzer's output.
    static const bool s_bQuiet = (SetDebugOutputEnabled(false), true);
    static_cast<void>(s_bQuiet);
    const std::uint8_t* pucMessage = data + 1;
    const std::size_t uiLength = size - 1;
    bool bMade = false;
    std::size_t uiPayload = 0;
    const unsigned uiKind = static_cast<std::uint8_t>(data[0] - 1) % 4u + 1u;
    switch (uiKind) {
    case 1:
        bMade = LevelUpEvent::Create(&s_kChat, pucMessage, uiLength) != nullptr;
        uiPayload = LevelUpEvent::kPayloadSize;
        break;
    case 2:
        bMade = ItemDropEvent::Create(&s_kChat, pucMessage, uiLength) != nullptr;
        uiPayload = ItemDropEvent::kPayloadSize;
        break;
    case 3:
        bMade = ExpEvent::Create(&s_kChat, pucMessage, uiLength) != nullptr;
        uiPayload = ExpEvent::kPayloadSize;
        break;
    default:
        bMade = OtherLevelUpEvent::Create(&s_kChat, pucMessage, uiLength) != nullptr;
        uiPayload = OtherLevelUpEvent::kPayloadSize;
        break;
    }
    if (bMade != (uiLength >= uiPayload) || GetGameEventQueue().GetCount() != (bMade ? 1u : 0u)) {
        std::abort();
    }
    if (bMade && RemoveQueuedEvents(GameEvent::kItemDrop, 0xFFFF, false) &&
        uiKind != GameEvent::kItemDrop) {
        std::abort(); // only drops match a key
    }
    ProcessGameEvents();
    if (GetGameEventQueue().GetCount() != 0) {
        std::abort();
    }
    return 0;
}
