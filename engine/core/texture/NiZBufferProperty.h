#pragma once

#include <cstdint>

#include "engine/core/texture/NiProperty.h"

// Depth buffering: whether geometry is tested against and written to the depth buffer, and
// the test function.
class NiZBufferProperty : public NiProperty {
    NiDeclareTypeRecord(NiZBufferProperty, NiProperty);

public:
    // Depth test functions, numbered like the alpha test's.
    enum TestFunction : std::uint32_t {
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

    // The fields of the flags word; old files' flags keep both bits.
    static constexpr std::uint16_t ZTEST_MASK = 0x0001;
    static constexpr std::uint16_t ZWRITE_MASK = 0x0002;
    static constexpr std::uint16_t OLD_FLAGS_MASK = 0x0003;
    static constexpr std::uint16_t DEFAULT_FLAGS = 0x0003;

    // NiZBufferProperty / ~NiZBufferProperty
    //   Test and write on, TEST_LESSEQUAL.
    NiZBufferProperty();
    ~NiZBufferProperty() override;

    // CreateObject
    //   A new default NiZBufferProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   ZBUFFER (11).
    int GetType() const override { return ZBUFFER; }

    // GetFlags / SetFlags
    //   The whole flags word.
    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t usFlags) { m_usFlags = usFlags; }

    // GetZBufferTest / SetZBufferTest
    //   Whether geometry is tested against the depth buffer (bit 0).
    bool GetZBufferTest() const { return (m_usFlags & ZTEST_MASK) != 0; }
    void SetZBufferTest(bool bTest);

    // GetZBufferWrite / SetZBufferWrite
    //   Whether geometry writes the depth buffer (bit 1).
    bool GetZBufferWrite() const { return (m_usFlags & ZWRITE_MASK) != 0; }
    void SetZBufferWrite(bool bWrite);

    // GetTestFunction / SetTestFunction
    //   The depth test function, kept as given (also outside the table).
    TestFunction GetTestFunction() const { return m_eTest; }
    void SetTestFunction(TestFunction eTest) { m_eTest = eTest; }

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiZBufferProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then the flags word and the test function.
    void CopyMembers(NiZBufferProperty* pkClone, NiCloneContext& kCloning);

private:
    std::uint16_t m_usFlags;
    TestFunction m_eTest;

    static NiRefPtr<NiZBufferProperty> ms_spDefault;
};

using NiZBufferPropertyPtr = NiRefPtr<NiZBufferProperty>;
