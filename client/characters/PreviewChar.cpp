#include "client/characters/PreviewChar.h"

#include <cstring>

#include "client/characters/CharAppearance.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/LookTables.h"

PreviewChar::PreviewChar() : m_uiPreviewKind(0), m_uiShaderApplies(0) {
    m_spRootNode->SetAppCulled(false);
    m_kLook.m_ucFaceModel = kNoFaceNumber;
    m_kLook.m_ucFaceTexture = kNoFaceNumber;
}

void PreviewChar::SetAppearanceBytes(const std::uint8_t* puc4) {
    std::memcpy(m_aucAppearance, puc4, sizeof(m_aucAppearance));
    const CharAppearance kAppearance = CharAppearance::FromBytes(puc4);
    m_kLook.m_ucClass = kAppearance.GetClassId();
    m_kLook.m_ucGender = kAppearance.GetGender();
    m_kLook.m_ucHairId = kAppearance.GetHairId();
    m_kLook.m_ucHairColour = kAppearance.GetHairColor();
    m_kLook.m_ucLookFlags = kAppearance.GetLookField();
}

void PreviewChar::InitFromEntry(const CharListEntry& kEntry) {
    // The look block is copied whole; the model it dresses is built with the animation code.
    SetFromAppearance(m_kLook, CharAppearance::FromBytes(kEntry.GetAppearance()));
    const EquipLook kLook = EquipLook::FromBytes(kEntry.GetLookBlock());
    m_kLook.SetEquipLook(&kLook);
    SetAppearanceBytes(kEntry.GetAppearance());
}

bool PreviewChar::ApplyAppearance(const CharAppearance& kAppearance, std::uint32_t uiPreviewKind) {
    SetAppearanceBytes(kAppearance.GetBytes());
    TakeFaceNumbers(kAppearance);
    m_uiPreviewKind = uiPreviewKind;
    return BuildModel(false, uiPreviewKind);
}

bool PreviewChar::ApplyFaceDefaults(const CharAppearance& kAppearance) {
    if (!TakeFaceNumbers(kAppearance)) {
        return false;
    }
    m_aucAppearance[3] = kAppearance.GetFace();
    ApplyShaders();
    return true;
}

bool PreviewChar::ApplyHair(const CharAppearance& kAppearance) {
    if (FindHairInfo(kAppearance.GetHairId()) == nullptr ||
        FindHairColorInfo(kAppearance.GetHairColor()) == nullptr) {
        return false;
    }
    CharAppearance kKept = CharAppearance::FromBytes(m_aucAppearance);
    kKept.SetHairId(kAppearance.GetHairId());
    kKept.SetHairColor(kAppearance.GetHairColor());
    SetAppearanceBytes(kKept.GetBytes());
    ApplyShaders();
    return true;
}

bool PreviewChar::SetHairColor(const CharAppearance& kAppearance) {
    if (FindHairColorInfo(kAppearance.GetHairColor()) == nullptr) {
        return false;
    }
    CharAppearance kKept = CharAppearance::FromBytes(m_aucAppearance);
    kKept.SetHairColor(kAppearance.GetHairColor());
    SetAppearanceBytes(kKept.GetBytes());
    ApplyShaders();
    return true;
}

void PreviewChar::RefreshEquipment2() {
    RefreshEquipment();
}

bool PreviewChar::TakeFaceNumbers(const CharAppearance& kAppearance) {
    std::uint8_t ucModel = kNoFaceNumber;
    std::uint8_t ucTexture = kNoFaceNumber;
    if (!GetFaceDefaults(kAppearance.GetFace(), GetBaseClassId(kAppearance.GetClassId()),
                         kAppearance.GetGender(), ucModel, ucTexture)) {
        return false;
    }
    if (ucModel != kNoFaceNumber) {
        m_kLook.m_ucFaceModel = ucModel;
    }
    if (ucTexture != kNoFaceNumber) {
        m_kLook.m_ucFaceTexture = ucTexture;
    }
    return true;
}

void PreviewChar::ApplyShaders() {
    m_uiShaderApplies++;
}
