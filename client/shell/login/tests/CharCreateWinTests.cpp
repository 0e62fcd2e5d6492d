// Character creation's three windows on the sample interface data, with a counting framework
// that is never entered: the panel's place on three screen widths, its buttons and the three
// stages, the turn buttons, the information window's rows and what they show, the arrows'
// steps with wrap, the hair list following the card's class and gender, the name box, and
// Create failing without shared texture 5, the layout or one of its nodes.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "client/characters/CharAppearance.h"
#include "client/characters/Portrait.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/CharCreateOkCancelWin.h"
#include "client/shell/login/CharCreateViewCtrlWin.h"
#include "client/shell/login/CharCreateWin.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtTextNode.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/MaskShader.h"
#include "client/ui/tests/InputDlgTestSupport.h"
#include "platform/system/LittleEndian.h"
#include "platform/win32/Windows.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/CharCreateLayouts.h"
#include "tools/uilayout/UiLayoutWriter.h"

namespace {

using Row = std::vector<std::uint8_t>;

// The framework the windows call, counting each call; never entered.
class CountingFrameWork : public CharCreateFrameWork {
public:
    // The counters replace the base class's handling, so a click changes nothing but its own
    // count. The turning state is not overridden: IsTurning and IsTurnLeft still answer from the
    // base class.
    void OnOk() override { m_uiOk++; }
    void OnCancel() override { m_uiCancel++; }
    void OnReset() override { m_uiReset++; }
    void ApplyFace() override { m_uiFace++; }
    void ApplyHair() override { m_uiHair++; }
    void ApplyHairColor() override { m_uiHairColor++; }
    void StartTurn() override {
        m_uiStarts++;
        // Reads the direction at the moment of the call. A caller that set the direction after
        // starting would leave the earlier way here, so the tests can tell the two orders apart.
        m_bLeftAtStart = IsTurnLeft();
    }
    void StopTurn() override { m_uiStops++; }
    void RebuildPreviews() override { m_uiRebuild++; }

    unsigned m_uiOk = 0;
    unsigned m_uiCancel = 0;
    unsigned m_uiReset = 0;
    unsigned m_uiFace = 0;
    unsigned m_uiHair = 0;
    unsigned m_uiHairColor = 0;
    unsigned m_uiStarts = 0;
    unsigned m_uiStops = 0;
    unsigned m_uiRebuild = 0;
    bool m_bLeftAtStart = false;
};

// One display text of a test table.
struct Text {
    std::uint32_t uiId;
    const char* pcText;
};

// The texts the windows show, in the first table, and the last class's guidance in the
// second.
const Text kFirstTexts[] = {
    {LoginText::kOkCaption, "OK"},
    {LoginText::kExitCaption, "Cancel"},
    {CharCreateOkCancelWin::kResetCaptionText, "Reset"},
    {CharCreateOkCancelWin::kStage0Text, "Pick a card."},
    {CharCreateOkCancelWin::kStage2Text, "Name your character."},
    {2357562783, "Fighters hold the line."},
    {763656607, "Clerics heal."},
    {731476885, "Archers shoot."},
    {792083090, "Mages cast."},
    {2528283296, "Class"},
    {2359531499, "Gender"},
    {1185189013, "Face"},
    {1219596949, "Hair"},
    {2511246755, "Colour"},
    {CharCreateWin::kFemaleText, "Female"},
    {CharCreateWin::kMaleText, "Male"},
    {CharCreateWin::kNoFaceText, "No face"},
    {CharCreateWin::kNameLabelText, "Name"},
};
// Class index 4 is the one index whose guidance is looked up here, so showing it proves that the
// second table is searched as well as the first.
const Text kSecondTexts[] = {{860129682, "Jokers trick."}};

// A "HairInfo.brn" row: hair id, name, required grade and the availability of the four
// columns (Fighter, Archer, Cleric, Mage and Joker).
Row HairRow(std::uint8_t ucId, const char* pcName, std::uint8_t ucGrade, std::uint32_t uiFighter,
            std::uint32_t uiArcher, std::uint32_t uiCleric, std::uint32_t uiMage) {
    // The row is zero filled first, which also ends the name: memcpy copies no terminator. The
    // name field runs from 33 to 64, so a name may have at most 31 characters before it would
    // touch the grade.
    Row kRow(86, 0);
    kRow[0] = ucId;
    std::memcpy(kRow.data() + 33, pcName, std::strlen(pcName));
    kRow[65] = ucGrade;
    // Each column holds a mask: 1 offers the hair to males, 2 to females, 3 to both and 0 to
    // neither. The columns run Fighter, Archer, Cleric, Mage, which is not the order of the cards,
    // where the Cleric comes before the Archer.
    LittleEndian::StoreU32(kRow.data() + 66, uiFighter);
    LittleEndian::StoreU32(kRow.data() + 70, uiArcher);
    LittleEndian::StoreU32(kRow.data() + 74, uiCleric);
    LittleEndian::StoreU32(kRow.data() + 78, uiMage);
    return kRow;
}

// A "HairColorInfo.brn" row: name at 16, grade at 61.
Row ColorRow(const char* pcName, std::uint8_t ucGrade) {
    // The grade at 61 is the last byte of the row, so the name has the bytes from 16 to 60 and
    // needs a zero left behind it.
    Row kRow(62, 0);
    std::memcpy(kRow.data() + 16, pcName, std::strlen(pcName));
    kRow[61] = ucGrade;
    return kRow;
}

// A "FaceInfo.brn" row: name at 1, grade at 33.
Row FaceRow(const char* pcName, std::uint8_t ucGrade) {
    // Bytes 1 to 32 hold the name, so 31 characters is the longest that keeps its ending zero.
    // What follows the grade stays zero.
    Row kRow(54, 0);
    std::memcpy(kRow.data() + 1, pcName, std::strlen(pcName));
    kRow[33] = ucGrade;
    return kRow;
}

// The hair rows, their ids their positions: "Spikes" only for a male Fighter, "Braid" only for
// females, "Crown" graded (never offered), "Tail" for Fighters and male Mages and Jokers.
// Male Fighter [0, 2, 4], female Fighter [0, 1, 4], male Joker [0, 4], female Joker [0, 1].
std::vector<Row> HairRows() {
    // The last four numbers are the column masks. "Tail" has 3, 0, 0, 1: both genders of Fighter,
    // no Archer or Cleric, and males on the Mage column. "Crown" has 3 everywhere, so its grade of
    // 1 is the one thing that keeps it out of the lists.
    return {HairRow(0, "Crop", 0, 3, 3, 3, 3), HairRow(1, "Braid", 0, 2, 2, 2, 2),
            HairRow(2, "Spikes", 0, 1, 0, 0, 0), HairRow(3, "Crown", 1, 3, 3, 3, 3),
            HairRow(4, "Tail", 0, 3, 0, 0, 1)};
}

// Byte 0 of an appearance of the class and gender.
std::uint8_t Byte0(std::uint8_t ucClass, std::uint8_t ucGender) {
    // The low two bits are 1, the class starts at bit 2 and the gender is bit 7. A male Fighter
    // gives 1 | 1 << 2 | 1 << 7 = 0x85. The class must stay below 32, or it would run into the
    // gender bit.
    return static_cast<std::uint8_t>(1 | ucClass << 2 | ucGender << 7);
}

// A std::string must not be built from a null pointer, so null reads as the empty text and a
// comparison fails cleanly instead of crashing.
std::string TextOf(const char* pcText) {
    return pcText != nullptr ? pcText : "";
}

std::string TextOf(KtWinText* pkText) {
    return pkText != nullptr ? TextOf(pkText->GetText()) : "<none>";
}

// ChildButton
//   The child button of the window with the command id; null without one.
KtWinBut* ChildButton(KtWin* pkWin, std::uint32_t uiCommand) {
    // iIndex holds the place in the child list between the two calls, so it must be the same
    // variable in both. The walk goes from the last child to the first, and with two buttons of
    // one id the later child would be returned.
    std::int32_t iIndex = 0;
    for (KtWin* pkChild = pkWin->LastChildWin(iIndex); pkChild != nullptr;
         pkChild = pkWin->PrevChildWin(iIndex)) {
        // The cast gives null for texts, the portrait and the name box, which are children too, so
        // they are passed over.
        auto* pkButton = NiDynamicCast<KtWinBut>(pkChild);
        if (pkButton != nullptr && pkButton->GetCommandId() == uiCommand) {
            return pkButton;
        }
    }
    return nullptr;
}

// CaptionOf
//   The text window on a button.
KtWinText* CaptionOf(KtWin* pkButton) {
    std::int32_t iIndex = 0;
    // The first child alone is looked at: a button whose first child is something else counts as
    // having no caption. A null button gives null, which lets a caller check just the result.
    return pkButton != nullptr ? NiDynamicCast<KtWinText>(pkButton->FirstChildWin(iIndex))
                               : nullptr;
}

bool IsWhite(KtWinText* pkText) {
    float fR = 0.0f, fG = 0.0f, fB = 0.0f;
    // The components are compared exactly, which works because 1.0f is stored without rounding.
    // The text window must not be null.
    pkText->GetTextNode()->GetColor(fR, fG, fB);
    return fR == 1.0f && fG == 1.0f && fB == 1.0f;
}

// The windows get pointers to m_kLook and m_kOwner, so a test can change the look or read the
// counts from outside while a window stands. Tests make their windows through the Create functions
// and leave those still standing to TearDown.
class CharCreateWinTest : public inputdlgtest::InputDlgTest {
protected:
    void SetUp() override {
        inputdlgtest::InputDlgTest::SetUp();
        // Slot 3 borrows the font of slot 0, so both slots point at one font. TearDown empties
        // slot 3 again before the base fixture takes its own things down.
        GetFontState().aspFonts[3] = GetFontState().aspFonts[0];
        WriteTexts<TextDataHolder>("ResSystem/TextData.brn", kFirstTexts);
        WriteTexts<TextData2Holder>("ResSystem/TextData2.brn", kSecondTexts);
        // The screen size is global and outlives a test, so it is kept here and put back at the
        // end. Tests that need another size set their own before they make a window.
        m_kPreviousScreen = KtGetScreenSize();
        KtSetScreenSize(1024, 768);
    }

    void TearDown() override {
        // The windows go first, while the shaders, tables and font they were made with still
        // exist. The base fixture is taken down last for the same reason.
        Manager().Shutdown();
        // The portraits' shared shaders are made on first use.
        ReleaseMaskShaders();
        KtSetScreenSize(m_kPreviousScreen.m_uiWidth, m_kPreviousScreen.m_uiHeight);
        // These run after each test, including tests that loaded none of the tables, so no rows
        // carry over. A test that wants names or looks has to load them itself.
        HairInfoHolder::ReleaseInstance();
        HairColorInfoHolder::ReleaseInstance();
        FaceInfoHolder::ReleaseInstance();
        ClassNameHolder::ReleaseInstance();
        TextData2Holder::ReleaseInstance();
        GetFontState().aspFonts[3] = nullptr;
        inputdlgtest::InputDlgTest::TearDown();
    }

    // The holder type picks the table's version and loader, and N is taken from the array, so a
    // text added to either list is written without a count to update.
    template <typename Holder, std::size_t N>
    void WriteTexts(const char* pcFile, const Text (&akTexts)[N]) {
        TableWriter kWriter(Holder::kVersion);
        for (const Text& kText : akTexts) {
            const std::string kString = kText.pcText;
            TableRecord kRecord;
            // A record is the id, two fixed fields of 32 bytes and the text with its ending zero.
            // The last field is as long as its text needs: "OK" takes 3 bytes, so the records
            // differ in length.
            kRecord.U32(kText.uiId)
                .Text("None", 32)
                .Text("None", 32)
                .Text(kString, kString.size() + 1);
            // An ASSERT leaves just this helper, not the test that called it. The failure is still
            // recorded, and googletest skips the test body when it happens during SetUp.
            ASSERT_TRUE(kWriter.AddRecord(kRecord));
        }
        const std::string kPath = m_kData->Folder().PathOf(pcFile);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // Writes the rows under the holder's own file name and loads them in place of what it held.
    // Tests call it again while a window is open, to see how the window copes with a list that
    // became shorter.
    template <typename Holder>
    void Load(const std::vector<Row>& kRows) {
        const std::string kPath = m_kData->Folder().PathOf(Holder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, Holder::kVersion, kRows));
        ASSERT_TRUE(Holder::Load(kPath.c_str()));
    }

    // LoadClasses
    //   "ClassName.brn" rows 0 to 21, the row index the class id: "Fighter" at 1, "Joker" at
    //   21, "Class <n>" elsewhere.
    void LoadClasses() {
        // Row 0 has to be written although no test uses class 0: without it the row index would no
        // longer equal the class id, and "Fighter" would be found at 0.
        TableWriter kClasses(ClassNameHolder::kVersion);
        for (std::uint8_t uc = 0; uc <= 21; uc++) {
            // The loop variable is a byte, but std::to_string takes it as an int, so class 5 gives
            // "Class 5" and not a control character.
            const std::string kName = uc == 1    ? "Fighter"
                                      : uc == 21 ? "Joker"
                                                 : "Class " + std::to_string(uc);
            TableRecord kRow;
            kRow.U8(uc).Zeros(20).Text(kName, 20);
            ASSERT_TRUE(kClasses.AddRecord(kRow));
        }
        const std::string kPath = m_kData->Folder().PathOf("classes.brn");
        ASSERT_TRUE(kClasses.Write(kPath));
        ASSERT_TRUE(ClassNameHolder::Load(kPath.c_str()));
    }

    // LoadLooks
    //   The hair rows, the colours "Black", "Gold" (graded) and "Red", and the faces.
    void LoadLooks(const std::vector<Row>& kFaces) {
        Load<HairInfoHolder>(HairRows());
        // The graded colour stands in the middle on purpose. The offered colours are rows 0 and 2,
        // so position 1 means row 2, and code that mixed up positions and rows would be caught.
        Load<HairColorInfoHolder>({ColorRow("Black", 0), ColorRow("Gold", 1), ColorRow("Red", 0)});
        Load<FaceInfoHolder>(kFaces);
    }

    // InfoWin
    //   The information window for m_kLook and m_kOwner; fails the test when not made.
    CharCreateWin* InfoWin() {
        CharCreateWin* pkWin = CharCreateWin::CreateCharCreateWin(&m_kLook, &m_kOwner);
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
        // Callers therefore check the pointer again before they use it.
        EXPECT_NE(pkWin, nullptr);
        return pkWin;
    }

    // RemoveTexture5
    //   Deletes shared texture 5's file and forgets the loaded one.
    void RemoveTexture5() {
        // The loaded texture has to be forgotten as well as the file deleted: a copy kept in
        // memory would let the windows be made as before.
        ReleaseAllSlotTextures();
        // std::remove gives 0 on success, so a wrong path fails here instead of leaving the file
        // in place and making the later checks meaningless.
        ASSERT_EQ(std::remove(m_kData->Folder().PathOf("ResMenu/Common/LogInterface.tga").c_str()),
                  0);
    }

    // WriteInfoLayoutWithout
    //   The information window's layout again without the named node.
    void WriteInfoLayoutWithout(const char* pcNode) {
        // Each call starts from the full node list, so one node is missing at a time and the node
        // left out by the call before is back. A name that matches no node writes the whole
        // layout.
        std::vector<UiLayoutNode> kNodes;
        for (const UiLayoutNode& kNode : kCreatCharInfoNodes) {
            if (std::strcmp(kNode.name, pcNode) != 0) {
                kNodes.push_back(kNode);
            }
        }
        std::string kError;
        ASSERT_TRUE(WriteUiLayoutIn(m_kData->Folder().Path(), kCreatCharInfoLayoutFile,
                                    "CreatCharInfo", kNodes.data(), kNodes.size(),
                                    kCharCreateTextureFolder, kError))
            << kError;
    }

    // Tests take this count before a Create that must fail and compare it afterwards. An equal
    // count shows that a half-made window was not left with the manager.
    static std::size_t Registered() { return Manager().GetRegisteredWindows().size(); }

    // Sends the keys straight to the edit control's window, so it does not depend on which window
    // of the desktop has the keyboard. SendMessageA returns after the message is handled, which
    // keeps the characters in order.
    static void Type(CharCreateWin* pkWin, const std::string& kText) {
        const HWND hEdit = pkWin->GetNameBox()->GetEditCtrl()->GetWindow();
        for (const char c : kText) {
            // The detour through unsigned char keeps a character above 127 from becoming a huge
            // number by sign extension. The same code serves for the key messages and the
            // character message.
            const auto uiChar = static_cast<WPARAM>(static_cast<unsigned char>(c));
            SendMessageA(hEdit, WM_KEYDOWN, uiChar, 0);
            SendMessageA(hEdit, WM_CHAR, uiChar, 0);
            SendMessageA(hEdit, WM_KEYUP, uiChar, 0);
        }
        Deliver();
    }

    KtScreenSize m_kPreviousScreen{};
    // The owner and the look are members rather than locals of a test because the windows point at
    // them, and TearDown closes the windows while both are still alive.
    CountingFrameWork m_kOwner;
    CharAppearance m_kLook;
};

} // namespace

// ---- The panel ----

TEST_F(CharCreateWinTest, ThePanelSitsAtTheBottomOfEachScreenWidth) {
    // From 1280 up the panel is flush with the right edge: 1280 - 780 = 500 and 1600 - 780 = 820.
    // The two smaller widths have places of their own, since the same sum would give 20 for 800
    // and 244 for 1024.
    const struct {
        std::uint32_t uiWidth;
        std::uint32_t uiHeight;
        std::int32_t iLeft;
    } akScreens[] = {{800, 600, 10}, {1024, 768, 50}, {1280, 1024, 1280 - 780}, {1600, 900, 820}};
    for (const auto& kScreen : akScreens) {
        SCOPED_TRACE(kScreen.uiWidth);
        // The size has to be set before the panel is made. The heights differ as well, so the
        // distance of 120 from the bottom is tested: 600 gives 480 and 1024 gives 904.
        KtSetScreenSize(kScreen.uiWidth, kScreen.uiHeight);
        CharCreateOkCancelWin* pkPanel = CharCreateOkCancelWin::CreateOkCancelWin(&m_kOwner);
        ASSERT_NE(pkPanel, nullptr);
        EXPECT_EQ(pkPanel->GetWidth(), 780u);
        EXPECT_EQ(pkPanel->GetX(), kScreen.iLeft);
        EXPECT_EQ(pkPanel->GetY(), static_cast<std::int32_t>(kScreen.uiHeight) - 120);
        EXPECT_FALSE(pkPanel->IsDraggable());
        // Each round removes its panel, so one round's window cannot affect the next.
        Manager().DestroyWindow(pkPanel);
    }
}

TEST_F(CharCreateWinTest, ThePanelsButtonsCarryTheirCaptionsAndCallTheOwner) {
    CharCreateOkCancelWin* pkPanel = CharCreateOkCancelWin::CreateOkCancelWin(&m_kOwner);
    ASSERT_NE(pkPanel, nullptr);
    EXPECT_STREQ(pkPanel->GetName(), "CharCreateOkCancelWin");
    EXPECT_EQ(pkPanel->GetEventTarget(), &m_kOwner);
    EXPECT_FALSE(pkPanel->IsEnable()) << "the panel itself takes no input";
    ASSERT_NE(pkPanel->GetGuideText(), nullptr);
    EXPECT_FALSE(pkPanel->GetGuideText()->IsEnable());
    EXPECT_EQ(pkPanel->GetGuideText()->GetY(), 2);
    EXPECT_EQ(pkPanel->GetGuideText()->GetTextNode()->GetLayoutOption(), 6);
    // Command ids and rectangles are listed per button, so a swapped pair shows up in the trace
    // under the caption's name. Cancel is the one button with a click sound.
    const struct {
        KtWinBut* pkButton;
        std::uint32_t uiCommand;
        bool bClickSound;
        const char* pcCaption;
        UiLayoutRect kRect;
    } akButtons[] = {
        {pkPanel->GetOkButton(), 0, false, "OK", kCreatPanelOkRect},
        {pkPanel->GetCancelButton(), 1, true, "Cancel", kCreatPanelCancelRect},
        {pkPanel->GetResetButton(), 2, false, "Reset", kCreatPanelResetRect},
    };
    for (const auto& kButton : akButtons) {
        SCOPED_TRACE(kButton.pcCaption);
        ASSERT_NE(kButton.pkButton, nullptr);
        EXPECT_EQ(kButton.pkButton->GetCommandId(), kButton.uiCommand);
        EXPECT_EQ(kButton.pkButton->IsClickSound(), kButton.bClickSound);
        // The layout's rectangle is compared without adding the panel's left of 50 on this screen
        // width, because a child's place counts from its parent.
        EXPECT_EQ(kButton.pkButton->GetX(), kButton.kRect.x);
        EXPECT_EQ(kButton.pkButton->GetY(), kButton.kRect.y);
        KtWinText* pkCaption = CaptionOf(kButton.pkButton);
        ASSERT_NE(pkCaption, nullptr);
        EXPECT_EQ(TextOf(pkCaption), kButton.pcCaption);
        EXPECT_EQ(pkCaption->GetY(), 3);
        EXPECT_FALSE(pkCaption->IsEnable());
        EXPECT_EQ(pkCaption->GetTextNode()->GetAlignFlags(), 5);
        EXPECT_EQ(pkCaption->GetTextNode()->GetOutline(), 1);
    }
    // The caption found by walking the children and the one the panel hands out must be the same
    // window. The stage test hides and shows it through the panel's own pointer.
    EXPECT_EQ(CaptionOf(pkPanel->GetOkButton()), pkPanel->GetOkCaption());

    // Commands 3 and 9 belong to no button. The counts of exactly 1 below show both that each
    // button reaches its own handler and that the unknown ids reach none.
    for (std::uint32_t uiCommand : {0u, 1u, 2u, 3u, 9u}) {
        pkPanel->OnCommand(uiCommand, 0);
    }
    EXPECT_EQ(m_kOwner.m_uiOk, 1u);
    EXPECT_EQ(m_kOwner.m_uiCancel, 1u);
    EXPECT_EQ(m_kOwner.m_uiReset, 1u);
}

TEST_F(CharCreateWinTest, TheStagesShowTheirGuidanceAndButtons) {
    CharCreateOkCancelWin* pkPanel = CharCreateOkCancelWin::CreateOkCancelWin(&m_kOwner);
    ASSERT_NE(pkPanel, nullptr);
    // Made in stage 0: only Cancel is visible.
    EXPECT_EQ(TextOf(pkPanel->GetGuideText()), "Pick a card.");
    EXPECT_FALSE(pkPanel->GetOkButton()->IsShow());
    EXPECT_FALSE(pkPanel->GetOkButton()->IsEnable());
    EXPECT_FALSE(pkPanel->GetOkCaption()->IsShow());
    EXPECT_FALSE(pkPanel->GetResetButton()->IsShow());
    EXPECT_TRUE(pkPanel->GetCancelButton()->IsShow());

    // The class index counts the cards, in the order Fighter, Cleric, Archer, Mage, Joker. It is
    // neither the class id nor the column order of the hair table.
    const struct {
        std::uint32_t uiStage;
        std::int32_t iClassIndex;
        const char* pcGuide;
        bool bChoosing;
    } akCases[] = {
        {1, 0, "Fighters hold the line.", true},
        {1, 1, "Clerics heal.", true},
        {1, 2, "Archers shoot.", true},
        {1, 3, "Mages cast.", true},
        {1, 4, "Jokers trick.", true},
        // Outside 0-4 the text shown stays.
        {1, 5, "Jokers trick.", true},
        {1, -1, "Jokers trick.", true},
        {2, 7, "Name your character.", true},
        {0, 2, "Pick a card.", false},
        {1, 9, "Pick a card.", true},
        // No such stage: nothing changes.
        {3, 0, "Pick a card.", true},
        {2, 0, "Name your character.", true},
        {1, 1, "Clerics heal.", true},
    };
    // One panel goes through all the cases, so a row can depend on the one before it. {1, 9}
    // expects "Pick a card." merely because stage 0 was shown last; moving rows changes what they
    // must expect.
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.uiStage << " " << kCase.iClassIndex);
        // The index is stored as given, even -1 or 9, and it alone changes no text. The case {3,
        // 0} shows this: index 0 is valid, yet "Pick a card." stays because the guidance is chosen
        // in SetStage.
        pkPanel->SetClassIndex(kCase.iClassIndex);
        EXPECT_EQ(pkPanel->GetClassIndex(), kCase.iClassIndex);
        pkPanel->SetStage(kCase.uiStage);
        EXPECT_EQ(TextOf(pkPanel->GetGuideText()), kCase.pcGuide);
        EXPECT_EQ(pkPanel->GetOkButton()->IsShow(), kCase.bChoosing);
        EXPECT_EQ(pkPanel->GetOkButton()->IsEnable(), kCase.bChoosing);
        EXPECT_EQ(pkPanel->GetOkCaption()->IsShow(), kCase.bChoosing);
        EXPECT_EQ(pkPanel->GetResetButton()->IsShow(), kCase.bChoosing);
        EXPECT_TRUE(pkPanel->GetCancelButton()->IsShow());
    }
}

TEST_F(CharCreateWinTest, TheButtonsTakeClicksWhileThePanelItselfTakesNone) {
    CharCreateOkCancelWin* pkPanel = CharCreateOkCancelWin::CreateOkCancelWin(&m_kOwner);
    ASSERT_NE(pkPanel, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkPanel));
    KtWinRect kOk{};
    // Taken once for both clicks, as the button does not move between the stages. The rectangle is
    // in screen coordinates, like the mouse position it is used for.
    pkPanel->GetOkButton()->GetScreenRect(kOk);
    // Clicks the middle of the OK button: the panel, then the button, each press and release.
    auto ClickOk = [&]() {
        // A click takes two passes, one with the press and one with the release, as it would over
        // two frames.
        for (KtMouseButtonEvent eEvent : {KT_MOUSE_LEFT_PRESSED, KT_MOUSE_LEFT_RELEASED}) {
            g_kMousePos = {(kOk.m_iLeft + kOk.m_iRight) / 2, (kOk.m_iTop + kOk.m_iBottom) / 2};
            // Clearing the records first leaves one event per pass. Without it the press would
            // still be counted in the pass that handles the release.
            for (KtMouseButtonRecord& kRecord : g_akMouseButton) {
                kRecord = {0, 0};
            }
            g_akMouseButton[eEvent].m_iCount = 1;
            bool bHit = false;
            // The panel is asked first, with bHit false, to show that it does not claim the click.
            // The button then gets the same flag, still false, and can react.
            pkPanel->ProcessMouse(bHit);
            EXPECT_FALSE(bHit) << "the panel takes no input";
            pkPanel->GetOkButton()->ProcessMouse(bHit);
        }
        Deliver();
        // Wipes the mouse state, so the second click does not begin with the release of the first.
        ResetUiInput();
    };
    ClickOk();
    EXPECT_EQ(m_kOwner.m_uiOk, 0u) << "stage 0 hides OK";
    // The same click at the same point now counts, so stage 1 showing and enabling OK is what made
    // the difference.
    pkPanel->SetStage(1);
    ClickOk();
    EXPECT_EQ(m_kOwner.m_uiOk, 1u);
}

TEST_F(CharCreateWinTest, ThePanelIsNotMadeWithoutItsLayoutOrANode) {
    const std::size_t uiBefore = Registered();
    // The empty name matches no node, so the last round writes the complete layout. That the panel
    // is made then proves that the missing nodes, and not the rewriting, caused the failures
    // before.
    for (const char* pcNode : {"Plane01", "TextPanel", "OkNor", "CancelNor", "ResetNor", ""}) {
        SCOPED_TRACE(pcNode);
        std::vector<UiLayoutNode> kNodes;
        for (const UiLayoutNode& kNode : kCreatPanelNodes) {
            if (std::strcmp(kNode.name, pcNode) != 0) {
                kNodes.push_back(kNode);
            }
        }
        std::string kError;
        ASSERT_TRUE(WriteUiLayoutIn(m_kData->Folder().Path(), kCreatPanelLayoutFile, "CreatPanel",
                                    kNodes.data(), kNodes.size(), kCreatPanelTextureFolder,
                                    kError));
        if (*pcNode == '\0') {
            // The whole layout again: made.
            CharCreateOkCancelWin* pkPanel = CharCreateOkCancelWin::CreateOkCancelWin(&m_kOwner);
            ASSERT_NE(pkPanel, nullptr);
            Manager().DestroyWindow(pkPanel);
        } else {
            EXPECT_EQ(CharCreateOkCancelWin::CreateOkCancelWin(&m_kOwner), nullptr);
        }
        // Holds in both branches: a failed Create registers nothing, and the complete panel has
        // been destroyed again.
        EXPECT_EQ(Registered(), uiBefore);
    }
    // The layout on disk is complete at this point, so the failure that follows can be put down to
    // the missing file alone.
    ASSERT_EQ(std::remove(m_kData->Folder().PathOf("ResMenu/CharCreate/CreatPanel.nif").c_str()),
              0);
    EXPECT_EQ(CharCreateOkCancelWin::CreateOkCancelWin(&m_kOwner), nullptr);
    EXPECT_EQ(Registered(), uiBefore);
}

// ---- The turn buttons ----

TEST_F(CharCreateWinTest, TheTurnButtonsLieWhereTheirNodesLie) {
    CharCreateViewCtrlWin* pkTurn = CharCreateViewCtrlWin::CreateViewCtrlWin(&m_kOwner);
    ASSERT_NE(pkTurn, nullptr);
    EXPECT_STREQ(pkTurn->GetName(), "CharCreateViewCtrlWin");
    EXPECT_EQ(pkTurn->GetEventTarget(), &m_kOwner);
    EXPECT_FALSE(pkTurn->IsDraggable());
    ASSERT_NE(pkTurn->GetTurnLeftButton(), nullptr);
    ASSERT_NE(pkTurn->GetTurnRightButton(), nullptr);
    // Command ids count within one window. Here 2 and 3 are the turn buttons, while 2 is Reset in
    // the panel.
    EXPECT_EQ(pkTurn->GetTurnLeftButton()->GetCommandId(), 2u);
    EXPECT_EQ(pkTurn->GetTurnRightButton()->GetCommandId(), 3u);
    EXPECT_EQ(pkTurn->GetTurnLeftButton()->GetX(), kCreatTurnLeftRect.x);
    EXPECT_EQ(pkTurn->GetTurnRightButton()->GetX(), kCreatTurnRightRect.x);
    EXPECT_EQ(pkTurn->GetTurnRightButton()->GetWidth(), 32u);
    // The pair is centred near 40 % of the width and 44 % of the height of the screen.
    KtWinRange kRange{};
    // The range covers the buttons relative to the window, so the window's own place is added to
    // its middle. The middle must lie within 2 of 409.6 across and 337.92 down, that is at 408 to
    // 411 and at 336 to 339.
    pkTurn->GetTreeRange(kRange);
    const std::int32_t iCentreX = pkTurn->GetX() + (kRange.m_iXMin + kRange.m_iXMax) / 2;
    const std::int32_t iCentreY = pkTurn->GetY() + (kRange.m_iYMin + kRange.m_iYMax) / 2;
    EXPECT_NEAR(iCentreX, 1024 * 0.4, 2);
    EXPECT_NEAR(iCentreY, 768 * 0.44, 2);
}

TEST_F(CharCreateWinTest, APressOnATurnButtonStartsOrStopsTheTurning) {
    CharCreateViewCtrlWin* pkTurn = CharCreateViewCtrlWin::CreateViewCtrlWin(&m_kOwner);
    ASSERT_NE(pkTurn, nullptr);
    KtWin* pkLeft = pkTurn->GetTurnLeftButton();
    KtWin* pkRight = pkTurn->GetTurnRightButton();
    // The rows form one sequence on one owner, with running totals for starts and stops. A press
    // starts a turn when none runs and otherwise stops it, whichever button it is. The direction
    // always becomes that of the pressed button, even when the press stops the turn.
    const struct {
        KtWin* pkButton;
        std::uint32_t uiAction;
        bool bTurning;
        bool bLeft;
        unsigned uiStarts;
        unsigned uiStops;
    } akPresses[] = {
        {pkLeft, KtWin::CHILD_LEFT_PRESSED, true, true, 1, 0},
        // A second press on TurnL stops.
        {pkLeft, KtWin::CHILD_LEFT_PRESSED, false, true, 1, 1},
        {pkLeft, KtWin::CHILD_LEFT_PRESSED, true, true, 2, 1},
        // TurnR while turning stops, and the next start turns right.
        {pkRight, KtWin::CHILD_LEFT_PRESSED, false, false, 2, 2},
        // Other actions and other windows change nothing.
        {pkRight, KtWin::CHILD_LEFT_RELEASED, false, false, 2, 2},
        {pkRight, KtWin::CHILD_RIGHT_PRESSED, false, false, 2, 2},
        {pkTurn, KtWin::CHILD_LEFT_PRESSED, false, false, 2, 2},
        {nullptr, KtWin::CHILD_LEFT_PRESSED, false, false, 2, 2},
        {pkRight, KtWin::CHILD_LEFT_PRESSED, true, false, 3, 2},
        {pkLeft, KtWin::CHILD_LEFT_PRESSED, false, true, 3, 3},
    };
    for (std::size_t i = 0; i < std::size(akPresses); i++) {
        SCOPED_TRACE(i);
        // Calls the handler directly, so each row controls the action and the window exactly, null
        // included. The way through the message system has a test of its own.
        pkTurn->OnChildMouse(akPresses[i].uiAction, akPresses[i].pkButton);
        EXPECT_EQ(m_kOwner.IsTurning(), akPresses[i].bTurning);
        EXPECT_EQ(m_kOwner.IsTurnLeft(), akPresses[i].bLeft);
        EXPECT_EQ(m_kOwner.m_uiStarts, akPresses[i].uiStarts);
        EXPECT_EQ(m_kOwner.m_uiStops, akPresses[i].uiStops);
        // Checked just while turning, because a stop changes the direction but not the recorded
        // value. After the fourth press the direction is right, while the record still says left
        // from the last start.
        if (akPresses[i].bTurning) {
            EXPECT_EQ(m_kOwner.m_bLeftAtStart, akPresses[i].bLeft) << "a turn starts its way";
        }
    }
}

TEST_F(CharCreateWinTest, APressReachesTheTurnButtonsParentAsAChildMouseMessage) {
    CharCreateViewCtrlWin* pkTurn = CharCreateViewCtrlWin::CreateViewCtrlWin(&m_kOwner);
    ASSERT_NE(pkTurn, nullptr);
    // The button is turned into a KtWin pointer before it becomes a number, because the receiver
    // turns the number back into that type. With several base classes the address of the button
    // and of its KtWin part could differ.
    ASSERT_TRUE(KtWin::SendWinMsg(
        pkTurn, KtWin::MSG_CHILD_MOUSE, KtWin::CHILD_LEFT_PRESSED,
        reinterpret_cast<KtWinMsgParam>(static_cast<KtWin*>(pkTurn->GetTurnRightButton()))));
    EXPECT_TRUE(m_kOwner.IsTurning());
    EXPECT_FALSE(m_kOwner.IsTurnLeft());
}

// ---- The information window ----

TEST_F(CharCreateWinTest, TheRowsCarryTheirLabelsAndArrows) {
    KtSetScreenSize(1280, 1024);
    CharCreateWin* pkWin = InfoWin();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_STREQ(pkWin->GetName(), "CharCreateWin");
    EXPECT_EQ(pkWin->GetEventTarget(), &m_kOwner);
    EXPECT_EQ(pkWin->GetAppearance(), &m_kLook);
    EXPECT_EQ(pkWin->GetX(), 0);
    EXPECT_EQ(pkWin->GetY(), 10);
    EXPECT_FALSE(pkWin->IsDraggable());
    // A uiPrev of 0 marks a row without arrows. That is free to use as a mark because the arrow
    // commands run from 4 to 9, in pairs of previous and next.
    const struct {
        std::uint32_t uiRow;
        const char* pcLabel;
        UiLayoutRect kRect;
        std::uint32_t uiPrev;
        std::uint32_t uiNext;
        UiLayoutRect kPrevRect;
        UiLayoutRect kNextRect;
    } akRows[] = {
        // The node names do not name what the rows show: "Sex" shows the class ...
        {CharCreateWin::kClassRow, "Class", kCreatInfoSexRect, 0, 0, {}, {}},
        {CharCreateWin::kGenderRow, "Gender", kCreatInfoJobRect, 0, 0, {}, {}},
        // ... and the arrows of the "Hair" row change the face.
        {CharCreateWin::kFaceRow, "Face", kCreatInfoHairRect, 4, 5, kCreatInfoHairArrowLRect,
         kCreatInfoHairArrowRRect},
        {CharCreateWin::kHairRow, "Hair", kCreatInfoColorRect, 6, 7, kCreatInfoColorArrowLRect,
         kCreatInfoColorArrowRRect},
        {CharCreateWin::kHairColorRow, "Colour", kCreatInfoFaceRect, 8, 9, kCreatInfoFaceArrowLRect,
         kCreatInfoFaceArrowRRect},
    };
    for (const auto& kRow : akRows) {
        SCOPED_TRACE(kRow.pcLabel);
        KtWinText* pkLabel = pkWin->GetLabelText(kRow.uiRow);
        KtWinText* pkValue = pkWin->GetValueText(kRow.uiRow);
        ASSERT_NE(pkLabel, nullptr);
        ASSERT_NE(pkValue, nullptr);
        EXPECT_EQ(TextOf(pkLabel), kRow.pcLabel);
        EXPECT_TRUE(IsWhite(pkLabel));
        EXPECT_EQ(pkLabel->GetTextNode()->GetAlignFlags(), 0);
        // The label stands 60 to the left of the value, and both are 4 below the top of the node.
        // A node at x 100, y 50 would put the label at 40, 54 and the value at 100, 54.
        EXPECT_EQ(pkLabel->GetX(), kRow.kRect.x - 60);
        EXPECT_EQ(pkLabel->GetY(), kRow.kRect.y + 4);
        EXPECT_EQ(pkValue->GetX(), kRow.kRect.x);
        EXPECT_EQ(pkValue->GetY(), kRow.kRect.y + 4);
        EXPECT_EQ(pkValue->GetWidth(), static_cast<std::uint32_t>(kRow.kRect.width));
        EXPECT_EQ(pkValue->GetTextNode()->GetAlignFlags(), 1);
        EXPECT_FALSE(pkValue->IsEnable());
        // Class and gender are chosen by the cards, so their rows have no arrows to look for.
        if (kRow.uiPrev != 0) {
            KtWinBut* pkPrev = ChildButton(pkWin, kRow.uiPrev);
            KtWinBut* pkNext = ChildButton(pkWin, kRow.uiNext);
            ASSERT_NE(pkPrev, nullptr);
            ASSERT_NE(pkNext, nullptr);
            EXPECT_EQ(pkPrev->GetX(), kRow.kPrevRect.x);
            EXPECT_EQ(pkPrev->GetY(), kRow.kPrevRect.y);
            EXPECT_EQ(pkNext->GetX(), kRow.kNextRect.x);
        }
    }
    // kRowCount is one past the last row, so this checks the range: the answer is null, not a read
    // behind the array.
    EXPECT_EQ(pkWin->GetValueText(CharCreateWin::kRowCount), nullptr);
    // These ids mean something in the panel and the turn buttons, but no button of this window
    // carries them.
    for (std::uint32_t uiCommand : {0u, 1u, 2u, 3u}) {
        EXPECT_EQ(ChildButton(pkWin, uiCommand), nullptr) << "no control has command " << uiCommand;
    }

    // The portrait over the mask, with the default portrait, taking no input.
    KtPortraitWin* pkPortrait = pkWin->GetPortraitWin();
    ASSERT_NE(pkPortrait, nullptr);
    EXPECT_EQ(pkPortrait->GetX(), kCreatInfoFaceMaskRect.x);
    EXPECT_EQ(pkPortrait->GetY(), kCreatInfoFaceMaskRect.y);
    EXPECT_EQ(pkPortrait->GetWidth(), static_cast<std::uint32_t>(kCreatInfoFaceMaskRect.width));
    EXPECT_FALSE(pkPortrait->IsEnable());
    EXPECT_EQ(pkPortrait->GetCurrentTexture(), Portrait::GetDefaultTexture());
    // Needed beside the comparison above, which would also hold if both textures were null.
    EXPECT_NE(pkPortrait->GetCurrentTexture(), nullptr);

    // The name box inside its node, its label left of it.
    KtWinInput* pkName = pkWin->GetNameBox();
    ASSERT_NE(pkName, nullptr);
    EXPECT_EQ(pkName->GetX(), kCreatInfoNameRect.x + 2);
    EXPECT_EQ(pkName->GetY(), kCreatInfoNameRect.y + 6);
    // The box starts 2 further right and is 2 narrower, so its right edge still meets that of the
    // node.
    EXPECT_EQ(pkName->GetWidth(), static_cast<std::uint32_t>(kCreatInfoNameRect.width - 2));
    EXPECT_EQ(pkName->GetStyle(), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(pkName->GetEditCtrl()->GetKeyFlags(), 3u);
    // The box already has the focus once the window is made, before anything shows it.
    EXPECT_EQ(GetFocusedInputBox(), pkName);
    EXPECT_STREQ(pkWin->GetNameText(), "");
}

TEST_F(CharCreateWinTest, TheWindowStandsAt10On800AndAt0Elsewhere) {
    const struct {
        std::uint32_t uiWidth;
        std::int32_t iLeft;
    } akScreens[] = {{800, 10}, {1024, 0}, {1280, 0}};
    for (const auto& kScreen : akScreens) {
        // The height stays at 600 for all three widths, since the top is 10 whatever the screen.
        KtSetScreenSize(kScreen.uiWidth, 600);
        CharCreateWin* pkWin = InfoWin();
        ASSERT_NE(pkWin, nullptr);
        EXPECT_EQ(pkWin->GetX(), kScreen.iLeft) << kScreen.uiWidth;
        EXPECT_EQ(pkWin->GetY(), 10);
        Manager().DestroyWindow(pkWin);
    }
}

TEST_F(CharCreateWinTest, TheValueTextsShowClassGenderFaceHairAndColour) {
    LoadClasses();
    LoadLooks({FaceRow("Round", 0), FaceRow("Sharp", 0), FaceRow("Scar", 0)});
    // Hair 2 is "Spikes" and colour 2 is "Red". Byte 3 is 1, which would be "Sharp", chosen to
    // differ from the face position 0 so that the two sources can be told apart.
    const std::uint8_t aucStart[4] = {Byte0(1, 1), 2, 2, 1};
    m_kLook = CharAppearance::FromBytes(aucStart);
    CharCreateWin* pkWin = InfoWin();
    ASSERT_NE(pkWin, nullptr);
    auto Values = [pkWin]() {
        // The test changes m_kLook without telling the window, so Update has to read it again
        // before the texts are collected.
        pkWin->Update(0.0f);
        std::vector<std::string> kValues;
        for (std::uint32_t ui = 0; ui < CharCreateWin::kRowCount; ui++) {
            kValues.push_back(TextOf(pkWin->GetValueText(ui)));
        }
        return kValues;
    };
    using Strings = std::vector<std::string>;
    // The face row shows the face at the face position (0), not byte 3.
    EXPECT_EQ(Values(), (Strings{"Fighter", "Male", "Round", "Spikes", "Red"}));
    pkWin->OnCommand(CharCreateWin::kFaceNextCommand, 0);
    // Turning the look female this way does not go through SetCardGender, so the hair stays
    // "Spikes" although females are not offered it. The text is looked up by hair id in the table,
    // not in the offered list.
    m_kLook.SetGender(0);
    EXPECT_EQ(Values(), (Strings{"Fighter", "Female", "Sharp", "Spikes", "Red"}));
    m_kLook.SetClassId(21);
    m_kLook.SetHairId(4);
    m_kLook.SetHairColor(0);
    EXPECT_EQ(Values(), (Strings{"Joker", "Female", "Sharp", "Tail", "Black"}));
    // A class without a row shows nothing; a hair or colour without one leaves its text.
    m_kLook.SetClassId(30);
    // The class text is emptied when its row is missing, while the hair and colour texts keep
    // "Tail" and "Black" from the call before. This case therefore depends on the previous one.
    m_kLook.SetHairId(9);
    m_kLook.SetHairColor(7);
    EXPECT_EQ(Values(), (Strings{"", "Female", "Sharp", "Tail", "Black"}));
    // No face row at the position: the no-face text.
    Load<FaceInfoHolder>({FaceRow("Round", 0)});
    EXPECT_EQ(Values()[CharCreateWin::kFaceRow], "No face");
}

TEST_F(CharCreateWinTest, TheArrowsStepThroughTheirListsWithWrap) {
    LoadLooks({FaceRow("Round", 0), FaceRow("Sharp", 0), FaceRow("Scar", 0)});
    const std::uint8_t aucStart[4] = {Byte0(1, 1), 0, 0, 0};
    m_kLook = CharAppearance::FromBytes(aucStart);
    CharCreateWin* pkWin = InfoWin();
    ASSERT_NE(pkWin, nullptr);
    // Each row gives the position after the step and the byte it writes into the look. For faces
    // the two agree; for hair and colours the position counts offered rows while the byte is the
    // row's id, as in position 2 and hair 4.
    const struct {
        std::uint32_t uiCommand;
        std::int32_t iPosition;
        std::uint8_t ucByte;
    } akSteps[] = {// Faces: the three rows; the position is the row and byte 3.
                   {5, 1, 1},
                   {5, 2, 2},
                   {5, 0, 0},
                   {4, 2, 2},
                   {4, 1, 1},
                   // Hair of a male Fighter: positions 0, 2, 4 as hair ids.
                   {7, 1, 2},
                   {7, 2, 4},
                   {7, 0, 0},
                   {6, 2, 4},
                   {6, 1, 2},
                   // Colours: rows 0 and 2 (1 is graded).
                   {9, 1, 2},
                   {9, 0, 0},
                   {8, 1, 2},
                   {8, 0, 0}};
    for (std::size_t i = 0; i < std::size(akSteps); i++) {
        SCOPED_TRACE(i);
        pkWin->OnCommand(akSteps[i].uiCommand, 0);
        // The commands come in pairs: 4 and 5 for the face, 6 and 7 for the hair, 8 and 9 for the
        // colour. The steps contain no lower ids, so an upper bound is enough to sort them.
        if (akSteps[i].uiCommand <= 5) {
            EXPECT_EQ(pkWin->GetFacePosition(), akSteps[i].iPosition);
            EXPECT_EQ(m_kLook.GetFace(), akSteps[i].ucByte);
        } else if (akSteps[i].uiCommand <= 7) {
            EXPECT_EQ(pkWin->GetHairPosition(), akSteps[i].iPosition);
            EXPECT_EQ(m_kLook.GetHairId(), akSteps[i].ucByte);
        } else {
            EXPECT_EQ(pkWin->GetHairColorPosition(), akSteps[i].iPosition);
            EXPECT_EQ(m_kLook.GetHairColor(), akSteps[i].ucByte);
        }
    }
    // The table has five face steps, five hair steps and four colour steps, and each must have
    // called its own apply function once.
    EXPECT_EQ(m_kOwner.m_uiFace, 5u);
    EXPECT_EQ(m_kOwner.m_uiHair, 5u);
    EXPECT_EQ(m_kOwner.m_uiHairColor, 4u);
    // Ids without a control change nothing.
    for (std::uint32_t uiCommand : {0u, 1u, 2u, 3u, 10u}) {
        pkWin->OnCommand(uiCommand, 0);
    }
    EXPECT_EQ(m_kOwner.m_uiFace + m_kOwner.m_uiHair + m_kOwner.m_uiHairColor, 14u);
    EXPECT_EQ(m_kOwner.m_uiOk + m_kOwner.m_uiCancel + m_kOwner.m_uiReset, 0u);

    // A position past a list that shrank falls back into it, either way.
    pkWin->OnCommand(CharCreateWin::kHairNextCommand, 0);
    // The steps above left the hair at position 1, so one more brings it to 2. The next table has
    // two rows, which puts that position outside the list.
    ASSERT_EQ(pkWin->GetHairPosition(), 2);
    Load<HairInfoHolder>({HairRow(0, "Crop", 0, 3, 3, 3, 3), HairRow(1, "Braid", 0, 3, 3, 3, 3)});
    pkWin->OnCommand(CharCreateWin::kHairNextCommand, 0);
    EXPECT_EQ(pkWin->GetHairPosition(), 0);
    EXPECT_EQ(m_kLook.GetHairId(), 0);
    // The list is now [0, 1], so two steps back go from 0 by wrap to 1 and then to 0 again.
    pkWin->OnCommand(CharCreateWin::kHairPrevCommand, 0);
    pkWin->OnCommand(CharCreateWin::kHairPrevCommand, 0);
    EXPECT_EQ(pkWin->GetHairPosition(), 0);
    Load<HairInfoHolder>({HairRow(0, "Crop", 0, 3, 3, 3, 3)});
    // With a single row the next position after 0 is 0 itself.
    pkWin->OnCommand(CharCreateWin::kHairNextCommand, 0);
    EXPECT_EQ(pkWin->GetHairPosition(), 0);
}

// Runs all six arrows over lists of one entry and of none, where wrapping must neither leave
// position 0 nor divide or index by an empty list's size.
TEST_F(CharCreateWinTest, OneFaceKeepsPosition0AndEmptyListsGive0) {
    const struct {
        const char* pcName;
        std::vector<Row> kFaces;
        std::vector<Row> kHairs;
        std::vector<Row> kColors;
        std::uint8_t ucFace;
        std::uint8_t ucHair;
        std::uint8_t ucColor;
    } akCases[] = {
        {"one of each",
         {FaceRow("Round", 0)},
         {HairRow(0, "Crop", 0, 3, 3, 3, 3)},
         {ColorRow("Black", 0)},
         0,
         0,
         0},
        // Nothing offered: the positions stay 0, the face byte stays, hair and colour become 0.
        {"none offered",
         {FaceRow("Round", 1)},
         {HairRow(0, "Crop", 1, 3, 3, 3, 3)},
         {ColorRow("Black", 1)},
         7,
         0,
         0},
        {"empty tables", {}, {}, {}, 7, 0, 0},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        Load<FaceInfoHolder>(kCase.kFaces);
        Load<HairInfoHolder>(kCase.kHairs);
        Load<HairColorInfoHolder>(kCase.kColors);
        // 5, 6 and 7 match no row of these tables, so a byte that was reset to 0 is clearly
        // different from one that was left alone.
        const std::uint8_t aucStart[4] = {Byte0(1, 1), 5, 6, 7};
        m_kLook = CharAppearance::FromBytes(aucStart);
        CharCreateWin* pkWin = InfoWin();
        ASSERT_NE(pkWin, nullptr);
        // The positions are checked after each arrow, not just at the end, because a wrong step
        // forward could be undone by a step back.
        for (std::uint32_t uiCommand = 4; uiCommand <= 9; uiCommand++) {
            pkWin->OnCommand(uiCommand, 0);
            EXPECT_EQ(pkWin->GetFacePosition(), 0) << uiCommand;
            EXPECT_EQ(pkWin->GetHairPosition(), 0) << uiCommand;
            EXPECT_EQ(pkWin->GetHairColorPosition(), 0) << uiCommand;
        }
        EXPECT_EQ(m_kLook.GetFace(), kCase.ucFace);
        EXPECT_EQ(m_kLook.GetHairId(), kCase.ucHair);
        EXPECT_EQ(m_kLook.GetHairColor(), kCase.ucColor);
        Manager().DestroyWindow(pkWin);
    }
    // Three cases with two face arrows each. The owner is shared by the cases, so its count runs
    // on although each case has a new window.
    EXPECT_EQ(m_kOwner.m_uiFace, 6u) << "each face arrow re-applies, even without a change";
}

TEST_F(CharCreateWinTest, TheCardsClassAndGenderRebuildTheHairList) {
    LoadLooks({FaceRow("Round", 0)});
    m_kLook = CharAppearance::MakeCreationStart();
    // The cases below assume this start. 0x85 is 1 | 1 << 2 | 1 << 7: a male Fighter with 1 in the
    // low two bits.
    ASSERT_EQ(m_kLook.GetBytes()[0], 0x85);
    CharCreateWin* pkWin = InfoWin();
    ASSERT_NE(pkWin, nullptr);
    // One step back from 0 wraps to the last of three entries, so the position starts where a
    // shorter list has to give it up.
    pkWin->OnCommand(CharCreateWin::kHairPrevCommand, 0);
    ASSERT_EQ(pkWin->GetHairPosition(), 2) << "male Fighter: [0, 2, 4]";
    // uiValue is a card index when bClass is set and a gender otherwise. The class id of a card is
    // 5 times its index plus 1, so card 3 gives 16 and card 4 gives 21. The cases run on one
    // window and build on each other.
    const struct {
        bool bClass;
        std::uint32_t uiValue;
        std::uint8_t ucClass;
        std::uint8_t ucGender;
        std::int32_t iPosition;
        std::uint8_t ucHair;
    } akCases[] = {
        // Female Fighter [0, 1, 4]: position 2 stays, its entry 4.
        {false, 0, 1, 0, 2, 4},
        // Female Joker, on the Mage column: [0, 1]; position 2 falls back to 0.
        {true, 4, 21, 0, 0, 0},
        // Male Joker [0, 4].
        {false, 1, 21, 1, 0, 0},
        // Card 2 is the Archer (11): male [0].
        {true, 2, 11, 1, 0, 0},
        {true, 1, 6, 1, 0, 0},
        {true, 3, 16, 1, 0, 0},
        {true, 0, 1, 1, 0, 0},
        // No such card: nothing.
        {true, 5, 1, 1, 0, 0},
    };
    unsigned uiRebuilds = 0;
    for (std::size_t i = 0; i < std::size(akCases); i++) {
        SCOPED_TRACE(i);
        const auto& kCase = akCases[i];
        if (kCase.bClass) {
            pkWin->SetCardClass(kCase.uiValue);
        } else {
            pkWin->SetCardGender(kCase.uiValue != 0);
        }
        // A change of gender and a valid card each ask for one rebuild of the previews. Card 5
        // must ask for none, so the total stays where it was.
        if (!kCase.bClass || kCase.uiValue < 5) {
            uiRebuilds++;
        }
        EXPECT_EQ(m_kLook.GetClassId(), kCase.ucClass);
        EXPECT_EQ(m_kLook.GetGender(), kCase.ucGender);
        // The low two bits share a byte with the class and gender and must survive both changes.
        EXPECT_EQ(m_kLook.GetLookField(), 1);
        EXPECT_EQ(pkWin->GetHairPosition(), kCase.iPosition);
        EXPECT_EQ(m_kLook.GetHairId(), kCase.ucHair);
        EXPECT_EQ(m_kOwner.m_uiRebuild, uiRebuilds);
    }
    // A Joker at position 1 turning female keeps position 1: the Joker's own second hair.
    pkWin->SetCardClass(4);
    pkWin->OnCommand(CharCreateWin::kHairNextCommand, 0);
    EXPECT_EQ(m_kLook.GetHairId(), 4);
    pkWin->SetCardGender(false);
    EXPECT_EQ(pkWin->GetHairPosition(), 1);
    EXPECT_EQ(m_kLook.GetHairId(), 1);
    // A class whose line offers nothing: hair 0.
    Load<HairInfoHolder>({HairRow(0, "Crop", 0, 3, 0, 0, 0)});
    pkWin->SetCardClass(3);
    EXPECT_EQ(pkWin->GetHairPosition(), 0);
    EXPECT_EQ(m_kLook.GetHairId(), 0);
}

TEST_F(CharCreateWinTest, ShowingFocusesTheNameBoxWhichTakesSixteenCharacters) {
    CharCreateWin* pkWin = InfoWin();
    ASSERT_NE(pkWin, nullptr);
    KtWinInput* pkName = pkWin->GetNameBox();
    // Making the window already put the focus in the box, so it is dropped first. Otherwise the
    // check after showing would pass without showing having done anything.
    pkWin->DropNameFocus();
    EXPECT_NE(GetFocusedInputBox(), pkName);
    ASSERT_TRUE(Manager().ShowWindow(pkWin));
    EXPECT_TRUE(pkWin->IsShow());
    EXPECT_EQ(GetFocusedInputBox(), pkName) << "showing puts the focus in the name box";

    // The text is exactly 16 characters long, hyphen and exclamation mark included, so the limit
    // is met and the next character is the first one too many.
    Type(pkWin, "Sixteen-letters!");
    EXPECT_STREQ(pkWin->GetNameText(), "Sixteen-letters!");
    Type(pkWin, "x");
    EXPECT_STREQ(pkWin->GetNameText(), "Sixteen-letters!") << "a 17th character is refused";

    pkWin->DropNameFocus();
    EXPECT_NE(GetFocusedInputBox(), pkName);
    EXPECT_STREQ(pkWin->GetNameText(), "Sixteen-letters!");
    // Hiding only hides.
    pkWin->SetShow(false);
    EXPECT_FALSE(pkWin->IsShow());
    EXPECT_NE(GetFocusedInputBox(), pkName);
    pkWin->SetShow(true);
    EXPECT_EQ(GetFocusedInputBox(), pkName);

    pkWin->FocusAndClearName();
    EXPECT_EQ(GetFocusedInputBox(), pkName);
    EXPECT_STREQ(pkWin->GetNameText(), "");
    // A full box would refuse these letters, so their arrival shows that clearing made room again.
    Type(pkWin, "Mira");
    EXPECT_STREQ(pkWin->GetNameText(), "Mira");
}

TEST_F(CharCreateWinTest, DestroyingTheWindowEmptiesThePortraitCaches) {
    CharCreateWin* pkWin = InfoWin();
    ASSERT_NE(pkWin, nullptr);
    // The count is kept outside the window and may already have risen before, so the check is on
    // the increase by one.
    const unsigned uiReleases = Portrait::GetReleaseCount();
    Manager().DestroyWindow(pkWin);
    EXPECT_EQ(Portrait::GetReleaseCount(), uiReleases + 1);
}

TEST_F(CharCreateWinTest, TheWindowsAreNotMadeWithoutTextureFiveOrANode) {
    const std::size_t uiBefore = Registered();
    for (const char* pcNode :
         {"Panel", "Sex", "Job", "Hair", "Color", "Face", "Face_Mask", "Name"}) {
        SCOPED_TRACE(pcNode);
        // Each round writes the full layout less one node, so a failure points at the node in the
        // trace.
        WriteInfoLayoutWithout(pcNode);
        EXPECT_EQ(CharCreateWin::CreateCharCreateWin(&m_kLook, &m_kOwner), nullptr);
        EXPECT_EQ(Registered(), uiBefore);
    }
    // Missing arrows only leave the arrows out.
    WriteInfoLayoutWithout("FaceArrowRNor");
    CharCreateWin* pkWin = InfoWin();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(ChildButton(pkWin, CharCreateWin::kHairColorNextCommand), nullptr);
    EXPECT_NE(ChildButton(pkWin, CharCreateWin::kHairColorPrevCommand), nullptr);
    Manager().DestroyWindow(pkWin);

    // Without shared texture 5 neither the turn buttons nor the information window are made.
    const std::size_t uiMade = Registered();
    // The information layout on disk lacks nothing but an arrow, which does not prevent the
    // window, so the missing texture is the reason for the failures below.
    RemoveTexture5();
    EXPECT_EQ(CharCreateViewCtrlWin::CreateViewCtrlWin(&m_kOwner), nullptr);
    EXPECT_EQ(CharCreateWin::CreateCharCreateWin(&m_kLook, &m_kOwner), nullptr);
    EXPECT_EQ(Registered(), uiMade);
    // The panel draws with its own sheets.
    EXPECT_NE(CharCreateOkCancelWin::CreateOkCancelWin(&m_kOwner), nullptr);
}

TEST_F(CharCreateWinTest, TheTurnButtonsAreNotMadeWithoutTheirLayoutOrANode) {
    const std::size_t uiBefore = Registered();
    // Both buttons are required, unlike the arrows of the information window: with one node
    // missing the other button is not made alone.
    for (const char* pcNode : {"TurnL", "TurnR"}) {
        SCOPED_TRACE(pcNode);
        std::vector<UiLayoutNode> kNodes;
        for (const UiLayoutNode& kNode : kCreatTurnButtonNodes) {
            if (std::strcmp(kNode.name, pcNode) != 0) {
                kNodes.push_back(kNode);
            }
        }
        std::string kError;
        ASSERT_TRUE(WriteUiLayoutIn(m_kData->Folder().Path(), kCreatTurnButtonLayoutFile,
                                    "CreatCharTurnButton", kNodes.data(), kNodes.size(),
                                    kCharCreateTextureFolder, kError));
        EXPECT_EQ(CharCreateViewCtrlWin::CreateViewCtrlWin(&m_kOwner), nullptr);
        EXPECT_EQ(Registered(), uiBefore);
    }
    // The last round left a layout without TurnR on disk. Removing the file tests another path,
    // where there is no layout to search for nodes.
    ASSERT_EQ(
        std::remove(m_kData->Folder().PathOf("ResMenu/CharCreate/CreatCharTurnButton.nif").c_str()),
        0);
    EXPECT_EQ(CharCreateViewCtrlWin::CreateViewCtrlWin(&m_kOwner), nullptr);
    EXPECT_EQ(Registered(), uiBefore);
}
