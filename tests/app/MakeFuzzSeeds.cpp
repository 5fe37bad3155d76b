// Writes the seed inputs of the chunk-file, language-file and language-tag fuzz targets with the
// tests' language-file writer:  make_fuzz_seeds <fuzz/corpus folder>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/app/LanguageFileWriter.h"

using namespace testlang;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <fuzz corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Makes the target's folder on demand, since WriteFile throws when the folder of its file is
    // missing.
    const auto put = [&](const char* target, const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(root / target);
        WriteFile((root / target / name).string(), bytes);
    };

    LanguageFile german;
    german.comment = u"Beispiel";
    german.entries = {{u"jek.CWizard.ChangesNotSaved", u"Änderungen nicht gespeichert"},
                      {u"id:&Cancel", u"Ab&brechen"}};
    const std::string whole = Bytes(german);
    put("language_file", "seed_00", whole);
    // Two STMP chunks in one file, so a reader has to settle which table counts.
    put("language_file", "seed_01",
        ChunkFile("URESFILE",
                  LangChunk(german) + StmpChunk({{u"a", u"b"}}) + StmpChunk({{u"c", u"d"}})));
    // The count covers the three units exactly, so the last one, C, stands where the terminator
    // belongs.
    put("language_file", "seed_02", ChunkFile("URESFILE", Chunk("cmnt", CountedRaw(3, u"ABC"))));
    // A table that announces two entries and ends right after its count.
    put("language_file", "seed_03", ChunkFile("URESFILE", Chunk("STMP", Chunk("data", UInt32(2)))));

    put("chunk_file", "seed_00", whole);
    put("chunk_file", "seed_01",
        ChunkFile("T", Chunk("outr", Chunk("innr", "01234567") + Chunk("next", "nn")) +
                           Chunk("late", "x")));
    // The first chunk's size plus its 12 header bytes is exactly 2^64, which wraps to 0: a plain
    // step would land on the same chunk forever.
    put("chunk_file", "seed_02",
        ChunkFile("T", Chunk("abcd", "", UINT64_MAX - 11) + Chunk("abcd", "")));

    int n = 0;
    // The tags are written as bare text, numbered in this order from seed_00 to seed_06.
    for (const char* tag : {"de", "de-de", "de-ch", "x-klingon-at", "de-", "zh-hans-cn", "pt-BR"}) {
        char name[32];
        std::snprintf(name, sizeof name, "seed_%02d", n++);
        put("language_tag", name, tag);
    }
    return 0;
}
