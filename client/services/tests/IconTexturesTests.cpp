/*
 * Checks the icon cache, the numbered texture slots and the plain texture loader against small
 * pictures written into a temporary client folder. The fixture points the client directories at
 * that folder and installs a converter that notes each file name before reading it. The number of
 * notes then shows whether a texture came from a file or from a cache, and the notes themselves
 * show the exact path asked for. Pictures get different widths so that a test can tell which file
 * was loaded. The caches outlive a single test, so the fixture empties them before putting the old
 * converter and directories back.
 */
#include "client/services/IconTextures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/TempFolder.h"

namespace {

// The full converter, noting the name of every file it is asked to read.
class CountingConverter : public NiFullImageConverter {
public:
    NiPixelData* ReadImageFile(const char* pcFileName, NiPixelData* pkOptionalDest) override {
        // The name is noted before the read, so attempts on missing files count too.
        m_kNames.emplace_back(pcFileName);
        return NiFullImageConverter::ReadImageFile(pcFileName, pkOptionalDest);
    }

    std::vector<std::string> m_kNames;
};

// A width x 2 TGA picture.
std::string Tga(std::uint16_t width) {
    TgaWriteOptions options;
    options.width = width;
    options.height = 2;
    // Three bytes for each pixel of the two rows: a width of 3 gives 18 bytes.
    options.pixels.assign(static_cast<std::size_t>(width) * 2 * 3, 0x40);
    return WriteTga(options);
}

// A width x 1 DDS picture of 32-bit pixels.
std::string Dds(std::uint32_t width) {
    DdsWriteOptions options;
    options.width = width;
    options.height = 1;
    options.pixelFormatFlags = 0x41; // RGB with alpha
    options.bitCount = 32;
    options.masks[0] = 0xFF0000;
    options.masks[1] = 0xFF00;
    options.masks[2] = 0xFF;
    options.masks[3] = 0xFF000000;
    // Four bytes for each pixel of the single row, matching the bit count of 32: a width of 4
    // gives 16 bytes.
    options.data.assign(static_cast<std::size_t>(width) * 4, 0x80);
    return WriteDds(options);
}

// A client folder of its own with the counting converter installed; the caches are emptied
// and the directories and converter put back afterwards.
class IconTexturesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        // The directories are derived from the path of a program, so a made-up program name in the
        // temporary folder is enough; no such file is written.
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
        // The smart pointer keeps the earlier converter alive while another one occupies the slot.
        m_spPrevious = NiImageConverter::GetInstance();
        m_pkConverter = new CountingConverter;
        NiImageConverter::SetImageConverter(m_pkConverter);
    }

    void TearDown() override {
        ClearIconCache();
        ReleaseAllSlotTextures();
        // Replacing the converter gives up the slot's reference to the counting one, so
        // m_pkConverter must not be used after this.
        NiImageConverter::SetImageConverter(m_spPrevious);
        InitClientDirectories();
    }

    void Write(const std::string& relative, const std::string& bytes) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_folder.WriteFile(relative, bytes));
    }

    std::size_t Reads() const { return m_pkConverter->m_kNames.size(); }

    TempFolder m_folder;
    NiImageConverterPtr m_spPrevious;
    CountingConverter* m_pkConverter = nullptr; // held by the converter slot
};

} // namespace

TEST_F(IconTexturesTest, AnIconIsReadOnceAndThenTakenFromTheCache) {
    Write("ResMenu/Icon/Sword.dds", Dds(4));
    NiSourceTexture* first = LoadIconTexture("Sword");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 4u);
    EXPECT_EQ(first->GetFormatPreferences(), NiTexture::FormatPrefs(6, 3, 0));
    ASSERT_EQ(Reads(), 1u);
    // The name is passed on with a backslash although the file was written with forward slashes,
    // and the read still finds it.
    EXPECT_EQ(m_pkConverter->m_kNames[0], std::string(GetMenuDir()) + "Icon\\Sword.dds");
    // The cache holds the one reference.
    EXPECT_EQ(first->GetRefCount(), 1u);
    EXPECT_EQ(LoadIconTexture("Sword"), first);
    EXPECT_EQ(Reads(), 1u);
}

TEST_F(IconTexturesTest, NamesDifferingInLetterCaseAreTwoEntries) {
    // Only one file is written. Both spellings load it, so finding the file ignores letter case
    // while the cache key does not, and the same picture is read twice.
    Write("ResMenu/Icon/Sword.dds", Dds(4));
    NiSourceTexture* upper = LoadIconTexture("Sword");
    NiSourceTexture* lower = LoadIconTexture("sword");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(upper, lower);
    EXPECT_EQ(Reads(), 2u);
    EXPECT_EQ(LoadIconTexture("sword"), lower);
    EXPECT_EQ(LoadIconTexture("Sword"), upper);
    EXPECT_EQ(Reads(), 2u);
}

TEST_F(IconTexturesTest, AnIconThatIsNotReadIsTriedAgain) {
    EXPECT_EQ(LoadIconTexture("Shield"), nullptr);
    EXPECT_EQ(LoadIconTexture("Shield"), nullptr);
    // A failure is not remembered: each of the two calls went to the file, which lets an icon
    // appear once its file exists.
    EXPECT_EQ(Reads(), 2u);
    Write("ResMenu/Icon/Shield.dds", Dds(2));
    ASSERT_NE(LoadIconTexture("Shield"), nullptr);
    EXPECT_EQ(Reads(), 3u);
    EXPECT_EQ(LoadIconTexture(nullptr), nullptr);

    // After the cache is emptied the file is read again.
    const NiSourceTexturePtr kept = LoadIconTexture("Shield");
    // The reference in kept holds the old texture alive after the cache lets go. Its address
    // therefore cannot be reused, and the comparison below really tells a new texture from the old
    // one.
    ClearIconCache();
    EXPECT_EQ(kept->GetRefCount(), 1u);
    NiSourceTexture* again = LoadIconTexture("Shield");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, kept);
    // Two failed reads, one good one and this one make four; the null name and the lookup that
    // filled kept added none.
    EXPECT_EQ(Reads(), 4u);
}

TEST_F(IconTexturesTest, SlotsReadTheirNamedFilesUnderTheMenuFolder) {
    Write("ResMenu/Common/Common.tga", Tga(3));
    Write("ResMenu/charcreate/LogInterface.tga", Tga(5));
    NiSourceTexture* common = GetSlotTexture(0);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->GetWidth(), 3u);
    EXPECT_EQ(GetSlotTexture(0), common);
    ASSERT_NE(GetSlotTexture(27), nullptr);
    EXPECT_EQ(GetSlotTexture(27)->GetWidth(), 5u);
    // Slots 0 and 27 were each asked for twice but read once.
    ASSERT_EQ(Reads(), 2u);
    EXPECT_EQ(m_pkConverter->m_kNames[0], std::string(GetMenuDir()) + "Common\\Common.tga");
    EXPECT_EQ(m_pkConverter->m_kNames[1],
              std::string(GetMenuDir()) + "charcreate\\LogInterface.tga");
}

TEST_F(IconTexturesTest, SlotTwentyEightAndPastGiveNullWithoutTouchingFiles) {
    // Slot 27 is the last, so 28 is the first number outside. The largest value would be -1 if the
    // slot were taken as signed and could then pass a check of the upper bound alone.
    for (const std::uint32_t slot : {28u, 29u, 0xFFFFFFFFu}) {
        EXPECT_EQ(GetSlotTexture(slot), nullptr) << slot;
        ReleaseSlotTexture(slot);
        EXPECT_EQ(GetSlotTextureName(slot), nullptr) << slot;
    }
    EXPECT_EQ(Reads(), 0u);
}

TEST_F(IconTexturesTest, SlotNineteenReachesTheSkinFolderFromTheMenuFolder) {
    // No "ResMenu" folder at all: ".." leaves it by name.
    Write("Skin/skin.tga", Tga(6));
    NiSourceTexture* skin = GetSlotTexture(19);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetWidth(), 6u);
    ASSERT_EQ(Reads(), 1u);
    // The ".." is still in the name the converter receives; it is resolved only when the file is
    // opened.
    EXPECT_EQ(m_pkConverter->m_kNames[0], std::string(GetMenuDir()) + "..\\Skin\\skin.tga");
}

TEST_F(IconTexturesTest, AReleasedSlotReadsItsFileAgain) {
    Write("ResMenu/Account/Login.tga", Tga(2));
    const NiSourceTexturePtr first = GetSlotTexture(3);
    ASSERT_NE(first, nullptr);
    // One reference belongs to the slot and one to this test, so releasing the slot leaves one.
    EXPECT_EQ(first->GetRefCount(), 2u);
    ReleaseSlotTexture(3);
    EXPECT_EQ(first->GetRefCount(), 1u);
    NiSourceTexture* second = GetSlotTexture(3);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Reads(), 2u);

    // A slot whose file is missing stays empty and is tried again.
    EXPECT_EQ(GetSlotTexture(4), nullptr);
    EXPECT_EQ(GetSlotTexture(4), nullptr);
    // Two reads for slot 3 and two failed tries for slot 4.
    EXPECT_EQ(Reads(), 4u);

    ReleaseAllSlotTextures();
    EXPECT_NE(GetSlotTexture(3), nullptr);
    EXPECT_EQ(Reads(), 5u);
}

TEST(IconTexturesNames, TheTwentyEightSlotNames) {
    // The position in the list is the slot number, so the order matters. The names carry neither
    // the menu folder nor the ".tga" ending, both of which are added on loading, and the
    // comparison is sensitive to letter case.
    const char* const kNames[] = {
        "Common\\Common",
        "Common\\FrameBox",
        "Common\\Loading",
        "Account\\Login",
        "Game\\MainInterface",
        "Common\\LogInterface",
        "Game\\SkillPwrIcon",
        "Game\\MainInterface_2",
        "Game\\StatTitleIcon16",
        "Game\\StatTitleIcon",
        "Game\\MainInterface_temp",
        "Game\\Chatting",
        "Game\\popup",
        "Game\\popupCursor",
        "Game\\ShortCut",
        "Game\\event01",
        "Account\\Account_SvList",
        "Account\\ServerList",
        "Game\\Maininterface_3",
        "..\\Skin\\skin",
        "Game\\MainInterface_4",
        "Game\\MainInterface_6",
        "Game\\guildflag_Blue",
        "Game\\guildflag_Red",
        "Game\\MainInterface_8",
        "Game\\GB_SlotMachine02",
        "Account\\SignUp",
        "charcreate\\LogInterface",
    };
    // A slot added on one side only stops the build, before the loop could run past the shorter
    // list.
    static_assert(std::size(kNames) == kSlotTextureCount);
    for (std::uint32_t slot = 0; slot < kSlotTextureCount; slot++) {
        EXPECT_STREQ(GetSlotTextureName(slot), kNames[slot]) << slot;
    }
}

TEST(CreateTextureFromFileTest, NoConverterOrNoFileGivesNull) {
    TempFolder folder;
    ASSERT_TRUE(folder.WriteFile("a.tga", Tga(2)));
    // This test runs without the fixture, so it keeps the current converter itself and puts it
    // back at the end.
    const NiImageConverterPtr previous = NiImageConverter::GetInstance();
    NiImageConverter::SetImageConverter(nullptr);
    // The file exists here, so the null result comes from the missing converter alone.
    EXPECT_EQ(CreateTextureFromFile(folder.PathOf("a.tga").c_str()), nullptr);
    NiImageConverter::SetImageConverter(new NiFullImageConverter);
    const NiSourceTexturePtr texture = CreateTextureFromFile(folder.PathOf("a.tga").c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 2u);
    // The pixels are still attached to the texture after loading.
    EXPECT_NE(texture->GetSourcePixelData(), nullptr);
    EXPECT_EQ(CreateTextureFromFile(folder.PathOf("b.tga").c_str()), nullptr);
    EXPECT_EQ(CreateTextureFromFile(nullptr), nullptr);
    NiImageConverter::SetImageConverter(previous);
}
