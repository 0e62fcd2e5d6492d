#pragma once

// The speech bubble: a stretchable nine-piece balloon ("Game\SpeechBubbleWin.nif" on the
// interface sheet, texture slot 4) with a text window and eight corner pieces carrying an
// arrow. Its owner sizes it (SetBubbleWidth / SetBubbleHeight) and, once per frame, lets it
// turn its arrow (Layout): towards the player's own character (mode 0) or a fixed screen point
// (mode 1).
//
// The window keeps its layout size in its own size fields; stretching changes only the image
// sizes, and the right and bottom pieces move by the difference.

#include <cstdint>

#include "client/ui/KtWinFrame.h"

class KtUiCamera;
class KtWinImage;
class KtWinText;
class NiCamera;

class SpeechBubbleWin : public KtWinFrame {
    NiDeclareTypeRecord(SpeechBubbleWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The modes of Layout.
    static constexpr std::int32_t kModeMainChar = 0;
    static constexpr std::int32_t kModeFixedTarget = 1;

    // The sheet slot, the layout file under the menu folder and the window's name.
    static constexpr std::uint32_t kTextureSlot = 4;
    static constexpr const char* kLayoutFile = "Game\\SpeechBubbleWin.nif";
    static constexpr const char* kWindowName = "SpeechBubbleWin";

    // How far (pixels) beyond the bubble's side a target must lie to turn the arrow, and how
    // far the name-tag point is lowered before it is projected.
    static constexpr float kArrowMargin = 50.0f;
    static constexpr float kNameTagDrop = 3.0f;

    // The pieces, in the order Create makes them.
    enum Piece : std::uint32_t {
        CORNER01_NOR,
        CORNER01_ARROW_UP,
        CORNER01_ARROW_LEFT,
        MIDDLE_UP,
        CORNER02_NOR,
        CORNER02_ARROW_UP,
        CORNER02_ARROW_RIGHT,
        MIDDLE_LEFT,
        CORNER03_NOR,
        CORNER03_ARROW_DOWN,
        CORNER03_ARROW_LEFT,
        MIDDLE_DOWN,
        CORNER04_NOR,
        CORNER04_ARROW_DOWN,
        CORNER04_ARROW_RIGHT,
        MIDDLE_RIGHT,
        CENTER,
        PIECE_COUNT
    };

    // GetPieceNodeName
    //   The layout node of a piece; null past the last.
    static const char* GetPieceNodeName(std::uint32_t uiPiece);

    // SpeechBubbleWin
    //   Mode 0, fixed target (0, 0), no pieces.
    SpeechBubbleWin();
    ~SpeechBubbleWin() override;

    // CreateSpeechBubbleWin
    //   The factory around Create; null, nothing registered, when Create fails.
    static SpeechBubbleWin* CreateSpeechBubbleWin(KtWin* pkParent);

    // Create
    //   Builds the bubble from the layout: the frame from node "Frame", the seventeen pieces
    //   as input-less image windows placed relative to it (arrow corners hidden), the text
    //   window (300 x 300 at (0, 1), left and top, line gap 6, font slot 1), placed at the
    //   screen's top left. False without the sheet, without the layout or when the frame
    //   cannot be made.
    virtual bool Create(KtWin* pkParent);

    // SetBubbleWidth
    //   Stretches the frame image to uiWidth (at least the layout width): the right corners
    //   and their arrow forms and "Middle_Right" move by the growth, the top, bottom and
    //   centre pieces widen with it.
    void SetBubbleWidth(std::uint32_t uiWidth);

    // SetBubbleHeight
    //   The same downwards: the bottom corners and their arrow forms and "Middle_Down" move,
    //   the left, right and centre pieces grow taller.
    void SetBubbleHeight(std::uint32_t uiHeight);

    // GetBubbleHeight
    //   The frame image's height now.
    std::uint32_t GetBubbleHeight() const;

    // SetFixedTarget
    //   The screen point mode 1 points at.
    void SetFixedTarget(float fX, float fY);

    // Layout
    //   The per-frame step: mode 0 PointAtMainChar with the world camera, mode 1 PointArrowAt
    //   the fixed target, any other mode nothing. The time and the UI camera are not used.
    void Layout(float fTime, NiCamera* pkWorldCamera, KtUiCamera* pkUiCamera);

    // PointAtMainChar
    //   Points at the player's own character's name-tag point lowered by 3, projected with the
    //   camera onto the screen; nothing without a character or when it does not project.
    void PointAtMainChar(NiCamera* pkWorldCamera);

    // PointArrowAt
    //   Shows the arrow corner facing the screen point (px, py) by the first rule that holds
    //   (left of the bubble: up, left, lower left, down; right of it: up, right, lower right,
    //   down), the others hidden; a point within 50 pixels of the bubble's horizontal span
    //   changes nothing. The sums Y - H / 2, Y + H and X + W are compared as unsigned 32-bit
    //   values.
    void PointArrowAt(float fX, float fY);

    // ResetArrows
    //   Hides the eight arrow corners and shows the four plain ones.
    void ResetArrows();

    // GetPiece
    //   The piece's window; null past the last or when the layout lacked its node.
    KtWinImage* GetPiece(std::uint32_t uiPiece) const;

    // The mode (owners change it directly), the fixed target, the text window and the
    // recorded layout values.
    void SetMode(std::int32_t iMode) { m_iMode = iMode; }
    std::int32_t GetMode() const { return m_iMode; }
    float GetFixedTargetX() const { return m_fFixedTargetX; }
    float GetFixedTargetY() const { return m_fFixedTargetY; }
    KtWinText* GetTextWin() const { return m_pkTextWin; }
    std::uint32_t GetMinWidth() const { return m_uiMinWidth; }
    std::uint32_t GetMinHeight() const { return m_uiMinHeight; }

private:
    // ShowArrow
    //   ResetArrows, then the plain corner hidden and the arrow corner shown.
    void ShowArrow(Piece ePlain, Piece eArrow);

    // SetPieceX / SetPieceY / SetPieceWidth / SetPieceHeight
    //   The piece's position or drawn size; nothing for a missing piece.
    void SetPieceX(Piece ePiece, std::int32_t iX);
    void SetPieceY(Piece ePiece, std::int32_t iY);
    void SetPieceWidth(Piece ePiece, std::int32_t iWidth);
    void SetPieceHeight(Piece ePiece, std::int32_t iHeight);

    // PieceX / PieceY
    //   The piece's position; 0 for a missing piece.
    std::int32_t PieceX(Piece ePiece) const;
    std::int32_t PieceY(Piece ePiece) const;

    std::int32_t m_iMode;
    KtWinImage* m_apkPieces[PIECE_COUNT];
    KtWinText* m_pkTextWin;
    std::int32_t m_iRightCornerX;
    std::int32_t m_iBottomCornerY;
    std::uint32_t m_uiMinWidth;
    std::uint32_t m_uiMinHeight;
    float m_fFixedTargetX;
    float m_fFixedTargetY;
};
