#include "model/PackageFile.h"

#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include <algorithm>

#include "model/AtomicFileOutputStream.h"
#include "model/XmlTree.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"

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

}  // namespace

wxString WritePackageFile(const wxString& path, const wxString& rootName, const wxString& xmlEntry,
                          bool allImagesAsPng, const PackageWriter& writer) {
    wxLogNull quiet;
    CAtomicFileOutputStream file(path);
    if (!file.IsOk()) return file.GetErrorText();
    {
        CFailureLatchStream latch(file);
        wxZipOutputStream zip(latch, -1, wxConvUTF8);
        wxXmlDocument document;
        document.SetFileEncoding(wxS("utf-8"));
        auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, rootName);
        document.SetRoot(root);
        {
            const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
            resources->SetAllImagesAsPng(allImagesAsPng);
            writer(root, zip, *resources);
        }
        const bool written = zip.PutNextEntry(xmlEntry, wxDateTime::Now()) &&
                             document.Save(zip, 1) && zip.CloseEntry();
        const bool closed = zip.Close() && written;
        if (!closed || latch.HasFailed() || !file.IsOk()) {
            const wxString reason = file.GetErrorText();
            return reason.empty() ? wxString(wxS("writing the package failed")) : reason;
        }
    }
    if (!file.Commit()) return file.GetErrorText();
    return wxString();
}

std::unique_ptr<wxXmlDocument> ReadPackageXml(CZipCatalogue& catalogue, const wxString& xmlEntry,
                                              int maxDepth, wxString& reason) {
    const auto bytes = catalogue.ReadEntry(xmlEntry, CZipCatalogue::MaxXmlBytes);
    if (!bytes) {
        reason = wxString::Format(wxS("\"%s\" is damaged"), xmlEntry);
        return nullptr;
    }
    const char* data = reinterpret_cast<const char*>(bytes->data());
    auto document = std::make_unique<wxXmlDocument>();
    bool parsed = ParseXmlTree(data, bytes->size(), maxDepth) != nullptr;
    if (parsed) {
        wxLogNull quiet;
        wxMemoryInputStream input(data, bytes->size());
        parsed = document->Load(input, wxS("UTF-8")) && document->GetRoot();
    }
    if (!parsed) {
        reason = wxString::Format(wxS("\"%s\" is not readable XML"), xmlEntry);
        return nullptr;
    }
    return document;
}

}  // namespace jek
