// Play lengths of lame-encoded files, made here from sox's audio.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "media/mpeg/MpegDecoder.h"
#include "tests/TemporaryFolder.h"

namespace mpeg {
namespace {

namespace fs = std::filesystem;

class MpegDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        temporary = std::make_unique<testsupport::TemporaryFolder>("mpeg-test");
        folder = temporary->path();
        ASSERT_FALSE(folder.empty());
        // Three seconds of a tone; mono at 44.1 kHz keeps the encoding quick.
        run("sox -n -r 44100 -c 1 -b 16 '" + at("tone.wav") + "' synth 3.000 sine 440");
    }
    static void TearDownTestSuite() { temporary.reset(); }

    static void run(const std::string& command) {
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    }
    static std::string at(const std::string& name) { return folder + "/" + name; }

    // The play length through the decoder, or -1 when opening fails.
    static std::int32_t playLength(const std::string& path) {
        Decoder* decoder = nullptr;
        if (openDecoder(&decoder, path.c_str()) != 0) {
            EXPECT_EQ(decoder, nullptr);
            return -1;
        }
        DecoderInfo info;
        EXPECT_EQ(getDecoderInfo(decoder, &info), 0);
        EXPECT_EQ(info.sampleRate, 44100);
        EXPECT_EQ(info.channels, 1);
        closeDecoder(decoder);
        return info.playLength;
    }

    static inline std::unique_ptr<testsupport::TemporaryFolder> temporary;
    static inline std::string folder;
};

TEST_F(MpegDecoderTest, LameFilesGiveTheirEncodedLength) {
    struct Case {
        const char* name;
        const char* options;
    };
    const Case cases[] = {
        {"cbr.mp3", "-b 128"},
        {"vbr.mp3", "-V 4"},
        {"abr.mp3", "--abr 96"},
        {"cbr-tagged.mp3", "-b 128 --id3v2-only --tt Title --pad-id3v2-size 4096"},
        {"vbr-tagged.mp3", "-V 2 --id3v2-only --tt Title --ta Artist"},
        {"vbr-both-tags.mp3", "-V 6 --add-id3v2 --tt Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(std::string("lame --quiet ") + c.options + " '" + at("tone.wav") + "' '" + at(c.name) +
            "'");
        EXPECT_EQ(playLength(at(c.name)), 3000);
    }
}

// Without the info frame nothing tells the encoder's delay and padding; the frames are counted
// all the same, so the length stays within the last frame and rounds down to the same seconds.
TEST_F(MpegDecoderTest, FilesWithoutAnInfoFrameAreCountedFrameByFrame) {
    for (const char* options : {"-t -b 128", "-t -V 4", "-t -V 4 --id3v2-only --tt Title"}) {
        SCOPED_TRACE(options);
        run(std::string("lame --quiet ") + options + " '" + at("tone.wav") + "' '" +
            at("plain.mp3") + "'");
        const std::int32_t length = playLength(at("plain.mp3"));
        EXPECT_GE(length, 3000);
        EXPECT_LT(length, 3000 + 2 * 1152 * 1000 / 44100 + 1);
        EXPECT_EQ(length / 1000, 3);
    }
}

TEST_F(MpegDecoderTest, WhatIsNotMpegAudioFailsToOpen) {
    std::ofstream(at("text.mp3")) << std::string(4000, 'x');
    std::ofstream(at("empty.mp3"));
    EXPECT_EQ(playLength(at("text.mp3")), -1);
    EXPECT_EQ(playLength(at("empty.mp3")), -1);
    EXPECT_EQ(playLength(at("tone.wav")), -1);
    EXPECT_EQ(playLength(at("missing.mp3")), -1);
    Decoder* decoder = reinterpret_cast<Decoder*>(1);
    EXPECT_NE(openDecoder(&decoder, nullptr), 0);
    closeDecoder(nullptr);
}

}  // namespace
}  // namespace mpeg
