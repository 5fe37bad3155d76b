#include "model/PackageFile.h"

#include <expat.h>
#include <fcntl.h>
#include <unistd.h>
#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "foundation/platform/RegularFile.h"
#include "model/PackageLimits.h"
#include "model/XmlLoad.h"
#include "model/XmlTree.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "wxutil/AtomicFileOutputStream.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Passes the package's bytes on to the file until the file fails, and from then on only counts
// them: the toolkit's zip writer must never see a failed stream, on which it asserts and
// crashes when it closes. The save asks the file whether all went well once the zip is closed.
class CFailureLatchStream : public wxOutputStream {
public:
    explicit CFailureLatchStream(wxOutputStream& target) : m_target(target) {}

    bool IsSeekable() const override { return true; }
    bool HasFailed() const { return m_failed; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        if (!m_failed) {
            m_target.Write(buffer, size);
            if (m_target.LastWrite() != size || !m_target.IsOk()) m_failed = true;
        }
        m_position += static_cast<wxFileOffset>(size);
        m_size = std::max(m_size, m_position);
        return size;
    }
    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override {
        const wxFileOffset base = mode == wxFromStart     ? 0
                                  : mode == wxFromCurrent ? m_position
                                                          : m_size;
        m_position = base + offset;
        if (!m_failed && m_target.SeekO(m_position, wxFromStart) != m_position) m_failed = true;
        return m_position;
    }
    wxFileOffset OnSysTell() const override { return m_position; }

private:
    wxOutputStream& m_target;
    bool m_failed = false;
    wxFileOffset m_position = 0;
    wxFileOffset m_size = 0;
};

// Passes the bytes on to the target and counts them.
class CCountingStream : public wxOutputStream {
public:
    explicit CCountingStream(wxOutputStream& target) : m_target(target) {}

    std::uint64_t GetCount() const { return m_count; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        const size_t written = m_target.Write(buffer, size).LastWrite();
        m_count += written;
        return written;
    }

private:
    wxOutputStream& m_target;
    std::uint64_t m_count = 0;
};

// Counts the depth while expat checks the document, and keeps the attribute of the first root
// child of the name.
class CRootChildScanner {
public:
    CRootChildScanner(int maxDepth, const char* childName, const char* attribute)
        : m_maxDepth(maxDepth),
          m_childName(childName),
          m_attribute(attribute),
          m_parser(XML_ParserCreate(nullptr)) {
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &CRootChildScanner::OnStart, &CRootChildScanner::OnEnd);
        // As the full reader does: a document that declares entities is refused, so neither an
        // expansion bomb nor an outside file gets in through the quick check.
        XML_SetEntityDeclHandler(m_parser, &CRootChildScanner::OnEntity);
    }
    ~CRootChildScanner() { XML_ParserFree(m_parser); }
    CRootChildScanner(const CRootChildScanner&) = delete;
    CRootChildScanner& operator=(const CRootChildScanner&) = delete;

    // False when the document is not well-formed, nests too deep or declares an entity.
    bool Parse(const char* data, std::size_t size) {
        // The entry is at most CZipCatalogue::MaxXmlBytes long, well within expat's int.
        return XML_Parse(m_parser, data, static_cast<int>(size), 1) == XML_STATUS_OK && !m_tooDeep;
    }
    bool IsFound() const { return m_found; }
    const std::string& GetValue() const { return m_value; }

private:
    static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto* scanner = static_cast<CRootChildScanner*>(self);
        if (++scanner->m_depth > scanner->m_maxDepth) {
            scanner->m_tooDeep = true;
            XML_StopParser(scanner->m_parser, XML_FALSE);
            return;
        }
        if (scanner->m_depth != 2 || scanner->m_found || std::strcmp(name, scanner->m_childName))
            return;
        scanner->m_found = true;
        for (const XML_Char** at = attributes; at[0]; at += 2) {
            if (std::strcmp(at[0], scanner->m_attribute) == 0) scanner->m_value = at[1];
        }
    }
    static void OnEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*) {
        auto* scanner = static_cast<CRootChildScanner*>(self);
        scanner->m_tooDeep = true;
        XML_StopParser(scanner->m_parser, XML_FALSE);
    }
    static void OnEnd(void* self, const XML_Char*) {
        --static_cast<CRootChildScanner*>(self)->m_depth;
    }

    int m_maxDepth;
    const char* m_childName;
    const char* m_attribute;
    XML_Parser m_parser;
    int m_depth = 0;
    bool m_tooDeep = false;
    bool m_found = false;
    std::string m_value;
};

// The package's XML document around a root of that name, as every package writes it.
std::unique_ptr<wxXmlDocument> NewPackageXml(const wxString& rootName) {
    auto document = std::make_unique<wxXmlDocument>();
    document->SetFileEncoding(wxS("utf-8"));
    document->SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, rootName));
    return document;
}

// Writes the document as a package holds it, indented by one blank.
bool SavePackageXml(const wxXmlDocument& document, wxOutputStream& stream) {
    return document.Save(stream, 1);
}

}  // namespace

WrittenEntries WritePackageFile(const wxString& path, const wxString& rootName,
                                const wxString& xmlEntry, bool allImagesAsPng,
                                const PackageWriter& writer,
                                const tolv::CFileReplacement::BeforeRename& beforeReplace) {
    wxLogNull quiet;
    CAtomicFileOutputStream file(path);
    file.ThrowIfFailed();
    WrittenEntries pictures;
    try {
        CFailureLatchStream latch(file);
        wxZipOutputStream zip(latch, -1, wxConvUTF8);
        const std::unique_ptr<wxXmlDocument> document = NewPackageXml(rootName);
        const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
        resources->SetAllImagesAsPng(allImagesAsPng);
        writer(document->GetRoot(), zip, *resources);
        pictures = resources->GetWrittenEntries();
        CCountingStream xml(zip);
        const bool written = zip.PutNextEntry(xmlEntry, wxDateTime::Now()) &&
                             SavePackageXml(*document, xml) && zip.CloseEntry();
        // An XML entry the open would refuse stops the save before the file is replaced.
        resources->GetBudget().AddXml(xml.GetCount(), xmlEntry,
                                      CountXmlNodes(*document->GetRoot()));
        const bool closed = zip.Close() && written;
        if (!closed || latch.HasFailed() || !file.IsOk()) {
            // The stream's own reason (a full disk, a refused write) says more than ours.
            file.ThrowIfFailed();
            throw wxutil::CWXError(SubstKeys(
                TranslateToWx("jek.PackageFile.SaveFailed",
                              "The file could not be saved to \"%FILENAME%\": %ERRORDESC%"),
                wxS("FILENAME"), path, wxS("ERRORDESC"),
                TranslateToWx("jek.PackageFile.WriteFailed", "writing the package failed")));
        }
    } catch (const CPackageLimitError& error) {
        // Nothing was written over the file: the temporary one goes with the stream.
        throw wxutil::CWXError(
            SubstKeys(TranslateToWx("jek.PackageFile.SaveFailed",
                                    "The file could not be saved to \"%FILENAME%\": %ERRORDESC%"),
                      wxS("FILENAME"), path, wxS("ERRORDESC"), error.GetWxMessage()));
    }
    file.Commit(beforeReplace);
    return pictures;
}

CXmlCost CountPackageXml(const wxString& rootName, const CountedWriter& writer,
                         std::uint64_t firstEntry) {
    const std::unique_ptr<wxXmlDocument> document = NewPackageXml(rootName);
    const tolv::P<CZipResources> resources = CZipResources::NewCounting(firstEntry);
    writer(document->GetRoot(), *resources);
    wxCountingOutputStream bytes;
    SavePackageXml(*document, bytes);
    return {CountXmlNodes(*document->GetRoot()), static_cast<std::uint64_t>(bytes.GetLength()),
            resources->GetCountedEntries()};
}

int OpenRegularFile(const wxString& path, int& error) {
    tolv::FileKind kind = tolv::FileKind::Regular;
    return tolv::openRegularFile(std::string(path.fn_str()), error, kind);
}

void MoveEntriesToFile(const wxString& path, const WrittenEntries& written) {
    // Entries read from the program's own copy read the same bytes whatever becomes of any file.
    if (std::all_of(written.begin(), written.end(),
                    [](const auto& entry) { return entry.second.source->IsPrivate(); }))
        return;
    wxLogNull quiet;
    const int descriptor = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return;
    const std::shared_ptr<const CKeptPackage> package = CKeptPackage::Duplicate(descriptor, path);
    wxFile opened(descriptor);
    if (!package) return;
    wxFileInputStream file(opened);
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip, path);
    std::vector<std::shared_ptr<const CPackageEntry>> moved;
    for (const auto& [entry, picture] : written) {
        if (picture.source->IsPrivate()) continue;
        const wxZipEntry* found = catalogue->FindEntry(picture.name);
        if (!found || found->GetSize() != static_cast<wxFileOffset>(picture.size) ||
            found->GetCrc() != picture.crc)
            continue;
        if (const auto there = CPackageEntry::Find(package, *found)) {
            entry->MoveTo(*there);
            moved.push_back(picture.source);
        }
    }
    // The file just written may be overwritten in its turn: where a copy of the program's own
    // could not be made before, it is tried again.
    CPackageEntry::KeepPrivately(moved);
}

bool ScanPackageXml(CZipCatalogue& catalogue, const wxString& xmlEntry, int maxDepth,
                    const char* childName, const char* attribute, bool& found, wxString& value,
                    wxString& reason) {
    const auto bytes = catalogue.ReadEntry(xmlEntry, CZipCatalogue::MaxXmlBytes);
    if (!bytes) {
        reason = SubstKey(TranslateToWx("jek.PackageFile.EntryDamaged", "\"%ENTRY%\" is damaged"),
                          wxS("ENTRY"), xmlEntry);
        return false;
    }
    CRootChildScanner scanner(maxDepth, childName, attribute);
    if (!scanner.Parse(reinterpret_cast<const char*>(bytes->data()), bytes->size())) {
        reason =
            SubstKey(TranslateToWx("jek.PackageFile.NotXml", "\"%ENTRY%\" is not readable XML"),
                     wxS("ENTRY"), xmlEntry);
        return false;
    }
    found = scanner.IsFound();
    value = wxString::FromUTF8(scanner.GetValue());
    return true;
}

std::unique_ptr<wxXmlDocument> ReadPackageXml(CZipCatalogue& catalogue, const wxString& xmlEntry,
                                              int maxDepth, wxString& reason) {
    const auto bytes = catalogue.ReadEntry(xmlEntry, CZipCatalogue::MaxXmlBytes);
    if (!bytes) {
        reason = SubstKey(TranslateToWx("jek.PackageFile.EntryDamaged", "\"%ENTRY%\" is damaged"),
                          wxS("ENTRY"), xmlEntry);
        return nullptr;
    }
    auto document = std::make_unique<wxXmlDocument>();
    wxString why;
    if (!LoadXml(*document, reinterpret_cast<const char*>(bytes->data()), bytes->size(), why,
                 XmlLoadLimits{.maxDepth = maxDepth}) ||
        !document->GetRoot()) {
        reason = SubstKeys(
            TranslateToWx("jek.PackageFile.NotXml", "\"%ENTRY%\" is not readable XML: %REASON%"),
            wxS("ENTRY"), xmlEntry, wxS("REASON"), why);
        return nullptr;
    }
    return document;
}

}  // namespace jek
