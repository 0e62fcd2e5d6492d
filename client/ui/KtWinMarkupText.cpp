#include "client/ui/KtWinMarkupText.h"

#include <limits>

#include "client/ui/KtTextEllipsis.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinFactory.h"

KtWinMarkupText::KtWinMarkupText()
    : m_uiByteLimit(0), m_ucFitToWidth(0), m_ucPressed(0), m_pkToolTipSource(nullptr),
      m_uiMargin(0) {}

KtWinMarkupText::~KtWinMarkupText() = default;

void KtWinMarkupText::SetText(const char* pcText) {
    if (!pcText) {
        return;
    }
    m_kFullText = pcText;
    if (!GetTextNode()) {
        return;
    }
    if (m_uiByteLimit == 0 && m_ucFitToWidth == 0) {
        KtWinText::SetText(pcText);
        return;
    }
    char acShort[kEllipsisBufferSize];
    if (FitText(pcText, nullptr, 0, acShort)) {
        KtWinText::SetText(acShort);
    } else {
        // The empty text first makes the node take the full text anew.
        KtWinText::SetText("");
        KtWinText::SetText(pcText);
    }
}

const char* KtWinMarkupText::GetText() const {
    return m_kFullText.empty() ? nullptr : m_kFullText.c_str();
}

std::uint32_t KtWinMarkupText::RoomOf(const char* pcText, const char* pcSuffix, bool bMarkup,
                                      std::uint32_t& ruiTotal) {
    KtFont* pkFont = GetFont();
    if (!pkFont) {
        return 0;
    }
    std::int64_t iRoom = static_cast<std::int64_t>(GetWidth()) - m_uiMargin;
    if (iRoom < std::numeric_limits<std::int32_t>::min()) {
        iRoom = std::numeric_limits<std::int32_t>::min();
    } else if (iRoom > std::numeric_limits<std::int32_t>::max()) {
        iRoom = std::numeric_limits<std::int32_t>::max();
    }
    const std::int32_t iWidth = static_cast<std::int32_t>(iRoom);
    if (bMarkup) {
        // The markup takes no width: the plain copy is what is measured.
        std::string kPlain(ruiTotal + 1, '\0');
        ruiTotal = StripMarkupGroups(kPlain.data(), ruiTotal + 1, pcText);
        return pkFont->CountFittingBytes(kPlain.c_str(), iWidth);
    }
    if (pcSuffix && pcSuffix[0] != '\0') {
        const std::string kWithSuffix = std::string(pcText) + pcSuffix;
        return pkFont->CountFittingBytes(kWithSuffix.c_str(), iWidth);
    }
    return pkFont->CountFittingBytes(pcText, iWidth);
}

bool KtWinMarkupText::FitText(const char* pcText, const char* pcSuffix, std::uint32_t uiExtra,
                              char* pcBuffer) {
    if (!pcText || !pcBuffer) {
        return false;
    }
    std::uint32_t uiTotal = DbcsByteLength(pcText);
    const bool bMarkup = HasMarkupGroups(pcText);
    const std::uint32_t uiRoom =
        m_uiByteLimit != 0 ? m_uiByteLimit : RoomOf(pcText, pcSuffix, bMarkup, uiTotal);
    const std::uint64_t uiLimit = static_cast<std::uint64_t>(uiRoom) + uiExtra;
    if (uiLimit < 1 || uiLimit >= uiTotal) {
        SetToolTipWin(nullptr);
        SetEnable(false);
        return false;
    }
    // uiLimit is below uiTotal, a u32.
    const std::uint32_t uiCut = static_cast<std::uint32_t>(uiLimit);
    if (bMarkup) {
        MarkupEllipsize(pcBuffer, kEllipsisBufferSize, pcText, uiCut);
    } else {
        EllipsizeText(pcBuffer, kEllipsisBufferSize, pcText, uiCut);
    }
    if (m_pkToolTipSource) {
        SetToolTipWin(m_pkToolTipSource);
        SetToolTipText(m_kFullText.c_str());
    }
    SetEnable(true);
    return true;
}

void KtWinMarkupText::ProcessMouse(bool& rbHit) {
    rbHit = false;
    if (!CanProcessInput()) {
        return;
    }
    rbHit = HitTest(g_kMousePos.x, g_kMousePos.y);
    if (IsMouseEvent(KT_MOUSE_LEFT_PRESSED)) {
        m_ucPressed = 1;
    }
    if (IsMouseEvent(KT_MOUSE_LEFT_RELEASED)) {
        if (!rbHit) {
            return;
        }
        if (m_ucPressed != 0) {
            m_ucPressed = 0;
            if (GetParentWin()) {
                // Raised as KtWin raises its mouse events: own OnEvent, the listener's Notify
                // and BubbleUp, own BubbleUp.
                KtEventNode* pkSelf = this;
                void* pvData = &g_kMousePos;
                OnEvent(EVENT_LEFT_RELEASED, pvData, pkSelf);
                if (KtEventNode* pkListener = GetListener()) {
                    pkListener->Notify(EVENT_LEFT_RELEASED, pvData, pkSelf);
                    pkListener->BubbleUp(EVENT_LEFT_RELEASED, pvData, pkSelf);
                }
                BubbleUp(EVENT_LEFT_RELEASED, pvData, pkSelf);
            }
        }
    }
    if (rbHit && IsHoverTarget() && IsEnable() && !g_pkHoveredWin) {
        g_pkHoveredWin = this;
    }
}

bool KtWinMarkupText::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                             std::uint32_t uiHeight, KtFont* pkFont, KtWin* pkParent,
                             const char* pcName, std::int32_t iId, std::uint32_t uiByteLimit,
                             bool bFitToWidth, KtWin* pkToolTipSource, std::uint32_t uiMargin) {
    if (!KtWinText::Create(iX, iY, uiWidth, uiHeight, pkFont, pkParent, pcName, iId)) {
        return false;
    }
    m_uiByteLimit = uiByteLimit;
    m_ucFitToWidth = bFitToWidth ? 1 : 0;
    m_pkToolTipSource = pkToolTipSource;
    m_uiMargin = uiMargin;
    if (bFitToWidth) {
        SetEnable(true);
    }
    return true;
}

KtWinMarkupText* KtWinMarkupText::CreateMarkupText(std::int32_t iX, std::int32_t iY,
                                                   std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                   KtFont* pkFont, KtWin* pkParent,
                                                   const char* pcName, std::int32_t iId,
                                                   std::uint32_t uiByteLimit, bool bFitToWidth,
                                                   KtWin* pkToolTipSource, std::uint32_t uiMargin) {
    return KtCreateWin<KtWinMarkupText>([&](KtWinMarkupText& kWin) {
        return kWin.Create(iX, iY, uiWidth, uiHeight, pkFont, pkParent, pcName, iId, uiByteLimit,
                           bFitToWidth, pkToolTipSource, uiMargin);
    });
}
