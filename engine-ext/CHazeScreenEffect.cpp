/*
 * Provides a shared property set, built on first use, that adds nothing to its parent's.
 */
#include "engine-ext/CHazeScreenEffect.h"

#include "engine-ext/CBaseObject.h"

const PropertySet& CHazeScreenEffect::GetClassPropertySet() {
    static const PropertySet s_kSet("class CHazeScreenEffect", &CBaseObject::GetBasePropertySet(),
                                    nullptr);
    return s_kSet;
}
