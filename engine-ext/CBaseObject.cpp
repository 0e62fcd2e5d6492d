/*
 * Supplies the parentless property set, built on first use, that the sets of derived classes chain
 * to.
 */
#include "engine-ext/CBaseObject.h"

CBaseObject::CBaseObject() = default;

CBaseObject::~CBaseObject() = default;

const PropertySet* CBaseObject::GetPropertySet() const {
    return &GetBasePropertySet();
}

const PropertySet& CBaseObject::GetBasePropertySet() {
    static const PropertySet s_kSet("class CBaseObject", nullptr, nullptr);
    return s_kSet;
}
