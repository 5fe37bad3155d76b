// Project documents and items: the items a paper format gives a target, designs kept across a
// format change, the folded rule of FindItem, and the XML of items and documents.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "model/GraphicText.h"
#include "model/XmlHelpers.h"
#include "project/Document.h"
#include "tests/project/ProjectFormats.h"

namespace jek {
namespace {

using testing::FormatFromXml;
using testing::FormatXml;
using testing::ItemXml;

// Lists the types in the order the document holds its items, so comparing the result checks the
// sequence as well as which items exist.
std::vector<std::int32_t> typesOf(const CDocument& document) {
    std::vector<std::int32_t> types;
    for (const tolv::P<CItem>& item : document.m_items)
        types.push_back(item->GetFormat()->GetType());
    return types;
}

// Each case hands a new document a format and checks which of the format's items it takes up. An
// item the target has no use for is left out without an error, so a format can leave the document
// with no items at all.
TEST(DocumentTest, ItemsFollowTheFormatsItemsOfTheTarget) {
    struct Case {
        const char* name;
        TargetType target;
        std::string items;
        std::vector<std::int32_t> expected;
    };
    // In the first case the format names the back first and the front twice, yet the document ends
    // up with one front followed by one back. The order therefore does not come from the format,
    // and a repeated type adds no second item.
    const Case cases[] = {
        {"front and back",
         TargetJewelCase,
         ItemXml("jewel-case-back", 151, 118) + ItemXml("jewel-case-front", 121, 121) +
             ItemXml("jewel-case-front", 120, 120),
         {ItemJewelCaseFront, ItemJewelCaseBack}},
        {"front only",
         TargetJewelCase,
         ItemXml("jewel-case-front", 121, 121),
         {ItemJewelCaseFront}},
        {"none of the target's", TargetDisc, ItemXml("booklet", 220, 180), {}},
        {"blu-ray",
         TargetBluRayCase,
         ItemXml("disc", 120, 120) + ItemXml("blu-ray-case", 270, 150),
         {ItemBluRayCase}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tolv::P<CDocument> document = CDocument::NewInstance(c.target);
        document->SetFormat(FormatFromXml(FormatXml("f", c.items)));
        EXPECT_EQ(typesOf(*document), c.expected);
        // The size is compared with the item's own format, not with a number from the case, so the
        // check holds whichever of the two fronts (121 or 120 wide) was taken.
        for (const tolv::P<CItem>& item : document->m_items) {
            const CDoubleRect box = item->GetGraphicDocument()->GetContentBox();
            EXPECT_EQ(box.width, item->GetFormat()->m_width);
            EXPECT_EQ(box.height, item->GetFormat()->m_height);
        }
    }
}

// Moves a document from a format with front and back to one with a smaller front only. The back
// goes, and the front must survive as the same object with its design and theme.
TEST(DocumentTest, AFormatChangeKeepsTheDesignsOfTypesBothOffer) {
    tolv::P<CDocument> document = CDocument::NewInstance(TargetJewelCase);
    document->SetFormat(FormatFromXml(FormatXml(
        "a", ItemXml("jewel-case-front", 121, 121) + ItemXml("jewel-case-back", 151, 118))));
    // Holding the pointer across the format change lets the later comparison prove identity; an
    // equal but newly built item would fail it.
    const tolv::P<CItem> front = document->m_items.at(0);
    front->GetGraphicDocument()->Add(CGraphicText::NewInstance());
    const tolv::P<CTheme> theme = CTheme::NewInstance(wxS("Blue"));
    front->SetTheme(theme);

    document->SetFormat(FormatFromXml(FormatXml("b", ItemXml("jewel-case-front", 100, 90))));
    ASSERT_EQ(document->m_items.size(), 1u);
    EXPECT_EQ(document->m_items[0], front);
    EXPECT_EQ(front->GetTheme(), theme);
    EXPECT_EQ(front->GetGraphicDocument()->GetCount(), 1);
    // The kept design takes the new format's size: its width goes from 121 to 100 while its one
    // element stays.
    EXPECT_EQ(front->GetGraphicDocument()->GetContentBox().width, 100);

    // Clearing drops the elements and the theme but not the format, so the content box still has
    // the height of 90 that format "b" gave it.
    front->Clear();
    EXPECT_EQ(front->GetGraphicDocument()->GetCount(), 0);
    EXPECT_FALSE(front->GetTheme());
    EXPECT_EQ(front->GetGraphicDocument()->GetContentBox().height, 90);
}

TEST(DocumentTest, FoldedCountsOnlyForFoldableTypes) {
    tolv::P<CDocument> dvd = CDocument::NewInstance(TargetDVDCase);
    dvd->SetFormat(FormatFromXml(FormatXml("d", ItemXml("dvd-case", 270, 180))));
    // A DVD case is found whichever way the flag is set, whereas the booklet below, declared with
    // true as the last argument of ItemXml, is found only when true is asked for.
    EXPECT_TRUE(dvd->FindItem(ItemDVDCase, true));
    EXPECT_TRUE(dvd->FindItem(ItemDVDCase, false));
    EXPECT_FALSE(dvd->FindItem(ItemBooklet, false));

    tolv::P<CDocument> booklet = CDocument::NewInstance(TargetBooklet);
    booklet->SetFormat(FormatFromXml(FormatXml("b", ItemXml("booklet", 220, 180, true))));
    EXPECT_TRUE(booklet->FindItem(ItemBooklet, true));
    EXPECT_FALSE(booklet->FindItem(ItemBooklet, false));
}

TEST(DocumentTest, ItemXmlNamesTheThemeOnlyWhenThereIsOne) {
    // The manager is shared, so the theme must be added before the lookups by name below can find
    // it.
    CThemeManager::GetInstance().AddTheme(CTheme::NewInstance(wxS("Autumn")));
    tolv::P<CItem> item = CItem::NewInstance();
    item->SetFormat(CSheetItemFormat::NewInstance(ItemDisc));
    wxXmlNode plain(wxXML_ELEMENT_NODE, wxS("disc"));
    item->ToXml(&plain, nullptr, nullptr);
    EXPECT_FALSE(plain.HasAttribute(wxS("theme-name")));
    ASSERT_TRUE(FindXmlChild(&plain, wxS("graphic-document")));

    struct Case {
        const char* themeName;
        const char* expected;
    };
    const Case cases[] = {{"autumn", "Autumn"}, {"Winter", ""}, {"", "Autumn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.themeName);
        tolv::P<CItem> read = CItem::NewInstance();
        // Every read starts from an item that already has a theme, so a case can tell a read that
        // removes the theme from one that leaves the item with it.
        read->SetTheme(CThemeManager::GetInstance().FindTheme(wxS("AUTUMN")));
        wxXmlNode node(wxXML_ELEMENT_NODE, wxS("disc"));
        node.AddAttribute(wxS("theme-name"), c.themeName);
        // The node attaches itself to its parent, which owns and deletes it.
        new wxXmlNode(&node, wxXML_ELEMENT_NODE, wxS("graphic-document"));
        EXPECT_TRUE(read->FromXml(&node, nullptr, nullptr));
        EXPECT_EQ(read->GetTheme() ? read->GetTheme()->GetName() : wxString(), c.expected);
    }
}

TEST(DocumentTest, DocumentXmlReadsItemsTheFormatOffers) {
    // Both formats must be registered first, because the document is given its format by looking
    // up the id in the shared manager.
    testing::Register(FormatXml("test.doc.jewel", ItemXml("jewel-case-front", 121, 121) +
                                                      ItemXml("jewel-case-back", 151, 118)));
    testing::Register(FormatXml("test.doc.dvd", ItemXml("dvd-case", 270, 180)));
    tolv::P<CDocument> document = CDocument::NewInstance(TargetJewelCase);
    document->SetFormat(tolv::P<CDocumentFormat>(
        CFormatsManager::GetInstance()->FindFormat(wxS("test.doc.jewel"))));
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("jewel-case"));
    document->ToXml(&node, nullptr, nullptr);
    EXPECT_EQ(node.GetAttribute(wxS("format")), wxS("test.doc.jewel"));
    std::vector<wxString> names;
    for (const wxXmlNode* child = node.GetChildren(); child; child = child->GetNext()) {
        names.push_back(child->GetName());
    }
    // Children are written in the order of the document's items.
    EXPECT_EQ(names, (std::vector<wxString>{wxS("jewel-case-front"), wxS("jewel-case-back")}));

    struct Case {
        const char* name;
        const char* format;
        std::vector<const char*> children;
        bool withDesign;
        std::vector<std::int32_t> expected;
        bool emptyFormat;
    };
    // Here the order of the XML's children decides: the first case lists the back before the
    // front, and the items are read in that order. A child whose type the format lacks, or that
    // has no design, is skipped while the read carries on.
    const Case cases[] = {
        {"known, letter case aside",
         "TEST.DOC.JEWEL",
         {"jewel-case-back", "jewel-case-front"},
         true,
         {ItemJewelCaseBack, ItemJewelCaseFront},
         false},
        {"unknown child type reads as dvd-case",
         "test.doc.dvd",
         {"unknown"},
         true,
         {ItemDVDCase},
         false},
        {"type the format lacks", "test.doc.dvd", {"booklet"}, true, {}, false},
        {"no design", "test.doc.dvd", {"dvd-case"}, false, {}, false},
        {"unknown format", "nobody.knows", {"dvd-case"}, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxXmlNode in(wxXML_ELEMENT_NODE, wxS("x"));
        in.AddAttribute(wxS("format"), c.format);
        for (const char* child : c.children) {
            // The constructor with a parent would put the child first.
            wxXmlNode* item = new wxXmlNode(wxXML_ELEMENT_NODE, child);
            in.AddChild(item);
            if (c.withDesign) new wxXmlNode(item, wxXML_ELEMENT_NODE, wxS("graphic-document"));
        }
        // The target is the DVD case even for the jewel case format, so the items expected in the
        // first case can only come from the format and the XML.
        tolv::P<CDocument> read = CDocument::NewInstance(TargetDVDCase);
        // The project hands the document the format it found for the id.
        read->FromXml(&in,
                      tolv::P<CDocumentFormat>(
                          CFormatsManager::GetInstance()->FindFormat(wxString::FromUTF8(c.format))),
                      nullptr, nullptr);
        EXPECT_EQ(typesOf(*read), c.expected);
        // Even an unknown id leaves the document with a format object, one whose own id is empty,
        // so callers need not expect null here.
        ASSERT_TRUE(read->GetFormat());
        EXPECT_EQ(read->GetFormat()->m_id.empty(), c.emptyFormat);
        // Reading items does not by itself mark the document as used.
        EXPECT_FALSE(read->m_used);
    }
}

}  // namespace
}  // namespace jek
