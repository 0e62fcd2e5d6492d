// The world's ground markers in the sample data: each model reads back through the layout
// loader with its named object, and the planes carry their look (the texture read from beside
// the model, the blending, the material); the written textures are what the looks need.

#include "tools/sampledata/SampleMiscMarkers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

// Writes the marker models to a temporary folder, points the client's directories at it and loads
// each model the way the world does, through the data folder. SetUp also installs the full image
// converter, because the look test decodes the texture files it finds through the loaded models;
// TearDown puts the previous converter and the default directories back, since both are shared by
// the whole process. One test reads the texture bytes straight from the generator without going
// through a file. The last test stands outside the fixture, because it checks the full sample data
// writer on a folder of its own.
class SampleMiscMarkersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }

    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        std::string error;
        ASSERT_TRUE(WriteSampleMiscMarkers(m_folder.Path(), error)) << error;
        // From here GetDataDir() answers from inside the temporary folder, which is what the look
        // test joins its relative model names to. It must follow the successful write and precede
        // the first load.
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
        m_previousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }

    void TearDown() override {
        NiImageConverter::SetImageConverter(m_previousConverter);
        InitClientDirectories();
    }

    TempFolder m_folder;
    // The counted reference keeps the earlier converter alive while another one is installed, so
    // that TearDown can hand back the same object.
    NiImageConverterPtr m_previousConverter;
};

TEST_F(SampleMiscMarkersTest, EveryModelReadsBackWithItsNamedObjectAndItsLook) {
    // One expected look per marker, matched to kSampleMiscMarkers by index. Where bPlane is false
    // the two blend modes are fillers that the loop doesn't read, as it moves on before the alpha
    // checks.
    struct Look {
        bool bPlane;
        NiAlphaProperty::AlphaFunction eSource, eDestination;
    };
    const Look kLooks[] = {
        {false, NiAlphaProperty::ALPHA_ONE, NiAlphaProperty::ALPHA_ONE},
        {true, NiAlphaProperty::ALPHA_SRCALPHA, NiAlphaProperty::ALPHA_INVSRCALPHA},
        {true, NiAlphaProperty::ALPHA_SRCALPHA, NiAlphaProperty::ALPHA_INVSRCALPHA},
        {true, NiAlphaProperty::ALPHA_ZERO, NiAlphaProperty::ALPHA_SRCCOLOR},
    };
    // A marker added without a look stops the build here, which also keeps kLooks[i] in range.
    // Only the counts are compared, so the order of the two tables has to be kept in step by hand.
    static_assert(std::size(kLooks) == std::size(kSampleMiscMarkers));
    for (std::size_t i = 0; i < std::size(kSampleMiscMarkers); i++) {
        const SampleMiscMarker& kMarker = kSampleMiscMarkers[i];
        SCOPED_TRACE(kMarker.file);
        // The world names its models from the data folder.
        const std::string kRelative =
            std::string(kMarker.file).substr(std::string("ResSystem\\").size());
        // The folder prefix is cut by its length of ten characters and not by its text:
        // "ResSystem\A.nif" becomes "A.nif". A marker whose path began with another folder would
        // lose the wrong characters and fail to load.
        NiNodePtr spModel =
            KtLayout::LoadNifAll(JoinPath(GetDataDir(), kRelative.c_str()), nullptr);
        ASSERT_NE(spModel, nullptr);
        NiAVObject* pkObject = spModel->FindObjectByName(kMarker.plane);
        ASSERT_NE(pkObject, nullptr);
        // The first marker's named object is a node that holds a single shape, not a shape itself,
        // so it is checked for having geometry and skips the texture, blending and material
        // checks.
        if (!kLooks[i].bPlane) {
            auto* pkRoot = NiDynamicCast<NiNode>(pkObject);
            ASSERT_NE(pkRoot, nullptr);
            ASSERT_EQ(pkRoot->GetChildCount(), 1u);
            EXPECT_NE(NiDynamicCast<NiTriShape>(pkRoot->GetAt(0)), nullptr) << "something to see";
            continue;
        }
        ASSERT_NE(NiDynamicCast<NiTriShape>(pkObject), nullptr);
        auto* pkTexturing =
            NiDynamicCast<NiTexturingProperty>(pkObject->GetProperty(NiProperty::TEXTURING));
        ASSERT_NE(pkTexturing, nullptr);
        auto* pkTexture = NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture());
        ASSERT_NE(pkTexture, nullptr);
        // The name resolves beside the model, to an image of the side written.
        ASSERT_NE(pkTexture->GetPlatformFilename(), nullptr);
        // Decoding the file proves more than the resolved name does: the name could be set while
        // the file was absent or unreadable. Width is compared at mip level 0, the full size
        // image.
        NiRefPtr<NiPixelData> spPixels = NiImageConverter::GetInstance()->ReadImageFile(
            pkTexture->GetPlatformFilename(), nullptr);
        ASSERT_NE(spPixels, nullptr) << pkTexture->GetPlatformFilename();
        EXPECT_EQ(spPixels->GetWidth(0), kSampleMarkerTextureSide);
        auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(pkObject->GetProperty(NiProperty::ALPHA));
        ASSERT_NE(pkAlpha, nullptr);
        EXPECT_TRUE(pkAlpha->GetAlphaBlending());
        // The modes decide how a plane meets the ground. Source alpha with its inverse mixes the
        // two by the texture's alpha; zero with source colour multiplies the ground by the
        // texture, so a texel of 70 leaves 70/255, about 27 percent, of the ground's brightness.
        EXPECT_EQ(pkAlpha->GetSrcBlendMode(), kLooks[i].eSource);
        EXPECT_EQ(pkAlpha->GetDestBlendMode(), kLooks[i].eDestination);
        auto* pkMaterial =
            NiDynamicCast<NiMaterialProperty>(pkObject->GetProperty(NiProperty::MATERIAL));
        ASSERT_NE(pkMaterial, nullptr);
        EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(1.0f, 1.0f, 1.0f));
    }
}

// The shadow multiplies the ground: grey at its centre, white (no change) at its edge, opaque
// throughout so the blending takes the colour alone. The ring is clear at its centre.
TEST_F(SampleMiscMarkersTest, TheShadowDarkensItsCentreOnlyAndTheRingIsClearInside) {
    // A texel to look at in one marker's texture, with the red and alpha expected there. Red
    // stands for the colour, as green and blue aren't read.
    struct Probe {
        std::size_t uiMarker;
        std::uint32_t uiX, uiY;
        std::uint8_t ucRed, ucAlpha;
    };
    const std::uint32_t c = kSampleMarkerTextureSide / 2;
    const Probe kProbes[] = {
        {3, c, c, 70, 255},
        {3, 0, c, 255, 255},
        {1, c, c, 255, 0},
    };
    for (const Probe& kProbe : kProbes) {
        const std::string kBytes = SampleMiscMarkerTexture(kProbe.uiMarker);
        // Pixel data starts 128 bytes in, with rows of kSampleMarkerTextureSide pixels at four
        // bytes each. Red is the third byte of a pixel and alpha the fourth: pixel (0, 0) has them
        // at 130 and 131, pixel (1, 0) at 134 and 135.
        const std::size_t uiAt =
            128 + (std::size_t(kProbe.uiY) * kSampleMarkerTextureSide + kProbe.uiX) * 4;
        ASSERT_GT(kBytes.size(), uiAt + 3);
        // The cast matters where char is signed, as a stored 255 would otherwise compare as -1.
        // Red may be off by 2 to allow for rounding in the gradient, while alpha has to match
        // exactly.
        EXPECT_NEAR(static_cast<std::uint8_t>(kBytes[uiAt + 2]), kProbe.ucRed, 2)
            << kProbe.uiMarker << " " << kProbe.uiX;
        EXPECT_EQ(static_cast<std::uint8_t>(kBytes[uiAt + 3]), kProbe.ucAlpha) << kProbe.uiMarker;
    }
    // Marker 0 is the one without a plane, so the generator has no texture for it and answers with
    // an empty string.
    EXPECT_TRUE(SampleMiscMarkerTexture(0).empty());
}

// The whole writer writes them with the rest.
TEST(SampleMiscMarkersChainTest, TheSampleDataHoldsTheMarkers) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string error;
    ASSERT_TRUE(WriteSampleData(folder.Path(), 5, error)) << error;
    for (const SampleMiscMarker& kMarker : kSampleMiscMarkers) {
        std::string kPath = kMarker.file;
        // The marker paths are written with backslashes, which are ordinary filename characters on
        // some platforms, so they are turned into slashes in place before the disk is asked.
        for (char& c : kPath) {
            c = c == '\\' ? '/' : c;
        }
        EXPECT_TRUE(std::filesystem::exists(folder.PathOf(kPath))) << kPath;
    }
}

} // namespace
