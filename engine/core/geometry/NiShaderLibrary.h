#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class NiRenderer;
class NiShader;
class NiShaderLibraryInfo;

// A named source of shaders as the engine core knows it: the shader factory asks each
// registered library in turn for a shader it has not made yet. The renderer's libraries derive
// from it and describe their shaders.
class NiShaderLibrary : public NiRefObject {
public:
    // NiShaderLibrary
    //   Keeps a copy of pcName (none for null or an empty text).
    explicit NiShaderLibrary(const char* pcName);
    ~NiShaderLibrary() override;
    NiShaderLibrary(const NiShaderLibrary&) = delete;
    NiShaderLibrary& operator=(const NiShaderLibrary&) = delete;

    // GetShader
    //   The library's shader of that name and implementation for the renderer; null here.
    virtual NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName,
                                std::uint32_t uiImplementation);

    // GetShaderLibraryDesc / SetShaderLibraryDesc
    //   The description of the library's shaders.
    virtual NiShaderLibraryInfo* GetShaderLibraryDesc() = 0;
    virtual void SetShaderLibraryDesc(NiShaderLibraryInfo* pkDesc) = 0;

    // GetName
    //   The library's name, or null.
    const char* GetName() const { return m_kName.get(); }

    // SetName
    //   Replaces the name with a copy of pcName; null or an empty text leaves no name.
    void SetName(const char* pcName);

private:
    std::unique_ptr<char[]> m_kName;
};

using NiShaderLibraryPtr = NiRefPtr<NiShaderLibrary>;
