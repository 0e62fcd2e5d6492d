/*
 * Builds a waypoint graph from the data tables and walks the player along a path through it.
 * StartAutoRun refuses to work until Build has succeeded; it finds the waypoints nearest to start
 * and target, queries a path and sends the player to its first waypoint. Each UpdateAutoRun call
 * then compares the player's position with m_pkCurrent, takes the next waypoint on arrival and
 * leaves gates to ArriveAtGate. m_bAutoRunning, m_pkCurrent, m_uiPhase and m_usTargetId carry the
 * walk from call to call. When the path runs out, FinishAutoRun works out the last stretch towards
 * the target.
 */
#include "client/services/RouteGraph.h"

#include <cmath>
#include <cstring>

#include "client/services/ActRequestBody.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/RouteHooks.h"

namespace {

// Where the fields of the rows lie, and how long a row must be to hold them.
constexpr std::size_t kMapInfoNameOffset = 2;
constexpr std::size_t kMapInfoRowSize = kMapInfoNameOffset + RouteMapName::kSize;
constexpr std::size_t kMapViewNameOffset = 2;
constexpr std::size_t kMapViewKindOffset = 214;
constexpr std::size_t kMapViewRowSize = kMapViewKindOffset + 4;
// The fields BuildWaypoints reads: 2 bytes of map id, 4 + 4 of position, 1 of kind.
constexpr std::size_t kWaypointRowSize = 11;
// The fields BuildLinks reads: two 4-byte ends, a 4-byte cost and a 2-byte direction.
constexpr std::size_t kLinkRowSize = 14;
constexpr std::size_t kMobNameOffset = 34;
constexpr std::size_t kMobNameSize = 32;
constexpr std::size_t kMobRowSize = kMobNameOffset + kMobNameSize;

// The room of a formatted notice.
constexpr std::size_t kNoticeSize = 512;

// FindMapKindValue
//   The map kind value of the first "MapViewInfo.brn" row whose 12-byte name is kName; false
//   when no row holds the name or that row ends before the value (rows too short for a name
//   are passed over).
bool FindMapKindValue(const RouteMapName& kName, std::uint32_t& uiKind) {
    const MapViewInfoHolder* pkHolder = MapViewInfoHolder::Instance();
    if (pkHolder == nullptr) {
        return false;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        const std::uint32_t uiSize = kTable.GetRecordDataSize(i);
        // The length is tested before FromField, which takes the name straight from the row's
        // bytes without a reader to check them.
        if (pucRow == nullptr || uiSize < kMapViewNameOffset + RouteMapName::kSize ||
            !(RouteMapName::FromField(pucRow + kMapViewNameOffset) == kName)) {
            continue;
        }
        BoundedReader kReader = kTable.GetRecordReader(i);
        // The first row with the name decides: if it is too short for the kind, the answer is
        // false and later rows are not tried.
        return uiSize >= kMapViewRowSize && kReader.Seek(kMapViewKindOffset) && kReader.U32(uiKind);
    }
    return false;
}

// CopyTargetName
//   The display name of the "MobInfo.brn" row of usId into pcOut (kMobNameSize + 1 bytes,
//   terminated); empty when the row is absent or too short.
void CopyTargetName(std::uint16_t usId, char* pcOut) {
    pcOut[0] = '\0';
    const MobInfoHolder* pkHolder = MobInfoHolder::Instance();
    const std::uint8_t* pucRow = pkHolder != nullptr ? pkHolder->FindById(usId) : nullptr;
    if (pucRow == nullptr || DataTable::GetRecordDataSizeOf(pucRow) < kMobRowSize) {
        return;
    }
    const char* pcName = reinterpret_cast<const char*>(pucRow + kMobNameOffset);
    // A name may fill all 32 bytes without a terminator, so the search stops there; the output
    // needs a 33rd byte for the one added below.
    const std::size_t uiLength = strnlen(pcName, kMobNameSize);
    std::memcpy(pcOut, pcName, uiLength);
    pcOut[uiLength] = '\0';
}

// Coordinate
//   A position component truncated to an integer; -1 (no waypoint is found there) for one
//   outside the 32-bit range or not a number.
std::int32_t Coordinate(float fValue) {
    // Negated so that not-a-number, which fails both comparisons, is caught as well. The upper
    // bound is the first float beyond the 32-bit range, and casting a value outside that range
    // would be undefined. Example: -3.7 passes and becomes -3.
    if (!(fValue > -2147483648.0f && fValue < 2147483648.0f)) {
        return -1;
    }
    return static_cast<std::int32_t>(fValue);
}

// RowCount
//   The record count of a holder's table as a capacity; 0 without a holder or beyond 32 bits.
template <class Holder>
std::int32_t RowCount(const Holder* pkHolder) {
    if (pkHolder == nullptr) {
        return 0;
    }
    const std::uint32_t uiCount = pkHolder->GetTable().GetRecordCount();
    return uiCount > 0x7FFFFFFF ? 0 : static_cast<std::int32_t>(uiCount);
}

RouteNoticeWindow* NoticeWindow() {
    RouteFramework* pkFramework = GetRouteFramework();
    return pkFramework != nullptr ? pkFramework->GetNoticeWindow() : nullptr;
}

RouteGraphPtr& TheRouteGraph() {
    // Created on the first call, so it does not depend on the order in which other globals are
    // initialised.
    static RouteGraphPtr s_spGraph;
    return s_spGraph;
}

} // namespace

bool RouteGraph::Build() {
    // Cleared first, so a rebuild that fails halfway leaves a graph that StartAutoRun and
    // UpdateAutoRun ignore.
    m_bBuilt = false;
    // These two holders are tested by hand because neither supplies a capacity to Init; for the
    // other two, RowCount turns a missing holder into 0.
    if (MapViewInfoHolder::Instance() == nullptr || MapLinkPointHolder::Instance() == nullptr ||
        !m_kGraph.Init(RowCount(MapWayPointHolder::Instance()), RowCount(MapInfoHolder::Instance()),
                       WaypointGraph::kDefaultMapChangeLimit)) {
        return false;
    }
    // The order matters: waypoints name a map by its id and links name their two ends, so what
    // they refer to is added first.
    if (!BuildMaps() || !BuildWaypoints() || !BuildLinks()) {
        return false;
    }
    m_bBuilt = true;
    const RoutePlayer* pkPlayer = GetRoutePlayer();
    m_bAvailable = pkPlayer != nullptr && pkPlayer->GetLevel() <= kHighestLevel;
    return true;
}

bool RouteGraph::BuildMaps() {
    const DataTable& kTable = MapInfoHolder::Instance()->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        if (pucRow == nullptr || kTable.GetRecordDataSize(i) < kMapInfoRowSize) {
            // A short map row is only passed over, while a short waypoint or link row makes the
            // whole build fail.
            continue;
        }
        BoundedReader kReader = kTable.GetRecordReader(i);
        std::uint16_t usMapId = 0;
        kReader.U16(usMapId);
        const RouteMapName kName = RouteMapName::FromField(pucRow + kMapInfoNameOffset);
        std::uint32_t uiKind = 0;
        // A map whose kind cannot be found stops the build, since the kind decides whether
        // auto-run may enter it.
        if (!FindMapKindValue(kName, uiKind)) {
            return false;
        }
        m_kGraph.AddMap(usMapId, kName, uiKind);
    }
    return true;
}

bool RouteGraph::BuildWaypoints() {
    const DataTable& kTable = MapWayPointHolder::Instance()->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        if (kTable.GetRecordDataSize(i) < kWaypointRowSize) {
            return false;
        }
        BoundedReader kReader = kTable.GetRecordReader(i);
        std::uint16_t usMapId = 0;
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        std::uint8_t ucKind = 0;
        if (!kReader.U16(usMapId) || !kReader.I32(iX) || !kReader.I32(iY) || !kReader.U8(ucKind)) {
            return false;
        }
        // A rejected row takes no number.
        m_kGraph.AddWaypoint(usMapId, iX, iY, ucKind);
    }
    return true;
}

bool RouteGraph::BuildLinks() {
    const DataTable& kTable = MapLinkPointHolder::Instance()->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        if (kTable.GetRecordDataSize(i) < kLinkRowSize) {
            return false;
        }
        BoundedReader kReader = kTable.GetRecordReader(i);
        std::uint32_t uiFrom = 0;
        std::uint32_t uiTo = 0;
        std::int32_t iCost = 0;
        std::uint16_t usDirection = 0;
        if (!kReader.U32(uiFrom) || !kReader.U32(uiTo) || !kReader.I32(iCost) ||
            !kReader.U16(usDirection)) {
            return false;
        }
        m_kGraph.AddLink(uiFrom, uiTo, iCost, usDirection);
    }
    return true;
}

// The refusals in StartAutoRun clear the window first; the stop notice in UpdateAutoRun is added
// without clearing.
void RouteGraph::ShowNotice(std::uint32_t uiTextId, bool bClearFirst) {
    RouteNoticeWindow* pkWindow = NoticeWindow();
    if (pkWindow == nullptr) {
        return;
    }
    if (bClearFirst) {
        pkWindow->Clear();
    }
    pkWindow->ShowLines(GetTextData2(uiTextId), &kNoticeColour, kNoticeSeconds);
}

void RouteGraph::ShowWithTargetName(std::uint32_t uiTextId) const {
    RouteNoticeWindow* pkWindow = NoticeWindow();
    if (pkWindow == nullptr) {
        return;
    }
    // Reads m_usTargetId, so callers show the notice before they reset the id. An id without a
    // usable row puts an empty name into the text.
    char acName[kMobNameSize + 1];
    CopyTargetName(m_usTargetId, acName);
    char acText[kNoticeSize];
    FormatDisplayText(acText, sizeof(acText), GetTextData2(uiTextId),
                      static_cast<const char*>(acName));
    pkWindow->ShowLines(acText, nullptr, kArrivalSeconds);
}

void RouteGraph::WalkTo(RoutePlayer& kPlayer, float fX, float fY) {
    kPlayer.SetCommandOnArrival(0);
    kPlayer.SetMoveDestination(NiPoint3(fX, fY, 0.0f));
    // Comes last, once both the arrival command and the destination are in place.
    kPlayer.UpdateMoveCommand();
}

void RouteGraph::FinishAndWalk(RoutePlayer& kPlayer) {
    NiPoint3 kDestination;
    // Ends the run and yields the destination, so it has to come before the walk command.
    FinishAutoRun(kDestination);
    WalkTo(kPlayer, kDestination.x, kDestination.y);
}

const RouteWaypoint* RouteGraph::TakeNextWaypoint() {
    const RouteWaypoint* pkNext = nullptr;
    // The pair -1, -1 asks for the next step of the path queried before instead of a new path. At
    // the end pkNext stays null, and m_pkCurrent with it, which is enough to make UpdateAutoRun
    // return early.
    m_kGraph.QueryPath(-1, -1, pkNext);
    m_pkCurrent = pkNext;
    return pkNext;
}

// False means that auto-run was refused or no usable waypoints were found. True also covers a
// direct walk to the target and a query that found no path, so true alone does not mean that the
// player is following waypoints.
bool RouteGraph::StartAutoRun(const NiPoint3& kStart, const NiPoint3& kTarget,
                              const char* pcStartMap, const char* pcTargetMap,
                              std::uint16_t usTargetId) {
    RouteNoticeWindow* pkWindow = NoticeWindow();
    RoutePlayer* pkPlayer = GetRoutePlayer();
    if (pkWindow == nullptr || !m_bBuilt || !m_bAvailable || pkPlayer == nullptr) {
        return false;
    }
    const std::uint8_t ucState = pkPlayer->GetState();
    if (ucState == kHouseStateResting || ucState == kHouseStateStore) {
        return false;
    }
    std::uint32_t uiStartKind = 0;
    // A start map without a known kind passes this test; only a kind that is found and forbids
    // auto-run refuses here.
    if (FindMapKindValue(RouteMapName::FromText(pcStartMap), uiStartKind) &&
        uiStartKind == WaypointGraph::kMapKindNoAutoRun) {
        ShowNotice(kTextNoAutoRunHere, true);
        return false;
    }

    // Drops the walk in progress. Even if a return below leaves m_bAutoRunning set, UpdateAutoRun
    // does nothing while this pointer is null.
    m_pkCurrent = nullptr;
    m_uiPhase = PHASE_WALK;
    m_usTargetId = kNoTarget;
    const RouteWaypoint* pkFrom = nullptr;
    const RouteWaypoint* pkTo = nullptr;
    // A coordinate that Coordinate had to replace by -1 finds no waypoint and ends here as well.
    if (!m_kGraph.FindNearestByMapName(pcStartMap, Coordinate(kStart.x), Coordinate(kStart.y),
                                       pkFrom) ||
        !m_kGraph.FindNearestByMapName(pcTargetMap, Coordinate(kTarget.x), Coordinate(kTarget.y),
                                       pkTo)) {
        pkWindow->Clear();
        return false;
    }
    m_usTargetId = usTargetId;

    const RouteWaypoint* pkFirst = nullptr;
    if (!m_kGraph.QueryPath(pkFrom->m_iNumber, pkTo->m_iNumber, pkFirst)) {
        if (pkFrom != pkTo) {
            return false;
        }
        // Start and target share their waypoint: straight to the target.
        m_kStartPosition = kStart;
        // Stored before FinishAndWalk, because FinishAutoRun computes the destination from it.
        m_kTargetPosition = kTarget;
        FinishAndWalk(*pkPlayer);
        return true;
    }
    // The query was accepted but gave no first waypoint; the status tells whether the limit on map
    // changes was the cause, which is the one case with a notice.
    if (pkFirst == nullptr) {
        if (m_kGraph.TakeStatus() == WaypointGraph::kStatusTooManyMapChanges) {
            ShowNotice(kTextTooManyMapChanges, true);
        } else {
            pkWindow->Clear();
        }
        return true;
    }
    // The path again, so that the walk takes it from its start.
    m_kGraph.QueryPath(pkFrom->m_iNumber, pkTo->m_iNumber, pkFirst);
    if (pkFirst == nullptr) {
        return true;
    }
    m_pkCurrent = pkFirst;
    WalkTo(*pkPlayer, static_cast<float>(pkFirst->m_iX), static_cast<float>(pkFirst->m_iY));
    m_kStartPosition = kStart;
    m_kTargetPosition = kTarget;
    m_bAutoRunning = true;
    // A path may begin at a gate; the phase makes the arrival there go through ArriveAtGate.
    if (pkFirst->m_uiKind == RouteWaypoint::GATE) {
        m_uiPhase = PHASE_GATE_NEXT;
    }
    return true;
}

void RouteGraph::UpdateAutoRun() {
    RoutePlayer* pkPlayer = GetRoutePlayer();
    if (!m_bBuilt || pkPlayer == nullptr) {
        return;
    }
    // Goes one way only: once the level has passed kHighestLevel, later updates do not test it
    // again.
    if (m_bAvailable) {
        m_bAvailable = pkPlayer->GetLevel() <= kHighestLevel;
    }
    if (!m_bAutoRunning || m_pkCurrent == nullptr) {
        return;
    }
    if (pkPlayer->IsProducing() || pkPlayer->IsCollecting() || pkPlayer->IsRestarting()) {
        ShowNotice(kTextStopped, false);
        m_bAutoRunning = false;
        return;
    }
    const NiPoint3 kPosition = pkPlayer->GetPosition();
    const double dDx = static_cast<double>(kPosition.x) - m_pkCurrent->m_iX;
    const double dDy = static_cast<double>(kPosition.y) - m_pkCurrent->m_iY;
    // Waypoints have no height, so the player's z counts in full: offsets of 3 and 4 with a z of
    // 12 give a distance of 13.
    const double dDz = static_cast<double>(kPosition.z);
    const double dDistance = std::sqrt(dDx * dDx + dDy * dDy + dDz * dDz);

    // Handled before the distance test: the walk to the current waypoint is ordered again, and
    // arrival is judged from the next update on.
    if (m_uiPhase == PHASE_RESUME) {
        m_uiPhase = PHASE_WALK;
        WalkTo(*pkPlayer, static_cast<float>(m_pkCurrent->m_iX),
               static_cast<float>(m_pkCurrent->m_iY));
        return;
    }
    if (dDistance >= kArrivalDistance || m_uiPhase == PHASE_GATE_WAIT) {
        // While waiting at a gate the path does not advance, however close the waypoint is. The
        // walk is ordered again only when the player is not already preparing a move, so the order
        // is not repeated on every update.
        if (!pkPlayer->IsPreparingMove()) {
            WalkTo(*pkPlayer, static_cast<float>(m_pkCurrent->m_iX),
                   static_cast<float>(m_pkCurrent->m_iY));
        }
        return;
    }
    if (m_uiPhase == PHASE_GATE_NEXT && m_pkCurrent->m_uiKind == RouteWaypoint::GATE) {
        ArriveAtGate(*pkPlayer);
        return;
    }
    // Reset before the next waypoint is known; it becomes PHASE_GATE_NEXT again below only if that
    // one is a gate.
    m_uiPhase = PHASE_WALK;
    const RouteWaypoint* pkNext = TakeNextWaypoint();
    if (pkNext == nullptr) {
        FinishAndWalk(*pkPlayer);
        return;
    }
    WalkTo(*pkPlayer, static_cast<float>(pkNext->m_iX), static_cast<float>(pkNext->m_iY));
    if (pkNext->m_uiKind == RouteWaypoint::GATE) {
        m_uiPhase = PHASE_GATE_NEXT;
    }
}

void RouteGraph::ArriveAtGate(RoutePlayer& kPlayer) {
    // Kept because TakeNextWaypoint overwrites m_pkCurrent, and the gate is still needed for the
    // comparison and for the walk back to it.
    const RouteWaypoint* pkGate = m_pkCurrent;
    const RouteWaypoint* pkNext = TakeNextWaypoint();
    if (pkNext == nullptr) {
        m_uiPhase = PHASE_WALK;
        FinishAndWalk(kPlayer);
        return;
    }
    // The path goes on within the same map, so the gate is not used. m_pkCurrent is already the
    // next waypoint, and the next update walks there.
    if (pkNext->m_uiMapId == pkGate->m_uiMapId) {
        m_uiPhase = PHASE_WALK;
        return;
    }
    if (pkNext->m_uiMapKind == WaypointGraph::kMapKindNoAutoRun) {
        // The map beyond the gate takes no auto-run: the walk ends at the gate.
        m_uiPhase = PHASE_WALK;
        if (m_usTargetId != kNoTarget) {
            ShowWithTargetName(kTextEndsBeforeMap);
        }
        // TakeNextWaypoint has moved m_pkCurrent past the gate, so the gate's own position is
        // used.
        WalkTo(kPlayer, static_cast<float>(pkGate->m_iX), static_cast<float>(pkGate->m_iY));
        m_bAutoRunning = false;
        m_usTargetId = kNoTarget;
        return;
    }
    // The gate keeper is targeted before the request goes out. From here m_pkCurrent lies on the
    // other map, and PHASE_GATE_WAIT keeps UpdateAutoRun from taking a further waypoint.
    kPlayer.TargetNearestGateKeeper();
    SendActRequest112();
    m_uiPhase = PHASE_GATE_WAIT;
}

void RouteGraph::FinishAutoRun(NiPoint3& kDestination) {
    if (m_usTargetId != kNoTarget && GetRouteFramework() != nullptr) {
        ShowWithTargetName(kTextArrived);
    }
    const RoutePlayer* pkPlayer = GetRoutePlayer();
    // Without a player the stored start position stands in for the current one.
    const NiPoint3 kFrom = pkPlayer != nullptr ? pkPlayer->GetPosition() : m_kStartPosition;
    // A point on the line from the player to the target: a share of 0 would be where the player
    // stands, 1 the target itself.
    kDestination = kFrom + (m_kTargetPosition - kFrom) * kFinishShare;
    m_bAutoRunning = false;
    // Reset only after the arrival notice has used the id.
    m_usTargetId = kNoTarget;
}

void CreateRouteGraph() {
    // A second call keeps the existing graph and its walk. Build is not called here.
    if (TheRouteGraph() == nullptr) {
        TheRouteGraph() = new RouteGraph;
    }
}

RouteGraphPtr GetRouteGraph() {
    return TheRouteGraph();
}

void ReleaseRouteGraph() {
    // A later CreateRouteGraph starts with a new graph, which needs its own Build.
    TheRouteGraph() = nullptr;
}
