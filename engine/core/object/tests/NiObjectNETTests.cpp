/*
 * Tests the named object base on live objects, without any file: naming, cloning, comparison,
 * debug strings, the array of extra data and the chain of controllers. Small classes defined here
 * supply what the stock ones lack, such as extra data that refuses to be cloned and an object with
 * two references that may coincide. Ownership runs through all of it: an object holds references
 * to its extra data and controllers, while a controller's pointer back to its target is not
 * counted. The fixture therefore compares the number of live objects before and after each test.
 * It also restores the clone naming, which is static and would otherwise carry over into later
 * tests.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/object/tests/ObjectTestClasses.h"

namespace {

// Extra data that stays behind when its owner is cloned.
class PinnedExtraData : public NiIntegerExtraData {
    NiDeclareTypeRecord(PinnedExtraData, NiIntegerExtraData);

public:
    bool IsCloneable() const override { return false; }
};

// Extra data whose class name holds no "ExtraData".
class TestNote : public NiExtraData {
    // A generated name starts with the part of the class name before "ExtraData". With nothing to
    // cut at, that part is empty and the name is just "ED" and a number.
    NiDeclareTypeRecord(TestNote, NiExtraData);
};

// An object holding two references that may name the same object, cloned through GetClone.
class SharingObject : public NiObjectNET {
    NiDeclareTypeRecord(SharingObject, NiObjectNET);

public:
    // Returns the clone without a reference held on it, so the caller has to take one.
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        SharingObject* pkClone = new SharingObject;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    NiRefPtr<NiObject> m_spFirst;
    NiRefPtr<NiObject> m_spSecond;

protected:
    void CopyMembers(SharingObject* pkClone, NiCloneContext& kCloning) {
        // The base part goes first and takes care of the name, the extra data and the controllers;
        // only the two references are left to this class.
        NiObjectNET::CopyMembers(pkClone, kCloning);
        if (m_spFirst) {
            // GetClone asks the context first and makes a clone only if the run has none yet. If
            // both members name the same object, the second call gets the clone made by the first,
            // and the sharing is kept.
            pkClone->m_spFirst = m_spFirst->GetClone(kCloning);
        }
        if (m_spSecond) {
            pkClone->m_spSecond = m_spSecond->GetClone(kCloning);
        }
    }
};

// Every test leaves the process-wide clone naming as it found it.
class NiObjectNETTest : public ::testing::Test {
protected:
    // The naming is read before the test can change it, and the live count is taken before the
    // test makes its first object.
    void SetUp() override {
        m_uiNaming = NiObjectNET::ms_uiCloneNaming;
        m_cSuffix = NiObjectNET::ms_cCloneSuffix;
        m_uiLive = NiRefObject::GetLiveObjectCount();
    }
    // Restores the statics even when an assertion has ended the test early, since TearDown runs in
    // that case too.
    void TearDown() override {
        NiObjectNET::ms_uiCloneNaming = m_uiNaming;
        NiObjectNET::ms_cCloneSuffix = m_cSuffix;
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLive) << "objects leaked";
    }

    std::uint32_t m_uiNaming = 0;
    char m_cSuffix = 0;
    std::uint32_t m_uiLive = 0;
};

// Gives the names in stored order. The expected lists in the tests are in ascending byte order,
// because that is how the entries are kept.
std::vector<std::string> ExtraDataNames(const NiObjectNET& kObject) {
    std::vector<std::string> kNames;
    for (std::uint32_t ui = 0; ui < kObject.GetExtraDataSize(); ui++) {
        const char* pcName = kObject.GetExtraDataAt(ui)->GetName();
        kNames.push_back(pcName ? pcName : "(null)");
    }
    return kNames;
}

// Formats a pointer the way the debug strings do. The caller must cast to the class that prints
// the line, since the address of a base part may differ from that of the whole object.
std::string Address(const void* pvAddress, const char* pcLabel) {
    char acLine[64];
    std::snprintf(acLine, sizeof(acLine), "%s = %p", pcLabel, pvAddress);
    return acLine;
}

TEST_F(NiObjectNETTest, NewObjectIsEmptyAndSetNameCopies) {
    NiRefPtr<TestObject> spObject = new TestObject;
    EXPECT_EQ(spObject->GetName(), nullptr);
    EXPECT_EQ(spObject->GetExtraDataSize(), 0u);
    EXPECT_EQ(spObject->GetControllers(), nullptr);

    char acName[] = "Bone01";
    spObject->SetName(acName);
    // Changing the caller's buffer after SetName must not show in the object, which proves that
    // the text was copied and the pointer not kept.
    acName[0] = 'X';
    EXPECT_STREQ(spObject->GetName(), "Bone01");
    spObject->SetName(nullptr);
    EXPECT_EQ(spObject->GetName(), nullptr);
}

// ---- cloning ----

struct NamingCase {
    // One clone naming setting with a source name and the name its clone must get. A null pcName
    // is a source without a name, a null pcExpected a clone without one.
    const char* pcLabel;
    std::uint32_t uiNaming;
    char cSuffix;
    const char* pcName;
    const char* pcExpected;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const NamingCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcName;
}

class NiObjectNETNaming : public NiObjectNETTest,
                          public ::testing::WithParamInterface<NamingCase> {};

TEST_P(NiObjectNETNaming, CloneIsNamedByTheMode) {
    const NamingCase& kCase = GetParam();
    // Must be set before Clone is called, because a run takes the naming over when it begins.
    NiObjectNET::ms_uiCloneNaming = kCase.uiNaming;
    NiObjectNET::ms_cCloneSuffix = kCase.cSuffix;

    NiRefPtr<TestObject> spSource = new TestObject;
    spSource->SetName(kCase.pcName);
    NiRefPtr<NiObject> spClone = spSource->Clone();
    TestObject* pkClone = NiDynamicCast<TestObject>(static_cast<NiObject*>(spClone));
    ASSERT_NE(pkClone, nullptr);
    ASSERT_NE(pkClone, spSource);
    if (kCase.pcExpected) {
        EXPECT_STREQ(pkClone->GetName(), kCase.pcExpected);
    } else {
        EXPECT_EQ(pkClone->GetName(), nullptr);
    }
}

// Mode 0 gives no name, 1 the same name, and 2 the name with the suffix added, so "Hero" with '#'
// becomes "Hero#". A source without a name stays nameless in mode 2 and does not become "$". Mode
// 7 is unknown and acts like 0.
INSTANTIATE_TEST_SUITE_P(Modes, NiObjectNETNaming,
                         ::testing::Values(NamingCase{"NoName", 0, '$', "Hero", nullptr},
                                           NamingCase{"SameName", 1, '$', "Hero", "Hero"},
                                           NamingCase{"SameNull", 1, '$', nullptr, nullptr},
                                           NamingCase{"Suffix", 2, '$', "Hero", "Hero$"},
                                           NamingCase{"OtherSuffix", 2, '#', "Hero", "Hero#"},
                                           NamingCase{"SuffixOfNull", 2, '$', nullptr, nullptr},
                                           NamingCase{"UnknownMode", 7, '$', "Hero", nullptr}),
                         [](const ::testing::TestParamInfo<NamingCase>& kInfo) {
                             return kInfo.param.pcLabel;
                         });

TEST_F(NiObjectNETTest, NamingIsTakenWhenTheRunBegins) {
    NiObjectNET::ms_uiCloneNaming = 2;
    NiObjectNET::ms_cCloneSuffix = '@';
    // The context copies the naming as it is constructed. Setting the static to 0 on the next line
    // comes too late to matter, and "Arm" still becomes "Arm@".
    NiCloneContext kCloning;
    NiObjectNET::ms_uiCloneNaming = 0;

    NiRefPtr<TestObject> spSource = new TestObject;
    spSource->SetName("Arm");
    NiRefPtr<NiObject> spClone = spSource->CloneWithContext(kCloning);
    EXPECT_STREQ(static_cast<TestObject*>(static_cast<NiObject*>(spClone))->GetName(), "Arm@");
}

TEST_F(NiObjectNETTest, CloneHoldsNoReferenceAndCopiesCloneableExtraData) {
    NiObjectNET::ms_uiCloneNaming = 1;
    NiRefPtr<TestObject> spSource = new TestObject;
    spSource->AddExtraData("Label", new NiStringExtraData("door"));
    spSource->AddExtraData("Count", new NiIntegerExtraData(4));
    spSource->AddExtraData("Pinned", new PinnedExtraData);

    NiObject* pkRaw = spSource->Clone();
    // A fresh clone is held by nobody. The smart pointer on the next line takes the first
    // reference and with it the duty to delete the object.
    EXPECT_EQ(pkRaw->GetRefCount(), 0u);
    NiRefPtr<NiObject> spClone = pkRaw;
    TestObject* pkClone = static_cast<TestObject*>(pkRaw);

    // "Pinned" is missing because its class reports that it cannot be cloned; it is passed over
    // without making the whole clone fail.
    EXPECT_EQ(ExtraDataNames(*pkClone), (std::vector<std::string>{"Count", "Label"}));
    NiExtraData* pkLabel = pkClone->GetExtraData("Label");
    ASSERT_NE(pkLabel, nullptr);
    EXPECT_NE(pkLabel, spSource->GetExtraData("Label"));
    EXPECT_TRUE(pkLabel->IsEqual(spSource->GetExtraData("Label")));
    EXPECT_STREQ(static_cast<NiStringExtraData*>(pkLabel)->GetValue(), "door");
    // The clone's array is the single holder, so nothing made during cloning kept a reference of
    // its own.
    EXPECT_EQ(pkLabel->GetRefCount(), 1u);
    EXPECT_EQ(static_cast<NiIntegerExtraData*>(pkClone->GetExtraData("Count"))->GetValue(), 4);
}

TEST_F(NiObjectNETTest, SharedObjectIsClonedOncePerRun) {
    NiRefPtr<NiObject> spShared = new TestObject;
    NiRefPtr<SharingObject> spSource = new SharingObject;
    spSource->m_spFirst = spShared;
    spSource->m_spSecond = spShared;

    NiRefPtr<NiObject> spClone = spSource->Clone();
    SharingObject* pkClone = static_cast<SharingObject*>(static_cast<NiObject*>(spClone));
    ASSERT_NE(pkClone->m_spFirst, nullptr);
    EXPECT_NE(pkClone->m_spFirst, spShared);
    // Two members that shared an object in the source must share its clone, not get one each.
    EXPECT_EQ(pkClone->m_spFirst, pkClone->m_spSecond);

    // Two roots cloned in one run share the clone as well; a separate run makes another.
    NiRefPtr<SharingObject> spOther = new SharingObject;
    spOther->m_spFirst = spShared;
    // Both roots are cloned through this one context, so the clone of spShared made for the first
    // root is found again for the second. The earlier Clone call was a run of its own and has a
    // different one.
    NiCloneContext kCloning;
    NiRefPtr<NiObject> spCloneA = spSource->CloneWithContext(kCloning);
    NiRefPtr<NiObject> spCloneB = spOther->CloneWithContext(kCloning);
    NiObject* pkSharedClone =
        static_cast<SharingObject*>(static_cast<NiObject*>(spCloneA))->m_spFirst;
    EXPECT_EQ(static_cast<SharingObject*>(static_cast<NiObject*>(spCloneB))->m_spFirst,
              pkSharedClone);
    EXPECT_NE(pkSharedClone, pkClone->m_spFirst);
    // Asking again within the run returns the recorded clone and makes no new object.
    EXPECT_EQ(spShared->GetClone(kCloning), pkSharedClone);
}

TEST_F(NiObjectNETTest, FinishCloneMarksTheRootAndWhatItOwns) {
    NiRefPtr<TestObject> spSource = new TestObject;
    NiRefPtr<NiExtraData> spExtra = new NiFloatExtraData(2.0f);
    spSource->AddExtraData("Speed", spExtra);
    NiRefPtr<TestController> spFirst = new TestController;
    NiRefPtr<TestController> spSecond = new TestController;
    // Attaching spSecond first leaves spFirst at the head of the chain, so the marks have to reach
    // beyond the head to cover both.
    spSecond->SetTarget(spSource);
    spFirst->SetTarget(spSource);

    NiCloneContext kCloning;
    NiRefPtr<NiObject> spClone = spSource->CloneWithContext(kCloning);
    // The process map is keyed by the source objects, not by their clones. The flag starts from 0
    // on each pass, so a value of 1 must come from the map.
    for (NiObject* pkObject : std::vector<NiObject*>{spSource, spExtra, spFirst, spSecond}) {
        std::uint8_t ucFlag = 0;
        EXPECT_TRUE(kCloning.m_kProcessMap.GetAt(pkObject, ucFlag));
        EXPECT_EQ(ucFlag, 1u);
    }
    // The clone map leads from a source object to its clone; later lookups in the same run rely on
    // it.
    NiObject* pkMapped = nullptr;
    EXPECT_TRUE(kCloning.m_kCloneMap.GetAt(spSource, pkMapped));
    EXPECT_EQ(pkMapped, spClone);
}

TEST_F(NiObjectNETTest, ControllersFollowTheCloneOrLoseAnUnclonedTarget) {
    NiRefPtr<TestObject> spSource = new TestObject;
    NiRefPtr<TestObject> spElsewhere = new TestObject;
    NiRefPtr<TestController> spOwn = new TestController;
    spOwn->SetTarget(spSource);
    spOwn->SetFrequency(3.0f);
    // A controller in the source's chain whose target is an object outside the run.
    NiRefPtr<TestController> spForeign = new TestController;
    // SetTarget also enters the controller in the chain of spElsewhere. It is taken out there and
    // put into the source's chain, and neither step touches the target, as the assertion below
    // confirms.
    spForeign->SetTarget(spElsewhere);
    spElsewhere->RemoveController(spForeign);
    spSource->PrependController(spForeign);
    ASSERT_EQ(spForeign->GetTarget(), spElsewhere);

    NiRefPtr<NiObject> spClone = spSource->Clone();
    TestObject* pkClone = static_cast<TestObject*>(static_cast<NiObject*>(spClone));
    NiTimeController* pkHead = pkClone->GetControllers();
    ASSERT_NE(pkHead, nullptr);
    ASSERT_EQ(pkHead->GetChainLength(), 2u);
    EXPECT_NE(pkHead, spForeign);
    // The clone of spForeign comes first, as in the source. Its target was not cloned in this run,
    // so it ends up null and does not point at the original object.
    EXPECT_EQ(pkHead->GetTarget(), nullptr);
    NiTimeController* pkOwnClone = pkHead->GetNext();
    EXPECT_NE(pkOwnClone, spOwn);
    // A target that was cloned in the run is replaced by its clone, so the new controller drives
    // the new object.
    EXPECT_EQ(pkOwnClone->GetTarget(), pkClone);
    EXPECT_EQ(pkOwnClone->GetFrequency(), 3.0f);
    // The source chain is untouched.
    EXPECT_EQ(spSource->GetControllers(), spForeign);
    EXPECT_EQ(spOwn->GetTarget(), spSource);
}

TEST_F(NiObjectNETTest, ControllerTargetCloneOfAnotherClassIsDropped) {
    NiRefPtr<TestObject> spTarget = new TestObject;
    NiRefPtr<TestController> spController = new TestController;
    spController->SetTarget(spTarget);

    NiCloneContext kCloning;
    NiRefPtr<OtherTestObject> spImpostor = new OtherTestObject;
    // Plants an object of another class as the clone of spTarget. The controller finds it in the
    // map and must end with no target rather than accept an object of the wrong class.
    kCloning.m_kCloneMap.SetAt(spTarget, spImpostor);
    NiRefPtr<NiObject> spClone = spController->MakeClone(kCloning);
    EXPECT_EQ(static_cast<NiTimeController*>(static_cast<NiObject*>(spClone))->GetTarget(),
              nullptr);
}

// ---- comparison ----

struct EqualCase {
    // A label for the test name and one change to apply to an object made by MakeComparable. The
    // lambdas capture nothing and so convert to a plain function pointer.
    const char* pcLabel;
    void (*pfnChange)(TestObject& kObject);
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const EqualCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

// Two calls give separate objects that compare as equal, although the controller of each targets
// its own object. Equality therefore cannot rest on the address of the target.
NiRefPtr<TestObject> MakeComparable() {
    NiRefPtr<TestObject> spObject = new TestObject;
    spObject->SetName("Gate");
    spObject->AddExtraData("Count", new NiIntegerExtraData(2));
    spObject->AddExtraData("Label", new NiStringExtraData("north"));
    NiRefPtr<TestController> spController = new TestController;
    spController->SetTarget(spObject);
    return spObject;
}

class NiObjectNETEqual : public NiObjectNETTest, public ::testing::WithParamInterface<EqualCase> {};

TEST_P(NiObjectNETEqual, OneDifferenceMakesThemUnequal) {
    NiRefPtr<TestObject> spA = MakeComparable();
    NiRefPtr<TestObject> spB = MakeComparable();
    // Without this check a pair that was unequal from the start would pass each case below.
    ASSERT_TRUE(spA->IsEqual(spB));
    GetParam().pfnChange(*spB);
    EXPECT_FALSE(spA->IsEqual(spB));
    // Compared in both directions, since a loop over the entries of one side alone could miss
    // something that only the other side has.
    EXPECT_FALSE(spB->IsEqual(spA));
}

INSTANTIATE_TEST_SUITE_P(
    Differences, NiObjectNETEqual,
    ::testing::Values(
        EqualCase{"Name", [](TestObject& k) { k.SetName("Wall"); }},
        EqualCase{"NullName", [](TestObject& k) { k.SetName(nullptr); }},
        EqualCase{"ExtraDataCount", [](TestObject& k) { k.RemoveExtraData("Label"); }},
        EqualCase{"ExtraDataValue",
                  [](TestObject& k) {
                      // "Count" starts at 2 in MakeComparable, so 9 is a real difference while the
                      // name and the number of entries stay equal.
                      static_cast<NiIntegerExtraData*>(k.GetExtraData("Count"))->SetValue(9);
                  }},
        EqualCase{"ChainLength",
                  [](TestObject& k) {
                      NiRefPtr<TestController> sp = new TestController;
                      // Attaching adds a second controller to the chain, which keeps it alive
                      // after the local pointer has gone.
                      sp->SetTarget(&k);
                  }},
        EqualCase{"ControllerFrequency",
                  [](TestObject& k) { k.GetControllers()->SetFrequency(0.5f); }},
        EqualCase{"NoControllers", [](TestObject& k) { k.RemoveAllControllers(); }}),
    [](const ::testing::TestParamInfo<EqualCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(NiObjectNETTest, EqualityNeedsAnObjectOfTheSameClass) {
    NiRefPtr<TestObject> spObject = new TestObject;
    NiRefPtr<OtherTestObject> spOther = new OtherTestObject;
    EXPECT_FALSE(spObject->IsEqual(nullptr));
    EXPECT_FALSE(spObject->IsEqual(spOther));
    EXPECT_TRUE(spObject->IsEqual(spObject));
    // The temporary smart pointer holds the new object until the comparison is over and then
    // deletes it; a bare pointer would be reported as a leak. Two new objects with nothing set are
    // equal.
    EXPECT_TRUE(spObject->IsEqual(NiRefPtr<TestObject>(new TestObject)));
}

// ---- debug strings ----

TEST_F(NiObjectNETTest, DebugStringsOfASmallTree) {
    NiRefPtr<TestObject> spRoot = new TestObject;
    spRoot->SetName("Root");
    spRoot->AddExtraData("Count", new NiIntegerExtraData(3));
    NiRefPtr<TestController> spController = new TestController;
    spController->SetTarget(spRoot);
    spController->SetCycleType(NiTimeController::LOOP);
    spController->SetLoKeyTime(0.0f);
    spController->SetHiKeyTime(2.5f);

    NiDebugStringArray kStrings;
    spRoot->GetDebugStrings(kStrings);
    // The root counts one reference although the controller points to it, because a target is not
    // counted. The controller counts two, from spController and from the chain. Its start and last
    // time were never set and show the lowest float, cut to six digits. The lines run from base to
    // derived class, first for the root, then for its extra data and then for its controller.
    const std::vector<std::string> kExpected = {
        "--- NiObject ---",
        Address(static_cast<NiObject*>(spRoot), "this"),
        "m_uiRefCount = 1",
        "--- NiObjectNET ---",
        "m_pcName = Root",
        "--- NiExtraData ---",
        "m_pcName = Count",
        "--- NiIntegerExtraData ---",
        "m_iValue = 3",
        "--- NiObject ---",
        Address(static_cast<NiObject*>(spController), "this"),
        "m_uiRefCount = 2",
        "--- NiTimeController ---",
        "m_fFrequency = 1",
        "m_fPhase = 0",
        "m_fLoKeyTime = 0",
        "m_fHiKeyTime = 2.5",
        "m_fStartTime = -3.40282e+38",
        "m_fLastTime = -3.40282e+38",
        Address(static_cast<NiObjectNET*>(spRoot), "m_pTarget"),
        "anim type = APP_TIME",
        "cycle type = LOOP",
        "Active = true",
        "Play Backwards = false",
    };
    // The whole list is compared, so a line added to any of these classes has to be added to the
    // expected text in the same place.
    EXPECT_EQ(DebugTexts(kStrings), kExpected);
}

// ---- extra data ----

TEST_F(NiObjectNETTest, DuplicateNameIsRefusedAndTheRefusedObjectReleased) {
    NiRefPtr<TestObject> spObject = new TestObject;
    NiIntegerExtraData* pkFirst = new NiIntegerExtraData(1);
    ASSERT_TRUE(spObject->AddExtraData("Speed", pkFirst));

    // Counted before the refused object is created. A refusal must delete an argument that nobody
    // holds, so the number is the same afterwards.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    EXPECT_FALSE(spObject->AddExtraData("Speed", new NiIntegerExtraData(2)));
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    // The same rule holds for the overload that takes the name from the object itself. pkNamed
    // must not be used after the call, since the refusal deletes it.
    NiExtraData* pkNamed = new NiFloatExtraData;
    pkNamed->SetName("Speed");
    EXPECT_FALSE(spObject->AddExtraData(pkNamed));
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);

    // One held elsewhere survives its refusal with its own reference.
    NiRefPtr<NiExtraData> spHeld = new NiIntegerExtraData(3);
    EXPECT_FALSE(spObject->AddExtraData("Speed", spHeld));
    // One reference remains, the caller's own; the refusal gives back what it took and no more.
    EXPECT_EQ(spHeld->GetRefCount(), 1u);

    ASSERT_EQ(spObject->GetExtraDataSize(), 1u);
    EXPECT_EQ(spObject->GetExtraData("Speed"), pkFirst);
    EXPECT_EQ(pkFirst->GetRefCount(), 1u);
}

TEST_F(NiObjectNETTest, NamedAddRefusesBadArgumentsAndMismatchedNames) {
    NiRefPtr<TestObject> spObject = new TestObject;
    NiRefPtr<NiExtraData> spNamed = new NiExtraData("Alpha");
    // spNamed is held by the test, so it survives each refusal and can be added at the end.
    EXPECT_FALSE(spObject->AddExtraData(nullptr, spNamed));
    EXPECT_FALSE(spObject->AddExtraData("Alpha", nullptr));
    EXPECT_FALSE(spObject->AddExtraData(static_cast<NiExtraData*>(nullptr)));
    // An object that already has a name is not renamed to fit the argument: the add is refused and
    // "Alpha" stays.
    EXPECT_FALSE(spObject->AddExtraData("Beta", spNamed));
    EXPECT_STREQ(spNamed->GetName(), "Alpha");
    EXPECT_TRUE(spObject->AddExtraData("Alpha", spNamed));

    NiRefPtr<NiExtraData> spUnnamed = new NiExtraData;
    EXPECT_TRUE(spObject->AddExtraData("Gamma", spUnnamed));
    // An object without a name takes the one it is added under.
    EXPECT_STREQ(spUnnamed->GetName(), "Gamma");
    EXPECT_EQ(spObject->GetExtraDataSize(), 2u);
}

TEST_F(NiObjectNETTest, GeneratedNamesFollowTheClassAndTheCount) {
    NiRefPtr<TestObject> spObject = new TestObject;
    ASSERT_TRUE(spObject->AddExtraData(new NiStringExtraData("a")));
    ASSERT_TRUE(spObject->AddExtraData(new NiIntegerExtraData(1)));
    ASSERT_TRUE(spObject->AddExtraData(new NiExtraData));
    ASSERT_TRUE(spObject->AddExtraData(new TestNote));
    // The number is the count of entries before each add, from 000 for the string to 003 for the
    // note. Sorting by bytes puts "ED003" first, and 'E' before 'I' puts "NiED002" ahead of
    // "NiIntegerED001".
    EXPECT_EQ(ExtraDataNames(*spObject),
              (std::vector<std::string>{"ED003", "NiED002", "NiIntegerED001", "NiStringED000"}));
}

TEST_F(NiObjectNETTest, GeneratedNamesStayUniquePastAThousand) {
    NiRefPtr<TestObject> spObject = new TestObject;
    // Passes 1000 so that the number outgrows its three digits. It must then widen, not be cut, or
    // names would start to repeat.
    for (int i = 0; i < 1100; i++) {
        ASSERT_TRUE(spObject->AddExtraData(new NiIntegerExtraData(i))) << "entry " << i;
    }
    EXPECT_EQ(spObject->GetExtraDataSize(), 1100u);
    // The loop value equals the count at the time of adding, so this name must lead to the value
    // 1050. In byte order it sorts before "NiIntegerED999", so text order and number order part
    // here.
    NiIntegerExtraData* pkLate =
        static_cast<NiIntegerExtraData*>(spObject->GetExtraData("NiIntegerED1050"));
    ASSERT_NE(pkLate, nullptr);
    EXPECT_EQ(pkLate->GetValue(), 1050);
    EXPECT_NE(spObject->GetExtraData("NiIntegerED999"), nullptr);
}

TEST_F(NiObjectNETTest, GeneratedNameSkipsANameLeftByARemoval) {
    NiRefPtr<TestObject> spObject = new TestObject;
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(spObject->AddExtraData(new NiIntegerExtraData(i)));
    }
    ASSERT_TRUE(spObject->RemoveExtraData("NiIntegerED000"));
    // The count is 2 again, and NiIntegerED002 is taken.
    EXPECT_TRUE(spObject->AddExtraData(new NiIntegerExtraData(7)));
    // The count proposes 002, which is taken, so the next number, 003, is tried. The freed 000 is
    // not used again.
    EXPECT_EQ(ExtraDataNames(*spObject),
              (std::vector<std::string>{"NiIntegerED001", "NiIntegerED002", "NiIntegerED003"}));
}

TEST_F(NiObjectNETTest, LookupFindsEveryEntryAfterMixedAddsAndRemoves) {
    NiRefPtr<TestObject> spObject = new TestObject;
    // The set mirrors what the object should hold. It orders strings by bytes, for instance
    // "key10" before "key2", so its contents can be compared with the array directly at the end.
    std::set<std::string> kModel;
    std::uint32_t uiSeed = 12345;
    for (int iStep = 0; iStep < 600; iStep++) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same 600 steps
        // on each run. The shifts below leave out the lowest bits, which repeat quickly in a
        // generator of this kind.
        uiSeed = uiSeed * 1103515245u + 12345u;
        char acName[16];
        // The remainder keeps the number between 0 and 96, so 600 steps hit the same keys many
        // times and cause both refused adds and failed removals.
        std::snprintf(acName, sizeof(acName), "key%u", (uiSeed >> 8) % 97);
        if ((uiSeed >> 4) % 3 == 0) {
            // Both sides change their own container and report whether the key was there, so
            // result and state are checked in one step.
            EXPECT_EQ(spObject->RemoveExtraData(acName), kModel.erase(acName) == 1) << acName;
        } else {
            EXPECT_EQ(spObject->AddExtraData(acName, new NiFloatExtraData(1.0f)),
                      kModel.insert(acName).second)
                << acName;
        }
        ASSERT_EQ(spObject->GetExtraDataSize(), kModel.size());
    }
    EXPECT_EQ(ExtraDataNames(*spObject), std::vector<std::string>(kModel.begin(), kModel.end()));
    for (const std::string& kName : kModel) {
        NiExtraData* pkFound = spObject->GetExtraData(kName.c_str());
        ASSERT_NE(pkFound, nullptr) << kName;
        EXPECT_EQ(kName, pkFound->GetName());
    }
    // One past the highest key that can be made, so it was never added.
    EXPECT_EQ(spObject->GetExtraData("key97"), nullptr);
    EXPECT_EQ(spObject->GetExtraData(nullptr), nullptr);
}

TEST_F(NiObjectNETTest, RemovalReleasesAndRefusesWhatIsNotThere) {
    NiRefPtr<TestObject> spObject = new TestObject;
    NiRefPtr<NiExtraData> spKept = new NiExtraData("B");
    spObject->AddExtraData(new NiExtraData("A"));
    spObject->AddExtraData(spKept);
    spObject->AddExtraData(new NiExtraData("C"));
    // One reference is the test's and one the array's. The second must be gone once the entry has
    // been removed.
    ASSERT_EQ(spKept->GetRefCount(), 2u);

    EXPECT_FALSE(spObject->RemoveExtraData("Z"));
    EXPECT_FALSE(spObject->RemoveExtraData(nullptr));
    // Three entries have the indices 0 to 2, so 3 is the first one out of range.
    EXPECT_FALSE(spObject->RemoveExtraDataAt(3));
    EXPECT_TRUE(spObject->RemoveExtraDataAt(0));
    EXPECT_EQ(ExtraDataNames(*spObject), (std::vector<std::string>{"B", "C"}));
    // After the removal two entries remain and have moved up, so index 2 is past the end and gives
    // null.
    EXPECT_EQ(spObject->GetExtraDataAt(2), nullptr);

    spObject->RemoveAllExtraData();
    EXPECT_EQ(spObject->GetExtraDataSize(), 0u);
    EXPECT_EQ(spKept->GetRefCount(), 1u);
    // The array is made again on the next insertion.
    EXPECT_TRUE(spObject->AddExtraData(new NiExtraData("D")));
    EXPECT_EQ(ExtraDataNames(*spObject), (std::vector<std::string>{"D"}));
}

TEST_F(NiObjectNETTest, ReservingKeepsTheEntries) {
    NiRefPtr<TestObject> spObject = new TestObject;
    EXPECT_FALSE(spObject->SetExtraDataSize(0));
    spObject->AddExtraData(new NiExtraData("b"));
    spObject->AddExtraData(new NiExtraData("a"));
    spObject->AddExtraData(new NiExtraData("c"));
    // Asking for less room than the three entries need succeeds but drops none of them.
    EXPECT_TRUE(spObject->SetExtraDataSize(1));
    EXPECT_TRUE(spObject->SetExtraDataSize(40));
    EXPECT_EQ(ExtraDataNames(*spObject), (std::vector<std::string>{"a", "b", "c"}));
    // "aa" belongs between "a" and "b", so this insertion has to shift entries inside the enlarged
    // array.
    EXPECT_TRUE(spObject->AddExtraData(new NiExtraData("aa")));
    EXPECT_EQ(ExtraDataNames(*spObject), (std::vector<std::string>{"a", "aa", "b", "c"}));
}

// ---- controller chain ----

std::vector<NiTimeController*> Chain(const NiObjectNET& kObject) {
    std::vector<NiTimeController*> kChain;
    for (NiTimeController* pk = kObject.GetControllers(); pk; pk = pk->GetNext()) {
        kChain.push_back(pk);
    }
    return kChain;
}

TEST_F(NiObjectNETTest, ChainAddsAtTheFrontAndRemovesFromAnywhere) {
    NiRefPtr<TestObject> spObject = new TestObject;
    NiRefPtr<TestController> spA = new TestController;
    NiRefPtr<TestController> spB = new TestController;
    NiRefPtr<TestController> spC = new TestController;
    spObject->PrependController(spC);
    spObject->PrependController(spB);
    spObject->PrependController(spA);
    // A null controller is ignored and leaves the head as it is.
    spObject->PrependController(nullptr);
    ASSERT_EQ(Chain(*spObject), (std::vector<NiTimeController*>{spA, spB, spC}));

    spObject->RemoveController(spB);
    EXPECT_EQ(Chain(*spObject), (std::vector<NiTimeController*>{spA, spC}));
    // A removed controller must let go of its successor, or it would keep spC alive and bring it
    // along when attached elsewhere.
    EXPECT_EQ(spB->GetNext(), nullptr);
    EXPECT_EQ(spB->GetRefCount(), 1u);

    // A controller of another chain keeps its links.
    NiRefPtr<TestObject> spOther = new TestObject;
    NiRefPtr<TestController> spTail = new TestController;
    spOther->PrependController(spTail);
    spOther->PrependController(spB);
    spObject->RemoveController(spB);
    // The call was made on spObject, whose chain does not contain spB. Clearing the link
    // regardless would cut spTail off from the chain of spOther.
    EXPECT_EQ(spB->GetNext(), spTail);

    // Takes the last entry first and then the head, so that both ends of the chain are covered
    // after the middle above.
    spObject->RemoveController(spC);
    spObject->RemoveController(spA);
    EXPECT_EQ(spObject->GetControllers(), nullptr);
    EXPECT_EQ(spA->GetRefCount(), 1u);
}

TEST_F(NiObjectNETTest, RemovingTheOnlyHolderDeletesTheController) {
    NiRefPtr<TestObject> spObject = new TestObject;
    spObject->PrependController(new TestController);
    TestController* pkMiddle = new TestController;
    // The chain is the only holder of this controller. The raw pointer serves for the removal and
    // must not be followed afterwards.
    spObject->PrependController(pkMiddle);
    spObject->PrependController(new TestController);
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    spObject->RemoveController(pkMiddle);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive - 1);
    EXPECT_EQ(Chain(*spObject).size(), 2u);
    spObject->RemoveAllControllers();
    // The middle controller was already gone; the two left make the difference three.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive - 3);
}

TEST_F(NiObjectNETTest, ControllerOfTypeIsTheFirstOfThatClassOrBelow) {
    NiRefPtr<TestObject> spObject = new TestObject;
    NiRefPtr<TestController> spPlain = new TestController;
    NiRefPtr<OtherTestController> spOther = new OtherTestController;
    spObject->SetControllers(spPlain);
    spPlain->SetNext(spOther);
    // The search starts at the head and accepts a class or anything derived from it. It passes
    // over spPlain here, while the search for NiTimeController stops at spPlain because both
    // entries would fit and it comes first.
    EXPECT_EQ(spObject->GetControllerOfType(OtherTestController::GetStaticTypeRecord()), spOther);
    EXPECT_EQ(spObject->GetControllerOfType(TestController::GetStaticTypeRecord()), spPlain);
    EXPECT_EQ(spObject->GetControllerOfType(NiTimeController::GetStaticTypeRecord()), spPlain);
    EXPECT_EQ(spObject->GetControllerOfType(NiObjectNET::GetStaticTypeRecord()), nullptr);
    spObject->SetControllers(nullptr);
    EXPECT_EQ(spPlain->GetRefCount(), 1u);
}

TEST_F(NiObjectNETTest, ControllerOutlivingItsTargetForgetsIt) {
    NiRefPtr<TestController> spController = new TestController;
    {
        // The target dies at the end of this scope although the controller still points to it, as
        // that pointer holds no reference. On its way out the target clears the pointer in the
        // controllers of its chain, so none is left dangling.
        NiRefPtr<TestObject> spTarget = new TestObject;
        spController->SetTarget(spTarget);
        ASSERT_EQ(spController->GetTarget(), spTarget);
    }
    EXPECT_EQ(spController->GetTarget(), nullptr);
}

} // namespace
