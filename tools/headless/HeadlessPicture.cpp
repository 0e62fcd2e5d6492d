/*
 * Copies the renderer's back buffer into packed RGBA bytes and saves such bytes as a PNG. The two
 * functions share no state; a successful read leaves exactly the width x height x 4 bytes the
 * writer demands.
 */
#include "tools/headless/HeadlessPicture.h"

#include <png.h>

#include "engine/renderer/dx9/NiDX9Renderer.h"

bool ReadBackBufferRgba(NiDX9Renderer* pkRenderer, std::uint32_t uiWidth, std::uint32_t uiHeight,
                        std::vector<std::uint8_t>& rkPixels, std::string& rkError) {
    IDirect3DDevice9* pkDevice = pkRenderer != nullptr ? pkRenderer->GetD3DDevice() : nullptr;
    IDirect3DSurface9* pkBack = nullptr;
    IDirect3DSurface9* pkCopy = nullptr;
    bool bRead = false;
    D3DSURFACE_DESC kDesc{};
    // Each test relies on those before it. GetRenderTargetData needs the copy to match the back
    // buffer's size and format and to lie in system memory.
    if (pkDevice != nullptr &&
        pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack) == D3D_OK &&
        pkBack->GetDesc(&kDesc) == D3D_OK && kDesc.Format == D3DFMT_X8R8G8B8 &&
        kDesc.Width == uiWidth && kDesc.Height == uiHeight &&
        pkDevice->CreateOffscreenPlainSurface(kDesc.Width, kDesc.Height, kDesc.Format,
                                              D3DPOOL_SYSTEMMEM, &pkCopy, nullptr) == D3D_OK &&
        pkDevice->GetRenderTargetData(pkBack, pkCopy) == D3D_OK) {
        D3DLOCKED_RECT kLocked{};
        if (pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            rkPixels.assign(static_cast<std::size_t>(uiWidth) * uiHeight * 4, 0);
            for (std::uint32_t uiY = 0; uiY < uiHeight; uiY++) {
                // Rows are stepped by Pitch, which may exceed uiWidth * 4; the output has no such
                // padding.
                const auto* pucRow =
                    static_cast<const std::uint8_t*>(kLocked.pBits) +
                    static_cast<std::size_t>(uiY) * static_cast<std::size_t>(kLocked.Pitch);
                for (std::uint32_t uiX = 0; uiX < uiWidth; uiX++) {
                    std::uint8_t* pucTo =
                        &rkPixels[(static_cast<std::size_t>(uiY) * uiWidth + uiX) * 4];
                    // X8R8G8B8 lies in memory as B, G, R, X: bytes 30 20 10 00 become 10 20 30 FF.
                    pucTo[0] = pucRow[uiX * 4 + 2];
                    pucTo[1] = pucRow[uiX * 4 + 1];
                    pucTo[2] = pucRow[uiX * 4 + 0];
                    pucTo[3] = 0xFF;
                }
            }
            pkCopy->UnlockRect();
            bRead = true;
        }
    }
    // Reached on failure too, when either pointer may still be null.
    if (pkCopy != nullptr) {
        pkCopy->Release();
    }
    if (pkBack != nullptr) {
        pkBack->Release();
    }
    if (!bRead) {
        rkError = "the back buffer cannot be read";
    }
    return bRead;
}

bool WritePngRgba(const std::string& kPath, std::uint32_t uiWidth, std::uint32_t uiHeight,
                  const std::vector<std::uint8_t>& kPixels) {
    // libpng gets only a raw pointer, so a short vector would be read past its end; 2 x 2 needs 16
    // bytes.
    if (kPixels.size() != static_cast<std::size_t>(uiWidth) * uiHeight * 4) {
        return false;
    }
    png_image kImage{};
    kImage.version = PNG_IMAGE_VERSION;
    kImage.width = uiWidth;
    kImage.height = uiHeight;
    kImage.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are packed.
    return png_image_write_to_file(&kImage, kPath.c_str(), 0, kPixels.data(), 0, nullptr) != 0;
}
