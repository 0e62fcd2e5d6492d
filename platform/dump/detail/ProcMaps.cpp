/*
 * Streams /proc/self/maps through a buffer on the stack and hands each parsed line to a visitor.
 * ForEachMapping fills the buffer, cuts off one line, lets ParseLine turn it into a MapEntry and
 * moves the rest to the front for the next pass. FindMapping is such a walk, with VisitFind
 * reporting through a FindState. One entry is reused for all lines, so a visitor must copy what it
 * wants to keep.
 */
#include "platform/dump/detail/ProcMaps.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace dump {

namespace {

// Reads a hexadecimal number at text and moves past it.
std::uint64_t ReadHex(const char*& text, const char* end) {
    std::uint64_t value = 0;
    for (; text < end; text++) {
        const char c = *text;
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        // For "1f-" this gives 1, then 1 * 16 + 15 = 31, and the loop stops with text on the '-'.
        value = value * 16 + digit;
    }
    return value;
}

// Moves past the rest of the current field and the blanks after it. When text already stands on a
// blank, as after ReadHex, only the blanks are skipped.
void SkipField(const char*& text, const char* end) {
    while (text < end && *text != ' ') {
        text++;
    }
    while (text < end && *text == ' ') {
        text++;
    }
}

// Parses one line "start-end perms offset dev inode path"; false for a malformed line.
bool ParseLine(const char* text, const char* end, MapEntry& entry) {
    entry.Start = static_cast<std::uintptr_t>(ReadHex(text, end));
    if (text >= end || *text != '-') {
        return false;
    }
    text++;
    entry.End = static_cast<std::uintptr_t>(ReadHex(text, end));
    // The blank and the four permission letters take 5 characters; they must all lie before end,
    // or the reads of text[0] to text[2] would leave the line.
    if (text + 5 > end || *text != ' ') {
        return false;
    }
    text++;
    entry.Readable = text[0] == 'r';
    entry.Writable = text[1] == 'w';
    entry.Executable = text[2] == 'x';
    SkipField(text, end);
    entry.Offset = ReadHex(text, end);
    SkipField(text, end); // offset
    SkipField(text, end); // device
    SkipField(text, end); // inode
    std::size_t length = 0;
    // Keeps at most kMapPathSize - 1 = 255 characters, so the terminator has room. An anonymous
    // mapping has nothing left here and gets an empty path.
    while (text < end && length + 1 < kMapPathSize) {
        entry.Path[length++] = *text++;
    }
    entry.Path[length] = '\0';
    return true;
}

} // namespace

bool ForEachMapping(MapVisitor visitor, void* context) {
    int fd = -1;
    do {
        fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return false;
    }
    char buffer[4096];
    std::size_t filled = 0;
    bool atEnd = false;
    bool more = true;
    MapEntry entry;
    while (more && !(atEnd && filled == 0)) {
        if (!atEnd && filled < sizeof(buffer)) {
            const ssize_t got = read(fd, buffer + filled, sizeof(buffer) - filled);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                atEnd = true;
            } else {
                filled += static_cast<std::size_t>(got);
            }
        }
        std::size_t lineEnd = 0;
        while (lineEnd < filled && buffer[lineEnd] != '\n') {
            lineEnd++;
        }
        if (lineEnd == filled && !atEnd && filled < sizeof(buffer)) {
            continue; // the line is not whole yet
        }
        // A line longer than the buffer is taken as far as it goes.
        if (ParseLine(buffer, buffer + lineEnd, entry)) {
            more = visitor(entry, context);
        }
        const std::size_t consumed = lineEnd < filled ? lineEnd + 1 : filled;
        // The start of the next line may already be in the buffer; it moves to the front so that
        // the next read continues it.
        for (std::size_t i = consumed; i < filled; i++) {
            buffer[i - consumed] = buffer[i];
        }
        filled -= consumed;
    }
    close(fd);
    return true;
}

namespace {

struct FindState {
    std::uintptr_t Address;
    MapEntry* Found;
    bool Hit;
};

bool VisitFind(const MapEntry& entry, void* context) {
    FindState& state = *static_cast<FindState*>(context);
    if (state.Address >= entry.Start && state.Address < entry.End) {
        *state.Found = entry;
        state.Hit = true;
        return false;
    }
    // Mappings come in ascending order, so once one starts above the address no later one can hold
    // it.
    return entry.Start <= state.Address;
}

} // namespace

bool FindMapping(std::uintptr_t address, MapEntry& entry) {
    FindState state{address, &entry, false};
    // The walk also returns true when no mapping matched, so Hit decides.
    return ForEachMapping(&VisitFind, &state) && state.Hit;
}

} // namespace dump
