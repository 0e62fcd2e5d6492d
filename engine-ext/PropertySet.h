#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine-ext/Property.h"

// The properties of one class: its name, the set of its base class and the properties by name
// in byte order. Inherited properties are the parent's own records; a class's own property
// hides an inherited one of the same name.
class PropertySet {
public:
    using DeclareFunction = void (*)(PropertySet& kSet);

    // PropertySet
    //   Named after the type name with everything through the first blank removed; runs the
    //   declare function (when given), then takes every parent property whose name it does not
    //   hold yet.
    PropertySet(const char* pcTypeName, const PropertySet* pkParent, DeclareFunction pfnDeclare);
    ~PropertySet();

    PropertySet(const PropertySet&) = delete;
    PropertySet& operator=(const PropertySet&) = delete;

    // Add
    //   Takes ownership of pkProperty and files it under its name; false ("Property overlap
    //   Data" traced, the record dropped) when the set already holds that name.
    bool Add(Property* pkProperty);

    // Find
    //   The property of exactly that name, or null.
    Property* Find(const char* pcName) const;

    const std::string& GetName() const { return m_kName; }
    const PropertySet* GetParent() const { return m_pkParent; }
    const std::map<std::string, Property*>& GetProperties() const { return m_kProperties; }

private:
    std::string m_kName;
    const PropertySet* m_pkParent;
    std::map<std::string, Property*> m_kProperties;
    std::vector<std::unique_ptr<Property>> m_kOwned;
};
