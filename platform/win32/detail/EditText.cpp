#include "platform/win32/detail/EditText.h"

#include <algorithm>
#include <utility>

#include "platform/system/CodePage949.h"

namespace win32detail {

namespace {

bool IsLead(char value) {
    return IsDBCSLeadByte(static_cast<BYTE>(value)) != FALSE;
}

// A byte that may follow a lead byte in code page 949.
bool IsTrail(BYTE value) {
    return (value >= 0x41 && value <= 0x5A) || (value >= 0x61 && value <= 0x7A) ||
           (value >= 0x81 && value <= 0xFE);
}

// The length of the character at text[at]: CR LF (multi-line) and a lead byte with a byte
// after it are two bytes, everything else one.
std::size_t CharStep(std::string_view text, std::size_t at, bool multiLine) {
    if (at + 1 >= text.size()) {
        return 1;
    }
    if (multiLine && text[at] == '\r' && text[at + 1] == '\n') {
        return 2;
    }
    return IsLead(text[at]) ? 2 : 1;
}

} // namespace

bool EditText::MultiLine() const {
    return (m_style & ES_MULTILINE) != 0;
}

std::size_t EditText::Step(std::size_t at) const {
    return CharStep(m_text, at, MultiLine());
}

std::size_t EditText::Next(std::size_t at) const {
    return at >= m_text.size() ? m_text.size() : at + Step(at);
}

std::size_t EditText::Prev(std::size_t at) const {
    std::size_t last = 0;
    for (std::size_t i = 0; i < at && i < m_text.size(); i = Next(i)) {
        last = i;
    }
    return last;
}

std::size_t EditText::Snap(std::size_t at) const {
    if (at >= m_text.size()) {
        return m_text.size();
    }
    std::size_t i = 0;
    while (i < m_text.size()) {
        const std::size_t next = Next(i);
        if (next > at) {
            return i;
        }
        i = next;
    }
    return m_text.size();
}

std::vector<std::size_t> EditText::StartsBefore(std::size_t at) const {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < at && i < m_text.size(); i = Next(i)) {
        starts.push_back(i);
    }
    return starts;
}

bool EditText::IsSpaceAt(std::size_t at) const {
    const char value = m_text[at];
    return value == ' ' || value == '\t' || value == '\r' || value == '\n';
}

bool EditText::IsBreakAt(std::size_t at) const {
    return m_text[at] == '\n' || (Step(at) == 2 && m_text[at] == '\r');
}

void EditText::LineOf(std::size_t at, std::size_t& start, std::size_t& end) const {
    start = 0;
    for (std::size_t i = 0; i < m_text.size(); i = Next(i)) {
        if (IsBreakAt(i)) {
            if (at <= i) {
                end = i;
                return;
            }
            start = Next(i);
        }
    }
    end = m_text.size();
}

std::size_t EditText::WordLeft(std::size_t at) const {
    const std::vector<std::size_t> starts = StartsBefore(at);
    std::ptrdiff_t j = static_cast<std::ptrdiff_t>(starts.size()) - 1;
    while (j >= 0 && IsSpaceAt(starts[static_cast<std::size_t>(j)])) {
        --j;
    }
    while (j >= 0 && !IsSpaceAt(starts[static_cast<std::size_t>(j)])) {
        --j;
    }
    const auto first = static_cast<std::size_t>(j + 1);
    return first < starts.size() ? starts[first] : at;
}

std::size_t EditText::WordRight(std::size_t at) const {
    std::size_t i = at;
    while (i < m_text.size() && !IsSpaceAt(i)) {
        i = Next(i);
    }
    while (i < m_text.size() && IsSpaceAt(i)) {
        i = Next(i);
    }
    return i;
}

std::size_t EditText::VerticalTarget(bool up) const {
    std::size_t start = 0;
    std::size_t end = 0;
    LineOf(m_caret, start, end);
    const std::size_t column = m_caret - start;
    std::size_t lineStart = 0;
    std::size_t lineEnd = 0;
    if (up) {
        if (start == 0) {
            return m_caret;
        }
        LineOf(Prev(start), lineStart, lineEnd);
    } else {
        if (end >= m_text.size()) {
            return m_caret;
        }
        LineOf(Next(end), lineStart, lineEnd);
    }
    return Snap(std::min(lineStart + column, lineEnd));
}

std::string EditText::Fit(std::string_view text, std::size_t room) const {
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 1 == text.size() && IsLead(text[i])) {
            break; // a lead byte without its trail byte
        }
        const std::size_t next = i + CharStep(text, i, MultiLine());
        if (next > room) {
            break;
        }
        i = next;
    }
    return std::string(text.substr(0, i));
}

void EditText::SetText(const char* text) {
    m_text = Fit(text != nullptr ? std::string_view(text) : std::string_view(), m_limit);
    m_anchor = 0;
    m_caret = 0;
    m_lead = -1;
    m_run = Run::None;
    m_canUndo = false;
    m_undo = State{};
}

void EditText::SetLimit(DWORD limit) {
    m_limit = limit == 0 ? kEditLargestLimit : limit;
    if (m_text.size() > m_limit) {
        m_text = Fit(m_text, m_limit);
        m_anchor = Snap(m_anchor);
        m_caret = Snap(m_caret);
        m_run = Run::None;
    }
    if (m_canUndo && m_undo.Text.size() > m_limit) {
        m_canUndo = false;
        m_undo = State{};
    }
}

void EditText::Select(long start, long end) {
    m_lead = -1;
    m_run = Run::None;
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    const std::size_t length = m_text.size();
    const std::size_t to = end < 0 ? length : std::min(static_cast<std::size_t>(end), length);
    m_anchor = Snap(std::min(static_cast<std::size_t>(start), length));
    m_caret = Snap(to);
}

void EditText::SelectAll() {
    m_lead = -1;
    m_run = Run::None;
    m_anchor = 0;
    m_caret = m_text.size();
}

void EditText::MoveCaret(Move move, bool extend, bool byWord) {
    m_lead = -1;
    m_run = Run::None;
    const bool selected = m_anchor != m_caret;
    std::size_t target = m_caret;
    std::size_t start = 0;
    std::size_t end = 0;
    switch (move) {
    case Move::Left:
        target =
            byWord ? WordLeft(m_caret) : (selected && !extend ? SelectionStart() : Prev(m_caret));
        break;
    case Move::Right:
        target =
            byWord ? WordRight(m_caret) : (selected && !extend ? SelectionEnd() : Next(m_caret));
        break;
    case Move::Home:
        LineOf(m_caret, start, end);
        target = MultiLine() && !byWord ? start : 0;
        break;
    case Move::End:
        LineOf(m_caret, start, end);
        target = MultiLine() && !byWord ? end : m_text.size();
        break;
    case Move::Up:
    case Move::Down:
        if (!MultiLine()) {
            return;
        }
        target = VerticalTarget(move == Move::Up);
        break;
    }
    m_caret = target;
    if (!extend) {
        m_anchor = target;
    }
}

bool EditText::TypeByte(BYTE value) {
    if (m_lead >= 0) {
        const char lead = static_cast<char>(m_lead);
        m_lead = -1;
        if (IsTrail(value)) {
            const char pair[2] = {lead, static_cast<char>(value)};
            return Insert(std::string_view(pair, 2));
        }
    }
    if (IsDBCSLeadByte(value)) {
        if ((m_style & ES_NUMBER) == 0) {
            m_lead = value;
        }
        return false;
    }
    if (value == '\r' || value == '\n') {
        return MultiLine() && Insert("\r\n");
    }
    if (value == '\t') {
        return MultiLine() && Insert("\t");
    }
    if (value < 0x20 || value >= 0x7F) {
        return false;
    }
    if ((m_style & ES_NUMBER) != 0 && (value < '0' || value > '9')) {
        return false;
    }
    const char single = static_cast<char>(value);
    return Insert(std::string_view(&single, 1));
}

bool EditText::Insert(std::string_view piece) {
    const std::size_t start = SelectionStart();
    const std::size_t end = SelectionEnd();
    if (m_text.size() - (end - start) + piece.size() > m_limit) {
        return false;
    }
    Replace(start, end, piece, Run::Typing);
    return true;
}

bool EditText::Backspace() {
    m_lead = -1;
    if (m_anchor != m_caret) {
        Replace(SelectionStart(), SelectionEnd(), {}, Run::Deleting);
        return true;
    }
    if (m_caret == 0) {
        return false;
    }
    Replace(Prev(m_caret), m_caret, {}, Run::Deleting);
    return true;
}

bool EditText::DeleteForward() {
    m_lead = -1;
    if (m_anchor != m_caret) {
        Replace(SelectionStart(), SelectionEnd(), {}, Run::Deleting);
        return true;
    }
    if (m_caret >= m_text.size()) {
        return false;
    }
    Replace(m_caret, Next(m_caret), {}, Run::Deleting);
    return true;
}

std::string EditText::SelectedText() const {
    return m_text.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

bool EditText::DeleteSelection() {
    m_lead = -1;
    if (m_anchor == m_caret) {
        return false;
    }
    Replace(SelectionStart(), SelectionEnd(), {}, Run::None);
    return true;
}

bool EditText::Paste(std::string_view text) {
    m_lead = -1;
    if (!MultiLine()) {
        text = text.substr(0, std::min(text.find('\r'), text.find('\n')));
    }
    if ((m_style & ES_NUMBER) != 0 &&
        std::any_of(text.begin(), text.end(), [](char c) { return c < '0' || c > '9'; })) {
        return false;
    }
    const std::size_t start = SelectionStart();
    const std::size_t end = SelectionEnd();
    const std::string piece = Fit(text, m_limit - (m_text.size() - (end - start)));
    if (piece.empty()) {
        return false;
    }
    Replace(start, end, piece, Run::None);
    return true;
}

bool EditText::Undo() {
    m_lead = -1;
    m_run = Run::None;
    if (!m_canUndo) {
        return false;
    }
    std::swap(m_text, m_undo.Text);
    std::swap(m_anchor, m_undo.Anchor);
    std::swap(m_caret, m_undo.Caret);
    return true;
}

void EditText::Replace(std::size_t start, std::size_t end, std::string_view piece, Run run) {
    if (run == Run::None || run != m_run) {
        m_undo = State{m_text, m_anchor, m_caret};
        m_canUndo = true;
    }
    m_run = run;
    m_text.replace(start, end - start, piece);
    // A piece ending in CR before a LF of the text makes one line break with it.
    m_caret = Snap(start + piece.size());
    m_anchor = m_caret;
}

} // namespace win32detail
