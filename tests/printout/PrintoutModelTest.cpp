// The printout model: the copies of one sheet, the layout of a whole project, and the placement
// of an item that no sheet of its format can hold.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "printout/PrintoutDocument.h"
#include "project/Document.h"
#include "project/Project.h"
#include "tests/printout/PrintoutFixtures.h"

namespace jek {
namespace {

using testing::MakeFormat;
using testing::MakeItem;
using testing::Placement;

// Each sheet as its slots: the name of the placed item, "-" for a free slot, "x" for a closed
// one.
using Layout = std::vector<std::vector<std::string>>;

// Turns the document into plain strings, so that one comparison covers the number of sheets, their
// order and every slot. Content is looked at before the closed flag, so a slot that is both filled
// and closed shows its name. An item missing from the names makes at() throw, which fails the test
// instead of hiding a stray design.
Layout LayoutOf(const CPrintoutDocument& document,
                const std::map<const CItemBase*, std::string>& names) {
    Layout layout;
    for (std::int32_t s = 0; s < document.GetSheetCount(); ++s) {
        const tolv::P<CPrintoutSheet> sheet = document.GetSheet(s);
        std::vector<std::string> slots;
        for (std::int32_t i = 0; i < sheet->GetItemCount(); ++i) {
            const tolv::P<CPrintoutItem> slot = sheet->GetItem(i);
            if (const tolv::P<CItemBase> content = slot->GetContent())
                slots.push_back(names.at(content.get()));
            else
                slots.push_back(slot->m_closed ? "x" : "-");
        }
        layout.push_back(slots);
    }
    return layout;
}

// Builds a source sheet from each row's letters, generates the copies and compares the whole
// layout, so a surplus sheet or a wrongly closed slot fails as much as a missing copy.
TEST(PrintoutModelTest, CopiesPrintEveryFilledSlotNTimes) {
    struct Case {
        const char* name;
        std::vector<Placement> slots;
        // The source sheet: an item name per slot, "-" for an empty one.
        std::vector<std::string> source;
        // Counted for each filled slot, not for the sheet: A and B with 3 copies make six covers,
        // on three sheets of two slots.
        std::int32_t copies;
        Layout expected;
    };
    // The first sheet expected repeats the source with its filled slots where they were; further
    // copies go into later slots of the same type, then onto new sheets. An empty slot ahead of
    // the filled one, or of a type with no content, is closed on that first sheet only. So "-",
    // "A" with 3 copies gives x, A and then A, A: one copy on the first sheet and two on the
    // second, where the first slot is open again.
    const Case cases[] = {
        {"first of two disc slots",
         {{ItemDisc}, {ItemDisc}},
         {"A", "-"},
         3,
         {{"A", "A"}, {"A", "-"}}},
        {"second of two disc slots: the first may be a used label",
         {{ItemDisc}, {ItemDisc}},
         {"-", "A"},
         3,
         {{"x", "A"}, {"A", "A"}}},
        {"two designs of one type",
         {{ItemDisc}, {ItemDisc}},
         {"A", "B"},
         3,
         {{"A", "B"}, {"A", "A"}, {"B", "B"}}},
        {"types without content are closed",
         {{ItemDisc}, {ItemBooklet}, {ItemDVDCase}},
         {"A", "-", "-"},
         2,
         {{"A", "x", "x"}, {"A", "-", "-"}}},
        {"two types",
         {{ItemDisc}, {ItemBooklet}, {ItemDisc}, {ItemBooklet}},
         {"A", "B", "-", "-"},
         2,
         {{"A", "B", "A", "B"}}},
        {"nothing filled", {{ItemDisc}, {ItemBooklet}}, {"-", "-"}, 4, {{"x", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tolv::P<CDocumentFormat> format = MakeFormat({c.slots});
        const tolv::P<CPrintoutSheet> source = CPrintoutSheet::NewInstance();
        source->SetDocumentFormat(format);
        source->SetSheetFormat(format->GetSheet(0));
        // Owns the items by name, while the names map below holds bare pointers to them and must
        // not outlive them.
        std::map<std::string, tolv::P<CItem>> items;
        std::map<const CItemBase*, std::string> names;
        for (std::size_t i = 0; i < c.source.size(); ++i) {
            if (c.source[i] == "-") continue;
            tolv::P<CItem>& item = items[c.source[i]];
            // The item is made from the format of the slot it first appears in, so its type and
            // fold fit that slot.
            if (!item) item = MakeItem(format->GetSheet(0)->GetItem(static_cast<int>(i)));
            names[item.get()] = c.source[i];
            source->GetItem(static_cast<int>(i))->SetContent(item);
        }
        const tolv::P<CPrintoutDocument> copies =
            CPrintoutGenerator::NewInstance()->GenerateCopies(*source, c.copies);
        EXPECT_EQ(LayoutOf(*copies, names), c.expected);
        // Sheets added for the overflow must carry the source's format and sheet format too, not
        // just the first one.
        for (std::int32_t s = 0; s < copies->GetSheetCount(); ++s) {
            EXPECT_EQ(copies->GetSheet(s)->GetDocumentFormat(), format);
            EXPECT_EQ(copies->GetSheet(s)->GetSheetFormat(), format->GetSheet(0));
        }
    }
}

// Places folded, flat and folded booklets in turn. The first opens a sheet of the format's second
// kind, the flat one opens a sheet of the first kind and leaves a slot free, and the last opens a
// third sheet, because that free slot is for an unfolded booklet.
TEST(PrintoutModelTest, PlacementMatchesTypeAndFold) {
    // Unfolded booklets on the first sheet, a folded one on the second.
    const tolv::P<CDocumentFormat> format =
        MakeFormat({{{ItemBooklet}, {ItemBooklet}}, {{ItemBooklet, true}}});
    const tolv::P<CItem> folded = MakeItem(format->GetSheet(1)->GetItem(0));
    const tolv::P<CItem> flat = MakeItem(format->GetSheet(0)->GetItem(0));
    const tolv::P<CPrintoutGenerator> generator = CPrintoutGenerator::NewInstance();
    const tolv::P<CPrintoutDocument> document = CPrintoutDocument::NewInstance();
    generator->PlaceDocument(*document, format, folded);
    generator->PlaceDocument(*document, format, flat);
    generator->PlaceDocument(*document, format, folded);
    const std::map<const CItemBase*, std::string> names{{folded.get(), "F"}, {flat.get(), "U"}};
    EXPECT_EQ(LayoutOf(*document, names), (Layout{{"F"}, {"U", "-"}, {"F"}}));
    // The document's sheets stand in the order they were opened, not in the order of the format's
    // sheets.
    EXPECT_EQ(document->GetSheet(0)->GetSheetFormat(), format->GetSheet(1));
    EXPECT_EQ(document->GetSheet(1)->GetSheetFormat(), format->GetSheet(0));

    // A format that holds booklets only unfolded: the folded one goes nowhere, also as copies.
    const tolv::P<CDocumentFormat> flatOnly = MakeFormat({{{ItemBooklet}}});
    const tolv::P<CPrintoutDocument> none = CPrintoutDocument::NewInstance();
    generator->PlaceDocument(*none, flatOnly, folded);
    generator->PlaceDocument(*none, flatOnly, MakeItem(format->GetSheet(0)->GetItem(0)));
    // Had the folded booklet taken the only slot, the flat one would have needed a second sheet.
    EXPECT_EQ(none->GetSheetCount(), 1);
    const tolv::P<CPrintoutSheet> source = CPrintoutSheet::NewInstance();
    source->SetDocumentFormat(flatOnly);
    source->SetSheetFormat(flatOnly->GetSheet(0));
    source->GetItem(0)->SetContent(folded);
    const tolv::P<CPrintoutDocument> copies = generator->GenerateCopies(*source, 3);
    // SetContent puts the folded booklet into the flat slot directly, and the first sheet repeats
    // the source as it stands. The other two of the three copies find no matching slot and are
    // dropped without opening a sheet.
    EXPECT_EQ(LayoutOf(*copies, names), (Layout{{"F"}}));
}

// A new project whose documents a test switches on one by one, each with a format of its choice.
struct ProjectFixture {
    tolv::P<CProject> project = CProject::NewInstance();

    tolv::P<CDocument> Use(TargetType target, const tolv::P<CDocumentFormat>& format,
                           bool designed = true) {
        tolv::P<CDocument> document = project->GetDocument(target);
        // Comes before the design loop, which sizes each rectangle from the format its item holds.
        document->SetFormat(format);
        document->m_used = true;
        // Without a design the document is still marked used but its items stay empty, which is
        // the case the generator has to skip.
        if (designed) {
            for (tolv::P<CItem>& item : document->m_items)
                item->GetGraphicDocument()->AddAll(
                    *MakeItem(item->GetFormat())->GetGraphicDocument());
        }
        return document;
    }
};

// One text per sheet, in sheet order, so the length of the list also checks the number of sheets.
std::vector<std::string> ItemsTexts(const CPrintoutDocument& document) {
    std::vector<std::string> texts;
    for (std::int32_t s = 0; s < document.GetSheetCount(); ++s)
        texts.push_back(document.GetSheet(s)->GetItemsText().ToStdString());
    return texts;
}

TEST(PrintoutModelTest, ProjectSharesSheetsOnlyWithinOneFormatObject) {
    const std::vector<Placement> caseAndDisc{{ItemDisc}, {ItemDVDCase}, {ItemDisc}};
    {
        SCOPED_TRACE("one format for case and disc: one sheet, texts in slot order");
        ProjectFixture f;
        const tolv::P<CDocumentFormat> shared = MakeFormat({caseAndDisc});
        f.Use(TargetDisc, shared);
        f.Use(TargetDVDCase, shared);
        const tolv::P<CPrintoutDocument> printout =
            CPrintoutGenerator::NewInstance()->GenerateFromProject(*f.project);
        EXPECT_EQ(ItemsTexts(*printout), (std::vector<std::string>{"Disc, DVD Case"}));
    }
    {
        SCOPED_TRACE("equal copies of a format: a sheet each");
        ProjectFixture f;
        const tolv::P<CDocumentFormat> first = MakeFormat({caseAndDisc});
        const tolv::P<CDocumentFormat> second = MakeFormat({caseAndDisc});
        // With the ids equal too, only the identity of the two objects tells them apart; matching
        // by id or by content would put both designs on one sheet.
        second->m_id = first->m_id;
        f.Use(TargetDVDCase, first);
        f.Use(TargetDisc, second);
        const tolv::P<CPrintoutDocument> printout =
            CPrintoutGenerator::NewInstance()->GenerateFromProject(*f.project);
        EXPECT_EQ(ItemsTexts(*printout), (std::vector<std::string>{"DVD Case", "Disc"}));
        EXPECT_EQ(printout->GetSheet(0)->GetDocumentFormat(), first);
        EXPECT_EQ(printout->GetSheet(1)->GetDocumentFormat(), second);
    }
    {
        SCOPED_TRACE("empty designs and unused documents are skipped");
        ProjectFixture f;
        f.Use(TargetDVDCase, MakeFormat({caseAndDisc}), false);
        f.Use(TargetDisc, MakeFormat({caseAndDisc}));
        // This document has a design and a matching slot, so only the cleared flag keeps it out,
        // while the DVD case above is used and only lacks a design.
        f.Use(TargetBooklet, MakeFormat({{{ItemBooklet}}}))->m_used = false;
        const tolv::P<CPrintoutDocument> printout =
            CPrintoutGenerator::NewInstance()->GenerateFromProject(*f.project);
        EXPECT_EQ(ItemsTexts(*printout), (std::vector<std::string>{"Disc"}));
    }
    {
        SCOPED_TRACE("a project of empty designs has no sheets");
        ProjectFixture f;
        f.Use(TargetDVDCase, MakeFormat({caseAndDisc}), false);
        f.Use(TargetJewelCase, MakeFormat({{{ItemJewelCaseFront}, {ItemJewelCaseBack}}}), false);
        EXPECT_EQ(
            CPrintoutGenerator::NewInstance()->GenerateFromProject(*f.project)->GetSheetCount(), 0);
    }
    {
        SCOPED_TRACE("jewel case front and back, a full sheet starts another");
        ProjectFixture f;
        // The front fits only the second sheet format, which it fills alone. The back then opens a
        // sheet of the first format, and the disc joins it in the free slot, so the printout's
        // order is the reverse of the format's.
        const tolv::P<CDocumentFormat> jewel =
            MakeFormat({{{ItemJewelCaseBack}, {ItemDisc}}, {{ItemJewelCaseFront}}});
        f.Use(TargetJewelCase, jewel);
        f.Use(TargetDisc, jewel);
        const tolv::P<CPrintoutDocument> printout =
            CPrintoutGenerator::NewInstance()->GenerateFromProject(*f.project);
        EXPECT_EQ(ItemsTexts(*printout),
                  (std::vector<std::string>{"Jewel Case (Front)", "Jewel Case (Back), Disc"}));
    }
}

}  // namespace
}  // namespace jek
