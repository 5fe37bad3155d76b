// Pictures kept as their bytes: read from a package without decoding, decoded when a view first
// paints them (and only then), kept for screens at no more than twice the size shown, drawn with
// the pixels the whole picture gives where that fits, and saved as the bytes they were.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/PictureFile.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "tests/model/EncodedPicture.h"
#include "tests/model/PaintedImage.h"
#include "tests/support/PictureDifference.h"

namespace jek {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Encoded;
using testing::PaintOnWhite;

// Detail on every scale: fine stripes over soft rings over a gradient.
wxImage Photo(int width, int height) {
    return testing::RingsPhoto(width, height, 9, 16);
}

// An element of the bytes over the rectangle.
tolv::P<CGraphicImage> FromBytes(const Bytes& bytes, double left, double top, double width,
                                 double height) {
    tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
    EXPECT_TRUE(image->SetEncoded(std::make_shared<const Bytes>(bytes)));
    image->SetSize({width, height});
    image->SetCenter({left + width / 2, top + height / 2});
    return image;
}

// The elements saved into one package, and read back from it as a project's designs are.
std::vector<tolv::P<CGraphicImage>> ThroughPackage(
    const std::vector<tolv::P<CGraphicImage>>& images) {
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("design"));
    std::vector<wxXmlNode*> nodes;
    wxMemoryOutputStream out;
    {
        wxZipOutputStream zip(out, -1, wxConvUTF8);
        {
            const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
            for (const tolv::P<CGraphicImage>& image : images) {
                nodes.push_back(new wxXmlNode(&root, wxXML_ELEMENT_NODE, wxS("element")));
                image->ToXml(nodes.back(), &zip, resources.get());
            }
        }
        EXPECT_TRUE(zip.Close());
    }
    Bytes package(out.GetLength());
    out.CopyTo(package.data(), package.size());
    wxMemoryInputStream in(package.data(), package.size());
    wxZipInputStream zip(in, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    std::vector<tolv::P<CGraphicImage>> read;
    for (wxXmlNode* node : nodes) {
        read.push_back(CGraphicImage::NewInstance());
        read.back()->FromXml(node, &zip, catalogue.get());
    }
    return read;
}

TEST(GraphicImageDecodeGuiTest, PicturesReadFromAPackageAreDecodedOnlyWhenPainted) {
    const Bytes jpeg = Encoded(Photo(300, 200), wxBITMAP_TYPE_JPEG);
    const Bytes png = Encoded(Photo(90, 60), wxBITMAP_TYPE_PNG);
    const std::uint64_t before = DecodedPictureCount();
    const std::vector<tolv::P<CGraphicImage>> read =
        ThroughPackage({FromBytes(jpeg, 0, 0, 60, 40), FromBytes(png, 100, 0, 30, 20)});
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->GetPictureSize(), wxSize(300, 200));
    EXPECT_EQ(read[1]->GetPictureSize(), wxSize(90, 60));

    // Saved again, each picture is its bytes as they came, and still nothing was decoded.
    const std::vector<tolv::P<CGraphicImage>> again = ThroughPackage(read);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]->GetEncoded(), jpeg);
    EXPECT_EQ(again[1]->GetEncoded(), png);
    EXPECT_EQ(DecodedPictureCount(), before);

    // The view shows the first picture; the second lies to its right, outside it.
    const tolv::P<CGraphicDocument> design = CGraphicDocument::NewInstance();
    design->Add(read[0]);
    design->Add(read[1]);
    const wxImage painted = PaintOnWhite(*design, 2, 150, 100);
    EXPECT_EQ(DecodedPictureCount(), before + 1);
    EXPECT_NE(read[0]->GetKeptSize(), wxSize());
    EXPECT_EQ(read[1]->GetKeptSize(), wxSize()) << "never painted, never decoded";
    EXPECT_FALSE(painted.GetRed(60, 40) == 255 && painted.GetGreen(60, 40) == 255 &&
                 painted.GetBlue(60, 40) == 255)
        << "the shown picture is drawn";
    PaintOnWhite(*design, 2, 150, 100);
    EXPECT_EQ(DecodedPictureCount(), before + 1) << "a repaint decodes nothing";
    PaintOnWhite(*design, 2, 300, 100);
    EXPECT_EQ(DecodedPictureCount(), before + 2) << "shown at last";
    EXPECT_EQ(read[1]->GetKeptSize(), wxSize(90, 60));
}

TEST(GraphicImageDecodeGuiTest, ScreensKeepAtMostTwiceTheSizeTheyShow) {
    // A 600 x 400 picture over 60 x 40 mm, shown at a growing and shrinking scale (pixels per
    // millimetre); the element's box is its size times the scale, plus one.
    const Bytes jpeg = Encoded(Photo(600, 400), wxBITMAP_TYPE_JPEG);
    const tolv::P<CGraphicImage> image = FromBytes(jpeg, 0, 0, 60, 40);
    struct Step {
        double scale;
        bool decodes;
    };
    const Step steps[] = {{1, true}, {1.5, false}, {4, true}, {2, false}, {20, true}, {30, false}};
    wxSize kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.scale);
        const std::uint64_t before = DecodedPictureCount();
        PaintOnWhite(*image, step.scale, 1300, 900);
        EXPECT_EQ(DecodedPictureCount() - before, step.decodes ? 1u : 0u);
        const wxSize shown(int(60 * step.scale) + 1, int(40 * step.scale) + 1);
        const wxSize now = image->GetKeptSize();
        EXPECT_GE(now.GetWidth(), std::min(shown.GetWidth(), 600));
        EXPECT_GE(now.GetHeight(), std::min(shown.GetHeight(), 400));
        if (step.decodes) {
            // Scaled with its proportions: one side is at most twice the side shown.
            EXPECT_TRUE(now.GetWidth() <= 2 * shown.GetWidth() ||
                        now.GetHeight() <= 2 * shown.GetHeight() || now == wxSize(600, 400))
                << now.GetWidth() << " x " << now.GetHeight();
            EXPECT_LE(now.GetWidth(), 600);
            EXPECT_LE(now.GetHeight(), 400);
        } else {
            EXPECT_EQ(now, kept);
        }
        kept = now;
    }
    EXPECT_EQ(kept, wxSize(600, 400));
}

TEST(GraphicImageDecodeGuiTest, ScreensShowThePixelsOfTheWholePicture) {
    // Beside an element holding the whole decoded picture: the same pixels wherever the kept
    // picture is the whole one, and within the golden pictures' tolerance where it is smaller.
    const Bytes jpeg = Encoded(Photo(400, 300), wxBITMAP_TYPE_JPEG);
    const wxImage whole = DecodePicture(jpeg.data(), jpeg.size(), 0);
    ASSERT_TRUE(whole.IsOk());
    struct Case {
        const char* name;
        double scale;
        int rotation;
        bool same;
    };
    const Case cases[] = {
        {"larger than the picture", 10, 0, true},
        {"half the picture", 5, 0, true},
        {"half the picture, a quarter turn", 5, 90, true},
        {"a fifth of the picture", 2, 0, false},
        {"a fifth of the picture, a quarter turn", 2, -90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tolv::P<CGraphicImage> kept = FromBytes(jpeg, 2, 2, 40, 30);
        const tolv::P<CGraphicImage> reference =
            tolv::newObject<CGraphicImage>(wxBitmap(whole), 2, 2, 40, 30);
        kept->SetRotation(c.rotation);
        reference->SetRotation(c.rotation);
        const int side = int(44 * c.scale);
        const wxImage drawn = PaintOnWhite(*kept, c.scale, side, side);
        const wxImage expected = PaintOnWhite(*reference, c.scale, side, side);
        EXPECT_EQ(kept->GetKeptSize() == whole.GetSize(), c.same);
        const testing::CPictureDifference difference = testing::ComparePictures(expected, drawn);
        if (c.same) {
            EXPECT_EQ(0, std::memcmp(drawn.GetData(), expected.GetData(),
                                     std::size_t(3) * side * side));
        } else {
            EXPECT_EQ(difference.large, 0);
            EXPECT_LE(difference.slight, side * side / 100);
        }
    }
}

TEST(GraphicImageDecodeGuiTest, BytesThatDoNotDecodeDrawNothingAndAreKept) {
    // A JPEG cut before its scan: the size reads, the pixels do not.
    Bytes broken = Encoded(Photo(64, 48), wxBITMAP_TYPE_JPEG);
    for (std::size_t at = 2; at + 1 < broken.size(); ++at) {
        if (broken[at] == 0xFF && broken[at + 1] == 0xDA) {
            broken.resize(at);
            break;
        }
    }
    const tolv::P<CGraphicImage> image = FromBytes(broken, 0, 0, 32, 24);
    EXPECT_FALSE(image->IsEmpty());
    EXPECT_EQ(image->GetPictureSize(), wxSize(64, 48));
    const wxImage painted = PaintOnWhite(*image, 2, 80, 60);
    EXPECT_EQ(testing::BoxOf(painted, [](int r, int g, int b) { return r + g + b < 3 * 255; })
                  .count,
              0);
    EXPECT_EQ(image->GetKeptSize(), wxSize());
    EXPECT_EQ(image->GetBitmap(), nullptr);
    const std::vector<tolv::P<CGraphicImage>> read = ThroughPackage({image});
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->GetEncoded(), broken) << "saved as it came";
    // Bytes of no picture kind, or that claim far too many pixels, make no picture at all.
    const tolv::P<CGraphicImage> none = CGraphicImage::NewInstance();
    EXPECT_FALSE(none->SetEncoded(std::make_shared<const Bytes>(Bytes{'G', 'I', 'F', '8'})));
    EXPECT_TRUE(none->IsEmpty());
}

}  // namespace
}  // namespace jek
