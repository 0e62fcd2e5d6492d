/*
 * Runs the gathering game: a gauge that fills and drains over time, a randomly placed zone, and a
 * judged click per cycle. Start sets the timing and the zone, and Update then moves the gauge each
 * frame. Both Update and OnClick get the gauge's position from Phase, so the click is judged by
 * the formula that draws it. They share m_iCycleCounter, the lowest cycle whose click still
 * counts: Update raises it as time passes and OnClick moves it on after each judged click.
 */
#include "client/windows/status/GatherBarWin.h"

#include <cstdlib>
#include <limits>
#include <new>

#include "client/characters/MainChar.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/effects/NodeAniTimer.h"

// Defined here because the header only declares NodeAniTimer, and the unique_ptr needs the
// complete type to delete it.
GatherBarWin::~GatherBarWin() = default;

bool GatherBarWin::Create(KtWin* pkParent) {
    NiNodePtr spLayout;
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    if (!CreateBar(kLayout, pkParent, spLayout, iFrameX, iFrameY)) {
        return false;
    }
    // Without a fill image the width is 0, and Start then cuts every zone to width 0.
    m_iBarWidth = m_pkFill != nullptr ? static_cast<std::int32_t>(m_pkFill->GetWidth()) : 0;
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spZone =
        KtImageSet::CreateFromLayout(spLayout, kZoneNode, iX, iY, nullptr);
    if (spZone != nullptr) {
        m_pkZone = KtWinImage::CreateImageWin(iX - iFrameX, iY - iFrameY, spZone, this, nullptr, 0);
        if (m_pkZone != nullptr) {
            m_pkZone->SetEnable(false);
        }
    }
    SetEnable(false);
    SetShow(false);
    SetDraggable(false);
    // The effect plays from a copy of the cached model, which stays as it was loaded.
    if (NiNode* pkModel = EffectManager::LoadEffectModel(kHitEffect)) {
        NiRefPtr<NiObject> spCopy = pkModel->Clone();
        NiNodePtr spNode = NiDynamicCast<NiNode>(static_cast<NiObject*>(spCopy));
        if (spNode != nullptr) {
            m_pkHitEffect.reset(new (std::nothrow) NodeAniTimer(spNode));
        }
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kRatioX, kRatioY);
    return true;
}

void GatherBarWin::Start(std::uint32_t uiCycleMs, std::uint32_t uiCycleCount,
                         std::int32_t iZoneWidth) {
    StartTiming(GetFrameClock().m_fCurrent, static_cast<float>(uiCycleMs * uiCycleCount) * 0.001f);
    m_fCycle = static_cast<float>(uiCycleMs) * 0.001f;
    std::int32_t iWidth = iZoneWidth < 0 ? 0 : iZoneWidth;
    if (iWidth > m_iBarWidth) {
        iWidth = m_iBarWidth;
    }
    const std::int32_t iRoom = m_iBarWidth - iWidth;
    // The check keeps the modulo from dividing by zero when the zone is as wide as the bar. A bar
    // of 200 with a zone of 50 leaves 150, so the offset is 0 to 149.
    const std::int32_t iOffset = iRoom > 0 ? std::rand() % iRoom : 0;
    m_iZoneStart = (m_pkFill != nullptr ? m_pkFill->GetX() : 0) + iOffset;
    m_iZoneEnd = m_iZoneStart + iWidth;
    if (m_pkZone != nullptr) {
        m_pkZone->SetPosition(m_iZoneStart, 0);
        m_pkZone->SetDrawWidth(static_cast<std::uint32_t>(iWidth));
        m_pkZone->SetShow(true);
    }
    m_iCycleCounter = 0;
}

// With a cycle of 2 s, 5 s after the start is cycle 2 at share 0.5, filling. At 3.5 s it is cycle
// 1 at 0.75, which is turned round to 0.25 because odd cycles drain.
void GatherBarWin::Phase(float fNow, std::int32_t& riCycle, float& rfShare) const {
    const float fElapsed = fNow - m_fStartTime;
    // The cycle index, truncated toward zero and kept within the counter's range.
    const float fCycles = fElapsed / m_fCycle;
    constexpr float kMaxCycles = static_cast<float>(std::numeric_limits<std::int32_t>::max() / 2);
    riCycle = fCycles >= kMaxCycles ? static_cast<std::int32_t>(kMaxCycles)
                                    : static_cast<std::int32_t>(fCycles);
    // The share of the current cycle; odd cycles drain.
    rfShare = (fElapsed - static_cast<float>(riCycle) * m_fCycle) / m_fCycle;
    if (riCycle % 2 != 0) {
        rfShare = 1.0f - rfShare;
    }
}

void GatherBarWin::Update(float fTime) {
    TimedBarWin::Update(fTime);
    const MainChar* pkPlayer = g_PKMAINCHAR;
    if (pkPlayer != nullptr && pkPlayer->IsInSequenceFamily(kEndFamily) != 0) {
        ClearProgress();
    }
    // Stepped before the duration test, so an effect already playing goes on after the game has
    // ended.
    if (m_pkHitEffect != nullptr) {
        m_pkHitEffect->Update(fTime);
    }
    if (m_fDuration > 0.0f) {
        std::int32_t iCycle = 0;
        float fShare = 0.0f;
        Phase(fTime, iCycle, fShare);
        // Cycles that pass without a click are skipped here; the counter never moves back, so a
        // cycle already clicked stays used.
        if (iCycle > m_iCycleCounter) {
            m_iCycleCounter = iCycle;
        }
        if (fShare <= 1.0f) {
            ShowProgress(fShare);
        } else {
            ShowFull();
        }
        return;
    }
    // The zone goes as soon as the fade begins, and the window itself hides once StepFade returns
    // false.
    if (StepFade(GetFrameClock().m_fDelta)) {
        if (m_pkZone != nullptr) {
            m_pkZone->SetShow(false);
        }
    } else {
        SetShow(false);
    }
}

void GatherBarWin::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    if (uiCode == kClickEvent && pvData != nullptr) {
        const std::int32_t* piPosition = static_cast<const std::int32_t*>(pvData);
        OnClick(piPosition[0], piPosition[1]);
        return;
    }
    TimedBarWin::OnEvent(uiCode, pvData, pkSender);
}

void GatherBarWin::OnClick(std::int32_t iX, std::int32_t iY) {
    if (m_fDuration <= 0.0f) {
        return;
    }
    std::int32_t iCycle = 0;
    float fShare = 0.0f;
    Phase(GetFrameClock().m_fCurrent, iCycle, fShare);
    // A click in cycle 2 leaves the counter at 3, so further clicks are dropped until cycle 3
    // begins.
    if (iCycle < m_iCycleCounter) {
        return;
    }
    const std::int32_t iGaugeX = m_pkFill != nullptr ? m_pkFill->GetX() : 0;
    const std::int32_t iEdge =
        iGaugeX + static_cast<std::int32_t>(static_cast<float>(m_iBarWidth) * fShare);
    // The zone and the edge are in window coordinates, so the click must be converted before the
    // comparison. Both ranges leave out m_iZoneEnd itself.
    ScreenToLocal(iX, iY);
    const bool bHit = m_iZoneStart <= iX && iX < m_iZoneEnd && m_iZoneStart <= iEdge &&
                      iEdge < m_iZoneEnd && 0 <= iY && iY < static_cast<std::int32_t>(GetHeight());
    if (bHit) {
        if (m_pkHitEffect != nullptr && m_pkHitEffect->GetNode() != nullptr &&
            m_pkFill != nullptr) {
            const std::int32_t iZoneX = m_pkZone != nullptr ? m_pkZone->GetX() : m_iZoneStart;
            const std::int32_t iZoneY = m_pkZone != nullptr ? m_pkZone->GetY() : 0;
            NiNode* pkNode = m_pkHitEffect->GetNode();
            pkNode->SetTranslate(static_cast<float>(iZoneX) + kEffectOffsetX,
                                 static_cast<float>(iZoneY) + kEffectOffsetY, kEffectDepth);
            pkNode->Update(GetFrameClock().m_fCurrent);
            m_pkHitEffect->Start(m_pkFill);
        }
        RaiseEvent(kHitEvent, nullptr, KtEventNode::kUp);
    }
    // A miss uses up the cycle just as a hit does.
    ++m_iCycleCounter;
}

GatherBarWin* CreateGatherBarWin(KtWin* pkParent) {
    GatherBarWin* pkBar = KtCreateWin<GatherBarWin>([&](GatherBarWin& kWin) {
        if (!kWin.Create(pkParent)) {
            return false;
        }
        kWin.SetPlaySound(false);
        return true;
    });
    if (pkBar != nullptr) {
        // In the shown list from now on, so that Start only has to show it.
        KtWindowManager::GetInstance().ShowWindow(pkBar);
        pkBar->SetShow(false);
    }
    return pkBar;
}
