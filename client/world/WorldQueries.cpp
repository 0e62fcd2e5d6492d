// The world's queries: the ground under a point, the picks of the cursor and of a click, the
// attach and detach of ground items, house objects and effects, walkability, routes, doors and
// areas.

#include <cmath>
#include <cstring>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/world/World.h"
#include "client/world/WorldGameHooks.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine/core/scene/NiNode.h"
#include "platform/system/DebugOutput.h"

namespace {

// The vertical queries cast from m_fTopHeight along this unit vector, so they can only find
// surfaces below that height.
const NiPoint3 kDown(0.0f, 0.0f, -1.0f);

// The name of every character's root node and of every dropped item's node.
constexpr const char* kCharNodeName = "_CharBrolt_";

// One hit a query keeps: where and how far.
struct Hit {
    // A hit starts out as a miss. The point and distance count only when bHit is set, because the
    // picks store a distance even when the ray found nothing.
    bool bHit = false;
    NiPoint3 kPoint;
    float fDistance = World::kNoHitDistance;
};

// HigherWins
//   Of two hits the one of greater z, the second on equal z; the one that hit when only one
//   did.
const Hit& HigherWins(const Hit& kFirst, const Hit& kSecond) {
    // With the first hit at z 12 and the second at z 15 the second is returned, and at 12 and 12
    // as well. The result refers to one of the arguments, so both must outlive its use.
    if (kFirst.bHit && kSecond.bHit) {
        return kSecond.kPoint.z >= kFirst.kPoint.z ? kSecond : kFirst;
    }
    // When neither hit, this returns kFirst with bHit false; callers must test bHit before they
    // read the point.
    return kSecond.bHit ? kSecond : kFirst;
}

// The names of the player house's walls and floors, matched on their first four characters.
constexpr const char* kWallName = "Wall";
// StartsLike compares only "Floo" of this name, while PickHouseSurface later searches the chosen
// object's name for the whole word.
constexpr const char* kFloorName = "Floor";

// StartsLike
//   Whether the object's name begins with the first four characters of pcPrefix.
bool StartsLike(const NiAVObject* pkObject, const char* pcPrefix) {
    // Nameless objects never match. The comparison is case-sensitive and a shorter name fails at
    // its terminator: "Wall_03" matches "Wall", "Wal" does not.
    const char* pcName = pkObject->GetName();
    return pcName != nullptr && std::strncmp(pcName, pcPrefix, 4) == 0;
}

// ClimbToNamed
//   The first node named pcName at or above pkObject; null when none.
NiNode* ClimbToNamed(NiAVObject* pkObject, const char* pcName) {
    // The climb begins at the object itself, and a null object ends it at once with null.
    for (NiAVObject* pkAt = pkObject; pkAt != nullptr; pkAt = pkAt->GetParent()) {
        const char* pcAt = pkAt->GetName();
        if (pcAt != nullptr && std::strcmp(pcAt, pcName) == 0) {
            // The first match ends the climb even if it is not a NiNode; the cast then yields null
            // and nodes of the same name higher up are not tried.
            return NiDynamicCast<NiNode>(static_cast<NiObject*>(pkAt));
        }
    }
    return nullptr;
}

// CharOfHit
//   The character whose root node is the first "_CharBrolt_" node at or above the picked
//   object; null when none or when it is the player's own.
Char* CharOfHit(NiAVObject* pkPicked) {
    // A ray hits a piece of geometry deep inside a character's model, so the owner is found by
    // climbing to the named root and looking that node up in the manager.
    NiNode* pkRoot = ClimbToNamed(pkPicked, kCharNodeName);
    Char* pkChar = pkRoot != nullptr ? CharManager::GetInstance().FindByNode(pkRoot) : nullptr;
    // Null for the player's own character lets PickChar go on to the next hit, so the player's
    // model does not block what stands behind it.
    return pkChar != nullptr && pkChar != g_PKMAINCHAR ? pkChar : nullptr;
}

// AttachTo
//   pkLayer takes the object and the object is brought up to date at time 0.
bool AttachTo(NiNode* pkLayer, NiAVObject* pkObject, bool bFirstFree) {
    // Only the object is tested for null; pkLayer must exist, which the callers ensure by passing
    // a layer getter's result.
    if (pkObject == nullptr) {
        return false;
    }
    pkLayer->AttachChild(pkObject, bFirstFree);
    // The updates must follow the attach: world transforms, properties and effects are inherited
    // from the parents, so running them earlier would leave out what the layer and its ancestors
    // contribute.
    pkObject->Update(0.0f);
    pkObject->UpdateProperties();
    pkObject->UpdateEffects();
    return true;
}

// CellOf
//   The block cell of a route end: trunc(c x 100) / 625, the quotient truncated towards zero.
std::uint32_t CellOf(float c) {
    // For 12.5 this gives 1250 and cell 2; for 6.24 it gives 624 and cell 0. Truncation also puts
    // -3 into cell 0 (-300 / 625), while -10 gives -1, which wraps to 0xFFFFFFFF.
    const float fHundredths = std::trunc(c * 100.0f);
    // Out of the 32-bit range the cell lies outside any bitmap either way.
    if (!(fHundredths > -2147483648.0f) || !(fHundredths < 2147483648.0f)) {
        // The negated comparisons are true for NaN as well, which like an out-of-range value must
        // not reach the integer conversion, undefined for both.
        return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(fHundredths) / 625);
}

} // namespace

// ---- The picker ----------------------------------------------------------------------------

void World::CreatePicker() {
    // The picks below share this one picker. Each sets m_spTarget before casting and has to copy
    // the hits it needs before another query runs on the same picker.
    m_pkPicker = KtRayPicker::InitAllHits();
}

void World::RecreatePicker() {
    // The old picker has to go first, since CreatePicker overwrites the member without looking at
    // what it holds.
    ReleasePicker();
    CreatePicker();
}

void World::ReleasePicker() {
    KtRayPicker::Destroy(m_pkPicker);
}

// ---- Ground ------------------------------------------------------------------------------

// World::GetGroundHeight
//   The collision layer is read as it is: the frame's update keeps its world data current.
bool World::GetGroundHeight(float x, float y, NiPoint3& kPoint) {
    // Without a terrain x and y are written but z keeps the caller's value.
    // SetMoveIndicatorPosition relies on this: it fills the point beforehand and ignores the
    // result.
    if (m_pkTerrain == nullptr) {
        kPoint.x = x;
        kPoint.y = y;
        return false;
    }
    Hit kTerrain;
    kTerrain.bHit = m_pkTerrain->GetGroundPoint(x, y, kTerrain.kPoint, nullptr);
    Hit kCollision;
    // The member is read directly, so this lookup does not build the layers as GetCollisionLayer
    // would.
    if (m_pkPicker && m_spCollisionLayer) {
        m_pkPicker->m_spTarget = static_cast<NiNode*>(m_spCollisionLayer);
        // Cast straight down, the nearest hit is the highest collision surface under m_fTopHeight.
        // Below a bridge the result is therefore the bridge's height, not that of the floor under
        // it.
        kCollision.bHit = m_pkPicker->PickNearest(NiPoint3(x, y, m_fTopHeight), kDown) &&
                          m_pkPicker->GetHitPoint(kCollision.kPoint, 0);
    }
    // Terrain at z 10 and a collision surface at z 14 give 14, so a walkway above the terrain
    // counts as ground.
    const Hit& kGround = HigherWins(kTerrain, kCollision);
    if (!kGround.bHit) {
        // A miss leaves kPoint as the caller passed it.
        return false;
    }
    // Only z comes from the hit; x and y stay exactly those asked for.
    kPoint = NiPoint3(x, y, kGround.kPoint.z);
    return true;
}

bool World::PickGround(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiPoint3& kPoint,
                       float* pfDistance) {
    if (!m_pkPicker) {
        return false;
    }
    Hit akHits[2];
    // Slot 0 is the terrain layer and slot 1 the collision layer, so on equal height HigherWins
    // prefers the collision layer. The getters build the layers if needed.
    NiNode* apkLayers[2] = {GetTerrainLayer(), GetCollisionLayer()};
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        m_pkPicker->m_spTarget = apkLayers[ui];
        akHits[ui].bHit = m_pkPicker->PickNearest(kOrigin, kDirection) &&
                          m_pkPicker->GetHitPoint(akHits[ui].kPoint, 0);
        // The distance is read even after a miss; it is not used then, because only a hit with
        // bHit set is handed out.
        akHits[ui].fDistance = m_pkPicker->GetHitDistance(0);
    }
    // The choice goes by height, not by distance. Along a ray that points down the higher hit is
    // also the nearer one; along a ray that points up the farther hit wins.
    const Hit& kGround = HigherWins(akHits[0], akHits[1]);
    if (!kGround.bHit) {
        return false;
    }
    kPoint = kGround.kPoint;
    if (pfDistance != nullptr) {
        *pfDistance = kGround.fDistance;
    }
    return true;
}

bool World::GetGroundPointBelow(float x, float y, NiPoint3& kPoint, float& fDistance) {
    // The distance is measured from m_fTopHeight, not from any character's height, and stays
    // unchanged on a miss.
    return PickGround(NiPoint3(x, y, m_fTopHeight), kDown, kPoint, &fDistance);
}

// ---- Picks ---------------------------------------------------------------------------------

bool World::Pick(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiPoint3& kPoint,
                 float* pfDistance) {
    if (!m_pkPicker) {
        return false;
    }
    Hit kTerrain;
    // The target is the terrain's own root node, where PickGround casts against the whole terrain
    // layer. Without a terrain only the collision layer can answer.
    if (m_pkTerrain != nullptr && m_pkTerrain->m_spRootNode) {
        m_pkPicker->m_spTarget = static_cast<NiNode*>(m_pkTerrain->m_spRootNode);
        kTerrain.bHit = m_pkPicker->PickNearest(kOrigin, kDirection) &&
                        m_pkPicker->GetHitPoint(kTerrain.kPoint, 0);
        kTerrain.fDistance = m_pkPicker->GetHitDistance(0);
    }
    Hit kCollision;
    m_pkPicker->m_spTarget = GetCollisionLayer();
    kCollision.bHit = m_pkPicker->PickNearest(kOrigin, kDirection) &&
                      m_pkPicker->GetHitPoint(kCollision.kPoint, 0);
    kCollision.fDistance = m_pkPicker->GetHitDistance(0);

    // In any house mode a house surface comes before the ground, even if the ground hit is nearer.
    // PickHouseSurface reuses the picker, which works because both ground hits were already copied
    // out. If it finds no surface, the ground decides below.
    if (GetMiniHouseMode() >= 1) {
        NiPoint3 kSurface;
        float fSurface = kNoHitDistance;
        if (PickHouseSurface(kOrigin, kDirection, kSurface, fSurface)) {
            kPoint = kSurface;
            if (pfDistance != nullptr) {
                *pfDistance = fSurface;
            }
            return true;
        }
    }

    const Hit& kGround = HigherWins(kTerrain, kCollision);
    // On a miss neither kPoint nor the distance is written, so PickForClick's distance stays at
    // kNoHitDistance.
    if (!kGround.bHit) {
        return false;
    }
    kPoint = kGround.kPoint;
    if (pfDistance != nullptr) {
        *pfDistance = kGround.fDistance;
    }
    return true;
}

// World::PickHouseSurface
//   A wall anywhere along the ray is taken over what lies in front of it; a floor only while
//   the current house object exists and is not of kind 1, and only the first floor.
bool World::PickHouseSurface(const NiPoint3& kOrigin, const NiPoint3& kDirection, NiPoint3& kPoint,
                             float& fDistance) {
    // Cleared before the cast, so a ray that hits nothing leaves an empty name and not the one of
    // an earlier pick. The picker must exist here; Pick has tested it before calling.
    m_kLastPickedName.clear();
    m_pkPicker->m_spTarget = GetCollisionLayer();
    if (!m_pkPicker->PickSorted(kOrigin, kDirection)) {
        return false;
    }
    std::uint8_t ucKind = 0;
    // The kind is read only if the hook found a current object; without one, floors are not looked
    // for.
    const bool bFloors = GetWorldGameHooks().FindCurrentHouseObjectKind(ucKind) && ucKind != 1;
    bool bFloorChosen = false;
    std::uint32_t uiChoice = 0;
    // The first hit is the default choice whatever its name, so without a wall or floor in the
    // list the foremost object is used.
    NiAVObject* pkChoice = m_pkPicker->GetResult(0);
    if (pkChoice == nullptr) {
        return false;
    }
    // The loop runs through the whole list, and a later match replaces an earlier one. For hits
    // Table, Wall_A, Wall_B the choice is Wall_B at index 2. The index is kept along with the
    // object because the point and distance are read by index.
    for (std::uint32_t ui = 0; NiAVObject* pkPicked = m_pkPicker->GetResult(ui); ui++) {
        if (StartsLike(pkPicked, kWallName)) {
            uiChoice = ui;
            pkChoice = pkPicked;
        } else if (bFloors && !bFloorChosen && StartsLike(pkPicked, kFloorName)) {
            bFloorChosen = true;
            uiChoice = ui;
            pkChoice = pkPicked;
        }
    }
    const char* pcName = pkChoice->GetName();
    m_kLastPickedName = pcName != nullptr ? pcName : "";
    // A chosen floor is reported only through m_kLastPickedName: the result is false, and Pick
    // then answers with its ground hit. This also holds when the default choice is an object with
    // "Floor" in its name.
    if (m_kLastPickedName.find(kFloorName) != std::string::npos ||
        !m_pkPicker->GetHitPoint(kPoint, uiChoice)) {
        return false;
    }
    fDistance = m_pkPicker->GetHitDistance(uiChoice);
    return true;
}

// World::PickChar
//   The first character of the character layer decides that layer alone: a dead monster in
//   front hides whoever stands behind it.
bool World::PickChar(const NiPoint3& kOrigin, const NiPoint3& kDirection, Char*& rpkChar,
                     float& fDistance) {
    // Index 0 belongs to the character layer, index 1 to the second one. Each layer yields at most
    // one candidate, and the two are compared afterwards.
    Char* apkChars[2] = {nullptr, nullptr};
    float afDistances[2] = {kNoHitDistance, kNoHitDistance};
    if (m_pkPicker) {
        NiNode* apkLayers[2] = {GetCharLayer(), GetCharLayer2()};
        for (std::uint32_t uiLayer = 0; uiLayer < 2; uiLayer++) {
            m_pkPicker->m_spTarget = apkLayers[uiLayer];
            if (!m_pkPicker->PickSorted(kOrigin, kDirection)) {
                continue;
            }
            for (std::uint32_t ui = 0; NiAVObject* pkPicked = m_pkPicker->GetResult(ui); ui++) {
                // Hits that belong to no character, or to the player's own, are skipped and the
                // next one along the ray is tried.
                Char* pkChar = CharOfHit(pkPicked);
                if (pkChar == nullptr) {
                    continue;
                }
                // Breaking here leaves the first layer without a candidate, yet the second layer
                // is still searched. There a dead monster is not filtered out.
                if (uiLayer == 0 && pkChar->IsMobActive() && !pkChar->IsAlive()) {
                    break;
                }
                apkChars[uiLayer] = pkChar;
                afDistances[uiLayer] = m_pkPicker->GetHitDistance(ui);
                break;
            }
        }
    }
    std::uint32_t uiWinner = 1;
    // The comparison is strict, so at equal distance the second layer wins: 7 against 8 gives the
    // first, 8 against 8 the second. With no candidate at all the winner stays 1 and holds null.
    if (apkChars[0] != nullptr && (apkChars[1] == nullptr || afDistances[0] < afDistances[1])) {
        uiWinner = 0;
    }
    rpkChar = apkChars[uiWinner];
    // On a miss rpkChar has been set to null but fDistance is untouched, so the callers'
    // kNoHitDistance stays in their comparison.
    if (rpkChar == nullptr) {
        return false;
    }
    fDistance = afDistances[uiWinner];
    return true;
}

// The ground item and the house object under a ray, as the target and click picks read them.
struct World::PickedThings {
    // Every field starts as a miss. The distances take part in the callers' minimum even when
    // nothing was found, so they must stay at kNoHitDistance until a real hit replaces them.
    GroundItemEntry* pkItem = nullptr;
    float fItemDistance = kNoHitDistance;
    bool bHouseObject = false;
    std::uint16_t usObjectId = kNoObjectId;
    float fObjectDistance = kNoHitDistance;
};

void World::PickItemAndHouseObject(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                   PickedThings& kThings) {
    if (!m_pkPicker) {
        return;
    }
    m_pkPicker->m_spTarget = GetGroundItemLayer();
    if (m_pkPicker->PickNearest(kOrigin, kDirection)) {
        // Only the nearest hit of the layer is looked at, and the climb leads from the picked
        // geometry to the item's named node, the one the item list is searched by.
        NiNode* pkNode = ClimbToNamed(m_pkPicker->GetResult(0), GroundItemManager::kNodeName);
        kThings.pkItem = pkNode != nullptr ? g_kGroundItems.FindByNode(pkNode) : nullptr;
        // A node without an entry in the list leaves the distance alone, so it cannot push other
        // candidates out of reach.
        if (kThings.pkItem != nullptr) {
            kThings.fItemDistance = m_pkPicker->GetHitDistance(0);
        }
    }
    // The second cast reuses the picker; the item's distance has been copied by now. bHouseObject
    // tells whether usObjectId and the distance may be used.
    m_pkPicker->m_spTarget = GetMiniHouseLayer();
    if (m_pkPicker->PickNearest(kOrigin, kDirection) &&
        GetWorldGameHooks().FindMiniHouseObjectId(m_pkPicker->GetResult(0), kThings.usObjectId)) {
        kThings.bHouseObject = true;
        kThings.fObjectDistance = m_pkPicker->GetHitDistance(0);
    }
}

std::uint32_t World::PickTarget(const NiPoint3& kOrigin, const NiPoint3& kDirection, Char*& rpkChar,
                                GroundItemEntry*& rpkItem, std::uint16_t& rusObjectId) {
    // The outputs are reset first, so the caller finds only the one that belongs to the returned
    // code filled in.
    rpkChar = nullptr;
    rpkItem = nullptr;
    rusObjectId = kNoObjectId;
    Char* pkChar = nullptr;
    float fCharDistance = kNoHitDistance;
    const bool bChar = PickChar(kOrigin, kDirection, pkChar, fCharDistance);
    PickedThings kThings;
    PickItemAndHouseObject(kOrigin, kDirection, kThings);

    // The order of the tests below sets the priority: item, then house object, then character. An
    // item within kPickWindow of the nearest candidate wins: with a character at 10 and an item at
    // 10.5 it takes a window of at least 0.5.
    const float fNearest =
        std::fmin(fCharDistance, std::fmin(kThings.fItemDistance, kThings.fObjectDistance));
    if (kThings.pkItem != nullptr && kThings.fItemDistance - fNearest <= kPickWindow) {
        rpkItem = kThings.pkItem;
        return kPickGroundItem;
    }
    if (kThings.bHouseObject && kThings.fObjectDistance - fNearest <= kPickWindow) {
        rusObjectId = kThings.usObjectId;
        return kPickHouseObject;
    }
    // The exact comparison works because fNearest is an unchanged copy of one of the three
    // distances.
    if (bChar && fCharDistance == fNearest) {
        rpkChar = pkChar;
        return kPickChar;
    }
    return kPickNothing;
}

std::uint32_t World::PickForClick(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                  Char*& rpkChar, NiPoint3& kGround, GroundItemEntry*& rpkItem,
                                  std::uint16_t& rusObjectId) {
    rpkChar = nullptr;
    rpkItem = nullptr;
    rusObjectId = kNoObjectId;
    float fGroundDistance = kNoHitDistance;
    // This runs before any return, so kGround holds the ground point, if there is one, whatever
    // code is returned.
    const bool bGround = Pick(kOrigin, kDirection, kGround, &fGroundDistance);
    // While a house object is current or the house is in mode 3, no click target is reported; the
    // caller still gets the ground point.
    if (GetCurrentHouseObjectId() != 0 || GetMiniHouseMode() == 3) {
        return kPickNothing;
    }
    Char* pkChar = nullptr;
    float fCharDistance = kNoHitDistance;
    const bool bChar = PickChar(kOrigin, kDirection, pkChar, fCharDistance);
    if (m_pkPicker) {
        // A hit on the effect child wins without any comparison of distances, but only while the
        // beginner tip is shown.
        m_pkPicker->m_spTarget = GetEffectChild();
        if (m_pkPicker->PickNearest(kOrigin, kDirection) &&
            GetWorldGameHooks().IsBeginnerTipShown()) {
            return kPickEffect;
        }
    }
    PickedThings kThings;
    PickItemAndHouseObject(kOrigin, kDirection, kThings);

    // Unlike in PickTarget the ground counts here, so whatever lies farther behind the ground hit
    // than kPickWindow cannot be clicked. With the ground at 20 a character at 20.5 needs a window
    // of at least 0.5.
    const float fNearest = std::fmin(std::fmin(fCharDistance, fGroundDistance),
                                     std::fmin(kThings.fObjectDistance, kThings.fItemDistance));
    if (kThings.pkItem != nullptr && kThings.fItemDistance - fNearest <= kPickWindow) {
        rpkItem = kThings.pkItem;
        return kPickGroundItem;
    }
    if (kThings.bHouseObject && kThings.fObjectDistance - fNearest <= kPickWindow) {
        rusObjectId = kThings.usObjectId;
        return kPickHouseObject;
    }
    // The window applies to characters here, so one standing slightly behind the ground hit is
    // still chosen over the ground.
    if (bChar && fCharDistance - fNearest <= kPickWindow) {
        rpkChar = pkChar;
        return kPickChar;
    }
    if (bGround && fGroundDistance == fNearest) {
        // MiniHouseClickCode picks the ground again and writes it here, which leaves the caller's
        // kGround as it was.
        NiPoint3 kHousePoint;
        // Passing true for bActing makes this call report an object in mode 1 without selecting
        // it. Code 0 means that the house does not answer, and the click counts as a ground click.
        const std::uint32_t uiHouseCode =
            MiniHouseClickCode(kOrigin, kDirection, true, kHousePoint);
        return uiHouseCode != 0 ? uiHouseCode : static_cast<std::uint32_t>(kPickGround);
    }
    return kPickNothing;
}

// World::MiniHouseClickCode
//   Only the house objects under the object root answer a house click; what the house does
//   with a clicked object (selection, moving it) is its own.
std::uint32_t World::MiniHouseClickCode(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                        bool bActing, NiPoint3& kGround) {
    // The result is ignored: on a miss kGround keeps the caller's value and the house objects are
    // tried all the same.
    Pick(kOrigin, kDirection, kGround, nullptr);
    WorldGameHooks& kHouse = GetWorldGameHooks();
    const std::uint32_t uiMode = kHouse.GetMiniHouseMode();
    if (uiMode == 0) {
        return 0;
    }
    NiAVObject* pkPicked = PickMiniHouseHit(kOrigin, kDirection);
    if (pkPicked == nullptr) {
        // In mode 2 a click beside every object clears the selection. In the other modes it is
        // left to the caller with code 0.
        if (uiMode == 2) {
            SelectMiniHouseObject(kNoObjectId);
            return kHouseClickDeselected;
        }
        return 0;
    }
    WorldGameHooks::MiniHouseObjectInfo kObject;
    // kObject may be read only when bObject is true; a hit under the house root need not be a
    // known object.
    const bool bObject = kHouse.FindMiniHouseObject(pkPicked, kObject);
    if (uiMode == 1) {
        // An acting call leaves before the selectability test, so it reports an unselectable
        // object as an ordinary one.
        if (bActing) {
            return kHouseClickObject;
        }
        if (bObject && kObject.uiSecondField == kUnselectableHouseObjectField) {
            return kHouseClickUnselectable;
        }
        // Nothing to hand over when the hit is no house object.
        if (bObject) {
            kHouse.SelectClickedMiniHouseObject(pkPicked, kObject.usId);
        }
        return kHouseClickObject;
    }
    if (uiMode == 2) {
        // While the house window is busy the selection stays as it is, but the click still counts
        // as handled and does not fall through to the ground.
        if (bObject && !kHouse.IsMiniHouseWindowBusy()) {
            OutputDebugStringA("가구 뭔가 직었다!\n");
            SelectMiniHouseObject(kObject.usId);
        }
        return kHouseClickHandled;
    }
    // Reached in modes other than 0, 1 and 2. Only a call that is not acting, in sub mode 2,
    // passes the object on.
    if (!bActing && kHouse.GetMiniHouseSubMode() == 2) {
        PickMiniHouseObject(pkPicked, 3, 0);
    }
    return kHouseClickHandled;
}

std::uint32_t World::PickMiniHouseClick(const NiPoint3& kOrigin, const NiPoint3& kDirection,
                                        NiAVObject*& rpkObject, NiPoint3& kGround) {
    rpkObject = nullptr;
    WorldGameHooks& kHouse = GetWorldGameHooks();
    // With an object selected in mode 3 the click places it. No ray is cast and kGround is not
    // written.
    if (kHouse.GetMiniHouseMode() == 3 && kHouse.GetSelectedMiniHouseObjectId() != kNoObjectId) {
        return kHouse.PlaceMiniHouseObject() == 1 ? kHouseClickPlaced : kHouseClickHandled;
    }
    return MiniHouseClickCode(kOrigin, kDirection, false, kGround);
}

// ---- The player house's answers --------------------------------------------------------------

std::uint32_t World::GetMiniHouseMode() const {
    // World holds no copy of the house's state; this and the following calls ask the hooks each
    // time, so an answer may change between two calls.
    return GetWorldGameHooks().GetMiniHouseMode();
}

std::uint32_t World::GetMiniHouseSubMode() const {
    return GetWorldGameHooks().GetMiniHouseSubMode();
}

std::uint16_t World::GetCurrentHouseObjectId() const {
    return GetWorldGameHooks().GetCurrentHouseObjectId();
}

void World::SelectMiniHouseObject(std::uint16_t usId) {
    GetWorldGameHooks().SelectMiniHouseObject(usId);
}

void World::PickMiniHouseObject(NiAVObject* pkNode, std::uint32_t uiFirst, std::uint32_t uiSecond) {
    GetWorldGameHooks().PickMiniHouseObject(pkNode, uiFirst, uiSecond);
}

NiAVObject* World::PickMiniHouseHit(const NiPoint3& kOrigin, const NiPoint3& kDirection) {
    // The house root exists only between InitMiniHouse and ReleaseMiniHouse; outside that span
    // there is nothing to hit.
    if (!m_pkPicker || !m_spMiniHouseRoot) {
        return nullptr;
    }
    // The target is the house's own root, not the layer PickItemAndHouseObject uses. The result is
    // the picked geometry itself, without a climb to an owning node.
    m_pkPicker->m_spTarget = static_cast<NiNode*>(m_spMiniHouseRoot);
    return m_pkPicker->PickNearest(kOrigin, kDirection) ? m_pkPicker->GetResult(0) : nullptr;
}

// ---- Attach and detach ----------------------------------------------------------------------

bool World::AttachGroundItemNode(NiAVObject* pkObject) {
    return AttachTo(GetGroundItemLayer(), pkObject, false);
}

bool World::DetachGroundItemNode(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return false;
    }
    // True says that the detach was asked for, not that the object was a child of this layer.
    GetGroundItemLayer()->DetachChild(pkObject);
    return true;
}

bool World::AttachMiniHouseNode(NiAVObject* pkObject) {
    return AttachTo(GetMiniHouseLayer(), pkObject, false);
}

bool World::DetachMiniHouseNode(NiAVObject* pkObject) {
    if (pkObject == nullptr) {
        return false;
    }
    GetMiniHouseLayer()->DetachChild(pkObject);
    return true;
}

bool World::AttachEffectNode(NiAVObject* pkObject) {
    // An effect takes the first free child slot, unlike ground items and house objects, which pass
    // false.
    return AttachTo(GetEffectRoot(), pkObject, true);
}

bool World::DetachEffectNode(NiAVObject* pkObject) {
    // Tested before the null check: without an effect root nothing can be attached, so the answer
    // is true even for a null object, and no layers are built just to detach.
    if (!m_spEffectRoot) {
        return true;
    }
    if (pkObject == nullptr) {
        return false;
    }
    m_spEffectRoot->DetachChild(pkObject);
    return true;
}

bool World::NodeNearerFirst::operator()(const Char* pkA, const Char* pkB) const {
    const NiNode* pkNodeA = pkA != nullptr ? pkA->GetRootNode() : nullptr;
    const NiNode* pkNodeB = pkB != nullptr ? pkB->GetRootNode() : nullptr;
    // Characters without a root node sort to the end. Two of them compare false in both
    // directions, which keeps the strict ordering that the standard sorts require.
    if (pkNodeA == nullptr) {
        return false;
    }
    if (pkNodeB == nullptr) {
        return true;
    }
    // Squared lengths give the same order without a square root: distances 3 and 4 compare as 9
    // and 16.
    return (pkNodeA->GetTranslate() - m_kPoint).SqrLength() <
           (pkNodeB->GetTranslate() - m_kPoint).SqrLength();
}

// ---- Block bitmap, routes, doors and areas --------------------------------------------------

bool World::LoadBlockFile(const char* pcPath) {
    return m_kPathFinder.LoadBlockFile(pcPath);
}

bool World::SetBlockBitmap(std::uint32_t uiBytesPerRow, std::uint32_t uiRows,
                           const std::vector<std::uint8_t>& kRows) {
    // The product is formed in 64 bits. In 32 bits 65536 x 65536 would wrap to 0 and match an
    // empty vector.
    if (static_cast<std::uint64_t>(uiBytesPerRow) * uiRows != kRows.size()) {
        return false;
    }
    return m_kPathFinder.SetBlockBitmap(uiBytesPerRow, uiRows, kRows.data());
}

void World::ClearBlockBitmap() {
    m_kPathFinder.SetBlockBitmap(0, 0, nullptr);
}

bool World::IsBlockedCell(std::uint32_t uiX, std::uint32_t uiY) const {
    return m_kPathFinder.IsBlockedCell(uiX, uiY);
}

bool World::IsBlocked(float x, float y) const {
    return m_kPathFinder.IsBlockedAt(x, y);
}

// World::IsBlockedAround
//   The cells wrap unsigned, so a neighbour left of column 0 is far outside, hence blocked.
bool World::IsBlockedAround(float x, float y) const {
    const float fCellX = std::trunc(x * kCellsPerUnit);
    const float fCellY = std::trunc(y * kCellsPerUnit);
    // Written as negated comparisons so that NaN also counts as blocked and never reaches the
    // integer conversion.
    if (!(fCellX > -2147483648.0f) || !(fCellX < 2147483648.0f) || !(fCellY > -2147483648.0f) ||
        !(fCellY < 2147483648.0f)) {
        return true;
    }
    const std::uint32_t uiX = static_cast<std::uint32_t>(static_cast<std::int32_t>(fCellX));
    const std::uint32_t uiY = static_cast<std::uint32_t>(static_cast<std::int32_t>(fCellY));
    // The point's own cell and its eight neighbours. The result is true only if all nine are
    // blocked; a single free cell makes it false.
    static const std::int32_t aaiSteps[9][2] = {{0, 0},  {1, 1},  {1, 0},  {0, 1}, {-1, -1},
                                                {-1, 0}, {0, -1}, {1, -1}, {-1, 1}};
    for (const auto& aiStep : aaiSteps) {
        // Adding -1 as an unsigned value still steps back by one: 5 + 0xFFFFFFFF wraps to 4.
        if (!m_kPathFinder.IsBlockedCell(uiX + static_cast<std::uint32_t>(aiStep[0]),
                                         uiY + static_cast<std::uint32_t>(aiStep[1]))) {
            return false;
        }
    }
    return true;
}

bool World::FindPath(float fStartX, float fStartY, float fEndX, float fEndY,
                     std::uint32_t uiMaxPoints, float* pfPoints, std::uint32_t& ruiCount,
                     bool& rbReachesGoal) {
    // The path finder takes its ends from these members, so both must be set before the search.
    // The start is also copied for the comparison after it.
    m_kPathFinder.m_kStart = PathCell{CellOf(fStartX), CellOf(fStartY)};
    m_kPathFinder.m_kGoal = PathCell{CellOf(fEndX), CellOf(fEndY)};
    const PathCell kStart = m_kPathFinder.m_kStart;
    m_kPathFinder.FindPath();
    const std::uint32_t uiWaypoints = m_kPathFinder.m_uiWaypointCount;
    // At most uiMaxPoints points are written, so pfPoints needs room for twice that many floats. A
    // longer route is cut at its end, and ruiCount gives the points copied, not those found.
    std::uint32_t uiCopied = uiWaypoints < uiMaxPoints ? uiWaypoints : uiMaxPoints;
    if (pfPoints == nullptr) {
        uiCopied = 0;
    }
    for (std::uint32_t ui = 0; ui < uiCopied; ui++) {
        // The inverse of CellOf, 625 / 100 units per cell. It yields the cell's lower corner, not
        // the position asked for: 15 lies in cell 2 and comes back as 12.5.
        pfPoints[2 * ui] = static_cast<float>(m_kPathFinder.m_akWaypoints[ui].x) * 6.25f;
        pfPoints[2 * ui + 1] = static_cast<float>(m_kPathFinder.m_akWaypoints[ui].y) * 6.25f;
    }
    ruiCount = uiCopied;
    // A route made up of the start cell alone means no movement. rbReachesGoal is not written
    // then, so callers must not read it after false.
    if (uiWaypoints == 1 && m_kPathFinder.m_akWaypoints[0] == kStart) {
        return false;
    }
    rbReachesGoal = m_kPathFinder.m_uiFound != 0;
    return true;
}

bool World::LoadDoorFile(const char* pcPath) {
    // Cleared before loading, so a failed load does not leave the doors of the previous file in
    // place.
    m_kDoors.Clear();
    if (!m_kDoors.Load(pcPath)) {
        return false;
    }
    // Doors work on the path finder's own bitmap, the one IsBlocked and FindPath consult.
    // ApplyDoorBlock returns false until a load has succeeded once.
    m_pkDoorBitmap = &m_kPathFinder;
    return true;
}

bool World::ApplyDoorBlock(const char* pcDoorName, std::uint8_t ucFlag) {
    return m_pkDoorBitmap != nullptr && m_kDoors.Apply(pcDoorName, ucFlag != 0, *m_pkDoorBitmap);
}

bool World::LoadAreaFile(const char* pcPath) {
    return m_kAreas.Load(pcPath);
}

bool World::IsInArea(const char* pcAreaName, float x, float y) const {
    // A null name and an unknown area both count as outside.
    const MapArea* pkArea = pcAreaName != nullptr ? m_kAreas.Find(pcAreaName) : nullptr;
    return pkArea != nullptr && pkArea->Contains(x, y);
}

void World::CreateBlockBitmap() {
    // The search holds a plain pointer to the bitmap, so it is detached before the old bitmap is
    // destroyed. The new one is not searched until AttachBlockBitmap is called.
    m_kBlockSearch.Attach(nullptr);
    m_pkBlockBitmap = std::make_unique<BlockBitmap>();
}

void World::DeleteBlockBitmap() {
    m_kBlockSearch.Attach(nullptr);
    m_pkBlockBitmap.reset();
}

void World::AttachBlockBitmap() {
    // Ownership stays with World. Without a bitmap this passes null, the same as a detach.
    m_kBlockSearch.Attach(m_pkBlockBitmap.get());
}
