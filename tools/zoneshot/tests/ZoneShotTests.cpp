// zoneshot on the sample data folder: the arguments it takes and refuses, the line of the
// sample zone with its picture, and the failure line of a map without a row.

#include "tools/zoneshot/ZoneShot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/object/NiLibraryRegistry.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleZone.h"

namespace {

TEST(ZoneShotArguments, TakeTheFolderTheMapAndThePictureAndRefuseTheRest) {
    ZoneShotOptions options;
    std::string error;
    ASSERT_TRUE(ParseZoneShotArguments({"data", "Village01", "out.png"}, options, error)) << error;
    EXPECT_EQ(options.data, "data");
    EXPECT_EQ(options.map, "Village01");
    EXPECT_EQ(options.png, "out.png");
    EXPECT_EQ(options.width, 320u);
    EXPECT_EQ(options.height, 240u);

    const std::vector<std::vector<std::string>> refused = {
        {"data", "Village01"},                    // no picture
        {"data", "Village01", "out.png", "more"}, // one too many
        {"", "Village01", "out.png"},             // empty folder
        {"data", "", "out.png"},                  // empty map
        {"data", "ThirteenChars", "out.png"},     // longer than a map name
    };
    for (const auto& arguments : refused) {
        ZoneShotOptions ignored;
        std::string why;
        EXPECT_FALSE(ParseZoneShotArguments(arguments, ignored, why)) << arguments.size();
        EXPECT_FALSE(why.empty());
    }
}

// The sample data folder, written once for the suite.
class ZoneShotSample : public testing::Test {
protected:
    static void SetUpTestSuite() {
        NiInit();
        s_folder = new TempFolder;
        std::string error;
        ASSERT_TRUE(WriteSampleData(s_folder->Path(), 4, error)) << error;
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    static ZoneShotOptions Options(const char* map) {
        ZoneShotOptions options;
        options.data = s_folder->Path();
        options.map = map;
        options.png = s_folder->PathOf(std::string(map) + ".png");
        return options;
    }

    static TempFolder* s_folder;
};

TempFolder* ZoneShotSample::s_folder = nullptr;

TEST_F(ZoneShotSample, TheSampleZoneLoadsWithEverythingItsFilesHoldAndIsDrawn) {
    const ZoneShotOptions options = Options(kSampleZoneMapName);
    ZoneShotReport report;
    std::string error;
    ASSERT_TRUE(RunZoneShot(options, report, error)) << error;
    EXPECT_EQ(FormatZoneShotReport(report),
              "zone Village01 loaded: ground 2, placed 6, animated 1, doors 1, areas 2, loading "
              "37 60 70 85 90 95\n");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, options.png.c_str()), 0) << options.png;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 240u);
    // A drawn zone, not a cleared screen: sky, ground and objects give many colours.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        colours.insert(static_cast<std::uint32_t>(pixels[i]) << 16 |
                       static_cast<std::uint32_t>(pixels[i + 1]) << 8 | pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 50u);
}

TEST_F(ZoneShotSample, AMapWithoutARowFails) {
    const ZoneShotOptions options = Options("Nowhere");
    ZoneShotReport report;
    std::string error;
    EXPECT_FALSE(RunZoneShot(options, report, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FormatZoneShotReport(report), "zone Nowhere failed\n");
}

} // namespace
