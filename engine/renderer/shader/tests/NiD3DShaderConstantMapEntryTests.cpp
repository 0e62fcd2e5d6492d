/*
 * Checks one shader constant map entry: its texts, its data pointer and the fields packed into its
 * flags. Texts are copied into buffers of the entry's own, while data is either copied or
 * borrowed, and the entry remembers which so that it frees only what it owns. The flags word holds
 * the attribute type in its lowest byte, the object type in the next byte and the mapping in its
 * high bits, so several getters read parts of the same value.
 */
#include "engine/renderer/shader/NiD3DShaderConstantMapEntry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using Entry = NiD3DShaderConstantMapEntry;

TEST(NiD3DShaderConstantMapEntry, StartsEmpty) {
    NiD3DShaderConstantMapEntryPtr spEntry = new Entry;
    EXPECT_EQ(spEntry->GetKey(), nullptr);
    EXPECT_EQ(spEntry->GetVariableName(), nullptr);
    EXPECT_EQ(spEntry->GetDataSource(), nullptr);
    EXPECT_FALSE(spEntry->GetOwnData());
    EXPECT_EQ(spEntry->GetFlags(), 0u);
    EXPECT_EQ(spEntry->GetDataSize(), 0u);
    EXPECT_EQ(spEntry->GetAttributeType(), Entry::ATTRIB_TYPE_UNDEFINED);
}

TEST(NiD3DShaderConstantMapEntry, TextSettersKeepAFittingBufferAndClearOnNullOrEmpty) {
    // The key and the variable name follow the same rules, so one body runs for both setters, and
    // the matching getter is picked by comparing the member pointer.
    for (void (Entry::*pfnSet)(const char*) : {&Entry::SetKey, &Entry::SetVariableName}) {
        const char* (Entry::*pfnGet)() const =
            pfnSet == &Entry::SetKey ? &Entry::GetKey : &Entry::GetVariableName;
        Entry kEntry;

        (kEntry.*pfnSet)("WorldViewProj");
        const char* pcFirst = (kEntry.*pfnGet)();
        ASSERT_NE(pcFirst, nullptr);
        EXPECT_STREQ(pcFirst, "WorldViewProj");

        // A shorter text goes into the same buffer.
        (kEntry.*pfnSet)("View");
        // The pointer is unchanged: 4 characters fit in the buffer made for 13, so nothing is
        // allocated.
        EXPECT_EQ((kEntry.*pfnGet)(), pcFirst);
        EXPECT_STREQ((kEntry.*pfnGet)(), "View");

        // The buffer's own text again changes nothing.
        (kEntry.*pfnSet)((kEntry.*pfnGet)());
        // Source and target are the same memory here, so the setter must not free or clear the
        // buffer before it has read the text.
        EXPECT_STREQ((kEntry.*pfnGet)(), "View");

        // A longer one than the present text gets a buffer of its own.
        (kEntry.*pfnSet)("InvWorldViewProjTranspose");
        // Growing from 4 to 25 characters may replace the buffer, so pcFirst must not be used
        // after this point.
        EXPECT_STREQ((kEntry.*pfnGet)(), "InvWorldViewProjTranspose");

        (kEntry.*pfnSet)("");
        EXPECT_EQ((kEntry.*pfnGet)(), nullptr);
        (kEntry.*pfnSet)("time");
        (kEntry.*pfnSet)(nullptr);
        // A text was set just before, so null has something to clear.
        EXPECT_EQ((kEntry.*pfnGet)(), nullptr);
    }
}

TEST(NiD3DShaderConstantMapEntry, SetDataCopiesOrBorrows) {
    float afSource[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    Entry kEntry;

    // The arguments are size in bytes, stride, source and whether to copy.
    kEntry.SetData(sizeof(afSource), 4, afSource, true);
    ASSERT_NE(kEntry.GetDataSource(), nullptr);
    EXPECT_NE(kEntry.GetDataSource(), afSource);
    EXPECT_TRUE(kEntry.GetOwnData());
    EXPECT_EQ(kEntry.GetDataSize(), 16u);
    EXPECT_EQ(kEntry.GetDataStride(), 4u);
    // The caller's array changes after the call, but the entry still answers 1.0 because it reads
    // its own copy.
    afSource[0] = 9.0f;
    float afCopy[4];
    std::memcpy(afCopy, kEntry.GetDataSource(), sizeof(afCopy));
    EXPECT_EQ(afCopy[0], 1.0f);
    EXPECT_EQ(afCopy[3], 4.0f);

    // Borrowing frees the copy (the sanitizer sees a leak otherwise) and keeps the pointer.
    kEntry.SetData(8, 4, afSource, false);
    EXPECT_EQ(kEntry.GetDataSource(), afSource);
    EXPECT_FALSE(kEntry.GetOwnData());
    EXPECT_EQ(kEntry.GetDataSize(), 8u);

    // A copy of the entry's own data is taken before the old data goes.
    kEntry.SetData(16, 4, afSource, true);
    // The source is the entry's own buffer. Freeing the old data before copying would read
    // released memory.
    kEntry.SetData(16, 16, kEntry.GetDataSource(), true);
    ASSERT_NE(kEntry.GetDataSource(), nullptr);
    std::memcpy(afCopy, kEntry.GetDataSource(), sizeof(afCopy));
    // The array held 9 in its first element when it was copied again, and that value survives the
    // copy from the entry to itself.
    EXPECT_EQ(afCopy[0], 9.0f);
    EXPECT_EQ(kEntry.GetDataStride(), 16u);

    // Borrowing its own data again keeps it owned.
    kEntry.SetData(12, 4, kEntry.GetDataSource(), false);
    // Dropping ownership here would leave nobody to free the buffer. Size and stride still change,
    // from 16 to 12 bytes and from 16 to 4.
    EXPECT_TRUE(kEntry.GetOwnData());
    EXPECT_EQ(kEntry.GetDataSize(), 12u);

    // A null source leaves nothing to copy, so the entry ends up without data and without
    // ownership even though a copy was asked for.
    kEntry.SetData(16, 4, nullptr, true);
    EXPECT_EQ(kEntry.GetDataSource(), nullptr);
    EXPECT_FALSE(kEntry.GetOwnData());
}

TEST(NiD3DShaderConstantMapEntry, FieldSettersStoreWhatTheyAreGiven) {
    Entry kEntry;
    kEntry.SetInternal(23);
    kEntry.SetFlags(0x20000008);
    kEntry.SetExtra(0x00220000);
    kEntry.SetShaderRegister(Entry::NO_REGISTER);
    kEntry.SetRegisterCount(3);
    EXPECT_EQ(kEntry.GetInternal(), 23u);
    EXPECT_EQ(kEntry.GetFlags(), 0x20000008u);
    EXPECT_EQ(kEntry.GetMapping(), Entry::MAPPING_DEFINED);
    EXPECT_EQ(kEntry.GetExtra(), 0x00220000u);
    EXPECT_EQ(kEntry.GetShaderRegister(), 0xFFFFFFFFu);
    EXPECT_EQ(kEntry.GetRegisterCount(), 3u);

    // The type byte is replaced alone.
    kEntry.SetFlags(0x60000307);
    kEntry.SetAttributeType(Entry::ATTRIB_TYPE_MATRIX4);
    // Only the last byte changes, from 07 to 09. The object byte 03 and the mapping bits of
    // 0x60000000 stay as they were.
    EXPECT_EQ(kEntry.GetFlags(), 0x60000309u);
    EXPECT_EQ(kEntry.GetObjectType(), Entry::OBJECT_DIRECTIONALLIGHT);
    EXPECT_EQ(kEntry.GetMapping(), Entry::MAPPING_OBJECT);
}

// Each type test answers true for exactly one type code.
TEST(NiD3DShaderConstantMapEntry, EachTypeTestMatchesOneTypeCode) {
    // Pairs a member test with the one code it accepts; the name is there for the failure message.
    struct TypeTest {
        const char* m_pcName;
        bool (Entry::*m_pfnTest)() const;
        std::uint32_t m_uiType;
    };
    const TypeTest akTests[] = {
        {"IsBool", &Entry::IsBool, 1},       {"IsUnsignedInt", &Entry::IsUnsignedInt, 3},
        {"IsFloat", &Entry::IsFloat, 4},     {"IsPoint2", &Entry::IsPoint2, 5},
        {"IsPoint3", &Entry::IsPoint3, 6},   {"IsPoint4", &Entry::IsPoint4, 7},
        {"IsMatrix3", &Entry::IsMatrix3, 8}, {"IsMatrix4", &Entry::IsMatrix4, 9},
        {"IsColor", &Entry::IsColor, 10},    {"IsTexture", &Entry::IsTexture, 11},
    };
    Entry kEntry;
    // The loop covers the whole type byte, so codes without a test of their own, such as 0, 2 and
    // 12, must be turned down by all ten.
    for (std::uint32_t uiType = 0; uiType <= 0xFF; uiType++) {
        // Other flag bits do not disturb the tests.
        kEntry.SetFlags(0x30000200 | uiType);
        for (const TypeTest& kTest : akTests) {
            EXPECT_EQ((kEntry.*kTest.m_pfnTest)(), uiType == kTest.m_uiType)
                << kTest.m_pcName << " of type " << uiType;
        }
    }
}

TEST(NiD3DShaderConstantMapEntry, TypeTablesAreIdentitiesAndAnswerZeroPastTheirEnd) {
    for (std::uint32_t ui = 0; ui <= 13; ui++) {
        EXPECT_EQ(Entry::LookUpAttributeType(ui), ui);
    }
    // The table ends at 13, and a larger code gives the undefined type instead of a read past the
    // end.
    EXPECT_EQ(Entry::LookUpAttributeType(14), Entry::ATTRIB_TYPE_UNDEFINED);
    EXPECT_EQ(Entry::LookUpAttributeType(0xFF), Entry::ATTRIB_TYPE_UNDEFINED);

    Entry kEntry;
    for (std::uint32_t ui = 0; ui <= 0xFF; ui++) {
        kEntry.SetFlags(0x60000007 | (ui << 8));
        // Object types end at 8. For byte 9 the flags are 0x60000907 and the answer is 0.
        EXPECT_EQ(kEntry.GetObjectType(), ui <= 8 ? ui : 0u) << "object byte " << ui;
    }
    // The low byte is 14, one past the attribute table, so the getter has to apply the same limit
    // as the direct lookup.
    kEntry.SetFlags(0x0000000E);
    EXPECT_EQ(kEntry.GetAttributeType(), Entry::ATTRIB_TYPE_UNDEFINED);
}

} // namespace
