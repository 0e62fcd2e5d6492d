/*
 * Checks the bit layout of the flags words that several property classes pack their settings into.
 * Each field is described by its mask, position and largest value, together with type-erased
 * accessors, so two generic tests can serve every class. One test writes through the field's
 * setter and inspects the whole word; the other writes the whole word and reads through the
 * field's getter. Together they tie both accessors to the same bits.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiDitherProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiShadeProperty.h"
#include "engine/core/texture/NiSpecularProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

// One field packed into a property's flags word: where it lies, and its accessors reached
// through the word's own accessors, so that every class is tested the same way.
struct FlagField {
    const char* pcLabel;
    // Makes the class that the accessors below cast to. They use static_cast without a check, so
    // all five functions must be built for the same T.
    std::function<NiPropertyPtr()> kMake;
    std::function<std::uint16_t(NiProperty*)> kGetFlags;
    std::function<void(NiProperty*, std::uint16_t)> kSetFlags;
    // Bools and enums are both handed over as 16-bit numbers, which lets the tests compare them
    // alike.
    std::function<std::uint16_t(NiProperty*)> kGet;
    std::function<void(NiProperty*, std::uint16_t)> kSet;
    // The mask is in place, not shifted down, and usMax is the mask moved down by usPos: 0x01E0 >>
    // 5 = 15.
    std::uint16_t usMask;
    std::uint16_t usPos;
    std::uint16_t usMax;
};

void PrintTo(const FlagField& kField, std::ostream* pkOut) {
    *pkOut << kField.pcLabel;
}

// Builds a FlagField for class T from a getter and a setter taking TValue.
template <class T, class TValue>
FlagField Field(const char* pcLabel, TValue (T::*pfnGet)() const, void (T::*pfnSet)(TValue),
                std::uint16_t usMask, std::uint16_t usPos, std::uint16_t usMax) {
    return FlagField{pcLabel,
                     [] { return NiPropertyPtr(new T); },
                     [](NiProperty* pk) { return static_cast<T*>(pk)->GetFlags(); },
                     [](NiProperty* pk, std::uint16_t us) { static_cast<T*>(pk)->SetFlags(us); },
                     [pfnGet](NiProperty* pk) {
                         return static_cast<std::uint16_t>((static_cast<T*>(pk)->*pfnGet)());
                     },
                     [pfnSet](NiProperty* pk, std::uint16_t us) {
                         // For a bool field any non-zero number means true; for an enum field the
                         // number is cast as it is, whether or not it has a name.
                         if constexpr (std::is_same_v<TValue, bool>) {
                             (static_cast<T*>(pk)->*pfnSet)(us != 0);
                         } else {
                             (static_cast<T*>(pk)->*pfnSet)(static_cast<TValue>(us));
                         }
                     },
                     usMask,
                     usPos,
                     usMax};
}

class NiPropertyFlags : public ::testing::TestWithParam<FlagField> {};

TEST_P(NiPropertyFlags, SetterReplacesOnlyItsOwnBits) {
    const FlagField& kField = GetParam();
    NiPropertyPtr spProperty = kField.kMake();
    // All clear, all set and two patterns that are each other's complement, so each foreign bit is
    // seen both as 0 and as 1.
    for (std::uint16_t usBackground : {std::uint16_t(0x0000), std::uint16_t(0xFFFF),
                                       std::uint16_t(0xA5A5), std::uint16_t(0x5A5A)}) {
        for (std::uint16_t usValue = 0; usValue <= kField.usMax; usValue++) {
            SCOPED_TRACE(::testing::Message()
                         << "background " << usBackground << " value " << usValue);
            kField.kSetFlags(spProperty, usBackground);
            kField.kSet(spProperty, usValue);
            // The word is worked out without the class's help. For AlphaSrcBlend on 0xA5A5 with
            // value 3, clearing 0x001E leaves 0xA5A1, and 3 << 1 = 6 makes it 0xA5A7.
            const std::uint16_t usExpected = static_cast<std::uint16_t>(
                (usBackground & ~kField.usMask) | (usValue << kField.usPos));
            EXPECT_EQ(kField.kGetFlags(spProperty), usExpected);
            EXPECT_EQ(kField.kGet(spProperty), usValue);
        }
        // A value too wide for a multi-bit field still stays inside it.
        if (kField.usMax > 1) {
            kField.kSetFlags(spProperty, usBackground);
            // For AlphaSrcBlend this is 16, which shifted by 1 is 0x0020, the lowest bit of the
            // destination blend. Only the bits outside the field are compared; what the field
            // itself then holds is left open.
            kField.kSet(spProperty, static_cast<std::uint16_t>(kField.usMax + 1));
            EXPECT_EQ(kField.kGetFlags(spProperty) & ~kField.usMask, usBackground & ~kField.usMask);
        }
    }
}

TEST_P(NiPropertyFlags, GetterReadsTheFieldOutOfAnyWord) {
    const FlagField& kField = GetParam();
    NiPropertyPtr spProperty = kField.kMake();
    // The step visits 256 words whose high and low bytes are equal, 0x0000, 0x0101 and so on up to
    // 0xFFFF. The counter needs 32 bits: a 16-bit one would wrap from 0xFFFF to 0x0100 and the
    // loop would not end.
    for (std::uint32_t ui = 0; ui <= 0xFFFF; ui += 0x0101) {
        const std::uint16_t usFlags = static_cast<std::uint16_t>(ui);
        kField.kSetFlags(spProperty, usFlags);
        // For AlphaDestBlend and 0xA5A5, masking leaves 0x01A0, and shifting by 5 gives 13.
        EXPECT_EQ(kField.kGet(spProperty), (usFlags & kField.usMask) >> kField.usPos) << ui;
    }
}

// The six alpha fields fill bits 0 to 13 without a gap or an overlap; bits 14 and 15 belong to no
// field.
INSTANTIATE_TEST_SUITE_P(
    Fields, NiPropertyFlags,
    ::testing::Values(
        Field("AlphaBlending", &NiAlphaProperty::GetAlphaBlending,
              &NiAlphaProperty::SetAlphaBlending, 0x0001, 0, 1),
        Field("AlphaSrcBlend", &NiAlphaProperty::GetSrcBlendMode, &NiAlphaProperty::SetSrcBlendMode,
              0x001E, 1, 15),
        Field("AlphaDestBlend", &NiAlphaProperty::GetDestBlendMode,
              &NiAlphaProperty::SetDestBlendMode, 0x01E0, 5, 15),
        Field("AlphaTesting", &NiAlphaProperty::GetAlphaTesting, &NiAlphaProperty::SetAlphaTesting,
              0x0200, 9, 1),
        Field("AlphaTestMode", &NiAlphaProperty::GetTestMode, &NiAlphaProperty::SetTestMode, 0x1C00,
              10, 7),
        Field("AlphaNoSorter", &NiAlphaProperty::GetNoSorter, &NiAlphaProperty::SetNoSorter, 0x2000,
              13, 1),
        Field("ZBufferTest", &NiZBufferProperty::GetZBufferTest, &NiZBufferProperty::SetZBufferTest,
              0x0001, 0, 1),
        Field("ZBufferWrite", &NiZBufferProperty::GetZBufferWrite,
              &NiZBufferProperty::SetZBufferWrite, 0x0002, 1, 1),
        Field("FogEnable", &NiFogProperty::GetFog, &NiFogProperty::SetFog, 0x0001, 0, 1),
        Field("FogFunction", &NiFogProperty::GetFogFunction, &NiFogProperty::SetFogFunction, 0x0006,
              1, 3),
        Field("Dither", &NiDitherProperty::GetDithering, &NiDitherProperty::SetDithering, 0x0001, 0,
              1),
        Field("Shade", &NiShadeProperty::GetSmooth, &NiShadeProperty::SetSmooth, 0x0001, 0, 1),
        Field("Specular", &NiSpecularProperty::GetSpecular, &NiSpecularProperty::SetSpecular,
              0x0001, 0, 1),
        Field("Wireframe", &NiWireframeProperty::GetWireframe, &NiWireframeProperty::SetWireframe,
              0x0001, 0, 1)),
    [](const ::testing::TestParamInfo<FlagField>& kInfo) {
        return std::string(kInfo.param.pcLabel);
    });

} // namespace
