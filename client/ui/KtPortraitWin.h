#pragma once

// A window showing a face picture cut to a mask: its one content is a triangle mesh taken from
// its owner's layout, which already carries the mask as its dark map. The owner sets the
// picture (the base map) and, for a moving part of a larger picture, the texture matrix; the
// mesh is drawn with the shared mask shader, blended or not.
//
//     KtLayout::GetNodeRect(spLayout, "Face_Mask", iX, iY, uiW, uiH);
//     KtPortraitWin* pkFace = KtPortraitWin::CreatePortraitWin(iX, iY, pkMesh, this);
//     pkFace->SetPortraitTexture(pkPicture);
//
// The mesh keeps the vertices and transform of its layout; the window's size follows the
// vertices' bounds.

#include <cstdint>

#include "client/ui/KtWin.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/object/NiRefPtr.h"

class NiTexture;

class KtPortraitWin : public KtWin {
    NiDeclareTypeRecord(KtPortraitWin, KtWin);

public:
    using KtWin::Create;

    // KtPortraitWin
    //   No mesh, no texture.
    KtPortraitWin();

    // ~KtPortraitWin
    //   Releases the mesh.
    ~KtPortraitWin() override;

    // CreatePortraitWin / CreatePortraitWinNoBlend
    //   The factory around Create with alpha blending on (off); null, nothing registered, when
    //   Create fails.
    static KtPortraitWin* CreatePortraitWin(std::int32_t iX, std::int32_t iY, NiTriShape* pkMesh,
                                            KtWin* pkParent);
    static KtPortraitWin* CreatePortraitWinNoBlend(std::int32_t iX, std::int32_t iY,
                                                   NiTriShape* pkMesh, KtWin* pkParent);

    // Create
    //   Holds the mesh as the window node's child (shown, properties rebuilt), gives it the
    //   shared mask shader (blended or not; without a shader factory it keeps none) and makes
    //   the window at (x, y) sized to the rounded bounds of the mesh's vertices. False for a
    //   mesh without data or vertices, or whose rounded bounds are no number or lie outside
    //   the 32-bit coordinate range (nothing attached then), else KtWin's Create.
    bool Create(std::int32_t iX, std::int32_t iY, NiTriShape* pkMesh, bool bAlphaBlend,
                KtWin* pkParent);

    // SetPortraitTexture
    //   Gives the mesh a texturing property when it has none; then, unless pkTexture is the
    //   texture shown already, makes it the base texture (null clears it) and rebuilds the
    //   mesh's property state. Nothing before Create.
    void SetPortraitTexture(NiTexture* pkTexture);

    // SetTexMat
    //   The mesh's "*texmat": the four floats overwrite a 16-byte record, or replace one of
    //   another kind or size, or become a new record. Nothing before Create.
    void SetTexMat(float fUOffset, float fVOffset, float fUScale, float fVScale);

    // GetGeometry
    //   The mesh; null before Create.
    NiTriShape* GetGeometry() const { return m_spGeometry; }

    // GetCurrentTexture
    //   The texture last set (compared only, not held).
    NiTexture* GetCurrentTexture() const { return m_pkCurrentTexture; }

private:
    NiTriShapePtr m_spGeometry;
    NiTexture* m_pkCurrentTexture;
};
