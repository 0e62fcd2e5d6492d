// The damage numbers' sample files read back through the scene-file reader: every digit of
// every set and every word is a node holding one quad as wide and high as its embedded
// picture, the hit controller files carry their controllers with the documented end times, the
// flash and the chest effect hold a controller each; the whole writer writes all five.

#include "tools/sampledata/SampleHitNumbers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

// A fresh folder is made and the sample files are written again for each test, since gtest builds
// a new fixture object per test, while NiInit runs once before the first of them. A test then goes
// one way: Read loads a file and returns its top node, FindObjectByName picks a part by name, and
// MaterialOf and ControllerOf step from that part to what is checked.
class SampleHitNumbersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { NiInit(); }

    void SetUp() override {
        // A failed ASSERT here is fatal, so gtest skips the test body and no test reads files that
        // were not written.
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleHitNumbers(m_kFolder.Path(), kError)) << kError;
    }

    // Read
    //   The one top-level node of the written file.
    NiNodePtr Read(const char* pcFile) {
        std::string kPath = m_kFolder.Path() + "/" + pcFile;
        // The file constants may carry backslashes, which are ordinary name characters outside
        // Windows. With this step "ResEffect\Number.nif" opens as "ResEffect/Number.nif" on each
        // platform.
        for (char& c : kPath) {
            c = c == '\\' ? '/' : c;
        }
        NiObjectStream kStream;
        // A file that fails to load and a file with zero or several top-level objects both come
        // back as null, so the callers need just one check before they use the node.
        if (!kStream.Load(kPath.c_str()) || kStream.GetObjectCount() != 1) {
            return nullptr;
        }
        // The returned smart pointer holds its own reference, so the node outlives the local
        // stream. A top object of another class gives null.
        return NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    }

    // The first controller of the class in the object's chain.
    template <typename T>
    static T* ControllerOf(NiObjectNET* pkObject) {
        // A null object starts the walk at null and falls through to the null return. This lets
        // callers pass a failed name lookup straight in and assert once on the result.
        for (NiTimeController* pk = pkObject ? pkObject->GetControllers() : nullptr; pk;
             pk = pk->GetNext()) {
            // The cast also accepts classes derived from T, and controllers of other classes in
            // the chain are stepped over.
            if (T* pkFound = NiDynamicCast<T>(pk)) {
                return pkFound;
            }
        }
        return nullptr;
    }

    // Passes null through like ControllerOf, so a part that is missing from the file shows up as a
    // missing controller at the caller's assert instead of a crash here.
    static NiMaterialProperty* MaterialOf(NiAVObject* pkObject) {
        return pkObject
                   ? NiDynamicCast<NiMaterialProperty>(pkObject->GetProperty(NiProperty::MATERIAL))
                   : nullptr;
    }

    TempFolder m_kFolder;
};

TEST_F(SampleHitNumbersTest, EveryGlyphIsANodeWithAQuadTheSizeOfItsPicture) {
    NiNodePtr spRoot = Read(kSampleNumberFile);
    ASSERT_NE(spRoot, nullptr);
    struct Glyph {
        std::string m_kName;
        std::uint32_t m_uiWidth;
    };
    std::vector<Glyph> kGlyphs;
    // Six prefixes with ten digits each make 60 names, and the four words below bring the list to
    // 64 glyphs.
    const char* const apcPrefixes[] = {"W20p", "R20p", "Y20p", "G20p", "S", "H"};
    char acName[16];
    for (const char* pcPrefix : apcPrefixes) {
        for (int iDigit = 0; iDigit < 10; iDigit++) {
            // Two digits with a leading zero: "W20p" with 3 gives "W20p03" and "S" with 7 gives
            // "S07". The longest name takes 7 bytes with its terminator, well inside the buffer.
            std::snprintf(acName, sizeof(acName), "%s%02d", pcPrefix, iDigit);
            kGlyphs.push_back({acName, kSampleDigitWidth});
        }
    }
    for (const char* pcWord : {"Miss", "Block", "Resist", "Immune"}) {
        kGlyphs.push_back({pcWord, SampleWordWidth(pcWord)});
    }
    // The loop below takes its expected word widths from SampleWordWidth itself, so this literal
    // is the one check that does not depend on that function.
    EXPECT_EQ(SampleWordWidth("Resist"), 100u);
    for (const Glyph& kGlyph : kGlyphs) {
        SCOPED_TRACE(kGlyph.m_kName);
        NiNode* pkNode = NiDynamicCast<NiNode>(spRoot->FindObjectByName(kGlyph.m_kName.c_str()));
        ASSERT_NE(pkNode, nullptr);
        // Exactly one child, so index 0 is surely the quad. The checks whose results are
        // dereferenced further down are ASSERTs, so the first broken glyph ends the test.
        ASSERT_EQ(pkNode->GetChildCount(), 1u);
        NiTriShape* pkQuad = NiDynamicCast<NiTriShape>(pkNode->GetAt(0));
        ASSERT_NE(pkQuad, nullptr);
        EXPECT_EQ(pkQuad->GetModelData()->GetVertexCount(), 4u);
        NiTexturingProperty* pkTexturing =
            NiDynamicCast<NiTexturingProperty>(pkQuad->GetProperty(NiProperty::TEXTURING));
        ASSERT_NE(pkTexturing, nullptr);
        NiSourceTexture* pkTexture = NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture());
        ASSERT_NE(pkTexture, nullptr);
        // A texture that merely names an outside picture file would have no pixel data here. Level
        // 0, read below, is the full-size picture of the mipmap chain.
        ASSERT_NE(pkTexture->GetSourcePixelData(), nullptr) << "the picture is in the file";
        EXPECT_EQ(pkTexture->GetSourcePixelData()->GetWidth(0), kGlyph.m_uiWidth);
        EXPECT_EQ(pkTexture->GetSourcePixelData()->GetHeight(0), kSampleDigitHeight);
        ASSERT_NE(MaterialOf(pkQuad), nullptr);
        EXPECT_EQ(MaterialOf(pkQuad)->GetAlpha(), 1.0f);
        EXPECT_NE(pkQuad->GetProperty(NiProperty::ALPHA), nullptr);
    }
}

TEST_F(SampleHitNumbersTest, TheHitControllerFilesCarryTheirControllers) {
    const struct {
        const char* m_pcFile;
        // Nodes that must carry a transform controller. Shorter lists are padded with null, which
        // the loop skips.
        const char* m_apcMoves[3];
        float m_fLife;
    } akFiles[] = {
        {kSampleNormalHitFile, {"Move", nullptr, nullptr}, kSampleNormalHitLife},
        {kSampleCriticalHitFile, {"Move", "noise", "size"}, kSampleCriticalHitLife},
    };
    for (const auto& kFile : akFiles) {
        SCOPED_TRACE(kFile.m_pcFile);
        NiNodePtr spRoot = Read(kFile.m_pcFile);
        ASSERT_NE(spRoot, nullptr);
        for (const char* pcMove : kFile.m_apcMoves) {
            if (pcMove == nullptr) {
                continue;
            }
            NiTransformController* pkMove =
                ControllerOf<NiTransformController>(spRoot->FindObjectByName(pcMove));
            ASSERT_NE(pkMove, nullptr) << pcMove;
            // The times are compared exactly, so the life constant has to come back from the file
            // as the same float, without rounding on the way.
            EXPECT_EQ(pkMove->GetHiKeyTime(), kFile.m_fLife) << pcMove;
        }
        // The fade sits in the controller chain of Plane01's material, not in that of the node,
        // hence the extra step through MaterialOf.
        NiAlphaController* pkFade =
            ControllerOf<NiAlphaController>(MaterialOf(spRoot->FindObjectByName("Plane01")));
        ASSERT_NE(pkFade, nullptr);
        EXPECT_EQ(pkFade->GetHiKeyTime(), kFile.m_fLife);
    }
}

TEST_F(SampleHitNumbersTest, TheFlashAndTheChestEffectAreAnimated) {
    NiNodePtr spFlash = Read(kSampleCriticalFlashFile);
    ASSERT_NE(spFlash, nullptr);
    // The flash fades through its material, while the chest effect below is moved by a transform
    // controller on the ChestSpark node itself.
    NiAlphaController* pkFade =
        ControllerOf<NiAlphaController>(MaterialOf(spFlash->FindObjectByName("CriticalFlash")));
    ASSERT_NE(pkFade, nullptr);
    EXPECT_EQ(pkFade->GetHiKeyTime(), kSampleFlashLife);

    NiNodePtr spChest = Read(kSampleCriticalChestFile);
    ASSERT_NE(spChest, nullptr);
    NiTransformController* pkGrow =
        ControllerOf<NiTransformController>(spChest->FindObjectByName("ChestSpark"));
    ASSERT_NE(pkGrow, nullptr);
    EXPECT_EQ(pkGrow->GetHiKeyTime(), kSampleChestLife);
}

// Runs without the fixture, because the files must come from WriteSampleData and not from a direct
// call of the hit number writer.
TEST(SampleHitNumbersDataTest, TheSampleDataHoldsTheFiveFiles) {
    TempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string error;
    ASSERT_TRUE(WriteSampleData(folder.Path(), 5, error)) << error;
    // The paths are spelled out instead of taken from the constants, so a changed constant cannot
    // move a file unnoticed. EXPECT lets one run report each missing file.
    for (const char* pcFile :
         {"ResEffect/Number.nif", "ResCtrl/NormalHitCtrl.nif", "ResCtrl/CriticalHitCtrl.nif",
          "ResEffect/CriticalEffect.nif", "ResEffect/Critical_Chest.nif"}) {
        EXPECT_TRUE(std::filesystem::exists(folder.PathOf(pcFile))) << pcFile;
    }
}

} // namespace
