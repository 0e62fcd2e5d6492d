#include "tools/includeguard/IncludeGraph.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "tools/includeguard/LibraryRanks.h"
#include "tools/includeguard/QuotedIncludes.h"

namespace fs = std::filesystem;

namespace {

using Owners = std::vector<std::size_t>; // target indices, ascending

constexpr std::size_t kNoTarget = static_cast<std::size_t>(-1);

bool IsHeader(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".hh" || extension == ".hpp" || extension == ".inl" ||
           extension == ".ipp";
}

// True when the relative path lies in a folder named "tests", at any depth.
bool IsTestSupport(const std::string& relative) {
    const fs::path folder = fs::path(relative).parent_path();
    return std::find(folder.begin(), folder.end(), fs::path("tests")) != folder.end();
}

// The relative path without its extension: a header and its source share it.
std::string StemKey(const std::string& relative) {
    const fs::path path(relative);
    return (path.parent_path() / path.stem()).generic_string();
}

// What a rank check of one use found.
enum class RankVerdict { Fine, Higher, InRank, Beside };

// Who uses something, as the rank table sees it.
enum class RankRole {
    Library, // a library's own file or link
    Program, // a program, a leaf nothing links: it may use its own rank too
    Test,    // a test program or test support: also the folders beside the order
};

// JudgeRank
//   Whether a user at userPath with rank user may use what lies at usedPath with rank used:
//   lower ranks always; its own rank inside its own library (sameLibrary), where the guide
//   groups the two, or as a program or test; the folders beside the order, and the engine's
//   start-up from the engine's lower ranks, as a test only. Users outside the order, beside it
//   or missing from the table are not judged here.
RankVerdict JudgeRank(const LibraryRank& user, std::string_view userPath, const LibraryRank& used,
                      std::string_view usedPath, RankRole role, bool sameLibrary) {
    if (user.kind != RankKind::Ranked) {
        return RankVerdict::Fine;
    }
    if (used.kind == RankKind::Beside) {
        return role == RankRole::Test ? RankVerdict::Fine : RankVerdict::Beside;
    }
    if (used.kind != RankKind::Ranked || used.rank < user.rank) {
        return RankVerdict::Fine;
    }
    if (used.rank > user.rank) {
        return role == RankRole::Test && OpenToLowerTests(user, used) ? RankVerdict::Fine
                                                                      : RankVerdict::Higher;
    }
    return role != RankRole::Library || sameLibrary || MayUseInRank(userPath, usedPath)
               ? RankVerdict::Fine
               : RankVerdict::InRank;
}

// RoleOf
//   The role of a target of kind.
RankRole RoleOf(TargetKind kind) {
    switch (kind) {
    case TargetKind::Library:
        return RankRole::Library;
    case TargetKind::Program:
        return RankRole::Program;
    case TargetKind::Test:
        break;
    }
    return RankRole::Test;
}

// Above
//   "(<used folder> above <user folder>)", the note of a use of a higher rank.
std::string Above(const LibraryRank& user, const LibraryRank& used) {
    return " (" + std::string(used.folder) + " above " + std::string(user.folder) + ")";
}

// The folder whose internals a header in a "detail" folder is ("platform/d3d9" for
// "platform/d3d9/detail/X.h"); empty for any other header, and for the one header of a detail
// folder the layer above may use, "ExtensionServices.h".
std::string InternalsOf(const std::string& relative) {
    const fs::path path(relative);
    if (path.parent_path().filename() != "detail" || path.filename() == "ExtensionServices.h") {
        return std::string();
    }
    return path.parent_path().parent_path().generic_string();
}

bool Contains(const Owners& owners, std::size_t target) {
    return std::find(owners.begin(), owners.end(), target) != owners.end();
}

// Adds target to owners, keeping them ascending and unique.
void AddOwner(Owners& owners, std::size_t target) {
    const auto at = std::lower_bound(owners.begin(), owners.end(), target);
    if (at == owners.end() || *at != target) {
        owners.insert(at, target);
    }
}

// The path with symbolic links resolved where it exists; just normalised when that fails.
fs::path Canonical(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

// ReadWholeFile
//   Sets text to the file's bytes, read in one piece (the check reads every file of the tree);
//   false when the file cannot be read.
bool ReadWholeFile(const fs::path& path, std::string& text) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) {
        return false;
    }
    text.assign(static_cast<std::size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(size));
    return static_cast<std::uintmax_t>(file.gcount()) == size;
}

// One check of a tree against a manifest; Run does it all once.
class GraphCheck {
public:
    GraphCheck(const fs::path& root, const std::vector<GuardTarget>& targets);
    IncludeGraphReport Run();

private:
    bool Relative(const fs::path& path, std::string& relative) const;
    const Owners* OwnersOf(const std::string& relative) const;
    std::string Names(const Owners& owners) const;
    const std::vector<bool>& Reach(std::size_t target);
    void FindOwners();
    void FindCycles(std::size_t target, std::vector<int>& state, std::vector<std::size_t>& path);
    void CheckRanks();
    void CollectFiles();
    std::string Resolve(const std::string& from, const std::string& quoted) const;
    void CheckFile(const std::string& file);
    bool CheckIncludeRank(const std::string& where, const std::string& file, const Owners& owners,
                          const std::string& header, const Owners& headerOwners);
    void CheckInclude(const std::string& where, const std::string& file, std::size_t owner,
                      const std::string& header, const Owners& headerOwners);

    fs::path m_root;
    const std::vector<GuardTarget>& m_targets;
    std::vector<std::vector<std::size_t>> m_links;
    std::vector<std::size_t> m_tested;
    std::vector<std::string> m_dirs;        // each target's source folder relative to the root
    std::vector<LibraryRank> m_ownRanks;    // the rank of each target's folder
    std::vector<std::vector<bool>> m_reach; // a target's entry stays empty until asked for
    std::map<std::string, Owners> m_sourceOwners;
    std::map<std::string, Owners> m_stemOwners; // "folder/stem" of each listed source
    std::map<std::string, Owners> m_folderOwners;
    std::set<std::string> m_files;
    std::set<std::string> m_unowned;
    std::vector<std::string> m_cycles;
    std::vector<std::string> m_badLinks;
    std::vector<std::string> m_badIncludes;
    std::size_t m_includes = 0;
};

GraphCheck::GraphCheck(const fs::path& root, const std::vector<GuardTarget>& targets)
    : m_root(Canonical(root)), m_targets(targets), m_links(targets.size()),
      m_tested(targets.size(), kNoTarget), m_reach(targets.size()) {
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < targets.size(); i++) {
        index.emplace(targets[i].name, i);
    }
    for (std::size_t i = 0; i < targets.size(); i++) {
        for (const std::string& link : targets[i].links) {
            const auto found = index.find(link);
            if (found != index.end() && std::find(m_links[i].begin(), m_links[i].end(),
                                                  found->second) == m_links[i].end()) {
                m_links[i].push_back(found->second);
            }
        }
        const auto tested = index.find(targets[i].tested);
        if (tested != index.end()) {
            m_tested[i] = tested->second;
        }
    }
}

IncludeGraphReport GraphCheck::Run() {
    FindOwners();
    std::vector<int> state(m_targets.size(), 0);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < m_targets.size(); i++) {
        if (state[i] == 0) {
            FindCycles(i, state, path);
        }
    }
    CheckRanks();
    CollectFiles();
    for (const std::string& file : m_files) {
        CheckFile(file);
    }

    IncludeGraphReport report;
    report.violations = m_cycles;
    report.violations.insert(report.violations.end(), m_badLinks.begin(), m_badLinks.end());
    for (const std::string& header : m_unowned) {
        report.violations.push_back("unowned header: " + header);
    }
    report.violations.insert(report.violations.end(), m_badIncludes.begin(), m_badIncludes.end());
    report.targets = m_targets.size();
    report.files = m_files.size();
    report.includes = m_includes;
    return report;
}

// Relative
//   Sets relative to path's generic form below the root ("" for the root itself); false when
//   path lies outside the root.
bool GraphCheck::Relative(const fs::path& path, std::string& relative) const {
    const fs::path below = Canonical(path).lexically_relative(m_root);
    if (below.empty() || *below.begin() == "..") {
        return false;
    }
    relative = below == "." ? std::string() : below.generic_string();
    return true;
}

// OwnersOf
//   The owners of a file relative to the root; null when nothing owns it.
const Owners* GraphCheck::OwnersOf(const std::string& relative) const {
    const auto source = m_sourceOwners.find(relative);
    if (source != m_sourceOwners.end()) {
        return &source->second;
    }
    const auto stem = m_stemOwners.find(StemKey(relative));
    if (stem != m_stemOwners.end()) {
        return &stem->second;
    }
    fs::path folder = fs::path(relative).parent_path();
    for (;;) {
        const auto owned = m_folderOwners.find(folder.generic_string());
        if (owned != m_folderOwners.end()) {
            return &owned->second;
        }
        if (folder.empty()) {
            return nullptr;
        }
        folder = folder.parent_path();
    }
}

// Names
//   The targets' names joined by ", ".
std::string GraphCheck::Names(const Owners& owners) const {
    std::string names;
    for (std::size_t owner : owners) {
        names += (names.empty() ? "" : ", ") + m_targets[owner].name;
    }
    return names;
}

// Reach
//   The targets that target reaches through its links, itself included, as flags by index.
const std::vector<bool>& GraphCheck::Reach(std::size_t target) {
    std::vector<bool>& reach = m_reach[target];
    if (reach.empty()) {
        reach.assign(m_targets.size(), false);
        reach[target] = true;
        std::vector<std::size_t> pending{target};
        while (!pending.empty()) {
            const std::size_t next = pending.back();
            pending.pop_back();
            for (std::size_t link : m_links[next]) {
                if (!reach[link]) {
                    reach[link] = true;
                    pending.push_back(link);
                }
            }
        }
    }
    return reach;
}

// FindOwners
//   Gives every listed source its targets, every other file named like a source (Foo.h beside
//   Foo.cpp) that source's targets, and every folder the targets with sources in it (a library
//   before the tests and programs there); a target without sources owns its folder.
void GraphCheck::FindOwners() {
    for (std::size_t i = 0; i < m_targets.size(); i++) {
        std::string relative;
        for (const std::string& source : m_targets[i].sources) {
            if (Relative(source, relative)) {
                AddOwner(m_sourceOwners[relative], i);
                AddOwner(m_stemOwners[StemKey(relative)], i);
                AddOwner(m_folderOwners[fs::path(relative).parent_path().generic_string()], i);
            }
        }
        if (m_targets[i].sources.empty() && !m_targets[i].sourceDir.empty() &&
            Relative(m_targets[i].sourceDir, relative)) {
            AddOwner(m_folderOwners[relative], i);
        }
    }
    for (auto& [folder, owners] : m_folderOwners) {
        const auto isLibrary = [&](std::size_t i) {
            return m_targets[i].kind == TargetKind::Library;
        };
        if (std::any_of(owners.begin(), owners.end(), isLibrary)) {
            std::erase_if(owners, [&](std::size_t i) { return !isLibrary(i); });
        }
    }
}

// FindCycles
//   Walks the links from target depth first, adding a cycle line for each link back to a
//   target on path (the cycle starts at its first name in order).
void GraphCheck::FindCycles(std::size_t target, std::vector<int>& state,
                            std::vector<std::size_t>& path) {
    state[target] = 1;
    path.push_back(target);
    for (std::size_t link : m_links[target]) {
        if (state[link] == 0) {
            FindCycles(link, state, path);
        } else if (state[link] == 1) {
            std::vector<std::size_t> ring(std::find(path.begin(), path.end(), link), path.end());
            std::rotate(ring.begin(),
                        std::min_element(ring.begin(), ring.end(),
                                         [&](std::size_t a, std::size_t b) {
                                             return m_targets[a].name < m_targets[b].name;
                                         }),
                        ring.end());
            std::string line = "cycle:";
            for (std::size_t member : ring) {
                line += " " + m_targets[member].name + " ->";
            }
            m_cycles.push_back(line + " " + m_targets[ring.front()].name);
        }
    }
    path.pop_back();
    state[target] = 2;
}

// CheckRanks
//   Adds a line for every target in a layer folder that the rank table misses, and for every
//   link the rank table refuses (JudgeRank); a test is judged at the rank of the library it
//   tests, any other target at the rank of its folder.
void GraphCheck::CheckRanks() {
    m_dirs.assign(m_targets.size(), std::string());
    m_ownRanks.assign(m_targets.size(), LibraryRank());
    for (std::size_t i = 0; i < m_targets.size(); i++) {
        if (Relative(m_targets[i].sourceDir, m_dirs[i])) {
            m_ownRanks[i] = RankOf(m_dirs[i]);
        }
        if (m_ownRanks[i].kind == RankKind::Missing) {
            m_badLinks.push_back("rank: " + m_targets[i].name + " in " + m_dirs[i] +
                                 " has no rank");
        }
    }
    for (std::size_t i = 0; i < m_targets.size(); i++) {
        const std::size_t home = m_tested[i] != kNoTarget ? m_tested[i] : i;
        const RankRole role = RoleOf(m_targets[i].kind);
        for (std::size_t link : m_links[i]) {
            const std::string line =
                "rank: " + m_targets[i].name + " links " + m_targets[link].name;
            switch (JudgeRank(m_ownRanks[home], m_dirs[home], m_ownRanks[link], m_dirs[link], role,
                              false)) {
            case RankVerdict::Fine:
                break;
            case RankVerdict::Higher:
                m_badLinks.push_back(line + ", a higher rank" +
                                     Above(m_ownRanks[home], m_ownRanks[link]));
                break;
            case RankVerdict::InRank:
                m_badLinks.push_back(line + ", beside it in one rank (" +
                                     std::string(m_ownRanks[home].folder) + ")");
                break;
            case RankVerdict::Beside:
                m_badLinks.push_back(line + ", from a folder beside the order");
                break;
            }
        }
    }
}

// CollectFiles
//   Gathers the listed sources that exist and every header under the top folders holding an
//   owned folder (hidden folders and build trees left out); headers nothing owns are noted.
void GraphCheck::CollectFiles() {
    std::set<std::string> tops;
    for (const auto& [relative, owners] : m_sourceOwners) {
        std::error_code error;
        if (fs::is_regular_file(m_root / relative, error)) {
            m_files.insert(relative);
        }
    }
    for (const auto& [folder, owners] : m_folderOwners) {
        tops.insert(folder.empty() ? std::string() : fs::path(folder).begin()->string());
    }
    for (const std::string& top : tops) {
        std::error_code error;
        fs::recursive_directory_iterator it(m_root / top,
                                            fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            const fs::path& path = it->path();
            std::error_code typeError;
            if (it->is_directory(typeError)) {
                const std::string name = path.filename().string();
                if (name.starts_with('.') || fs::exists(path / "CMakeCache.txt", typeError)) {
                    it.disable_recursion_pending();
                }
            } else if (IsHeader(path) && it->is_regular_file(typeError)) {
                const std::string relative = path.lexically_relative(m_root).generic_string();
                m_files.insert(relative);
                if (OwnersOf(relative) == nullptr) {
                    m_unowned.insert(relative);
                }
            }
        }
    }
}

// Resolve
//   The file of the tree that quoted names, relative to the root: looked for from the root,
//   then from the folder of from; empty when neither holds it.
std::string GraphCheck::Resolve(const std::string& from, const std::string& quoted) const {
    for (const fs::path& base : {fs::path(), fs::path(from).parent_path()}) {
        const fs::path relative = (base / quoted).lexically_normal();
        std::error_code error;
        if (!relative.empty() && relative.is_relative() && *relative.begin() != ".." &&
            fs::is_regular_file(m_root / relative, error)) {
            return relative.generic_string();
        }
    }
    return std::string();
}

// CheckFile
//   Checks each quoted include of file against every owner of file.
void GraphCheck::CheckFile(const std::string& file) {
    const Owners* owners = OwnersOf(file);
    if (owners == nullptr) {
        return;
    }
    std::string text;
    if (!ReadWholeFile(m_root / file, text)) {
        m_badIncludes.push_back(file + ": cannot be read");
        return;
    }
    for (const QuotedInclude& include : FindQuotedIncludes(text)) {
        const std::string header = Resolve(file, include.path);
        if (header.empty()) {
            continue;
        }
        m_includes++;
        const Owners* headerOwners = OwnersOf(header);
        if (headerOwners == nullptr) {
            m_unowned.insert(header);
            continue;
        }
        const std::string where = file + ":" + std::to_string(include.line) + ": ";
        if (CheckIncludeRank(where, file, *owners, header, *headerOwners)) {
            for (std::size_t owner : *owners) {
                CheckInclude(where, file, owner, header, *headerOwners);
            }
        }
    }
}

// CheckIncludeRank
//   Adds the first line the rank table has against file including header for one of its owners
//   and returns false; true when the ranks allow the include (JudgeRank, the file's rank
//   against the header's). A file in a tests folder is judged as a test's, whoever compiles it.
bool GraphCheck::CheckIncludeRank(const std::string& where, const std::string& file,
                                  const Owners& owners, const std::string& header,
                                  const Owners& headerOwners) {
    const LibraryRank fileRank = RankOf(file);
    const LibraryRank headerRank = RankOf(header);
    for (std::size_t owner : owners) {
        const GuardTarget& target = m_targets[owner];
        const RankRole role = IsTestSupport(file) ? RankRole::Test : RoleOf(target.kind);
        switch (
            JudgeRank(fileRank, file, headerRank, header, role, Contains(headerOwners, owner))) {
        case RankVerdict::Fine:
            continue;
        case RankVerdict::Higher:
            m_badIncludes.push_back(where + "includes " + header + ", a higher rank" +
                                    Above(fileRank, headerRank));
            return false;
        case RankVerdict::InRank:
            m_badIncludes.push_back(where + "library " + target.name + " includes " + header +
                                    " (owned by " + Names(headerOwners) +
                                    "), beside it in one rank (" + std::string(fileRank.folder) +
                                    ")");
            return false;
        case RankVerdict::Beside:
            m_badIncludes.push_back(where + target.name + " includes " + header +
                                    ", from a folder beside the order");
            return false;
        }
    }
    return true;
}

// CheckInclude
//   Adds a violation line when owner, compiling file, may not include header.
void GraphCheck::CheckInclude(const std::string& where, const std::string& file, std::size_t owner,
                              const std::string& header, const Owners& headerOwners) {
    const GuardTarget& target = m_targets[owner];
    const std::string internals = InternalsOf(header);
    if (!internals.empty() && target.kind == TargetKind::Library &&
        !file.starts_with(internals + "/")) {
        m_badIncludes.push_back(where + "library " + target.name + " includes " + header +
                                ", an internal of " + internals);
        return;
    }
    const bool testSupport = IsTestSupport(header);
    if (testSupport && target.kind == TargetKind::Library && !IsTestSupport(file)) {
        m_badIncludes.push_back(where + "library " + target.name + " includes test support " +
                                header + " (owned by " + Names(headerOwners) + ")");
        return;
    }
    if (Contains(headerOwners, owner)) {
        return;
    }
    // Test support is reached through the library its tests test.
    Owners needed;
    for (std::size_t headerOwner : headerOwners) {
        const std::size_t tested = m_tested[headerOwner];
        AddOwner(needed, testSupport && tested != kNoTarget ? tested : headerOwner);
    }
    const std::vector<bool>& reach = Reach(owner);
    if (std::none_of(needed.begin(), needed.end(), [&](std::size_t i) { return reach[i]; })) {
        m_badIncludes.push_back(where + "includes " + header +
                                (testSupport ? " (test support of " : " (owned by ") +
                                Names(needed) + "), which " + target.name + " does not list");
    }
}

} // namespace

IncludeGraphReport CheckIncludeGraph(const fs::path& root,
                                     const std::vector<GuardTarget>& targets) {
    return GraphCheck(root, targets).Run();
}
