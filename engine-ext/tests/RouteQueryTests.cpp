// The name query: matches in walk order, no search below a match, case-sensitive names, the
// empty text, the result index bounds and reuse.

#include "engine-ext/RouteQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/scene/NiNode.h"

namespace {

NiNode* NamedNode(const char* pcName) {
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    return pkNode;
}

// root "Dummy": "CamTarget" (child "CamTarget01"), "Body" ("Camera01", shape "camera02"),
// an unnamed node ("Move01"), a node with an empty name, shape "Camera03".
NiRefPtr<NiNode> MakeScene() {
    NiRefPtr<NiNode> spRoot = NamedNode("Dummy");
    NiNode* pkTarget = NamedNode("CamTarget");
    pkTarget->AttachChild(NamedNode("CamTarget01"));
    spRoot->AttachChild(pkTarget);
    NiNode* pkBody = NamedNode("Body");
    pkBody->AttachChild(NamedNode("Camera01"));
    NiTriShape* pkShape = new NiTriShape;
    pkShape->SetName("camera02");
    pkBody->AttachChild(pkShape);
    spRoot->AttachChild(pkBody);
    NiNode* pkUnnamed = new NiNode;
    pkUnnamed->AttachChild(NamedNode("Move01"));
    spRoot->AttachChild(pkUnnamed);
    spRoot->AttachChild(NamedNode(""));
    NiTriShape* pkLast = new NiTriShape;
    pkLast->SetName("Camera03");
    spRoot->AttachChild(pkLast);
    return spRoot;
}

std::vector<std::string> NamesOf(const RouteQuery& kQuery) {
    std::vector<std::string> kNames;
    for (std::uint32_t ui = 0; ui < kQuery.m_uiResultCount; ui++) {
        kNames.push_back(kQuery.GetPoint(ui)->GetName());
    }
    return kNames;
}

TEST(RouteQueryTest, StartsEmptyWithoutCallback) {
    RouteQuery kQuery;
    EXPECT_EQ(kQuery.m_pfnCallBack, nullptr);
    EXPECT_EQ(kQuery.m_iDepth, -1);
    EXPECT_TRUE(kQuery.m_kTargetName.empty());
    EXPECT_EQ(kQuery.m_uiResultCount, 0u);
    EXPECT_EQ(kQuery.GetPoint(0), nullptr);
}

TEST(RouteQueryTest, FindsNamesContainingTheTextWithoutSearchingBelowAMatch) {
    struct Case {
        const char* m_pcText;
        std::vector<std::string> m_kNames;
    };
    const Case akCases[] = {
        // A match's children are not searched, a non-matching node's are.
        {"CamTarget", {"CamTarget"}},
        {"Camera", {"Camera01", "Camera03"}},
        // Capitals do not match small letters, and the other way round.
        {"CAMERA", {}},
        {"camera", {"camera02"}},
        // Below an unnamed node.
        {"Move", {"Move01"}},
        // The empty text matches every named child of the root, and nothing below them;
        // below a child without a name (or with an empty one) the search goes on.
        {"", {"CamTarget", "Body", "Move01", "Camera03"}},
        // The root itself is not visited.
        {"Dummy", {}},
        {"a", {"CamTarget", "Camera01", "camera02", "Camera03"}},
    };
    NiRefPtr<NiNode> spRoot = MakeScene();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcText);
        RouteQuery kQuery;
        EXPECT_EQ(kQuery.Find(spRoot, kCase.m_pcText), !kCase.m_kNames.empty());
        EXPECT_EQ(kQuery.m_kTargetName, kCase.m_pcText);
        EXPECT_EQ(kQuery.m_uiResultCount, kQuery.m_kResults.size());
        EXPECT_EQ(NamesOf(kQuery), kCase.m_kNames);
        EXPECT_EQ(kQuery.GetPoint(kQuery.m_uiResultCount), nullptr);
        EXPECT_EQ(kQuery.m_iDepth, -1);
    }
}

TEST(RouteQueryTest, GetPointStopsAtTheCount) {
    NiRefPtr<NiNode> spRoot = MakeScene();
    RouteQuery kQuery;
    ASSERT_TRUE(kQuery.Find(spRoot, "Camera"));
    ASSERT_EQ(kQuery.m_uiResultCount, 2u);
    EXPECT_EQ(kQuery.GetPoint(0), spRoot->FindObjectByName("Camera01"));
    EXPECT_EQ(kQuery.GetPoint(1), spRoot->FindObjectByName("Camera03"));
    EXPECT_EQ(kQuery.GetPoint(2), nullptr);
    EXPECT_EQ(kQuery.GetPoint(0xFFFFFFFFu), nullptr);
}

TEST(RouteQueryTest, EachFindStartsFromEmptyResults) {
    NiRefPtr<NiNode> spRoot = MakeScene();
    RouteQuery kQuery;
    ASSERT_TRUE(kQuery.Find(spRoot, "Camera"));
    EXPECT_TRUE(kQuery.Find(spRoot, "Move"));
    EXPECT_EQ(NamesOf(kQuery), std::vector<std::string>{"Move01"});
    EXPECT_EQ(kQuery.m_kTargetName, "Move");
    EXPECT_FALSE(kQuery.Find(spRoot, "Nothing"));
    EXPECT_EQ(kQuery.m_uiResultCount, 0u);
    EXPECT_TRUE(kQuery.m_kResults.empty());
    EXPECT_EQ(kQuery.GetPoint(0), nullptr);
}

TEST(RouteQueryTest, NullRootOrTextFindsNothing) {
    NiRefPtr<NiNode> spRoot = MakeScene();
    RouteQuery kQuery;
    ASSERT_TRUE(kQuery.Find(spRoot, "Camera"));
    EXPECT_FALSE(kQuery.Find(nullptr, "Camera"));
    EXPECT_EQ(kQuery.m_uiResultCount, 0u);
    EXPECT_EQ(kQuery.GetPoint(0), nullptr);
    ASSERT_TRUE(kQuery.Find(spRoot, "Camera"));
    EXPECT_FALSE(kQuery.Find(spRoot, nullptr));
    EXPECT_EQ(kQuery.m_uiResultCount, 0u);
}

TEST(RouteQueryTest, ResultsHoldNoReferences) {
    NiRefPtr<NiNode> spRoot = MakeScene();
    NiAVObject* pkCamera = spRoot->FindObjectByName("Camera01");
    const std::uint32_t uiBefore = pkCamera->GetRefCount();
    RouteQuery kQuery;
    ASSERT_TRUE(kQuery.Find(spRoot, "Camera01"));
    EXPECT_EQ(pkCamera->GetRefCount(), uiBefore);
}

} // namespace
