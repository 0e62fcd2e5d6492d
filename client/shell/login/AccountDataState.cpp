/*
 * Holds the program's single account-data state and works on it through free functions; the
 * arrival flags are indexed by the part's number, which is range-checked first, so an unknown part
 * is ignored when marked and reads as not arrived.
 */
#include "client/shell/login/AccountDataState.h"

namespace {

AccountDataState g_kAccountDataState;

} // namespace

AccountDataState& GetAccountDataState() {
    return g_kAccountDataState;
}

void MarkAccountDataArrived(AccountDataPart ePart) {
    const auto uiIndex = static_cast<std::uint32_t>(ePart);
    if (uiIndex < kAccountDataPartCount) {
        g_kAccountDataState.abArrived[uiIndex] = true;
    }
}

bool HasAccountDataArrived(AccountDataPart ePart) {
    const auto uiIndex = static_cast<std::uint32_t>(ePart);
    return uiIndex < kAccountDataPartCount && g_kAccountDataState.abArrived[uiIndex];
}

bool AllAccountDataArrived() {
    for (bool bArrived : g_kAccountDataState.abArrived) {
        if (!bArrived) {
            return false;
        }
    }
    return true;
}

void ClearAccountDataArrivals() {
    for (bool& bArrived : g_kAccountDataState.abArrived) {
        bArrived = false;
    }
}

void ResetAccountDataState() {
    // Assigning a fresh value brings back each member's default.
    g_kAccountDataState = AccountDataState{};
}
