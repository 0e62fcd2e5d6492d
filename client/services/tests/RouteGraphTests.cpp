/*
 * Runs the auto-run of the one shared RouteGraph from table files to walk orders. A World is
 * written out as four tables and loaded into their holders, Build turns them into waypoints and
 * edges, and StartAutoRun and UpdateAutoRun then act on a scripted player, a notice window and a
 * send hook, which record what reaches them. The player never moves by itself: a test sets its
 * position, calls UpdateAutoRun and takes the log, which also empties it for the next step. The
 * hooks and the graph are global, so the fixture sets the hooks before each test and clears hooks
 * and graph after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "client/services/RouteGraph.h"
#include "client/services/RouteHooks.h"
#include "client/services/ZoneSend.h"
#include "client/services/tests/DataFolder.h"

namespace {

// The monster whose row in the fixture's table is whole, so notices about it can show a name.
constexpr std::uint16_t kWolf = 7;

struct MapRow {
    std::uint16_t id;
    const char* name;
};
// A view belongs to the map with the same name, not the same id: in the build test Beta is map 2
// but view 5. Kind 1 marks a map without auto-run.
struct MapViewRow {
    std::uint16_t id;
    const char* name;
    std::uint32_t kind;
};
// The map is a MapRow id. Kind 1 is a plain waypoint and kind 2 a gate. A waypoint's number is its
// place among the accepted rows, not among all rows, and links refer to that number.
struct WaypointRow {
    std::uint16_t map;
    std::int32_t x, y;
    std::uint8_t kind;
};
// A cost of -1 asks for a computed one: the straight distance on one map, 0 between two maps.
// Direction 0 links both ways, 1 only from the first waypoint to the second.
struct LinkRow {
    std::uint32_t from, to;
    std::int32_t cost;
    std::uint16_t direction;
};

// The tables a graph is built from.
struct World {
    std::vector<MapRow> maps;
    std::vector<MapViewRow> views;
    std::vector<WaypointRow> waypoints;
    std::vector<LinkRow> links;
};

// Alpha and Beta are joined by gates 2 and 3, Beta and Gamma (a map without auto-run) by 5 and
// 6; Delta stands alone. Waypoint 0 lies in a far corner of Alpha.
World GateWorld() {
    World kWorld;
    kWorld.maps = {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}, {4, "Delta"}};
    kWorld.views = {{11, "Alpha", 0}, {12, "Beta", 0}, {13, "Gamma", 1}, {14, "Delta", 0}};
    // StartAutoRun refuses a target whose nearest waypoint is number 0, so row 0 is a filler far
    // from the positions used by the routes, and the routes begin at number 1.
    kWorld.waypoints = {
        {1, 5000, 5000, 1}, // 0
        {1, 100, 100, 1},   // 1
        {1, 1000, 100, 2},  // 2 gate to Beta
        {2, 100, 1000, 2},  // 3 gate from Alpha
        {2, 500, 1000, 1},  // 4
        {2, 900, 1000, 2},  // 5 gate to Gamma
        {3, 100, 100, 2},   // 6 gate from Beta
        {3, 300, 100, 1},   // 7
        {4, 100, 100, 1},   // 8, without links
    };
    kWorld.links = {{1, 2, -1, 0}, {2, 3, -1, 0}, {3, 4, -1, 0},
                    {4, 5, -1, 0}, {5, 6, -1, 0}, {6, 7, -1, 0}};
    return kWorld;
}

// Maps Map0 to Map5 in a row, each joined to the next by a pair of gates: five map changes
// from waypoint 1 on Map0 to the last waypoint on Map5.
World ChainWorld() {
    World kWorld;
    const char* const apcNames[] = {"Map0", "Map1", "Map2", "Map3", "Map4", "Map5"};
    for (std::uint16_t i = 0; i < 6; i++) {
        kWorld.maps.push_back({i, apcNames[i]});
        kWorld.views.push_back({i, apcNames[i], 0});
    }
    // Waypoint 0 is again a distant filler without links; the chain starts at waypoint 1.
    kWorld.waypoints = {{0, 900, 900, 1}, {0, 0, 0, 1}};
    std::uint32_t uiLast = 1;
    for (std::uint16_t i = 0; i < 5; i++) {
        kWorld.waypoints.push_back({i, 100, 0, 2});
        kWorld.waypoints.push_back({static_cast<std::uint16_t>(i + 1), 0, 0, 2});
        // The gate just added on map i; its partner on the next map has the following number. For
        // i = 0 these are 2 and 3, linked 1-2 and 2-3, and the next pass goes on from 3. The last
        // pass adds 10 and 11, and the end point becomes 12.
        const auto uiOut = static_cast<std::uint32_t>(kWorld.waypoints.size() - 2);
        kWorld.links.push_back({uiLast, uiOut, -1, 0});
        kWorld.links.push_back({uiOut, uiOut + 1, -1, 0});
        uiLast = uiOut + 1;
    }
    kWorld.waypoints.push_back({5, 50, 0, 1});
    kWorld.links.push_back(
        {uiLast, static_cast<std::uint32_t>(kWorld.waypoints.size() - 1), -1, 0});
    return kWorld;
}

TableRecord MapViewRecord(const MapViewRow& kRow) {
    TableRecord kRecord;
    // The id and the name take 14 bytes, and the zeros carry the record to offset 214, where the
    // four bytes of the kind start. A view row therefore has to be at least 218 bytes long to have
    // a kind.
    kRecord.U16(kRow.id).Text(kRow.name, 12).Zeros(214 - 14).U32(kRow.kind).Zeros(8);
    return kRecord;
}

std::string Position(const NiPoint3& kPoint) {
    std::ostringstream kText;
    // The stream's default precision of six digits prints whole values without decimals and hides
    // tiny rounding errors, so an expected position can be written as "518 998 0".
    kText << kPoint.x << " " << kPoint.y << " " << kPoint.z;
    return kText.str();
}

// A player that logs every order it is given.
class ScriptedPlayer : public RoutePlayer {
public:
    std::uint8_t GetLevel() const override { return m_ucLevel; }
    NiPoint3 GetPosition() const override { return m_kPosition; }
    std::uint8_t GetState() const override { return m_ucState; }
    bool IsProducing() const override { return m_bProducing; }
    bool IsCollecting() const override { return m_bCollecting; }
    bool IsRestarting() const override { return m_bRestarting; }
    bool IsPreparingMove() const override { return m_bBusy; }
    void SetCommandOnArrival(std::uint32_t uiCommand) override {
        m_kLog.push_back("arrival " + std::to_string(uiCommand));
    }
    void SetMoveDestination(const NiPoint3& kDestination) override {
        m_kLog.push_back("destination " + Position(kDestination));
    }
    void UpdateMoveCommand() override { m_kLog.push_back("move"); }
    void TargetNearestGateKeeper() override { m_kLog.push_back("gate keeper"); }

    // TakeLog
    //   The orders since the last call.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> kLog;
        kLog.swap(m_kLog);
        return kLog;
    }

    // Below 61, the level at which auto-run ends.
    std::uint8_t m_ucLevel = 30;
    // Walk orders do not change this; a test moves the player by assigning it.
    NiPoint3 m_kPosition;
    // States 4 and 5 make StartAutoRun refuse.
    std::uint8_t m_ucState = 0;
    bool m_bProducing = false;
    bool m_bCollecting = false;
    bool m_bRestarting = false;
    // While this is set, UpdateAutoRun gives no walk orders but keeps the run going.
    bool m_bBusy = false;

private:
    std::vector<std::string> m_kLog;
};

// The orders of one walk to (x, y).
std::vector<std::string> Walk(const char* pcXY) {
    // One walk is three orders in this sequence: the command on arrival is reset to 0, the
    // destination is set, and the move is started. Walk("100 100") gives "arrival 0", "destination
    // 100 100 0" and "move". An order left out, repeated or moved makes the comparison fail.
    return {"arrival 0", std::string("destination ") + pcXY + " 0", "move"};
}

// Writes each call as one line of text, for example "show Too many maps | orange 3", so text,
// colour and seconds are compared together.
class ScriptedNoticeWindow : public RouteNoticeWindow {
public:
    void Clear() override { m_kLog.push_back("clear"); }
    void ShowLines(const char* pcText, const NiColorRGBA* pkColour, float fSeconds) override {
        // A null colour means that the caller left the colour to the window. The arrival texts do
        // so, while the refusal and stop notices pass the graph's own colour, logged as "orange".
        std::string kColour = "default";
        if (pkColour != nullptr) {
            kColour = *pkColour == RouteGraph::kNoticeColour ? "orange" : "other";
        }
        std::ostringstream kLine;
        kLine << "show " << pcText << " | " << kColour << " " << fSeconds;
        m_kLog.push_back(kLine.str());
    }

    std::vector<std::string> TakeLog() {
        std::vector<std::string> kLog;
        kLog.swap(m_kLog);
        return kLog;
    }

private:
    std::vector<std::string> m_kLog;
};

class ScriptedFramework : public RouteFramework {
public:
    RouteNoticeWindow* GetNoticeWindow() override { return m_pkWindow; }
    // Null unless a test sets it, which serves the case of a framework that has no notice window.
    RouteNoticeWindow* m_pkWindow = nullptr;
};

// The body is a copy, so it can be compared after the sending call has returned and its buffer is
// gone.
struct SentMessage {
    std::uint16_t department;
    std::uint16_t command;
    std::vector<std::uint8_t> body;
};

// Gives each test hooked-up recorders and loaded text and monster tables, but no graph and no map
// tables; a test gets those from Built or from Load.
class RouteGraphTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_data.IsValid());
        // The hooks hold plain pointers to members of this fixture, and the send hook captures it.
        m_kFramework.m_pkWindow = &m_kWindow;
        SetRoutePlayer(&m_kPlayer);
        SetRouteFramework(&m_kFramework);
        SetZoneSendHook([this](std::uint16_t usDepartment, std::uint16_t usCommand,
                               const void* pvBody, std::uint32_t uiLength) {
            const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
            m_kSent.push_back(
                {usDepartment, usCommand, std::vector<std::uint8_t>(pucBody, pucBody + uiLength)});
        });
        ASSERT_TRUE(WriteTexts("Arrived near %s.", "Stopped before the map beyond: %s."));
        TableWriter kMobs(MobInfoHolder::kVersion);
        // The second text is the name shown in notices: "Grey Wolf" with the space, not
        // "GreyWolf".
        kMobs.AddRecord(
            TableRecord().U16(kWolf).Text("GreyWolf", 32).Text("Grey Wolf", 32).Zeros(40));
        // This row ends ten bytes into the shown name, so monster 8 exists but has no usable name.
        kMobs.AddRecord(TableRecord().U16(8).Text("Short", 32).Text("Cut", 10));
        ASSERT_TRUE(m_data.Write(MobInfoHolder::kFileName, kMobs));
        ASSERT_TRUE(MobInfoHolder::Load(m_data.PathOf(MobInfoHolder::kFileName).c_str()));
    }

    void TearDown() override {
        // The fixture object dies after each test, so no global may go on pointing into it.
        // Releasing the graph lets the next test start without one, as the first test below
        // expects.
        SetRoutePlayer(nullptr);
        SetRouteFramework(nullptr);
        SetZoneSendHook(nullptr);
        ReleaseRouteGraph();
    }

    // WriteTexts
    //   The second display-text table with the notices and the two texts that take a name.
    bool WriteTexts(const char* pcArrived, const char* pcEndsBefore) {
        // The whole table is written and loaded anew at each call, so a test can change the two
        // name texts while the graph is already built.
        const TableWriter kTexts =
            TextTable(TextData2Holder::kVersion,
                      {{RouteGraph::kTextNoAutoRunHere, "None", "None", "No auto-run here"},
                       {RouteGraph::kTextTooManyMapChanges, "None", "None", "Too many maps"},
                       {RouteGraph::kTextStopped, "None", "None", "Auto-run stopped"},
                       {RouteGraph::kTextEndsBeforeMap, "None", "None", pcEndsBefore},
                       {RouteGraph::kTextArrived, "None", "None", pcArrived}});
        return m_data.Write(TextData2Holder::kFileName, kTexts) &&
               TextData2Holder::Load(m_data.PathOf(TextData2Holder::kFileName).c_str());
    }

    // Load
    //   Writes the world's four tables and loads them; false when a holder refuses one.
    bool Load(const World& kWorld) {
        TableWriter kMaps(MapInfoHolder::kVersion);
        for (const MapRow& kRow : kWorld.maps) {
            kMaps.AddRecord(TableRecord().U16(kRow.id).Text(kRow.name, 12).Zeros(40));
        }
        TableWriter kViews(MapViewInfoHolder::kVersion);
        for (const MapViewRow& kRow : kWorld.views) {
            kViews.AddRecord(MapViewRecord(kRow));
        }
        TableWriter kWaypoints(MapWayPointHolder::kVersion);
        for (const WaypointRow& kRow : kWorld.waypoints) {
            // Eleven bytes: a two-byte map, two four-byte coordinates and a one-byte kind.
            kWaypoints.AddRecord(TableRecord().U16(kRow.map).I32(kRow.x).I32(kRow.y).U8(kRow.kind));
        }
        TableWriter kLinks(MapLinkPointHolder::kVersion);
        for (const LinkRow& kRow : kWorld.links) {
            // Fourteen bytes, the last two being the direction.
            kLinks.AddRecord(
                TableRecord().U32(kRow.from).U32(kRow.to).I32(kRow.cost).U16(kRow.direction));
        }
        return LoadTables(kMaps, kViews, kWaypoints, kLinks);
    }

    // Takes finished tables, so that a test can pass in rows cut short. The files are written
    // first and then loaded, and the first failure ends the chain, so false means that some table
    // may still hold what it held before.
    bool LoadTables(const TableWriter& kMaps, const TableWriter& kViews,
                    const TableWriter& kWaypoints, const TableWriter& kLinks) {
        return m_data.Write(MapInfoHolder::kFileName, kMaps) &&
               m_data.Write(MapViewInfoHolder::kFileName, kViews) &&
               m_data.Write(MapWayPointHolder::kFileName, kWaypoints) &&
               m_data.Write(MapLinkPointHolder::kFileName, kLinks) &&
               MapInfoHolder::Load(m_data.PathOf(MapInfoHolder::kFileName).c_str()) &&
               MapViewInfoHolder::Load(m_data.PathOf(MapViewInfoHolder::kFileName).c_str()) &&
               MapWayPointHolder::Load(m_data.PathOf(MapWayPointHolder::kFileName).c_str()) &&
               MapLinkPointHolder::Load(m_data.PathOf(MapLinkPointHolder::kFileName).c_str());
    }

    // Built
    //   The one graph, built over the gate world.
    RouteGraph& Built(const World& kWorld = GateWorld()) {
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(Load(kWorld));
        CreateRouteGraph();
        // The pointer returned here is temporary, but the global keeps the graph alive, so the
        // reference is good until ReleaseRouteGraph.
        RouteGraph& kGraph = *GetRouteGraph();
        EXPECT_TRUE(kGraph.Build());
        return kGraph;
    }

    DataFolder m_data;
    ScriptedPlayer m_kPlayer;
    ScriptedNoticeWindow m_kWindow;
    ScriptedFramework m_kFramework;
    std::vector<SentMessage> m_kSent;
};

} // namespace

TEST_F(RouteGraphTest, TheOneGraphStartsEmpty) {
    EXPECT_EQ(static_cast<RouteGraph*>(GetRouteGraph()), nullptr);
    CreateRouteGraph();
    RouteGraphPtr spGraph = GetRouteGraph();
    ASSERT_NE(static_cast<RouteGraph*>(spGraph), nullptr);
    // A second create keeps the existing graph instead of replacing it, so pointers already handed
    // out still mean the one graph.
    CreateRouteGraph();
    EXPECT_EQ(static_cast<RouteGraph*>(GetRouteGraph()), static_cast<RouteGraph*>(spGraph));
    EXPECT_FALSE(spGraph->IsBuilt());
    EXPECT_FALSE(spGraph->IsAutoRunning());
    EXPECT_FALSE(spGraph->IsAvailable());
    EXPECT_EQ(spGraph->GetPhase(), RouteGraph::PHASE_WALK);
    EXPECT_EQ(spGraph->GetTargetId(), RouteGraph::kNoTarget);
    EXPECT_EQ(spGraph->GetCurrentWaypoint(), nullptr);
    // The graph brings no type record of its own and answers with that of NiObject.
    EXPECT_EQ(spGraph->GetTypeRecord(), NiObject::GetStaticTypeRecord());
    // Nothing runs before the build.
    spGraph->UpdateAutoRun();
    EXPECT_FALSE(spGraph->StartAutoRun(NiPoint3(100, 100, 0), NiPoint3(500, 1000, 0), "Alpha",
                                       "Beta", kWolf));
    EXPECT_TRUE(m_kPlayer.TakeLog().empty());
}

TEST_F(RouteGraphTest, BuildNumbersTheAcceptedWaypointRowsAndCostsTheLinks) {
    World kWorld;
    // The third row repeats an id and the fourth repeats a name. Both are dropped, which leaves
    // two maps of four rows.
    kWorld.maps = {{1, "Alpha"}, {2, "Beta"}, {1, "Again"}, {3, "Beta"}};
    kWorld.views = {{5, "Beta", 1}, {6, "Alpha", 0}, {7, "Again", 0}};
    kWorld.waypoints = {
        {1, 0, 0, 1},   // 0
        {1, 30, 0, 3},  // kind 3: no number
        {1, 30, 40, 1}, // 1
        {2, 30, 40, 2}, // 2
        {3, 0, 0, 1},   // a map that was not added (its name was taken)
        {1, -5, 0, 1},  // a negative coordinate
        {2, 90, 90, 1}, // 3
    };
    // The first three links give four edges, as direction 0 makes two. The other three give none:
    // waypoint 4 does not exist, 3 to 3 joins a waypoint to itself, and the last has direction 2.
    kWorld.links = {{0, 1, -1, 0}, {1, 2, -1, 1}, {2, 3, 7, 1},
                    {3, 4, 1, 0},  {3, 3, 1, 0},  {0, 3, 5, 2}};
    RouteGraph& kGraph = Built(kWorld);
    const WaypointGraph& kWaypoints = kGraph.GetWaypointGraph();
    EXPECT_TRUE(kGraph.IsBuilt());
    EXPECT_TRUE(kGraph.IsAvailable());
    EXPECT_EQ(kWaypoints.GetMapChangeLimit(), 4);
    // Capacities follow the number of table rows, 4 and 7, while the counts below follow the
    // accepted rows, 2 and 4.
    EXPECT_EQ(kWaypoints.GetMapCapacity(), 4);
    EXPECT_EQ(kWaypoints.GetWaypointCapacity(), 7);
    ASSERT_EQ(kWaypoints.GetMapCount(), 2);
    EXPECT_EQ(kWaypoints.FindMap(2)->m_uiMapKind, 1u);
    ASSERT_EQ(kWaypoints.GetWaypointCount(), 4);
    EXPECT_EQ(kWaypoints.GetWaypoint(1)->m_iY, 40);
    EXPECT_EQ(kWaypoints.GetWaypoint(2)->m_uiMapKind, 1u);
    EXPECT_EQ(kWaypoints.GetWaypoint(3)->m_iX, 90);
    // 0 <-> 1 at the distance 50; 1 -> 2 across maps at 0; 2 -> 3 at its stored cost.
    ASSERT_EQ(kWaypoints.GetEdgeCount(), 4u);
    const RouteEdge* pkEdge = kWaypoints.GetEdge(kWaypoints.GetWaypoint(0)->m_iFirstEdge);
    EXPECT_EQ(pkEdge->m_iTarget, 1);
    EXPECT_EQ(pkEdge->m_llCost, 50);
    // Waypoint 1 also has the edge back to 0, which was added earlier. The newest edge stands
    // first in a waypoint's chain, so the first one found is the edge to 2.
    pkEdge = kWaypoints.GetEdge(kWaypoints.GetWaypoint(1)->m_iFirstEdge);
    EXPECT_EQ(pkEdge->m_iTarget, 2);
    EXPECT_EQ(pkEdge->m_llCost, 0);
    pkEdge = kWaypoints.GetEdge(kWaypoints.GetWaypoint(2)->m_iFirstEdge);
    EXPECT_EQ(pkEdge->m_llCost, 7);
    EXPECT_EQ(kWaypoints.GetWaypoint(3)->m_iFirstEdge, -1);
}

TEST_F(RouteGraphTest, BuildFailsOnMissingAndShortRows) {
    const World kWorld = GateWorld();
    TableWriter kMaps(MapInfoHolder::kVersion);
    TableWriter kViews(MapViewInfoHolder::kVersion);
    TableWriter kWaypoints(MapWayPointHolder::kVersion);
    TableWriter kLinks(MapLinkPointHolder::kVersion);
    for (const MapRow& kRow : kWorld.maps) {
        // Id and name alone are enough for a map row; the 40 bytes that Load adds are not needed.
        kMaps.AddRecord(TableRecord().U16(kRow.id).Text(kRow.name, 12));
    }
    for (const MapViewRow& kRow : kWorld.views) {
        kViews.AddRecord(MapViewRecord(kRow));
    }
    for (const WaypointRow& kRow : kWorld.waypoints) {
        kWaypoints.AddRecord(TableRecord().U16(kRow.map).I32(kRow.x).I32(kRow.y).U8(kRow.kind));
    }
    for (const LinkRow& kRow : kWorld.links) {
        kLinks.AddRecord(
            TableRecord().U32(kRow.from).U32(kRow.to).I32(kRow.cost).U16(kRow.direction));
    }
    // A map row too short for its name is passed over.
    TableWriter kShortMap = kMaps;
    // If this row were accepted, the build would fail, because no view is named Epsilon. The whole
    // row further down shows that.
    kShortMap.AddRecord(TableRecord().U16(9).Text("Epsilon", 8));
    // A view row that ends before the kind value counts as absent.
    TableWriter kShortView(MapViewInfoHolder::kVersion);
    for (const MapViewRow& kRow : kWorld.views) {
        if (kRow.id == 14) {
            // 2 + 12 + 203 is 217 bytes, one less than the kind needs. The row belongs to Delta,
            // which is then a map without a view.
            kShortView.AddRecord(TableRecord().U16(kRow.id).Text(kRow.name, 12).Zeros(203));
        } else {
            kShortView.AddRecord(MapViewRecord(kRow));
        }
    }
    TableWriter kMapWithoutView = kMaps;
    kMapWithoutView.AddRecord(TableRecord().U16(9).Text("Epsilon", 12));
    TableWriter kShortWaypoint = kWaypoints;
    // Without the kind byte. Unlike a short map row, a short waypoint row fails the whole build.
    kShortWaypoint.AddRecord(TableRecord().U16(1).I32(5).I32(5));
    TableWriter kShortLink = kLinks;
    // One byte of the two-byte direction is missing.
    kShortLink.AddRecord(TableRecord().U32(1).U32(2).I32(5).U8(0));
    // Holds references, so the tables above have to outlive the list of cases.
    struct Case {
        const char* what;
        const TableWriter& maps;
        const TableWriter& views;
        const TableWriter& waypoints;
        const TableWriter& links;
        bool built;
    };
    const TableWriter kNone(MapWayPointHolder::kVersion);
    const Case kCases[] = {
        {"whole", kMaps, kViews, kWaypoints, kLinks, true},
        {"a short map row", kShortMap, kViews, kWaypoints, kLinks, true},
        {"a short view row", kMaps, kShortView, kWaypoints, kLinks, false},
        {"a map without a view", kMapWithoutView, kViews, kWaypoints, kLinks, false},
        {"a short waypoint row", kMaps, kViews, kShortWaypoint, kLinks, false},
        {"a short link row", kMaps, kViews, kWaypoints, kShortLink, false},
        {"no waypoints", kMaps, kViews, kNone, kLinks, false},
    };
    CreateRouteGraph();
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.what);
        ASSERT_TRUE(LoadTables(kCase.maps, kCase.views, kCase.waypoints, kCase.links));
        // The same graph is built again for each case. The failing cases follow two good ones, so
        // they also show that a failed build takes back the built state of the one before.
        EXPECT_EQ(GetRouteGraph()->Build(), kCase.built);
        EXPECT_EQ(GetRouteGraph()->IsBuilt(), kCase.built);
    }
    // A table that was never loaded.
    MapLinkPointHolder::ReleaseInstance();
    EXPECT_FALSE(GetRouteGraph()->Build());
}

TEST_F(RouteGraphTest, AutoRunPassesAGateWithTheGateRequest) {
    RouteGraph& kGraph = Built();
    m_kPlayer.m_kPosition = NiPoint3(110, 100, 0);
    // The waypoint of Alpha nearest to the start is 1 and that of Beta nearest to the target is 4,
    // so the path is 1, 2, 3, 4. StartAutoRun itself gives the first walk orders, before any
    // update.
    ASSERT_TRUE(
        kGraph.StartAutoRun(NiPoint3(110, 100, 0), NiPoint3(520, 1000, 0), "Alpha", "Beta", kWolf));
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("100 100"));
    EXPECT_TRUE(kGraph.IsAutoRunning());
    EXPECT_EQ(kGraph.GetCurrentWaypoint()->m_iNumber, 1);
    EXPECT_EQ(kGraph.GetPhase(), RouteGraph::PHASE_WALK);
    EXPECT_EQ(kGraph.GetTargetId(), kWolf);
    EXPECT_EQ(Position(kGraph.GetStartPosition()), "110 100 0");
    EXPECT_EQ(Position(kGraph.GetTargetPosition()), "520 1000 0");

    // Within 50 units of waypoint 1: on to the gate.
    m_kPlayer.m_kPosition = NiPoint3(100, 130, 0);
    kGraph.UpdateAutoRun();
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("1000 100"));
    // The phase already tells that the waypoint now walked to is a gate and that the one after it
    // lies on another map.
    EXPECT_EQ(kGraph.GetPhase(), RouteGraph::PHASE_GATE_NEXT);
    // Still far: the walk goes on, unless another move is being prepared.
    kGraph.UpdateAutoRun();
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("1000 100"));
    m_kPlayer.m_bBusy = true;
    kGraph.UpdateAutoRun();
    EXPECT_TRUE(m_kPlayer.TakeLog().empty());
    m_kPlayer.m_bBusy = false;
    EXPECT_TRUE(m_kSent.empty());

    // At the gate: the gate keeper is targeted and the gate request sent.
    m_kPlayer.m_kPosition = NiPoint3(1000, 120, 0);
    kGraph.UpdateAutoRun();
    EXPECT_EQ(m_kPlayer.TakeLog(), (std::vector<std::string>{"gate keeper"}));
    ASSERT_EQ(m_kSent.size(), 1u);
    // The request is a single message with a one-byte body of 0.
    EXPECT_EQ(m_kSent[0].department, 8);
    EXPECT_EQ(m_kSent[0].command, 112);
    EXPECT_EQ(m_kSent[0].body, (std::vector<std::uint8_t>{0}));
    EXPECT_EQ(kGraph.GetPhase(), RouteGraph::PHASE_GATE_WAIT);
    // The current waypoint has moved on to the far side of the gate although the player still
    // stands on the near side. Until the phase is changed from outside, updates repeat the walk to
    // it and send no second request.
    EXPECT_EQ(kGraph.GetCurrentWaypoint()->m_iNumber, 3);
    // Waiting: the walk orders go on, near or not.
    kGraph.UpdateAutoRun();
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("100 1000"));
    EXPECT_EQ(m_kSent.size(), 1u);

    // The framework lets the walk go on beyond the gate.
    kGraph.SetPhase(RouteGraph::PHASE_RESUME);
    // The player already stands on waypoint 3, yet the first update after the resume only repeats
    // the walk to it and returns to PHASE_WALK. The next update goes on to waypoint 4.
    m_kPlayer.m_kPosition = NiPoint3(100, 1000, 0);
    kGraph.UpdateAutoRun();
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("100 1000"));
    EXPECT_EQ(kGraph.GetPhase(), RouteGraph::PHASE_WALK);
    kGraph.UpdateAutoRun();
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("500 1000"));
    EXPECT_EQ(kGraph.GetPhase(), RouteGraph::PHASE_WALK);

    // The last waypoint: 80% of the way on to the target, and the arrival text.
    m_kPlayer.m_kPosition = NiPoint3(510, 990, 0);
    kGraph.UpdateAutoRun();
    // From (510, 990) to (520, 1000) is 10 on each axis, and 80% of that is 8, which gives (518,
    // 998).
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("518 998"));
    EXPECT_EQ(m_kWindow.TakeLog(),
              (std::vector<std::string>{"show Arrived near Grey Wolf. | default 5"}));
    EXPECT_FALSE(kGraph.IsAutoRunning());
    EXPECT_EQ(kGraph.GetTargetId(), RouteGraph::kNoTarget);
    kGraph.UpdateAutoRun();
    EXPECT_TRUE(m_kPlayer.TakeLog().empty());
    EXPECT_EQ(m_kSent.size(), 1u);
}

TEST_F(RouteGraphTest, GateOntoAMapWithoutAutoRunEndsTheWalkAtTheGate) {
    RouteGraph& kGraph = Built();
    m_kPlayer.m_kPosition = NiPoint3(520, 1000, 0);
    // The path is 4, 5, 6, 7, with gate 5 leading to Gamma. Starting is allowed because only the
    // start map has to permit auto-run; the walk simply ends before the map that does not.
    ASSERT_TRUE(
        kGraph.StartAutoRun(m_kPlayer.m_kPosition, NiPoint3(300, 120, 0), "Beta", "Gamma", kWolf));
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("500 1000"));
    m_kPlayer.m_kPosition = NiPoint3(500, 1000, 0);
    kGraph.UpdateAutoRun();
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("900 1000"));
    m_kPlayer.m_kPosition = NiPoint3(900, 1000, 0);
    kGraph.UpdateAutoRun();
    // The last orders lead to the gate itself, not 80% of the way to the target, which lies on the
    // other map. No gate request is sent, so the player is left to pass the gate by hand.
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("900 1000"));
    EXPECT_EQ(
        m_kWindow.TakeLog(),
        (std::vector<std::string>{"show Stopped before the map beyond: Grey Wolf. | default 5"}));
    EXPECT_FALSE(kGraph.IsAutoRunning());
    EXPECT_EQ(kGraph.GetPhase(), RouteGraph::PHASE_WALK);
    EXPECT_EQ(kGraph.GetTargetId(), RouteGraph::kNoTarget);
    EXPECT_TRUE(m_kSent.empty());

    // Without a target nothing is shown.
    ASSERT_TRUE(kGraph.StartAutoRun(NiPoint3(500, 1000, 0), NiPoint3(300, 120, 0), "Beta", "Gamma",
                                    RouteGraph::kNoTarget));
    m_kPlayer.m_kPosition = NiPoint3(500, 1000, 0);
    kGraph.UpdateAutoRun();
    m_kPlayer.m_kPosition = NiPoint3(900, 1000, 0);
    kGraph.UpdateAutoRun();
    // Three walks of three orders: at the start, at waypoint 4 and at the gate. The walk is the
    // same without a target; only the notice is left out.
    EXPECT_EQ(m_kPlayer.TakeLog().size(), 9u);
    EXPECT_FALSE(kGraph.IsAutoRunning());
    EXPECT_TRUE(m_kWindow.TakeLog().empty());
}

TEST_F(RouteGraphTest, StartAndTargetOnOneWaypointWalkStraightToEightyPercent) {
    RouteGraph& kGraph = Built();
    m_kPlayer.m_kPosition = NiPoint3(90, 100, 0);
    // Both ends are nearest to waypoint 1, so the run finishes inside StartAutoRun, which still
    // answers true. 80% of 50 is 40 on each axis, giving (130, 140). The target id is cleared, but
    // the target position stays readable.
    ASSERT_TRUE(
        kGraph.StartAutoRun(NiPoint3(90, 100, 0), NiPoint3(140, 150, 0), "Alpha", "Alpha", kWolf));
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("130 140"));
    EXPECT_EQ(m_kWindow.TakeLog(),
              (std::vector<std::string>{"show Arrived near Grey Wolf. | default 5"}));
    EXPECT_FALSE(kGraph.IsAutoRunning());
    EXPECT_EQ(kGraph.GetTargetId(), RouteGraph::kNoTarget);
    EXPECT_EQ(Position(kGraph.GetTargetPosition()), "140 150 0");
}

TEST_F(RouteGraphTest, ArrivalTextsThatDoNotTakeOneNameAreShownAsTheyStand) {
    RouteGraph& kGraph = Built();
    struct Case {
        const char* text;
        std::uint16_t target;
        const char* shown;
    };
    // The text comes from a data table and is used as a pattern only when its one conversion is
    // %s. Otherwise it is shown unchanged, so a stray %d or %n is never acted on. A target without
    // a name puts an empty string in its place.
    const Case kCases[] = {
        {"%d wolves near %s", kWolf, "%d wolves near %s"},
        {"%n", kWolf, "%n"},
        {"No name at all", kWolf, "No name at all"},
        {"100%% there: %s", kWolf, "100% there: Grey Wolf"},
        {"Near %s", 8, "Near "}, // its row is too short for a name
        {"Near %s", 9, "Near "}, // no such monster
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.text);
        ASSERT_TRUE(WriteTexts(kCase.text, ""));
        ASSERT_TRUE(kGraph.StartAutoRun(NiPoint3(90, 100, 0), NiPoint3(140, 150, 0), "Alpha",
                                        "Alpha", kCase.target));
        EXPECT_EQ(m_kWindow.TakeLog(),
                  (std::vector<std::string>{std::string("show ") + kCase.shown + " | default 5"}));
    }
}

TEST_F(RouteGraphTest, StartAutoRunRefusals) {
    RouteGraph& kGraph = Built();
    ScriptedFramework kWithoutWindow;
    // The notices show how far a start got. Without framework or window, or in a refused state,
    // nothing is touched; the later refusals clear the window first, and only the map without
    // auto-run adds a text.
    struct Case {
        const char* what;
        RouteFramework* framework;
        std::uint8_t state;
        const char* startMap;
        // The last case uses 3e9, which is more than a 32-bit signed coordinate can hold.
        NiPoint3 target;
        std::vector<std::string> notices;
    };
    const std::vector<Case> kCases = {
        {"no framework", nullptr, 0, "Alpha", NiPoint3(520, 1000, 0), {}},
        {"no notice window", &kWithoutWindow, 0, "Alpha", NiPoint3(520, 1000, 0), {}},
        {"resting in the house", &m_kFramework, 4, "Alpha", NiPoint3(520, 1000, 0), {}},
        {"the house store", &m_kFramework, 5, "Alpha", NiPoint3(520, 1000, 0), {}},
        {"a map without auto-run",
         &m_kFramework,
         0,
         "Gamma",
         NiPoint3(520, 1000, 0),
         {"clear", "show No auto-run here | orange 3"}},
        {"a target nearest to waypoint 0",
         &m_kFramework,
         0,
         "Beta",
         NiPoint3(4900, 4900, 0),
         {"clear"}},
        {"an unknown start map", &m_kFramework, 0, "Omega", NiPoint3(520, 1000, 0), {"clear"}},
        {"a target out of range", &m_kFramework, 0, "Beta", NiPoint3(3e9f, 100, 0), {"clear"}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.what);
        SetRouteFramework(kCase.framework);
        m_kPlayer.m_ucState = kCase.state;
        EXPECT_FALSE(kGraph.StartAutoRun(NiPoint3(500, 1000, 0), kCase.target, kCase.startMap,
                                         "Alpha", kWolf));
        EXPECT_TRUE(m_kPlayer.TakeLog().empty());
        EXPECT_EQ(m_kWindow.TakeLog(), kCase.notices);
        EXPECT_FALSE(kGraph.IsAutoRunning());
    }
    SetRouteFramework(&m_kFramework);
    m_kPlayer.m_ucState = 0;
    SetRoutePlayer(nullptr);
    EXPECT_FALSE(
        kGraph.StartAutoRun(NiPoint3(500, 1000, 0), NiPoint3(100, 100, 0), "Beta", "Alpha", kWolf));
    SetRoutePlayer(&m_kPlayer);
    // The same call that was refused without a player now succeeds, so the missing player was the
    // only reason.
    EXPECT_TRUE(
        kGraph.StartAutoRun(NiPoint3(500, 1000, 0), NiPoint3(100, 100, 0), "Beta", "Alpha", kWolf));
}

TEST_F(RouteGraphTest, RefusedPathsTellWhyAndStartNoWalk) {
    RouteGraph& kChain = Built(ChainWorld());
    m_kPlayer.m_kPosition = NiPoint3(0, 0, 0);
    // Five map changes exceed the limit of four. The answer is still true, so a caller has to ask
    // IsAutoRunning to learn whether a walk began.
    EXPECT_TRUE(kChain.StartAutoRun(NiPoint3(0, 0, 0), NiPoint3(50, 0, 0), "Map0", "Map5", kWolf));
    EXPECT_EQ(m_kWindow.TakeLog(),
              (std::vector<std::string>{"clear", "show Too many maps | orange 3"}));
    EXPECT_EQ(kChain.GetWaypointGraph().GetStatus(), 0); // taken
    EXPECT_FALSE(kChain.IsAutoRunning());
    EXPECT_TRUE(m_kPlayer.TakeLog().empty());
    // Four changes are within the limit.
    EXPECT_TRUE(kChain.StartAutoRun(NiPoint3(0, 0, 0), NiPoint3(50, 0, 0), "Map0", "Map4", kWolf));
    EXPECT_TRUE(kChain.IsAutoRunning());
    EXPECT_EQ(m_kPlayer.TakeLog(), Walk("0 0"));
    // The reference to the chain graph ends here. Without the release, Built would go on with the
    // same graph object.
    ReleaseRouteGraph();

    RouteGraph& kGraph = Built();
    EXPECT_TRUE(
        kGraph.StartAutoRun(NiPoint3(100, 100, 0), NiPoint3(100, 100, 0), "Alpha", "Delta", kWolf));
    // Delta's waypoint has no links, so there is no path. The window is cleared but no text
    // explains it, unlike the case of too many maps.
    EXPECT_EQ(m_kWindow.TakeLog(), (std::vector<std::string>{"clear"}));
    EXPECT_FALSE(kGraph.IsAutoRunning());
    EXPECT_TRUE(m_kPlayer.TakeLog().empty());
}

TEST_F(RouteGraphTest, ProductionCollectingAndRestartStopTheWalk) {
    RouteGraph& kGraph = Built();
    for (int iAction = 0; iAction < 3; iAction++) {
        SCOPED_TRACE(iAction);
        // The flag of the previous pass is still set here and the start succeeds all the same:
        // only UpdateAutoRun looks at these three states.
        ASSERT_TRUE(kGraph.StartAutoRun(NiPoint3(110, 100, 0), NiPoint3(520, 1000, 0), "Alpha",
                                        "Beta", kWolf));
        m_kPlayer.TakeLog();
        m_kPlayer.m_bProducing = iAction == 0;
        m_kPlayer.m_bCollecting = iAction == 1;
        m_kPlayer.m_bRestarting = iAction == 2;
        // The states are checked before any walking, so the run stops with a notice and without
        // one more order.
        kGraph.UpdateAutoRun();
        EXPECT_FALSE(kGraph.IsAutoRunning());
        EXPECT_EQ(m_kWindow.TakeLog(),
                  (std::vector<std::string>{"show Auto-run stopped | orange 3"}));
        EXPECT_TRUE(m_kPlayer.TakeLog().empty());
    }
}

TEST_F(RouteGraphTest, LevelSixtyOneEndsAutoRunForGood) {
    // The level is read during the build: at 61 the graph is built but not available.
    m_kPlayer.m_ucLevel = 61;
    RouteGraph& kGraph = Built();
    EXPECT_FALSE(kGraph.IsAvailable());
    m_kPlayer.m_ucLevel = 60;
    ASSERT_TRUE(kGraph.Build());
    EXPECT_TRUE(kGraph.IsAvailable());
    kGraph.UpdateAutoRun();
    EXPECT_TRUE(kGraph.IsAvailable());

    m_kPlayer.m_ucLevel = 61;
    kGraph.UpdateAutoRun();
    EXPECT_FALSE(kGraph.IsAvailable());
    EXPECT_FALSE(
        kGraph.StartAutoRun(NiPoint3(110, 100, 0), NiPoint3(520, 1000, 0), "Alpha", "Beta", kWolf));
    // Falling back to 60 does not help, because an update can only take availability away. In this
    // test it was a new Build that restored it.
    m_kPlayer.m_ucLevel = 60;
    kGraph.UpdateAutoRun();
    EXPECT_FALSE(kGraph.IsAvailable());
    EXPECT_TRUE(m_kPlayer.TakeLog().empty());
}

TEST_F(RouteGraphTest, FinishWithoutAPlayerGoesFromTheStartPosition) {
    RouteGraph& kGraph = Built();
    ASSERT_TRUE(
        kGraph.StartAutoRun(NiPoint3(110, 100, 0), NiPoint3(520, 1000, 0), "Alpha", "Beta", kWolf));
    // The run is still under way when player and framework disappear, and FinishAutoRun must
    // manage without either.
    SetRoutePlayer(nullptr);
    SetRouteFramework(nullptr);
    NiPoint3 kDestination;
    kGraph.FinishAutoRun(kDestination);
    // 80% of the way from the start (110, 100) to (520, 1000): 110 + 328 and 100 + 720.
    EXPECT_EQ(Position(kDestination), "438 820 0");
    EXPECT_TRUE(m_kWindow.TakeLog().empty()); // no framework, no arrival text
    EXPECT_FALSE(kGraph.IsAutoRunning());
    EXPECT_EQ(kGraph.GetTargetId(), RouteGraph::kNoTarget);
}

TEST_F(RouteGraphTest, SendsWithoutASendHookAreDropped) {
    const std::uint8_t ucBody = 0;
    // The result tells only whether a hook took the message; the hook itself returns nothing.
    EXPECT_TRUE(SendZoneMessage(8, 112, &ucBody, 1));
    EXPECT_EQ(m_kSent.size(), 1u);
    SetZoneSendHook(nullptr);
    EXPECT_FALSE(SendZoneMessage(8, 112, &ucBody, 1));
    EXPECT_EQ(m_kSent.size(), 1u);
}
