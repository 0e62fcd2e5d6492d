#include "client/windows/status/StatusWinHooks.h"

#include "client/services/OptionSettings.h"

namespace {

StatusWinHooks* g_pkHooks = nullptr;

StatusWinHooks& Defaults() {
    static StatusWinHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

std::time_t StatusWinHooks::GetServerDateTime() {
    return std::time(nullptr);
}

bool StatusWinHooks::IsBeginnerTipOn() {
    return GetSystemOptionBlock().m_ucGameTipOn != 0;
}

std::uint32_t StatusWinHooks::CountChargedItems() {
    return 0;
}

std::uint32_t StatusWinHooks::CountChargedItemsA() {
    return 0;
}

Item* StatusWinHooks::GetChargedItemA(std::uint32_t /*uiIndex*/) {
    return nullptr;
}

Item* StatusWinHooks::GetChargedItemB(std::uint32_t /*uiIndex*/) {
    return nullptr;
}

StatusWinHooks* SetStatusWinHooks(StatusWinHooks* pkHooks) {
    StatusWinHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

StatusWinHooks& GetStatusWinHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
