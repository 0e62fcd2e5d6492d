#pragma once

#include <cstdint>

#include "engine/core/math/NiColor.h"
#include "engine/core/texture/NiProperty.h"

// Fog: a switch and a function in the flags word, the fog depth and its colour.
class NiFogProperty : public NiProperty {
    NiDeclareTypeRecord(NiFogProperty, NiProperty);

public:
    // How the fog amount is found (bits 1-2).
    enum FogFunction : std::uint16_t {
        FOG_Z_LINEAR = 0,
        FOG_RANGE_SQ = 1,
        FOG_VERTEX_ALPHA = 2,
        FOG_MAX_MODES = 3
    };

    // The fields of the flags word; old files from 5.0.0.22 on keep the low three bits.
    static constexpr std::uint16_t FOG_MASK = 0x0001;
    static constexpr std::uint16_t FOG_FUNC_MASK = 0x0006;
    static constexpr std::uint16_t FOG_FUNC_POS = 1;
    static constexpr std::uint16_t OLD_FLAGS_MASK = 0x0007;
    // Before this version the old flags held the switch in bit 1 and the function in bits 3-4.
    static constexpr std::uint32_t OLD_LAYOUT_VERSION = NiStreamVersion(5, 0, 0, 22);

    // NiFogProperty / ~NiFogProperty
    //   Off, FOG_Z_LINEAR, depth 1, black.
    NiFogProperty();
    ~NiFogProperty() override;

    // CreateObject
    //   A new default NiFogProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   FOG (2).
    int GetType() const override { return FOG; }

    // GetFlags / SetFlags
    //   The whole flags word.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetFog / SetFog
    //   Whether fog is on (bit 0).
    bool GetFog() const { return (m_usFlags & FOG_MASK) != 0; }
    void SetFog(bool bFog);

    // GetFogFunction / SetFogFunction
    //   The fog function (bits 1-2); the setter keeps the low two bits of eFunction.
    FogFunction GetFogFunction() const;
    void SetFogFunction(FogFunction eFunction);

    // GetDepth / SetDepth
    //   The fog depth.
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float fDepth) { m_fDepth = fDepth; }

    // GetFogColor / SetFogColor
    //   The fog colour.
    const NiColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const NiColor& kColor) { m_kColor = kColor; }

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiFogProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then the flags word, depth and colour.
    void CopyMembers(NiFogProperty* pkClone, NiCloneContext& kCloning);

private:
    std::uint16_t m_usFlags;
    float m_fDepth;
    NiColor m_kColor;

    static NiRefPtr<NiFogProperty> ms_spDefault;
};

using NiFogPropertyPtr = NiRefPtr<NiFogProperty>;
