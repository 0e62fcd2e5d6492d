/*
 * Fills a texture face by face and, within a face, from the largest level down. FillTexture wraps
 * the texture in a LevelAccess, which hides whether it is plain, cube or volume. FillFace then
 * locks one level after another and hands it to LoadRegion as the destination. The source is a
 * level of the decoded file as long as the sizes match, and after the first mismatch the texture
 * level just filled. The order matters, since a level made from the one above needs that one
 * finished and unlocked.
 */
#include "platform/d3dx9/detail/D3DX9TextureFill.h"

#include <algorithm>

#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/detail/D3DX9RegionLoader.h"

namespace d3dx9 {

namespace {

// Locks and unlocks the levels of whichever kind of texture is set.
class LevelAccess {
public:
    explicit LevelAccess(const TextureLevels& texture) : m_texture(texture) {}

    UINT LevelCount() const {
        if (m_texture.Plain != nullptr) {
            return m_texture.Plain->GetLevelCount();
        }
        if (m_texture.Cube != nullptr) {
            return m_texture.Cube->GetLevelCount();
        }
        return m_texture.Volume->GetLevelCount();
    }

    // Writes region only when both the description and the lock succeed, so a failed call leaves
    // nothing to unlock. A successful one needs Unlock with the same face and level. The face
    // counts only for a cube.
    HRESULT Lock(UINT face, UINT level, DWORD flags, PixelRegion& region) {
        if (m_texture.Volume != nullptr) {
            D3DVOLUME_DESC desc{};
            D3DLOCKED_BOX box{};
            HRESULT hr = m_texture.Volume->GetLevelDesc(level, &desc);
            if (SUCCEEDED(hr)) {
                hr = m_texture.Volume->LockBox(level, &box, nullptr, flags);
            }
            if (SUCCEEDED(hr)) {
                region = {desc.Format,
                          desc.Width,
                          desc.Height,
                          desc.Depth,
                          static_cast<std::uint8_t*>(box.pBits),
                          static_cast<UINT>(box.RowPitch),
                          static_cast<UINT>(box.SlicePitch)};
            }
            return hr;
        }
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT locked{};
        HRESULT hr = m_texture.Plain != nullptr ? m_texture.Plain->GetLevelDesc(level, &desc)
                                                : m_texture.Cube->GetLevelDesc(level, &desc);
        if (SUCCEEDED(hr)) {
            hr = m_texture.Plain != nullptr
                     ? m_texture.Plain->LockRect(level, &locked, nullptr, flags)
                     : m_texture.Cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), level, &locked,
                                                nullptr, flags);
        }
        if (SUCCEEDED(hr)) {
            const auto pitch = static_cast<UINT>(locked.Pitch);
            // A locked surface comes without a slice pitch, so it is worked out as the row pitch
            // times the rows the format stores for this height.
            region = {desc.Format,
                      desc.Width,
                      desc.Height,
                      1,
                      static_cast<std::uint8_t*>(locked.pBits),
                      pitch,
                      pitch * d3d9::RowCount(desc.Format, desc.Height)};
        }
        return hr;
    }

    void Unlock(UINT face, UINT level) {
        if (m_texture.Plain != nullptr) {
            m_texture.Plain->UnlockRect(level);
        } else if (m_texture.Cube != nullptr) {
            m_texture.Cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), level);
        } else {
            m_texture.Volume->UnlockBox(level);
        }
    }

private:
    TextureLevels m_texture;
};

// A level of the decoded file as a region, and the part of it a level of the texture takes
// (the first slice only, when the texture is not that deep).
void FileLevel(DecodedImage& image, UINT face, UINT level, UINT destDepth, PixelRegion& region,
               RegionPart& part) {
    const D3DXIMAGE_INFO& info = image.Info;
    // Levels lie face after face, each face with its whole chain: with 4 levels to a face, level 1
    // of face 2 is entry 2 * 4 + 1 = 9.
    std::uint8_t* bits = image.Levels[face * info.MipLevels + level].data();
    const UINT width = d3d9::MipExtent(info.Width, level);
    const UINT height = d3d9::MipExtent(info.Height, level);
    const UINT depth = d3d9::MipExtent(info.Depth, level);
    const UINT rowBytes = d3d9::RowBytes(info.Format, width);
    region = {info.Format,
              width,
              height,
              depth,
              bits,
              rowBytes,
              rowBytes * d3d9::RowCount(info.Format, height)};
    // A 16-slice file level going into a plain texture (depth 1) gives a part 1 deep, which still
    // counts as a fit. A single slice going into a level 4 deep stays 1 deep and does not.
    part = {0, 0, 0, width, height, std::min(depth, destDepth)};
}

HRESULT FillFace(LevelAccess& access, UINT face, const FillSettings& settings) {
    DecodedImage& image = *settings.Image;
    // A file that is not a cube has one face only, so it repeats on all six faces of a cube
    // texture.
    const UINT fileFace = image.Info.ResourceType == D3DRTYPE_CUBETEXTURE ? face : 0;
    const UINT levels = access.LevelCount();
    bool fromFile = true; // every level so far is the file's own
    for (UINT level = 0; level < levels; ++level) {
        PixelRegion dest{};
        HRESULT hr = access.Lock(face, level, 0, dest);
        if (FAILED(hr)) {
            return hr;
        }
        const UINT fileLevel = settings.SkippedLevels + level;
        PixelRegion file{};
        RegionPart filePart{};
        if (fromFile && fileLevel < image.Info.MipLevels) {
            FileLevel(image, fileFace, fileLevel, dest.Depth, file, filePart);
        }
        // Once a level fails this test, fromFile stays false and the rest of the chain is built
        // downwards. A 256x256 file with 4 levels and 1 skipped, loaded into a 128x128 texture,
        // gives its levels 1 to 3 to texture levels 0 to 2; level 3 would need file level 4, so it
        // is made from level 2.
        if (fromFile && fileLevel < image.Info.MipLevels && filePart.Width == dest.Width &&
            filePart.Height == dest.Height && filePart.Depth == dest.Depth) {
            hr = LoadRegion(dest, WholeRegion(dest), file, filePart, settings.Filter,
                            settings.ColorKey);
        } else if (level == 0) {
            // Level 0 has no level above it, so it is scaled from the file whatever its size.
            // SkippedLevels must be below the file's level count for file to have been set here.
            fromFile = false;
            hr = LoadRegion(dest, WholeRegion(dest), file, filePart, settings.Filter,
                            settings.ColorKey);
        } else {
            fromFile = false;
            PixelRegion above{};
            hr = access.Lock(face, level - 1, D3DLOCK_READONLY, above);
            if (SUCCEEDED(hr)) {
                // The colour key is 0 here because it applies to the file's pixels, and level 0
                // was already loaded with it.
                hr = LoadRegion(dest, WholeRegion(dest), above, WholeRegion(above),
                                settings.MipFilter, 0);
                access.Unlock(face, level - 1);
            }
        }
        // Unlocking comes before the result is tested, so a failed load does not leave the level
        // locked.
        access.Unlock(face, level);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return D3D_OK;
}

} // namespace

HRESULT FillTexture(const TextureLevels& texture, const FillSettings& settings) {
    LevelAccess access(texture);
    const UINT faces = texture.Cube != nullptr ? 6u : 1u;
    for (UINT face = 0; face < faces; ++face) {
        const HRESULT hr = FillFace(access, face, settings);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return D3D_OK;
}

} // namespace d3dx9
