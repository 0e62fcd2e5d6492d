#include "client/characters/PlayerActionFiles.h"

#include <map>

namespace {

struct PlayerModel {
    const char* pcName;
    std::uint32_t uiClass;
    std::uint32_t uiGender;
};

constexpr PlayerModel kModels[kPlayerModelCount] = {
    {"Fighter-M", 1, 1}, {"Fighter-F", 1, 0}, {"Cleric-M", 6, 1}, {"Cleric-F", 6, 0},
    {"Archer-M", 11, 1}, {"Archer-F", 11, 0}, {"Mage-M", 16, 1},  {"Mage-F", 16, 0},
    {"Joker-M", 21, 1},  {"Joker-F", 21, 0},
};

std::map<std::uint32_t, const char*>& Registry() {
    static std::map<std::uint32_t, const char*> s_registry;
    return s_registry;
}

} // namespace

bool LoadPlayerActionFiles() {
    auto& kRegistry = Registry();
    for (const PlayerModel& kModel : kModels) {
        kRegistry[GetPlayerActionKey(kModel.uiClass, kModel.uiGender)] = kModel.pcName;
    }
    return true;
}

const char* FindPlayerActionModel(std::uint32_t uiKey) {
    const auto& kRegistry = Registry();
    const auto kFound = kRegistry.find(uiKey);
    return kFound != kRegistry.end() ? kFound->second : nullptr;
}

std::uint32_t GetPlayerActionFileCount() {
    return static_cast<std::uint32_t>(Registry().size());
}
