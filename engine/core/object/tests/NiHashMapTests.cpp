/*
 * Checks the chained hash map NiHashMap and its text-keyed form NiTextHashMap: lookup,
 * replacement, removal, iteration order, and who owns values and key copies. A key's hash modulo
 * the bucket count picks a chain, and key comparison then finds the item in it, so many tests
 * choose keys that share a chain. Items live in records of the process-wide NiItemPool, so the
 * tests that count records first bring the pool to a known state and return what they took.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/object/NiHashMap.h"
#include "engine/core/object/NiItemPool.h"
#include "engine/core/object/NiTextHashMap.h"
#include "engine/core/object/tests/TrackedObject.h"

namespace {

// Opens the hashing to the tests.
template <class TKEY, class TVAL>
class ExposedHashMap : public NiHashMap<TKEY, TVAL> {
public:
    using NiHashMap<TKEY, TVAL>::NiHashMap;
    using NiHashMap<TKEY, TVAL>::KeyToHashIndex;
};

// Also opens the key comparison, so the null rules can be checked without going through a lookup.
template <class TVAL>
class ExposedTextHashMap : public NiTextHashMap<TVAL> {
public:
    using NiTextHashMap<TVAL>::NiTextHashMap;
    using NiTextHashMap<TVAL>::KeyToHashIndex;
    using NiTextHashMap<TVAL>::IsKeysEqual;
};

// Walks the map as callers do. GetFirstPos gives null for an empty map, and GetNext fills in the
// current item and moves the position on, to null after the last one.
template <class TKEY, class TVAL>
std::vector<TKEY> KeysInOrder(const NiHashMap<TKEY, TVAL>& kMap) {
    std::vector<TKEY> kKeys;
    auto kPos = kMap.GetFirstPos();
    while (kPos) {
        TKEY kKey{};
        TVAL kValue{};
        kMap.GetNext(kPos, kKey, kValue);
        kKeys.push_back(kKey);
    }
    return kKeys;
}

TEST(NiHashMap, StoresFindsAndRemovesIntegerKeys) {
    NiHashMap<std::uint32_t, int> kMap;
    EXPECT_TRUE(kMap.IsEmpty());
    EXPECT_EQ(kMap.GetBucketCount(), 37u);
    kMap.SetAt(5, 50);
    kMap.SetAt(42, 420); // the same chain as 5
    kMap.SetAt(7, 70);
    EXPECT_EQ(kMap.GetCount(), 3u);

    int iValue = -1;
    EXPECT_TRUE(kMap.GetAt(42, iValue));
    EXPECT_EQ(iValue, 420);
    EXPECT_TRUE(kMap.GetAt(5, iValue));
    EXPECT_EQ(iValue, 50);
    iValue = -1;
    // 79 % 37 is 5, so this searches the chain that holds 5 and 42 and has to compare keys to
    // miss. A miss leaves the output value as it was.
    EXPECT_FALSE(kMap.GetAt(79, iValue));
    EXPECT_EQ(iValue, -1);

    // Items 42 and 5 are linked in one chain, and taking 5 out must leave 42 reachable. A second
    // removal finds nothing and returns false.
    EXPECT_TRUE(kMap.RemoveAt(5));
    EXPECT_FALSE(kMap.RemoveAt(5));
    EXPECT_FALSE(kMap.GetAt(5, iValue));
    EXPECT_TRUE(kMap.GetAt(42, iValue));
    EXPECT_EQ(kMap.GetCount(), 2u);

    kMap.RemoveAll();
    EXPECT_TRUE(kMap.IsEmpty());
    EXPECT_FALSE(kMap.GetAt(42, iValue));
    EXPECT_EQ(kMap.GetFirstPos(), nullptr);
}

TEST(NiHashMap, SetAtOfAnExistingKeyReplacesTheValueAndKeepsTheCount) {
    NiHashMap<std::uint32_t, int> kMap;
    kMap.SetAt(9, 1);
    kMap.SetAt(46, 2);
    // 46 % 37 is also 9 and was put in front of 9, so SetAt has to search past the head of the
    // chain before it decides whether the key is new.
    kMap.SetAt(9, 3);
    EXPECT_EQ(kMap.GetCount(), 2u);
    int iValue = 0;
    ASSERT_TRUE(kMap.GetAt(9, iValue));
    EXPECT_EQ(iValue, 3);
}

TEST(NiHashMap, PointerAndIntegerKeysHashByUnsignedModulo) {
    ExposedHashMap<std::int32_t, int> kSigned(37);
    EXPECT_EQ(kSigned.KeyToHashIndex(40), 3u);
    // The key is taken as unsigned: 4294967295 % 37 is 6. A signed remainder would be -1, which is
    // no bucket.
    EXPECT_EQ(kSigned.KeyToHashIndex(-1), 0xFFFFFFFFu % 37u);

    ExposedHashMap<const void*, int> kPointers(37);
    const int aiTargets[2] = {};
    const void* pvKey = &aiTargets[1];
    // The remainder is taken from the whole pointer and only then narrowed to 32 bits. Cutting a
    // 64-bit address first could give another bucket.
    EXPECT_EQ(kPointers.KeyToHashIndex(pvKey),
              static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pvKey) % 37u));
}

// A modulo by zero buckets would be undefined, so the map keeps at least one. Both keys then share
// that chain.
TEST(NiHashMap, ZeroBucketsIsTakenAsOne) {
    NiHashMap<std::uint32_t, int> kMap(0);
    EXPECT_EQ(kMap.GetBucketCount(), 1u);
    kMap.SetAt(1, 10);
    kMap.SetAt(2, 20);
    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt(2, iValue));
    EXPECT_EQ(iValue, 20);
    EXPECT_EQ(kMap.GetCount(), 2u);
}

TEST(NiHashMap, IterationRunsChainByChainInBucketOrder) {
    NiHashMap<std::uint32_t, int> kMap(37);
    // Buckets: 40 -> 3, 3 -> 3, 5 -> 5, 74 -> 0. New items go to the head of their chain.
    kMap.SetAt(40, 1);
    kMap.SetAt(3, 2);
    kMap.SetAt(5, 3);
    kMap.SetAt(74, 4);
    // Bucket 0 gives 74, bucket 3 gives 3 before 40 because 3 was added later, and bucket 5 gives
    // 5.
    EXPECT_EQ(KeysInOrder(kMap), (std::vector<std::uint32_t>{74, 3, 40, 5}));

    NiHashMap<std::uint32_t, int>::Position kPos = nullptr;
    std::uint32_t uiKey = 99;
    int iValue = 99;
    // A null position is accepted and changes nothing, neither the position nor the key.
    kMap.GetNext(kPos, uiKey, iValue);
    EXPECT_EQ(kPos, nullptr);
    EXPECT_EQ(uiKey, 99u);
}

TEST(NiHashMap, IterationGivesEveryKeyWithItsValue) {
    // 50 keys in 7 buckets make chains of 7 or 8 items, so the walk has to follow links as well as
    // move between buckets.
    NiHashMap<std::uint32_t, std::uint32_t> kMap(7);
    for (std::uint32_t ui = 0; ui < 50; ui++) {
        kMap.SetAt(ui * 3, ui);
    }
    std::vector<bool> kSeen(50, false);
    auto kPos = kMap.GetFirstPos();
    std::uint32_t uiVisited = 0;
    while (kPos) {
        std::uint32_t uiKey = 0;
        std::uint32_t uiValue = 0;
        kMap.GetNext(kPos, uiKey, uiValue);
        ASSERT_EQ(uiKey, uiValue * 3);
        // No value seen twice, together with 50 visits, means that every item came up exactly
        // once.
        EXPECT_FALSE(kSeen[uiValue]);
        kSeen[uiValue] = true;
        uiVisited++;
    }
    EXPECT_EQ(uiVisited, 50u);
}

TEST(NiHashMap, SmartPointerValuesAreReleased) {
    // Declared before spFirst so that it outlives it: the object still counts its own deletion
    // here when the test ends.
    int iDeleted = 0;
    TrackedObjectPtr spFirst = new TrackedObject(&iDeleted);
    {
        NiHashMap<std::uint32_t, TrackedObjectPtr> kMap;
        kMap.SetAt(1, spFirst);
        EXPECT_EQ(spFirst->GetRefCount(), 2u);
        kMap.SetAt(1, new TrackedObject(&iDeleted));
        EXPECT_EQ(spFirst->GetRefCount(), 1u);
        // Replaces the object from the line before, which only the map held, so it is deleted at
        // once. The first replacement only dropped a reference, because spFirst still held its
        // object.
        kMap.SetAt(1, new TrackedObject(&iDeleted));
        EXPECT_EQ(iDeleted, 1);
        kMap.SetAt(2, new TrackedObject(&iDeleted));
        EXPECT_TRUE(kMap.RemoveAt(2));
        EXPECT_EQ(iDeleted, 2);
        kMap.SetAt(3, spFirst);
    }
    // The map's end deletes the object under key 1, the third to go, and gives back its reference
    // to spFirst's object.
    EXPECT_EQ(iDeleted, 3);
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
}

TEST(NiHashMap, ItemsComeFromThePool) {
    NiHashMap<std::uint32_t, int> kMap;
    kMap.SetAt(1, 1);
    NiItemPool::ReturnRecord(NiItemPool::TakeRecord()); // at least one record is free
    const std::uint32_t uiFree = NiItemPool::GetFreeCount();
    kMap.SetAt(2, 2);
    EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree - 1);
    // Replacing a value reuses the item, so no record is taken.
    kMap.SetAt(2, 3);
    EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree - 1);
    kMap.RemoveAt(2);
    EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree);
    kMap.RemoveAll();
    // One more than uiFree, because key 1 took its record before the count was read.
    EXPECT_EQ(NiItemPool::GetFreeCount(), uiFree + 1);
}

TEST(NiHashMap, AnItemAfterTheFreeListRunsDryTakesASecondBlock) {
    std::vector<void*> kHeld;
    while (NiItemPool::GetFreeCount() > 0) {
        kHeld.push_back(NiItemPool::TakeRecord());
    }
    const std::uint32_t uiBlocks = NiItemPool::GetBlockCount();
    {
        NiHashMap<std::uint32_t, int> kMap;
        kMap.SetAt(1, 1);
        EXPECT_EQ(NiItemPool::GetBlockCount(), uiBlocks + 1);
        // A block yields one record fewer than RECORDS_PER_BLOCK, and the map's item took another:
        // 2048 - 2 = 2046.
        EXPECT_EQ(NiItemPool::GetFreeCount(), NiItemPool::RECORDS_PER_BLOCK - 2);
        int iValue = 0;
        EXPECT_TRUE(kMap.GetAt(1, iValue));
    }
    EXPECT_EQ(NiItemPool::GetFreeCount(), NiItemPool::RECORDS_PER_BLOCK - 1);
    // Records that stay out would make NiItemPool::FreeAllBlocks refuse to free anything in later
    // tests.
    for (void* pvRecord : kHeld) {
        NiItemPool::ReturnRecord(pvRecord);
    }
}

// A key, its full 32-bit hash, and the bucket that hash gives among 37.
struct HashCase {
    const char* pcKey;
    std::uint32_t uiHash;
    std::uint32_t uiIndex37;
};

// Each step multiplies the hash by 33 and adds the byte as a signed value, wrapping at 32 bits:
// "ab" is 97 * 33 + 98 = 3299, and 3299 % 37 is 6. The bytes B0 A1 count as -80 and -95, giving
// -2735, or 4294964561 unsigned.
TEST(NiTextHashMap, HashesBytesAboveSevenBitsAsNegative) {
    const HashCase akCases[] = {
        {"", 0, 0},
        {"a", 97, 23},
        {"ab", 3299, 6},
        {"\xFF", 0xFFFFFFFFu, 6},             // -1
        {"\x80", 4294967168u, 27},            // -128: 27, where unsigned bytes give 17
        {"\xB0\xA1", 4294964561u, 10},        // a double-byte character: 12 if unsigned
        {"\xC7\xD1\xB1\xDB", 4292865060u, 0}, // 35 if unsigned
        {"NiNode", 3180009725u, 29},          // wraps past 32 bits
        {"NiStringExtraData", 4200858380u, 36},
    };
    ExposedTextHashMap<int> kMap(37);
    for (const HashCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcKey);
        EXPECT_EQ(NiTextHashMap<int>::HashText(kCase.pcKey), kCase.uiHash);
        EXPECT_EQ(kMap.KeyToHashIndex(kCase.pcKey), kCase.uiIndex37);
    }
}

TEST(NiTextHashMap, FindsKeysByTheirTextNotTheirAddress) {
    NiTextHashMap<int> kMap;
    // A local array has its own address, so the equal text in kOtherBuffer can only be found by
    // comparing characters.
    char acKey[] = "\xB0\xA1name";
    kMap.SetAt(acKey, 5);
    const std::string kOtherBuffer = "\xB0\xA1name";
    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt(kOtherBuffer.c_str(), iValue));
    EXPECT_EQ(iValue, 5);
    EXPECT_FALSE(kMap.GetAt("\xB0\xA1nam", iValue));
    EXPECT_FALSE(kMap.GetAt("\xB0\xA1namex", iValue));
}

TEST(NiTextHashMap, CopyingKeysOutlivesTheCallersText) {
    NiTextHashMap<int> kMap(37, true);
    EXPECT_TRUE(kMap.IsCopyingKeys());
    {
        std::string kKey = "NiNode";
        kMap.SetAt(kKey.c_str(), 1);
        auto kPos = kMap.GetFirstPos();
        const char* pcStored = nullptr;
        int iValue = 0;
        kMap.GetNext(kPos, pcStored, iValue);
        EXPECT_NE(pcStored, kKey.c_str());
        EXPECT_STREQ(pcStored, "NiNode");
        // Overwrites the caller's text, and the string itself is gone after this scope. The lookup
        // below can only succeed through the map's own copy.
        kKey.assign("XXXXXX");
    }
    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt("NiNode", iValue));
    EXPECT_FALSE(kMap.GetAt("XXXXXX", iValue));
}

TEST(NiTextHashMap, WithoutCopyingKeysTheCallersPointerIsStored) {
    // Static because the map keeps just this pointer: without copying, the text has to live as
    // long as the map uses it.
    static const char s_acClassName[] = "NiStringExtraData";
    NiTextHashMap<int> kMap(37, false);
    EXPECT_FALSE(kMap.IsCopyingKeys());
    kMap.SetAt(s_acClassName, 1);
    auto kPos = kMap.GetFirstPos();
    const char* pcStored = nullptr;
    int iValue = 0;
    kMap.GetNext(kPos, pcStored, iValue);
    EXPECT_EQ(pcStored, s_acClassName);
}

TEST(NiTextHashMap, ReplacingAValueWithTheMapsOwnKeyIsSafe) {
    NiTextHashMap<int> kMap(37, true);
    kMap.SetAt("alpha", 1);
    kMap.SetAt("beta", 2);
    auto kPos = kMap.GetFirstPos();
    // SetAt gets a key that points into the very item it updates, so it must not free that copy
    // while still using it. Replacing adds no item, so the walk still ends after two.
    while (kPos) {
        const char* pcKey = nullptr;
        int iValue = 0;
        kMap.GetNext(kPos, pcKey, iValue);
        // pcKey is the item's own copy.
        kMap.SetAt(pcKey, iValue * 10);
    }
    EXPECT_EQ(kMap.GetCount(), 2u);
    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt("alpha", iValue));
    EXPECT_EQ(iValue, 10);
    EXPECT_TRUE(kMap.GetAt("beta", iValue));
    EXPECT_EQ(iValue, 20);
}

// Null and "" both hash to 0 and share a chain, so only the comparison keeps them apart. A null
// key can be stored, found and removed even in a map that copies its keys.
TEST(NiTextHashMap, ANullKeyEqualsOnlyNull) {
    ExposedTextHashMap<int> kMap(37, true);
    EXPECT_EQ(kMap.KeyToHashIndex(nullptr), 0u);
    EXPECT_TRUE(kMap.IsKeysEqual(nullptr, nullptr));
    EXPECT_FALSE(kMap.IsKeysEqual(nullptr, ""));
    EXPECT_FALSE(kMap.IsKeysEqual("", nullptr));

    kMap.SetAt(nullptr, 1);
    kMap.SetAt("", 2); // the same chain as null
    EXPECT_EQ(kMap.GetCount(), 2u);
    int iValue = 0;
    EXPECT_TRUE(kMap.GetAt(nullptr, iValue));
    EXPECT_EQ(iValue, 1);
    EXPECT_TRUE(kMap.GetAt("", iValue));
    EXPECT_EQ(iValue, 2);
    EXPECT_TRUE(kMap.RemoveAt(nullptr));
    EXPECT_FALSE(kMap.GetAt(nullptr, iValue));
}

TEST(NiTextHashMap, RemovingFreesTheKeyCopies) {
    // LeakSanitizer reports any copy left behind when the test program ends.
    NiTextHashMap<int> kMap(3, true);
    for (int i = 0; i < 20; i++) {
        // The temporary string dies at the end of this statement, so the map needs its own copy.
        // Three buckets for 20 keys also make the removals work on long chains.
        kMap.SetAt(std::to_string(i).c_str(), i);
    }
    // Replacing leaves the count at 20, so removing "3" brings it to 19.
    kMap.SetAt("7", 70);
    EXPECT_TRUE(kMap.RemoveAt("3"));
    EXPECT_EQ(kMap.GetCount(), 19u);
    kMap.RemoveAll();
    EXPECT_TRUE(kMap.IsEmpty());
    kMap.SetAt("left for the destructor", 1);
}

} // namespace
