// The world settings object: binding the ground light, switching it through its property and
// from a ".conf" file, and the haze effect's empty set.

#include <gtest/gtest.h>

#include "engine-ext/CHazeScreenEffect.h"
#include "engine-ext/CWorldConfig.h"
#include "engine-ext/PropertyRegistry.h"
#include "testkit/TempFolder.h"

namespace {

TEST(WorldConfigTest, BindingANewNodeMakesTheLightItsChildSwitchedOff) {
    CWorldConfig kConfig;
    EXPECT_FALSE(kConfig.GetGroundLightEnable());
    EXPECT_EQ(kConfig.m_spGroundNode, nullptr);
    EXPECT_EQ(kConfig.m_spGroundLight, nullptr);
    // Without a light nothing can be switched.
    kConfig.SetGroundLightEnable(true);
    EXPECT_FALSE(kConfig.GetGroundLightEnable());

    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiDirectionalLight> spLight = new NiDirectionalLight;
    ASSERT_TRUE(spLight->GetSwitch());
    kConfig.SetGroundLight(spNode, spLight);
    EXPECT_EQ(kConfig.m_spGroundNode, spNode);
    EXPECT_EQ(kConfig.m_spGroundLight, spLight);
    EXPECT_FALSE(kConfig.GetGroundLightEnable());
    EXPECT_FALSE(spLight->GetSwitch());
    EXPECT_EQ(spLight->GetParent(), spNode);
    EXPECT_NE(spLight->GetAffectedNodeList().FindPos(spNode), nullptr);

    kConfig.SetGroundLightEnable(true);
    EXPECT_TRUE(kConfig.GetGroundLightEnable());
    EXPECT_TRUE(spLight->GetSwitch());
    kConfig.SetGroundLightEnable(false);
    EXPECT_FALSE(spLight->GetSwitch());

    // Binding again, the node already lit: the light and the flag come on, no second child.
    kConfig.SetGroundLight(spNode, spLight);
    EXPECT_TRUE(kConfig.GetGroundLightEnable());
    EXPECT_TRUE(spLight->GetSwitch());
    EXPECT_EQ(spNode->GetChildCount(), 1u);

    // A light without a node switches without updating anything.
    CWorldConfig kLightOnly;
    NiRefPtr<NiDirectionalLight> spOther = new NiDirectionalLight;
    kLightOnly.SetGroundLight(nullptr, spOther);
    EXPECT_FALSE(spOther->GetSwitch());
    kLightOnly.SetGroundLightEnable(true);
    EXPECT_TRUE(spOther->GetSwitch());
    EXPECT_EQ(spOther->GetParent(), nullptr);
}

TEST(WorldConfigTest, GroundLightFollowsItsConfKey) {
    const PropertySet& kSet = CWorldConfig::GetClassPropertySet();
    EXPECT_EQ(kSet.GetName(), "CWorldConfig");
    EXPECT_EQ(kSet.GetParent(), &CBaseObject::GetBasePropertySet());
    ASSERT_EQ(kSet.GetProperties().size(), 1u);
    Property* pkProperty = kSet.Find("Ground_DL_Enable");
    ASSERT_NE(pkProperty, nullptr);
    EXPECT_EQ(pkProperty->GetType(), PropertyType::Bool);

    CWorldConfig kConfig;
    kConfig.m_strName = "WorldSetting";
    EXPECT_EQ(kConfig.GetPropertySet(), &kSet);
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiDirectionalLight> spLight = new NiDirectionalLight;
    kConfig.SetGroundLight(spNode, spLight);
    pkProperty->Set(&kConfig, PropertyValue::FromBool(true));
    EXPECT_TRUE(pkProperty->Get(&kConfig).bValue);
    pkProperty->Set(nullptr, PropertyValue::FromBool(false));
    EXPECT_FALSE(pkProperty->Get(nullptr).bValue);
    EXPECT_TRUE(spLight->GetSwitch());

    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    ASSERT_TRUE(PropertyRegistry::Get().Register(&kConfig));
    const std::string kPath = kFolder.PathOf("Map.conf");
    ASSERT_TRUE(kFolder.WriteFile("Map.conf", "[worldsetting]\nGround_DL_Enable=FALSE\n"));
    EXPECT_TRUE(PropertyRegistry::Get().LoadFromIni(kPath.c_str()));
    EXPECT_FALSE(kConfig.GetGroundLightEnable());
    EXPECT_FALSE(spLight->GetSwitch());
    ASSERT_TRUE(kFolder.WriteFile("Map.conf", "[WorldSetting]\nGround_DL_Enable=TRUE\n"));
    EXPECT_TRUE(PropertyRegistry::Get().LoadFromIni(kPath.c_str()));
    EXPECT_TRUE(spLight->GetSwitch());
    EXPECT_TRUE(PropertyRegistry::Get().Unregister(&kConfig));
}

TEST(WorldConfigTest, TheHazeEffectHasAnEmptySetOfItsOwn) {
    const PropertySet& kSet = CHazeScreenEffect::GetClassPropertySet();
    EXPECT_EQ(kSet.GetName(), "CHazeScreenEffect");
    EXPECT_EQ(kSet.GetParent(), &CBaseObject::GetBasePropertySet());
    EXPECT_TRUE(kSet.GetProperties().empty());
}

} // namespace
