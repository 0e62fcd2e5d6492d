#pragma once

// The chat balloon over a character that just spoke: the message in at most four lines in a
// half-transparent box with cut corners (drawn as the store signs are, StoreSign.h).

#include <cstdint>
#include <vector>

#include "client/world/headup/StoreSign.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/image/NiSourceTexture.h"
#include "platform/gdi/WinGdi.h"

class NiCamera;

class ChatBalloon {
public:
    static constexpr std::int32_t kCellWidth = 148;
    static constexpr std::int32_t kCellHeight = BoxedLabel::kCellHeight;
    static constexpr std::int32_t kWrapWidth = 120;
    static constexpr std::uint32_t kMaxLines = BoxedLabel::kMaxLines;
    static constexpr COLORREF kTextColour = 0xB2DAE4;
    static constexpr float kLifetime = 8.0f;
    static constexpr float kNpcLifetime = 20.0f;
    // The quad's place from the projected head; a speaker with a guild hangs it higher (in 3D
    // mode by a lift that shrinks with the distance instead).
    static constexpr float kOffsetX = -74.0f;
    static constexpr float kOffsetY = -104.0f;
    static constexpr float kGuildLift = 21.0f;
    static constexpr float kLift3D = 40.0f;
    static constexpr float kGuildLift3D = 60.0f;
    static constexpr float kLiftDistance3D = 700.0f;
    static constexpr float kLeastLiftRatio3D = 0.7f;

    ChatBalloon(NiSourceTexture* pkPoolTexture, std::uint32_t uiCell);
    virtual ~ChatBalloon();

    ChatBalloon(const ChatBalloon&) = delete;
    ChatBalloon& operator=(const ChatBalloon&) = delete;

    // SetText
    //   Lays the message out in at most four lines and draws it boxed into the balloon's cell;
    //   blanks when the player's chat is blocked.
    void SetText(const char* pcText);

    // Update
    //   Places the quad over the speaker's head and fades it with the distance.
    void Update(float fTime, NiCamera* pkSceneCamera, NiCamera* pkLayerCamera);

    // IsAlive
    //   Active and at most the balloon lifetime old.
    bool IsAlive(float fTime) const;

    void SetAlpha(float fAlpha);

    std::uint16_t GetHandle() const { return m_usHandle; }
    void SetHandle(std::uint16_t usHandle) { m_usHandle = usHandle; }
    std::uint32_t GetCell() const { return m_uiCell; }
    float GetStartTime() const { return m_fStartTime; }
    void SetStartTime(float fTime) { m_fStartTime = fTime; }
    NiScreenElements* GetQuad() const { return m_spQuad; }
    bool IsActive() const { return m_uiActive != 0; }
    const BoxedLabel& GetLabel() const { return m_kLabel; }
    const std::int32_t (&GetCellOrigin() const)[2] { return m_aiCellOrigin; }

private:
    std::uint32_t m_uiCell;
    std::uint16_t m_usHandle = 0xFFFF;
    std::vector<char> m_kBuffer;
    float m_fStartTime = 0.0f;
    std::uint32_t m_uiActive = 1;
    NiSourceTexture* m_pkPoolTexture;
    NiScreenElementsPtr m_spQuad;
    std::int32_t m_aiCellOrigin[2] = {0, 0};
    BoxedLabel m_kLabel;
};
