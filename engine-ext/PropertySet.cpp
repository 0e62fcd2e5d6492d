/*
 * Builds one class's name-to-property map from its own declarations plus its parent's, owning only
 * the records passed to Add.
 */
#include "engine-ext/PropertySet.h"

#include <cstring>

#include "platform/system/DebugOutput.h"

PropertySet::PropertySet(const char* pcTypeName, const PropertySet* pkParent,
                         DeclareFunction pfnDeclare)
    : m_pkParent(pkParent) {
    const char* pcName = pcTypeName ? pcTypeName : "";
    const char* pcBlank = std::strchr(pcName, ' ');
    // "class Foo" gives "Foo"; a name without a blank is kept whole.
    m_kName = pcBlank ? pcBlank + 1 : pcName;
    if (pfnDeclare) {
        pfnDeclare(*this);
    }
    if (pkParent) {
        // The parent's map already includes what it inherited, so one pass covers all ancestors.
        // The pointers are shared, so the parent must outlive this set.
        for (const auto& kEntry : pkParent->m_kProperties) {
            m_kProperties.emplace(kEntry.first, kEntry.second);
        }
    }
}

PropertySet::~PropertySet() = default;

bool PropertySet::Add(Property* pkProperty) {
    std::unique_ptr<Property> spProperty(pkProperty);
    if (!spProperty || !spProperty->GetName()) {
        return false;
    }
    // On a duplicate, emplace keeps the first record and spProperty deletes the new one on return.
    if (!m_kProperties.emplace(spProperty->GetName(), spProperty.get()).second) {
        OutputDebugStringA("Property overlap Data\n");
        return false;
    }
    m_kOwned.push_back(std::move(spProperty));
    return true;
}

Property* PropertySet::Find(const char* pcName) const {
    if (!pcName) {
        return nullptr;
    }
    auto kIt = m_kProperties.find(pcName);
    return kIt == m_kProperties.end() ? nullptr : kIt->second;
}
