/*
 * Checks the engine's own run-time type information against a small class tree declared here. The
 * test classes carry static records linked to their parents, and the tests ask the kind, name and
 * cast queries about objects whose place in the tree is known. Matches must return the object
 * itself and misses null, for raw and smart pointers alike. Classes with equal names and a second
 * root show that neither the name nor a shared C++ base makes two records related.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTypeRecord.h"

namespace {

// A six-deep chain, a sibling branch and a second root.
class TestRoot : public NiRefObject {
    NiDeclareRootTypeRecord(TestRoot);
};
class TestLevel1 : public TestRoot {
    NiDeclareTypeRecord(TestLevel1, TestRoot);
};
class TestLevel2 : public TestLevel1 {
    NiDeclareTypeRecord(TestLevel2, TestLevel1);
};
class TestLevel3 : public TestLevel2 {
    NiDeclareTypeRecord(TestLevel3, TestLevel2);
};
class TestLevel4 : public TestLevel3 {
    NiDeclareTypeRecord(TestLevel4, TestLevel3);
};
class TestLevel5 : public TestLevel4 {
    NiDeclareTypeRecord(TestLevel5, TestLevel4);
};
// Sits at the same depth as TestLevel2, one step below TestLevel1, so a query that compared depth
// alone would confuse the two.
class TestSibling2 : public TestLevel1 {
    NiDeclareTypeRecord(TestSibling2, TestLevel1);
};
class OtherRoot : public NiRefObject {
    NiDeclareRootTypeRecord(OtherRoot);
};

// Two classes of the same name: only the record's address tells them apart.
namespace first {
class Twin : public TestRoot {
    NiDeclareTypeRecord(Twin, TestRoot);
};
} // namespace first
namespace second {
class Twin : public TestRoot {
    NiDeclareTypeRecord(Twin, TestRoot);
};
} // namespace second

// Records are built by the compiler, before any initialiser runs.
static_assert(TestLevel1::ms_kTypeRecord.GetParent() == &TestRoot::ms_kTypeRecord);
// The null parent of a root is what ends a walk along GetParent, such as the loop in the first
// test.
static_assert(TestRoot::ms_kTypeRecord.GetParent() == nullptr);

TEST(NiTypeRecord, NamesTheClassAndLinksToItsParent) {
    const NiTypeRecord* pkRecord = TestLevel5::GetStaticTypeRecord();
    std::vector<std::string> kNames;
    // Goes from the class up to its root, so the names are gathered most derived first.
    for (; pkRecord; pkRecord = pkRecord->GetParent()) {
        kNames.push_back(pkRecord->GetName());
    }
    const std::vector<std::string> kExpected = {"TestLevel5", "TestLevel4", "TestLevel3",
                                                "TestLevel2", "TestLevel1", "TestRoot"};
    // Stops the test on a length mismatch, because the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(kNames.size(), kExpected.size());
    for (std::size_t ui = 0; ui < kNames.size(); ui++) {
        EXPECT_EQ(kNames[ui], kExpected[ui]);
    }
    // OtherRoot derives from NiRefObject in C++, yet its record has no parent: the chain starts at
    // the class declared as root.
    EXPECT_EQ(OtherRoot::GetStaticTypeRecord()->GetParent(), nullptr);
}

TEST(NiTypeRecord, VirtualAndStaticAccessorsGiveTheSameAddress) {
    TestLevel3 kObject;
    // Seen through a base reference, the object must still report TestLevel3, which proves that
    // the accessor is overridden in the derived class.
    const TestRoot& kAsRoot = kObject;
    EXPECT_EQ(kAsRoot.GetTypeRecord(), TestLevel3::GetStaticTypeRecord());
    EXPECT_EQ(kAsRoot.GetTypeRecord(), &TestLevel3::ms_kTypeRecord);
    EXPECT_NE(kAsRoot.GetTypeRecord(), TestLevel2::GetStaticTypeRecord());
}

// One question put to a TestLevel3 object: the record asked about, which may be null, and whether
// it must match.
struct KindOfCase {
    const char* pcLabel;
    const NiTypeRecord* pkRecord;
    bool bMatches;
};

TEST(NiIsKindOf, AnswersForOwnAncestorSiblingDescendantAndOtherRootRecords) {
    TestLevel3 kObject;
    TestRoot* pkObject = &kObject;
    const KindOfCase akCases[] = {
        {"own", &TestLevel3::ms_kTypeRecord, true},
        {"parent", &TestLevel2::ms_kTypeRecord, true},
        {"grandparent", &TestLevel1::ms_kTypeRecord, true},
        {"root", &TestRoot::ms_kTypeRecord, true},
        {"sibling branch", &TestSibling2::ms_kTypeRecord, false},
        {"child", &TestLevel4::ms_kTypeRecord, false},
        {"grandchild", &TestLevel5::ms_kTypeRecord, false},
        {"other root", &OtherRoot::ms_kTypeRecord, false},
        {"no record", nullptr, false},
    };
    for (const KindOfCase& kCase : akCases) {
        // Adds the row's label to a failure message, since the rows share a single expectation.
        SCOPED_TRACE(kCase.pcLabel);
        // The query answers with the object pointer instead of a bool, so a hit must equal
        // pkObject and a miss must be null.
        EXPECT_EQ(NiIsKindOf(kCase.pkRecord, pkObject), kCase.bMatches ? pkObject : nullptr);
    }
}

TEST(NiIsKindOf, DeepestObjectReachesTheRoot) {
    TestLevel5 kDeepest;
    TestSibling2 kSibling;
    // The longest walk in the tree: five parent links lead from TestLevel5 to TestRoot.
    EXPECT_EQ(NiIsKindOf(TestRoot::GetStaticTypeRecord(), &kDeepest), &kDeepest);
    EXPECT_EQ(NiIsKindOf(TestLevel1::GetStaticTypeRecord(), &kSibling), &kSibling);
    // The sibling shares TestLevel1 with TestLevel2 but does not descend from it, so the walk
    // passes this record by.
    EXPECT_EQ(NiIsKindOf(TestLevel2::GetStaticTypeRecord(), &kSibling), nullptr);
}

TEST(NiIsKindOf, ARootOutsideTheTreeIsNotPartOfIt) {
    OtherRoot kOther;
    EXPECT_EQ(NiIsKindOf(TestRoot::GetStaticTypeRecord(), &kOther), nullptr);
    EXPECT_EQ(NiIsKindOf(OtherRoot::GetStaticTypeRecord(), &kOther), &kOther);
}

TEST(NiIsKindOf, NullObjectYieldsNull) {
    // A null object has no virtual accessor to call, so the query has to answer before it asks for
    // a record.
    const TestLevel3* pkNone = nullptr;
    EXPECT_EQ(NiIsKindOf(TestRoot::GetStaticTypeRecord(), pkNone), nullptr);
    NiRefPtr<TestRoot> spNone;
    EXPECT_EQ(NiIsKindOf(TestRoot::GetStaticTypeRecord(), spNone), nullptr);
}

TEST(NiIsKindOf, ComparesRecordsByAddressNotByName) {
    first::Twin kFirst;
    second::Twin kSecond;
    // Makes sure the names really are equal; otherwise the mismatch expected below would not show
    // that addresses decide.
    ASSERT_STREQ(kFirst.GetTypeRecord()->GetName(), kSecond.GetTypeRecord()->GetName());
    EXPECT_EQ(NiIsKindOf(first::Twin::GetStaticTypeRecord(), &kSecond), nullptr);
    EXPECT_EQ(NiIsKindOf(first::Twin::GetStaticTypeRecord(), &kFirst), &kFirst);
}

TEST(NiIsKindOf, AcceptsASmartPointerWithoutTakingAReference) {
    NiRefPtr<TestRoot> spObject = new TestLevel4;
    EXPECT_EQ(NiIsKindOf(TestLevel3::GetStaticTypeRecord(), spObject), spObject);
    EXPECT_EQ(NiIsKindOf(TestLevel5::GetStaticTypeRecord(), spObject), nullptr);
    // spObject is still the sole owner after both queries; a reference kept by either would leave
    // the count above 1.
    EXPECT_EQ(spObject->GetRefCount(), 1u);
}

TEST(NiIsExactKindOf, MatchesOnlyTheClassItself) {
    TestLevel3 kObject;
    EXPECT_TRUE(NiIsExactKindOf(TestLevel3::GetStaticTypeRecord(), &kObject));
    EXPECT_FALSE(NiIsExactKindOf(TestLevel2::GetStaticTypeRecord(), &kObject));
    EXPECT_FALSE(NiIsExactKindOf(TestLevel4::GetStaticTypeRecord(), &kObject));
    const TestLevel3* pkNone = nullptr;
    // Null does not match even the record of the pointer's own declared class.
    EXPECT_FALSE(NiIsExactKindOf(TestLevel3::GetStaticTypeRecord(), pkNone));
}

TEST(NiGetClassName, GivesTheMostDerivedClassName) {
    TestLevel4 kObject;
    const TestRoot* pkAsRoot = &kObject;
    // The pointer is declared as TestRoot, but the name comes from the object's own record.
    EXPECT_STREQ(NiGetClassName(pkAsRoot), "TestLevel4");
    const TestRoot* pkNone = nullptr;
    EXPECT_EQ(NiGetClassName(pkNone), nullptr);
}

TEST(NiDynamicCast, CastsOnlyToTheObjectsOwnLine) {
    TestLevel4 kObject;
    TestRoot* pkAsRoot = &kObject;
    EXPECT_EQ(NiDynamicCast<TestLevel2>(pkAsRoot), &kObject);
    EXPECT_EQ(NiDynamicCast<TestLevel4>(pkAsRoot), &kObject);
    // The object's line runs from TestLevel4 up to TestRoot. TestLevel5 lies below it and
    // TestSibling2 branches off at TestLevel1, so both casts fail.
    EXPECT_EQ(NiDynamicCast<TestLevel5>(pkAsRoot), nullptr);
    EXPECT_EQ(NiDynamicCast<TestSibling2>(pkAsRoot), nullptr);

    const TestRoot* pkConst = &kObject;
    // A const source is cast to a const target, so the cast does not strip constness.
    const TestLevel3* pkConstCast = NiDynamicCast<const TestLevel3>(pkConst);
    EXPECT_EQ(pkConstCast, &kObject);
    TestRoot* pkNone = nullptr;
    EXPECT_EQ(NiDynamicCast<TestLevel1>(pkNone), nullptr);
}

TEST(NiTypeRecord, SmartPointersOfRelatedClassesCastAndCompare) {
    NiRefPtr<TestRoot> spRoot = new TestLevel2;
    NiRefPtr<TestLevel2> spLevel2 = NiDynamicCast<TestLevel2>(spRoot);
    ASSERT_NE(spLevel2, nullptr);
    // spRoot and spLevel2 now own the same object, one reference each.
    EXPECT_EQ(spRoot->GetRefCount(), 2u);
    // Compares pointers to different classes in both orders, as either class may stand on the
    // left.
    EXPECT_TRUE(spRoot == spLevel2);
    EXPECT_TRUE(spLevel2 == spRoot);
    EXPECT_EQ(NiDynamicCast<TestSibling2>(spRoot), nullptr);

    NiRefPtr<TestLevel1> spOther = new TestLevel1;
    EXPECT_TRUE(spOther != spLevel2);
    EXPECT_FALSE(spRoot == spOther);
}

} // namespace
