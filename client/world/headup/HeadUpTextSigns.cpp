// The head-up text layer's store signs and chat balloons: their pools' resources, making and
// refreshing them for characters, their frame steps and their removal.

#include <cstdio>
#include <cstring>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DisplayText.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/headup/ChatBalloon.h"
#include "client/world/headup/HeadUpSurfaces.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/headup/StoreSign.h"

namespace {

// The display texts of a sign: its format (owner, kind, title line) and the kinds of store.
constexpr std::uint32_t kSignTextId = 1250471795;
constexpr std::uint32_t kBuyingStoreTextId = 4124374214;
constexpr std::uint32_t kSellingStoreTextId = 2850096309;
// The room of a sign's text.
constexpr std::size_t kSignTextSize = 512;
// The colour key the scratch is cleared with.
constexpr COLORREF kEmptyKey = 0xFF00FF;

// One instance serves both pools and is reached through the static accessors. The structure has no
// destructor that deletes the brushes and fonts, so they are freed only by the pools' release
// calls.
struct SignBalloonState {
    // Borrowed from the sign list, which owns the sign; RemoveStoreSign resets it before the sign
    // is destroyed.
    StoreSign* m_pkHoveredSign = nullptr;
    HeadUpPoolResources m_kSignResources;
    HeadUpPoolResources m_kBalloonResources;
    float m_fBalloonLifetime = ChatBalloon::kLifetime;
};

SignBalloonState& State() {
    static SignBalloonState s_kState;
    return s_kState;
}

// TakeFreeCell
//   Marks the first free cell of the table used and gives it; false when all are taken.
bool TakeFreeCell(std::uint8_t* pucUsed, std::uint32_t uiCount, std::uint32_t& ruiCell) {
    // The scan starts at 0, so the lowest free cell wins: with 0 and 1 taken and 2 free it gives
    // 2. On failure ruiCell keeps its old value. The cell stays marked until the object's removal
    // clears it.
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        if (pucUsed[ui] == 0) {
            pucUsed[ui] = 1;
            ruiCell = ui;
            return true;
        }
    }
    return false;
}

// IsInShowRange
//   Whether the character stands within the show range of the world's camera.
bool IsInShowRange(const Char* pkChar) {
    const NiCamera* pkCamera = World::GetInstance().GetMainCamera();
    // Measured from the camera, not from the player's character. A distance of exactly kShowRange
    // still counts, and with no camera nothing is in range.
    return pkCamera != nullptr && (pkChar->GetPosition() - pkCamera->GetWorldLocation()).Length() <=
                                      HeadUpTextManager::kShowRange;
}

// MakePoolResources
//   The pool's scratch, brush and font (the old ones dropped first) and its texture; false when
//   one is missing.
bool MakePoolResources(HeadUpPoolResources& kResources, NiSourceTexturePtr& rspTexture,
                       std::uint32_t uiScratchWidth, std::uint32_t uiScratchHeight,
                       std::uint32_t uiWidth, std::uint32_t uiHeight, int iFontSlot) {
    kResources.m_spScratch = CreateHeadUpTexture(uiScratchWidth, uiScratchHeight, false);
    rspTexture = CreateHeadUpTexture(uiWidth, uiHeight, true);
    // GDI handles are not reference counted, so the old brush has to be deleted before its handle
    // is overwritten, or each rebuild would leak one. The textures need no such step, as their
    // smart pointers drop the old ones.
    if (kResources.m_hBrush != nullptr) {
        DeleteObject(kResources.m_hBrush);
    }
    kResources.m_hBrush = CreateSolidBrush(kEmptyKey);
    if (kResources.m_hFont != nullptr) {
        DeleteObject(kResources.m_hFont);
    }
    kResources.m_hFont = CreateHeadUpFont(iFontSlot);
    // A failure undoes nothing: whatever was made stays in place until ReleasePoolResources or the
    // next call.
    return kResources.m_spScratch && rspTexture && kResources.m_hBrush != nullptr &&
           kResources.m_hFont != nullptr;
}

// ReleasePoolResources
//   The pool's scratch, brush and font and its texture.
void ReleasePoolResources(HeadUpPoolResources& kResources, NiSourceTexturePtr& rspTexture) {
    rspTexture = nullptr;
    kResources.m_spScratch = nullptr;
    if (kResources.m_hBrush != nullptr) {
        DeleteObject(kResources.m_hBrush);
        // The reset lets this be called twice and keeps MakePoolResources from deleting the same
        // handle again.
        kResources.m_hBrush = nullptr;
    }
    if (kResources.m_hFont != nullptr) {
        DeleteObject(kResources.m_hFont);
        kResources.m_hFont = nullptr;
    }
}

} // namespace

bool HeadUpTextManager::CreateStoreSignResources() {
    // Only the table is cleared, not m_kSigns. The list must be empty here, since a sign still
    // alive would sit in a cell the table calls free.
    std::memset(m_aucSignCellsUsed, 0, sizeof(m_aucSignCellsUsed));
    m_uiSignCellCount = kSignCells;
    return MakePoolResources(State().m_kSignResources, m_spSignTexture, kSignScratchWidth,
                             kSignScratchHeight, kSignTextureWidth, kSignTextureHeight,
                             kSignFontSlot);
}

bool HeadUpTextManager::CreateChatBalloonResources() {
    std::memset(m_aucBalloonCellsUsed, 0, sizeof(m_aucBalloonCellsUsed));
    m_uiBalloonCellCount = kBalloonCells;
    return MakePoolResources(State().m_kBalloonResources, m_spBalloonTexture, kBalloonScratchWidth,
                             kBalloonScratchHeight, kBalloonTextureWidth, kBalloonTextureHeight,
                             kBalloonFontSlot);
}

void HeadUpTextManager::ReleaseStoreSignResources() {
    // The signs go first, while the cell count still lets RemoveStoreSign clear their table
    // entries and before the pool lets go of its texture.
    RemoveAllStoreSigns();
    ReleasePoolResources(State().m_kSignResources, m_spSignTexture);
    std::memset(m_aucSignCellsUsed, 0, sizeof(m_aucSignCellsUsed));
    // With a count of 0 TakeFreeCell finds nothing, so no sign can be made until
    // CreateStoreSignResources restores the count.
    m_uiSignCellCount = 0;
}

void HeadUpTextManager::ReleaseChatBalloonResources() {
    RemoveAllChatBalloons();
    ReleasePoolResources(State().m_kBalloonResources, m_spBalloonTexture);
    std::memset(m_aucBalloonCellsUsed, 0, sizeof(m_aucBalloonCellsUsed));
    // ShowChatBalloon then finds neither a free cell nor a balloon to replace, and returns without
    // making one.
    m_uiBalloonCellCount = 0;
}

void HeadUpTextManager::ShowStoreSign(std::uint16_t usHandle) {
    if (m_kSigns.size() >= kSignCells) {
        return;
    }
    const Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr || !IsInShowRange(pkChar)) {
        return;
    }
    StoreSign* pkSign = FindStoreSign(usHandle);
    if (pkSign == nullptr) {
        std::uint32_t uiCell = 0;
        // A new sign never pushes an old one out, unlike a balloon: without a free cell the call
        // ends here.
        if (!TakeFreeCell(m_aucSignCellsUsed, m_uiSignCellCount, uiCell)) {
            return;
        }
        m_kSigns.push_back(std::make_unique<StoreSign>(m_spSignTexture, uiCell));
        // The list owns the sign. Its elements do not move as others are added or erased, so the
        // raw pointer holds until this sign is removed.
        pkSign = m_kSigns.back().get();
        pkSign->SetHandle(usHandle);
        AttachToGroup(m_pkSignGroup, pkSign->GetQuad());
    }

    // The title may fill its 30 bytes without a terminator.
    char acTitle[Char::kHouseTitleSize + 8] = {};
    // Without a title acTitle stays empty and adds no line to the sign. Otherwise it takes a
    // newline, a space and at most 30 bytes, which with the terminator makes 33.
    if (pkChar->m_szHouseTitle[0] != '\0') {
        std::snprintf(acTitle, sizeof(acTitle), "\n %.30s", pkChar->m_szHouseTitle);
    }
    const char* pcKind =
        GetTextData(pkChar->m_ucHouseTitleFlag == 0 ? kBuyingStoreTextId : kSellingStoreTextId);
    char acText[kSignTextSize];
    FormatDisplayText(acText, sizeof(acText), GetTextData(kSignTextId), pkChar->GetName(), pcKind,
                      static_cast<const char*>(acTitle));
    pkSign->SetText(acText);
    // Set for new and existing signs alike, so a repeated call restarts the time of a sign already
    // shown.
    pkSign->SetStartTime(GetFrameClock().m_fCurrent);
}

void HeadUpTextManager::ShowChatBalloon(std::uint16_t usHandle, const char* pcText) {
    const Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar == nullptr || !IsInShowRange(pkChar)) {
        return;
    }
    ChatBalloon* pkBalloon = FindChatBalloon(usHandle);
    if (pkBalloon == nullptr) {
        std::uint32_t uiCell = 0;
        if (!TakeFreeCell(m_aucBalloonCellsUsed, m_uiBalloonCellCount, uiCell)) {
            // Every cell is taken: the oldest balloon gives its cell up.
            if (m_kBalloons.empty()) {
                return;
            }
            // The cell must be read before the removal, which destroys the balloon. New balloons
            // are added at the back, so the front one was made first; a balloon that only got new
            // text keeps its place in the list and can still be the one to go.
            uiCell = m_kBalloons.front()->GetCell();
            RemoveChatBalloon(m_kBalloons.front().get());
            if (uiCell >= m_uiBalloonCellCount) {
                return;
            }
            // RemoveChatBalloon has just marked the cell free, so it is taken again here. With all
            // 36 cells in use and the front balloon in cell 0, cell 0 is freed, marked again and
            // given to the new speaker.
            m_aucBalloonCellsUsed[uiCell] = 1;
        }
        m_kBalloons.push_back(std::make_unique<ChatBalloon>(m_spBalloonTexture, uiCell));
        pkBalloon = m_kBalloons.back().get();
        pkBalloon->SetHandle(usHandle);
        // Once a non-player character has spoken, every balloon stays longer.
        if (pkChar->IsMobActive()) {
            SetBalloonLifetime(ChatBalloon::kNpcLifetime);
        }
        AttachToGroup(m_pkBalloonGroup, pkBalloon->GetQuad());
    }
    // A speaker who already has a balloon keeps its cell and quad; only the text and the start
    // time change.
    pkBalloon->SetText(pcText);
    pkBalloon->SetStartTime(GetFrameClock().m_fCurrent);
}

void HeadUpTextManager::UpdateStoreSigns(float fTime, NiCamera* pkSceneCamera) {
    for (auto it = m_kSigns.begin(); it != m_kSigns.end();) {
        // The iterator moves on before the removal, because RemoveStoreSign erases the element it
        // pointed to; erasing from a list leaves the other iterators valid.
        StoreSign* pkSign = (it++)->get();
        const Char* pkChar = CharManager::GetInstance().FindByHandle(pkSign->GetHandle());
        // A sign ends with its time, with its character, or as soon as the character leaves the
        // store state. Removal is finished before the update pass, so no sign without a character
        // is updated.
        if (!pkSign->IsAlive(fTime) || pkChar == nullptr || pkChar->GetState() != kStoreState) {
            RemoveStoreSign(pkSign);
        }
    }
    for (const std::unique_ptr<StoreSign>& spSign : m_kSigns) {
        spSign->Update(fTime, pkSceneCamera, m_spCamera);
    }
    if (m_pkSignGroup != nullptr) {
        // Runs after the signs have been placed, so that the group carries their new positions
        // into the world transforms.
        m_pkSignGroup->Update(fTime);
    }
}

void HeadUpTextManager::UpdateChatBalloons(float fTime, NiCamera* pkSceneCamera) {
    for (auto it = m_kBalloons.begin(); it != m_kBalloons.end();) {
        ChatBalloon* pkBalloon = (it++)->get();
        // Only time ends a balloon here; the speaker is not looked up, as it is for a sign.
        if (!pkBalloon->IsAlive(fTime)) {
            RemoveChatBalloon(pkBalloon);
        }
    }
    for (const std::unique_ptr<ChatBalloon>& spBalloon : m_kBalloons) {
        spBalloon->Update(fTime, pkSceneCamera, m_spCamera);
    }
    if (m_pkBalloonGroup != nullptr) {
        m_pkBalloonGroup->Update(fTime);
        // The option hides the whole group but does not stop the balloons: they still age and
        // expire, and switching it back on shows those that are left.
        m_pkBalloonGroup->SetAppCulled(GetSystemOptionBlock().m_ucSpeechName == 0);
    }
}

StoreSign* HeadUpTextManager::FindStoreSign(std::uint16_t usHandle) const {
    // A handle has at most one sign, since ShowStoreSign makes one only when this search gives
    // null.
    for (const std::unique_ptr<StoreSign>& spSign : m_kSigns) {
        if (spSign->GetHandle() == usHandle) {
            return spSign.get();
        }
    }
    return nullptr;
}

ChatBalloon* HeadUpTextManager::FindChatBalloon(std::uint16_t usHandle) const {
    for (const std::unique_ptr<ChatBalloon>& spBalloon : m_kBalloons) {
        if (spBalloon->GetHandle() == usHandle) {
            return spBalloon.get();
        }
    }
    return nullptr;
}

// The pointer is compared with the list before it is used, so one that is not in the list, null
// included, changes nothing. After a match the sign is destroyed and the caller's pointer is dead.
void HeadUpTextManager::RemoveStoreSign(StoreSign* pkSign) {
    for (auto it = m_kSigns.begin(); it != m_kSigns.end(); ++it) {
        if (it->get() != pkSign) {
            continue;
        }
        if (pkSign->GetCell() < m_uiSignCellCount) {
            m_aucSignCellsUsed[pkSign->GetCell()] = 0;
        }
        if (m_pkSignGroup != nullptr) {
            // Has to come before the erase, as the quad is asked from the sign.
            m_pkSignGroup->DetachChild(pkSign->GetQuad());
        }
        // The mouse picking must not reach a sign that is gone.
        if (State().m_pkHoveredSign == pkSign) {
            State().m_pkHoveredSign = nullptr;
        }
        m_kSigns.erase(it);
        // The erase has invalidated the iterator, so the loop must not go on.
        return;
    }
}

void HeadUpTextManager::RemoveChatBalloon(ChatBalloon* pkBalloon) {
    for (auto it = m_kBalloons.begin(); it != m_kBalloons.end(); ++it) {
        if (it->get() != pkBalloon) {
            continue;
        }
        // The check keeps the write inside the table when the pool's count is 0.
        if (pkBalloon->GetCell() < m_uiBalloonCellCount) {
            m_aucBalloonCellsUsed[pkBalloon->GetCell()] = 0;
        }
        if (m_pkBalloonGroup != nullptr) {
            m_pkBalloonGroup->DetachChild(pkBalloon->GetQuad());
        }
        m_kBalloons.erase(it);
        return;
    }
}

void HeadUpTextManager::RemoveAllStoreSigns() {
    while (!m_kSigns.empty()) {
        // Going through RemoveStoreSign, rather than clearing the list, also frees the cell,
        // detaches the quad and forgets the hovered sign.
        RemoveStoreSign(m_kSigns.front().get());
    }
}

void HeadUpTextManager::RemoveAllChatBalloons() {
    while (!m_kBalloons.empty()) {
        RemoveChatBalloon(m_kBalloons.front().get());
    }
}

StoreSign* HeadUpTextManager::GetHoveredSign() {
    return State().m_pkHoveredSign;
}

void HeadUpTextManager::SetHoveredSign(StoreSign* pkSign) {
    State().m_pkHoveredSign = pkSign;
}

HeadUpPoolResources& HeadUpTextManager::GetSignResources() {
    return State().m_kSignResources;
}

HeadUpPoolResources& HeadUpTextManager::GetBalloonResources() {
    return State().m_kBalloonResources;
}

float HeadUpTextManager::GetBalloonLifetime() {
    return State().m_fBalloonLifetime;
}

void HeadUpTextManager::SetBalloonLifetime(float fSeconds) {
    State().m_fBalloonLifetime = fSeconds;
}

bool HeadUpTextManager::IsBalloonCellUsed(std::uint32_t uiCell) const {
    // The range is tested first, so a cell past the pool never indexes the table; after a release
    // each cell reads as unused.
    return uiCell < m_uiBalloonCellCount && m_aucBalloonCellsUsed[uiCell] != 0;
}

bool HeadUpTextManager::IsSignCellUsed(std::uint32_t uiCell) const {
    return uiCell < m_uiSignCellCount && m_aucSignCellsUsed[uiCell] != 0;
}
