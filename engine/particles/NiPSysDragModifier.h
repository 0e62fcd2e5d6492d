#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/particles/NiPSysModifier.h"

class NiAVObject;

// Slows particles along an axis placed by a scene object, the "Drag Object" (a plain pointer:
// the scene graph holds it): each update removes a share of the velocity's component along
// the axis, "Percentage" of it per 1/30 s, fully within "Range" of the object, fading
// linearly to nothing at "RangeFalloff". The rest of the velocity is never touched.
class NiPSysDragModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysDragModifier, NiPSysModifier);

public:
    // NiPSysDragModifier
    //   No object, axis (1, 0, 0), percentage 0.05, both ranges FLT_MAX.
    NiPSysDragModifier();
    ~NiPSysDragModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Nothing unless Percentage > 0, a particle is live and there are an object and a
    //   system; nothing either when the object's frame makes the axis zero. Else, with the
    //   object's centre C and unit axis A in the system's space, for each live particle at
    //   distance r from C: q = Percentage up to Range, Percentage x (1 - (r - Range) /
    //   (RangeFalloff - Range)) between, nothing from RangeFalloff on; k = (fTime - last
    //   update) x 30.000029; the axial part m = (v . A) / (A . A) loses m x k x q, or all of
    //   it when k x q is above 1.
    void Update(float fTime, NiPSysData* pkData) override;

    // Getters and setters of the parameters; the object is not counted.
    NiAVObject* GetDragObj() const { return m_pkDragObj; }
    void SetDragObj(NiAVObject* pkObject) { m_pkDragObj = pkObject; }
    const NiPoint3& GetDragAxis() const { return m_kDragAxis; }
    void SetDragAxis(const NiPoint3& kAxis) { m_kDragAxis = kAxis; }
    float GetPercentage() const { return m_fPercentage; }
    void SetPercentage(float f) { m_fPercentage = f; }
    float GetRange() const { return m_fRange; }
    void SetRange(float f) { m_fRange = f; }
    float GetRangeFalloff() const { return m_fFalloff; }
    void SetRangeFalloff(float f) { m_fFalloff = f; }

    // NiObject's operations (NiObject.h). The record adds the object's link, the axis, the
    // percentage and both ranges, in every version. The link resolves to a scene object or to
    // none for any other object; an object that the load does not keep is dropped after
    // linking. Saving writes the link only. Equality asks for no object on either side or
    // equal objects. The clone points at the object's clone when the run cloned it, else at
    // the same object.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    NiAVObject* m_pkDragObj;
    NiPoint3 m_kDragAxis;
    float m_fPercentage;
    float m_fRange;
    float m_fFalloff;
};

using NiPSysDragModifierPtr = NiRefPtr<NiPSysDragModifier>;
