#pragma once

// The game's software cursor: an NiCursor whose image is one 32 x 32 cell of a shape texture,
// chosen by shape index from a program-wide table (shape, hot spot, cell), or a 32 x 32 picture
// copied from a Direct3D surface (the dragged item). There is one cursor in the program, made by
// Create and kept until ReleaseStatics; the window manager reads its position.

#include <cstdint>
#include <memory>

#include "client/ui/NiCursor.h"
#include "engine/core/image/NiSourceTexture.h"

class IDirect3DSurface9;

class KtCursor : public NiCursor {
    NiDeclareTypeRecord(KtCursor, NiCursor);

public:
    // The side of a shape cell and of a copied picture, in pixels.
    static constexpr std::uint32_t kCellSize = 32;

    // One shape: its index, its hot spot and the upper-left pixel of its cell in the texture.
    struct ShapeRecord {
        std::uint32_t m_uiShape;
        std::uint32_t m_uiHotSpotX;
        std::uint32_t m_uiHotSpotY;
        std::uint32_t m_uiCellX;
        std::uint32_t m_uiCellY;
    };

    // KtCursor
    //   A cursor of pkRenderer with no shape (-1) at cell (0, 0); Create makes the program's one.
    explicit KtCursor(NiRenderer* pkRenderer);

    // ~KtCursor
    //   Releases the image, clears the window manager's drag object and frees the shape table.
    ~KtCursor() override;

    // AllocShapes
    //   A table of uiCount zeroed records replaces the one held.
    static void AllocShapes(std::uint32_t uiCount);

    // SetShapeRecord
    //   Fills record iIndex; nothing unless 0 <= iIndex < the count.
    static void SetShapeRecord(std::int32_t iIndex, std::uint32_t uiHotSpotX,
                               std::uint32_t uiHotSpotY, std::uint32_t uiCellX,
                               std::uint32_t uiCellY);

    // GetShapeCount / GetShapeRecord
    //   The table's count, and record iIndex (null outside the table).
    static std::uint32_t GetShapeCount();
    static const ShapeRecord* GetShapeRecord(std::int32_t iIndex);

    // Create
    //   The program's cursor: when one exists it is returned and the arguments are ignored.
    //   Otherwise a new cursor with the flags and the rectangle (x from iXMin below iXMax,
    //   likewise y) takes pkTexture as its image and shape table texture, 32 x 32 cells,
    //   shape iFirstShape; null when the image cannot be set.
    static KtCursor* Create(NiRenderer* pkRenderer, std::int32_t iXMin, std::int32_t iXMax,
                            std::int32_t iYMin, std::int32_t iYMax, std::uint32_t uiFlags,
                            std::int32_t iFirstShape, NiTexture* pkTexture);

    // GetInstance
    //   The program's cursor; null before Create and after ReleaseStatics.
    static KtCursor* GetInstance();

    // SetShape
    //   When iIndex differs from the current shape and lies in the table: the shape texture
    //   comes back as the image (a picture may have replaced it), the cell and hot spot become
    //   the record's and the quad follows. The shape before the call.
    std::int32_t SetShape(std::int32_t iIndex);

    // SetImageFromSurface
    //   Copies the surface's pixels (within 32 x 32 and within the surface; the rest
    //   transparent) opaque into the program's 32 x 32 copy texture, made on first use, which
    //   then becomes the cursor's image showing whole; the hot spot and the quad's rectangle
    //   stay the shape's. Nothing when the copy texture cannot be made or locked.
    static void SetImageFromSurface(IDirect3DSurface9* pkSurface);

    // ReleaseStatics
    //   Releases the program's cursor and the copy texture.
    static void ReleaseStatics();

    // GetCopyTexture
    //   The copy texture SetImageFromSurface writes into; null before its first use.
    static NiSourceTexture* GetCopyTexture();

    // UpdateImage
    //   The quad becomes the 32 x 32 cell in the target's units with the hot spot on the
    //   position, showing the cell of the image texture; false without a quad, a target size or
    //   an image of size 0.
    virtual bool UpdateImage();

    // SetImage
    //   The texture becomes the image (NiCursor::ApplyImage); false for null or without a
    //   target size.
    virtual bool SetImage(NiTexture* pkTexture);

    std::int32_t GetShape() const { return m_iShape; }
    std::uint32_t GetCellX() const { return m_uiCellX; }
    std::uint32_t GetCellY() const { return m_uiCellY; }
    NiTexture* GetImage() const { return m_spImage; }

private:
    std::uint32_t m_uiCellX = 0;
    std::uint32_t m_uiCellY = 0;
    NiRefPtr<NiTexture> m_spImage;
    std::int32_t m_iShape = -1;
};

using KtCursorPtr = NiRefPtr<KtCursor>;
