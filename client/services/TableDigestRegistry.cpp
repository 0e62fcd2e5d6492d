/*
 * Maps table file paths to fixed entries and stores each table's digest there. The constructor
 * lower-cases the listed names into the entries; Record then looks for a path component equal to
 * one of them and copies the digest in. A null or unlisted path is ignored and still answers true,
 * so the result does not tell whether anything was kept. An entry's index is its name's place in
 * the list, and the getters take that same index.
 */
#include "client/services/TableDigestRegistry.h"

#include <cstring>

namespace {

// The order is the zone login's; never reorder.
constexpr const char* kTableNames[kTableDigestCount] = {
    "Abstate.brn",         "ActiveSkill.brn",     "CharacterTitleData.brn",
    "ChargedEffect.brn",   "ClassName.brn",       "Gather.brn",
    "GradeItemOption.brn", "ItemDismantle.brn",   "ItemInfo.brn",
    "MapInfo.brn",         "MiniHouse.brn",       "MiniHouseFurniture.brn",
    "MiniHouseObjAni.brn", "MobInfo.brn",         "PassiveSkill.brn",
    "Riding.brn",          "SubAbstate.brn",      "UpgradeInfo.brn",
    "WeaponAttrib.brn",    "WeaponTitleData.brn", "MiniHouseFurnitureObjEffect.brn",
    "SetItem.brn",         "SetItemEffect.brn",   "MiniHouseEndure.brn",
    "DiceDividind.brn",    "ActionViewInfo.brn",  "MapLinkPoint.brn",
    "MapWayPoint.brn",
};

// Changes ASCII letters only, so the result does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Whether the length characters at component, lowered, are the whole of name.
bool ComponentIs(const char* component, std::size_t length, const char* name) {
    for (std::size_t i = 0; i < length; i++) {
        // The terminator test stops the read at the end of a shorter name. Only the component is
        // lowered, so name must already be lower-case.
        if (name[i] == '\0' || Lower(component[i]) != name[i]) {
            return false;
        }
    }
    // Rejects a mere prefix: "item" agrees with the start of "iteminfo.brn", but name[4] is 'i'
    // and not the end.
    return name[length] == '\0';
}

} // namespace

TableDigestEntry::TableDigestEntry() : recorded(0), digest{}, name{} {}

TableDigestRegistry::TableDigestRegistry() : m_recordedCount(0) {
    for (std::int32_t i = 0; i < kTableDigestCount; i++) {
        char* name = m_entries[i].name;
        const char* source = kTableNames[i];
        std::size_t length = 0;
        // Leaves room for the terminator: at most 31 characters fit, exactly the length of
        // "MiniHouseFurnitureObjEffect.brn". A longer name would be cut and never match its file.
        for (; source[length] != '\0' && length + 1 < sizeof(m_entries[i].name); length++) {
            name[length] = Lower(source[length]);
        }
        name[length] = '\0';
    }
}

TableDigestRegistry& TableDigestRegistry::Instance() {
    static TableDigestRegistry s_registry;
    return s_registry;
}

std::int32_t TableDigestRegistry::FindComponent(const char* path) const {
    // The components are compared where they stand, so a path of any length works.
    const char* position = path;
    while (*position != '\0') {
        while (IsSeparator(*position)) {
            position++;
        }
        const char* start = position;
        while (*position != '\0' && !IsSeparator(*position)) {
            position++;
        }
        const auto length = static_cast<std::size_t>(position - start);
        // A trailing separator leaves an empty component, and one of 32 or more characters cannot
        // equal a stored name.
        if (length == 0 || length >= sizeof(m_entries[0].name)) {
            continue;
        }
        // For "Data/ItemInfo.brn" the component "Data" matches nothing, then "ItemInfo.brn"
        // returns 8.
        for (std::int32_t i = 0; i < kTableDigestCount; i++) {
            if (ComponentIs(start, length, m_entries[i].name)) {
                return i;
            }
        }
    }
    return -1;
}

bool TableDigestRegistry::Record(const char* path, TableDigestText digest) {
    if (path == nullptr) {
        return true;
    }
    const std::int32_t index = FindComponent(path);
    if (index < 0) {
        return true;
    }
    TableDigestEntry& entry = m_entries[index];
    // Exactly 32 characters are copied with no terminator, so the text from GetDigest must not be
    // read as a C string.
    std::memcpy(entry.digest, digest.data(), sizeof(entry.digest));
    entry.recorded = 1;
    m_recordedCount++;
    return true;
}

const char* TableDigestRegistry::GetDigest(std::int32_t index) const {
    if (index < 0 || index >= kTableDigestCount) {
        return nullptr;
    }
    return m_entries[index].digest;
}

const char* TableDigestRegistry::GetName(std::int32_t index) const {
    if (index < 0 || index >= kTableDigestCount) {
        return nullptr;
    }
    return m_entries[index].name;
}

bool TableDigestRegistry::IsRecorded(std::int32_t index) const {
    return index >= 0 && index < kTableDigestCount && m_entries[index].recorded != 0;
}
