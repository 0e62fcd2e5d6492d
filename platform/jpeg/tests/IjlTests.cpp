#include "platform/jpeg/Ijl.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <turbojpeg.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/TempFolder.h"

namespace {

// A picture of 24-bit pixels in the encoder's input order (blue, green, red), rows padded.
struct Picture {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t Pad = 0;
    std::vector<std::uint8_t> Bytes;

    // The colour of pixel (x, y): red across, blue down, green constant.
    static void ColorAt(std::uint32_t x, std::uint32_t y, int& r, int& g, int& b) {
        r = static_cast<int>(x * 255 / 63);
        g = 60;
        b = static_cast<int>(y * 255 / 47);
    }

    Picture(std::uint32_t width, std::uint32_t height, std::uint32_t pad)
        : Width(width), Height(height), Pad(pad),
          Bytes(static_cast<std::size_t>(width * 3 + pad) * height, 0xEE) {
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                int r = 0;
                int g = 0;
                int b = 0;
                ColorAt(x, y, r, g, b);
                std::uint8_t* pixel = &Bytes[y * (width * 3 + pad) + x * 3];
                pixel[0] = static_cast<std::uint8_t>(b);
                pixel[1] = static_cast<std::uint8_t>(g);
                pixel[2] = static_cast<std::uint8_t>(r);
            }
        }
    }
};

class IjlTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    // Fill
    //   An initialised record set as a screenshot sets it for the picture and file name.
    void Fill(JPEG_CORE_PROPERTIES& props, const Picture& picture, const std::string& file) {
        ASSERT_EQ(ijlInit(&props), IJL_OK);
        m_path = m_folder.PathOf(file);
        props.DIBWidth = picture.Width;
        props.DIBHeight = static_cast<std::int32_t>(picture.Height);
        props.DIBBytes = picture.Bytes.data();
        props.DIBChannels = 3;
        props.DIBPadBytes = picture.Pad;
        props.DIBColor = IJL_RGB;
        props.JPGFile = m_path.c_str();
        props.JPGWidth = picture.Width;
        props.JPGHeight = picture.Height;
        props.JPGChannels = 3;
        props.JPGColor = IJL_YCBCR;
        props.JPGSubsampling = IJL_411;
        props.jquality = 75;
    }

    TempFolder m_folder;
    std::string m_path;
};

// WriteUnderSizeLimit
//   In a child process: true when writing under a 100-byte file size limit fails and leaves
//   no file.
bool WriteUnderSizeLimit(JPEG_CORE_PROPERTIES& props, const std::string& path) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool failed = ijlWrite(&props, IJL_JFILE_WRITEWHOLEIMAGE) == IJL_FILE_ERROR;
    return failed && !std::filesystem::exists(path);
}

} // namespace

TEST_F(IjlTest, WritesABaselineFileThatDecodesToThePixels) {
    const Picture picture(64, 48, 5); // padded rows, as a locked surface's pitch gives
    JPEG_CORE_PROPERTIES props;
    Fill(props, picture, "shot.jpg");
    ASSERT_EQ(ijlWrite(&props, IJL_JFILE_WRITEWHOLEIMAGE), IJL_OK);
    EXPECT_EQ(ijlFree(&props), IJL_OK);
    EXPECT_EQ(props.jprops, nullptr);
    EXPECT_EQ(ijlFree(&props), IJL_OK) << "freeing twice is harmless";

    std::string file;
    ASSERT_TRUE(m_folder.ReadFile("shot.jpg", file));
    ASSERT_GT(file.size(), 4u);
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_NE(file.find("\xFF\xC0"), std::string::npos) << "a baseline frame";
    EXPECT_EQ(file.find("\xFF\xC2"), std::string::npos) << "not progressive";

    tjhandle decoder = tjInitDecompress();
    ASSERT_NE(decoder, nullptr);
    int width = 0;
    int height = 0;
    int subsampling = -1;
    int colorspace = -1;
    ASSERT_EQ(tjDecompressHeader3(decoder, bytes, static_cast<unsigned long>(file.size()), &width,
                                  &height, &subsampling, &colorspace),
              0);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(subsampling, TJSAMP_420);
    EXPECT_EQ(colorspace, TJCS_YCbCr);
    std::vector<unsigned char> rgb(64 * 48 * 3);
    ASSERT_EQ(tjDecompress2(decoder, bytes, static_cast<unsigned long>(file.size()), rgb.data(), 64,
                            0, 48, TJPF_RGB, 0),
              0);
    tjDestroy(decoder);
    int worst = 0;
    for (std::uint32_t y = 0; y < 48; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            int r = 0;
            int g = 0;
            int b = 0;
            Picture::ColorAt(x, y, r, g, b);
            const unsigned char* got = &rgb[(y * 64 + x) * 3];
            worst =
                std::max({worst, std::abs(got[0] - r), std::abs(got[1] - g), std::abs(got[2] - b)});
        }
    }
    EXPECT_LE(worst, 24) << "within JPEG tolerance at quality 75";
    // Red grows to the right, blue downwards: the channels are not swapped.
    EXPECT_GT(rgb[(24 * 64 + 63) * 3 + 0], 200);
    EXPECT_LT(rgb[(0 * 64 + 63) * 3 + 2], 50);
}

TEST_F(IjlTest, RecordsTheEncoderRefusesLeaveNoFile) {
    struct Case {
        const char* Name;
        void (*Change)(JPEG_CORE_PROPERTIES&);
        IJLERR Result;
    };
    const Case cases[] = {
        {"no pixels", [](JPEG_CORE_PROPERTIES& p) { p.DIBBytes = nullptr; }, IJL_NULL_POINTER},
        {"no file", [](JPEG_CORE_PROPERTIES& p) { p.JPGFile = nullptr; }, IJL_NULL_POINTER},
        {"4 channels in", [](JPEG_CORE_PROPERTIES& p) { p.DIBChannels = 4; },
         IJL_UNSUPPORTED_BYTES_PER_PIXEL},
        {"1 channel out", [](JPEG_CORE_PROPERTIES& p) { p.JPGChannels = 1; },
         IJL_UNSUPPORTED_BYTES_PER_PIXEL},
        {"other subsampling",
         [](JPEG_CORE_PROPERTIES& p) { p.JPGSubsampling = static_cast<IJL_JPGSUBSAMPLING>(2); },
         IJL_UNSUPPORTED_SUBSAMPLING},
        {"width 0", [](JPEG_CORE_PROPERTIES& p) { p.DIBWidth = p.JPGWidth = 0; },
         IJL_INVALID_JPEG_PROPERTIES},
        {"height 0",
         [](JPEG_CORE_PROPERTIES& p) {
             p.DIBHeight = 0;
             p.JPGHeight = 0;
         },
         IJL_INVALID_JPEG_PROPERTIES},
        {"bottom-up height", [](JPEG_CORE_PROPERTIES& p) { p.DIBHeight = -8; },
         IJL_INVALID_JPEG_PROPERTIES},
        {"scaled output", [](JPEG_CORE_PROPERTIES& p) { p.JPGWidth = 4; },
         IJL_INVALID_JPEG_PROPERTIES},
        {"YCbCr in", [](JPEG_CORE_PROPERTIES& p) { p.DIBColor = IJL_YCBCR; },
         IJL_INVALID_JPEG_PROPERTIES},
        {"RGB out", [](JPEG_CORE_PROPERTIES& p) { p.JPGColor = IJL_RGB; },
         IJL_INVALID_JPEG_PROPERTIES},
        {"quality 0", [](JPEG_CORE_PROPERTIES& p) { p.jquality = 0; }, IJL_INVALID_JPEG_PROPERTIES},
        {"quality 101", [](JPEG_CORE_PROPERTIES& p) { p.jquality = 101; },
         IJL_INVALID_JPEG_PROPERTIES},
        {"no encoder", [](JPEG_CORE_PROPERTIES& p) { ijlFree(&p); }, IJL_INVALID_ENCODER},
    };
    const Picture picture(8, 8, 0);
    for (const Case& c : cases) {
        JPEG_CORE_PROPERTIES props;
        Fill(props, picture, "refused.jpg");
        c.Change(props);
        EXPECT_EQ(ijlWrite(&props, IJL_JFILE_WRITEWHOLEIMAGE), c.Result) << c.Name;
        EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("refused.jpg"))) << c.Name;
        ijlFree(&props);
    }

    JPEG_CORE_PROPERTIES props;
    Fill(props, picture, "refused.jpg");
    EXPECT_EQ(ijlWrite(&props, static_cast<IJLIOTYPE>(2)), IJL_UNSUPPORTED_FRAME);
    EXPECT_EQ(ijlWrite(nullptr, IJL_JFILE_WRITEWHOLEIMAGE), IJL_NULL_POINTER);
    EXPECT_EQ(ijlInit(nullptr), IJL_NULL_POINTER);
    EXPECT_EQ(ijlFree(nullptr), IJL_NULL_POINTER);
    ijlFree(&props);
    EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("refused.jpg")));
}

TEST_F(IjlTest, PathsThatCannotBeWrittenFail) {
    const Picture picture(8, 8, 0);
    JPEG_CORE_PROPERTIES props;
    Fill(props, picture, "missing/shot.jpg");
    EXPECT_EQ(ijlWrite(&props, IJL_JFILE_WRITEWHOLEIMAGE), IJL_FILE_ERROR);
    props.JPGFile = "..\\..\\outside.jpg"; // climbs out of the client folder
    EXPECT_EQ(ijlWrite(&props, IJL_JFILE_WRITEWHOLEIMAGE), IJL_INVALID_FILENAME);
    ijlFree(&props);
}

TEST_F(IjlTest, AFileThatCannotBeWrittenWholeIsRemoved) {
    const Picture picture(64, 48, 0);
    JPEG_CORE_PROPERTIES props;
    Fill(props, picture, "cut.jpg");
    const std::string path = m_path;
    // In a child: files may grow to 100 bytes only, so the write stops short.
    EXPECT_EXIT(std::_Exit(WriteUnderSizeLimit(props, path) ? 0 : 1), testing::ExitedWithCode(0),
                "");
    ijlFree(&props);
}
