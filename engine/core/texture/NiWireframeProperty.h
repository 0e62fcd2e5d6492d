#pragma once

#include <cstdint>

#include "engine/core/texture/NiProperty.h"

// Drawing as wire frame, one switch in bit 0 of the flags word. The other bits carry nothing.
class NiWireframeProperty : public NiProperty {
    NiDeclareTypeRecord(NiWireframeProperty, NiProperty);

public:
    // The switch; old files' flags keep only this bit.
    static constexpr std::uint16_t WIREFRAME_MASK = 0x0001;
    static constexpr std::uint16_t OLD_FLAGS_MASK = 0x0001;
    static constexpr std::uint16_t DEFAULT_FLAGS = 0;

    // NiWireframeProperty / ~NiWireframeProperty
    //   Wire frame off (flags 0).
    NiWireframeProperty();
    ~NiWireframeProperty() override;

    // CreateObject
    //   A new default NiWireframeProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out, and
    // IsEqual compares only the switch.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   WIREFRAME (10).
    int GetType() const override { return WIREFRAME; }

    // GetFlags / SetFlags
    //   The whole flags word.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetWireframe / SetWireframe
    //   Whether geometry is drawn as wire frame (bit 0).
    bool GetWireframe() const { return (m_usFlags & WIREFRAME_MASK) != 0; }
    void SetWireframe(bool bWireframe);

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiWireframeProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then the flags word.
    void CopyMembers(NiWireframeProperty* pkClone, NiCloneContext& kCloning);

private:
    std::uint16_t m_usFlags;

    static NiRefPtr<NiWireframeProperty> ms_spDefault;
};

using NiWireframePropertyPtr = NiRefPtr<NiWireframeProperty>;
