// An image element written into a package file and read back, as a project's save and reopen
// store its picture.
#pragma once

#include <gtest/gtest.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/GraphicImage.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"

namespace jek::testing {

// Writes the element into a package and reads it back; entries receives each entry's bytes and
// names each entry's name.
inline tolv::P<CGraphicImage> RoundTrip(const CGraphicImage& image, const std::string& path,
                                        std::vector<std::vector<std::uint8_t>>* entries = nullptr,
                                        std::vector<wxString>* names = nullptr) {
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("element"));
    {
        wxFileOutputStream file(path);
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        {
            const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
            image.ToXml(&node, &zip, resources.get());
        }
        EXPECT_TRUE(zip.Close());
    }
    if (entries || names) {
        wxFileInputStream file(path);
        wxZipInputStream zip(file);
        while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
            if (names) names->push_back(entry->GetName());
            if (!entries) continue;
            std::vector<std::uint8_t> bytes(entry->GetSize());
            zip.Read(bytes.data(), bytes.size());
            entries->push_back(bytes);
        }
    }
    wxFileInputStream file(path);
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    tolv::P<CGraphicImage> read = CGraphicImage::NewInstance();
    read->FromXml(&node, &zip, catalogue.get());
    return read;
}

}  // namespace jek::testing
