/*
 * Answers the window library's questions about characters by looking up g_PKMAINCHAR or
 * CharManager afresh on each call, so no character pointer is held between calls.
 */
#include "client/characters/CharUiHooks.h"

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"

namespace {

CharUiHooks s_kHooks;

} // namespace

std::uint16_t CharUiHooks::GetMainCharHandle() {
    return g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->GetHandle() : MainChar::kNoHandle;
}

// On false rkPoint is left unwritten, so the caller must test the result before using it.
bool CharUiHooks::GetNameTagPosition(std::uint16_t usHandle, NiPoint3& rkPoint) {
    const Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr) {
        return false;
    }
    pkChar->GetNameTagPosition(rkPoint);
    return true;
}

CharUiHooks& CharUiHooks::Instance() {
    return s_kHooks;
}
