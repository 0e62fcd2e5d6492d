#include "platform/system/DynamicLibrary.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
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

// The registry key of a library name: the last path component, upper case, ".DLL" added when
// the name has no extension.
std::string KeyOf(const char* name) {
    std::string key;
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':') {
            key.clear();
            continue;
        }
        char c = *p;
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        key.push_back(c);
    }
    if (!key.empty() && key.find('.') == std::string::npos) {
        key += ".DLL";
    }
    return key;
}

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
    const std::string key = KeyOf(name);
    if (key.empty()) {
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
    const std::string key = KeyOf(name);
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
    const std::string key = KeyOf(lpLibFileName);
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.Lock);
    for (const std::unique_ptr<Module>& module : table.Modules) {
        if (module->Name == key) {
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
    std::lock_guard<std::mutex> guard(table.Lock);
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
    std::lock_guard<std::mutex> guard(table.Lock);
    Module* module = FindHandle(table, hLibModule);
    if (module == nullptr || module->LoadCount == 0) {
        return FALSE;
    }
    --module->LoadCount;
    return TRUE;
}
