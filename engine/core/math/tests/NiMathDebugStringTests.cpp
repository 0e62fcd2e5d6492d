#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPlane.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiQuaternion.h"

namespace {

// Takes over a debug-string text as its owner would, and reads it.
std::string Take(char* pcText) {
    std::unique_ptr<char[]> spText(pcText);
    return spText ? std::string(spText.get()) : std::string("<null>");
}

TEST(NiMathDebugStrings, FormatsOfEachValue) {
    struct Case {
        std::string kActual;
        const char* pcExpected;
    };
    const Case akCases[] = {
        {Take(NiPoint3(1.5f, -2.0f, 0.0f).DebugString("m_kTranslate")),
         "m_kTranslate = (1.5,-2,0)"},
        {Take(NiMatrix3(1, 2, 3, 4, 5, 6, 7, 8, 9.5f).DebugString("m_kRotate")),
         "m_kRotate = ((1,2,3),(4,5,6),(7,8,9.5))"},
        {Take(NiQuaternion(1, 0.5f, -0.25f, 0).DebugString("m_kRotate")),
         "m_kRotate: (w=1,x=0.5,y=-0.25,z=0)"},
        {Take(NiColor(1.0f, 0.5f, 0.25f).DebugString("m_kAmb")), "m_kAmb = (1.000,0.500,0.250)"},
        {Take(NiColorRGBA(0.0f, 0.125f, 1.0f, 0.5f).DebugString("m_kColor")),
         "m_kColor = (0.000,0.125,1.000,0.500)"},
        // The plane's label only sizes the text.
        {Take(NiPlane(NiPoint3(0, 1, 0), 3.0f).DebugString("m_kModelPlane")), "(0,1,0), 3"},
        {Take(NiPoint3(1, 2, 3).DebugString(nullptr)), " = (1,2,3)"},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(kCase.kActual, kCase.pcExpected);
    }
}

TEST(NiMathDebugStrings, OversizedValuesAreCutToTheLabelPlusTheRoom) {
    // %5.3f of 1e30 is 35 characters: the colour texts have room for less and are cut.
    const std::string kColor = Take(NiColor(1e30f, 1e30f, 1e30f).DebugString("c"));
    EXPECT_EQ(kColor.size(), std::strlen("c") + 28 - 1);
    EXPECT_EQ(kColor.substr(0, 7), "c = (10");
    const std::string kRGBA = Take(NiColorRGBA(1e30f, 0, 0, 0).DebugString("rgba"));
    EXPECT_EQ(kRGBA.size(), std::strlen("rgba") + 36 - 1);

    // Nine of the longest %g values still fit the matrix's 128 bytes.
    const float fLong = -1.17549435e-38f;
    const NiMatrix3 kLong(fLong, fLong, fLong, fLong, fLong, fLong, fLong, fLong, fLong);
    const std::string kMatrix = Take(kLong.DebugString("M"));
    EXPECT_EQ(kMatrix.size(), std::strlen("M") + 127);
    EXPECT_EQ(kMatrix.substr(kMatrix.size() - 6), "e-38))");

    // The same for the plane's four in 56 bytes, even with an empty label.
    const std::string kPlane = Take(NiPlane(NiPoint3(fLong, fLong, fLong), fLong).DebugString(""));
    EXPECT_EQ(kPlane, "(-1.17549e-38,-1.17549e-38,-1.17549e-38), -1.17549e-38");
}

} // namespace
