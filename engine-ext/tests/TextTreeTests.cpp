// Text tree files: tokens, comments and quotes, the trees the parser builds, a parse that
// cannot read its file, and the walk with its walker-wide depth.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine-ext/TextTokenizer.h"
#include "engine-ext/TextTreeParser.h"
#include "engine-ext/tests/TextTreeTestTexts.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"

namespace {

using text_tree_test::kTreeCases;

// DumpTextTree
//   The children of pkNode as "type text(children)", siblings separated by blanks.
std::string DumpTextTree(const TextTreeNode* pkNode) {
    std::string kDump;
    // Recursion gives the nesting: a node #A with the child :1 becomes "#A", then "(:1)". The node
    // passed in is not written itself, so a root's own text has to be checked separately.
    for (const NiRefPtr<TextTreeNode>& spChild : pkNode->m_kChildren) {
        if (!kDump.empty()) {
            kDump += ' ';
        }
        kDump += spChild->m_kType + spChild->m_kText;
        if (!spChild->m_kChildren.empty()) {
            kDump += '(' + DumpTextTree(spChild) + ')';
        }
    }
    return kDump;
}

class TextTreeTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_kFolder.IsValid()); }

    // Writes kText as the file pcName and returns its path.
    std::string Write(const char* pcName, std::string_view kText) {
        EXPECT_TRUE(m_kFolder.WriteFile(pcName, kText));
        return m_kFolder.PathOf(pcName);
    }

    // The tokens of kText with the special characters pcSpecials.
    std::vector<std::string> Tokens(std::string_view kText, const char* pcSpecials) {
        TextTokenizer kTokenizer;
        kTokenizer.SetSpecialChars(pcSpecials, static_cast<std::uint32_t>(std::strlen(pcSpecials)));
        EXPECT_TRUE(kTokenizer.LoadFile(Write("tokens.txt", kText).c_str()));
        std::vector<std::string> kTokens;
        char acToken[TextTokenizer::kTokenSize];
        while (kTokenizer.NextToken(acToken)) {
            kTokens.push_back(acToken);
            // The limit ends the loop should the tokenizer never report the end. The buffer then
            // still holds a token, so the check for an empty one after the loop fails.
            if (kTokens.size() > 100) {
                break;
            }
        }
        // The call that returns false must also clear the buffer, even for a text without any
        // token.
        EXPECT_STREQ(acToken, "");
        return kTokens;
    }

    TempFolder m_kFolder;
};

using Strings = std::vector<std::string>;

TEST_F(TextTreeTest, TokensWithTheirSpecialCharacters) {
    const struct {
        const char* m_pcText;
        const char* m_pcSpecials;
        Strings m_kTokens;
    } akCases[] = {
        {"*MESH_VERTEX 0\t-100.0000 50.5 3",
         "*{}",
         {"*", "MESH_VERTEX", "0", "-100.0000", "50.5", "3"}},
        {"a{b}c", "{}", {"a", "{", "b", "}", "c"}},
        {"a{b}c", "", {"a", "b", "c"}},
        {"#A:1", "#:", {"#", "A", ":", "1"}},
        {"a,b;c (d) [e]", "", {"a", "b", "c", "d", "e"}},
        {"a//b\nc", "", {"a", "c"}},
        {"a/b", "", {"a", "b"}},
        {"a/", "", {"a"}},
        {"a/*b*/c", "", {"a", "c"}},
        {"a/**/c", "", {"a", "c"}},
        {"a/***/c", "", {"a"}}, // the first asterisk takes the second: no end
        {"a/****/c", "", {"a", "c"}},
        {"a/* ** / */c", "", {"a", "c"}},
        {"a/* **/ b */c", "", {"a", "c"}},
        {"a/*", "", {"a"}},
        {"a/**", "", {"a"}},
        {"/", "/", {"/"}},                   // a special slash starts no comment
        {"x//y", "/", {"x", "/", "/", "y"}}, // nor does a pair of them
        {"\xC7\xD1\xB1\xDB"
         "a\xFF"
         "b",
         "",
         {"a", "b"}},
        {"end", "", {"end"}}, // the word at the very end is a token
        {"", "", {}},
        {"  \n\t ", "", {}},
    };
    for (const auto& kCase : akCases) {
        EXPECT_EQ(Tokens(kCase.m_pcText, kCase.m_pcSpecials), kCase.m_kTokens) << kCase.m_pcText;
    }
}

TEST_F(TextTreeTest, ALongWordIsCutAndItsRestConsumed) {
    const std::string kWord(300, 'w');
    // Of the 300 characters 255 are kept and 45 are dropped, so the next call starts at the
    // following word and not in the middle of this one.
    EXPECT_EQ(Tokens(kWord + " next", ""), (Strings{std::string(255, 'w'), "next"}));
    EXPECT_EQ(Tokens(kWord, ""), (Strings{std::string(255, 'w')}));
    // A word of exactly 255 characters fills the limit without swallowing the special character
    // right behind it.
    EXPECT_EQ(Tokens(std::string(255, 'w') + "{", "{"), (Strings{std::string(255, 'w'), "{"}));
}

TEST_F(TextTreeTest, PeekTokenEqualsLeavesThePosition) {
    TextTokenizer kTokenizer;
    kTokenizer.SetSpecialChars("{", 1);
    ASSERT_TRUE(kTokenizer.LoadFile(Write("peek.txt", " b {").c_str()));
    // Despite the name, 0 means equal. The sign is that of the argument compared with the coming
    // token: "a" sorts before "b" and gives a negative result.
    EXPECT_EQ(kTokenizer.PeekTokenEquals("b"), 0);
    EXPECT_LT(kTokenizer.PeekTokenEquals("a"), 0);
    EXPECT_GT(kTokenizer.PeekTokenEquals("c"), 0);
    // The position stays before the leading blank too, not merely before the word.
    EXPECT_EQ(kTokenizer.m_uiPos, 0u);
    char acToken[TextTokenizer::kTokenSize];
    ASSERT_TRUE(kTokenizer.NextToken(acToken));
    EXPECT_STREQ(acToken, "b");
    EXPECT_EQ(kTokenizer.PeekTokenEquals("{"), 0);
    ASSERT_TRUE(kTokenizer.NextToken(acToken));
    // At the end the token compared is empty.
    EXPECT_EQ(kTokenizer.PeekTokenEquals(""), 0);
    EXPECT_GT(kTokenizer.PeekTokenEquals("{"), 0);
    // Asking again at the end is allowed and keeps returning false.
    EXPECT_FALSE(kTokenizer.NextToken(acToken));
    EXPECT_FALSE(kTokenizer.NextToken(acToken));
}

TEST_F(TextTreeTest, SpecialCharactersAreReplacedWhole) {
    TextTokenizer kTokenizer;
    kTokenizer.SetSpecialChars("ab", 2);
    // The second call replaces the set instead of adding to it, so 'a' is an ordinary character
    // again.
    EXPECT_TRUE(kTokenizer.SetSpecialChars("{", 1));
    EXPECT_EQ(kTokenizer.m_kSpecials, (std::set<char>{'{'}));
    EXPECT_TRUE(kTokenizer.IsSpecial('{'));
    EXPECT_FALSE(kTokenizer.IsSpecial('a'));
    // A null pointer clears the set whatever count comes with it, and still counts as success.
    EXPECT_TRUE(kTokenizer.SetSpecialChars(nullptr, 3));
    EXPECT_TRUE(kTokenizer.m_kSpecials.empty());
}

TEST_F(TextTreeTest, LoadFileReadsTextModeAndReportsAMissingFile) {
    const struct {
        std::string_view m_kFile;
        std::uint32_t m_uiLength; // the characters the text holds
    } akCases[] = {
        {"a\r\nb\r\n", 4},
        {"a\rb", 3},
        {std::string_view("ab\x1A"
                          "cd",
                          5),
         2},
        {std::string_view("ab\0cd", 5), 5}, // all read; the zero byte ends the tokens
        {"", 0},
    };
    for (const auto& kCase : akCases) {
        TextTokenizer kTokenizer;
        ASSERT_TRUE(kTokenizer.LoadFile(Write("load.txt", kCase.m_kFile).c_str()));
        // The length counts characters after text mode conversion, not bytes in the file.
        // "a\r\nb\r\n" has six bytes, but each \r\n becomes one \n, leaving four. A lone \r is
        // kept, and \x1A ends the text before itself.
        EXPECT_EQ(kTokenizer.m_uiLength, kCase.m_uiLength);
        ASSERT_NE(kTokenizer.m_pcText, nullptr);
        // A zero follows the last character, even in an empty file, whose text is still not null.
        EXPECT_EQ(kTokenizer.m_pcText[kTokenizer.m_uiLength], 0);
    }

    MessageBoxCapture kBoxes;
    TextTokenizer kTokenizer;
    // A text is loaded first so that the failure has something to discard.
    ASSERT_TRUE(kTokenizer.LoadFile(Write("first.txt", "word").c_str()));
    const std::string kMissing = m_kFolder.PathOf("missing.txt");
    EXPECT_FALSE(kTokenizer.LoadFile(kMissing.c_str()));
    ASSERT_EQ(kBoxes.Calls().size(), 1u);
    // The box shows the path as it was passed in, and there is just one box for one failed load.
    EXPECT_EQ(kBoxes.Calls()[0].Text, kMissing);
    EXPECT_EQ(kBoxes.Calls()[0].Caption, "FileOpenError");
    // The earlier text is gone: nothing is read from it.
    EXPECT_EQ(kTokenizer.m_pcText, nullptr);
    EXPECT_EQ(kTokenizer.m_uiLength, 0u);
    char acToken[TextTokenizer::kTokenSize];
    EXPECT_FALSE(kTokenizer.NextToken(acToken));
    char cChar = 0;
    // Reading raw characters must cope with the null text as well, not only reading tokens.
    EXPECT_FALSE(kTokenizer.NextRawChar(cChar));
}

TEST_F(TextTreeTest, TreesOfTheFiles) {
    for (const text_tree_test::TreeCase& kCase : kTreeCases) {
        // Each case gets its own parser, so a failed parse gives null instead of the tree of the
        // case before.
        TextTreeParser kParser;
        TextTreeNode* pkRoot = kParser.ParseFile(Write(kCase.m_pcName, kCase.m_kText).c_str());
        ASSERT_NE(pkRoot, nullptr) << kCase.m_pcName;
        EXPECT_EQ(DumpTextTree(pkRoot), kCase.m_pcTree) << kCase.m_pcName;
        // The root stands for the file and has neither type nor text here, which the dump would
        // not reveal.
        EXPECT_EQ(pkRoot->m_kType, "") << kCase.m_pcName;
        EXPECT_EQ(pkRoot->m_kText, "") << kCase.m_pcName;
    }
}

TEST_F(TextTreeTest, TheFirstExampleNodeByNode) {
    TextTreeParser kParser;
    TextTreeNode* pkRoot = kParser.ParseFile(Write("first.ini", kTreeCases[0].m_kText).c_str());
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_EQ(pkRoot->m_kChildren.size(), 2u);
    const TextTreeNode* pkA = pkRoot->m_kChildren.front();
    EXPECT_EQ(pkA->m_kType, "#");
    EXPECT_EQ(pkA->m_kText, "A");
    ASSERT_EQ(pkA->m_kChildren.size(), 1u);
    EXPECT_EQ(pkA->m_kChildren.front()->m_kType, ":");
    EXPECT_EQ(pkA->m_kChildren.front()->m_kText, "1");
    const TextTreeNode* pkB = pkRoot->m_kChildren.back();
    ASSERT_EQ(pkB->m_kChildren.size(), 1u);
    const TextTreeNode* pkBlock = pkB->m_kChildren.front();
    EXPECT_EQ(pkBlock->m_kType, "{");
    // A block's type is its opening brace and its text the closing one, so a block left unclosed
    // shows as "{" alone.
    EXPECT_EQ(pkBlock->m_kText, "}");
    ASSERT_EQ(pkBlock->m_kChildren.size(), 1u);
    EXPECT_EQ(pkBlock->m_kChildren.front()->m_kText, "C");
}

TEST_F(TextTreeTest, ALongKeyKeepsItsFirst255Characters) {
    TextTreeParser kParser;
    TextTreeNode* pkRoot = kParser.ParseFile(
        Write(text_tree_test::kLongWordName, text_tree_test::kLongWordText).c_str());
    ASSERT_NE(pkRoot, nullptr);
    // The # is a token of its own and does not count towards the 255 characters. The value is
    // still found because the rest of the key is consumed.
    EXPECT_EQ(DumpTextTree(pkRoot), "#" + std::string(255, 'a') + "(:1)");
}

TEST_F(TextTreeTest, AStrayQuoteSetsTheTextOfTheNodeAround) {
    TextTreeParser kParser;
    TextTreeNode* pkRoot =
        kParser.ParseFile(Write("quote.ini", "\"root\" { \"x\" #A :1 }").c_str());
    ASSERT_NE(pkRoot, nullptr);
    // A quoted text with no key or colon before it makes no node. It is stored in the node being
    // filled, which at the top level is the root.
    EXPECT_EQ(pkRoot->m_kText, "root");
    EXPECT_EQ(DumpTextTree(pkRoot), "{}(#A(:1))"); // the closing brace replaces the block's text
}

TEST_F(TextTreeTest, DeepBlocksStopNestingAtTheLimit) {
    std::string kText;
    // Three times the limit makes sure that the nesting is really cut and not just reached.
    const int iLevels = 3 * TextTreeBlockHandler::kMaxDepth;
    for (int i = 0; i < iLevels; i++) {
        kText += "#k{";
    }
    kText += "#leaf:1";
    // Every level is closed, so the text itself is balanced and only the limit shapes the tree.
    kText += std::string(iLevels, '}');
    TextTreeParser kParser;
    TextTreeNode* pkRoot = kParser.ParseFile(Write("deep.ini", kText).c_str());
    ASSERT_NE(pkRoot, nullptr);
    // Down the first child at every level: key, block, key, block... as deep as the limit.
    int iBlocks = 0;
    const TextTreeNode* pkNode = pkRoot;
    // Each pass goes one node down and counts only the blocks, since keys lie between them.
    while (!pkNode->m_kChildren.empty()) {
        pkNode = pkNode->m_kChildren.front();
        iBlocks += pkNode->m_kType == "{" ? 1 : 0;
    }
    // The block opened at the limit itself is still made, which gives one more than the constant.
    // With a limit of 2, six blocks would be written and three would nest.
    EXPECT_EQ(iBlocks, TextTreeBlockHandler::kMaxDepth + 1);
    // The parser is left ready for another file.
    pkRoot = kParser.ParseFile(Write("after.ini", "#A{#B:1}").c_str());
    ASSERT_NE(pkRoot, nullptr);
    // Had the depth not returned to zero after the deep file, this block could come out without
    // its child.
    EXPECT_EQ(DumpTextTree(pkRoot), "#A({}(#B(:1)))");
}

TEST_F(TextTreeTest, AFailedParseKeepsThePreviousRoot) {
    MessageBoxCapture kBoxes;
    const std::string kMissing = m_kFolder.PathOf("missing.ini");
    TextTreeParser kParser;
    // With no earlier tree to fall back on, a failed parse returns null.
    EXPECT_EQ(kParser.ParseFile(kMissing.c_str()), nullptr);
    ASSERT_EQ(kBoxes.Calls().size(), 1u);
    EXPECT_EQ(kBoxes.Calls()[0].Caption, "FileOpenError");
    EXPECT_EQ(kBoxes.Calls()[0].Text, kMissing);

    TextTreeNode* pkFirst = kParser.ParseFile(Write("a.ini", "#A :1").c_str());
    ASSERT_NE(pkFirst, nullptr);
    // The pointer returned carries no reference for the caller, so the next successful parse may
    // free the tree.
    EXPECT_EQ(pkFirst->GetRefCount(), 1u); // the parser's own reference
    // A failed parse returns the earlier tree, so after a first success a result that is not null
    // does not prove that this file was read.
    EXPECT_EQ(kParser.ParseFile(kMissing.c_str()), pkFirst);
    EXPECT_EQ(DumpTextTree(pkFirst), "#A(:1)");

    // A caller's reference keeps a tree beyond the next parse.
    NiRefPtr<TextTreeNode> spKept = pkFirst;
    TextTreeNode* pkSecond = kParser.ParseFile(Write("b.ini", "#B :2").c_str());
    ASSERT_NE(pkSecond, nullptr);
    // The kept reference also makes this comparison sound: without it the first root could be
    // freed and its address used again.
    EXPECT_NE(pkSecond, pkFirst);
    // The count was 2 while both held the tree. The parser has let go of its reference, and the
    // caller's is the one left.
    EXPECT_EQ(spKept->GetRefCount(), 1u);
    EXPECT_EQ(DumpTextTree(pkSecond), "#B(:2)");
    // Three parser calls and a failed one in between leave five handlers, so they are not added
    // anew for each file.
    EXPECT_EQ(kParser.m_kHandlers.size(), 5u);
}

TEST_F(TextTreeTest, RegisterHandlerKeepsTheFirst) {
    TextTreeParser kParser;
    NiRefPtr<TextTreeHandler> spFirst = new TextTreeValueHandler;
    NiRefPtr<TextTreeHandler> spSecond = new TextTreeValueHandler;
    kParser.RegisterHandler(":", spFirst);
    kParser.RegisterHandler(":", spSecond);
    ASSERT_EQ(kParser.m_kHandlers.size(), 1u);
    EXPECT_EQ(kParser.m_kHandlers.at(":"), spFirst);
    // The refused handler is not kept anywhere: the local reference is its only one.
    EXPECT_EQ(spSecond->GetRefCount(), 1u);
    // A parse then keeps that handler too.
    ASSERT_NE(kParser.ParseFile(Write("c.ini", "#C :3").c_str()), nullptr);
    // Parsing adds the parser's own handlers through the same rule, so one registered beforehand
    // stays in place of the built-in one.
    EXPECT_EQ(kParser.m_kHandlers.at(":"), spFirst);
    EXPECT_EQ(kParser.m_kHandlers.at("#")->m_kToken, "#");
}

// The walk's record of what it saw.
struct WalkRecord {
    std::vector<std::pair<std::string, int>> m_kSeen; // node text and depth
    std::string m_kRefused = "-";                     // the text of the node refused
};

bool RecordNode(TextTreeNode* pkNode, void* pvArgument, int iDepth) {
    WalkRecord* pkRecord = static_cast<WalkRecord*>(pvArgument);
    // The node is recorded before it is judged, so a refused node appears in the list too.
    pkRecord->m_kSeen.emplace_back(pkNode->m_kType + pkNode->m_kText, iDepth);
    return pkNode->m_kText != pkRecord->m_kRefused;
}

TEST_F(TextTreeTest, WalkVisitsDepthFirstWithTheWalkerWideDepth) {
    TextTreeParser kParser;
    TextTreeNode* pkRoot = kParser.ParseFile(Write("walk.ini", "#A :1 #B { #C :2 } #D :3").c_str());
    ASSERT_NE(pkRoot, nullptr);

    WalkRecord kFirst;
    EXPECT_TRUE(WalkTextTree(pkRoot, &RecordNode, &kFirst));
    ASSERT_EQ(kFirst.m_kSeen.size(), 9u);
    // The depth counter outlives a walk, and earlier walks in the same process may have raised it.
    // Depths are therefore compared with the first one seen, never with zero.
    const int iBase = kFirst.m_kSeen[0].second;
    const std::pair<std::string, int> akExpected[] = {
        {"", 0},   {"#A", 1}, {":1", 2}, {"#B", 1}, {"{}", 2},
        {"#C", 3}, {":2", 4}, {"#D", 1}, {":3", 2},
    };
    for (std::size_t ui = 0; ui < std::size(akExpected); ui++) {
        EXPECT_EQ(kFirst.m_kSeen[ui].first, akExpected[ui].first) << ui;
        EXPECT_EQ(kFirst.m_kSeen[ui].second, iBase + akExpected[ui].second) << ui;
    }

    // Each complete walk leaves the counter one higher, a null node's walk too.
    WalkRecord kSecond;
    EXPECT_TRUE(WalkTextTree(pkRoot, &RecordNode, &kSecond));
    // The root is now seen one deeper, though the tree has not changed.
    EXPECT_EQ(kSecond.m_kSeen[0].second, iBase + 1);
    EXPECT_TRUE(WalkTextTree(nullptr, &RecordNode, &kSecond));

    // A refused node's children are skipped; its siblings are still walked, and only a refused
    // starting node makes the walk false.
    WalkRecord kThird;
    kThird.m_kRefused = "B";
    EXPECT_TRUE(WalkTextTree(pkRoot, &RecordNode, &kThird));
    // Of the nine nodes the block, #C and :2 below #B are left out, which leaves the root, #A, :1,
    // #B, #D and :3.
    ASSERT_EQ(kThird.m_kSeen.size(), 6u);
    // Three walks came before: two over the tree and one over null.
    EXPECT_EQ(kThird.m_kSeen[0].second, iBase + 3);
    EXPECT_EQ(kThird.m_kSeen[3].first, "#B");
    EXPECT_EQ(kThird.m_kSeen[4].first, "#D");
    // #D is one below the root's iBase + 3, so refusing #B did not shift the depth of its sibling.
    EXPECT_EQ(kThird.m_kSeen[4].second, iBase + 4);

    WalkRecord kRefused;
    // The root's text is empty, so the empty string refuses the starting node itself and nothing
    // below it is seen.
    kRefused.m_kRefused = "";
    EXPECT_FALSE(WalkTextTree(pkRoot, &RecordNode, &kRefused));
    EXPECT_EQ(kRefused.m_kSeen.size(), 1u);
    EXPECT_EQ(kRefused.m_kSeen[0].second, iBase + 4);
    WalkRecord kAfter;
    EXPECT_TRUE(WalkTextTree(pkRoot, &RecordNode, &kAfter));
    // The refused walk began at iBase + 4 and this one begins at iBase + 5, so a walk refused at
    // its start raises the counter as well.
    EXPECT_EQ(kAfter.m_kSeen[0].second, iBase + 5);
}

} // namespace
