// The stored part of a design: everything a document holds, saves, copies, pastes and undoes.
// Beside the graphic base it carries a coloured flag, a modified flag, the content id whose value
// fills it, a tooltip, and the type number by which it is stored and made again.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>

#include "foundation/core/Object.h"
#include "model/DrawContext.h"
#include "model/Enumerations.h"
#include "model/GraphicBase.h"
#include "model/ZipStore.h"

class wxXmlNode;

namespace jek {

class CSharedRichText;

class CGraphicElement : public CGraphicBase {
public:
    CGraphicElement();

    // The name, or the display name of the type when there is none.
    wxString GetName() const override;
    // An empty element edited by a double click, without a hint of its own, invites the click.
    wxString GetHint() const override;

    // Whether the document point lies in the bounding rectangle (left and top edges inclusive).
    // Points are taken as they are, not rounded to whole millimetres.
    virtual bool HitTest(double x, double y) const;
    // Whether the element lets the point through in that view; only images have holes.
    virtual bool IsTransparentAt(double x, double y, const CDrawContext& context) const;
    // Takes over the common data of the source when it is an element: geometry, flags, name,
    // content id, tags. The hint stays, and so do the receiver's selected and hovered bits, so no
    // copy carries a ghost selection. Kinds with data of their own extend it.
    virtual void CopyFrom(const CGraphicBase& source);
    // The common element XML into the element's own node; kinds write their own after it. The
    // stream and resources take the kinds' attachments.
    virtual void ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) const;
    // Reads the common element XML straight into the fields: no listener is told and the rotation
    // is kept with its fraction. Missing attributes leave their fields; bad numbers read as 0.
    virtual void FromXml(const wxXmlNode* node, wxZipInputStream* stream, CZipCatalogue* catalogue);
    // Calls visit with every rich text the element keeps, in the order ToXml writes them; kinds
    // without texts call it for none.
    virtual void ForEachText(const std::function<void(const CSharedRichText&)>& visit) const;
    virtual GraphicType GetType() const = 0;
    virtual void SetColoured(bool coloured);
    virtual bool IsColoured() const;
    virtual void SetHint(const wxString& hint);
    // The hint field itself, without the fallback GetHint gives.
    const wxString& GetOwnHint() const { return m_hint; }
    // Drops the content of kinds that have one (texts, tables, images).
    virtual void ClearContent();
    // Only circles and rectangles overlap one another; every other pair is apart.
    virtual bool Intersects(const CGraphicElement& other) const;

    const wxString& GetContentId() const { return m_contentId; }
    void SetContentId(const wxString& contentId) { m_contentId = contentId; }
    // Set when the user overrode the content that a content id filled in. This is no "needs
    // saving" mark: that is the document's history (CGraphicDocument::IsModified).
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // A new element of the kind with that type number; a number that names no element kind
    // throws wxutil::CWXError.
    static tolv::P<CGraphicElement> NewInstance(std::int32_t type);

protected:
    ~CGraphicElement() override;

private:
    bool m_coloured = true;
    bool m_modified = false;
    wxString m_contentId;
    wxString m_hint;
};

}  // namespace jek
