/*
 * Checks the sequence of file names that a search path proposes for one file: the name as given,
 * the bare file name, both again under the directory of a reference file, and last the bare name
 * under a default directory if one is set. SetFilePath and SetReferencePath supply the inputs, and
 * each GetNextSearchPath call writes one candidate and moves on until it returns false. The
 * default directory is static and so shared by all instances, which is why the fixture clears it
 * after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/object/NiSearchPath.h"

namespace {

std::vector<std::string> Candidates(NiSearchPath& kPath) {
    std::vector<std::string> kFound;
    char acPath[NiSearchPath::MAX_PATH_LENGTH];
    while (kPath.GetNextSearchPath(acPath, sizeof(acPath))) {
        kFound.emplace_back(acPath);
        // Ends the loop if the search never returns false; the longest expected list has five
        // entries.
        if (kFound.size() > 10) {
            break;
        }
    }
    return kFound;
}

class NiSearchPathTest : public testing::Test {
protected:
    void TearDown() override { NiSearchPath::SetDefaultPath(nullptr); }
};

} // namespace

TEST_F(NiSearchPathTest, TheDefaultDirectoryIsEmpty) {
    EXPECT_STREQ(NiSearchPath::GetDefaultPath(), "");
}

TEST_F(NiSearchPathTest, CandidatesOfANameNextToItsReference) {
    struct Case {
        const char* pcFile;
        const char* pcReference;
        const char* pcDefault;
        std::vector<std::string> kCandidates;
    };
    // Candidates are not checked for duplicates, so a name without a directory appears twice. A
    // drive prefix survives in the first candidate but is dropped under the reference:
    // D:tex\stone.dds becomes data\maps\tex\stone.dds. The default directory gets a backslash if
    // it lacks one, and when it is empty the fifth candidate is left out.
    const Case akCases[] = {
        {"tex\\stone.dds",
         "data\\maps\\",
         "",
         {"tex\\stone.dds", "stone.dds", "data\\maps\\tex\\stone.dds", "data\\maps\\stone.dds"}},
        {"tex\\stone.dds",
         "C:\\game\\data\\town.nif",
         "",
         {"tex\\stone.dds", "stone.dds", "C:\\game\\data\\tex\\stone.dds",
          "C:\\game\\data\\stone.dds"}},
        {"D:tex\\stone.dds",
         "data\\maps\\town.nif",
         "shared\\",
         {"D:tex\\stone.dds", "stone.dds", "data\\maps\\tex\\stone.dds", "data\\maps\\stone.dds",
          "shared\\stone.dds"}},
        {"stone.dds",
         "data\\maps\\town.nif",
         "shared",
         {"stone.dds", "stone.dds", "data\\maps\\stone.dds", "data\\maps\\stone.dds",
          "shared\\stone.dds"}},
        {"tex/stone.dds", "", "", {"tex/stone.dds", "stone.dds", "tex/stone.dds", "stone.dds"}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcFile) + " from " + kCase.pcReference);
        NiSearchPath::SetDefaultPath(kCase.pcDefault);
        NiSearchPath kPath;
        kPath.SetFilePath(kCase.pcFile);
        kPath.SetReferencePath(kCase.pcReference);
        EXPECT_EQ(Candidates(kPath), kCase.kCandidates);
    }
}

TEST_F(NiSearchPathTest, TheReferenceKeepsDriveAndDirectoryOnly) {
    NiSearchPath kPath;
    kPath.SetReferencePath("C:\\game\\data\\town.nif");
    EXPECT_STREQ(kPath.GetReferencePath(), "C:\\game\\data\\");
    kPath.SetReferencePath("town.nif");
    EXPECT_STREQ(kPath.GetReferencePath(), "");
    // Sets a directory first, so that the null on the next line has something to clear.
    kPath.SetReferencePath("data\\maps\\town.nif");
    kPath.SetReferencePath(nullptr);
    EXPECT_STREQ(kPath.GetReferencePath(), "");
}

TEST_F(NiSearchPathTest, AfterTheLastCandidateItStaysFalseUntilReset) {
    NiSearchPath kPath;
    kPath.SetFilePath("tex\\stone.dds");
    kPath.SetReferencePath("data\\maps\\");
    // Collecting the candidates also uses them up, so the calls below start at the end.
    EXPECT_EQ(Candidates(kPath).size(), 4u);
    char acPath[64];
    EXPECT_FALSE(kPath.GetNextSearchPath(acPath, sizeof(acPath)));
    EXPECT_FALSE(kPath.GetNextSearchPath(acPath, sizeof(acPath)));
    kPath.Reset();
    ASSERT_TRUE(kPath.GetNextSearchPath(acPath, sizeof(acPath)));
    EXPECT_STREQ(acPath, "tex\\stone.dds");
}

TEST_F(NiSearchPathTest, WithoutAFileNameThereIsNothingToTry) {
    NiSearchPath kPath;
    kPath.SetReferencePath("data\\maps\\");
    EXPECT_TRUE(Candidates(kPath).empty());
    kPath.SetFilePath("stone.dds");
    kPath.SetFilePath(nullptr);
    EXPECT_STREQ(kPath.GetFilePath(), "");
    EXPECT_TRUE(Candidates(kPath).empty());
}

TEST_F(NiSearchPathTest, CandidatesAreCutToTheGivenSize) {
    NiSearchPath kPath;
    kPath.SetFilePath("tex\\stone.dds");
    kPath.SetReferencePath("data\\maps\\");
    char acPath[8];
    // The filler shows any write beyond the stated size: with 6, five characters and the
    // terminator fit, and index 6 must keep its mark.
    std::memset(acPath, '#', sizeof(acPath));
    ASSERT_TRUE(kPath.GetNextSearchPath(acPath, 6));
    EXPECT_STREQ(acPath, "tex\\s");
    EXPECT_EQ(acPath[6], '#');
    ASSERT_TRUE(kPath.GetNextSearchPath(acPath, 6));
    EXPECT_STREQ(acPath, "stone");
    EXPECT_FALSE(kPath.GetNextSearchPath(nullptr, 6));
    EXPECT_FALSE(kPath.GetNextSearchPath(acPath, 0));
}

TEST_F(NiSearchPathTest, LongNamesAreCutTo259Characters) {
    const std::string kLong(400, 'z');
    NiSearchPath kPath;
    kPath.SetFilePath(kLong.c_str());
    // The only separator comes after 400 characters, so the directory part alone is over the
    // limit.
    kPath.SetReferencePath((kLong + "\\x.nif").c_str());
    EXPECT_EQ(std::strlen(kPath.GetFilePath()), 259u);
    EXPECT_LE(std::strlen(kPath.GetReferencePath()), 259u);
    char acPath[NiSearchPath::MAX_PATH_LENGTH];
    while (kPath.GetNextSearchPath(acPath, sizeof(acPath))) {
        EXPECT_LE(std::strlen(acPath), 259u);
    }
}
