// The name searches: a pattern in a text, the text after a tag in a name, an ancestor by name
// with a stop name, and an object by name near another.

#include "engine-ext/SceneNameSearch.h"

#include <gtest/gtest.h>

#include "engine/core/scene/NiNode.h"

namespace {

// The node comes back as a raw pointer that nothing holds yet, so the caller has to keep it alive
// by storing it in a NiRefPtr or attaching it to a parent.
NiNode* NamedNode(const char* pcName) {
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    return pkNode;
}

TEST(SceneNameSearchTest, FindSubstringFindsThePatternOrNothing) {
    struct Case {
        const char* m_pcText;
        const char* m_pcPattern;
        // The offset counts characters from the start of the text: "#LINK" begins at 4 in
        // "Room#LINK02".
        int m_iOffset; // -1: null
    };
    // An empty pattern matches at offset 0 of "abc", but an empty text answers null even for an
    // empty pattern. In "aab" the attempt at 0 fails on its second character, so the search has to
    // try again from 1 to find "ab".
    const Case akCases[] = {
        {"Room#LINK02", "#LINK", 4}, {"abcabc", "bc", 1},  {"abc", "abc", 0}, {"abc", "abcd", -1},
        {"abc", "ABC", -1},          {"abc", "", 0},       {"", "", -1},      {"", "a", -1},
        {nullptr, "a", -1},          {"abc", nullptr, -1}, {"aab", "ab", 1},  {"ab", "b", 1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << (kCase.m_pcText ? kCase.m_pcText : "(null)") << " / "
                                        << (kCase.m_pcPattern ? kCase.m_pcPattern : "(null)"));
        const char* pcFound = FindSubstring(kCase.m_pcText, kCase.m_pcPattern);
        if (kCase.m_iOffset < 0) {
            EXPECT_EQ(pcFound, nullptr);
        } else {
            // This compares addresses, not characters: the result must point into the given text,
            // so an equal string stored elsewhere would fail.
            EXPECT_EQ(pcFound, kCase.m_pcText + kCase.m_iOffset);
        }
    }
}

TEST(SceneNameSearchTest, FindAfterInNameAnswersTheTextAfterTheTag) {
    NiRefPtr<NiNode> spNode = NamedNode("Hall#LINK07");
    EXPECT_STREQ(FindAfterInName(spNode, "#LINK"), "07");
    // A tag that ends the name gives an empty string, not null, so a caller can tell "found with
    // nothing after it" from "not found".
    EXPECT_STREQ(FindAfterInName(spNode, "07"), "");
    EXPECT_EQ(FindAfterInName(spNode, "#link"), nullptr);
    EXPECT_EQ(FindAfterInName(nullptr, "#LINK"), nullptr);
    NiRefPtr<NiNode> spUnnamed = new NiNode;
    EXPECT_EQ(FindAfterInName(spUnnamed, ""), nullptr);
    NiRefPtr<NiNode> spEmpty = NamedNode("");
    // A name that is set but empty answers null, just like a missing one, even for the empty tag.
    EXPECT_EQ(FindAfterInName(spEmpty, ""), nullptr);
}

// top "[PN]" > "Scene Root" > (unnamed) > "Mesh"; beside the mesh "Arm".
struct Chain {
    Chain() {
        m_spTop = NamedNode("[PN]");
        m_pkSceneRoot = NamedNode("Scene Root");
        m_pkUnnamed = new NiNode;
        m_pkMesh = NamedNode("Mesh");
        m_pkArm = NamedNode("Arm");
        m_spTop->AttachChild(m_pkSceneRoot);
        m_pkSceneRoot->AttachChild(m_pkUnnamed);
        m_pkUnnamed->AttachChild(m_pkMesh);
        m_pkUnnamed->AttachChild(m_pkArm);
        m_spOutside = NamedNode("Outside");
        // A node above "[PN]" gives a search that runs past the stop name something to find;
        // without it those cases would answer null either way.
        m_spOutside->AttachChild(m_spTop);
    }
    NiRefPtr<NiNode> m_spOutside;
    NiRefPtr<NiNode> m_spTop;
    // The raw pointers are kept alive by their parents in the chain, so they are valid only as
    // long as the two NiRefPtr members hold the top nodes.
    NiNode* m_pkSceneRoot;
    NiNode* m_pkUnnamed;
    NiNode* m_pkMesh;
    NiNode* m_pkArm;
};

TEST(SceneNameSearchTest, FindAncestorByNameWalksUpToTheStopName) {
    Chain kChain;
    struct Case {
        const char* m_pcWhat;
        NiAVObject* m_pkStart;
        const char* m_pcName;
        // With null here the walk goes on to the topmost parent, which is how "Outside" is reached
        // from the mesh.
        const char* m_pcStop;
        NiAVObject* m_pkExpected;
    };
    // The stop name is tested before the wanted name on each object, the start included: "Mesh"
    // with stop "Mesh" answers null although the start matches.
    const Case akCases[] = {
        {"the object itself", kChain.m_pkMesh, "Mesh", "[PN]", kChain.m_pkMesh},
        {"past an unnamed parent", kChain.m_pkMesh, "Scene Root", "[PN]", kChain.m_pkSceneRoot},
        {"the stop name itself", kChain.m_pkMesh, "[PN]", "[PN]", nullptr},
        {"beyond the stop name", kChain.m_pkMesh, "Outside", "[PN]", nullptr},
        {"beyond without a stop name", kChain.m_pkMesh, "Outside", nullptr, kChain.m_spOutside},
        {"a start named the stop name", kChain.m_pkMesh, "Mesh", "Mesh", nullptr},
        {"a sibling is no ancestor", kChain.m_pkMesh, "Arm", nullptr, nullptr},
        {"names compare case-sensitively", kChain.m_pkMesh, "mesh", nullptr, nullptr},
        {"a null start", nullptr, "Mesh", nullptr, nullptr},
        {"a null name", kChain.m_pkMesh, nullptr, nullptr, nullptr},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        EXPECT_EQ(FindAncestorByName(kCase.m_pkStart, kCase.m_pcName, kCase.m_pcStop),
                  kCase.m_pkExpected);
    }
}

TEST(SceneNameSearchTest, FindNearByNameSearchesBelowThenAbove) {
    Chain kChain;
    struct Case {
        const char* m_pcWhat;
        NiAVObject* m_pkStart;
        const char* m_pcName;
        const char* m_pcStop;
        NiAVObject* m_pkExpected;
    };
    // "Arm" is found from "Scene Root", which has it below, but not from "Mesh": going up, only
    // the ancestors' own names are compared, not their other children. A start bearing the stop
    // name ends the search before its subtree is looked at, so "Mesh" is not found from "[PN]".
    const Case akCases[] = {
        {"in the subtree", kChain.m_pkSceneRoot, "Arm", "[PN]", kChain.m_pkArm},
        {"an ancestor", kChain.m_pkMesh, "Scene Root", "[PN]", kChain.m_pkSceneRoot},
        {"the subtree goes first", kChain.m_pkSceneRoot, "Scene Root", "[PN]",
         kChain.m_pkSceneRoot},
        {"a start named the stop name", kChain.m_spTop, "Mesh", "[PN]", nullptr},
        {"the stop name above", kChain.m_pkMesh, "Outside", "[PN]", nullptr},
        {"a sibling's subtree is not searched", kChain.m_pkMesh, "Arm", "[PN]", nullptr},
        {"a null start", nullptr, "Mesh", nullptr, nullptr},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        EXPECT_EQ(FindNearByName(kCase.m_pkStart, kCase.m_pcName, kCase.m_pcStop),
                  kCase.m_pkExpected);
    }
}

} // namespace
