/*
 * Reads pictures out of a ZIP package on demand through a kept file descriptor. Find checks an
 * entry against its local header and records where its data lies; Read later unpacks it and checks
 * length and checksum. KeepPrivately copies the data into nameless files and switches the entries
 * over, so that later reads no longer depend on the package file. An entry's location is an
 * immutable snapshot swapped under a mutex, so reads and moves can overlap. CPictureBytes puts
 * held bytes, an entry or a remembered failure behind one Get.
 */
#include "model/PackageEntry.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "wxutil/Placeholders.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

std::atomic<std::uint64_t> entriesRead{0};

constexpr std::size_t localHeaderSize = 30;
constexpr std::size_t piece = std::size_t{256} << 10;

// Bytes are widened before the shift and joined by value, so neither the alignment of p nor the
// machine's byte order matters: 0x1e, 0x01 gives 0x011e, which is 286.
std::uint32_t Little16(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
}

std::uint32_t Little32(const std::uint8_t* p) {
    return Little16(p) | Little16(p + 2) << 16;
}

// Up to size bytes from the offset; fewer only where the file ends or fails.
std::size_t ReadAt(int descriptor, std::uint64_t offset, std::uint8_t* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // pread takes its own offset and leaves the file position alone, which a duplicated
        // descriptor shares with the one it came from; so parallel reads do not disturb one
        // another.
        const ssize_t got = ::pread(descriptor, into + done, size - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += std::size_t(got);
    }
    return done;
}

}  // namespace

CKeptPackage::CKeptPackage(int descriptor, const wxString& path, bool isPrivate)
    : m_descriptor(descriptor), m_path(path), m_private(isPrivate) {}

std::shared_ptr<const CKeptPackage> CKeptPackage::Duplicate(int descriptor, const wxString& path) {
    // The caller still owns its descriptor and may close it; the duplicate refers to the same open
    // file, even if the path is renamed or removed.
    const int kept = descriptor < 0 ? -1 : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    return kept < 0 ? nullptr : std::make_shared<const CKeptPackage>(kept, path);
}

CKeptPackage::~CKeptPackage() {
    if (m_descriptor >= 0) ::close(m_descriptor);
}

CPackageEntry::CPackageEntry(std::shared_ptr<const CKeptPackage> package, const wxString& name,
                             std::uint64_t dataOffset, std::uint64_t compressedSize,
                             std::uint64_t size, std::uint32_t crc, bool deflated)
    : m_location(std::make_shared<const CLocation>(
          CLocation{std::move(package), name, dataOffset, compressedSize, size, crc, deflated})) {}

// The returned pointer keeps the location and its package alive, so a read begun before a move
// finishes on the old file, whose descriptor closes only when the last holder lets go.
std::shared_ptr<const CPackageEntry::CLocation> CPackageEntry::Where() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_location;
}

// Fetches the other location before locking, so the two mutexes are not held together and
// crosswise moves cannot deadlock.
void CPackageEntry::MoveTo(const CPackageEntry& other) const {
    if (&other == this) return;
    std::shared_ptr<const CLocation> there = other.Where();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_location = std::move(there);
}

namespace {

// A new file of this process's own, without a name, in the user's cache folder or else the
// temporary folder; -1 when neither takes one. No folder is made for it. Where the file system
// makes no file without a name, one is made under a name of its own and the name removed at once.
int NewPrivateFile() {
    std::vector<std::string> folders;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache && cache[0] == '/') {
        folders.emplace_back(cache);
    } else if (home && home[0] == '/') {
        folders.push_back(std::string(home) + "/.cache");
    }
    const char* temporary = std::getenv("TMPDIR");
    folders.emplace_back(temporary && temporary[0] == '/' ? temporary : "/tmp");
    for (const std::string& folder : folders) {
        const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (descriptor >= 0) return descriptor;
    }
    for (const std::string& folder : folders) {
        std::string name = folder + "/.vellumor-pictures-XXXXXX";
        const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
        if (descriptor < 0) continue;
        ::unlink(name.c_str());
        return descriptor;
    }
    return -1;
}

// Copies up to count bytes at the offset from one file into the other at the same offset; fewer
// where the first file ends. False when the second file takes no more (a full disk).
bool CopyRange(int from, int to, std::uint64_t offset, std::uint64_t count) {
    auto in = static_cast<off_t>(offset);
    auto out = static_cast<off_t>(offset);
    while (count > 0) {
        // The call advances in and out itself, so after a partial copy the next round, or the
        // fallback below, goes on at the first byte not yet copied.
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, std::size_t(count), 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied == 0) return true;
        if (copied < 0) {
            // Between file systems on an older kernel, or where the system copies nothing
            // between these files, the bytes go through here.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                return false;
            break;
        }
        count -= std::uint64_t(copied);
    }
    std::vector<std::uint8_t> buffer(std::size_t(std::min<std::uint64_t>(piece, count)));
    while (count > 0) {
        const std::size_t got = ReadAt(from, std::uint64_t(in), buffer.data(),
                                       std::size_t(std::min<std::uint64_t>(buffer.size(), count)));
        if (got == 0) return true;
        for (std::size_t done = 0; done < got;) {
            const ssize_t written = ::pwrite(to, buffer.data() + done, got - done, out);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            done += std::size_t(written);
            out += written;
        }
        in += off_t(got);
        count -= got;
    }
    return true;
}

// The most bytes of an entry's data the copy takes: deflate never grows data by more than a few
// bytes in 64 KiB, so that data past this reads as the hole it is left, and a package that
// declares a huge packed size beside a small unpacked one costs no more than its unpacked bytes.
std::uint64_t CopiedSize(std::uint64_t compressedSize, std::uint64_t size, bool deflated) {
    if (!deflated) return std::min(compressedSize, size);
    // With size 1000 and a declared compressed size of 5,000,000, the copy takes 1000 + 0 + 1024 =
    // 2024 bytes.
    return std::min(compressedSize, size + size / 1024 + 1024);
}

}  // namespace

bool CPackageEntry::KeepPrivately(
    const std::vector<std::shared_ptr<const CPackageEntry>>& entries) {
    // The locations to copy, by the package they read from.
    std::map<const CKeptPackage*, std::vector<std::pair<const CPackageEntry*, CLocation>>>
        byPackage;
    for (const std::shared_ptr<const CPackageEntry>& entry : entries) {
        if (!entry) continue;
        const std::shared_ptr<const CLocation> at = entry->Where();
        if (at->package->IsPrivate()) continue;
        // The copied locations hold shared pointers to their packages, which keeps the map's raw
        // pointer keys valid while MoveTo below drops the entries' own references.
        byPackage[at->package.get()].emplace_back(entry.get(), *at);
    }
    bool all = true;
    for (const auto& [package, located] : byPackage) {
        // One private file serves each source package. A failure leaves that package's entries
        // reading from where they were, and the other packages are still handled.
        const int copy = NewPrivateFile();
        if (copy < 0) {
            all = false;
            continue;
        }
        const auto kept =
            std::make_shared<const CKeptPackage>(copy, package->GetPath(), /*isPrivate=*/true);
        // A file system that clones shares the blocks until either file changes: no bytes are
        // copied, no room is taken.
        bool copied = ::ioctl(copy, FICLONE, package->GetDescriptor()) == 0;
        if (!copied) {
            // Without cloning, the copy first gets the source's full length as a hole, then each
            // entry's range at its original offset. The recorded offsets thus hold in the copy
            // too, and the rest of the package is left out.
            struct stat status {};
            copied = ::fstat(package->GetDescriptor(), &status) == 0 &&
                     ::ftruncate(copy, status.st_size) == 0;
            for (const auto& [entry, at] : located) {
                if (!copied) break;
                copied = CopyRange(package->GetDescriptor(), copy, at.dataOffset,
                                   CopiedSize(at.compressedSize, at.size, at.deflated));
            }
        }
        if (!copied) {
            all = false;
            continue;
        }
        // Entries switch only once every range of their package is in the copy, so none points at
        // a half-filled file.
        for (const auto& [entry, at] : located) {
            entry->MoveTo(CPackageEntry(kept, at.name, at.dataOffset, at.compressedSize, at.size,
                                        at.crc, at.deflated));
        }
    }
    return all;
}

std::shared_ptr<const CPackageEntry> CPackageEntry::Find(
    std::shared_ptr<const CKeptPackage> package, const wxZipEntry& entry) {
    if (!package || package->GetDescriptor() < 0) return nullptr;
    // Unpack handles only stored and deflated data without encryption (flag bit 0). Negative
    // offsets or sizes would turn into huge values in the unsigned casts below.
    const int method = entry.GetMethod();
    if ((method != wxZIP_METHOD_STORE && method != wxZIP_METHOD_DEFLATE) || entry.GetOffset() < 0 ||
        entry.GetSize() < 0 || entry.GetCompressedSize() < 0 || (entry.GetFlags() & 1) != 0)
        return nullptr;
    // The local header says where the data starts; its name must be the directory's.
    const wxCharBuffer name = entry.GetName(wxPATH_UNIX).utf8_str();
    const std::uint64_t offset = std::uint64_t(entry.GetOffset());
    std::vector<std::uint8_t> header(localHeaderSize + name.length());
    if (ReadAt(package->GetDescriptor(), offset, header.data(), header.size()) != header.size() ||
        Little32(header.data()) != 0x04034b50 || Little16(header.data() + 26) != name.length() ||
        std::memcmp(header.data() + localHeaderSize, name.data(), name.length()) != 0)
        return nullptr;
    // The extra field's length comes from the local header because it may differ from the
    // directory's. An entry at 100 with a 5-byte name and a 28-byte extra field has its data at
    // 100 + 30 + 5 + 28 = 163.
    const std::uint64_t data =
        offset + localHeaderSize + Little16(header.data() + 26) + Little16(header.data() + 28);
    return std::make_shared<const CPackageEntry>(
        std::move(package), entry.GetInternalName(), data, std::uint64_t(entry.GetCompressedSize()),
        std::uint64_t(entry.GetSize()), std::uint32_t(entry.GetCrc()),
        method == wxZIP_METHOD_DEFLATE);
}

// With whole set, limit is the declared size and a deflated entry may yield one byte more, so the
// caller must compare lengths; otherwise unpacking stops at limit bytes.
bool CPackageEntry::Unpack(const CLocation& at, std::vector<std::uint8_t>& out, std::size_t limit,
                           bool whole) {
    const int descriptor = at.package->GetDescriptor();
    if (!at.deflated) {
        if (whole && at.compressedSize != at.size) return false;
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(limit, at.compressedSize));
        out.resize(wanted);
        out.resize(ReadAt(descriptor, at.dataOffset, out.data(), wanted));
        return out.size() == wanted;
    }
    z_stream inflater{};
    // Negative window bits select raw deflate, since a ZIP entry carries no zlib header or
    // trailer; the checksum is therefore compared in Read.
    if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK) return false;
    std::vector<std::uint8_t> input(std::size_t(std::min<std::uint64_t>(piece, at.compressedSize)));
    // One byte more than a whole entry takes shows an entry longer than declared.
    out.resize(whole ? limit + 1 : limit);
    inflater.next_out = out.data();
    inflater.avail_out = uInt(out.size());
    std::uint64_t consumed = 0;
    int status = Z_OK;
    while (status == Z_OK && inflater.avail_out > 0) {
        if (inflater.avail_in == 0) {
            // The packed input is used up before the stream's end mark; status stays Z_OK, and a
            // short output is left for Read's length check to catch.
            if (consumed == at.compressedSize) break;
            const std::size_t want =
                std::size_t(std::min<std::uint64_t>(input.size(), at.compressedSize - consumed));
            const std::size_t got =
                ReadAt(descriptor, at.dataOffset + consumed, input.data(), want);
            if (got != want) {
                inflateEnd(&inflater);
                return false;
            }
            consumed += got;
            inflater.next_in = input.data();
            inflater.avail_in = uInt(got);
        }
        status = inflate(&inflater, Z_NO_FLUSH);
    }
    // avail_out is the room left over, so out shrinks to what was produced. If 10 bytes are
    // declared and the stream holds 12, 11 remain here and Read reports the entry as longer than
    // declared.
    out.resize(out.size() - inflater.avail_out);
    inflateEnd(&inflater);
    return status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR;
}

CPackageEntry::Bytes CPackageEntry::Read(wxString* reason) const {
    const auto fail = [reason](const wxString& why) -> Bytes {
        if (reason) *reason = why;
        return nullptr;
    };
    const std::shared_ptr<const CLocation> at = Where();
    // Half of SIZE_MAX leaves room for the extra byte Unpack adds to the limit and keeps the casts
    // to size_t from cutting off a size on 32-bit builds.
    if (at->size > std::uint64_t(SIZE_MAX) / 2 || at->compressedSize > std::uint64_t(SIZE_MAX) / 2)
        return fail(wxS("too large"));
    entriesRead.fetch_add(1, std::memory_order_relaxed);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!Unpack(*at, *bytes, std::size_t(at->size), true)) return fail(wxS("cannot be read"));
    if (bytes->size() != at->size)
        return fail(bytes->size() < at->size ? wxS("shorter than declared")
                                             : wxS("longer than declared"));
    if (ChecksumOf(*bytes) != at->crc) return fail(wxS("checksum mismatch"));
    return bytes;
}

// Asks for no more than the declared size, and checks neither length nor checksum; a deflated
// entry is unpacked only as far as needed.
std::vector<std::uint8_t> CPackageEntry::ReadStart(std::size_t count) const {
    const std::shared_ptr<const CLocation> at = Where();
    std::vector<std::uint8_t> start;
    Unpack(*at, start, std::size_t(std::min<std::uint64_t>(count, at->size)), false);
    return start;
}

std::uint32_t ChecksumOf(const std::vector<std::uint8_t>& bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        crc = crc32(crc, bytes.data() + at, uInt(std::min(piece, bytes.size() - at)));
    return std::uint32_t(crc);
}

std::uint64_t PackageEntryReadCount() {
    return entriesRead.load(std::memory_order_relaxed);
}

CPictureBytes CPictureBytes::Unreadable(const wxString& name, const wxString& packagePath,
                                        const wxString& reason) {
    CPictureBytes picture;
    picture.m_unreadable =
        std::make_shared<const CUnreadableEntry>(CUnreadableEntry{name, packagePath, reason});
    return picture;
}

CPictureBytes::Bytes CPictureBytes::Get(wxString* reason) const {
    if (m_unreadable) {
        if (reason) *reason = m_unreadable->reason;
        return nullptr;
    }
    // Held bytes are returned shared, whereas an entry is read and unpacked anew on each call,
    // with nothing cached here.
    if (!m_entry) return m_held;
    return m_entry->Read(reason);
}

// Turns null bytes into an exception naming the picture and package, so a save cannot silently go
// on without them. A picture with no bytes at all throws too.
CPictureBytes::Bytes CPictureBytes::GetForSave() const {
    wxString reason;
    Bytes bytes = Get(&reason);
    if (bytes) return bytes;
    const wxString text =
        SubstKey(TranslateToWx("jek.CGraphicImage.PictureUnreadable",
                               "The picture \"%ENTRY%\" could not be read from \"%FILENAME%\" "
                               "(%ERRORDESC%): the file has changed since it was opened, or is "
                               "damaged."),
                 wxS("ERRORDESC"), reason);
    throw wxutil::CWXError(
        SubstKeys(text, wxS("ENTRY"), GetEntryName(), wxS("FILENAME"), GetPackagePath()));
}

wxString CPictureBytes::GetEntryName() const {
    if (m_unreadable) return m_unreadable->name;
    return m_entry ? m_entry->GetName() : wxString();
}

wxString CPictureBytes::GetPackagePath() const {
    if (m_unreadable) return m_unreadable->packagePath;
    return m_entry ? m_entry->GetPackagePath() : wxString();
}

// Pictures sharing an entry or held bytes give the same address, so they compare without reading.
// KeepPrivately does not change it, since only the location inside the entry moves. Unreadable and
// empty pictures give null.
const void* CPictureBytes::GetIdentity() const {
    if (m_entry) return m_entry.get();
    return m_unreadable || !m_held ? nullptr : m_held.get();
}

}  // namespace jek
