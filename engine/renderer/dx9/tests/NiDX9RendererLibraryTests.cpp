#include "engine/renderer/dx9/NiDX9RendererLibrary.h"

#include <vector>

#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"

using ni_dx9_test::EnumerationTest;

namespace {

class NiDX9RendererLibraryTest : public EnumerationTest {
protected:
    // ModeCountFormats
    //   The formats whose mode counts the next description asks for, in order.
    static std::vector<std::uint64_t> ModeCountFormats() {
        d3d9::Calls().Clear();
        d3d9::Calls().SetRecording(true);
        EXPECT_NE(NiDX9Renderer::GetSystemDesc(), nullptr);
        d3d9::Calls().SetRecording(false);
        std::vector<std::uint64_t> kFormats;
        for (const d3d9::CallRecord& kRecord :
             d3d9::Calls().RecordsOf("IDirect3D9::GetAdapterModeCount")) {
            kFormats.push_back(kRecord.Args.at(1));
        }
        return kFormats;
    }
};

} // namespace

TEST(NiDX9RendererLibrary, IsRegisteredWithTheEngine) {
    bool bFound = false;
    for (std::uint32_t ui = 0; ui < NiLibraryRegistry::GetLibraryCount(); ui++) {
        if (NiLibraryRegistry::GetStartupAt(ui) == &NiDX9RendererInit) {
            bFound = true;
            EXPECT_EQ(NiLibraryRegistry::GetShutdownAt(ui), &NiDX9RendererShutdown);
        }
    }
    EXPECT_TRUE(bFound);
}

TEST_F(NiDX9RendererLibraryTest, InitRegistersTheDisplayFormatsInOrder) {
    // A repeated format is not added again, a zero entry is skipped, a new one goes last. The
    // adapter walks the list, then its HAL device; the default machine's REF device stops at
    // its caps.
    NiDX9Renderer::AddDisplayFormat(D3DFMT_X8R8G8B8);
    NiDX9Renderer::AddDisplayFormat(D3DFMT_UNKNOWN);
    NiDX9Renderer::AddDisplayFormat(D3DFMT_A4R4G4B4);
    const std::vector<std::uint64_t> kOnce = {D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5,
                                              D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8, D3DFMT_A4R4G4B4};
    std::vector<std::uint64_t> kExpected = kOnce;
    kExpected.insert(kExpected.end(), kOnce.begin(), kOnce.end());
    EXPECT_EQ(ModeCountFormats(), kExpected);
}

TEST_F(NiDX9RendererLibraryTest, InitRunsOnceUntilShutdown) {
    // ReleaseDirect3D empties the list; a second Init does not fill it again.
    NiDX9Renderer::ReleaseDirect3D();
    NiDX9RendererInit();
    EXPECT_TRUE(ModeCountFormats().empty());

    NiDX9RendererShutdown();
    NiDX9RendererInit();
    EXPECT_EQ(ModeCountFormats().size(), 10u);
}
