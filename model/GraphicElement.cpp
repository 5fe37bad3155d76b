/*
 * Keeps the data that stored elements have in common and moves it three ways: from element to
 * element in CopyFrom, out to an XML node in ToXml and back in FromXml. CopyFrom goes through the
 * setters, so that a kind which overrides them reacts, and then tells the listeners; FromXml
 * mostly writes past the setters. Kinds with data of their own call these methods first and add to
 * them, as CGraphicImage does. A field meant to survive both copying and saving therefore needs a
 * place in all three. The hint is in none of them. The remaining methods give defaults for names,
 * tooltips, hit tests and overlap.
 */
#include "model/GraphicElement.h"

#include <wx/xml/xml.h>

#include <utility>

#include "foundation/platform/LogManager.h"
#include "model/TypedFind.h"
#include "model/XmlHelpers.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The names of the common element XML, made once: every element writes and reads them all.
const wxString xmlCenter(wxS("center"));
const wxString xmlSize(wxS("size"));
const wxString xmlX(wxS("x"));
const wxString xmlY(wxS("y"));
const wxString xmlWidth(wxS("width"));
const wxString xmlHeight(wxS("height"));
// From here to the content id these are attributes of the element's own node, while center, size
// and tags are child nodes. Files already saved hold these spellings: under a changed one FromXml
// would find nothing and leave the field as it was.
const wxString xmlName(wxS("name"));
const wxString xmlColoured(wxS("coloured"));
const wxString xmlMirrorX(wxS("mirror-x"));
const wxString xmlMirrorY(wxS("mirror-y"));
const wxString xmlRotation(wxS("rotation"));
const wxString xmlVisible(wxS("visible"));
const wxString xmlModified(wxS("modified"));
const wxString xmlContentId(wxS("content-id"));
const wxString xmlTags(wxS("tags"));

// The bits that belong to the view showing an element, not to the element's data.
constexpr std::int32_t viewStateBits = GraphicSelected | GraphicHovered;

// A tag becomes an element name; one that cannot be read back would make the whole file
// unreadable, so it is left out and said so.
void LogUnwritableTag(const wxString& tag) {
    // Without a log manager the tag is still left out, only without a word.
    if (!tolv::ILogManager::global) return;
    tolv::ILogManager::global->warning(
        tolv::String("jek.xml"), FromWxString(wxS("A tag that is no XML name is not saved: \"") +
                                              XmlSafeText(tag) + wxS("\"")));
}

}  // namespace

CGraphicElement::CGraphicElement() = default;

CGraphicElement::~CGraphicElement() = default;

// ToXml and CopyFrom take GetOwnName instead, so the display name given here for an unnamed
// element is neither saved nor copied as if it were its name.
wxString CGraphicElement::GetName() const {
    const wxString name = GetOwnName();
    return name.empty() ? GraphicTypeToStr(GetType()) : name;
}

wxString CGraphicElement::GetHint() const {
    if (m_hint.empty() && (GetFlags() & GraphicEditable) && IsEmpty()) {
        return TranslateToWx(tolv::String("jek.CGraphicElement.ClickToEdit"),
                             tolv::String("Double click to edit"));
    }
    return m_hint;
}

// The whole rectangle counts, so by this test a circle is also hit in the corners of its box,
// outside its outline.
bool CGraphicElement::HitTest(double x, double y) const {
    return RectContains(GetBoundingRect(), x, y);
}

bool CGraphicElement::IsTransparentAt(double, double, const CDrawContext&) const {
    return false;
}

void CGraphicElement::CopyFrom(const CGraphicBase& source) {
    const CGraphicElement* other = queryObject<CGraphicElement>(&source, true);
    if (!other) return;
    SetCenter(other->GetCenter());
    m_modified = other->m_modified;
    SetSize(other->GetSize());
    SetRotation(other->GetRotation());
    // Takes all bits of the source but the view's two, and those from the receiver: a selected
    // source copied onto an unselected element leaves it unselected.
    SetFlags((other->GetFlags() & ~viewStateBits) | (GetFlags() & viewStateBits));
    SetName(other->GetOwnName());
    SetColoured(other->IsColoured());
    // Called without a class name, so that CGraphicImage's own SetFlag runs and drops the
    // renderings made with the old mirroring.
    SetFlag(FlagMirrorX, other->GetFlag(FlagMirrorX));
    SetFlag(FlagMirrorY, other->GetFlag(FlagMirrorY));
    // Set once more after the setters, so that the copy ends with the source's mark whatever an
    // overriding setter did to it.
    m_modified = other->m_modified;
    m_contentId = other->m_contentId;
    // The base is named to pass by the kinds' own SetFlag: showing or hiding an element changes
    // nothing in a rendering it keeps.
    CGraphicBase::SetFlag(FlagVisible, other->GetFlag(FlagVisible));
    NotifyListeners();
    // Read before clearing: the source may be this element.
    std::vector<wxString> tags = other->GetTags();
    ClearTags();
    for (const wxString& tag : tags) SetTag(tag);
}

void CGraphicElement::ToXml(wxXmlNode* node, wxZipOutputStream*, CZipResources*) const {
    const CDoublePoint center = GetCenter();
    wxXmlNode* centerNode = AddXmlChild(node, xmlCenter);
    SetXmlAttrDouble(centerNode, xmlX, center.x);
    SetXmlAttrDouble(centerNode, xmlY, center.y);
    const CDoubleSize size = GetSize();
    wxXmlNode* sizeNode = AddXmlChild(node, xmlSize);
    SetXmlAttrDouble(sizeNode, xmlWidth, size.width);
    SetXmlAttrDouble(sizeNode, xmlHeight, size.height);

    SetXmlAttrText(node, xmlName, GetOwnName());
    SetXmlAttrBool(node, xmlColoured, IsColoured());
    SetXmlAttrBool(node, xmlMirrorX, GetFlag(FlagMirrorX) != 0);
    SetXmlAttrBool(node, xmlMirrorY, GetFlag(FlagMirrorY) != 0);
    SetXmlAttrDouble(node, xmlRotation, GetRotation());
    SetXmlAttrBool(node, xmlVisible, GetFlag(FlagVisible) != 0);
    // Written only when set. As FromXml leaves the field alone when the attribute is missing, the
    // mark comes back rightly in a new element, where it starts false; an element already marked
    // would stay so. The content id below follows the same rule.
    if (m_modified) SetXmlAttrBool(node, xmlModified, true);
    if (!m_contentId.empty()) SetXmlAttrText(node, xmlContentId, m_contentId);

    // Made at the first tag that can be written, so an element without tags, or with none that
    // passes IsXmlName, gets no empty tags node.
    wxXmlNode* tagsNode = nullptr;
    for (const wxString& tag : GetTags()) {
        if (!IsXmlName(tag)) {
            LogUnwritableTag(tag);
            continue;
        }
        if (!tagsNode) tagsNode = AddXmlChild(node, xmlTags);
        AddXmlChild(tagsNode, tag);
    }
}

void CGraphicElement::ForEachText(const std::function<void(const CSharedRichText&)>&) const {}

void CGraphicElement::FromXml(const wxXmlNode* node, wxZipInputStream*, CZipCatalogue*) {
    if (const wxXmlNode* centerNode = FindXmlChild(node, xmlCenter)) {
        // Starts from the stored centre, so that a missing coordinate keeps its value: at (10,
        // 20), a node with only x = 5 gives (5, 20). The size and the rotation are read in the
        // same way.
        CDoublePoint center = CGraphicBase::GetCenter();
        GetXmlAttrDouble(centerNode, xmlX, center.x);
        GetXmlAttrDouble(centerNode, xmlY, center.y);
        StoreCenter(center);
    }
    if (const wxXmlNode* sizeNode = FindXmlChild(node, xmlSize)) {
        CDoubleSize size = CGraphicBase::GetSize();
        GetXmlAttrDouble(sizeNode, xmlWidth, size.width);
        GetXmlAttrDouble(sizeNode, xmlHeight, size.height);
        StoreSize(size);
    }

    // A flag byte changes only when its attribute is there.
    const auto readFlagByte = [&](const wxString& name, int index) {
        bool value = false;
        // Needed because value starts as false: without the test, a node lacking the visible
        // attribute would hide its element.
        if (node->HasAttribute(name)) {
            GetXmlAttrBool(node, name, value);
            CGraphicBase::SetFlag(index, value ? 1 : 0);
        }
    };
    // Written past SetColoured, so no override hears of it. A kind that keeps something made from
    // these fields must drop it after this method, as CGraphicImage::FromXml does with its
    // renderings.
    GetXmlAttrBool(node, xmlColoured, m_coloured);
    readFlagByte(xmlMirrorX, FlagMirrorX);
    readFlagByte(xmlMirrorY, FlagMirrorY);
    wxString text;
    if (node->GetAttribute(xmlName, &text)) SetName(text);
    if (node->GetAttribute(xmlContentId, &text)) m_contentId = text;
    double rotation = CGraphicBase::GetRotation();
    GetXmlAttrDouble(node, xmlRotation, rotation);
    StoreRotation(rotation);
    readFlagByte(xmlVisible, FlagVisible);
    GetXmlAttrBool(node, xmlModified, m_modified);

    // Unlike the fields above, the old tags go even when the node has no tags child, since that is
    // how ToXml writes an element without tags.
    ClearTags();
    if (const wxXmlNode* tagsNode = FindXmlChild(node, xmlTags)) {
        // Text between the tags names no tag.
        for (const wxXmlNode* tag = tagsNode->GetChildren(); tag; tag = tag->GetNext()) {
            if (tag->GetType() == wxXML_ELEMENT_NODE) SetTag(tag->GetName());
        }
    }
}

void CGraphicElement::SetColoured(bool coloured) {
    m_coloured = coloured;
}

bool CGraphicElement::IsColoured() const {
    return m_coloured;
}

void CGraphicElement::SetHint(const wxString& hint) {
    m_hint = hint;
}

void CGraphicElement::ClearContent() {}

bool CGraphicElement::Intersects(const CGraphicElement& other) const {
    const CGraphicElement* lower = this;
    const CGraphicElement* higher = &other;
    // Ordering the pair by type number lets one branch serve a mixed pair both ways round: a
    // rectangle asked about a circle is swapped, and lower is the circle. This relies on the
    // circle's number being below the rectangle's.
    if (lower->GetType() > higher->GetType()) std::swap(lower, higher);
    const GraphicType t1 = lower->GetType();
    const GraphicType t2 = higher->GetType();
    if (t1 == GraphicTypeCircle && t2 == GraphicTypeRectangle) {
        // Only the width of a circle is used, here and below; its height has no say.
        return CircleTouchesRect(lower->GetSize().width, higher->GetBoundingRect(),
                                 lower->GetCenter());
    }
    if (t1 == GraphicTypeCircle && t2 == GraphicTypeCircle) {
        return CirclesIntersect(lower->GetSize().width, higher->GetSize().width, lower->GetCenter(),
                                higher->GetCenter());
    }
    if (t1 == GraphicTypeRectangle && t2 == GraphicTypeRectangle) {
        return RectsIntersect(lower->GetBoundingRect(), higher->GetBoundingRect());
    }
    return false;
}

}  // namespace jek
