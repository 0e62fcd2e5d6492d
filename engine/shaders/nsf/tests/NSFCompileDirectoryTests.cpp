// The compile-and-store run: every .NSF file of a directory compiled and each shader stored as
// "<source directory><shader name>.NSB" beside it, the count of files written, files already
// holding the shader left alone, recursion, the spellings of a directory's end, files that
// fail, two shaders stored under one path (still overwritten, now with a warning naming both
// sources) and output paths that would not fit.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/ShaderFileSearch.h"
#include "engine/shaders/nsb/tests/NSBTestSupport.h"
#include "engine/shaders/nsf/NSFParser.h"
#include "platform/system/ClientPath.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"

namespace {

class NSFCompileDirectoryTest : public nsb_test::ReportTest {
protected:
    void SetUp() override {
        nsb_test::ReportTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(SetClientFolder(m_kFolder.Path().c_str()));
    }
    void TearDown() override {
        SetClientFolder(nullptr);
        nsb_test::ReportTest::TearDown();
    }

    void Write(const std::string& kName, const std::string& kText) {
        ASSERT_TRUE(m_kFolder.WriteFile(kName, kText));
    }

    // Stored
    //   The shader stored in the file kName ('/' names), or null when it does not load.
    NSBShaderPtr Stored(const std::string& kName) const {
        NSBShaderPtr spShader = new NSBShader;
        return spShader->LoadFromFile(m_kFolder.PathOf(kName).c_str()) ? spShader : nullptr;
    }

    bool Exists(const std::string& kName) const {
        std::string kBytes;
        return m_kFolder.ReadFile(kName, kBytes);
    }

    // Warnings
    //   The reports that are warnings of the run.
    static std::vector<std::string> Warnings() {
        std::vector<std::string> kWarnings;
        for (const std::string& kReport : ni_shader_test::Reports()) {
            if (kReport.rfind("* WARNING", 0) == 0) {
                kWarnings.push_back(kReport);
            }
        }
        return kWarnings;
    }

    TempFolder m_kFolder;
    DebugOutputCapture m_kDebugOutput;
};

TEST_F(NSFCompileDirectoryTest, EachShaderOfAFileIsStoredUnderItsOwnName) {
    Write("shader/All.NSF", "NSFShader A\n{\n    \"first\"\n}\nNSFShader B\n{\n}\n");

    EXPECT_EQ(NSFParser::CompileDirectory("shader", true), 2u);
    NSBShaderPtr spA = Stored("shader/A.NSB");
    NSBShaderPtr spB = Stored("shader/B.NSB");
    ASSERT_TRUE(spA);
    ASSERT_TRUE(spB);
    EXPECT_STREQ(spA->GetName(), "A");
    EXPECT_STREQ(spA->GetDescription(), "first");
    EXPECT_STREQ(spB->GetName(), "B");
    EXPECT_FALSE(Exists("shader/All.NSB"));
    EXPECT_EQ(NSFParser::GetShaderHolderCount(), 0u);
    EXPECT_TRUE(Warnings().empty());

    // The files are written again by every run.
    EXPECT_EQ(NSFParser::CompileDirectory("shader", true), 2u);
}

TEST_F(NSFCompileDirectoryTest, AFileHoldingTheSameShaderIsLeftAsItIs) {
    Write("shader/Water.NSF", "NSFShader Water { \"calm\" }\n");
    ASSERT_EQ(NSFParser::CompileDirectory("shader", false), 1u);
    const std::string kPath = m_kFolder.PathOf("shader/Water.NSB");
    std::string kFirst;
    ASSERT_TRUE(m_kFolder.ReadFile("shader/Water.NSB", kFirst));
    const timespec akOld[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, kPath.c_str(), akOld, 0), 0);

    // Unchanged: still counted, not written again.
    EXPECT_EQ(NSFParser::CompileDirectory("shader", false), 1u);
    struct stat kStat {};
    ASSERT_EQ(stat(kPath.c_str(), &kStat), 0);
    EXPECT_EQ(kStat.st_mtim.tv_sec, 1000000000);
    std::string kSecond;
    ASSERT_TRUE(m_kFolder.ReadFile("shader/Water.NSB", kSecond));
    EXPECT_EQ(kSecond, kFirst);

    // A changed shader, and a file cut short or grown, are written.
    for (const std::string& kStale :
         {std::string(), kFirst.substr(0, kFirst.size() - 1), kFirst + "x"}) {
        Write("shader/Water.NSB", kStale);
        EXPECT_EQ(NSFParser::CompileDirectory("shader", false), 1u);
        ASSERT_TRUE(m_kFolder.ReadFile("shader/Water.NSB", kSecond));
        EXPECT_EQ(kSecond, kFirst);
    }
    Write("shader/Water.NSF", "NSFShader Water { \"rough\" }\n");
    EXPECT_EQ(NSFParser::CompileDirectory("shader", false), 1u);
    NSBShaderPtr spWater = Stored("shader/Water.NSB");
    ASSERT_TRUE(spWater);
    EXPECT_STREQ(spWater->GetDescription(), "rough");
}

TEST_F(NSFCompileDirectoryTest, SubdirectoriesAreCompiledOnlyWhenRecursing) {
    Write("shader/Top.NSF", "NSFShader Top { }\n");
    Write("shader/sub/Deep.nsf", "NSFShader Deep { }\n");

    EXPECT_EQ(NSFParser::CompileDirectory("shader", false), 1u);
    EXPECT_TRUE(Exists("shader/Top.NSB"));
    EXPECT_FALSE(Exists("shader/sub/Deep.NSB"));

    EXPECT_EQ(NSFParser::CompileDirectory("shader", true), 2u);
    ASSERT_TRUE(Stored("shader/sub/Deep.NSB"));
    EXPECT_FALSE(Exists("shader/Deep.NSB"));
}

TEST_F(NSFCompileDirectoryTest, TheThreeSpellingsOfADirectorysEndCompileAlike) {
    Write("Shader/One.NSF", "NSFShader One { }\n");
    for (const std::string& kDirectory : {std::string("SHADER"), std::string("shader\\"),
                                          std::string("Shader/"), m_kFolder.PathOf("Shader")}) {
        ASSERT_TRUE(m_kFolder.WriteFile("Shader/One.NSB", ""));
        EXPECT_EQ(NSFParser::CompileDirectory(kDirectory.c_str(), true), 1u) << kDirectory;
        EXPECT_TRUE(Stored("Shader/One.NSB")) << kDirectory;
    }
}

TEST_F(NSFCompileDirectoryTest, AFileThatFailsStoresNothingAndTheRunGoesOn) {
    Write("shader/A.NSF", "NSFShader Good { }\n");
    Write("shader/B.NSF", "NSFShader Bad { Implementation }\n");
    Write("shader/C.NSF", "NSFShader Later { }\n");

    EXPECT_EQ(NSFParser::CompileDirectory("shader", false), 2u);
    EXPECT_TRUE(Stored("shader/Good.NSB"));
    EXPECT_FALSE(Exists("shader/Bad.NSB"));
    EXPECT_TRUE(Stored("shader/Later.NSB"));

    // Nothing to compile: nothing stored.
    ASSERT_TRUE(m_kFolder.MakeFolder("empty"));
    EXPECT_EQ(NSFParser::CompileDirectory("empty", true), 0u);
    EXPECT_EQ(NSFParser::CompileDirectory("missing", true), 0u);
    EXPECT_EQ(NSFParser::CompileDirectory(nullptr, true), 0u);
}

TEST_F(NSFCompileDirectoryTest, TwoShadersStoredUnderOnePathOverwriteWithAWarning) {
    Write("shader/One.NSF", "NSFShader Same { \"from one\" }\n");
    Write("shader/Two.NSF", "NSFShader Same { \"from two\" }\n"
                            "NSFShader Water { }\nNSFShader WATER { \"upper\" }\n");

    // Both writes count, as the file system took both.
    EXPECT_EQ(NSFParser::CompileDirectory("shader\\", false), 4u);
    NSBShaderPtr spSame = Stored("shader/Same.NSB");
    ASSERT_TRUE(spSame);
    EXPECT_STREQ(spSame->GetDescription(), "from two");
    // The path mapping finds Water.NSB for WATER.NSB: the later shader is in it.
    NSBShaderPtr spWater = Stored("shader/Water.NSB");
    ASSERT_TRUE(spWater);
    EXPECT_STREQ(spWater->GetName(), "WATER");

    const std::vector<std::string> kExpected = {
        "* WARNING: shader\\Same.NSB from shader\\Two.NSF overwrites the one stored from "
        "shader\\One.NSF\n",
        "* WARNING: shader\\WATER.NSB from shader\\Two.NSF overwrites the one stored from "
        "shader\\Two.NSF\n"};
    EXPECT_EQ(Warnings(), kExpected);
    EXPECT_NE(m_kDebugOutput.Text().find(kExpected[1]), std::string::npos);
}

TEST_F(NSFCompileDirectoryTest, AnOutputPathThatWouldNotFitIsSkippedNotCut) {
    const std::string kFolder = m_kFolder.PathOf("shader") + "\\";
    // "<folder><name>.NSB" of 259 characters fits, of 260 does not.
    const std::string kFits(MAX_SHADER_PATH - kFolder.size() - 4, 'f');
    const std::string kTooLong(MAX_SHADER_PATH + 1 - kFolder.size() - 4, 'l');
    Write("shader/Long.NSF", "NSFShader " + kFits + " { }\nNSFShader " + kTooLong + " { }\n");

    EXPECT_EQ(NSFParser::CompileDirectory(kFolder.c_str(), false), 1u);
    EXPECT_TRUE(Stored("shader/" + kFits + ".NSB"));
    EXPECT_FALSE(Exists("shader/" + kTooLong + ".NSB"));
    // Nor was the cut path written.
    EXPECT_FALSE(Exists("shader/" + kTooLong + ".NS"));
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "* WARNING: path too long, shader " + kTooLong + " of " + kFolder +
                              "Long.NSF not stored: " + kFolder + kTooLong + ".NSB\n"}));
}

} // namespace
