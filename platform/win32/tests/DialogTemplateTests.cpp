/*
 * Checks that ParseDialogTemplate turns the packed bytes of a Win32 dialog template into a header
 * and a list of items. One test compares a whole device-selection template with a table, one
 * builds an item word by word to cover ordinals and creation data, and one feeds damaged templates
 * that must be refused. Multi-word values are stored low word first, and Size reports how many
 * bytes the parser used.
 */
#include "platform/win32/DialogTemplate.h"

#include "platform/win32/tests/Win32TestSupport.h"

namespace {

using namespace win32test;

TEST(DialogTemplate, ParsesTheDeviceDialogTemplate) {
    const std::vector<BYTE> bytes = DeviceDialogTemplate();
    DialogTemplate parsed;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), parsed));
    EXPECT_EQ(parsed.Style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                DS_SETFONT | DS_CENTER | DS_3DLOOK | DS_SETFOREGROUND |
                                DS_NOIDLEMSG);
    EXPECT_EQ(parsed.ExStyle, 0u);
    EXPECT_EQ(parsed.Cx, 200);
    EXPECT_EQ(parsed.Cy, 140);
    EXPECT_FALSE(parsed.Menu.IsOrdinal);
    EXPECT_TRUE(parsed.Menu.Text.empty());
    EXPECT_EQ(Utf16ToUtf8(parsed.Title), "Select Desired DirectX9 Device");
    EXPECT_EQ(parsed.PointSize, 8);
    EXPECT_EQ(Utf16ToUtf8(parsed.FaceName), "Arial");
    // Asserted because the loop below indexes the expected table by the number of parsed items.
    ASSERT_EQ(parsed.Items.size(), 11u);

    struct Expected {
        const char* Class;
        const char* Title;
        WORD Id;
        SHORT X, Y, Cx, Cy;
    };
    // Rows follow the order in the template, not the layout on screen, so CANCEL comes before OK.
    // Labels share the id 0xFFFF, which is -1 as a word, so they cannot be told apart by id.
    const Expected expected[] = {
        {"COMBOBOX", "", 1001, 55, 5, 133, 45},
        {"STATIC", "Mode:", 0xFFFF, 5, 5, 41, 13},
        {"COMBOBOX", "", 1000, 55, 27, 133, 45},
        {"STATIC", "Adapter:", 0xFFFF, 5, 27, 41, 13},
        {"COMBOBOX", "", 1002, 55, 49, 133, 45},
        {"STATIC", "Resolution:", 0xFFFF, 5, 49, 41, 13},
        {"BUTTON", "Use 24/32-bit ZBuffer if available", 1003, 40, 66, 120, 14},
        {"COMBOBOX", "", 1004, 55, 88, 133, 45},
        {"STATIC", "MultiSample:", 0xFFFF, 5, 88, 41, 13},
        {"BUTTON", "CANCEL", 2, 123, 110, 51, 14},
        {"BUTTON", "OK", 1, 40, 110, 51, 14},
    };
    for (std::size_t i = 0; i < parsed.Items.size(); ++i) {
        const DialogItemTemplate& item = parsed.Items[i];
        // The class may be stored as text or as an ordinal; DialogTemplateClassName gives a name
        // that can be compared either way.
        EXPECT_EQ(DialogTemplateClassName(item.ClassName), expected[i].Class) << i;
        EXPECT_EQ(Utf16ToUtf8(item.Title.Text), expected[i].Title) << i;
        EXPECT_EQ(item.Id, expected[i].Id) << i;
        EXPECT_EQ(item.X, expected[i].X) << i;
        EXPECT_EQ(item.Y, expected[i].Y) << i;
        EXPECT_EQ(item.Cx, expected[i].Cx) << i;
        EXPECT_EQ(item.Cy, expected[i].Cy) << i;
        EXPECT_EQ(item.Style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << i;
        EXPECT_TRUE(item.CreationData.empty()) << i;
    }
    // The low 16 bits of a style belong to the control class and the high 16 to the window, so the
    // mask leaves just the combo box kind.
    EXPECT_EQ(parsed.Items[0].Style & 0xFFFF, CBS_DROPDOWNLIST);
    EXPECT_LT(parsed.Size, 900u);
}

TEST(DialogTemplate, ReadsOrdinalsCreationDataAndAlignment) {
    TemplateBuilder builder;
    builder.Header(0, 1, 1, 2, 3, 4, "T");
    // Items start on four-byte boundaries. Without the padding the parser would read the style
    // from the wrong place.
    builder.Align();
    // The low word comes first, so these two make the style 0x50000001.
    builder.Word(0x0001).Word(0x5000); // style
    builder.Word(0).Word(0);           // extended style
    // Position 7, 8, size 9, 10 and id 42: different numbers, so fields read in the wrong order
    // would show.
    builder.Word(7).Word(8).Word(9).Word(10).Word(42);
    // 0xFFFF in place of a first character says that an ordinal follows and not a string.
    builder.Word(0xFFFF).Word(kDialogButtonOrdinal); // class by ordinal
    builder.Word(0xFFFF).Word(0x0065);               // title by ordinal (a resource)
    builder.Word(4).Word(0xBEEF).Word(0x1234);       // four bytes of creation data
    const std::vector<BYTE> bytes = builder.Bytes();
    DialogTemplate parsed;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), parsed));
    ASSERT_EQ(parsed.Items.size(), 1u);
    const DialogItemTemplate& item = parsed.Items[0];
    EXPECT_EQ(item.Style, 0x50000001u);
    EXPECT_EQ(item.Id, 42);
    EXPECT_TRUE(item.ClassName.IsOrdinal);
    EXPECT_EQ(DialogTemplateClassName(item.ClassName), "BUTTON");
    EXPECT_TRUE(item.Title.IsOrdinal);
    EXPECT_EQ(item.Title.Ordinal, 0x65);
    // The count of 4 covers the data without the count word itself. Low byte first, 0xBEEF gives
    // EF BE.
    EXPECT_EQ(item.CreationData, (std::vector<BYTE>{0xEF, 0xBE, 0x34, 0x12}));
    EXPECT_EQ(parsed.Size, bytes.size());
}

TEST(DialogTemplate, RefusesShortExtendedAndOvercountedTemplates) {
    const std::vector<BYTE> good = DeviceDialogTemplate();
    DialogTemplate parsed;
    // Parses the good template once to learn where its last used byte is; the array itself may be
    // longer.
    const std::size_t end = [&] {
        DialogTemplate full;
        ParseDialogTemplate(good.data(), good.size(), full);
        return full.Size;
    }();
    // The cuts fall in different parts: 17 is one byte short of the fixed 18-byte header, and end
    // - 1 loses the final byte of the last item.
    for (std::size_t cut :
         {std::size_t{0}, std::size_t{10}, std::size_t{17}, std::size_t{40}, end / 2, end - 1}) {
        EXPECT_FALSE(ParseDialogTemplate(good.data(), cut, parsed)) << cut;
    }
    // Exactly the used length is enough, so the parser needs no byte beyond the last item.
    EXPECT_TRUE(ParseDialogTemplate(good.data(), end, parsed));
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 100, parsed));

    TemplateBuilder extended;
    // The words 1 and 0xFFFF mark an extended template. Read as a plain one, these twelve words
    // would be complete: nine for a header without items, then an empty menu, class and title. The
    // refusal must therefore come from the mark, not from a lack of bytes.
    extended.Word(1)
        .Word(0xFFFF)
        .Word(0)
        .Word(0)
        .Word(0)
        .Word(0)
        .Word(0)
        .Word(0)
        .Word(0)
        .Word(0)
        .Word(0)
        .Word(0);
    const std::vector<BYTE> ex = extended.Bytes();
    EXPECT_FALSE(ParseDialogTemplate(ex.data(), ex.size(), parsed));

    TemplateBuilder overcounted;
    overcounted.Header(0, 0xFFFF, 0, 0, 10, 10, "");
    std::vector<BYTE> many = overcounted.Bytes();
    // The header claims 65535 items. A zeroed item takes 24 bytes, so the added 200 hold at most
    // eight, and the parser must stop at the end of the buffer instead of trusting the count.
    many.resize(many.size() + 200, 0);
    EXPECT_FALSE(ParseDialogTemplate(many.data(), many.size(), parsed));

    TemplateBuilder unterminated;
    unterminated.Header(0, 0, 0, 0, 10, 10, "");
    std::vector<BYTE> open = unterminated.Bytes();
    open.resize(open.size() - 2); // the title's terminator is cut away
    // The unit 'A' takes the terminator's place, so the length is unchanged and the title runs up
    // to the end of the buffer.
    open.push_back('A');
    open.push_back(0);
    EXPECT_FALSE(ParseDialogTemplate(open.data(), open.size(), parsed));
}

} // namespace
