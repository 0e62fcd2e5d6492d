// The face and hair of an assembled character's look. The body model carries its own face
// (nodes named with "#Face"), its own hair (nodes named with "#Hair") and built-in hair parts
// ("#" + a part name); a face model or separate hair parts replace them. The hair colour tints
// the hair parts through their detail maps.

#include <cstring>
#include <string>

#include "client/characters/CharLook.h"
#include "client/characters/LookRows.h"
#include "client/characters/LookTables.h"
#include "client/characters/ModelPartCache.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

constexpr int kTexturingProperty = 8;

// The six part entries of a "HairInfo.brn" row: the enabled byte, the model name one byte after
// it and the texture name 33 bytes after it; the two untinted part numbers (1-6).
constexpr std::uint32_t kHairPartOffsets[kHairPartCount] = {86, 151, 216, 289, 354, 419};
constexpr std::uint32_t kHairModelAfter = 1;
constexpr std::uint32_t kHairTextureAfter = 33;
constexpr std::uint32_t kUntintedOffsets[2] = {281, 285};
// "HairColorInfo.brn": the detail texture name.
constexpr std::uint32_t kColourDetailOffset = 46;

// The maps the hair colour makes: set 0, wrapped, trilinear.
constexpr NiTexturingProperty::ClampMode kNewMapClamp = NiTexturingProperty::WRAP_S_WRAP_T;
constexpr NiTexturingProperty::FilterMode kNewMapFilter = NiTexturingProperty::FILTER_TRILERP;

bool IsEmptyOrDash(const std::string& kName) {
    return kName.empty() || kName == "-";
}

NiTexturingProperty* TexturingOf(NiAVObject* pkObject) {
    return NiDynamicCast<NiTexturingProperty>(pkObject->GetProperty(kTexturingProperty));
}

// PutMap
//   The texture in the slot: the slot's map takes it, or a new map is made.
void PutMap(NiTexturingProperty* pkTexturing, std::uint32_t uiSlot, NiTexture* pkTexture) {
    if (NiTexturingProperty::Map* pkMap = pkTexturing->GetMap(uiSlot)) {
        pkMap->SetTexture(pkTexture);
        return;
    }
    pkTexturing->SetMap(uiSlot,
                        new NiTexturingProperty::Map(pkTexture, 0, kNewMapClamp, kNewMapFilter));
}

// ForEachTexturedGeometry
//   Calls fnVisit with every geometry at or below the object that has a texturing property.
template <typename Visit>
void ForEachTexturedGeometry(NiAVObject* pkObject, const Visit& fnVisit) {
    if (pkObject == nullptr) {
        return;
    }
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        if (NiTexturingProperty* pkTexturing = TexturingOf(pkGeometry)) {
            fnVisit(pkTexturing);
        }
        return;
    }
    if (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
            ForEachTexturedGeometry(pkNode->GetAt(ui), fnVisit);
        }
    }
}

// ForEachNodeNamedWith
//   Calls fnVisit with every node at or below the object whose name holds the text.
template <typename Visit>
void ForEachNodeNamedWith(NiAVObject* pkObject, const char* pcPart, const Visit& fnVisit) {
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode == nullptr) {
        return;
    }
    const char* pcName = pkNode->GetName();
    if (pcName != nullptr && std::strstr(pcName, pcPart) != nullptr) {
        fnVisit(pkNode);
    }
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        ForEachNodeNamedWith(pkNode->GetAt(ui), pcPart, fnVisit);
    }
}

void DetachAllChildren(NiNode* pkNode) {
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        pkNode->DetachChildAt(ui);
    }
}

} // namespace

bool CharLook::SetNodeBaseTexture(NiNode* pkNode, NiTexture* pkTexture) {
    if (pkNode == nullptr || pkTexture == nullptr) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        NiAVObject* pkChild = pkNode->GetAt(ui);
        if (pkChild == nullptr) {
            continue;
        }
        if (NiTexturingProperty* pkTexturing = TexturingOf(pkChild)) {
            pkTexturing->SetBaseTexture(pkTexture);
        }
    }
    return true;
}

void CharLook::ApplyFace() {
    ModelPartCache& kCache = ModelPartCache::GetInstance();
    NiTexture* pkFaceTexture = kCache.GetFaceTexture(m_ucClass, m_ucGender, m_ucFaceTexture);
    NiTexture* pkEyeTexture = kCache.GetEyeTexture(m_ucClass, m_ucGender, m_ucFaceTexture);
    NiNode* pkFaceLink = m_apSlotNode[SLOT_FACE_LINK];

    if (m_ucFaceModel == 0) {
        if (m_pDefaultFace == nullptr) {
            return;
        }
        m_pDefaultFace->SetAppCulled(false);
        if (pkFaceLink != nullptr) {
            DetachAllChildren(pkFaceLink);
            pkFaceLink->Update(0.0f, false);
        }
        m_spFace = m_pDefaultFace;
        if (pkFaceTexture != nullptr) {
            BaseTextureVisitor(pkFaceTexture).Apply(m_pDefaultFace);
        }
        // The face model's eye shape went with the slot's children.
        m_pFaceEyeShape = nullptr;
        SetNodeBaseTexture(NiDynamicCast<NiNode>(m_pEyeShape), pkEyeTexture);
        return;
    }

    if (m_pDefaultFace != nullptr) {
        m_pDefaultFace->SetAppCulled(true);
    }
    NiNodePtr spFaceModel = kCache.GetFaceModel(m_ucClass, m_ucGender, m_ucFaceModel);
    if (spFaceModel == nullptr) {
        return;
    }
    NiNodePtr spLod = NiDynamicCast<NiNode>(spFaceModel->FindObjectByName("LODGroup01"));
    NiAVObjectPtr spEyeShape = spFaceModel->FindObjectByName("EyeShape");
    if (spLod != nullptr && AttachToSlot(SLOT_FACE_LINK, spLod, 0)) {
        m_spFace = spLod;
    }
    if (pkFaceLink != nullptr && pkFaceTexture != nullptr) {
        BaseTextureVisitor(pkFaceTexture).Apply(pkFaceLink);
    }
    if (spEyeShape != nullptr && m_pEyeShape != nullptr && pkFaceLink != nullptr) {
        m_pEyeShape->SetAppCulled(true);
        if (m_pFaceEyeShape != nullptr) {
            // The eye shape of the face before is let go of rather than kept hidden, so that
            // changing faces does not pile up shapes on the slot.
            m_pFaceEyeShape->SetAppCulled(true);
            if (NiNode* pkParent = m_pFaceEyeShape->GetParent()) {
                pkParent->DetachChild(m_pFaceEyeShape);
            }
            m_pFaceEyeShape = nullptr;
        }
        pkFaceLink->AttachChild(spEyeShape);
        pkFaceLink->Update(0.0f, false);
        m_pFaceEyeShape = spEyeShape;
    }
    SetNodeBaseTexture(NiDynamicCast<NiNode>(m_pFaceEyeShape), pkEyeTexture);
}

void CharLook::RemoveHair() {
    ForEachNodeNamedWith(m_pModel, "#Hair", [](NiNode* pkNode) { pkNode->SetAppCulled(true); });
    if (NiNode* pkHairLink = m_apSlotNode[SLOT_HAIR_LINK]) {
        for (std::uint32_t ui = pkHairLink->GetChildCount(); ui-- > 0;) {
            NiAVObject* pkChild = pkHairLink->GetAt(ui);
            const char* pcName = pkChild != nullptr ? pkChild->GetName() : nullptr;
            if (pcName != nullptr && std::strcmp(pcName, kHairPartsNodeName) == 0) {
                pkHairLink->DetachChildAt(ui);
            }
        }
        pkHairLink->Update(0.0f, false);
    }
    for (NiNodePtr& rspPart : m_aspHairPart) {
        rspPart = nullptr;
    }
}

void CharLook::ApplyHair(std::uint8_t ucHairId) {
    const std::uint8_t* pucRow = FindHairInfo(ucHairId);
    if (pucRow == nullptr) {
        return;
    }
    m_ucHairId = ucHairId;
    RemoveHair();
    ModelPartCache& kCache = ModelPartCache::GetInstance();
    for (std::uint32_t k = 0; k < kHairPartCount; k++) {
        const std::uint32_t uiEntry = kHairPartOffsets[k];
        const std::string kModel = RowName(pucRow, uiEntry + kHairModelAfter);
        if (IsEmptyOrDash(kModel)) {
            continue;
        }
        const std::string kTexture = RowName(pucRow, uiEntry + kHairTextureAfter);
        if (RowU8Or(pucRow, uiEntry, 0) != 0) {
            NiNodePtr spPart =
                kCache.GetHairPart(m_ucClass, m_ucGender, ucHairId, static_cast<std::uint8_t>(k),
                                   kModel.c_str(), kTexture.c_str());
            if (spPart != nullptr && AttachToSlot(SLOT_HAIR_LINK, spPart, 0)) {
                m_aspHairPart[k] = spPart;
            }
            continue;
        }
        NiNode* pkBuiltIn =
            m_pModel != nullptr
                ? NiDynamicCast<NiNode>(m_pModel->FindObjectByName(("#" + kModel).c_str()))
                : nullptr;
        if (pkBuiltIn == nullptr) {
            continue;
        }
        m_aspHairPart[k] = pkBuiltIn;
        pkBuiltIn->SetAppCulled(false);
        if (!IsEmptyOrDash(kTexture)) {
            kCache.ApplyPartTexture(m_ucClass, m_ucGender, pkBuiltIn, kTexture.c_str());
        }
    }
    ApplyHairColour(m_ucHairColour);
}

bool CharLook::ApplyHairColour(std::uint8_t ucColourId) {
    const std::uint8_t* pucColour = FindHairColorInfo(ucColourId);
    if (pucColour == nullptr) {
        return false;
    }
    ModelPartCache& kCache = ModelPartCache::GetInstance();
    const std::string kDetailName = RowName(pucColour, kColourDetailOffset);
    NiTexture* pkDetail =
        kCache.GetHairDetailTexture(RowU8Or(pucColour, 0, 0), kDetailName.c_str());
    const std::uint8_t* pucHair = FindHairInfo(m_ucHairId);
    for (std::uint32_t k = 0; k < kHairPartCount; k++) {
        NiNode* pkPart = m_aspHairPart[k];
        if (pkPart == nullptr) {
            continue;
        }
        bool bUntinted = false;
        for (std::uint32_t uiOffset : kUntintedOffsets) {
            std::uint32_t uiPart = 0;
            bUntinted = bUntinted || (RowU32(pucHair, uiOffset, uiPart) && uiPart == k + 1);
        }
        // The untinted part's own texture, as the hair part cache keeps it.
        NiTexturePtr spOwn;
        if (bUntinted && pkDetail != nullptr) {
            const std::string kTexture = RowName(pucHair, kHairPartOffsets[k] + kHairTextureAfter);
            char acRelative[kPartNameSize];
            MakePartPath(acRelative, sizeof(acRelative), false, kTexture.c_str(), m_ucGender,
                         m_ucClass);
            if (!IsEmptyOrDash(kTexture) && acRelative[0] != '\0') {
                spOwn = kCache.FindHairPartTexture(acRelative);
            }
        }
        ForEachTexturedGeometry(pkPart, [&](NiTexturingProperty* pkTexturing) {
            if (pkDetail == nullptr) {
                pkTexturing->SetDetailMap(nullptr);
            } else if (bUntinted) {
                pkTexturing->SetDetailMap(nullptr);
                if (spOwn != nullptr) {
                    PutMap(pkTexturing, NiTexturingProperty::BASE_INDEX, spOwn);
                }
            } else {
                PutMap(pkTexturing, NiTexturingProperty::DETAIL_INDEX, pkDetail);
            }
        });
        pkPart->UpdateProperties();
    }
    return true;
}
