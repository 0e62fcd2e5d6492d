/*
 * Exercises the description of the machine that NiDX9Renderer builds from Direct3D 9, against a
 * scripted Direct3D whose calls can be counted and made to fail. Expected values run down the
 * whole tree: adapters, their display modes, the HAL and reference devices, display formats per
 * device, and a depth-stencil table per render target. GetSystemDesc describes the default
 * machine, while Describe supplies one built by the test. A successful description is cached until
 * ReleaseDirect3D, so failures must be queued through d3d9::Calls() before the set is built, and a
 * test that wants a fresh build has to release first.
 */
#include "engine/renderer/dx9/NiDX9AdapterSet.h"

#include <string>

#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/D3D9Module.h"
#include "platform/system/DynamicLibrary.h"

using ni_dx9_test::DisplayFormats;
using ni_dx9_test::EnumerationTest;
using ni_dx9_test::RefreshRates;
using ni_dx9_test::TwoAdapters;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, and the
// unnamed namespace keeps the class local to this translation unit.
class NiDX9AdapterSetTest : public EnumerationTest {};

} // namespace

TEST_F(NiDX9AdapterSetTest, DescribesTheDefaultMachineOnce) {
    const NiDX9AdapterSet* pkSet = NiDX9Renderer::GetSystemDesc();
    ASSERT_NE(pkSet, nullptr);
    // The second request must return the very same object, and the creation count checked next
    // stays at 1, so the set is built once and then served from the cache.
    EXPECT_EQ(NiDX9Renderer::GetSystemDesc(), pkSet);
    EXPECT_EQ(d3d9::Calls().Count("Direct3DCreate9"), 1u);

    ASSERT_EQ(pkSet->m_uiNumAdapters, 1u);
    // An index equal to the adapter count gives null instead of reading past the end.
    EXPECT_EQ(pkSet->GetAdapter(1), nullptr);
    const NiDX9AdapterInfo* pkAdapter = pkSet->GetAdapter(0);
    ASSERT_NE(pkAdapter, nullptr);
    EXPECT_EQ(pkAdapter->m_uiAdapter, 0u);
    EXPECT_EQ(std::string(pkAdapter->m_kAdapterIdentifier.Description),
              "Zorvik Direct3D 9 Display Adapter");
    EXPECT_EQ(pkAdapter->m_kAdapterIdentifier.VendorId, 0x10DEu);

    // A8R8G8B8 and A1R5G5B5 list no modes: the modes are the 16 sizes in R5G6B5, then in
    // X8R8G8B8, in the order of the display-format list; 60 and 75 Hz share one mode info.
    ASSERT_EQ(pkAdapter->m_kModes.GetSize(), 32u);
    const NiDX9ModeInfo* pkFirst = pkAdapter->m_kModes.GetAt(0);
    // With 16 sizes per format, indices 0 to 15 are R5G6B5 and 16 to 31 are X8R8G8B8, so index 31
    // is the last size of the last format.
    const NiDX9ModeInfo* pkLast = pkAdapter->m_kModes.GetAt(31);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkLast, nullptr);
    EXPECT_EQ(pkFirst->m_eFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(pkFirst->m_uiBPP, 16u);
    EXPECT_EQ(pkFirst->m_uiWidth, 640u);
    EXPECT_EQ(pkFirst->m_uiHeight, 480u);
    EXPECT_EQ(RefreshRates(*pkFirst), (std::vector<std::uint32_t>{60, 75}));
    EXPECT_EQ(pkLast->m_eFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(pkLast->m_uiBPP, 32u);
    EXPECT_EQ(pkLast->m_uiWidth, 1920u);
    EXPECT_EQ(RefreshRates(*pkLast), (std::vector<std::uint32_t>{60}));

    // The HAL device runs full screen and windowed (on the X8R8G8B8 desktop) in both formats;
    // the machine has no reference device, so its caps query fails.
    const NiDX9DeviceInfo* pkHAL = pkAdapter->m_pkHALDeviceInfo;
    ASSERT_NE(pkHAL, nullptr);
    EXPECT_EQ(pkHAL->m_eDeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(pkHAL->m_kD3DCaps9.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(DisplayFormats(*pkHAL), (std::vector<D3DFORMAT>{D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}));
    EXPECT_TRUE(pkHAL->m_bWindowedOnDesktop);
    for (D3DFORMAT eFormat : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        const NiDX9DisplayFormatInfo* pkInfo = pkHAL->GetDisplayFormatInfo(eFormat);
        ASSERT_NE(pkInfo, nullptr);
        EXPECT_TRUE(pkInfo->m_bWindowed);
        EXPECT_TRUE(pkInfo->m_bFullscreen);
    }
    // A failed caps query doesn't remove the device info: the object exists and knows its
    // requested type, but its caps stay zeroed and it has no display formats. The type inside the
    // caps is compared as a DWORD because 0 is no D3DDEVTYPE enumerator. Callers therefore can't
    // take a non-null device info as proof that the device is available.
    const NiDX9DeviceInfo* pkREF = pkAdapter->m_pkREFDeviceInfo;
    ASSERT_NE(pkREF, nullptr);
    EXPECT_EQ(pkREF->m_eDeviceType, D3DDEVTYPE_REF);
    EXPECT_EQ(static_cast<DWORD>(pkREF->m_kD3DCaps9.DeviceType), 0u);
    EXPECT_TRUE(pkREF->m_kDisplayFormats.IsEmpty());
    EXPECT_FALSE(pkREF->m_bWindowedOnDesktop);
}

TEST_F(NiDX9AdapterSetTest, RenderTargetTablesCarryUsageAndMultiSampleMasks) {
    const NiDX9AdapterSet* pkSet = NiDX9Renderer::GetSystemDesc();
    ASSERT_NE(pkSet, nullptr);
    const NiDX9DisplayFormatInfo* pkInfo =
        pkSet->GetAdapter(0)->m_pkHALDeviceInfo->GetDisplayFormatInfo(D3DFMT_X8R8G8B8);
    ASSERT_NE(pkInfo, nullptr);

    // Render targets of the default card: every candidate with render-target usage.
    struct TargetCase {
        // Render-target format looked up under the X8R8G8B8 display format.
        D3DFORMAT m_eTarget;
        // False means that GetDepthStencilTable must return null for this target, not an empty
        // table.
        bool m_bPresent;
    };
    const TargetCase akTargets[] = {
        {D3DFMT_R8G8B8, false},   {D3DFMT_A8R8G8B8, true},      {D3DFMT_X8R8G8B8, true},
        {D3DFMT_R5G6B5, true},    {D3DFMT_X1R5G5B5, true},      {D3DFMT_A1R5G5B5, true},
        {D3DFMT_A4R4G4B4, false}, {D3DFMT_R3G3B2, false},       {D3DFMT_A8, false},
        {D3DFMT_A8R3G3B2, false}, {D3DFMT_X4R4G4B4, false},     {D3DFMT_R16F, true},
        {D3DFMT_G16R16F, true},   {D3DFMT_A16B16G16R16F, true}, {D3DFMT_R32F, true},
        {D3DFMT_G32R32F, true},   {D3DFMT_A32B32G32R32F, true}, {D3DFMT_A2R10G10B10, false},
    };
    for (const TargetCase& kCase : akTargets) {
        EXPECT_EQ(pkInfo->GetDepthStencilTable(kCase.m_eTarget) != nullptr, kCase.m_bPresent)
            << kCase.m_eTarget;
    }
    // The list above has 11 entries marked true, so an equal count proves that no further target
    // was stored beyond those looked up by name.
    EXPECT_EQ(pkInfo->m_kRenderTargets.GetCount(), 11u);

    // The card takes D16_LOCKABLE, D24S8, D24X8, D32F_LOCKABLE and D16; multisampling (types
    // 1, 2, 4 and 8, 4 non-maskable levels) goes with D16, D24X8 and D24S8 only.
    const NiDX9DepthStencilTable* pkTable = pkInfo->GetDepthStencilTable(D3DFMT_A8R8G8B8);
    ASSERT_NE(pkTable, nullptr);
    // Expected table entry for one depth-stencil format. Bit (type - 1) of the mask stands for a
    // multisample type: types 1, 2, 4 and 8 set bits 0, 1, 3 and 7, which is 0x01 + 0x02 + 0x08 +
    // 0x80 = 0x8B. A format can be usable with a mask of 0, as D16_LOCKABLE is, so the mask alone
    // doesn't tell whether the pair works.
    struct EntryCase {
        D3DFORMAT m_eDepth;
        std::uint8_t m_ucUsable;
        std::uint8_t m_ucQuality;
        std::uint16_t m_usMask;
    };
    const EntryCase akEntries[] = {
        {D3DFMT_D16_LOCKABLE, 1, 0, 0},  {D3DFMT_D32, 0, 0, 0},      {D3DFMT_D15S1, 0, 0, 0},
        {D3DFMT_D24S8, 1, 4, 0x8B},      {D3DFMT_D24X8, 1, 4, 0x8B}, {D3DFMT_D24X4S4, 0, 0, 0},
        {D3DFMT_D32F_LOCKABLE, 1, 0, 0}, {D3DFMT_D24FS8, 0, 0, 0},   {D3DFMT_D16, 1, 4, 0x8B},
    };
    for (const EntryCase& kCase : akEntries) {
        const std::uint32_t uiIndex = NiDX9DepthStencilIndex(kCase.m_eDepth);
        // The table has one row for windowed and one for full screen. This display format runs in
        // both, so both rows must hold the same values.
        for (std::uint32_t uiMode = 0; uiMode < 2; uiMode++) {
            const NiDX9DepthStencilTable::Entry& kEntry = pkTable->m_aakEntries[uiMode][uiIndex];
            EXPECT_EQ(kEntry.m_ucUsable, kCase.m_ucUsable) << kCase.m_eDepth << " " << uiMode;
            EXPECT_EQ(kEntry.m_ucNonmaskableQuality, kCase.m_ucQuality) << kCase.m_eDepth;
            EXPECT_EQ(kEntry.m_usMultiSampleMask, kCase.m_usMask) << kCase.m_eDepth;
        }
    }
}

TEST_F(NiDX9AdapterSetTest, DescribesAReplacedMachine) {
    // The first caps query (adapter 0, HAL) fails.
    d3d9::Calls().FailNext("IDirect3D9::GetDeviceCaps", D3DERR_INVALIDCALL);
    // The caps are read while the set is being built, so the failure has to be queued before this
    // call. It is used up by adapter 0, and adapter 1 must still be described in full.
    const NiDX9AdapterSet* pkSet = Describe(TwoAdapters());
    ASSERT_NE(pkSet, nullptr);
    ASSERT_EQ(pkSet->m_uiNumAdapters, 2u);

    const NiDX9DeviceInfo* pkFailed = pkSet->GetAdapter(0)->m_pkHALDeviceInfo;
    ASSERT_NE(pkFailed, nullptr);
    EXPECT_EQ(static_cast<DWORD>(pkFailed->m_kD3DCaps9.DeviceType), 0u);
    EXPECT_TRUE(pkFailed->m_kDisplayFormats.IsEmpty());
    EXPECT_FALSE(pkFailed->m_bWindowedOnDesktop);
    // With no display formats there is nothing to fall back on either, so even a windowed request
    // gives 0.
    EXPECT_EQ(pkFailed->GetFrameBufferFormat(true, 32), 0u);

    const NiDX9AdapterInfo* pkAdapter = pkSet->GetAdapter(1);
    ASSERT_NE(pkAdapter, nullptr);
    EXPECT_EQ(pkAdapter->m_uiAdapter, 1u);
    EXPECT_EQ(std::string(pkAdapter->m_kAdapterIdentifier.Description), "Second Test Adapter");

    // Modes in display-format order, one per format and size; repeated rates are kept.
    struct ModeCase {
        D3DFORMAT m_eFormat;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiBPP;
        // Rates in the order the adapter lists them, neither sorted nor made unique: 70 stands
        // before 60 in the last row. FindMode settles ties by this order.
        std::vector<std::uint32_t> m_kRates;
    };
    const ModeCase akModes[] = {
        {D3DFMT_R5G6B5, 640, 480, 16, {60}},
        {D3DFMT_X1R5G5B5, 800, 600, 16, {60}},
        {D3DFMT_X8R8G8B8, 1024, 768, 32, {60, 75, 60}},
        {D3DFMT_X8R8G8B8, 1280, 1024, 32, {70, 60, 80}},
    };
    ASSERT_EQ(pkAdapter->m_kModes.GetSize(), std::size(akModes));
    for (std::uint32_t ui = 0; ui < std::size(akModes); ui++) {
        const NiDX9ModeInfo* pkMode = pkAdapter->m_kModes.GetAt(ui);
        ASSERT_NE(pkMode, nullptr);
        EXPECT_EQ(pkMode->m_eFormat, akModes[ui].m_eFormat) << ui;
        EXPECT_EQ(pkMode->m_uiWidth, akModes[ui].m_uiWidth) << ui;
        EXPECT_EQ(pkMode->m_uiHeight, akModes[ui].m_uiHeight) << ui;
        EXPECT_EQ(pkMode->m_uiBPP, akModes[ui].m_uiBPP) << ui;
        EXPECT_EQ(RefreshRates(*pkMode), akModes[ui].m_kRates) << ui;
    }

    // X1R5G5B5 runs only windowed (converted onto the X8R8G8B8 desktop).
    const NiDX9DeviceInfo* pkHAL = pkAdapter->m_pkHALDeviceInfo;
    ASSERT_NE(pkHAL, nullptr);
    EXPECT_EQ(DisplayFormats(*pkHAL),
              (std::vector<D3DFORMAT>{D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8}));
    // A display format is listed as soon as one of the two ways of running works, so code choosing
    // a full-screen format must check m_bFullscreen and not just that the info exists.
    const NiDX9DisplayFormatInfo* pkWindowedOnly = pkHAL->GetDisplayFormatInfo(D3DFMT_X1R5G5B5);
    ASSERT_NE(pkWindowedOnly, nullptr);
    EXPECT_TRUE(pkWindowedOnly->m_bWindowed);
    EXPECT_FALSE(pkWindowedOnly->m_bFullscreen);
    const NiDX9DepthStencilTable* pkTable = pkWindowedOnly->GetDepthStencilTable(D3DFMT_X1R5G5B5);
    ASSERT_NE(pkTable, nullptr);
    const std::uint32_t uiD16 = NiDX9DepthStencilIndex(D3DFMT_D16);
    // The same restriction reaches the tables: D16 is usable in the windowed row only, because the
    // full-screen row of a windowed-only format is never marked usable.
    EXPECT_EQ(pkTable->m_aakEntries[NiDX9DepthStencilTable::WINDOWED][uiD16].m_ucUsable, 1u);
    EXPECT_EQ(pkTable->m_aakEntries[NiDX9DepthStencilTable::FULLSCREEN][uiD16].m_ucUsable, 0u);
    EXPECT_TRUE(pkHAL->m_bWindowedOnDesktop);

    // The refused pair leaves D24S8 out of the A8R8G8B8 table only.
    const NiDX9DisplayFormatInfo* pkX8 = pkHAL->GetDisplayFormatInfo(D3DFMT_X8R8G8B8);
    ASSERT_NE(pkX8, nullptr);
    const std::uint32_t uiD24S8 = NiDX9DepthStencilIndex(D3DFMT_D24S8);
    // Usability belongs to the pair of render target and depth format. D24S8 drops out for
    // A8R8G8B8 yet stays usable for X8R8G8B8 under the same display format.
    EXPECT_EQ(pkX8->GetDepthStencilTable(D3DFMT_A8R8G8B8)->m_aakEntries[1][uiD24S8].m_ucUsable, 0u);
    EXPECT_EQ(pkX8->GetDepthStencilTable(D3DFMT_X8R8G8B8)->m_aakEntries[1][uiD24S8].m_ucUsable, 1u);

    // Frame-buffer formats: the first windowed (or full-screen) format of that depth;
    // windowed, without one of that depth, the first windowed format.
    struct FrameBufferCase {
        bool m_bWindowed;
        std::uint32_t m_uiBPP;
        std::uint32_t m_uiIndex;
    };
    // 3 is the result for X8R8G8B8 and 4 for R5G6B5. Windowed at 16 bits, R5G6B5 and X1R5G5B5 both
    // fit and the earlier one wins, giving 4. Windowed at 0 bits matches no depth and falls back
    // to the first windowed format, again 4. Full screen has no such fallback, so 24 bits gives 0.
    const FrameBufferCase akFrameBuffers[] = {
        {true, 32, 3}, {true, 16, 4}, {true, 0, 4}, {false, 16, 4}, {false, 32, 3}, {false, 24, 0},
    };
    for (const FrameBufferCase& kCase : akFrameBuffers) {
        EXPECT_EQ(pkHAL->GetFrameBufferFormat(kCase.m_bWindowed, kCase.m_uiBPP), kCase.m_uiIndex)
            << kCase.m_bWindowed << " " << kCase.m_uiBPP;
    }

    // Here the reference device answers its caps query, unlike on the default machine, and lists
    // the same display formats as the HAL device.
    const NiDX9DeviceInfo* pkREF = pkAdapter->m_pkREFDeviceInfo;
    ASSERT_NE(pkREF, nullptr);
    EXPECT_EQ(pkREF->m_kD3DCaps9.DeviceType, D3DDEVTYPE_REF);
    EXPECT_EQ(DisplayFormats(*pkREF), DisplayFormats(*pkHAL));
}

TEST_F(NiDX9AdapterSetTest, FindModeMatchesExactlyAndTheClosestRefreshRate) {
    const NiDX9AdapterSet* pkSet = Describe(TwoAdapters());
    ASSERT_NE(pkSet, nullptr);
    const NiDX9AdapterInfo* pkAdapter = pkSet->GetAdapter(1);
    ASSERT_NE(pkAdapter, nullptr);

    // One FindMode call: format, width and height must match exactly, while the refresh rate goes
    // in as a wish and comes back as the rate chosen.
    struct Case {
        D3DFORMAT m_eFormat;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiWanted;
        bool m_bFound;
        std::uint32_t m_uiRefresh; // the refresh argument afterwards
    };
    // The 1024 x 768 mode lists 60, 75 and 60 Hz. A wish of 67 is 7 from 60 and 8 from 75, so it
    // becomes 60; 68 is 8 and 7 away, so it becomes 75. A wish of 0 finds the mode but stays 0
    // instead of moving to the nearest rate. The 1280 x 1024 mode lists 70, 60 and 80: 75 lies 5
    // from both 70 and 80, and 70 comes first.
    const Case akCases[] = {
        {D3DFMT_X8R8G8B8, 1024, 768, 70, true, 75},
        {D3DFMT_X8R8G8B8, 1024, 768, 60, true, 60},
        {D3DFMT_X8R8G8B8, 1024, 768, 0, true, 0},
        {D3DFMT_X8R8G8B8, 1024, 768, 67, true, 60},
        {D3DFMT_X8R8G8B8, 1024, 768, 68, true, 75},
        // Equally near rates: the earlier listed one.
        {D3DFMT_X8R8G8B8, 1280, 1024, 75, true, 70},
        {D3DFMT_X8R8G8B8, 1280, 1024, 65, true, 70},
        {D3DFMT_X8R8G8B8, 1280, 1024, 200, true, 80},
        {D3DFMT_X8R8G8B8, 1280, 1024, 1, true, 60},
        // No mode: the argument is left alone.
        {D3DFMT_R5G6B5, 1024, 768, 70, false, 70},
        {D3DFMT_X8R8G8B8, 1024, 600, 70, false, 70},
        {D3DFMT_X8R8G8B8, 768, 1024, 70, false, 70},
    };
    for (const Case& kCase : akCases) {
        // FindMode writes through this argument, so each case works on a copy of its constant
        // wish.
        std::uint32_t uiRefresh = kCase.m_uiWanted;
        const NiDX9ModeInfo* pkMode =
            pkAdapter->FindMode(kCase.m_eFormat, kCase.m_uiWidth, kCase.m_uiHeight, uiRefresh);
        EXPECT_EQ(pkMode != nullptr, kCase.m_bFound)
            << kCase.m_uiWidth << "x" << kCase.m_uiHeight << " " << kCase.m_uiWanted;
        EXPECT_EQ(uiRefresh, kCase.m_uiRefresh)
            << kCase.m_uiWidth << "x" << kCase.m_uiHeight << " " << kCase.m_uiWanted;
        if (pkMode) {
            EXPECT_EQ(pkMode->m_uiWidth, kCase.m_uiWidth);
            EXPECT_EQ(pkMode->m_eFormat, kCase.m_eFormat);
        }
    }
}

TEST_F(NiDX9AdapterSetTest, ModesThatCannotBeReadAreSkipped) {
    // The first mode read is R5G6B5 640 x 480 at 60 Hz; the 75 Hz one still makes the mode.
    d3d9::Calls().FailNext("IDirect3D9::EnumAdapterModes", D3DERR_INVALIDCALL);
    const NiDX9AdapterSet* pkSet = NiDX9Renderer::GetSystemDesc();
    ASSERT_NE(pkSet, nullptr);
    const NiDX9AdapterInfo* pkAdapter = pkSet->GetAdapter(0);
    ASSERT_EQ(pkAdapter->m_kModes.GetSize(), 32u);
    const NiDX9ModeInfo* pkFirst = pkAdapter->m_kModes.GetAt(0);
    EXPECT_EQ(pkFirst->m_uiWidth, 640u);
    EXPECT_EQ(RefreshRates(*pkFirst), (std::vector<std::uint32_t>{75}));
    // Index 16 is the first X8R8G8B8 mode. It keeps both rates, so the single failed read costs
    // one rate of one mode and doesn't end the enumeration.
    EXPECT_EQ(RefreshRates(*pkAdapter->m_kModes.GetAt(16)), (std::vector<std::uint32_t>{60, 75}));
}

TEST_F(NiDX9AdapterSetTest, EachMissingPieceGivesNullAndIsTriedAgain) {
    // No library: every call tries to load it again.
    ASSERT_TRUE(UnregisterBuiltInModule("D3D9.DLL"));
    EXPECT_EQ(NiDX9Renderer::GetSystemDesc(), nullptr);
    // The repeated null shows that asking again without a library is harmless; the non-null result
    // after registration shows that the earlier failure wasn't remembered.
    EXPECT_EQ(NiDX9Renderer::GetSystemDesc(), nullptr);
    d3d9::RegisterDirect3D9Module();
    EXPECT_NE(NiDX9Renderer::GetSystemDesc(), nullptr);
    // Without this release the next step would get the cached set and never reach the library
    // lookup it is meant to test.
    NiDX9Renderer::ReleaseDirect3D();

    // A library without the entry point, which appears later under the same handle.
    ASSERT_TRUE(RegisterBuiltInModule("D3D9.DLL", {}));
    EXPECT_EQ(NiDX9Renderer::GetSystemDesc(), nullptr);
    EXPECT_EQ(NiDX9Renderer::GetSystemDesc(), nullptr);
    d3d9::RegisterDirect3D9Module();
    EXPECT_NE(NiDX9Renderer::GetSystemDesc(), nullptr);
    NiDX9Renderer::ReleaseDirect3D();

    // No Direct3D object: nothing is cached.
    d3d9::Calls().Clear();
    d3d9::Calls().FailNext("Direct3DCreate9", E_FAIL);
    EXPECT_EQ(NiDX9Renderer::GetSystemDesc(), nullptr);
    EXPECT_NE(NiDX9Renderer::GetSystemDesc(), nullptr);
    EXPECT_EQ(d3d9::Calls().Count("Direct3DCreate9"), 2u);
}

TEST_F(NiDX9AdapterSetTest, ReleaseDirect3DFreesTheLibraryAndTheLists) {
    ASSERT_NE(NiDX9Renderer::GetSystemDesc(), nullptr);
    NiDX9Renderer::ReleaseDirect3D();

    // The renderer holds no load of the library any more: ours is the only one.
    HMODULE hLibrary = LoadLibraryA("D3D9.DLL");
    ASSERT_NE(hLibrary, nullptr);
    // The first FreeLibrary gives back the load made just above. The second must fail, since a
    // load still held by the renderer would let it succeed.
    EXPECT_TRUE(FreeLibrary(hLibrary));
    EXPECT_FALSE(FreeLibrary(hLibrary));

    // The display-format list is empty: a new description has adapters but no modes.
    d3d9::Calls().Clear();
    const NiDX9AdapterSet* pkSet = NiDX9Renderer::GetSystemDesc();
    ASSERT_NE(pkSet, nullptr);
    // A count of 1 after the clear shows that the release dropped the cached set too, so Direct3D
    // is created again.
    EXPECT_EQ(d3d9::Calls().Count("Direct3DCreate9"), 1u);
    EXPECT_EQ(pkSet->GetAdapter(0)->m_kModes.GetSize(), 0u);
    // The device formats are drawn from the same emptied list as the modes, so the HAL device info
    // exists but offers no format to run in.
    EXPECT_TRUE(pkSet->GetAdapter(0)->m_pkHALDeviceInfo->m_kDisplayFormats.IsEmpty());
}
