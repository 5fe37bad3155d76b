// Feeds arbitrary bytes to the package catalogue as a zip file: it fills its list, looks every
// entry up and opens each one as the package readers would, as rich text and as a picture. No
// entry is read past its declared size or the limits, an entry is read once however often it is
// asked for, a package past its total stops with the program's error, and nothing crashes or
// hangs.

#include <unistd.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryFile.h"
#include "model/EncodedImage.h"
#include "model/ZipCatalogue.h"
#include "wxutil/WXError.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 1 << 20;
// Pictures are decoded only when small: big ones are slow, not more interesting.
constexpr std::int64_t fuzzPixels = std::int64_t{1} << 20;

constexpr fuzzcheck::Checker check("zip catalogue");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    if (size > maximumInput) return 0;
    wxLogNull quiet;
    const int handle = makeMemoryFile("zip-catalogue", data, size);
    const wxString path = wxString::Format(wxS("/proc/self/fd/%d"), handle);

    // The names in the archive, as a second reader lists them.
    std::vector<wxString> names;
    {
        wxFileInputStream file(path);
        wxZipInputStream zip(file, wxConvUTF8);
        while (names.size() <= CZipCatalogue::MaxEntries) {
            std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
            if (!entry) break;
            names.push_back(entry->GetInternalName());
        }
    }

    {
        wxFileInputStream file(path);
        wxZipInputStream zip(file, wxConvUTF8);
        const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
        // Small enough that packages past it are found.
        catalogue->SetTotalLimit(std::uint64_t{16} << 20);
        check(catalogue->FindEntry(wxS("../escape")) == nullptr, "no parent names");
        try {
            for (const wxString& name : names) {
                if (!catalogue->FindEntry(name)) continue;
                const CZipCatalogue::Bytes bytes =
                    catalogue->ReadEntry(name, CZipCatalogue::MaxXmlBytes);
                if (bytes) check(bytes->size() <= CZipCatalogue::MaxXmlBytes, "bounded");
                check(catalogue->ReadEntry(name, CZipCatalogue::MaxXmlBytes) == bytes,
                      "read once, shared");

                wxXmlNode node(wxXML_ELEMENT_NODE, wxS("element"));
                auto* reference = new wxXmlNode(&node, wxXML_ELEMENT_NODE, wxS("attachment"));
                reference->AddAttribute(wxS("name"), name);
                catalogue->LoadRichText(&node, wxS("attachment"));
                if (bytes && !ClaimsTooMuch(bytes->data(), bytes->size(), 4096, fuzzPixels)) {
                    std::vector<std::uint8_t> encoded;
                    if (catalogue->DecodeImage(name, wxBITMAP_TYPE_PNG, &encoded)) {
                        check(encoded == *bytes, "the picture's bytes are the entry's");
                    }
                    catalogue->DecodeImage(name, wxBITMAP_TYPE_JPEG);
                }
            }
        } catch (const wxutil::CWXError& error) {
            const wxString text = error.GetWxMessage();
            const wxString textLimit =
                wxString::Format(wxS("more than %zu MiB"), CZipCatalogue::MaxRichTextBytes >> 20);
            const wxString textsLimit = wxString::Format(wxS("more than %zu MiB"),
                                                         CZipCatalogue::MaxPackageTextBytes >> 20);
            check(text.Contains(wxS("more than 16 MiB")) || text.Contains(textLimit) ||
                      text.Contains(textsLimit),
                  "the total, the text's or the texts' limit named");
        }
    }
    close(handle);
    return 0;
}
