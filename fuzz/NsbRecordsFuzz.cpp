// Arbitrary bytes as one record of a binary shader file, read at any of the file versions. The
// first byte chooses the record (attribute, attribute table, state group, optional state group,
// packing definition, constant map, optional constant map, user-defined data block or set), the
// second the version (0x00010001 plus its value modulo 16), bit 0 of the third the byte order;
// the rest is the record. The reads stay inside the bytes (the sanitizers watch the
// allocations their counts and lengths size), and a record that reads writes the newest form,
// which reads back whole at the newest version and writes the same bytes again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/object/NiMemStream.h"
#include "engine/shaders/nsb/NSBAttributeTable.h"
#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "engine/shaders/nsb/NSBPackingDef.h"
#include "engine/shaders/nsb/NSBStateGroup.h"
#include "engine/shaders/nsb/NSBUserDefinedDataSet.h"

namespace {

// One record of each kind, read and written through the same calls.
class Record {
public:
    explicit Record(std::uint8_t ucKind) : m_ucKind(ucKind % 9) {
        m_spMap = new NSBConstantMap;
        m_spBlock = new NSBUserDefinedDataBlock;
        m_spSet = new NSBUserDefinedDataSet;
    }

    bool Load(NiBinaryStream& kStream) {
        switch (m_ucKind) {
        case 0:
            if (!m_kAttribute.LoadBinary(kStream)) {
                return false;
            }
            // The framework description of whatever type was read.
            m_kAttribute.GetShaderAttributeDesc();
            return true;
        case 1:
            return m_kTable.LoadBinary(kStream);
        case 2:
            return m_kGroup.LoadBinary(kStream);
        case 3:
            return NSBLoadOptionalStateGroup(kStream, m_spOptionalGroup);
        case 4:
            return m_kPackingDef.LoadBinary(kStream);
        case 5:
            return m_spMap->LoadBinary(kStream);
        case 6:
            return NSBLoadOptionalConstantMap(kStream, m_spOptionalMap);
        case 7:
            return m_spBlock->LoadBinary(kStream);
        default:
            return m_spSet->LoadBinary(kStream);
        }
    }

    bool Save(NiBinaryStream& kStream) {
        switch (m_ucKind) {
        case 0:
            return m_kAttribute.SaveBinary(kStream);
        case 1:
            return m_kTable.SaveBinary(kStream);
        case 2:
            return m_kGroup.SaveBinary(kStream);
        case 3:
            return NSBSaveOptionalStateGroup(kStream, m_spOptionalGroup.get());
        case 4:
            return m_kPackingDef.SaveBinary(kStream);
        case 5:
            return m_spMap->SaveBinary(kStream);
        case 6:
            return NSBSaveOptionalConstantMap(kStream, m_spOptionalMap);
        case 7:
            return m_spBlock->SaveBinary(kStream);
        default:
            return m_spSet->SaveBinary(kStream);
        }
    }

private:
    std::uint8_t m_ucKind;
    NSBAttributeDesc m_kAttribute;
    NSBAttributeTable m_kTable;
    NSBStateGroup m_kGroup;
    std::unique_ptr<NSBStateGroup> m_spOptionalGroup;
    NSBPackingDef m_kPackingDef;
    NSBConstantMapPtr m_spMap;
    NSBConstantMapPtr m_spOptionalMap;
    NSBUserDefinedDataBlockPtr m_spBlock;
    NSBUserDefinedDataSetPtr m_spSet;
};

// Writes the record into a new stream of that byte order and gives its bytes.
std::unique_ptr<char[]> Write(Record& kRecord, bool bSwap, std::uint32_t& uiSize) {
    NiMemStream kOut;
    kOut.SetEndianSwap(bSwap);
    if (!kRecord.Save(kOut)) {
        std::abort(); // what was read can be written
    }
    uiSize = kOut.GetSize();
    return kOut.GetBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    if (uiSize < 3 || uiSize > 0xFFFFFFFFu) {
        return 0;
    }
    const std::uint8_t ucKind = pucData[0];
    const std::uint32_t uiVersion = 0x00010001u + (pucData[1] % 16u);
    const bool bSwap = (pucData[2] & 1) != 0;

    NSBSetReadVersion(uiVersion);
    Record kRecord(ucKind);
    NiMemStream kIn(pucData + 3, static_cast<std::uint32_t>(uiSize - 3));
    kIn.SetEndianSwap(bSwap);
    const bool bRead = kRecord.Load(kIn);
    if (kIn.GetPosition() > uiSize - 3) {
        std::abort(); // a read past the record
    }
    if (bRead) {
        std::uint32_t uiFirstSize = 0;
        const std::unique_ptr<char[]> spFirst = Write(kRecord, bSwap, uiFirstSize);

        NSBSetReadVersion(NSB_VERSION);
        Record kAgain(ucKind);
        NiMemStream kBack(spFirst.get(), uiFirstSize);
        kBack.SetEndianSwap(bSwap);
        if (!kAgain.Load(kBack) || kBack.GetRemainingBytes() != 0) {
            std::abort(); // the newest form reads back whole
        }
        std::uint32_t uiSecondSize = 0;
        const std::unique_ptr<char[]> spSecond = Write(kAgain, bSwap, uiSecondSize);
        if (uiSecondSize != uiFirstSize ||
            (uiFirstSize > 0 && std::memcmp(spFirst.get(), spSecond.get(), uiFirstSize) != 0)) {
            std::abort(); // and writes the same bytes again
        }
    }
    NSBSetReadVersion(NSB_VERSION);
    return 0;
}
