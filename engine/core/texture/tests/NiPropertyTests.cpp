/*
 * Checks twelve concrete property classes against one table, plus a few tests outside it. Each
 * table row carries a class's functions, a set of non-default values, the bytes those values must
 * stream to, and the changes that equality must notice or overlook. The parameterised suite runs
 * the same tests on each row: it builds fresh instances, changes them through the row's functions,
 * then saves, loads, clones or compares them. The suite shares the per-class default instances
 * with the core library, so a test that releases a default has to create it again before it ends.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/object/NiTimeController.h"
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
#include "engine/core/texture/tests/PropertyTestFiles.h"
#include "engine/startup/NiCoreLibrary.h"
#include "engine/startup/tests/CoreLibraryPause.h"
#include "testkit/ByteBuilder.h"

namespace {

using Mutation = std::function<void(NiProperty*)>;

// One named change to a property. The label goes into the failure trace, because the loops apply
// many changes inside a single test.
struct NamedMutation {
    const char* pcLabel;
    Mutation kApply;
};

// One concrete property class: how to make it, how to give every field a value other than
// its default, the bytes the writer must make of those values, and which changes the
// comparison must see or must ignore.
struct PropertyKind {
    // Serves as the class-record name, the loader key, the type name in the stream, the debug
    // heading and the test-name suffix. It has to match the class exactly and be unique among the
    // rows.
    const char* pcClass;
    // Also tells rows apart when a property is compared with the other classes, so two rows must
    // not share a number.
    int iType;
    NiLoaderRegistry::CreateFunction pfnCreate;
    // Points at a DefaultOf wrapper, so that each row has the same function type here.
    NiProperty* (*pfnGetDefault)();
    void (*pfnCreateDefault)();
    void (*pfnReleaseDefault)();
    // Must give the same values on each call. The comparison tests call it on two separate
    // instances and expect them to be equal before anything else happens.
    Mutation kModify;
    // Appends just the class's own fields, without the name, extra data and controller link that
    // come before them. Must agree with kModify: a value changed in one needs the same change in
    // the other.
    std::function<void(ByteBuilder&)> kFields;
    // Each change is applied to a modified instance, not a default one, so it has to move away
    // from the value kModify set. Setting a field to that same value would leave the pair equal
    // and fail the test.
    std::vector<NamedMutation> kCompared;
    // These changes also start from the modified state. Dithering is on there, so 0xFFFF keeps bit
    // 0 set. Smooth shading is off, so that row uses 0xFFFE to keep bit 0 clear. An empty list
    // makes the matching test pass without a comparison.
    std::vector<NamedMutation> kIgnored;
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it, the struct
// would show up as a dump of raw bytes.
void PrintTo(const PropertyKind& kKind, std::ostream* pkOut) {
    *pkOut << kKind.pcClass;
}

// An unchecked cast: the object must really be a T. This holds because a row's functions are given
// only objects that came from that row's own create function.
template <class T>
T* As(NiProperty* pkProperty) {
    return static_cast<T*>(pkProperty);
}

// A function returning a derived pointer does not convert to a function pointer returning
// NiProperty*. This wrapper converts the result instead, so all classes fit the one table column.
template <class T>
NiProperty* DefaultOf() {
    return T::GetDefault();
}

// A renderer-data address that is never followed.
int g_iFakeRendererData = 0;

// The table is a function-local static, built on the first call. It is therefore complete whenever
// it is asked for, including while GoogleTest is still registering the suite.
const std::vector<PropertyKind>& Kinds() {
    static const std::vector<PropertyKind> kKinds = {
        {"NiAlphaProperty",
         NiProperty::ALPHA,
         NiAlphaProperty::CreateObject,
         DefaultOf<NiAlphaProperty>,
         NiAlphaProperty::CreateDefault,
         NiAlphaProperty::ReleaseDefault,
         [](NiProperty* pk) {
             // Six of these settings share one 16-bit word and the test reference follows as a
             // byte. The word is 1 (blending) + 8<<1 (source) + 1<<5 (destination) + 1<<9
             // (testing) + 4<<10 (test mode) + 1<<13 (no sorter) = 0x3231.
             NiAlphaProperty* p = As<NiAlphaProperty>(pk);
             p->SetAlphaBlending(true);
             p->SetSrcBlendMode(NiAlphaProperty::ALPHA_DESTALPHA);
             p->SetDestBlendMode(NiAlphaProperty::ALPHA_ZERO);
             p->SetAlphaTesting(true);
             p->SetTestMode(NiAlphaProperty::TEST_GREATER);
             p->SetNoSorter(true);
             p->SetTestRef(128);
         },
         [](ByteBuilder& k) { k.U16(0x3231).U8(128); },
         {{"Blending", [](NiProperty* pk) { As<NiAlphaProperty>(pk)->SetAlphaBlending(false); }},
          {"Source",
           [](NiProperty* pk) {
               As<NiAlphaProperty>(pk)->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCCOLOR);
           }},
          {"Destination",
           [](NiProperty* pk) {
               As<NiAlphaProperty>(pk)->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
           }},
          {"Testing", [](NiProperty* pk) { As<NiAlphaProperty>(pk)->SetAlphaTesting(false); }},
          {"TestMode",
           [](NiProperty* pk) {
               As<NiAlphaProperty>(pk)->SetTestMode(NiAlphaProperty::TEST_LESS);
           }},
          {"TestRef", [](NiProperty* pk) { As<NiAlphaProperty>(pk)->SetTestRef(127); }},
          {"NoSorter", [](NiProperty* pk) { As<NiAlphaProperty>(pk)->SetNoSorter(false); }}},
         {{"Bits14And15",
           [](NiProperty* pk) {
               NiAlphaProperty* p = As<NiAlphaProperty>(pk);
               // Turns 0x3231 into 0xF231. Bits 0 to 13 stay as they were, so the difference lies
               // wholly in bits that carry no setting.
               p->SetFlags(static_cast<std::uint16_t>(p->GetFlags() | 0xC000));
           }}}},
        {"NiDitherProperty",
         NiProperty::DITHER,
         NiDitherProperty::CreateObject,
         DefaultOf<NiDitherProperty>,
         NiDitherProperty::CreateDefault,
         NiDitherProperty::ReleaseDefault,
         [](NiProperty* pk) { As<NiDitherProperty>(pk)->SetDithering(true); },
         [](ByteBuilder& k) { k.U16(1); },
         {{"Switch", [](NiProperty* pk) { As<NiDitherProperty>(pk)->SetDithering(false); }}},
         {{"OtherBits", [](NiProperty* pk) { As<NiDitherProperty>(pk)->SetFlags(0xFFFF); }}}},
        {"NiFogProperty",
         NiProperty::FOG,
         NiFogProperty::CreateObject,
         DefaultOf<NiFogProperty>,
         NiFogProperty::CreateDefault,
         NiFogProperty::ReleaseDefault,
         [](NiProperty* pk) {
             // The switch is bit 0 and the function sits just above it, so fog on with function 2
             // gives 1 + (2<<1) = 5 as the flag word. Depth and colour follow as floats.
             NiFogProperty* p = As<NiFogProperty>(pk);
             p->SetFog(true);
             p->SetFogFunction(NiFogProperty::FOG_VERTEX_ALPHA);
             p->SetDepth(0.25f);
             p->SetFogColor(NiColor(0.1f, 0.2f, 0.3f));
         },
         [](ByteBuilder& k) { k.U16(5).Float(0.25f).Float(0.1f).Float(0.2f).Float(0.3f); },
         {{"Enable", [](NiProperty* pk) { As<NiFogProperty>(pk)->SetFog(false); }},
          {"Function",
           [](NiProperty* pk) {
               As<NiFogProperty>(pk)->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
           }},
          {"Depth", [](NiProperty* pk) { As<NiFogProperty>(pk)->SetDepth(0.5f); }},
          {"Color",
           [](NiProperty* pk) { As<NiFogProperty>(pk)->SetFogColor(NiColor(0.1f, 0.2f, 0.4f)); }}},
         {{"HighBits",
           [](NiProperty* pk) {
               NiFogProperty* p = As<NiFogProperty>(pk);
               // Sets bits 3 to 15 and turns 5 into 0xFFFD. The low three bits, which hold the
               // switch and the function, are untouched.
               p->SetFlags(static_cast<std::uint16_t>(p->GetFlags() | 0xFFF8));
           }}}},
        {"NiMaterialProperty",
         NiProperty::MATERIAL,
         NiMaterialProperty::CreateObject,
         DefaultOf<NiMaterialProperty>,
         NiMaterialProperty::CreateDefault,
         NiMaterialProperty::ReleaseDefault,
         [](NiProperty* pk) {
             // The values are nearly all different, so a writer or loader that swapped two colours
             // or two channels would give different bytes.
             NiMaterialProperty* p = As<NiMaterialProperty>(pk);
             p->SetAmbientColor(NiColor(0.1f, 0.2f, 0.3f));
             p->SetDiffuseColor(NiColor(0.4f, 0.5f, 0.6f));
             p->SetSpecularColor(NiColor(0.7f, 0.8f, 0.9f));
             p->SetEmittance(NiColor(1.0f, 0.5f, 0.0f));
             p->SetShininess(12.5f);
             p->SetAlpha(0.75f);
         },
         [](ByteBuilder& k) {
             k.Float(0.1f).Float(0.2f).Float(0.3f);
             k.Float(0.4f).Float(0.5f).Float(0.6f);
             k.Float(0.7f).Float(0.8f).Float(0.9f);
             k.Float(1.0f).Float(0.5f).Float(0.0f);
             k.Float(12.5f).Float(0.75f);
         },
         {{"Ambient",
           [](NiProperty* pk) {
               // Each of the four colour changes alters a single channel: blue here, then red,
               // green and blue again. A comparison that looked at just one channel would miss
               // some of them.
               As<NiMaterialProperty>(pk)->SetAmbientColor(NiColor(0.1f, 0.2f, 0.0f));
           }},
          {"Diffuse",
           [](NiProperty* pk) {
               As<NiMaterialProperty>(pk)->SetDiffuseColor(NiColor(0.0f, 0.5f, 0.6f));
           }},
          {"Specular",
           [](NiProperty* pk) {
               As<NiMaterialProperty>(pk)->SetSpecularColor(NiColor(0.7f, 0.0f, 0.9f));
           }},
          {"Emissive",
           [](NiProperty* pk) {
               As<NiMaterialProperty>(pk)->SetEmittance(NiColor(1.0f, 0.5f, 0.25f));
           }},
          {"Shininess", [](NiProperty* pk) { As<NiMaterialProperty>(pk)->SetShininess(12.0f); }},
          {"Alpha", [](NiProperty* pk) { As<NiMaterialProperty>(pk)->SetAlpha(0.5f); }}},
         {{"Revision",
           [](NiProperty* pk) {
               NiMaterialProperty* p = As<NiMaterialProperty>(pk);
               // Stores the 0.75 that is already there. The material values do not change, so any
               // bookkeeping the setter does, such as the revision ID, must not affect equality.
               p->SetAlpha(p->GetAlpha());
           }},
          {"RendererData",
           [](NiProperty* pk) {
               // Just the address matters: one material has a non-null pointer and the other has
               // none, and they must still be equal. The pointed-to int is not a RendererData, so
               // it must never be read as one.
               As<NiMaterialProperty>(pk)->SetRendererData(
                   reinterpret_cast<NiMaterialProperty::RendererData*>(&g_iFakeRendererData));
           }}}},
        {"NiRendererSpecificProperty",
         NiProperty::REND_SPEC,
         NiRendererSpecificProperty::CreateObject,
         DefaultOf<NiRendererSpecificProperty>,
         NiRendererSpecificProperty::CreateDefault,
         NiRendererSpecificProperty::ReleaseDefault,
         [](NiProperty*) {},
         [](ByteBuilder&) {},
         {},
         {}},
        {"NiShadeProperty",
         NiProperty::SHADE,
         NiShadeProperty::CreateObject,
         DefaultOf<NiShadeProperty>,
         NiShadeProperty::CreateDefault,
         NiShadeProperty::ReleaseDefault,
         [](NiProperty* pk) { As<NiShadeProperty>(pk)->SetSmooth(false); },
         [](ByteBuilder& k) { k.U16(0); },
         {{"Switch", [](NiProperty* pk) { As<NiShadeProperty>(pk)->SetSmooth(true); }}},
         {{"OtherBits", [](NiProperty* pk) { As<NiShadeProperty>(pk)->SetFlags(0xFFFE); }}}},
        {"NiSpecularProperty",
         NiProperty::SPECULAR,
         NiSpecularProperty::CreateObject,
         DefaultOf<NiSpecularProperty>,
         NiSpecularProperty::CreateDefault,
         NiSpecularProperty::ReleaseDefault,
         [](NiProperty* pk) { As<NiSpecularProperty>(pk)->SetSpecular(true); },
         [](ByteBuilder& k) { k.U16(1); },
         {{"Switch", [](NiProperty* pk) { As<NiSpecularProperty>(pk)->SetSpecular(false); }}},
         {{"OtherBits", [](NiProperty* pk) { As<NiSpecularProperty>(pk)->SetFlags(0xFFFF); }}}},
        {"NiStencilProperty",
         NiProperty::STENCIL,
         NiStencilProperty::CreateObject,
         DefaultOf<NiStencilProperty>,
         NiStencilProperty::CreateDefault,
         NiStencilProperty::ReleaseDefault,
         [](NiProperty* pk) {
             // Each setting has its own place in the stream: the switch as a byte, then seven
             // 32-bit values in the order of these calls. They read 2 (equal), 7, 0xF0, 2
             // (replace), 5 (invert), 4 (decrement) and 2 (clockwise).
             NiStencilProperty* p = As<NiStencilProperty>(pk);
             p->SetStencilOn(true);
             p->SetStencilFunction(NiStencilProperty::TEST_EQUAL);
             p->SetStencilReference(7);
             p->SetStencilMask(0xF0);
             p->SetStencilFailAction(NiStencilProperty::ACTION_REPLACE);
             p->SetStencilPassZFailAction(NiStencilProperty::ACTION_INVERT);
             p->SetStencilPassAction(NiStencilProperty::ACTION_DECREMENT);
             p->SetDrawMode(NiStencilProperty::DRAW_CW);
         },
         [](ByteBuilder& k) { k.U8(1).U32(2).U32(7).U32(0xF0).U32(2).U32(5).U32(4).U32(2); },
         {{"Enable", [](NiProperty* pk) { As<NiStencilProperty>(pk)->SetStencilOn(false); }},
          {"Test",
           [](NiProperty* pk) {
               As<NiStencilProperty>(pk)->SetStencilFunction(NiStencilProperty::TEST_LESS);
           }},
          {"Reference", [](NiProperty* pk) { As<NiStencilProperty>(pk)->SetStencilReference(8); }},
          {"Mask", [](NiProperty* pk) { As<NiStencilProperty>(pk)->SetStencilMask(0xF1); }},
          {"FailAction",
           [](NiProperty* pk) {
               As<NiStencilProperty>(pk)->SetStencilFailAction(NiStencilProperty::ACTION_KEEP);
           }},
          {"ZFailAction",
           [](NiProperty* pk) {
               As<NiStencilProperty>(pk)->SetStencilPassZFailAction(NiStencilProperty::ACTION_KEEP);
           }},
          {"PassAction",
           [](NiProperty* pk) {
               As<NiStencilProperty>(pk)->SetStencilPassAction(NiStencilProperty::ACTION_KEEP);
           }},
          {"DrawMode",
           [](NiProperty* pk) {
               As<NiStencilProperty>(pk)->SetDrawMode(NiStencilProperty::DRAW_BOTH);
           }}},
         {}},
        {"NiTexturingProperty",
         NiProperty::TEXTURING,
         NiTexturingProperty::CreateObject,
         DefaultOf<NiTexturingProperty>,
         NiTexturingProperty::CreateDefault,
         NiTexturingProperty::ReleaseDefault,
         [](NiProperty* pk) {
             // The expected map count of 7 is the base map, five absent slots and one decal. An
             // absent slot takes one zero byte. A present one has a 1, the texture link, clamp,
             // filter and index, and a closing zero byte.
             NiTexturingProperty* p = As<NiTexturingProperty>(pk);
             p->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
             // No base map is passed in, yet the expected bytes show one as present with a null
             // texture link. Its clamp value 0 comes from this call.
             p->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
             // The index is the second argument but is streamed last of the three numbers: clamp
             // 3, filter 2, index 1. The test keeps no pointer to the new map, so the property has
             // to own it from here on.
             p->SetDecalMap(0, new NiTexturingProperty::Map(nullptr, 1,
                                                            NiTexturingProperty::WRAP_S_WRAP_T,
                                                            NiTexturingProperty::FILTER_TRILERP));
             // Shader maps have a list of their own after the ordinary maps, with its own count.
             // The last argument, 5, is the ID and is written at the very end of the entry.
             p->SetShaderMap(0, new NiTexturingProperty::ShaderMap(
                                    nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                    NiTexturingProperty::FILTER_BILERP, 5));
         },
         [](ByteBuilder& k) {
             k.U32(0).U32(7);
             k.U8(1).U32(NULL_LINK).U32(0).U32(1).U32(0).U8(0);
             k.U8(0).U8(0).U8(0).U8(0).U8(0);
             k.U8(1).U32(NULL_LINK).U32(3).U32(2).U32(1).U8(0);
             k.U32(1).U8(1).U32(NULL_LINK).U32(3).U32(1).U32(0).U8(0).U32(5);
         },
         {{"ApplyMode",
           [](NiProperty* pk) {
               As<NiTexturingProperty>(pk)->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
           }},
          {"BaseClamp",
           [](NiProperty* pk) {
               As<NiTexturingProperty>(pk)->SetBaseClampMode(NiTexturingProperty::WRAP_S_WRAP_T);
           }},
          {"DecalFilter",
           [](NiProperty* pk) {
               // Edits the map in place. The two instances in the test hold separate map objects
               // and still start out equal, so equality has to go by map contents, not by pointer.
               As<NiTexturingProperty>(pk)->GetDecalMap(0)->SetFilterMode(
                   NiTexturingProperty::FILTER_NEAREST);
           }},
          {"ShaderID",
           [](NiProperty* pk) { As<NiTexturingProperty>(pk)->GetShaderMapAt(0)->SetID(6); }}},
         {}},
        {"NiVertexColorProperty",
         NiProperty::VERTEX_COLOR,
         NiVertexColorProperty::CreateObject,
         DefaultOf<NiVertexColorProperty>,
         NiVertexColorProperty::CreateDefault,
         NiVertexColorProperty::ReleaseDefault,
         [](NiProperty* pk) {
             NiVertexColorProperty* p = As<NiVertexColorProperty>(pk);
             // The flag word is independent of the two modes: it must still be 0x0123 in the
             // stream after both mode setters have run. Equality overlooks it, but saving must
             // keep it.
             p->SetFlags(0x0123);
             p->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
             p->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
         },
         [](ByteBuilder& k) { k.U16(0x0123).U32(2).U32(0); },
         {{"Source",
           [](NiProperty* pk) {
               As<NiVertexColorProperty>(pk)->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
           }},
          {"Lighting",
           [](NiProperty* pk) {
               As<NiVertexColorProperty>(pk)->SetLightingMode(
                   NiVertexColorProperty::LIGHTING_E_A_D);
           }}},
         {{"Flags", [](NiProperty* pk) { As<NiVertexColorProperty>(pk)->SetFlags(0x0456); }}}},
        {"NiWireframeProperty",
         NiProperty::WIREFRAME,
         NiWireframeProperty::CreateObject,
         DefaultOf<NiWireframeProperty>,
         NiWireframeProperty::CreateDefault,
         NiWireframeProperty::ReleaseDefault,
         [](NiProperty* pk) { As<NiWireframeProperty>(pk)->SetWireframe(true); },
         [](ByteBuilder& k) { k.U16(1); },
         {{"Switch", [](NiProperty* pk) { As<NiWireframeProperty>(pk)->SetWireframe(false); }}},
         {{"OtherBits", [](NiProperty* pk) { As<NiWireframeProperty>(pk)->SetFlags(0xFFFF); }}}},
        {"NiZBufferProperty",
         NiProperty::ZBUFFER,
         NiZBufferProperty::CreateObject,
         DefaultOf<NiZBufferProperty>,
         NiZBufferProperty::CreateDefault,
         NiZBufferProperty::ReleaseDefault,
         [](NiProperty* pk) {
             // Depth writing stays on. Turning off the test alone takes the flags from the default
             // 3 to 2, and it leaves the Write change a set bit to clear. The test function is not
             // part of the flags and follows as its own 32-bit 6.
             NiZBufferProperty* p = As<NiZBufferProperty>(pk);
             p->SetZBufferTest(false);
             p->SetTestFunction(NiZBufferProperty::TEST_GREATEREQUAL);
         },
         [](ByteBuilder& k) { k.U16(2).U32(6); },
         {{"Test", [](NiProperty* pk) { As<NiZBufferProperty>(pk)->SetZBufferTest(true); }},
          {"Write", [](NiProperty* pk) { As<NiZBufferProperty>(pk)->SetZBufferWrite(false); }},
          {"Function",
           [](NiProperty* pk) {
               As<NiZBufferProperty>(pk)->SetTestFunction(NiZBufferProperty::TEST_ALWAYS);
           }}},
         {{"HighBits",
           [](NiProperty* pk) {
               NiZBufferProperty* p = As<NiZBufferProperty>(pk);
               // Turns 2 into 0xFFFE. Bit 0 (test) stays clear and bit 1 (write) stays set, so
               // neither switch changes.
               p->SetFlags(static_cast<std::uint16_t>(p->GetFlags() | 0xFFFC));
           }}}},
    };
    return kKinds;
}

// Runs each test below once per table row. The instances come from the create function that the
// row names, not from a constructor.
class NiPropertyKinds : public PropertyTest, public ::testing::WithParamInterface<PropertyKind> {
protected:
    // Make
    //   A new instance through the class's create function.
    NiPropertyPtr Make() const { return static_cast<NiProperty*>(GetParam().pfnCreate()); }

    // MakeModified
    //   A new instance with every field off its default.
    NiPropertyPtr MakeModified() const {
        NiPropertyPtr spProperty = Make();
        // Runs anew for each instance, so two modified objects share no maps and a change to one
        // cannot reach the other.
        GetParam().kModify(spProperty);
        return spProperty;
    }
};

TEST_P(NiPropertyKinds, HasItsTypeNumberAndClassRecord) {
    NiPropertyPtr spProperty = Make();
    ASSERT_NE(spProperty, nullptr);
    EXPECT_EQ(spProperty->GetType(), GetParam().iType);
    EXPECT_STREQ(NiGetClassName(static_cast<NiProperty*>(spProperty)), GetParam().pcClass);
    EXPECT_EQ(spProperty->GetTypeRecord()->GetParent(), NiProperty::GetStaticTypeRecord());
    // The one reference is spProperty itself. A higher count would mean that the create function
    // had left a reference behind, and the object would never be freed.
    EXPECT_EQ(spProperty->GetRefCount(), 1u);
}

TEST_P(NiPropertyKinds, LoaderRegistryMakesADefaultInstanceByClassName) {
    NiRefPtr<NiObject> spObject = NiLoaderRegistry::CreateObjectByName(GetParam().pcClass);
    ASSERT_NE(spObject, nullptr);
    EXPECT_STREQ(NiGetClassName(static_cast<NiObject*>(spObject)), GetParam().pcClass);
    // Comparing with the shared default shows that the loader sets no values of its own.
    EXPECT_TRUE(spObject->IsEqual(GetParam().pfnGetDefault()));
}

TEST_P(NiPropertyKinds, DefaultInstanceLivesWithTheCoreLibrary) {
    NiProperty* pkDefault = GetParam().pfnGetDefault();
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_EQ(pkDefault->GetType(), GetParam().iType);
    EXPECT_TRUE(pkDefault->IsEqual(Make()));

    // A second CreateDefault replaces the instance and releases the first.
    NiPropertyPtr spFirst = pkDefault;
    GetParam().pfnCreateDefault();
    EXPECT_NE(GetParam().pfnGetDefault(), static_cast<NiProperty*>(spFirst));
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
    spFirst = nullptr;

    GetParam().pfnReleaseDefault();
    EXPECT_EQ(GetParam().pfnGetDefault(), nullptr);
    // Puts a default back, because other tests of this suite compare against it and expect it not
    // to be null.
    GetParam().pfnCreateDefault();
    EXPECT_NE(GetParam().pfnGetDefault(), nullptr);
}

TEST_P(NiPropertyKinds, SaveAndLoadGiveAnEqualPropertyAndTheSameBytes) {
    NiPropertyPtr spSource = MakeModified();
    spSource->SetName("Lid");
    // Adds a second object to the file, so the round trip also covers a link from the property to
    // its extra data.
    spSource->AddExtraData("Note", new NiStringExtraData("wood"));
    const std::vector<std::uint8_t> kSaved = SaveToBytes(spSource);
    ASSERT_FALSE(kSaved.empty());

    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kSaved)) << kStream.GetErrorText();
    NiProperty* pkLoaded = NiDynamicCast<NiProperty>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_STREQ(NiGetClassName(pkLoaded), GetParam().pcClass);
    // Asks both ways round, since each object runs its own comparison and one side could overlook
    // what the other sees.
    EXPECT_TRUE(pkLoaded->IsEqual(spSource));
    EXPECT_TRUE(spSource->IsEqual(pkLoaded));
    // Fields that the comparison leaves out are streamed all the same.
    EXPECT_EQ(SaveToBytes(pkLoaded), kSaved);
}

// Compares whole files byte for byte, so that an error made alike by the writer and the loader
// cannot cancel out as it could in a round trip. No extra data is added here, which keeps the file
// to one object and one type.
TEST_P(NiPropertyKinds, WriterPutsTheFieldsRightAfterNiObjectNET) {
    NiPropertyPtr spSource = MakeModified();
    spSource->SetName("Lid");
    const std::vector<std::uint8_t> kSaved = SaveToBytes(spSource);

    // The file as the writer must make it: header, one type, no groups, the object, the
    // top-level list.
    ByteBuilder kExpected;
    kExpected.Text("Voduroru File Format, Version 20.0.0.4\n").U32(NiStreamVersion(20, 0, 0, 4));
    // One object and one type are counted ahead of the class name. After it, the object's type
    // index is 0 and a 32-bit zero stands for no groups.
    kExpected.U8(1).U32(0).U32(1).U16(1).SizedText(GetParam().pcClass).U16(0).U32(0);
    // The name, then no extra data and no controller. The class's own fields must start directly
    // after this link.
    kExpected.SizedText("Lid").U32(0).U32(NULL_LINK);
    GetParam().kFields(kExpected);
    // The top-level list has one entry, object 0.
    kExpected.U32(1).U32(0);
    EXPECT_EQ(kSaved,
              std::vector<std::uint8_t>(kExpected.Data(), kExpected.Data() + kExpected.Size()));
}

TEST_P(NiPropertyKinds, NewestFormFromBytesLoadsTheGivenValues) {
    PropertyFile kFile(NiStreamVersion(20, 0, 0, 4), {GetParam().pcClass});
    // BeginProperty hands back the builder for the object's body, and the row's fields are
    // appended to it. The input is therefore made without the writer under test.
    GetParam().kFields(kFile.BeginProperty(0, "Lid", 0));
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiProperty* pkLoaded = NiDynamicCast<NiProperty>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    NiPropertyPtr spExpected = MakeModified();
    spExpected->SetName("Lid");
    // Equality skips the fields listed as ignored, so a wrong value in one of those would not show
    // here. The byte comparison after the round trip covers them.
    EXPECT_TRUE(pkLoaded->IsEqual(spExpected));
}

TEST_P(NiPropertyKinds, EveryShortenedFileFailsToLoad) {
    const std::vector<std::uint8_t> kSaved = SaveToBytes(MakeModified());
    // Tries each proper prefix, from the empty file to one byte short. The full length is left out
    // because it must load. Each size gets a new stream, so nothing carries over from the previous
    // attempt.
    for (std::size_t uiSize = 0; uiSize < kSaved.size(); uiSize++) {
        SCOPED_TRACE(uiSize);
        NiObjectStream kStream;
        EXPECT_FALSE(LoadFromBytes(
            kStream, std::vector<std::uint8_t>(
                         kSaved.begin(), kSaved.begin() + static_cast<std::ptrdiff_t>(uiSize))));
        // A failed load must not leave behind the objects it had already read.
        EXPECT_EQ(kStream.GetObjectCount(), 0u);
    }
}

TEST_P(NiPropertyKinds, CloneIsAnEqualNewObject) {
    NiPropertyPtr spSource = MakeModified();
    NiPropertyPtr spClone = NiDynamicCast<NiProperty>(spSource->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_NE(spClone, spSource);
    EXPECT_STREQ(NiGetClassName(static_cast<NiProperty*>(spClone)), GetParam().pcClass);
    EXPECT_TRUE(spClone->IsEqual(spSource));
    // Byte equality also covers what IsEqual leaves out, such as the vertex colour flags.
    EXPECT_EQ(SaveToBytes(spClone), SaveToBytes(spSource));
}

TEST_P(NiPropertyKinds, EveryComparedFieldMakesADifference) {
    for (const NamedMutation& kMutation : GetParam().kCompared) {
        SCOPED_TRACE(kMutation.pcLabel);
        NiPropertyPtr spA = MakeModified();
        NiPropertyPtr spB = MakeModified();
        // Without this check, a pair that already differed would make the two negative checks
        // below pass for the wrong reason.
        ASSERT_TRUE(spA->IsEqual(spB));
        kMutation.kApply(spB);
        EXPECT_FALSE(spA->IsEqual(spB));
        EXPECT_FALSE(spB->IsEqual(spA));
    }
}

TEST_P(NiPropertyKinds, FieldsOutsideTheComparisonAreIgnored) {
    for (const NamedMutation& kMutation : GetParam().kIgnored) {
        SCOPED_TRACE(kMutation.pcLabel);
        NiPropertyPtr spA = MakeModified();
        NiPropertyPtr spB = MakeModified();
        kMutation.kApply(spB);
        EXPECT_TRUE(spA->IsEqual(spB));
        EXPECT_TRUE(spB->IsEqual(spA));
    }
}

TEST_P(NiPropertyKinds, NamesAndOtherClassesAreNeverEqual) {
    NiPropertyPtr spA = MakeModified();
    NiPropertyPtr spB = MakeModified();
    // The other instance was never named, so the name is the sole difference between them.
    spB->SetName("Other");
    EXPECT_FALSE(spA->IsEqual(spB));
    EXPECT_FALSE(spA->IsEqual(nullptr));
    for (const PropertyKind& kOther : Kinds()) {
        // The row's own class is skipped, which leaves eleven comparisons. They use the shared
        // defaults, so those must exist at this point.
        if (kOther.iType != GetParam().iType) {
            EXPECT_FALSE(spA->IsEqual(kOther.pfnGetDefault())) << kOther.pcClass;
        }
    }
}

TEST_P(NiPropertyKinds, DebugStringsRunFromNiObjectNETThroughNiPropertyToTheClass) {
    const std::vector<std::string> kLines = DebugLines(MakeModified());
    const auto itNET = std::find(kLines.begin(), kLines.end(), "--- NiObjectNET ---");
    const auto itProperty = std::find(kLines.begin(), kLines.end(), "--- NiProperty ---");
    ASSERT_NE(itNET, kLines.end());
    ASSERT_NE(itProperty, kLines.end());
    EXPECT_LT(itNET, itProperty);
    // Guards the dereference below in case the NiProperty heading is the last line. The class
    // heading must come straight after it, so NiProperty itself adds no lines between the two.
    ASSERT_NE(itProperty + 1, kLines.end());
    EXPECT_EQ(*(itProperty + 1), std::string("--- ") + GetParam().pcClass + " ---");
}

INSTANTIATE_TEST_SUITE_P(Classes, NiPropertyKinds, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<PropertyKind>& kInfo) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once. The class names meet both conditions.
                             return std::string(kInfo.param.pcClass);
                         });

TEST_F(PropertyTest, NewPropertiesHoldTheirDefaults) {
    NiAlphaProperty kAlpha;
    // Just the two blend modes are non-zero: source 6<<1 = 0x0C and destination 7<<5 = 0xE0 add up
    // to 0xEC.
    EXPECT_EQ(kAlpha.GetFlags(), 0x00EC);
    EXPECT_FALSE(kAlpha.GetAlphaBlending());
    EXPECT_EQ(kAlpha.GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(kAlpha.GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(kAlpha.GetAlphaTesting());
    EXPECT_EQ(kAlpha.GetTestMode(), NiAlphaProperty::TEST_ALWAYS);
    EXPECT_FALSE(kAlpha.GetNoSorter());
    EXPECT_EQ(kAlpha.GetTestRef(), 0);

    NiZBufferProperty kZBuffer;
    // Bit 0 is the depth test and bit 1 is depth writing, so 3 means that both are on.
    EXPECT_EQ(kZBuffer.GetFlags(), 3);
    EXPECT_TRUE(kZBuffer.GetZBufferTest());
    EXPECT_TRUE(kZBuffer.GetZBufferWrite());
    EXPECT_EQ(kZBuffer.GetTestFunction(), NiZBufferProperty::TEST_LESSEQUAL);

    NiStencilProperty kStencil;
    EXPECT_FALSE(kStencil.GetStencilOn());
    EXPECT_EQ(kStencil.GetStencilFunction(), NiStencilProperty::TEST_GREATER);
    EXPECT_EQ(kStencil.GetStencilReference(), 0u);
    EXPECT_EQ(kStencil.GetStencilMask(), 0xFFFFFFFFu);
    EXPECT_EQ(kStencil.GetStencilFailAction(), NiStencilProperty::ACTION_KEEP);
    EXPECT_EQ(kStencil.GetStencilPassZFailAction(), NiStencilProperty::ACTION_KEEP);
    EXPECT_EQ(kStencil.GetStencilPassAction(), NiStencilProperty::ACTION_INCREMENT);
    EXPECT_EQ(kStencil.GetDrawMode(), NiStencilProperty::DRAW_CCW_OR_BOTH);

    NiFogProperty kFog;
    EXPECT_EQ(kFog.GetFlags(), 0);
    EXPECT_FALSE(kFog.GetFog());
    EXPECT_EQ(kFog.GetFogFunction(), NiFogProperty::FOG_Z_LINEAR);
    EXPECT_EQ(kFog.GetDepth(), 1.0f);
    EXPECT_EQ(kFog.GetFogColor(), NiColor(0.0f, 0.0f, 0.0f));

    NiMaterialProperty kMaterial;
    EXPECT_EQ(kMaterial.GetAmbientColor(), NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(kMaterial.GetDiffuseColor(), NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(kMaterial.GetSpecularColor(), NiColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(kMaterial.GetEmittance(), NiColor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(kMaterial.GetShininess(), 4.0f);
    EXPECT_EQ(kMaterial.GetAlpha(), 1.0f);
    EXPECT_EQ(kMaterial.GetRevisionID(), 1u);
    EXPECT_EQ(kMaterial.GetRendererData(), nullptr);

    NiVertexColorProperty kVertexColor;
    EXPECT_EQ(kVertexColor.GetFlags(), 0);
    EXPECT_EQ(kVertexColor.GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
    EXPECT_EQ(kVertexColor.GetLightingMode(), NiVertexColorProperty::LIGHTING_E_A_D);

    EXPECT_EQ(NiDitherProperty().GetFlags(), 0);
    EXPECT_EQ(NiShadeProperty().GetFlags(), 1);
    EXPECT_TRUE(NiShadeProperty().GetSmooth());
    EXPECT_EQ(NiSpecularProperty().GetFlags(), 0);
    EXPECT_EQ(NiWireframeProperty().GetFlags(), 0);
}

TEST(NiPropertyCoreLibrary, StartUpMakesEveryDefaultAndShutdownReleasesThem) {
    const CoreLibraryPause kPause; // the test starts and stops the core library itself
    // Taken while the library is down, so the count at the end can show whether a full start and
    // stop leaves any object behind.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    for (const PropertyKind& kKind : Kinds()) {
        EXPECT_EQ(kKind.pfnGetDefault(), nullptr) << kKind.pcClass;
    }
    NiCoreLibraryStartup();
    for (const PropertyKind& kKind : Kinds()) {
        ASSERT_NE(kKind.pfnGetDefault(), nullptr) << kKind.pcClass;
        // The class's own holder must be the sole owner, or releasing the default would not free
        // it.
        EXPECT_EQ(kKind.pfnGetDefault()->GetRefCount(), 1u) << kKind.pcClass;
    }
    // Each default is one object of its own; the start-up makes other objects besides them.
    const std::uint32_t uiStarted = NiRefObject::GetLiveObjectCount();
    for (const PropertyKind& kKind : Kinds()) {
        kKind.pfnReleaseDefault();
    }
    // With twelve rows, the count must fall by exactly twelve. A smaller drop would mean that
    // something else still holds a default; a larger one, that a default brought further counted
    // objects with it.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiStarted - Kinds().size());
    // Restores the state that start-up left, so the shutdown below has real defaults to release.
    for (const PropertyKind& kKind : Kinds()) {
        kKind.pfnCreateDefault();
    }
    NiCoreLibraryShutdown();
    for (const PropertyKind& kKind : Kinds()) {
        EXPECT_EQ(kKind.pfnGetDefault(), nullptr) << kKind.pcClass;
        // Shutdown must also take the class names out of the loader registry, not just free the
        // defaults.
        EXPECT_EQ(NiLoaderRegistry::GetLoader(kKind.pcClass), nullptr) << kKind.pcClass;
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

// A controller that notes its name in a shared log on every update.
class LoggingController : public NiTimeController {
    NiDeclareTypeRecord(LoggingController, NiTimeController);

public:
    // Keeps a reference to the log and the bare name pointer, without copying either. Both must
    // outlive the controller; the tests pass string literals and a log declared earlier.
    LoggingController(std::vector<std::string>& kLog, const char* pcName)
        : m_kLog(kLog), m_pcName(pcName) {}

    void Update(float fTime) override {
        // The time is cut to a whole number to keep the text short and exact: "head" at 2.0f gives
        // "head@2".
        m_kLog.push_back(std::string(m_pcName) + "@" + std::to_string(static_cast<int>(fTime)));
    }
    bool TargetIsRequiredType(NiObjectNET*) const override { return true; }

private:
    std::vector<std::string>& m_kLog;
    const char* m_pcName;
};

TEST_F(PropertyTest, UpdateControllersRunsTheChainFromHeadToTail) {
    // Declared before the controllers, so it is destroyed after them and their reference to it
    // stays valid.
    std::vector<std::string> kLog;
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    // With no controller attached, the update must simply do nothing.
    spMaterial->UpdateControllers(1.0f);
    EXPECT_TRUE(kLog.empty());

    // SetTarget puts each controller at the front: the last one set is the head.
    NiRefPtr<LoggingController> spTail = new LoggingController(kLog, "tail");
    spTail->SetTarget(spMaterial);
    NiRefPtr<LoggingController> spHead = new LoggingController(kLog, "head");
    spHead->SetTarget(spMaterial);
    spMaterial->UpdateControllers(2.0f);
    // The extra parentheses keep the commas in the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(kLog, (std::vector<std::string>{"head@2", "tail@2"}));
    // Detaches both controllers while they and the material are still alive, so no links between
    // them are left when the smart pointers go out of scope.
    spMaterial->RemoveAllControllers();
}

} // namespace
