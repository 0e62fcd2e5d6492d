#include "client/characters/CharManager.h"

#include <new>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/ui/KtScreenQuad.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiRefPtr.h"

namespace {

bool s_bDropItems = false;
unsigned s_uiPortraitReleases = 0;

// DefaultPortrait
//   The kept default portrait of the portrait caches.
NiRefPtr<NiTexture>& DefaultPortrait() {
    static NiRefPtr<NiTexture> s_spDefault;
    return s_spDefault;
}

} // namespace

CharManager& CharManager::GetInstance() {
    static CharManager s_kManager;
    return s_kManager;
}

CharManager::CharManager() = default;

CharManager::~CharManager() {
    if (g_PKMAINCHAR != nullptr && IsListed(g_PKMAINCHAR)) {
        g_PKMAINCHAR = nullptr;
    }
}

bool CharManager::CreateMainChar() {
    if (g_PKMAINCHAR != nullptr && IsListed(g_PKMAINCHAR)) {
        return true;
    }
    std::unique_ptr<MainChar> spMain(new (std::nothrow) MainChar);
    if (!spMain) {
        return false;
    }
    g_PKMAINCHAR = spMain.get();
    m_kChars.insert(m_kChars.begin(), std::move(spMain));
    return true;
}

PreviewChar* CharManager::CreatePreviewCharFromEntry(const CharListEntry& kEntry,
                                                     const NiPoint3& kPosition,
                                                     const NiPoint3& kDirection, bool bNoIdle) {
    std::unique_ptr<PreviewChar> spPreview(new (std::nothrow) PreviewChar);
    if (!spPreview) {
        return nullptr;
    }
    spPreview->InitFromEntry(kEntry);
    spPreview->SetPosition(kPosition.x, kPosition.y, kPosition.z, kDirection);
    if (!bNoIdle) {
        spPreview->ResumeIdle();
    }
    PreviewChar* pkPreview = spPreview.get();
    m_kChars.push_back(std::move(spPreview));
    return pkPreview;
}

PreviewChar* CharManager::CreatePreviewChar(const CharAppearance& kAppearance,
                                            const NiPoint3& kPosition, const NiPoint3& kDirection,
                                            std::uint32_t uiPreviewKind) {
    std::unique_ptr<PreviewChar> spPreview(new (std::nothrow) PreviewChar);
    if (!spPreview || !spPreview->ApplyAppearance(kAppearance, uiPreviewKind)) {
        return nullptr;
    }
    spPreview->SetPosition(kPosition.x, kPosition.y, kPosition.z, kDirection);
    if (uiPreviewKind == 0) {
        spPreview->ResumeIdle();
    }
    PreviewChar* pkPreview = spPreview.get();
    m_kChars.push_back(std::move(spPreview));
    return pkPreview;
}

Char* CharManager::FindByHandle(std::uint16_t usHandle) const {
    if (usHandle == Char::kNoHandle) {
        return nullptr;
    }
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        if (spChar->GetHandle() == usHandle) {
            return spChar.get();
        }
    }
    return nullptr;
}

bool CharManager::IsListed(const Char* pkChar) const {
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        if (spChar.get() == pkChar) {
            return true;
        }
    }
    return false;
}

void CharManager::Remove(Char* pkChar) {
    for (auto kIt = m_kChars.begin(); kIt != m_kChars.end(); ++kIt) {
        if (kIt->get() == pkChar) {
            if (pkChar == g_PKMAINCHAR) {
                g_PKMAINCHAR = nullptr;
            }
            // Out of the list first: the character's destruction must not find itself listed.
            std::unique_ptr<Char> spGone = std::move(*kIt);
            m_kChars.erase(kIt);
            return;
        }
    }
}

void CharManager::RemoveAll() {
    std::vector<std::unique_ptr<Char>> kGone;
    std::vector<std::unique_ptr<Char>> kKept;
    for (std::unique_ptr<Char>& spChar : m_kChars) {
        if (spChar.get() == g_PKMAINCHAR) {
            kKept.push_back(std::move(spChar));
        } else {
            kGone.push_back(std::move(spChar));
        }
    }
    m_kChars = std::move(kKept);
}

void CharManager::RemoveEverything() {
    g_PKMAINCHAR = nullptr;
    std::vector<std::unique_ptr<Char>> kGone = std::move(m_kChars);
    m_kChars.clear();
}

void CharManager::Shutdown() {
    RemoveEverything();
}

void CharManager::Update(float fTime) {
    // By index: an update may not add characters, but the list is read afresh each step.
    for (std::size_t i = 0; i < m_kChars.size(); i++) {
        m_kChars[i]->UpdateNearMainChar(fTime);
    }
}

void CharManager::SetDefaultSpeeds(float fWalk, float fRun) {
    m_fWalkSpeed = fWalk;
    m_fRunSpeed = fRun;
}

bool DropItemManager::Init() {
    s_bDropItems = true;
    return true;
}

void DropItemManager::Shutdown() {
    s_bDropItems = false;
}

bool DropItemManager::IsInitialized() {
    return s_bDropItems;
}

void Portrait::ReleaseAll() {
    DefaultPortrait() = nullptr;
    s_uiPortraitReleases++;
}

NiTexture* Portrait::GetDefaultTexture() {
    NiRefPtr<NiTexture>& spDefault = DefaultPortrait();
    if (spDefault == nullptr) {
        NiSourceTexturePtr spLoaded =
            CreateTextureFromFile(JoinPath(GetDataDir(), kDefaultPortraitFile));
        spDefault = static_cast<NiTexture*>(spLoaded);
    }
    if (spDefault == nullptr) {
        NiSourceTexturePtr spBlack = KtScreenQuad::CreateSolidTexture(0, 0, 0, 255);
        spDefault = static_cast<NiTexture*>(spBlack);
    }
    return spDefault;
}

unsigned Portrait::GetReleaseCount() {
    return s_uiPortraitReleases;
}
