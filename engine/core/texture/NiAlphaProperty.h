#pragma once

#include <cstdint>

#include "engine/core/texture/NiProperty.h"

// Blending and alpha test. One flags word holds the switches and modes; the alpha accumulator
// defers blended geometry unless the no-sorter bit lets it draw at once.
class NiAlphaProperty : public NiProperty {
    NiDeclareTypeRecord(NiAlphaProperty, NiProperty);

public:
    // Blend factors of the source and destination (four bits each).
    enum AlphaFunction : std::uint16_t {
        ALPHA_ONE = 0,
        ALPHA_ZERO = 1,
        ALPHA_SRCCOLOR = 2,
        ALPHA_INVSRCCOLOR = 3,
        ALPHA_DESTCOLOR = 4,
        ALPHA_INVDESTCOLOR = 5,
        ALPHA_SRCALPHA = 6,
        ALPHA_INVSRCALPHA = 7,
        ALPHA_DESTALPHA = 8,
        ALPHA_INVDESTALPHA = 9,
        ALPHA_SRCALPHASAT = 10,
        ALPHA_MAX_MODES = 11
    };

    // Alpha test functions (three bits).
    enum TestFunction : std::uint16_t {
        TEST_ALWAYS = 0,
        TEST_LESS = 1,
        TEST_EQUAL = 2,
        TEST_LESSEQUAL = 3,
        TEST_GREATER = 4,
        TEST_NOTEQUAL = 5,
        TEST_GREATEREQUAL = 6,
        TEST_NEVER = 7,
        TEST_MAX_MODES = 8
    };

    // The fields of the flags word.
    static constexpr std::uint16_t ALPHA_BLEND_MASK = 0x0001;
    static constexpr std::uint16_t SRC_BLEND_MASK = 0x001E;
    static constexpr std::uint16_t SRC_BLEND_POS = 1;
    static constexpr std::uint16_t DEST_BLEND_MASK = 0x01E0;
    static constexpr std::uint16_t DEST_BLEND_POS = 5;
    static constexpr std::uint16_t TEST_ENABLE_MASK = 0x0200;
    static constexpr std::uint16_t TEST_FUNC_MASK = 0x1C00;
    static constexpr std::uint16_t TEST_FUNC_POS = 10;
    static constexpr std::uint16_t NO_SORTER_MASK = 0x2000;
    // Old files' flags keep these bits; bits 14-15 carry nothing.
    static constexpr std::uint16_t OLD_FLAGS_MASK = 0x3FFF;
    static constexpr std::uint16_t DEFAULT_FLAGS = 0x00EC;

    // NiAlphaProperty / ~NiAlphaProperty
    //   Blending off, ALPHA_SRCALPHA onto ALPHA_INVSRCALPHA, test off with TEST_ALWAYS,
    //   sorted, test reference 0.
    NiAlphaProperty();
    ~NiAlphaProperty() override;

    // CreateObject
    //   A new default NiAlphaProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   ALPHA (0).
    int GetType() const override { return ALPHA; }

    // GetFlags / SetFlags
    //   The whole flags word.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetAlphaBlending / SetAlphaBlending
    //   Whether blending is on (bit 0).
    bool GetAlphaBlending() const { return (m_usFlags & ALPHA_BLEND_MASK) != 0; }
    void SetAlphaBlending(bool bAlpha);

    // GetSrcBlendMode / SetSrcBlendMode
    //   The source blend factor (bits 1-4); the setter keeps the low four bits of eMode.
    AlphaFunction GetSrcBlendMode() const;
    void SetSrcBlendMode(AlphaFunction eMode);

    // GetDestBlendMode / SetDestBlendMode
    //   The destination blend factor (bits 5-8); the setter keeps the low four bits of eMode.
    AlphaFunction GetDestBlendMode() const;
    void SetDestBlendMode(AlphaFunction eMode);

    // GetAlphaTesting / SetAlphaTesting
    //   Whether the alpha test is on (bit 9).
    bool GetAlphaTesting() const { return (m_usFlags & TEST_ENABLE_MASK) != 0; }
    void SetAlphaTesting(bool bTest);

    // GetTestMode / SetTestMode
    //   The alpha test function (bits 10-12); the setter keeps the low three bits of eMode.
    TestFunction GetTestMode() const;
    void SetTestMode(TestFunction eMode);

    // GetNoSorter / SetNoSorter
    //   Whether blended geometry may be drawn at once instead of sorted (bit 13).
    bool GetNoSorter() const { return (m_usFlags & NO_SORTER_MASK) != 0; }
    void SetNoSorter(bool bNoSorter);

    // GetTestRef / SetTestRef
    //   The reference value of the alpha test (0 to 255).
    std::uint8_t GetTestRef() const { return m_ucTestRef; }
    void SetTestRef(std::uint8_t ucRef) { m_ucTestRef = ucRef; }

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiAlphaProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then the flags word and the test reference.
    void CopyMembers(NiAlphaProperty* pkClone, NiCloneContext& kCloning);

private:
    std::uint16_t m_usFlags;
    std::uint8_t m_ucTestRef;

    static NiRefPtr<NiAlphaProperty> ms_spDefault;
};

using NiAlphaPropertyPtr = NiRefPtr<NiAlphaProperty>;
