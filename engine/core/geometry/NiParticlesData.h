#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/math/NiQuaternion.h"

// The data of a particle set: one point per particle (the vertex array, m_usVertices being the
// capacity) with a radius, a size and optional rotations. The active particles are indices 0 to
// m_usActive - 1; RemoveParticle keeps them packed. The particle-system classes of the
// simulation derive from it. Its consistency type is VOLATILE: particles move every frame.
class NiParticlesData : public NiGeometryData {
    NiDeclareTypeRecord(NiParticlesData, NiGeometryData);

public:
    // NiParticlesData
    //   No particles and no arrays; VOLATILE.
    NiParticlesData();

    // NiParticlesData
    //   NiGeometryData's arrays (new[] arrays, taken over) for usVertices particles, none
    //   active and no per-particle arrays yet; VOLATILE.
    NiParticlesData(std::uint16_t usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                    NiColorRGBA* pkColor, NiPoint2* pkTexture, std::uint8_t ucNumTextureSets,
                    std::uint16_t usNBTMethod);

    // ~NiParticlesData
    //   Frees the per-particle arrays, then the geometry data goes.
    ~NiParticlesData() override;

    // CreateObject
    //   New empty data for the loader registry ("NiParticlesData", "NiAutoNormalParticlesData").
    static NiObject* CreateObject();

    // CreateRotatingObject
    //   New empty data that reads the rotations in the old layout ("NiRotatingParticlesData").
    static NiObject* CreateRotatingObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h). A load
    // fails when an array does not fit the input or more particles are active than exist.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // SetActiveVertexCount
    //   usActive particles are active, at most m_usVertices.
    void SetActiveVertexCount(std::uint16_t usActive) override;

    // GetActiveVertexCount
    //   The active particles.
    std::uint16_t GetActiveVertexCount() const override;

    // CalculateNormals
    //   Nothing: particles are drawn facing the camera.
    void CalculateNormals() override;

    // RemoveParticle
    //   Removes active particle usParticle by moving the last active one into its slot
    //   (position, colour, normal, radius, size and rotations; not texture coordinates), then
    //   one fewer is active. Nothing for an index that is not active.
    virtual void RemoveParticle(std::uint16_t usParticle);

    // SetRadii / SetSizes / SetRotations / SetRotationAngles / SetRotationAxes
    //   Frees the held array and takes over the given new[] array (m_usVertices entries, or
    //   null).
    void SetRadii(float* pfRadii);
    void SetSizes(float* pfSizes);
    void SetRotations(NiQuaternion* pkRotations);
    void SetRotationAngles(float* pfAngles);
    void SetRotationAxes(NiPoint3* pkAxes);

    // GetRadii / GetSizes / GetRotations / GetRotationAngles / GetRotationAxes
    //   The per-particle arrays, or null.
    float* GetRadii() const { return m_pfRadii.get(); }
    float* GetSizes() const { return m_pfSizes.get(); }
    NiQuaternion* GetRotations() const { return m_pkRotations.get(); }
    float* GetRotationAngles() const { return m_pfRotationAngles.get(); }
    NiPoint3* GetRotationAxes() const { return m_pkRotationAxes.get(); }

    // HasRotatingLayout
    //   Whether the rotations are read in the old layout of rotating particles.
    bool HasRotatingLayout() const { return m_bRotatingLayout; }

protected:
    // SetRotatingLayout
    //   Reads the rotations in the old layout of rotating particles from now on.
    void SetRotatingLayout(bool bRotating) { m_bRotatingLayout = bRotating; }

    // MoveParticle
    //   Copies particle usFrom's data (see RemoveParticle) into slot usTo.
    void MoveParticle(std::uint16_t usFrom, std::uint16_t usTo);

    bool m_bRotatingLayout;
    std::unique_ptr<float[]> m_pfRadii;
    std::uint16_t m_usActive;
    std::unique_ptr<float[]> m_pfSizes;
    std::unique_ptr<NiQuaternion[]> m_pkRotations;
    std::unique_ptr<float[]> m_pfRotationAngles;
    std::unique_ptr<NiPoint3[]> m_pkRotationAxes;
};

using NiParticlesDataPtr = NiRefPtr<NiParticlesData>;
