// Texts and table cells that name one package entry share one rich-text buffer: each still
// shows the text laid out for its own size, a change to one never shows in another, saving
// writes every element's text, and a package of several elements naming one large text costs
// the memory of one. Also: a paint that changes nothing lays nothing out again and makes no new
// Pango layout for drawing.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/KeptTextRuns.h"
#include "model/SharedRichText.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/MeasuredChild.h"
#include "tests/model/PaintedImage.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

using testing::PaintOnWhite;

const wxString attachment = wxS("attachment-richtextbuffer");
const wxString sharedEntry = wxS("shared.xml");
constexpr double pixelsPerMm = 96 / 25.4;
const wxString longText =
    wxS("Pack the crates with seven dozen liquor jugs before the amber ferry leaves the quay at "
        "dawn, then count them twice.");

std::unique_ptr<wxRichTextBuffer> Styled(const wxString& text, bool bold = false) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    wxRichTextAttr style;
    style.SetFontSize(12);
    style.SetFontFaceName(wxS("Liberation Sans"));
    style.SetTextColour(*wxBLACK);
    if (bold) style.SetFontWeight(wxFONTWEIGHT_BOLD);
    buffer->SetBasicStyle(style);
    buffer->SetDefaultStyle(style);
    buffer->AddParagraph(text);
    return buffer;
}

// An element node naming the shared entry, as a package of elements that share it holds.
void NameSharedEntry(wxXmlNode* node) {
    auto* child = new wxXmlNode(node, wxXML_ELEMENT_NODE, attachment);
    child->AddAttribute(wxS("name"), sharedEntry);
}

// A text of that width and height at the top left, empty.
tolv::P<CGraphicText> PlacedText(double width, double height) {
    tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetSize({width, height});
    text->SetCenter({width / 2 + 2, height / 2 + 2});
    return text;
}

// A table of one row whose columns have those widths, every cell empty.
tolv::P<CGraphicTable> PlacedTable(const std::vector<double>& widths) {
    tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
    table->Init(int(widths.size()), 1);
    for (std::size_t c = 0; c < widths.size(); ++c) table->GetCol(int(c))->SetWidth(widths[c]);
    table->GetRow(0)->SetHeight(-1);
    table->SetCenter({table->GetSize().width / 2 + 2, 20});
    return table;
}

// A package holding the shared entry (the text written as the store writes texts) and, for
// each of the given widths, a text element naming it, plus a table whose cells all name it.
struct CSharedPackage {
    CSharedPackage(const std::string& path, const wxRichTextBuffer& text,
                   const std::vector<double>& textWidths, const std::vector<double>& cellWidths) {
        {
            wxFileOutputStream file(path);
            wxZipOutputStream zip(file, -1, wxConvUTF8);
            const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
            wxXmlNode written(wxXML_ELEMENT_NODE, wxS("element"));
            resources->AddRichText(&written, attachment, text);
            EXPECT_EQ(written.GetChildren()->GetAttribute(wxS("name")), wxS("text0.xml"));
            zip.Close();
        }
        // The store numbers its entries; the package names the one entry otherwise.
        Rename(path);
        for (const double width : textWidths) {
            auto node = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, wxS("element"));
            PlacedText(width, 30)->ToXml(node.get(), nullptr, nullptr);
            NameSharedEntry(node.get());
            textNodes.push_back(std::move(node));
        }
        if (!cellWidths.empty()) {
            tableNode = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, wxS("element"));
            PlacedTable(cellWidths)->ToXml(tableNode.get(), nullptr, nullptr);
            for (wxXmlNode* cells = tableNode->GetChildren(); cells; cells = cells->GetNext()) {
                if (cells->GetName() != wxS("cells")) continue;
                for (wxXmlNode* cell = cells->GetChildren(); cell; cell = cell->GetNext())
                    NameSharedEntry(cell);
            }
        }
    }

    static void Rename(const std::string& path) {
        wxFileInputStream in(path);
        wxZipInputStream zip(in, wxConvUTF8);
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        ASSERT_TRUE(entry);
        std::vector<char> bytes(std::size_t(entry->GetSize()));
        zip.Read(bytes.data(), bytes.size());
        ASSERT_EQ(zip.LastRead(), bytes.size());
        wxFileOutputStream out(path + ".renamed");
        wxZipOutputStream renamed(out, -1, wxConvUTF8);
        renamed.PutNextEntry(sharedEntry);
        renamed.Write(bytes.data(), bytes.size());
        ASSERT_TRUE(renamed.Close());
        out.Close();
        ASSERT_EQ(std::rename((path + ".renamed").c_str(), path.c_str()), 0);
    }

    std::vector<std::unique_ptr<wxXmlNode>> textNodes;
    std::unique_ptr<wxXmlNode> tableNode;
};

// The elements a package load makes, and the store they were read from.
struct CLoaded {
    CLoaded(const std::string& path, const CSharedPackage& package)
        : file(path), zip(file, wxConvUTF8), catalogue(CZipCatalogue::NewInstance(&zip)) {
        for (const auto& node : package.textNodes) {
            texts.push_back(CGraphicText::NewInstance());
            texts.back()->FromXml(node.get(), &zip, catalogue.get());
        }
        if (package.tableNode) {
            table = CGraphicTable::NewInstance();
            table->FromXml(package.tableNode.get(), &zip, catalogue.get());
        }
    }
    wxFileInputStream file;
    wxZipInputStream zip;
    tolv::P<CZipCatalogue> catalogue;
    std::vector<tolv::P<CGraphicText>> texts;
    tolv::P<CGraphicTable> table;
};

wxImage Painted(CGraphicElement& element, double zoom = 1) {
    return PaintOnWhite(element, zoom * pixelsPerMm, 500, 200);
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// A text of its own with the same size and text, as a text that shares nothing shows it.
tolv::P<CGraphicText> OwnCopy(const CGraphicText& text) {
    tolv::P<CGraphicText> own = PlacedText(text.GetSize().width, text.GetSize().height);
    own->SetCenter(text.GetCenter());
    own->SetRichTextBuffer(*text.GetRichTextBuffer());
    return own;
}

TEST(SharedRichText, TextsOfOneEntryShareOneBufferAndEachShowsItsOwnLayout) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path("shared.zip");
    const CSharedPackage package(path, *Styled(longText), {30, 80, 30, 55}, {});
    CLoaded loaded(path, package);
    ASSERT_EQ(loaded.texts.size(), 4u);
    const wxRichTextBuffer* shared = loaded.texts[0]->GetRichTextBuffer();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->GetText(), longText);
    for (const auto& text : loaded.texts) EXPECT_EQ(text->GetRichTextBuffer(), shared);

    // Painted in turn, each lays the one buffer out for its own width and shows what a text of
    // its own shows, however often the others laid it out in between.
    for (int round = 0; round < 2; ++round) {
        for (const auto& text : loaded.texts) {
            const wxImage expected = Painted(*OwnCopy(*text));
            EXPECT_TRUE(SamePixels(Painted(*text), expected))
                << "round " << round << ", width " << text->GetSize().width;
        }
    }
    // The narrow ones overflow their 30 mm height... or not, as a text of their own does.
    for (const auto& text : loaded.texts) {
        const tolv::P<CGraphicText> own = OwnCopy(*text);
        Painted(*own);
        EXPECT_EQ(text->IsOverflowing(), own->IsOverflowing());
    }
}

TEST(SharedRichText, AChangeToOneTextLeavesTheOthersAndUndoBringsItBack) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path("shared.zip");
    const CSharedPackage package(path, *Styled(longText), {60, 60, 60, 60}, {});
    CLoaded loaded(path, package);
    std::vector<wxImage> before;
    // Of one size, they lay the one buffer out once between them.
    const std::uint64_t layouts = RichTextLayoutCount();
    for (const auto& text : loaded.texts) before.push_back(Painted(*text));
    EXPECT_EQ(RichTextLayoutCount() - layouts, 1u);

    // What the editing operation does: it keeps a copy of the old text and sets the new one.
    CGraphicText& edited = *loaded.texts[1];
    const std::unique_ptr<wxRichTextBuffer> saved =
        NewSkinRichTextBuffer(edited.GetRichTextBuffer());
    edited.SetRichTextBuffer(*Styled(wxS("Changed")));
    EXPECT_EQ(edited.GetRichTextBuffer()->GetText(), wxS("Changed"));
    EXPECT_EQ(edited.GetName(), wxS("Changed"));
    for (std::size_t i = 0; i < loaded.texts.size(); ++i) {
        if (i == 1) continue;
        EXPECT_EQ(loaded.texts[i]->GetRichTextBuffer()->GetText(), longText);
        EXPECT_TRUE(SamePixels(Painted(*loaded.texts[i]), before[i])) << i;
    }
    EXPECT_FALSE(SamePixels(Painted(edited), before[1]));

    // Undone: the old text and pixels again; the others never moved.
    edited.SetRichTextBuffer(*saved);
    EXPECT_EQ(edited.GetRichTextBuffer()->GetText(), longText);
    EXPECT_TRUE(SamePixels(Painted(edited), before[1]));
    EXPECT_EQ(loaded.texts[0]->GetRichTextBuffer(), loaded.texts[2]->GetRichTextBuffer());

    // Saved: the text the others still share is written once, and each of them names that
    // entry; the changed one writes its own. They read back so.
    const std::string again = folder.path("again.zip");
    std::vector<std::unique_ptr<wxXmlNode>> nodes;
    edited.SetRichTextBuffer(*Styled(wxS("Changed")));
    {
        wxFileOutputStream file(again);
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
        for (const auto& text : loaded.texts) {
            nodes.push_back(std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, wxS("element")));
            text->ToXml(nodes.back().get(), &zip, resources.get());
        }
        ASSERT_TRUE(zip.Close());
    }
    wxFileInputStream file(again);
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const wxXmlNode* child = nodes[i]->GetChildren();
        while (child && child->GetName() != attachment) child = child->GetNext();
        ASSERT_TRUE(child) << i;
        EXPECT_EQ(child->GetAttribute(wxS("name")), i == 1 ? wxS("text1.xml") : wxS("text0.xml"));
        const tolv::P<CGraphicText> read = CGraphicText::NewInstance();
        read->FromXml(nodes[i].get(), &zip, catalogue.get());
        ASSERT_TRUE(read->GetRichTextBuffer()) << i;
        EXPECT_EQ(read->GetRichTextBuffer()->GetText(), i == 1 ? wxS("Changed") : longText);
    }
}

TEST(SharedRichText, CellsOfOneEntryLayOutForTheirOwnWidthAndChangeAlone) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path("shared.zip");
    const CSharedPackage package(path, *Styled(longText), {45}, {25, 70, 25});
    CLoaded loaded(path, package);
    CGraphicTable& table = *loaded.table;
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(table.GetCell(0, c)->ReadText(), loaded.texts[0]->GetRichTextBuffer());
    // The same table with texts of its own in its cells.
    const tolv::P<CGraphicTable> own = PlacedTable({25, 70, 25});
    for (int c = 0; c < 3; ++c) own->GetCell(0, c)->SetText(Styled(longText));
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(SamePixels(Painted(table), Painted(*own))) << round;
        // The text naming the same entry lays it out for a third width in between.
        EXPECT_TRUE(SamePixels(Painted(*loaded.texts[0]), Painted(*OwnCopy(*loaded.texts[0]))));
        table.InvalidateLayout();
        own->InvalidateLayout();
    }
    EXPECT_NEAR(table.GetLaidOutHeight(), own->GetLaidOutHeight(), 1e-9);
    EXPECT_NEAR(table.GetRow(0)->GetLayoutHeight(), own->GetRow(0)->GetLayoutHeight(), 1e-9);

    // Changed through the cell, as the table editor and the translation of marked texts do:
    // only that cell changes.
    wxRichTextBuffer* changed = table.GetCell(0, 1)->GetText();
    ASSERT_TRUE(changed);
    changed->Clear();
    changed->AddParagraph(wxS("Short"));
    table.InvalidateLayout();
    EXPECT_EQ(table.GetCell(0, 1)->GetText()->GetText(), wxS("Short"));
    EXPECT_EQ(table.GetCell(0, 0)->GetText()->GetText(), longText);
    EXPECT_EQ(table.GetCell(0, 2)->GetText()->GetText(), longText);
    EXPECT_EQ(loaded.texts[0]->GetRichTextBuffer()->GetText(), longText);
    own->GetCell(0, 1)->GetText()->Clear();
    own->GetCell(0, 1)->GetText()->AddParagraph(wxS("Short"));
    own->InvalidateLayout();
    EXPECT_TRUE(SamePixels(Painted(table), Painted(*own)));
}

TEST(SharedRichText, AHolderThatChangesTheTextGetsACopyOfItsOwn) {
    CSharedRichText first(Styled(wxS("one")));
    CSharedRichText second = first;
    EXPECT_TRUE(first.IsShared());
    EXPECT_EQ(first.Get(), second.Get());
    wxRichTextBuffer* edited = second.Edit();
    EXPECT_NE(edited, first.Get());
    EXPECT_FALSE(first.IsShared());
    edited->AddParagraph(wxS("two"));
    EXPECT_EQ(first.Get()->GetText(), wxS("one"));
    EXPECT_EQ(second.Get()->GetText(), wxS("one\ntwo"));
    // Alone, the holder changes its buffer in place.
    EXPECT_EQ(second.Edit(), edited);
    EXPECT_FALSE(CSharedRichText().Get());
    EXPECT_FALSE(CSharedRichText(nullptr));
}

TEST(SharedRichText, TheStoreHandsOutOneBufferWhileSomeoneHoldsIt) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path("shared.zip");
    const CSharedPackage package(path, *Styled(longText), {40}, {});
    wxFileInputStream file(path);
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    const wxXmlNode& node = *package.textNodes[0];
    CSharedRichText first = catalogue->LoadSharedRichText(&node, attachment);
    ASSERT_TRUE(first);
    EXPECT_EQ(catalogue->LoadSharedRichText(&node, attachment).Get(), first.Get());
    // A buffer of one's own, as before, for whoever asks for one.
    EXPECT_NE(catalogue->LoadRichText(&node, attachment).get(), first.Get());
    EXPECT_EQ(catalogue->LoadRichText(&node, attachment)->GetText(), longText);
    // Once nobody holds it, the next load reads the entry again into a new buffer.
    first.Reset();
    CSharedRichText again = catalogue->LoadSharedRichText(&node, attachment);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Get()->GetText(), longText);
    EXPECT_FALSE(catalogue->LoadSharedRichText(&node, wxS("absent")));
}

// ---- runs of one style

// The characters of each paragraph with the style each is drawn in.
std::vector<std::vector<std::pair<wxString, wxRichTextAttr>>> StyledCharacters(
    const wxRichTextBuffer& buffer) {
    std::vector<std::vector<std::pair<wxString, wxRichTextAttr>>> paragraphs;
    for (const wxRichTextObject* child : buffer.GetChildren()) {
        auto& characters = paragraphs.emplace_back();
        const auto* paragraph = static_cast<const wxRichTextCompositeObject*>(child);
        for (const wxRichTextObject* run : paragraph->GetChildren()) {
            if (const auto* text = dynamic_cast<const wxRichTextPlainText*>(run)) {
                for (const wxUniChar c : text->GetText())
                    characters.emplace_back(wxString(c), text->GetAttributes());
            } else {
                characters.emplace_back(wxS("<picture>"), run->GetAttributes());
            }
        }
    }
    return paragraphs;
}

TEST(SharedRichText, ALayoutKeepsTextAndStylesAndJoinsRunsOfOneStyle) {
    // As a document reads back: a control character is a run of its own, with an empty run
    // between two of them; runs of other styles, a picture and paragraphs without runs beside.
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    const wxString control(wxUniChar(1));
    wxRichTextBuffer buffer;
    auto add = [&buffer](std::vector<std::pair<wxString, wxRichTextAttr>> runs) {
        auto* paragraph = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(paragraph);
        for (auto& [text, attr] : runs)
            paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &attr));
        return paragraph;
    };
    std::vector<std::pair<wxString, wxRichTextAttr>> many = {{wxS("start "), {}}};
    for (int i = 0; i < 2000; ++i) {
        many.push_back({control, {}});
        many.push_back({wxString(), {}});
    }
    many.push_back({wxS(" end"), {}});
    add(many);
    add({});
    add({{wxS("a"), bold}, {control, bold}, {wxS("b"), {}}, {wxString(), {}}, {wxS("c"), bold}});
    wxRichTextParagraph* pictured = add({{wxS("x"), {}}, {control, {}}});
    wxImage picture(4, 4);
    pictured->AppendChild(new wxRichTextImage(picture, pictured));
    pictured->AppendChild(new wxRichTextPlainText(wxS("y"), pictured));
    add({{wxString(), bold}, {wxString(), bold}});
    buffer.UpdateRanges();
    const wxString text = buffer.GetText();
    const auto styled = StyledCharacters(buffer);

    wxBitmap bitmap(400, 300);
    wxMemoryDC dc(bitmap);
    FitRichText(buffer, dc, wxRect(0, 0, 400, 300));

    EXPECT_EQ(buffer.GetText(), text);
    EXPECT_TRUE(StyledCharacters(buffer) == styled);
    const std::vector<size_t> runs = {1, 0, 3, 3, 1};
    ASSERT_EQ(buffer.GetChildCount(), runs.size());
    for (size_t p = 0; p < runs.size(); ++p) {
        const wxRichTextObject* paragraph = buffer.GetChild(p);
        EXPECT_EQ(static_cast<const wxRichTextCompositeObject*>(paragraph)->GetChildCount(),
                  runs[p])
            << p;
        // The ranges follow the joined runs: every position finds its paragraph's run.
        const wxRichTextRange range = paragraph->GetRange();
        EXPECT_EQ(range.GetLength(), long(styled[p].size()) + 1) << p;
    }
}

// ---- layouts kept across repaints

struct SLayoutCase {
    const char* what;
    std::function<void(CGraphicText&)> change;
    double zoom;
    bool laysOut;
};

TEST(SharedRichText, ATextIsLaidOutAgainOnlyWhenItsTextSizeOrStyleChanges) {
    const std::vector<SLayoutCase> cases = {
        {"nothing", [](CGraphicText&) {}, 1, false},
        {"zoom", [](CGraphicText&) {}, 2, false},
        {"text", [](CGraphicText& t) { t.SetRichTextBuffer(*Styled(wxS("Other words"))); }, 1,
         true},
        {"style", [](CGraphicText& t) { t.SetRichTextBuffer(*Styled(longText, true)); }, 1, true},
        {"size",
         [](CGraphicText& t) {
             t.SetSize({35, 30});
         },
         1, true},
    };
    for (const SLayoutCase& c : cases) {
        tolv::P<CGraphicText> text = PlacedText(60, 30);
        text->SetRichTextBuffer(*Styled(longText));
        Painted(*text);
        c.change(*text);
        const std::uint64_t before = RichTextLayoutCount();
        const std::uint64_t runsBefore = TextRunLayoutCount();
        const wxImage image = Painted(*text, c.zoom);
        EXPECT_EQ(RichTextLayoutCount() - before, c.laysOut ? 1u : 0u) << c.what;
        // The drawing's kept Pango layouts go with the text's layout, and only with it.
        EXPECT_EQ(TextRunLayoutCount() > runsBefore, c.laysOut) << c.what;
        // What it shows is what a text made afresh in that state shows.
        EXPECT_TRUE(SamePixels(image, Painted(*OwnCopy(*text), c.zoom))) << c.what;
        const std::uint64_t repainted = RichTextLayoutCount();
        const std::uint64_t runsRepainted = TextRunLayoutCount();
        Painted(*text, c.zoom);
        EXPECT_EQ(RichTextLayoutCount(), repainted) << c.what << ": a second paint";
        EXPECT_EQ(TextRunLayoutCount(), runsRepainted) << c.what << ": a second paint";
    }
}

TEST(SharedRichText, ATableIsLaidOutAgainOnlyWhenItsCellsOrColumnsChange) {
    struct STableCase {
        const char* what;
        std::function<void(CGraphicTable&)> change;
        double zoom;
        std::uint64_t layouts;
    };
    const std::vector<STableCase> cases = {
        {"nothing", [](CGraphicTable&) {}, 1, 0},
        {"zoom", [](CGraphicTable&) {}, 2, 0},
        {"cell text", [](CGraphicTable& t) { t.GetCell(0, 1)->SetText(Styled(wxS("x"))); }, 1, 2},
        {"column width", [](CGraphicTable& t) { t.GetCol(0)->SetWidth(50); }, 1, 2},
        {"invalidated", [](CGraphicTable& t) { t.InvalidateLayout(); }, 1, 2},
    };
    for (const STableCase& c : cases) {
        tolv::P<CGraphicTable> table = PlacedTable({30, 40});
        // Tall enough for its cells to be drawn.
        table->SetSize({table->GetSize().width, 40});
        for (int col = 0; col < 2; ++col) table->GetCell(0, col)->SetText(Styled(longText));
        Painted(*table);
        c.change(*table);
        const std::uint64_t before = RichTextLayoutCount();
        const std::uint64_t runsBefore = TextRunLayoutCount();
        const wxImage image = Painted(*table, c.zoom);
        EXPECT_EQ(RichTextLayoutCount() - before, c.layouts) << c.what;
        EXPECT_EQ(TextRunLayoutCount() > runsBefore, c.layouts > 0) << c.what;
        const std::uint64_t runsRepainted = TextRunLayoutCount();
        Painted(*table, c.zoom);
        EXPECT_EQ(TextRunLayoutCount(), runsRepainted) << c.what << ": a second paint";
        tolv::P<CGraphicTable> fresh = PlacedTable({30, 40});
        fresh->CopyFrom(*table);
        EXPECT_TRUE(SamePixels(image, Painted(*fresh, c.zoom))) << c.what;
    }
}

// ---- memory

const char* const PackageVariable = "JEK_SHARED_TEXT_PACKAGE";
constexpr long MaxGrowthKiB = 200 * 1024;
constexpr int Texts = 4;
constexpr int Cells = 4;
// Paragraphs of the shared text: one buffer of it takes some 60 MiB, so that a buffer per
// element (eight) would take the load far past the bound.
constexpr int Paragraphs = 20000;

// The shared entry written straight as the rich-text document, so that the parent need not
// build the large buffer.
void WriteLargePackage(const std::string& path) {
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file, 9, wxConvUTF8);
    ASSERT_TRUE(zip.PutNextEntry(sharedEntry));
    std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
        "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout>\n";
    for (int i = 0; i < Paragraphs; ++i) {
        document += "<paragraph><text>Line " + std::to_string(i) +
                    " of a long text that every element of the package names</text></paragraph>\n";
    }
    document += "</paragraphlayout></richtext>\n";
    zip.Write(document.data(), document.size());
    ASSERT_TRUE(zip.Close());
}

TEST(SharedRichTextPackage, ChildLoad) {
    const char* path = std::getenv(PackageVariable);
    if (!path) GTEST_SKIP() << "run by the parent's test only";
    std::vector<double> widths(Texts, 60);
    std::vector<double> cells(Cells, 30);
    const CSharedPackage package(std::string(path) + ".unused", *Styled(wxS("x")), widths, cells);
    testing::ResetPeak();
    const long before = testing::PeakKiB();
    {
        CLoaded loaded(path, package);
        ASSERT_EQ(loaded.texts.size(), std::size_t(Texts));
        for (const auto& text : loaded.texts) {
            ASSERT_TRUE(text->GetRichTextBuffer());
            EXPECT_EQ(text->GetRichTextBuffer()->GetParagraphCount(), Paragraphs);
        }
        // Laid out and drawn too: the layout lives in the one buffer.
        for (const auto& text : loaded.texts) Painted(*text);
        Painted(*loaded.table);
        const long growth = testing::PeakKiB() - before;
        std::printf("peak growth of the load: %ld MiB\n", growth / 1024);
        EXPECT_LT(growth, MaxGrowthKiB);
    }
}

TEST(SharedRichTextPackage, FourTextsAndFourCellsOfOneLargeTextLoadUnder200MiB) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path("large.zip");
    WriteLargePackage(path);
    testing::RunInChild("SharedRichTextPackage.ChildLoad", PackageVariable, path);
}

}  // namespace
}  // namespace jek
