/*
 * Ties a graphic document to the sheet item it is drawn for, and saves and loads the two. The base
 * handles the design alone; the derived items add their own data around it, one a theme stored by
 * name, the other the whole format, so that it can be read without a paper format at hand.
 */
#include "project/Item.h"

#include <wx/xml/xml.h>

#include "model/XmlHelpers.h"

namespace jek {

namespace {

const wxString DesignChild = wxS("graphic-document");

}  // namespace

CItemBase::CItemBase() : m_document(CGraphicDocument::NewInstance()) {}
CItemBase::~CItemBase() = default;

wxString CItemBase::GetDisplayName() const {
    return m_format ? m_format->GetDisplayName() : wxString();
}

void CItemBase::Clear() {
    m_document->DetachAll();
}

void CItemBase::SetFormat(const tolv::P<CSheetItemFormat>& format) {
    m_format = format;
    // Without a format the design keeps its last content box.
    if (format) m_document->SetContentBox(CDoubleRect{0, 0, format->m_width, format->m_height});
}

void CItemBase::ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) {
    m_document->ToXml(AddXmlChild(node, DesignChild), stream, resources);
}

bool CItemBase::FromXml(const wxXmlNode* node, wxZipInputStream* stream, CZipCatalogue* catalogue) {
    const wxXmlNode* design = FindXmlChild(node, DesignChild);
    // The caller learns here that there is no design; CDocument then drops the item.
    if (!design) return false;
    m_document->FromXml(design, stream, catalogue);
    return true;
}

CItem::CItem() = default;
CItem::~CItem() = default;

tolv::P<CItem> CItem::NewInstance() {
    return tolv::newObject<CItem>();
}

void CItem::Clear() {
    CItemBase::Clear();
    // The design is emptied and the theme let go, but the format stays.
    m_theme = nullptr;
}

void CItem::ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) {
    if (m_theme) SetXmlAttrText(node, wxS("theme-name"), m_theme->GetName());
    CItemBase::ToXml(node, stream, resources);
}

bool CItem::FromXml(const wxXmlNode* node, wxZipInputStream* stream, CZipCatalogue* catalogue) {
    const wxString name = node->GetAttribute(wxS("theme-name"));
    // Only the name is saved, so the theme is looked up again among those the manager has.
    if (!name.empty()) m_theme = CThemeManager::GetInstance().FindTheme(name);
    return CItemBase::FromXml(node, stream, catalogue);
}

CThemeItem::CThemeItem() = default;
CThemeItem::~CThemeItem() = default;

tolv::P<CThemeItem> CThemeItem::NewInstance() {
    return tolv::newObject<CThemeItem>();
}

void CThemeItem::ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) {
    if (const tolv::P<CSheetItemFormat> format = GetFormat()) {
        format->ToXml(AddXmlChild(node, wxS("format")));
    }
    CItemBase::ToXml(node, stream, resources);
}

bool CThemeItem::FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                         CZipCatalogue* catalogue) {
    // The type comes from the node's own name; the "format" child, when there is one, supplies the
    // rest.
    const tolv::P<CSheetItemFormat> format =
        CSheetItemFormat::NewInstance(ItemTypeFromXml(node->GetName()));
    if (const wxXmlNode* child = FindXmlChild(node, wxS("format"))) format->FromXml(child);
    KeepFormat(format);
    return CItemBase::FromXml(node, stream, catalogue);
}

}  // namespace jek
