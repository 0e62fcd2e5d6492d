/*
 * Reads the constant table of a compiled shader into a flat list of nodes and looks constants up
 * in it by name. TableReader checks offsets against the table's size and turns type records into
 * TypeRecord trees; NodeBuilder copies these trees into nodes that refer to their children by
 * index. ReadConstantTable first adds a node for each top-level constant and only then unfolds
 * elements and members behind them, and the lookups rely on that order. Limits on nesting, records
 * and nodes bound the work a malformed table can cause.
 */
#include "platform/d3dx9/detail/D3DX9ConstantTableData.h"

#include <cstdint>
#include <utility>

#include "platform/system/LittleEndian.h"

namespace d3dx9 {
namespace {

// A type as the table describes it, with the sizes worked out for one register set.
struct TypeRecord {
    D3DXPARAMETER_CLASS Class = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE Type = D3DXPT_VOID;
    UINT Rows = 0;
    UINT Columns = 0;
    // A count of 0 in the table is taken as 1, so a total is the per-element size times Elements.
    UINT Elements = 1;
    std::vector<std::string> MemberNames;
    std::vector<TypeRecord> Members;
    std::uint64_t RegistersPerElement = 0;
    std::uint64_t BytesPerElement = 0;
};

// The largest register or byte count a constant may reach; beyond it the table is refused.
constexpr std::uint64_t kLargestExtent = 0xFFFFFFFFu;

class TableReader {
public:
    TableReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

    // Written as a subtraction because offset + bytes could wrap; offset is tested first so that
    // the difference can't go below 0. With size 100, offset 90 leaves room for 10 bytes.
    bool Fits(std::uint64_t offset, std::uint64_t bytes) const {
        return offset <= m_size && bytes <= m_size - offset;
    }

    // U16, U32
    //   The little-endian field at offset; false when it does not lie inside the table.
    bool U16(std::uint64_t offset, UINT& value) const {
        std::uint16_t field = 0;
        // Tested before the cast, which would drop high bits where size_t has 32 bits.
        if (offset > m_size ||
            !LittleEndian::Load(m_data, m_size, static_cast<std::size_t>(offset), field)) {
            return false;
        }
        value = field;
        return true;
    }

    bool U32(std::uint64_t offset, DWORD& value) const {
        return offset <= m_size &&
               LittleEndian::Load(m_data, m_size, static_cast<std::size_t>(offset), value);
    }

    // Text
    //   The NUL-terminated text at offset; false when no NUL comes before the end.
    bool Text(std::uint64_t offset, std::string& text) const {
        if (offset >= m_size) {
            return false;
        }
        for (std::size_t at = static_cast<std::size_t>(offset); at < m_size; ++at) {
            if (m_data[at] == 0) {
                text.assign(reinterpret_cast<const char*>(m_data) + offset,
                            at - static_cast<std::size_t>(offset));
                return true;
            }
        }
        return false;
    }

    // Type
    //   The type record at offset with its members, counting every record read against the
    //   budget.
    bool Type(std::uint64_t offset, D3DXREGISTER_SET set, unsigned depth, TypeRecord& type) {
        // Offsets may lead back to a record still being read; the depth limit ends such a loop.
        // The record count runs over the whole table, as a record shared by many members is read
        // again for each.
        if (depth > kDeepestConstantNesting || ++m_records > kMostConstantNodes) {
            return false;
        }
        UINT typeClass = 0;
        UINT typeType = 0;
        UINT elements = 0;
        UINT members = 0;
        DWORD memberInfo = 0;
        if (!U16(offset, typeClass) || !U16(offset + 2, typeType) || !U16(offset + 4, type.Rows) ||
            !U16(offset + 6, type.Columns) || !U16(offset + 8, elements) ||
            !U16(offset + 10, members) || !U32(offset + 12, memberInfo)) {
            return false;
        }
        // Checked before the casts below, so that no value past the last enumerator is stored.
        if (typeClass > D3DXPC_STRUCT || typeType > D3DXPT_UNSUPPORTED) {
            return false;
        }
        type.Class = static_cast<D3DXPARAMETER_CLASS>(typeClass);
        type.Type = static_cast<D3DXPARAMETER_TYPE>(typeType);
        type.Elements = elements == 0 ? 1 : elements;
        if (type.Class == D3DXPC_STRUCT) {
            // A member entry is 8 bytes, a name offset and a type offset. Checking that all of
            // them fit before resizing keeps a wrong count from allocating memory for entries that
            // aren't there.
            if (members == 0 || !Fits(memberInfo, std::uint64_t{members} * 8)) {
                return false;
            }
            type.Members.resize(members);
            type.MemberNames.resize(members);
            for (UINT i = 0; i < members; ++i) {
                DWORD name = 0;
                DWORD memberType = 0;
                if (!U32(std::uint64_t{memberInfo} + i * 8u, name) ||
                    !U32(std::uint64_t{memberInfo} + i * 8u + 4, memberType) ||
                    !Text(name, type.MemberNames[i]) ||
                    !Type(memberType, set, depth + 1, type.Members[i])) {
                    return false;
                }
                // The member's own call has capped its totals at kLargestExtent, so with at most
                // 65535 members and 65535 elements these sums and the products below stay within
                // 64 bits.
                type.RegistersPerElement +=
                    type.Members[i].RegistersPerElement * type.Members[i].Elements;
                type.BytesPerElement += type.Members[i].BytesPerElement * type.Members[i].Elements;
            }
        } else {
            if (members != 0) {
                return false;
            }
            // Objects such as textures have no numeric shape, so the range of 1 to 4 isn't asked
            // of them.
            if (type.Class != D3DXPC_OBJECT &&
                (type.Rows < 1 || type.Rows > 4 || type.Columns < 1 || type.Columns > 4)) {
                return false;
            }
            type.RegistersPerElement = NumberRegisters(type, set);
            type.BytesPerElement =
                type.Class == D3DXPC_OBJECT ? 4 : std::uint64_t{4} * type.Rows * type.Columns;
        }
        // This limit lets NodeBuilder narrow the sizes to UINT without loss.
        return type.RegistersPerElement * type.Elements <= kLargestExtent &&
               type.BytesPerElement * type.Elements <= kLargestExtent;
    }

private:
    // A bool register holds one component, a float or int register a vector of four. A
    // column-major matrix of 4 rows and 3 columns therefore takes 3 registers in the float set but
    // 12 in the bool set.
    static std::uint64_t NumberRegisters(const TypeRecord& type, D3DXREGISTER_SET set) {
        if (type.Class == D3DXPC_OBJECT || set == D3DXRS_SAMPLER) {
            return 1;
        }
        if (set == D3DXRS_BOOL) {
            return std::uint64_t{type.Rows} * type.Columns;
        }
        switch (type.Class) {
        case D3DXPC_MATRIX_ROWS:
            return type.Rows;
        case D3DXPC_MATRIX_COLUMNS:
            return type.Columns;
        default:
            return 1;
        }
    }

    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_records = 0;
};

// Unfolds the elements and members of a node into nodes of their own, within the budget.
class NodeBuilder {
public:
    explicit NodeBuilder(ConstantTableData& table) : m_table(table) {}

    std::size_t Add(const std::string& name, D3DXREGISTER_SET set, UINT index, UINT count,
                    const TypeRecord& type, bool element, std::size_t defaultOffset) {
        ConstantNode node;
        node.Name = name;
        node.RegisterSet = set;
        node.RegisterIndex = index;
        node.RegisterCount = count;
        node.Class = type.Class;
        node.Type = type.Type;
        node.Rows = type.Rows;
        node.Columns = type.Columns;
        // An element node has the array's type but counts as one value; otherwise Unfold would
        // split it into elements again and again.
        node.Elements = element ? 1 : type.Elements;
        node.StructMembers = static_cast<UINT>(type.Members.size());
        node.Bytes = static_cast<UINT>(type.BytesPerElement * node.Elements);
        node.RegistersPerElement = static_cast<UINT>(type.RegistersPerElement);
        node.DefaultOffset = defaultOffset;
        node.IsElement = element;
        m_table.Nodes.push_back(std::move(node));
        return m_table.Nodes.size() - 1;
    }

    bool Unfold(std::size_t at, const TypeRecord& type) {
        // A copy, because AddChild grows Nodes and may move them, which would leave a reference
        // dangling.
        const ConstantNode parent = CopyOf(at);
        // An array gets one child for each element, all under the array's name, and struct members
        // hang below the elements. A single value without members gets no children, which ends the
        // recursion.
        if (parent.Elements > 1) {
            for (UINT e = 0; e < parent.Elements; ++e) {
                if (!AddChild(at, parent, parent.Name, type, true,
                              std::uint64_t{e} * type.RegistersPerElement, type.RegistersPerElement,
                              std::uint64_t{e} * type.BytesPerElement)) {
                    return false;
                }
            }
            return true;
        }
        // Members follow one another without gaps: a float4 and then a row-major 4 x 4 matrix in
        // float registers start at registers 0 and 1 and at bytes 0 and 16.
        std::uint64_t registers = 0;
        std::uint64_t bytes = 0;
        for (std::size_t m = 0; m < type.Members.size(); ++m) {
            const TypeRecord& member = type.Members[m];
            const std::uint64_t memberRegisters = member.RegistersPerElement * member.Elements;
            if (!AddChild(at, parent, type.MemberNames[m], member, false, registers,
                          memberRegisters, bytes)) {
                return false;
            }
            registers += memberRegisters;
            bytes += member.BytesPerElement * member.Elements;
        }
        return true;
    }

private:
    ConstantNode CopyOf(std::size_t at) const {
        ConstantNode copy = m_table.Nodes[at];
        copy.Children.clear();
        return copy;
    }

    // Adds the child that starts registerOffset registers and byteOffset bytes into the
    // parent's value; the registers the parent does not have are cut off.
    bool AddChild(std::size_t at, const ConstantNode& parent, const std::string& name,
                  const TypeRecord& type, bool element, std::uint64_t registerOffset,
                  std::uint64_t registers, std::uint64_t byteOffset) {
        if (m_table.Nodes.size() >= kMostConstantNodes) {
            return false;
        }
        // A constant may have fewer registers than its type needs. With 3 in the parent, a child
        // of 4 starting at 2 gets 1, and one starting at 4 gets 0 but still has its node.
        const std::uint64_t left =
            registerOffset < parent.RegisterCount ? parent.RegisterCount - registerOffset : 0;
        const UINT count = static_cast<UINT>(registers < left ? registers : left);
        const std::uint64_t index = parent.RegisterIndex + registerOffset;
        const std::size_t defaultOffset =
            parent.DefaultOffset == kNoDefault
                ? kNoDefault
                : parent.DefaultOffset + static_cast<std::size_t>(byteOffset);
        const std::size_t child =
            Add(name, parent.RegisterSet, static_cast<UINT>(index < kLargestExtent ? index : 0),
                count, type, element, defaultOffset);
        m_table.Nodes[at].Children.push_back(child);
        return Unfold(child, type);
    }

    ConstantTableData& m_table;
};

} // namespace

bool ReadConstantTable(const BYTE* data, std::size_t size, ConstantTableData& table) {
    // Starts from an empty table. After a false return it may hold only part of the constants and
    // must not be used.
    table = ConstantTableData();
    if (data == nullptr) {
        return false;
    }
    TableReader reader(data, size);
    DWORD headerSize = 0;
    DWORD creator = 0;
    DWORD constants = 0;
    DWORD constantInfo = 0;
    DWORD target = 0;
    if (!reader.U32(0, headerSize) || headerSize < D3DXSHADER_CONSTANTTABLE_SIZE ||
        !reader.Fits(0, headerSize) || !reader.U32(4, creator) || !reader.U32(8, table.Version) ||
        !reader.U32(12, constants) || !reader.U32(16, constantInfo) ||
        !reader.U32(20, table.Flags) || !reader.U32(24, target) ||
        !reader.Text(creator, table.Creator) || !reader.Text(target, table.Target) ||
        constants > kMostConstantNodes ||
        !reader.Fits(constantInfo, std::uint64_t{constants} * D3DXSHADER_CONSTANTINFO_SIZE)) {
        return false;
    }

    std::vector<TypeRecord> types(constants);
    NodeBuilder builder(table);
    for (DWORD i = 0; i < constants; ++i) {
        const std::uint64_t record = constantInfo + std::uint64_t{i} * D3DXSHADER_CONSTANTINFO_SIZE;
        DWORD name = 0;
        UINT set = 0;
        UINT index = 0;
        UINT count = 0;
        DWORD typeInfo = 0;
        DWORD defaultValue = 0;
        std::string text;
        if (!reader.U32(record, name) || !reader.U16(record + 4, set) ||
            !reader.U16(record + 6, index) || !reader.U16(record + 8, count) ||
            !reader.U32(record + 12, typeInfo) || !reader.U32(record + 16, defaultValue) ||
            set > D3DXRS_SAMPLER || !reader.Text(name, text) ||
            !reader.Type(typeInfo, static_cast<D3DXREGISTER_SET>(set), 0, types[i])) {
            return false;
        }
        const std::uint64_t bytes = types[i].BytesPerElement * types[i].Elements;
        // An offset of 0 means no default. A default must cover the whole type, so that the
        // offsets AddChild derives for the children stay inside the table.
        if (defaultValue != 0 && !reader.Fits(defaultValue, bytes)) {
            return false;
        }
        // Only the constant's own node is added now, so node i belongs to types[i] and the first
        // nodes are the top-level constants. Unfolding here would put children between them.
        builder.Add(text, static_cast<D3DXREGISTER_SET>(set), index, count, types[i], false,
                    defaultValue != 0 ? defaultValue : kNoDefault);
    }
    table.TopLevel = constants;
    for (DWORD i = 0; i < constants; ++i) {
        if (!builder.Unfold(i, types[i])) {
            return false;
        }
    }
    // The table keeps its own copy of the bytes, so default offsets remain usable after the
    // caller's data is gone.
    table.Bytes.assign(data, data + size);
    return true;
}

// An array of structs has elements, not members: a path must pick an element first.
bool HasConstantMembers(const ConstantNode& node) {
    return node.Class == D3DXPC_STRUCT && node.Elements == 1;
}

std::size_t ConstantElement(const ConstantTableData& table, std::size_t at, std::size_t index) {
    const ConstantNode& node = table.Nodes[at];
    if (node.Elements > 1) {
        return index < node.Children.size() ? node.Children[index] : kNoConstant;
    }
    // A single value acts as its own element 0.
    return index == 0 ? at : kNoConstant;
}

std::size_t ConstantMember(const ConstantTableData& table, std::size_t at, std::string_view name) {
    // kNoConstant as the parent means the top level. On equal names the first match wins.
    if (at == kNoConstant) {
        for (std::size_t i = 0; i < table.TopLevel; ++i) {
            if (table.Nodes[i].Name == name) {
                return i;
            }
        }
        return kNoConstant;
    }
    if (!HasConstantMembers(table.Nodes[at])) {
        return kNoConstant;
    }
    for (std::size_t child : table.Nodes[at].Children) {
        if (table.Nodes[child].Name == name) {
            return child;
        }
    }
    return kNoConstant;
}

std::size_t FindConstant(const ConstantTableData& table, std::size_t parent,
                         std::string_view name) {
    // The whole name is tried first, so a constant whose stored name itself contains a dot or
    // bracket is found.
    std::size_t at = ConstantMember(table, parent, name);
    if (at != kNoConstant) {
        return at;
    }
    // For example, lights[1].pos splits into lights and [1].pos; the loop takes element 1, then
    // the member pos, and ends when rest is empty.
    const std::size_t split = name.find_first_of(".[");
    if (split == std::string_view::npos || split == 0) {
        return kNoConstant;
    }
    at = ConstantMember(table, parent, name.substr(0, split));
    std::string_view rest = name.substr(split);
    while (at != kNoConstant && !rest.empty()) {
        if (rest[0] == '[') {
            const std::size_t close = rest.find(']');
            // Refuses [] and more than 10 digits; 10 digits can't overflow the 64-bit index.
            if (close == std::string_view::npos || close == 1 || close > 11) {
                return kNoConstant;
            }
            std::uint64_t index = 0;
            for (std::size_t i = 1; i < close; ++i) {
                if (rest[i] < '0' || rest[i] > '9') {
                    return kNoConstant;
                }
                index = index * 10 + static_cast<std::uint64_t>(rest[i] - '0');
            }
            // Stricter than ConstantElement: an index on a single value is refused here, even [0].
            if (table.Nodes[at].Elements <= 1 || index >= table.Nodes[at].Elements) {
                return kNoConstant;
            }
            at = ConstantElement(table, at, static_cast<std::size_t>(index));
            rest = rest.substr(close + 1);
        } else if (rest[0] == '.') {
            const std::size_t end = rest.find_first_of(".[", 1);
            const std::string_view member =
                rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
            // A trailing dot or two dots in a row give an empty member and end the search without
            // a result.
            at = member.empty() ? kNoConstant : ConstantMember(table, at, member);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        } else {
            // Reached when other text follows a closing bracket, as in a[0]b.
            return kNoConstant;
        }
    }
    return at;
}

} // namespace d3dx9
