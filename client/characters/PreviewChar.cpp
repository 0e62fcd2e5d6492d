#include "client/characters/PreviewChar.h"

#include "client/characters/CharAppearance.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/LookTables.h"

PreviewChar::PreviewChar()
    : m_ucFaceModel(kNoFaceNumber), m_ucFaceTexture(kNoFaceNumber), m_uiPreviewKind(0),
      m_uiShaderApplies(0) {
    GetModelRoot()->SetAppCulled(false);
}

void PreviewChar::InitFromEntry(const CharListEntry& kEntry) {
    SetAppearance(kEntry.GetAppearance());
    SetLookBlock(kEntry.GetLookBlock());
}

bool PreviewChar::ApplyAppearance(const CharAppearance& kAppearance, std::uint32_t uiPreviewKind) {
    SetAppearance(kAppearance.GetBytes());
    TakeFaceNumbers(kAppearance);
    m_uiPreviewKind = uiPreviewKind;
    return true;
}

bool PreviewChar::ApplyFaceDefaults(const CharAppearance& kAppearance) {
    if (!TakeFaceNumbers(kAppearance)) {
        return false;
    }
    CharAppearance kKept = CharAppearance::FromBytes(GetAppearance());
    kKept.SetFace(kAppearance.GetFace());
    SetAppearance(kKept.GetBytes());
    ApplyShaders();
    return true;
}

bool PreviewChar::ApplyHair(const CharAppearance& kAppearance) {
    if (FindHairInfo(kAppearance.GetHairId()) == nullptr ||
        FindHairColorInfo(kAppearance.GetHairColor()) == nullptr) {
        return false;
    }
    CharAppearance kKept = CharAppearance::FromBytes(GetAppearance());
    kKept.SetHairId(kAppearance.GetHairId());
    kKept.SetHairColor(kAppearance.GetHairColor());
    SetAppearance(kKept.GetBytes());
    ApplyShaders();
    return true;
}

bool PreviewChar::SetHairColor(const CharAppearance& kAppearance) {
    if (FindHairColorInfo(kAppearance.GetHairColor()) == nullptr) {
        return false;
    }
    CharAppearance kKept = CharAppearance::FromBytes(GetAppearance());
    kKept.SetHairColor(kAppearance.GetHairColor());
    SetAppearance(kKept.GetBytes());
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
        m_ucFaceModel = ucModel;
    }
    if (ucTexture != kNoFaceNumber) {
        m_ucFaceTexture = ucTexture;
    }
    return true;
}

void PreviewChar::ApplyShaders() {
    m_uiShaderApplies++;
}
