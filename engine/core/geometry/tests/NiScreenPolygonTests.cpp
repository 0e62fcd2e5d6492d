/*
 * Checks the screen polygon's construction, file reading and writing, cloning, equality and debug
 * text. Polygons come either from the constant arrays through MakePolygon or from bytes that
 * PolygonBytes lays out for a given file version, and both use the same three vertices, so saved
 * bytes and loaded values can be compared directly. Beside its arrays a polygon owns a property
 * state whose slots fall back to shared default properties; several tests therefore compare
 * property pointers to tell a default from one that was set or loaded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiScreenPolygon.h"
#include "engine/core/geometry/tests/DrawTestSupport.h"
#include "engine/core/geometry/tests/GeometryDataBytes.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

class NiScreenPolygonTest : public GeometryTest {};

constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// The three arrays must stay equally long, because MakePolygon passes a count of 3 for all of
// them. Their values are exact in binary floating point, so plain equality works after a trip
// through a file.
const std::vector<NiPoint3> TRIANGLE = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
const std::vector<NiColorRGBA> COLORS = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
const std::vector<NiPoint2> COORDS = {{0, 0}, {1, 0}, {1, 1}};

// A null pointer is how the constructor is told that an optional array is absent; the getter then
// returns null as well.
NiRefPtr<NiScreenPolygon> MakePolygon(bool bCoords, bool bColors) {
    return new NiScreenPolygon(3, TRIANGLE.data(), bCoords ? COORDS.data() : nullptr,
                               bColors ? COLORS.data() : nullptr);
}

// A polygon's fields as a file of uiVersion stores them, with the given property links.
ByteBuilder PolygonBytes(std::uint32_t uiVersion, bool bCoords, bool bColors,
                         const std::vector<std::uint32_t>& kLinks) {
    ByteBuilder kBytes;
    if (uiVersion >= NiStreamVersion(5, 0, 0, 6) && uiVersion < NiStreamVersion(10, 1, 0, 114)) {
        kBytes.U32(0);
    }
    kBytes.U16(3);
    for (const NiPoint3& kPoint : TRIANGLE) {
        AppendPoint(kBytes, kPoint);
    }
    // The flag is written even when the array is absent, and its width depends on the version, so
    // a reader using the wrong width would misread what follows.
    AppendPresence(kBytes, uiVersion, bCoords);
    // The presence test sits in the loop condition, so an absent array adds no bytes after its
    // flag.
    for (std::size_t ui = 0; bCoords && ui < COORDS.size(); ui++) {
        kBytes.Float(COORDS[ui].x).Float(COORDS[ui].y);
    }
    AppendPresence(kBytes, uiVersion, bColors);
    for (std::size_t ui = 0; bColors && ui < COLORS.size(); ui++) {
        kBytes.Float(COLORS[ui].r).Float(COLORS[ui].g).Float(COLORS[ui].b).Float(COLORS[ui].a);
    }
    kBytes.U32(static_cast<std::uint32_t>(kLinks.size()));
    for (std::uint32_t uiLink : kLinks) {
        kBytes.U32(uiLink);
    }
    return kBytes;
}

TEST_F(NiScreenPolygonTest, ConstructionCopiesTheArraysAndMakesADefaultState) {
    NiRefPtr<NiScreenPolygon> spPolygon = MakePolygon(true, false);
    EXPECT_EQ(spPolygon->GetVertexCount(), 3);
    ASSERT_NE(spPolygon->GetVertices(), nullptr);
    // A different address shows that the polygon holds its own copy and does not depend on the
    // caller's array.
    EXPECT_NE(spPolygon->GetVertices(), TRIANGLE.data());
    EXPECT_EQ(spPolygon->GetVertices()[2], NiPoint3(10, 5, 0));
    ASSERT_NE(spPolygon->GetTextures(), nullptr);
    EXPECT_EQ(spPolygon->GetTextures()[1], NiPoint2(1, 0));
    EXPECT_EQ(spPolygon->GetColors(), nullptr);
    ASSERT_NE(spPolygon->GetPropertyState(), nullptr);
    // Pointer equality: a new state refers to the shared default objects and does not make copies
    // of them.
    for (int i = 0; i < NiProperty::MAX_TYPES; i++) {
        EXPECT_EQ(spPolygon->GetPropertyState()->GetProperty(i),
                  NiPropertyState::GetDefaultProperty(i))
            << i;
    }

    // The vertex array is not optional: given a count but no points, the constructor still
    // allocates it and zeroes it. Texture and colour pointers left null stay null.
    NiRefPtr<NiScreenPolygon> spNoPoints = new NiScreenPolygon(2, nullptr, nullptr, nullptr);
    ASSERT_NE(spNoPoints->GetVertices(), nullptr);
    EXPECT_EQ(spNoPoints->GetVertices()[1], NiPoint3(0, 0, 0));

    // The object made for the loader has no arrays and no property state, unlike one from the
    // public constructor, so code that handles it before loading must expect null from these
    // getters.
    NiRefPtr<NiObject> spLoaderMade = NiScreenPolygon::CreateObject();
    NiScreenPolygon* pkLoaderMade = NiDynamicCast<NiScreenPolygon>(spLoaderMade);
    ASSERT_NE(pkLoaderMade, nullptr);
    EXPECT_EQ(pkLoaderMade->GetVertexCount(), 0);
    EXPECT_EQ(pkLoaderMade->GetVertices(), nullptr);
    EXPECT_EQ(pkLoaderMade->GetPropertyState(), nullptr);
}

TEST_F(NiScreenPolygonTest, SavingWritesFlagsForWhatIsPresentAndTwelveLinks) {
    NiRefPtr<NiScreenPolygon> spPolygon = MakePolygon(false, true);
    SingleObjectStream kSave(V20);
    // Properties that are not registered are written as null links.
    EXPECT_EQ(kSave.Save(spPolygon),
              BytesOf(PolygonBytes(V20, false, true, std::vector<std::uint32_t>(12, NULL_LINK))));
}

TEST_F(NiScreenPolygonTest, EachVersionReadsItsFlagWidth) {
    for (std::uint32_t uiVersion : {NiStreamVersion(4, 0, 0, 2), NiStreamVersion(4, 1, 0, 0),
                                    NiStreamVersion(10, 0, 1, 0), V20}) {
        for (bool bCoords : {false, true}) {
            NiRefPtr<NiObject> spObject = NiScreenPolygon::CreateObject();
            NiScreenPolygon* pkPolygon = NiDynamicCast<NiScreenPolygon>(spObject);
            SingleObjectStream kStream(uiVersion);
            // Exactly one optional array is present in each pass, so a swapped flag or one read
            // with the wrong width gives the wrong array or a failed load. The link list is empty,
            // which is accepted.
            ASSERT_TRUE(kStream.Load(pkPolygon, PolygonBytes(uiVersion, bCoords, !bCoords, {})))
                << uiVersion;
            ASSERT_EQ(pkPolygon->GetVertexCount(), 3);
            EXPECT_EQ(pkPolygon->GetVertices()[2], TRIANGLE[2]) << uiVersion;
            EXPECT_EQ(pkPolygon->GetTextures() != nullptr, bCoords) << uiVersion;
            EXPECT_EQ(pkPolygon->GetColors() != nullptr, !bCoords) << uiVersion;
            if (bCoords) {
                EXPECT_EQ(pkPolygon->GetTextures()[1], COORDS[1]) << uiVersion;
            } else {
                EXPECT_EQ(pkPolygon->GetColors()[2], COLORS[2]) << uiVersion;
            }
        }
    }
    // Arrays the input cannot hold fail the load.
    const std::vector<std::uint8_t> kGood = BytesOf(PolygonBytes(V20, true, true, {}));
    // Cuts run from one missing byte down to a single remaining one. The first few remove only
    // part of the link count, so a polygon with complete arrays must still be refused if its links
    // cannot be read.
    for (std::size_t uiCut = 1; uiCut < kGood.size(); uiCut++) {
        ByteBuilder kBytes;
        kBytes.Bytes(kGood.data(), kGood.size() - uiCut);
        // Each cut gets a fresh object, so nothing a failed load left behind can affect the next
        // one.
        NiRefPtr<NiObject> spObject = NiScreenPolygon::CreateObject();
        SingleObjectStream kStream(V20);
        EXPECT_FALSE(kStream.Load(spObject, kBytes)) << "cut " << uiCut;
    }
}

TEST_F(NiScreenPolygonTest, PolygonComesBackEqualFromAFile) {
    NiRefPtr<NiScreenPolygon> spPolygon = MakePolygon(true, true);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    // Makes the property differ from a default one, so the value checked at the end must have come
    // through the file.
    spAlpha->SetAlphaBlending(true);
    spPolygon->SetProperty(spAlpha);
    NiRefPtr<NiScreenPolygon> spLoaded = NiDynamicCast<NiScreenPolygon>(RoundTrip(spPolygon));
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spLoaded->IsEqual(spPolygon));
    EXPECT_TRUE(spPolygon->IsEqual(spLoaded));
    NiAlphaProperty* pkAlpha = NiDynamicCast<NiAlphaProperty>(
        spLoaded->GetPropertyState()->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    // The file trip creates a new property object; a clone, by contrast, keeps the same one.
    EXPECT_NE(pkAlpha, spAlpha);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
}

TEST_F(NiScreenPolygonTest, LinksMustNameProperties) {
    struct Case {
        const char* m_pcName;
        std::vector<std::string> m_kClasses;
        std::vector<std::uint32_t> m_kLinks;
        // Links are indices into the file's object list, so 1 means the second class named. The
        // same link is accepted when that object is a property and fails the whole load when it is
        // a node.
        bool m_bLoads;
    };
    const Case akCases[] = {
        {"a z-buffer property", {"NiScreenPolygon", "NiZBufferProperty"}, {1, NULL_LINK}, true},
        {"a node", {"NiScreenPolygon", "NiNode"}, {1}, false},
    };
    for (const Case& kCase : akCases) {
        SceneFile kFile(V20, kCase.m_kClasses);
        const ByteBuilder kPolygon = PolygonBytes(V20, false, false, kCase.m_kLinks);
        // Object data has to follow the order of the class list, so the polygon's bytes go in
        // before those of the object it links to.
        kFile.Bytes().Bytes(kPolygon.Data(), kPolygon.Size());
        if (kCase.m_kClasses[1] == "NiNode") {
            kFile.BeginObjectNET(1, "node").AVObject({}).Node({});
        } else {
            // NiObjectNET's fields, the property flags and the z-buffer function.
            NiRefPtr<NiZBufferProperty> spZBuffer = new NiZBufferProperty;
            SingleObjectStream kSave(V20);
            // Saving a real property supplies the bytes, so this test need not repeat that class's
            // field layout.
            const std::vector<std::uint8_t> kBytes = kSave.Save(spZBuffer);
            kFile.Bytes().Bytes(kBytes.data(), kBytes.size());
        }
        NiObjectStream kStream;
        ASSERT_EQ(kFile.Load(kStream), kCase.m_bLoads) << kCase.m_pcName;
        if (kCase.m_bLoads) {
            NiScreenPolygon* pkPolygon = NiDynamicCast<NiScreenPolygon>(kStream.GetObjectAt(0));
            ASSERT_NE(pkPolygon, nullptr);
            ASSERT_NE(pkPolygon->GetPropertyState(), nullptr);
            NiProperty* pkZBuffer = pkPolygon->GetPropertyState()->GetProperty(NiProperty::ZBUFFER);
            EXPECT_STREQ(NiGetClassName(pkZBuffer), "NiZBufferProperty");
            // The type alone would not be enough, because the default in this slot could have the
            // same class; the pointer shows that the linked object was put there.
            EXPECT_NE(pkZBuffer, NiPropertyState::GetDefaultProperty(NiProperty::ZBUFFER));
            // The slots without a link keep the defaults.
            EXPECT_EQ(pkPolygon->GetPropertyState()->GetProperty(NiProperty::ALPHA),
                      NiPropertyState::GetDefaultProperty(NiProperty::ALPHA));
        }
    }
}

TEST_F(NiScreenPolygonTest, CloneCopiesArraysAndTheState) {
    NiRefPtr<NiScreenPolygon> spPolygon = MakePolygon(true, true);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spPolygon->SetProperty(spAlpha);
    NiRefPtr<NiScreenPolygon> spClone = NiDynamicCast<NiScreenPolygon>(spPolygon->Clone());
    ASSERT_TRUE(spClone);
    EXPECT_TRUE(spClone->IsEqual(spPolygon));
    EXPECT_NE(spClone->GetVertices(), spPolygon->GetVertices());
    // The state is separate, so setting a property on one polygon does not change the other, but
    // the property objects inside are shared, as the alpha check shows.
    EXPECT_NE(spClone->GetPropertyState(), spPolygon->GetPropertyState());
    EXPECT_EQ(spClone->GetPropertyState()->GetProperty(NiProperty::ALPHA), spAlpha);
}

TEST_F(NiScreenPolygonTest, EveryFieldTakesPartInEquality) {
    NiRefPtr<NiScreenPolygon> spPolygon = MakePolygon(true, true);
    std::vector<NiPoint3> kMoved = TRIANGLE;
    kMoved[1].y = 1;
    std::vector<NiColorRGBA> kDimmer = COLORS;
    kDimmer[2].a = 0.25f;
    NiRefPtr<NiAlphaProperty> spBlending = new NiAlphaProperty;
    spBlending->SetAlphaBlending(true);
    NiRefPtr<NiScreenPolygon> spWithAlpha = MakePolygon(true, true);
    spWithAlpha->SetProperty(spBlending);
    // Each entry departs from the reference in one point: vertex count, a position, missing
    // coordinates, missing colours, one alpha value, or a property. The two with a null array also
    // make the comparison handle an array that only one side has.
    NiRefPtr<NiScreenPolygon> aspOthers[] = {
        new NiScreenPolygon(2, TRIANGLE.data(), COORDS.data(), COLORS.data()),
        new NiScreenPolygon(3, kMoved.data(), COORDS.data(), COLORS.data()),
        new NiScreenPolygon(3, TRIANGLE.data(), nullptr, COLORS.data()),
        new NiScreenPolygon(3, TRIANGLE.data(), COORDS.data(), nullptr),
        new NiScreenPolygon(3, TRIANGLE.data(), COORDS.data(), kDimmer.data()),
        spWithAlpha,
    };
    EXPECT_TRUE(spPolygon->IsEqual(MakePolygon(true, true)));
    for (std::size_t ui = 0; ui < std::size(aspOthers); ui++) {
        EXPECT_FALSE(spPolygon->IsEqual(aspOthers[ui])) << ui;
        // Checked the other way round too, since a comparison might look only at what its own side
        // has.
        EXPECT_FALSE(aspOthers[ui]->IsEqual(spPolygon)) << ui;
    }
}

TEST_F(NiScreenPolygonTest, DebugLinesNameTheArraysAndEachProperty) {
    NiRefPtr<NiScreenPolygon> spPolygon = MakePolygon(true, false);
    const std::vector<std::string> kLines = DebugLines(spPolygon);
    // Five fixed lines, the header, the count and three array pointers, then one line per property
    // slot.
    ASSERT_EQ(kLines.size(), 5u + NiProperty::MAX_TYPES);
    EXPECT_EQ(kLines[0], "--- NiScreenPolygon ---");
    EXPECT_EQ(kLines[1], "m_usVertices = 3");
    EXPECT_EQ(kLines[2], "m_pkVertex = " + PointerText(spPolygon->GetVertices()));
    EXPECT_EQ(kLines[3], "m_pkTexture = " + PointerText(spPolygon->GetTextures()));
    EXPECT_EQ(kLines[4], "m_pkColor = " + PointerText(nullptr));
    const NiProperty* pkAlpha = spPolygon->GetPropertyState()->GetProperty(NiProperty::ALPHA);
    EXPECT_EQ(kLines[5], "NiAlphaProperty = " + PointerText(pkAlpha));
    const NiProperty* pkZBuffer = spPolygon->GetPropertyState()->GetProperty(NiProperty::ZBUFFER);
    // The property lines follow slot order, with alpha first and the z-buffer last; a slot is
    // named after the class of the property in it.
    EXPECT_EQ(kLines.back(), "NiZBufferProperty = " + PointerText(pkZBuffer));
}

} // namespace
