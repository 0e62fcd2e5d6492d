#pragma once

// One model's own pair of named shaders (skinned and unskinned geometry), switched on and off
// as a whole: the spectral-glow pair while that abnormal state lasts, the mount's pair while
// riding. Switched off, the model goes back to the default skinning shaders.

#include <cstdint>
#include <string>

#include "engine/core/object/NiPtrArray.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class NiAVObject;
class NiGeometry;
class NiNode;

class SkinningShaderState : public NiRefObject {
public:
    // SkinningShaderState
    //   Empty names, both flags 0, no root.
    SkinningShaderState();
    ~SkinningShaderState() override;

    SkinningShaderState(const SkinningShaderState&) = delete;
    SkinningShaderState& operator=(const SkinningShaderState&) = delete;

    // SetNames
    //   The shaders for skinned and for unskinned geometry; the factory is asked for them at
    //   the next SetEnabled.
    void SetNames(const char* pcSkinnedName, const char* pcUnskinnedName);

    // CollectGeometries
    //   Takes pkRoot as the model root and gathers every geometry below it afresh.
    void CollectGeometries(NiNode* pkRoot);

    // AttachToGeometry
    //   Attaches the skinned name's shader (geometry with a skin partition) or the unskinned
    //   name's; false when the factory has no such shader or the attach fails.
    bool AttachToGeometry(NiGeometry* pkGeometry);

    // SetEnabled
    //   False, changing nothing, while the factory lacks either name, and without a root. On:
    //   every geometry of the root gets its shader (false at the first failure). Off: every
    //   geometry loses its shader, then the root gets the default skinning shaders
    //   (SkinningShaderDefaults::Apply). m_bEnabled follows on success.
    bool SetEnabled(bool bOn);

    // AttachSubtree
    //   AttachToGeometry on every geometry below pkNode (false at the first failure), then
    //   SetEnabled with the current state, whose answer it returns.
    bool AttachSubtree(NiNode* pkNode);

    // Held for the owner; released with the state.
    NiRefPtr<NiAVObject> m_spObject;
    // The model root the state works on (not counted).
    NiNode* m_pkRoot;
    // 1 while the state's own shaders are attached.
    std::uint8_t m_bEnabled;
    // 1 once both names were found in the shader factory.
    std::uint8_t m_bAvailable;
    // The geometry last collected below the root.
    NiPtrArray<NiGeometry*> m_kGeometries;
    std::string m_kSkinnedName;
    std::string m_kUnskinnedName;
};

using SkinningShaderStatePtr = NiRefPtr<SkinningShaderState>;
