#include "media/disc/DiscContents.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/iso9660.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "media/disc/JolietDirectory.h"
#include "media/disc/Trux.h"

namespace jek::trux {

namespace {

struct CdioClose {
    void operator()(CdIo_t* cdio) const { cdio_destroy(cdio); }
};
struct IsoClose {
    void operator()(iso9660_t* iso) const { iso9660_close(iso); }
};
struct ListFree {
    void operator()(CdioList_t* list) const { iso9660_filelist_free(list); }
};
struct MallocFree {
    void operator()(char* text) const { std::free(text); }
};
using CdioPtr = std::unique_ptr<CdIo_t, CdioClose>;
using IsoPtr = std::unique_ptr<iso9660_t, IsoClose>;
using ListPtr = std::unique_ptr<CdioList_t, ListFree>;
using TextPtr = std::unique_ptr<char, MallocFree>;
struct StatFree {
    void operator()(iso9660_stat_t* stat) const { iso9660_stat_free(stat); }
};
using StatPtr = std::unique_ptr<iso9660_stat_t, StatFree>;

// The CD-TEXT fields in the order of the six texts.
constexpr cdtext_field_t TextFields[MetaDataTextCount] = {
    CDTEXT_FIELD_TITLE,    CDTEXT_FIELD_PERFORMER, CDTEXT_FIELD_SONGWRITER,
    CDTEXT_FIELD_COMPOSER, CDTEXT_FIELD_ARRANGER,  CDTEXT_FIELD_MESSAGE,
};

std::string TrimmedRight(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return i == a.size() && !b[i];
}

void SortRoot(std::vector<DataEntry>& root) {
    std::sort(root.begin(), root.end(),
              [](const DataEntry& a, const DataEntry& b) { return a.name < b.name; });
}

// The entries of an ISO 9660 directory listing; the list belongs to the caller.
void AddIsoEntries(CdioList_t* list, DiscContents& contents) {
    for (CdioListNode_t* node = _cdio_list_begin(list); node; node = _cdio_list_node_next(node)) {
        const auto* stat = static_cast<const iso9660_stat_t*>(_cdio_list_node_data(node));
        if (!stat) continue;
        std::string name = stat->filename;
        if (name.empty() || name == "." || name == "..") continue;
        // Rock Ridge names are the files' own; Joliet and plain names may carry a version.
        if (stat->rr.b3_rock != yep) name = WithoutIsoVersion(name);
        if (name.empty()) continue;
        DataEntry entry;
        entry.folder = static_cast<int>(stat->type) == 2;
        entry.size = entry.folder ? 0 : static_cast<std::int64_t>(stat->size);
        entry.name = std::move(name);
        contents.root.push_back(std::move(entry));
    }
    SortRoot(contents.root);
    contents.hasDataRoot = true;
}

// A root directory this long is not a real disc's: its Joliet records are not read again.
constexpr std::uint32_t MaxJolietRootBytes = 16 * 1024 * 1024;

// Reads whole sectors from the first one on into the buffer; false when any is missing.
using SectorReader = std::function<bool(lsn_t first, std::uint32_t count, char* buffer)>;

// The root from the Joliet directory records themselves, for names that libiso9660 would cut
// (JolietDirectory.h) or could not convert at all (it gives up the whole listing at a UTF-16
// surrogate pair); false when the root cannot be read that way.
bool AddJolietEntries(const iso9660_stat_t* root, const SectorReader& read,
                      DiscContents& contents) {
    if (!root || root->size == 0 || root->size > MaxJolietRootBytes) return false;
    const std::uint32_t sectors = (root->size + ISO_BLOCKSIZE - 1) / ISO_BLOCKSIZE;
    std::string extent(static_cast<std::size_t>(sectors) * ISO_BLOCKSIZE, '\0');
    if (!read(root->lsn, sectors, extent.data())) return false;
    extent.resize(root->size);
    for (DataEntry& entry : ParseJolietDirectory(extent)) {
        entry.name = WithoutIsoVersion(entry.name);
        if (!entry.name.empty()) contents.root.push_back(std::move(entry));
    }
    SortRoot(contents.root);
    contents.hasDataRoot = true;
    return true;
}

bool ReadIsoFile(const std::string& path, DiscContents& contents) {
    IsoPtr iso(iso9660_open_ext(path.c_str(), ISO_EXTENSION_ALL));
    if (!iso) return false;
    char* title = nullptr;
    if (iso9660_ifs_get_volume_id(iso.get(), &title)) {
        contents.dataTitle = TrimmedRight(title ? title : "");
    }
    std::free(title);
    if (iso9660_ifs_get_joliet_level(iso.get()) > 0) {
        const StatPtr root(iso9660_ifs_stat(iso.get(), "/"));
        const auto read = [&](lsn_t first, std::uint32_t count, char* buffer) {
            const long wanted = static_cast<long>(count) * ISO_BLOCKSIZE;
            return iso9660_iso_seek_read(iso.get(), buffer, first, count) == wanted;
        };
        if (AddJolietEntries(root.get(), read, contents)) return true;
    }
    ListPtr list(iso9660_ifs_readdir(iso.get(), "/"));
    if (!list) return false;
    AddIsoEntries(list.get(), contents);
    return true;
}

// The file system of the disc's data track, read through libcdio (which finds the data track
// inside an image of a whole disc).
bool ReadCdioFileSystem(CdIo_t* cdio, DiscContents& contents) {
    if (!iso9660_fs_read_superblock(cdio, ISO_EXTENSION_ALL)) return false;
    bool read = false;
    if (cdio_get_joliet_level(cdio) > 0) {
        const StatPtr root(iso9660_fs_stat(cdio, "/"));
        const auto readSectors = [&](lsn_t first, std::uint32_t count, char* buffer) {
            return cdio_read_data_sectors(cdio, buffer, first, ISO_BLOCKSIZE, count) ==
                   DRIVER_OP_SUCCESS;
        };
        read = AddJolietEntries(root.get(), readSectors, contents);
    }
    if (!read) {
        ListPtr list(iso9660_fs_readdir(cdio, "/"));
        if (!list) return false;
        AddIsoEntries(list.get(), contents);
    }
    iso9660_pvd_t pvd;
    if (iso9660_fs_read_pvd(cdio, &pvd)) {
        TextPtr title(iso9660_get_volume_id(&pvd));
        contents.dataTitle = TrimmedRight(title ? title.get() : "");
    }
    return true;
}

bool ReadFolderEntries(const std::filesystem::path& folder, DiscContents& contents) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return false;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        DataEntry entry;
        entry.name = it->path().filename().string();
        std::error_code ignored;
        entry.folder = it->is_directory(ignored);
        if (!entry.folder) {
            const std::uintmax_t size = it->file_size(ignored);
            entry.size = ignored ? 0 : static_cast<std::int64_t>(size);
        }
        contents.root.push_back(std::move(entry));
    }
    SortRoot(contents.root);
    contents.hasDataRoot = true;
    return true;
}

std::string FolderTitle(const std::string& folder) {
    std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    return path.filename().string();
}

std::string Text(const cdtext_t* cdtext, cdtext_field_t field, track_t track) {
    if (!cdtext) return std::string();
    const char* text = cdtext_get_const(cdtext, field, track);
    return text ? std::string(text) : std::string();
}

// The tracks and CD-TEXT of an opened disc or image; false when it has no track.
bool ReadTracks(CdIo_t* cdio, DiscContents& contents) {
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) return false;
    const lsn_t leadOut = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    if (leadOut == CDIO_INVALID_LSN) return false;
    cdtext_t* cdtext = cdio_get_cdtext(cdio);
    for (int k = 0; k < MetaDataTextCount; ++k) contents.texts[k] = Text(cdtext, TextFields[k], 0);
    for (int i = 0; i < count; ++i) {
        const auto track = static_cast<track_t>(first + i);
        DiscTrack entry;
        entry.audio = cdio_get_track_format(cdio, track) == TRACK_FORMAT_AUDIO;
        const lsn_t start = cdio_get_track_lsn(cdio, track);
        if (start == CDIO_INVALID_LSN) return false;
        entry.start = start;
        for (int k = 0; k < MetaDataTextCount; ++k) {
            entry.texts[k] = Text(cdtext, TextFields[k], track);
        }
        contents.tracks.push_back(std::move(entry));
    }
    for (std::size_t i = 0; i < contents.tracks.size(); ++i) {
        const std::int32_t next =
            i + 1 < contents.tracks.size() ? contents.tracks[i + 1].start : leadOut;
        // A table that runs backwards says nothing sensible about lengths.
        contents.tracks[i].length = std::max<std::int32_t>(0, next - contents.tracks[i].start);
    }
    return true;
}

bool HasDataTrack(const DiscContents& contents) {
    return std::any_of(contents.tracks.begin(), contents.tracks.end(),
                       [](const DiscTrack& track) { return !track.audio; });
}

bool HasExtension(const std::string& path, const char* extension) {
    return EqualsIgnoringCase(std::filesystem::path(path).extension().string(), extension);
}

// libcdio reads the data files that a cdrdao table names relative to the working folder, as
// cdrdao does; such a table is written to be used from its own folder, so it is opened there.
// The program works on one thread, so the working folder is the layer's to borrow.
CdIo_t* OpenImage(const std::string& path) {
    if (!HasExtension(path, ".toc")) return cdio_open(path.c_str(), DRIVER_UNKNOWN);
    const int previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (previous < 0) return cdio_open(path.c_str(), DRIVER_UNKNOWN);
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    CdIo_t* cdio = nullptr;
    if (::chdir(absolute.parent_path().c_str()) == 0) {
        cdio = cdio_open(absolute.filename().c_str(), DRIVER_UNKNOWN);
        // Going back into a folder held open fails only when it is no folder any more.
        if (::fchdir(previous) != 0) errno = 0;
    }
    ::close(previous);
    return cdio;
}

}  // namespace

std::vector<int> DiscContents::Components() const {
    std::vector<int> components;
    if (!AudioTracks().empty()) components.push_back(ComponentAudio);
    if (hasDataRoot) components.push_back(ComponentData);
    if (std::any_of(root.begin(), root.end(), [](const DataEntry& entry) {
            return entry.folder && (EqualsIgnoringCase(entry.name, "VIDEO_TS") ||
                                    EqualsIgnoringCase(entry.name, "BDMV"));
        })) {
        components.push_back(ComponentVideo);
    }
    return components;
}

std::vector<int> DiscContents::AudioTracks() const {
    std::vector<int> audio;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].audio) audio.push_back(static_cast<int>(i));
    }
    return audio;
}

double DiscContents::TrackSeconds(int track) const {
    const auto index = static_cast<std::size_t>(track);
    std::int32_t blocks = tracks.at(index).length;
    const bool dataFollows = index + 1 < tracks.size() && !tracks[index + 1].audio;
    if (tracks[index].audio && dataFollows && blocks > SessionGapBlocks) {
        blocks -= SessionGapBlocks;
    }
    return blocks / 75.0;
}

std::string WithoutIsoVersion(const std::string& name) {
    std::string shown = name;
    const std::size_t semicolon = shown.rfind(';');
    if (semicolon != std::string::npos && semicolon + 1 < shown.size() &&
        std::all_of(shown.begin() + static_cast<std::ptrdiff_t>(semicolon) + 1, shown.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        shown.erase(semicolon);
        if (shown.size() > 1 && shown.back() == '.') shown.pop_back();
    }
    return shown;
}

int ReadFolderDisc(const std::string& folder, DiscContents& contents) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return ErrorNotFound;
    if (!ReadFolderEntries(folder, contents)) return ErrorDevice;
    contents.dataTitle = FolderTitle(folder);
    return ErrorNone;
}

int ReadImageDisc(const std::string& path, DiscContents& contents) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return ErrorNotFound;
    // A plain ISO 9660 file is no image libcdio opens as a disc; everything else is.
    if (HasExtension(path, ".iso")) {
        return ReadIsoFile(path, contents) ? ErrorNone : ErrorUnsupportedFormat;
    }
    CdioPtr cdio(OpenImage(path));
    if (!cdio || !ReadTracks(cdio.get(), contents)) {
        contents = DiscContents();
        return ReadIsoFile(path, contents) ? ErrorNone : ErrorUnsupportedFormat;
    }
    if (HasDataTrack(contents)) ReadCdioFileSystem(cdio.get(), contents);
    return ErrorNone;
}

int ReadDeviceDisc(const std::string& device, const std::string& mountPoint,
                   DiscContents& contents) {
    errno = 0;
    CdioPtr cdio(cdio_open(device.c_str(), DRIVER_DEVICE));
    if (!cdio) return errno == ENOMEDIUM ? ErrorNoDiscInDrive : ErrorDevice;
    if (!ReadTracks(cdio.get(), contents)) {
        contents = DiscContents();
        return ErrorNoDiscInDrive;
    }
    if (!mountPoint.empty()) {
        // The title comes from the volume when it can be read, else from the mount point's name.
        DiscContents volume;
        if (HasDataTrack(contents) && ReadCdioFileSystem(cdio.get(), volume)) {
            contents.dataTitle = volume.dataTitle;
        } else {
            contents.dataTitle = FolderTitle(mountPoint);
        }
        ReadFolderEntries(mountPoint, contents);
    } else if (HasDataTrack(contents)) {
        if (!ReadCdioFileSystem(cdio.get(), contents)) {
            contents.root.clear();
            ReadIsoFile(device, contents);
        }
    }
    return ErrorNone;
}

}  // namespace jek::trux
