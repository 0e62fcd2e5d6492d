/*
 * Checks the palette at three levels: the name hash alone, a palette filled and searched directly,
 * and palettes that object streams obtain through the installed creator. The fixture swaps in the
 * palette's creator and turns preloading off around each of its tests, then puts both settings
 * back. Reference counts and the texture list's lock count serve as evidence of what the palette
 * holds and gives back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/world/palette/TexturePalette.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/startup/NiCoreLibrary.h"
#include "engine/startup/tests/CoreLibraryPause.h"
#include "engine/startup/tests/CoreLibraryTest.h"

namespace {

// A texture that is not a source texture.
class PlainTexture : public NiTexture {
    NiDeclareTypeRecord(PlainTexture, NiTexture);

public:
    std::uint32_t GetWidth() const override { return 1; }
    std::uint32_t GetHeight() const override { return 1; }
};

class TexturePaletteTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override {
        // Both settings are static and would carry over into later tests, so the old values are
        // kept for StopTestLibraries to restore.
        m_bPreload = NiSourceTexture::GetUsePreloading();
        NiSourceTexture::SetUsePreloading(false);
        // The client program installs the creator before the engine starts.
        m_pfnCreator = NiObjectStream::GetTexturePaletteCreator();
        NiObjectStream::SetTexturePaletteCreator(TexturePalette::Create);
    }
    void StopTestLibraries() override {
        NiObjectStream::SetTexturePaletteCreator(m_pfnCreator);
        NiSourceTexture::SetUsePreloading(m_bPreload);
    }

    static NiRefPtr<NiSourceTexture> Texture(const char* pcFileName) {
        return NiSourceTexture::Create(pcFileName, NiTexture::FormatPrefs(), false);
    }

    bool m_bPreload = true;
    NiObjectStream::TexturePaletteCreator m_pfnCreator = nullptr;
};

// HashName is static and needs no palette, so this test runs without the fixture.
TEST(TexturePaletteHashTest, NamesHashBySignedBytesIntoThirtySevenChains) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiChain;
    };
    // "a" gives 97, chain 23; "ab" gives 97 * 33 + 98 = 3299, chain 6. The byte C0 counts as -64,
    // which wraps to 4294967232, chain 17; read as unsigned it would be 192, chain 7. The last
    // name is written as two literals because an "a" straight after \xC0 would be taken as another
    // hex digit.
    const Case akCases[] = {
        {"", 0},
        {"a", 97 % 37},
        {"ab", (97 * 33 + 98) % 37},
        // A byte above 0x7F subtracts: h = -64, taken as unsigned.
        {"\xC0", static_cast<std::uint32_t>(-64) % 37},
        {"\xC0"
         "a",
         (static_cast<std::uint32_t>(-64) * 33 + 97) % 37},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(TexturePalette::HashName(kCase.m_pcName), kCase.m_uiChain) << kCase.m_pcName;
    }
    EXPECT_EQ(TexturePalette::HashName(nullptr), 0u);
}

TEST_F(TexturePaletteTest, NamesAreKeptExactlyAndReplaced) {
    NiRefPtr<TexturePalette> spPalette = new TexturePalette(false);
    NiRefPtr<NiSourceTexture> spUpper = Texture("Stone.dds");
    NiRefPtr<NiSourceTexture> spLower = Texture("stone.dds");
    std::string kName = "Stone.dds";
    spPalette->SetTexture(kName.c_str(), spUpper);
    kName[0] = 'X'; // the map keeps its own copy of the key
    spPalette->SetTexture("stone.dds", spLower);
    EXPECT_EQ(spPalette->GetEntryCount(), 2u) << "names differing in case are two entries";
    EXPECT_EQ(spPalette->GetTexture("Stone.dds", nullptr), spUpper);
    EXPECT_EQ(spPalette->GetTexture("stone.dds", nullptr), spLower);
    EXPECT_EQ(spPalette->GetTexture("STONE.dds", nullptr), nullptr);
    // One reference is spUpper and the other is the map's; the lookups above leave none behind.
    EXPECT_EQ(spUpper->GetRefCount(), 2u);

    // A second texture under a name replaces the first and releases it.
    NiRefPtr<NiSourceTexture> spNew = Texture("new.dds");
    spPalette->SetTexture("Stone.dds", spNew);
    EXPECT_EQ(spPalette->GetEntryCount(), 2u);
    EXPECT_EQ(spPalette->GetTexture("Stone.dds", nullptr), spNew);
    EXPECT_EQ(spUpper->GetRefCount(), 1u);
    // A name entered for the texture to skip is still found: the skip only concerns the list.
    EXPECT_EQ(spPalette->GetTexture("Stone.dds", spNew), spNew);

    // A null name is ignored both ways, so the count below stays at two.
    spPalette->SetTexture(nullptr, spNew);
    EXPECT_EQ(spPalette->GetTexture(nullptr, nullptr), nullptr);
    EXPECT_EQ(spPalette->GetEntryCount(), 2u);

    // The palette's references go with it.
    spPalette = nullptr;
    EXPECT_EQ(spNew->GetRefCount(), 1u);
    EXPECT_EQ(spLower->GetRefCount(), 1u);
}

TEST_F(TexturePaletteTest, WithoutTheSearchFlagTexturesLoadedElsewhereAreNotFound) {
    NiRefPtr<TexturePalette> spPalette = new TexturePalette(false);
    NiRefPtr<NiSourceTexture> spElsewhere = Texture("tex\\stone.dds");
    EXPECT_FALSE(spPalette->GetSearchGlobalList());
    EXPECT_EQ(spPalette->GetTexture("tex\\stone.dds", nullptr), nullptr);
    // The same name is asked for before and after, with nothing entered in between, so the flag
    // must take effect at the lookup and not just at construction.
    spPalette->SetSearchGlobalList(true);
    EXPECT_TRUE(spPalette->GetSearchGlobalList());
    EXPECT_EQ(spPalette->GetTexture("tex\\stone.dds", nullptr), spElsewhere);
}

TEST_F(TexturePaletteTest, TheListSearchFindsSourceTexturesByNameIgnoringCase) {
    NiRefPtr<TexturePalette> spPalette = new TexturePalette(true);
    NiRefPtr<PlainTexture> spPlain = new PlainTexture;
    NiRefPtr<NiSourceTexture> spUnnamed = new NiSourceTexture;
    NiRefPtr<NiSourceTexture> spFirst = Texture("Tex\\Stone.DDS");
    NiRefPtr<NiSourceTexture> spSecond = Texture("tex\\stone.dds");

    // Expecting spFirst and not spSecond relies on the list running in order of creation. The walk
    // then meets spPlain, which fails the cast, and spUnnamed, which was given no file name,
    // before it gets to a match.
    EXPECT_EQ(spPalette->GetTexture("TEX\\STONE.dds", nullptr), spFirst) << "the first match";
    EXPECT_EQ(spPalette->GetTexture("tex\\stone.dds", spFirst), spSecond)
        << "the texture to skip is never answered";
    EXPECT_EQ(spPalette->GetTexture("tex\\stone.dds", spSecond), spFirst);
    EXPECT_EQ(spPalette->GetTexture("tex\\other.dds", nullptr), nullptr);
    EXPECT_EQ(spPalette->GetEntryCount(), 0u) << "a list hit is not entered";
    EXPECT_EQ(NiTexture::GetTextureListLock().GetLockCount(), 0u) << "the lock is given back";

    // The palette took no reference when it found spFirst, so this releases the last one and the
    // texture leaves the list. With spSecond skipped, nothing is left to match.
    spFirst = nullptr;
    EXPECT_EQ(spPalette->GetTexture("tex\\stone.dds", spSecond), nullptr);
}

TEST_F(TexturePaletteTest, EveryStreamGetsAPaletteOfItsOwnWithoutTheSearch) {
    NiObjectStream kFirst;
    NiObjectStream kSecond;
    TexturePalette* pkFirst = dynamic_cast<TexturePalette*>(kFirst.GetTexturePalette());
    TexturePalette* pkSecond = dynamic_cast<TexturePalette*>(kSecond.GetTexturePalette());
    ASSERT_TRUE(pkFirst);
    ASSERT_TRUE(pkSecond);
    EXPECT_NE(pkFirst, pkSecond);
    EXPECT_FALSE(pkFirst->GetSearchGlobalList());

    // The stream forwards to its palette, and a palette set on it replaces its own.
    NiRefPtr<NiSourceTexture> spTexture = Texture("a.dds");
    kFirst.SetTexture("a.dds", spTexture);
    EXPECT_EQ(pkFirst->GetTexture("a.dds", nullptr), spTexture);
    EXPECT_EQ(kFirst.GetTexture("a.dds", nullptr), spTexture);
    // Both streams now share pkFirst, so the texture entered through kFirst is found through
    // kSecond. pkSecond is a plain pointer and must not be used from here on, as the palette it
    // points to may have gone with the replacement.
    kSecond.SetTexturePalette(pkFirst);
    EXPECT_EQ(kSecond.GetTexture("a.dds", nullptr), spTexture);
    kSecond.SetTexturePalette(nullptr);
    EXPECT_EQ(kSecond.GetTexture("a.dds", nullptr), nullptr);
    // With no palette set, the stream has to accept this call quietly; reaching the end of the
    // test is the check.
    kSecond.SetTexture("a.dds", spTexture);
}

TEST(TexturePaletteCreatorTest, TheEngineLeavesTheCreatorTheProgramInstalled) {
    const CoreLibraryPause kPause; // the test starts and stops the core library itself
    // The creator is shared by the whole program, so the last line of the test puts this value
    // back.
    const NiObjectStream::TexturePaletteCreator pfnBefore =
        NiObjectStream::GetTexturePaletteCreator();

    // The engine makes no palette of its own: without a creator a stream has none.
    NiObjectStream::SetTexturePaletteCreator(nullptr);
    NiCoreLibraryStartup();
    {
        NiObjectStream kStream;
        EXPECT_EQ(kStream.GetTexturePalette(), nullptr);
    }
    NiCoreLibraryShutdown();

    NiObjectStream::SetTexturePaletteCreator(TexturePalette::Create);
    NiCoreLibraryStartup();
    // Start-up must leave an installed creator in place, which is why it can be set before the
    // library runs.
    EXPECT_EQ(NiObjectStream::GetTexturePaletteCreator(), &TexturePalette::Create);
    {
        NiObjectStream kStream;
        EXPECT_TRUE(dynamic_cast<TexturePalette*>(kStream.GetTexturePalette()));
    }
    NiCoreLibraryShutdown();
    EXPECT_EQ(NiObjectStream::GetTexturePaletteCreator(), &TexturePalette::Create)
        << "the shutdown keeps the program's creator for a later start-up";
    NiObjectStream::SetTexturePaletteCreator(pfnBefore);
}

} // namespace
