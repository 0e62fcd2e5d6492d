#pragma once

#include <cstdint>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTypeRecord.h"

class NiRenderer;

// The base of the toon registration: whether the device can run the toon shaders, and the
// initialisation that makes them. The shaders themselves are made by the derived class.
class IQkShader : public NiRefObject {
    NiDeclareRootTypeRecord(IQkShader);

public:
    IQkShader();
    ~IQkShader() override;

    IQkShader(const IQkShader&) = delete;
    IQkShader& operator=(const IQkShader&) = delete;

    // Initialize
    //   On the Direct3D 9 renderer with vertex shaders 1.1 or later and capability 0x2: marks
    //   the device supported and makes the shaders (CreateShaders); true when they were made.
    //   Otherwise, or when they cannot be made, clears the supported flag and answers false.
    //   The count (20 from the application) is not used.
    bool Initialize(NiRenderer* pkRenderer, std::uint32_t uiCount);

    // CreateShaders
    //   Makes the toon shaders for pkRenderer; false when none could be made.
    virtual bool CreateShaders(NiRenderer* pkRenderer) = 0;

    // IsSupported
    //   Whether the last Initialize found the device able and made the shaders.
    bool IsSupported() const { return m_bSupported; }

    bool m_bSupported;
    bool m_bAttachAnimated;
};
