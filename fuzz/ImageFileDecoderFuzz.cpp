// Arbitrary bytes as an image file handed to D3DX: the renderer's decoder must refuse or read
// it without reading past it, and what it reads must describe its own levels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/renderer/dx9/NiDX9ImageFileDecoder.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3dx9/D3DX9ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool s_bStarted = [] {
        NiCoreLibraryStartup();
        return true;
    }();
    (void)s_bStarted;
    static NiDX9ImageFileDecoder s_kDecoder;

    D3DXIMAGE_INFO kInfo{};
    s_kDecoder.ReadInfo(data, size, kInfo);
    d3dx9::DecodedImage kImage;
    if (s_kDecoder.Decode(data, size, kImage) == d3dx9::DecodeResult::Decoded) {
        const std::size_t uiFaces = kImage.Info.ResourceType == D3DRTYPE_CUBETEXTURE ? 6u : 1u;
        if (kImage.Levels.size() != uiFaces * kImage.Info.MipLevels) {
            std::abort();
        }
    }
    return 0;
}
