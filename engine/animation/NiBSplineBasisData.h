#pragma once

#include <cstdint>

#include "engine/animation/NiBSplineBasis.h"
#include "engine/core/object/NiObject.h"

// The basis that the B-spline interpolators of one curve set share: it knows how many control
// points each channel has and caches the last evaluation. Only the count is stored in a file.
class NiBSplineBasisData : public NiObject {
    NiDeclareTypeRecord(NiBSplineBasisData, NiObject);

public:
    // NiBSplineBasisData
    //   A basis of iPointCount control points (0: unusable until set), nothing cached.
    explicit NiBSplineBasisData(std::int32_t iPointCount = 0);
    ~NiBSplineBasisData() override;

    // CreateObject
    //   A new basis data of no control points for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   A new object with the whole basis: count, values and cache.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / SaveBinary
    //   The control-point count n as a u32 (a count past the i32 range loads as a negative,
    //   unusable n). The values and the cache are not stored.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class and equal control-point counts; false for null.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiObject's lines and the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetBasis
    //   The basis the interpolators evaluate.
    NiBSplineBasis& GetBasis() { return m_kBasis; }
    const NiBSplineBasis& GetBasis() const { return m_kBasis; }

protected:
    // CopyMembers
    //   NiObject's members, then the whole basis.
    void CopyMembers(NiBSplineBasisData* pkClone, NiCloneContext& kCloning);

private:
    NiBSplineBasis m_kBasis;
};

using NiBSplineBasisDataPtr = NiRefPtr<NiBSplineBasisData>;
