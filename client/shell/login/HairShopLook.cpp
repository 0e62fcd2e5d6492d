// The parts the shop window tries on the preview, and the way back to the entry look.

#include "client/characters/LookTables.h"
#include "client/characters/PreviewChar.h"
#include "client/shell/login/CHairShopFrameWork.h"
#include "client/shell/login/HairShopWin.h"
#include "client/ui/KtWindowManager.h"

void CHairShopFrameWork::SetHairStyle(std::uint8_t ucHairId) {
    // The style already worn returns here, so the hair is not applied to the preview a second
    // time.
    if (m_pkPreview == nullptr || m_kAppearance.GetHairId() == ucHairId) {
        return;
    }
    m_kAppearance.SetHairId(ucHairId);
    m_pkPreview->ApplyHair(m_kAppearance);
}

void CHairShopFrameWork::SetHairColor(std::uint8_t ucColor) {
    if (m_pkPreview == nullptr || m_kAppearance.GetHairColor() == ucColor) {
        return;
    }
    m_kAppearance.SetHairColor(ucColor);
    m_pkPreview->SetHairColor(m_kAppearance);
}

void CHairShopFrameWork::SetFace(std::uint8_t ucFace) {
    // Tests for a table row instead of a change: an unknown face leaves the appearance as it was,
    // and the current face is applied again.
    if (m_pkPreview == nullptr || FindFaceInfo(ucFace) == nullptr) {
        return;
    }
    m_kAppearance.SetFace(ucFace);
    m_pkPreview->ApplyFaceDefaults(m_kAppearance);
}

void CHairShopFrameWork::ApplyFirstCreationParts(std::uint8_t ucGender) {
    // The hair list depends on class and gender, the other two lists on neither. An empty list
    // keeps the part already worn.
    const std::vector<std::uint8_t> kHairs =
        GetCreationHairRows(m_kAppearance.GetClassId(), ucGender);
    if (!kHairs.empty()) {
        m_kAppearance.SetHairId(kHairs.front());
    }
    const std::vector<std::uint8_t> kColors = GetCreationHairColorRows();
    if (!kColors.empty()) {
        m_kAppearance.SetHairColor(kColors.front());
    }
    const std::vector<std::uint8_t> kFaces = GetCreationFaceRows();
    if (!kFaces.empty()) {
        m_kAppearance.SetFace(kFaces.front());
    }
}

void CHairShopFrameWork::SetGender(std::uint8_t ucGender) {
    // Compares the low bit alone, so 2 counts as gender 0. Below, the gender is read back from the
    // appearance instead of using the raw argument.
    if (m_pkPreview == nullptr || m_kAppearance.GetGender() == (ucGender & 1)) {
        return;
    }
    m_kAppearance.SetGender(ucGender);
    // Returning to the entry gender brings back all three entry parts, so GetPriceTier then finds
    // no change; parts tried on in between are dropped.
    if (m_kAppearance.GetGender() == m_ucEntryGender) {
        m_kAppearance.SetHairId(m_ucEntryHair);
        m_kAppearance.SetHairColor(m_ucEntryColor);
        m_kAppearance.SetFace(m_ucEntryFace);
    } else {
        ApplyFirstCreationParts(m_kAppearance.GetGender());
    }
    RebuildPreview();
}

void CHairShopFrameWork::RestoreEntryLook() {
    if (m_pkShopWin != nullptr) {
        KtWindowManager::GetInstance().BringToFront(m_pkShopWin);
    }
    const CharAppearance kEntry = GetEntryAppearance();
    if (m_kAppearance == kEntry) {
        return;
    }
    m_kAppearance = kEntry;
    RebuildPreview();
}

CharAppearance CHairShopFrameWork::GetEntryAppearance() const {
    // Starting from the current appearance carries over all that the shop does not change, so the
    // comparison in RestoreEntryLook turns on these four values.
    CharAppearance kEntry = m_kAppearance;
    kEntry.SetGender(m_ucEntryGender);
    kEntry.SetHairId(m_ucEntryHair);
    kEntry.SetHairColor(m_ucEntryColor);
    kEntry.SetFace(m_ucEntryFace);
    return kEntry;
}
