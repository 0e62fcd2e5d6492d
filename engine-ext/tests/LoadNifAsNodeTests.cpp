// Loading a scene file as one node: the node's name, only the first top-level object, a first
// object that is no scene object, a missing file, the palette and the texture switch.

#include "engine-ext/LoadNifAsNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiTexturePalette.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

// A top-level object that is no scene object and notes, as it is read, the texture switch and
// the stream's palette.
class LoadProbe : public NiObject {
    NiDeclareTypeRecord(LoadProbe, NiObject);

public:
    static NiObject* CreateObject() { return new LoadProbe; }
    // Runs in the middle of a load, the only time the switch and the stream's palette can be seen
    // as the loader set them.
    void LoadBinary(NiObjectStream& kStream) override {
        NiObject::LoadBinary(kStream);
        ms_iSwitchSeen = NiSourceTexture::GetDestroyAppDataFlag() ? 1 : 0;
        ms_pkPaletteSeen = kStream.GetTexturePalette();
    }
    // Static because the stream creates its own probe, which never reaches the test: LoadNifAsNode
    // leaves an object of this kind out of the node it returns.
    static int ms_iSwitchSeen;
    // Holds no reference and is only compared, so it may outlive the stream it was read from.
    static NiTexturePalette* ms_pkPaletteSeen;
};

// -1 means that no probe has been read yet; a load sets 0 or 1.
int LoadProbe::ms_iSwitchSeen = -1;
NiTexturePalette* LoadProbe::ms_pkPaletteSeen = nullptr;

// A palette that finds and stores nothing. The test needs only its address and its reference
// count.
class NullPalette : public NiTexturePalette {
public:
    NiTexture* GetTexture(const char*, NiTexture*) override { return nullptr; }
    void SetTexture(const char*, NiTexture*) override {}
    void SetSearchGlobalList(bool) override {}
    bool GetSearchGlobalList() const override { return false; }
};

class LoadNifAsNodeTest : public testing::Test {
protected:
    // The library is started once for all tests of the suite. The probe's loader is registered
    // after NiInit and removed before NiShutdown, and its name must match the class's type record
    // for the stream to find it.
    static void SetUpTestSuite() {
        NiInit();
        NiLoaderRegistry::RegisterLoader("LoadProbe", &LoadProbe::CreateObject);
    }
    static void TearDownTestSuite() {
        NiLoaderRegistry::UnregisterLoader("LoadProbe");
        NiShutdown();
    }

    // Writes the objects as the top-level objects of a scene file; its path.
    std::string WriteScene(const char* pcRelative, std::initializer_list<NiObject*> kObjects) {
        // The order of insertion becomes the order of the top-level objects, which decides the
        // object LoadNifAsNode takes.
        NiObjectStream kOut;
        for (NiObject* pkObject : kObjects) {
            kOut.InsertObject(pkObject);
        }
        const std::string kPath = m_kFolder.PathOf(pcRelative);
        // The folder has to exist before Save. These checks are EXPECT and not ASSERT because a
        // function that returns a value cannot use the latter.
        EXPECT_TRUE(m_kFolder.MakeFolder("scenes"));
        EXPECT_TRUE(kOut.Save(kPath.c_str()));
        return kPath;
    }

    TempFolder m_kFolder;
};

TEST_F(LoadNifAsNodeTest, HangsOnlyTheFirstTopLevelObjectUnderANodeNamedAfterTheFile) {
    NiRefPtr<NiNode> spFirst = new NiNode;
    spFirst->SetName("First");
    NiRefPtr<NiNode> spSecond = new NiNode;
    spSecond->SetName("Second");
    const std::string kPath = WriteScene("scenes/OX_O.nif", {spFirst, spSecond});

    NiRefPtr<NiNode> spNode = LoadNifAsNode(kPath.c_str(), nullptr);
    ASSERT_NE(spNode, nullptr);
    // A higher count would mean that the loader kept a reference of its own, and the node would
    // never be freed.
    EXPECT_EQ(spNode->GetRefCount(), 1u); // the caller's reference only
    EXPECT_STREQ(spNode->GetName(), "OX_O.nif");
    ASSERT_EQ(spNode->GetEffectiveChildCount(), 1u);
    EXPECT_STREQ(spNode->GetAt(0)->GetName(), "First");
    // The remaining reference is the parent node's.
    EXPECT_EQ(spNode->GetAt(0)->GetRefCount(), 1u); // the stream let the rest go
    EXPECT_EQ(spNode->FindObjectByName("Second"), nullptr);

    // A Windows path in other letters names the node after the file's name as given.
    const std::string kWindowsPath = m_kFolder.Path() + "\\Scenes\\ox_o.NIF";
    NiRefPtr<NiNode> spAgain = LoadNifAsNode(kWindowsPath.c_str(), nullptr);
    ASSERT_NE(spAgain, nullptr);
    EXPECT_STREQ(spAgain->GetName(), "ox_o.NIF");
    EXPECT_EQ(spAgain->GetEffectiveChildCount(), 1u);
}

TEST_F(LoadNifAsNodeTest, AFirstObjectThatIsNoSceneObjectGivesAnEmptyNamedNode) {
    NiRefPtr<LoadProbe> spProbe = new LoadProbe;
    NiRefPtr<NiNode> spLater = new NiNode;
    // The node in second place shows that the loader does not search on for a scene object once
    // the first one is unsuitable.
    const std::string kPath = WriteScene("scenes/Probe.first.nif", {spProbe, spLater});

    NiRefPtr<NiNode> spNode = LoadNifAsNode(kPath.c_str(), nullptr);
    ASSERT_NE(spNode, nullptr);
    EXPECT_STREQ(spNode->GetName(), "Probe.first.nif");
    EXPECT_EQ(spNode->GetChildCount(), 0u);
}

// Covers three ways to fail: no such file, a file whose content is no scene, and a null path. Each
// gives null and not an empty node, which is kept for a file that did load.
TEST_F(LoadNifAsNodeTest, AnUnreadableFileGivesNull) {
    ASSERT_TRUE(m_kFolder.WriteFile("scenes/broken.nif", "not a scene file"));
    EXPECT_EQ(LoadNifAsNode(m_kFolder.PathOf("scenes/missing.nif").c_str(), nullptr), nullptr);
    EXPECT_EQ(LoadNifAsNode(m_kFolder.PathOf("scenes/broken.nif").c_str(), nullptr), nullptr);
    EXPECT_EQ(LoadNifAsNode(nullptr, nullptr), nullptr);
}

TEST_F(LoadNifAsNodeTest, TheTextureSwitchIsSetForTheLoadAndPutBack) {
    NiRefPtr<LoadProbe> spProbe = new LoadProbe;
    const std::string kPath = WriteScene("scenes/switch.nif", {spProbe});
    // Both start values are needed: with true alone, a loader that set the switch and never put it
    // back would pass as well.
    for (const bool bBefore : {false, true}) {
        SCOPED_TRACE(bBefore);
        NiSourceTexture::SetDestroyAppDataFlag(bBefore);
        // Cleared on each pass, or the 1 from the pass before would satisfy the check without a
        // probe being read.
        LoadProbe::ms_iSwitchSeen = -1;
        NiRefPtr<NiNode> spNode = LoadNifAsNode(kPath.c_str(), nullptr);
        ASSERT_NE(spNode, nullptr);
        EXPECT_EQ(LoadProbe::ms_iSwitchSeen, 1);
        EXPECT_EQ(NiSourceTexture::GetDestroyAppDataFlag(), bBefore);
    }
    // A load that fails must put the switch back too, again tried from both values. Ending with
    // false also leaves the switch off for the tests that follow, as it is global.
    NiSourceTexture::SetDestroyAppDataFlag(true);
    EXPECT_EQ(LoadNifAsNode(m_kFolder.PathOf("scenes/missing.nif").c_str(), nullptr), nullptr);
    EXPECT_TRUE(NiSourceTexture::GetDestroyAppDataFlag());
    NiSourceTexture::SetDestroyAppDataFlag(false);
    EXPECT_EQ(LoadNifAsNode(m_kFolder.PathOf("scenes/missing.nif").c_str(), nullptr), nullptr);
    EXPECT_FALSE(NiSourceTexture::GetDestroyAppDataFlag());
}

TEST_F(LoadNifAsNodeTest, AGivenPaletteServesTheLoad) {
    NiRefPtr<LoadProbe> spProbe = new LoadProbe;
    const std::string kPath = WriteScene("scenes/palette.nif", {spProbe});
    NiRefPtr<NullPalette> spPalette = new NullPalette;
    // Cleared first so that a pointer left by an earlier test's load cannot be taken for this
    // one's.
    LoadProbe::ms_pkPaletteSeen = nullptr;
    NiRefPtr<NiNode> spNode = LoadNifAsNode(kPath.c_str(), spPalette);
    ASSERT_NE(spNode, nullptr);
    EXPECT_EQ(LoadProbe::ms_pkPaletteSeen, spPalette);
    // Only spPalette still counts; a stream that lived on would hold a second reference.
    EXPECT_EQ(spPalette->GetRefCount(), 1u); // the stream has gone
}

} // namespace
