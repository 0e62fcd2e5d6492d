/*
 * Checks the table of properties a NiPropertyState holds, one slot for each type number from 0 to
 * MAX_TYPES - 1. The parameterized tests run the same checks on every SlotCase row, which ties a
 * type number to its shared default, its typed getter and a factory. The plain tests cover
 * sharing, replacement, refused input, copying and destruction. Reference counts carry much of the
 * proof: a test keeps one reference in its own smart pointer, so 2 means a state holds the
 * property too and 1 means it has let go. The defaults must exist before a state is built, which
 * the last test shows by pausing the core library.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiDitherProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiRendererSpecificProperty.h"
#include "engine/core/texture/NiShadeProperty.h"
#include "engine/core/texture/NiSpecularProperty.h"
#include "engine/core/texture/NiStencilProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/startup/tests/CoreLibraryPause.h"
#include "engine/startup/tests/CoreLibraryTest.h"

namespace {

// A property of any type number, standing in for classes that answer a number outside the
// table.
class AnyTypeProperty : public NiProperty {
    NiDeclareTypeRecord(AnyTypeProperty, NiProperty);

public:
    explicit AnyTypeProperty(int iType) : m_iType(iType) {}
    // Returned without a range check, so a test can offer numbers just outside the table, such as
    // -1 or MAX_TYPES.
    int GetType() const override { return m_iType; }

private:
    int m_iType;
};

// Runs the core library (the default properties) and checks that no object is left behind.
using NiPropertyStateTest = CoreLibraryTest;

// One row of the slot table. The members are plain function pointers, so function templates and
// lambdas without captures both fit, provided they return exactly NiProperty*.
struct SlotCase {
    const char* pcLabel;
    int iType;
    NiProperty* (*pfnDefault)();
    NiProperty* (*pfnTyped)(const NiPropertyState&);
    // The new object has no reference yet; the caller must put it in a smart pointer at once.
    NiProperty* (*pfnMake)();
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing row;
// without it the raw bytes of the struct would be shown.
void PrintTo(const SlotCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

// Converts the result of T::GetDefault to NiProperty*, so that one function pointer type serves
// every property class.
template <class T>
NiProperty* DefaultOf() {
    return T::GetDefault();
}

template <class T>
NiProperty* Make() {
    return new T;
}

// Uses WithParamInterface rather than TestWithParam because the fixture already brings in the
// GoogleTest base class.
class NiPropertyStateSlots : public NiPropertyStateTest,
                             public ::testing::WithParamInterface<SlotCase> {};

TEST_P(NiPropertyStateSlots, NewStateHoldsTheSharedDefault) {
    NiPropertyStatePtr spState = new NiPropertyState;
    NiProperty* pkDefault = GetParam().pfnDefault();
    // Stops here on null, since the comparisons below would also hold if every side were null.
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_EQ(spState->GetProperty(GetParam().iType), pkDefault);
    // A typed getter that read another slot would return a different type's default and fail here.
    EXPECT_EQ(GetParam().pfnTyped(*spState), pkDefault);
    EXPECT_EQ(NiPropertyState::GetDefaultProperty(GetParam().iType), pkDefault);
}

TEST_P(NiPropertyStateSlots, SetPropertyReplacesOnlyItsOwnSlot) {
    NiPropertyStatePtr spState = new NiPropertyState;
    // Kept in a smart pointer so the property outlives Reset and its count can still be read at
    // the end.
    NiPropertyPtr spProperty = GetParam().pfnMake();
    spState->SetProperty(spProperty);
    EXPECT_EQ(spState->GetProperty(GetParam().iType), spProperty);
    EXPECT_EQ(GetParam().pfnTyped(*spState), spProperty);
    // One reference is spProperty, the other is the slot.
    EXPECT_EQ(spProperty->GetRefCount(), 2u);
    for (int iType = 0; iType < NiProperty::MAX_TYPES; iType++) {
        if (iType != GetParam().iType) {
            EXPECT_EQ(spState->GetProperty(iType), NiPropertyState::GetDefaultProperty(iType))
                << iType;
        }
    }
    // Reset must both put the default back and drop the slot's reference, taking the count from 2
    // to 1.
    spState->Reset();
    EXPECT_EQ(spState->GetProperty(GetParam().iType), GetParam().pfnDefault());
    EXPECT_EQ(spProperty->GetRefCount(), 1u);
}

// Each lambda names NiProperty* as its return type; a deduced derived pointer type would not
// convert to pfnTyped.
INSTANTIATE_TEST_SUITE_P(
    Types, NiPropertyStateSlots,
    ::testing::Values(
        SlotCase{"Alpha", NiProperty::ALPHA, DefaultOf<NiAlphaProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetAlpha(); },
                 Make<NiAlphaProperty>},
        SlotCase{"Dither", NiProperty::DITHER, DefaultOf<NiDitherProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetDither(); },
                 Make<NiDitherProperty>},
        SlotCase{"Fog", NiProperty::FOG, DefaultOf<NiFogProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetFog(); },
                 Make<NiFogProperty>},
        SlotCase{"Material", NiProperty::MATERIAL, DefaultOf<NiMaterialProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetMaterial(); },
                 Make<NiMaterialProperty>},
        SlotCase{"RendererSpecific", NiProperty::REND_SPEC, DefaultOf<NiRendererSpecificProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetRendererSpecific(); },
                 Make<NiRendererSpecificProperty>},
        SlotCase{"Shade", NiProperty::SHADE, DefaultOf<NiShadeProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetShade(); },
                 Make<NiShadeProperty>},
        SlotCase{"Specular", NiProperty::SPECULAR, DefaultOf<NiSpecularProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetSpecular(); },
                 Make<NiSpecularProperty>},
        SlotCase{"Stencil", NiProperty::STENCIL, DefaultOf<NiStencilProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetStencil(); },
                 Make<NiStencilProperty>},
        SlotCase{"Texturing", NiProperty::TEXTURING, DefaultOf<NiTexturingProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetTexturing(); },
                 Make<NiTexturingProperty>},
        SlotCase{"VertexColor", NiProperty::VERTEX_COLOR, DefaultOf<NiVertexColorProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetVertexColor(); },
                 Make<NiVertexColorProperty>},
        SlotCase{"Wireframe", NiProperty::WIREFRAME, DefaultOf<NiWireframeProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetWireframe(); },
                 Make<NiWireframeProperty>},
        SlotCase{"ZBuffer", NiProperty::ZBUFFER, DefaultOf<NiZBufferProperty>,
                 [](const NiPropertyState& k) -> NiProperty* { return k.GetZBuffer(); },
                 Make<NiZBufferProperty>}),
    [](const ::testing::TestParamInfo<SlotCase>& kInfo) {
        // The label ends the test name, as in NewStateHoldsTheSharedDefault/Fog, so labels must be
        // unique and hold only letters, digits and underscores.
        return std::string(kInfo.param.pcLabel);
    });

TEST_F(NiPropertyStateTest, DefaultsAreSharedByEveryNewState) {
    NiPropertyStatePtr spFirst = new NiPropertyState;
    NiPropertyStatePtr spSecond = new NiPropertyState;
    for (int iType = 0; iType < NiProperty::MAX_TYPES; iType++) {
        EXPECT_EQ(spFirst->GetProperty(iType), spSecond->GetProperty(iType)) << iType;
        // Two null slots would pass the comparison above, and the next line dereferences this
        // pointer.
        ASSERT_NE(spFirst->GetProperty(iType), nullptr) << iType;
        // The slot index and the property's own type number must agree, or SetProperty would
        // replace a different slot.
        EXPECT_EQ(spFirst->GetProperty(iType)->GetType(), iType);
    }
    EXPECT_EQ(spFirst->GetTexturing(), NiTexturingProperty::GetDefault());
}

TEST_F(NiPropertyStateTest, SecondTexturingPropertyReplacesTheFirst) {
    NiPropertyStatePtr spState = new NiPropertyState;
    NiPropertyPtr spFirst = new NiTexturingProperty;
    NiPropertyPtr spSecond = new NiTexturingProperty;
    spState->SetProperty(spFirst);
    EXPECT_EQ(spFirst->GetRefCount(), 2u);
    spState->SetProperty(spSecond);
    EXPECT_EQ(spState->GetProperty(NiProperty::TEXTURING), spSecond);
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
    EXPECT_EQ(spSecond->GetRefCount(), 2u);
}

TEST_F(NiPropertyStateTest, NullAndUnknownTypesChangeNothing) {
    NiPropertyStatePtr spState = new NiPropertyState;
    spState->SetProperty(nullptr);
    NiPropertyPtr spLow = new AnyTypeProperty(-1);
    // MAX_TYPES is the first number past the end of the table, as -1 is the last before it.
    NiPropertyPtr spHigh = new AnyTypeProperty(NiProperty::MAX_TYPES);
    spState->SetProperty(spLow);
    spState->SetProperty(spHigh);
    // A count of 1 shows that the state took no reference to the refused property.
    EXPECT_EQ(spLow->GetRefCount(), 1u);
    EXPECT_EQ(spHigh->GetRefCount(), 1u);
    for (int iType = 0; iType < NiProperty::MAX_TYPES; iType++) {
        EXPECT_EQ(spState->GetProperty(iType), NiPropertyState::GetDefaultProperty(iType));
    }
    EXPECT_EQ(spState->GetProperty(-1), nullptr);
    EXPECT_EQ(spState->GetProperty(NiProperty::MAX_TYPES), nullptr);
    EXPECT_EQ(NiPropertyState::GetDefaultProperty(NiProperty::MAX_TYPES), nullptr);
}

TEST_F(NiPropertyStateTest, CopyTakesItsOwnReferencesAndStaysApart) {
    NiPropertyStatePtr spState = new NiPropertyState;
    NiPropertyPtr spFog = new NiFogProperty;
    spState->SetProperty(spFog);

    NiPropertyStatePtr spCopy = new NiPropertyState(*spState);
    // The copy's count comes from spCopy alone; the source's count is not carried over.
    EXPECT_EQ(spCopy->GetRefCount(), 1u);
    EXPECT_EQ(spCopy->GetFog(), spFog);
    // Held by spFog, spState and spCopy.
    EXPECT_EQ(spFog->GetRefCount(), 3u);

    NiPropertyPtr spAlpha = new NiAlphaProperty;
    spCopy->SetProperty(spAlpha);
    EXPECT_EQ(spState->GetAlpha(), NiAlphaProperty::GetDefault());
    EXPECT_EQ(spCopy->GetAlpha(), spAlpha);

    // Drops the only reference to the copy and so destroys it: fog goes from 3 to 2, alpha from 2
    // to 1.
    spCopy = nullptr;
    EXPECT_EQ(spFog->GetRefCount(), 2u);
    EXPECT_EQ(spAlpha->GetRefCount(), 1u);
}

TEST_F(NiPropertyStateTest, DestroyedStateReleasesEverySlot) {
    NiPropertyPtr aspProperties[] = {new NiAlphaProperty,    new NiZBufferProperty,
                                     new NiMaterialProperty, new NiVertexColorProperty,
                                     new NiStencilProperty,  new NiShadeProperty};
    // Read as a baseline because others may hold the default too; the checks below look only at
    // the change.
    const std::uint32_t uiDefaultRefs = NiAlphaProperty::GetDefault()->GetRefCount();
    {
        NiPropertyStatePtr spState = new NiPropertyState;
        EXPECT_EQ(NiAlphaProperty::GetDefault()->GetRefCount(), uiDefaultRefs + 1);
        for (NiProperty* pkProperty : aspProperties) {
            spState->SetProperty(pkProperty);
        }
        // Setting the new alpha property pushed the default out of its slot.
        EXPECT_EQ(NiAlphaProperty::GetDefault()->GetRefCount(), uiDefaultRefs);
    }
    // The state died with the block above, leaving just the array's references.
    for (NiProperty* pkProperty : aspProperties) {
        EXPECT_EQ(pkProperty->GetRefCount(), 1u) << NiGetClassName(pkProperty);
    }
}

TEST(NiPropertyStateWithoutCore, SlotsStayEmptyBeforeTheDefaultsExist) {
    // Declared before spState, so the pause is in force when the slots are filled and lasts until
    // the state is destroyed.
    const CoreLibraryPause kPause; // the defaults exist only while the core library runs
    NiPropertyStatePtr spState = new NiPropertyState;
    for (int iType = 0; iType < NiProperty::MAX_TYPES; iType++) {
        EXPECT_EQ(spState->GetProperty(iType), nullptr) << iType;
    }
}

} // namespace
