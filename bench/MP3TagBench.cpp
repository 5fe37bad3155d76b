// Reading the title of MP3 files: the MP3 file tag (both tags read, the ID3v2 tag whole) beside
// TagLib's MPEG::File without audio properties, on the same 1,000 generated files in one run.
// The files carry an ID3v2.3 tag with 64 KiB of padding, every twentieth a 300 KB picture, and
// an ID3v1 trailer; they are made in a temporary folder before the benchmarks and removed after.

#include <benchmark/benchmark.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "foundation/platform/System.h"
#include "media/id3tag/MP3FileTag.h"
#include "tests/PlatformPackages.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Sets how many files make() writes, and also the items counted per iteration, so the
// items-per-second figure of both benchmarks means files per second.
constexpr int FileCount = 1000;

void append(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Most significant byte first: a picture frame's content of 300,014 bytes (1 + 10 + 3 + 300,000)
// is written as 00 04 93 EE.
void appendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// An ID3v2.3 frame: four-character id, content size, two flag bytes left at zero, content. The
// size leaves out these ten header bytes and is a plain 32-bit number, unlike the size in the tag
// header. The id must have exactly four characters, or all that follows is read at the wrong
// place.
void appendFrame(Bytes& out, const std::string& id, const Bytes& content) {
    append(out, id);
    appendBigEndian(out, static_cast<std::uint32_t>(content.size()));
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), content.begin(), content.end());
}

// The leading zero is the encoding byte for ISO-8859-1, so the text must stay within that set; the
// last zero ends the string.
Bytes textContent(const std::string& text) {
    Bytes content{0};
    append(content, text);
    content.push_back(0);
    return content;
}

Bytes makeFile(int index) {
    Bytes body;
    appendFrame(body, "TIT2", textContent("Title number " + std::to_string(index)));
    appendFrame(body, "TPE1", textContent("An artist"));
    appendFrame(body, "TALB", textContent("An album"));
    appendFrame(body, "TRCK", textContent(std::to_string(index % 20 + 1)));
    if (index % 20 == 0) {
        Bytes picture{0};
        append(picture, "image/jpeg");
        // The first zero ends the MIME type, 3 is the picture type, and the last zero ends an
        // empty description.
        picture.insert(picture.end(), {0, 3, 0});
        picture.resize(picture.size() + 300 * 1000, 0x5A);
        appendFrame(body, "APIC", picture);
    }
    body.resize(body.size() + 64 * 1024, 0);
    Bytes file;
    append(file, "ID3");
    file.insert(file.end(), {3, 0, 0});
    const auto size = static_cast<std::uint32_t>(body.size());
    // The tag size is spread over four bytes of seven bits each, the top bit clear, and excludes
    // the ten header bytes. For index 1 the frames take 80 bytes, with the padding 65,616, written
    // as 00 04 00 50.
    for (int shift = 21; shift >= 0; shift -= 7) file.push_back((size >> shift) & 0x7F);
    file.insert(file.end(), body.begin(), body.end());
    // A few frames' worth of bytes stand in for the audio, which neither reader looks at.
    for (int i = 0; i < 8; ++i) {
        file.insert(file.end(), {0xFF, 0xFB, 0x90, 0x64});
        file.resize(file.size() + 413, 0);
    }
    // ID3v1 is found by its place, the last 128 bytes of the file, so nothing may be appended
    // after it. The 16 characters copied are the TAG mark and a 13-character title; the other
    // fields stay zero.
    Bytes trailer(128, 0);
    std::copy_n("TAGTrailer title", 16, trailer.begin());
    file.insert(file.end(), trailer.begin(), trailer.end());
    return file;
}

struct Corpus {
    std::string folder;
    std::vector<std::string> paths;
    std::vector<tolv::P<tolv::IURI>> uris;

    void make() {
        std::string pattern = fs::temp_directory_path() / "mp3-bench-XXXXXX";
        // mkdtemp replaces the X's in the string itself. If it fails, folder stays empty and
        // remove() deletes nothing from disk.
        if (!mkdtemp(pattern.data())) return;
        folder = pattern;
        for (int i = 0; i < FileCount; ++i) {
            const std::string path = folder + "/" + std::to_string(i) + ".mp3";
            const Bytes bytes = makeFile(i);
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete before anything reads it.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            paths.push_back(path);
            uris.push_back(tolv::ISystem::global->pathToURI(
                tolv::makeUTF8String(path.data(), static_cast<int>(path.size()))));
        }
    }
    void remove() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
        // Releases the URI objects while the platform packages are still loaded; main unloads them
        // right after.
        uris.clear();
        paths.clear();
    }
};

Corpus corpus;

void BM_MP3FileTagTitle(benchmark::State& state) {
    for (auto _ : state) {
        for (const tolv::P<tolv::IURI>& uri : corpus.uris) {
            const tolv::P<id3tag::CMP3FileTag> tag = tolv::newObject<id3tag::CMP3FileTag>(*uri);
            tolv::String title = tag->getTitle();
            // Keeps the compiler from dropping the read as unused.
            benchmark::DoNotOptimize(title.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}
BENCHMARK(BM_MP3FileTagTitle)->Unit(benchmark::kMillisecond);

void BM_TagLibTitle(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& path : corpus.paths) {
            TagLib::MPEG::File file(path.c_str(), false);
            TagLib::String title = file.ID3v2Tag()->title();
            benchmark::DoNotOptimize(title.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}
BENCHMARK(BM_TagLibTitle)->Unit(benchmark::kMillisecond);
// The same files and the same tag read on each side.
BENCH_RATIO(BM_MP3FileTagTitle, BM_TagLibTitle);

}  // namespace

int main(int argc, char** argv) {
    testsupport::LoadPlatformPackages();
    corpus.make();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunBenchmarksAndRatios();
    benchmark::Shutdown();
    corpus.remove();
    testsupport::UnloadPlatformPackages();
    return 0;
}
