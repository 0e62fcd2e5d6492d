/*
 * Checks the binary form of the math types: which floats are written, in what order, and what
 * comes back. SaveBytes and LoadBytes put a memory stream behind a ValueStream, run one lambda on
 * it and return the bytes or the read-failure flag. Expected bytes are built by hand with
 * ByteBuilder, so saving and loading are each held to the layout and not merely to each other. The
 * later tests cover snapping on save, byte swapping and input that ends too soon.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPlane.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiQuaternion.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiMemStream.h"
#include "engine/core/object/NiObjectStream.h"
#include "testkit/ByteBuilder.h"

namespace {

// An object stream pointed straight at a memory stream, so that values can be written and read
// on their own, the way a class's SaveBinary and LoadBinary call them inside a scene file.
class ValueStream : public NiObjectStream {
public:
    // Stores only the address, so the memory stream must outlive every use of this object. The
    // helpers below declare it first for that reason, as locals are destroyed in reverse order.
    void WriteTo(NiBinaryStream& kStream) { m_pkOStream = &kStream; }
    void ReadFrom(NiBinaryStream& kStream) { m_pkIStream = &kStream; }
    ~ValueStream() override {
        // The streams are the test's; the object stream must not delete them.
        m_pkIStream = nullptr;
        // This runs before the base class destructor, which therefore finds both pointers null.
        m_pkOStream = nullptr;
    }
};

// Saves through fnSave and returns the bytes written.
template <class TSave>
std::vector<std::uint8_t> SaveBytes(TSave fnSave) {
    NiMemStream kMem;
    ValueStream kStream;
    kStream.WriteTo(kMem);
    fnSave(kStream);
    const std::uint32_t uiSize = kMem.GetSize();
    // The buffer comes back in a unique_ptr and is freed when this function returns, so the bytes
    // are copied into a vector, which can also be compared with ==.
    std::unique_ptr<char[]> spBuffer = kMem.GetBuffer();
    const std::uint8_t* pucBytes = reinterpret_cast<const std::uint8_t*>(spBuffer.get());
    return std::vector<std::uint8_t>(pucBytes, pucBytes + uiSize);
}

std::vector<std::uint8_t> Bytes(const ByteBuilder& kBuilder) {
    return std::vector<std::uint8_t>(kBuilder.Data(), kBuilder.Data() + kBuilder.Size());
}

// Loads through fnLoad from kBuilder's bytes; returns whether the stream ran short.
template <class TLoad>
bool LoadBytes(const ByteBuilder& kBuilder, TLoad fnLoad, bool bSwap = false) {
    NiMemStream kMem(kBuilder.Data(), static_cast<std::uint32_t>(kBuilder.Size()));
    // The swap must be set before fnLoad runs, because it affects how the floats are read.
    kMem.SetEndianSwap(bSwap);
    ValueStream kStream;
    kStream.ReadFrom(kMem);
    fnLoad(kStream);
    // Read after fnLoad has finished, so a shortfall in any of the loads made inside one lambda is
    // reported.
    return kStream.HasReadFailed();
}

// Each type is saved on its own against its exact bytes, then all six are loaded from one run of
// bytes. The fields have distinct values where order matters most, so swapped fields show up.
TEST(NiMathStream, PointsColoursBoundsAndPlanesAreFloatsInFieldOrder) {
    const NiPoint2 kPoint2(1.0f, -2.0f);
    const NiPoint3 kPoint3(1.0f, 2.5f, -3.0f);
    const NiColor kColor(0.25f, 0.5f, 1.0f);
    const NiColorRGBA kRGBA(0.1f, 0.2f, 0.3f, 0.4f);
    const NiBound kBound(NiPoint3(4, 5, 6), 7.0f);
    const NiPlane kPlane(NiPoint3(0, 1, 0), -2.0f);

    EXPECT_EQ(SaveBytes([&](NiObjectStream& kS) { kPoint2.SaveBinary(kS); }),
              Bytes(ByteBuilder().Float(1.0f).Float(-2.0f)));
    EXPECT_EQ(SaveBytes([&](NiObjectStream& kS) { kPoint3.SaveBinary(kS); }),
              Bytes(ByteBuilder().Float(1.0f).Float(2.5f).Float(-3.0f)));
    EXPECT_EQ(SaveBytes([&](NiObjectStream& kS) { kColor.SaveBinary(kS); }),
              Bytes(ByteBuilder().Float(0.25f).Float(0.5f).Float(1.0f)));
    EXPECT_EQ(SaveBytes([&](NiObjectStream& kS) { kRGBA.SaveBinary(kS); }),
              Bytes(ByteBuilder().Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f)));
    EXPECT_EQ(SaveBytes([&](NiObjectStream& kS) { kBound.SaveBinary(kS); }),
              Bytes(ByteBuilder().Float(4).Float(5).Float(6).Float(7)));
    EXPECT_EQ(SaveBytes([&](NiObjectStream& kS) { kPlane.SaveBinary(kS); }),
              Bytes(ByteBuilder().Float(0).Float(1).Float(0).Float(-2)));

    NiPoint2 kPoint2In;
    NiPoint3 kPoint3In;
    NiColor kColorIn;
    NiColorRGBA kRGBAIn;
    NiBound kBoundIn;
    NiPlane kPlaneIn;
    // The six values lie back to back, 2 + 3 + 3 + 4 + 4 + 4 = 20 floats. A loader that took one
    // float too many or too few would shift each value after it, so the comparisons below also
    // check how much each one consumes.
    ByteBuilder kAll;
    kAll.Float(1.0f).Float(-2.0f);
    kAll.Float(1.0f).Float(2.5f).Float(-3.0f);
    kAll.Float(0.25f).Float(0.5f).Float(1.0f);
    kAll.Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f);
    kAll.Float(4).Float(5).Float(6).Float(7);
    kAll.Float(0).Float(1).Float(0).Float(-2);
    EXPECT_FALSE(LoadBytes(kAll, [&](NiObjectStream& kS) {
        kPoint2In.LoadBinary(kS);
        kPoint3In.LoadBinary(kS);
        kColorIn.LoadBinary(kS);
        kRGBAIn.LoadBinary(kS);
        kBoundIn.LoadBinary(kS);
        kPlaneIn.LoadBinary(kS);
    }));
    EXPECT_EQ(kPoint2In, kPoint2);
    EXPECT_EQ(kPoint3In, kPoint3);
    EXPECT_EQ(kColorIn, kColor);
    EXPECT_EQ(kRGBAIn, kRGBA);
    EXPECT_EQ(kBoundIn, kBound);
    EXPECT_EQ(kPlaneIn, kPlane);
}

// The constructor takes w first as well, so the arguments 0.5, -0.5, 0.25, 1 appear in the bytes
// in the same order. All four differ, so a layout with w last would fail.
TEST(NiMathStream, QuaternionsAreWrittenScalarFirst) {
    NiQuaternion kQ(0.5f, -0.5f, 0.25f, 1.0f);
    EXPECT_EQ(SaveBytes([&](NiObjectStream& kS) { kQ.SaveBinary(kS); }),
              Bytes(ByteBuilder().Float(0.5f).Float(-0.5f).Float(0.25f).Float(1.0f)));
    NiQuaternion kIn;
    EXPECT_FALSE(LoadBytes(ByteBuilder().Float(0.5f).Float(-0.5f).Float(0.25f).Float(1.0f),
                           [&](NiObjectStream& kS) { kIn.LoadBinary(kS); }));
    EXPECT_EQ(kIn, kQ);
}

TEST(NiMathStream, SavingSnapsMatricesAndQuaternionsInPlace) {
    // The entries sit on both sides of the snapping limit: 5e-9 and -5e-9 become zero, 2e-8 stays,
    // and -0 is not touched. The matrix is not const because saving changes it.
    NiMatrix3 kM(1, 5e-9f, -0.0f, -5e-9f, 1, 2e-8f, 0, 0, 1);
    const std::vector<std::uint8_t> kBytes =
        SaveBytes([&](NiObjectStream& kS) { kM.SaveBinary(kS); });
    ByteBuilder kExpected;
    kExpected.Float(1).Float(0).Float(-0.0f).Float(0).Float(1).Float(2e-8f);
    kExpected.Float(0).Float(0).Float(1);
    // Comparing bytes is stricter than comparing floats, for which 0 and -0 are equal. Here they
    // differ in the sign bit.
    EXPECT_EQ(kBytes, Bytes(kExpected));
    // The third float starts at byte 8, and its last byte holds the sign, as the bytes are
    // little-endian.
    EXPECT_EQ(kBytes[8 + 3], 0x80);     // -0 is written as -0
    EXPECT_EQ(kM.GetEntry(0, 1), 0.0f); // and the value itself is snapped
    // The entry was -5e-9, so this shows that a snapped negative value ends as +0. EXPECT_EQ with
    // 0.0f could not tell.
    EXPECT_FALSE(std::signbit(kM.GetEntry(1, 0)));

    NiQuaternion kQ(1.0f, 5e-9f, 0.0f, -1e-9f);
    EXPECT_EQ(SaveBytes([&](NiObjectStream& kS) { kQ.SaveBinary(kS); }),
              Bytes(ByteBuilder().Float(1).Float(0).Float(0).Float(0)));
    EXPECT_EQ(kQ, NiQuaternion(1, 0, 0, 0));
}

// The first entry, 5e-9, is small enough to be snapped by a save, yet it must survive a load
// unchanged. Snapping belongs to saving alone.
TEST(NiMathStream, LoadingKeepsTheFloatsAsRead) {
    NiMatrix3 kM;
    ByteBuilder kBytes;
    kBytes.Float(5e-9f).Float(1).Float(2).Float(3).Float(4).Float(5).Float(6).Float(7).Float(8);
    EXPECT_FALSE(LoadBytes(kBytes, [&](NiObjectStream& kS) { kM.LoadBinary(kS); }));
    EXPECT_EQ(kM, NiMatrix3(5e-9f, 1, 2, 3, 4, 5, 6, 7, 8));
}

TEST(NiMathStream, TransformsAreRotationTranslationScale) {
    NiMatrix3 kRotate;
    kRotate.MakeZRotation(0.5f);
    // A Z rotation has 0 in this entry. Putting in 3e-9 gives the save something to snap, which
    // shows that the transform saves its matrix with snapping.
    kRotate.SetEntry(2, 0, 3e-9f);
    NiTransform kT(kRotate, NiPoint3(1, 2, 3), 2.5f);
    const std::vector<std::uint8_t> kBytes =
        SaveBytes([&](NiObjectStream& kS) { kT.SaveBinary(kS); });
    // Nine floats, three and one make 13, at four bytes each.
    ASSERT_EQ(kBytes.size(), 52u);
    EXPECT_EQ(kT.m_kRotate.GetEntry(2, 0), 0.0f); // snapped on the way out

    // Built after the save, from the matrix as it was snapped. Taken earlier, it would hold 3e-9
    // and differ from the bytes written.
    ByteBuilder kExpected;
    for (float fEntry : kT.m_kRotate.m_afEntry) {
        kExpected.Float(fEntry);
    }
    kExpected.Float(1).Float(2).Float(3).Float(2.5f);
    EXPECT_EQ(kBytes, Bytes(kExpected));

    NiTransform kIn;
    EXPECT_FALSE(LoadBytes(kExpected, [&](NiObjectStream& kS) { kIn.LoadBinary(kS); }));
    // Exact equality holds because kT was itself snapped by the save, so it matches the floats in
    // the stream.
    EXPECT_EQ(kIn, kT);
}

TEST(NiMathStream, BigEndianFilesAreSwappedPerFloat) {
    // Each float's four bytes reversed, as a file with endian byte 0 holds them.
    ByteBuilder kBytes;
    // Copying the bits with memcpy is the defined way to read a float as an integer. For 1.0f they
    // are 0x3F800000, which reversed is 0x0000803F.
    for (float fValue : {1.0f, -2.0f, 0.5f, 8.0f}) {
        std::uint32_t uiBits;
        std::memcpy(&uiBits, &fValue, sizeof(uiBits));
        kBytes.U32(__builtin_bswap32(uiBits));
    }
    NiColorRGBA kColor;
    EXPECT_FALSE(LoadBytes(
        kBytes, [&](NiObjectStream& kS) { kColor.LoadBinary(kS); }, true));
    EXPECT_EQ(kColor, NiColorRGBA(1.0f, -2.0f, 0.5f, 8.0f));
    NiMatrix3 kM;
    // The matrix needs nine floats: the four above, the same four again and a final 1. This shows
    // that swapping works per float in a long read too, not across the whole block.
    ByteBuilder kNine = kBytes;
    kNine.Bytes(kBytes.Data(), kBytes.Size()).U32(0x0000803F); // 1.0f big-endian
    EXPECT_FALSE(LoadBytes(
        kNine, [&](NiObjectStream& kS) { kM.LoadBinary(kS); }, true));
    EXPECT_EQ(kM, NiMatrix3(1, -2, 0.5f, 8, 1, -2, 0.5f, 8, 1));
}

TEST(NiMathStream, ShortInputGivesZerosAndMarksTheStream) {
    // The nines show that the missing z is overwritten with 0 rather than left as it was. The two
    // floats that did arrive are kept.
    NiPoint3 kPoint(9, 9, 9);
    EXPECT_TRUE(LoadBytes(ByteBuilder().Float(1).Float(2),
                          [&](NiObjectStream& kS) { kPoint.LoadBinary(kS); }));
    EXPECT_EQ(kPoint, NiPoint3(1, 2, 0));

    // Here the three floats present cover only 12 of the matrix's 36 bytes, and none of them is
    // kept: the whole rotation is zero, unlike the point above. The fields after it have no input
    // and read as zero as well, so the result is not the identity that kT started as.
    NiTransform kT;
    EXPECT_TRUE(LoadBytes(ByteBuilder().Float(1).Float(2).Float(3),
                          [&](NiObjectStream& kS) { kT.LoadBinary(kS); }));
    EXPECT_EQ(kT.m_kRotate, NiMatrix3::ZERO);
    EXPECT_EQ(kT.m_fScale, 0.0f);

    NiBound kBound(NiPoint3(1, 1, 1), 1);
    EXPECT_TRUE(LoadBytes(ByteBuilder(), [&](NiObjectStream& kS) { kBound.LoadBinary(kS); }));
    EXPECT_EQ(kBound, NiBound());
}

} // namespace
