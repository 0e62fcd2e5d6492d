/*
 * Lays a constant table out in one growing byte buffer and can wrap the finished bytes in a shader
 * comment. WriteConstantTable reserves the header and the block of records first, then appends
 * names, type records and defaults behind them and stores their offsets back into the reserved
 * places. ConstantTableComment then packs those bytes into tokens.
 */
#include "platform/d3dx9/detail/D3DX9ConstantTableWriter.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/system/LittleEndian.h"

namespace d3dx9 {
namespace {

// Places are handed out as offsets, not pointers, since a Reserve may move the buffer. The Put
// methods do not grow it, so their bytes must be reserved first.
class TableBytes {
public:
    std::size_t Reserve(std::size_t bytes) {
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + bytes, 0);
        return at;
    }

    void Put16(std::size_t at, UINT value) {
        LittleEndian::StoreU16(m_bytes.data() + at, static_cast<std::uint16_t>(value));
    }

    void Put32(std::size_t at, DWORD value) { LittleEndian::StoreU32(m_bytes.data() + at, value); }

    // The size leaves room for at least one zero after the text and rounds up to four: 3
    // characters take 4 bytes, 4 characters take 8. Reserve's zero fill is the terminator.
    DWORD Text(const std::string& text) {
        const std::size_t at = Reserve((text.size() + 4) / 4 * 4);
        std::memcpy(m_bytes.data() + at, text.data(), text.size());
        return static_cast<DWORD>(at);
    }

    std::vector<BYTE>& Bytes() { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

} // namespace

std::vector<BYTE> WriteConstantTable(const std::vector<ConstantTableEntry>& constants,
                                     DWORD version, const std::string& creator,
                                     const std::string& target, DWORD flags) {
    TableBytes table;
    table.Reserve(D3DXSHADER_CONSTANTTABLE_SIZE);
    table.Put32(0, D3DXSHADER_CONSTANTTABLE_SIZE);
    table.Put32(8, version);
    table.Put32(12, static_cast<DWORD>(constants.size()));
    table.Put32(20, flags);
    const std::size_t records = table.Reserve(D3DXSHADER_CONSTANTINFO_SIZE * constants.size());
    table.Put32(16, static_cast<DWORD>(records));
    for (std::size_t i = 0; i < constants.size(); ++i) {
        const ConstantTableEntry& constant = constants[i];
        const std::size_t record = records + i * D3DXSHADER_CONSTANTINFO_SIZE;
        table.Put32(record, table.Text(constant.Name));
        table.Put16(record + 4, constant.RegisterSet);
        table.Put16(record + 6, constant.RegisterIndex);
        table.Put16(record + 8, constant.RegisterCount);
        const std::size_t type = table.Reserve(D3DXSHADER_TYPEINFO_SIZE);
        table.Put16(type, constant.Class);
        table.Put16(type + 2, constant.Type);
        table.Put16(type + 4, constant.Rows);
        table.Put16(type + 6, constant.Columns);
        table.Put16(type + 8, constant.Elements);
        table.Put32(record + 12, static_cast<DWORD>(type));
        // Without a default the record's offset keeps the zero that Reserve put there.
        if (!constant.Default.empty()) {
            const std::size_t values = table.Reserve(4 * constant.Default.size());
            for (std::size_t v = 0; v < constant.Default.size(); ++v) {
                table.Put32(values + 4 * v, constant.Default[v]);
            }
            table.Put32(record + 16, static_cast<DWORD>(values));
        }
    }
    table.Put32(4, table.Text(creator));
    table.Put32(24, table.Text(target));
    // Bytes returns a reference, so without the move the whole buffer would be copied.
    return std::move(table.Bytes());
}

std::vector<DWORD> ConstantTableComment(const std::vector<BYTE>& table) {
    const std::size_t words = (table.size() + 3) / 4;
    constexpr std::size_t kLongestComment = D3DSI_COMMENTSIZE_MASK >> D3DSI_COMMENTSIZE_SHIFT;
    // The length counts the 'CTAB' word but not the comment token itself: 5 table bytes make 2
    // words and a length of 3.
    if (words + 1 > kLongestComment) {
        return {};
    }
    std::vector<DWORD> comment = {D3DSHADER_COMMENT(static_cast<DWORD>(words + 1)),
                                  D3DXSHADER_CONSTANTTABLE_FOURCC};
    for (std::size_t i = 0; i < words; ++i) {
        BYTE word[4] = {};
        // The last word may have fewer than four bytes left; the rest of it stays zero.
        std::memcpy(word, table.data() + i * 4, std::min<std::size_t>(4, table.size() - i * 4));
        comment.push_back(LittleEndian::LoadU32(word));
    }
    return comment;
}

} // namespace d3dx9
