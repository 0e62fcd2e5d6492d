/*
 * Runs the screen layer that carries chat balloons, name plates and store signs above the scene.
 * Build makes the camera, the three groups and the drawing resources; after that each frame calls
 * Update, which decides what is shown and where, and then Render, which culls and draws the layer.
 * Name plates take their cells from one atlas of limited size, so a nearer character can push out
 * the plate of a farther one. Clear empties the layer for further use, while Shutdown takes it
 * down.
 */
#include "client/world/headup/HeadUpTextManager.h"

#include <new>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/services/OptionSettings.h"
#include "client/ui/KtWinText.h"
#include "client/world/WorldGameHooks.h"
#include "client/world/headup/ChatBalloon.h"
#include "client/world/headup/NamePlate.h"
#include "client/world/headup/StoreSign.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiSortAdjustNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

// The two plate layouts of the atlas: cell width, cell height, font slot and cells asked for.
struct PlateLayout {
    std::int32_t m_iWidth;
    std::int32_t m_iHeight;
    int m_iFontSlot;
    std::uint32_t m_uiCount;
};
constexpr PlateLayout kLayout2D = {510, 12, 0, 190};
constexpr PlateLayout kLayout3D = {1020, 42, 10, 100};

float DistanceSquared(const NiPoint3& kA, const NiPoint3& kB) {
    // The square root is left out because the distances are only compared with each other, and
    // squares keep the same order: an offset of (3, 4, 0) gives 25.
    const NiPoint3 kD = kA - kB;
    return kD.x * kD.x + kD.y * kD.y + kD.z * kD.z;
}

} // namespace

void HeadUpTextManager::AttachToGroup(NiNode* pkGroup, NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return;
    }
    // Objects come and go all the time: the slot a removed one left is taken again, so that
    // the group's child array does not grow with every object ever shown.
    if (pkGroup != nullptr) {
        pkGroup->AttachChild(pkObject, true);
    }
    // Inherited properties and effects come from the parents, so these updates have to follow the
    // attach. Without a group the object is still updated, just on its own.
    pkObject->UpdateProperties();
    pkObject->UpdateEffects();
    pkObject->Update(0.0f);
}

HeadUpTextManager::HeadUpTextManager() = default;

HeadUpTextManager::~HeadUpTextManager() {
    RemoveAllChatBalloons();
    RemoveAllNamePlates();
    RemoveAllStoreSigns();
}

HeadUpTextManager& HeadUpTextManager::GetInstance() {
    static HeadUpTextManager s_kInstance;
    return s_kInstance;
}

bool HeadUpTextManager::Build() {
    // 1: the layer's screen camera, fitted to the screen; its root holds the layer.
    m_spCamera = new (std::nothrow) KtUiCamera;
    if (!m_spCamera) {
        return false;
    }
    m_spCamera->SetScreenFrustum();
    m_pkRoot = m_spCamera->GetUiRoot();

    // 2: balloons, plates and signs in that order under one sort node.
    NiRefPtr<NiSortAdjustNode> spSort = new NiSortAdjustNode;
    spSort->SetSortingMode(NiSortAdjustNode::SORTING_ON);
    m_pkRoot->AttachChild(spSort);
    NiNodePtr spBalloons = new NiNode;
    NiNodePtr spPlates = new NiNode;
    NiNodePtr spSigns = new NiNode;
    spSort->AttachChild(spBalloons);
    spSort->AttachChild(spPlates);
    spSort->AttachChild(spSigns);
    m_pkBalloonGroup = spBalloons;
    m_pkPlateGroup = spPlates;
    m_pkSignGroup = spSigns;

    // 3: the layer does not test the depth of the scene but writes its own.
    NiZBufferProperty* pkDepth =
        NiDynamicCast<NiZBufferProperty>(m_pkRoot->GetProperty(NiProperty::ZBUFFER));
    // A depth property the root already has is changed in place; a new one is attached only when
    // there is none.
    if (pkDepth == nullptr) {
        NiRefPtr<NiZBufferProperty> spDepth = new NiZBufferProperty;
        m_pkRoot->AttachPropertyRef(spDepth);
        pkDepth = spDepth;
    }
    pkDepth->SetZBufferTest(false);
    pkDepth->SetZBufferWrite(true);

    // 4: blended by the texts' alpha, the faintest edges cut by the alpha test.
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetFlags(kAlphaFlags);
    spAlpha->SetTestRef(kAlphaTestReference);
    m_pkRoot->AttachPropertyRef(spAlpha);

    // 5: a white material of its own.
    m_pkRoot->ReleaseProperty(m_pkRoot->GetProperty(NiProperty::MATERIAL));
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    const NiColor kWhite(1.0f, 1.0f, 1.0f);
    spMaterial->SetAmbientColor(kWhite);
    spMaterial->SetDiffuseColor(kWhite);
    // The emitted colour needs no light source, so the texts do not depend on any lamp in the
    // layer.
    spMaterial->SetEmittance(kWhite);
    spMaterial->SetAlpha(1.0f);
    m_pkRoot->AttachPropertyRef(spMaterial);

    // 6.
    m_pkRoot->UpdateProperties();
    // The properties attached above reach the groups through the update pass, which is why it
    // stands after the last attach.
    m_pkRoot->UpdateEffects();
    m_pkRoot->Update(0.0f);
    m_spCamera->Update(0.0f);

    // A false answer leaves the parts built so far in place until Shutdown releases them.
    if (!CreateChatBalloonResources()) {
        return false;
    }
    if (!SetNamePlateLayout(GetSystemOptionBlock().m_ucNamePanel3D)) {
        return false;
    }
    return CreateStoreSignResources();
}

void HeadUpTextManager::Update(float fTime, NiCamera* pkSceneCamera) {
    // Last frame's hovered sign is forgotten first, so a sign found after the updates was set
    // during this pass and is not a leftover pointer.
    SetHoveredSign(nullptr);
    UpdateNamePlates(fTime, pkSceneCamera);
    UpdateStoreSigns(fTime, pkSceneCamera);
    StoreSign* pkHovered = GetHoveredSign();
    if (pkHovered != nullptr) {
        const Char* pkChar = CharManager::GetInstance().FindByHandle(pkHovered->GetHandle());
        // The character is looked up anew: it may be gone, or its store closed, and then the sign
        // is not redrawn in the hover colour.
        if (pkChar != nullptr && pkChar->GetState() == kStoreState) {
            pkHovered->SetTextColour(kHoveredSignColour);
            pkHovered->DrawLastText();
        }
    }
    UpdateChatBalloons(fTime, pkSceneCamera);
    // The root is updated after all three groups, so that the positions set above reach the world
    // transforms before Render culls with them.
    if (m_pkRoot != nullptr) {
        m_pkRoot->Update(fTime);
    }
    if (m_spCamera) {
        m_spCamera->Update(fTime);
    }
}

void HeadUpTextManager::Render() {
    // Before Build and after Shutdown there is no camera or root, and the call does nothing.
    if (!m_spCamera || m_pkRoot == nullptr) {
        return;
    }
    NiFrustumPlaneSet kCuller(&m_kVisible);
    NiDrawScene(m_spCamera, m_pkRoot, kCuller, &m_kVisible);
}

bool HeadUpTextManager::SetNamePlateLayout(std::uint32_t uiMode) {
    // Each plate was initialised with the atlas, so all of them go before its cells are laid out
    // anew. The next Update creates the plates that are still wanted. Any mode but 0 takes the 3D
    // layout.
    RemoveAllNamePlates();
    const PlateLayout& kLayout = uiMode == 0 ? kLayout2D : kLayout3D;
    return m_kAtlas.Setup(kLayout.m_iWidth, kLayout.m_iHeight, kLayout.m_iFontSlot,
                          kLayout.m_uiCount);
}

void HeadUpTextManager::Clear() {
    RemoveAllChatBalloons();
    RemoveAllNamePlates();
    RemoveAllStoreSigns();
}

void HeadUpTextManager::Shutdown() {
    ReleaseChatBalloonResources();
    // Plates have to go while the atlas they were initialised with is still set up.
    RemoveAllNamePlates();
    m_kAtlas.Shutdown();
    ReleaseStoreSignResources();
    m_kVisible.RemoveAll();
    // These point into the layer's tree, so they are cleared before the camera that holds the tree
    // is let go. RemoveNamePlate tests the plate group for null and skips the detach from then on.
    m_pkBalloonGroup = nullptr;
    m_pkPlateGroup = nullptr;
    m_pkSignGroup = nullptr;
    m_pkRoot = nullptr;
    m_spCamera = nullptr;
}

void HeadUpTextManager::UpdateNamePlates(float fTime, NiCamera* pkSceneCamera) {
    // 1: plates that no longer stand for what their things show.
    for (auto kIt = m_kPlates.begin(); kIt != m_kPlates.end();) {
        // The iterator steps on before the plate may be erased. This needs a container whose other
        // iterators survive an erase, as those of std::list do.
        NamePlate* pkPlate = (kIt++)->get();
        if (!pkPlate->IsValid(pkSceneCamera)) {
            RemoveNamePlate(pkPlate);
        }
    }
    // 2: characters; a character running a store gets its sign instead.
    for (const std::unique_ptr<Char>& spChar : CharManager::GetInstance().GetChars()) {
        const std::uint16_t usHandle = spChar->GetHandle();
        // This test comes before the store test, so a character that opens a store gets its sign
        // only once step 1 has dropped its plate.
        if (FindNamePlate(usHandle) != nullptr) {
            continue;
        }
        if (spChar->GetState() == kStoreState) {
            if (FindStoreSign(usHandle) == nullptr) {
                ShowStoreSign(usHandle);
            }
        } else if (ShouldShowCharName(usHandle, pkSceneCamera)) {
            // The position serves only to weigh this character against the plates already shown
            // when the atlas is full.
            CreateNamePlate(usHandle, spChar->GetPosition(), kCharPlate);
        }
    }
    // 3: dropped items.
    for (const std::unique_ptr<GroundItemEntry>& spItem : g_kGroundItems.GetEntries()) {
        const std::uint16_t usHandle = spItem->m_usHandle;
        if (FindNamePlate(usHandle) == nullptr && spItem->m_spNode &&
            ShouldShowGroundItemName(usHandle, pkSceneCamera)) {
            CreateNamePlate(usHandle, spItem->m_spNode->GetTranslate(), kGroundItemPlate);
        }
    }
    // 4: house objects, by ascending id.
    if (const MiniHouseNodeTree* pkTree = GetWorldGameHooks().GetMiniHouseNodeTree()) {
        for (const auto& [usId, pkObject] : *pkTree) {
            if (FindNamePlate(usId) == nullptr && pkObject != nullptr &&
                pkObject->pkNode != nullptr && ShouldShowMiniHouseObjectName(usId, pkSceneCamera)) {
                CreateNamePlate(usId, pkObject->pkNode->GetWorldTranslate(), kMiniHousePlate);
            }
        }
    }
    // 5.
    for (const std::unique_ptr<NamePlate>& spPlate : m_kPlates) {
        // Runs after the creation steps, so that a new plate is placed in the same frame it
        // appears.
        spPlate->Update(fTime, pkSceneCamera, m_spCamera);
    }
}

NamePlate* HeadUpTextManager::CreateNamePlate(std::uint16_t usHandle, const NiPoint3& kPoint,
                                              std::uint32_t uiKind) {
    // Makes room by giving up the farthest plates. When none is farther than the new point, the
    // new plate is refused and the caller gets null.
    while (!m_kAtlas.HasFreeCell()) {
        NamePlate* pkFarthest = FindFarthestNamePlate(kPoint);
        if (pkFarthest == nullptr) {
            return nullptr;
        }
        RemoveNamePlate(pkFarthest);
    }
    // The lookup has to follow the loop above, which could otherwise destroy the very plate about
    // to be returned.
    if (NamePlate* pkPlate = FindNamePlate(usHandle)) {
        return pkPlate;
    }
    std::unique_ptr<NamePlate> spPlate;
    switch (uiKind) {
    case kCharPlate:
        spPlate = std::make_unique<CharNamePlate>();
        break;
    case kGroundItemPlate:
        spPlate = std::make_unique<GroundItemNamePlate>();
        break;
    case kMiniHousePlate:
        spPlate = std::make_unique<MiniHouseObjectNamePlate>();
        break;
    default:
        return nullptr;
    }
    // Taken before the move, which leaves spPlate empty.
    NamePlate* pkPlate = spPlate.get();
    m_kPlates.push_back(std::move(spPlate));
    // Init precedes the attach because the group receives whatever node the plate has at that
    // moment, and a null node is skipped.
    pkPlate->Init(usHandle, &m_kAtlas);
    AttachToGroup(m_pkPlateGroup, pkPlate->GetNode());
    return pkPlate;
}

NamePlate* HeadUpTextManager::FindFarthestNamePlate(const NiPoint3& kPoint) const {
    if (g_PKMAINCHAR == nullptr) {
        return nullptr;
    }
    const NiPoint3 kMain = g_PKMAINCHAR->GetPosition();
    // Starting from the new point's own distance means only plates farther than it can be chosen.
    // With the new point at 10 and plates at 8 and 15, the squares are 100, 64 and 225, and the
    // plate at 15 is returned; with only the one at 8, the answer is null. An equal distance does
    // not count as farther.
    float fThreshold = DistanceSquared(kMain, kPoint);
    NamePlate* pkFarthest = nullptr;
    const CharManager& kChars = CharManager::GetInstance();
    for (const std::unique_ptr<NamePlate>& spPlate : m_kPlates) {
        const Char* pkChar = kChars.FindByHandle(spPlate->GetHandle());
        // A plate whose handle finds no character has no position to compare here, so it is never
        // chosen to make room.
        if (pkChar == nullptr) {
            continue;
        }
        const float fDistance = DistanceSquared(kMain, pkChar->GetPosition());
        if (fDistance > fThreshold) {
            fThreshold = fDistance;
            pkFarthest = spPlate.get();
        }
    }
    return pkFarthest;
}

NamePlate* HeadUpTextManager::FindNamePlate(std::uint16_t usHandle) const {
    for (const std::unique_ptr<NamePlate>& spPlate : m_kPlates) {
        // The handle alone is compared, not the kind of plate, so characters, dropped items and
        // house objects need handles that differ from each other.
        if (spPlate->GetHandle() == usHandle) {
            return spPlate.get();
        }
    }
    return nullptr;
}

void HeadUpTextManager::RemoveNamePlate(NamePlate* pkPlate) {
    for (auto kIt = m_kPlates.begin(); kIt != m_kPlates.end(); ++kIt) {
        // pkPlate is not dereferenced until it is found in the list, so a null or already removed
        // plate changes nothing.
        if (kIt->get() == pkPlate) {
            if (m_pkPlateGroup != nullptr && pkPlate->GetNode() != nullptr) {
                // The detach comes first, because the erase destroys the plate that the node is
                // fetched from.
                m_pkPlateGroup->DetachChild(pkPlate->GetNode());
            }
            m_kPlates.erase(kIt);
            return;
        }
    }
}

void HeadUpTextManager::RemoveAllNamePlates() {
    while (!m_kPlates.empty()) {
        // The front plate is sure to be found, so each round shortens the list by one and the loop
        // ends.
        RemoveNamePlate(m_kPlates.front().get());
    }
}

void ForwardTextToPanel(KtWin* pkWindow, const char* pcText) {
    // A window that is not a KtWinText makes the cast answer null, and the text is dropped without
    // a word.
    if (KtWinText* pkPanel = NiDynamicCast<KtWinText>(pkWindow)) {
        pkPanel->SetText(pcText);
    }
}
