#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/NiFloatInterpController.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiRefPtrArray.h"

// Flip-book animation: swaps the texture of one map of a texturing property for the texture of
// a list that the float value of an interpolator indexes (truncated, negative values giving the
// first texture, values past the list the last). The target map is a slot of the standard map
// array, or from 1024 on shader map (value - 1024). Files older than 10.1.0.104 store a start
// time and an interval instead of an interpolator; loading turns them into step keys that
// show each texture for one interval.
class NiFlipController : public NiFloatInterpController {
    NiDeclareTypeRecord(NiFlipController, NiFloatInterpController);

public:
    // Target map values from here on name shader maps.
    static constexpr std::uint32_t SHADER_MAP_BASE = 1024;

    // NiFlipController
    //   No textures, index 0, base map (0), driven by pkInterpolator (referenced; null for
    //   none).
    explicit NiFlipController(NiInterpolator* pkInterpolator = nullptr);

    // ~NiFlipController
    //   Frees the cached ID and releases the textures.
    ~NiFlipController() override;

    // CreateObject
    //   A new controller without interpolator for the loader registry.
    static NiObject* CreateObject();

    // GetTargetMap / SetTargetMap
    //   The map that receives the texture (a slot, or SHADER_MAP_BASE plus a shader-map
    //   index); the setter drops the cached ID.
    std::uint32_t GetTargetMap() const { return m_uiTargetMap; }
    void SetTargetMap(std::uint32_t uiTargetMap);

    // GetIndex
    //   The index of the texture applied last.
    std::uint32_t GetIndex() const { return m_uiIndex; }

    // GetTextureCount
    //   The length of the texture list (empty entries included).
    std::uint32_t GetTextureCount() const { return m_kTextures.GetSize(); }

    // GetTextureAt
    //   Texture uiIndex of the list; null for an empty entry or past the list.
    NiTexture* GetTextureAt(std::uint32_t uiIndex) const { return m_kTextures.GetAt(uiIndex); }

    // SetTexture
    //   Stores pkTexture (referenced; null empties the entry) at uiIndex, growing the list to
    //   uiIndex + 1 entries when it is shorter. The index 0xFFFFFFFF changes nothing.
    void SetTexture(NiTexture* pkTexture, std::uint32_t uiIndex);

    // MakeClone
    //   A new controller with the single-interpolator members, the target map and the same
    //   textures in the same positions (shared, not cloned).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary
    //   The single-interpolator part and the u32 target map; then the texture links (u32 count
    //   and ids). Files older than 10.1.0.104 put an f32 start time S and an f32 interval D
    //   before the links, and the N textures become step keys (S + i D, i) with a last key
    //   (S + N D, N - 1), the key range S to S + N D, played by a new collapsed float
    //   interpolator (one over empty data when N is 0).
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   The single-interpolator links, then the textures (a link to anything but a texture
    //   fails the load).
    void ResolveLinks(NiObjectStream& kStream) override;

    // RegisterForSave
    //   The single-interpolator registration, then every texture's; false when this controller
    //   was registered already.
    bool RegisterForSave(NiObjectStream& kStream) override;

    // SaveBinary
    //   The newest form: the single-interpolator part, u32 target map, u32 texture count and
    //   the texture link ids.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The single-interpolator comparison and the same target map; textures are not compared.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The float controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // Update
    //   When the update is due, the interpolator delivers a float at the scaled time and there
    //   are textures: the value truncated (below 0, or not a number, gives 0; at or past the
    //   count gives count - 1) becomes the index, and the texture at that index becomes the
    //   texture of the target map when the texturing-property target has that map. Otherwise
    //   nothing changes.
    void Update(float fTime) override;

    // GetControllerID
    //   The target map as a decimal number, built on first use and cached until SetTargetMap.
    const char* GetControllerID() override;

    // MakeBlendInterpolator
    //   The float controller's blend with the highest-weight rule set, so that a blend picks one
    //   sequence's texture instead of averaging indices; holds no reference.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // GetTargetFloatValue
    //   The index as a float.
    void GetTargetFloatValue(float& fValue) const override;

    // TargetSuitsInterpolation
    //   Whether pkTarget is a texturing property (or derived); false for null.
    bool TargetSuitsInterpolation(NiObjectNET* pkTarget) const override;

protected:
    // CopyMembers
    //   See MakeClone.
    void CopyMembers(NiFlipController* pkClone, NiCloneContext& kCloning);

    // LoadTextureLinks
    //   Reads the u32 texture count and queues it and that many link ids; the count read (0,
    //   with the load failed, when the input cannot hold the ids).
    std::uint32_t LoadTextureLinks(NiObjectStream& kStream);

    // ConvertOldTiming
    //   The step keys of the old form for uiCount textures starting at fStart, fDelta apart,
    //   played by a new collapsed float interpolator; the key range from them when there are
    //   textures.
    void ConvertOldTiming(float fStart, float fDelta, std::uint32_t uiCount);

    NiRefPtrArray<NiTexture> m_kTextures;
    std::uint32_t m_uiIndex;
    std::uint32_t m_uiTargetMap;
    std::unique_ptr<char[]> m_pcControllerID;
};

using NiFlipControllerPtr = NiRefPtr<NiFlipController>;
