/*
 * Pins down the behaviour that graphic elements share: the XML they write and read, copying,
 * intersection, hit tests, fallback texts and creation by type number. Most tests drive a minimal
 * element subclass, so that the results come from the common base and not from a concrete shape.
 * Reading goes from text through a parsed document into FromXml, and writing is compared as text,
 * attribute order included. A counting listener shows which operations notify: reading does not,
 * while copying does so several times.
 */
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Exception.h"
#include "model/GraphicArrow.h"
#include "model/GraphicCircle.h"
#include "model/GraphicControl.h"
#include "model/GraphicDimension.h"
#include "model/GraphicElement.h"
#include "model/GraphicLine.h"
#include "model/GraphicListener.h"
#include "model/GraphicPaper.h"
#include "model/GraphicRectangle.h"
#include "tests/model/GraphicXmlSupport.h"
#include "tests/model/TestSupport.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testing::ElementXml;
using testing::LoadXml;
using testing::Utf8;

// An element kind with nothing of its own, standing for the kinds whose data comes later.
class CPlainElement : public CGraphicElement {
public:
    // The type is chosen per object because GetName derives its fallback from it; the default
    // gives "Text" in the name test.
    explicit CPlainElement(GraphicType type = GraphicTypeText) : m_type(type) {}
    GraphicType GetType() const override { return m_type; }
    bool IsEmpty() const override { return empty; }
    // Public so that a test can switch IsEmpty between two calls on the same element, which the
    // hint test needs.
    bool empty = false;

private:
    GraphicType m_type;
};

// Counts notifications without looking at the sender, so a test can tell both that a change was
// announced and how often.
class CCountingListener : public IGraphicListener {
public:
    void OnGraphicChanged(CGraphicBase*) override { ++count; }
    int count = 0;
};

const char* const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

TEST(GraphicElementTest, ANewElementWritesItsDefaults) {
    const auto rectangle = CGraphicRectangle::NewInstance();
    EXPECT_EQ(ElementXml(*rectangle, wxS("rectangle")),
              std::string(declaration) +
                  "<rectangle name=\"\" coloured=\"true\" mirror-x=\"false\" mirror-y=\"false\" "
                  "rotation=\"0\" visible=\"true\">\n"
                  "  <center x=\"0\" y=\"0\"/>\n"
                  "  <size width=\"0\" height=\"0\"/>\n"
                  "</rectangle>\n");
}

TEST(GraphicElementTest, TheTitleExampleIsWrittenInOrder) {
    const auto text = tolv::newObject<CPlainElement>();
    text->SetContentId(wxS("$title"));
    text->SetCenter({60, 12.5});
    text->SetSize({100, 20});
    text->SetRotation(90);
    text->SetTag(wxS("theme"));
    // A cleared tag is no tag.
    text->ClearTag(wxS("background"));
    EXPECT_EQ(ElementXml(*text, wxS("text")),
              std::string(declaration) +
                  "<text name=\"\" coloured=\"true\" mirror-x=\"false\" mirror-y=\"false\" "
                  "rotation=\"90\" visible=\"true\" content-id=\"$title\">\n"
                  "  <center x=\"60\" y=\"12.5\"/>\n"
                  "  <size width=\"100\" height=\"20\"/>\n"
                  "  <tags>\n"
                  "    <theme/>\n"
                  "  </tags>\n"
                  "</text>\n");

    // The first output has no modified attribute although the element could report false; it is
    // written once the flag is set, between visible and content-id.
    text->SetModified(true);
    text->SetFlag(FlagMirrorY, 1);
    text->SetFlag(FlagVisible, 0);
    text->SetColoured(false);
    text->SetName(wxS("Title"));
    // Numbers are written with six significant digits, so 1234567.5 becomes 1.23457e+06 and loses
    // its tail, while -0.00001 becomes -1e-05.
    text->SetCenter({1234567.5, -0.00001});
    const std::string xml = ElementXml(*text, wxS("text"));
    EXPECT_NE(xml.find("<text name=\"Title\" coloured=\"false\" mirror-x=\"false\" "
                       "mirror-y=\"true\" rotation=\"90\" visible=\"false\" modified=\"true\" "
                       "content-id=\"$title\">"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<center x=\"1.23457e+06\" y=\"-1e-05\"/>"), std::string::npos) << xml;
}

// Reads the element node out of the text into a new element.
tolv::P<CPlainElement> ReadElement(const std::string& xml) {
    // A parse failure is reported without stopping, because a fatal assertion cannot be used in a
    // function that returns a value. The caller then gets an element with its defaults instead of
    // a null pointer.
    const std::unique_ptr<wxXmlDocument> document = LoadXml(xml);
    EXPECT_TRUE(document) << xml;
    auto element = tolv::newObject<CPlainElement>();
    if (document) element->FromXml(document->GetRoot(), nullptr, nullptr);
    return element;
}

TEST(GraphicElementTest, ReadingKeepsDefaultsForMissingAttributesAndZeroForBadNumbers) {
    struct Case {
        const char* xml;
        double x, y, width, height, rotation;
        bool coloured, mirrorX, visible, modified;
        const char* name;
        const char* contentId;
    };
    // Each row gives the centre, size and rotation, then the four flags and the two texts. In the
    // last row "2,5" reads as 2.5, so a comma also serves as the decimal separator, and the
    // rotation 45.7 keeps its fraction.
    const Case cases[] = {
        // Nothing stored: the defaults of a new element.
        {"<text/>", 0, 0, 0, 0, 0, true, false, true, false, "", ""},
        {"<text name=\"\" content-id=\"\"><center x=\"5\"/></text>", 5, 0, 0, 0, 0, true, false,
         true, false, "", ""},
        // Only the exact text "true" is true.
        {"<text coloured=\"TRUE\" mirror-x=\"True\" visible=\"yes\" modified=\"true\"/>", 0, 0, 0,
         0, 0, false, false, false, true, "", ""},
        {"<text coloured=\"false\" mirror-x=\"true\" visible=\"true\" name=\"n\" "
         "content-id=\"$type\"/>",
         0, 0, 0, 0, 0, false, true, true, false, "n", "$type"},
        // Numbers that do not parse, or are no finite double, read as 0.
        {"<text rotation=\"abc\"><center x=\"1e999\" y=\"nan\"/>"
         "<size width=\"-1e400\" height=\"inf\"/></text>",
         0, 0, 0, 0, 0, true, false, true, false, "", ""},
        {"<text rotation=\"45.7\"><center x=\"1.5\" y=\"-2\"/><size width=\"1e3\" "
         "height=\"2,5\"/></text>",
         1.5, -2, 1000, 2.5, 45.7, true, false, true, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const auto e = ReadElement(c.xml);
        EXPECT_EQ(e->GetCenter().x, c.x);
        EXPECT_EQ(e->GetCenter().y, c.y);
        EXPECT_EQ(e->GetSize().width, c.width);
        EXPECT_EQ(e->GetSize().height, c.height);
        EXPECT_EQ(e->GetRotation(), c.rotation);
        EXPECT_EQ(e->IsColoured(), c.coloured);
        EXPECT_EQ(e->GetFlag(FlagMirrorX) != 0, c.mirrorX);
        EXPECT_EQ(e->GetFlag(FlagVisible) != 0, c.visible);
        EXPECT_EQ(e->IsModified(), c.modified);
        // This asks for the stored name, because GetName would put the type's name in place of an
        // empty one and hide the difference.
        EXPECT_EQ(Utf8(e->GetOwnName()), c.name);
        EXPECT_EQ(Utf8(e->GetContentId()), c.contentId);
    }
}

TEST(GraphicElementTest, ReadingTellsNoListenerAndReplacesTheTags) {
    const std::unique_ptr<wxXmlDocument> document =
        LoadXml("<text><tags><background/>words<theme/></tags><center x=\"3\"/></text>");
    ASSERT_TRUE(document);
    const auto e = tolv::newObject<CPlainElement>();
    // Both tags are set before reading and are missing from the expected text afterwards, which
    // shows that the stored tags replace the old ones and are not merged with them.
    e->SetTag(wxS("front"));
    e->ClearTag(wxS("spine"));
    CCountingListener listener;
    e->AddListener(&listener);
    e->FromXml(document->GetRoot(), nullptr, nullptr);
    EXPECT_EQ(listener.count, 0);
    EXPECT_EQ(e->GetCenter().x, 3);
    // The text between the tag elements names no tag.
    EXPECT_EQ(Utf8(e->GetTagsText()), "background,theme");
    // The listener is declared after the element and so is destroyed first. Removing it keeps the
    // element from holding the address of a dead object.
    e->RemoveListener(&listener);
}

TEST(GraphicElementTest, CopyTakesTheCommonDataButNotTheViewState) {
    const auto source = tolv::newObject<CPlainElement>();
    source->SetCenter({10, 20});
    source->SetSize({30, 40});
    source->SetFlags(GraphicFoundByMouse | GraphicSelected | GraphicHovered | GraphicEditable);
    source->SetName(wxS("src"));
    source->SetColoured(false);
    source->SetFlag(FlagMirrorX, 1);
    source->SetFlag(FlagVisible, 0);
    source->SetModified(true);
    source->SetContentId(wxS("$title"));
    source->SetHint(wxS("source hint"));
    // A rotation read from a file keeps its fraction until it is copied.
    const std::unique_ptr<wxXmlDocument> document = LoadXml("<text rotation=\"45.7\"/>");
    ASSERT_TRUE(document);
    // The XML carries nothing but a rotation. The centre, name and flags set above must survive
    // this read, since the checks on the copy below still expect them: absent attributes leave the
    // present values alone.
    source->FromXml(document->GetRoot(), nullptr, nullptr);
    ASSERT_EQ(source->GetRotation(), 45.7);
    source->SetTag(wxS("theme"));

    const auto target = tolv::newObject<CPlainElement>();
    // The target differs from the source on purpose: it is selectable but not hovered. After the
    // copy, selectable is gone because the source lacks it, and hovered stays off because the
    // target did not have it.
    target->SetFlags(GraphicSelected | GraphicSelectable);
    target->SetTag(wxS("background"));
    target->SetHint(wxS("own hint"));
    CCountingListener listener;
    target->AddListener(&listener);
    target->CopyFrom(*source);

    EXPECT_EQ(target->GetCenter().x, 10);
    EXPECT_EQ(target->GetSize().height, 40);
    // The copy cuts the fraction off, so 45.7 arrives as 45 and the two elements differ slightly
    // in rotation.
    EXPECT_EQ(target->GetRotation(), 45);
    // The bits of the source, but selected and hovered as the target had them.
    EXPECT_EQ(target->GetFlags(), GraphicFoundByMouse | GraphicEditable | GraphicSelected);
    EXPECT_EQ(Utf8(target->GetOwnName()), "src");
    EXPECT_FALSE(target->IsColoured());
    EXPECT_EQ(target->GetFlag(FlagMirrorX), 1);
    EXPECT_EQ(target->GetFlag(FlagVisible), 0);
    EXPECT_TRUE(target->IsModified());
    EXPECT_EQ(Utf8(target->GetContentId()), "$title");
    EXPECT_EQ(Utf8(target->GetHint()), "own hint");
    EXPECT_EQ(Utf8(target->GetTagsText()), "theme");
    // Centre, size, rotation and the closing notification.
    EXPECT_EQ(listener.count, 4);
    target->RemoveListener(&listener);

    // Copying onto itself keeps its tags.
    target->CopyFrom(*target);
    EXPECT_EQ(Utf8(target->GetTagsText()), "theme");
}

TEST(GraphicElementTest, CopyFromAControlChangesNothing) {
    const auto control = tolv::newObject<CGraphicControl>();
    control->SetCenter({5, 5});
    control->SetName(wxS("handle"));
    const auto target = tolv::newObject<CPlainElement>();
    target->SetCenter({1, 2});
    CCountingListener listener;
    target->AddListener(&listener);
    // The control has a centre and a name of its own, yet neither arrives and no notification goes
    // out: the copy is dropped as a whole, not carried out in part.
    target->CopyFrom(*control);
    EXPECT_EQ(target->GetCenter().x, 1);
    EXPECT_TRUE(target->GetOwnName().empty());
    EXPECT_EQ(listener.count, 0);
    target->RemoveListener(&listener);
}

TEST(GraphicElementTest, OnlyCirclesAndRectanglesIntersect) {
    const wxPen& pen = *wxBLACK_PEN;
    const wxBrush& brush = *wxBLACK_BRUSH;
    // The last argument acts as a diameter. With radius 5 the circle reaches the rectangle that
    // starts at x = 4 but not the one at 5.5, and circles 8 apart overlap because 8 is less than 5
    // + 5.
    const auto circle = tolv::newObject<CGraphicCircle>(pen, brush, CDoublePoint{0, 0}, 10.0);
    const auto farCircle = tolv::newObject<CGraphicCircle>(pen, brush, CDoublePoint{30, 0}, 10.0);
    const auto nearCircle = tolv::newObject<CGraphicCircle>(pen, brush, CDoublePoint{8, 0}, 10.0);
    const auto rect = tolv::newObject<CGraphicRectangle>(pen, brush, 4.0, -1.0, 10.0, 2.0);
    const auto farRect = tolv::newObject<CGraphicRectangle>(pen, brush, 5.5, -1.0, 10.0, 2.0);
    const auto text = tolv::newObject<CPlainElement>();
    // At its default centre (0, 0) this covers the circle and the rectangle, and the line below
    // runs through the circle. Both still give false, so the kind of element decides before the
    // geometry does.
    text->SetSize({100, 100});
    const auto line = tolv::newObject<CGraphicLine>(pen, -50.0, 0.0, 50.0, 0.0);
    struct Case {
        // Raw pointers suffice because the smart pointers above own the elements until the test
        // ends.
        const CGraphicElement* a;
        const CGraphicElement* b;
        bool intersects;
    };
    const Case cases[] = {
        {circle.get(), rect.get(), true},       {rect.get(), circle.get(), true},
        {circle.get(), farRect.get(), false},   {circle.get(), nearCircle.get(), true},
        {circle.get(), farCircle.get(), false}, {rect.get(), rect.get(), true},
        {rect.get(), farRect.get(), true},      {text.get(), rect.get(), false},
        {circle.get(), text.get(), false},      {line.get(), circle.get(), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].a->Intersects(*cases[i].b), cases[i].intersects) << i;
    }
}

TEST(GraphicElementTest, HitTestsTakeTheDocumentPointAsItIs) {
    const auto e = tolv::newObject<CPlainElement>();
    e->SetCenter({10, 10});
    e->SetSize({1, 1});
    // The box spans 9.5 to 10.5 on both axes. The left and top edges belong to it and the right
    // and bottom ones do not, so 9.5 hits while 10.5 misses.
    EXPECT_TRUE(e->HitTest(10, 10));
    EXPECT_FALSE(e->HitTest(11, 10));
    EXPECT_TRUE(e->HitTest(9.5, 9.5));
    EXPECT_FALSE(e->HitTest(10.5, 10));
    EXPECT_FALSE(e->HitTest(9.4, 10));
    // Near 0 no band of two millimetres hits.
    e->SetCenter({0, 0});
    e->SetSize({0.2, 0.2});
    EXPECT_TRUE(e->HitTest(0.05, -0.05));
    // The box spans -0.1 to 0.1. If the point were cut to whole numbers, both 0.5 and -0.5 would
    // become 0 and hit wrongly.
    EXPECT_FALSE(e->HitTest(0.5, 0));
    EXPECT_FALSE(e->HitTest(-0.5, 0));
}

TEST(GraphicElementTest, NameAndHintFallBackToTheType) {
    testing::ScopedTranslations translations;
    const auto text = tolv::newObject<CPlainElement>();
    EXPECT_EQ(Utf8(text->GetName()), "Text");
    // A rectangle's type has no name of its own, so the lookup ends at the general fallback.
    EXPECT_EQ(Utf8(CGraphicRectangle::NewInstance()->GetName()), "Unknown");
    text->SetName(wxS("Mine"));
    EXPECT_EQ(Utf8(text->GetName()), "Mine");

    EXPECT_TRUE(text->GetHint().empty());
    text->empty = true;
    EXPECT_TRUE(text->GetHint().empty()) << "not edited by a double click";
    // Being empty is not enough for the edit hint; the element must also be editable. A hint set
    // by SetHint takes precedence over both, as the last check shows.
    text->SetFlags(GraphicFoundByMouse | GraphicSelectable | GraphicEditable);
    EXPECT_EQ(Utf8(text->GetHint()), "Double click to edit");
    // The text changes between two calls on the same element, so the translated hint must be
    // looked up on each call and not kept.
    translations.Set(tolv::String("jek.CGraphicElement.ClickToEdit"), tolv::String("Doppelklick"));
    EXPECT_EQ(Utf8(text->GetHint()), "Doppelklick");
    text->SetHint(wxS("Own"));
    EXPECT_EQ(Utf8(text->GetHint()), "Own");
}

TEST(GraphicElementTest, TheFactoryMakesEveryKindByItsNumber) {
    struct Case {
        std::int32_t type;
        const char* name;
    };
    const Case made[] = {
        {GraphicTypePaper, "Paper"},   {GraphicTypeLine, "Line"},
        {GraphicTypeCircle, "Circle"}, {GraphicTypeRectangle, "Unknown"},
        {GraphicTypeArrow, "Unknown"}, {GraphicTypeDimension, "Dimension"},
    };
    for (const Case& c : made) {
        const tolv::P<CGraphicElement> a = CGraphicElement::NewInstance(c.type);
        const tolv::P<CGraphicElement> b = CGraphicElement::NewInstance(c.type);
        ASSERT_TRUE(a && b) << c.type;
        // Two calls with one number must give separate objects, and a count of 1 means the
        // returned pointer is the sole owner, with no reference left behind in the factory.
        EXPECT_NE(a.get(), b.get());
        EXPECT_EQ(a->GetType(), c.type);
        EXPECT_EQ(a->referenceCount(), 1) << c.type;
        EXPECT_EQ(Utf8(a->GetName()), c.name);
        // Shapes are the program's: neither found by the mouse nor selectable.
        EXPECT_EQ(a->GetFlags() & (GraphicFoundByMouse | GraphicSelectable), 0) << c.type;
        EXPECT_EQ(a->GetFlag(FlagVisible), 1);
        EXPECT_TRUE(a->IsColoured());
    }
    // A number without a kind throws instead of returning null, so callers need to catch the error
    // rather than test the pointer.
    for (std::int32_t type : {0, 9, 13, -1, 1000}) {
        EXPECT_THROW(CGraphicElement::NewInstance(type), wxutil::CWXError) << type;
    }
}

}  // namespace
}  // namespace jek
