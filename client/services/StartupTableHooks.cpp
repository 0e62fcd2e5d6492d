/*
 * Keeps three replaceable function pointers and runs them on request. Each setter swaps its
 * pointer and hands back the old one, so a caller can restore it later.
 */
#include "client/services/StartupTableHooks.h"

#include <utility>

namespace {

ItemNameIndexHook g_pfnItemNameIndex = nullptr;
PlayerActionFilesHook g_pfnPlayerActionFiles = nullptr;
SkillTablesHook g_pfnSkillTables = nullptr;

} // namespace

ItemNameIndexHook SetItemNameIndexHook(ItemNameIndexHook pfnHook) {
    return std::exchange(g_pfnItemNameIndex, pfnHook);
}

PlayerActionFilesHook SetPlayerActionFilesHook(PlayerActionFilesHook pfnHook) {
    return std::exchange(g_pfnPlayerActionFiles, pfnHook);
}

SkillTablesHook SetSkillTablesHook(SkillTablesHook pfnHook) {
    return std::exchange(g_pfnSkillTables, pfnHook);
}

void RunBuildItemNameIndex() {
    if (g_pfnItemNameIndex != nullptr) {
        g_pfnItemNameIndex();
    }
}

bool RunLoadPlayerActionFiles() {
    // The null test comes first, so an uninstalled step yields false without a call through a null
    // pointer.
    return g_pfnPlayerActionFiles != nullptr && g_pfnPlayerActionFiles();
}

bool RunLoadSkillTables() {
    return g_pfnSkillTables != nullptr && g_pfnSkillTables();
}
