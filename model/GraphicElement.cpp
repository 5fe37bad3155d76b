#include "model/GraphicElement.h"

#include <wx/xml/xml.h>

#include <utility>

#include "foundation/platform/LogManager.h"
#include "model/TypedFind.h"
#include "model/WxString.h"
#include "model/XmlHelpers.h"

namespace jek {

namespace {

// The bits that belong to the view showing an element, not to the element's data.
constexpr std::int32_t viewStateBits = GraphicSelected | GraphicHovered;

// A tag becomes an element name; one that cannot be read back would make the whole file
// unreadable, so it is left out and said so.
void LogUnwritableTag(const wxString& tag) {
    if (!tolv::ILogManager::global) return;
    tolv::ILogManager::global->warning(
        tolv::String("jek.xml"), FromWxString(wxS("A tag that is no XML name is not saved: \"") +
                                              XmlSafeText(tag) + wxS("\"")));
}

}  // namespace

CGraphicElement::CGraphicElement() = default;

CGraphicElement::~CGraphicElement() = default;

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
    SetFlags((other->GetFlags() & ~viewStateBits) | (GetFlags() & viewStateBits));
    SetName(other->GetOwnName());
    SetColoured(other->IsColoured());
    SetFlag(FlagMirrorX, other->GetFlag(FlagMirrorX));
    SetFlag(FlagMirrorY, other->GetFlag(FlagMirrorY));
    m_modified = other->m_modified;
    m_contentId = other->m_contentId;
    CGraphicBase::SetFlag(FlagVisible, other->GetFlag(FlagVisible));
    NotifyListeners();
    // Read before clearing: the source may be this element.
    std::vector<wxString> tags = other->GetTags();
    ClearTags();
    for (const wxString& tag : tags) SetTag(tag);
}

void CGraphicElement::ToXml(wxXmlNode* node, wxZipOutputStream*, CZipResources*) const {
    const CDoublePoint center = GetCenter();
    wxXmlNode* centerNode = AddXmlChild(node, wxS("center"));
    SetXmlAttrDouble(centerNode, wxS("x"), center.x);
    SetXmlAttrDouble(centerNode, wxS("y"), center.y);
    const CDoubleSize size = GetSize();
    wxXmlNode* sizeNode = AddXmlChild(node, wxS("size"));
    SetXmlAttrDouble(sizeNode, wxS("width"), size.width);
    SetXmlAttrDouble(sizeNode, wxS("height"), size.height);

    SetXmlAttrText(node, wxS("name"), GetOwnName());
    SetXmlAttrBool(node, wxS("coloured"), IsColoured());
    SetXmlAttrBool(node, wxS("mirror-x"), GetFlag(FlagMirrorX) != 0);
    SetXmlAttrBool(node, wxS("mirror-y"), GetFlag(FlagMirrorY) != 0);
    SetXmlAttrDouble(node, wxS("rotation"), GetRotation());
    SetXmlAttrBool(node, wxS("visible"), GetFlag(FlagVisible) != 0);
    if (m_modified) SetXmlAttrBool(node, wxS("modified"), true);
    if (!m_contentId.empty()) SetXmlAttrText(node, wxS("content-id"), m_contentId);

    wxXmlNode* tagsNode = nullptr;
    for (const wxString& tag : GetTags()) {
        if (!IsXmlName(tag)) {
            LogUnwritableTag(tag);
            continue;
        }
        if (!tagsNode) tagsNode = AddXmlChild(node, wxS("tags"));
        AddXmlChild(tagsNode, tag);
    }
}

void CGraphicElement::FromXml(const wxXmlNode* node, wxZipInputStream*, CZipCatalogue*) {
    if (const wxXmlNode* centerNode = FindXmlChild(node, wxS("center"))) {
        CDoublePoint center = CGraphicBase::GetCenter();
        GetXmlAttrDouble(centerNode, wxS("x"), center.x);
        GetXmlAttrDouble(centerNode, wxS("y"), center.y);
        StoreCenter(center);
    }
    if (const wxXmlNode* sizeNode = FindXmlChild(node, wxS("size"))) {
        CDoubleSize size = CGraphicBase::GetSize();
        GetXmlAttrDouble(sizeNode, wxS("width"), size.width);
        GetXmlAttrDouble(sizeNode, wxS("height"), size.height);
        StoreSize(size);
    }

    // A flag byte changes only when its attribute is there.
    const auto readFlagByte = [&](const wxChar* name, int index) {
        bool value = false;
        if (node->HasAttribute(name)) {
            GetXmlAttrBool(node, name, value);
            CGraphicBase::SetFlag(index, value ? 1 : 0);
        }
    };
    GetXmlAttrBool(node, wxS("coloured"), m_coloured);
    readFlagByte(wxS("mirror-x"), FlagMirrorX);
    readFlagByte(wxS("mirror-y"), FlagMirrorY);
    wxString text;
    if (node->GetAttribute(wxS("name"), &text)) SetName(text);
    if (node->GetAttribute(wxS("content-id"), &text)) m_contentId = text;
    double rotation = CGraphicBase::GetRotation();
    GetXmlAttrDouble(node, wxS("rotation"), rotation);
    StoreRotation(rotation);
    readFlagByte(wxS("visible"), FlagVisible);
    GetXmlAttrBool(node, wxS("modified"), m_modified);

    ClearTags();
    if (const wxXmlNode* tagsNode = FindXmlChild(node, wxS("tags"))) {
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
    if (lower->GetType() > higher->GetType()) std::swap(lower, higher);
    const GraphicType t1 = lower->GetType();
    const GraphicType t2 = higher->GetType();
    if (t1 == GraphicTypeCircle && t2 == GraphicTypeRectangle) {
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
