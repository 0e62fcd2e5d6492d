#pragma once

#include <cstdint>

#include "engine/core/texture/NiProperty.h"

// Smooth (Gouraud) or flat shading, one switch in bit 0 of the flags word. The other bits carry
// nothing.
class NiShadeProperty : public NiProperty {
    NiDeclareTypeRecord(NiShadeProperty, NiProperty);

public:
    // The switch; old files' flags keep only this bit.
    static constexpr std::uint16_t SMOOTH_MASK = 0x0001;
    static constexpr std::uint16_t OLD_FLAGS_MASK = 0x0001;
    static constexpr std::uint16_t DEFAULT_FLAGS = 1;

    // NiShadeProperty / ~NiShadeProperty
    //   Smooth shading on (flags 1).
    NiShadeProperty();
    ~NiShadeProperty() override;

    // CreateObject
    //   A new default NiShadeProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out, and
    // IsEqual compares only the switch.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   SHADE (5).
    int GetType() const override { return SHADE; }

    // GetFlags / SetFlags
    //   The whole flags word.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetSmooth / SetSmooth
    //   Whether shading is smooth (bit 0).
    bool GetSmooth() const { return (m_usFlags & SMOOTH_MASK) != 0; }
    void SetSmooth(bool bSmooth);

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiShadeProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then the flags word.
    void CopyMembers(NiShadeProperty* pkClone, NiCloneContext& kCloning);

private:
    std::uint16_t m_usFlags;

    static NiRefPtr<NiShadeProperty> ms_spDefault;
};

using NiShadePropertyPtr = NiRefPtr<NiShadeProperty>;
