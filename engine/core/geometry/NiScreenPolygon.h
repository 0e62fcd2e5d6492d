#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/scene/NiPropertyState.h"

// One older screen-space polygon with render properties of its own (one per property type),
// kept so that scene files holding one still load, compare, clone and save.
class NiScreenPolygon : public NiObject {
    NiDeclareTypeRecord(NiScreenPolygon, NiObject);

public:
    // NiScreenPolygon
    //   A polygon of usVertices points with copies of the given arrays (coordinates and
    //   colours may be null; null positions give points at the origin) and a new default
    //   property state.
    NiScreenPolygon(std::uint16_t usVertices, const NiPoint3* pkVertex, const NiPoint2* pkTexture,
                    const NiColorRGBA* pkColor);
    ~NiScreenPolygon() override;

    // CreateObject
    //   An empty polygon without a property state for the loader registry; linking gives it
    //   one.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h). The
    // properties are stored as links; a load fails when the arrays do not fit the input or a
    // link names something that is not a property.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetVertexCount / GetVertices / GetTextures / GetColors
    //   The point count and the arrays (coordinates and colours may be null).
    std::uint16_t GetVertexCount() const { return m_usVertices; }
    const NiPoint3* GetVertices() const { return m_pkVertex.get(); }
    const NiPoint2* GetTextures() const { return m_pkTexture.get(); }
    const NiColorRGBA* GetColors() const { return m_pkColor.get(); }

    // GetPropertyState
    //   The polygon's properties, or null for a polygon the loader made and did not link.
    NiPropertyState* GetPropertyState() const { return m_spPropertyState; }

    // SetProperty
    //   Puts pkProperty into the slot of its type (making a default state first when there is
    //   none); nothing for null.
    void SetProperty(NiProperty* pkProperty);

private:
    NiScreenPolygon();

    NiRefPtr<NiPropertyState> m_spPropertyState;
    std::uint16_t m_usVertices;
    std::unique_ptr<NiPoint3[]> m_pkVertex;
    std::unique_ptr<NiPoint2[]> m_pkTexture;
    std::unique_ptr<NiColorRGBA[]> m_pkColor;
};

using NiScreenPolygonPtr = NiRefPtr<NiScreenPolygon>;
