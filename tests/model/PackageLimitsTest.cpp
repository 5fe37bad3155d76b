// What a package may hold as an open counts it, counted while one is written: every entry past a
// limit is refused with an error naming the limit (and a text by its first words), every entry up
// to it accepted. And the document a text's entry holds: the bytes it was read from while no one
// has changed it, the writer's otherwise, measured once for as long as the text is unchanged.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/GraphicDocument.h"
#include "model/GraphicTable.h"
#include "model/PackageLimits.h"
#include "model/RichTextXMLHandler.h"
#include "model/ZipCatalogue.h"

namespace jek {
namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

struct Case {
    const char* name;
    // Fills the budget up to the step that is checked, then takes that step.
    std::function<void(CPackageBudget&)> before;
    std::function<void(CPackageBudget&)> step;
    // Words of the refusal; empty when the step is accepted.
    std::vector<std::string> refusal;
};

TEST(PackageBudgetTest, EachLimitAcceptsEntriesUpToItAndRefusesTheOnePast) {
    wxRichTextBuffer text;
    text.AddParagraph(wxS("Liner notes of the second disc, which run on and on"));
    const auto texts = [&](std::uint64_t bytes) {
        return [&, bytes](CPackageBudget& budget) {
            budget.AddText(bytes, text, CountRichText(text));
        };
    };
    const auto pictures = [](std::uint64_t count, std::uint64_t bytes) {
        return [count, bytes](CPackageBudget& budget) {
            for (std::uint64_t i = 0; i < count; ++i) budget.AddPicture(bytes);
        };
    };
    const auto xml = [](std::uint64_t bytes) {
        return [bytes](CPackageBudget& budget) { budget.AddXml(bytes, wxS("project.xml"), 1); };
    };
    const auto xmlNodes = [](std::uint64_t nodes) {
        return [nodes](CPackageBudget& budget) { budget.AddXml(64, wxS("project.xml"), nodes); };
    };
    constexpr std::uint64_t XmlNodes = CZipCatalogue::MaxXmlNodes;
    const auto nothing = [](CPackageBudget&) {};
    // Texts of the limit of one text, and one of what is left, that come to the bytes.
    constexpr std::uint64_t TextLimit = CZipCatalogue::MaxRichTextBytes;
    constexpr std::uint64_t TextsLimit = CZipCatalogue::MaxPackageTextBytes;
    const auto textsOf = [&](std::uint64_t bytes) {
        return [&, bytes](CPackageBudget& budget) {
            for (std::uint64_t left = bytes; left > 0; left -= std::min(left, TextLimit))
                budget.AddText(std::min(left, TextLimit), text, CountRichText(text));
        };
    };
    const std::string textsLimit = std::to_string(TextsLimit >> 20) + " MiB";
    const std::string name = "\"Liner notes of the second disc";
    const std::size_t entries = CZipCatalogue::MaxEntries - 1;
    const Case cases[] = {
        {"a text at the limit of a text", nothing, texts(4 * MiB), {}},
        {"a text one byte past it", nothing, texts(4 * MiB + 1), {"4 MiB", name}},
        {"texts at the limit of a package's texts",
         textsOf(TextsLimit - TextLimit),
         texts(TextLimit),
         {}},
        {"texts one byte past it",
         textsOf(TextsLimit - TextLimit + 1),
         texts(TextLimit),
         {textsLimit, name}},
        {"texts one byte past it in a last small text",
         textsOf(TextsLimit - 1),
         texts(2),
         {textsLimit, name}},
        {"a picture at the limit of a picture", nothing, pictures(1, 256 * MiB), {}},
        {"a picture one byte past it", nothing, pictures(1, 256 * MiB + 1), {"256 MiB"}},
        {"entries beside the XML up to what an open reads",
         pictures(entries - 1, 0),
         pictures(1, 0),
         {}},
        {"one entry more", pictures(entries, 0), pictures(1, 0), {std::to_string(entries)}},
        {"a text as the entry one more", pictures(entries, 0), texts(1), {std::to_string(entries)}},
        {"the XML at its limit", nothing, xml(64 * MiB), {}},
        {"the XML one byte past it", nothing, xml(64 * MiB + 1), {"64 MiB", "project.xml"}},
        {"the XML's elements and attributes at their limit", nothing, xmlNodes(XmlNodes), {}},
        {"one more",
         nothing,
         xmlNodes(XmlNodes + 1),
         {std::to_string(XmlNodes) + " elements and attributes", "project.xml"}},
        {"a package at the limit of what an open unpacks", pictures(4, 256 * MiB - 1), xml(4), {}},
        {"a package one byte past it", pictures(4, 256 * MiB - 1), xml(5), {"1024 MiB"}},
        {"a picture taking a package past it",
         pictures(4, 256 * MiB),
         pictures(1, 1),
         {"1024 MiB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPackageBudget budget;
        budget.SetPlace(wxS("Jewel Case Back"));
        ASSERT_NO_THROW(c.before(budget));
        if (c.refusal.empty()) {
            EXPECT_NO_THROW(c.step(budget));
            continue;
        }
        try {
            c.step(budget);
            ADD_FAILURE() << "accepted";
        } catch (const CPackageLimitError& error) {
            const std::string message = error.GetWxMessage().utf8_string();
            for (const std::string& words : c.refusal)
                EXPECT_NE(message.find(words), std::string::npos) << message;
        }
    }
}

// A text of that many paragraphs, each of that many runs of differently formatted text.
std::unique_ptr<wxRichTextBuffer> TextOf(std::uint64_t paragraphs, std::uint64_t runs) {
    auto text = std::make_unique<wxRichTextBuffer>();
    for (std::uint64_t p = 0; p < paragraphs; ++p) {
        auto* paragraph = new wxRichTextParagraph(text.get());
        for (std::uint64_t r = 0; r < runs; ++r)
            paragraph->AppendChild(new wxRichTextPlainText(wxS("Track"), paragraph));
        text->AppendChild(paragraph);
    }
    text->UpdateRanges();
    return text;
}

// What costs memory whatever its bytes: the texts' paragraphs and runs, the tables' cells, each
// up to what an open reads and one past it; the refusal names what, the limit and the design.
TEST(PackageBudgetTest, ParagraphsRunsAndCellsAreCountedAsAnOpenCountsThem) {
    struct CountCase {
        const char* name;
        std::uint64_t paragraphs;
        std::uint64_t runs;  // a paragraph
        std::uint64_t cells;
        std::vector<std::string> refusal;
    };
    constexpr std::uint64_t paragraphs = CZipCatalogue::MaxPackageParagraphs;
    constexpr std::uint64_t runs = CZipCatalogue::MaxPackageRuns;
    constexpr std::uint64_t cells = CZipCatalogue::MaxPackageCells;
    static_assert(runs >= paragraphs);
    const std::string design = "in the design \"Jewel Case Back\"";
    const CountCase cases[] = {
        // One run a paragraph: a text never has fewer runs than paragraphs.
        {"paragraphs at the limit", paragraphs, 1, 0, {}},
        {"one paragraph more",
         paragraphs + 1,
         1,
         0,
         {std::to_string(paragraphs) + " paragraphs", design, "\"Track"}},
        {"runs at the limit", runs / 4, 4, 0, {}},
        {"one run more", runs / 4 + 1, 4, 0, {std::to_string(runs) + " runs", design}},
        {"cells at the limit", 0, 0, cells, {}},
        {"one cell more", 0, 0, cells + 1, {std::to_string(cells) + " cells", design}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPackageBudget budget;
        budget.SetPlace(wxS("Jewel Case Back"));
        // Added in texts of at most 1,000 paragraphs, as many elements would hold them, the
        // cells as tables of at most the cells of one table.
        const auto add = [&] {
            for (std::uint64_t left = c.paragraphs; left > 0;) {
                const std::uint64_t now = std::min<std::uint64_t>(left, 1000);
                const std::unique_ptr<wxRichTextBuffer> text = TextOf(now, c.runs);
                budget.AddText(64, *text, CountRichText(*text));
                left -= now;
            }
            for (std::uint64_t left = c.cells; left > 0;) {
                const std::uint64_t now = std::min(left, CZipCatalogue::MaxTableCells);
                budget.AddCells(now);
                left -= now;
            }
        };
        if (c.refusal.empty()) {
            EXPECT_NO_THROW(add());
            continue;
        }
        try {
            add();
            ADD_FAILURE() << "accepted";
        } catch (const CPackageLimitError& error) {
            const std::string message = error.GetWxMessage().utf8_string();
            for (const std::string& words : c.refusal)
                EXPECT_NE(message.find(words), std::string::npos) << message;
        }
    }
}

// A refusal names its text by the first 40 characters of its plain text, each line break a blank,
// with an ellipsis when there are more; taken from the start of the text alone, however long the
// text is.
TEST(PackageBudgetTest, ATextIsNamedByItsFirstFortyCharacters) {
    const wxString forty(wxS('A'), 40);
    std::vector<wxString> thousands;
    for (int i = 0; i < 20000; ++i) thousands.push_back(wxS("lines of liner notes"));
    const struct {
        const char* name;
        std::vector<wxString> paragraphs;
        std::string quoted;
    } cases[] = {
        {"short", {wxS("Short words")}, "\"Short words\""},
        {"forty characters", {forty}, "\"" + forty.utf8_string() + "\""},
        {"forty-one", {forty + wxS("B")}, "\"" + forty.utf8_string() + "\u2026\""},
        {"a paragraph ending at the fortieth",
         {forty, wxS("B")},
         "\"" + forty.utf8_string() + "\u2026\""},
        {"a paragraph ending at the thirty-ninth",
         {forty.Left(39), wxS("B")},
         "\"" + forty.Left(39).utf8_string() + " \u2026\""},
        {"paragraphs across the fortieth",
         {wxS("0123456789"), wxS("abcdefghij"), wxS("KLMNOPQRST"), wxS("uvwxyz0123"), wxS("tail")},
         "\"0123456789 abcdefghij KLMNOPQRST uvwxyz0\u2026\""},
        {"thousands of paragraphs", thousands,
         "\"lines of liner notes lines of liner note\u2026\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextBuffer text;
        for (const wxString& paragraph : c.paragraphs) text.AddParagraph(paragraph);
        try {
            CPackageBudget().AddText(CZipCatalogue::MaxRichTextBytes + 1, text, CountRichText(text));
            ADD_FAILURE() << "accepted";
        } catch (const CPackageLimitError& error) {
            const std::string message = error.GetWxMessage().utf8_string();
            EXPECT_NE(message.find(c.quoted), std::string::npos) << message;
        }
    }
}

// A check measures a text once for as long as no holder changes it: what was measured is kept
// with the text, shared by its holders, and a change after a check (an undo's, a cell editor's)
// is measured anew, so a text grown past a limit since is refused.
TEST(PackageTextsTest, AChangeAfterACheckIsMeasuredAndWhatDidNotChangeIsKept) {
    const auto design = CGraphicDocument::NewInstance();
    const auto table = CGraphicTable::NewInstance();
    table->Init(2, 1);
    auto small = std::make_unique<wxRichTextBuffer>();
    small->AddParagraph(wxS("Track one"));
    table->GetCell(0, 0)->SetText(std::move(small));
    table->GetCell(0, 1)->ShareText(*table->GetCell(0, 0));
    design->Add(table);
    const auto entries = [&] {
        std::vector<std::shared_ptr<const CTextEntry>> found;
        table->ForEachText(
            [&](const CSharedRichText& text) { found.push_back(text.GetKeptEntry()); });
        return found;
    };
    ASSERT_NO_THROW(CPackageTexts().Add(*design));
    const std::vector<std::shared_ptr<const CTextEntry>> measured = entries();
    ASSERT_EQ(measured.size(), 2u);
    ASSERT_TRUE(measured[0]);
    EXPECT_EQ(measured[1], measured[0]) << "the holders of one text share what was measured";
    ASSERT_NO_THROW(CPackageTexts().Add(*design));
    EXPECT_EQ(entries(), measured) << "measured again though unchanged";

    // The first cell's text grows past what one text may take: that cell gets a text of its own.
    table->GetCell(0, 0)->GetText()->AddParagraph(
        wxString(wxS('x'), CZipCatalogue::MaxRichTextBytes + 1));
    EXPECT_FALSE(entries()[0]) << "the change left the old measure with the text";
    EXPECT_EQ(entries()[1], measured[1]);
    try {
        CPackageTexts().Add(*design);
        ADD_FAILURE() << "the grown text was accepted";
    } catch (const CPackageLimitError& error) {
        EXPECT_NE(error.GetWxMessage().find(wxS("4 MiB")), wxString::npos) << error.GetWxMessage();
    }
}

TEST(PackageBudgetTest, ATablePastTheCellsOfOneTableIsRefusedNamingThatLimit) {
    CPackageBudget budget;
    try {
        budget.AddCells(CZipCatalogue::MaxTableCells + 1);
        ADD_FAILURE() << "accepted";
    } catch (const CPackageLimitError& error) {
        EXPECT_NE(error.GetWxMessage().find(std::to_string(CZipCatalogue::MaxTableCells)),
                  wxString::npos);
    }
}

// The counts of a text as the writer lays it down match the counts an open takes of that document.
TEST(RichTextCountsTest, TheWriterAndTheReaderCountAlike) {
    const std::unique_ptr<wxRichTextBuffer> text = TextOf(3, 2);
    // A symbol splits a run in the document: "Tr", the symbol, "ck".
    auto* run = dynamic_cast<wxRichTextPlainText*>(
        dynamic_cast<wxRichTextParagraph&>(*text->GetChild(1)).GetChild(0));
    ASSERT_TRUE(run);
    run->SetText(wxString(wxS("Tr")) + wxUniChar(7) + wxS("ck"));
    text->UpdateRanges();
    const CRichTextCounts written = CountRichText(*text);
    EXPECT_EQ(written.paragraphs, 3u);
    EXPECT_EQ(written.runs, 8u);
    const CSharedRichText::Bytes bytes = RichTextEntry(*text);
    CRichTextCounts read;
    wxRichTextBuffer loaded;
    ASSERT_TRUE(LoadRichTextDocument(loaded, reinterpret_cast<const char*>(bytes->data()),
                                     bytes->size(),
                                     [&](const CRichTextCounts& counts) { read = counts; }));
    EXPECT_EQ(read.paragraphs, written.paragraphs);
    EXPECT_EQ(read.runs, written.runs);
    EXPECT_EQ(CountRichText(loaded).runs, written.runs);
}

std::string Text(const CSharedRichText::Bytes& bytes) {
    return std::string(bytes->begin(), bytes->end());
}

TEST(RichTextEntryTest, ATextKeepsTheBytesItWasReadFromUntilAHolderChangesIt) {
    const std::string read =
        "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><text>Read as it "
        "was</text></paragraph></paragraphlayout></richtext>";
    auto buffer = std::make_unique<wxRichTextBuffer>();
    ASSERT_TRUE(LoadRichTextDocument(*buffer, read.data(), read.size()));
    const std::string rewritten = Text(RichTextEntry(*buffer));
    ASSERT_NE(rewritten, read) << "the writer lays the document down in its own way";

    const auto source = std::make_shared<const std::vector<std::uint8_t>>(read.begin(), read.end());
    CSharedRichText first(std::move(buffer), source);
    CSharedRichText second = first;
    EXPECT_EQ(RichTextEntry(first), source);
    EXPECT_EQ(RichTextEntrySize(first), read.size());

    // The holder that changes the text gets a copy of its own, written by the writer; the other
    // still writes what was read.
    second.Edit()->AddParagraph(wxS("and more"));
    EXPECT_EQ(RichTextEntry(second)->size(), RichTextEntrySize(second));
    EXPECT_NE(Text(RichTextEntry(second)), read);
    EXPECT_EQ(RichTextEntry(first), source);
    // Alone, the holder that changes it lets the bytes read go.
    first.Edit();
    EXPECT_EQ(Text(RichTextEntry(first)), rewritten);
}

}  // namespace
}  // namespace jek
