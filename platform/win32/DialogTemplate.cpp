/*
 * Turns the bytes of a classic dialog template into a DialogTemplate and converts its names to
 * narrow strings. ParseDialogTemplate drives one TemplateReader whose offset moves on with each
 * successful read, so fields must be read in the order they lie in memory. The first failed read
 * ends the parse with false and leaves out partly filled. The name helpers work on the parsed
 * result and need no reader.
 */
#include "platform/win32/DialogTemplate.h"

#include "platform/system/LittleEndian.h"

namespace {

// Style and extended style (4 + 4), the item count (2) and four 2-byte coordinates (8) make 18
// bytes.
constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kItemHeaderSize = 18;
// The least an item takes: its header, a class and a title of one word each, the data word.
constexpr std::size_t kSmallestItem = kItemHeaderSize + 6;
constexpr DWORD kSetFont = 0x0040; // DS_SETFONT

// Reads the template's fields in order, each bounds-checked against the size.
class TemplateReader {
public:
    TemplateReader(const BYTE* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

    // The width read comes from T, so changing a field's type shifts everything after it. A failed
    // read leaves the offset where it was.
    template <typename T>
    bool Read(T& value) {
        if (!LittleEndian::Load(m_bytes, m_size, m_offset, value)) {
            return false;
        }
        m_offset += sizeof(T);
        return true;
    }

    // A NUL-terminated UTF-16 text.
    bool ReadText(std::u16string& text) {
        text.clear();
        for (;;) {
            WORD unit = 0;
            if (!Read(unit)) {
                return false;
            }
            if (unit == 0) {
                return true;
            }
            text.push_back(static_cast<char16_t>(unit));
        }
    }

    // None (0), an ordinal (0xFFFF, then the ordinal) or a text.
    bool ReadName(DialogTemplateName& name) {
        name = DialogTemplateName{};
        WORD first = 0;
        // Only peeks at the first word, because a text begins with that same word and ReadText has
        // to read it again. A first word of 0 comes out as an empty text with IsOrdinal false,
        // which is how an absent name is represented.
        if (!LittleEndian::Load(m_bytes, m_size, m_offset, first)) {
            return false;
        }
        if (first == 0xFFFF) {
            m_offset += 2;
            name.IsOrdinal = true;
            return Read(name.Ordinal);
        }
        return ReadText(name.Text);
    }

    // Rounds the offset up to a multiple of 4, counted from the template's start and not from the
    // memory address: 50 becomes 52, 52 stays. Padding that would reach past the end fails, which
    // keeps the unsigned m_size - m_offset in Skip from wrapping.
    bool AlignTo4() {
        m_offset = (m_offset + 3) & ~static_cast<std::size_t>(3);
        return m_offset <= m_size;
    }

    bool Skip(std::size_t count, std::vector<BYTE>& into) {
        if (count > m_size - m_offset) {
            return false;
        }
        into.assign(m_bytes + m_offset, m_bytes + m_offset + count);
        m_offset += count;
        return true;
    }

    std::size_t Offset() const { return m_offset; }
    std::size_t Left() const { return m_size - m_offset; }

private:
    const BYTE* m_bytes;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

bool ReadItem(TemplateReader& reader, DialogItemTemplate& item) {
    if (!reader.AlignTo4() || !reader.Read(item.Style) || !reader.Read(item.ExStyle) ||
        !reader.Read(item.X) || !reader.Read(item.Y) || !reader.Read(item.Cx) ||
        !reader.Read(item.Cy) || !reader.Read(item.Id) || !reader.ReadName(item.ClassName) ||
        !reader.ReadName(item.Title)) {
        return false;
    }
    WORD dataSize = 0;
    if (!reader.Read(dataSize)) {
        return false;
    }
    return reader.Skip(dataSize, item.CreationData);
}

} // namespace

bool ParseDialogTemplate(const BYTE* bytes, std::size_t size, DialogTemplate& out) {
    if (bytes == nullptr || size < kHeaderSize) {
        return false;
    }
    out = DialogTemplate{};
    TemplateReader reader(bytes, size);
    WORD version = 0;
    WORD signature = 0;
    if (!LittleEndian::Load(bytes, size, 0, version) ||
        !LittleEndian::Load(bytes, size, 2, signature)) {
        return false;
    }
    if (version == 1 && signature == 0xFFFF) {
        return false; // DLGTEMPLATEEX
    }
    WORD itemCount = 0;
    if (!reader.Read(out.Style) || !reader.Read(out.ExStyle) || !reader.Read(itemCount) ||
        !reader.Read(out.X) || !reader.Read(out.Y) || !reader.Read(out.Cx) ||
        !reader.Read(out.Cy) || !reader.ReadName(out.Menu) || !reader.ReadName(out.ClassName) ||
        !reader.ReadText(out.Title)) {
        return false;
    }
    // Point size and face name are present only with this style bit; reading them without it would
    // consume bytes of the first item.
    if ((out.Style & kSetFont) != 0) {
        if (!reader.Read(out.PointSize) || !reader.ReadText(out.FaceName)) {
            return false;
        }
    }
    // Checked before the resize so that a false count cannot force a large allocation: 100 items
    // need at least 2400 bytes left. This is a lower bound, as padding and longer names take more,
    // so ReadItem still checks its own reads.
    if (static_cast<std::size_t>(itemCount) * kSmallestItem > reader.Left()) {
        return false;
    }
    out.Items.resize(itemCount);
    for (DialogItemTemplate& item : out.Items) {
        if (!ReadItem(reader, item)) {
            return false;
        }
    }
    out.Size = reader.Offset();
    return true;
}

std::string DialogTemplateClassName(const DialogTemplateName& name) {
    if (!name.IsOrdinal) {
        return Utf16ToUtf8(name.Text);
    }
    switch (name.Ordinal) {
    case kDialogButtonOrdinal:
        return "BUTTON";
    case kDialogEditOrdinal:
        return "EDIT";
    case kDialogStaticOrdinal:
        return "STATIC";
    case kDialogListBoxOrdinal:
        return "LISTBOX";
    case kDialogScrollBarOrdinal:
        return "SCROLLBAR";
    case kDialogComboBoxOrdinal:
        return "COMBOBOX";
    default:
        return {};
    }
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half of the pair gives ten bits: 0xD83D 0xDE00 becomes 0x10000 + 0xF400 + 0x200
            // = 0x1F600. The extra step of i skips the low half, which would otherwise be taken as
            // unpaired.
            code =
                0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            // U+20AC, for example, splits into 2, 0x02 and 0x2C and is written as E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}
