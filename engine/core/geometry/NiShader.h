#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTypeRecord.h"

class NiGeometry;

// The shader a geometry is drawn with, as the engine core knows it: a name and the number of
// the implementation of that name. A plain NiShader is what a loaded geometry holds until the
// shader factory attaches the real shader of that name; the renderer's shaders derive from it.
class NiShader : public NiRefObject {
    NiDeclareRootTypeRecord(NiShader);

public:
    // NiShader
    //   No name, implementation 0.
    NiShader();
    ~NiShader() override;
    NiShader(const NiShader&) = delete;
    NiShader& operator=(const NiShader&) = delete;

    // SetupGeometry
    //   Prepares pkGeometry for drawing with this shader; true here.
    virtual bool SetupGeometry(NiGeometry* pkGeometry);

    // GetName
    //   The name, or null.
    const char* GetName() const { return m_kName.get(); }

    // SetName
    //   Stores a copy of pcName; null or an empty text leaves no name.
    void SetName(const char* pcName);

    // GetImplementation / SetImplementation
    //   Which implementation of the named shader this is.
    std::uint32_t GetImplementation() const { return m_uiImplementation; }
    void SetImplementation(std::uint32_t uiImplementation) {
        m_uiImplementation = uiImplementation;
    }

protected:
    std::unique_ptr<char[]> m_kName;
    std::uint32_t m_uiImplementation;
};

using NiShaderPtr = NiRefPtr<NiShader>;
