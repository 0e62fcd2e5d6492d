/*
 * Draws a speaker's message into one cell of a shared pool texture and keeps the quad showing that
 * cell above the speaker's head. SetText does the drawing once, with surfaces open only during the
 * call, and Update then just moves the quad. When the speaker is gone, Update clears the active
 * flag that IsAlive reads together with the age.
 */
#include "client/world/headup/ChatBalloon.h"

#include <algorithm>
#include <cstring>

#include "client/characters/Char.h"
#include "client/characters/MainChar.h"
#include "client/services/OptionSettings.h"
#include "client/world/headup/HeadUpTextManager.h"

ChatBalloon::ChatBalloon(NiSourceTexture* pkPoolTexture, std::uint32_t uiCell)
    : m_uiCell(uiCell), m_pkPoolTexture(pkPoolTexture) {
    m_spQuad = MakeBoxedLabelQuad(pkPoolTexture, uiCell, kCellWidth, m_aiCellOrigin);
}

ChatBalloon::~ChatBalloon() {
    CloseBoxedLabelSurfaces(m_kLabel);
}

void ChatBalloon::SetText(const char* pcText) {
    const std::size_t uiLength = pcText != nullptr ? std::strlen(pcText) : 0;
    if (uiLength == 0) {
        m_kBuffer.assign(1, '\0');
        m_kLabel.m_uiLineCount = 0;
        return;
    }
    // The length plus one takes the terminator along: "Hi" fills three chars, so the buffer stays
    // a valid C string.
    m_kBuffer.assign(pcText, pcText + uiLength + 1);
    // A player whose chat is blocked sees every balloon empty.
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetChatBlock() > 0) {
        std::fill(m_kBuffer.begin(), m_kBuffer.begin() + static_cast<std::ptrdiff_t>(uiLength),
                  ' ');
    }

    const BoxedLabelStyle kStyle = {kCellWidth, kWrapWidth, false,
                                    &HeadUpTextManager::GetBalloonResources()};
    if (!OpenBoxedLabelSurfaces(m_kLabel, kStyle, m_pkPoolTexture)) {
        return;
    }
    DrawBoxedLabel(m_kLabel, kStyle, m_kBuffer.data(), static_cast<std::uint32_t>(uiLength),
                   kTextColour, m_aiCellOrigin);
    CloseBoxedLabelSurfaces(m_kLabel);
}

void ChatBalloon::Update(float fTime, NiCamera* pkSceneCamera, NiCamera* pkLayerCamera) {
    const Char* pkChar = nullptr;
    NiPoint3 kScreen;
    float fAnchorDistance = 0.0f;
    const BoxedLabelPlace ePlace = ProjectBoxedLabel(
        m_usHandle, m_spQuad, pkSceneCamera, pkLayerCamera, pkChar, kScreen, fAnchorDistance);
    if (ePlace == BoxedLabelPlace::Gone) {
        // This is final, as nothing in this class sets the flag again, whereas a hidden balloon
        // keeps its last place and is tried again at the next call.
        m_uiActive = 0;
        return;
    }
    if (ePlace == BoxedLabelPlace::Hidden) {
        return;
    }
    const bool bGuild = pkChar->m_uiGuildId != 0;
    kScreen.x += kOffsetX;
    kScreen.y += kOffsetY;
    if (GetSystemOptionBlock().m_ucNamePanel3D != 0) {
        // The 3D name plates shrink with the distance, and the balloon sinks with them.
        const float fRatio = std::min(fAnchorDistance / kLiftDistance3D, kLeastLiftRatio3D);
        // The ratio stops at 0.7, so some lift remains at any distance: at 350 the ratio is 0.5
        // and the lift 20, or 30 with a guild; from 490 on the lift stays 12 or 18.
        kScreen.y -= (1.0f - fRatio) * (bGuild ? kGuildLift3D : kLift3D);
    } else if (bGuild) {
        kScreen.y -= kGuildLift;
    }
    m_spQuad->SetTranslate(kScreen);
    m_spQuad->Update(fTime);
}

bool ChatBalloon::IsAlive(float fTime) const {
    return m_uiActive != 0 && fTime - m_fStartTime <= HeadUpTextManager::GetBalloonLifetime();
}

void ChatBalloon::SetAlpha(float fAlpha) {
    SetBoxedLabelAlpha(m_spQuad, fAlpha);
}
