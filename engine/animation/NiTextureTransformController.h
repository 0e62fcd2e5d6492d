#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiFloatInterpController.h"
#include "engine/core/texture/NiTexturingProperty.h"

// Animates one component of the texture transform of one map of a texturing property from an
// interpolator that delivers floats: a translation or scale coordinate, or the rotation. The
// map is named by its slot in the standard map array or in the shader-map array; a map without
// a transform gets the identity transform on the first update. The controller ID (for example
// "0-1-TT_ROTATE") holds the array, the slot and the component. Files older than 10.1.0.104
// link float key data instead of the interpolator.
class NiTextureTransformController : public NiFloatInterpController {
    NiDeclareTypeRecord(NiTextureTransformController, NiFloatInterpController);

public:
    // The components of the transform m_uiMethod selects.
    enum TransformMember : std::uint32_t {
        TT_TRANSLATE_U = 0,
        TT_TRANSLATE_V = 1,
        TT_ROTATE = 2,
        TT_SCALE_U = 3,
        TT_SCALE_V = 4
    };

    // NiTextureTransformController
    //   Drives translation u of standard map 0 with pkInterpolator (referenced; null for none).
    explicit NiTextureTransformController(NiInterpolator* pkInterpolator = nullptr);

    // ~NiTextureTransformController
    //   Frees the cached ID.
    ~NiTextureTransformController() override;

    // CreateObject
    //   A new controller without interpolator for the loader registry.
    static NiObject* CreateObject();

    // GetUsesShaderMap / GetMapSlot
    //   Whether the slot counts in the shader-map array, and the slot.
    bool GetUsesShaderMap() const { return m_bUsesShaderMap; }
    std::uint32_t GetMapSlot() const { return m_uiMapSlot; }

    // GetMethod / SetMethod
    //   The animated component (a TransformMember; other values animate nothing); the setter
    //   drops the cached ID.
    std::uint32_t GetMethod() const { return m_uiMethod; }
    void SetMethod(std::uint32_t uiMethod);

    // SetTargetMap
    //   Makes pkMap the animated map. Null drops the cached ID and succeeds. Otherwise, without
    //   a target pkProperty first becomes the target (false when there is none), and the map's
    //   position in the target's standard map array, else in its shader-map array, gives the
    //   slot; the cached ID is dropped and the call succeeds. False for a map in neither array
    //   (slot and ID stay as they were, and GetTargetMap goes on giving the slot's map).
    bool SetTargetMap(NiTexturingProperty::Map* pkMap, NiTexturingProperty* pkProperty = nullptr);

    // GetTargetMap
    //   The map at the slot of the target's array, cached; a cached map no longer at the slot
    //   (the property replaced or removed it, or a failed SetTargetMap gave it) is not used.
    //   Null without a texturing-property target or when the slot is empty or past the array.
    NiTexturingProperty::Map* GetTargetMap();

    // SetTarget
    //   A different target drops the cached map, then the time controller's SetTarget.
    void SetTarget(NiObjectNET* pkTarget) override;

    // MakeClone
    //   A new controller with the single-interpolator members, the array flag, slot and
    //   component copied (no cached map or ID).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / ResolveLinks
    //   The single-interpolator part, then the u8 shader-map flag (non-zero is true), the u32
    //   slot and the u32 component; files older than 10.1.0.104 then link float key data, which
    //   linking turns into a collapsed float interpolator (a link to anything else fails the
    //   load).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // SaveBinary
    //   The newest form: the single-interpolator part, u8, u32, u32.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The single-interpolator comparison and equal array flags, slots and components.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The float controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due, the interpolator delivers a float at the scaled time and
    //   GetTargetMap yields a map: a map without a texture transform gets a new identity one
    //   (centre (0.5, 0.5), method 0), and the value replaces the selected component, the other
    //   components kept. Otherwise nothing changes.
    void Update(float fTime) override;

    // GetControllerID
    //   "<shader flag>-<slot>-TT_..." by the component, built on first use and cached until
    //   SetTargetMap or SetMethod; null for a component outside the table.
    const char* GetControllerID() override;

    // GetTargetFloatValue
    //   The selected component of the map's texture transform: 0 when the map has no transform
    //   (or the component is outside the table). Without a map fValue is left as it is.
    void GetTargetFloatValue(float& fValue) const override;

    // TargetSuitsInterpolation
    //   Whether pkTarget is a texturing property (or derived); false for null.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;

protected:
    // CopyMembers
    //   See MakeClone.
    void CopyMembers(NiTextureTransformController* pkClone, NiCloneContext& kCloning);

    // FindSlotMap
    //   The map at the slot of the target's array; null without a texturing-property target
    //   or when the slot is empty or past the array.
    NiTexturingProperty::Map* FindSlotMap() const;

    NiTexturingProperty::Map* m_pkMap; // not counted: the property owns its maps
    bool m_bUsesShaderMap;
    std::uint32_t m_uiMapSlot;
    std::uint32_t m_uiMethod;
    std::unique_ptr<char[]> m_pcControllerID;
};

using NiTextureTransformControllerPtr = NiRefPtr<NiTextureTransformController>;
