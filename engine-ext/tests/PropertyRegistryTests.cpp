// Registering named objects, finding them, the property records of their classes and the
// ".conf" files that set them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine-ext/CBaseObject.h"
#include "engine-ext/PropertyRegistry.h"
#include "testkit/TempFolder.h"

namespace {

// A participating class with a property of each of the four types, named like the glow's.
class SettingsObject : public CBaseObject {
public:
    // The name is the object's key in the registry and also the section that LoadFromIni looks
    // for, so two objects built with the same name cannot both be registered.
    explicit SettingsObject(const char* pcName) { m_strName = pcName; }

    const PropertySet* GetPropertySet() const override { return &Set(); }

    // The set is built on the first call and shared by all instances. Its constructor runs Declare
    // at once, so the records exist before the reference is returned. The base set is the parent,
    // where a lookup goes on for a name not declared here.
    static const PropertySet& Set() {
        static const PropertySet s_kSet("class SettingsObject", &GetBasePropertySet(), &Declare);
        return s_kSet;
    }

    bool GetEnable() const { return m_bEnable; }
    // Each setter adds its letter to m_kOrder, so a test can tell that it ran and in what order,
    // even if the value written equals the old one.
    void SetEnable(bool bEnable) {
        m_bEnable = bEnable;
        m_kOrder += 'E';
    }
    float GetGlowness() const { return m_fGlowness; }
    void SetGlowness(float fValue) {
        m_fGlowness = fValue;
        m_kOrder += 'G';
    }
    std::uint32_t GetNumBlurring() const { return m_uiNumBlurring; }
    void SetNumBlurring(std::uint32_t uiValue) {
        m_uiNumBlurring = uiValue;
        m_kOrder += 'N';
    }

    // The int property goes through plain functions.
    static std::int32_t GetOffset(CBaseObject* pkObject) {
        // The cast needs pkObject to be a SettingsObject. Null gives -7, which differs from the 0
        // a record returns by itself, so a test can see that this function was really called.
        return pkObject ? static_cast<SettingsObject*>(pkObject)->m_iOffset : -7;
    }
    static void SetOffset(CBaseObject* pkObject, std::int32_t iValue) {
        if (pkObject) {
            static_cast<SettingsObject*>(pkObject)->m_iOffset = iValue;
            static_cast<SettingsObject*>(pkObject)->m_kOrder += 'O';
        } else {
            s_iNullOffsets++;
        }
    }

    // These values repeat the member initialisers, and the table of the ".conf" test expects them
    // for keys a file leaves out, so the three places must change together.
    void Reset() {
        m_bEnable = false;
        m_fGlowness = 0.6f;
        m_uiNumBlurring = 3;
        m_iOffset = 5;
        m_kOrder.clear();
    }

    bool m_bEnable = false;
    float m_fGlowness = 0.6f;
    std::uint32_t m_uiNumBlurring = 3;
    std::int32_t m_iOffset = 5;
    std::string m_kOrder; // the setters' letters in call order
    // Static, since the calls it counts have no object. Reset does not clear it, so a test
    // compares it with an earlier reading.
    inline static int s_iNullOffsets = 0;

private:
    // Runs inside the constructor of the set, so it must work through kSet: calling Set() here
    // would enter the static's initialisation a second time.
    static void Declare(PropertySet& kSet) {
        kSet.Add(new MemberProperty<SettingsObject, bool>(
            "Enable", &kSet, &SettingsObject::GetEnable, &SettingsObject::SetEnable));
        kSet.Add(new MemberProperty<SettingsObject, float>(
            "Glowness", &kSet, &SettingsObject::GetGlowness, &SettingsObject::SetGlowness));
        kSet.Add(new MemberProperty<SettingsObject, std::uint32_t>(
            "NumBlurring", &kSet, &SettingsObject::GetNumBlurring,
            &SettingsObject::SetNumBlurring));
        // A FunctionProperty passes the object on as an argument, so null can reach the function,
        // while a MemberProperty needs an object to call its accessor on.
        kSet.Add(new FunctionProperty<std::int32_t>("Offset", &kSet, &SettingsObject::GetOffset,
                                                    &SettingsObject::SetOffset));
    }
};

// Both objects carry one name on purpose: at most one of them can be registered at a time.
class PropertyRegistryTest : public testing::Test {
protected:
    // The registry outlives the fixture and keeps plain pointers to its members, so they are taken
    // out before they are destroyed. Unregistering an object that is not in it just returns false.
    void TearDown() override {
        PropertyRegistry::Get().Unregister(&m_kFirst);
        PropertyRegistry::Get().Unregister(&m_kSecond);
    }

    SettingsObject m_kFirst{"GlowScreenEffect"};
    SettingsObject m_kSecond{"GlowScreenEffect"};
};

TEST_F(PropertyRegistryTest, RefusesTwinsAndFindsByExactName) {
    PropertyRegistry& kRegistry = PropertyRegistry::Get();
    EXPECT_EQ(kRegistry.FindObject("GlowScreenEffect"), nullptr);
    EXPECT_TRUE(kRegistry.Register(&m_kFirst));
    EXPECT_FALSE(kRegistry.Register(&m_kFirst));
    EXPECT_FALSE(kRegistry.Register(&m_kSecond)); // same name
    EXPECT_FALSE(kRegistry.Register(nullptr));
    EXPECT_EQ(kRegistry.FindObject("GlowScreenEffect"), &m_kFirst);
    EXPECT_EQ(kRegistry.FindObject("glowscreeneffect"), nullptr);
    EXPECT_EQ(kRegistry.FindObject(nullptr), nullptr);
    EXPECT_TRUE(kRegistry.Unregister(&m_kFirst));
    EXPECT_FALSE(kRegistry.Unregister(&m_kFirst));
    EXPECT_TRUE(kRegistry.Register(&m_kSecond));
    EXPECT_EQ(kRegistry.FindObject("GlowScreenEffect"), &m_kSecond);
}

TEST_F(PropertyRegistryTest, RecordsReadAndWriteThroughTheirAccessors) {
    const PropertySet* pkSet = m_kFirst.GetPropertySet();
    ASSERT_NE(pkSet, nullptr);
    EXPECT_EQ(pkSet->GetName(), "SettingsObject");
    // Find compares exactly, although the key "enable" in a ".conf" file does reach this record.
    EXPECT_EQ(pkSet->Find("enable"), nullptr);
    Property* pkEnable = pkSet->Find("Enable");
    Property* pkGlowness = pkSet->Find("Glowness");
    Property* pkBlurring = pkSet->Find("NumBlurring");
    Property* pkOffset = pkSet->Find("Offset");
    ASSERT_TRUE(pkEnable && pkGlowness && pkBlurring && pkOffset);
    EXPECT_EQ(pkEnable->GetType(), PropertyType::Bool);
    EXPECT_EQ(pkGlowness->GetType(), PropertyType::Float);
    EXPECT_EQ(pkBlurring->GetType(), PropertyType::UnsignedInt);
    EXPECT_EQ(pkOffset->GetType(), PropertyType::Int);
    EXPECT_EQ(pkEnable->GetOwner(), pkSet);

    // The new values differ from the initial false, 0.6, 3 and 5, so reading them back shows that
    // the setters ran. The explicit integer types matter: a value carries the type it was made
    // from, and a record ignores one of another type.
    pkEnable->Set(&m_kFirst, PropertyValue::FromBool(true));
    pkGlowness->Set(&m_kFirst, PropertyValue::From(1.25f));
    pkBlurring->Set(&m_kFirst, PropertyValue::From(std::uint32_t{4}));
    pkOffset->Set(&m_kFirst, PropertyValue::From(std::int32_t{-3}));
    EXPECT_TRUE(pkEnable->Get(&m_kFirst).bValue);
    EXPECT_EQ(pkGlowness->Get(&m_kFirst).fValue, 1.25f);
    EXPECT_EQ(pkBlurring->Get(&m_kFirst).uiValue, 4u);
    EXPECT_EQ(pkOffset->Get(&m_kFirst).iValue, -3);
    EXPECT_EQ(pkOffset->Get(&m_kFirst).eType, PropertyType::Int);

    // A value of another type changes nothing; a null object reaches only the plain functions.
    pkEnable->Set(&m_kFirst, PropertyValue::From(0.0f));
    pkOffset->Set(&m_kFirst, PropertyValue::From(std::uint32_t{9}));
    EXPECT_TRUE(m_kFirst.m_bEnable);
    EXPECT_EQ(m_kFirst.m_iOffset, -3);
    const int iNullOffsets = SettingsObject::s_iNullOffsets;
    pkEnable->Set(nullptr, PropertyValue::FromBool(false));
    pkOffset->Set(nullptr, PropertyValue::From(std::int32_t{1}));
    EXPECT_EQ(SettingsObject::s_iNullOffsets, iNullOffsets + 1);
    EXPECT_FALSE(pkEnable->Get(nullptr).bValue);
    EXPECT_EQ(pkOffset->Get(nullptr).iValue, -7);

    // Records without accessors read the type's zero and write nothing.
    MemberProperty<SettingsObject, float> kBare("Bare", nullptr, nullptr, nullptr);
    kBare.Set(&m_kFirst, PropertyValue::From(2.0f));
    EXPECT_EQ(kBare.Get(&m_kFirst).fValue, 0.0f);
    FunctionProperty<bool> kBareFunction("Bare", nullptr, nullptr, nullptr);
    kBareFunction.Set(&m_kFirst, PropertyValue::FromBool(true));
    EXPECT_FALSE(kBareFunction.Get(&m_kFirst).bValue);

    EXPECT_EQ(CBaseObject::GetBasePropertySet().Find("Enable"), nullptr);
    EXPECT_EQ(CBaseObject::GetBasePropertySet().GetName(), "CBaseObject");
    EXPECT_EQ(CBaseObject::GetBasePropertySet().GetParent(), nullptr);
}

TEST(PropertySetTest, OwnPropertyHidesTheInheritedOneAndTwinsAreRefused) {
    // The lambdas capture nothing, so of the locals here they can write only to a static. It
    // starts true, so that only a refused Add makes the check below pass.
    static bool s_bSecondAdded = true;
    PropertySet kGrandParent("Base", nullptr, [](PropertySet& kSet) {
        kSet.Add(new MemberProperty<CBaseObject, float>("Scale", &kSet, nullptr, nullptr));
    });
    PropertySet kParent("class Parent", &kGrandParent, [](PropertySet& kSet) {
        kSet.Add(new MemberProperty<CBaseObject, bool>("Enable", &kSet, nullptr, nullptr));
    });
    PropertySet kChild("class Child", &kParent, [](PropertySet& kSet) {
        kSet.Add(new MemberProperty<CBaseObject, bool>("Enable", &kSet, nullptr, nullptr));
        // Add refuses this one because the set now has an "Enable" of its own. The name existing
        // only in a parent was no obstacle to the line before.
        s_bSecondAdded =
            kSet.Add(new MemberProperty<CBaseObject, bool>("Enable", &kSet, nullptr, nullptr));
    });
    EXPECT_FALSE(s_bSecondAdded);
    EXPECT_EQ(kGrandParent.GetName(), "Base");
    EXPECT_EQ(kChild.GetName(), "Child");
    EXPECT_EQ(kChild.Find("Enable")->GetOwner(), &kChild);
    EXPECT_EQ(kParent.Find("Enable")->GetOwner(), &kParent);
    // The grandparent's record reaches the child through the parent: the same record.
    EXPECT_EQ(kChild.Find("Scale"), kGrandParent.Find("Scale"));
    // Two: the child's own Enable and the inherited Scale. The parent's Enable is hidden and the
    // refused twin is not in the set.
    EXPECT_EQ(kChild.GetProperties().size(), 2u);
    EXPECT_EQ(kChild.Find(nullptr), nullptr);
}

} // namespace

TEST_F(PropertyRegistryTest, ConfFilesSetTheSectionOfEachRegisteredObject) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    SettingsObject kOther{"WorldSetting"};
    PropertyRegistry& kRegistry = PropertyRegistry::Get();
    ASSERT_TRUE(kRegistry.Register(&m_kFirst));
    ASSERT_TRUE(kRegistry.Register(&kOther));
    struct Case {
        const char* m_pcName;
        std::string m_kText;
        // The first object's values afterwards (Enable, Glowness, NumBlurring, Offset), and
        // whether the other object's Enable is on.
        bool m_bEnable;
        float m_fGlowness;
        std::uint32_t m_uiNumBlurring;
        std::int32_t m_iOffset;
        bool m_bOther;
    };
    // With one zero cut off and a 7 added, the text is 254 characters long and reads as 7. All 254
    // zeros and a 7 make 255, so the 7 is dropped and the value is 0.
    const std::string kZeros(254, '0');
    // An absent key leaves the value from Reset, while an empty one writes 0. A number is read up
    // to the first character that does not fit: " 1.5e1x" gives 15 and "+7.9" gives 7. NumBlurring
    // is read as a signed int and then converted, so -1 becomes 4294967295, but the text
    // 4294967295 stops at 2147483647.
    const Case akCases[] = {
        {"TRUE turns on", "[GlowScreenEffect]\nEnable=TRUE\n", true, 0.6f, 3, 5, false},
        {"lower-case true is off", "[GlowScreenEffect]\nEnable=true\n", false, 0.6f, 3, 5, false},
        {"the digit one is off", "[GlowScreenEffect]\nEnable=1\n", false, 0.6f, 3, 5, false},
        {"no inline comment", "[GlowScreenEffect]\nEnable=TRUE ;x\n", false, 0.6f, 3, 5, false},
        {"quotes removed", "[GlowScreenEffect]\nEnable=\"TRUE\"\n", true, 0.6f, 3, 5, false},
        {"a lower-case section and key", "[glowscreeneffect]\nenable=TRUE\n", true, 0.6f, 3, 5,
         false},
        {"own sections", "[WorldSetting]\nEnable=TRUE\n[GlowScreenEffect]\nNumBlurring=2\n", false,
         0.6f, 2, 5, true},
        {"minus one wraps", "[GlowScreenEffect]\nNumBlurring=-1\n", false, 0.6f, 4294967295u, 5,
         false},
        {"an empty value is a value", "[GlowScreenEffect]\nGlowness=\n", false, 0.0f, 3, 5, false},
        {"the literal default text is absence", "[GlowScreenEffect]\nGlowness=STRING_DEFAULT\n",
         false, 0.6f, 3, 5, false},
        {"numbers as atof and atoi read them",
         "[GlowScreenEffect]\nGlowness= 1.5e1x\nNumBlurring=+7.9\nOffset=\t-12abc\n", false, 15.0f,
         7, -12, false},
        {"non-numbers are zero", "[GlowScreenEffect]\nGlowness=abc\nNumBlurring=x1\nOffset=-\n",
         false, 0.0f, 0, 0, false},
        {"atoi stops at the int's ends",
         "[GlowScreenEffect]\nNumBlurring=4294967295\nOffset=-99999999999\n", false, 0.6f,
         2147483647u, INT32_MIN, false},
        {"254 characters are read", "[GlowScreenEffect]\nOffset=" + kZeros.substr(1) + "7\n", false,
         0.6f, 3, 7, false},
        {"the 255th character is not", "[GlowScreenEffect]\nOffset=" + kZeros + "7\n", false, 0.6f,
         3, 0, false},
        {"a section of nobody", "[Nobody]\nEnable=TRUE\n", false, 0.6f, 3, 5, false},
        {"unknown keys", "[GlowScreenEffect]\nColour=3\n", false, 0.6f, 3, 5, false},
    };
    for (const Case& kCase : akCases) {
        // Loading changes only the keys it finds, so without the reset a row would see the values
        // of the row before.
        m_kFirst.Reset();
        kOther.Reset();
        ASSERT_TRUE(kFolder.WriteFile("Default.conf", kCase.m_kText));
        // True tells that the file was there, not that anything was set: the rows with an unknown
        // section or key expect it as well.
        EXPECT_TRUE(kRegistry.LoadFromIni(kFolder.PathOf("Default.conf").c_str()))
            << kCase.m_pcName;
        EXPECT_EQ(m_kFirst.m_bEnable, kCase.m_bEnable) << kCase.m_pcName;
        EXPECT_EQ(m_kFirst.m_fGlowness, kCase.m_fGlowness) << kCase.m_pcName;
        EXPECT_EQ(m_kFirst.m_uiNumBlurring, kCase.m_uiNumBlurring) << kCase.m_pcName;
        EXPECT_EQ(m_kFirst.m_iOffset, kCase.m_iOffset) << kCase.m_pcName;
        EXPECT_EQ(kOther.m_bEnable, kCase.m_bOther) << kCase.m_pcName;
    }

    // Keys are applied in byte order of their names, whatever the file's order.
    m_kFirst.Reset();
    ASSERT_TRUE(kFolder.WriteFile("Default.conf", "[GlowScreenEffect]\nOffset=1\nNumBlurring=1\n"
                                                  "Glowness=1\nEnable=TRUE\n"));
    EXPECT_TRUE(kRegistry.LoadFromIni(kFolder.PathOf("Default.conf").c_str()));
    // The file lists them the other way round, O, N, G, E. Each letter appears once, so each
    // setter ran once.
    EXPECT_EQ(m_kFirst.m_kOrder, "EGNO");

    // A missing file sets nothing; the path goes through the case-blind mapping.
    m_kFirst.Reset();
    ASSERT_TRUE(kFolder.WriteFile("Default.conf", "[GlowScreenEffect]\nEnable=TRUE\n"));
    EXPECT_FALSE(kRegistry.LoadFromIni(kFolder.PathOf("Missing.conf").c_str()));
    EXPECT_FALSE(kRegistry.LoadFromIni(nullptr));
    // An empty order shows that no setter was called, not even with a default value.
    EXPECT_EQ(m_kFirst.m_kOrder, "");
    EXPECT_TRUE(kRegistry.LoadFromIni(kFolder.PathOf("DEFAULT.CONF").c_str()));
    EXPECT_TRUE(m_kFirst.m_bEnable);
    // kOther is a local that TearDown does not know, and the registry would go on pointing to it
    // after the test.
    kRegistry.Unregister(&kOther);
}
