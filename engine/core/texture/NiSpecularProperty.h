#pragma once

#include <cstdint>

#include "engine/core/texture/NiProperty.h"

// Specular lighting, one switch in bit 0 of the flags word. The other bits carry nothing.
class NiSpecularProperty : public NiProperty {
    NiDeclareTypeRecord(NiSpecularProperty, NiProperty);

public:
    // The switch; old files' flags keep only this bit.
    static constexpr std::uint16_t SPECULAR_MASK = 0x0001;
    static constexpr std::uint16_t OLD_FLAGS_MASK = 0x0001;
    static constexpr std::uint16_t DEFAULT_FLAGS = 0;

    // NiSpecularProperty / ~NiSpecularProperty
    //   Specular lighting off (flags 0).
    NiSpecularProperty();
    ~NiSpecularProperty() override;

    // CreateObject
    //   A new default NiSpecularProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out, and
    // IsEqual compares only the switch.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   SPECULAR (6).
    int GetType() const override { return SPECULAR; }

    // GetFlags / SetFlags
    //   The whole flags word.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetSpecular / SetSpecular
    //   Whether specular lighting is on (bit 0).
    bool GetSpecular() const { return (m_usFlags & SPECULAR_MASK) != 0; }
    void SetSpecular(bool bSpecular);

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiSpecularProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then the flags word.
    void CopyMembers(NiSpecularProperty* pkClone, NiCloneContext& kCloning);

private:
    std::uint16_t m_usFlags;

    static NiRefPtr<NiSpecularProperty> ms_spDefault;
};

using NiSpecularPropertyPtr = NiRefPtr<NiSpecularProperty>;
