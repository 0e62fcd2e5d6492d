// Writes the seeds of the head-up text fuzz target:
//   headup_text_seed_writer <folder>
// Each seed is a run of records: a kind byte (0 a chat message, 1 a store title, 2 a name; 3
// more sets the kind's flag: a selling store, a name shown in state 4), the character's index,
// the text's length and the text. chat.bin has balloons over more speakers than the pool has
// cells, with line feeds, '%' conversions, a double-byte text cut after a lead byte and a
// message of the full 128 bytes; store.bin titles of both kinds of store, of the full 30 bytes
// and with a zero inside; names.bin names of the full 16 bytes, with '%' and double-byte
// characters, in both states; mixed.bin all three on the same characters, a sign's owner
// renamed after its sign was drawn.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

enum Kind : std::uint8_t {
    kChat = 0,
    kStoreTitle = 1,
    kName = 2,
    kSellingStore = 4,
    kStateFourName = 5,
};

// Hangul syllables in code page 949 and a lead byte without its trail byte.
constexpr const char kHangul[] = "\xC7\xD1\xB1\xDB\xB3\xAA";
constexpr const char kLeadByte[] = "\xB0";

class Seed {
public:
    Seed& Add(Kind eKind, std::uint8_t ucWho, const std::string& kText) {
        m_kBytes += static_cast<char>(eKind);
        m_kBytes += static_cast<char>(ucWho);
        m_kBytes += static_cast<char>(kText.size());
        m_kBytes += kText;
        return *this;
    }

    bool Write(const std::string& kPath) const {
        std::ofstream kFile(kPath, std::ios::binary | std::ios::trunc);
        kFile.write(m_kBytes.data(), static_cast<std::streamsize>(m_kBytes.size()));
        if (!kFile) {
            std::fprintf(stderr, "headup_text_seed_writer: cannot write %s\n", kPath.c_str());
            return false;
        }
        return true;
    }

private:
    std::string m_kBytes;
};

Seed Chats() {
    Seed kSeed;
    kSeed.Add(kChat, 2, "hello there")
        .Add(kChat, 1, "the monster speaks, and balloons live longer")
        .Add(kChat, 0, "my own words")
        .Add(kChat, 3, "first line\nsecond line\n\nfourth line\nfifth line")
        .Add(kChat, 4, "100% sure: %s %d %n %%")
        .Add(kChat, 5, std::string(kHangul) + " " + kHangul + kLeadByte)
        .Add(kChat, 6, std::string(128, 'w'))
        .Add(kChat, 7,
             "a long message of many short words that wraps over more lines than a balloon "
             "shows, so that its end is cut");
    // More speakers than the balloon pool has cells: the oldest balloons give theirs up.
    for (std::uint8_t ucWho = 8; ucWho < 40; ucWho++) {
        kSeed.Add(kChat, ucWho, "hi " + std::to_string(ucWho));
    }
    kSeed.Add(kChat, 2, "the first speaker again");
    return kSeed;
}

Seed StoreTitles() {
    Seed kSeed;
    kSeed.Add(kStoreTitle, 2, "Cheap arrows")
        .Add(kSellingStore, 3, "Selling potions, 50% off")
        .Add(kStoreTitle, 4, std::string(30, 'T'))
        .Add(kSellingStore, 5, std::string("before\0after", 12))
        .Add(kStoreTitle, 6, std::string(kHangul) + kLeadByte)
        .Add(kSellingStore, 0, "my own store")
        .Add(kStoreTitle, 7, "line\nfeed %s");
    return kSeed;
}

Seed Names() {
    Seed kSeed;
    kSeed.Add(kName, 2, "Renamed")
        .Add(kName, 3, std::string(16, 'N'))
        .Add(kStateFourName, 4, "%s%s%s%n")
        .Add(kName, 5, std::string(kHangul) + kLeadByte)
        .Add(kStateFourName, 6, kHangul)
        .Add(kName, 1, "Monster%d")
        .Add(kName, 0, "MyOwnName")
        .Add(kName, 7, "");
    return kSeed;
}

Seed Mixed() {
    Seed kSeed;
    kSeed.Add(kStoreTitle, 2, "Open shop")
        .Add(kName, 2, "NewOwner%s")
        .Add(kChat, 2, "welcome to my shop")
        .Add(kStateFourName, 3, "Ghost")
        .Add(kChat, 3, "boo\n%s")
        .Add(kSellingStore, 3, "Ghost goods")
        .Add(kName, 4, "Same")
        .Add(kName, 5, "Same");
    return kSeed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: headup_text_seed_writer <folder>\n");
        return 2;
    }
    const std::string kFolder = argv[1];
    const bool bWritten =
        Chats().Write(kFolder + "/chat.bin") && StoreTitles().Write(kFolder + "/store.bin") &&
        Names().Write(kFolder + "/names.bin") && Mixed().Write(kFolder + "/mixed.bin");
    return bWritten ? 0 : 1;
}
