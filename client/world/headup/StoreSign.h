#pragma once

// Boxed multi-line labels over characters: the store sign of a character that runs a private
// store (owner, kind of store and title) and the chat balloon of a character that just spoke.
// GDI writes the lines into the pool's scratch texture, a half-transparent box with cut corners
// and a white outline is drawn around them and the result is composed into the object's fixed
// cell of the pool texture, which its screen quad shows.

#include <cstdint>
#include <vector>

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/math/NiPoint3.h"
#include "platform/d3d9/D3D9.h"
#include "platform/gdi/WinGdi.h"

class NiCamera;

class StoreSign {
public:
    static constexpr std::int32_t kCellWidth = 228;
    static constexpr std::int32_t kCellHeight = 81;
    static constexpr std::int32_t kWrapWidth = 200;
    static constexpr std::uint32_t kMaxLines = 4;
    static constexpr float kLifetime = 12.0f;
    static constexpr COLORREF kSellingColour = 0xF0BA91;
    static constexpr COLORREF kBuyingColour = 0xBDC2F3;
    static constexpr std::uint32_t kLastTextSize = 256;

    StoreSign(NiSourceTexture* pkPoolTexture, std::uint32_t uiCell);
    virtual ~StoreSign();

    StoreSign(const StoreSign&) = delete;
    StoreSign& operator=(const StoreSign&) = delete;

    // SetText
    //   Lays the text out in at most four lines (a line feed ends a line) and draws the box and
    //   the lines into the sign's cell; keeps the text for DrawLastText.
    void SetText(const char* pcText);

    // DrawLastText
    //   Draws the kept text again (in the sign's colour of that moment).
    void DrawLastText();

    // Update
    //   Places the quad over its character's head, fades it with the distance and takes the
    //   hovered-sign role when the mouse is inside its box and it is the nearest such sign.
    void Update(float fTime, NiCamera* pkSceneCamera, NiCamera* pkLayerCamera);

    // IsAlive
    //   Active and at most kLifetime seconds old.
    bool IsAlive(float fTime) const;

    void SetAlpha(float fAlpha);

    std::uint16_t GetHandle() const { return m_usHandle; }
    void SetHandle(std::uint16_t usHandle) { m_usHandle = usHandle; }
    std::uint32_t GetCell() const { return m_uiCell; }
    COLORREF GetTextColour() const { return m_uiTextColour; }
    void SetTextColour(COLORREF uiColour) { m_uiTextColour = uiColour; }
    float GetStartTime() const { return m_fStartTime; }
    void SetStartTime(float fTime) { m_fStartTime = fTime; }
    NiScreenElements* GetQuad() const { return m_spQuad; }

private:
    COLORREF m_uiTextColour = 0xFFFFFF;
    std::uint32_t m_uiCell;
    std::uint16_t m_usHandle = 0xFFFF;
    std::vector<char> m_kBuffer;
    float m_fStartTime = 0.0f;
    std::uint32_t m_uiActive = 1;
    NiSourceTexture* m_pkPoolTexture;
    NiScreenElementsPtr m_spQuad;
    std::int32_t m_aiCellOrigin[2] = {0, 0};
    IDirect3DSurface9* m_pkScratchSurface = nullptr;
    IDirect3DSurface9* m_pkDestSurface = nullptr;
    std::uint32_t m_uiLineCount = 0;
    const char* m_apcLineStart[kMaxLines] = {};
    std::uint32_t m_auiLineLength[kMaxLines] = {};
    std::int32_t m_iBoxWidth = 0;
    std::int32_t m_iBoxHeight = 0;
    std::int32_t m_iLineHeight = 0;
    std::int32_t m_iTextX = 0;
    std::int32_t m_iTextY = 0;
    std::int32_t m_aiBox[4] = {0, 0, 0, 0};
    NiPoint3 m_kScreen{0.0f, 0.0f, 0.0f};
    char m_acLastText[kLastTextSize] = {};
    std::uint8_t m_ucWasHovered = 0;
};
