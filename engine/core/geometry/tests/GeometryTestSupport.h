#pragma once

// What the geometry tests share: a renderer that records what it is asked to draw and purge,
// builders of small meshes whose arrays the data takes over, an object stream that reads a
// single object of any version (with block groups of the test's choosing), and a fixture that
// runs the core library and checks that no object outlives a test.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/object/NiBlockGroup.h"
#include "engine/core/object/NiMemStream.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "testkit/ByteBuilder.h"

// New[] arrays for a mesh, to be handed to a data object that takes them over.
template <class T>
T* NewArray(const std::vector<T>& kValues) {
    if (kValues.empty()) {
        return nullptr;
    }
    T* pArray = new T[kValues.size()];
    for (std::size_t ui = 0; ui < kValues.size(); ui++) {
        pArray[ui] = kValues[ui];
    }
    return pArray;
}

// The arrays of a mesh before they go into a data object.
struct MeshArrays {
    std::vector<NiPoint3> m_kVertices;
    std::vector<NiPoint3> m_kNormals;
    std::vector<NiColorRGBA> m_kColors;
    std::vector<NiPoint2> m_kTextures;
    std::uint8_t m_ucTextureSets = 0;
    std::uint16_t m_usMethod = NiGeometryData::NBT_METHOD_NONE;

    std::uint16_t Count() const { return static_cast<std::uint16_t>(m_kVertices.size()); }
};

// A unit square in the z = 0 plane: vertices (0,0), (1,0), (1,1), (0,1), with normals,
// colours and two texture sets.
inline MeshArrays SquareArrays() {
    MeshArrays kMesh;
    kMesh.m_kVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    kMesh.m_kNormals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    kMesh.m_kColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
    kMesh.m_kTextures = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2}};
    kMesh.m_ucTextureSets = 2;
    return kMesh;
}

// MakeShapeData
//   Triangle-list data of kMesh and the list (three indices per triangle).
inline NiRefPtr<NiTriShapeData> MakeShapeData(const MeshArrays& kMesh,
                                              const std::vector<std::uint16_t>& kList) {
    return new NiTriShapeData(kMesh.Count(), NewArray(kMesh.m_kVertices),
                              NewArray(kMesh.m_kNormals), NewArray(kMesh.m_kColors),
                              NewArray(kMesh.m_kTextures), kMesh.m_ucTextureSets, kMesh.m_usMethod,
                              static_cast<std::uint16_t>(kList.size() / 3), NewArray(kList));
}

// MakeStripsData
//   Strip data of kMesh, the strip lengths and the strips; the triangle count follows the
//   lengths.
inline NiRefPtr<NiTriStripsData> MakeStripsData(const MeshArrays& kMesh,
                                                const std::vector<std::uint16_t>& kLengths,
                                                const std::vector<std::uint16_t>& kLists) {
    std::uint32_t uiTriangles = 0;
    for (std::uint16_t usLength : kLengths) {
        uiTriangles += usLength > 2 ? usLength - 2u : 0u;
    }
    return new NiTriStripsData(
        kMesh.Count(), NewArray(kMesh.m_kVertices), NewArray(kMesh.m_kNormals),
        NewArray(kMesh.m_kColors), NewArray(kMesh.m_kTextures), kMesh.m_ucTextureSets,
        kMesh.m_usMethod, static_cast<std::uint16_t>(uiTriangles),
        static_cast<std::uint16_t>(kLengths.size()), NewArray(kLengths), NewArray(kLists));
}

// A stream that reads or writes one object's fields on their own, as a file of any version
// would hold them, with block groups the test makes.
class SingleObjectStream : public NiObjectStream {
public:
    explicit SingleObjectStream(std::uint32_t uiVersion = WRITE_VERSION) {
        m_uiVersion = uiVersion;
    }
    ~SingleObjectStream() override {
        // The memory streams are the test's.
        m_pkIStream = nullptr;
        m_pkOStream = nullptr;
    }

    // The whole-file operations stay reachable beside the single-object ones.
    using NiObjectStream::Load;
    using NiObjectStream::Save;

    // AddGroup
    //   A new block group of uiSize bytes with id GetGroupCount(); the stream holds one use.
    NiBlockGroup* AddGroup(std::uint32_t uiSize) {
        if (m_kGroups.GetSize() == 0) {
            m_kGroups.Add(nullptr);
        }
        NiBlockGroup* pkGroup = NiBlockGroup::Create(uiSize);
        m_kGroups.Add(pkGroup);
        return pkGroup;
    }

    // Load
    //   Runs pkObject's LoadBinary on kBytes; false when the stream was marked failed.
    bool Load(NiObject* pkObject, const ByteBuilder& kBytes) {
        NiMemStream kMem(kBytes.Data(), static_cast<std::uint32_t>(kBytes.Size()));
        m_pkIStream = &kMem;
        pkObject->LoadBinary(*this);
        m_pkIStream = nullptr;
        return !HasReadFailed();
    }

    // Save
    //   The bytes pkObject's SaveBinary writes.
    std::vector<std::uint8_t> Save(NiObject* pkObject) {
        NiMemStream kMem;
        m_pkOStream = &kMem;
        pkObject->SaveBinary(*this);
        m_pkOStream = nullptr;
        const std::uint32_t uiSize = kMem.GetSize();
        std::unique_ptr<char[]> spBuffer = kMem.GetBuffer();
        const std::uint8_t* pucBytes = reinterpret_cast<const std::uint8_t*>(spBuffer.get());
        return std::vector<std::uint8_t>(pucBytes, pucBytes + uiSize);
    }
};

// BytesOf
//   A builder's bytes.
inline std::vector<std::uint8_t> BytesOf(const ByteBuilder& kBuilder) {
    return std::vector<std::uint8_t>(kBuilder.Data(), kBuilder.Data() + kBuilder.Size());
}

// Runs the core library for a test; the strip-walk cursor starts fresh.
class GeometryTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override { NiTriStripsData::ResetStripWalk(); }
};
