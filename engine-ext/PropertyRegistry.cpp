#include "engine-ext/PropertyRegistry.h"

#include <algorithm>

#include "engine-ext/CBaseObject.h"

PropertyRegistry& PropertyRegistry::Get() {
    static PropertyRegistry s_kRegistry;
    return s_kRegistry;
}

bool PropertyRegistry::Register(CBaseObject* pkObject) {
    if (!pkObject) {
        return false;
    }
    for (CBaseObject* pkRegistered : m_kObjects) {
        if (pkRegistered == pkObject || pkRegistered->m_strName == pkObject->m_strName) {
            return false;
        }
    }
    m_kObjects.push_back(pkObject);
    return true;
}

bool PropertyRegistry::Unregister(CBaseObject* pkObject) {
    auto kIt = std::find(m_kObjects.begin(), m_kObjects.end(), pkObject);
    if (kIt == m_kObjects.end()) {
        return false;
    }
    m_kObjects.erase(kIt);
    return true;
}

CBaseObject* PropertyRegistry::FindObject(const char* pcName) const {
    if (!pcName) {
        return nullptr;
    }
    for (CBaseObject* pkObject : m_kObjects) {
        if (pkObject->m_strName == pcName) {
            return pkObject;
        }
    }
    return nullptr;
}
