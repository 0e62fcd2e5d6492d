#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// One named constant: its type code, its users and its bytes.
struct GlobalConstant {
    std::uint32_t m_uiType = 0;
    std::uint32_t m_uiUsers = 0;
    std::vector<std::uint8_t> m_kData;
};

// NameHash
//   Hashes names as views, so that a look-up by a C string (every upload of a global entry)
//   makes no string of its own.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view kName) const {
        return std::hash<std::string_view>{}(kName);
    }
};

using ConstantTable = std::unordered_map<std::string, GlobalConstant, NameHash, std::equal_to<>>;

// Constants
//   The store, made on first use and never torn down: the shader factory, a global made before
//   it, releases its constants from its own destructor at exit, after a store of static
//   duration would be gone.
ConstantTable& Constants() {
    static ConstantTable* s_pkConstants = new ConstantTable;
    return *s_pkConstants;
}

} // namespace

bool NiD3DGlobalConstantStore::RegisterGlobalConstant(const char* pcName, std::uint32_t uiType,
                                                      std::uint32_t uiSize, const void* pvData) {
    if (!pcName || pcName[0] == '\0') {
        return false;
    }
    auto kFound = Constants().find(std::string_view(pcName));
    if (kFound != Constants().end()) {
        if (kFound->second.m_uiType != uiType) {
            return false;
        }
        kFound->second.m_uiUsers++;
        return true;
    }
    GlobalConstant kConstant;
    kConstant.m_uiType = uiType;
    kConstant.m_uiUsers = 1;
    if (pvData && uiSize > 0) {
        const std::uint8_t* pucData = static_cast<const std::uint8_t*>(pvData);
        kConstant.m_kData.assign(pucData, pucData + uiSize);
    }
    Constants().emplace(pcName, std::move(kConstant));
    return true;
}

bool NiD3DGlobalConstantStore::AddGlobalConstantUser(const char* pcName) {
    if (!pcName) {
        return false;
    }
    auto kFound = Constants().find(std::string_view(pcName));
    if (kFound == Constants().end()) {
        return false;
    }
    kFound->second.m_uiUsers++;
    return true;
}

bool NiD3DGlobalConstantStore::ReleaseGlobalConstant(const char* pcName) {
    if (!pcName) {
        return false;
    }
    auto kFound = Constants().find(std::string_view(pcName));
    if (kFound == Constants().end()) {
        return false;
    }
    if (--kFound->second.m_uiUsers == 0) {
        Constants().erase(kFound);
    }
    return true;
}

bool NiD3DGlobalConstantStore::GetGlobalConstant(const char* pcName, std::uint32_t& uiSize,
                                                 const void*& pvData) {
    if (!pcName) {
        return false;
    }
    auto kFound = Constants().find(std::string_view(pcName));
    if (kFound == Constants().end()) {
        return false;
    }
    uiSize = static_cast<std::uint32_t>(kFound->second.m_kData.size());
    pvData = kFound->second.m_kData.empty() ? nullptr : kFound->second.m_kData.data();
    return true;
}

bool NiD3DGlobalConstantStore::SetGlobalConstant(const char* pcName, std::uint32_t uiSize,
                                                 const void* pvData) {
    if (!pcName) {
        return false;
    }
    auto kFound = Constants().find(std::string_view(pcName));
    if (kFound == Constants().end()) {
        return false;
    }
    std::vector<std::uint8_t>& kData = kFound->second.m_kData;
    if (uiSize > kData.size()) {
        kData.resize(uiSize);
    }
    if (pvData && uiSize > 0) {
        const std::uint8_t* pucData = static_cast<const std::uint8_t*>(pvData);
        std::copy(pucData, pucData + uiSize, kData.begin());
    }
    return true;
}

void NiD3DGlobalConstantStore::ReleaseEveryConstantOnce() {
    for (auto kAt = Constants().begin(); kAt != Constants().end();) {
        if (--kAt->second.m_uiUsers == 0) {
            kAt = Constants().erase(kAt);
        } else {
            ++kAt;
        }
    }
}

std::uint32_t NiD3DGlobalConstantStore::GetGlobalConstantUsers(const char* pcName) {
    if (!pcName) {
        return 0;
    }
    auto kFound = Constants().find(std::string_view(pcName));
    return kFound == Constants().end() ? 0 : kFound->second.m_uiUsers;
}
