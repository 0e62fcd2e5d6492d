#pragma once

#include <string>

#include "engine-ext/PropertySet.h"

// The part of a named object that the property registry sees: its name (also its section in a
// settings file) and the property set of its concrete class. It declares no properties itself.
class CBaseObject {
public:
    CBaseObject();
    virtual ~CBaseObject();

    // GetPropertySet
    //   The set of the object's concrete class; the base's own set here.
    virtual const PropertySet* GetPropertySet() const;

    // GetBasePropertySet
    //   The set of CBaseObject: no properties, no parent.
    static const PropertySet& GetBasePropertySet();

    std::string m_strName;
};
