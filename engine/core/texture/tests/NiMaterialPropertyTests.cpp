/*
 * Checks which parts of a material are its identity and which are its value. The index comes from
 * a counter shared by the whole class, so a constructed, created, cloned or loaded material takes
 * a fresh one, while the revision belongs to one object, starts at 1 and rises with each setter
 * call. Cloning and loading carry the colours, shininess and alpha across, and IsEqual holds
 * although index and revision differ.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/tests/PropertyTestFiles.h"

namespace {

using NiMaterialPropertyTest = PropertyTest;

// The exact steps hold only while nothing else makes a material in between: if the first gets 2,
// the others get 3, 4 and 5 in the order they are made.
TEST_F(NiMaterialPropertyTest, EveryNewMaterialTakesTheNextIndex) {
    NiMaterialPropertyPtr spFirst = new NiMaterialProperty;
    NiMaterialPropertyPtr spSecond = new NiMaterialProperty;
    NiRefPtr<NiObject> spCreated = NiMaterialProperty::CreateObject();
    NiMaterialPropertyPtr spClone = NiDynamicCast<NiMaterialProperty>(spFirst->Clone());
    ASSERT_NE(spClone, nullptr);

    // The counter starts at 1 and is advanced before use, so no material has an index below 2.
    EXPECT_GE(spFirst->GetIndex(), 2u);
    EXPECT_EQ(spSecond->GetIndex(), spFirst->GetIndex() + 1);
    EXPECT_EQ(NiDynamicCast<NiMaterialProperty>(static_cast<NiObject*>(spCreated))->GetIndex(),
              spFirst->GetIndex() + 2);
    EXPECT_EQ(spClone->GetIndex(), spFirst->GetIndex() + 3);
}

TEST_F(NiMaterialPropertyTest, LoadedMaterialHasANewIndex) {
    NiMaterialPropertyPtr spSource = new NiMaterialProperty;
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spSource)));
    NiMaterialProperty* pkLoaded = NiDynamicCast<NiMaterialProperty>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    // Only a higher index is asked for, not the next one; IsEqual must still hold although the two
    // differ.
    EXPECT_GT(pkLoaded->GetIndex(), spSource->GetIndex());
    EXPECT_TRUE(pkLoaded->IsEqual(spSource));
}

struct Setter {
    const char* pcLabel;
    std::function<void(NiMaterialProperty&)> kSet;
};

TEST_F(NiMaterialPropertyTest, EverySetterAddsOneToTheRevision) {
    const std::vector<Setter> kSetters = {
        {"Ambient", [](NiMaterialProperty& k) { k.SetAmbientColor(NiColor(1, 0, 0)); }},
        {"Diffuse", [](NiMaterialProperty& k) { k.SetDiffuseColor(NiColor(0, 1, 0)); }},
        {"Specular", [](NiMaterialProperty& k) { k.SetSpecularColor(NiColor(0, 0, 1)); }},
        {"Emissive", [](NiMaterialProperty& k) { k.SetEmittance(NiColor(1, 1, 0)); }},
        {"Shininess", [](NiMaterialProperty& k) { k.SetShininess(8.0f); }},
        {"Alpha", [](NiMaterialProperty& k) { k.SetAlpha(0.25f); }},
        // The same value again is still a change to count.
        {"AlphaAgain", [](NiMaterialProperty& k) { k.SetAlpha(0.25f); }},
    };
    NiMaterialPropertyPtr spMaterial = new NiMaterialProperty;
    std::uint32_t uiExpected = 1;
    EXPECT_EQ(spMaterial->GetRevisionID(), uiExpected);
    for (const Setter& kSetter : kSetters) {
        SCOPED_TRACE(kSetter.pcLabel);
        kSetter.kSet(*spMaterial);
        // The expected count is raised before the comparison, so the first setter must give 2 and
        // the seventh 8.
        EXPECT_EQ(spMaterial->GetRevisionID(), ++uiExpected);
    }
}

TEST_F(NiMaterialPropertyTest, CloneCopiesTheValuesButNotIndexRevisionOrRendererData) {
    // Only its address is used, as a non-null pointer that the clone must not take over.
    int iRendererBlock = 0;
    NiMaterialPropertyPtr spSource = new NiMaterialProperty;
    spSource->SetAmbientColor(NiColor(0.1f, 0.2f, 0.3f));
    spSource->SetDiffuseColor(NiColor(0.4f, 0.5f, 0.6f));
    spSource->SetSpecularColor(NiColor(0.7f, 0.8f, 0.9f));
    spSource->SetEmittance(NiColor(0.25f, 0.5f, 0.75f));
    spSource->SetShininess(30.0f);
    spSource->SetAlpha(0.5f);
    spSource->SetRendererData(reinterpret_cast<NiMaterialProperty::RendererData*>(&iRendererBlock));

    NiMaterialPropertyPtr spClone = NiDynamicCast<NiMaterialProperty>(spSource->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_EQ(spClone->GetAmbientColor(), spSource->GetAmbientColor());
    EXPECT_EQ(spClone->GetDiffuseColor(), spSource->GetDiffuseColor());
    EXPECT_EQ(spClone->GetSpecularColor(), spSource->GetSpecularColor());
    EXPECT_EQ(spClone->GetEmittance(), spSource->GetEmittance());
    EXPECT_EQ(spClone->GetShininess(), 30.0f);
    EXPECT_EQ(spClone->GetAlpha(), 0.5f);
    EXPECT_NE(spClone->GetIndex(), spSource->GetIndex());
    // The source has been through six value setters by now, so a copied revision would not read 1.
    EXPECT_EQ(spClone->GetRevisionID(), 1u);
    EXPECT_EQ(spClone->GetRendererData(), nullptr);
    EXPECT_TRUE(spClone->IsEqual(spSource));
    // Cleared before spSource is destroyed, so that the material does not end its life pointing at
    // a plain int.
    spSource->SetRendererData(nullptr);
}

} // namespace
