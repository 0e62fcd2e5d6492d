/*
 * Holds one process-wide hook pointer, swaps it on request and drops lines silently while it is
 * null.
 */
#include "client/characters/SystemMessageHook.h"

#include <utility>

namespace {

SystemMessageHook s_pfnHook = nullptr;

} // namespace

SystemMessageHook SetSystemMessageHook(SystemMessageHook pfnHook) {
    return std::exchange(s_pfnHook, pfnHook);
}

void AddSystemMessage(const char* pcText) {
    if (s_pfnHook != nullptr) {
        s_pfnHook(pcText);
    }
}
