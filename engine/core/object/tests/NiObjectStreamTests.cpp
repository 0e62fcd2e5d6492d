/*
 * Checks that object graphs survive a save and a load, and that damaged input is refused with the
 * right error code and no objects left behind. Small test classes read and write their own fields
 * and links, and a fixture registers their create functions by class name, because a load finds
 * classes through the loader registry. Tests either save live objects or build file bytes by hand,
 * then load them: objects are read first with their links queued as ids, and ResolveLinks later
 * turns those ids into pointers. A global counter and the live object count expose leaks when each
 * fixture test ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiMemStream.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiObjectStream.h"
#include "platform/system/DebugOutput.h"
#include "testkit/ByteBuilder.h"
#include "testkit/TempFolder.h"

namespace {

// Raised by the LinkedObject constructor and lowered by its destructor. Tests compare it with
// exact numbers while a stream is still in scope, to see what that stream keeps alive.
int g_iLinkedObjectsAlive = 0;

// A streamable object with one number and one owning link, enough to build shared and
// unreachable objects in a file.
class LinkedObject : public NiObject {
    NiDeclareTypeRecord(LinkedObject, NiObject);

public:
    LinkedObject() { g_iLinkedObjectsAlive++; }
    ~LinkedObject() override { g_iLinkedObjectsAlive--; }

    static NiObject* CreateObject() { return new LinkedObject; }

    // Reads the fields in the order SaveBinary writes them, the number and then the link. The
    // child cannot be set here, since the object it names may not have been read yet.
    void LoadBinary(NiObjectStream& kStream) override {
        NiObject::LoadBinary(kStream);
        kStream.LoadBinary(m_uiValue);
        // Only queues the id. ResolveLinks must take exactly one link for it, or the load ends
        // with ERROR_LINK_MISMATCH.
        kStream.ReadLinkID();
    }
    // Takes the one link queued by LoadBinary. The typed getter makes the load fail when the id
    // names an object of another class, which the LinkOfTheWrongClass case relies on.
    void ResolveLinks(NiObjectStream& kStream) override {
        NiObject::ResolveLinks(kStream);
        m_spChild = kStream.GetObjectFromLinkIDAs<LinkedObject>();
    }
    bool RegisterForSave(NiObjectStream& kStream) override {
        // A false from the base class ends the walk here, so a child reached through two parents
        // is listed, and later written, a single time.
        if (!NiObject::RegisterForSave(kStream)) {
            return false;
        }
        if (m_spChild) {
            m_spChild->RegisterForSave(kStream);
        }
        return true;
    }
    // Must mirror LoadBinary field for field. Nothing in the object's own data marks its length,
    // so a changed order or size here would shift all that is read after it.
    void SaveBinary(NiObjectStream& kStream) override {
        NiObject::SaveBinary(kStream);
        kStream.SaveBinary(m_uiValue);
        // A null child is written as NULL_LINK_ID, so each object takes the same eight bytes: four
        // for the number and four for the link.
        kStream.SaveLinkID(m_spChild);
    }

    std::uint32_t m_uiValue = 0;
    // Owning, so a child lives as long as any parent. A cycle of these links would keep its
    // objects alive for good and fail the checks in TearDown.
    NiRefPtr<LinkedObject> m_spChild;
};

// A second class, so that a link of the wrong kind can be written.
class OtherObject : public NiObject {
    // Adds no fields of its own, so in the hand-built files it takes up no bytes beyond its type
    // index.
    NiDeclareTypeRecord(OtherObject, NiObject);

public:
    static NiObject* CreateObject() { return new OtherObject; }
};

// A class whose load and link can be made to disagree: its fields say how many link ids and
// counts LoadBinary queues and how many of each ResolveLinks takes.
class SpanObject : public NiObject {
    NiDeclareTypeRecord(SpanObject, NiObject);

public:
    static NiObject* CreateObject() { return new SpanObject; }

    // The data is a number of ids, the ids themselves, a number of counts, and then how many ids
    // and counts ResolveLinks shall take. Because the file sets both sides, a test can make them
    // differ without a class for each case.
    void LoadBinary(NiObjectStream& kStream) override {
        NiObject::LoadBinary(kStream);
        std::uint32_t uiQueueIDs = 0;
        kStream.LoadBinary(uiQueueIDs);
        // Stopping at a failed read keeps a huge number in short data from looping on long after
        // the bytes have run out.
        for (std::uint32_t ui = 0; ui < uiQueueIDs && !kStream.HasReadFailed(); ui++) {
            kStream.ReadLinkID();
        }
        std::uint32_t uiQueueCounts = 0;
        kStream.LoadBinary(uiQueueCounts);
        // Capped at 16, as no bytes are read inside this loop that could run out. The queued
        // values are just 0, 1, 2 and so on; the tests look at how many are queued, not at what
        // they are.
        for (std::uint32_t ui = 0; ui < uiQueueCounts && ui < 16; ui++) {
            kStream.SetNumberOfLinkIDs(ui);
        }
        kStream.LoadBinary(m_uiTakeIDs);
        kStream.LoadBinary(m_uiTakeCounts);
    }
    void ResolveLinks(NiObjectStream& kStream) override {
        NiObject::ResolveLinks(kStream);
        // Deliberately not limited to what was queued: with 3 ids queued and 4 to take, the fourth
        // call asks for a link this object does not have, and the stream has to cope with that.
        for (std::uint32_t ui = 0; ui < m_uiTakeIDs; ui++) {
            m_kTaken.push_back(kStream.GetObjectFromLinkID());
        }
        for (std::uint32_t ui = 0; ui < m_uiTakeCounts; ui++) {
            kStream.GetNumberOfLinkIDs();
        }
    }

    std::uint32_t m_uiTakeIDs = 0;
    std::uint32_t m_uiTakeCounts = 0;
    // Plain pointers that keep nothing alive. They are good only while something else, such as the
    // stream's top-level list, holds the objects.
    std::vector<NiObject*> m_kTaken;
};

// Gives each test the three loaders it needs, then puts the registry back and checks that no
// object outlived the test.
class NiObjectStreamTest : public testing::Test {
protected:
    void SetUp() override {
        // Must be asked before Create, otherwise the answer would always be true and TearDown
        // would never destroy a registry made here.
        m_bRegistryExisted = NiLoaderRegistry::Exists();
        NiLoaderRegistry::Create();
        NiLoaderRegistry::RegisterLoader("LinkedObject", LinkedObject::CreateObject);
        NiLoaderRegistry::RegisterLoader("OtherObject", OtherObject::CreateObject);
        NiLoaderRegistry::RegisterLoader("SpanObject", SpanObject::CreateObject);
        // The baseline for TearDown. It is a difference that counts, so objects that were alive
        // before the test do no harm.
        m_uiLiveBefore = NiRefObject::GetLiveObjectCount();
    }
    // Runs after the test body has returned, so its local streams and smart pointers are already
    // gone and whatever is still counted has leaked.
    void TearDown() override {
        EXPECT_EQ(g_iLinkedObjectsAlive, 0);
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveBefore);
        NiLoaderRegistry::UnregisterLoader("LinkedObject");
        NiLoaderRegistry::UnregisterLoader("OtherObject");
        NiLoaderRegistry::UnregisterLoader("SpanObject");
        // A registry that was there before the test is left in place, with only the three test
        // loaders taken out of it.
        if (!m_bRegistryExisted) {
            NiLoaderRegistry::Destroy();
        }
    }

    // The bytes of a 20.0.0.4 file: header, type table, group table, then the caller's objects.
    static ByteBuilder Header(std::uint32_t uiVersion, std::uint32_t uiObjects) {
        ByteBuilder kBytes;
        kBytes.Text("Voduroru File Format, Version 20.0.0.4\n").U32(uiVersion);
        if (uiVersion >= NiStreamVersion(20, 0, 0, 3)) {
            kBytes.U8(1);
        }
        if (uiVersion >= NiStreamVersion(10, 0, 1, 8)) {
            kBytes.U32(0);
        }
        // The number of objects ends the header. The caller must follow it with the type table,
        // one type index per object, the group table, the objects and the top-level list, in that
        // order.
        kBytes.U32(uiObjects);
        return kBytes;
    }

    static bool Load(NiObjectStream& kStream, const ByteBuilder& kBytes) {
        return kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                            static_cast<std::uint32_t>(kBytes.Size()));
    }

    bool m_bRegistryExisted = false;
    std::uint32_t m_uiLiveBefore = 0;
};

TEST_F(NiObjectStreamTest, EmptyFileLoadsWithNoObjects) {
    ByteBuilder kBytes = Header(NiStreamVersion(20, 0, 0, 4), 0);
    // No types, no groups and no top-level entries. With zero objects there are no type indices
    // between the type table and the group count.
    kBytes.U16(0).U32(0).U32(0);
    NiObjectStream kStream;
    EXPECT_TRUE(Load(kStream, kBytes));
    EXPECT_EQ(kStream.GetObjectCount(), 0u);
    EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_NONE);
    EXPECT_EQ(kStream.GetFileVersion(), NiStreamVersion(20, 0, 0, 4));
}

TEST_F(NiObjectStreamTest, SharedChildIsWrittenOnceAndComesBackShared) {
    NiRefPtr<LinkedObject> spChild = new LinkedObject;
    spChild->m_uiValue = 7;
    NiRefPtr<LinkedObject> spFirst = new LinkedObject;
    spFirst->m_uiValue = 1;
    spFirst->m_spChild = spChild;
    NiRefPtr<LinkedObject> spSecond = new LinkedObject;
    spSecond->m_uiValue = 2;
    spSecond->m_spChild = spChild;

    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    {
        // Lives in its own block so the saving stream is gone before the load. The three originals
        // stay alive through the local pointers, which is why six objects are counted at the end.
        NiObjectStream kStream;
        kStream.InsertObject(spFirst);
        kStream.InsertObject(spSecond);
        ASSERT_TRUE(kStream.Save(spBuffer, uiSize));
    }

    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(spBuffer.get(), uiSize));
    // Two and not three: the child is in the file but was never inserted, so it is reached only
    // through its parents.
    ASSERT_EQ(kStream.GetObjectCount(), 2u);
    auto* pkFirst = NiDynamicCast<LinkedObject>(kStream.GetObjectAt(0));
    auto* pkSecond = NiDynamicCast<LinkedObject>(kStream.GetObjectAt(1));
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(pkFirst->m_uiValue, 1u);
    EXPECT_EQ(pkSecond->m_uiValue, 2u);
    ASSERT_NE(pkFirst->m_spChild, nullptr);
    // Compares pointers, not values. Two separate copies of the child, both holding 7, would fail
    // here.
    EXPECT_EQ(pkFirst->m_spChild, pkSecond->m_spChild);
    EXPECT_EQ(pkFirst->m_spChild->m_uiValue, 7u);
    EXPECT_EQ(g_iLinkedObjectsAlive, 6); // three saved, three loaded
}

// A save into memory sizes its buffer with a counting pass first; the bytes must be those of
// the one-pass save to a stream and to a file, and stay the same when saved twice in a row.
TEST_F(NiObjectStreamTest, SavedBytesArePinnedAndAlikeInMemoryStreamAndFile) {
    NiRefPtr<LinkedObject> spChild = new LinkedObject;
    spChild->m_uiValue = 7;
    NiRefPtr<LinkedObject> spFirst = new LinkedObject;
    spFirst->m_uiValue = 1;
    spFirst->m_spChild = spChild;
    NiRefPtr<LinkedObject> spSecond = new LinkedObject;
    spSecond->m_uiValue = 0x01020304;
    spSecond->m_spChild = spChild;
    const auto Insert = [&](NiObjectStream& kStream) {
        kStream.InsertObject(spFirst);
        // The null between the two objects must keep its place in the top-level list of the file.
        kStream.InsertObject(nullptr);
        kStream.InsertObject(spSecond);
    };

    // Objects in the order they register: first, its child, second.
    ByteBuilder kExpected = Header(NiStreamVersion(20, 0, 0, 4), 3);
    // One class name, then a type index of 0 for each of the three objects, then an empty group
    // table.
    kExpected.U16(1).SizedText("LinkedObject").U16(0).U16(0).U16(0).U32(0);
    // Object 0 has the value 1 and links to object 1; object 1, the child, has the value 7 and no
    // child of its own.
    kExpected.U32(1).U32(1).U32(7).U32(NiObjectStream::NULL_LINK_ID);
    // Object 2 links to object 1 as well. Its value has four different bytes, so a wrong byte
    // order would show.
    kExpected.U32(0x01020304).U32(1);
    // Three top-level entries: object 0, null, object 2. The child's id 1 is missing because it
    // was not inserted.
    kExpected.U32(3).U32(0).U32(NiObjectStream::NULL_LINK_ID).U32(2);
    const std::vector<char> kPinned(reinterpret_cast<const char*>(kExpected.Data()),
                                    reinterpret_cast<const char*>(kExpected.Data()) +
                                        kExpected.Size());

    NiObjectStream kStream;
    // The second round uses the same stream, so ids or lists left over from the first save would
    // change the bytes.
    for (int iSave = 0; iSave < 2; iSave++) {
        Insert(kStream);
        std::unique_ptr<char[]> spBuffer;
        std::uint32_t uiSize = 0;
        ASSERT_TRUE(kStream.Save(spBuffer, uiSize));
        // Saving leaves the inserted objects in the stream. Without this call the next Insert
        // would add to them and the file would have six top-level entries.
        kStream.RemoveAllObjects();
        EXPECT_EQ(std::vector<char>(spBuffer.get(), spBuffer.get() + uiSize), kPinned);
    }

    NiMemStream kMemory;
    Insert(kStream);
    ASSERT_TRUE(kStream.Save(&kMemory));
    kStream.RemoveAllObjects();
    // Takes ownership of the bytes. The size is asked for afterwards, so GetSize must still give
    // the full length once the buffer has been handed over.
    const std::unique_ptr<char[]> spStreamed = kMemory.GetBuffer();
    EXPECT_EQ(std::vector<char>(spStreamed.get(), spStreamed.get() + kMemory.GetSize()), kPinned);

    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const std::string kPath = kFolder.PathOf("Pinned.nif");
    Insert(kStream);
    ASSERT_TRUE(kStream.Save(kPath.c_str()));
    kStream.RemoveAllObjects();
    std::unique_ptr<NiFile> spFile = NiFile::Open(kPath.c_str(), NiFile::READ_ONLY);
    ASSERT_NE(spFile, nullptr);
    // One byte more than expected, so a file that is too long shows up. The resize then cuts the
    // vector to what Read returned, and the comparison covers both length and content.
    std::vector<char> kFileBytes(kPinned.size() + 1);
    kFileBytes.resize(
        spFile->Read(kFileBytes.data(), static_cast<std::uint32_t>(kFileBytes.size())));
    EXPECT_EQ(kFileBytes, kPinned);
}

// Outputs on both sides of the one-pass limit come out of a save into memory
// with the bytes of the one-pass save to a stream.
TEST_F(NiObjectStreamTest, SaveIntoMemoryMatchesTheStreamSaveAroundTheOnePassLimit) {
    // Saves the values into memory and through a stream; answers the size, 0 when they differ.
    const auto SaveBoth = [](std::uint32_t uiValues) -> std::uint32_t {
        std::vector<float> kValues(uiValues);
        for (std::uint32_t ui = 0; ui < uiValues; ui++) {
            kValues[ui] = static_cast<float>(ui) * 0.25f;
        }
        NiObjectStream kStream;
        // No other pointer to the object is kept, so it goes away with the stream at the end of
        // the lambda.
        kStream.InsertObject(new NiFloatsExtraData(uiValues, kValues.data()));
        std::unique_ptr<char[]> spBuffer;
        std::uint32_t uiSize = 0;
        NiMemStream kMemory;
        // Both saves use the same stream without inserting again, since a save leaves its objects
        // in place. The sizes must be equal before the bytes are compared, or memcmp could read
        // past the shorter buffer.
        if (!kStream.Save(spBuffer, uiSize) || !kStream.Save(&kMemory) ||
            uiSize != kMemory.GetSize()) {
            return 0;
        }
        const std::unique_ptr<char[]> spStreamed = kMemory.GetBuffer();
        return std::memcmp(spBuffer.get(), spStreamed.get(), uiSize) == 0 ? uiSize : 0;
    };
    // Measures the smallest output, from which the fixed part of the file is worked out, so the
    // test needs no built-in header size.
    const std::uint32_t uiOneValue = SaveBoth(1);
    ASSERT_NE(uiOneValue, 0u);
    // The fixed part is the one-value size less the 4 bytes of that value, and the rest of the
    // limit is filled with values. With a limit of 100 and a one-value size of 30, the fixed part
    // is 26 and (100 - 26) / 4 gives 18 values: 98 bytes fit, and one more value makes 102.
    const std::uint32_t uiAtLimit = (NiObjectStream::ONE_PASS_SAVE_LIMIT - (uiOneValue - 4)) / 4;
    const std::uint32_t uiUnder = SaveBoth(uiAtLimit);
    EXPECT_NE(uiUnder, 0u);
    EXPECT_LE(uiUnder, NiObjectStream::ONE_PASS_SAVE_LIMIT);
    // Proves that uiAtLimit is the largest number that fits, so the next save really does land on
    // the other side.
    EXPECT_GT(uiUnder + 4, NiObjectStream::ONE_PASS_SAVE_LIMIT);
    // Also catches differing bytes, since SaveBoth answers 0 for those and 0 is not above the
    // limit.
    EXPECT_GT(SaveBoth(uiAtLimit + 1), NiObjectStream::ONE_PASS_SAVE_LIMIT);
}

// A save into memory gives the stream save's bytes whichever way its first pass ends: kept
// whole, cut short by a large block just at or past the large-write size, or by small blocks
// that cross the one-pass limit.
TEST_F(NiObjectStreamTest, SaveIntoMemoryMatchesTheStreamSaveAcrossTheFirstPassSwitches) {
    struct SwitchCase {
        std::uint32_t uiValues;  // values per object
        std::uint32_t uiObjects; // objects, each its own block of values
    };
    // The large-write size is in bytes and each float takes 4, so this many values make a block of
    // exactly that size.
    constexpr std::uint32_t LARGE_VALUES = NiObjectStream::ONE_PASS_LARGE_WRITE / 4;
    const SwitchCase akCases[] = {
        {LARGE_VALUES - 1, 2},  // kept whole: each block just under the large size
        {LARGE_VALUES, 1},      // a block of exactly the large size
        {LARGE_VALUES + 1, 3},  // larger blocks
        {LARGE_VALUES - 1, 17}, // small blocks past the one-pass limit
        {1000, 3},              // a small output
    };
    for (const SwitchCase& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.uiValues << " x " << kCase.uiObjects);
        std::vector<float> kValues(kCase.uiValues);
        for (std::uint32_t ui = 0; ui < kCase.uiValues; ui++) {
            kValues[ui] = static_cast<float>(ui) * 0.5f + 1.0f;
        }
        NiObjectStream kStream;
        for (std::uint32_t ui = 0; ui < kCase.uiObjects; ui++) {
            // Replaces the first value with the object's index before each object is built, so the
            // blocks are not meant to be all alike.
            kValues[0] = static_cast<float>(ui);
            kStream.InsertObject(new NiFloatsExtraData(kCase.uiValues, kValues.data()));
        }
        std::unique_ptr<char[]> spBuffer;
        std::uint32_t uiSize = 0;
        ASSERT_TRUE(kStream.Save(spBuffer, uiSize));
        NiMemStream kMemory;
        ASSERT_TRUE(kStream.Save(&kMemory));
        ASSERT_EQ(uiSize, kMemory.GetSize());
        // The file holds headers besides the values, hence strictly greater. The product is worked
        // out in 64 bits so that it cannot wrap.
        EXPECT_GT(uiSize, std::uint64_t{kCase.uiValues} * 4 * kCase.uiObjects);
        const std::unique_ptr<char[]> spStreamed = kMemory.GetBuffer();
        EXPECT_EQ(std::memcmp(spBuffer.get(), spStreamed.get(), uiSize), 0);
    }
}

TEST_F(NiObjectStreamTest, FileRoundTripThroughTheClientFolder) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const std::string kPath = kFolder.PathOf("Scene.nif");
    NiRefPtr<LinkedObject> spObject = new LinkedObject;
    spObject->m_uiValue = 42;
    {
        NiObjectStream kStream;
        kStream.InsertObject(spObject);
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kPath.c_str()));
    auto* pkLoaded = NiDynamicCast<LinkedObject>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->m_uiValue, 42u);
}

TEST_F(NiObjectStreamTest, UnreachableObjectIsDeletedWhenTheLoadEnds) {
    // Object 0 is top level; object 1 is linked from nothing.
    ByteBuilder kBytes = Header(NiStreamVersion(20, 0, 0, 4), 2);
    // Both objects share type index 0, and the group table is empty.
    kBytes.U16(1).SizedText("LinkedObject").U16(0).U16(0).U32(0);
    kBytes.U32(10).U32(0xFFFFFFFF);
    kBytes.U32(11).U32(0xFFFFFFFF);
    // One top-level entry, naming object 0. Nothing refers to object 1, neither this list nor the
    // null link of object 0.
    kBytes.U32(1).U32(0);
    NiObjectStream kStream;
    ASSERT_TRUE(Load(kStream, kBytes));
    EXPECT_EQ(kStream.GetObjectCount(), 1u);
    // Checked while the stream still exists: object 1 must go when Load returns, not later with
    // the stream.
    EXPECT_EQ(g_iLinkedObjectsAlive, 1);
}

TEST_F(NiObjectStreamTest, NullTopLevelEntriesAreKeptAndSkippedByCallbacks) {
    // Static so that the lambda can use it without a capture and still convert to a plain function
    // pointer. It is reset on the next line because it would keep its value if the test ran again
    // in the same process.
    static int s_iCalls = 0;
    s_iCalls = 0;
    auto Count = [](NiObjectStream&, NiObject*) { s_iCalls++; };
    NiLoaderRegistry::AddPostProcessCallback(Count);
    NiLoaderRegistry::AddPostProcessCallback(Count);

    ByteBuilder kBytes = Header(NiStreamVersion(20, 0, 0, 4), 1);
    kBytes.U16(1).SizedText("LinkedObject").U16(0).U32(0);
    kBytes.U32(5).U32(0xFFFFFFFF);
    // Two top-level entries, null first and then object 0, so the null must take up index 0 and
    // not be dropped.
    kBytes.U32(2).U32(0xFFFFFFFF).U32(0);
    NiObjectStream kStream;
    EXPECT_TRUE(Load(kStream, kBytes));
    EXPECT_EQ(kStream.GetObjectCount(), 2u);
    EXPECT_EQ(kStream.GetObjectAt(0), nullptr);
    EXPECT_NE(kStream.GetObjectAt(1), nullptr);
    EXPECT_EQ(s_iCalls, 2); // one object, two registrations of the callback

    // One removal for each registration. A registry that existed before the test stays in use, and
    // a callback left in it would run in later loads.
    NiLoaderRegistry::RemovePostProcessCallback(Count);
    NiLoaderRegistry::RemovePostProcessCallback(Count);
}

// Files and tools compare the codes by number.
static_assert(NiObjectStream::ERROR_NONE == 0 && NiObjectStream::ERROR_CANNOT_OPEN == 1 &&
              NiObjectStream::ERROR_NOT_NIF == 2 && NiObjectStream::ERROR_VERSION_TOO_OLD == 3 &&
              NiObjectStream::ERROR_VERSION_UNKNOWN == 4 &&
              NiObjectStream::ERROR_NO_CREATE_FUNCTION == 5 &&
              NiObjectStream::ERROR_ENDIAN_MISMATCH == 6 && NiObjectStream::ERROR_DAMAGED == 7 &&
              NiObjectStream::ERROR_LINK_MISMATCH == 8);

// One damaged input with the code and the piece of message its load must give.
struct BadFileCase {
    const char* m_pcName;
    std::vector<std::uint8_t> m_kBytes;
    NiObjectStream::ErrorCode m_eCode;
    const char* m_pcText; // a part of the error text
};

// Copies the bytes out, so a case does not depend on the temporary builder it was made from.
std::vector<std::uint8_t> Bytes(const ByteBuilder& kBuilder) {
    return {kBuilder.Data(), kBuilder.Data() + kBuilder.Size()};
}

// Each case goes wrong at one point, and several simply end there, as the load should stop before
// it needs more. Those for v20 follow the layout of Header: byte-order mark, user version, object
// count, then the tables.
std::vector<BadFileCase> BadFiles() {
    const std::uint32_t v20 = NiStreamVersion(20, 0, 0, 4);
    std::vector<BadFileCase> kCases;
    // The version number is a good one; only the text line is wrong, so it alone must cause the
    // refusal.
    kCases.push_back({"NotANif", Bytes(ByteBuilder().Text("Hello world\n").U32(v20)),
                      NiObjectStream::ERROR_NOT_NIF, "Not a NIF file"});
    kCases.push_back({"TooOld",
                      Bytes(ByteBuilder().Text("x File Format\n").U32(NiStreamVersion(4, 2, 0, 0))),
                      NiObjectStream::ERROR_VERSION_TOO_OLD, "NIF version is too old."});
    kCases.push_back(
        {"TooNew", Bytes(ByteBuilder().Text("x File Format\n").U32(NiStreamVersion(20, 0, 0, 5))),
         NiObjectStream::ERROR_VERSION_UNKNOWN, "Unknown NIF version."});
    kCases.push_back(
        {"UserVersion",
         Bytes(
             ByteBuilder().Text("x File Format\n").U32(NiStreamVersion(10, 0, 1, 8)).U32(1).U32(0)),
         NiObjectStream::ERROR_VERSION_UNKNOWN, "Unknown NIF user defined version."});
    kCases.push_back({"UnknownClass",
                      Bytes(ByteBuilder()
                                .Text("x File Format\n")
                                .U32(v20)
                                .U8(1)
                                .U32(0)
                                .U32(1)
                                .U16(1)
                                .SizedText("NiNoSuchThing")
                                .U16(0)),
                      NiObjectStream::ERROR_NO_CREATE_FUNCTION,
                      "NiNoSuchThing: cannot find create function."});
    // Claims 0x40000000 objects with no data behind them. The count itself must be refused, before
    // anything is sized by it.
    kCases.push_back(
        {"HugeObjectCount",
         Bytes(ByteBuilder().Text("x File Format\n").U32(v20).U8(1).U32(0).U32(0x40000000)),
         NiObjectStream::ERROR_DAMAGED, "object count"});
    // The type index is 3 while the table holds one name, so only 0 would be valid.
    kCases.push_back({"TypeIndexOutOfRange",
                      Bytes(ByteBuilder()
                                .Text("x File Format\n")
                                .U32(v20)
                                .U8(1)
                                .U32(0)
                                .U32(1)
                                .U16(1)
                                .SizedText("LinkedObject")
                                .U16(3)
                                .U32(0)),
                      NiObjectStream::ERROR_DAMAGED, "type index"});
    kCases.push_back({"LongClassName",
                      Bytes(ByteBuilder()
                                .Text("x File Format\n")
                                .U32(v20)
                                .U8(1)
                                .U32(0)
                                .U32(1)
                                .U16(1)
                                .SizedText(std::string(300, 'A'))
                                .U16(0)),
                      NiObjectStream::ERROR_DAMAGED, "class name"});
    // A file without objects whose one group claims a size of 0x7FFFFFFF.
    kCases.push_back({"HugeGroupTable",
                      Bytes(ByteBuilder()
                                .Text("x File Format\n")
                                .U32(v20)
                                .U8(1)
                                .U32(0)
                                .U32(0)
                                .U16(0)
                                .U32(1)
                                .U32(0x7FFFFFFF)
                                .U32(0)),
                      NiObjectStream::ERROR_DAMAGED, "group table"});
    // The object's value needs four bytes and only two are left.
    kCases.push_back({"ObjectCutShort",
                      Bytes(ByteBuilder()
                                .Text("x File Format\n")
                                .U32(v20)
                                .U8(1)
                                .U32(0)
                                .U32(1)
                                .U16(1)
                                .SizedText("LinkedObject")
                                .U16(0)
                                .U32(0)
                                .U16(5)),
                      NiObjectStream::ERROR_DAMAGED, "past the end"});
    // The link names object 99 in a file with a single object, whose only valid id is 0.
    kCases.push_back({"LinkOutOfRange",
                      Bytes(ByteBuilder()
                                .Text("x File Format\n")
                                .U32(v20)
                                .U8(1)
                                .U32(0)
                                .U32(1)
                                .U16(1)
                                .SizedText("LinkedObject")
                                .U16(0)
                                .U32(0)
                                .U32(5)
                                .U32(99)
                                .U32(1)
                                .U32(0)),
                      NiObjectStream::ERROR_DAMAGED, "link"});
    // Object 0 links to object 1, which exists but is an OtherObject. The id is in range, so the
    // fault is found only when the typed getter runs in ResolveLinks.
    kCases.push_back({"LinkOfTheWrongClass",
                      Bytes(ByteBuilder()
                                .Text("x File Format\n")
                                .U32(v20)
                                .U8(1)
                                .U32(0)
                                .U32(2)
                                .U16(2)
                                .SizedText("LinkedObject")
                                .SizedText("OtherObject")
                                .U16(0)
                                .U16(1)
                                .U32(0)
                                .U32(5)
                                .U32(1)
                                .U32(1)
                                .U32(0)),
                      NiObjectStream::ERROR_DAMAGED, "link"});
    // The top-level list names object 3 although the file holds none.
    kCases.push_back({"TopLevelOutOfRange",
                      Bytes(ByteBuilder()
                                .Text("x File Format\n")
                                .U32(v20)
                                .U8(1)
                                .U32(0)
                                .U32(0)
                                .U16(0)
                                .U32(0)
                                .U32(1)
                                .U32(3)),
                      NiObjectStream::ERROR_DAMAGED, "top-level"});
    return kCases;
}

TEST_F(NiObjectStreamTest, BadFilesFailWithTheirCodeAndLeaveNoObjects) {
    for (const BadFileCase& kCase : BadFiles()) {
        SCOPED_TRACE(kCase.m_pcName);
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(reinterpret_cast<const char*>(kCase.m_kBytes.data()),
                                  static_cast<std::uint32_t>(kCase.m_kBytes.size())));
        EXPECT_EQ(kStream.GetErrorCode(), kCase.m_eCode);
        EXPECT_NE(std::strstr(kStream.GetErrorText(), kCase.m_pcText), nullptr)
            << kStream.GetErrorText();
        EXPECT_EQ(kStream.GetObjectCount(), 0u);
        // Checked with the stream still alive, so objects read before the failure must be freed by
        // the failed load itself.
        EXPECT_EQ(g_iLinkedObjectsAlive, 0);
    }
}

TEST_F(NiObjectStreamTest, MissingFileIsCodeOne) {
    NiObjectStream kStream;
    EXPECT_FALSE(kStream.Load("NoSuchFolder\\NoSuchScene.nif"));
    EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_CANNOT_OPEN);
    EXPECT_STREQ(kStream.GetErrorText(), "Cannot open file.");
}

TEST_F(NiObjectStreamTest, SwappedFileLoadsWithAWarningAndCodeZero) {
    // A big-endian 20.0.0.3 file: everything after the object count is byte-swapped.
    ByteBuilder kBytes;
    // The fields up to the object count are in normal order even in a swapped file; the mark 0
    // announces that the rest is not.
    kBytes.Text("x File Format\n").U32(NiStreamVersion(20, 0, 0, 3)).U8(0).U32(0).U32(1);
    // The type count 1 and the name length 12, high byte first. The sizes are passed explicitly
    // because the literals contain zero bytes.
    kBytes.Bytes("\x00\x01", 2).Bytes("\x00\x00\x00\x0C", 4).Text("LinkedObject");
    kBytes.Bytes("\x00\x00", 2);         // type index 0
    kBytes.Bytes("\x00\x00\x00\x00", 4); // group count 0
    kBytes.Bytes("\x01\x02\x03\x04", 4); // value
    kBytes.Bytes("\xFF\xFF\xFF\xFF", 4); // child: null
    // One top-level entry, object 0.
    kBytes.Bytes("\x00\x00\x00\x01", 4).Bytes("\x00\x00\x00\x00", 4);
    NiObjectStream kStream;
    ASSERT_TRUE(Load(kStream, kBytes));
    EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_NONE);
    // A successful load can still leave text behind, so callers must judge by the result or the
    // code and not by an empty text.
    EXPECT_STREQ(kStream.GetErrorText(), "Warning: Stream has to be endian swapped.\n");
    auto* pkObject = NiDynamicCast<LinkedObject>(kStream.GetObjectAt(0));
    ASSERT_NE(pkObject, nullptr);
    // The file bytes 01 02 03 04 give this value only if they were swapped; read in the normal
    // order they would be 0x04030201.
    EXPECT_EQ(pkObject->m_uiValue, 0x01020304u);
}

// How many ids and counts a SpanObject queues and how many it takes back; the load may succeed
// only if both pairs agree.
struct LinkSpanCase {
    const char* m_pcName;
    std::uint32_t m_uiQueueIDs, m_uiQueueCounts, m_uiTakeIDs, m_uiTakeCounts;
    const char* m_pcText; // a part of the error text; null when the load succeeds
};

TEST_F(NiObjectStreamTest, ObjectsMustTakeExactlyTheLinksTheyQueued) {
    // The two count cases keep the ids balanced at 1 and 1, so only the counts can cause the
    // failure.
    const LinkSpanCase kCases[] = {
        {"Exact", 3, 2, 3, 2, nullptr},
        {"NothingQueuedNothingTaken", 0, 0, 0, 0, nullptr},
        {"OneLinkTooFew", 3, 0, 2, 0, "SpanObject: ResolveLinks took 2 of its 3 link ids"},
        {"OneLinkTooMany", 3, 0, 4, 0, "SpanObject: ResolveLinks took 4 of its 3 link ids"},
        {"LinkWithNoneQueued", 0, 0, 1, 0, "took 1 of its 0 link ids"},
        {"OneCountTooFew", 1, 2, 1, 1, "and 1 of its 2 counts"},
        {"OneCountTooMany", 1, 2, 1, 3, "and 3 of its 2 counts"},
    };
    // Left unchecked, a span object that takes too few would leave its last link to the linked
    // object, which would then take itself as its child and never be freed.
    for (const LinkSpanCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Object 0 is the span object, whose links all name object 1, a linked object without a
        // child; both are top-level objects.
        ByteBuilder kBytes = Header(NiStreamVersion(20, 0, 0, 4), 2);
        // Two class names, type index 0 for the span object and 1 for the linked object, then an
        // empty group table.
        kBytes.U16(2).SizedText("SpanObject").SizedText("LinkedObject").U16(0).U16(1).U32(0);
        kBytes.U32(kCase.m_uiQueueIDs);
        for (std::uint32_t ui = 0; ui < kCase.m_uiQueueIDs; ui++) {
            kBytes.U32(1);
        }
        // The rest of the span object, in the order SpanObject::LoadBinary reads it after the ids.
        kBytes.U32(kCase.m_uiQueueCounts).U32(kCase.m_uiTakeIDs).U32(kCase.m_uiTakeCounts);
        kBytes.U32(9).U32(0xFFFFFFFF);
        kBytes.U32(2).U32(0).U32(1);

        std::vector<std::string> kLog;
        // The sink holds a reference to the local kLog, so the previous one is put back straight
        // after the load, before a failing ASSERT could leave the function.
        DebugOutputSink kPrevious =
            SetDebugOutputSink([&kLog](const char* pcText) { kLog.emplace_back(pcText); });
        NiObjectStream kStream;
        const bool bLoaded = Load(kStream, kBytes);
        SetDebugOutputSink(kPrevious);

        if (!kCase.m_pcText) {
            ASSERT_TRUE(bLoaded) << kStream.GetErrorText();
            EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_NONE);
            EXPECT_TRUE(kLog.empty());
            auto* pkSpan = NiDynamicCast<SpanObject>(kStream.GetObjectAt(0));
            auto* pkLinked = NiDynamicCast<LinkedObject>(kStream.GetObjectAt(1));
            ASSERT_NE(pkSpan, nullptr);
            ASSERT_NE(pkLinked, nullptr);
            // Every link taken must be object 1 itself: the Exact case expects three equal
            // pointers, the case with nothing queued an empty vector.
            EXPECT_EQ(pkSpan->m_kTaken, std::vector<NiObject*>(kCase.m_uiTakeIDs, pkLinked));
            continue;
        }
        EXPECT_FALSE(bLoaded);
        EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_LINK_MISMATCH);
        EXPECT_NE(std::strstr(kStream.GetErrorText(), kCase.m_pcText), nullptr)
            << kStream.GetErrorText();
        EXPECT_EQ(kStream.GetObjectCount(), 0u);
        // A mismatch is reported once, not once per link, and the line must name the class at
        // fault.
        ASSERT_EQ(kLog.size(), 1u);
        EXPECT_NE(kLog[0].find("SpanObject"), std::string::npos) << kLog[0];
    }
}

TEST(NiObjectStreamVersion, VersionTextsBecomeNumbers) {
    struct Case {
        const char* m_pcText;
        std::uint32_t m_uiVersion;
    } kCases[] = {
        {"20.0.0.4", 0x14000004},
        {"4.2.1.0", 0x04020100},
        {"10.1.0.114", 0x0A010072},
        {"", 0},
        {"abc", 0},
        {"5.0", 0x05000000},
        // Only the first 15 characters count: the last field is read as 125, not 1257.
        {"100.100.100.1257", 0x6464647D},
        {"10.100.100.1239", 0x0A6464D7},
    };
    for (const Case& kCase : kCases) {
        EXPECT_EQ(NiGetVersionFromString(kCase.m_pcText), kCase.m_uiVersion) << kCase.m_pcText;
        EXPECT_EQ(NiObjectStream::GetVersionFromString(kCase.m_pcText), kCase.m_uiVersion)
            << kCase.m_pcText;
    }
    // Null must be accepted and gives 0, the same as an empty text. It stands outside the table
    // because a failing case streams its text into the message.
    EXPECT_EQ(NiGetVersionFromString(nullptr), 0u);
    EXPECT_EQ(NiObjectStream::GetVersionFromString(nullptr), 0u);
}

} // namespace
