#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/tests/PropertyTestFiles.h"
#include "engine/core/texture/tests/TexturingTestSupport.h"

namespace {

constexpr std::uint32_t V4_2_1_0 = NiStreamVersion(4, 2, 1, 0);
constexpr std::uint32_t V5_0_0_16 = NiStreamVersion(5, 0, 0, 16);
constexpr std::uint32_t V5_0_0_17 = NiStreamVersion(5, 0, 0, 17);
constexpr std::uint32_t V10_0_1_9 = NiStreamVersion(10, 0, 1, 9);
constexpr std::uint32_t V10_0_1_10 = NiStreamVersion(10, 0, 1, 10);
constexpr std::uint32_t V10_3_0_3 = NiStreamVersion(10, 3, 0, 3);
constexpr std::uint32_t V10_3_0_4 = NiStreamVersion(10, 3, 0, 4);
constexpr std::uint32_t V20_0_0_4 = NiStreamVersion(20, 0, 0, 4);

using NiTexturingPropertyStreamTest = PropertyTest;

// WriteMap
//   One map in the layout of uiVersion: texture link, modes, set, the two dropped values of old
//   files and, from 10.0.1.10, the has-transform byte with a transform when it is 1; a bump
//   map adds its six values.
void WriteMap(ByteBuilder& kBytes, std::uint32_t uiVersion, std::uint32_t uiLink,
              std::uint32_t uiClamp, std::uint32_t uiFilter, std::uint32_t uiSet,
              std::uint8_t ucHasTransform, bool bBump) {
    kBytes.U32(uiLink).U32(uiClamp).U32(uiFilter).U32(uiSet);
    if (uiVersion < V10_3_0_4) {
        kBytes.U16(0xBEEF).U16(0xCAFE);
    }
    if (uiVersion >= V10_0_1_10) {
        kBytes.U8(ucHasTransform);
        // Only the value 1 brings transform data, 32 bytes of it. With 2 the byte stands alone, so
        // a loader that took any non-zero byte as true would eat the start of the fields behind
        // it.
        if (ucHasTransform == 1) {
            // Translation, scale, rotation, method, centre.
            kBytes.Float(0.25f).Float(0.0f).Float(1.0f).Float(1.0f).Float(0.0f).U32(1);
            kBytes.Float(0.5f).Float(0.5f);
        }
    }
    if (bBump) {
        // Luma scale, luma offset, then matrix entries 00, 01, 10 and 11. They are six different
        // jobs for plain floats, so a swapped read shows up only through the values checked after
        // loading.
        kBytes.Float(2.0f).Float(0.5f).Float(1.0f).Float(2.0f).Float(3.0f).Float(4.0f);
    }
}

// One file's property: apply mode as stored, the transform byte its maps carry.
struct VersionCase {
    const char* pcLabel;
    std::uint32_t uiVersion;
    std::uint32_t uiApplyMode;
    // In the table the stored modes 3 and 4 are expected back as 2, while 0, 1, 2 and 5 come back
    // unchanged.
    std::uint32_t uiExpectedApplyMode;
    std::uint8_t ucHasTransform;
    bool bExpectTransform;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VersionCase; failures then show the label instead of raw bytes.
void PrintTo(const VersionCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

const VersionCase akVersionCases[] = {
    {"Oldest", V4_2_1_0, 0, 0, 0, false},
    {"BeforeShaderMaps", V5_0_0_16, 4, 2, 0, false},
    {"FirstWithShaderMaps", V5_0_0_17, 3, 2, 0, false},
    {"BeforeTransformByte", V10_0_1_9, 1, 1, 1, false},
    {"TransformByteOne", V10_0_1_10, 4, 2, 1, true},
    {"TransformByteTwoIsNoTransform", V10_0_1_10, 2, 2, 2, false},
    {"LastWithDroppedValues", V10_3_0_3, 5, 5, 1, true},
    {"FirstWithoutDroppedValues", V10_3_0_4, 2, 2, 0, false},
    {"Newest", V20_0_0_4, 4, 2, 1, true},
};

// PropertyTest already is a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class NiTexturingPropertyVersions : public PropertyTest,
                                    public ::testing::WithParamInterface<VersionCase> {
protected:
    // Build
    //   The case's file: a property with seven slots, maps in slots 0, 5 (a bump map) and 6,
    //   one shader map of id 9 behind an empty one where the version has shader maps, and an
    //   alpha property behind it that shows the property took exactly its own bytes.
    ByteBuilder Build() const {
        const VersionCase& kCase = GetParam();
        PropertyFile kFile(kCase.uiVersion, {"NiTexturingProperty", "NiAlphaProperty"});
        ByteBuilder& kBytes = kFile.BeginProperty(0, "Tex", 0xFFFF);
        kBytes.U32(kCase.uiApplyMode).U32(7);
        // An empty slot is a lone 0 byte. The slot number doubles as filter mode, so base (0) must
        // load as FILTER_NEAREST and bump (5) as FILTER_BILERP_MIPNEAREST. Clamp mode is 3 except
        // for the decal in slot 6, which gets 0; the load test relies on both choices.
        for (std::uint32_t ui = 0; ui < 7; ui++) {
            const bool bPresent = ui == 0 || ui == 5 || ui == 6;
            kBytes.U8(bPresent ? 1 : 0);
            if (bPresent) {
                WriteMap(kBytes, kCase.uiVersion, NULL_LINK, ui == 6 ? 0 : 3, ui, 0,
                         kCase.ucHasTransform, ui == 5);
            }
        }
        if (kCase.uiVersion >= V5_0_0_17) {
            // Count 2, an empty entry, then a present one. The id follows the map's own data, so
            // it is read correctly only if the map took exactly its bytes.
            kBytes.U32(2).U8(0).U8(1);
            WriteMap(kBytes, kCase.uiVersion, NULL_LINK, 1, 2, 1, 0, false);
            kBytes.U32(9);
        }
        ByteBuilder& kNext = kFile.BeginProperty(1, "Next", 0);
        // From this version on the alpha property has a 16-bit flags field before its test
        // reference; leaving it out would shift the 77 the load test looks for.
        if (kCase.uiVersion >= NiProperty::FLAGS_VERSION) {
            kNext.U16(0x00EC);
        }
        kNext.U8(77);
        return kFile.Finish({0, 1});
    }
};

TEST_P(NiTexturingPropertyVersions, LoadsAsTheVersionSays) {
    const VersionCase& kCase = GetParam();
    const ByteBuilder kBytes = Build();
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                             static_cast<std::uint32_t>(kBytes.Size())))
        << kStream.GetErrorText();
    // Checked first: if the texturing property read one byte too many or too few, the 77 would not
    // come out here.
    NiAlphaProperty* pkNext = NiDynamicCast<NiAlphaProperty>(kStream.GetObjectAt(1));
    ASSERT_NE(pkNext, nullptr);
    EXPECT_EQ(pkNext->GetTestRef(), 77);

    NiTexturingProperty* pkProperty = NiDynamicCast<NiTexturingProperty>(kStream.GetObjectAt(0));
    ASSERT_NE(pkProperty, nullptr);
    EXPECT_STREQ(pkProperty->GetName(), "Tex");
    EXPECT_EQ(pkProperty->GetApplyMode(), kCase.uiExpectedApplyMode);
    // Size counts slots and effective size counts filled ones: 7 slots, with maps in 0, 5 and 6.
    // Only slot 6 is a decal, and the bump and decal maps make the property multi-textured.
    EXPECT_EQ(pkProperty->GetMaps().GetSize(), 7u);
    EXPECT_EQ(pkProperty->GetMaps().GetEffectiveSize(), 3u);
    EXPECT_EQ(pkProperty->GetDecalMapCount(), 1u);
    EXPECT_TRUE(pkProperty->IsMultiTexture());

    const NiTexturingProperty::Map* pkBase = pkProperty->GetBaseMap();
    ASSERT_NE(pkBase, nullptr);
    EXPECT_EQ(pkBase->GetTexture(), nullptr);
    EXPECT_EQ(pkBase->GetClampMode(), NiTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_EQ(pkBase->GetFilterMode(), NiTexturingProperty::FILTER_NEAREST);
    EXPECT_EQ(pkBase->GetTextureTransform() != nullptr, kCase.bExpectTransform);
    if (kCase.bExpectTransform) {
        NiTextureTransform* pkTransform = pkBase->GetTextureTransform();
        // This has to come before GetMatrix, which computes the matrix and clears the dirty flag.
        // The file holds only the fields, so a loaded transform starts dirty.
        EXPECT_TRUE(pkTransform->IsMatrixDirty());
        EXPECT_EQ(pkTransform->GetTranslate(), NiPoint2(0.25f, 0.0f));
        EXPECT_EQ(pkTransform->GetScale(), NiPoint2(1.0f, 1.0f));
        EXPECT_EQ(pkTransform->GetTransformMethod(), 1u);
        EXPECT_EQ(pkTransform->GetCenter(), NiPoint2(0.5f, 0.5f));
        // Method 1 negates the U translation: 0.25 in the file gives -0.25 in the matrix. Scale 1
        // adds no offset for the centre.
        EXPECT_NEAR(pkTransform->GetMatrix().GetEntry(0, 2), -0.25f, 1e-6f);
    }

    const NiTexturingProperty::BumpMap* pkBump = pkProperty->GetBumpMap();
    ASSERT_NE(pkBump, nullptr);
    EXPECT_EQ(pkBump->GetFilterMode(), NiTexturingProperty::FILTER_BILERP_MIPNEAREST);
    EXPECT_EQ(pkBump->GetLumaScale(), 2.0f);
    EXPECT_EQ(pkBump->GetLumaOffset(), 0.5f);
    EXPECT_EQ(pkBump->GetBumpMat00(), 1.0f);
    EXPECT_EQ(pkBump->GetBumpMat11(), 4.0f);
    ASSERT_NE(pkProperty->GetDecalMap(0), nullptr);
    EXPECT_EQ(pkProperty->GetDecalMap(0)->GetClampMode(), NiTexturingProperty::CLAMP_S_CLAMP_T);

    if (kCase.uiVersion >= V5_0_0_17) {
        ASSERT_EQ(pkProperty->GetShaderMapCount(), 2u);
        EXPECT_EQ(pkProperty->GetShaderMapAt(0), nullptr);
        ASSERT_NE(pkProperty->GetShaderMapAt(1), nullptr);
        EXPECT_EQ(pkProperty->GetShaderMapAt(1)->GetID(), 9u);
        EXPECT_EQ(pkProperty->GetShaderMapAt(1)->GetTextureIndex(), 1u);
    } else {
        EXPECT_EQ(pkProperty->GetShaderMapCount(), 0u);
    }
}

// Whatever version was read, saving and loading again must lose nothing. Equality is asked in both
// directions, so a comparison that ignores something on one side is noticed.
TEST_P(NiTexturingPropertyVersions, SavingWritesTheNewestFormAndLoadsEqual) {
    const ByteBuilder kBytes = Build();
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                             static_cast<std::uint32_t>(kBytes.Size())));
    NiTexturingProperty* pkOld = NiDynamicCast<NiTexturingProperty>(kStream.GetObjectAt(0));
    ASSERT_NE(pkOld, nullptr);
    // pkOld is a raw pointer to an object loaded through kStream, so the reload uses a stream of
    // its own.
    NiObjectStream kAgain;
    ASSERT_TRUE(LoadFromBytes(kAgain, SaveToBytes(pkOld))) << kAgain.GetErrorText();
    NiTexturingProperty* pkNew = NiDynamicCast<NiTexturingProperty>(kAgain.GetObjectAt(0));
    ASSERT_NE(pkNew, nullptr);
    EXPECT_TRUE(pkNew->IsEqual(pkOld));
    EXPECT_TRUE(pkOld->IsEqual(pkNew));
    EXPECT_EQ(pkNew->GetDecalMapCount(), 1u);
}

TEST_P(NiTexturingPropertyVersions, EveryShortenedFileFailsToLoad) {
    const ByteBuilder kBytes = Build();
    // Runs over every proper prefix, from the empty file to one byte short. Each cut gets a new
    // stream, so no state carries over.
    for (std::size_t uiSize = 0; uiSize < kBytes.Size(); uiSize++) {
        SCOPED_TRACE(uiSize);
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                                  static_cast<std::uint32_t>(uiSize)));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, NiTexturingPropertyVersions, ::testing::ValuesIn(akVersionCases),
                         [](const ::testing::TestParamInfo<VersionCase>& kInfo) {
                             // The label becomes part of the test name, so it must be unique in
                             // the table and hold only letters, digits and underscores.
                             return std::string(kInfo.param.pcLabel);
                         });

TEST_F(NiTexturingPropertyStreamTest, RoundTripKeepsEveryMapAndLinksTheTextures) {
    const bool bPreload = NiSourceTexture::GetUsePreloading();
    // The switch is static and shared by all source textures, so its old value is kept for the end
    // of the test.
    NiSourceTexture::SetUsePreloading(false);
    {
        NiSourceTexturePtr spBase =
            NiSourceTexture::Create("base.dds", NiSourceTexture::GetDefaultFormatPrefs());
        NiSourceTexturePtr spDecal =
            NiSourceTexture::Create("decal.dds", NiSourceTexture::GetDefaultFormatPrefs());
        NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
        spProperty->SetName("round");
        spProperty->SetApplyMode(NiTexturingProperty::APPLY_DECAL);
        spProperty->SetBaseTexture(spBase);
        spProperty->SetGlowMap(new NiTexturingProperty::Map(
            spDecal, 2, NiTexturingProperty::CLAMP_S_WRAP_T, NiTexturingProperty::FILTER_TRILERP,
            new NiTextureTransform(NiPoint2(0.5f, 0.25f), 2.0f, NiPoint2(3, 4), NiPoint2(0, 1),
                                   1)));
        spProperty->SetBumpMap(new NiTexturingProperty::BumpMap(
            nullptr, 1, NiTexturingProperty::WRAP_S_CLAMP_T, NiTexturingProperty::FILTER_NEAREST,
            nullptr, 1.5f, 0.5f, 0.25f, 0.125f, 1.0f, 2.0f));
        // Decal 1 lives in slot 7, so the array grows from 7 to 8 slots while decal 0 stays empty.
        // It shares spDecal with the glow map, which the link checks below need.
        spProperty->SetDecalMap(1, new NiTexturingProperty::Map(spDecal, 0));
        spProperty->SetShaderMap(
            1, new NiTexturingProperty::ShaderMap(spBase, 3, NiTexturingProperty::WRAP_S_WRAP_T,
                                                  NiTexturingProperty::FILTER_BILERP, 42));

        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spProperty))) << kStream.GetErrorText();
        NiTexturingProperty* pkLoaded = NiDynamicCast<NiTexturingProperty>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_TRUE(pkLoaded->IsEqual(spProperty));
        EXPECT_TRUE(spProperty->IsEqual(pkLoaded));
        EXPECT_EQ(pkLoaded->GetMaps().GetSize(), 8u);
        EXPECT_EQ(pkLoaded->GetDecalMapCount(), 1u);
        EXPECT_TRUE(pkLoaded->IsMultiTexture());
        // The same texture object behind every map that named it.
        NiSourceTexture* pkBase = NiDynamicCast<NiSourceTexture>(pkLoaded->GetBaseTexture());
        ASSERT_NE(pkBase, nullptr);
        EXPECT_STREQ(pkBase->GetFileName(), "base.dds");
        EXPECT_EQ(pkLoaded->GetShaderMapAt(1)->GetTexture(), pkBase);
        EXPECT_EQ(pkLoaded->GetGlowMap()->GetTexture(), pkLoaded->GetDecalMap(1)->GetTexture());
        // Two null textures would pass the equality above, so this shows that there is a texture
        // to share.
        EXPECT_NE(pkLoaded->GetGlowMap()->GetTexture(), nullptr);
        EXPECT_EQ(pkLoaded->GetBumpMap()->GetTexture(), nullptr);
    }
    NiSourceTexture::SetUsePreloading(bPreload);
}

// BuildNewest
//   A 20.0.0.4 file of one property with the given map count and maps, then the shader-map
//   count and maps; an alpha property follows as object 1.
ByteBuilder BuildNewest(std::uint32_t uiMapCount, const std::vector<std::uint32_t>& kBaseLink,
                        std::uint32_t uiShaderCount) {
    PropertyFile kFile(V20_0_0_4, {"NiTexturingProperty", "NiAlphaProperty"});
    ByteBuilder& kBytes = kFile.BeginProperty(0, "Tex", 0);
    kBytes.U32(2).U32(uiMapCount);
    // Writes one map per link whatever uiMapCount says, and no shader maps at all, so a caller can
    // make the counts promise more than the file holds.
    for (std::uint32_t uiLink : kBaseLink) {
        kBytes.U8(1);
        WriteMap(kBytes, V20_0_0_4, uiLink, 3, 1, 0, 0, false);
    }
    kBytes.U32(uiShaderCount);
    kFile.BeginProperty(1, "Next", 0).U16(0).U8(0);
    return kFile.Finish({0, 1});
}

// Counts far beyond the remaining bytes must make Load return false instead of driving a huge
// allocation or a long loop.
TEST_F(NiTexturingPropertyStreamTest, CountsTheInputCannotHoldFailTheLoad) {
    struct Case {
        const char* pcLabel;
        std::uint32_t uiMapCount;
        std::uint32_t uiShaderCount;
    };
    const Case akCases[] = {
        {"MapCountPastTheInput", 0x7FFFFFFF, 0},
        {"MapCountAllBitsSet", 0xFFFFFFFF, 0},
        {"ShaderCountPastTheInput", 1, 0x10000000},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcLabel);
        const ByteBuilder kBytes = BuildNewest(kCase.uiMapCount, {NULL_LINK}, kCase.uiShaderCount);
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                                  static_cast<std::uint32_t>(kBytes.Size())));
        // A failed load leaves no half-read objects in the stream.
        EXPECT_EQ(kStream.GetObjectCount(), 0u);
    }
}

TEST_F(NiTexturingPropertyStreamTest, TextureLinkToAnotherClassFailsTheLoad) {
    // Object 1 is an alpha property, not a texture.
    const ByteBuilder kBytes = BuildNewest(1, {1}, 0);
    NiObjectStream kStream;
    EXPECT_FALSE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                              static_cast<std::uint32_t>(kBytes.Size())));

    // The same file with a null link loads, so the failure above comes from the link's target and
    // not from the rest of the layout.
    const ByteBuilder kGood = BuildNewest(1, {NULL_LINK}, 0);
    NiObjectStream kGoodStream;
    ASSERT_TRUE(kGoodStream.Load(reinterpret_cast<const char*>(kGood.Data()),
                                 static_cast<std::uint32_t>(kGood.Size())))
        << kGoodStream.GetErrorText();
    NiTexturingProperty* pkProperty =
        NiDynamicCast<NiTexturingProperty>(kGoodStream.GetObjectAt(0));
    ASSERT_NE(pkProperty, nullptr);
    EXPECT_EQ(pkProperty->GetMaps().GetSize(), 1u);
    EXPECT_FALSE(pkProperty->IsMultiTexture());
    EXPECT_EQ(pkProperty->GetShaderMapCount(), 0u);
    // A loaded property with fewer slots still takes maps in any slot.
    pkProperty->SetBumpMap(new NiTexturingProperty::BumpMap);
    // The file had one slot; the bump map belongs in slot 5, so the array grows to 6.
    EXPECT_EQ(pkProperty->GetMaps().GetSize(), 6u);
    EXPECT_TRUE(pkProperty->IsMultiTexture());
}

TEST_F(NiTexturingPropertyStreamTest, WriterAlwaysWritesTheShaderMapCount) {
    NiTexturingPropertyPtr spProperty = new NiTexturingProperty;
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spProperty);
    ASSERT_FALSE(kBytes.empty());
    // The property ends with apply mode 2, seven empty slots and shader-map count 0, before
    // the top-level list (count 1, object 0).
    const std::vector<std::uint8_t> kTail = {2, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    // std::equal below walks the length of kTail on both sides, so kBytes must be at least that
    // long.
    ASSERT_GE(kBytes.size(), kTail.size());
    // Compared from the back, so the header and the property's earlier fields may change length
    // without touching this test. Numbers are little-endian: 2, 0, 0, 0 is apply mode 2.
    EXPECT_TRUE(std::equal(kTail.rbegin(), kTail.rend(), kBytes.rbegin()));
}

} // namespace
