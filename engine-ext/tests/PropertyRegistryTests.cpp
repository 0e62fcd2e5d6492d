// Registering named objects, finding them and setting a Boolean property through the set of
// their class.

#include <gtest/gtest.h>

#include "engine-ext/CBaseObject.h"
#include "engine-ext/PropertyRegistry.h"
#include "testkit/TempFolder.h"

namespace {

// A participating class with one Boolean property "Enable".
class SwitchObject : public CBaseObject {
public:
    explicit SwitchObject(const char* pcName) { m_strName = pcName; }

    const PropertySet* GetPropertySet() const override { return &Set(); }

    static const PropertySet& Set() {
        static const PropertySet s_kSet("class SwitchObject", &GetBasePropertySet(), &Declare);
        return s_kSet;
    }

    bool GetEnable() const { return m_bEnable; }
    void SetEnable(bool bEnable) { m_bEnable = bEnable; }

private:
    static void Declare(PropertySet& kSet) {
        kSet.Add(new MemberBoolProperty<SwitchObject>("Enable", &kSet, &SwitchObject::GetEnable,
                                                      &SwitchObject::SetEnable));
    }

    bool m_bEnable = false;
};

class PropertyRegistryTest : public testing::Test {
protected:
    void TearDown() override {
        PropertyRegistry::Get().Unregister(&m_kFirst);
        PropertyRegistry::Get().Unregister(&m_kSecond);
    }

    SwitchObject m_kFirst{"GlowScreenEffect"};
    SwitchObject m_kSecond{"GlowScreenEffect"};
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

TEST_F(PropertyRegistryTest, SetsABooleanPropertyThroughTheClassSet) {
    const PropertySet* pkSet = m_kFirst.GetPropertySet();
    ASSERT_NE(pkSet, nullptr);
    EXPECT_EQ(pkSet->GetName(), "SwitchObject");
    EXPECT_EQ(pkSet->Find("enable"), nullptr);
    Property* pkEnable = pkSet->Find("Enable");
    ASSERT_NE(pkEnable, nullptr);
    EXPECT_EQ(pkEnable->GetType(), PropertyType::Bool);
    pkEnable->Set(&m_kFirst, PropertyValue::FromBool(true));
    EXPECT_TRUE(m_kFirst.GetEnable());
    EXPECT_TRUE(pkEnable->Get(&m_kFirst).bValue);
    // A value of another type and a null object change nothing.
    PropertyValue kFloat;
    kFloat.eType = PropertyType::Float;
    pkEnable->Set(&m_kFirst, kFloat);
    pkEnable->Set(nullptr, PropertyValue::FromBool(false));
    EXPECT_TRUE(m_kFirst.GetEnable());
    EXPECT_EQ(CBaseObject::GetBasePropertySet().Find("Enable"), nullptr);
    EXPECT_EQ(CBaseObject::GetBasePropertySet().GetName(), "CBaseObject");
}

TEST(PropertySetTest, OwnPropertyHidesTheInheritedOneAndTwinsAreRefused) {
    static bool s_bSecondAdded = true;
    PropertySet kParent("Parent", nullptr, [](PropertySet& kSet) {
        kSet.Add(new MemberBoolProperty<CBaseObject>("Enable", &kSet, nullptr, nullptr));
    });
    PropertySet kChild("class Child", &kParent, [](PropertySet& kSet) {
        kSet.Add(new MemberBoolProperty<CBaseObject>("Enable", &kSet, nullptr, nullptr));
        s_bSecondAdded =
            kSet.Add(new MemberBoolProperty<CBaseObject>("Enable", &kSet, nullptr, nullptr));
    });
    EXPECT_FALSE(s_bSecondAdded);
    EXPECT_EQ(kChild.Find("Enable")->GetOwner(), &kChild);
    EXPECT_EQ(kParent.Find("Enable")->GetOwner(), &kParent);
    EXPECT_EQ(kChild.GetProperties().size(), 1u);
}

} // namespace

TEST_F(PropertyRegistryTest, ASettingsFileSetsTheSectionOfEachRegisteredObject) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    SwitchObject kOther{"BlurScreenEffect"};
    PropertyRegistry& kRegistry = PropertyRegistry::Get();
    ASSERT_TRUE(kRegistry.Register(&m_kFirst));
    ASSERT_TRUE(kRegistry.Register(&kOther));
    struct Case {
        const char* m_pcName;
        const char* m_pcText;
        bool m_bFirst;
        bool m_bOther;
    };
    const Case akCases[] = {
        {"own sections", "[GlowScreenEffect]\nEnable=1\n[BlurScreenEffect]\nEnable=0\n", true,
         false},
        {"names match without case, blanks trimmed", "  [glowscreeneffect] \r\n enable = TRUE \r\n",
         true, false},
        {"a section of nobody", "[Nobody]\nEnable=1\n", false, false},
        {"a key before any section", "Enable=1\n[BlurScreenEffect]\n", false, false},
        {"values that are not bools", "[GlowScreenEffect]\nEnable=yes\nEnable=\n", false, false},
        {"comments and unknown keys", "[BlurScreenEffect]\n;Enable=0\nColour=3\nEnable=true\n",
         false, true},
    };
    for (const Case& kCase : akCases) {
        m_kFirst.SetEnable(false);
        kOther.SetEnable(false);
        ASSERT_TRUE(kFolder.WriteFile("Default.conf", kCase.m_pcText));
        EXPECT_TRUE(kRegistry.LoadFromIni(kFolder.PathOf("Default.conf").c_str()))
            << kCase.m_pcName;
        EXPECT_EQ(m_kFirst.GetEnable(), kCase.m_bFirst) << kCase.m_pcName;
        EXPECT_EQ(kOther.GetEnable(), kCase.m_bOther) << kCase.m_pcName;
    }
    EXPECT_FALSE(kRegistry.LoadFromIni(kFolder.PathOf("Missing.conf").c_str()));
    kRegistry.Unregister(&kOther);
}
