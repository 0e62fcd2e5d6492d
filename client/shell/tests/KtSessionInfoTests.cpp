#include "client/shell/KtSessionInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(KtSessionInfo, TextsAreCopiedWithBoundsAndCutAtTheirBuffers) {
    KtSessionInfo& kSession = KtSessionInfo::Get();
    kSession.Reset();
    EXPECT_FALSE(kSession.IsLauncher());
    EXPECT_STREQ(kSession.GetLoginServerAddress(), KtSessionInfo::kDefaultLoginServerAddress);
    EXPECT_EQ(kSession.GetLoginServerPort(), 9010u);

    using Setter = void (KtSessionInfo::*)(const char*);
    using Getter = const char* (KtSessionInfo::*)() const;
    struct Case {
        Setter m_pfnSet;
        Getter m_pfnGet;
        std::size_t m_uiKept; // characters kept of a value longer than the buffer
    };
    const Case akCases[] = {
        {&KtSessionInfo::SetLauncherToken, &KtSessionInfo::GetLauncherToken, 20479},
        {&KtSessionInfo::SetLoginHost, &KtSessionInfo::GetLoginHost, 20479},
        {&KtSessionInfo::SetItemMallText, &KtSessionInfo::GetItemMallText, 20479},
        {&KtSessionInfo::SetLoginServerAddress, &KtSessionInfo::GetLoginServerAddress, 16},
    };
    const std::string kLong(30000, 'x');
    for (const Case& kCase : akCases) {
        (kSession.*kCase.m_pfnSet)(kLong.c_str());
        EXPECT_EQ(std::strlen((kSession.*kCase.m_pfnGet)()), kCase.m_uiKept);
        (kSession.*kCase.m_pfnSet)("10.1.2.3");
        EXPECT_STREQ((kSession.*kCase.m_pfnGet)(), "10.1.2.3");
        (kSession.*kCase.m_pfnSet)(nullptr);
        EXPECT_STREQ((kSession.*kCase.m_pfnGet)(), "");
    }
    kSession.Reset();
    EXPECT_STREQ(kSession.GetLoginHost(), "");
}
