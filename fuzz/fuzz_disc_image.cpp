// Decodes the input into a disc: track modes, track lengths and CD-TEXT strings, written as a cue
// sheet with its .bin, listed as an image drive and read whole through the disc wrappers
// (components, titles, items, track table). The disc read must agree with the sheet written.

#include <stdlib.h>
#include <unistd.h>
#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "media/disc/Ferrok.h"
#include "tests/media/disc/DiscFixtures.h"

namespace {

using namespace jek;

constexpr fuzzcheck::Checker check("disc image");

// An input thus makes 1 to 8 tracks of 1 to 64 sectors each, at most 512 sectors in all, with
// texts of 0 to 40 bytes.
constexpr int MaximumTracks = 8;
constexpr int MaximumSectors = 64;
constexpr std::size_t MaximumText = 40;

// Hands out the input front to back without copying it, so the data must outlive this object. Past
// the end every byte reads as 0, so any input describes a complete disc: an empty one gives a
// single audio track of one sector with empty texts.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // A text for the cue sheet: its own quotes and line breaks would end the field.
    std::string Text() {
        std::string text;
        const std::size_t length = Byte() % (MaximumText + 1);
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t c = Byte();
            // Replacing rather than dropping a byte keeps the text at its chosen length. Bytes
            // from 0x80 up pass unchanged, so the text need not be valid UTF-8.
            text += c < 0x20 || c == '"' || c == 0x7F ? 'x' : static_cast<char>(c);
        }
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// One temporary folder serves the whole process; each input writes its image there under the same
// name, the one the environment variable points to.
struct Folder {
    std::string path;
    Folder() {
        std::string pattern = std::filesystem::temp_directory_path() / "fuzz-disc-XXXXXX";
        // mkdtemp writes the name it chose over the X characters in place, so the path is taken
        // from pattern only afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        setenv("VELLUMOR_DISC_IMAGES", (path + "/disc.cue").c_str(), 1);
    }
    ~Folder() {
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    static Folder folder;
    Input input(data, size);
    const std::string discTitle = input.Text();
    const std::string discPerformer = input.Text();
    std::vector<discfixtures::CueTrack> tracks(1 + input.Byte() % MaximumTracks);
    // Indexes of the tracks with mode 0, in disc order. Modes 0, 1, 0 give {0, 2}, and item 1 of
    // the disc is then compared with track 2.
    std::vector<int> audio;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        discfixtures::CueTrack& track = tracks[i];
        track.mode = input.Byte() % 3;
        track.sectors = 1 + input.Byte() % MaximumSectors;
        track.title = input.Text();
        track.performer = input.Text();
        if (track.mode == 0) audio.push_back(static_cast<int>(i));
    }
    discfixtures::WriteCueImage(folder.path, "disc", discTitle, discPerformer, tracks);

    tolv::P<CFerrok> ferrok = CFerrok::NewInstance(trux::SystemFunctions());
    check(ferrok->EnumerateDrives(), "drives listed");
    // Takes the last drive listed as the image, so drives listed before it do not matter.
    tolv::P<CFerrokDrive> drive = ferrok->GetDrive(ferrok->GetDriveCount() - 1);
    check(bool(drive), "the image is a drive");
    tolv::P<CFerrokDisc> opened = drive->OpenDisc();
    // libcdio may refuse a sheet; a disc it opens must be the one written.
    if (!opened) return 0;
    check(opened->HasAudio() == !audio.empty(), "audio component");
    opened->ReadContents();
    if (!audio.empty()) {
        check(opened->GetItemCount() == static_cast<int>(audio.size()), "one item per segment");
        for (int i = 0; i < opened->GetItemCount(); ++i) {
            tolv::P<CFerrokDiscItem> item = opened->GetItem(i);
            const discfixtures::CueTrack& track =
                tracks[static_cast<std::size_t>(audio[static_cast<std::size_t>(i)])];
            // A CD plays 75 sectors a second, so 30 sectors last 0.4 seconds.
            check(item->GetLength() == track.sectors / 75.0, "segment length");
            check(!item->GetTitle().empty(), "every segment has a title");
            check(item->GetSize() == -1 && !item->IsFolder(), "segments are no files");
        }
        tolv::P<freedb::CFreeDBDiscInfo> table = opened->GetTrackList();
        check(bool(table), "an audio disc has a track table");
        check(table->getTrackCount() == static_cast<int>(tracks.size()), "every track listed");
        // Tracks follow each other without gaps, data tracks included: lengths of 10, 20 and 5
        // sectors must start at 0, 10 and 30.
        int start = 0;
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            check(table->getStartBlocks()[static_cast<std::int32_t>(i)] == start, "track start");
            check(table->getLengthBlocks()[static_cast<std::int32_t>(i)] == tracks[i].sectors,
                  "track length");
            start += tracks[i].sectors;
        }
    } else {
        check(!opened->GetTrackList(), "no track table without audio");
    }
    ferrok->ReleaseDrives();
    return 0;
}
