#include "client/services/WindowPositionList.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "client/services/KtWinAccess.h"
#include "client/services/ScreenSize.h"

namespace {

// TruncateToPixel
//   The pixel of a screen size times a fraction, cut toward zero; kept inside the range of a
//   pixel position, which a stored fraction of a far-off window times a large screen can pass.
std::int32_t TruncateToPixel(double dValue) {
    constexpr double dMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double dMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    const double dTruncated = std::trunc(dValue);
    if (!(dTruncated >= dMin)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (dTruncated > dMax) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(dTruncated);
}

// IsKnown
//   True for a screen size with both sides above zero.
bool IsKnown(const ScreenSize& kScreen) {
    return kScreen.uiWidth != 0 && kScreen.uiHeight != 0;
}

} // namespace

WindowPosition::WindowPosition(const char* pcName, float fLeft, float fTop)
    : m_kName(pcName != nullptr ? pcName : ""), m_fLeft(fLeft), m_fTop(fTop) {}

WindowPositionList::~WindowPositionList() {
    Clear();
}

// Store
//   True once the window's fractions are remembered; false without a name, access or screen.
bool WindowPositionList::Store(const KtWin* pkWin) {
    const KtWinAccess* pkAccess = GetWinAccess();
    if (pkAccess == nullptr || pkWin == nullptr) {
        return false;
    }
    const char* pcName = pkAccess->GetNodeName(pkWin);
    const ScreenSize kScreen = GetScreenSize();
    if (pcName == nullptr || pcName[0] == '\0' || !IsKnown(kScreen)) {
        return false;
    }
    const float fLeft = static_cast<float>(static_cast<double>(pkAccess->GetX(pkWin)) /
                                           static_cast<double>(kScreen.uiWidth));
    const float fTop = static_cast<float>(static_cast<double>(pkAccess->GetY(pkWin)) /
                                          static_cast<double>(kScreen.uiHeight));
    WindowPosition* pkEntry = FindByName(pcName);
    if (pkEntry != nullptr) {
        pkEntry->m_fLeft = fLeft;
        pkEntry->m_fTop = fTop;
    } else {
        m_kEntries.AddTail(new WindowPosition(pcName, fLeft, fTop));
    }
    return true;
}

// Restore
//   True once the window is moved to its remembered place; false without an entry, access or
//   screen.
bool WindowPositionList::Restore(KtWin* pkWin) const {
    KtWinAccess* pkAccess = GetWinAccess();
    const WindowPosition* pkEntry = Find(pkWin);
    const ScreenSize kScreen = GetScreenSize();
    if (pkAccess == nullptr || pkEntry == nullptr || !IsKnown(kScreen)) {
        return false;
    }
    const std::int32_t iLeft = TruncateToPixel(static_cast<double>(kScreen.uiWidth) *
                                               static_cast<double>(pkEntry->m_fLeft));
    const std::int32_t iTop = TruncateToPixel(static_cast<double>(kScreen.uiHeight) *
                                              static_cast<double>(pkEntry->m_fTop));
    pkAccess->SetPosition(pkWin, iLeft, iTop);
    return true;
}

// Find
//   The entry of the window's node name, or null.
WindowPosition* WindowPositionList::Find(const KtWin* pkWin) const {
    const KtWinAccess* pkAccess = GetWinAccess();
    if (pkAccess == nullptr || pkWin == nullptr) {
        return nullptr;
    }
    return FindByName(pkAccess->GetNodeName(pkWin));
}

// Clear
//   Deletes every entry (and its name); the list is empty afterwards.
void WindowPositionList::Clear() {
    while (!m_kEntries.IsEmpty()) {
        delete m_kEntries.RemoveHead();
    }
}

// FindByName
//   The first entry whose name equals pcName exactly, or null (also for null or empty).
WindowPosition* WindowPositionList::FindByName(const char* pcName) const {
    if (pcName == nullptr || pcName[0] == '\0') {
        return nullptr;
    }
    for (auto kPos = m_kEntries.GetHeadPos(); kPos != nullptr;) {
        WindowPosition* pkEntry = m_kEntries.GetNext(kPos);
        if (std::strcmp(pkEntry->GetName(), pcName) == 0) {
            return pkEntry;
        }
    }
    return nullptr;
}

// GetWindowPositionList
//   The program's list, made on first use.
WindowPositionList& GetWindowPositionList() {
    static WindowPositionList s_kList;
    return s_kList;
}
