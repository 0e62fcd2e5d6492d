#pragma once

#include <cstdint>

#include "engine/core/texture/NiProperty.h"

// Colour dithering, one switch in bit 0 of the flags word. The other bits carry nothing.
class NiDitherProperty : public NiProperty {
    NiDeclareTypeRecord(NiDitherProperty, NiProperty);

public:
    // The switch; old files' flags keep only this bit.
    static constexpr std::uint16_t DITHER_MASK = 0x0001;
    static constexpr std::uint16_t OLD_FLAGS_MASK = 0x0001;
    static constexpr std::uint16_t DEFAULT_FLAGS = 0;

    // NiDitherProperty / ~NiDitherProperty
    //   Dithering off (flags 0).
    NiDitherProperty();
    ~NiDitherProperty() override;

    // CreateObject
    //   A new default NiDitherProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out, and
    // IsEqual compares only the switch.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   DITHER (1).
    int GetType() const override { return DITHER; }

    // GetFlags / SetFlags
    //   The whole flags word.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetDithering / SetDithering
    //   Whether colours are dithered (bit 0).
    bool GetDithering() const { return (m_usFlags & DITHER_MASK) != 0; }
    void SetDithering(bool bDithering);

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiDitherProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then the flags word.
    void CopyMembers(NiDitherProperty* pkClone, NiCloneContext& kCloning);

private:
    std::uint16_t m_usFlags;

    static NiRefPtr<NiDitherProperty> ms_spDefault;
};

using NiDitherPropertyPtr = NiRefPtr<NiDitherProperty>;
