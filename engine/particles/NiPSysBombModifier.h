#pragma once

#include <cstdint>

#include "engine/core/math/NiPoint3.h"
#include "engine/particles/NiPSysModifier.h"

class NiAVObject;

// Pushes particles away from a centre (spherical), an axis line (cylindrical) or a plane
// (planar) placed by a scene object, the "Bomb Object" (a plain pointer: the scene graph holds
// it), at "DeltaV" units per second per second with an optional linear or exponential
// falloff over the distance. Without an object the bomb sits at the system's origin with the
// stored axis as it is.
class NiPSysBombModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysBombModifier, NiPSysModifier);

public:
    enum DecayType : std::uint32_t {
        NONE = 0,
        LINEAR = 1,
        EXPONENTIAL = 2,
    };

    enum SymmType : std::uint32_t {
        SPHERICAL = 0,
        CYLINDRICAL = 1,
        PLANAR = 2,
    };

    // NiPSysBombModifier
    //   No object, axis (1, 0, 0), no decay length, no push, no decay type, spherical.
    NiPSysBombModifier();
    ~NiPSysBombModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   For each live particle whose last update is before fTime, with D = p - C: nothing when
    //   a decay type is set and |D| > Decay; else the push direction u and shape distance r
    //   (spherical D / |D| and |D|; cylindrical the part of D across the axis, at unit length,
    //   and its length; planar +-A and |D . A|, away from the plane), the falloff f (1 without
    //   decay, (Decay - r) / Decay linear, exp(-r / Decay) exponential, 1 for other types) and
    //   v += u x (f x DeltaV x (fTime - last update)). C and A are the object's centre and unit
    //   axis in the system's space, or the origin and the stored axis without an object. A
    //   particle at the centre of a spherical bomb has no direction and gets no push, nor does
    //   any particle of a symmetry type outside the three; a linear or exponential falloff
    //   over a decay length of 0 (0 / 0 for the particles at the centre, the only ones within
    //   it) gives no push either. Nothing without a live particle, or with an object but no
    //   system.
    void Update(float fTime, NiPSysData* pkData) override;

    // Getters and setters of the parameters; the object is not counted.
    NiAVObject* GetBombObj() const { return m_pkBombObj; }
    void SetBombObj(NiAVObject* pkObject) { m_pkBombObj = pkObject; }
    const NiPoint3& GetBombAxis() const { return m_kBombAxis; }
    void SetBombAxis(const NiPoint3& kAxis) { m_kBombAxis = kAxis; }
    float GetDecay() const { return m_fDecay; }
    void SetDecay(float f) { m_fDecay = f; }
    float GetDeltaV() const { return m_fDeltaV; }
    void SetDeltaV(float f) { m_fDeltaV = f; }
    DecayType GetDecayType() const { return m_eDecayType; }
    void SetDecayType(DecayType eType) { m_eDecayType = eType; }
    SymmType GetSymmType() const { return m_eSymmType; }
    void SetSymmType(SymmType eType) { m_eSymmType = eType; }

    // NiObject's operations (NiObject.h). The record adds the object's link, the axis, the
    // decay, DeltaV, the decay type and the symmetry type, in every version. The link
    // resolves to a scene object or to none for any other object; an object that the load
    // does not keep is dropped after linking. Saving writes the link only. Equality asks for
    // no object on either side or equal objects. The clone points at the object's clone when
    // the run cloned it, else at the same object.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    NiAVObject* m_pkBombObj;
    NiPoint3 m_kBombAxis;
    float m_fDecay;
    float m_fDeltaV;
    DecayType m_eDecayType;
    SymmType m_eSymmType;
};

using NiPSysBombModifierPtr = NiRefPtr<NiPSysBombModifier>;
