#pragma once

// The parser of classic in-memory dialog templates (DLGTEMPLATE): the header (style, extended
// style, item count, x, y, cx, cy), the menu, class and title (each none, an 0xFFFF ordinal
// or a UTF-16 text), the font (DS_SETFONT: point size and face), then the items, each on a
// 4-byte boundary from the template's start: style, extended style, x, y, cx, cy, 16-bit id,
// class (text or ordinal), title (text or ordinal) and the creation data (a size word counting
// itself, then the data). Every field is read little-endian with its width and bounds-checked.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

// A name field of a template: none, an ordinal or a text.
struct DialogTemplateName {
    bool IsOrdinal = false;
    WORD Ordinal = 0;
    std::u16string Text;
};

struct DialogItemTemplate {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    SHORT X = 0;
    SHORT Y = 0;
    SHORT Cx = 0;
    SHORT Cy = 0;
    WORD Id = 0;
    DialogTemplateName ClassName;
    DialogTemplateName Title;
    std::vector<BYTE> CreationData;
};

struct DialogTemplate {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    SHORT X = 0;
    SHORT Y = 0;
    SHORT Cx = 0;
    SHORT Cy = 0;
    DialogTemplateName Menu;
    DialogTemplateName ClassName;
    std::u16string Title;
    WORD PointSize = 0;
    std::u16string FaceName;
    std::vector<DialogItemTemplate> Items;
    std::size_t Size = 0; // bytes up to the end of the last item
};

// The predefined control classes of item ordinals.
constexpr WORD kDialogButtonOrdinal = 0x0080;
constexpr WORD kDialogEditOrdinal = 0x0081;
constexpr WORD kDialogStaticOrdinal = 0x0082;
constexpr WORD kDialogListBoxOrdinal = 0x0083;
constexpr WORD kDialogScrollBarOrdinal = 0x0084;
constexpr WORD kDialogComboBoxOrdinal = 0x0085;

// ParseDialogTemplate
//   Reads a template of at most size bytes into out; false (out unspecified) for a null
//   buffer, an extended template (DLGTEMPLATEEX), a field or text running past the end, or an
//   item count beyond what the bytes can hold.
bool ParseDialogTemplate(const BYTE* bytes, std::size_t size, DialogTemplate& out);

// DialogTemplateClassName
//   The class of an item as its ASCII name ("BUTTON", "STATIC"... for the ordinals); empty
//   for an ordinal that is no predefined class.
std::string DialogTemplateClassName(const DialogTemplateName& name);

// Utf16ToUtf8
//   The UTF-8 form of a UTF-16 text; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);
