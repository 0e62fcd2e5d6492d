/*
 * Checks a transform of a translation, a quaternion in w, x, y, z order and a scale, where
 * -FLT_MAX in one particular float marks a component as invalid. The table-driven tests build
 * inputs with Make, run one operation and compare through ExpectNearTransform, which looks at
 * values only where a component is expected to be valid. The stream tests wrap a transform in
 * QuatTransformHolder, whose loader the fixture registers for the length of a test. They build
 * older files by hand with OldFile, or save a holder and load it again, and use the marker word
 * behind the transform to show that exactly the right number of bytes was consumed.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/NiQuatTransform.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

// Tests compare against this value exactly: it is a sentinel, not a tolerance or a lower limit.
constexpr float INVALID = -FLT_MAX;
// About 0.7071, both the cosine and the sine of 45 degrees. A quaternion holds half the angle, so
// this gives the 90 degree turn below.
const float HALF_SQRT2 = std::sqrt(0.5f);
const NiQuaternion ROT_Z90(HALF_SQRT2, 0.0f, 0.0f, HALF_SQRT2);
const NiQuaternion ROT_Z180(0.0f, 0.0f, 0.0f, 1.0f);
const NiQuaternion ID = NiQuaternion::IDENTITY;
// Every float is at the sentinel, as in a newly constructed transform. Validity depends on x
// alone, so a result with just x at the sentinel also counts as having no rotation.
const NiQuaternion NO_ROTATION(INVALID, INVALID, INVALID, INVALID);
const NiPoint3 NO_TRANSLATION(INVALID, INVALID, INVALID);

NiQuatTransform Make(const NiPoint3& kT, const NiQuaternion& kQ, float fS) {
    return NiQuatTransform(kT, kQ, fS);
}

// ExpectNearTransform
//   Equal validity and, for each valid component, components within 1e-6.
void ExpectNearTransform(const NiQuatTransform& kActual, const NiQuatTransform& kExpected) {
    // Validity is settled first, because near comparisons against -FLT_MAX would say nothing
    // useful. A failed ASSERT returns from this helper only, so the calling loop still goes on to
    // its next case.
    ASSERT_EQ(kActual.IsTranslateValid(), kExpected.IsTranslateValid());
    ASSERT_EQ(kActual.IsRotateValid(), kExpected.IsRotateValid());
    ASSERT_EQ(kActual.IsScaleValid(), kExpected.IsScaleValid());
    // The floats of a component expected to be invalid are not compared. An expected
    // NO_TRANSLATION therefore matches a result whose y and z hold ordinary numbers, as long as x
    // is the sentinel.
    if (kExpected.IsTranslateValid()) {
        EXPECT_NEAR(kActual.GetTranslate().x, kExpected.GetTranslate().x, 1e-6f);
        EXPECT_NEAR(kActual.GetTranslate().y, kExpected.GetTranslate().y, 1e-6f);
        EXPECT_NEAR(kActual.GetTranslate().z, kExpected.GetTranslate().z, 1e-6f);
    }
    if (kExpected.IsRotateValid()) {
        EXPECT_NEAR(kActual.GetRotate().w, kExpected.GetRotate().w, 1e-6f);
        EXPECT_NEAR(kActual.GetRotate().x, kExpected.GetRotate().x, 1e-6f);
        EXPECT_NEAR(kActual.GetRotate().y, kExpected.GetRotate().y, 1e-6f);
        EXPECT_NEAR(kActual.GetRotate().z, kExpected.GetRotate().z, 1e-6f);
    }
    if (kExpected.IsScaleValid()) {
        EXPECT_NEAR(kActual.GetScale(), kExpected.GetScale(), 1e-6f);
    }
}

// One row for an operation on two transforms. m_kFirst is the left operand, which is the outer
// transform in a composition, and m_kSecond the right or inner one. The order matters, since the
// outer rotation turns the inner translation. The label goes into the failure trace.
struct BinaryCase {
    const char* m_pcLabel;
    NiQuatTransform m_kFirst;
    NiQuatTransform m_kSecond;
    NiQuatTransform m_kExpected;
};

struct UnaryCase {
    const char* m_pcLabel;
    NiQuatTransform m_kInput;
    NiQuatTransform m_kExpected;
};

// ---- validity -------------------------------------------------------------------------------

TEST(QuatTransformTest, ANewTransformIsFullyInvalidInEveryFloat) {
    const NiQuatTransform kNew;
    EXPECT_TRUE(kNew.IsFullyInvalid());
    EXPECT_FALSE(kNew.IsTranslateValid());
    EXPECT_FALSE(kNew.IsRotateValid());
    EXPECT_FALSE(kNew.IsScaleValid());
    // Exact equality on whole values covers the floats that the validity queries never look at,
    // such as translation y and z.
    EXPECT_EQ(kNew.GetTranslate(), NO_TRANSLATION);
    EXPECT_EQ(kNew.GetRotate(), NO_ROTATION);
    EXPECT_EQ(kNew.GetScale(), INVALID);
}

TEST(QuatTransformTest, AnyOneValidComponentEndsFullInvalidity) {
    NiQuatTransform kScale;
    kScale.SetScale(1.0f);
    EXPECT_FALSE(kScale.IsFullyInvalid());
    EXPECT_TRUE(kScale.IsScaleValid());
    EXPECT_FALSE(kScale.IsTranslateValid());

    NiQuatTransform kRotate;
    // The identity has x = 0, and zero is an ordinary valid value. The same holds for the zero
    // translation below.
    kRotate.SetRotate(ID);
    EXPECT_FALSE(kRotate.IsFullyInvalid());
    NiQuatTransform kTranslate;
    kTranslate.SetTranslate(NiPoint3::ZERO);
    EXPECT_FALSE(kTranslate.IsFullyInvalid());
}

TEST(QuatTransformTest, InvalidatingWritesOnlyTheTestedFloat) {
    NiQuatTransform kTransform = Make(NiPoint3(1, 2, 3), NiQuaternion(0.5f, 0.5f, 0.5f, 0.5f), 4);
    // Passing true to a component that is already valid must leave all its floats alone, so the
    // transform still equals its starting value.
    kTransform.SetTranslateValid(true);
    kTransform.SetRotateValid(true);
    kTransform.SetScaleValid(true);
    EXPECT_EQ(kTransform, Make(NiPoint3(1, 2, 3), NiQuaternion(0.5f, 0.5f, 0.5f, 0.5f), 4));

    kTransform.SetTranslateValid(false);
    kTransform.SetRotateValid(false);
    // Translation is tested at x, and rotation also at x, which is the second float of the
    // quaternion because w comes first. The other floats keep their old values.
    EXPECT_EQ(kTransform.GetTranslate(), NiPoint3(INVALID, 2, 3));
    EXPECT_EQ(kTransform.GetRotate(), NiQuaternion(0.5f, INVALID, 0.5f, 0.5f));
    // The scale is still 4 here, and one valid component is enough. Only once the scale is
    // invalidated too does the transform count as fully invalid.
    EXPECT_FALSE(kTransform.IsFullyInvalid());
    kTransform.SetScaleValid(false);
    EXPECT_EQ(kTransform.GetScale(), INVALID);
    EXPECT_TRUE(kTransform.IsFullyInvalid());
    // Only the tested float decides: a value set with another float at -FLT_MAX is valid.
    kTransform.SetTranslate(NiPoint3(0, INVALID, INVALID));
    kTransform.SetRotate(NiQuaternion(INVALID, 0, INVALID, INVALID));
    EXPECT_TRUE(kTransform.IsTranslateValid());
    EXPECT_TRUE(kTransform.IsRotateValid());
}

TEST(QuatTransformTest, EqualityComparesEveryOneOfTheEightFloats) {
    const NiQuatTransform kBase = Make(NiPoint3(1, 2, 3), NiQuaternion(4, 5, 6, 7), 8);
    EXPECT_EQ(kBase, Make(NiPoint3(1, 2, 3), NiQuaternion(4, 5, 6, 7), 8));
    // Entry i differs from the base in float i alone, so the traced index tells which float a
    // failing comparison missed. The base contains no 0, which makes every 0 here a real change.
    const NiQuatTransform akChanged[] = {
        Make(NiPoint3(0, 2, 3), NiQuaternion(4, 5, 6, 7), 8),
        Make(NiPoint3(1, 0, 3), NiQuaternion(4, 5, 6, 7), 8),
        Make(NiPoint3(1, 2, 0), NiQuaternion(4, 5, 6, 7), 8),
        Make(NiPoint3(1, 2, 3), NiQuaternion(0, 5, 6, 7), 8),
        Make(NiPoint3(1, 2, 3), NiQuaternion(4, 0, 6, 7), 8),
        Make(NiPoint3(1, 2, 3), NiQuaternion(4, 5, 0, 7), 8),
        Make(NiPoint3(1, 2, 3), NiQuaternion(4, 5, 6, 0), 8),
        Make(NiPoint3(1, 2, 3), NiQuaternion(4, 5, 6, 7), 0),
    };
    int iFloat = 0;
    for (const NiQuatTransform& kChanged : akChanged) {
        SCOPED_TRACE(iFloat++);
        EXPECT_NE(kBase, kChanged);
        // EXPECT_NE goes through operator!=, so operator== is checked on its own.
        EXPECT_FALSE(kBase == kChanged);
    }
    // Floats an invalid component does not test still take part.
    NiQuatTransform kA = kBase;
    // After both are invalidated, each has x at the sentinel, and they differ only in y, 2 against
    // 9. Two transforms with the same invalid component can thus still be unequal.
    NiQuatTransform kB = Make(NiPoint3(1, 9, 3), NiQuaternion(4, 5, 6, 7), 8);
    kA.SetTranslateValid(false);
    kB.SetTranslateValid(false);
    EXPECT_NE(kA, kB);
}

// ---- composition and inverses ---------------------------------------------------------------

TEST(QuatTransformTest, CompositionScalesTheInnerTranslationByBothScales) {
    // The result's translation is T1 + s1 * s2 * R1 * T2. In the first row x is 1 + 2 * 3 * 1 = 7.
    // A component of the result is valid only if it is valid on both sides. When either scale is
    // invalid the whole factor becomes 1, so the row with scales 2 and INVALID gives (0,1,0) and
    // not (0,2,0). When either rotation is invalid, R1 is replaced by the identity even if the
    // outer rotation is itself valid, so in the third row (1,0,0) is not turned.
    const BinaryCase akCases[] = {
        {"scales 2 and 3 with identity rotations", Make(NiPoint3(1, 2, 3), ID, 2),
         Make(NiPoint3(1, 0, 0), ID, 3), Make(NiPoint3(7, 2, 3), ID, 6)},
        {"an invalid outer rotation uses the identity matrix",
         Make(NiPoint3(1, 0, 0), NO_ROTATION, 2), Make(NiPoint3(0, 1, 0), ROT_Z90, 3),
         Make(NiPoint3(1, 6, 0), NO_ROTATION, 6)},
        {"an invalid inner rotation uses the identity matrix", Make(NiPoint3(0, 0, 1), ROT_Z90, 1),
         Make(NiPoint3(1, 0, 0), NO_ROTATION, 1), Make(NiPoint3(1, 0, 1), NO_ROTATION, 1)},
        {"the outer rotation turns the inner translation", Make(NiPoint3::ZERO, ROT_Z90, 1),
         Make(NiPoint3(1, 0, 0), ROT_Z90, 1), Make(NiPoint3(0, 1, 0), ROT_Z180, 1)},
        {"an invalid scale gives factor 1", Make(NiPoint3::ZERO, ROT_Z90, 2),
         Make(NiPoint3(1, 0, 0), ID, INVALID), Make(NiPoint3(0, 1, 0), ROT_Z90, INVALID)},
        {"an invalid translation on either side", Make(NO_TRANSLATION, ROT_Z90, 2),
         Make(NiPoint3(1, 0, 0), ROT_Z90, 0.5f), Make(NO_TRANSLATION, ROT_Z180, 1)},
        {"an unnormalised product is normalised", Make(NiPoint3::ZERO, NiQuaternion(2, 0, 0, 0), 1),
         Make(NiPoint3::ZERO, NiQuaternion(0, 0, 0, 3), 1),
         Make(NiPoint3::ZERO, NiQuaternion(0, 0, 0, 1), 1)},
        {"fully invalid with anything", NiQuatTransform(), Make(NiPoint3(1, 2, 3), ID, 2),
         NiQuatTransform()},
    };
    for (const BinaryCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        ExpectNearTransform(kCase.m_kFirst * kCase.m_kSecond, kCase.m_kExpected);
    }
}

TEST(QuatTransformTest, InvertMakesTheTrueInverse) {
    // The translation becomes (1/s) * R(q^-1) * (-T), with an invalid rotation or scale left out.
    // In the second row -(2,-4,6) / 4 gives (-0.5,1,-1.5). In the third, -(0,1,0) turned by -90
    // degrees about z gives (-1,0,0).
    const UnaryCase akCases[] = {
        // 0.5 R(q^-1) (-1, 0, 0): R(q^-1) turns -x into +y.
        {"90 degrees about z with scale 2", Make(NiPoint3(1, 0, 0), ROT_Z90, 2),
         Make(NiPoint3(0, 0.5f, 0), NiQuaternion(HALF_SQRT2, 0, 0, -HALF_SQRT2), 0.5f)},
        {"an invalid rotation only negates and scales", Make(NiPoint3(2, -4, 6), NO_ROTATION, 4),
         Make(NiPoint3(-0.5f, 1, -1.5f), NO_ROTATION, 0.25f)},
        {"an invalid scale uses factor 1", Make(NiPoint3(0, 1, 0), ROT_Z90, INVALID),
         Make(NiPoint3(-1, 0, 0), NiQuaternion(HALF_SQRT2, 0, 0, -HALF_SQRT2), INVALID)},
        {"an invalid translation stays invalid", Make(NO_TRANSLATION, ID, 2),
         Make(NO_TRANSLATION, ID, 0.5f)},
        {"fully invalid stays fully invalid", NiQuatTransform(), NiQuatTransform()},
    };
    for (const UnaryCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        ExpectNearTransform(kCase.m_kInput.Invert(), kCase.m_kExpected);
    }
}

TEST(QuatTransformTest, AUnitScaleTransformTimesItsInverseIsTheIdentity) {
    // The squared length of these four numbers is 0.95, so the quaternion has to be normalised
    // before it stands for a pure rotation.
    NiQuaternion kRotate(0.9f, 0.1f, -0.3f, 0.2f);
    kRotate.Normalize();
    // The scale has to be 1 for the product to be the identity, because composition multiplies the
    // inner translation by both scales. With translation (1,0,0), ROT_Z90 and scale 2, the inverse
    // has translation (0,0.5,0) and scale 0.5, and the product's translation is (1,0,0) + 1 *
    // (-0.5,0,0) = (0.5,0,0).
    const NiQuatTransform kTransform = Make(NiPoint3(1.5f, -2.0f, 0.25f), kRotate, 1.0f);
    const NiQuatTransform kIdentity = Make(NiPoint3::ZERO, ID, 1.0f);
    ExpectNearTransform(kTransform * kTransform.Invert(), kIdentity);
    ExpectNearTransform(kTransform.Invert() * kTransform, kIdentity);
}

TEST(QuatTransformTest, InvertComponentsInvertsEachComponentAlone) {
    // Unlike Invert, the translation is just negated: (1,0,0) gives (-1,0,0) despite the 90 degree
    // turn and the scale of 2. The rotation is inverted by negating x, y and z with no division by
    // the length, so (1,2,3,4) gives (1,-2,-3,-4).
    const UnaryCase akCases[] = {
        {"no rotation or scale reaches the translation", Make(NiPoint3(1, 0, 0), ROT_Z90, 2),
         Make(NiPoint3(-1, 0, 0), NiQuaternion(HALF_SQRT2, 0, 0, -HALF_SQRT2), 0.5f)},
        {"each invalid component stays invalid", Make(NO_TRANSLATION, NiQuaternion(1, 2, 3, 4), 5),
         Make(NO_TRANSLATION, NiQuaternion(1, -2, -3, -4), 0.2f)},
        {"invalid rotation and scale", Make(NiPoint3(1, -2, 3), NO_ROTATION, INVALID),
         Make(NiPoint3(-1, 2, -3), NO_ROTATION, INVALID)},
    };
    for (const UnaryCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        ExpectNearTransform(kCase.m_kInput.InvertComponents(), kCase.m_kExpected);
    }
}

TEST(QuatTransformTest, CombineComponentsAddsMultipliesAndNormalisesComponentwise) {
    // Translations add, rotations multiply and scales multiply, each without regard to the others:
    // (1,2,3) + (1,0,0) = (2,2,3) although the first rotation is 90 degrees. Normalising keeps the
    // sign, so (2,0,0,0) times (0,0,0,-4) is (0,0,0,-8) and ends as (0,0,0,-1). In the third row
    // each component is invalid on one side or the other, which leaves nothing valid.
    const BinaryCase akCases[] = {
        {"no rotation or scale reaches the translation", Make(NiPoint3(1, 2, 3), ROT_Z90, 2),
         Make(NiPoint3(1, 0, 0), ROT_Z90, 3), Make(NiPoint3(2, 2, 3), ROT_Z180, 6)},
        {"the rotation product is normalised", Make(NiPoint3::ZERO, NiQuaternion(2, 0, 0, 0), 1),
         Make(NiPoint3::ZERO, NiQuaternion(0, 0, 0, -4), 1),
         Make(NiPoint3::ZERO, NiQuaternion(0, 0, 0, -1), 1)},
        {"invalid on either side", Make(NO_TRANSLATION, ID, 2),
         Make(NiPoint3(1, 0, 0), NO_ROTATION, INVALID), NiQuatTransform()},
        {"valid on both sides only", Make(NiPoint3(1, 1, 1), NO_ROTATION, 2),
         Make(NiPoint3(1, 2, 3), ID, 0.5f), Make(NiPoint3(2, 3, 4), NO_ROTATION, 1)},
    };
    for (const BinaryCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        ExpectNearTransform(kCase.m_kFirst.CombineComponents(kCase.m_kSecond), kCase.m_kExpected);
    }
}

// ---- debug strings --------------------------------------------------------------------------

TEST(QuatTransformTest, DebugStringsNameEachComponent) {
    const NiQuatTransform kTransform = Make(NiPoint3(1, 2.5f, -3), NiQuaternion(1, 0, 0, 0), 2);
    NiDebugStringArray kStrings;
    kTransform.GetDebugStrings(kStrings);
    // The lines are copied into std::string so that the final comparison is by text and also
    // covers their number and order.
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    const std::vector<std::string> kExpected = {
        "--- NiQuatTransform ---",
        "m_kTranslate = (1,2.5,-3)",
        "m_kRotate: (w=1,x=0,y=0,z=0)",
        "m_fScale = 2",
    };
    EXPECT_EQ(kLines, kExpected);
}

// ---- the stream form ------------------------------------------------------------------------

// An object that streams one transform after NiObject's part and then a marker word, so that
// the bytes the transform takes are checked exactly.
class QuatTransformHolder : public NiObject {
    NiDeclareTypeRecord(QuatTransformHolder, NiObject);

public:
    static NiObject* CreateObject() { return new QuatTransformHolder; }

    // The reading order must mirror SaveBinary. The marker comes last, so a transform that took
    // too few or too many bytes would shift the marker and give a wrong value.
    void LoadBinary(NiObjectStream& kStream) override {
        NiObject::LoadBinary(kStream);
        m_kTransform.LoadBinary(kStream);
        kStream.LoadBinary(m_uiMarker);
    }
    void SaveBinary(NiObjectStream& kStream) override {
        NiObject::SaveBinary(kStream);
        m_kTransform.SaveBinary(kStream);
        kStream.SaveBinary(m_uiMarker);
    }
    bool IsEqual(NiObject* pkObject) override {
        QuatTransformHolder* pkOther = NiDynamicCast<QuatTransformHolder>(pkObject);
        // The && chain stops at a null pkOther, so an object of another type compares unequal
        // without being dereferenced.
        return NiObject::IsEqual(pkObject) && pkOther && pkOther->m_kTransform == m_kTransform &&
               pkOther->m_uiMarker == m_uiMarker;
    }

    NiQuatTransform m_kTransform;
    // Starts at 0, which differs from MARKER, so a marker that was never loaded shows up in the
    // comparison.
    std::uint32_t m_uiMarker = 0;
};

constexpr std::uint32_t MARKER = 0xC0FFEE01;

class QuatTransformStreamTest : public AnimationTest {
protected:
    void StartTestLibraries() override {
        AnimationTest::StartTestLibraries();
        // The registered name must be the same string that OldFile puts in its type list. The base
        // libraries start first, and StopTestLibraries undoes the two steps in reverse order.
        NiLoaderRegistry::RegisterLoader("QuatTransformHolder", QuatTransformHolder::CreateObject);
    }
    void StopTestLibraries() override {
        NiLoaderRegistry::UnregisterLoader("QuatTransformHolder");
        AnimationTest::StopTestLibraries();
    }

    // OldFile
    //   A holder in a file of uiVersion with the floats 1..8 and, when given, validity bytes.
    static SceneFile OldFile(std::uint32_t uiVersion, const std::vector<std::uint8_t>& kValid) {
        SceneFile kFile(uiVersion, {"QuatTransformHolder"});
        // A reference, so that the writes below land in kFile itself, which is then returned.
        ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
        // The floats fill the transform in stream order: translation (1,2,3), rotation w=4, x=5,
        // y=6, z=7, and scale 8. All differ, so a swapped or skipped float is visible in the
        // loaded value.
        for (int i = 1; i <= 8; i++) {
            kBytes.Float(static_cast<float>(i));
        }
        for (std::uint8_t ucValid : kValid) {
            kBytes.U8(ucValid);
        }
        kBytes.U32(MARKER);
        return kFile;
    }
};

TEST_F(QuatTransformStreamTest, ValidityBytesBelow10_1_0_110MakeComponentsInvalid) {
    struct Case {
        std::vector<std::uint8_t> m_kValid;
        NiQuatTransform m_kExpected;
    };
    const NiPoint3 kT(1, 2, 3);
    const NiQuaternion kQ(4, 5, 6, 7);
    // A zero byte overwrites just the tested float after all eight have been read. With {1, 0, 1}
    // the rotation (4,5,6,7) becomes (4,INVALID,6,7), and w, y and z stay as stored.
    const Case akCases[] = {
        // Four rotation floats were read, yet the rotation is invalid.
        {{1, 0, 1}, Make(kT, NiQuaternion(4, INVALID, 6, 7), 8)},
        {{0, 1, 1}, Make(NiPoint3(INVALID, 2, 3), kQ, 8)},
        {{1, 1, 0}, Make(kT, kQ, INVALID)},
        {{0, 0, 0}, Make(NiPoint3(INVALID, 2, 3), NiQuaternion(4, INVALID, 6, 7), INVALID)},
        // Any value other than 0 leaves the component as read.
        {{2, 255, 1}, Make(kT, kQ, 8)},
    };
    // The first version is the last one before the layout changes, so it pins the boundary. The
    // second is an older one with the same layout.
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 1, 0, 109), NiStreamVersion(10, 0, 1, 0)}) {
        for (const Case& kCase : akCases) {
            // The casts make the bytes print as numbers, since a std::uint8_t would be streamed as
            // a character.
            SCOPED_TRACE(testing::Message() << uiVersion << " " << int(kCase.m_kValid[0])
                                            << int(kCase.m_kValid[1]) << int(kCase.m_kValid[2]));
            SceneFile kFile = OldFile(uiVersion, kCase.m_kValid);
            NiObjectStream kStream;
            ASSERT_TRUE(kFile.Load(kStream));
            QuatTransformHolder* pkHolder =
                NiDynamicCast<QuatTransformHolder>(kStream.GetObjectAt(0));
            ASSERT_NE(pkHolder, nullptr);
            EXPECT_EQ(pkHolder->m_kTransform, kCase.m_kExpected);
            EXPECT_EQ(pkHolder->m_uiMarker, MARKER);
        }
    }
    // The fixture of the issue: rotation invalid, translation and scale valid.
    SceneFile kFile = OldFile(NiStreamVersion(10, 1, 0, 109), {1, 0, 1});
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream));
    QuatTransformHolder* pkHolder = NiDynamicCast<QuatTransformHolder>(kStream.GetObjectAt(0));
    ASSERT_NE(pkHolder, nullptr);
    EXPECT_TRUE(pkHolder->m_kTransform.IsTranslateValid());
    EXPECT_FALSE(pkHolder->m_kTransform.IsRotateValid());
    EXPECT_TRUE(pkHolder->m_kTransform.IsScaleValid());
}

TEST_F(QuatTransformStreamTest, From10_1_0_110TheEightFloatsStandAlone) {
    // The first version is the exact start of the layout without validity bytes. A loader that
    // still read three of them here would eat into the marker, and the check on m_uiMarker would
    // fail.
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 1, 0, 110), NiStreamVersion(20, 0, 0, 4)}) {
        SCOPED_TRACE(uiVersion);
        SceneFile kFile = OldFile(uiVersion, {});
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream));
        QuatTransformHolder* pkHolder = NiDynamicCast<QuatTransformHolder>(kStream.GetObjectAt(0));
        ASSERT_NE(pkHolder, nullptr);
        EXPECT_EQ(pkHolder->m_kTransform, Make(NiPoint3(1, 2, 3), NiQuaternion(4, 5, 6, 7), 8));
        EXPECT_EQ(pkHolder->m_uiMarker, MARKER);
    }
}

TEST_F(QuatTransformStreamTest, TransformsRoundTripAsEightFloatsWithoutValidityBytes) {
    // The second row has invalid components whose other floats hold numbers, and these must
    // survive as well. The third writes the sentinel eight times. Validity needs no bytes of its
    // own because the sentinel travels inside the floats.
    const NiQuatTransform akTransforms[] = {
        Make(NiPoint3(1, 2, 3), ROT_Z90, 2),
        Make(NiPoint3(INVALID, 2, 3), NiQuaternion(4, INVALID, 6, 7), 8),
        NiQuatTransform(),
        // Tiny components are written as they are.
        Make(NiPoint3(5e-9f, 0, 0), NiQuaternion(1, 5e-9f, 0, 0), 1e-30f),
    };
    for (const NiQuatTransform& kTransform : akTransforms) {
        NiRefPtr<QuatTransformHolder> spHolder = new QuatTransformHolder;
        spHolder->m_kTransform = kTransform;
        spHolder->m_uiMarker = MARKER;
        const std::vector<std::uint8_t> kBytes = SaveToBytes(spHolder);
        ASSERT_FALSE(kBytes.empty());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes));
        EXPECT_EQ(kStream.GetFileVersion(), NiStreamVersion(20, 0, 0, 4));
        QuatTransformHolder* pkLoaded = NiDynamicCast<QuatTransformHolder>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_TRUE(pkLoaded->IsEqual(spHolder));
        // Exact comparison is right here, since the floats are stored and read back without any
        // arithmetic.
        EXPECT_EQ(pkLoaded->m_kTransform, kTransform);

        // The file ends in the eight floats, the marker and the top-level list.
        ByteBuilder kTail;
        // The tail is 44 bytes: eight floats, the marker, a count of one top-level object and its
        // index 0. Matching from the end keeps the check independent of what precedes the holder's
        // data, and a validity byte between scale and marker would break the match.
        kTail.Float(kTransform.GetTranslate().x)
            .Float(kTransform.GetTranslate().y)
            .Float(kTransform.GetTranslate().z)
            .Float(kTransform.GetRotate().w)
            .Float(kTransform.GetRotate().x)
            .Float(kTransform.GetRotate().y)
            .Float(kTransform.GetRotate().z)
            .Float(kTransform.GetScale())
            .U32(MARKER)
            .U32(1)
            .U32(0);
        // Must hold before the subtraction below, which would otherwise form an iterator in front
        // of the buffer's beginning.
        ASSERT_GE(kBytes.size(), kTail.Size());
        EXPECT_EQ(
            std::vector<std::uint8_t>(kBytes.end() - static_cast<long>(kTail.Size()), kBytes.end()),
            std::vector<std::uint8_t>(kTail.Data(), kTail.Data() + kTail.Size()));
    }
}

TEST_F(QuatTransformStreamTest, ACutTransformFailsCleanly) {
    // One version on each side of the layout change, so that cuts are tried both with validity
    // bytes and without them.
    for (std::uint32_t uiVersion : {NiStreamVersion(10, 1, 0, 109), NiStreamVersion(20, 0, 0, 4)}) {
        SCOPED_TRACE(uiVersion);
        SceneFile kFile = OldFile(uiVersion, uiVersion < NiStreamVersion(10, 1, 0, 110)
                                                 ? std::vector<std::uint8_t>{1, 0, 1}
                                                 : std::vector<std::uint8_t>{});
        const ByteBuilder& kBuilt = kFile.Finish();
        ExpectEveryCutFails(
            std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size()));
    }
}

} // namespace
