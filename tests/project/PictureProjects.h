// Projects whose designs hold photographs, for the suites of pictures read from a project's
// package: a jewel case with one photograph to a design, the designs painted as a screen shows
// them, and whether a painting shows its photograph.
#pragma once

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formats/FormatsManager.h"
#include "model/GraphicImage.h"
#include "model/GraphicText.h"
#include "project/Project.h"
#include "tests/model/PaintedImage.h"
#include "wxutil/WXError.h"

namespace jek::testing {

class PictureProjectTest : public ::testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;

    static void SetUpTestSuite() {
        CFormatsManager* manager = CFormatsManager::GetInstance();
        if (!manager->FindFormat(wxS("standard.a4.jewel-case")))
            ASSERT_TRUE(manager->Load(
                wxString::FromUTF8(VELLUMOR_SOURCE_DIR "/resources/data/formats.xml"), true));
    }

    // The jewel case's designs, the first ones each with one of the photographs at the top left.
    static tolv::P<CProject> PhotoProject(const std::vector<Bytes>& photos) {
        tolv::P<CProject> project = CProject::NewInstance();
        const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
        jewel->SetFormat(tolv::P<CDocumentFormat>(
            CFormatsManager::GetInstance()->FindFormat(wxS("standard.a4.jewel-case"))));
        jewel->m_used = true;
        for (std::size_t i = 0; i < photos.size(); ++i) {
            const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
            EXPECT_TRUE(image->SetEncoded(std::make_shared<const Bytes>(photos[i])));
            image->SetSize({60, 40});
            image->SetCenter({35, 25});
            Design(*project, i)->Add(image);
        }
        return project;
    }

    static tolv::P<CGraphicDocument> Design(const CProject& project, std::size_t index) {
        return project.GetDocument(TargetJewelCase)->m_items.at(index)->GetGraphicDocument();
    }

    static const CGraphicImage& ImageOf(const CProject& project, std::size_t design,
                                        std::int32_t element = 0) {
        const auto* image =
            dynamic_cast<const CGraphicImage*>(Design(project, design)->GetElement(element).get());
        EXPECT_TRUE(image);
        return *image;
    }

    // The project at the path opened, its first design holding one picture that is kept but
    // shows nothing, and a text added to that design: a change to save.
    static tolv::P<CProject> OpenUnshownAndAddText(const std::string& path) {
        tolv::P<CProject> opened = CProject::NewInstance();
        opened->Load(wxString::FromUTF8(path));
        EXPECT_EQ(Design(*opened, 0)->GetCount(), 1);
        if (Design(*opened, 0)->GetCount() == 1) {
            EXPECT_FALSE(ImageOf(*opened, 0).IsEmpty()) << "the picture is kept";
            EXPECT_FALSE(Drawn(Painted(*opened, 0)));
        }
        wxRichTextBuffer words;
        words.AddParagraph(wxS("Side one"));
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(words);
        Design(*opened, 0)->Add(text);
        return opened;
    }

    // The design as a screen shows it, with the photograph inside the view.
    static wxImage Painted(const CProject& project, std::size_t index) {
        return PaintOnWhite(*Design(project, index), 2, 160, 120);
    }

    // Expects a save of the project to each path to fail with an error naming each of the texts.
    static void ExpectSavesFail(CProject& project, const std::vector<std::string>& paths,
                                const std::vector<wxString>& named) {
        for (const std::string& path : paths) {
            try {
                project.Save(wxString::FromUTF8(path));
                ADD_FAILURE() << "saved to " << path;
            } catch (const wxutil::CWXError& error) {
                for (const wxString& text : named)
                    EXPECT_NE(error.GetWxMessage().find(text), wxString::npos)
                        << error.GetWxMessage();
            }
        }
    }

    // Whether both pictures have the same size and the same pixels.
    static bool SamePixels(const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::memcmp(a.GetData(), b.GetData(),
                           std::size_t(3) * a.GetWidth() * a.GetHeight()) == 0;
    }

    // Whether the painting shows the 60 x 40 mm photograph (at 2 pixels a millimetre).
    static bool Drawn(const wxImage& painted) {
        return BoxOf(painted, [](int r, int g, int b) { return r + g + b < 3 * 250; }).count >
               100 * 70;
    }
};

}  // namespace jek::testing
