/*
 * Checks the table of key operations and the functions reached through it: evaluation, derived
 * values, copying, comparison and streaming. Arrays are created by a row's NewArray, stepped
 * through with GetKeyAt and the row's key size, and released by the same row's DeleteArray.
 * SaveKeys and LoadKeys run a row against bytes in memory, so stored layouts can be compared with
 * ones written out by hand. Setting a key's fields does not update its derived values, so tests
 * that need them call ComputeDerivedValues or write the coefficients themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiMemStream.h"
#include "engine/core/object/NiObjectStream.h"
#include "testkit/ByteBuilder.h"

namespace {

using K = NiKeyLibrary;

// An object stream pointed straight at a memory stream, with a chosen file version.
class KeyStream : public NiObjectStream {
public:
    // Just the address is kept, so the memory stream must live as long as this object is used.
    void WriteTo(NiBinaryStream& kStream) { m_pkOStream = &kStream; }
    // No header is read here, so the version comes from the caller; the layout expected for Euler
    // keys depends on it.
    void ReadFrom(NiBinaryStream& kStream, std::uint32_t uiVersion) {
        m_pkIStream = &kStream;
        m_uiVersion = uiVersion;
    }
    // The memory streams belong to the callers. Both pointers are cleared here so that the base
    // class destructor, which runs next, no longer sees them.
    ~KeyStream() override {
        m_pkIStream = nullptr;
        m_pkOStream = nullptr;
    }
};

// Copies the bytes, so the result outlives a builder that was a temporary in the call.
std::vector<std::uint8_t> Bytes(const ByteBuilder& kBuilder) {
    return std::vector<std::uint8_t>(kBuilder.Data(), kBuilder.Data() + kBuilder.Size());
}

// Saves uiNum keys of a row and returns the bytes.
std::vector<std::uint8_t> SaveKeys(K::KeyContent eContent, K::KeyType eType, NiAnimKey* pkKeys,
                                   std::uint32_t uiNum) {
    NiMemStream kMem;
    KeyStream kStream;
    kStream.WriteTo(kMem);
    // Saving can also write to the keys: tiny quaternion components become zero in the array too.
    K::GetOperations(eContent, eType).SaveKeys(kStream, pkKeys, uiNum);
    // The buffer comes back without a length, so the size is fetched separately.
    const std::uint32_t uiSize = kMem.GetSize();
    std::unique_ptr<char[]> spBuffer = kMem.GetBuffer();
    const auto* pucBytes = reinterpret_cast<const std::uint8_t*>(spBuffer.get());
    return std::vector<std::uint8_t>(pucBytes, pucBytes + uiSize);
}

// Loads uiNum keys of a row from bytes; null when the load failed.
NiAnimKey* LoadKeys(K::KeyContent eContent, K::KeyType eType,
                    const std::vector<std::uint8_t>& kBytes, std::uint32_t uiNum,
                    std::uint32_t uiVersion = NiObjectStream::WRITE_VERSION) {
    NiMemStream kMem(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
    KeyStream kStream;
    kStream.ReadFrom(kMem, uiVersion);
    NiAnimKey* pkKeys = K::GetOperations(eContent, eType).LoadKeys(kStream, uiNum);
    if (kStream.HasReadFailed()) {
        // A failed read must give null and not a partly filled array, so the caller has nothing to
        // free.
        EXPECT_EQ(pkKeys, nullptr);
        return nullptr;
    }
    // The caller owns the array and passes it to Free with the same content and type.
    return pkKeys;
}

// Frees an array through its row.
void Free(K::KeyContent eContent, K::KeyType eType, NiAnimKey* pkKeys) {
    // The row knows the real key class and, for Euler keys, releases the axis arrays along with
    // the key. The content and type must therefore be those the array was created with.
    K::GetOperations(eContent, eType).DeleteArray(pkKeys);
}

// Sets time and value alone; further fields of a richer float key stay as NewArray left them.
// Stepping uses the row's key size, since records of other types can be larger than NiFloatKey.
// The caller frees the result.
NiAnimKey* FloatKeys(K::KeyType eType, std::initializer_list<std::pair<float, float>> kValues) {
    const std::uint8_t ucSize = K::GetKeySize(K::FLOATKEY, eType);
    NiAnimKey* pkKeys =
        K::GetOperations(K::FLOATKEY, eType).NewArray(static_cast<std::uint32_t>(kValues.size()));
    std::uint32_t i = 0;
    for (const auto& kValue : kValues) {
        auto* pkKey = static_cast<NiFloatKey*>(K::GetKeyAt(pkKeys, i++, ucSize));
        pkKey->m_fTime = kValue.first;
        pkKey->m_fValue = kValue.second;
    }
    return pkKeys;
}

TEST(NiKeyLibrary, TwentyOneRowsAreRegisteredWithTheirRecordSizes) {
    int iRows = 0;
    for (std::uint32_t c = 0; c < K::NUMKEYCONTENTS; ++c) {
        for (std::uint32_t t = 0; t < K::NUMKEYTYPES; ++t) {
            const auto eC = static_cast<K::KeyContent>(c);
            const auto eT = static_cast<K::KeyType>(t);
            // A key size of 0 marks a pair without a row. GetOperations can still be called for
            // such a pair, but its LoadKeys is a null pointer.
            if (K::GetKeySize(eC, eT) != 0) {
                ++iRows;
                EXPECT_NE(K::GetOperations(eC, eT).Interpolate, nullptr) << c << "," << t;
                EXPECT_NE(K::GetOperations(eC, eT).IsKeyEqual, nullptr) << c << "," << t;
            } else {
                EXPECT_EQ(K::GetOperations(eC, eT).LoadKeys, nullptr) << c << "," << t;
            }
        }
    }
    EXPECT_EQ(iRows, 21);
    EXPECT_EQ(K::GetKeySize(K::FLOATKEY, K::TCBKEY), sizeof(NiTCBFloatKey));
    EXPECT_EQ(K::GetKeySize(K::ROTKEY, K::EULERKEY), sizeof(NiEulerRotKey));
    // A type outside the table gives 0, the same answer as a pair without a row.
    EXPECT_EQ(K::GetKeySize(K::FLOATKEY, static_cast<K::KeyType>(9)), 0);
    EXPECT_EQ(K::GetOperations(K::COLORKEY, K::BEZKEY).LoadKeys, nullptr);
    // The linear float row is already in place here, and registering it again returns false.
    EXPECT_FALSE(K::RegisterFloatLinear());
    EXPECT_STREQ(K::KeyTypeName(2), "BEZKEY");
    EXPECT_STREQ(K::KeyTypeName(5), "Unknown");
}

TEST(NiKeyLibrary, FloatLinearAndStepEvaluations) {
    NiAnimKey* pkLin = FloatKeys(K::LINKEY, {{0.0f, 0.0f}, {1.0f, 10.0f}});
    const std::uint8_t ucSize = K::GetKeySize(K::FLOATKEY, K::LINKEY);
    std::uint32_t uiLast = 0;
    EXPECT_FLOAT_EQ(K::EvaluateFloat(0.25f, pkLin, K::LINKEY, 2, uiLast, ucSize), 2.5f);
    EXPECT_FLOAT_EQ(K::GetFloatValue(-1.0f, pkLin, K::LINKEY, 2, ucSize), 0.0f);
    EXPECT_FLOAT_EQ(K::GetFloatValue(2.0f, pkLin, K::LINKEY, 2, ucSize), 10.0f);
    // Past the last key the cached form gives the last value and reads nothing beyond it.
    EXPECT_FLOAT_EQ(K::EvaluateFloat(5.0f, pkLin, K::LINKEY, 2, uiLast, ucSize), 10.0f);
    // The count passed in limits the search, not the real length of the array: told of one key,
    // the call returns key 0's value 0 although a second key follows.
    EXPECT_FLOAT_EQ(K::EvaluateFloat(7.0f, pkLin, K::LINKEY, 1, uiLast, ucSize), 0.0f);
    Free(K::FLOATKEY, K::LINKEY, pkLin);

    NiAnimKey* pkStep = FloatKeys(K::STEPKEY, {{0.0f, 1.0f}, {1.0f, 2.0f}});
    uiLast = 0;
    // A step key holds its value until the next key's time and switches exactly there, so 0.999
    // still gives 1 and 1.0 gives 2. ucSize comes from the linear row, so this part relies on both
    // rows having the same record size.
    EXPECT_FLOAT_EQ(K::EvaluateFloat(0.999f, pkStep, K::STEPKEY, 2, uiLast, ucSize), 1.0f);
    EXPECT_FLOAT_EQ(K::EvaluateFloat(1.0f, pkStep, K::STEPKEY, 2, uiLast, ucSize), 2.0f);
    Free(K::FLOATKEY, K::STEPKEY, pkStep);
}

// The cached index names the key that starts the current segment. A time before that key restarts
// the search at the front, so 2.5 takes the index from 5 to 2; a later time moves on from it, so
// 9.5 takes it from 5 to 9.
TEST(NiKeyLibrary, CachedIndexRestartsOrContinues) {
    NiAnimKey* pkKeys = FloatKeys(
        K::LINKEY,
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}});
    const std::uint8_t ucSize = K::GetKeySize(K::FLOATKEY, K::LINKEY);
    std::uint32_t uiLast = 5;
    EXPECT_FLOAT_EQ(K::EvaluateFloat(2.5f, pkKeys, K::LINKEY, 11, uiLast, ucSize), 2.5f);
    EXPECT_EQ(uiLast, 2u);
    uiLast = 5;
    EXPECT_FLOAT_EQ(K::EvaluateFloat(9.5f, pkKeys, K::LINKEY, 11, uiLast, ucSize), 9.5f);
    EXPECT_EQ(uiLast, 9u);
    uiLast = 0;
    EXPECT_FLOAT_EQ(K::EvaluateFloat(10.0f, pkKeys, K::LINKEY, 11, uiLast, ucSize), 10.0f);
    // At the time of the last key, number 10, the index stops at 9, so the key after it, which
    // ends the segment, still exists.
    EXPECT_EQ(uiLast, 9u);
    Free(K::FLOATKEY, K::LINKEY, pkKeys);
}

TEST(NiKeyLibrary, EmptyArraysGiveDefaults) {
    // With a count of zero the null array must not be read, and the key sizes passed have no
    // bearing on the results.
    EXPECT_EQ(K::GetFloatValue(1.0f, nullptr, K::LINKEY, 0, 8), 0.0f);
    EXPECT_EQ(K::GetPositionValue(1.0f, nullptr, K::LINKEY, 0, 16), NiPoint3::ZERO);
    EXPECT_EQ(K::GetRotationValue(1.0f, nullptr, K::LINKEY, 0, 20), NiQuaternion::IDENTITY);
    const NiColorRGBA kColor = K::GetColorValue(1.0f, nullptr, K::LINKEY, 0, 20);
    // The default colour is opaque black, not four zeros.
    EXPECT_EQ(kColor.a, 1.0f);
    EXPECT_EQ(kColor.r, 0.0f);
    EXPECT_FALSE(K::GetBoolValue(1.0f, nullptr, K::STEPKEY, 0, 8));
}

TEST(NiKeyLibrary, HermiteAndBezierFloat) {
    // y0 = 1, y1 = 3, d0 = 0, d1 = 0: at 0.5 the midpoint 2; d0 = 4, d1 = 0 at 0.5:
    // 1 + 2 + (6 - 8) * 0.25 + (4 - 4) * 0.125 = 2.5.
    EXPECT_FLOAT_EQ(K::Hermite(0.5f, 1.0f, 0.0f, 3.0f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(K::Hermite(0.5f, 1.0f, 4.0f, 3.0f, 0.0f), 2.5f);
    // At 1 the curve ends on the second value whatever the tangents are, here 4 and 7.
    EXPECT_FLOAT_EQ(K::Hermite(1.0f, 1.0f, 4.0f, 3.0f, 7.0f), 3.0f);
    EXPECT_FLOAT_EQ(K::Lerp(0.25f, 0.0f, 8.0f), 2.0f);

    const std::uint8_t ucSize = K::GetKeySize(K::FLOATKEY, K::BEZKEY);
    NiAnimKey* pkKeys = K::GetOperations(K::FLOATKEY, K::BEZKEY).NewArray(2);
    auto* pk0 = static_cast<NiBezFloatKey*>(pkKeys);
    auto* pk1 = static_cast<NiBezFloatKey*>(K::GetKeyAt(pkKeys, 1, ucSize));
    *pk0 = NiBezFloatKey();
    pk0->m_fTime = 0.0f;
    pk0->m_fValue = 1.0f;
    pk0->m_fOutTan = 4.0f;
    *pk1 = NiBezFloatKey();
    pk1->m_fTime = 2.0f;
    pk1->m_fValue = 3.0f;
    std::uint32_t uiLast = 0;
    // Time 1 is the middle of the 2 s segment, so u = 0.5. The tangent 4 belongs to the whole
    // segment and is not scaled by its length, which gives the same 2.5 as the direct Hermite
    // call.
    EXPECT_FLOAT_EQ(K::EvaluateFloat(1.0f, pkKeys, K::BEZKEY, 2, uiLast, ucSize), 2.5f);
    Free(K::FLOATKEY, K::BEZKEY, pkKeys);
}

TEST(NiKeyLibrary, PositionLinearFrame) {
    const std::uint8_t ucSize = K::GetKeySize(K::POSKEY, K::LINKEY);
    NiAnimKey* pkKeys = K::GetOperations(K::POSKEY, K::LINKEY).NewArray(2);
    auto* pk0 = static_cast<NiPosKey*>(pkKeys);
    auto* pk1 = static_cast<NiPosKey*>(K::GetKeyAt(pkKeys, 1, ucSize));
    pk0->m_fTime = 0.0f;
    pk0->m_kPos = NiPoint3(0, 0, 0);
    pk1->m_fTime = 1.0f;
    pk1->m_kPos = NiPoint3(2, 0, 0);
    const K::Operations& kOps = K::GetOperations(K::POSKEY, K::LINKEY);
    NiPoint3 kD;
    // Starts non-zero, so a second derivative that is never written cannot pass for the expected
    // zero.
    NiPoint3 kS(9, 9, 9);
    kOps.FirstDerivative(0.5f, pk0, pk1, &kD);
    kOps.SecondDerivative(0.5f, pk0, pk1, &kS);
    EXPECT_EQ(kD, NiPoint3(2, 0, 0));
    EXPECT_EQ(kS, NiPoint3::ZERO);
    EXPECT_EQ(kOps.MaxCurvature(pkKeys, 2), 0.0f);
    NiPoint3 kT, kN, kB;
    float fCurvature = -1.0f;
    // On a straight line the second derivative is zero and gives no direction for a normal, so the
    // frame has to pick one perpendicular to the tangent. The binormal follows from the cross
    // product: (1, 0, 0) x (0, -1, 0) = (0, 0, -1).
    K::CoordinateFrame(0.5f, pk0, pk1, K::LINKEY, kT, kN, kB, fCurvature);
    EXPECT_EQ(kT, NiPoint3(1, 0, 0));
    EXPECT_EQ(fCurvature, 0.0f);
    EXPECT_EQ(kN, NiPoint3(0, -1, 0));
    EXPECT_EQ(kB, NiPoint3(0, 0, -1));
    std::uint32_t uiLast = 0;
    EXPECT_EQ(K::EvaluatePosition(0.25f, pkKeys, K::LINKEY, 2, uiLast, ucSize),
              NiPoint3(0.5f, 0, 0));
    Free(K::POSKEY, K::LINKEY, pkKeys);
}

TEST(NiKeyLibrary, PositionBezierCubicAndCurvature) {
    // P(u) = u * (1, 0, 0) + u^2 * (0, 1, 0): D = (1, 2u, 0), S = (0, 2, 0), curvature
    // |D x S| / D.D = 2 / (1 + 4u^2), largest (2) at u = 0.
    const std::uint8_t ucSize = K::GetKeySize(K::POSKEY, K::BEZKEY);
    NiAnimKey* pkKeys = K::GetOperations(K::POSKEY, K::BEZKEY).NewArray(2);
    auto* pk0 = static_cast<NiBezPosKey*>(pkKeys);
    pk0->m_fTime = 0.0f;
    // The tangent and the quadratic coefficient are set by hand to get the curve above.
    // ComputeDerivedValues must not run here, as it would derive the coefficients from positions
    // and tangents and replace this choice.
    pk0->m_kOutTan = NiPoint3(1, 0, 0);
    pk0->m_kA = NiPoint3(0, 1, 0);
    // The second key supplies just the end time. The cubic is held by the first key, so the second
    // position need not match P(1) = (1, 1, 0).
    static_cast<NiBezPosKey*>(K::GetKeyAt(pkKeys, 1, ucSize))->m_fTime = 1.0f;
    std::uint32_t uiLast = 0;
    const NiPoint3 kP = K::EvaluatePosition(0.5f, pkKeys, K::BEZKEY, 2, uiLast, ucSize);
    EXPECT_FLOAT_EQ(kP.x, 0.5f);
    EXPECT_FLOAT_EQ(kP.y, 0.25f);
    EXPECT_FLOAT_EQ(K::GetOperations(K::POSKEY, K::BEZKEY).MaxCurvature(pkKeys, 2), 2.0f);
    Free(K::POSKEY, K::BEZKEY, pkKeys);
}

TEST(NiKeyLibrary, EulerXAngleOfPiAndCopyAndEquality) {
    NiAnimKey* pkEuler = K::GetOperations(K::ROTKEY, K::EULERKEY).NewArray(1);
    auto& kKey = *static_cast<NiEulerRotKey*>(pkEuler);
    const float fPi = 3.14159265f;
    NiAnimKey* pkX = FloatKeys(K::LINKEY, {{0.0f, 0.0f}, {1.0f, fPi}});
    // From here on the Euler key owns pkX, which is released with pkEuler at the end and must not
    // be freed separately.
    K::SetEulerAxes(kKey, static_cast<NiFloatKey*>(pkX), 2, K::LINKEY, nullptr, 0, K::NULLKEY,
                    nullptr, 0, K::NULLKEY);
    EXPECT_EQ(kKey.m_aucKeySize[0], K::GetKeySize(K::FLOATKEY, K::LINKEY));
    EXPECT_EQ(kKey.m_aucKeySize[1], 0);
    std::uint32_t uiLast = 0;
    const NiQuaternion kQ = K::EvaluateRotation(1.0f, pkEuler, K::EULERKEY, 1, uiLast,
                                                K::GetKeySize(K::ROTKEY, K::EULERKEY));
    // Half of pi is pi / 2, so w = cos(pi / 2) = 0 and x = sin(pi / 2) = 1. The two axes without
    // keys add no rotation.
    EXPECT_NEAR(kQ.w, 0.0f, 1e-6f);
    EXPECT_NEAR(kQ.x, 1.0f, 1e-6f);
    EXPECT_NEAR(kQ.y, 0.0f, 1e-6f);
    EXPECT_NEAR(kQ.z, 0.0f, 1e-6f);
    // Past the axis's last key the axis holds its last angle.
    EXPECT_NEAR(K::EvaluateRotation(3.0f, pkEuler, K::EULERKEY, 1, uiLast, 0).x, 1.0f, 1e-6f);

    // The outer key size is 0 here: a single Euler key needs no stepping, and the axes use the
    // sizes stored in it.
    EXPECT_NEAR(K::GetRotationValue(1.0f, pkEuler, K::EULERKEY, 1, 0).x, 1.0f, 1e-6f);

    NiAnimKey* pkCopy = K::GetOperations(K::ROTKEY, K::EULERKEY).NewArray(1);
    K::GetOperations(K::ROTKEY, K::EULERKEY).CopyKey(pkCopy, pkEuler);
    // The copy must have axis arrays of its own. With shared ones, the two Free calls below would
    // release the same memory twice.
    EXPECT_NE(static_cast<NiEulerRotKey*>(pkCopy)->m_apkKeys[0], kKey.m_apkKeys[0]);
    EXPECT_TRUE(K::GetOperations(K::ROTKEY, K::EULERKEY).IsKeyEqual(*pkCopy, *pkEuler));
    // Changes the second angle from pi to 1 in the copy alone, so equality has to look into the
    // axis arrays to notice it.
    static_cast<NiEulerRotKey*>(pkCopy)->m_apkKeys[0][1].m_fValue = 1.0f;
    EXPECT_FALSE(K::GetOperations(K::ROTKEY, K::EULERKEY).IsKeyEqual(*pkCopy, *pkEuler));
    Free(K::ROTKEY, K::EULERKEY, pkCopy);
    Free(K::ROTKEY, K::EULERKEY, pkEuler);
}

// The x component of 5e-9 is stored as exactly 0, while the time and the w of 1 go out unchanged.
TEST(NiKeyLibrary, RotationSaveSnapsTinyComponents) {
    NiAnimKey* pkKeys = K::GetOperations(K::ROTKEY, K::LINKEY).NewArray(1);
    auto& kKey = *static_cast<NiRotKey*>(pkKeys);
    kKey.m_fTime = 0.5f;
    kKey.m_kQuat = NiQuaternion(1.0f, 5e-9f, 0.0f, 0.0f);
    EXPECT_EQ(SaveKeys(K::ROTKEY, K::LINKEY, pkKeys, 1),
              Bytes(ByteBuilder().Float(0.5f).Float(1.0f).Float(0.0f).Float(0.0f).Float(0.0f)));
    // The key in memory has been changed as well, so after saving it agrees with the stored bytes.
    EXPECT_EQ(kKey.m_kQuat.x, 0.0f);
    Free(K::ROTKEY, K::LINKEY, pkKeys);
}

// Each row's stored layout, its round trip, and a cut at every byte failing cleanly.
struct LayoutCase {
    K::KeyContent eContent;
    K::KeyType eType;
    // The count is not part of the bytes for the array as a whole; whoever loads the keys has to
    // know it.
    std::uint32_t uiNum;
    std::vector<std::uint8_t> kBytes;
};

TEST(NiKeyLibrary, StreamLayoutsRoundTripAndCutsFail) {
    // Apart from Euler keys, each record starts with its time, then the value, then tangents or
    // parameters. Derived fields are not stored: a position TCB key is seven floats, one for time,
    // three for position and three for parameters. An Euler key has no time of its own. It lists a
    // count per axis, followed by a type and the keys if the count is not zero, so the empty
    // second axis below takes a single word. A bool value takes one byte.
    const std::vector<LayoutCase> kCases = {
        {K::FLOATKEY, K::LINKEY, 2, Bytes(ByteBuilder().Float(0).Float(1).Float(1).Float(2))},
        {K::FLOATKEY, K::BEZKEY, 1, Bytes(ByteBuilder().Float(0).Float(1).Float(2).Float(3))},
        {K::FLOATKEY, K::TCBKEY, 1,
         Bytes(ByteBuilder().Float(0).Float(1).Float(0.5f).Float(0.25f).Float(-1))},
        {K::FLOATKEY, K::STEPKEY, 1, Bytes(ByteBuilder().Float(0).Float(7))},
        {K::POSKEY, K::LINKEY, 1, Bytes(ByteBuilder().Float(1).Float(2).Float(3).Float(4))},
        {K::POSKEY, K::BEZKEY, 1,
         Bytes(ByteBuilder()
                   .Float(1)
                   .Float(2)
                   .Float(3)
                   .Float(4)
                   .Float(5)
                   .Float(6)
                   .Float(7)
                   .Float(8)
                   .Float(9)
                   .Float(10))},
        {K::POSKEY, K::TCBKEY, 1,
         Bytes(ByteBuilder().Float(1).Float(2).Float(3).Float(4).Float(5).Float(6).Float(7))},
        {K::POSKEY, K::STEPKEY, 1, Bytes(ByteBuilder().Float(1).Float(2).Float(3).Float(4))},
        {K::ROTKEY, K::LINKEY, 1,
         Bytes(ByteBuilder().Float(1).Float(1).Float(0).Float(0).Float(0))},
        {K::ROTKEY, K::BEZKEY, 1,
         Bytes(ByteBuilder().Float(1).Float(0).Float(1).Float(0).Float(0))},
        {K::ROTKEY, K::TCBKEY, 1,
         Bytes(ByteBuilder()
                   .Float(1)
                   .Float(1)
                   .Float(0)
                   .Float(0)
                   .Float(0)
                   .Float(0.1f)
                   .Float(0.2f)
                   .Float(0.3f))},
        {K::ROTKEY, K::STEPKEY, 1,
         Bytes(ByteBuilder().Float(1).Float(1).Float(0).Float(0).Float(0))},
        {K::ROTKEY, K::EULERKEY, 1,
         Bytes(ByteBuilder()
                   .U32(2)
                   .U32(1)
                   .Float(0)
                   .Float(0)
                   .Float(1)
                   .Float(3)
                   .U32(0)
                   .U32(1)
                   .U32(5)
                   .Float(0)
                   .Float(2))},
        {K::COLORKEY, K::LINKEY, 1,
         Bytes(ByteBuilder().Float(1).Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f))},
        {K::COLORKEY, K::STEPKEY, 1,
         Bytes(ByteBuilder().Float(1).Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f))},
        {K::BOOLKEY, K::STEPKEY, 2, Bytes(ByteBuilder().Float(0).U8(1).Float(1).U8(0))},
    };
    for (const LayoutCase& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.eContent << "," << kCase.eType);
        NiAnimKey* pkKeys = LoadKeys(kCase.eContent, kCase.eType, kCase.kBytes, kCase.uiNum);
        ASSERT_NE(pkKeys, nullptr);
        // Saving what was loaded must give back the same bytes, so a field that is dropped or read
        // in the wrong order shows up here.
        EXPECT_EQ(SaveKeys(kCase.eContent, kCase.eType, pkKeys, kCase.uiNum), kCase.kBytes);
        Free(kCase.eContent, kCase.eType, pkKeys);
        // Tries each shorter length from 0 up to one byte less than the full data. The first case
        // has four floats, 16 bytes, and so is cut at 0 to 15.
        for (std::size_t uiCut = 0; uiCut < kCase.kBytes.size(); ++uiCut) {
            const std::vector<std::uint8_t> kShort(
                kCase.kBytes.begin(), kCase.kBytes.begin() + static_cast<std::ptrdiff_t>(uiCut));
            EXPECT_EQ(LoadKeys(kCase.eContent, kCase.eType, kShort, kCase.uiNum), nullptr) << uiCut;
        }
    }
}

// In the last check, 0x40000000 keys of 8 stored bytes need 2^33 bytes. That product wraps to 0 in
// 32 bits, so a size check done in 32 bits would let the count through.
TEST(NiKeyLibrary, OldEulerKeysCarryAnExtraWordAndBadAxisTypesFail) {
    // 77 fills the extra word. After it come one key on the first axis (time 0, value 0.5) and a
    // zero count for each of the other two axes.
    const std::vector<std::uint8_t> kOld =
        Bytes(ByteBuilder().U32(77).U32(1).U32(1).Float(0).Float(0.5f).U32(0).U32(0));
    // For this version the loader has to skip the first word; otherwise 77 would be taken as the
    // key count of the first axis.
    NiAnimKey* pkKeys = LoadKeys(K::ROTKEY, K::EULERKEY, kOld, 1, NiStreamVersion(10, 1, 0, 103));
    ASSERT_NE(pkKeys, nullptr);
    EXPECT_EQ(static_cast<NiEulerRotKey*>(pkKeys)->m_auiNumKeys[0], 1u);
    EXPECT_EQ(static_cast<NiEulerRotKey*>(pkKeys)->m_apkKeys[0][0].m_fValue, 0.5f);
    // Saving never writes the extra word.
    EXPECT_EQ(SaveKeys(K::ROTKEY, K::EULERKEY, pkKeys, 1),
              std::vector<std::uint8_t>(kOld.begin() + 4, kOld.end()));
    Free(K::ROTKEY, K::EULERKEY, pkKeys);

    // An axis type of 4 (no float row) or 9 fails instead of indexing outside the table.
    for (std::uint32_t uiType : {0u, 4u, 9u}) {
        // The count of 1 matters: an axis without keys stores no type, so the bad type would not
        // be read as one.
        const std::vector<std::uint8_t> kBad =
            Bytes(ByteBuilder().U32(1).U32(uiType).Float(0).Float(0.5f).U32(0).U32(0));
        EXPECT_EQ(LoadKeys(K::ROTKEY, K::EULERKEY, kBad, 1), nullptr) << uiType;
    }
    // A count larger than the bytes left is refused before allocation.
    EXPECT_EQ(LoadKeys(K::FLOATKEY, K::LINKEY, Bytes(ByteBuilder().Float(0).Float(1)), 0x40000000u),
              nullptr);
}

TEST(NiKeyLibrary, TCBTangentsOfEvenlySpacedKeysAndEqualTimes) {
    // Keys at 0, 1, 2 with values 0, 1, 4 and zero tension, continuity and bias: the middle
    // key's tangents are (Pn - Pp) / 2 = 2; the first key uses Pp = 2 P0 - P1.
    const std::uint8_t ucSize = K::GetKeySize(K::FLOATKEY, K::TCBKEY);
    struct Case {
        float afTimes[3];
        float afValues[3];
        // Expected m_fDS and m_fDD of the middle key. In the uneven case the plain tangent 2 is
        // scaled by 2 * 1 / 4 = 0.5 on the way in and by 2 * 3 / 4 = 1.5 on the way out, giving 1
        // and 3.
        float fMiddleIn;
        float fMiddleOut;
        // The value before the first key is taken as 2 * 0 - 1 = -1, so its tangent is (1 - -1) /
        // 2 = 1 in all three cases, whatever the times are.
        float fFirstOut;
    };
    const Case akCases[] = {
        {{0, 1, 2}, {0, 1, 4}, 2.0f, 2.0f, 1.0f},
        // Equal times: the zero gap counts as an even split, tangents stay finite.
        {{1, 1, 1}, {0, 1, 4}, 2.0f, 2.0f, 1.0f},
        // Uneven gaps 1 and 3 scale the tangents by 2 dp / 4 and 2 dn / 4.
        {{0, 1, 4}, {0, 1, 4}, 1.0f, 3.0f, 1.0f},
    };
    for (const Case& kCase : akCases) {
        NiAnimKey* pkKeys = K::GetOperations(K::FLOATKEY, K::TCBKEY).NewArray(3);
        for (std::uint32_t i = 0; i < 3; ++i) {
            auto* pkKey = static_cast<NiTCBFloatKey*>(K::GetKeyAt(pkKeys, i, ucSize));
            pkKey->m_fTime = kCase.afTimes[i];
            pkKey->m_fValue = kCase.afValues[i];
        }
        // Works on the whole array at once, since a key's tangents depend on both of its
        // neighbours, and needs times and values to be set already.
        K::GetOperations(K::FLOATKEY, K::TCBKEY).ComputeDerivedValues(pkKeys, 3, ucSize);
        const auto* pk1 = static_cast<NiTCBFloatKey*>(K::GetKeyAt(pkKeys, 1, ucSize));
        EXPECT_FLOAT_EQ(pk1->m_fDS, kCase.fMiddleIn);
        EXPECT_FLOAT_EQ(pk1->m_fDD, kCase.fMiddleOut);
        EXPECT_FLOAT_EQ(static_cast<NiTCBFloatKey*>(pkKeys)->m_fDD, kCase.fFirstOut);
        Free(K::FLOATKEY, K::TCBKEY, pkKeys);
    }
}

TEST(NiKeyLibrary, PositionTCBCoefficientsReproduceTheKeys) {
    const std::uint8_t ucSize = K::GetKeySize(K::POSKEY, K::TCBKEY);
    NiAnimKey* pkKeys = K::GetOperations(K::POSKEY, K::TCBKEY).NewArray(3);
    const float afX[3] = {0.0f, 1.0f, 4.0f};
    for (std::uint32_t i = 0; i < 3; ++i) {
        auto* pkKey = static_cast<NiTCBPosKey*>(K::GetKeyAt(pkKeys, i, ucSize));
        pkKey->m_fTime = static_cast<float>(i);
        pkKey->m_kPos = NiPoint3(afX[i], 0, 0);
    }
    K::GetOperations(K::POSKEY, K::TCBKEY).ComputeDerivedValues(pkKeys, 3, ucSize);
    // The neighbours lie at 0 and 4 with equal gaps, so the tangent is (4 - 0) / 2 = 2.
    EXPECT_FLOAT_EQ(static_cast<NiTCBPosKey*>(K::GetKeyAt(pkKeys, 1, ucSize))->m_kDD.x, 2.0f);
    std::uint32_t uiLast = 0;
    // Evaluation uses the derived coefficients, so the curve meets the keys just when these fit
    // positions and tangents: x is 1 at time 1 and 4 at time 2, the end of the last segment.
    EXPECT_FLOAT_EQ(K::EvaluatePosition(1.0f, pkKeys, K::TCBKEY, 3, uiLast, ucSize).x, 1.0f);
    EXPECT_FLOAT_EQ(K::EvaluatePosition(2.0f, pkKeys, K::TCBKEY, 3, uiLast, ucSize).x, 4.0f);
    Free(K::POSKEY, K::TCBKEY, pkKeys);
}

TEST(NiKeyLibrary, RotationsAreAlignedAndTCBControlsStayFinite) {
    for (K::KeyType eType : {K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY}) {
        SCOPED_TRACE(eType);
        const std::uint8_t ucSize = K::GetKeySize(K::ROTKEY, eType);
        NiAnimKey* pkKeys = K::GetOperations(K::ROTKEY, eType).NewArray(3);
        const NiQuaternion kQ(0.8f, 0.6f, 0.0f, 0.0f);
        // All three are the same rotation, but the middle one has the opposite sign.
        const NiQuaternion akQ[3] = {kQ, -kQ, kQ};
        for (std::uint32_t i = 0; i < 3; ++i) {
            auto* pkKey = static_cast<NiRotKey*>(K::GetKeyAt(pkKeys, i, ucSize));
            // The gaps between keys are then zero, which would turn a plain ratio of gaps into
            // zero divided by zero.
            pkKey->m_fTime = 1.0f; // equal times
            pkKey->m_kQuat = akQ[i];
        }
        K::GetOperations(K::ROTKEY, eType).ComputeDerivedValues(pkKeys, 3, ucSize);
        for (std::uint32_t i = 0; i < 3; ++i) {
            // Alignment runs from front to back. Key 0 keeps its sign, key 1 has a dot product of
            // -1 with it and is negated, and key 2 already agrees with the changed key 1.
            EXPECT_EQ(static_cast<NiRotKey*>(K::GetKeyAt(pkKeys, i, ucSize))->m_kQuat, kQ) << i;
        }
        if (eType == K::TCBKEY) {
            const auto* pk1 = static_cast<NiTCBRotKey*>(K::GetKeyAt(pkKeys, 1, ucSize));
            // The angle between neighbours is zero too, so dividing by its sine without a special
            // case would leave NaN in the controls.
            for (float f : {pk1->m_kA.w, pk1->m_kA.x, pk1->m_kB.w, pk1->m_kB.x}) {
                EXPECT_TRUE(std::isfinite(f));
            }
        }
        Free(K::ROTKEY, eType, pkKeys);
    }
}

TEST(NiKeyLibrary, ScanMatchesAPlainSearchForwardAndBackward) {
    // 30 keys with uneven times, evaluated at advancing and then random-order times: the four
    // keys a step scan must land on the same segment as a plain search.
    NiAnimKey* pkKeys = K::GetOperations(K::FLOATKEY, K::LINKEY).NewArray(30);
    const std::uint8_t ucSize = K::GetKeySize(K::FLOATKEY, K::LINKEY);
    for (std::uint32_t i = 0; i < 30; ++i) {
        auto* pkKey = static_cast<NiFloatKey*>(K::GetKeyAt(pkKeys, i, ucSize));
        // The squares make the gaps grow from 0.1 to 5.7, with the last key at about 84.1.
        pkKey->m_fTime = static_cast<float>(i * i) * 0.1f;
        pkKey->m_fValue = static_cast<float>(i);
    }
    // Each value equals the key's index, so a result names its segment in the whole part and the
    // place within it in the fraction. Time 0.05 lies halfway between the keys at 0 and 0.1 and
    // gives 0.5.
    auto fnExpected = [&](float fTime) {
        for (std::uint32_t i = 1; i < 30; ++i) {
            const auto* pk0 = static_cast<NiFloatKey*>(K::GetKeyAt(pkKeys, i - 1, ucSize));
            const auto* pk1 = static_cast<NiFloatKey*>(K::GetKeyAt(pkKeys, i, ucSize));
            // The first key not before the time closes the segment. A time exactly on an inner key
            // counts as the end of the earlier segment, which gives the same value as the start of
            // the next one.
            if (fTime <= pk1->m_fTime) {
                return pk0->m_fValue + (fTime - pk0->m_fTime) / (pk1->m_fTime - pk0->m_fTime);
            }
        }
        // Reached when the time is past the last key, whose value is 29.
        return 29.0f;
    };
    std::uint32_t uiLast = 0;
    // uiLast is carried from call to call. A step of 0.37 can pass more than one key near the
    // start, where the gaps are small, and stays inside one segment for many calls near the end.
    for (float fTime = 0.0f; fTime <= 84.1f; fTime += 0.37f) {
        EXPECT_NEAR(K::EvaluateFloat(fTime, pkKeys, K::LINKEY, 30, uiLast, ucSize),
                    fnExpected(fTime), 1e-4f)
            << fTime;
    }
    // The cache carries on from the loop above, so these times jump both backwards and forwards
    // from whatever index was left.
    for (float fTime : {80.0f, 3.0f, 50.0f, 0.05f, 84.1f, 84.0f, 10.0f}) {
        EXPECT_NEAR(K::EvaluateFloat(fTime, pkKeys, K::LINKEY, 30, uiLast, ucSize),
                    fnExpected(fTime), 1e-4f)
            << fTime;
    }
    // A stale cache past the array restarts at 0.
    uiLast = 400;
    EXPECT_NEAR(K::EvaluateFloat(0.05f, pkKeys, K::LINKEY, 30, uiLast, ucSize), 0.5f, 1e-5f);
    Free(K::FLOATKEY, K::LINKEY, pkKeys);
}

TEST(NiKeyLibrary, EqualityAndCopyCoverTheStoredFields) {
    NiTCBFloatKey kA;
    kA.m_fTime = 1.0f;
    kA.m_fValue = 2.0f;
    kA.m_fBias = 0.5f;
    kA.m_fDD = 3.0f;
    NiTCBFloatKey kB;
    K::GetOperations(K::FLOATKEY, K::TCBKEY).CopyKey(&kB, &kA);
    const K::EqualFunction IsKeyEqual = K::GetOperations(K::FLOATKEY, K::TCBKEY).IsKeyEqual;
    EXPECT_TRUE(IsKeyEqual(kA, kB));
    // The derived tangent is copied along with the stored fields, so a copied key can be evaluated
    // without computing it again.
    EXPECT_EQ(kB.m_fDD, 3.0f);
    // Time and value still match, so the difference has to be found in the bias.
    kB.m_fBias = 0.0f;
    EXPECT_FALSE(IsKeyEqual(kA, kB));

    // Position Bezier equality ignores the coefficients; position TCB compares them.
    NiBezPosKey kP;
    NiBezPosKey kQ;
    kQ.m_kA = NiPoint3(1, 0, 0);
    EXPECT_TRUE(K::GetOperations(K::POSKEY, K::BEZKEY).IsKeyEqual(kP, kQ));
    kQ.m_kOutTan = NiPoint3(1, 0, 0);
    EXPECT_FALSE(K::GetOperations(K::POSKEY, K::BEZKEY).IsKeyEqual(kP, kQ));
    NiTCBPosKey kS;
    NiTCBPosKey kT;
    kT.m_kB = NiPoint3(0, 1, 0);
    EXPECT_FALSE(K::GetOperations(K::POSKEY, K::TCBKEY).IsKeyEqual(kS, kT));

    NiBoolKey kOn;
    kOn.m_bBool = true;
    NiBoolKey kOff;
    // Both keys have the same time, so the bool alone makes them differ.
    EXPECT_FALSE(K::GetOperations(K::BOOLKEY, K::STEPKEY).IsKeyEqual(kOn, kOff));
    // Null rows create nothing and load nothing.
    EXPECT_EQ(K::GetOperations(K::POSKEY, K::NULLKEY).NewArray(3), nullptr);
    // NewArray can be called on an empty row, but InsertKey is a null pointer there and has to be
    // checked first. A row that does exist can lack an operation as well: linear colour keys have
    // no derived values to compute.
    EXPECT_EQ(K::GetOperations(K::FLOATKEY, K::NULLKEY).InsertKey, nullptr);
    EXPECT_EQ(K::GetOperations(K::COLORKEY, K::LINKEY).ComputeDerivedValues, nullptr);
}

} // namespace
