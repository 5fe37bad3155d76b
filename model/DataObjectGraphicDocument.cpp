/*
 * Packs a container into an in-memory zip archive for the clipboard and unpacks it again. Writing
 * builds the XML tree while the elements add their own entries to the same archive, then stores
 * the tree as the last entry. Reading finds and parses that entry first and only then lets the
 * container load, with the archive still open for the entries its elements refer to.
 */
#include "model/DataObjectGraphicDocument.h"

#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <vector>

#include "foundation/platform/LogManager.h"
#include "model/GraphicContainer.h"
#include "model/XmlLoad.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

const wxString documentEntry = wxS("graphic-document.xml");

// Without a global log manager the reason is dropped; the caller still gets false from
// GetDocument.
void LogUnreadablePayload(const wxString& reason) {
    if (!tolv::ILogManager::global) return;
    tolv::ILogManager::global->warning(tolv::String("jek"),
                                       FromWxString(wxS("The clipboard's \"") + documentEntry +
                                                    wxS("\" was not read: ") + reason));
}

}  // namespace

const wxString CDataObjectGraphicDocument::FormatName = wxS("quoravel.jek.graphic-document");

CDataObjectGraphicDocument::CDataObjectGraphicDocument(const wxString& formatName)
    : wxCustomDataObject(wxDataFormat(formatName)) {}

void CDataObjectGraphicDocument::SetDocument(CGraphicContainer& container) {
    wxMemoryOutputStream memory;
    {
        // The inner scope ends the zip stream before the memory behind it is copied out.
        wxZipOutputStream zip(memory);
        const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
        resources->SetAllImagesAsPng(true);

        wxXmlDocument document;
        document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("project")));
        // This runs before PutNextEntry below because it can write entries of its own, and a zip
        // stream has just one entry open at a time.
        container.ToXml(document.GetRoot(), &zip, resources.get());

        zip.PutNextEntry(new wxZipEntry(documentEntry, wxDateTime::Now()));
        document.Save(zip, 1);
        // Closing writes the archive's central directory; bytes taken earlier would lack it.
        zip.Close();
    }
    std::vector<char> bytes(memory.GetLength());
    if (!bytes.empty()) memory.CopyTo(bytes.data(), bytes.size());
    SetData(bytes.size(), bytes.data());
}

bool CDataObjectGraphicDocument::GetDocument(CGraphicContainer& container) const {
    const std::size_t size = GetSize();
    if (size == 0 || size > MaxPayloadBytes) return false;
    // The stream reads the data object's own buffer without copying it, so the data must not be
    // replaced while loading runs.
    wxMemoryInputStream memory(GetData(), size);
    wxZipInputStream zip(memory, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip, wxS("the clipboard"));
    const CZipCatalogue::Bytes bytes =
        catalogue->ReadEntry(documentEntry, CZipCatalogue::MaxXmlBytes);
    if (!bytes) return false;
    wxXmlDocument document;
    wxString reason;
    if (!LoadXml(document, reinterpret_cast<const char*>(bytes->data()), bytes->size(), reason)) {
        LogUnreadablePayload(reason);
        return false;
    }
    // From here on the container changes, so every check that returns false stands above this
    // line.
    const CUpdateScope update(container);
    container.FromXml(document.GetRoot(), &zip, catalogue.get());
    return true;
}

}  // namespace jek
