// A designed item: the measures of the printed piece (a sheet item format) with its design (a
// graphic document). Projects hold CItem, which remembers the theme last applied to it; themes
// hold CThemeItem, which carries its own sheet item format in the theme file.
#pragma once

#include "formats/SheetItemFormat.h"
#include "foundation/core/Object.h"
#include "model/GraphicDocument.h"
#include "model/ZipStore.h"
#include "project/Theme.h"

class wxXmlNode;

namespace jek {

class CItemBase : public tolv::CObject {
public:
    tolv::P<CSheetItemFormat> GetFormat() const { return m_format; }
    tolv::P<CGraphicDocument> GetGraphicDocument() const { return m_document; }
    // The display name of the item's format: its type, with "," and "Folded" when folded.
    wxString GetDisplayName() const;

    // Removes every element of the design; the content box stays.
    virtual void Clear();
    // Keeps the format and makes the design's content box the item's rectangle at (0, 0).
    virtual void SetFormat(const tolv::P<CSheetItemFormat>& format);
    // The child "graphic-document" with the design; its texts and pictures go into the package.
    virtual void ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources);
    // The design from the first child "graphic-document"; false, the design untouched, when
    // there is none.
    virtual bool FromXml(const wxXmlNode* node, wxZipInputStream* stream, CZipCatalogue* catalogue);

protected:
    CItemBase();
    ~CItemBase() override;

    // The format itself, the design's content box untouched.
    void KeepFormat(const tolv::P<CSheetItemFormat>& format) { m_format = format; }

private:
    tolv::P<CSheetItemFormat> m_format;
    const tolv::P<CGraphicDocument> m_document;
};

class CItem : public CItemBase {
public:
    CItem();
    static tolv::P<CItem> NewInstance();

    tolv::P<CTheme> GetTheme() const { return m_theme; }
    void SetTheme(const tolv::P<CTheme>& theme) { m_theme = theme; }

    // Also forgets the theme.
    void Clear() override;
    // "theme-name" when the item has a theme, then the design.
    void ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) override;
    // A non-empty "theme-name" makes the item's theme the loaded theme of that name, or none.
    bool FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                 CZipCatalogue* catalogue) override;

protected:
    ~CItem() override;

private:
    tolv::P<CTheme> m_theme;
};

class CThemeItem : public CItemBase {
public:
    CThemeItem();
    static tolv::P<CThemeItem> NewInstance();

    // The child "format" with the sheet item format, then the design.
    void ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) override;
    // A sheet item format of the kind the element's name gives, read from its child "format";
    // the design brings its own content box.
    bool FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                 CZipCatalogue* catalogue) override;

protected:
    ~CThemeItem() override;
};

}  // namespace jek
