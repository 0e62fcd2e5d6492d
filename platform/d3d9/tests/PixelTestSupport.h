#pragma once

// Pixel tests: read a render target back as an RGBA image and compare it with a reviewed
// reference PNG kept in tests/reference beside the tests, channel by channel within a tolerance.
// A failure writes the actual image and its difference (the absolute difference per channel,
// opaque) to pixel_failures/ in the test's build folder. With ZORVIK_UPDATE_REFERENCES=1 in the
// environment the comparison writes the actual image as the new reference instead, for review.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"

namespace d3d9test {

// An RGBA image of 8 bits per channel, rows top first.
struct RgbaImage {
    UINT Width = 0;
    UINT Height = 0;
    std::vector<std::uint8_t> Pixels; // Width * Height * 4 bytes

    // At
    //   The four channels of pixel (x, y).
    const std::uint8_t* At(UINT x, UINT y) const {
        return &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
    }
};

// ReadTarget
//   The pixels of an A8R8G8B8, X8R8G8B8 or R5G6B5 render target of the device (X and R5G6B5
//   read as opaque, the 5- and 6-bit fields widened to 8 bits), through GetRenderTargetData;
//   false for any other format or when the copy is refused.
bool ReadTarget(IDirect3DDevice9* device, IDirect3DSurface9* target, RgbaImage& out);

// ReadPng, WritePngFile
//   A PNG file as RGBA, and an RGBA image into a PNG file; false when the file cannot be read
//   or written.
bool ReadPng(const std::string& path, RgbaImage& out);
bool WritePngFile(const std::string& path, const RgbaImage& image);

// MatchesReference
//   Success when the image matches tests/reference/<name>.png within tolerance in every
//   channel (2 of 255 unless a test says why); otherwise a failure naming the first pixel that
//   differs, the worst difference and the files written.
testing::AssertionResult MatchesReference(const RgbaImage& actual, const std::string& name,
                                          int tolerance = 2);

} // namespace d3d9test
