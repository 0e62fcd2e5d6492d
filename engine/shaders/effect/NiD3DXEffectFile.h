#pragma once

// One loaded effect file (.fx): its compiled effect, the parameters its techniques read, the
// attributes those parameters registered, and its techniques grouped into technique sets by
// shader name. The file is read once, from the first effect it gets; its effect can then be
// dropped (a device or renderer change) and compiled again, the parameters and sets staying
// and being linked to each new effect. The library that loaded it owns it; the effect-file
// factory knows it by its name.

#include <cstdint>
#include <memory>

#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiTextHashMap.h"
#include "engine/renderer/shader/NiShaderInfo.h"
#include "engine/shaders/effect/NiD3DXEffectAttributeTable.h"
#include "engine/shaders/effect/NiD3DXEffectTechniqueSet.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/Device9.h"
#include "platform/d3dx9/D3DX9Effect.h"

class NiD3DXEffectParameter;
class NiD3DXEffectShader;
class NiD3DXEffectTechnique;
class NiDX9Renderer;

class NiD3DXEffectFile {
public:
    // The buckets of the technique-set map.
    static constexpr std::uint32_t TECHNIQUE_SET_BUCKETS = 37;

    // NiD3DXEffectFile
    //   No name, effect, parameters or technique sets; neither loaded nor parsed.
    NiD3DXEffectFile();

    // ~NiD3DXEffectFile
    //   Traces "Killing NiD3DXEffectFile %s\n", leaves the effect-file factory (when there is
    //   one; none is made for this), releases the effect, tells every technique's shader to let
    //   go of the file (so that a shader kept elsewhere draws nothing), and destroys the
    //   parameters, the attributes and the technique sets.
    ~NiD3DXEffectFile();

    NiD3DXEffectFile(const NiD3DXEffectFile&) = delete;
    NiD3DXEffectFile& operator=(const NiD3DXEffectFile&) = delete;

    // SetName / GetName
    //   The file name as it was loaded (an owned copy; null clears it).
    void SetName(const char* pcName);
    const char* GetName() const { return m_pcName.get(); }

    // SetEffect
    //   Holds pkEffect (its own reference) instead of the effect held, reads it the first time
    //   (ParseEffect) and, with a device, marks the file loaded and links the handles. False
    //   for the effect already held, a failed read or a failed link; true without a device
    //   (the file stays unloaded).
    bool SetEffect(ID3DXBaseEffect* pkEffect, IDirect3DDevice9* pkDevice);

    // ParseEffect
    //   Builds the parameters (those whose set-up succeeds) and the techniques of the effect
    //   once, then drops the parameters no technique reads. True when there is nothing to do
    //   (no effect, or read before); false when the effect gives no description.
    bool ParseEffect();

    // AddTechnique
    //   Gives the technique every parameter the effect reports it reading (each such
    //   parameter marked used) and files it in the set of its shader name (its own name when it
    //   has none), made when missing.
    void AddTechnique(NiD3DXEffectTechnique* pkTechnique);

    // LinkHandles
    //   The parameters' and techniques' handles fetched again from the loaded effect; false
    //   without one.
    bool LinkHandles();

    // ReleaseEffect
    //   Drops the effect (detaching the state manager of a loaded one): the file is no longer
    //   loaded, the techniques forget their handles, their shaders their effect, and the
    //   parameters their textures. Parameters, sets and the parsed flag stay.
    void ReleaseEffect();

    // OnLostDevice / OnResetDevice
    //   The effect's notices, for a loaded effect only.
    void OnLostDevice();
    void OnResetDevice();

    // ReloadEffect
    //   Makes sure the effect-file factory exists, gives it the renderer, has it load this
    //   file by name (compiling it again when it is not loaded) and links the handles.
    void ReloadEffect(NiDX9Renderer* pkRenderer);

    // GetShader
    //   ReloadEffect, then the shader of the set named pcName for uiImplementation (see
    //   NiD3DXEffectTechniqueSet::GetShader); null for a name no set has.
    NiD3DXEffectShader* GetShader(NiDX9Renderer* pkRenderer, const char* pcName,
                                  std::uint32_t uiImplementation);

    // GetTechnique
    //   The technique of implementation uiImplementation of the set named pcSetName; null
    //   when there is no such set or the number is not below the set's array size.
    NiD3DXEffectTechnique* GetTechnique(const char* pcSetName, std::uint32_t uiImplementation);

    // GetTechniqueSet
    //   The set of that name, or null.
    NiD3DXEffectTechniqueSet* GetTechniqueSet(const char* pcName) const;

    // GetFirstShaderDesc / GetNextShaderDesc
    //   The description of each technique set (made from this file's attributes), in map
    //   order; null past the last.
    NiShaderInfo* GetFirstShaderDesc();
    NiShaderInfo* GetNextShaderDesc();

    // GetFirstTechnique / GetNextTechnique
    //   Every technique of every set, sets in map order and each set's techniques by
    //   implementation; null past the last. This walk and the one above share their position.
    NiD3DXEffectTechnique* GetFirstTechnique();
    NiD3DXEffectTechnique* GetNextTechnique();

    // GetEffect / IsLoaded / IsParsed
    //   The effect held (a device effect, or an effect compiler made without a device);
    //   whether it was made for a device and linked; whether the file was read.
    ID3DXBaseEffect* GetEffect() const { return m_spEffect; }
    bool IsLoaded() const { return m_bLoaded; }
    bool IsParsed() const { return m_bParsed; }

    // GetParameterCount / GetFirstParameter / GetNextParameter
    //   The parameters kept, in effect order; the walk answers null past the last.
    std::uint32_t GetParameterCount() const { return m_kParameters.GetSize(); }
    NiD3DXEffectParameter* GetFirstParameter();
    NiD3DXEffectParameter* GetNextParameter();

    // GetTechniqueSetCount
    //   The number of technique sets.
    std::uint32_t GetTechniqueSetCount() const { return m_kTechniqueSets.GetCount(); }

    // GetAttributeTable
    //   The attributes the parameters registered.
    NiD3DXEffectAttributeTable* GetAttributeTable() const { return m_spAttributeTable.get(); }

private:
    using ParameterList = NiPointerList<NiD3DXEffectParameter*>;
    using SetMap = NiTextHashMap<NiD3DXEffectTechniqueSetPtr>;

    // NextSetFrom
    //   The set at the walk's map position (moving it on); null past the last.
    NiD3DXEffectTechniqueSet* NextSet();

    std::unique_ptr<char[]> m_pcName;
    SetMap m_kTechniqueSets{TECHNIQUE_SET_BUCKETS, true};
    ParameterList m_kParameters;
    ParameterList::Position m_kParameterPos = nullptr;
    SetMap::Position m_kSetPos = nullptr;
    std::uint32_t m_uiTechniqueIndex = 0;
    NiD3DXEffectTechniqueSet* m_pkCurrentSet = nullptr;
    std::unique_ptr<NiD3DXEffectAttributeTable> m_spAttributeTable;
    d3d9::ComRef<ID3DXBaseEffect> m_spEffect;
    bool m_bLoaded = false;
    bool m_bParsed = false;
};
