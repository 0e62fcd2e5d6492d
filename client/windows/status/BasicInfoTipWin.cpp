/*
 * Shows the rows of a tip table one at a time as centred text on a black band across the screen,
 * skipping rows whose level range excludes the player. Create builds the band and hangs the text
 * line under it; Update then does all the work each frame: it times the cycle, picks the next row
 * and drives the band's fade. The last tip time and the row index carry the rotation from frame to
 * frame. The text's own alpha, changed through the skill window hooks, decides when the band fades
 * and hides. The cycle length comes from a second table, and the factory sets it before Create.
 */
#include "client/windows/status/BasicInfoTipWin.h"

#include "client/characters/PlayerData.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/KtSlotFont.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/StatusWinHooks.h"

namespace {

// The text is centred both ways over the band.
constexpr std::uint32_t kTextAlign = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;

// The band fades in by this many times the frame delta.
constexpr float kBandFadeRate = 2.0f;

} // namespace

// The cycle stays 0 until SetCycle is called; with 0, a tip is due as soon as the frame time
// exceeds the last tip time.
BasicInfoTipWin::BasicInfoTipWin()
    : m_uiTipIndex(0), m_fLastTipTime(0.0f), m_ucFadingIn(0), m_fDisplayTime(kDisplayTime),
      m_fCycle(0.0f), m_fBandAlpha(kBandAlpha), m_pkBand(nullptr) {}

BasicInfoTipWin::~BasicInfoTipWin() = default;

// Fails only when the empty window or the font cannot be had. A missing band or text line still
// gives true, and Update then returns at once, so the window stays without tips.
bool BasicInfoTipWin::Create(KtWin* pkParent) {
    if (!CreateEmpty(0, 0, pkParent, nullptr, kWindowName, 0)) {
        return false;
    }
    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kFontSlot));
    if (pkFont == nullptr) {
        return false;
    }
    const std::int32_t iLines = kBandLines * pkFont->GetLineHeight();
    // A line height of zero or less gives height 0; casting a negative product straight to
    // unsigned would wrap to a huge band.
    const std::uint32_t uiBandHeight = iLines > 0 ? static_cast<std::uint32_t>(iLines) : 0;
    const KtScreenSize& kScreen = KtGetScreenSize();
    GetColorInfo(m_kTextColor, kTextColorIndex);

    // The band stretches one black texel over its area.
    NiRefPtr<NiSourceTexture> spBlack = KtScreenQuad::CreateSolidTexture(0, 0, 0, 255);
    m_pkBand = spBlack != nullptr
                   ? KtWinImage::CreateImageFromTexture(spBlack, 0, 0, 1, 1, this, nullptr, 0)
                   : nullptr;
    if (m_pkBand != nullptr) {
        m_pkBand->SetDrawWidth(kScreen.m_uiWidth);
        m_pkBand->SetDrawHeight(uiBandHeight);
        m_pkBand->SetShow(false);
        m_pkBand->SetEnable(false);
        m_pkBand->SetAlpha(m_fBandAlpha);

        // The notice line is the travel windows' (none without them: the strip stays empty).
        m_spText = GetSkillWinHooks().CreateInformText(pkFont);
        if (m_spText != nullptr) {
            m_spText->SetOutline(0);
            m_spText->SetColor(m_kTextColor.r, m_kTextColor.g, m_kTextColor.b);
            m_pkBand->AttachChild(m_spText);
            PlaceText(kScreen.m_uiWidth);
        }
    }

    SetHeight(uiBandHeight);
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kRatioX, kRatioY);
    SetEnable(false);
    SetShow(true);
    return true;
}

void BasicInfoTipWin::Update(float fNow) {
    if (m_spText == nullptr || m_pkBand == nullptr) {
        return;
    }
    if (!GetStatusWinHooks().IsBeginnerTipOn()) {
        // Moving the last tip time along while tips are off keeps the check below from firing, and
        // makes a full cycle pass after they are switched on again. The code goes on past this
        // block so that a tip already showing can finish its fade.
        m_fLastTipTime = fNow;
        if (!m_pkBand->IsShownInTree()) {
            return;
        }
        // A fully visible line (alpha 1, fade level 1) starts its fade now.
        if (m_spText->GetAlpha() == 1.0f) {
            GetSkillWinHooks().ShowInformText(m_spText, 0.0f);
        }
    }

    // The comparison is strict: with a cycle of 30 and the last tip at 100, the next is due on the
    // first frame later than 130.
    if (fNow - m_fLastTipTime > m_fCycle) {
        const BasicInfoTipHolder* pkHolder = BasicInfoTipHolder::Instance();
        const std::uint32_t uiCount =
            pkHolder != nullptr ? pkHolder->GetTable().GetRecordCount() : 0;
        // Wraps the rotation to the first row, also when the table has shrunk to nothing or is
        // absent.
        if (m_uiTipIndex >= uiCount) {
            m_uiTipIndex = 0;
        }
        char acText[kTipTextSize + 1];
        std::uint8_t ucMinimum = 0;
        std::uint8_t ucMaximum = 0;
        if (ReadTip(m_uiTipIndex, acText, ucMinimum, ucMaximum) &&
            IsLevelInRange(ucMinimum, ucMaximum)) {
            ClearTip();
            ShowTip(acText);
            m_pkBand->SetShow(true);
            // Makes the band rise towards its full alpha before it starts following the text's
            // alpha.
            m_ucFadingIn = 1;
            m_fLastTipTime = fNow;
            KtWindowManager::GetInstance().BringToFront(this);
        }
        // A record outside the level range is passed over on the next frame: the cycle time
        // has still gone by.
        m_uiTipIndex++;
    }

    if (!m_pkBand->IsShow()) {
        return;
    }
    const float fBand = m_pkBand->GetAlpha();
    if (m_ucFadingIn != 0 && fBand < m_fBandAlpha) {
        // The rise depends on elapsed time, not on the frame count, and is capped. With a full
        // alpha of 0.5, a band at 0.4 and a delta of 0.1, the sum 0.6 is cut to 0.5; the next
        // frame then ends the fade-in.
        const float fRisen = fBand + kBandFadeRate * GetFrameClock().m_fDelta;
        m_pkBand->SetAlpha(fRisen < m_fBandAlpha ? fRisen : m_fBandAlpha);
        return;
    }
    m_ucFadingIn = 0;
    const float fText = m_spText->GetAlpha();
    // The band never stays more opaque than its text: at 0.5 it keeps its alpha under a text at
    // 0.75, and drops to 0.25 with a text at 0.25. Once the text reaches 0 the band is hidden,
    // which ends this work until the next tip.
    if (fBand >= fText) {
        m_pkBand->SetAlpha(fText);
    }
    if (fText <= 0.0f) {
        m_pkBand->SetShow(false);
    }
}

// Only the width follows the screen; the band's height comes from the font and stays as Create set
// it. The text rectangle is set again so that the line is centred over the new width.
void BasicInfoTipWin::OnScreenResize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    if (m_pkBand == nullptr) {
        return;
    }
    m_pkBand->SetDrawWidth(uiWidth);
    PlaceByRatio(uiWidth, uiHeight, kRatioX, kRatioY);
    PlaceText(uiWidth);
}

void BasicInfoTipWin::ShowTip(const char* pcText) {
    if (m_spText == nullptr) {
        return;
    }
    m_spText->SetText(pcText);
    m_spText->SetColor(m_kTextColor.r, m_kTextColor.g, m_kTextColor.b);
    GetSkillWinHooks().ShowInformText(m_spText, m_fDisplayTime);
}

void BasicInfoTipWin::ClearTip() {
    if (m_spText == nullptr) {
        return;
    }
    m_spText->SetText("");
    GetSkillWinHooks().ShowInformText(m_spText, -1.0f);
}

// Both ends count: a range of 10 to 20 accepts levels 10 and 20 but not 21. A minimum above the
// maximum accepts no level.
bool BasicInfoTipWin::IsLevelInRange(std::uint8_t ucMinimum, std::uint8_t ucMaximum) {
    const std::uint8_t ucLevel = g_kPlayerData.GetLevel();
    return ucMinimum <= ucLevel && ucLevel <= ucMaximum;
}

// Reads stop at the first that fails, so on false the outputs may be partly filled or untouched
// and must not be used. The extra byte of the buffer leaves room for the terminator after a text
// of full size.
bool BasicInfoTipWin::ReadTip(std::uint32_t uiIndex, char (&acText)[kTipTextSize + 1],
                              std::uint8_t& rucMinimum, std::uint8_t& rucMaximum) {
    const BasicInfoTipHolder* pkHolder = BasicInfoTipHolder::Instance();
    if (pkHolder == nullptr) {
        return false;
    }
    BoundedReader kRow = pkHolder->GetTable().GetRecordReader(uiIndex);
    return kRow.Seek(kTipTextOffset) && kRow.Text(acText, sizeof(acText), kTipTextSize) &&
           kRow.Seek(kTipMinLevelOffset) && kRow.U8(rucMinimum) && kRow.Seek(kTipMaxLevelOffset) &&
           kRow.U8(rucMaximum);
}

// Needs the band whenever there is a text; Create keeps this true by making the text only after
// the band.
void BasicInfoTipWin::PlaceText(std::uint32_t uiWidth) {
    if (m_spText == nullptr) {
        return;
    }
    const std::uint32_t uiHeight = m_pkBand->GetFrameHeight();
    m_spText->SetRectValues(0, 0, static_cast<std::int32_t>(uiWidth),
                            static_cast<std::int32_t>(uiHeight));
    m_spText->SetFormat(KtWinText::AlignFormat(kTextAlign));
}

BasicInfoTipWin* CreateBasicInfoTipWin(KtWin* pkParent, float fCycle) {
    return KtCreateWin<BasicInfoTipWin>([&](BasicInfoTipWin& kWin) {
        // The cycle must be in place before the first Update, which would otherwise time tips with
        // 0.
        kWin.SetCycle(fCycle);
        return kWin.Create(pkParent);
    });
}

float ReadBasicInfoTipCycle() {
    const BasicInfoTipCycleHolder* pkHolder = BasicInfoTipCycleHolder::Instance();
    if (pkHolder == nullptr) {
        return 0.0f;
    }
    BoundedReader kRow = pkHolder->GetTable().GetRecordReader(0);
    std::uint32_t uiMilliseconds = 0;
    if (!kRow.U32(uiMilliseconds)) {
        return 0.0f;
    }
    // The table holds milliseconds while the window counts in seconds: 30000 becomes 30. The 0
    // returned for a missing table or a short row removes the wait between tips.
    return static_cast<float>(uiMilliseconds) * 0.001f;
}
