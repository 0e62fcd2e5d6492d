// Arbitrary bytes as a cell bit grid file: the load succeeds exactly when the row size is not 0
// and the file holds the header and all 8 x b^2 bitmap bytes; a loaded grid has 8 b cells per
// side with the file's bytes as its bitmap, and saves back as the file with that side.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine-ext/CellBitGrid.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

namespace {

// A bit grid with the world's cell operations left empty.
class FuzzBitGrid : public CellBitGrid {
public:
    void SetCell(std::uint32_t, std::uint32_t, bool) override {}
    void SetCellInBlock(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, bool) override {
    }
    void SetBit(std::uint32_t, bool) override {}
    bool IsBlocked(std::uint32_t, std::uint32_t) const override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static TempFolder s_kFolder;
    static const std::string s_kPath = s_kFolder.PathOf("grid.bin");
    static const std::string s_kSaved = s_kFolder.PathOf("saved.bin");
    const std::string_view kBytes(reinterpret_cast<const char*>(pucData), uiSize);
    if (!s_kFolder.IsValid() || !s_kFolder.WriteFile("grid.bin", kBytes)) {
        std::abort();
    }
    FuzzBitGrid kGrid;
    const bool bLoaded = kGrid.Load(s_kPath.c_str());
    std::uint64_t ulRowBytes = 0;
    if (uiSize >= 8) {
        ulRowBytes = LittleEndian::LoadU32(pucData);
    }
    const bool bFits = ulRowBytes > 0 && ulRowBytes * ulRowBytes <= (uiSize - 8) / 8;
    if (bLoaded != bFits) {
        std::abort(); // loaded exactly when every row is there
    }
    if (!bLoaded) {
        return 0;
    }
    const std::uint64_t ulBitmapSize = 8 * ulRowBytes * ulRowBytes;
    if (kGrid.m_uiCellsPerSide != 8 * ulRowBytes || kGrid.m_uiBitmapSize != ulBitmapSize ||
        std::memcmp(kGrid.m_pucBitmap, pucData + 8, ulBitmapSize) != 0) {
        std::abort();
    }
    std::string kSaved;
    if (!kGrid.Save(s_kSaved.c_str()) || !s_kFolder.ReadFile("saved.bin", kSaved) ||
        kSaved.size() != 8 + ulBitmapSize || kSaved.compare(0, 4, kBytes.substr(0, 4)) != 0 ||
        LittleEndian::LoadU32(kSaved.data() + 4) != 8 * ulRowBytes ||
        kSaved.compare(8, ulBitmapSize, kBytes.substr(8, ulBitmapSize)) != 0) {
        std::abort();
    }
    return 0;
}
