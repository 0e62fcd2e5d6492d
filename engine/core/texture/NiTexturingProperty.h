#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiPtrArray.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/texture/NiProperty.h"
#include "engine/core/texture/NiTextureTransform.h"

// The textures a piece of geometry is drawn with: a map array whose slots are base, dark,
// detail, gloss, glow, bump (always a BumpMap) and from slot 6 on any number of decals, each map
// with its own texture, addressing, filtering, texture-coordinate set and optional transform;
// and an optional array of shader maps that shaders address by index. The property owns its
// maps (and deletes a map when it is replaced or when the property goes); the textures are
// shared by reference.
class NiTexturingProperty : public NiProperty {
    NiDeclareTypeRecord(NiTexturingProperty, NiProperty);

public:
    // How the default shader combines the base texture with the lit colour.
    enum ApplyMode : std::uint32_t {
        APPLY_REPLACE = 0,
        APPLY_DECAL = 1,
        APPLY_MODULATE = 2,
    };

    // Texture addressing (S horizontal, T vertical).
    enum ClampMode : std::uint32_t {
        CLAMP_S_CLAMP_T = 0,
        CLAMP_S_WRAP_T = 1,
        WRAP_S_CLAMP_T = 2,
        WRAP_S_WRAP_T = 3,
        CLAMP_MAX_MODES = 4
    };

    // Texture filtering.
    enum FilterMode : std::uint32_t {
        FILTER_NEAREST = 0,
        FILTER_BILERP = 1,
        FILTER_TRILERP = 2,
        FILTER_NEAREST_MIPNEAREST = 3,
        FILTER_NEAREST_MIPLERP = 4,
        FILTER_BILERP_MIPNEAREST = 5,
        FILTER_MAX_MODES = 6
    };

    // The slots of the map array.
    enum MapSlot : std::uint32_t {
        BASE_INDEX = 0,
        DARK_INDEX = 1,
        DETAIL_INDEX = 2,
        GLOSS_INDEX = 3,
        GLOW_INDEX = 4,
        BUMP_INDEX = 5,
        DECAL_BASE = 6
    };

    // Files from this version on carry the shader maps.
    static constexpr std::uint32_t SHADER_MAP_VERSION = NiStreamVersion(5, 0, 0, 17);
    // Maps of files before this version carry two 16-bit values that are dropped.
    static constexpr std::uint32_t OLD_MAP_FIELDS_VERSION = NiStreamVersion(10, 3, 0, 4);
    // Maps of files from this version on say whether a texture transform follows.
    static constexpr std::uint32_t TRANSFORM_VERSION = NiStreamVersion(10, 0, 1, 10);

    // One texture of the property with how it is sampled.
    class Map {
    public:
        // Map
        //   No texture, WRAP_S_WRAP_T, FILTER_BILERP, set 0, no transform.
        Map();

        // Map
        //   Holds a reference on pkTexture (null allowed) and takes ownership of pkTransform
        //   (null: none).
        Map(NiTexture* pkTexture, std::uint32_t uiIndex, ClampMode eClampMode = WRAP_S_WRAP_T,
            FilterMode eFilterMode = FILTER_BILERP, NiTextureTransform* pkTransform = nullptr);

        // Map (copy)
        //   The same texture (one more reference), modes and set; a transform of its own built
        //   from the source's fields.
        Map(const Map& kMap);
        Map& operator=(const Map&) = delete;

        // ~Map
        //   Deletes the transform and releases the texture.
        virtual ~Map();

        // LoadBinary
        //   The texture's link id (queued for the property's ResolveLinks), the modes and set,
        //   the dropped values of old files and, from 10.0.1.10, the optional transform.
        virtual void LoadBinary(NiObjectStream& kStream);

        // SaveBinary
        //   The newest form: link id, modes, set, has-transform byte and the transform.
        virtual void SaveBinary(NiObjectStream& kStream) const;

        // IsEqual
        //   Textures both null or equal, the same modes and set, transforms both absent or
        //   both present and not different; false for null.
        virtual bool IsEqual(const Map* pkOther) const;

        // Duplicate
        //   A new map of the same kind copied from this one (the caller owns it); null when
        //   memory runs out.
        virtual Map* Duplicate() const;

        // GetTexture / SetTexture
        //   The texture (no reference added), or null; the setter holds a reference on the
        //   new texture and releases the old one.
        NiTexture* GetTexture() const { return m_spTexture; }
        void SetTexture(NiTexture* pkTexture) { m_spTexture = pkTexture; }

        // GetClampMode / SetClampMode
        //   The addressing mode, kept as given (also outside the table).
        ClampMode GetClampMode() const { return m_eClampMode; }
        void SetClampMode(ClampMode eMode) { m_eClampMode = eMode; }

        // GetFilterMode / SetFilterMode
        //   The filtering mode, kept as given (also outside the table).
        FilterMode GetFilterMode() const { return m_eFilterMode; }
        void SetFilterMode(FilterMode eMode) { m_eFilterMode = eMode; }

        // GetTextureIndex / SetTextureIndex
        //   Which of the geometry's texture-coordinate sets the map uses.
        std::uint32_t GetTextureIndex() const { return m_uiIndex; }
        void SetTextureIndex(std::uint32_t uiIndex) { m_uiIndex = uiIndex; }

        // GetTextureTransform / SetTextureTransform
        //   The transform, or null; the setter takes ownership and deletes the old one.
        NiTextureTransform* GetTextureTransform() const { return m_spTransform.get(); }
        void SetTextureTransform(NiTextureTransform* pkTransform);

    protected:
        NiRefPtr<NiTexture> m_spTexture;
        ClampMode m_eClampMode;
        FilterMode m_eFilterMode;
        std::uint32_t m_uiIndex;
        std::unique_ptr<NiTextureTransform> m_spTransform;
    };

    // The map of slot 5: a map with a luminance scale and offset and a 2 x 2 bump matrix.
    class BumpMap : public Map {
    public:
        // BumpMap
        //   A default map; luma scale 1, luma offset 0, matrix (0.5, 0, 0, 0.5).
        BumpMap();

        // BumpMap
        //   As Map's constructor, with the given luma and matrix values.
        BumpMap(NiTexture* pkTexture, std::uint32_t uiIndex, ClampMode eClampMode,
                FilterMode eFilterMode, NiTextureTransform* pkTransform, float fLumaScale,
                float fLumaOffset, float fBumpMat00, float fBumpMat01, float fBumpMat10,
                float fBumpMat11);

        // BumpMap (copy)
        //   Map's copy and the six values.
        BumpMap(const BumpMap& kMap);

        // Map's operations; a bump map adds its six floats to the layout and the comparison
        // (an other map that is not a bump map is never equal).
        void LoadBinary(NiObjectStream& kStream) override;
        void SaveBinary(NiObjectStream& kStream) const override;
        bool IsEqual(const Map* pkOther) const override;
        Map* Duplicate() const override;

        float GetLumaScale() const { return m_fLumaScale; }
        void SetLumaScale(float fValue) { m_fLumaScale = fValue; }
        float GetLumaOffset() const { return m_fLumaOffset; }
        void SetLumaOffset(float fValue) { m_fLumaOffset = fValue; }
        float GetBumpMat00() const { return m_fBumpMat00; }
        void SetBumpMat00(float fValue) { m_fBumpMat00 = fValue; }
        float GetBumpMat01() const { return m_fBumpMat01; }
        void SetBumpMat01(float fValue) { m_fBumpMat01 = fValue; }
        float GetBumpMat10() const { return m_fBumpMat10; }
        void SetBumpMat10(float fValue) { m_fBumpMat10 = fValue; }
        float GetBumpMat11() const { return m_fBumpMat11; }
        void SetBumpMat11(float fValue) { m_fBumpMat11 = fValue; }

    private:
        float m_fLumaScale;
        float m_fLumaOffset;
        float m_fBumpMat00;
        float m_fBumpMat01;
        float m_fBumpMat10;
        float m_fBumpMat11;
    };

    // A map that shaders address by its index in the shader-map array, with an id of their
    // own choosing.
    class ShaderMap : public Map {
    public:
        // ShaderMap
        //   A default map with id 0.
        ShaderMap();

        // ShaderMap
        //   As Map's constructor, without a transform, with the given id.
        ShaderMap(NiTexture* pkTexture, std::uint32_t uiIndex, ClampMode eClampMode,
                  FilterMode eFilterMode, std::uint32_t uiID);

        // ShaderMap (copy)
        //   Map's copy and the id.
        ShaderMap(const ShaderMap& kMap);

        // Map's operations; a shader map adds its id to the layout and the comparison (an
        // other map that is not a shader map is never equal).
        void LoadBinary(NiObjectStream& kStream) override;
        void SaveBinary(NiObjectStream& kStream) const override;
        bool IsEqual(const Map* pkOther) const override;
        Map* Duplicate() const override;

        std::uint32_t GetID() const { return m_uiID; }
        void SetID(std::uint32_t uiID) { m_uiID = uiID; }

    private:
        std::uint32_t m_uiID;
    };

    // NiTexturingProperty
    //   Apply mode 2, seven empty slots, no decals, no shader maps, multi-texture flag false.
    NiTexturingProperty();

    // NiTexturingProperty
    //   As the default constructor, then a base map whose texture is a new source texture
    //   for pcFileName with the default format preferences (null when it cannot be made).
    explicit NiTexturingProperty(const char* pcFileName);

    // ~NiTexturingProperty
    //   Deletes every map of both arrays and the shader-map array.
    ~NiTexturingProperty() override;

    // CreateObject
    //   A new default NiTexturingProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out.
    // Textures are linked, registered and compared through their own operations.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   TEXTURING (8).
    int GetType() const override { return TEXTURING; }

    // GetApplyMode / SetApplyMode
    //   The apply mode, kept as given.
    std::uint32_t GetApplyMode() const { return m_uiApplyMode; }
    void SetApplyMode(std::uint32_t uiMode) { m_uiApplyMode = uiMode; }

    // GetMaps
    //   The map array (the property owns the maps; change them through the setters).
    const NiPtrArray<Map*>& GetMaps() const { return m_kMaps; }

    // GetMap
    //   The map of a slot, or null when it is empty or past the array.
    Map* GetMap(std::uint32_t uiSlot) const { return m_kMaps.GetAt(uiSlot); }

    // SetMap
    //   Stores pkMap (null: empties the slot) in a slot, growing the array when needed, deletes
    //   the map it replaces and recomputes the multi-texture flag; the property owns pkMap from
    //   then on. A decal slot goes through SetDecalMap, which counts the decals. False (nothing
    //   taken, nothing changed) for a map in the bump slot that is not a BumpMap.
    bool SetMap(std::uint32_t uiSlot, Map* pkMap);

    // The named slots; each setter is SetMap on its slot.
    Map* GetBaseMap() const { return GetMap(BASE_INDEX); }
    void SetBaseMap(Map* pkMap) { SetMap(BASE_INDEX, pkMap); }
    Map* GetDarkMap() const { return GetMap(DARK_INDEX); }
    void SetDarkMap(Map* pkMap) { SetMap(DARK_INDEX, pkMap); }
    Map* GetDetailMap() const { return GetMap(DETAIL_INDEX); }
    void SetDetailMap(Map* pkMap) { SetMap(DETAIL_INDEX, pkMap); }
    Map* GetGlossMap() const { return GetMap(GLOSS_INDEX); }
    void SetGlossMap(Map* pkMap) { SetMap(GLOSS_INDEX, pkMap); }
    Map* GetGlowMap() const { return GetMap(GLOW_INDEX); }
    void SetGlowMap(Map* pkMap) { SetMap(GLOW_INDEX, pkMap); }
    BumpMap* GetBumpMap() const;
    void SetBumpMap(BumpMap* pkMap) { SetMap(BUMP_INDEX, pkMap); }

    // GetBaseTexture
    //   The base map's texture, or null without a base map.
    NiTexture* GetBaseTexture() const;

    // SetBaseTexture
    //   Gives the base map pkTexture, first creating a default base map when there is none.
    void SetBaseTexture(NiTexture* pkTexture);

    // SetBaseMapMode / SetBaseFilterMode
    //   Gives the base map a filter mode, first creating a default base map when there is
    //   none.
    void SetBaseMapMode(FilterMode eMode);
    void SetBaseFilterMode(FilterMode eMode) { SetBaseMapMode(eMode); }

    // SetBaseClampMode
    //   Gives the base map a clamp mode, first creating a default base map when there is none.
    void SetBaseClampMode(ClampMode eMode);

    // GetDecalMap
    //   The map of decal uiIndex (slot uiIndex + 6), or null past the array.
    Map* GetDecalMap(std::uint32_t uiIndex) const;

    // GetDecalMapCount
    //   The number of decal slots that hold a map.
    std::uint32_t GetDecalMapCount() const { return m_uiDecalCount; }

    // SetDecalMap
    //   Stores pkMap (null: empties the slot) as decal uiIndex, growing the array when needed,
    //   deleting the map it replaces and keeping the decal count and the multi-texture flag.
    void SetDecalMap(std::uint32_t uiIndex, Map* pkMap);

    // GetShaderMapCount
    //   The high-water size of the shader-map array, 0 without one.
    std::uint32_t GetShaderMapCount() const;

    // GetShaderMapAt
    //   The shader map at an index, or null without an array or past its size.
    ShaderMap* GetShaderMapAt(std::uint32_t uiIndex) const;

    // SetShaderMap
    //   Stores pkMap as shader map uiIndex (creating the array when needed), deleting the map
    //   it replaces; past the array's size a null map changes nothing. The property owns the
    //   map from then on. The multi-texture flag is not touched.
    void SetShaderMap(std::uint32_t uiIndex, ShaderMap* pkMap);

    // IsMultiTexture
    //   Whether a slot other than the base slot holds a map.
    bool IsMultiTexture() const { return m_bMultiTexture; }

    // UpdateMultiTextureFlag
    //   bForce sets the flag; otherwise it becomes whether any slot from 1 up holds a map.
    void UpdateMultiTextureFlag(bool bForce = false);

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiTexturingProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then the apply mode, decal count, multi-texture flag and a copy of
    //   every map of both arrays (textures shared).
    void CopyMembers(NiTexturingProperty* pkClone, NiCloneContext& kCloning);

private:
    // StoreMap
    //   Puts pkMap into a slot, growing the array when the slot lies beyond it, and deletes
    //   the map it replaces.
    void StoreMap(std::uint32_t uiSlot, Map* pkMap);

    // DeleteMaps
    //   Deletes every map of both arrays and the shader-map array; the map array keeps its
    //   slots, now empty.
    void DeleteMaps();

    // BaseMap
    //   The base map, created with the defaults when there is none.
    Map* BaseMap();

    std::uint32_t m_uiApplyMode;
    bool m_bMultiTexture;
    NiPtrArray<Map*> m_kMaps;
    std::uint32_t m_uiDecalCount;
    std::unique_ptr<NiPtrArray<ShaderMap*>> m_spShaderMaps;

    static NiRefPtr<NiTexturingProperty> ms_spDefault;
};

using NiTexturingPropertyPtr = NiRefPtr<NiTexturingProperty>;
