#include "platform/win32/detail/ClipboardStore.h"

#include <cstring>

namespace win32detail {

ClipboardStore& Clipboard() {
    static ClipboardStore s_store;
    return s_store;
}

std::unique_ptr<ClipboardBlock> MakeClipboardBlock(const char* bytes, std::size_t size) {
    auto block = std::make_unique<ClipboardBlock>();
    block->Bytes.assign(size + 1, '\0');
    if (size != 0) {
        std::memcpy(block->Bytes.data(), bytes, size);
    }
    return block;
}

bool IsRegisteredClipboardFormat(UINT format) {
    return format >= kFirstRegisteredClipboardFormat &&
           format - kFirstRegisteredClipboardFormat < Clipboard().FormatIds.size();
}

} // namespace win32detail
