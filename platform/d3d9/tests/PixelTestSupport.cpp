/*
 * Turns render targets into 8-bit RGBA images and compares them with reference PNGs. ReadTarget
 * copies a target to system memory and converts its pixels; MatchesReference then loads the
 * expected image and compares the two byte by byte. On a mismatch it saves the actual image for
 * inspection, with a difference image when the sizes agree. Setting ZORVIK_UPDATE_REFERENCES to 1
 * replaces the comparison with rewriting the reference.
 */
#include "platform/d3d9/tests/PixelTestSupport.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/d3d9/tests/D3D9TestSupport.h"

namespace d3d9test {

bool ReadTarget(IDirect3DDevice9* device, IDirect3DSurface9* target, RgbaImage& out) {
    D3DSURFACE_DESC desc{};
    if (target == nullptr || FAILED(target->GetDesc(&desc))) {
        return false;
    }
    // Only the layouts read below: any other would be read past its rows.
    if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8 &&
        desc.Format != D3DFMT_R5G6B5) {
        return false;
    }
    // GetRenderTargetData needs a system memory surface of the target's own size and format, so
    // all three values come from its description.
    Ref<IDirect3DSurface9> copy;
    if (FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                   D3DPOOL_SYSTEMMEM, copy.Out(), nullptr)) ||
        FAILED(device->GetRenderTargetData(target, copy.Get()))) {
        return false;
    }
    D3DLOCKED_RECT locked{};
    if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        return false;
    }
    out.Width = desc.Width;
    out.Height = desc.Height;
    out.Pixels.resize(static_cast<std::size_t>(desc.Width) * desc.Height * 4);
    const bool opaque = desc.Format == D3DFMT_X8R8G8B8;
    const bool packed = desc.Format == D3DFMT_R5G6B5;
    for (UINT y = 0; y < desc.Height; ++y) {
        // Pitch is the distance between rows in bytes and may exceed the width's worth of pixels,
        // so source rows are found by it, while the output is packed without gaps.
        const auto* row = static_cast<const std::uint8_t*>(locked.pBits) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch);
        for (UINT x = 0; x < desc.Width; ++x) {
            std::uint8_t* to = &out.Pixels[(static_cast<std::size_t>(y) * desc.Width + x) * 4];
            if (packed) {
                // Each field widened to 8 bits with its top bits repeated below.
                const unsigned value = static_cast<unsigned>(row[x * 2]) |
                                       (static_cast<unsigned>(row[x * 2 + 1]) << 8);
                const unsigned red = (value >> 11) & 0x1F;
                const unsigned green = (value >> 5) & 0x3F;
                const unsigned blue = value & 0x1F;
                // For 0xF800 red is 31, giving 248 | 7 = 255; a shift alone would stop at 248 and
                // full red would never match.
                to[0] = static_cast<std::uint8_t>((red << 3) | (red >> 2));
                to[1] = static_cast<std::uint8_t>((green << 2) | (green >> 4));
                to[2] = static_cast<std::uint8_t>((blue << 3) | (blue >> 2));
                to[3] = 0xFF;
                continue;
            }
            // The 32-bit formats lie in memory as blue, green, red, alpha, so red and blue trade
            // places. The fourth byte of X8R8G8B8 has no defined value and is replaced by 255.
            to[0] = row[x * 4 + 2];
            to[1] = row[x * 4 + 1];
            to[2] = row[x * 4 + 0];
            to[3] = opaque ? 0xFF : row[x * 4 + 3];
        }
    }
    copy->UnlockRect();
    return true;
}

// Returns false if the file cannot be opened or decoded; out is meaningful only on true, as it is
// resized before decoding.
bool ReadPng(const std::string& path, RgbaImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which depends on it. libpng converts whatever the file
    // holds to four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    out.Width = image.width;
    out.Height = image.height;
    out.Pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.Pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    return true;
}

bool WritePngFile(const std::string& path, const RgbaImage& image) {
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = image.Width;
    info.height = image.Height;
    info.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means packed rows, so Pixels must hold Width * Height * 4 bytes.
    return png_image_write_to_file(&info, path.c_str(), 0, image.Pixels.data(), 0, nullptr) != 0;
}

// The tolerance applies to each channel separately, alpha included, and is inclusive: with 2, a
// difference of 2 passes and 3 fails.
testing::AssertionResult MatchesReference(const RgbaImage& actual, const std::string& name,
                                          int tolerance) {
    const std::string reference = std::string(ZORVIK_D3D9_REFERENCE_DIR) + "/" + name + ".png";
    const char* update = std::getenv("ZORVIK_UPDATE_REFERENCES");
    // In this mode the test passes without comparing anything, provided the file can be written.
    if (update != nullptr && std::string(update) == "1") {
        if (!WritePngFile(reference, actual)) {
            return testing::AssertionFailure() << "cannot write " << reference;
        }
        return testing::AssertionSuccess() << "rewrote " << reference;
    }
    RgbaImage expected;
    const bool haveReference = ReadPng(reference, expected);
    std::ostringstream why;
    RgbaImage difference = actual;
    int worst = 0;
    if (!haveReference) {
        why << "no reference " << reference;
    } else if (expected.Width != actual.Width || expected.Height != actual.Height) {
        why << "size " << actual.Width << "x" << actual.Height << ", reference " << expected.Width
            << "x" << expected.Height;
    } else {
        bool first = true;
        for (std::size_t i = 0; i < actual.Pixels.size(); ++i) {
            const int delta = std::abs(int{actual.Pixels[i]} - int{expected.Pixels[i]});
            // Alpha is forced opaque so the picture stays visible; an alpha mismatch still counts
            // in worst but does not show here.
            difference.Pixels[i] = i % 4 == 3 ? 0xFF : static_cast<std::uint8_t>(delta);
            if (delta > worst) {
                worst = delta;
            }
            if (delta > tolerance && first) {
                first = false;
                // With a width of 4, index 22 is pixel 5, reported as (1, 1) channel 2, which is
                // blue.
                const std::size_t pixel = i / 4;
                why << "pixel (" << pixel % actual.Width << ", " << pixel / actual.Width
                    << ") channel " << i % 4 << " is " << int{actual.Pixels[i]} << ", reference "
                    << int{expected.Pixels[i]};
            }
        }
        if (worst <= tolerance) {
            return testing::AssertionSuccess();
        }
        why << "; worst difference " << worst << " (tolerance " << tolerance << ")";
    }
    // Relative to the working directory; a directory that already exists is not an error.
    std::filesystem::create_directories("pixel_failures");
    const std::string actualPath = "pixel_failures/" + name + ".actual.png";
    const std::string differencePath = "pixel_failures/" + name + ".difference.png";
    WritePngFile(actualPath, actual);
    // Without a reference of equal size no bytes were compared, and difference would still be a
    // plain copy of actual.
    if (haveReference && expected.Width == actual.Width && expected.Height == actual.Height) {
        WritePngFile(differencePath, difference);
    }
    return testing::AssertionFailure()
           << name << ": " << why.str() << "; wrote " << std::filesystem::absolute(actualPath)
           << " (and its difference)";
}

} // namespace d3d9test
