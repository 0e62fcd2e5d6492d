// The message window on the interface data the project's writer puts in a client folder of
// the test's own: what Create builds from "Game\MessageWin.nif", the layout SetText gives
// narrow and wide texts, the confirm button's event 26 with the answer 0 and the destroy after
// it, and the creations that fail (no layout, a layout without "BtnNor01").

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/tests/LayoutSceneSupport.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/MessageWin.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/gdi/WinGdi.h"
#include "testkit/BoxFontWriter.h"
#include "testkit/TempFolder.h"
#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiData.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

using namespace wmtest;

// Creates message windows from a layout file written into a temporary client folder and checks
// their parts, their sizes for various texts, the answer to a click and the cases where creation
// fails. The fixture points the client directories at that folder and installs an image converter
// and a font of known letter size, which makes pixel positions predictable. Each window reports to
// a recording event target owned by the fixture. Posted messages are delivered by explicit
// dispatch calls, so a test can look at the state between a click, its answer and the window's
// end.
constexpr std::uint32_t kBorder = kFrameBoxBorder;

// An event target that notes the answers of the events 26 it hears.
class AnswerTarget : public KtEventNode {
public:
    // Filters by event code and ignores an event without data. The answer is copied out as four
    // bytes, so the pointer need not be aligned or typed as an integer.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override {
        if (uiCode != MessageWin::kEventAnswer || !pvData) {
            return;
        }
        std::int32_t iAnswer = -1;
        std::memcpy(&iAnswer, pvData, sizeof(iAnswer));
        m_kAnswers.push_back(iAnswer);
        m_kSenders.push_back(pkSender);
    }

    // Both lists grow together, so the sender at an index belongs to the answer at the same index.
    std::vector<std::int32_t> m_kAnswers;
    std::vector<KtEventNode*> m_kSenders;
};

// The interface data in a client folder pointed at as the client root, the full image
// converter, and a box font (letters 8 pixels wide, lines 16 high) in font slot 0.
class MessageWinTest : public WindowManagerTest {
protected:
    void StartTestLibraries() override {
        ASSERT_TRUE(m_kRoot.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteUiData(m_kRoot.Path(), kError)) << kError;
        // The path is formed like that of a program inside the temporary folder, because the
        // client root is derived from where the executable lies.
        InitClientDirectories(ExecutablePath((m_kRoot.Path() + "/zorvik").c_str()));
        // The reference is taken before the replacement so that the earlier converter survives it
        // and can be put back afterwards.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }

    // Undoes the start in reverse: the saved converter returns, the extra reference is dropped,
    // and the directories are set up again without the test's path.
    void StopTestLibraries() override {
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        InitClientDirectories();
    }

    void SetUp() override {
        WindowManagerTest::SetUp();
        ASSERT_TRUE(m_kFontFolder.IsValid());
        ASSERT_TRUE(WriteDefaultBoxFont(m_kFontFolder, "box.ttf"));
        m_kFontPath = m_kFontFolder.PathOf("box.ttf");
        // The call returns the number of fonts it added, so 0 means the file was not accepted.
        ASSERT_GT(AddFontResourceA(m_kFontPath.c_str()), 0);
        KtFontPtr spFont = new KtFont;
        ASSERT_TRUE(spFont->Init(kDefaultBoxFamily, -kDefaultBoxPixelSize, 0, 400, 0, 129, 0, 0, 0,
                                 0, 512, 5));
        // A bare pointer for comparisons. The font slot keeps the font alive after spFont leaves
        // scope, so the pointer is good until TearDown resets the font state.
        m_pkFont = spFont;
        GetFontState().aspFonts[0] = static_cast<KtSlotFont*>(m_pkFont);
    }

    // The slot textures and the font go before the leak check.
    void TearDown() override {
        ReleaseAllSlotTextures();
        ResetFontState();
        WindowManagerTest::TearDown();
        // Comes last so that the font made from the file is already gone, and still before the
        // temporary folder, a member, is destroyed with the fixture.
        RemoveFontResourceA(m_kFontPath.c_str());
    }

    // Make
    //   A message window on the frame-box skin (slot 1) with 7-pixel borders answering
    //   m_kTarget.
    MessageWin* Make() {
        return MessageWin::CreateMessageWin(GetSlotTexture(kFrameBoxTexture.slot), kBorder, kBorder,
                                            &m_kTarget);
    }

    // The caption window on the confirm button, or null.
    static KtWinText* CaptionOf(KtWinBut* pkButton) {
        // The cast gives null when the first child is some other kind of window, so callers check
        // the result before using it.
        std::int32_t iIndex = 0;
        return NiDynamicCast<KtWinText>(pkButton->FirstChildWin(iIndex));
    }

    TempFolder m_kRoot;
    TempFolder m_kFontFolder;
    std::string m_kFontPath;
    NiImageConverterPtr m_spPreviousConverter;
    KtFont* m_pkFont = nullptr;
    AnswerTarget m_kTarget;
};

TEST_F(MessageWinTest, CreateBuildsTheTextTheBackdropAndTheConfirmButtonFromTheLayout) {
    MessageWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_EQ(pkWin->GetX(), 0);
    EXPECT_EQ(pkWin->GetY(), 0);
    EXPECT_EQ(pkWin->GetParentWin(), nullptr);
    EXPECT_EQ(pkWin->GetEventTarget(), &m_kTarget);
    // Before any text is set the inside of the panel is 128 by 12; with 7-pixel borders on both
    // sides that makes 142 by 26.
    EXPECT_EQ(pkWin->GetPanelWidth(), 2 * kBorder + 128);
    EXPECT_EQ(pkWin->GetPanelHeight(), 2 * kBorder + 12);
    EXPECT_EQ(pkWin->GetBorderWidth(), kBorder);
    EXPECT_EQ(pkWin->GetBorderHeight(), kBorder);

    KtTextNode* pkText = pkWin->GetTextNode();
    ASSERT_NE(pkText, nullptr);
    EXPECT_EQ(pkText->GetNodeFont(), m_pkFont);
    EXPECT_TRUE(pkText->GetMarkup());
    EXPECT_EQ(pkText->GetLayoutOption(), 3);
    EXPECT_EQ(pkText->GetTranslate().x, static_cast<float>(kBorder));
    EXPECT_EQ(pkText->GetTranslate().y, static_cast<float>(kBorder));

    KtWinImage* pkBackdrop = pkWin->GetBackdrop();
    ASSERT_NE(pkBackdrop, nullptr);
    EXPECT_EQ(pkBackdrop->GetParentWin(), pkWin);
    EXPECT_EQ(pkBackdrop->GetX(), kMessageWinThemeRect.x);
    EXPECT_EQ(pkBackdrop->GetY(), kMessageWinThemeRect.y);
    EXPECT_FALSE(pkBackdrop->IsEnable());
    // The text node hangs under the backdrop and not directly under the window, so its translation
    // is relative to the backdrop.
    EXPECT_EQ(pkText->GetParent(), pkBackdrop);
    // The backdrop draws from the kSkinTexture slot, while the texture Make passes in comes from
    // the kFrameBoxTexture slot.
    EXPECT_EQ(pkBackdrop->GetTexture(), GetSlotTexture(kSkinTexture.slot));

    KtWinBut* pkButton = pkWin->GetConfirmButton();
    ASSERT_NE(pkButton, nullptr);
    EXPECT_EQ(pkButton->GetParentWin(), pkWin);
    EXPECT_EQ(pkButton->GetCommandId(), MessageWin::kConfirmCommand);
    EXPECT_EQ(pkButton->GetFrameCount(), 3u);
    EXPECT_EQ(pkButton->GetX(), kMessageWinButton01Rect.x);
    EXPECT_EQ(pkButton->GetY(), kMessageWinButton01Rect.y);
    EXPECT_EQ(pkButton->GetWidth(), static_cast<std::uint32_t>(kMessageWinButtonWidth));
    EXPECT_EQ(pkButton->GetHeight(), static_cast<std::uint32_t>(kMessageWinButtonHeight));
    KtWinText* pkCaption = CaptionOf(pkButton);
    ASSERT_NE(pkCaption, nullptr);
    EXPECT_EQ(pkCaption->GetX(), 0);
    EXPECT_EQ(pkCaption->GetY(), 0);
    EXPECT_EQ(pkCaption->GetWidth(), pkButton->GetWidth());
    EXPECT_EQ(pkCaption->GetHeight(), pkButton->GetHeight());
    EXPECT_EQ(pkCaption->GetFont(), m_pkFont);
    EXPECT_EQ(pkCaption->GetTextNode()->GetAlignFlags(),
              static_cast<std::int32_t>(KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE));
    // The caption covers the whole button, so a click on the button falls inside the caption too;
    // being disabled, it must not keep the click from the button.
    EXPECT_FALSE(pkCaption->IsEnable());

    EXPECT_TRUE(Manager().ShowWindow(pkWin));
    EXPECT_TRUE(pkWin->IsShow());

    // The line gap ends up as the text node's layout option, which creation had set to 3.
    pkWin->SetLineGap(5);
    EXPECT_EQ(pkText->GetLayoutOption(), 5);
}

TEST_F(MessageWinTest, SetTextFitsThePanelToTheTextAndTheButton) {
    struct Case {
        const char* pcName;
        const char* pcText;
        std::int32_t iTextWidth;
    };
    // Box letters are 8 pixels wide; the button is 80 wide.
    const Case akCases[] = {
        {"narrower than the button", "AB", 16},
        {"8 letters, with both borders still narrower", "ABCDEFGH", 64},
        {"9 letters, with both borders wider", "ABCDEFGHI", 72},
        {"wider than the button", "ABCDEFGHIJKLMNOPQRST", 160},
        {"empty", "", 0},
    };
    const std::int32_t iBorder = static_cast<std::int32_t>(kBorder);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        MessageWin* pkWin = Make();
        ASSERT_NE(pkWin, nullptr);
        pkWin->SetText(kCase.pcText);
        const KtTextNode* pkText = pkWin->GetTextNode();
        // Everything below is computed from this width, so a font that measures differently stops
        // the test here instead of failing every later line.
        ASSERT_EQ(pkText->GetTextWidth(), kCase.iTextWidth);
        // Taken from the node and not assumed, so the formulas also hold for the empty text,
        // whatever height it reports.
        const std::int32_t iTextHeight = pkText->GetTextHeight();

        const KtWinBut* pkButton = pkWin->GetConfirmButton();
        const std::int32_t iButtonWidth = kMessageWinButtonWidth;
        const std::int32_t iButtonHeight = kMessageWinButtonHeight;
        // Two borders and 3 pixels separate the button from the text's height: a 16-pixel line
        // puts it at 16 + 14 + 3 = 33.
        EXPECT_EQ(pkButton->GetY(), iTextHeight + 2 * iBorder + 3);
        std::int32_t iPanelWidth = 0;
        // The text with both borders is compared with the bare button width. Eight letters give 64
        // + 14 = 78, below 80, so the button sits at 7 and the panel is 80 + 14 = 94 wide. A sum
        // of exactly 80 would take the other branch.
        if (kCase.iTextWidth + 2 * iBorder < iButtonWidth) {
            EXPECT_EQ(pkButton->GetX(), iBorder);
            iPanelWidth = iButtonWidth + 2 * iBorder;
        } else {
            // The button is centred on the text. Nine letters give 36 - 40 + 7 = 3 and a panel of
            // 72 + 14 = 86, narrower than the 94 for eight letters; twenty letters give 80 - 40 +
            // 7 = 47 and 174.
            EXPECT_EQ(pkButton->GetX(), kCase.iTextWidth / 2 - iButtonWidth / 2 + iBorder);
            iPanelWidth = kCase.iTextWidth + 2 * iBorder;
        }
        // The 6 covers the 3 pixels above the button and leaves another 3 between its lower edge
        // and the panel's.
        const std::int32_t iPanelHeight = iTextHeight + iButtonHeight + 2 * iBorder + 6;
        EXPECT_EQ(pkWin->GetPanelWidth(), static_cast<std::uint32_t>(iPanelWidth));
        EXPECT_EQ(pkWin->GetPanelHeight(), static_cast<std::uint32_t>(iPanelHeight));
        EXPECT_EQ(pkWin->GetWidth(), static_cast<std::uint32_t>(iPanelWidth));
        EXPECT_EQ(pkWin->GetHeight(), static_cast<std::uint32_t>(iPanelHeight));
        // Integer division makes half of the 7-pixel border 3, so the backdrop is 4 pixels smaller
        // than the panel each way: 90 for a panel 94 wide.
        EXPECT_EQ(pkWin->GetBackdrop()->GetWidth(),
                  static_cast<std::uint32_t>(iPanelWidth - iBorder / 2 - 1));
        EXPECT_EQ(pkWin->GetBackdrop()->GetHeight(),
                  static_cast<std::uint32_t>(iPanelHeight - iBorder / 2 - 1));
        Manager().DestroyWindow(pkWin);
    }
}

TEST_F(MessageWinTest, TheConfirmButtonAnswers0UpwardsAndTheWindowIsDestroyedAfterIt) {
    MessageWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    pkWin->SetText("AB");
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    const KtWinBut* pkButton = pkWin->GetConfirmButton();
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // Read after SetText has moved the button, since a position taken earlier would miss it. The
    // click then lands 10 pixels inside its corner.
    pkButton->GetScreenPosition(iX, iY);
    Click(iX + 10, iY + 10);
    EXPECT_TRUE(m_kTarget.m_kAnswers.empty());

    // The click's command arrives with the next delivery; the destroy it posts after that.
    Manager().DispatchPostedMessages();
    EXPECT_EQ(m_kTarget.m_kAnswers, (std::vector<std::int32_t>{0}));
    ASSERT_EQ(m_kTarget.m_kSenders.size(), 1u);
    // The sender is the message window itself, not the button that was clicked.
    EXPECT_EQ(m_kTarget.m_kSenders[0], static_cast<KtEventNode*>(pkWin));
    // The destroy was posted while the first batch was being delivered, so it takes a second
    // dispatch to reach the window.
    Manager().DispatchPostedMessages();
    EXPECT_FALSE(Manager().IsWindowAlive(pkWin));
    // Destroying the window must not send another answer.
    EXPECT_EQ(m_kTarget.m_kAnswers.size(), 1u);
}

TEST_F(MessageWinTest, OtherCommandsAreIgnored) {
    MessageWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // None of these is the confirm button's command. The message still counts as handled, but it
    // must cause neither an answer nor a destroy.
    for (const KtWinMsgParam uiCommand : {KtWinMsgParam{0}, KtWinMsgParam{9}, KtWinMsgParam{11}}) {
        EXPECT_TRUE(KtWin::SendWinMsg(pkWin, KtWin::MSG_COMMAND, uiCommand, 0));
    }
    // A destroy would only be posted, so the queue has to be delivered before the window's
    // survival means anything.
    Manager().DispatchPostedMessages();
    EXPECT_TRUE(m_kTarget.m_kAnswers.empty());
    EXPECT_TRUE(Manager().IsWindowAlive(pkWin));
}

TEST_F(MessageWinTest, CreationFailsWithoutTheLayoutOrItsConfirmButtonNode) {
    const std::string kLayout = m_kRoot.PathOf("ResMenu/Game/MessageWin.nif");
    // A layout with the backdrop and the button's other looks but no "BtnNor01": the
    // backdrop made on the way goes again.
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->AttachChild(MakeQuadShape("Theme", {{4, 4, 276, 146}}));
    spRoot->AttachChild(MakeQuadShape("BtnClick01", {{100, 116, 180, 140}}));
    spRoot->AttachChild(MakeQuadShape("BtnOver01", {{100, 116, 180, 140}}));
    // Overwrites the layout the fixture wrote. The folder belongs to this one test's fixture
    // object, so other tests still get the full layout.
    ASSERT_TRUE(SaveScene(kLayout, {spRoot}));
    spRoot = nullptr;

    // Comparing the number of registered windows before and after shows whether a failed creation
    // left a half-built window or child behind.
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);

    // With the file gone, the next creation fails for lack of any layout, not because a node is
    // absent from it.
    ASSERT_EQ(std::remove(kLayout.c_str()), 0);
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);

    // A skin the panel refuses fails before the layout is read.
    EXPECT_EQ(MessageWin::CreateMessageWin(nullptr, kBorder, kBorder, &m_kTarget), nullptr);
}

} // namespace
