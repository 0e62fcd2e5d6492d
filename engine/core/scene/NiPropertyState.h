#pragma once

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiProperty.h"

class NiDitherProperty;
class NiFogProperty;
class NiMaterialProperty;
class NiRendererSpecificProperty;
class NiShadeProperty;
class NiSpecularProperty;
class NiStencilProperty;
class NiTexturingProperty;
class NiVertexColorProperty;
class NiWireframeProperty;
class NiZBufferProperty;

// The render-state properties in force at a point of the scene tree, one per property type.
// Objects that see the same state share one instance by reference; a producer copies a state
// only when it changes a slot.
class NiPropertyState : public NiRefObject {
public:
    // NiPropertyState
    //   Every slot holds the shared default property of its type (Reset).
    NiPropertyState();

    // NiPropertyState (copy)
    //   The twelve slots of kState, each with a reference of its own.
    NiPropertyState(const NiPropertyState& kState);

    // ~NiPropertyState
    //   Releases the slots from the last to the first.
    ~NiPropertyState() override;

    NiPropertyState& operator=(const NiPropertyState&) = delete;

    // Reset
    //   Puts the shared default property of its type into every slot.
    void Reset();

    // SetProperty
    //   Puts pkProperty into the slot of its type, releasing the one held; nothing for null
    //   or for a type outside 0 to 11.
    void SetProperty(NiProperty* pkProperty);

    // GetProperty
    //   The property in force for iType (no reference added); null for a type outside 0 to
    //   11.
    NiProperty* GetProperty(int iType) const;

    // GetAlpha ... GetZBuffer
    //   The slot of one type as its class (no reference added).
    NiAlphaProperty* GetAlpha() const {
        return static_cast<NiAlphaProperty*>(
            static_cast<NiProperty*>(m_aspProps[NiProperty::ALPHA]));
    }
    NiDitherProperty* GetDither() const;
    NiFogProperty* GetFog() const;
    NiMaterialProperty* GetMaterial() const;
    NiRendererSpecificProperty* GetRendererSpecific() const;
    NiShadeProperty* GetShade() const;
    NiSpecularProperty* GetSpecular() const;
    NiStencilProperty* GetStencil() const;
    NiTexturingProperty* GetTexturing() const;
    NiVertexColorProperty* GetVertexColor() const;
    NiWireframeProperty* GetWireframe() const;
    NiZBufferProperty* GetZBuffer() const;

    // GetDefaultProperty
    //   The shared default property of iType, or null (outside 0 to 11 and outside the core
    //   library's lifetime).
    static NiProperty* GetDefaultProperty(int iType);

private:
    NiPropertyPtr m_aspProps[NiProperty::MAX_TYPES];
};

using NiPropertyStatePtr = NiRefPtr<NiPropertyState>;
