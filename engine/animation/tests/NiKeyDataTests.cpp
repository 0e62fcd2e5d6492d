/*
 * Checks the animation key data classes by building them from sample keys or from hand-written
 * file bytes, streaming them, and reading the keys back with their count, type and size.
 * Hand-written files go through a scene file builder and an object stream, so a test controls the
 * version, the class name and the exact bytes, while other tests save an object and load the
 * result. Key arrays come from the key library and change hands by explicit ownership rules, which
 * the replacing and setting tests pin down. Later tests cover equality, cloning, debug strings,
 * loader registration and cutting or extending keys to a time range. The tests depend on the key
 * library's shared operation table, and one of them changes it for a while and puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiUVData.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "tools/animdata/AnimationSamples.h"

namespace {

using K = NiKeyLibrary;

constexpr std::uint32_t OLD_VERSION = NiStreamVersion(10, 1, 0, 0);

// The result is a borrowed pointer that takes no reference of its own. The caller has to keep the
// smart pointer it passed in for as long as it uses the result.
template <class T>
T* As(const NiRefPtr<NiObject>& spObject) {
    return NiDynamicCast<T>(static_cast<NiObject*>(spObject));
}

// LoadOne
//   The first top-level object of a fixture; null when the load fails.
NiRefPtr<NiObject> LoadOne(SceneFile& kFile) {
    // The stream dies when this function returns. The returned smart pointer holds its own
    // reference, so the loaded object outlives the stream.
    NiObjectStream kStream;
    if (!kFile.Load(kStream)) {
        return nullptr;
    }
    return kStream.GetObjectAt(0);
}

// DebugTail
//   The last uiCount debug strings of an object.
std::vector<std::string> DebugTail(NiObject* pkObject, std::size_t uiCount) {
    NiDebugStringArray kStrings;
    pkObject->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        // Each line is copied into a std::string because the vector outlives the debug string
        // array, which is local to this function.
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    // Without this exit the iterator below would step back past the start of the vector. An object
    // with too few lines yields all of them, and the caller's comparison then fails with the real
    // content shown.
    if (kLines.size() < uiCount) {
        return kLines;
    }
    return std::vector<std::string>(kLines.end() - static_cast<long>(uiCount), kLines.end());
}

using KeyDataTest = AnimationTest;

// ---- round trips ----------------------------------------------------------------------------

TEST_F(KeyDataTest, EveryClassWithEveryRowRoundTripsEqualAndToTheSameBytes) {
    for (const KeyDataSample& kCase : KeyDataSamples()) {
        // The label names the sample in each failure message, since the same checks run for all of
        // them.
        SCOPED_TRACE(kCase.m_kLabel);
        NiRefPtr<NiObject> spData = kCase.m_fnMake();
        const std::vector<std::uint8_t> kBytes = SaveToBytes(spData);
        ASSERT_FALSE(kBytes.empty());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes));
        EXPECT_EQ(kStream.GetFileVersion(), NiStreamVersion(20, 0, 0, 4));
        NiRefPtr<NiObject> spLoaded = kStream.GetObjectAt(0);
        ASSERT_NE(spLoaded, nullptr);
        EXPECT_EQ(spLoaded->GetTypeRecord(), spData->GetTypeRecord());
        // Equality is asked both ways because each call runs the method of the object on its left.
        // A comparison that ignored something on one side could pass in one direction and fail in
        // the other.
        EXPECT_TRUE(spLoaded->IsEqual(spData));
        EXPECT_TRUE(spData->IsEqual(spLoaded));
        // Saving the loaded object again catches what an equality test may miss. A field that is
        // streamed but not compared would still change the bytes.
        EXPECT_EQ(SaveToBytes(spLoaded), kBytes);
    }
}

TEST_F(KeyDataTest, AFileCutAtAnyByteFailsWithNothingLeaked) {
    for (const KeyDataSample& kCase : KeyDataSamples()) {
        SCOPED_TRACE(kCase.m_kLabel);
        // Each sample is saved in full first, and the whole byte array goes to the helper, so the
        // cuts fall in the class data as well as in the header and the closing top-level list.
        ExpectEveryCutFails(SaveToBytes(kCase.m_fnMake()));
    }
}

TEST_F(KeyDataTest, EmptyObjectsRoundTripWithNullKeyArrays) {
    NiFloatDataPtr spData = new NiFloatData;
    NiRefPtr<NiObject> spLoaded = RoundTrip(spData);
    NiFloatData* pkLoaded = As<NiFloatData>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    // The three outputs start with values that an empty object must not report. If GetKeys
    // returned null without writing them, the 9s and LINKEY would remain and the checks below
    // would fail.
    std::uint32_t uiNum = 9;
    K::KeyType eType = K::LINKEY;
    std::uint8_t ucSize = 9;
    EXPECT_EQ(pkLoaded->GetKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    EXPECT_EQ(eType, K::NULLKEY);
    EXPECT_EQ(ucSize, 0u);
    EXPECT_TRUE(pkLoaded->IsEqual(spData));
    // The empty object saves its count alone, one key adds the type and the key.
    NiFloatDataPtr spOne = new NiFloatData;
    spOne->ReplaceKeys(static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::LINKEY, 1)), 1,
                       K::LINKEY);
    // Both objects save the same class and a count, so the difference is what one key adds: 4
    // bytes for the type word and 8 for a linear key, which is a float time and a float value.
    EXPECT_EQ(SaveToBytes(spOne).size(), SaveToBytes(spData).size() + 4 + 8);
}

TEST_F(KeyDataTest, ThreeLinearFloatKeysLoadWithTheirValues) {
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiFloatData"});
    // The object's data is a u32 count, a u32 key type and then the keys. Here the time and value
    // pairs are (0, 1), (1, 2) and (2, -3), so reading time and value in the wrong order shows up
    // in the checks.
    kFile.BeginObject(0).Bytes().U32(3).U32(K::LINKEY);
    kFile.Bytes().Float(0.0f).Float(1.0f).Float(1.0f).Float(2.0f).Float(2.0f).Float(-3.0f);
    NiRefPtr<NiObject> spLoaded = LoadOne(kFile);
    NiFloatData* pkData = As<NiFloatData>(spLoaded);
    ASSERT_NE(pkData, nullptr);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    NiFloatKey* pkKeys = pkData->GetKeys(uiNum, eType, ucSize);
    ASSERT_EQ(uiNum, 3u);
    EXPECT_EQ(eType, K::LINKEY);
    // The size is the distance in bytes from one key to the next in memory. Indexing the returned
    // pointer directly is right here because linear float keys are plain NiFloatKey objects.
    EXPECT_EQ(ucSize, sizeof(NiFloatKey));
    EXPECT_EQ(pkKeys[2].m_fTime, 2.0f);
    EXPECT_EQ(pkKeys[2].m_fValue, -3.0f);
    EXPECT_EQ(pkKeys[1].m_fValue, 2.0f);
}

// ---- older files and old names --------------------------------------------------------------

TEST_F(KeyDataTest, OldBoolDataHasNoKeyTypeWordAndReadsStepKeys) {
    // Both class names must lead to the same loader and the same layout, so the whole test runs
    // once for each.
    for (const char* pcName : {"NiBoolData", "NiVisData"}) {
        SCOPED_TRACE(pcName);
        SceneFile kFile(OLD_VERSION, {pcName});
        // The count is followed straight by the keys, each a 4-byte time and a 1-byte value: 4 + 2
        // * 5 = 14 bytes. A loader that expected a type word would take the first key's time for
        // it.
        kFile.BeginObject(0).Bytes().U32(2).Float(0.0f).U8(1).Float(1.5f).U8(0);
        const ByteBuilder& kBuilt = kFile.Finish();
        const std::vector<std::uint8_t> kOld(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kOld));
        // The raw pointer is borrowed from the object that the stream holds, so the stream has to
        // stay in scope for the rest of this pass.
        NiBoolData* pkData = NiDynamicCast<NiBoolData>(kStream.GetObjectAt(0));
        ASSERT_NE(pkData, nullptr);
        std::uint32_t uiNum = 0;
        K::KeyType eType = K::NULLKEY;
        std::uint8_t ucSize = 0;
        const NiBoolKey* pkKeys = pkData->GetKeys(uiNum, eType, ucSize);
        ASSERT_EQ(uiNum, 2u);
        EXPECT_EQ(eType, K::STEPKEY);
        EXPECT_EQ(ucSize, sizeof(NiBoolKey));
        EXPECT_TRUE(pkKeys[0].m_bBool);
        EXPECT_FALSE(pkKeys[1].m_bBool);
        EXPECT_EQ(pkKeys[1].m_fTime, 1.5f);

        // Saving writes the key type: the file ends in the object (count, type, keys) and the
        // top-level list.
        ByteBuilder kExpected;
        // The expected tail is 26 bytes long: 8 for the count and the type, 10 for the two keys
        // and 8 for a top-level list of one entry that points at object 0.
        kExpected.U32(2).U32(K::STEPKEY).Float(0.0f).U8(1).Float(1.5f).U8(0).U32(1).U32(0);
        const std::vector<std::uint8_t> kSaved = SaveToBytes(pkData);
        // Guards the iterator arithmetic below, which would step back before the start of a
        // shorter array. Comparing just the tail leaves the header out of the expectation.
        ASSERT_GE(kSaved.size(), kExpected.Size());
        EXPECT_EQ(std::vector<std::uint8_t>(kSaved.end() - static_cast<long>(kExpected.Size()),
                                            kSaved.end()),
                  std::vector<std::uint8_t>(kExpected.Data(), kExpected.Data() + kExpected.Size()));
        NiRefPtr<NiObject> spAgain = RoundTrip(pkData);
        ASSERT_NE(spAgain, nullptr);
        EXPECT_TRUE(spAgain->IsEqual(pkData));
        ExpectEveryCutFails(kOld);
    }
}

TEST_F(KeyDataTest, NewerBoolDataUnderTheOldNameReadsTheKeyType) {
    // The version decides whether the type word is there, not the class name. With the old name
    // and a newer version the data is a count of 1, the type, then time 0.25 and value 1.
    SceneFile kFile(NiStreamVersion(10, 1, 0, 106), {"NiVisData"});
    kFile.BeginObject(0).Bytes().U32(1).U32(K::STEPKEY).Float(0.25f).U8(1);
    NiRefPtr<NiObject> spLoaded = LoadOne(kFile);
    NiBoolData* pkData = As<NiBoolData>(spLoaded);
    ASSERT_NE(pkData, nullptr);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    const NiBoolKey* pkKeys = pkData->GetKeys(uiNum, eType, ucSize);
    ASSERT_EQ(uiNum, 1u);
    EXPECT_EQ(eType, K::STEPKEY);
    EXPECT_EQ(pkKeys[0].m_fTime, 0.25f);
    EXPECT_TRUE(pkKeys[0].m_bBool);
}

// OldEulerFile
//   A keyframe data record of a file before 10.1.0.104 under the old name: one Euler key
//   (with the extra u32) whose X axis holds two linear keys and whose Z axis one step key,
//   then two linear position keys and no scale keys.
SceneFile OldEulerFile(const char* pcName) {
    SceneFile kFile(OLD_VERSION, {pcName});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    // The extra word has a value that cannot pass for real data. A loader that did not skip it
    // would take 0xDEADBEEF as the X axis key count and run past the end of the file.
    kBytes.U32(1).U32(K::EULERKEY).U32(0xDEADBEEF);
    // The X axis goes from angle 0 at time 0 to pi at time 1. Each axis has its own count and
    // type, so the three axes can differ in both.
    kBytes.U32(2).U32(K::LINKEY).Float(0.0f).Float(0.0f).Float(1.0f).Float(3.14159265f);
    // An axis without keys is a lone zero count, with no type word after it. The same holds for
    // the scale keys that end the record.
    kBytes.U32(0);
    kBytes.U32(1).U32(K::STEPKEY).Float(0.0f).Float(0.5f);
    kBytes.U32(2).U32(K::LINKEY);
    kBytes.Float(0.0f).Float(1.0f).Float(2.0f).Float(3.0f);
    kBytes.Float(1.0f).Float(4.0f).Float(5.0f).Float(6.0f);
    kBytes.U32(0);
    return kFile;
}

TEST_F(KeyDataTest, OldKeyframeDataLoadsAsTransformDataWithEulerAxes) {
    for (const char* pcName : {"NiKeyframeData", "NiTransformData"}) {
        SCOPED_TRACE(pcName);
        SceneFile kFile = OldEulerFile(pcName);
        const ByteBuilder& kBuilt = kFile.Finish();
        const std::vector<std::uint8_t> kOld(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
        NiObjectStream kStream;
        // The load runs on a copy of the finished bytes because the same bytes are cut at the end
        // of the pass.
        ASSERT_TRUE(LoadFromBytes(kStream, kOld));
        NiTransformData* pkData = NiDynamicCast<NiTransformData>(kStream.GetObjectAt(0));
        ASSERT_NE(pkData, nullptr);

        std::uint32_t uiNum = 0;
        K::KeyType eType = K::NULLKEY;
        std::uint8_t ucSize = 0;
        NiRotKey* pkRot = pkData->GetRotKeys(uiNum, eType, ucSize);
        ASSERT_EQ(uiNum, 1u);
        // This check has to stop the test before the cast below. With another key type the array
        // would not hold NiEulerRotKey objects, and reading the axis fields would go out of
        // bounds.
        ASSERT_EQ(eType, K::EULERKEY);
        EXPECT_EQ(ucSize, sizeof(NiEulerRotKey));
        const auto& kEuler = *static_cast<NiEulerRotKey*>(pkRot);
        EXPECT_EQ(kEuler.m_auiNumKeys[0], 2u);
        EXPECT_EQ(kEuler.m_auiKeyType[0], K::LINKEY);
        EXPECT_EQ(kEuler.m_auiNumKeys[1], 0u);
        EXPECT_EQ(kEuler.m_apkKeys[1], nullptr);
        EXPECT_EQ(kEuler.m_auiNumKeys[2], 1u);
        EXPECT_EQ(kEuler.m_auiKeyType[2], K::STEPKEY);
        EXPECT_EQ(kEuler.m_apkKeys[2][0].m_fValue, 0.5f);
        // At time 1 X is pi and Z the step's 0.5: w = 0, x = cos 0.25, y = sin 0.25, z = 0.
        const NiQuaternion kQ = K::GetRotationValue(1.0f, pkRot, eType, uiNum, ucSize);
        // The half angle of pi gives the X quaternion (0, 1, 0, 0), the half angle of 0.5 gives
        // the Z quaternion (cos 0.25, 0, 0, sin 0.25), and the empty Y axis adds no turn. Z times
        // X is (0, cos 0.25, sin 0.25, 0). The opposite order would flip the sign of y, so these
        // checks also fix the order of the axes.
        EXPECT_NEAR(kQ.w, 0.0f, 1e-6f);
        EXPECT_NEAR(kQ.x, std::cos(0.25f), 1e-6f);
        EXPECT_NEAR(kQ.y, std::sin(0.25f), 1e-6f);
        EXPECT_NEAR(kQ.z, 0.0f, 1e-6f);

        const NiPosKey* pkPos = pkData->GetPosKeys(uiNum, eType, ucSize);
        ASSERT_EQ(uiNum, 2u);
        EXPECT_EQ(eType, K::LINKEY);
        EXPECT_EQ(pkPos[1].m_kPos, NiPoint3(4.0f, 5.0f, 6.0f));
        EXPECT_EQ(pkData->GetScaleKeys(uiNum, eType, ucSize), nullptr);
        EXPECT_EQ(uiNum, 0u);

        // Saved again it is a current transform data that loads equal.
        NiRefPtr<NiObject> spAgain = RoundTrip(pkData);
        ASSERT_NE(spAgain, nullptr);
        // Whichever name the file used, the object that comes back from a new save has the current
        // class. The old name is a matter for the loader alone and does not survive a save.
        EXPECT_EQ(spAgain->GetTypeRecord(), NiTransformData::GetStaticTypeRecord());
        EXPECT_TRUE(spAgain->IsEqual(pkData));
        ExpectEveryCutFails(kOld);
    }
}

// ---- damaged files --------------------------------------------------------------------------

TEST_F(KeyDataTest, AKeyTypeWithoutALoadOperationFailsTheLoad) {
    struct Case {
        const char* m_pcClass;
        std::uint32_t m_uiType;
    };
    // The cases mix bare numbers with named key types that are valid for some contents but not for
    // the one in the file, such as Euler keys for floats. The loader must therefore check the pair
    // of content and type, not just the range of the type.
    const Case akCases[] = {
        {"NiFloatData", 6},         {"NiFloatData", 0xFFFFFFFF}, {"NiFloatData", K::EULERKEY},
        {"NiPosData", K::EULERKEY}, {"NiColorData", K::BEZKEY},  {"NiColorData", K::TCBKEY},
        {"NiBoolData", K::LINKEY},  {"NiBoolData", 7},           {"NiRotData", 6},
        {"NiUVData", K::EULERKEY},  {"NiTransformData", 9},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_pcClass) + " " + std::to_string(kCase.m_uiType));
        SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {kCase.m_pcClass});
        // Two keys' worth of bytes, whatever the row.
        kFile.BeginObject(0).Bytes().U32(2).U32(kCase.m_uiType);
        // 32 floats are 128 bytes, or 64 for each of the two keys. With that much data present the
        // load cannot fail for lack of bytes, so the key type is left as the reason.
        for (int i = 0; i < 32; i++) {
            kFile.Bytes().Float(0.0f);
        }
        // Taken before the stream exists and compared after the inner scope has destroyed it, so
        // objects that the stream still holds after a failed load are not mistaken for leaks.
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        {
            NiObjectStream kStream;
            EXPECT_FALSE(kFile.Load(kStream));
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    }
}

TEST_F(KeyDataTest, ANullKeyTypeWithKeysReadsNoneAndLeavesTheArrayEmpty) {
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiPosData"});
    // The file claims three keys but no key bytes follow. The load succeeds because a null type
    // reads none, and the object then reports 0 keys, not the 3 of the file. A null array, a zero
    // count, a null type and a zero size go together.
    kFile.BeginObject(0).Bytes().U32(3).U32(K::NULLKEY);
    NiRefPtr<NiObject> spLoaded = LoadOne(kFile);
    NiPosData* pkData = As<NiPosData>(spLoaded);
    ASSERT_NE(pkData, nullptr);
    std::uint32_t uiNum = 7;
    K::KeyType eType = K::LINKEY;
    std::uint8_t ucSize = 7;
    EXPECT_EQ(pkData->GetKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    EXPECT_EQ(eType, K::NULLKEY);
    EXPECT_EQ(ucSize, 0u);
}

TEST_F(KeyDataTest, KeyCountsPastTheFileFailBeforeAllocating) {
    struct Case {
        const char* m_pcClass;
        std::uint32_t m_uiType;
        std::uint32_t m_uiCount;
    };
    // 0x20000001 eight-byte keys wrap to 8 bytes in 32 bits; 0x0924924A TCB position keys of
    // 28 bytes likewise. Only a 64-bit product refuses them.
    const Case akCases[] = {
        {"NiFloatData", K::LINKEY, 0x20000001},     {"NiFloatData", K::TCBKEY, 0xFFFFFFFF},
        {"NiPosData", K::TCBKEY, 0x0924924A},       {"NiRotData", K::EULERKEY, 0x40000000},
        {"NiColorData", K::LINKEY, 0x10000000},     {"NiBoolData", K::STEPKEY, 0x33333334},
        {"NiTransformData", K::LINKEY, 0x7FFFFFFF},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcClass);
        SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {kCase.m_pcClass});
        kFile.BeginObject(0).Bytes().U32(kCase.m_uiCount).U32(kCase.m_uiType);
        // These 32 bytes are enough to hold several sizes if they wrap at 32 bits: 0x20000001 * 8
        // leaves 8, 0x0924924A * 28 leaves 24 and 0x33333334 * 5 leaves 4. A size check done in 32
        // bits would let those cases through and go on with far too large a count.
        for (int i = 0; i < 8; i++) {
            kFile.Bytes().Float(1.0f);
        }
        NiObjectStream kStream;
        EXPECT_FALSE(kFile.Load(kStream));
    }
}

// ---- derived values -------------------------------------------------------------------------

TEST_F(KeyDataTest, PositionTCBKeysGetTheirTangentsAndCoefficientsOnLoad) {
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiPosData"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    kBytes.U32(3).U32(K::TCBKEY);
    // Each row is a time and a position: (0, 0, 0) at 0, (1, 2, 0) at 1 and (4, 4, 0) at 2. The
    // values are small integers, so the results are exact in float and can be compared without a
    // tolerance.
    const float afKeys[3][4] = {{0, 0, 0, 0}, {1, 1, 2, 0}, {2, 4, 4, 0}};
    for (const auto& afKey : afKeys) {
        kBytes.Float(afKey[0]).Float(afKey[1]).Float(afKey[2]).Float(afKey[3]);
        // Tension, continuity and bias are zero, which reduces the tangent at an inner key to half
        // the distance between its neighbours: ((4, 4, 0) - (0, 0, 0)) / 2 = (2, 2, 0).
        kBytes.Float(0.0f).Float(0.0f).Float(0.0f);
    }
    NiRefPtr<NiObject> spLoaded = LoadOne(kFile);
    NiPosData* pkData = As<NiPosData>(spLoaded);
    ASSERT_NE(pkData, nullptr);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    // The cast matters for indexing as well as for the extra fields. TCB keys are larger than
    // NiPosKey, so stepping through the array with the base type would land inside a key.
    auto* pkKeys = static_cast<NiTCBPosKey*>(pkData->GetKeys(uiNum, eType, ucSize));
    ASSERT_EQ(uiNum, 3u);
    ASSERT_EQ(eType, K::TCBKEY);
    // Evenly spaced keys: the middle tangents are (P2 - P0) / 2; an end key mirrors its
    // neighbour, so its tangents are the segment's difference.
    EXPECT_EQ(pkKeys[1].m_kDS, NiPoint3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(pkKeys[1].m_kDD, NiPoint3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(pkKeys[0].m_kDD, NiPoint3(1.0f, 2.0f, 0.0f));
    // A = 3D - 2 out0 - in1 and B = out0 + in1 - 2D of the first segment, D = (1, 2, 0).
    EXPECT_EQ(pkKeys[0].m_kA, NiPoint3(-1.0f, 0.0f, 0.0f));
    // With out0 = (1, 2, 0) and in1 = (2, 2, 0), A is (3, 6, 0) - (2, 4, 0) - (2, 2, 0) = (-1, 0,
    // 0) and B is (1, 2, 0) + (2, 2, 0) - (2, 4, 0) = (1, 0, 0).
    EXPECT_EQ(pkKeys[0].m_kB, NiPoint3(1.0f, 0.0f, 0.0f));
}

// Counts calls of a derived-value operation installed for a test.
std::uint32_t g_uiDerivedCalls = 0;
// The table holds plain function pointers, which cannot carry state, so the count has to be a
// global. This stands in for the row's own operation and does not call it, so no derived values
// are computed while it is installed.
void CountDerived(NiAnimKey*, std::uint32_t, std::uint8_t) {
    g_uiDerivedCalls++;
}

// Installs CountDerived on a row for its scope and puts the row's own operation back after.
// The rows live in the library's writable table; the library offers no setter, so the test
// writes the entry through the reference GetOperations hands out.
class DerivedHook {
public:
    // The initialisers run in the order in which the members are declared: the reference is bound,
    // the present operation is saved through it, and the body then overwrites the entry.
    DerivedHook(K::KeyContent eContent, K::KeyType eType)
        : m_kRow(const_cast<K::Operations&>(K::GetOperations(eContent, eType))),
          m_pfnSaved(m_kRow.ComputeDerivedValues) {
        m_kRow.ComputeDerivedValues = CountDerived;
    }
    // Restoring in the destructor also covers a test that returns early. A hook left in place
    // would turn off derived values for every later user of that row.
    ~DerivedHook() { m_kRow.ComputeDerivedValues = m_pfnSaved; }
    // A copy would restore the row when it died, while the original was still meant to be
    // counting.
    DerivedHook(const DerivedHook&) = delete;
    DerivedHook& operator=(const DerivedHook&) = delete;

private:
    // Has to stay declared ahead of m_pfnSaved, whose initialiser reads the row through it.
    K::Operations& m_kRow;
    K::FillDerivedValsFunction m_pfnSaved;
};

TEST_F(KeyDataTest, ColorDataLoadsWithoutDerivedValuesWhereOthersComputeThem) {
    struct Case {
        const char* m_pcClass;
        K::KeyContent m_eContent;
        // The size of one key in the file: 20 bytes for a time and four colour floats, 8 for a
        // time and a float, and 5 for a time and one byte.
        std::uint32_t m_uiKeyBytes;
        std::uint32_t m_uiExpectedCalls;
    };
    const Case akCases[] = {
        {"NiColorData", K::COLORKEY, 20, 0},
        {"NiFloatData", K::FLOATKEY, 8, 1},
        {"NiBoolData", K::BOOLKEY, 5, 1},
        {"NiUVData", K::FLOATKEY, 8, 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcClass);
        // Bool keys need the step type because linear bool keys have no load operation. The same
        // type picks the row to hook and goes into the file, so the counter sits on the row that
        // the loader uses.
        const K::KeyType eType = kCase.m_eContent == K::BOOLKEY ? K::STEPKEY : K::LINKEY;
        DerivedHook kHook(kCase.m_eContent, eType);
        // The counter outlives each pass, so it has to start again from zero before the load.
        g_uiDerivedCalls = 0;
        SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {kCase.m_pcClass});
        ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
        kBytes.U32(2).U32(eType);
        for (std::uint32_t ui = 0; ui < 2 * kCase.m_uiKeyBytes; ui++) {
            kBytes.U8(0);
        }
        // UV data has four key arrays, and the bytes so far fill the first one. The three zero
        // counts complete the record; without them the load would run out of data. The expected
        // single call also shows that empty arrays do not ask for derived values.
        if (std::string(kCase.m_pcClass) == "NiUVData") {
            kBytes.U32(0).U32(0).U32(0);
        }
        EXPECT_NE(LoadOne(kFile), nullptr);
        EXPECT_EQ(g_uiDerivedCalls, kCase.m_uiExpectedCalls);
    }
}

// ---- replacing and handing over keys --------------------------------------------------------

TEST_F(KeyDataTest, ReplaceKeysWithNoKeysFreesAndEmpties) {
    // One object serves all the cases. Each pass fills it and then empties it, so the next pass
    // starts from an empty object.
    NiFloatDataPtr spData = new NiFloatData;
    struct Case {
        const char* m_pcLabel;
        bool m_bNullArray;
        std::uint32_t m_uiCount;
        K::KeyType m_eType;
    };
    // The replaced keys would leak if not freed (the leak checker reports them).
    const Case akCases[] = {
        {"count 0", false, 0, K::LINKEY},
        {"null array", true, 3, K::LINKEY},
        {"null key type", false, 3, K::NULLKEY},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        // Gives the object three Bezier keys to lose. The new array has linear keys, so the old
        // one has to be freed by the type it was stored with and not by the type passed in.
        spData->ReplaceKeys(static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::BEZKEY, 3)), 3,
                            K::BEZKEY);
        NiFloatKey* pkOther = nullptr;
        // In the null array case pkOther stays null, and the DeleteArray call at the end of the
        // pass is then made with null.
        if (!kCase.m_bNullArray) {
            pkOther = static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::LINKEY, 3));
        }
        spData->ReplaceKeys(pkOther, kCase.m_uiCount, kCase.m_eType);
        std::uint32_t uiNum = 9;
        K::KeyType eType = K::TCBKEY;
        std::uint8_t ucSize = 9;
        EXPECT_EQ(spData->GetKeys(uiNum, eType, ucSize), nullptr);
        EXPECT_EQ(uiNum, 0u);
        EXPECT_EQ(eType, K::NULLKEY);
        EXPECT_EQ(ucSize, 0u);
        // An array that was not taken stays the caller's.
        K::GetOperations(K::FLOATKEY, K::LINKEY).DeleteArray(pkOther);
    }
}

// SetKeys differs from ReplaceKeys in one point: the old array is dropped without being freed. A
// caller needs another pointer to that array, or it leaks.
TEST_F(KeyDataTest, SetKeysWithNoKeysEmptiesWithoutFreeing) {
    NiFloatKey* pkKeys = static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::LINKEY, 3));
    NiFloatDataPtr spFloat = new NiFloatData;
    spFloat->SetKeys(pkKeys, 3, K::LINKEY);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    EXPECT_EQ(spFloat->GetKeys(uiNum, eType, ucSize), pkKeys);
    EXPECT_EQ(uiNum, 3u);
    EXPECT_EQ(ucSize, sizeof(NiFloatKey));
    spFloat->SetKeys(nullptr, 0, K::LINKEY);
    EXPECT_EQ(spFloat->GetKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(eType, K::NULLKEY);
    // Still ours: reading it is fine, and it is freed once, here.
    EXPECT_EQ(pkKeys[2].m_fTime, 1.0f);

    // The array moves from one data object to another.
    NiTransformDataPtr spTransform = new NiTransformData;
    // Scale keys are float keys, so the array that came out of the float data can go in here
    // unchanged.
    spTransform->SetScaleKeys(pkKeys, 3, K::LINKEY);
    // A zero count empties the array even when the pointer is not null, in the same way as a null
    // pointer does.
    spTransform->SetScaleKeys(pkKeys, 0, K::LINKEY);
    EXPECT_EQ(spTransform->GetScaleKeys(uiNum, eType, ucSize), nullptr);
    NiPosKey* pkPos = static_cast<NiPosKey*>(MakeSampleKeys(K::POSKEY, K::LINKEY, 2));
    NiPosDataPtr spPos = new NiPosData;
    spPos->SetKeys(pkPos, 2, K::LINKEY);
    // From here until the next call two objects hold the same array. spPos has to let go of it,
    // because both would otherwise free it when they are destroyed.
    spTransform->SetPosKeys(pkPos, 2, K::LINKEY);
    spPos->SetKeys(nullptr, 0, K::LINKEY);
    EXPECT_EQ(spTransform->GetPosKeys(uiNum, eType, ucSize), pkPos);
    EXPECT_EQ(uiNum, 2u);
    // Neither data object holds these keys any more, so they are freed by hand with the operations
    // of their own content and type. The position keys belong to spTransform, which frees them.
    K::GetOperations(K::FLOATKEY, K::LINKEY).DeleteArray(pkKeys);
}

TEST_F(KeyDataTest, EulerAxisArraysAreFreedOnReplaceAndDestroy) {
    // The leak checker reports any axis array left behind.
    NiRotDataPtr spRot = new NiRotData;
    spRot->ReplaceKeys(static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, K::EULERKEY, 1)), 1,
                       K::EULERKEY);
    // Replacing Euler keys with linear ones must free the three axis arrays as well as the Euler
    // key, although the incoming type has no axes.
    spRot->ReplaceKeys(static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, K::LINKEY, 2)), 2,
                       K::LINKEY);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    spRot->GetKeys(uiNum, eType, ucSize);
    EXPECT_EQ(eType, K::LINKEY);
    EXPECT_EQ(ucSize, sizeof(NiRotKey));
    spRot->ReplaceKeys(static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, K::EULERKEY, 1)), 1,
                       K::EULERKEY);
    // Drops the last reference while the object holds an Euler key, so this is where the
    // destructor has to free the axis arrays.
    spRot = nullptr;

    NiTransformDataPtr spTransform = new NiTransformData;
    spTransform->ReplaceRotKeys(static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, K::EULERKEY, 1)),
                                1, K::EULERKEY);
    // Euler keys replace Euler keys here, which must free the old axes and leave the new ones
    // alone.
    spTransform->ReplaceRotKeys(static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, K::EULERKEY, 1)),
                                1, K::EULERKEY);
    spTransform = nullptr;
}

TEST_F(KeyDataTest, UVArraysAreAddressedByIndexAndAppliedValuesAreNotStreamed) {
    NiUVDataPtr spData = new NiUVData;
    // The indices are U offset, V offset, U tiling and V tiling. Offsets start at 0 and tilings at
    // 1, which leaves texture coordinates unchanged.
    const float afStart[] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(spData->GetAppliedValue(ui), afStart[ui]);
    }
    // Index 4 is one past the last array. It gives 0 where a tiling would give 1, so the out of
    // range answer differs from that of the neighbouring index 3.
    EXPECT_EQ(spData->GetAppliedValue(4), 0.0f);
    NiFloatKey* pkKeys = static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::STEPKEY, 2));
    spData->ReplaceKeys(2, pkKeys, 2, K::STEPKEY);
    NiFloatKey* pkSpare = static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::STEPKEY, 2));
    // An index out of range makes the call do nothing, so the array is not taken over and has to
    // be freed by the caller right after.
    spData->ReplaceKeys(4, pkSpare, 2, K::STEPKEY);
    K::GetOperations(K::FLOATKEY, K::STEPKEY).DeleteArray(pkSpare);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    EXPECT_EQ(spData->GetKeys(2, uiNum, eType, ucSize), pkKeys);
    EXPECT_EQ(eType, K::STEPKEY);
    // An index in range without keys and an index out of range look the same to the caller: a null
    // pointer and a count of 0.
    EXPECT_EQ(spData->GetKeys(1, uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(spData->GetKeys(4, uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);

    // Both values move away from their starting ones, so the loaded object can tell whether they
    // went into the file. The equality check after the load shows that they are not compared
    // either.
    spData->SetAppliedValue(0, 0.5f);
    spData->SetAppliedValue(3, 2.0f);
    NiRefPtr<NiObject> spLoaded = RoundTrip(spData);
    NiUVData* pkLoaded = As<NiUVData>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spData));
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(pkLoaded->GetAppliedValue(ui), afStart[ui]);
    }
    EXPECT_EQ(pkLoaded->GetKeys(2, uiNum, eType, ucSize)[1].m_fTime, 0.5f);
}

// ---- equality, cloning and debug strings ----------------------------------------------------

TEST_F(KeyDataTest, EqualityComparesCountsTypesSizesAndKeys) {
    // The base object holds three linear float keys. Each case differs from it in one way that
    // IsEqual has to notice, apart from the first, which is a separate object with equal content.
    NiRefPtr<NiObject> spBase = MakeSampleFloatData(K::LINKEY);
    struct Case {
        const char* m_pcLabel;
        std::function<NiRefPtr<NiObject>()> m_fnMake;
        bool m_bEqual;
    };
    const Case akCases[] = {
        {"same", [] { return MakeSampleFloatData(K::LINKEY); }, true},
        {"key type of the same size", [] { return MakeSampleFloatData(K::STEPKEY); }, false},
        {"key type and size", [] { return MakeSampleFloatData(K::BEZKEY); }, false},
        {"one value",
         [] {
             NiRefPtr<NiObject> spData = MakeSampleFloatData(K::LINKEY);
             std::uint32_t uiNum = 0;
             K::KeyType eType = K::NULLKEY;
             std::uint8_t ucSize = 0;
             // GetKeys returns the object's own array and not a copy, so this changes the last key
             // in place.
             As<NiFloatData>(spData)->GetKeys(uiNum, eType, ucSize)[2].m_fValue += 1.0f;
             return spData;
         },
         false},
        {"count",
         [] {
             NiFloatDataPtr spData = new NiFloatData;
             spData->ReplaceKeys(
                 static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::LINKEY, 2)), 2, K::LINKEY);
             return NiRefPtr<NiObject>(spData);
         },
         false},
        {"empty", [] { return NiRefPtr<NiObject>(new NiFloatData); }, false},
        {"other class", [] { return NiRefPtr<NiObject>(new NiBoolData); }, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcLabel);
        NiRefPtr<NiObject> spOther = kCase.m_fnMake();
        // Both directions matter most for the empty object and the other class, where the left
        // object decides what it looks at first.
        EXPECT_EQ(spBase->IsEqual(spOther), kCase.m_bEqual);
        EXPECT_EQ(spOther->IsEqual(spBase), kCase.m_bEqual);
    }
    EXPECT_FALSE(spBase->IsEqual(nullptr));

    // Every array of the multi-array classes takes part.
    NiUVDataPtr spUV = new NiUVData;
    NiUVDataPtr spUVOther = new NiUVData;
    EXPECT_TRUE(spUV->IsEqual(spUVOther));
    // The difference is put in the last array, index 3, and below in the scale keys, the last
    // array of the transform data. A comparison that stopped early would miss it.
    spUVOther->ReplaceKeys(3, static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::LINKEY, 1)),
                           1, K::LINKEY);
    EXPECT_FALSE(spUV->IsEqual(spUVOther));
    NiTransformDataPtr spTransform = new NiTransformData;
    NiTransformDataPtr spTransformOther = new NiTransformData;
    spTransformOther->ReplaceScaleKeys(
        static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::LINKEY, 1)), 1, K::LINKEY);
    EXPECT_FALSE(spTransform->IsEqual(spTransformOther));
}

TEST_F(KeyDataTest, CloningAScenePartSharesTheData) {
    NiRefPtr<NiObject> spData = MakeSampleFloatData(K::TCBKEY);
    NiRefPtr<NiObject> spClone = spData->Clone();
    // The comparison is of pointers: the clone is the same object. Key data is shared between
    // cloned scene parts, so a change to the keys through one of them is seen by all.
    // CreateDeepCopy is the way to get separate keys.
    EXPECT_EQ(spClone, spData);
}

TEST_F(KeyDataTest, DebugStringsNameTheClassAndEveryCount) {
    NiUVDataPtr spUV = new NiUVData;
    // Each array gets its own number of keys, from 1 to 4, so a swapped label cannot pass. The
    // strings do not follow the index order: index 1 is V offset with 2 keys, but it is printed
    // after U tiling, index 2 with 3 keys.
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        spUV->ReplaceKeys(ui,
                          static_cast<NiFloatKey*>(MakeSampleKeys(K::FLOATKEY, K::LINKEY, ui + 1)),
                          ui + 1, K::LINKEY);
    }
    EXPECT_EQ(DebugTail(spUV, 5),
              (std::vector<std::string>{"--- NiUVData ---", "m_uiNumUOffsetKeys = 1",
                                        "m_uiNumUTilingKeys = 3", "m_uiNumVOffsetKeys = 2",
                                        "m_uiNumVTilingKeys = 4"}));

    NiTransformDataPtr spTransform = new NiTransformData;
    spTransform->ReplacePosKeys(static_cast<NiPosKey*>(MakeSampleKeys(K::POSKEY, K::LINKEY, 2)), 2,
                                K::LINKEY);
    EXPECT_EQ(DebugTail(spTransform, 4),
              (std::vector<std::string>{"--- NiTransformData ---", "m_uiNumRotKeys = 0",
                                        "m_uiNumPosKeys = 2", "m_uiNumScaleKeys = 0"}));

    struct Case {
        const char* m_pcClass;
        NiRefPtr<NiObject> m_spData;
    };
    const Case akCases[] = {
        {"NiFloatData", MakeSampleFloatData(K::LINKEY)},
        {"NiPosData", NiRefPtr<NiObject>(new NiPosData)},
        {"NiRotData", NiRefPtr<NiObject>(new NiRotData)},
        {"NiColorData", NiRefPtr<NiObject>(new NiColorData)},
        {"NiBoolData", NiRefPtr<NiObject>(new NiBoolData)},
    };
    for (const Case& kCase : akCases) {
        // Of these objects just the float data was given keys, three of them, so the expected
        // count depends on the class.
        const std::string kCount =
            kCase.m_spData->GetTypeRecord() == NiFloatData::GetStaticTypeRecord()
                ? "m_uiNumKeys = 3"
                : "m_uiNumKeys = 0";
        EXPECT_EQ(
            DebugTail(kCase.m_spData, 2),
            (std::vector<std::string>{std::string("--- ") + kCase.m_pcClass + " ---", kCount}));
        // NiObject's lines come first.
        EXPECT_EQ(DebugTail(kCase.m_spData, 5)[0], "--- NiObject ---");
    }
}

TEST_F(KeyDataTest, TheLibraryRegistersEveryDataClassAndTheOldNames) {
    struct Case {
        const char* m_pcName;
        const NiTypeRecord* m_pkRecord;
    };
    const Case akCases[] = {
        {"NiFloatData", NiFloatData::GetStaticTypeRecord()},
        {"NiPosData", NiPosData::GetStaticTypeRecord()},
        {"NiRotData", NiRotData::GetStaticTypeRecord()},
        {"NiColorData", NiColorData::GetStaticTypeRecord()},
        {"NiBoolData", NiBoolData::GetStaticTypeRecord()},
        {"NiVisData", NiBoolData::GetStaticTypeRecord()},
        {"NiTransformData", NiTransformData::GetStaticTypeRecord()},
        {"NiKeyframeData", NiTransformData::GetStaticTypeRecord()},
        {"NiUVData", NiUVData::GetStaticTypeRecord()},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiLoaderRegistry::CreateFunction pfnCreate = NiLoaderRegistry::GetLoader(kCase.m_pcName);
        // Stops the test before a null function pointer could be called.
        ASSERT_NE(pfnCreate, nullptr);
        NiRefPtr<NiObject> spObject = pfnCreate();
        ASSERT_NE(spObject, nullptr);
        // The created object's own type record is compared, so an old name has to produce the
        // current class: NiVisData gives NiBoolData and NiKeyframeData gives NiTransformData.
        EXPECT_EQ(spObject->GetTypeRecord(), kCase.m_pkRecord);
    }
}

// ---- time ranges ----------------------------------------------------------------------------

// FloatKeysAt
//   Linear float keys at the given times whose values are ten times the times.
NiFloatKey* FloatKeysAt(std::initializer_list<float> kTimes) {
    const auto uiNum = static_cast<std::uint32_t>(kTimes.size());
    // The array comes from the library's own NewArray for linear float keys, so the DeleteArray of
    // the same row can free it. The caller owns it until a ReplaceKeys call takes it.
    auto* pkKeys =
        static_cast<NiFloatKey*>(K::GetOperations(K::FLOATKEY, K::LINKEY).NewArray(uiNum));
    std::uint32_t ui = 0;
    for (float fTime : kTimes) {
        pkKeys[ui].m_fTime = fTime;
        // The value records the original time. After a shift, a key with value 15 can still be
        // recognised as the one that stood at 1.5.
        pkKeys[ui].m_fValue = 10.0f * fTime;
        ui++;
    }
    return pkKeys;
}

TEST_F(KeyDataTest, CopyForTimeRangeKeepsTheKeysInRangeShiftedToZero) {
    NiFloatDataPtr spData = new NiFloatData;
    spData->ReplaceKeys(FloatKeysAt({0.0f, 1.0f, 1.5f, 2.0f, 3.0f}), 5, K::LINKEY);
    // The snapshot must be a deep copy. Clone returns the same object, and comparing the source
    // with itself would prove nothing.
    NiRefPtr<NiObject> spBefore = spData->CreateDeepCopy();

    // Both ends of the range are included. The keys at 1, 1.5 and 2 are kept and the start is
    // taken off their times, giving 0, 0.5 and 1, while their values 10, 15 and 20 stay as they
    // were.
    NiFloatDataPtr spCopy = spData->CopyForTimeRange(1.0f, 2.0f);
    ASSERT_NE(spCopy, nullptr);
    EXPECT_NE(spCopy, spData);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    const NiFloatKey* pkKeys = spCopy->GetKeys(uiNum, eType, ucSize);
    ASSERT_EQ(uiNum, 3u);
    EXPECT_EQ(eType, K::LINKEY);
    EXPECT_EQ(ucSize, sizeof(NiFloatKey));
    const float afTimes[] = {0.0f, 0.5f, 1.0f};
    const float afValues[] = {10.0f, 15.0f, 20.0f};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        EXPECT_EQ(pkKeys[ui].m_fTime, afTimes[ui]);
        EXPECT_EQ(pkKeys[ui].m_fValue, afValues[ui]);
    }
    // The source keeps its five keys.
    EXPECT_TRUE(spData->IsEqual(spBefore));
    EXPECT_EQ(spData->GetKeys(uiNum, eType, ucSize)[4].m_fTime, 3.0f);
    EXPECT_EQ(uiNum, 5u);

    // A range past every key leaves the copy empty.
    NiFloatDataPtr spNone = spData->CopyForTimeRange(5.0f, 6.0f);
    // A range without keys still gives an object, so a caller need not check for null but has to
    // be ready for an empty array.
    ASSERT_NE(spNone, nullptr);
    EXPECT_EQ(spNone->GetKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    EXPECT_EQ(eType, K::NULLKEY);
}

// CopiedCount
//   How many of three sample keys of (content, type) a TData's copy for the range (0.5, 2)
//   keeps.
template <class TData, class TKey>
std::uint32_t CopiedCount(K::KeyContent eContent, K::KeyType eType) {
    NiRefPtr<TData> spData = new TData;
    spData->ReplaceKeys(static_cast<TKey*>(MakeSampleKeys(eContent, eType, 3)), 3, eType);
    std::uint32_t uiCount = 0;
    K::KeyType eKeyType = K::NULLKEY;
    std::uint8_t ucKeySize = 0;
    // The copy is a temporary that lives until the end of this statement. Just the count is kept;
    // the returned key pointer would dangle afterwards.
    spData->CopyForTimeRange(0.5f, 2.0f)->GetKeys(uiCount, eKeyType, ucKeySize);
    return uiCount;
}

TEST_F(KeyDataTest, CopyForTimeRangeCoversEveryClassAndArray) {
    NiTransformDataPtr spTransform = new NiTransformData;
    spTransform->ReplaceRotKeys(static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, K::EULERKEY, 1)),
                                1, K::EULERKEY);
    spTransform->ReplacePosKeys(static_cast<NiPosKey*>(MakeSampleKeys(K::POSKEY, K::TCBKEY, 4)), 4,
                                K::TCBKEY);
    NiTransformDataPtr spCopy = spTransform->CopyForTimeRange(0.5f, 1.0f);
    ASSERT_NE(spCopy, nullptr);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    // The Euler key's axes keep their keys from 0.5 to 1 (times 0, 0.5, 1 per axis).
    const auto* pkEuler =
        static_cast<const NiEulerRotKey*>(spCopy->GetRotKeys(uiNum, eType, ucSize));
    // The number of rotation keys stays 1 for any range with Euler keys, because the keys in time
    // sit in the axis arrays and the cut is made there.
    ASSERT_EQ(uiNum, 1u);
    EXPECT_EQ(eType, K::EULERKEY);
    // Axis 0 has two keys, at 0 and 0.5, so one remains. The other axes also have a key at 1 and
    // keep two.
    EXPECT_EQ(pkEuler->m_auiNumKeys[0], 1u);
    EXPECT_EQ(pkEuler->m_auiNumKeys[1], 2u);
    EXPECT_EQ(pkEuler->m_auiNumKeys[2], 2u);
    // Axis arrays are held by a NiFloatKey pointer but may contain larger keys, so the stored size
    // of the axis is used to step. The key at 1 now stands at 1 - 0.5 = 0.5.
    EXPECT_EQ(K::GetKeyAt(pkEuler->m_apkKeys[2], 1, pkEuler->m_aucKeySize[2])->m_fTime, 0.5f);
    NiPosKey* pkPos = spCopy->GetPosKeys(uiNum, eType, ucSize);
    ASSERT_EQ(uiNum, 2u);
    EXPECT_EQ(eType, K::TCBKEY);
    EXPECT_EQ(pkPos[0].m_fTime, 0.0f);
    // TCB keys are larger than NiPosKey, so pkPos[1] would point into the middle of the first key.
    // GetKeyAt steps by the reported size instead.
    const auto* pkSecond = static_cast<const NiPosKey*>(K::GetKeyAt(pkPos, 1, ucSize));
    EXPECT_EQ(pkSecond->m_fTime, 0.5f);
    // This is the source key from time 1 with its position unchanged; the cut moves times and not
    // values.
    EXPECT_EQ(pkSecond->m_kPos, NiPoint3(3.0f, -6.0f, 2.25f));
    EXPECT_EQ(spCopy->GetScaleKeys(uiNum, eType, ucSize), nullptr);

    struct Case {
        const char* m_pcLabel;
        // The count function is a template over the data and key class, and wrapping each instance
        // in a function object lets them share one table.
        std::function<std::uint32_t()> m_fnCopiedCount;
    };
    const Case akCases[] = {
        {"NiPosData", [] { return CopiedCount<NiPosData, NiPosKey>(K::POSKEY, K::BEZKEY); }},
        {"NiRotData", [] { return CopiedCount<NiRotData, NiRotKey>(K::ROTKEY, K::STEPKEY); }},
        {"NiColorData",
         [] { return CopiedCount<NiColorData, NiColorKey>(K::COLORKEY, K::LINKEY); }},
        {"NiBoolData", [] { return CopiedCount<NiBoolData, NiBoolKey>(K::BOOLKEY, K::STEPKEY); }},
    };
    // Keys at 0, 0.5 and 1: the range (0.5, 2) keeps two.
    for (const Case& kCase : akCases) {
        EXPECT_EQ(kCase.m_fnCopiedCount(), 2u) << kCase.m_pcLabel;
    }
}

TEST_F(KeyDataTest, AddRangeEndKeysInsertsSlerpedRotationKeys) {
    NiRotDataPtr spData = new NiRotData;
    auto* pkKeys = static_cast<NiRotKey*>(K::GetOperations(K::ROTKEY, K::LINKEY).NewArray(2));
    const NiQuaternion kQ0(1.0f, 0.0f, 0.0f, 0.0f);
    // A half angle of 0.75 about the Y axis, which is a turn of 1.5 radians. Slerped keys must
    // keep x and z at zero, and that is checked below.
    const NiQuaternion kQ1(std::cos(0.75f), 0.0f, std::sin(0.75f), 0.0f);
    pkKeys[0].m_fTime = 0.0f;
    pkKeys[0].m_kQuat = kQ0;
    pkKeys[1].m_fTime = 1.0f;
    pkKeys[1].m_kQuat = kQ1;
    spData->ReplaceKeys(pkKeys, 2, K::LINKEY);

    spData->AddRangeEndKeys(0.25f, 0.75f);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    const NiRotKey* pkNew = spData->GetKeys(uiNum, eType, ucSize);
    // The two original keys stay, and one key is added for each end of the range, since neither
    // end falls on an existing key.
    ASSERT_EQ(uiNum, 4u);
    EXPECT_EQ(eType, K::LINKEY);
    EXPECT_EQ(ucSize, sizeof(NiRotKey));
    const float afTimes[] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        EXPECT_EQ(pkNew[ui].m_fTime, afTimes[ui]);
    }
    // The new keys hold what the keys give at those times: the key at 0.25 the slerp of the two
    // keys, the key at 0.75 the slerp from it to the last key (on the same arc, up to the
    // library's slerp approximation).
    EXPECT_EQ(pkNew[1].m_kQuat, NiQuaternion::Slerp(0.25f, kQ0, kQ1));
    // Once the key at 0.25 is in, the segment that contains 0.75 runs from 0.25 to 1. The fraction
    // along it is 0.5 / 0.75 = 2/3, not 0.75.
    const NiQuaternion kAt75 = NiQuaternion::Slerp((0.75f - 0.25f) / 0.75f, pkNew[1].m_kQuat, kQ1);
    const NiQuaternion kArc75 = NiQuaternion::Slerp(0.75f, kQ0, kQ1);
    EXPECT_NEAR(pkNew[2].m_kQuat.w, kAt75.w, 1e-6f);
    EXPECT_NEAR(pkNew[2].m_kQuat.y, kAt75.y, 1e-6f);
    // The tolerance is wider than in the two checks above because slerping in two steps and
    // slerping once differ by the error of the approximation.
    EXPECT_NEAR(pkNew[2].m_kQuat.w, kArc75.w, 1e-3f);
    EXPECT_NEAR(pkNew[2].m_kQuat.y, kArc75.y, 1e-3f);
    for (std::uint32_t ui : {1u, 2u}) {
        EXPECT_EQ(pkNew[ui].m_kQuat.x, 0.0f) << ui;
        EXPECT_EQ(pkNew[ui].m_kQuat.z, 0.0f) << ui;
    }
    EXPECT_EQ(pkNew[3].m_kQuat, kQ1);
}

TEST_F(KeyDataTest, AddRangeEndKeysLeavesEmptyArraysEmpty) {
    NiPosDataPtr spPos = new NiPosData;
    // Without keys there is nothing to interpolate, so no end keys are made up and the array stays
    // null.
    spPos->AddRangeEndKeys(0.25f, 0.75f);
    std::uint32_t uiNum = 0;
    K::KeyType eType = K::LINKEY;
    std::uint8_t ucSize = 0;
    EXPECT_EQ(spPos->GetKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    EXPECT_EQ(eType, K::NULLKEY);

    NiTransformDataPtr spTransform = new NiTransformData;
    spTransform->ReplaceRotKeys(static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, K::BEZKEY, 2)), 2,
                                K::BEZKEY);
    spTransform->ReplacePosKeys(static_cast<NiPosKey*>(MakeSampleKeys(K::POSKEY, K::LINKEY, 2)), 2,
                                K::LINKEY);
    // Both ends lie between the sample keys at 0 and 0.5, so each array with keys grows from 2 to
    // 4. The Bezier rotation keys must keep their type and size when the larger array is built.
    spTransform->AddRangeEndKeys(0.125f, 0.25f);
    EXPECT_NE(spTransform->GetRotKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 4u);
    EXPECT_EQ(eType, K::BEZKEY);
    EXPECT_EQ(ucSize, sizeof(NiBezRotKey));
    const NiPosKey* pkPos = spTransform->GetPosKeys(uiNum, eType, ucSize);
    ASSERT_EQ(uiNum, 4u);
    // The position keys run from (1, -2, 0.25) at 0 to (2, -4, 1) at 0.5.
    EXPECT_EQ(pkPos[1].m_fTime, 0.125f);
    // 0.125 is a quarter of the way from 0 to 0.5: 1 + 0.25 * 1 = 1.25, -2 + 0.25 * -2 = -2.5 and
    // 0.25 + 0.25 * 0.75 = 0.4375. These are exact in float, so no tolerance is needed.
    EXPECT_EQ(pkPos[1].m_kPos, NiPoint3(1.25f, -2.5f, 0.4375f));
    EXPECT_EQ(spTransform->GetScaleKeys(uiNum, eType, ucSize), nullptr);
    EXPECT_EQ(uiNum, 0u);
    EXPECT_EQ(eType, K::NULLKEY);

    // Euler rotation keys get the range ends on every axis that has keys.
    NiRotDataPtr spEuler = new NiRotData;
    spEuler->ReplaceKeys(static_cast<NiRotKey*>(MakeSampleKeys(K::ROTKEY, K::EULERKEY, 1)), 1,
                         K::EULERKEY);
    spEuler->AddRangeEndKeys(0.25f, 0.75f);
    const auto* pkEuler = static_cast<const NiEulerRotKey*>(spEuler->GetKeys(uiNum, eType, ucSize));
    ASSERT_EQ(uiNum, 1u);
    // The count of Euler keys itself does not grow. Axis 0 goes from 2 keys to 4 and axis 1 from 3
    // to 5, as 0.25 and 0.75 are new times on both.
    EXPECT_EQ(pkEuler->m_auiNumKeys[0], 4u);
    EXPECT_EQ(pkEuler->m_auiNumKeys[1], 5u);
}

} // namespace
