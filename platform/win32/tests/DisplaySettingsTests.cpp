/*
 * Checks that the display-mode calls agree with each other: the mode list, the saved desktop mode,
 * the current mode and the screen metrics. The first test reads the modes the layer starts with.
 * The second installs its own desktop mode and list, then sends one DEVMODEA through trial,
 * full-screen, refused and saved changes. Its steps build on each other, because each change
 * leaves the screen in the state that the next check reads.
 */
#include "platform/win32/tests/Win32TestSupport.h"

namespace {

using namespace win32test;

class DisplaySettingsTest : public LayerTest {};

TEST_F(DisplaySettingsTest, BuiltInModesAndTheDesktop) {
    DEVMODEA mode{};
    mode.dmSize = sizeof(DEVMODEA);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &mode));
    EXPECT_EQ(mode.dmPelsWidth, 1024u);
    EXPECT_EQ(mode.dmPelsHeight, 768u);
    EXPECT_EQ(mode.dmBitsPerPel, 32u);
    EXPECT_EQ(mode.dmSize, sizeof(DEVMODEA));
    EXPECT_EQ(mode.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL),
              DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    bool found640x480x32 = false;
    bool found1920x1080x32 = false;
    DWORD count = 0;
    // The count doubles as the mode index, so the loop ends at the first index the list does not
    // have.
    while (EnumDisplaySettingsA(nullptr, count, &mode)) {
        found640x480x32 |=
            mode.dmPelsWidth == 640 && mode.dmPelsHeight == 480 && mode.dmBitsPerPel == 32;
        found1920x1080x32 |=
            mode.dmPelsWidth == 1920 && mode.dmPelsHeight == 1080 && mode.dmBitsPerPel == 32;
        ++count;
    }
    EXPECT_TRUE(found640x480x32);
    EXPECT_TRUE(found1920x1080x32) << "modes above the desktop are listed too";
    EXPECT_GT(count, 4u);
    // Index 0 exists, as the loop has shown, so the failure here comes from the null structure
    // alone.
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0, nullptr));
}

TEST_F(DisplaySettingsTest, ChangesTestEnterAndLeaveFullScreenModes) {
    SetDisplayModesForTesting({1280, 720, 32, 60},
                              {{800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 720, 32, 60}});
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 720);
    DEVMODEA wanted{};
    wanted.dmSize = sizeof(DEVMODEA);
    wanted.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    wanted.dmBitsPerPel = 32;
    wanted.dmPelsWidth = 1024;
    wanted.dmPelsHeight = 768;
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280) << "a test changes nothing";
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    DEVMODEA current{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmPelsHeight, 768u);
    DEVMODEA desktop{};
    // A full-screen change moves only the current mode; the saved desktop mode stays at 1280 wide.
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &desktop));
    EXPECT_EQ(desktop.dmPelsWidth, 1280u);

    // The height is still 768, so this asks for 1600x768x32, which is not in the list installed
    // above.
    wanted.dmPelsWidth = 1600;
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_TEST), DISP_CHANGE_BADMODE);
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    // The width is still the unlisted 1600, so this answer also shows that the flags are judged
    // before the mode.
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_TEST | CDS_UPDATEREGISTRY), DISP_CHANGE_BADFLAGS);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280) << "back to the desktop";

    // The desktop saved at start-up goes back with CDS_UPDATEREGISTRY.
    wanted.dmPelsWidth = 800;
    wanted.dmPelsHeight = 600;
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &desktop));
    EXPECT_EQ(desktop.dmPelsWidth, 800u);
}

} // namespace
