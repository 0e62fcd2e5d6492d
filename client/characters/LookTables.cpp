/*
 * Looks up rows of the hair, hair colour and face tables and builds the lists of choices a screen
 * can offer. The list functions share one shape: walk the table from row 0, keep the rows whose
 * grade byte passes a predicate, and return their indices as bytes. The creation lists are the
 * same functions with a predicate that accepts grade 0. A table that is not loaded gives null,
 * false or an empty list.
 */
#include "client/characters/LookTables.h"

#include "client/characters/CharClass.h"
#include "client/characters/LookRows.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTableHolders.h"

namespace {

// The largest row position an appearance byte carries.
constexpr std::uint32_t kMaxByteRow = 255;

// TableOf
//   The loaded table of a holder class; null without its holder.
template <typename Holder>
const DataTable* TableOf() {
    const Holder* pkHolder = Holder::Instance();
    return pkHolder != nullptr ? &pkHolder->GetTable() : nullptr;
}

// HairAvailabilityOffset
//   The row offset of a class line's availability; 0 for a class outside the five lines.
std::uint32_t HairAvailabilityOffset(std::uint8_t ucClassLine) {
    switch (ucClassLine) {
    case 1:
        return 66;
    case 11:
        return 70;
    case 6:
        return 74;
    case 16:
    case 21:
        return 78;
    default:
        return 0;
    }
}

// RowsOfGrades
//   The row indices (up to 255) of the table whose u8 grade at the offset is wanted.
std::vector<std::uint8_t> RowsOfGrades(const DataTable* pkTable, std::uint32_t uiGradeOffset,
                                       const LookGradeWanted& kWanted) {
    std::vector<std::uint8_t> kRows;
    if (pkTable == nullptr) {
        return kRows;
    }
    const std::uint32_t uiCount = pkTable->GetRecordCount();
    // The second bound keeps the cast below from wrapping: in a table of 300 rows, index 256 would
    // come out as 0 and name the wrong row.
    for (std::uint32_t i = 0; i < uiCount && i <= kMaxByteRow; i++) {
        std::uint8_t ucGrade = 0;
        if (RowU8(pkTable->GetRecord(i), uiGradeOffset, ucGrade) && kWanted(ucGrade)) {
            kRows.push_back(static_cast<std::uint8_t>(i));
        }
    }
    return kRows;
}

// OfferedAtCreation
//   The grade of the parts creation offers.
bool OfferedAtCreation(std::uint8_t ucGrade) {
    return ucGrade == 0;
}

} // namespace

const std::uint8_t* FindHairInfo(std::uint8_t ucHairId) {
    const DataTable* pkTable = TableOf<HairInfoHolder>();
    if (pkTable == nullptr) {
        return nullptr;
    }
    const std::uint32_t uiCount = pkTable->GetRecordCount();
    for (std::uint32_t i = 0; i < uiCount; i++) {
        const std::uint8_t* pucRow = pkTable->GetRecord(i);
        std::uint8_t ucId = 0;
        if (RowU8(pucRow, 0, ucId) && ucId == ucHairId) {
            return pucRow;
        }
    }
    return nullptr;
}

const std::uint8_t* FindHairColorInfo(std::uint32_t uiIndex) {
    const DataTable* pkTable = TableOf<HairColorInfoHolder>();
    return pkTable != nullptr ? pkTable->GetRecord(uiIndex) : nullptr;
}

const std::uint8_t* FindFaceInfo(std::uint32_t uiIndex) {
    const DataTable* pkTable = TableOf<FaceInfoHolder>();
    return pkTable != nullptr ? pkTable->GetRecord(uiIndex) : nullptr;
}

bool GetFaceDefaults(std::uint32_t uiRow, std::uint8_t ucClassLine, std::uint8_t ucGender,
                     std::uint8_t& ucModel, std::uint8_t& ucTexture) {
    // Both outputs are set before the first return, so a caller that ignores the result still gets
    // kNoFaceNumber rather than leftovers.
    ucModel = kNoFaceNumber;
    ucTexture = kNoFaceNumber;
    const std::uint8_t* pucRow = FindFaceInfo(uiRow);
    if (pucRow == nullptr) {
        return false;
    }
    // A class id that is not its own line's base gets no numbers, though the row exists. Zero is
    // refused by itself because 0 - 1 would become a huge unsigned value in the division below.
    if (ucClassLine == 0 || ucClassLine != GetBaseClassId(ucClassLine)) {
        return true;
    }
    // Lines 1, 6, 11, 16, 21 are pairs 0-4; the male pair comes first.
    const std::uint32_t uiPair = (ucClassLine - 1) / 5u * 2u + (ucGender != 0 ? 0u : 1u);
    const std::uint32_t uiOffset = kFaceDefaultsOffset + uiPair * 2u;
    std::uint8_t ucA = 0;
    std::uint8_t ucB = 0;
    // Both bytes are read before either output changes, so a row that ends between them does not
    // give half a pair.
    if (RowU8(pucRow, uiOffset, ucA) && RowU8(pucRow, uiOffset + 1, ucB)) {
        ucModel = ucA;
        ucTexture = ucB;
    }
    return true;
}

std::vector<std::uint8_t> GetCreationHairRows(std::uint8_t ucClassId, std::uint8_t ucGender) {
    return GetHairRowsOfGrades(ucClassId, ucGender, OfferedAtCreation);
}

std::vector<std::uint8_t> GetHairRowsOfGrades(std::uint8_t ucClassId, std::uint8_t ucGender,
                                              const LookGradeWanted& kWanted) {
    std::vector<std::uint8_t> kRows;
    const DataTable* pkTable = TableOf<HairInfoHolder>();
    // The class is reduced to its line first, so an advanced class is offered the same hair as its
    // base class.
    const std::uint32_t uiColumn = HairAvailabilityOffset(GetBaseClassId(ucClassId));
    if (pkTable == nullptr || uiColumn == 0) {
        return kRows;
    }
    const std::uint32_t uiWanted = ucGender != 0 ? 1u : 2u;
    const std::uint32_t uiCount = pkTable->GetRecordCount();
    for (std::uint32_t i = 0; i < uiCount && i <= kMaxByteRow; i++) {
        const std::uint8_t* pucRow = pkTable->GetRecord(i);
        std::uint8_t ucGrade = 0;
        std::uint32_t uiAvailability = 0;
        // A row too short for the grade or the line's column is left out, and so is an
        // availability outside 1 to 3, such as 0.
        if (RowU8(pucRow, kHairGradeOffset, ucGrade) && kWanted(ucGrade) &&
            RowU32(pucRow, uiColumn, uiAvailability) &&
            (uiAvailability == 3 || uiAvailability == uiWanted)) {
            kRows.push_back(static_cast<std::uint8_t>(i));
        }
    }
    return kRows;
}

std::vector<std::uint8_t> GetCreationHairColorRows() {
    return GetHairColorRowsOfGrades(OfferedAtCreation);
}

std::vector<std::uint8_t> GetCreationFaceRows() {
    return GetFaceRowsOfGrades(OfferedAtCreation);
}

std::vector<std::uint8_t> GetHairColorRowsOfGrades(const LookGradeWanted& kWanted) {
    return RowsOfGrades(TableOf<HairColorInfoHolder>(), kHairColorGradeOffset, kWanted);
}

std::vector<std::uint8_t> GetFaceRowsOfGrades(const LookGradeWanted& kWanted) {
    return RowsOfGrades(TableOf<FaceInfoHolder>(), kFaceGradeOffset, kWanted);
}
