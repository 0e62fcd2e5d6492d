/*
 * Holds one property per render-state type in a table indexed by type number, so setting or
 * looking up a property is a single array access. Construction fills the table with the shared
 * defaults, and SetProperty then replaces single slots. The typed getters cast a slot to its
 * concrete class without a run-time check, relying on SetProperty having filed each property under
 * the type it reports.
 */
#include "engine/core/scene/NiPropertyState.h"

#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiDitherProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiRendererSpecificProperty.h"
#include "engine/core/texture/NiShadeProperty.h"
#include "engine/core/texture/NiSpecularProperty.h"
#include "engine/core/texture/NiStencilProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

// A slot's class as the slot's type says; slots only ever hold a property of their own type.
template <class T>
T* SlotAs(const NiPropertyPtr& spSlot) {
    // The inner cast takes the raw pointer out of the smart pointer and the outer one goes down to
    // T unchecked; a null slot stays null.
    return static_cast<T*>(static_cast<NiProperty*>(spSlot));
}

// Guards the indices that SetProperty and GetProperty take from outside: with twelve types, 11
// passes while 12 and -1 do not.
bool IsPropertyType(int iType) {
    return iType >= 0 && iType < NiProperty::MAX_TYPES;
}

} // namespace

// Outside the core library's lifetime the defaults are null, so a state built then has empty slots
// and its getters return null.
NiPropertyState::NiPropertyState() {
    Reset();
}

// The base is default-constructed, not copied, so the new state starts with its own reference
// count. The properties themselves are shared with kState, not cloned.
NiPropertyState::NiPropertyState(const NiPropertyState& kState) : NiRefObject() {
    for (int i = 0; i < NiProperty::MAX_TYPES; i++) {
        m_aspProps[i] = kState.m_aspProps[i];
    }
}

NiPropertyState::~NiPropertyState() {
    for (int i = NiProperty::MAX_TYPES - 1; i >= 0; i--) {
        m_aspProps[i] = nullptr;
    }
}

void NiPropertyState::Reset() {
    for (int i = 0; i < NiProperty::MAX_TYPES; i++) {
        m_aspProps[i] = GetDefaultProperty(i);
    }
}

// The slot shares the property instead of copying it, so a later change to pkProperty shows in
// every state that holds it.
void NiPropertyState::SetProperty(NiProperty* pkProperty) {
    if (!pkProperty) {
        return;
    }
    // A type outside the table would index past the slots.
    const int iType = pkProperty->GetType();
    if (IsPropertyType(iType)) {
        m_aspProps[iType] = pkProperty;
    }
}

NiProperty* NiPropertyState::GetProperty(int iType) const {
    return IsPropertyType(iType) ? static_cast<NiProperty*>(m_aspProps[iType]) : nullptr;
}

// The typed getters index with a constant type and therefore need no range check.
NiDitherProperty* NiPropertyState::GetDither() const {
    return SlotAs<NiDitherProperty>(m_aspProps[NiProperty::DITHER]);
}

NiFogProperty* NiPropertyState::GetFog() const {
    return SlotAs<NiFogProperty>(m_aspProps[NiProperty::FOG]);
}

NiMaterialProperty* NiPropertyState::GetMaterial() const {
    return SlotAs<NiMaterialProperty>(m_aspProps[NiProperty::MATERIAL]);
}

NiRendererSpecificProperty* NiPropertyState::GetRendererSpecific() const {
    return SlotAs<NiRendererSpecificProperty>(m_aspProps[NiProperty::REND_SPEC]);
}

NiShadeProperty* NiPropertyState::GetShade() const {
    return SlotAs<NiShadeProperty>(m_aspProps[NiProperty::SHADE]);
}

NiSpecularProperty* NiPropertyState::GetSpecular() const {
    return SlotAs<NiSpecularProperty>(m_aspProps[NiProperty::SPECULAR]);
}

NiStencilProperty* NiPropertyState::GetStencil() const {
    return SlotAs<NiStencilProperty>(m_aspProps[NiProperty::STENCIL]);
}

NiTexturingProperty* NiPropertyState::GetTexturing() const {
    return SlotAs<NiTexturingProperty>(m_aspProps[NiProperty::TEXTURING]);
}

NiVertexColorProperty* NiPropertyState::GetVertexColor() const {
    return SlotAs<NiVertexColorProperty>(m_aspProps[NiProperty::VERTEX_COLOR]);
}

NiWireframeProperty* NiPropertyState::GetWireframe() const {
    return SlotAs<NiWireframeProperty>(m_aspProps[NiProperty::WIREFRAME]);
}

NiZBufferProperty* NiPropertyState::GetZBuffer() const {
    return SlotAs<NiZBufferProperty>(m_aspProps[NiProperty::ZBUFFER]);
}

// Reset asks for each type below MAX_TYPES, so a type without a case here would leave its slot
// null.
NiProperty* NiPropertyState::GetDefaultProperty(int iType) {
    switch (iType) {
    case NiProperty::ALPHA:
        return NiAlphaProperty::GetDefault();
    case NiProperty::DITHER:
        return NiDitherProperty::GetDefault();
    case NiProperty::FOG:
        return NiFogProperty::GetDefault();
    case NiProperty::MATERIAL:
        return NiMaterialProperty::GetDefault();
    case NiProperty::REND_SPEC:
        return NiRendererSpecificProperty::GetDefault();
    case NiProperty::SHADE:
        return NiShadeProperty::GetDefault();
    case NiProperty::SPECULAR:
        return NiSpecularProperty::GetDefault();
    case NiProperty::STENCIL:
        return NiStencilProperty::GetDefault();
    case NiProperty::TEXTURING:
        return NiTexturingProperty::GetDefault();
    case NiProperty::VERTEX_COLOR:
        return NiVertexColorProperty::GetDefault();
    case NiProperty::WIREFRAME:
        return NiWireframeProperty::GetDefault();
    case NiProperty::ZBUFFER:
        return NiZBufferProperty::GetDefault();
    default:
        return nullptr;
    }
}
