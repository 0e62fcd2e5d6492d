/*
 * Checks two range operations of the key library: one adds keys at the ends of a time range to an
 * existing array, the other copies the keys inside a range and shifts their times so that the
 * range begins at 0. Key arrays are built from (time, value) pairs, passed to the library, then
 * read back as pairs and compared with plain lists. The pointer and count are read again after
 * each call, since the call may change them. Both operations also run on Euler rotation keys,
 * where one key holds a separate float array, count, type and key size for each axis.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/tests/KeyArrayTestSupport.h"

namespace {

using K = NiKeyLibrary;
using Pairs = std::vector<std::pair<float, float>>;

// Writes only time and value, through NiFloatKey, so the same builder serves all the float key
// types used here. Derived values are not computed.
KeyArray FloatArrayOf(K::KeyType eType, const Pairs& kKeys) {
    KeyArray kArray(K::FLOATKEY, eType, static_cast<std::uint32_t>(kKeys.size()));
    for (std::uint32_t i = 0; i < kArray.m_uiNumKeys; ++i) {
        kArray.At<NiFloatKey>(i).m_fTime = kKeys[i].first;
        kArray.At<NiFloatKey>(i).m_fValue = kKeys[i].second;
    }
    return kArray;
}

// Steps through the array by ucKeySize with GetKeyAt, because keys of other types can be larger
// than NiFloatKey and pkKeys[i] would then land inside a key. A count of 0 gives an empty list
// without touching pkKeys.
Pairs FloatPairs(NiFloatKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize) {
    Pairs kPairs;
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const auto* pkKey = static_cast<NiFloatKey*>(K::GetKeyAt(pkKeys, i, ucKeySize));
        kPairs.emplace_back(pkKey->m_fTime, pkKey->m_fValue);
    }
    return kPairs;
}

// One AddRangeEndKeys case, with the whole array expected afterwards. Pairs are compared with
// exact float equality, so new rows need times and values that floats hold exactly, such as
// quarters.
struct RangeCase {
    Pairs kKeys;
    float fBegin;
    float fEnd;
    Pairs kExpected;
};
// Linear float keys, value = 4 * time.
const RangeCase g_akRangeCases[] = {
    // One key at begin: unchanged.
    {{{0.25f, 1.0f}}, 0.25f, 0.75f, {{0.25f, 1.0f}}},
    // Two keys 0..1 and the range (0.25, 0.75): both ends inserted, four keys.
    {{{0.0f, 0.0f}, {1.0f, 4.0f}},
     0.25f,
     0.75f,
     {{0.0f, 0.0f}, {0.25f, 1.0f}, {0.75f, 3.0f}, {1.0f, 4.0f}}},
    // One key at end: only begin is added, with the key's value.
    {{{0.75f, 3.0f}}, 0.25f, 0.75f, {{0.25f, 3.0f}, {0.75f, 3.0f}}},
    // Keys at both ends: unchanged.
    {{{0.25f, 1.0f}, {0.75f, 3.0f}}, 0.25f, 0.75f, {{0.25f, 1.0f}, {0.75f, 3.0f}}},
    // A range past the keys: the end keys hold the clamped values.
    {{{0.0f, 0.0f}, {1.0f, 4.0f}},
     0.5f,
     2.0f,
     {{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 4.0f}, {2.0f, 4.0f}}},
};

TEST(NiKeyRanges, AddRangeEndKeysInsertsTheMissingEnds) {
    for (const RangeCase& kCase : g_akRangeCases) {
        SCOPED_TRACE(testing::Message()
                     << kCase.kKeys.size() << " keys, " << kCase.fBegin << ".." << kCase.fEnd);
        // Built anew for each case, since the call below changes the array and its count.
        KeyArray kKeys = FloatArrayOf(K::LINKEY, kCase.kKeys);
        K::AddRangeEndKeys(K::FLOATKEY, K::LINKEY, kKeys.m_pkKeys, kKeys.m_uiNumKeys, kCase.fBegin,
                           kCase.fEnd);
        EXPECT_EQ(FloatPairs(static_cast<NiFloatKey*>(kKeys.m_pkKeys), kKeys.m_uiNumKeys,
                             kKeys.KeySize()),
                  kCase.kExpected);
        // The count the library reports for the array must agree with the caller's count, also
        // where nothing was inserted.
        EXPECT_EQ(K::GetArrayCount(kKeys.m_pkKeys), kKeys.m_uiNumKeys);
    }
}

TEST(NiKeyRanges, AddRangeEndKeysWorksForOtherRowsAndLeavesRowsWithoutInsertion) {
    // Position TCB: the inserted ends get their derived values.
    KeyArray kPos(K::POSKEY, K::TCBKEY, 2);
    kPos.At<NiTCBPosKey>(1).m_fTime = 1.0f;
    kPos.At<NiTCBPosKey>(1).m_kPos = NiPoint3(4, 0, 0);
    kPos.Compute();
    K::AddRangeEndKeys(K::POSKEY, K::TCBKEY, kPos.m_pkKeys, kPos.m_uiNumKeys, 0.25f, 0.5f);
    EXPECT_EQ(Times(kPos), (std::vector<float>{0.0f, 0.25f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(kPos.At<NiTCBPosKey>(1).m_kPos.x, 1.0f);
    // Key 1 is the inserted key at 0.25, so a nonzero m_kDD shows that derived values were
    // computed for it too.
    EXPECT_NE(kPos.At<NiTCBPosKey>(1).m_kDD, NiPoint3::ZERO);

    // A null row has no insertion: nothing happens.
    NiAnimKey* pkNone = nullptr;
    std::uint32_t uiNone = 0;
    K::AddRangeEndKeys(K::FLOATKEY, K::NULLKEY, pkNone, uiNone, 0.0f, 1.0f);
    EXPECT_EQ(pkNone, nullptr);
    EXPECT_EQ(uiNone, 0u);
}

TEST(NiKeyRanges, AddRangeEndKeysOfEulerKeysRunsOnEveryAxis) {
    KeyArray kX = FloatArray(K::LINKEY, {{0.0f, 0.0f}, {1.0f, 4.0f}});
    KeyArray kY = FloatArray(K::BEZKEY, {{0.25f, 2.0f}});
    KeyArray kEuler(K::ROTKEY, K::EULERKEY, 1);
    // The reference is read again after AddRangeEndKeys, so the test relies on the Euler key
    // itself staying in place while its axis arrays change.
    NiEulerRotKey& kKey = kEuler.At<NiEulerRotKey>(0);
    K::SetEulerAxes(kKey, kX.ReleaseFloat(), 2, K::LINKEY, kY.ReleaseFloat(), 1, K::BEZKEY, nullptr,
                    0, K::NULLKEY);
    // Starts at a nonzero index so that the reset to 0 is visible. Index 1 meant the key at 1.0
    // before the insertion, but the key at 0.25 after it.
    kKey.m_auiLastIdx[0] = 1;
    K::AddRangeEndKeys(K::ROTKEY, K::EULERKEY, kEuler.m_pkKeys, kEuler.m_uiNumKeys, 0.25f, 0.75f);
    // The ends are inserted into the axis arrays, so the number of Euler keys stays 1.
    EXPECT_EQ(kEuler.m_uiNumKeys, 1u);
    EXPECT_EQ(FloatPairs(kKey.m_apkKeys[0], kKey.m_auiNumKeys[0], kKey.m_aucKeySize[0]),
              (Pairs{{0.0f, 0.0f}, {0.25f, 1.0f}, {0.75f, 3.0f}, {1.0f, 4.0f}}));
    EXPECT_EQ(kKey.m_auiLastIdx[0], 0u);
    EXPECT_EQ(kKey.m_aucKeySize[0], K::GetKeySize(K::FLOATKEY, K::LINKEY));
    // The Y axis holds one key at begin: unchanged. Z has no keys: untouched.
    EXPECT_EQ(FloatPairs(kKey.m_apkKeys[1], kKey.m_auiNumKeys[1], kKey.m_aucKeySize[1]),
              (Pairs{{0.25f, 2.0f}}));
    EXPECT_EQ(kKey.m_aucKeySize[1], K::GetKeySize(K::FLOATKEY, K::BEZKEY));
    EXPECT_EQ(kKey.m_auiNumKeys[2], 0u);
    EXPECT_EQ(kKey.m_apkKeys[2], nullptr);
}

TEST(NiKeyRanges, CopyKeysInRangeCopiesAndShiftsTheKeys) {
    struct Case {
        float fBegin;
        float fEnd;
        Pairs kExpected;
    };
    // Both bounds are inclusive, and each copied time is the key time minus fBegin: for 2.5..10,
    // the key at 3.0 moves to 0.5. No keys are made at the bounds, so -1..0.5 yields just the key
    // at 0, moved to 1.0.
    const Case akCases[] = {
        {1.0f, 2.0f, {{0.0f, 10.0f}, {0.5f, 15.0f}, {1.0f, 20.0f}}},
        {-1.0f, 0.5f, {{1.0f, 0.0f}}},
        {2.5f, 10.0f, {{0.5f, 30.0f}}},
        {0.0f, 3.0f, {{0.0f, 0.0f}, {1.0f, 10.0f}, {1.5f, 15.0f}, {2.0f, 20.0f}, {3.0f, 30.0f}}},
        // Nothing in range: begin above every key, or a gap between keys.
        {4.0f, 5.0f, {}},
        {1.1f, 1.4f, {}},
    };
    for (K::KeyType eType : {K::LINKEY, K::BEZKEY, K::TCBKEY, K::STEPKEY}) {
        // One source array serves all the cases of a type, so a copy that altered its source would
        // upset the later cases.
        KeyArray kKeys = FloatArrayOf(
            eType, {{0.0f, 0.0f}, {1.0f, 10.0f}, {1.5f, 15.0f}, {2.0f, 20.0f}, {3.0f, 30.0f}});
        for (const Case& kCase : akCases) {
            SCOPED_TRACE(testing::Message() << eType << ": " << kCase.fBegin << ".." << kCase.fEnd);
            NiAnimKey* pkCopy = kKeys.m_pkKeys; // overwritten
            // A nonzero start value, like the non-null pointer above, makes the empty cases fail
            // unless the call writes both outputs.
            std::uint32_t uiCopy = 77;
            K::CopyKeysInRange(K::FLOATKEY, eType, kKeys.m_pkKeys, kKeys.m_uiNumKeys, kCase.fBegin,
                               kCase.fEnd, pkCopy, uiCopy);
            KeyArray kCopy(K::FLOATKEY, eType);
            kCopy.m_pkKeys = pkCopy;
            kCopy.m_uiNumKeys = uiCopy;
            if (kCase.kExpected.empty()) {
                EXPECT_EQ(pkCopy, nullptr);
                EXPECT_EQ(uiCopy, 0u);
                // Leaves before GetArrayCount, which would otherwise be asked about a null array.
                continue;
            }
            EXPECT_EQ(FloatPairs(static_cast<NiFloatKey*>(pkCopy), uiCopy, kCopy.KeySize()),
                      kCase.kExpected);
            EXPECT_EQ(K::GetArrayCount(pkCopy), uiCopy);
        }
    }
}

TEST(NiKeyRanges, CopyKeysInRangeKeepsEveryField) {
    KeyArray kKeys(K::POSKEY, K::BEZKEY, 3);
    // The index goes into a different component of each field, so a mixed-up field or a
    // neighbouring key shows as a mismatch.
    for (std::uint32_t i = 0; i < 3; ++i) {
        auto& kKey = kKeys.At<NiBezPosKey>(i);
        kKey.m_fTime = static_cast<float>(i);
        kKey.m_kPos = NiPoint3(static_cast<float>(i), 1, 2);
        kKey.m_kInTan = NiPoint3(3, static_cast<float>(i), 4);
        kKey.m_kOutTan = NiPoint3(5, 6, static_cast<float>(i));
    }
    kKeys.Compute();
    KeyArray kCopy(K::POSKEY, K::BEZKEY);
    K::CopyKeysInRange(K::POSKEY, K::BEZKEY, kKeys.m_pkKeys, 3, 1.0f, 2.0f, kCopy.m_pkKeys,
                       kCopy.m_uiNumKeys);
    // Stops the test on a wrong count, because the loop below reads two keys from the copy.
    ASSERT_EQ(kCopy.m_uiNumKeys, 2u);
    for (std::uint32_t i = 0; i < 2; ++i) {
        // The range 1..2 leaves out source key 0, so copy i matches source key i + 1. Only the
        // time differs: source key 2 arrives at 2 - 1 = 1.
        NiBezPosKey kExpected = kKeys.At<NiBezPosKey>(i + 1);
        kExpected.m_fTime -= 1.0f;
        const NiBezPosKey& kActual = kCopy.At<NiBezPosKey>(i);
        EXPECT_TRUE(kCopy.Ops().IsKeyEqual(kActual, kExpected)) << i;
        EXPECT_EQ(kActual.m_kA, kExpected.m_kA) << i;
        EXPECT_EQ(kActual.m_kB, kExpected.m_kB) << i;
    }
}

TEST(NiKeyRanges, CopyKeysInRangeOfEulerKeysCopiesEveryAxis) {
    KeyArray kX = FloatArray(
        K::LINKEY, {{0.0f, 0.0f}, {1.0f, 10.0f}, {1.5f, 15.0f}, {2.0f, 20.0f}, {3.0f, 30.0f}});
    // Both Z keys lie after the range 1..2, while Y has no keys at all, which covers two ways for
    // an axis to end up empty.
    KeyArray kZ = FloatArray(K::TCBKEY, {{5.0f, 1.0f}, {6.0f, 2.0f}});
    KeyArray kEuler(K::ROTKEY, K::EULERKEY, 1);
    K::SetEulerAxes(kEuler.At<NiEulerRotKey>(0), kX.ReleaseFloat(), 5, K::LINKEY, nullptr, 0,
                    K::NULLKEY, kZ.ReleaseFloat(), 2, K::TCBKEY);
    KeyArray kCopy(K::ROTKEY, K::EULERKEY);
    K::CopyKeysInRange(K::ROTKEY, K::EULERKEY, kEuler.m_pkKeys, 1, 1.0f, 2.0f, kCopy.m_pkKeys,
                       kCopy.m_uiNumKeys);
    ASSERT_EQ(kCopy.m_uiNumKeys, 1u);
    ASSERT_NE(kCopy.m_pkKeys, nullptr);
    const NiEulerRotKey& kKey = kCopy.At<NiEulerRotKey>(0);
    EXPECT_EQ(kKey.m_auiKeyType[0], K::LINKEY);
    EXPECT_EQ(kKey.m_aucKeySize[0], K::GetKeySize(K::FLOATKEY, K::LINKEY));
    EXPECT_EQ(FloatPairs(kKey.m_apkKeys[0], kKey.m_auiNumKeys[0], kKey.m_aucKeySize[0]),
              (Pairs{{0.0f, 10.0f}, {0.5f, 15.0f}, {1.0f, 20.0f}}));
    // Axes without keys in the range are empty, with the null type.
    for (int i : {1, 2}) {
        EXPECT_EQ(kKey.m_auiNumKeys[i], 0u) << i;
        EXPECT_EQ(kKey.m_apkKeys[i], nullptr) << i;
        // For Z this is a change of type, from TCBKEY in the source to NULLKEY in the copy.
        EXPECT_EQ(kKey.m_auiKeyType[i], K::NULLKEY) << i;
    }
    // The source keeps its own arrays.
    EXPECT_EQ(kEuler.At<NiEulerRotKey>(0).m_auiNumKeys[2], 2u);

    NiAnimKey* pkNone = nullptr;
    // Starts at 5 so that the 0 expected below has to come from the call, even with a null source.
    std::uint32_t uiNone = 5;
    K::CopyKeysInRange(K::ROTKEY, K::EULERKEY, nullptr, 0, 0.0f, 1.0f, pkNone, uiNone);
    EXPECT_EQ(pkNone, nullptr);
    EXPECT_EQ(uiNone, 0u);
}

} // namespace
