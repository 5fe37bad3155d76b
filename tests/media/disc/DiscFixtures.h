// Disc images written by the tests: audio cue sheets with their .bin (with and without CD-TEXT),
// cdrdao .toc files, ISO 9660 images made by genisoimage, and a mixed disc whose data track holds
// such an image as raw MODE1/2352 sectors in front of its audio, all in one file.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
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

// Audio sectors with a pattern that differs per sector, so that no reader can mistake them for
// a file system.
inline void AppendAudio(std::ofstream& out, int sectors) {
    std::vector<char> sector(SectorBytes);
    for (int s = 0; s < sectors; ++s) {
        for (int i = 0; i < SectorBytes; ++i) sector[i] = static_cast<char>((i * 7 + s) & 0xFF);
        out.write(sector.data(), SectorBytes);
    }
}

inline int Bcd(int value) {
    return (value / 10) * 16 + value % 10;
}

// One raw Mode 1 sector: sync, header with the sector's address, the user data and zero error
// codes (readers of image files take the user data as it stands).
inline void AppendMode1Sector(std::ofstream& out, int lba, const char* data) {
    char sector[SectorBytes] = {};
    for (int i = 1; i <= 10; ++i) sector[i] = static_cast<char>(0xFF);
    const int address = lba + 150;
    sector[12] = static_cast<char>(Bcd(address / (75 * 60)));
    sector[13] = static_cast<char>(Bcd((address / 75) % 60));
    sector[14] = static_cast<char>(Bcd(address % 75));
    sector[15] = 1;
    std::copy(data, data + DataSectorBytes, sector + 16);
    out.write(sector, SectorBytes);
}

inline void WriteCdTextLines(std::ofstream& cue, const std::string& indent,
                             const std::string& title, const std::string& performer) {
    if (!title.empty()) cue << indent << "TITLE \"" << title << "\"\n";
    if (!performer.empty()) cue << indent << "PERFORMER \"" << performer << "\"\n";
}

// Writes <name>.bin and <name>.cue into the folder; the path of the cue sheet.
inline std::string WriteAudioCue(const std::string& folder, const std::string& name,
                                 const std::vector<AudioTrack>& tracks,
                                 const std::string& discTitle = std::string(),
                                 const std::string& discPerformer = std::string()) {
    std::ofstream bin(folder + "/" + name + ".bin", std::ios::binary);
    std::ofstream cue(folder + "/" + name + ".cue");
    WriteCdTextLines(cue, "", discTitle, discPerformer);
    cue << "FILE \"" << name << ".bin\" BINARY\n";
    int start = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", static_cast<int>(i + 1) % 100);
        cue << "  TRACK " << number << " AUDIO\n";
        WriteCdTextLines(cue, "    ", tracks[i].title, tracks[i].performer);
        cue << "    INDEX 01 " << Msf(start) << "\n";
        AppendAudio(bin, tracks[i].sectors);
        start += tracks[i].sectors;
    }
    return folder + "/" + name + ".cue";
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
        AppendAudio(bin, track.sectors);
        start += track.sectors;
    }
    return folder + "/" + name + ".toc";
}

// Runs genisoimage over a folder; true when it wrote the image.
inline bool MakeIso(const std::string& sourceFolder, const std::string& isoPath,
                    const std::string& volumeId, bool joliet = true) {
    const std::string command = "genisoimage -quiet " + std::string(joliet ? "-J " : "") + "-V '" +
                                volumeId + "' -o '" + isoPath + "' '" + sourceFolder +
                                "' 2>/dev/null";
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
    std::vector<char> iso = ReadFile(isoPath);
    iso.resize((iso.size() + DataSectorBytes - 1) / DataSectorBytes * DataSectorBytes);
    const int dataSectors = static_cast<int>(iso.size() / DataSectorBytes);
    std::ofstream bin(folder + "/" + name + ".bin", std::ios::binary);
    for (int s = 0; s < dataSectors; ++s) {
        AppendMode1Sector(bin, s, iso.data() + static_cast<std::size_t>(s) * DataSectorBytes);
    }
    std::ofstream cue(folder + "/" + name + ".cue");
    cue << "FILE \"" << name << ".bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
    int start = dataSectors;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", static_cast<int>(i + 2) % 100);
        cue << "  TRACK " << number << " AUDIO\n";
        WriteCdTextLines(cue, "    ", tracks[i].title, tracks[i].performer);
        cue << "    INDEX 01 " << Msf(start) << "\n";
        AppendAudio(bin, tracks[i].sectors);
        start += tracks[i].sectors;
    }
    return folder + "/" + name + ".cue";
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace discfixtures
