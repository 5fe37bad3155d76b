// Writes the small project packages that the round-trip test opens and saves again, built through
// the project's own classes on the shipped paper formats. Run it again when the package format
// changes on purpose, and commit what it writes:
//   make-project-fixtures <formats.xml> <folder>
// It needs no display: its designs hold shapes, texts and tables, no pictures.
#include <wx/init.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdio>
#include <string>

#include "formats/FormatsManager.h"
#include "foundation/core/Exception.h"
#include "model/GraphicElement.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"
#include "project/Project.h"

namespace {

using namespace jek;

// Looks the format up in the shared formats manager, so main must have loaded the formats file
// before a project is built. An unknown id is reported here and gives false, which the builders
// turn into an empty project pointer.
bool UseFormat(CProject& project, int target, const wxString& id) {
    CDocumentFormat* format = CFormatsManager::GetInstance()->FindFormat(id);
    if (!format) {
        std::fprintf(stderr, "make-project-fixtures: no format %s\n", id.utf8_string().c_str());
        return false;
    }
    const tolv::P<CDocument> document = project.GetDocument(target);
    document->SetFormat(tolv::P<CDocumentFormat>(format));
    document->m_used = true;
    return true;
}

wxRichTextBuffer Paragraph(const wxString& text) {
    wxRichTextBuffer buffer;
    buffer.AddParagraph(text);
    return buffer;
}

// One jewel-case front and back with a title text bound to the content's title.
tolv::P<CProject> SmallProject() {
    tolv::P<CProject> project = CProject::NewInstance();
    project->GetContent()->SetTitle(wxS("Small"));
    if (!UseFormat(*project, TargetJewelCase, wxS("standard.a4.jewel-case"))) return {};
    // The designs are walked only after the format is set, and each gets a text element of its
    // own.
    for (const tolv::P<CItem>& design : project->GetDocument(TargetJewelCase)->m_items) {
        auto text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(Paragraph(wxS("Small")));
        text->SetContentId(wxS("$title"));
        design->GetGraphicDocument()->Add(text);
    }
    return project;
}

// Every target on a shipped format, a content with items and every field, and on each design
// every kind of shape, texts, a circular text and a table.
tolv::P<CProject> FullProject() {
    tolv::P<CProject> project = CProject::NewInstance();
    project->m_printCutmarks = true;
    const tolv::P<CContent> content = project->GetContent();
    // The title holds characters that XML must escape and letters outside ASCII, so the saved
    // package exercises both escaping and encoding.
    content->SetTitle(wxS("Title <&> \"quoted\" \u00e4\u00f6\u00fc"));
    content->SetSubTitle(wxS("Sub"));
    content->SetContentType(ContentAudio);
    const char* const titles[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i) {
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->SetTitle(wxString::FromUTF8(titles[i]));
        item->SetDisplayFileName(wxString::FromUTF8(titles[i]) + wxS(".mp3"));
        item->SetFileName(wxFileName(wxS("/music/") + wxString::FromUTF8(titles[i]) + wxS(".mp3")));
        // The values differ for each item and are fixed, so a run gives the same data again:
        // durations 61.25, 122.5 and 183.75, sizes 1234567, 2469134 and 3703701.
        item->SetDuration(61.25 * (i + 1));
        item->SetSize(1234567 * (i + 1));
        item->SetItemType(ContentAudio);
        content->AddItem(item);
    }
    // Indexed by the target's number, so the order must follow the target constants and there must
    // be an entry for each number below TargetCount. A new target needs a format here.
    const wxString formats[] = {wxS("standard.a4.dvd-case"),     wxS("standard.a4.booklet"),
                                wxS("standard.a4.slim-case"),    wxS("standard.a4.jewel-case"),
                                wxS("standard.a4.blu-ray-case"), wxS("standard.a4.disc")};
    for (int target = 0; target < CProject::TargetCount; ++target) {
        if (!UseFormat(*project, target, formats[target])) return {};
    }
    // Only the jewel-case designs are filled with elements; the other targets get their format and
    // the used mark.
    for (const tolv::P<CItem>& design : project->GetDocument(TargetJewelCase)->m_items) {
        const tolv::P<CGraphicDocument> page = design->GetGraphicDocument();
        // Walks the type numbers with both ends included, so a new type numbered between them is
        // picked up without a change here. It must then be one that CGraphicElement::NewInstance
        // can create, or be added to the exceptions below.
        for (std::int32_t type = GraphicTypePaper; type <= GraphicTypeDimension; ++type) {
            // Tables and table contents are left out because they are added below through their
            // own classes. Handles and images are not added at all.
            if (type == GraphicTypeTable || type == GraphicTypeTableContent ||
                type == GraphicTypeHandle || type == GraphicTypeImage) {
                continue;
            }
            tolv::P<CGraphicElement> element = CGraphicElement::NewInstance(type);
            // The type number shifts the element to the right, so no two types share a position:
            // type 3 would start at 8.0, type 4 at 9.0.
            element->SetTopLeft(CDoublePoint{5.0 + type, 7.5});
            element->SetSize(CDoubleSize{30, 20});
            page->Add(element);
        }
        const wxRichTextBuffer buffer = Paragraph(wxS("Hello, designs"));
        auto text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(buffer);
        text->SetContentId(wxS("$title"));
        page->Add(text);
        auto circle = CGraphicTextCircle::NewInstance();
        circle->SetRichTextBuffer(buffer);
        page->Add(circle);
        auto table = CGraphicTable::NewInstance();
        table->Init(2, 2);
        // The cell takes over a buffer on the heap, so it is given a copy; the local buffer also
        // serves the text and the circle.
        table->GetCell(1, 1)->SetText(std::make_unique<wxRichTextBuffer>(buffer));
        page->Add(table);
        page->Add(CGraphicTableContent::NewInstance());
    }
    return project;
}

}  // namespace

// Returns 0 once both packages are written and 2 on any failure it handles. The packages are
// written one after the other, so a failure in the second leaves the first in the folder.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-project-fixtures <formats.xml> <folder>\n");
        return 2;
    }
    // Lives until main returns, so the toolkit stays up while projects are built and saved.
    wxInitializer toolkit;
    if (!toolkit.IsOk()) return 2;
    const std::string folder = argv[2];
    try {
        if (!CFormatsManager::GetInstance()->Load(wxString::FromUTF8(argv[1]), true)) {
            std::fprintf(stderr, "make-project-fixtures: cannot read %s\n", argv[1]);
            return 2;
        }
        // The table holds functions and not finished projects: each project is built in the loop,
        // after the formats are loaded and inside the try block.
        const struct {
            const char* name;
            tolv::P<CProject> (*make)();
        } fixtures[] = {{"small.jekprj", SmallProject}, {"full.jekprj", FullProject}};
        for (const auto& fixture : fixtures) {
            const tolv::P<CProject> project = fixture.make();
            // Nothing is printed here because UseFormat has already named the missing format.
            if (!project) return 2;
            project->Save(wxString::FromUTF8(folder + "/" + fixture.name));
            std::printf("%s/%s\n", folder.c_str(), fixture.name);
        }
    } catch (const tolv::CException& error) {
        std::fprintf(stderr, "make-project-fixtures: %s\n",
                     tolv::toStdString(error.getMessage()).c_str());
        return 2;
    }
    return 0;
}
