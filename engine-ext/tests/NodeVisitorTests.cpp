// The scene walk: which children are visited, in what order and at what depth, what skipping
// and stopping do, the class filter, and the base visit's callback.

#include "engine-ext/NodeVisitor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// A visitor that answers by name (CONTINUE for unlisted names) and records each visit as
// "name@depth".
class ScriptedVisitor : public NodeVisitor {
public:
    // Takes the map by value and moves it into the member, so each case's table stays intact.
    explicit ScriptedVisitor(std::map<std::string, std::int32_t> kAnswers)
        : m_kAnswers(std::move(kAnswers)) {}

    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override {
        // Tests that use this visitor pass the visitor itself as the argument, so every visit can
        // check that Traverse hands it on unchanged.
        EXPECT_EQ(pvArgument, this);
        const std::string kName = pkObject->GetName() ? pkObject->GetName() : "";
        // The depth is read during the visit, while Traverse has it raised: direct children of the
        // start node are at 0, their children at 1.
        m_kVisits.push_back(kName + "@" + std::to_string(m_iDepth));
        const auto kFound = m_kAnswers.find(kName);
        // Answers are plain integers, which lets a case return a value outside the named ones,
        // such as 7.
        return kFound == m_kAnswers.end() ? CONTINUE : kFound->second;
    }

    std::map<std::string, std::int32_t> m_kAnswers;
    std::vector<std::string> m_kVisits;
};

// The new node has no reference yet: the caller must attach it or put it in a NiRefPtr, which then
// owns it.
NiNode* NamedNode(const char* pcName) {
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    return pkNode;
}

NiTriShape* NamedShape(const char* pcName) {
    NiTriShape* pkShape = new NiTriShape;
    pkShape->SetName(pcName);
    return pkShape;
}

// root: A (a1 (x), shape s1), an empty slot, shape s2, B (b1)
NiRefPtr<NiNode> MakeScene() {
    NiRefPtr<NiNode> spRoot = NamedNode("root");
    NiNode* pkA = NamedNode("A");
    NiNode* pkA1 = NamedNode("a1");
    pkA1->AttachChild(NamedNode("x"));
    pkA->AttachChild(pkA1);
    pkA->AttachChild(NamedShape("s1"));
    spRoot->AttachChild(pkA);
    // Leaves a null child between A and s2, which the walk has to step over. B is attached later
    // and lands after s2, not in this gap; the expected orders rely on that.
    spRoot->SetAt(1, nullptr);
    spRoot->SetAt(2, NamedShape("s2"));
    NiNode* pkB = NamedNode("B");
    pkB->AttachChild(NamedNode("b1"));
    spRoot->AttachChild(pkB);
    return spRoot;
}

TEST(NodeVisitorTest, WalksChildrenDepthFirstBySkipStopAndClass) {
    struct Case {
        const char* m_pcWhat;
        std::map<std::string, std::int32_t> m_kAnswers;
        // Visit is called only for objects of this class or one derived from it. The walk goes
        // down into nodes whatever the filter.
        const NiTypeRecord* m_pkType;
        // The start node never appears here, as the walk begins with its children.
        std::vector<std::string> m_kVisits;
        bool m_bResult;
        // Each level raises the depth on entry and lowers it on a normal end, which brings it back
        // to -1. A stop returns without lowering: at x, two levels below A's, it stays 2.
        std::int32_t m_iDepthAfter;
    };
    // In the geometry case A's SKIP and B's STOP have no effect, because an object outside the
    // filter is never asked for its answer. That is why s1 under A is still reached.
    const Case akCases[] = {
        {"every object, all continue",
         {},
         NiAVObject::GetStaticTypeRecord(),
         {"A@0", "a1@1", "x@2", "s1@1", "s2@0", "B@0", "b1@1"},
         true,
         -1},
        {"a skipped node keeps the walk out of its children but not its siblings",
         {{"A", NodeVisitor::SKIP}},
         NiAVObject::GetStaticTypeRecord(),
         {"A@0", "s2@0", "B@0", "b1@1"},
         true,
         -1},
        {"a deep skip",
         {{"a1", NodeVisitor::SKIP}},
         NiAVObject::GetStaticTypeRecord(),
         {"A@0", "a1@1", "s1@1", "s2@0", "B@0", "b1@1"},
         true,
         -1},
        {"a stop ends the walk with false, the depth left raised",
         {{"x", NodeVisitor::STOP}},
         NiAVObject::GetStaticTypeRecord(),
         {"A@0", "a1@1", "x@2"},
         false,
         2},
        {"a stop at the top level",
         {{"s2", NodeVisitor::STOP}},
         NiAVObject::GetStaticTypeRecord(),
         {"A@0", "a1@1", "x@2", "s1@1", "s2@0"},
         false,
         0},
        {"any other answer goes on",
         {{"A", 7}},
         NiAVObject::GetStaticTypeRecord(),
         {"A@0", "a1@1", "x@2", "s1@1", "s2@0", "B@0", "b1@1"},
         true,
         -1},
        {"other classes are not visited but still descended into",
         {{"A", NodeVisitor::SKIP}, {"B", NodeVisitor::STOP}},
         NiGeometry::GetStaticTypeRecord(),
         {"s1@1", "s2@0"},
         true,
         -1},
        {"nodes only",
         {},
         NiNode::GetStaticTypeRecord(),
         {"A@0", "a1@1", "x@2", "B@0", "b1@1"},
         true,
         -1},
    };
    // Scene and visitor are new for each case: a stop leaves the depth raised, and m_kVisits only
    // grows, so a reused visitor would spoil the next case.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        NiRefPtr<NiNode> spRoot = MakeScene();
        ScriptedVisitor kVisitor(kCase.m_kAnswers);
        EXPECT_EQ(kVisitor.m_iDepth, -1);
        EXPECT_EQ(kVisitor.Traverse(spRoot, kCase.m_pkType, &kVisitor), kCase.m_bResult);
        EXPECT_EQ(kVisitor.m_kVisits, kCase.m_kVisits);
        EXPECT_EQ(kVisitor.m_iDepth, kCase.m_iDepthAfter);
    }
}

// A null start node returns before the depth changes, so the same visitor can go on to the empty
// node. Having nothing to visit is a completed walk, hence true.
TEST(NodeVisitorTest, NullNodeIsFalseAndChildlessNodeIsTrue) {
    ScriptedVisitor kVisitor({});
    EXPECT_FALSE(kVisitor.Traverse(nullptr, NiAVObject::GetStaticTypeRecord(), &kVisitor));
    EXPECT_EQ(kVisitor.m_iDepth, -1);
    NiRefPtr<NiNode> spEmpty = new NiNode;
    EXPECT_TRUE(kVisitor.Traverse(spEmpty, NiAVObject::GetStaticTypeRecord(), &kVisitor));
    EXPECT_TRUE(kVisitor.m_kVisits.empty());
    EXPECT_EQ(kVisitor.m_iDepth, -1);
}

// A plain function in the form NodeVisitor takes as its callback. The argument must point to a
// vector of strings, and each visited object needs a name, since a std::string cannot be built
// from null.
std::int32_t CountAndSkipB(NiAVObject* pkObject, void* pvArgument) {
    static_cast<std::vector<std::string>*>(pvArgument)->push_back(pkObject->GetName());
    return std::string(pkObject->GetName()) == "B" ? NodeVisitor::SKIP : NodeVisitor::CONTINUE;
}

TEST(NodeVisitorTest, BaseVisitCallsTheCallbackWithTheArgument) {
    NiRefPtr<NiNode> spRoot = MakeScene();
    NodeVisitor kVisitor(&CountAndSkipB);
    std::vector<std::string> kNames;
    EXPECT_TRUE(kVisitor.Traverse(spRoot, NiNode::GetStaticTypeRecord(), &kNames));
    // s1 and s2 are missing because of the NiNode filter, b1 because the callback answered SKIP at
    // B. So the base Visit returns the callback's answer to the walk.
    EXPECT_EQ(kNames, (std::vector<std::string>{"A", "a1", "x", "B"}));
}

TEST(NodeVisitorTest, BaseVisitWithoutCallbackReportsAndStops) {
    NiRefPtr<NiNode> spRoot = MakeScene();
    NodeVisitor kVisitor;
    EXPECT_EQ(kVisitor.m_pfnCallBack, nullptr);
    // Created before the walk so that it catches the message the base Visit writes.
    DebugOutputCapture kCapture;
    EXPECT_FALSE(kVisitor.Traverse(spRoot, NiAVObject::GetStaticTypeRecord(), nullptr));
    // The text appears once: the visit of A, the first child, already stops the walk. That also
    // leaves the depth at 0, the level of A.
    EXPECT_EQ(kCapture.Text(), "Is not CallBack Function");
    EXPECT_EQ(kVisitor.m_iDepth, 0);
}

// A visitor that takes every visited child out of its parent.
class DetachingVisitor : public NodeVisitor {
public:
    std::int32_t Visit(NiAVObject* pkObject, void*) override {
        m_uiVisits++;
        // The parent's reference is the only one the scene has on this object, and the walk still
        // goes on to its children. Traverse therefore has to keep the object alive past the visit,
        // and to cope with a child list that changes under it.
        pkObject->GetParent()->DetachChild(pkObject);
        return CONTINUE;
    }
    std::uint32_t m_uiVisits = 0;
};

TEST(NodeVisitorTest, AVisitMayTakeItsObjectOutOfTheScene) {
    NiRefPtr<NiNode> spRoot = MakeScene();
    DetachingVisitor kVisitor;
    EXPECT_TRUE(kVisitor.Traverse(spRoot, NiAVObject::GetStaticTypeRecord(), nullptr));
    // The seven are A, a1, x, s1, s2, B and b1, the same set as in the undisturbed walk.
    EXPECT_EQ(kVisitor.m_uiVisits, 7u); // each detached node is still walked
    // The effective count leaves out empty slots, so the gap made in MakeScene does not matter
    // here.
    EXPECT_EQ(spRoot->GetEffectiveChildCount(), 0u);
}

} // namespace
