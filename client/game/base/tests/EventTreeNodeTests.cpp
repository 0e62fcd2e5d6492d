// The event tree: the per-frame pass, the closing pass, the network and UI walks, and nodes that
// change the tree while a walk runs.

#include "client/game/base/EventTreeNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/object/NiRefObject.h"

namespace {

// Shared by the nodes, the listener and the fixture. It stands at file level because node
// destructors still append to it when the tree lets the nodes go.
std::vector<std::string> g_kLog;

// A node that writes what happens to it into the log and runs a case's action at each step.
class LoggingNode : public EventTreeNode {
public:
    using Action = std::function<void(LoggingNode&)>;

    // A null parent puts the node under the root. The constructor itself links the node into the
    // tree, so a plain new is enough and the tree's reference decides how long it lives.
    LoggingNode(std::string kName, EventTreeNode* pkParent)
        : EventTreeNode(pkParent), m_kName(std::move(kName)) {}
    // Logged apart from OnEnd, so a case can tell a node that was ended from one that was
    // destroyed: a removed node logs only this entry, and a node kept by another reference logs it
    // late.
    ~LoggingNode() override { g_kLog.push_back("~" + m_kName); }

    void OnStart() override {
        g_kLog.push_back("start " + m_kName);
        Run(m_kOnStart);
    }
    void OnEnd() override { g_kLog.push_back("end " + m_kName); }
    // The time is cut to a whole number to keep the entries short: 1.0f gives "update A 1", and
    // the closing pass, which hands over 0, gives "update A 0".
    void Update(float fTime) override {
        g_kLog.push_back("update " + m_kName + " " + std::to_string(static_cast<int>(fTime)));
        Run(m_kOnUpdate);
    }
    // Logs the department, command, length and first body byte, or 0 for a null body. Message 4/7
    // with the body {9, 8} gives "net A 4/7 2 9".
    bool OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiLength,
                      const std::uint8_t* pucBody) override {
        g_kLog.push_back("net " + m_kName + " " + std::to_string(uiDepartment) + "/" +
                         std::to_string(uiCommand) + " " + std::to_string(uiLength) + " " +
                         std::to_string(pucBody != nullptr ? pucBody[0] : 0));
        Run(m_kOnNet);
        // The entry is written before the answer is given, so the log shows that a node was asked
        // whether or not it takes the message.
        return m_bTakes;
    }
    // The sender is compared by address. Only an event sent by the root itself gets the suffix,
    // which is how the log tells a Broadcast from a BubbleUp that names another node as its
    // sender.
    void OnEvent(std::uint32_t uiCode, void*, KtEventNode* pkSender) override {
        g_kLog.push_back("event " + m_kName + " " + std::to_string(uiCode) +
                         (pkSender == &EventTreeNode::GetRoot() ? " from root" : ""));
    }

    const std::string& Name() const { return m_kName; }

    // The actions are set after construction and looked up when their step comes, so a case can
    // set them any time before the pass or message that should run them.
    Action m_kOnStart;
    Action m_kOnUpdate;
    Action m_kOnNet;
    bool m_bTakes = false;

private:
    // The action is moved into a local before it is called, so the running closure does not live
    // in a member that the action itself could replace.
    void Run(Action& kAction) {
        if (kAction) {
            // An action runs once, so that a case's change happens at one step only.
            Action kOnce = std::move(kAction);
            // A moved-from std::function is left in an unspecified state, so it is emptied here;
            // otherwise the test above could find it set at the next step.
            kAction = nullptr;
            kOnce(*this);
        }
    }

    std::string m_kName;
};

// A listener outside the tree: it hears a node's events before the node.
class Listener : public KtEventNode {
public:
    void OnEvent(std::uint32_t uiCode, void*, KtEventNode*) override {
        g_kLog.push_back("listener " + std::to_string(uiCode));
    }
};

// The root is one object shared by all cases, so each case has to hand it on without children and
// in the new state. The fixture also checks by the live object count that no node is left behind.
class EventTreeTest : public testing::Test {
protected:
    // Also called by hand before each entry of the case tables, so it must work more than once
    // within one test.
    void SetUp() override {
        g_kLog.clear();
        // Taken as a baseline rather than assumed to be zero, so objects that were alive before
        // the case do not count against it.
        m_uiLiveAtStart = NiRefObject::GetLiveObjectCount();
    }

    // The order matters: the tree is closed first, then the pointers to the destroyed nodes are
    // dropped, and only then are the children and the live count checked.
    void TearDown() override {
        EventTreeNode::CloseAll();
        m_kNodes.clear();
        EXPECT_TRUE(EventTreeNode::GetRoot().GetChildren().IsEmpty());
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveAtStart) << "a node outlived the tree";
        // CloseAll leaves the root finished, so it is set back to new for the next case.
        EventTreeNode::GetRoot().SetState(EventTreeNode::kStateNew);
        // Cleared last because CloseAll above writes update, end and destructor entries for any
        // node that was still in the tree.
        g_kLog.clear();
    }

public:
    // Make
    //   A logging node under the named parent (the root for an empty name), kept by the tree
    //   alone.
    LoggingNode& Make(const std::string& kName, const std::string& kParent = "") {
        // A named parent is looked up among the nodes already made, so parents must be made before
        // their children.
        EventTreeNode* pkParent = kParent.empty() ? nullptr : &Node(kParent);
        auto* pkNode = new LoggingNode(kName, pkParent);
        // A plain pointer, not a reference: the map does not keep the node alive, and making the
        // same name again replaces the entry.
        m_kNodes[kName] = pkNode;
        return *pkNode;
    }

    // Throws for a name that was not made. The entry of a destroyed node stays in the map, so a
    // case must not ask for a node after the tree has let it go.
    LoggingNode& Node(const std::string& kName) { return *m_kNodes.at(kName); }

    // The standard tree: the root's children A (with the child A1) and B, in that order.
    void MakeStandardTree() {
        Make("A");
        Make("A1", "A");
        Make("B");
    }

    // Names of the root's children in order.
    static std::vector<std::string> RootChildren() {
        std::vector<std::string> kNames;
        const EventTreeNode::ChildList& kChildren = EventTreeNode::GetRoot().GetChildren();
        // GetNext answers the child at the position and moves the position on, which is why the
        // loop has no step of its own.
        for (auto kPos = kChildren.GetHeadPos(); kPos != nullptr;) {
            EventTreeNode* pkChild = kChildren.GetNext(kPos);
            // The cast holds because the fixture's nodes are all made by Make and so are
            // LoggingNodes.
            kNames.push_back(static_cast<LoggingNode*>(pkChild)->Name());
        }
        return kNames;
    }

    // TakeLog
    //   The log so far, emptied.
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> kLog;
        // Swapping empties the shared log in the same step, so the next TakeLog answers only what
        // happened after this one.
        kLog.swap(g_kLog);
        return kLog;
    }

    std::map<std::string, LoggingNode*> m_kNodes;
    std::uint32_t m_uiLiveAtStart = 0;
};

using Log = std::vector<std::string>;

// Each script builds a tree and runs passes over it, and the whole log must match entry for entry.
// A new node is started and updated in one visit, and a finished node without children is updated
// once more, ended and then released.
TEST_F(EventTreeTest, PassesStartUpdateAndEndNodesInTheirOrder) {
    struct Case {
        const char* pcName;
        std::function<void(EventTreeTest&)> kScript;
        Log kExpected;
    };
    const Case akCases[] = {
        {"children are handled before their parent, siblings in list order",
         [](EventTreeTest& kTest) {
             kTest.MakeStandardTree();
             EventTreeNode::FrameUpdate(1.0f);
             EventTreeNode::FrameUpdate(2.0f);
         },
         {"start A1", "update A1 1", "start A", "update A 1", "start B", "update B 1",
          "update A1 2", "update A 2", "update B 2"}},
        {"a finished node with a child stays until the child goes, then leaves in that pass",
         [](EventTreeTest& kTest) {
             kTest.MakeStandardTree();
             // A goes from new straight to finished, so the log has no "start A". It is still
             // updated in this pass, but its child A1 keeps it from ending.
             kTest.Node("A").SetState(EventTreeNode::kStateFinished);
             EventTreeNode::FrameUpdate(1.0f);
             // Children come before their parent, so A1 is gone by the time the second pass
             // reaches A, and A ends in that same pass.
             kTest.Node("A1").SetState(EventTreeNode::kStateFinished);
             EventTreeNode::FrameUpdate(2.0f);
         },
         {"start A1", "update A1 1", "update A 1", "start B", "update B 1", "update A1 2", "end A1",
          "~A1", "update A 2", "end A", "~A", "update B 2"}},
        {"a node finishing in its start is updated and leaves in the same pass",
         [](EventTreeTest& kTest) {
             LoggingNode& kNode = kTest.Make("A");
             // The state set inside the start must survive the start. If the pass set the node to
             // started afterwards, the log would stop at "update A 3".
             kNode.m_kOnStart = [](LoggingNode& kSelf) {
                 kSelf.SetState(EventTreeNode::kStateFinished);
             };
             EventTreeNode::FrameUpdate(3.0f);
         },
         {"start A", "update A 3", "end A", "~A"}},
        {"the closing pass ends every node once, leaves first",
         [](EventTreeTest& kTest) {
             kTest.MakeStandardTree();
             EventTreeNode::FrameUpdate(1.0f);
             // Drops the entries of the first pass, so the expected log holds only what the
             // closing pass does.
             g_kLog.clear();
             EventTreeNode::CloseAll();
             EXPECT_EQ(EventTreeNode::GetRoot().GetState(), EventTreeNode::kStateFinished);
         },
         {"update A1 0", "end A1", "~A1", "update A 0", "end A", "~A", "update B 0", "end B",
          "~B"}},
        {"a node made during a pass is started by the next pass",
         [](EventTreeTest& kTest) {
             // C lands behind B in the root's list and A2 under A, whose children were already
             // walked. Neither appears in the first pass, although C stands after the point the
             // walk has reached; the second pass visits A2 before A, and C last.
             kTest.Make("A").m_kOnUpdate = [&kTest](LoggingNode&) {
                 kTest.Make("C");
                 kTest.Make("A2", "A");
             };
             kTest.Make("B");
             EventTreeNode::FrameUpdate(1.0f);
             EventTreeNode::FrameUpdate(2.0f);
         },
         {"start A", "update A 1", "start B", "update B 1", "start A2", "update A2 2", "update A 2",
          "update B 2", "start C", "update C 2"}},
        {"a node removed by an earlier one during the pass is not visited",
         [](EventTreeTest& kTest) {
             kTest.MakeStandardTree();
             kTest.Make("C");
             // B is destroyed while the walk is still at A, so "~B" comes without a start or an
             // end. C, which stands after B, shows that the walk still finds its way on.
             kTest.Node("A").m_kOnUpdate = [&kTest](LoggingNode&) {
                 EventTreeNode::GetRoot().RemoveChild(&kTest.Node("B"));
             };
             EventTreeNode::FrameUpdate(1.0f);
         },
         {"start A1", "update A1 1", "start A", "update A 1", "~B", "start C", "update C 1"}},
        {"a node that removes itself in its update is destroyed once the walk lets it go",
         [](EventTreeTest& kTest) {
             kTest.MakeStandardTree();
             // The walk holds a reference to the node it visits, so A1 survives its own removal
             // until its update returns: "A1 removed" comes before "~A1". There is no "end A1",
             // since removing a node does not end it.
             kTest.Node("A1").m_kOnUpdate = [](LoggingNode& kSelf) {
                 kSelf.GetParent()->RemoveChild(&kSelf);
                 g_kLog.push_back("A1 removed");
             };
             EventTreeNode::FrameUpdate(1.0f);
         },
         {"start A1", "update A1 1", "A1 removed", "~A1", "start A", "update A 1", "start B",
          "update B 1"}},
        {"a node moved behind the walk during the pass is visited once",
         [](EventTreeTest& kTest) {
             kTest.MakeStandardTree();
             // A moves under B, which the walk has yet to reach. B's children are walked before B,
             // so A and A1 could be met a second time; the log must show a single update for each.
             kTest.Node("A").m_kOnUpdate = [&kTest](LoggingNode& kSelf) {
                 kTest.Node("B").AddChild(&kSelf);
             };
             EventTreeNode::FrameUpdate(1.0f);
             EXPECT_EQ(RootChildren(), (std::vector<std::string>{"B"}));
             EXPECT_EQ(kTest.Node("A").GetParent(), &kTest.Node("B"));
         },
         {"start A1", "update A1 1", "start A", "update A 1", "start B", "update B 1"}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Called by hand, together with TearDown below, to give each entry a fresh tree. The calls
        // gtest makes around the whole test then find the tree empty.
        SetUp();
        kCase.kScript(*this);
        // The log is taken before TearDown, whose closing pass would otherwise add its own entries
        // to the comparison.
        EXPECT_EQ(TakeLog(), kCase.kExpected);
        TearDown();
    }
}

// The message walk visits a parent before its children, the opposite of the update pass: A, A1, B.
// A node that takes the message does not stop the walk, and the answer is true when at least one
// node took it.
TEST_F(EventTreeTest, NetworkMessagesReachEveryNodeParentsFirstAndTheAnswerIsTheirOr) {
    struct Case {
        const char* pcName;
        std::vector<std::string> kTakers;
        std::function<void(EventTreeTest&)> kChange; // set up before the message
        bool bTaken;
        Log kExpected;
    };
    const Case akCases[] = {
        {"nobody takes it",
         {},
         nullptr,
         false,
         {"net A 4/7 2 9", "net A1 4/7 2 9", "net B 4/7 2 9"}},
        {"the first node takes it and the others are still asked",
         {"A"},
         nullptr,
         true,
         {"net A 4/7 2 9", "net A1 4/7 2 9", "net B 4/7 2 9"}},
        {"only the last one takes it",
         {"B"},
         nullptr,
         true,
         {"net A 4/7 2 9", "net A1 4/7 2 9", "net B 4/7 2 9"}},
        {"a node removed by an earlier one during the walk is not asked",
         {"B"},
         [](EventTreeTest& kTest) {
             // C comes after B, so its entry proves that the walk goes on past the removed node. B
             // is set to take the message but is gone before its turn, so the answer is false.
             kTest.Make("C");
             kTest.Node("A1").m_kOnNet = [&kTest](LoggingNode&) {
                 EventTreeNode::GetRoot().RemoveChild(&kTest.Node("B"));
             };
         },
         false,
         {"net A 4/7 2 9", "net A1 4/7 2 9", "~B", "net C 4/7 2 9"}},
        {"a node that removes its parent during the walk is not cut short",
         {},
         [](EventTreeTest& kTest) {
             // A1 removes its own parent while it is being asked. Both nodes live until the call
             // has returned, so "A removed" precedes "~A", and "~A1" follows as A lets its child
             // go.
             kTest.Node("A1").m_kOnNet = [&kTest](LoggingNode&) {
                 EventTreeNode::GetRoot().RemoveChild(&kTest.Node("A"));
                 g_kLog.push_back("A removed");
             };
         },
         false,
         {"net A 4/7 2 9", "net A1 4/7 2 9", "A removed", "~A", "~A1", "net B 4/7 2 9"}},
    };
    // Two bytes, of which the first is logged: the "2 9" at the end of each expected entry.
    const std::uint8_t aucBody[] = {9, 8};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        SetUp();
        MakeStandardTree();
        for (const std::string& kTaker : kCase.kTakers) {
            // Set after the tree is built, because Node finds only nodes that have already been
            // made.
            Node(kTaker).m_bTakes = true;
        }
        // The entries that give nullptr hold an empty function, which must not be called.
        if (kCase.kChange) {
            kCase.kChange(*this);
        }
        EXPECT_EQ(EventTreeNode::BroadcastNetMessageFromRoot(4, 7, sizeof(aucBody), aucBody),
                  kCase.bTaken);
        EXPECT_EQ(TakeLog(), kCase.kExpected);
        TearDown();
    }

    // An empty tree answers that nobody took it and calls nothing.
    EXPECT_FALSE(EventTreeNode::BroadcastNetMessageFromRoot(4, 7, sizeof(aucBody), aucBody));
    EXPECT_TRUE(TakeLog().empty());
}

// FinishSubtree only sets states; the nodes are ended by the next pass. As that pass handles
// children first, the whole chain A11, A1, A leaves in one pass.
TEST_F(EventTreeTest, FinishSubtreeFinishesEveryNodeBelowAndTheNextPassEndsThemLeavesFirst) {
    MakeStandardTree();
    Make("A11", "A1");
    EventTreeNode::FrameUpdate(1.0f);
    // Drops the start and update entries of the first pass.
    TakeLog();

    Node("A").FinishSubtree();
    EXPECT_EQ(Node("A11").GetState(), EventTreeNode::kStateFinished);
    EXPECT_EQ(Node("A1").GetState(), EventTreeNode::kStateFinished);
    EXPECT_EQ(Node("A").GetState(), EventTreeNode::kStateFinished);
    EXPECT_EQ(Node("B").GetState(), EventTreeNode::kStateStarted) << "outside the subtree";
    // Still new although a pass has run: a pass starts the root's descendants but not the root
    // itself.
    EXPECT_EQ(EventTreeNode::GetRoot().GetState(), EventTreeNode::kStateNew);

    EventTreeNode::FrameUpdate(2.0f);
    EXPECT_EQ(TakeLog(), (Log{"update A11 2", "end A11", "~A11", "update A1 2", "end A1", "~A1",
                              "update A 2", "end A", "~A", "update B 2"}));
    EXPECT_EQ(RootChildren(), (std::vector<std::string>{"B"}));

    // A node without children: only its own state changes.
    Node("B").FinishSubtree();
    EXPECT_EQ(Node("B").GetState(), EventTreeNode::kStateFinished);
    // No pass has run since the state was set, so B has been neither updated nor ended.
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EventTreeTest, UiEventsGoDownParentFirstWithTheListenerFirstAndUpToTheRoot) {
    MakeStandardTree();
    Listener kListener;
    Node("A1").SetListener(&kListener);
    int iData = 0;
    // Only A1 has a listener, and its entry comes right before A1's own: the listener hears the
    // event first but does not keep it from the node.
    EventTreeNode::Broadcast(29, &iData);
    EXPECT_EQ(TakeLog(), (Log{"event A 29 from root", "listener 29", "event A1 29 from root",
                              "event B 29 from root"}));

    // Up from A1: its parent A, then the root (which hears nothing of its own).
    Node("A1").BubbleUp(24, nullptr, &Node("A1"));
    // Neither A1 nor its listener hears the event, because the way up begins at the parent. The
    // suffix is missing because the sender given is A1.
    EXPECT_EQ(TakeLog(), (Log{"event A 24"}));
    // The listener is a local that is gone before TearDown closes the tree, so it is taken off the
    // node first.
    Node("A1").SetListener(nullptr);
}

// No pass runs in this test, so the log stays empty until a node is destroyed; that lets the
// checks at the end show exactly when C goes.
TEST_F(EventTreeTest, ChildrenMoveRemoveAndRefuseCycles) {
    MakeStandardTree();
    EXPECT_EQ(RootChildren(), (std::vector<std::string>{"A", "B"}));
    Make("C");
    EXPECT_EQ(RootChildren(), (std::vector<std::string>{"A", "B", "C"})) << "appended last";

    // Moving A1 under B takes it out of A's list: it is never in two.
    Node("B").AddChild(&Node("A1"));
    EXPECT_TRUE(Node("A").GetChildren().IsEmpty());
    EXPECT_EQ(Node("B").GetChildren().GetSize(), 1u);
    EXPECT_EQ(Node("A1").GetParent(), &Node("B"));

    // Moving a node under its own parent again puts it last.
    EventTreeNode::GetRoot().AddChild(&Node("A"));
    EXPECT_EQ(RootChildren(), (std::vector<std::string>{"B", "C", "A"}));

    // Cycles and the root are refused, and nothing changes.
    Node("A1").AddChild(&Node("B"));
    // The shortest cycle, a node under itself. The call before it tries a longer one: B is already
    // the parent of A1.
    Node("A1").AddChild(&Node("A1"));
    Node("A1").AddChild(&EventTreeNode::GetRoot());
    Node("A").AddChild(nullptr);
    // The refused calls must leave both ends alone: the parents stay as they were and A1 gains no
    // child.
    EXPECT_EQ(Node("A1").GetParent(), &Node("B"));
    EXPECT_EQ(Node("B").GetParent(), &EventTreeNode::GetRoot());
    EXPECT_TRUE(Node("A1").GetChildren().IsEmpty());

    // Removing a node that is not a child answers an empty reference.
    EXPECT_EQ(Node("A").RemoveChild(&Node("A1")), nullptr);
    EXPECT_EQ(Node("A").RemoveChild(nullptr), nullptr);
    EXPECT_EQ(Node("B").GetChildren().GetSize(), 1u);

    // The reference a removal returns keeps the node alive outside the tree.
    EventTreeNodePtr spKept = EventTreeNode::GetRoot().RemoveChild(&Node("C"));
    ASSERT_NE(spKept, nullptr);
    EXPECT_EQ(spKept->GetParent(), nullptr);
    // Taking C out of the tree neither ends nor destroys it while spKept holds it.
    EXPECT_TRUE(TakeLog().empty());
    // Drops the last reference, which destroys C at once.
    spKept = nullptr;
    EXPECT_EQ(TakeLog(), (Log{"~C"}));
    // C is destroyed, so its pointer in the map is dropped as well.
    m_kNodes.erase("C");
}

TEST_F(EventTreeTest, ANodeKeptElsewhereOutlivesItsEndAndTheRootIsNeverReleased) {
    // A second reference beside the tree's. A1 has only the tree's, so the two nodes show the
    // difference at closing.
    EventTreeNodePtr spKept = &Make("A");
    Make("A1", "A");
    EventTreeNode::CloseAll();
    // "end A" comes without "~A": the tree has ended the node and let it go, but spKept still
    // holds it.
    EXPECT_EQ(TakeLog(), (Log{"update A1 0", "end A1", "~A1", "update A 0", "end A"}));
    EXPECT_EQ(spKept->GetParent(), nullptr);
    spKept = nullptr;
    EXPECT_EQ(TakeLog(), (Log{"~A"}));

    // References to the root come and go without deleting it.
    { EventTreeNodePtr spRoot = &EventTreeNode::GetRoot(); }
    // Had the reference above been the only one, its end would have taken the count to zero and
    // deleted the root.
    EXPECT_GE(EventTreeNode::GetRoot().GetRefCount(), 1u);
}

// The event tree's node is made in one place: every listener of the game derives from it, and no
// other library has a node class of its own.
TEST(EventTreeSources, NoFileOutsideTheGameBaseDefinesTheNode) {
    namespace fs = std::filesystem;
    const fs::path kRoot(ZORVIK_SOURCE_DIR);
    // Whether the text has "class EventTreeNode" or "struct EventTreeNode" followed by a base
    // list or a body (a declaration alone ends in ';').
    auto Defines = [](const std::string& kText) {
        for (const char* pcKey : {"class EventTreeNode", "struct EventTreeNode"}) {
            const std::string_view kKey(pcKey);
            // Goes through every occurrence and not just the first, since a file may declare the
            // class before it defines it.
            for (std::size_t uiAt = kText.find(kKey); uiAt != std::string::npos;
                 uiAt = kText.find(kKey, uiAt + 1)) {
                // The next character that is not white space decides. "class EventTreeNodePtr"
                // gives 'P' and "class EventTreeNode;" gives ';', so neither counts. The quoted
                // keys in this source are followed by a quotation mark, so the test does not find
                // itself.
                const std::size_t uiNext = kText.find_first_not_of(" \t\r\n", uiAt + kKey.size());
                if (uiNext != std::string::npos && (kText[uiNext] == ':' || kText[uiNext] == '{')) {
                    return true;
                }
            }
        }
        return false;
    };
    std::vector<std::string> kFound;
    std::uint32_t uiScanned = 0;
    // Each folder must exist below the source root, or the directory iterator throws.
    for (const char* pcFolder : {"app", "client", "engine", "engine-ext", "platform", "tools"}) {
        for (const auto& kEntry : fs::recursive_directory_iterator(kRoot / pcFolder)) {
            const fs::path& kPath = kEntry.path();
            if (!kEntry.is_regular_file() ||
                (kPath.extension() != ".h" && kPath.extension() != ".cpp")) {
                continue;
            }
            uiScanned++;
            std::ifstream kFile(kPath);
            std::stringstream kText;
            kText << kFile.rdbuf();
            const std::string kRelative = fs::relative(kPath, kRoot).generic_string();
            // The relative path has forward slashes on every platform, so it can be compared with
            // a fixed text.
            if (Defines(kText.str()) && kRelative != "client/game/base/EventTreeNode.h") {
                kFound.push_back(kRelative);
            }
        }
    }
    // Without this, a wrong source root with empty folders would find nothing and pass.
    EXPECT_GT(uiScanned, 100u);
    std::string kList;
    for (const std::string& kFile : kFound) {
        kList += kFile + " ";
    }
    EXPECT_TRUE(kFound.empty()) << kList;
}

} // namespace
