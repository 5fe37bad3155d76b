#include "model/DataObjectGraphicDocument.h"

#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <optional>
#include <vector>

#include "model/GraphicContainer.h"
#include "model/XmlTree.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"

namespace jek {

namespace {

const wxString documentEntry = wxS("graphic-document.xml");
// No real document nests this deep; the toolkit frees its node trees recursively.
constexpr int maxXmlDepth = 256;

}  // namespace

const wxString CDataObjectGraphicDocument::FormatName = wxS("quoravel.jek.graphic-document");

CDataObjectGraphicDocument::CDataObjectGraphicDocument(const wxString& formatName)
    : wxCustomDataObject(wxDataFormat(formatName)) {}

void CDataObjectGraphicDocument::SetDocument(CGraphicContainer& container) {
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
        resources->SetAllImagesAsPng(true);

        wxXmlDocument document;
        document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("project")));
        container.ToXml(document.GetRoot(), &zip, resources.get());

        zip.PutNextEntry(new wxZipEntry(documentEntry, wxDateTime::Now()));
        document.Save(zip, 1);
        zip.Close();
    }
    std::vector<char> bytes(memory.GetLength());
    if (!bytes.empty()) memory.CopyTo(bytes.data(), bytes.size());
    SetData(bytes.size(), bytes.data());
}

bool CDataObjectGraphicDocument::GetDocument(CGraphicContainer& container) const {
    const std::size_t size = GetSize();
    if (size == 0 || size > MaxPayloadBytes) return false;
    wxMemoryInputStream memory(GetData(), size);
    wxZipInputStream zip(memory, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    const std::optional<std::vector<std::uint8_t>> bytes =
        catalogue->ReadEntry(documentEntry, CZipCatalogue::MaxXmlBytes);
    if (!bytes) return false;
    const char* text = reinterpret_cast<const char*>(bytes->data());
    // Checked first without the toolkit's reader, which would build any depth.
    if (!ParseXmlTree(text, bytes->size(), maxXmlDepth)) return false;

    wxXmlDocument document;
    {
        wxLogNull quiet;
        wxMemoryInputStream in(text, bytes->size());
        if (!document.Load(in, wxS("UTF-8")) || !document.GetRoot()) return false;
    }
    const CUpdateScope update(container);
    container.FromXml(document.GetRoot(), &zip, catalogue.get());
    return true;
}

}  // namespace jek
