// Disc images written by the tests: audio cue sheets with their .bin (with and without CD-TEXT),
// cdrdao .toc files, ISO 9660 images made by genisoimage, and a mixed disc whose data track holds
// such an image as raw MODE1/2352 sectors in front of its audio, all in one file.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace discfixtures {

constexpr int SectorBytes = 2352;
constexpr int DataSectorBytes = 2048;

struct AudioTrack {
    int sectors = 75;
    // Written as CD-TEXT when the sheet carries it; empty texts are left out.
    std::string title;
    std::string performer;
};

// "mm:ss:ff" of a sector count.
inline std::string Msf(int sectors) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", sectors / (75 * 60), (sectors / 75) % 60,
                  sectors % 75);
    return text;
}

// A track of a cue sheet: 0 audio, 1 MODE1/2352, 2 MODE2/2352, with its CD-TEXT.
struct CueTrack {
    int mode = 0;
    int sectors = 75;
    std::string title;
    std::string performer;
};

inline int Bcd(int value) {
    return (value / 10) * 16 + value % 10;
}

// The sync and header of a raw data sector at that address.
inline void SectorHeader(int lba, int mode, char header[16]) {
    header[0] = 0;
    for (int i = 1; i <= 10; ++i) header[i] = static_cast<char>(0xFF);
    header[11] = 0;
    const int address = lba + 150;
    header[12] = static_cast<char>(Bcd(address / (75 * 60)));
    header[13] = static_cast<char>(Bcd((address / 75) % 60));
    header[14] = static_cast<char>(Bcd(address % 75));
    header[15] = static_cast<char>(mode);
}

inline void WriteCdTextLines(std::ofstream& cue, const std::string& indent,
                             const std::string& title, const std::string& performer) {
    if (!title.empty()) cue << indent << "TITLE \"" << title << "\"\n";
    if (!performer.empty()) cue << indent << "PERFORMER \"" << performer << "\"\n";
}

// Writes <name>.bin and <name>.cue (one FILE) into the folder; the path of the cue sheet. Data
// sectors get their sync and header and, in track order, the next 2048 bytes of `data` as user
// data (zeros once it is used up, and zero error codes, which readers of images take as they
// stand); audio sectors are silence.
inline std::string WriteCueImage(const std::string& folder, const std::string& name,
                                 const std::string& discTitle, const std::string& discPerformer,
                                 const std::vector<CueTrack>& tracks,
                                 const std::vector<char>& data = {}) {
    static const char* const modes[] = {"AUDIO", "MODE1/2352", "MODE2/2352"};
    const std::string binPath = folder + "/" + name + ".bin";
    std::ofstream cue(folder + "/" + name + ".cue", std::ios::trunc);
    std::ofstream bin(binPath, std::ios::binary | std::ios::trunc);
    WriteCdTextLines(cue, "", discTitle, discPerformer);
    cue << "FILE \"" << name << ".bin\" BINARY\n";
    int start = 0;
    std::size_t used = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const CueTrack& track = tracks[i];
        char number[8];
        std::snprintf(number, sizeof number, "%02d", static_cast<int>(i + 1) % 100);
        cue << "  TRACK " << number << " " << modes[track.mode % 3] << "\n";
        WriteCdTextLines(cue, "    ", track.title, track.performer);
        cue << "    INDEX 01 " << Msf(start) << "\n";
        for (int s = 0; track.mode % 3 != 0 && s < track.sectors; ++s) {
            char sector[16 + DataSectorBytes] = {};
            SectorHeader(start + s, track.mode % 3, sector);
            const std::size_t take =
                used < data.size() ? std::min<std::size_t>(DataSectorBytes, data.size() - used) : 0;
            if (take > 0) std::copy_n(data.data() + used, take, sector + 16);
            used += take;
            bin.seekp(static_cast<std::streamoff>(start + s) * SectorBytes);
            bin.write(sector, sizeof sector);
        }
        start += track.sectors;
    }
    bin.close();
    std::filesystem::resize_file(binPath, static_cast<std::uintmax_t>(start) * SectorBytes);
    return folder + "/" + name + ".cue";
}

inline std::vector<CueTrack> AudioTracks(const std::vector<AudioTrack>& tracks) {
    std::vector<CueTrack> result;
    for (const AudioTrack& track : tracks) {
        result.push_back({0, track.sectors, track.title, track.performer});
    }
    return result;
}

// An audio disc: writes <name>.bin and <name>.cue; the path of the cue sheet.
inline std::string WriteAudioCue(const std::string& folder, const std::string& name,
                                 const std::vector<AudioTrack>& tracks,
                                 const std::string& discTitle = std::string(),
                                 const std::string& discPerformer = std::string()) {
    return WriteCueImage(folder, name, discTitle, discPerformer, AudioTracks(tracks));
}

// The same tracks as a cdrdao table of contents; the path of the .toc file.
inline std::string WriteAudioToc(const std::string& folder, const std::string& name,
                                 const std::vector<AudioTrack>& tracks) {
    std::ofstream bin(folder + "/" + name + ".bin", std::ios::binary);
    std::ofstream toc(folder + "/" + name + ".toc");
    toc << "CD_DA\n";
    int start = 0;
    for (const AudioTrack& track : tracks) {
        toc << "TRACK AUDIO\nFILE \"" << name << ".bin\" " << Msf(start) << " "
            << Msf(track.sectors) << "\n";
        start += track.sectors;
    }
    bin.close();
    std::filesystem::resize_file(folder + "/" + name + ".bin",
                                 static_cast<std::uintmax_t>(start) * SectorBytes);
    return folder + "/" + name + ".toc";
}

// The extensions an ISO image carries beside its plain ISO 9660 names.
enum class IsoNames { Plain, Joliet, RockRidge };

// Runs genisoimage over a folder; true when it wrote the image.
inline bool MakeIso(const std::string& sourceFolder, const std::string& isoPath,
                    const std::string& volumeId, IsoNames names = IsoNames::Joliet) {
    const char* options = names == IsoNames::Joliet      ? "-J "
                          : names == IsoNames::RockRidge ? "-R "
                                                         : "";
    const std::string command = "genisoimage -quiet " + std::string(options) + "-V '" + volumeId +
                                "' -o '" + isoPath + "' '" + sourceFolder + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Names beyond ASCII for Joliet images: each one's UTF-8 form is longer than its UCS-2 one.
inline constexpr const char* UnicodeFileName = "日本語のファイル名.txt";
inline constexpr const char* UnicodeFolderName = "音乐文件夹";
// U+1D11E, beyond UCS-2: a surrogate pair in the image.
inline constexpr const char* AstralName = "\U0001D11E clef.txt";
// Joliet's longest name, 103 characters: 251 bytes in UTF-8 (a name on Linux may have 255),
// 206 in UCS-2.
inline const std::string& LongUnicodeName() {
    static const std::string name = [] {
        std::string text;
        for (int i = 0; i < 74; ++i) text += "長";
        return text + std::string(25, 'x') + ".txt";
    }();
    return name;
}

// Runs xorriso over a folder for an image whose Joliet tree holds names as long as Joliet's 103
// characters and characters beyond UCS-2 as UTF-16 surrogate pairs, as newer writers make them;
// no Rock Ridge. True when it wrote the image.
inline bool MakeUnicodeJolietIso(const std::string& sourceFolder, const std::string& isoPath,
                                 const std::string& volumeId) {
    const std::string command = "xorriso -report_about SORRY -outdev '" + isoPath + "' -volid '" +
                                volumeId +
                                "' -joliet on -rockridge off"
                                " -compliance joliet_long_names:joliet_utf16 -map '" +
                                sourceFolder + "' / >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A mixed-mode disc in one file: track 1 holds the ISO image as raw Mode 1 sectors, the audio
// tracks follow. The path of the cue sheet.
inline std::string WriteMixedCue(const std::string& folder, const std::string& name,
                                 const std::string& isoPath,
                                 const std::vector<AudioTrack>& tracks) {
    const std::vector<char> iso = ReadFile(isoPath);
    std::vector<CueTrack> all = {
        {1, static_cast<int>((iso.size() + DataSectorBytes - 1) / DataSectorBytes), "", ""}};
    for (const CueTrack& track : AudioTracks(tracks)) all.push_back(track);
    return WriteCueImage(folder, name, "", "", all, iso);
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace discfixtures
