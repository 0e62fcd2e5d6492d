/*
 * Pins down the text that each property class adds to its debug strings. Every case builds a
 * property, collects the lines after the class's own header and compares them with a complete
 * list, so a missing, extra, renamed or reordered line fails. The cases cover default objects,
 * objects with changed fields, and numbers that have no name in their enum, which must print as
 * the number followed by "(unknown)". A separate test fixes where the base class's header stands.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiDitherProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiRendererSpecificProperty.h"
#include "engine/core/texture/NiShadeProperty.h"
#include "engine/core/texture/NiSpecularProperty.h"
#include "engine/core/texture/NiStencilProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/core/texture/tests/PropertyTestFiles.h"

namespace {

// A property and the lines its debug strings must end with, after its class header.
struct LinesCase {
    // Also becomes the end of the test's name, so it has to be unique in the suite and made of
    // letters, digits and underscores only.
    const char* pcLabel;
    // The class whose header line marks where the comparison starts; what the base classes print
    // before it is not looked at.
    const char* pcClass;
    // A factory and not a finished object: the cases are set up when the tests are registered, but
    // the property is made only when its test runs.
    std::function<NiPropertyPtr()> kMake;
    // Compared as a whole and in order. An empty list demands that nothing follows the header.
    std::vector<std::string> kLines;
};

// GoogleTest finds this by its name and argument type and prints the label in messages, instead of
// a byte dump of the struct.
void PrintTo(const LinesCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiPropertyDebugStrings : public ::testing::TestWithParam<LinesCase> {};

TEST_P(NiPropertyDebugStrings, ListEveryFieldByItsLabel) {
    NiPropertyPtr spProperty = GetParam().kMake();
    EXPECT_EQ(DebugLinesAfter(spProperty, GetParam().pcClass), GetParam().kLines);
}

// Gives a factory for an unchanged T. Each call makes a new object and hands it straight to a
// counted pointer, so no case shares a property with another.
template <class T>
std::function<NiPropertyPtr()> Default() {
    return [] { return NiPropertyPtr(new T); };
}

INSTANTIATE_TEST_SUITE_P(
    Properties, NiPropertyDebugStrings,
    ::testing::Values(
        LinesCase{"AlphaDefault",
                  "NiAlphaProperty",
                  Default<NiAlphaProperty>(),
                  {"m_bAlpha = false", "m_eSrcBlend = ALPHA_SRCALPHA",
                   "m_eDestBlend = ALPHA_INVSRCALPHA", "m_bAlphaTest = false",
                   "m_eTestMode = TEST_ALWAYS", "m_ucTestRef = 0", "m_bNoSorter = false"}},
        LinesCase{"AlphaSet",
                  "NiAlphaProperty",
                  [] {
                      NiRefPtr<NiAlphaProperty> sp = new NiAlphaProperty;
                      // All bits are set first and the two blend modes are then put over their own
                      // bits; in the other order this call would turn both back into 15. The alpha
                      // test mode is left with its three bits set, which is 7, TEST_NEVER.
                      sp->SetFlags(0xFFFF);
                      sp->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHASAT);
                      sp->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
                      // The reference value lies outside the flags word, so SetFlags has not
                      // touched it.
                      sp->SetTestRef(200);
                      return NiPropertyPtr(sp);
                  },
                  {"m_bAlpha = true", "m_eSrcBlend = ALPHA_SRCALPHASAT", "m_eDestBlend = ALPHA_ONE",
                   "m_bAlphaTest = true", "m_eTestMode = TEST_NEVER", "m_ucTestRef = 200",
                   "m_bNoSorter = true"}},
        LinesCase{"AlphaBlendOutsideTheTable",
                  "NiAlphaProperty",
                  [] {
                      NiRefPtr<NiAlphaProperty> sp = new NiAlphaProperty;
                      // Bits 1 to 8 are set and nothing else: (0x01FE & 0x001E) >> 1 and (0x01FE &
                      // 0x01E0) >> 5 both give 15, a blend mode without a name, while blending,
                      // testing and the sorter bit stay off.
                      sp->SetFlags(0x01FE);
                      return NiPropertyPtr(sp);
                  },
                  {"m_bAlpha = false", "m_eSrcBlend = 15 (unknown)", "m_eDestBlend = 15 (unknown)",
                   "m_bAlphaTest = false", "m_eTestMode = TEST_ALWAYS", "m_ucTestRef = 0",
                   "m_bNoSorter = false"}},
        LinesCase{"ZBufferDefault",
                  "NiZBufferProperty",
                  Default<NiZBufferProperty>(),
                  {"m_bZTest = true", "m_bZWrite = true", "m_eTest = TEST_LESSEQUAL"}},
        LinesCase{"ZBufferTest7IsNever",
                  "NiZBufferProperty",
                  [] {
                      NiRefPtr<NiZBufferProperty> sp = new NiZBufferProperty;
                      // Turns test and write off but leaves the test function alone, since that is
                      // kept in a field of its own.
                      sp->SetFlags(0);
                      sp->SetTestFunction(NiZBufferProperty::TEST_NEVER);
                      return NiPropertyPtr(sp);
                  },
                  {"m_bZTest = false", "m_bZWrite = false", "m_eTest = TEST_NEVER"}},
        LinesCase{"StencilDefault",
                  "NiStencilProperty",
                  Default<NiStencilProperty>(),
                  {"m_bEnable = false", "m_uiRef = 0", "m_uiMask = 4294967295",
                   "m_eTest = TEST_GREATER", "m_eFailAct = ACTION_KEEP",
                   "m_eZFailAct = ACTION_KEEP", "m_ePassAct = ACTION_INCREMENT",
                   "m_eDrawMode = DRAW_CCW_OR_BOTH"}},
        LinesCase{"StencilTest7IsAlways",
                  "NiStencilProperty",
                  [] {
                      NiRefPtr<NiStencilProperty> sp = new NiStencilProperty;
                      sp->SetStencilOn(true);
                      // The stencil's table runs the other way from the depth buffer's: 7 is
                      // TEST_ALWAYS here and TEST_NEVER there. A name table shared by the two
                      // classes would fail one of the two cases.
                      sp->SetStencilFunction(NiStencilProperty::TEST_ALWAYS);
                      sp->SetStencilReference(5);
                      sp->SetStencilMask(255);
                      // The three actions differ from each other and from their defaults, so a
                      // line that printed a neighbour's action would be noticed.
                      sp->SetStencilFailAction(NiStencilProperty::ACTION_INVERT);
                      sp->SetStencilPassZFailAction(NiStencilProperty::ACTION_DECREMENT);
                      sp->SetStencilPassAction(NiStencilProperty::ACTION_ZERO);
                      sp->SetDrawMode(NiStencilProperty::DRAW_BOTH);
                      return NiPropertyPtr(sp);
                  },
                  {"m_bEnable = true", "m_uiRef = 5", "m_uiMask = 255", "m_eTest = TEST_ALWAYS",
                   "m_eFailAct = ACTION_INVERT", "m_eZFailAct = ACTION_DECREMENT",
                   "m_ePassAct = ACTION_ZERO", "m_eDrawMode = DRAW_BOTH"}},
        LinesCase{"StencilValuesOutsideTheTables",
                  "NiStencilProperty",
                  [] {
                      NiRefPtr<NiStencilProperty> sp = new NiStencilProperty;
                      // 8 and 6 are the first numbers after TEST_ALWAYS (7) and ACTION_INVERT (5),
                      // which catches a table lookup that reaches one entry too far.
                      sp->SetStencilFunction(static_cast<NiStencilProperty::TestFunction>(8));
                      sp->SetStencilFailAction(static_cast<NiStencilProperty::Action>(6));
                      // All bits set has to print as 4294967295; printing it as a signed number
                      // would give -1.
                      sp->SetDrawMode(static_cast<NiStencilProperty::DrawMode>(0xFFFFFFFF));
                      return NiPropertyPtr(sp);
                  },
                  {"m_bEnable = false", "m_uiRef = 0", "m_uiMask = 4294967295",
                   "m_eTest = 8 (unknown)", "m_eFailAct = 6 (unknown)", "m_eZFailAct = ACTION_KEEP",
                   "m_ePassAct = ACTION_INCREMENT", "m_eDrawMode = 4294967295 (unknown)"}},
        LinesCase{"FogDefault",
                  "NiFogProperty",
                  Default<NiFogProperty>(),
                  {"Enable = false", "Depth = 1", "Function = FOG_Z_LINEAR",
                   "Color = (0.000,0.000,0.000)"}},
        LinesCase{"FogSet",
                  "NiFogProperty",
                  [] {
                      NiRefPtr<NiFogProperty> sp = new NiFogProperty;
                      sp->SetFog(true);
                      sp->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
                      sp->SetDepth(0.5f);
                      // The components are exact in binary, so the three printed decimals involve
                      // no rounding. The depth is printed without padding, as 0.5.
                      sp->SetFogColor(NiColor(1.0f, 0.5f, 0.25f));
                      return NiPropertyPtr(sp);
                  },
                  {"Enable = true", "Depth = 0.5", "Function = FOG_RANGE_SQ",
                   "Color = (1.000,0.500,0.250)"}},
        LinesCase{"FogFunction3OutsideTheTable",
                  "NiFogProperty",
                  [] {
                      NiRefPtr<NiFogProperty> sp = new NiFogProperty;
                      // The function field is bits 1 and 2, so 0x0006 gives 6 >> 1 = 3, the one
                      // value of the field that has no name. Bit 0 is clear, so fog stays off.
                      sp->SetFlags(0x0006);
                      return NiPropertyPtr(sp);
                  },
                  {"Enable = false", "Depth = 1", "Function = 3 (unknown)",
                   "Color = (0.000,0.000,0.000)"}},
        LinesCase{"MaterialDefault",
                  "NiMaterialProperty",
                  Default<NiMaterialProperty>(),
                  {"m_amb = (0.500,0.500,0.500)", "m_diff = (0.500,0.500,0.500)",
                   "m_spec = (0.000,0.000,0.000)", "m_emit = (0.000,0.000,0.000)", "m_fShine = 4",
                   "m_fAlpha = 1"}},
        LinesCase{"VertexColorDefault",
                  "NiVertexColorProperty",
                  Default<NiVertexColorProperty>(),
                  {"m_eSource = SOURCE_IGNORE", "m_eLighting = LIGHTING_E_A_D"}},
        LinesCase{"VertexColorSet",
                  "NiVertexColorProperty",
                  [] {
                      NiRefPtr<NiVertexColorProperty> sp = new NiVertexColorProperty;
                      // Both modes are set to something other than their defaults, SOURCE_IGNORE
                      // and LIGHTING_E_A_D, so a setter or line that ignored the change would
                      // show.
                      sp->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
                      sp->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
                      return NiPropertyPtr(sp);
                  },
                  {"m_eSource = SOURCE_AMB_DIFF", "m_eLighting = LIGHTING_E"}},
        LinesCase{"Dither", "NiDitherProperty", Default<NiDitherProperty>(), {"m_bDither = false"}},
        LinesCase{"Shade", "NiShadeProperty", Default<NiShadeProperty>(), {"m_bSmooth = true"}},
        LinesCase{
            "Specular", "NiSpecularProperty", Default<NiSpecularProperty>(), {"m_bSpec = false"}},
        LinesCase{"Wireframe",
                  "NiWireframeProperty",
                  Default<NiWireframeProperty>(),
                  {"m_bWireframe = false"}},
        LinesCase{"RendererSpecificHasOnlyItsHeader",
                  "NiRendererSpecificProperty",
                  Default<NiRendererSpecificProperty>(),
                  {}}),
    [](const ::testing::TestParamInfo<LinesCase>& kInfo) {
        // Names the tests after their labels instead of their position, so adding a case in the
        // middle does not rename the others.
        return std::string(kInfo.param.pcLabel);
    });

TEST(NiPropertyDebugStringsOrder, NiPropertyHeaderFollowsTheNameAndPrecedesTheClass) {
    NiRefPtr<NiWireframeProperty> spWire = new NiWireframeProperty;
    spWire->SetName("Cage");
    const std::vector<std::string> kLines = DebugLines(spWire);
    // Has to stop the test, because stepping four back from the end of a shorter list would leave
    // the vector.
    ASSERT_GE(kLines.size(), 4u);
    // Only the last four lines are compared, so the base classes may print anything ahead of the
    // name. NiProperty adds a header but no line of its own.
    const std::vector<std::string> kTail(kLines.end() - 4, kLines.end());
    EXPECT_EQ(kTail,
              (std::vector<std::string>{"m_pcName = Cage", "--- NiProperty ---",
                                        "--- NiWireframeProperty ---", "m_bWireframe = false"}));
}

} // namespace
