#pragma once

#include <cstdint>

#include "engine/core/texture/NiProperty.h"

// How vertex colours enter lighting: which material colour they replace, and which lighting
// terms are used. The flags word is kept and streamed but means nothing to this class.
class NiVertexColorProperty : public NiProperty {
    NiDeclareTypeRecord(NiVertexColorProperty, NiProperty);

public:
    // What the vertex colours stand for.
    enum SourceVertexMode : std::uint32_t {
        SOURCE_IGNORE = 0,
        SOURCE_EMISSIVE = 1,
        SOURCE_AMB_DIFF = 2,
        SOURCE_NUM_MODES = 3
    };

    // Which lighting terms are used.
    enum LightingMode : std::uint32_t {
        LIGHTING_E = 0,
        LIGHTING_E_A_D = 1,
        LIGHTING_NUM_MODES = 2
    };

    // Old files' flags keep the low three bits.
    static constexpr std::uint16_t OLD_FLAGS_MASK = 0x0007;

    // NiVertexColorProperty / ~NiVertexColorProperty
    //   Flags 0, SOURCE_IGNORE, LIGHTING_E_A_D.
    NiVertexColorProperty();
    ~NiVertexColorProperty() override;

    // CreateObject
    //   A new default NiVertexColorProperty for the loader registry; null when memory runs
    //   out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out, and
    // IsEqual ignores the flags word.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   VERTEX_COLOR (9).
    int GetType() const override { return VERTEX_COLOR; }

    // GetFlags / SetFlags
    //   The flags word, kept as given.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetSourceMode / SetSourceMode
    //   What the vertex colours stand for, kept as given (also outside the table).
    SourceVertexMode GetSourceMode() const { return m_eSource; }
    void SetSourceMode(SourceVertexMode eSource) { m_eSource = eSource; }

    // GetLightingMode / SetLightingMode
    //   Which lighting terms are used, kept as given (also outside the table).
    LightingMode GetLightingMode() const { return m_eLighting; }
    void SetLightingMode(LightingMode eLighting) { m_eLighting = eLighting; }

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiVertexColorProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then the flags word and both modes.
    void CopyMembers(NiVertexColorProperty* pkClone, NiCloneContext& kCloning);

private:
    std::uint16_t m_usFlags;
    SourceVertexMode m_eSource;
    LightingMode m_eLighting;

    static NiRefPtr<NiVertexColorProperty> ms_spDefault;
};

using NiVertexColorPropertyPtr = NiRefPtr<NiVertexColorProperty>;
