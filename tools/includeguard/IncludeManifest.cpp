/*
 * Parses the manifest text in one pass, line by line: a target line starts a new entry and the
 * field lines after it fill the entry added last, so the order of lines carries meaning. Reading
 * stops at the first mistake, whose line number goes into the error. The names given by links and
 * tests are looked up only after the whole text is read, so a target may name one that comes
 * later.
 */
#include "tools/includeguard/IncludeManifest.h"

#include <set>

namespace {

// Reads a target kind's name into kind; false for an unknown name.
bool ReadKind(std::string_view name, TargetKind& kind) {
    if (name == "library") {
        kind = TargetKind::Library;
    } else if (name == "test") {
        kind = TargetKind::Test;
    } else if (name == "program") {
        kind = TargetKind::Program;
    } else {
        return false;
    }
    return true;
}

// Reads one "<field> <value>" line into targets; false with why at a mistake.
bool ReadField(std::string_view line, std::vector<GuardTarget>& targets,
               std::set<std::string, std::less<>>& names, std::string& why) {
    const std::size_t space = line.find(' ');
    const std::string_view field = line.substr(0, space);
    // Without a space the whole line is the field and the value stays empty, so a bare "dir" fails
    // just below.
    const std::string_view value =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (value.empty()) {
        why = std::string(field) + " needs a value";
        return false;
    }
    if (field == "target") {
        const std::size_t gap = value.find(' ');
        GuardTarget target;
        target.name = std::string(value.substr(0, gap));
        // The gap is tested first because npos + 1 wraps to 0: "target library" would otherwise
        // read its own name as its kind.
        if (gap == std::string_view::npos || !ReadKind(value.substr(gap + 1), target.kind)) {
            why = "target " + target.name + " needs a kind (library, test or program)";
            return false;
        }
        if (!names.insert(target.name).second) {
            why = "target " + target.name + " appears twice";
            return false;
        }
        targets.push_back(std::move(target));
        return true;
    }
    if (targets.empty()) {
        why = std::string(field) + " before any target";
        return false;
    }
    GuardTarget& target = targets.back();
    if (field == "dir") {
        target.sourceDir = std::string(value);
    } else if (field == "source") {
        target.sources.emplace_back(value);
    } else if (field == "link") {
        target.links.emplace_back(value);
    } else if (field == "tests") {
        target.tested = std::string(value);
    } else {
        why = "unknown field " + std::string(field);
        return false;
    }
    return true;
}

} // namespace

bool ReadIncludeManifest(std::string_view text, std::vector<GuardTarget>& targets,
                         std::string& error) {
    targets.clear();
    std::set<std::string, std::less<>> names;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // For a last line without a newline this goes one past the end, which ends the loop.
        start = end + 1;
        lineNumber++;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::string why;
        // Blank and comment lines are skipped here, after the count, so the numbers in errors
        // match the lines of the file.
        if (!line.empty() && line.front() != '#' && !ReadField(line, targets, names, why)) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
    }
    // When a check below fails, targets still holds what was read, so its content counts only on
    // true.
    for (const GuardTarget& target : targets) {
        for (const std::string& link : target.links) {
            if (names.find(link) == names.end()) {
                error = "target " + target.name + " links unknown target " + link;
                return false;
            }
        }
        if (!target.tested.empty() && names.find(target.tested) == names.end()) {
            error = "target " + target.name + " tests unknown target " + target.tested;
            return false;
        }
    }
    return true;
}
