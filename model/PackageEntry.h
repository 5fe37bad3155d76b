// Entries of a package file that stays open after the package was loaded, read when they are
// first needed instead of all at once: a photograph that is never shown is never read. Each read
// checks the bytes against the entry's declared size and checksum, so that a file changed or cut
// short under an open project gives an error, never other pixels or bytes. A file replaced whole
// (saved over by this program or another, which renames a new file over the old one) changes
// nothing: the open file is still the one loaded.
//
// Reads use offsets only (no shared position), so worker threads may read entries at once.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class wxZipEntry;

namespace jek {

// The open package file, closed when the last entry of it goes.
class CKeptPackage {
public:
    // Takes the descriptor over; path names the file in errors.
    CKeptPackage(int descriptor, const wxString& path);
    ~CKeptPackage();
    CKeptPackage(const CKeptPackage&) = delete;
    CKeptPackage& operator=(const CKeptPackage&) = delete;

    int GetDescriptor() const { return m_descriptor; }
    const wxString& GetPath() const { return m_path; }

private:
    int m_descriptor;
    wxString m_path;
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

    const wxString& GetName() const { return m_name; }
    const wxString& GetPackagePath() const { return m_package->GetPath(); }
    std::uint64_t GetSize() const { return m_size; }

    CPackageEntry(std::shared_ptr<const CKeptPackage> package, const wxString& name,
                  std::uint64_t dataOffset, std::uint64_t compressedSize, std::uint64_t size,
                  std::uint32_t crc, bool deflated);

private:
    // Inflates (or copies) the entry's data into out, stopping once out holds limit bytes;
    // false when the file gives fewer bytes than the entry takes or the data is damaged.
    bool Unpack(std::vector<std::uint8_t>& out, std::size_t limit, bool whole) const;

    std::shared_ptr<const CKeptPackage> m_package;
    wxString m_name;
    std::uint64_t m_dataOffset;
    std::uint64_t m_compressedSize;
    std::uint64_t m_size;
    std::uint32_t m_crc;
    bool m_deflated;
};

// How many entries CPackageEntry::Read has read whole in this process, on any thread: what tells
// that a picture never needed was never read.
std::uint64_t PackageEntryReadCount();

// A picture's encoded bytes: held, or an entry of a kept package read each time they are asked
// for (then let go, so an open project holds only what it shows).
class CPictureBytes {
public:
    using Bytes = CPackageEntry::Bytes;

    CPictureBytes() = default;
    CPictureBytes(Bytes held) : m_held(std::move(held)) {}
    explicit CPictureBytes(std::shared_ptr<const CPackageEntry> entry)
        : m_entry(std::move(entry)) {}

    bool IsEmpty() const { return !m_entry && (!m_held || m_held->empty()); }
    // The bytes held, or the entry's read now; null when they cannot be read, with the reason.
    Bytes Get(wxString* reason = nullptr) const;
    const CPackageEntry* GetEntry() const { return m_entry.get(); }

private:
    Bytes m_held;
    std::shared_ptr<const CPackageEntry> m_entry;
};

}  // namespace jek
