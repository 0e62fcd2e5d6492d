// A file of every construct compiled and stored: the binary shader files of two compiles are
// the same bytes, and each reads back into a shader that writes those bytes again. (A load
// marks an implementation whose pass uses software vertex processing as requiring it; the
// file's requirements say so already, so the load changes nothing.)

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/shaders/nsb/NSBFile.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFParser.h"
#include "engine/shaders/nsf/tests/NSFTestSupport.h"
#include "engine/shaders/nsf/tests/NSFTestTexts.h"

namespace {

class NSFRoundTripTest : public nsf_test::CompilerTest {
protected:
    // CompileAndStore
    //   Compiles the text and stores every shader of the list as "<folder>/<name>.NSB"; the
    //   stored bytes by shader name.
    std::map<std::string, std::string> CompileAndStore(const std::string& kText,
                                                       const std::string& kFolder) {
        std::map<std::string, std::string> kFiles;
        EXPECT_EQ(Compile(kText), 0) << m_kOutput;
        EXPECT_TRUE(m_kFolder.MakeFolder(kFolder));
        std::size_t uiPosition = 0;
        for (NSFShaderHolder* pkHolder = NSFParser::GetFirstShaderHolder(uiPosition); pkHolder;
             pkHolder = NSFParser::GetNextShaderHolder(uiPosition)) {
            NSBShader* pkShader = pkHolder->GetShader();
            const std::string kName = kFolder + "/" + pkShader->GetName() + ".NSB";
            EXPECT_TRUE(pkShader->SaveToFile(m_kFolder.PathOf(kName).c_str(), false)) << kName;
            std::string kBytes;
            EXPECT_TRUE(m_kFolder.ReadFile(kName, kBytes)) << kName;
            kFiles[pkShader->GetName()] = kBytes;
        }
        return kFiles;
    }
};

TEST_F(NSFRoundTripTest, AFileOfEveryConstructStoresTheSameBytesAndReadsBack) {
    const std::map<std::string, std::string> kFirst =
        CompileAndStore(nsf_test::kEveryConstruct, "first");
    const std::map<std::string, std::string> kSecond =
        CompileAndStore(nsf_test::kEveryConstruct, "second");
    ASSERT_EQ(kFirst.size(), 2u);
    EXPECT_EQ(kFirst, kSecond);

    for (const auto& [kName, kBytes] : kFirst) {
        SCOPED_TRACE(kName);
        NSBShaderPtr spLoaded = new NSBShader;
        ASSERT_TRUE(spLoaded->LoadFromFile(m_kFolder.PathOf("first/" + kName + ".NSB").c_str()));
        EXPECT_EQ(NSBGetReadVersion(), NSB_VERSION);
        EXPECT_STREQ(spLoaded->GetName(), kName.c_str());
        ASSERT_TRUE(spLoaded->SaveToFile(m_kFolder.PathOf("again.NSB").c_str(), false));
        std::string kAgain;
        ASSERT_TRUE(m_kFolder.ReadFile("again.NSB", kAgain));
        EXPECT_TRUE(kAgain == kBytes)
            << kAgain.size() << " bytes again, " << kBytes.size() << " stored";
    }

    // The stored shader holds what the file gave it.
    NSBShaderPtr spEverything = new NSBShader;
    ASSERT_TRUE(spEverything->LoadFromFile(m_kFolder.PathOf("first/Everything.NSB").c_str()));
    EXPECT_STREQ(spEverything->GetDescription(), "A shader of every construct.");
    EXPECT_EQ(spEverything->GetImplementationCount(), 2u);
    EXPECT_EQ(spEverything->GetPackingDefCount(), 2u);
    EXPECT_EQ(spEverything->GetObjectCount(), 0u); // the compiler's alone, never stored
    EXPECT_EQ(spEverything->GetAttributeTable()->GetAttributeCount(), 18u);
    EXPECT_EQ(spEverything->GetGlobalAttributeTable()->GetAttributeCount(), 1u);
    NSBImplementation* pkMain = spEverything->GetImplementationByIndex(0);
    ASSERT_NE(pkMain, nullptr);
    EXPECT_STREQ(pkMain->GetDesc(), "The main implementation.");
    EXPECT_STREQ(pkMain->GetPackingDef(), "Skinned");
    EXPECT_EQ(pkMain->GetPassCount(), 2u);
    EXPECT_EQ(pkMain->GetRequirements()->GetBoneMatrixRegisters(), 3u);
    NSBPass* pkPass = pkMain->GetPass(0, false);
    ASSERT_NE(pkPass, nullptr);
    EXPECT_EQ(pkPass->GetStageCount(), 3u);
    EXPECT_STREQ(pkPass->GetVertexShaderProgramFileDX9(), "Skin.vsh");
}

} // namespace
