// The world's screen-effect pictures in the sample data: the blind texture reads back through
// the image converter at its side, black throughout, clear in its middle and darkest (its
// edges' alpha) along its edges and in its corners, which the overlay stretches over the rest
// of the screen; the whole writer writes it with the rest.

#include "tools/sampledata/SampleEffects.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

constexpr std::size_t kDdsHeaderBytes = 128;

// The texel (x, y) of the file's bytes as blue, green, red, alpha.
const char* TexelAt(const std::string& kBytes, std::uint32_t uiX, std::uint32_t uiY) {
    const std::size_t uiAt =
        kDdsHeaderBytes + (std::size_t(uiY) * kSampleBlindEffectSide + uiX) * 4;
    return uiAt + 4 <= kBytes.size() ? kBytes.data() + uiAt : nullptr;
}

TEST(SampleEffectsTest, TheBlindTextureIsClearInItsMiddleAndDarkAtItsEdges) {
    const std::string kBytes = SampleBlindEffectTexture();
    ASSERT_EQ(kBytes.size(), kDdsHeaderBytes + kSampleBlindEffectSide * kSampleBlindEffectSide * 4);
    const std::uint32_t c = kSampleBlindEffectSide / 2;
    const std::uint32_t e = kSampleBlindEffectSide - 1;
    struct Probe {
        const char* pcWhere;
        std::uint32_t uiX, uiY;
        int iAlpha;
    };
    const Probe kProbes[] = {
        {"centre", c, c, 255},
        {"inside the clear middle", c + 8, c, 255},
        {"half way down the fall", c + 20, c, 152},
        {"left edge", 0, c, kSampleBlindEdgeAlpha},
        {"bottom edge", c, e, kSampleBlindEdgeAlpha},
        {"top-left corner", 0, 0, kSampleBlindEdgeAlpha},
        {"bottom-right corner", e, e, kSampleBlindEdgeAlpha},
    };
    for (const Probe& kProbe : kProbes) {
        const char* pcTexel = TexelAt(kBytes, kProbe.uiX, kProbe.uiY);
        ASSERT_NE(pcTexel, nullptr) << kProbe.pcWhere;
        EXPECT_NEAR(static_cast<std::uint8_t>(pcTexel[3]), kProbe.iAlpha, 1) << kProbe.pcWhere;
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(pcTexel[i], 0) << kProbe.pcWhere << " channel " << i;
        }
    }
}

class SampleEffectsReadTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }
};

TEST_F(SampleEffectsReadTest, TheBlindTextureReadsBackAtItsSide) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string error;
    ASSERT_TRUE(WriteSampleEffects(folder.Path(), error)) << error;
    const std::string kPath = folder.PathOf("ResEffect/BlindEffect.dds");
    NiImageConverterPtr spPrevious = NiImageConverter::GetInstance();
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    NiRefPtr<NiPixelData> spPixels =
        NiImageConverter::GetInstance()->ReadImageFile(kPath.c_str(), nullptr);
    NiImageConverter::SetImageConverter(spPrevious);
    ASSERT_NE(spPixels, nullptr);
    EXPECT_EQ(spPixels->GetWidth(0), kSampleBlindEffectSide);
    EXPECT_EQ(spPixels->GetHeight(0), kSampleBlindEffectSide);
}

TEST(SampleEffectsTest, TheSampleDataHoldsTheBlindTexture) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string error;
    ASSERT_TRUE(WriteSampleData(folder.Path(), 5, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(folder.PathOf("ResEffect/BlindEffect.dds")));
}

} // namespace
