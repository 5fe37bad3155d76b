// What the tag tests share: the foundation's packages loaded once per test program, a folder of
// each test's own, files made with sox and lame, and TagLib's reading of a file as the yardstick.
#pragma once

#include <gtest/gtest.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/core/URI.h"
#include "foundation/platform/System.h"
#include "tests/PlatformPackages.h"
#include "tests/TemporaryFolder.h"
#include "tests/media/id3tag/TagBytes.h"

namespace id3tag::testing {

namespace fs = std::filesystem;

// The core and platform packages, loaded before the first test and unloaded after the last.
class PlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override { testsupport::LoadPlatformPackages(); }
    void TearDown() override { testsupport::UnloadPlatformPackages(); }
};

inline const bool platformRegistered =
    (::testing::AddGlobalTestEnvironment(new PlatformEnvironment), true);

inline Bytes readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

inline void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

inline tolv::P<tolv::IURI> uriOf(const std::string& path) {
    return tolv::ISystem::global->pathToURI(
        tolv::makeUTF8String(path.data(), static_cast<int>(path.size())));
}

inline std::string text(const tolv::String& value) {
    return tolv::toStdString(value);
}

inline void run(const std::string& command) {
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// A folder made for one test and removed after it.
class TagFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    std::string at(const std::string& name) const { return folder + "/" + name; }

    // The files of the folder other than the named ones.
    std::vector<std::string> othersThan(const std::vector<std::string>& names) const {
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename();
            if (std::find(names.begin(), names.end(), name) == names.end()) others.push_back(name);
        }
        return others;
    }

    testsupport::TemporaryFolder temporary{"id3tag-test"};
    std::string folder = temporary.path();
};

// A short tone encoded by lame, made once per test program: the audio of every generated file.
// `options` are lame's (tag options included); the file lands at `path`.
inline void encodeWithLame(const std::string& path, const std::string& options) {
    static const std::string tone = [] {
        const std::string name =
            fs::temp_directory_path() / ("id3tag-tone-" + std::to_string(getpid()) + ".wav");
        // A tenth of a second of mono audio at a low rate keeps each encoding quick.
        run("sox -n -r 16000 -c 1 -b 16 '" + name + "' synth 0.1 sine 440");
        static const struct Remove {
            std::string path;
            ~Remove() { std::remove(path.c_str()); }
        } remove{name};
        return name;
    }();
    run("lame --quiet -b 32 " + options + " '" + tone + "' '" + path + "'");
}

// The audio between the tags: behind an ID3v2 tag, before a trailer.
inline Bytes audioOf(const Bytes& file) {
    std::size_t start = 0;
    if (file.size() >= 10 && file[0] == 'I' && file[1] == 'D' && file[2] == '3') {
        start = 10 + ((file[6] & 0x7F) << 21 | (file[7] & 0x7F) << 14 | (file[8] & 0x7F) << 7 |
                      (file[9] & 0x7F));
    }
    std::size_t end = file.size();
    if (end >= start + 128 && file[end - 128] == 'T' && file[end - 127] == 'A' &&
        file[end - 126] == 'G') {
        end -= 128;
    }
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(start),
                 file.begin() + static_cast<std::ptrdiff_t>(end));
}

inline std::string utf8(const TagLib::String& value) {
    return value.to8Bit(true);
}

}  // namespace id3tag::testing
