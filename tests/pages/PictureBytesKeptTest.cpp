// A picture file taken in through the design commands (insert picture, change picture,
// background) keeps the file's bytes when they are a PNG or a JPEG used at its own size: the
// saved project holds them byte for byte under the extension of their kind, whatever the file is
// called, and the picture shown and printed, before and after saving, is those bytes decoded.
// A picture the program must change (larger than an element takes, a kind a package does not
// keep) is encoded anew: as a PNG with transparency, else as a JPEG of the toolkit's default
// quality.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/Editor.h"
#include "formats/FormatsManager.h"
#include "model/GraphicImage.h"
#include "model/PictureFile.h"
#include "project/Item.h"
#include "project/Project.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"
#include "tests/project/PackageSupport.h"
#include "tests/support/EventPump.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/PendingEvents.h"

namespace jek {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Encoded;

const char* const StandardFile = VELLUMOR_SOURCE_DIR "/resources/data/formats.xml";

// A photograph: soft rings of colour over a gradient, with an alpha channel rising from left to
// right when asked.
wxImage Photo(int width, int height, bool alpha = false) {
    wxImage image(width, height, false);
    if (alpha) image.InitAlpha();
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, rgb += 3) {
            const double dx = x - width * 0.4;
            const double dy = y - height * 0.6;
            const double ring = 0.5 + 0.5 * std::cos(std::sqrt(dx * dx + dy * dy) / 5);
            rgb[0] = static_cast<unsigned char>(40 + 180 * ring);
            rgb[1] = static_cast<unsigned char>(60 + 150.0 * y / height + (x % 7 < 3 ? 12 : 0));
            rgb[2] = static_cast<unsigned char>(200 - 120.0 * x / width);
            if (alpha) image.GetAlpha()[std::size_t(y) * width + x] = (40 + 200 * x / width) & 0xFF;
        }
    }
    return image;
}

// As another program may write it: compressed harder than the toolkit does by default, so that
// bytes encoded anew by the program never come out the same.
Bytes Png(const wxImage& picture) {
    wxImage image = picture;
    image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 9);
    return Encoded(image, wxBITMAP_TYPE_PNG);
}

Bytes Jpeg(const wxImage& picture, int quality) {
    wxImage image = picture;
    image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
    return Encoded(image, wxBITMAP_TYPE_JPEG);
}

// Four colours, as a GIF holds them without loss.
wxImage Flat(int width, int height) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, x < width / 2 ? 200 : 20, y < height / 2 ? 40 : 180, 90);
    return image;
}

std::string Text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Whether both have the same size, the same colours and the same alpha, pixel for pixel.
::testing::AssertionResult SamePixels(const wxImage& expected, const wxImage& actual) {
    if (!expected.IsOk() || !actual.IsOk()) return ::testing::AssertionFailure() << "no picture";
    if (expected.GetSize() != actual.GetSize())
        return ::testing::AssertionFailure()
               << "size " << actual.GetWidth() << " x " << actual.GetHeight() << ", not "
               << expected.GetWidth() << " x " << expected.GetHeight();
    const std::size_t pixels = std::size_t(expected.GetWidth()) * expected.GetHeight();
    int differing = 0;
    for (std::size_t i = 0; i < 3 * pixels; ++i)
        differing += expected.GetData()[i] != actual.GetData()[i];
    if (differing) return ::testing::AssertionFailure() << differing << " colour values differ";
    if (expected.HasAlpha() != actual.HasAlpha())
        return ::testing::AssertionFailure() << "alpha " << actual.HasAlpha();
    if (expected.HasAlpha() && std::memcmp(expected.GetAlpha(), actual.GetAlpha(), pixels) != 0)
        return ::testing::AssertionFailure() << "alpha values differ";
    return ::testing::AssertionSuccess();
}

enum class Way { InsertPicture, ChangePicture, Background };

const char* NameOf(Way way) {
    switch (way) {
        case Way::InsertPicture:
            return "insert picture";
        case Way::ChangePicture:
            return "change picture";
        case Way::Background:
            return "background";
    }
    return "";
}

class PictureBytesKeptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CFormatsManager* manager = CFormatsManager::GetInstance();
        if (!manager->FindFormat(wxS("standard.a4.jewel-case")))
            ASSERT_TRUE(manager->Load(wxString::FromUTF8(StandardFile), true));
    }
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("pictures"), wxPoint(0, 0), wxSize(700, 500));
        editor = new CEditor(frame);
        editor->SetSize(0, 0, 600, 400);
        frame->Show();
        testing::Settle();
        editor->SetReadOnly(false);
    }
    void TearDown() override {
        frame->Destroy();
        ProcessPendingEvents();
    }

    // A new project whose jewel-case front the editor shows, empty.
    void NewProject() {
        project = CProject::NewInstance();
        const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
        jewel->SetFormat(tolv::P<CDocumentFormat>(
            CFormatsManager::GetInstance()->FindFormat(wxS("standard.a4.jewel-case"))));
        jewel->m_used = true;
        editor->SetDocument(Design());
    }
    tolv::P<CGraphicDocument> Design() const {
        return project->GetDocument(TargetJewelCase)->m_items.at(0)->GetGraphicDocument();
    }
    // The design's one image element.
    static CGraphicImage* OnlyImage(const CGraphicDocument& design) {
        CGraphicImage* found = nullptr;
        int count = 0;
        for (std::int32_t i = 0; i < design.GetCount(); ++i) {
            if (auto* image = dynamic_cast<CGraphicImage*>(design.GetElement(i).get())) {
                found = image;
                ++count;
            }
        }
        EXPECT_EQ(count, 1);
        return found;
    }

    std::string File(const std::string& name, const Bytes& bytes) {
        const std::string path = folder.path(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // The file taken in the way the user takes it: the chooser answers with its path.
    void Take(Way way, const std::string& path) {
        prompts.values.push_back(wxString::FromUTF8(path));
        switch (way) {
            case Way::InsertPicture:
                ASSERT_TRUE(editor->AddNewImage(-1, -1));
                break;
            case Way::ChangePicture: {
                // An image holding another picture, selected and edited (a double click).
                const auto image = CGraphicImage::NewInstance();
                image->SetSize({50, 50});
                image->SetCenter({60, 60});
                image->SetBitmap(wxBitmap(Flat(20, 20)));
                Design()->Add(image);
                editor->ClearSelection(false);
                editor->AddToSelection(image, true);
                editor->EditSelected();
                break;
            }
            case Way::Background:
                editor->ChangeBackground();
                break;
        }
        EXPECT_TRUE(prompts.values.empty()) << "the chooser was asked";
        EXPECT_TRUE(prompts.messages.empty()) << "no error";
    }

    // Saves the project and gives its one picture entry: name and bytes.
    std::pair<std::string, std::string> SavedPicture() {
        const std::string path = folder.path("saved.jekprj");
        project->Save(wxString::FromUTF8(path));
        std::vector<std::pair<std::string, std::string>> pictures;
        for (const auto& [name, bytes] : testing::EntriesOf(path)) {
            if (name.rfind("image", 0) == 0) pictures.emplace_back(name, bytes);
        }
        EXPECT_EQ(pictures.size(), 1u);
        return pictures.empty() ? std::pair<std::string, std::string>() : pictures.front();
    }

    // The picture that the saved project, opened again, prints: its bytes decoded whole.
    wxImage PrintedAfterOpening() {
        const tolv::P<CProject> opened = CProject::NewInstance();
        opened->Load(wxString::FromUTF8(folder.path("saved.jekprj")));
        const CGraphicImage* image =
            OnlyImage(*opened->GetDocument(TargetJewelCase)->m_items.at(0)->GetGraphicDocument());
        return image && image->GetBitmap() ? image->GetBitmap()->ConvertToImage() : wxImage();
    }

    testsupport::TemporaryFolder folder{"picture-bytes"};
    testing::CScriptedPrompts prompts;
    testing::CPromptsScope promptsScope{prompts};
    wxFrame* frame = nullptr;
    CEditor* editor = nullptr;
    tolv::P<CProject> project;
};

TEST_F(PictureBytesKeptTest, APngOrJpegFileIsSavedByteForByteUnderTheExtensionOfItsKind) {
    struct Case {
        const char* what;
        std::string name;
        Bytes bytes;
        std::string extension;
    };
    const Case cases[] = {
        {"png without transparency", "photo.png", Png(Photo(300, 200)), "png"},
        {"png with transparency", "glass.png", Png(Photo(300, 200, true)), "png"},
        {"jpeg of quality 92", "photo.jpg", Jpeg(Photo(300, 200), 92), "jpg"},
        {"jpeg named .JPEG", "three.JPEG", Jpeg(Photo(120, 90), 92), "jpg"},
        {"png named .jpg", "png.jpg", Png(Photo(120, 90)), "png"},
        {"jpeg named .png", "jpeg.png", Jpeg(Photo(120, 90), 85), "jpg"},
    };
    for (const Way way : {Way::InsertPicture, Way::ChangePicture, Way::Background}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(NameOf(way)) + ": " + c.what);
            NewProject();
            Take(way, File(c.name, c.bytes));
            const wxImage decoded = DecodePicture(c.bytes.data(), c.bytes.size(), 0);
            // Shown and printed before any save: the file's bytes decoded.
            const CGraphicImage* image = OnlyImage(*Design());
            ASSERT_TRUE(image && image->GetBitmap());
            EXPECT_TRUE(SamePixels(decoded, image->GetBitmap()->ConvertToImage()));

            const auto [entry, bytes] = SavedPicture();
            EXPECT_EQ(entry.substr(entry.rfind('.') + 1), c.extension) << entry;
            EXPECT_TRUE(bytes == Text(c.bytes))
                << "the file's bytes, " << c.bytes.size() << " of them; saved: " << bytes.size();
            EXPECT_TRUE(SamePixels(decoded, PrintedAfterOpening()));
        }
    }
}

TEST_F(PictureBytesKeptTest, APictureTheProgramMustChangeIsEncodedAsAPackageStoresIt) {
    const auto scaled = [](const wxImage& picture, int width, int height) {
        return picture.Scale(width, height, wxIMAGE_QUALITY_HIGH);
    };
    wxImage transparentFlat = Flat(40, 30);
    transparentFlat.SetMaskColour(200, 40, 90);
    const wxImage wide = Photo(4000, 300);
    const wxImage tall = Photo(200, 4000, true);
    const Bytes wideJpeg = Jpeg(wide, 92);
    const wxImage wideDecoded = DecodePicture(wideJpeg.data(), wideJpeg.size(), 0);
    struct Case {
        const char* what;
        Way way;
        std::string name;
        Bytes bytes;
        // The picture the element takes: pixel for pixel, or with a mask only its size.
        wxImage taken;
        bool kept;
    };
    const Case cases[] = {
        {"4000 px png scaled to 3000", Way::InsertPicture, "wide.png", Png(wide),
         scaled(wide, 3000, 225), false},
        {"4000 px png with transparency scaled to 3000", Way::InsertPicture, "tall.png", Png(tall),
         scaled(tall, 150, 3000), false},
        {"4000 px jpeg scaled to 3000", Way::ChangePicture, "wide.jpg", wideJpeg,
         scaled(wideDecoded, 3000, 225), false},
        {"a background is never scaled: its bytes stay", Way::Background, "wide.jpg", wideJpeg,
         wideDecoded, true},
        {"bmp", Way::InsertPicture, "photo.bmp", Encoded(Photo(90, 60), wxBITMAP_TYPE_BMP),
         Photo(90, 60), false},
        {"bmp as a background", Way::Background, "photo.bmp",
         Encoded(Photo(90, 60), wxBITMAP_TYPE_BMP), Photo(90, 60), false},
        {"gif", Way::InsertPicture, "flat.gif", Encoded(Flat(40, 30), wxBITMAP_TYPE_GIF),
         Flat(40, 30), false},
        {"gif with a transparent colour", Way::InsertPicture, "mask.gif",
         Encoded(transparentFlat, wxBITMAP_TYPE_GIF), transparentFlat, false},
        {"tiff", Way::ChangePicture, "photo.tiff", Encoded(Photo(90, 60), wxBITMAP_TYPE_TIFF),
         Photo(90, 60), false},
        {"tiff with transparency", Way::InsertPicture, "glass.tif",
         Encoded(Photo(90, 60, true), wxBITMAP_TYPE_TIFF), Photo(90, 60, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.way)) + ": " + c.what);
        NewProject();
        Take(c.way, File(c.name, c.bytes));
        const CGraphicImage* image = OnlyImage(*Design());
        ASSERT_TRUE(image && image->GetBitmap());
        const wxImage taken = image->GetBitmap()->ConvertToImage();
        if (c.taken.HasMask()) {
            EXPECT_EQ(taken.GetSize(), c.taken.GetSize());
            EXPECT_TRUE(taken.HasMask() || taken.HasAlpha());
        } else {
            EXPECT_TRUE(SamePixels(c.taken, taken));
        }

        // Encoded anew, the picture the element holds goes as a PNG when it has transparency,
        // else as a JPEG, each with the toolkit's default settings.
        const bool png = taken.HasAlpha() || taken.HasMask();
        const auto [extension, expected] =
            c.kept ? std::make_pair(std::string("jpg"), Text(c.bytes))
                   : std::make_pair(
                         std::string(png ? "png" : "jpg"),
                         Text(Encoded(taken, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG)));
        const auto [entry, bytes] = SavedPicture();
        EXPECT_EQ(entry.substr(entry.rfind('.') + 1), extension) << entry;
        EXPECT_TRUE(bytes == expected) << bytes.size() << " bytes saved, not " << expected.size();
    }
}

TEST_F(PictureBytesKeptTest, UndoAndRedoGiveBackEachPictureWithItsBytes) {
    NewProject();
    // A picture kept as its bytes, as one read from a package is.
    const Bytes first = Jpeg(Photo(200, 150), 92);
    const auto image = CGraphicImage::NewInstance();
    ASSERT_TRUE(image->SetEncoded(std::make_shared<const Bytes>(first)));
    image->SetSize({50, 40});
    image->SetCenter({60, 60});
    Design()->Add(image);
    editor->ClearSelection(false);
    editor->AddToSelection(image, true);
    const Bytes second = Png(Photo(160, 160));
    prompts.values.push_back(wxString::FromUTF8(File("second.png", second)));
    editor->EditSelected();
    ASSERT_EQ(editor->GetHistory()->GetCount(), 1);

    editor->Undo();
    auto [entry, bytes] = SavedPicture();
    EXPECT_EQ(entry.substr(entry.rfind('.') + 1), "jpg") << entry;
    EXPECT_TRUE(bytes == Text(first)) << "the first picture's own bytes";
    EXPECT_TRUE(SamePixels(DecodePicture(first.data(), first.size(), 0), PrintedAfterOpening()));

    editor->Redo();
    std::tie(entry, bytes) = SavedPicture();
    EXPECT_EQ(entry.substr(entry.rfind('.') + 1), "png") << entry;
    EXPECT_TRUE(bytes == Text(second)) << "the chosen file's bytes";
}

}  // namespace
}  // namespace jek
