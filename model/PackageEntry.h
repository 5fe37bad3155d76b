// Entries of a package file kept after the package was loaded, read when they are first needed
// instead of all at once: a photograph that is never shown is never read into memory. Each read
// checks the bytes against the entry's declared size and checksum, so that damaged data gives an
// error, never other pixels or bytes.
//
// Once loaded, the entries' data is copied into a file of the program's own (KeepPrivately),
// which has no name and which no other program can change: a package file that another program
// then overwrites in place, cuts short, deletes or renames changes nothing the entries read, and
// the project can always be saved whole. Where no such file can be made, the entries read the
// package file itself, kept open: one replaced whole (renamed over) changes nothing then, one
// changed in place gives the read's error, and after a save the entries move to the file just
// written (MoveTo), so that the file the project was opened from no longer matters.
//
// Reads use offsets only (no shared position), so worker threads may read entries at once, also
// while the entry moves: a read goes on in the file it began in.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class wxZipEntry;

namespace jek {

// The open package file, or the program's own copy of its entries, closed when the last entry of
// it goes.
class CKeptPackage {
public:
    // Takes the descriptor over; path names the package file in errors. A private one is a copy
    // that only this program can reach.
    CKeptPackage(int descriptor, const wxString& path, bool isPrivate = false);
    // The file open on that descriptor, kept through a duplicate of it: the descriptor stays the
    // caller's. Null when the system gives no duplicate.
    static std::shared_ptr<const CKeptPackage> Duplicate(int descriptor, const wxString& path);
    ~CKeptPackage();
    CKeptPackage(const CKeptPackage&) = delete;
    CKeptPackage& operator=(const CKeptPackage&) = delete;

    int GetDescriptor() const { return m_descriptor; }
    const wxString& GetPath() const { return m_path; }
    bool IsPrivate() const { return m_private; }

private:
    int m_descriptor;
    wxString m_path;
    bool m_private;
};

class CPackageEntry {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // The entry as the archive's directory describes it, when its local header can be read now
    // and agrees with it (stored or deflated, the same name); otherwise null, and the caller reads
    // the entry at once.
    static std::shared_ptr<const CPackageEntry> Find(std::shared_ptr<const CKeptPackage> package,
                                                     const wxZipEntry& entry);

    // Its bytes, exactly as many as declared and matching the checksum; null when they cannot be
    // read so, with the reason.
    Bytes Read(wxString* reason = nullptr) const;
    // Up to count bytes from its start, unchecked: enough to read a picture's header.
    std::vector<std::uint8_t> ReadStart(std::size_t count) const;

    wxString GetName() const { return Where()->name; }
    wxString GetPackagePath() const { return Where()->package->GetPath(); }
    std::uint64_t GetSize() const { return Where()->size; }
    std::uint32_t GetCrc() const { return Where()->crc; }

    // From now on the entry reads where the other one does: the same picture in the file a save
    // has just written. Every holder of the entry follows; a read already begun ends where it
    // began.
    void MoveTo(const CPackageEntry& other) const;
    // Whether the entry reads from a private copy (KeepPrivately).
    bool IsPrivate() const { return Where()->package->IsPrivate(); }

    // Copies the data of the entries that do not read from a private copy yet into a file of the
    // program's own, one per package they read from, and moves them there: at the same offsets,
    // so that nothing else changes, the rest of the file left a hole. The file has no name and
    // goes with the last entry that reads from it (or with the process); it is made in the user's
    // cache folder or else the temporary folder, as a clone of the package where the file system
    // clones. False when a copy cannot be made (no such folder that takes a file without a name,
    // or no room), those entries left reading where they did.
    static bool KeepPrivately(const std::vector<std::shared_ptr<const CPackageEntry>>& entries);

    CPackageEntry(std::shared_ptr<const CKeptPackage> package, const wxString& name,
                  std::uint64_t dataOffset, std::uint64_t compressedSize, std::uint64_t size,
                  std::uint32_t crc, bool deflated);

private:
    struct CLocation {
        std::shared_ptr<const CKeptPackage> package;
        wxString name;
        std::uint64_t dataOffset;
        std::uint64_t compressedSize;
        std::uint64_t size;
        std::uint32_t crc;
        bool deflated;
    };

    std::shared_ptr<const CLocation> Where() const;
    // Inflates (or copies) the entry's data into out, stopping once out holds limit bytes;
    // false when the file gives fewer bytes than the entry takes or the data is damaged.
    static bool Unpack(const CLocation& at, std::vector<std::uint8_t>& out, std::size_t limit,
                       bool whole);

    mutable std::mutex m_mutex;
    mutable std::shared_ptr<const CLocation> m_location;
};

// The zip checksum (CRC-32) of the bytes.
std::uint32_t ChecksumOf(const std::vector<std::uint8_t>& bytes);

// How many entries CPackageEntry::Read has read whole in this process, on any thread: what tells
// that a picture never needed was never read.
std::uint64_t PackageEntryReadCount();

// An entry of a package that could not be read whole when the package was opened, and why: kept
// by what named it, so that a save stops rather than write the package without it.
struct CUnreadableEntry {
    wxString name;
    wxString packagePath;
    wxString reason;
};

// A picture's encoded bytes: held, or an entry of a kept package read each time they are asked
// for (then let go, so an open project holds only what it shows), or an entry that could not be
// read, kept so that a save stops rather than lose the picture.
class CPictureBytes {
public:
    using Bytes = CPackageEntry::Bytes;

    CPictureBytes() = default;
    CPictureBytes(Bytes held) : m_held(std::move(held)) {}
    explicit CPictureBytes(std::shared_ptr<const CPackageEntry> entry)
        : m_entry(std::move(entry)) {}
    // The entry of that name in the package found damaged, for the reason.
    static CPictureBytes Unreadable(const wxString& name, const wxString& packagePath,
                                    const wxString& reason);

    bool IsEmpty() const { return !m_entry && !m_unreadable && (!m_held || m_held->empty()); }
    // The bytes held, or the entry's read now; null when they cannot be read, with the reason.
    Bytes Get(wxString* reason = nullptr) const;
    // The same for a save, which must not lose the picture: bytes that cannot be read throw
    // wxutil::CWXError naming the entry, its file and the reason.
    Bytes GetForSave() const;
    const CPackageEntry* GetEntry() const { return m_entry.get(); }
    const std::shared_ptr<const CPackageEntry>& GetSharedEntry() const { return m_entry; }
    // The entry's name and its package's path, for errors; empty for bytes held.
    wxString GetEntryName() const;
    wxString GetPackagePath() const;
    // What the bytes are, the same for every copy: the entry, or the bytes held; null when there
    // are none to read.
    const void* GetIdentity() const;

private:
    Bytes m_held;
    std::shared_ptr<const CPackageEntry> m_entry;
    std::shared_ptr<const CUnreadableEntry> m_unreadable;
};

}  // namespace jek
