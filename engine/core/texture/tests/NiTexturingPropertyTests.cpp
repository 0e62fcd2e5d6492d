/*
 * Checks NiTexturingProperty and NiTextureTransform on objects built in memory. The property tests
 * cover slot rules, ownership of maps, reference counts of textures, cloning, comparison and debug
 * strings; Counted maps feed a shared live count that TearDown expects to be back at zero.
 * MakeFullProperty builds the filled property that the clone, comparison and debug-string tests
 * share, so their expected counts and titles depend on its contents. The transform tests compare
 * matrices with rows worked out by hand, and follow the dirty flag that setters raise and
 * GetMatrix clears.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/tests/PropertyTestFiles.h"
#include "engine/core/texture/tests/TexturingTestSupport.h"

namespace {

using Map = NiTexturingProperty::Map;
using BumpMap = NiTexturingProperty::BumpMap;
using ShaderMap = NiTexturingProperty::ShaderMap;

// Runs the core library, checks for leaked objects and for maps the property failed to delete.
class NiTexturingPropertyTest : public PropertyTest {
protected:
    // The count is static, so it is set back to zero after the check; otherwise one leaking test
    // would make the following ones fail too.
    void TearDown() override {
        EXPECT_EQ(LiveMaps::ms_iCount, 0) << "maps leaked";
        LiveMaps::ms_iCount = 0;
        PropertyTest::TearDown();
    }
};

// Slots exist from the start but hold nothing: size is 7 while effective size is 0. The shader
// maps have no entries at all, and asking for one by index, or for the texture of a missing base
// map, gives null.
TEST_F(NiTexturingPropertyTest, NewPropertyHasSevenEmptySlotsAndModulates) {
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    EXPECT_EQ(spProperty->GetType(), NiProperty::TEXTURING);
    EXPECT_EQ(spProperty->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    EXPECT_EQ(spProperty->GetMaps().GetSize(), 7u);
    EXPECT_EQ(spProperty->GetMaps().GetEffectiveSize(), 0u);
    EXPECT_FALSE(spProperty->IsMultiTexture());
    EXPECT_EQ(spProperty->GetDecalMapCount(), 0u);
    EXPECT_EQ(spProperty->GetShaderMapCount(), 0u);
    EXPECT_EQ(spProperty->GetShaderMapAt(0), nullptr);
    EXPECT_EQ(spProperty->GetBaseTexture(), nullptr);
    EXPECT_EQ(spProperty->GetDecalMap(0), nullptr);
}

// Each setter runs on a fresh property without a base map, so it has to create one. Whatever the
// setter does not name must come out at the defaults: wrapping, FILTER_BILERP, texture set 0 and
// no transform.
TEST_F(NiTexturingPropertyTest, BaseSettersMakeTheDefaultBaseMapFirst) {
    NiTexturePtr spTexture = new TestTexture;
    struct Case {
        const char* pcLabel;
        std::function<void(NiTexturingProperty&)> kSet;
        // A raw pointer, so the table holds no reference of its own; the reference count at the
        // end of the test depends on that.
        NiTexture* pkTexture;
        NiTexturingProperty::ClampMode eClamp;
        NiTexturingProperty::FilterMode eFilter;
    };
    // The first lambda captures spTexture by reference. A capture by value would copy the smart
    // pointer and raise the count checked after the loop.
    const Case akCases[] = {
        {"Texture", [&](NiTexturingProperty& k) { k.SetBaseTexture(spTexture); }, spTexture,
         NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_BILERP},
        {"MapMode",
         [](NiTexturingProperty& k) {
             k.SetBaseMapMode(NiTexturingProperty::FILTER_BILERP_MIPNEAREST);
         },
         nullptr, NiTexturingProperty::WRAP_S_WRAP_T,
         NiTexturingProperty::FILTER_BILERP_MIPNEAREST},
        {"FilterMode",
         [](NiTexturingProperty& k) { k.SetBaseFilterMode(NiTexturingProperty::FILTER_NEAREST); },
         nullptr, NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_NEAREST},
        {"ClampMode",
         [](NiTexturingProperty& k) { k.SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T); },
         nullptr, NiTexturingProperty::CLAMP_S_CLAMP_T, NiTexturingProperty::FILTER_BILERP},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcLabel);
        NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
        kCase.kSet(*spProperty);
        const Map* pkBase = spProperty->GetBaseMap();
        ASSERT_NE(pkBase, nullptr);
        EXPECT_EQ(pkBase->GetTexture(), kCase.pkTexture);
        EXPECT_EQ(pkBase->GetClampMode(), kCase.eClamp);
        EXPECT_EQ(pkBase->GetFilterMode(), kCase.eFilter);
        EXPECT_EQ(pkBase->GetTextureIndex(), 0u);
        EXPECT_EQ(pkBase->GetTextureTransform(), nullptr);
        EXPECT_FALSE(spProperty->IsMultiTexture());
        EXPECT_EQ(spProperty->GetMaps().GetSize(), 7u);
    }
    // The properties of the loop are gone, so only spTexture still holds the texture; a higher
    // number would mean a map did not release it.
    EXPECT_EQ(spTexture->GetRefCount(), 1u);
}

TEST_F(NiTexturingPropertyTest, SecondBaseTextureReplacesTheFirstInTheSameMap) {
    NiTexturePtr spFirst = new TestTexture;
    NiTexturePtr spSecond = new TestTexture;
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    spProperty->SetBaseClampMode(NiTexturingProperty::CLAMP_S_WRAP_T);
    // Kept to show that later texture changes edit this map in place. A replacement map would have
    // another address and would lose the clamp mode set before.
    const Map* pkBase = spProperty->GetBaseMap();
    spProperty->SetBaseTexture(spFirst);
    // One reference from spFirst and one from the base map. After the swap below the map's
    // reference moves to spSecond, leaving 1 and 2.
    EXPECT_EQ(spFirst->GetRefCount(), 2u);
    spProperty->SetBaseTexture(spSecond);
    EXPECT_EQ(spProperty->GetBaseMap(), pkBase);
    EXPECT_EQ(pkBase->GetClampMode(), NiTexturingProperty::CLAMP_S_WRAP_T);
    EXPECT_EQ(spProperty->GetBaseTexture(), spSecond);
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
    EXPECT_EQ(spSecond->GetRefCount(), 2u);
}

TEST_F(NiTexturingPropertyTest, FileNameMakesASourceTextureAsBaseMap) {
    const bool bPreload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    {
        // The smart pointer lives in the inner block, so property and texture are released before
        // the preload setting is put back.
        NiTexturingPropertyPtr spProperty = new NiTexturingProperty("a.dds");
        NiSourceTexture* pkTexture = NiDynamicCast<NiSourceTexture>(spProperty->GetBaseTexture());
        ASSERT_NE(pkTexture, nullptr);
        EXPECT_STREQ(pkTexture->GetFileName(), "a.dds");
        // pkTexture is raw, so the one reference is the base map's. The constructor must not leave
        // an extra one behind, or the texture would outlive the property.
        EXPECT_EQ(pkTexture->GetRefCount(), 1u);
        EXPECT_EQ(pkTexture->GetFormatPreferences(), NiSourceTexture::GetDefaultFormatPrefs());
        EXPECT_EQ(spProperty->GetBaseMap()->GetFilterMode(), NiTexturingProperty::FILTER_BILERP);
        EXPECT_FALSE(spProperty->IsMultiTexture());
    }
    NiSourceTexture::SetUsePreloading(bPreload);
}

TEST_F(NiTexturingPropertyTest, SlotSettersDeleteWhatTheyReplaceAndKeepTheMultiTextureFlag) {
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    const std::uint32_t auiSlots[] = {
        NiTexturingProperty::DARK_INDEX, NiTexturingProperty::DETAIL_INDEX,
        NiTexturingProperty::GLOSS_INDEX, NiTexturingProperty::GLOW_INDEX};
    // Each round ends with the slot empty and the flag false, so the next slot starts from the
    // same state and a flag stuck at true would be noticed.
    for (std::uint32_t uiSlot : auiSlots) {
        SCOPED_TRACE(uiSlot);
        CountedMap* pkFirst = new CountedMap;
        EXPECT_TRUE(spProperty->SetMap(uiSlot, pkFirst));
        EXPECT_EQ(spProperty->GetMap(uiSlot), pkFirst);
        EXPECT_TRUE(spProperty->IsMultiTexture());
        EXPECT_TRUE(spProperty->SetMap(uiSlot, new CountedMap));
        // Two maps were made for this slot and one is left: the property owns what it is given and
        // deletes the old map on replacement. pkFirst dangles from here on.
        EXPECT_EQ(LiveMaps::ms_iCount, 1);
        EXPECT_TRUE(spProperty->SetMap(uiSlot, nullptr));
        EXPECT_EQ(LiveMaps::ms_iCount, 0);
        EXPECT_FALSE(spProperty->IsMultiTexture());
    }
    // The base slot alone is no multi-texturing.
    spProperty->SetBaseMap(new CountedMap);
    EXPECT_FALSE(spProperty->IsMultiTexture());
    spProperty->SetGlowMap(new CountedMap);
    EXPECT_TRUE(spProperty->IsMultiTexture());
    // Base and glow. Both must go with the property when its last reference is dropped below.
    EXPECT_EQ(LiveMaps::ms_iCount, 2);
    spProperty = nullptr;
    EXPECT_EQ(LiveMaps::ms_iCount, 0);
}

TEST_F(NiTexturingPropertyTest, BumpSlotTakesOnlyBumpMaps) {
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    // On the stack on purpose: SetMap returns false and must neither keep nor delete the map,
    // which stays the caller's. Deleting it would be an error at once.
    CountedMap kPlain;
    EXPECT_FALSE(spProperty->SetMap(NiTexturingProperty::BUMP_INDEX, &kPlain));
    EXPECT_EQ(spProperty->GetMap(NiTexturingProperty::BUMP_INDEX), nullptr);
    EXPECT_FALSE(spProperty->IsMultiTexture());

    CountedBumpMap* pkBump = new CountedBumpMap;
    spProperty->SetBumpMap(pkBump);
    EXPECT_EQ(spProperty->GetBumpMap(), pkBump);
    EXPECT_TRUE(spProperty->IsMultiTexture());
    // Defaults of a bump map: luma passes unchanged with scale 1 and offset 0, and the matrix is
    // half the identity.
    EXPECT_EQ(pkBump->GetLumaScale(), 1.0f);
    EXPECT_EQ(pkBump->GetLumaOffset(), 0.0f);
    EXPECT_EQ(pkBump->GetBumpMat00(), 0.5f);
    EXPECT_EQ(pkBump->GetBumpMat01(), 0.0f);
    EXPECT_EQ(pkBump->GetBumpMat10(), 0.0f);
    EXPECT_EQ(pkBump->GetBumpMat11(), 0.5f);
}

TEST_F(NiTexturingPropertyTest, DecalMapsKeepTheirCount) {
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    CountedMap* pkFirst = new CountedMap;
    spProperty->SetDecalMap(0, pkFirst);
    // Decal n sits in slot 6 + n, so decal 0 uses the last of the seven slots and the array need
    // not grow.
    EXPECT_EQ(spProperty->GetMap(6), pkFirst);
    EXPECT_EQ(spProperty->GetDecalMap(0), pkFirst);
    EXPECT_EQ(spProperty->GetDecalMapCount(), 1u);
    EXPECT_TRUE(spProperty->IsMultiTexture());
    EXPECT_EQ(spProperty->GetMaps().GetSize(), 7u);

    // Replacing a decal keeps the count; the old map goes.
    spProperty->SetDecalMap(0, new CountedMap);
    EXPECT_EQ(spProperty->GetDecalMapCount(), 1u);
    EXPECT_EQ(LiveMaps::ms_iCount, 1);

    // Past the array: the array grows to the slot.
    CountedMap* pkThird = new CountedMap;
    spProperty->SetDecalMap(3, pkThird);
    // Decal 3 means slot 9, hence 10 slots. Slot 8 in between stays empty and reads as null, and
    // the decal count rises by one, not by the number of new slots.
    EXPECT_EQ(spProperty->GetMaps().GetSize(), 10u);
    EXPECT_EQ(spProperty->GetDecalMap(3), pkThird);
    EXPECT_EQ(spProperty->GetDecalMap(2), nullptr);
    EXPECT_EQ(spProperty->GetDecalMapCount(), 2u);

    // SetMap on a decal slot counts it the same way.
    spProperty->SetMap(7, new CountedMap);
    // Slot 7 is decal 1. With decals 0 and 3 that makes three, so the count follows the slot
    // whichever setter was used.
    EXPECT_EQ(spProperty->GetDecalMapCount(), 3u);

    spProperty->SetDecalMap(0, nullptr);
    // Removes the map that was put in through SetMap.
    spProperty->SetDecalMap(1, nullptr);
    spProperty->SetDecalMap(3, nullptr);
    EXPECT_EQ(spProperty->GetDecalMapCount(), 0u);
    EXPECT_FALSE(spProperty->IsMultiTexture());
    EXPECT_EQ(LiveMaps::ms_iCount, 0);

    // A null decal past the array adds an empty slot and no decal.
    spProperty->SetDecalMap(10, nullptr);
    // Slot 6 + 10 = 16, so 17 slots. Removing maps above did not shrink the array, and a null map
    // still makes it grow here, unlike SetShaderMap with null.
    EXPECT_EQ(spProperty->GetMaps().GetSize(), 17u);
    EXPECT_EQ(spProperty->GetDecalMapCount(), 0u);
}

TEST_F(NiTexturingPropertyTest, DecalIndexWhoseSlotWouldWrapNamesNothing) {
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    // In 32 bits 6 + 0xFFFFFFFF wraps to 5, the bump slot, and 6 + 0xFFFFFFFA wraps to 0, the base
    // slot. Such an index must give null and not a map from those slots.
    EXPECT_EQ(spProperty->GetDecalMap(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(spProperty->GetDecalMap(0xFFFFFFFAu), nullptr);
    CountedMap kMap;
    // The map is on the stack, so the property may not take it; size and decal count must stay as
    // they were.
    spProperty->SetDecalMap(0xFFFFFFFFu, &kMap);
    EXPECT_EQ(spProperty->GetMaps().GetSize(), 7u);
    EXPECT_EQ(spProperty->GetDecalMapCount(), 0u);
    EXPECT_EQ(spProperty->GetMap(0), nullptr);
}

TEST_F(NiTexturingPropertyTest, ShaderMapsGrowOnlyForMaps) {
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    // A null map at an index past the end changes nothing, so the count stays 0 and no entries are
    // made.
    spProperty->SetShaderMap(4, nullptr);
    EXPECT_EQ(spProperty->GetShaderMapCount(), 0u);

    CountedShaderMap* pkFirst = new CountedShaderMap(7);
    spProperty->SetShaderMap(2, pkFirst);
    // Index 2 needs three entries. Index 0 is an empty entry and index 3 lies past the end; both
    // read as null, so a caller must use the count to tell them apart.
    EXPECT_EQ(spProperty->GetShaderMapCount(), 3u);
    EXPECT_EQ(spProperty->GetShaderMapAt(2), pkFirst);
    EXPECT_EQ(spProperty->GetShaderMapAt(0), nullptr);
    EXPECT_EQ(spProperty->GetShaderMapAt(3), nullptr);
    // Shader maps do not take part in the multi-texture flag, which looks at the slots after the
    // base.
    EXPECT_FALSE(spProperty->IsMultiTexture());

    spProperty->SetShaderMap(2, new CountedShaderMap(8));
    // The map with id 7 was deleted on replacement, so pkFirst may no longer be used.
    EXPECT_EQ(LiveMaps::ms_iCount, 1);
    EXPECT_EQ(spProperty->GetShaderMapAt(2)->GetID(), 8u);
    spProperty->SetShaderMap(0, new CountedShaderMap(1));
    spProperty->SetShaderMap(9, nullptr);
    // Filling index 0 uses an existing entry and the null at 9 is ignored, so the count is still 3
    // with two live maps.
    EXPECT_EQ(spProperty->GetShaderMapCount(), 3u);
    EXPECT_EQ(LiveMaps::ms_iCount, 2);
    spProperty = nullptr;
    EXPECT_EQ(LiveMaps::ms_iCount, 0);
}

TEST_F(NiTexturingPropertyTest, ForcedMultiTextureFlagHoldsUntilRecomputed) {
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    // True sets the flag even though no slot holds a map. The call with false then brings it back
    // to false for this empty property.
    spProperty->UpdateMultiTextureFlag(true);
    EXPECT_TRUE(spProperty->IsMultiTexture());
    spProperty->UpdateMultiTextureFlag(false);
    EXPECT_FALSE(spProperty->IsMultiTexture());
}

// A property with a map of every kind: textures, modes, a transform, bump values, decals and
// shader maps with a gap.
NiTexturingPropertyPtr MakeFullProperty(NiTexture* pkBase, NiTexture* pkOther) {
    // Each texture ends up in three maps: pkBase in the base map, decal 0 and shader map 2,
    // pkOther in the dark map, bump map and shader map 0. Moving a texture or adding a map here
    // changes the reference counts and titles that the tests below expect.
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    spProperty->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    spProperty->SetBaseTexture(pkBase);
    spProperty->SetDarkMap(new Map(
        pkOther, 1, NiTexturingProperty::CLAMP_S_WRAP_T, NiTexturingProperty::FILTER_TRILERP,
        new NiTextureTransform(NiPoint2(0.25f, 0.5f), 1.0f, NiPoint2(2.0f, 3.0f),
                               NiPoint2(0.5f, 0.5f), 1)));
    spProperty->SetBumpMap(new BumpMap(pkOther, 2, NiTexturingProperty::WRAP_S_CLAMP_T,
                                       NiTexturingProperty::FILTER_NEAREST_MIPLERP, nullptr, 2.0f,
                                       0.25f, 1.0f, 2.0f, 3.0f, 4.0f));
    spProperty->SetDecalMap(0, new Map(pkBase, 3));
    // Decals 0 and 2 fill slots 6 and 8 and leave 7 empty, giving nine slots. This map has no
    // texture, so a null texture also passes through cloning and comparison.
    spProperty->SetDecalMap(2, new Map(nullptr, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                       NiTexturingProperty::FILTER_NEAREST));
    spProperty->SetShaderMap(0, new ShaderMap(pkOther, 1, NiTexturingProperty::WRAP_S_WRAP_T,
                                              NiTexturingProperty::FILTER_BILERP, 0));
    // Index 1 stays empty, so the count of three includes a gap that a clone has to keep.
    spProperty->SetShaderMap(2, new ShaderMap(pkBase, 1, NiTexturingProperty::WRAP_S_WRAP_T,
                                              NiTexturingProperty::FILTER_BILERP_MIPNEAREST, 1));
    return spProperty;
}

TEST_F(NiTexturingPropertyTest, CloneSharesTexturesAndCopiesEveryMap) {
    NiTexturePtr spBase = new TestTexture;
    NiTexturePtr spOther = new TestTexture;
    NiTexturingPropertyPtr spProperty = MakeFullProperty(spBase, spOther);
    // Taken after building, so each holds the test's own reference and the three of the original.
    // The clone raises 4 to 7, and dropping it must return to 4.
    const std::uint32_t uiBaseRefs = spBase->GetRefCount();
    const std::uint32_t uiOtherRefs = spOther->GetRefCount();

    NiTexturingPropertyPtr spClone = NiDynamicCast<NiTexturingProperty>(spProperty->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_TRUE(spClone->IsEqual(spProperty));
    EXPECT_TRUE(spProperty->IsEqual(spClone));
    // Base, decal 0 and shader map 2 hold the base texture; dark, bump and shader map 0 the
    // other one.
    EXPECT_EQ(spBase->GetRefCount(), uiBaseRefs + 3);
    EXPECT_EQ(spOther->GetRefCount(), uiOtherRefs + 3);
    EXPECT_EQ(spClone->GetApplyMode(), NiTexturingProperty::APPLY_REPLACE);
    EXPECT_EQ(spClone->GetDecalMapCount(), 2u);
    EXPECT_TRUE(spClone->IsMultiTexture());
    // Only filled slots are compared here: the map objects must differ, as each property deletes
    // its own, while the textures behind them are the same objects.
    for (std::uint32_t ui = 0; ui < spProperty->GetMaps().GetSize(); ui++) {
        if (spProperty->GetMap(ui)) {
            EXPECT_NE(spClone->GetMap(ui), spProperty->GetMap(ui)) << ui;
            EXPECT_EQ(spClone->GetMap(ui)->GetTexture(), spProperty->GetMap(ui)->GetTexture());
        }
    }
    ASSERT_NE(spClone->GetDarkMap()->GetTextureTransform(), nullptr);
    // A shared transform would be changed through either property, so the clone needs its own
    // copy.
    EXPECT_NE(spClone->GetDarkMap()->GetTextureTransform(),
              spProperty->GetDarkMap()->GetTextureTransform());
    // The original was made by the constructor that computes the matrix at once. The copy takes
    // that state over, so it is clean without a call to GetMatrix.
    EXPECT_FALSE(spClone->GetDarkMap()->GetTextureTransform()->IsMatrixDirty());
    ASSERT_NE(spClone->GetBumpMap(), nullptr);
    EXPECT_EQ(spClone->GetBumpMap()->GetBumpMat11(), 4.0f);
    ASSERT_EQ(spClone->GetShaderMapCount(), 3u);
    EXPECT_EQ(spClone->GetShaderMapAt(1), nullptr);
    EXPECT_NE(spClone->GetShaderMapAt(2), spProperty->GetShaderMapAt(2));
    EXPECT_EQ(spClone->GetShaderMapAt(2)->GetID(), 1u);

    spClone = nullptr;
    EXPECT_EQ(spBase->GetRefCount(), uiBaseRefs);
    EXPECT_EQ(spOther->GetRefCount(), uiOtherRefs);
}

TEST_F(NiTexturingPropertyTest, ComparisonSeesEveryField) {
    NiTexturePtr spBase = new TestTexture;
    NiTexturePtr spOther = new TestTexture;
    // Textures are compared by content and not by address, as a reloaded property equals its
    // original. Without a name this one would match spBase and the TextureDiffers case would show
    // nothing.
    NiTexturePtr spNamed = new TestTexture;
    spNamed->SetName("named");
    struct Case {
        const char* pcLabel;
        std::function<void(NiTexturingProperty&)> kChange;
    };
    // Each case changes one thing. HighWaterSize sets a null decal 5, so the array grows from 9 to
    // 12 slots with no map added: size alone makes properties unequal. ShaderMapAdded fills the
    // gap at 1 with the count still 3, while ShaderMapCount uses index 3 and makes it 4. A new
    // compared field should get a row here.
    const Case akCases[] = {
        {"ApplyMode", [](NiTexturingProperty& k) { k.SetApplyMode(1); }},
        {"EmptySlotFilled", [](NiTexturingProperty& k) { k.SetGlossMap(new Map(nullptr, 0)); }},
        {"MapRemoved", [](NiTexturingProperty& k) { k.SetDarkMap(nullptr); }},
        {"Clamp",
         [](NiTexturingProperty& k) {
             k.GetDarkMap()->SetClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
         }},
        {"Filter",
         [](NiTexturingProperty& k) {
             k.GetBaseMap()->SetFilterMode(NiTexturingProperty::FILTER_TRILERP);
         }},
        {"TextureSet", [](NiTexturingProperty& k) { k.GetBaseMap()->SetTextureIndex(4); }},
        {"TextureNull", [](NiTexturingProperty& k) { k.SetBaseTexture(nullptr); }},
        {"TextureDiffers", [&](NiTexturingProperty& k) { k.SetBaseTexture(spNamed); }},
        {"TransformRemoved",
         [](NiTexturingProperty& k) { k.GetDarkMap()->SetTextureTransform(nullptr); }},
        {"TransformAdded",
         [](NiTexturingProperty& k) {
             k.GetBaseMap()->SetTextureTransform(new NiTextureTransform);
         }},
        {"TransformRotation",
         [](NiTexturingProperty& k) { k.GetDarkMap()->GetTextureTransform()->SetRotate(0.5f); }},
        {"BumpLuma", [](NiTexturingProperty& k) { k.GetBumpMap()->SetLumaOffset(0.0f); }},
        {"BumpMatrix", [](NiTexturingProperty& k) { k.GetBumpMap()->SetBumpMat10(0.0f); }},
        {"HighWaterSize", [](NiTexturingProperty& k) { k.SetDecalMap(5, nullptr); }},
        {"ShaderID", [](NiTexturingProperty& k) { k.GetShaderMapAt(2)->SetID(9); }},
        {"ShaderMapAdded", [](NiTexturingProperty& k) { k.SetShaderMap(1, new ShaderMap); }},
        {"ShaderMapCount", [](NiTexturingProperty& k) { k.SetShaderMap(3, new ShaderMap); }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcLabel);
        // Built anew for each case, because the change would otherwise remain and make the later
        // cases unequal for the wrong reason.
        NiTexturingPropertyPtr spA = MakeFullProperty(spBase, spOther);
        NiTexturingPropertyPtr spB = MakeFullProperty(spBase, spOther);
        // Equal before the change, so the difference found afterwards must come from kChange.
        ASSERT_TRUE(spA->IsEqual(spB));
        kCase.kChange(*spB);
        EXPECT_FALSE(spA->IsEqual(spB));
        // Asked from both sides, since a map or entry present in only one property can be missed
        // when the loop runs over the other.
        EXPECT_FALSE(spB->IsEqual(spA));
    }

    // No shader-map array against an empty one.
    NiTexturingPropertyPtr spPlain = new NiTexturingProperty;
    NiTexturingPropertyPtr spEmptyArray = new NiTexturingProperty;
    spEmptyArray->SetShaderMap(0, new ShaderMap);
    // Removing the map leaves the array in place with an empty entry, and that already differs
    // from a property that never had one.
    spEmptyArray->SetShaderMap(0, nullptr);
    EXPECT_FALSE(spPlain->IsEqual(spEmptyArray));
    EXPECT_TRUE(spPlain->IsEqual(NiTexturingProperty::GetDefault()));
}

// Field values are not enough: a bump or shader map must not equal a map of another kind, even
// with the shared fields at their defaults, and null equals nothing.
TEST_F(NiTexturingPropertyTest, MapsCompareByKind) {
    const Map kPlain;
    const BumpMap kBump;
    const ShaderMap kShader;
    EXPECT_TRUE(kPlain.IsEqual(&kPlain));
    EXPECT_FALSE(kBump.IsEqual(&kPlain));
    EXPECT_FALSE(kShader.IsEqual(&kPlain));
    EXPECT_FALSE(kShader.IsEqual(&kBump));
    EXPECT_FALSE(kPlain.IsEqual(nullptr));
    // Duplicate is called on a bump map but returns its copy as a Map pointer. The equality below
    // holds only if the copy is a bump map too, and the unique_ptr deletes the copy, which the
    // caller owns.
    std::unique_ptr<Map> spCopy(kBump.Duplicate());
    EXPECT_TRUE(kBump.IsEqual(spCopy.get()));
}

TEST_F(NiTexturingPropertyTest, MapReleasesItsTexture) {
    NiTexturePtr spTexture = new TestTexture;
    {
        Map kMap(spTexture, 0);
        EXPECT_EQ(spTexture->GetRefCount(), 2u);
        Map kCopy(kMap);
        // The copy takes its own reference: spTexture, kMap and kCopy make 3. Both maps release
        // theirs at the end of the block.
        EXPECT_EQ(spTexture->GetRefCount(), 3u);
    }
    EXPECT_EQ(spTexture->GetRefCount(), 1u);
}

TEST_F(NiTexturingPropertyTest, DebugStringsListEveryMapWithItsTitle) {
    NiTexturePtr spBase = new TestTexture;
    NiTexturePtr spOther = new TestTexture;
    NiTexturingPropertyPtr spProperty = MakeFullProperty(spBase, spOther);
    const std::vector<std::string> kLines = DebugLinesAfter(spProperty, "NiTexturingProperty");
    std::vector<std::string> kTitles;
    for (const std::string& kLine : kLines) {
        // rfind with position 0 matches only at the start of the line, so lines that merely
        // contain these words are left out.
        if (kLine.rfind("MultiTexture", 0) == 0 || kLine.rfind("Shader Map", 0) == 0) {
            kTitles.push_back(kLine);
        }
    }
    // The number is the slot, not the decal index, so decal 2 appears as 8. Slot 0 carries the
    // same title as the decals and only its number tells it apart. Empty slots and the shader-map
    // gap print no title, and shader maps come last.
    const std::vector<std::string> kExpected = {"MultiTexture Decal Map = 0",
                                                "MultiTexture Dark Map = 1",
                                                "MultiTexture Bump Map = 5",
                                                "MultiTexture Decal Map = 6",
                                                "MultiTexture Decal Map = 8",
                                                "Shader Map = 0",
                                                "Shader Map = 2"};
    EXPECT_EQ(kTitles, kExpected);

    // The dark map's lines follow its title; the bump map's six values precede its map lines.
    auto Find = [&kLines](const std::string& kText) {
        for (std::size_t ui = 0; ui < kLines.size(); ui++) {
            if (kLines[ui] == kText) {
                return ui;
            }
        }
        // A missing line gives the size, so the ASSERT_LT checks below stop the test instead of
        // letting it index past the end.
        return kLines.size();
    };
    const std::size_t uiDark = Find("MultiTexture Dark Map = 1");
    ASSERT_LT(uiDark + 4, kLines.size());
    EXPECT_EQ(kLines[uiDark + 1].rfind("m_spTexture  = ", 0), 0u);
    EXPECT_EQ(kLines[uiDark + 2], "m_eClamp  = CLAMP_S_WRAP_T");
    EXPECT_EQ(kLines[uiDark + 3], "m_eFilter  = FILTER_TRILERP");
    EXPECT_EQ(kLines[uiDark + 4], "m_uiTexCoord  = 1");
    const std::size_t uiBump = Find("MultiTexture Bump Map = 5");
    // The bump map takes ten lines after its title: six values at +1 to +6, then texture, clamp,
    // filter and texture set at +7 to +10.
    ASSERT_LT(uiBump + 10, kLines.size());
    EXPECT_EQ(kLines[uiBump + 1], "m_fLumaScale = 2");
    EXPECT_EQ(kLines[uiBump + 2], "m_fLumaOffset = 0.25");
    EXPECT_EQ(kLines[uiBump + 6], "m_fBumpMat11 = 4");
    EXPECT_EQ(kLines[uiBump + 8], "m_eClamp  = WRAP_S_CLAMP_T");
    const std::size_t uiShader = Find("Shader Map = 2");
    // A shader map prints its id first, which moves the four common map lines to +2 to +5.
    ASSERT_LT(uiShader + 5, kLines.size());
    EXPECT_EQ(kLines[uiShader + 1], "m_uiID = 1");
    EXPECT_EQ(kLines[uiShader + 4], "m_eFilter  = FILTER_BILERP_MIPNEAREST");
}

// One texture transform and the matrix rows its method makes.
struct TransformCase {
    const char* pcLabel;
    NiPoint2 kTranslate;
    float fRotate;
    NiPoint2 kScale;
    NiPoint2 kCenter;
    std::uint32_t uiMethod;
    // Columns 0 and 1 hold rotation and scale, column 2 the offset that is added.
    float afRow0[3];
    float afRow1[3];
};

void PrintTo(const TransformCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

const float HALF_PI = 1.57079632679f;

// The rows show how the methods differ. Method 0 adds translation as given, method 1 negates its U
// part and keeps V. Scale 2, 4 about 0.5, 0.5 has no offset in method 0; in method 1 the centre
// stays put, so the offsets are 0.5 - 2 * 0.5 = -0.5 and 0.5 - 4 * 0.5 = -1.5. A quarter turn
// keeps the centre in both, but turns in opposite directions.
const TransformCase akTransformCases[] = {
    {"TranslateMethod0", {0.25f, 0.0f}, 0.0f, {1, 1}, {0.5f, 0.5f}, 0, {1, 0, 0.25f}, {0, 1, 0}},
    {"TranslateMethod1", {0.25f, 0.0f}, 0.0f, {1, 1}, {0.5f, 0.5f}, 1, {1, 0, -0.25f}, {0, 1, 0}},
    {"TranslateVMethod1", {0.0f, 0.25f}, 0.0f, {1, 1}, {0.5f, 0.5f}, 1, {1, 0, 0}, {0, 1, 0.25f}},
    {"ScaleAboutCentreMethod0", {0, 0}, 0.0f, {2, 4}, {0.5f, 0.5f}, 0, {2, 0, 0}, {0, 4, 0}},
    {"ScaleAboutCentreMethod1",
     {0, 0},
     0.0f,
     {2, 4},
     {0.5f, 0.5f},
     1,
     {2, 0, -0.5f},
     {0, 4, -1.5f}},
    {"QuarterTurnMethod0", {0, 0}, HALF_PI, {1, 1}, {0.5f, 0.5f}, 0, {0, -1, 1}, {1, 0, 0}},
    {"QuarterTurnMethod1", {0, 0}, HALF_PI, {1, 1}, {0.5f, 0.5f}, 1, {0, 1, 0}, {-1, 0, 1}},
};

class NiTextureTransformMatrix : public ::testing::TestWithParam<TransformCase> {};

TEST_P(NiTextureTransformMatrix, RowsFollowTheMethod) {
    const TransformCase& kCase = GetParam();
    NiTextureTransform kTransform(kCase.kTranslate, kCase.fRotate, kCase.kScale, kCase.kCenter,
                                  kCase.uiMethod);
    // The five-argument constructor computes the matrix itself, so no GetMatrix call is needed to
    // make it clean.
    EXPECT_FALSE(kTransform.IsMatrixDirty());
    const NiMatrix3& kMatrix = kTransform.GetMatrix();
    for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
        // A tolerance is needed because the float cosine of HALF_PI is not exactly zero.
        EXPECT_NEAR(kMatrix.GetEntry(0, uiCol), kCase.afRow0[uiCol], 1e-6f) << uiCol;
        EXPECT_NEAR(kMatrix.GetEntry(1, uiCol), kCase.afRow1[uiCol], 1e-6f) << uiCol;
    }
    // No method writes anything but 0, 0, 1 in the last row, so it is compared exactly.
    EXPECT_EQ(kMatrix.GetEntry(2, 0), 0.0f);
    EXPECT_EQ(kMatrix.GetEntry(2, 1), 0.0f);
    EXPECT_EQ(kMatrix.GetEntry(2, 2), 1.0f);

    // The same fields set one by one on a default transform give the same matrix.
    NiTextureTransform kBuilt;
    kBuilt.SetTranslate(kCase.kTranslate);
    kBuilt.SetRotate(kCase.fRotate);
    kBuilt.SetScale(kCase.kScale);
    kBuilt.SetCenter(kCase.kCenter);
    kBuilt.SetTransformMethod(kCase.uiMethod);
    // Must come before GetMatrix, which clears the flag. Setters raise it only on a real change,
    // and each case differs from the defaults in at least one field.
    EXPECT_TRUE(kBuilt.IsMatrixDirty());
    // Exact comparison: the same fields must run through the same calculation, whether they came
    // by constructor or by setters.
    EXPECT_TRUE(kBuilt.GetMatrix() == kMatrix);
    EXPECT_FALSE(kBuilt.IsMatrixDirty());
    EXPECT_FALSE(kBuilt != kTransform);
}

INSTANTIATE_TEST_SUITE_P(Cases, NiTextureTransformMatrix, ::testing::ValuesIn(akTransformCases),
                         [](const ::testing::TestParamInfo<TransformCase>& kInfo) {
                             // Used in the test name, so labels must be unique and made of
                             // letters, digits and underscores.
                             return std::string(kInfo.param.pcLabel);
                         });

TEST(NiTextureTransform, DefaultsIdentityAndUnknownMethod) {
    NiTextureTransform kDefault;
    // The default constructor leaves the matrix to be computed later, unlike the one with five
    // arguments and the shared IDENTITY object.
    EXPECT_TRUE(kDefault.IsMatrixDirty());
    EXPECT_EQ(kDefault.GetTranslate(), NiPoint2(0, 0));
    EXPECT_EQ(kDefault.GetRotate(), 0.0f);
    EXPECT_EQ(kDefault.GetScale(), NiPoint2(1, 1));
    EXPECT_EQ(kDefault.GetCenter(), NiPoint2(0.5f, 0.5f));
    EXPECT_EQ(kDefault.GetTransformMethod(), 0u);
    EXPECT_TRUE(kDefault.GetMatrix() == NiMatrix3::IDENTITY);
    EXPECT_FALSE(NiTextureTransform::IDENTITY.IsMatrixDirty());
    EXPECT_FALSE(kDefault != NiTextureTransform::IDENTITY);

    // Another method keeps the matrix it had and is clean afterwards.
    NiTextureTransform kOther(NiPoint2(0.25f, 0), 0.0f, NiPoint2(1, 1), NiPoint2(0.5f, 0.5f), 0);
    // A copy and not a reference, since GetMatrix below could change the matrix inside kOther and
    // a reference would then compare equal to itself.
    const NiMatrix3 kBefore = kOther.GetMatrix();
    kOther.SetTransformMethod(2);
    // With method 0 or 1 this rotation would change the matrix, so equality below shows that
    // method 2 computed nothing.
    kOther.SetRotate(1.0f);
    EXPECT_TRUE(kOther.IsMatrixDirty());
    EXPECT_TRUE(kOther.GetMatrix() == kBefore);
    EXPECT_FALSE(kOther.IsMatrixDirty());

    // Setting a field to the value it has changes nothing.
    NiTextureTransform kClean(NiPoint2(0, 0), 0.0f, NiPoint2(1, 1), NiPoint2(0.5f, 0.5f), 0);
    // The setter compares before it stores; raising the flag for an equal value would cost a
    // needless matrix calculation later.
    kClean.SetScale(NiPoint2(1, 1));
    kClean.SetCenter(NiPoint2(0.5f, 0.5f));
    EXPECT_FALSE(kClean.IsMatrixDirty());
}

// Changing the centre or the method alone leaves an identity matrix when nothing is translated,
// turned or scaled, so the operator has to compare the fields and cannot rely on the matrix.
TEST(NiTextureTransform, InequalitySeesEachField) {
    const std::function<void(NiTextureTransform&)> akChanges[] = {
        [](NiTextureTransform& k) { k.SetTranslate(NiPoint2(0.1f, 0)); },
        [](NiTextureTransform& k) { k.SetTranslate(NiPoint2(0, 0.1f)); },
        [](NiTextureTransform& k) { k.SetRotate(0.1f); },
        [](NiTextureTransform& k) { k.SetScale(NiPoint2(1, 2)); },
        [](NiTextureTransform& k) { k.SetCenter(NiPoint2(0, 0.5f)); },
        [](NiTextureTransform& k) { k.SetTransformMethod(1); },
    };
    for (std::size_t ui = 0; ui < std::size(akChanges); ui++) {
        // A new default transform each round, so exactly one change separates it from IDENTITY.
        NiTextureTransform kChanged;
        akChanges[ui](kChanged);
        EXPECT_TRUE(kChanged != NiTextureTransform::IDENTITY) << ui;
    }
}

} // namespace
