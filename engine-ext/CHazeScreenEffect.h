#pragma once

#include "engine-ext/PropertySet.h"

// The haze screen effect's settings: a property set of its own, without properties. No haze
// effect is ever made; only the set exists.
class CHazeScreenEffect {
public:
    // GetClassPropertySet
    //   The set of the class: CBaseObject's, nothing of its own.
    static const PropertySet& GetClassPropertySet();
};
