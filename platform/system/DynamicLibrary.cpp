#include "platform/system/DynamicLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Module {
    std::string Name; // upper case, with its extension
    std::vector<std::pair<std::string, FARPROC>> Exports;
    unsigned LoadCount = 0;
};

struct ModuleTable {
    std::mutex Lock;
    std::vector<std::unique_ptr<Module>> Modules;
};

ModuleTable& Table() {
    static ModuleTable table;
    return table;
}

// The longest registry key kept; a longer name matches no library.
constexpr std::size_t kKeySize = 260;

// The registry key of a library name, written into key without allocating: the last path
// component, upper case, ".DLL" added when the name has no extension. False when it does not
// fit.
bool KeyOf(const char* name, char (&key)[kKeySize]) {
    std::size_t length = 0;
    bool dot = false;
    bool overlong = false; // the current component does not fit
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':') {
            length = 0;
            dot = false;
            overlong = false;
            continue;
        }
        char c = *p;
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        dot = dot || c == '.';
        if (length + 1 >= kKeySize) {
            overlong = true;
        } else {
            key[length++] = c;
        }
    }
    if (overlong) {
        return false;
    }
    if (length > 0 && !dot) {
        if (length + 5 > kKeySize) {
            return false;
        }
        std::memcpy(key + length, ".DLL", 4);
        length += 4;
    }
    key[length] = '\0';
    return true;
}

thread_local bool t_withoutWaiting = false;

// Holds the table's lock for one call; without waiting when the thread asked for that.
class TableGuard {
public:
    explicit TableGuard(ModuleTable& table) : m_lock(table.Lock, std::defer_lock) {
        if (t_withoutWaiting) {
            m_lock.try_lock();
        } else {
            m_lock.lock();
        }
    }
    bool IsHeld() const { return m_lock.owns_lock(); }

private:
    std::unique_lock<std::mutex> m_lock;
};

// The module of a handle while the handle is known, else null; the table lock is held.
Module* FindHandle(ModuleTable& table, HMODULE handle) {
    for (const std::unique_ptr<Module>& module : table.Modules) {
        if (module.get() == handle) {
            return module.get();
        }
    }
    return nullptr;
}

} // namespace

bool RegisterBuiltInModule(const char* name, std::initializer_list<BuiltInExport> exports) {
    if (name == nullptr) {
        return false;
    }
    char key[kKeySize];
    if (!KeyOf(name, key) || key[0] == '\0') {
        return false;
    }
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    Module* module = nullptr;
    for (const std::unique_ptr<Module>& existing : table.Modules) {
        if (existing->Name == key) {
            module = existing.get();
        }
    }
    if (module == nullptr) {
        table.Modules.push_back(std::make_unique<Module>());
        module = table.Modules.back().get();
        module->Name = key;
    }
    module->Exports.clear();
    for (const BuiltInExport& entry : exports) {
        if (entry.Name != nullptr) {
            module->Exports.emplace_back(entry.Name, entry.Address);
        }
    }
    return true;
}

bool UnregisterBuiltInModule(const char* name) {
    if (name == nullptr) {
        return false;
    }
    char key[kKeySize];
    if (!KeyOf(name, key)) {
        return false;
    }
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    for (auto it = table.Modules.begin(); it != table.Modules.end(); ++it) {
        if ((*it)->Name == key) {
            table.Modules.erase(it);
            return true;
        }
    }
    return false;
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
    if (lpLibFileName == nullptr) {
        return nullptr;
    }
    char key[kKeySize];
    if (!KeyOf(lpLibFileName, key)) {
        return nullptr;
    }
    ModuleTable& table = Table();
    const TableGuard guard(table);
    if (!guard.IsHeld()) {
        return nullptr;
    }
    for (const std::unique_ptr<Module>& module : table.Modules) {
        if (std::strcmp(module->Name.c_str(), key) == 0) {
            ++module->LoadCount;
            return module.get();
        }
    }
    return nullptr;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    // Windows passes an ordinal as a "name" below 0x10000; built-in libraries export none.
    if (lpProcName == nullptr || reinterpret_cast<std::uintptr_t>(lpProcName) < 0x10000) {
        return nullptr;
    }
    ModuleTable& table = Table();
    const TableGuard guard(table);
    if (!guard.IsHeld()) {
        return nullptr;
    }
    const Module* module = FindHandle(table, hModule);
    if (module == nullptr || module->LoadCount == 0) {
        return nullptr;
    }
    for (const auto& entry : module->Exports) {
        if (entry.first == lpProcName) {
            return entry.second;
        }
    }
    return nullptr;
}

BOOL FreeLibrary(HMODULE hLibModule) {
    ModuleTable& table = Table();
    const TableGuard guard(table);
    if (!guard.IsHeld()) {
        return FALSE;
    }
    Module* module = FindHandle(table, hLibModule);
    if (module == nullptr || module->LoadCount == 0) {
        return FALSE;
    }
    --module->LoadCount;
    return TRUE;
}

bool SetLibraryCallsWithoutWaiting(bool on) {
    return std::exchange(t_withoutWaiting, on);
}
