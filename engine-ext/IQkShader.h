#pragma once

#include <cstdint>

#include "engine/core/geometry/NiShader.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/core/texture/NiRendererSpecificProperty.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"

class NiGeometry;
class NiNode;
class NiObjectNET;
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

    // AttachExtraData
    //   Gives pkObject the marker and the shared settings; false when it must not be treated.
    virtual bool AttachExtraData(NiObjectNET* pkObject) = 0;

    // ApplyToGeometry
    //   Attaches the static or the animated toon shader to pkGeometry, making a skin partition
    //   of the given limits when the skin has none and handing skinned geometry to the renderer
    //   for preparation. False when unsupported, for no geometry, when AttachExtraData refuses
    //   it or the shader it needs is missing. The third argument is not used.
    virtual bool ApplyToGeometry(NiGeometry* pkGeometry, NiRenderer* pkRenderer, void* pvUnused,
                                 std::uint32_t uiBonesPerPartition, std::uint32_t uiBonesPerVertex);

    // ApplyToTree
    //   ApplyToGeometry on every geometry below pkNode (not the node itself), then completes the
    //   prepared geometry on the Direct3D 9 renderer and updates the node's properties. False
    //   when unsupported.
    bool ApplyToTree(NiNode* pkNode, NiRenderer* pkRenderer, std::uint32_t uiBonesPerPartition,
                     std::uint32_t uiBonesPerVertex);

    // IsSupported
    //   Whether the last Initialize found the device able and made the shaders.
    bool IsSupported() const { return m_bSupported; }

    bool m_bSupported;
    bool m_bAttachAnimated;
    NiRefPtr<NiRendererSpecificProperty> m_spRendererProperty;
    NiRefPtr<NiD3DShaderDeclaration> m_spAniDecl;
    NiRefPtr<NiD3DShaderDeclaration> m_spNoAniDecl;
    NiRefPtr<NiShader> m_spAniShader;
    NiRefPtr<NiShader> m_spNoAniShader;

private:
    void ApplyToChildren(NiNode* pkNode, NiRenderer* pkRenderer, std::uint32_t uiBonesPerPartition,
                         std::uint32_t uiBonesPerVertex);
};
