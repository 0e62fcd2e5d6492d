/*
 * Keeps one number in a file-local variable, reached through the two accessors.
 */
#include "client/windows/social/PartyState.h"

namespace {

std::uint32_t s_uiPartyState = 0;

} // namespace

std::uint32_t GetPartyStateValue() {
    return s_uiPartyState;
}

void SetPartyStateValue(std::uint32_t uiValue) {
    s_uiPartyState = uiValue;
}
