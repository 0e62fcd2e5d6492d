// charview on the sample data folder: the arguments it takes and refuses, the report of a
// plain and of a dressed character, and the picture of a dressed one.

#include "tools/charview/CharView.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/object/NiLibraryRegistry.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleLookGear.h"

namespace {

// Checks a full command line, a posed one, and then a table of lines that must be refused with a
// message.
TEST(CharViewArguments, TakeTheFolderClassGenderAndTheLookAndRefuseTheRest) {
    CharViewOptions options;
    std::string error;
    ASSERT_TRUE(
        ParseCharViewArguments({"data", "--class", "1", "--gender", "0", "--face", "2", "--hair",
                                "3", "--colour", "4", "--equip", "6001,6004,7", "--png", "out.png"},
                               options, error))
        << error;
    EXPECT_EQ(options.data, "data");
    EXPECT_EQ(options.classId, 1);
    EXPECT_EQ(options.gender, 0);
    EXPECT_EQ(options.face, 2);
    EXPECT_EQ(options.hair, 3);
    EXPECT_EQ(options.colour, 4);
    // The ids must come back in the order written.
    EXPECT_EQ(options.equip, (std::vector<std::uint16_t>{6001, 6004, 7}));
    EXPECT_EQ(options.png, "out.png");

    // A fresh object is needed: the first one already holds a folder, so parsing into it again
    // would fail as a second folder.
    CharViewOptions posed;
    ASSERT_TRUE(ParseCharViewArguments(
        {"data", "--class", "1", "--gender", "1", "--sequence", "201010", "--time", "0.75"}, posed,
        error))
        << error;
    EXPECT_EQ(posed.sequence, 201010u);
    EXPECT_FLOAT_EQ(posed.time, 0.75f);

    // Each row breaks one rule and is otherwise complete, so a refusal can be traced to that rule.
    // A new option or limit should get its own row here.
    const std::vector<std::vector<std::string>> refused = {
        {"--class", "1", "--gender", "1"},                             // no folder
        {"data", "--gender", "1"},                                     // no class
        {"data", "--class", "1"},                                      // no gender
        {"data", "--class", "0", "--gender", "1"},                     // class out of range
        {"data", "--class", "26", "--gender", "1"},                    // class out of range
        {"data", "--class", "1", "--gender", "2"},                     // gender out of range
        {"data", "--class", "1", "--gender", "1", "--hair", "256"},    // byte out of range
        {"data", "--class", "1", "--gender", "1", "--equip", "1,,2"},  // empty id
        {"data", "--class", "1", "--gender", "1", "--equip", "65535"}, // no item id
        {"data", "--class", "x", "--gender", "1"},                     // not a number
        {"data", "--class", "1", "--gender", "1", "--face"},           // no value
        {"data", "--class", "1", "--gender", "1", "--size", "5"},      // unknown option
        {"data", "more", "--class", "1", "--gender", "1"},             // two folders
        {"data", "--class", "1", "--gender", "1", "--time", "0.5"},    // time without sequence
        {"data", "--class", "1", "--gender", "1", "--sequence", "0"},  // no sequence id
        {"data", "--class", "1", "--gender", "1", "--sequence", "1", "--time", "1.2.3"},
        {"data", "--class", "1", "--gender", "1", "--sequence", "1", "--time", "4000"},
        {"data", "--class", "1", "--gender", "1", "--sequence", "1", "--time", "-1"},
    };
    for (const std::vector<std::string>& arguments : refused) {
        // New for each row, since a folder left from an earlier row would cause a refusal for the
        // wrong reason.
        CharViewOptions refusedOptions;
        std::string why;
        EXPECT_FALSE(ParseCharViewArguments(arguments, refusedOptions, why)) << arguments[0];
        // A refusal must also say why, because the program prints this text before its usage line.
        EXPECT_FALSE(why.empty());
    }
}

// The sample data folder, written once for the suite.
class CharViewSample : public testing::Test {
protected:
    // Starts the engine before any test calls RunCharView, which requires it, and writes the data
    // that the tests only read or add pictures to.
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

    // Options for the shared folder with everything else at its default: no gear, no sequence and
    // no picture, so a test sets just what it examines.
    static CharViewOptions Options(std::uint8_t classId, std::uint8_t gender) {
        CharViewOptions options;
        options.data = s_folder->Path();
        options.classId = classId;
        options.gender = gender;
        return options;
    }

    // A pointer, so that the folder lives exactly from the suite's set-up to its tear-down.
    static TempFolder* s_folder;
};

TempFolder* CharViewSample::s_folder = nullptr;

// Runs two characters one after the other in the same process, which also shows that a run can
// follow another once the first has released what it loaded.
TEST_F(CharViewSample, APlainCharacterShowsTheBodysOwnFaceAndHair) {
    struct Case {
        std::uint8_t classId;
        std::uint8_t gender;
        const char* actor;
    };
    // The expected paths are relative to the data folder. Gender 1 leads to the "-m" actor and
    // gender 0 to the "-f" one.
    const Case cases[] = {
        {1, 1, "ResChar\\Fighter-m\\Fighter-m.kfm"},
        {23, 0, "ResChar\\Joker-f\\Joker-f.kfm"}, // a promoted class by its line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actor);
        CharViewReport report;
        std::string error;
        ASSERT_TRUE(RunCharView(Options(c.classId, c.gender), report, error)) << error;
        EXPECT_EQ(report.actor, c.actor);
        EXPECT_EQ(report.slots, 24u);
        EXPECT_EQ(report.lodLevels, 3u);
        EXPECT_EQ(report.hairParts, (std::vector<std::string>{"#Hair01", "#Hair02", "#Hair03",
                                                              "#Hair04", "#Hair05", "#Hair06"}));
        EXPECT_EQ(report.face, "#Face");
        EXPECT_TRUE(report.equipped.empty());
        // No picture was asked for, so no renderer is made and the report has no pixel line.
        EXPECT_FALSE(report.drawn);
        // Compares the whole text, so a change in wording, order or spacing, or an unexpected
        // sequence or pixel line, fails here.
        EXPECT_EQ(FormatCharViewReport(report),
                  std::string("actor ") + c.actor +
                      "\nslots 24 of 24\nlod levels 3\nparts hair #Hair01 #Hair02 #Hair03 "
                      "#Hair04 #Hair05 #Hair06 face #Face equip none\n");
    }
}

// Puts on face, hair, colour and gear together and checks which nodes and ids the look ends up
// with.
TEST_F(CharViewSample, ADressedFighterWearsItsGearWithAFaceModelAndTheSeparatePonytail) {
    CharViewOptions options = Options(1, 0);
    options.face = 1; // face model 1
    options.hair = static_cast<std::uint8_t>(kSamplePonytailHair);
    options.colour = 3;
    // The armour, the sword, the shield, the helm, and an id without an item row.
    options.equip = {kSampleArmourBodyId,
                     kSampleArmourLegsId,
                     kSampleArmourShoesId,
                     kSampleSwordId,
                     kSampleShieldId,
                     kSampleHelmId,
                     4321};
    CharViewReport report;
    std::string error;
    ASSERT_TRUE(RunCharView(options, report, error)) << error;
    EXPECT_EQ(report.actor, "ResChar\\Fighter-f\\Fighter-f.kfm");
    // Compared with the plain character, the first five names stay the same and the sixth,
    // "#Hair06", gives way to the separate part's node.
    EXPECT_EQ(report.hairParts, (std::vector<std::string>{"#Hair01", "#Hair02", "#Hair03",
                                                          "#Hair04", "#Hair05", "HairPartsNode"}));
    // The face model's "LODGroup01", attached to "FaceLink" under the slot's name.
    EXPECT_EQ(report.face, "EquipedNode");
    // By record offset: hat 0, weapon 4, body 6, left hand 8, legs 10, shoes 12.
    EXPECT_EQ(report.equipped, (std::vector<std::uint16_t>{
                                   kSampleHelmId, kSampleSwordId, kSampleArmourBodyId,
                                   kSampleShieldId, kSampleArmourLegsId, kSampleArmourShoesId}));
    // Fixes the printed ids as numbers. The closing newline in the searched text makes sure that
    // nothing, such as 4321, follows the last one.
    EXPECT_NE(FormatCharViewReport(report).find("equip 6006 6004 6001 6005 6002 6003\n"),
              std::string::npos);
}

TEST_F(CharViewSample, TheDressedFighterIsDrawnAndItsPixelsCounted) {
    CharViewOptions options = Options(1, 1);
    options.hair = 1;
    options.colour = 2;
    options.equip = {kSampleArmourBodyId, kSampleArmourLegsId, kSampleArmourShoesId, kSampleSwordId,
                     kSampleShieldId};
    // The size can be set only through the structure; the command line refuses --size as an
    // unknown option.
    options.size = 128;
    options.png = s_folder->PathOf("fighter.png");
    CharViewReport report;
    std::string error;
    ASSERT_TRUE(RunCharView(options, report, error)) << error;
    ASSERT_TRUE(report.drawn);
    EXPECT_EQ(report.total, 128u * 128u);
    // The figure takes a good part of the picture, and the background the rest.
    EXPECT_GT(report.covered, report.total / 10);
    EXPECT_LT(report.covered, report.total / 2);
    EXPECT_TRUE(std::filesystem::is_regular_file(options.png));
    // The total printed is 128 * 128 = 16384.
    EXPECT_NE(FormatCharViewReport(report).find("pixels " + std::to_string(report.covered) +
                                                " of 16384\n"),
              std::string::npos);
}

// The pixels of a written picture, RGBA rows; empty when it cannot be read.
std::vector<std::uint8_t> ReadPicture(const std::string& path) {
    // libpng's simplified interface requires the structure to be zeroed and its version set before
    // the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> pixels;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return pixels;
    }
    // Set after the header is read, which fills the structure, and before the size is computed,
    // which depends on the format. libpng then converts to four bytes a pixel, so a 128 by 128
    // picture needs 65536 bytes.
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        // A failed read may leave part of the buffer filled; clearing it lets callers recognise
        // failure by the size alone.
        pixels.clear();
    }
    return pixels;
}

// The pixels that differ by more than a rounding step in some channel.
std::uint32_t CountChanged(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::uint32_t changed = 0;
    // Stops at the end of the shorter picture, so callers should make sure first that the sizes
    // match.
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (std::size_t c = 0; c < 3; c++) {
            // The bytes are promoted to int before the subtraction, so a darker second pixel gives
            // a negative difference and does not wrap. Alpha is not compared.
            if (std::abs(a[i + c] - b[i + c]) > 2) {
                changed++;
                break;
            }
        }
    }
    return changed;
}

// Draws the same character at two times of one sequence and expects the pictures to differ, which
// fails if the time does not reach the pose.
TEST_F(CharViewSample, APlayedSequencePosesTheBodyDifferentlyAtTwoTimes) {
    struct Case {
        const char* what;
        std::uint8_t classId;
        std::uint32_t sequence;
        float first;
        float second;
    };
    // The Fighter's unarmed idle and walk, and the Mage's: the walk swings the legs and arms
    // apart, the idle lifts the arms and sways.
    const Case cases[] = {
        {"fighter idle", 1, 101010, 0.0f, 1.0f},
        {"fighter walk", 1, 201010, 0.25f, 0.5f},
        {"mage walk", 16, 201060, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> pictures[2];
        const float times[2] = {c.first, c.second};
        // Both times go through a complete run of their own, so the second pose starts again from
        // time 0 and does not continue the first.
        for (int i = 0; i < 2; i++) {
            CharViewOptions options = Options(c.classId, 1);
            options.sequence = c.sequence;
            options.time = times[i];
            options.size = 128;
            // The case name and index keep the pictures apart, for example "fighter idle0.png" and
            // "fighter idle1.png".
            options.png = s_folder->PathOf(std::string(c.what) + std::to_string(i) + ".png");
            CharViewReport report;
            std::string error;
            ASSERT_TRUE(RunCharView(options, report, error)) << error;
            EXPECT_EQ(report.sequence, c.sequence);
            EXPECT_NE(FormatCharViewReport(report).find("sequence " + std::to_string(c.sequence) +
                                                        " at "),
                      std::string::npos);
            pictures[i] = ReadPicture(options.png);
            // An unreadable picture comes back empty and stops the test here. Equal sizes also
            // mean that the comparison below covers both pictures in full.
            ASSERT_EQ(pictures[i].size(), 128u * 128u * 4u);
        }
        // Identical poses would give 0; more than 60 of the 16384 pixels have to change.
        EXPECT_GT(CountChanged(pictures[0], pictures[1]), 60u);
    }
}

// The id is in neither the actor nor the cache, so the run must fail with a message naming it. No
// picture is asked for, so the failure does not depend on the renderer.
TEST_F(CharViewSample, ASequenceTheActorLacksIsRefused) {
    CharViewOptions options = Options(1, 1);
    options.sequence = 123456;
    CharViewReport report;
    std::string error;
    EXPECT_FALSE(RunCharView(options, report, error));
    EXPECT_NE(error.find("no sequence 123456"), std::string::npos) << error;
}

// An empty folder fails at the first loading step, before the actors are touched. The class is set
// so that the options are otherwise valid; gender keeps its default of 1.
TEST_F(CharViewSample, AFolderWithoutTablesIsRefused) {
    TempFolder folder;
    CharViewOptions options;
    options.data = folder.Path();
    options.classId = 1;
    CharViewReport report;
    std::string error;
    EXPECT_FALSE(RunCharView(options, report, error));
    EXPECT_NE(error.find("the tables do not load"), std::string::npos) << error;
}

} // namespace
