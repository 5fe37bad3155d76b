// What a package whose entry many elements name costs in memory, measured in a child process of
// its own (MeasuredChild.h).
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/ZipCatalogue.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"
#include "tests/model/MeasuredChild.h"

namespace {

using namespace jek;

// ChildLoad reads the package's path from the environment under this name and skips when it is
// unset. The parent's test hands the same name to RunInChild together with the path.
const char* const PackageVariable = "JEK_MEASURED_PACKAGE";
// One picture of 4000 x 3000 pixels at 3 bytes each takes about 34 MiB, so eight separate copies
// would take about 275 MiB and go over this limit.
constexpr long MaxGrowthKiB = 200 * 1024;
constexpr int Elements = 8;

// A picture of 12 million pixels that packs into a few kilobytes.
std::vector<std::uint8_t> LargePicture() {
    wxImage image(4000, 3000);
    image.SetRGB(wxRect(0, 0, 4000, 3000), 40, 90, 160);
    return jek::testing::Encoded(image, wxBITMAP_TYPE_PNG);
}

TEST(SharedEntryPackage, ChildLoad) {
    const char* path = std::getenv(PackageVariable);
    if (!path) GTEST_SKIP() << "run by the parent's test only";
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("element"));
    // The constructor hangs the node under root, which owns it and deletes it, so it is not
    // deleted here.
    auto* reference = new wxXmlNode(&root, wxXML_ELEMENT_NODE, wxS("picture"));
    reference->AddAttribute(wxS("name"), wxS("image0.png"));

    // Reset only once the catalogue and the nodes exist, so that the growth is that of the load
    // alone.
    jek::testing::ResetPeak();
    const long before = jek::testing::PeakKiB();
    // What the picture elements keep: each its bitmap and the bytes it was decoded from.
    std::vector<std::unique_ptr<wxBitmap>> bitmaps;
    // Sized before the loop: the vector does not grow later, so each address passed to LoadBitmap
    // stays valid.
    std::vector<std::vector<std::uint8_t>> encoded(Elements);
    for (int i = 0; i < Elements; ++i) {
        bitmaps.push_back(catalogue->LoadBitmap(&root, wxS("picture"), &encoded[i]));
        ASSERT_NE(bitmaps.back(), nullptr);
        ASSERT_EQ(bitmaps.back()->GetWidth(), 4000);
    }
    const long growth = jek::testing::PeakKiB() - before;
    std::printf("peak growth of the load: %ld MiB\n", growth / 1024);
    EXPECT_LT(growth, MaxGrowthKiB);
}

TEST(SharedEntryPackage, EightPicturesOfOneEntryLoadUnder200MiB) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path("shared.zip");
    {
        // The inner scope destroys both streams, so the package is complete and closed before the
        // child opens it.
        wxFileOutputStream out(wxString::FromUTF8(path));
        wxZipOutputStream zip(out, 9, wxConvUTF8);
        ASSERT_TRUE(zip.PutNextEntry(wxS("image0.png")));
        const std::vector<std::uint8_t> png = LargePicture();
        zip.Write(png.data(), png.size());
        ASSERT_TRUE(zip.Close());
    }
    jek::testing::RunInChild("SharedEntryPackage.ChildLoad", PackageVariable, path);
}

}  // namespace
