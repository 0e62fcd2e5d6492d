#pragma once

// Particle data for the particle and particle-mesh tests: data built in code with every array,
// and byte fixtures of the particle fields as files of any version lay them out.

#include <cstdint>
#include <vector>

#include "engine/core/geometry/NiParticlesData.h"
#include "engine/core/geometry/tests/GeometryDataBytes.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"

// MakeParticles
//   usCount particles with positions (i, 2i, 3i), colours, normals, radii 1 + i, sizes
//   0.5 + i, rotations, rotation angles and axes, all told apart by i; usActive active.
template <class TData = NiParticlesData>
NiRefPtr<TData> MakeParticles(std::uint16_t usCount, std::uint16_t usActive) {
    std::vector<NiPoint3> kPositions;
    std::vector<NiPoint3> kNormals;
    std::vector<NiColorRGBA> kColors;
    std::vector<NiPoint2> kCoords;
    for (std::uint16_t us = 0; us < usCount; us++) {
        const float f = us;
        kPositions.emplace_back(f, 2 * f, 3 * f);
        kNormals.emplace_back(0.0f, 0.0f, f);
        kColors.emplace_back(f, 0.0f, 0.0f, 1.0f);
        kCoords.emplace_back(f, f);
    }
    NiRefPtr<TData> spData = new TData(usCount, NewArray(kPositions), NewArray(kNormals),
                                       NewArray(kColors), NewArray(kCoords), 1, 0);
    float* pfRadii = new float[usCount];
    float* pfSizes = new float[usCount];
    float* pfAngles = new float[usCount];
    NiQuaternion* pkRotations = new NiQuaternion[usCount];
    NiPoint3* pkAxes = new NiPoint3[usCount];
    for (std::uint16_t us = 0; us < usCount; us++) {
        const float f = us;
        pfRadii[us] = 1.0f + f;
        pfSizes[us] = 0.5f + f;
        pfAngles[us] = 0.25f * f;
        pkRotations[us] = NiQuaternion(1.0f, 0.0f, 0.0f, f);
        pkAxes[us] = NiPoint3(f, 0.0f, 1.0f);
    }
    spData->SetRadii(pfRadii);
    spData->SetSizes(pfSizes);
    spData->SetRotationAngles(pfAngles);
    spData->SetRotations(pkRotations);
    spData->SetRotationAxes(pkAxes);
    spData->SetActiveVertexCount(usActive);
    return spData;
}

// The particle fields of a file after NiGeometryData's.
struct ParticleFields {
    std::vector<float> m_kRadii; // empty: no radii (or, before 10.0.1.13, m_fRadius)
    float m_fRadius = 1.0f;
    std::uint16_t m_usActive = 0;
    std::vector<float> m_kSizes;
    std::vector<NiQuaternion> m_kRotations;
    bool m_bRotatingLayout = false;
    std::vector<float> m_kAngles;
    std::vector<NiPoint3> m_kAxes;
};

inline void AppendFloats(ByteBuilder& kBytes, const std::vector<float>& kValues) {
    for (float f : kValues) {
        kBytes.Float(f);
    }
}

// AppendParticleData
//   NiGeometryData's fields and the particle fields in the layout of uiVersion.
inline void AppendParticleData(ByteBuilder& kBytes, std::uint32_t uiVersion,
                               const GeometryFields& kGeometry, const ParticleFields& kFields) {
    AppendGeometryData(kBytes, uiVersion, kGeometry);
    if (uiVersion < NiStreamVersion(4, 1, 0, 7)) {
        kBytes.U16(0xBEEF);
    }
    if (uiVersion >= NiStreamVersion(10, 0, 1, 13)) {
        kBytes.U8(kFields.m_kRadii.empty() ? 0 : 1);
        AppendFloats(kBytes, kFields.m_kRadii);
    } else {
        kBytes.Float(kFields.m_fRadius);
    }
    kBytes.U16(kFields.m_usActive);
    if (uiVersion >= NiStreamVersion(4, 1, 0, 7)) {
        kBytes.U8(kFields.m_kSizes.empty() ? 0 : 1);
    } else {
        kBytes.U32(kFields.m_kSizes.empty() ? 0 : 7);
    }
    AppendFloats(kBytes, kFields.m_kSizes);
    bool bRotations = false;
    if (kFields.m_bRotatingLayout) {
        AppendPresence(kBytes, uiVersion, !kFields.m_kRotations.empty());
        bRotations = true;
    } else if (uiVersion >= NiStreamVersion(5, 0, 0, 8)) {
        kBytes.U8(kFields.m_kRotations.empty() ? 0 : 1);
        bRotations = true;
    }
    for (const NiQuaternion& kRotation : kFields.m_kRotations) {
        if (bRotations) {
            kBytes.Float(kRotation.w).Float(kRotation.x).Float(kRotation.y).Float(kRotation.z);
        }
    }
    if (uiVersion >= NiStreamVersion(10, 3, 0, 5)) {
        kBytes.U8(kFields.m_kAngles.empty() ? 0 : 1);
        AppendFloats(kBytes, kFields.m_kAngles);
        kBytes.U8(kFields.m_kAxes.empty() ? 0 : 1);
        for (const NiPoint3& kAxis : kFields.m_kAxes) {
            AppendPoint(kBytes, kAxis);
        }
    }
}

// ThreeParticles
//   The positions of three particles.
inline GeometryFields ThreeParticles() {
    GeometryFields kGeometry;
    kGeometry.m_kVertices = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    return kGeometry;
}
