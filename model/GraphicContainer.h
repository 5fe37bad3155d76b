// The ordered list of graphics a drawn page is made of. The order is the drawing order: the first
// entry is painted first (at the bottom), hit tests search from the last one down. The container
// listens to every graphic it holds, once per entry, and keeps a bounding box of all of them that
// any change makes stale; it may carry a fixed content box (the page rectangle) that replaces the
// bounding box where a page is fitted. It writes itself and its elements as XML and reads them
// back, making each element by its type name.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "foundation/core/Object.h"
#include "model/DrawContext.h"
#include "model/GraphicListener.h"
#include "model/Matrix.h"
#include "model/ZipStore.h"

class wxPen;
class wxXmlNode;

namespace jek {

class CGraphicBase;
class CGraphicControl;
class CGraphicElement;

class CGraphicContainer : public IGraphicListener {
public:
    // Makes the bounding box stale, also while an update is open.
    void OnGraphicChanged(CGraphicBase* graphic) override;
    // Updates nest; only the outermost EndUpdate makes the bounding box stale. The counter never
    // goes below 0.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual void UpdateBoundingBox();
    // Drops every entry, stops listening to them, and forgets the content box.
    virtual void Clear();
    // Every entry whose visible flag is set, in drawing order.
    virtual void Paint(const CDrawContext& context);

    std::int32_t GetCount() const;
    // The entry at the index as an element (tolv::CCastError for a control) or as a control
    // (tolv::CCastError for an element); an index out of range is tolv::CInvalidArgError.
    tolv::P<CGraphicElement> GetElement(std::int32_t index) const;
    tolv::P<CGraphicControl> GetControl(std::int32_t index) const;
    // The first entry holding the element, or -1.
    std::int32_t IndexOf(const CGraphicElement* element) const;
    // The lowest element whose content id is exactly the text, or null.
    tolv::P<CGraphicElement> FindByContentId(const wxString& contentId) const;
    // Whether an element carries the tag "background".
    bool HasBackground() const;

    // The union of the entries' bounding rectangles, visible or not; (0, 0, 0, 0) when empty.
    CDoubleRect GetBoundingBox();
    bool IsBoundingBoxValid() const { return m_boxValid; }
    // The content box when one is set, else the bounding box.
    CDoubleRect GetContentBox();
    bool HasContentBox() const { return m_hasContentBox; }
    // Set by the owner of a page: the page rectangle.
    void SetContentBox(const CDoubleRect& box);
    void RemoveContentBox() { m_hasContentBox = false; }
    std::int32_t GetUpdateCount() const { return m_updateCount; }

    // Appends the graphic on top and listens to it (a graphic added twice is listened to twice).
    void Add(const tolv::P<CGraphicBase>& graphic);
    // Adds every element of the other container, in its order.
    void AddAll(const CGraphicContainer& other);
    // Adds every entry of the other container as a control.
    void AddControls(const CGraphicContainer& other);
    // Appends a copy of every element of the other container (made by its type number); the
    // entries already held stay below them.
    void CopyFrom(const CGraphicContainer& other);
    // CopyFrom with copies that share the texts of the other's elements (CopySharingTexts).
    void CopySharingTexts(const CGraphicContainer& other);
    // Takes the topmost entry holding the graphic out; true when there was one.
    bool Remove(const CGraphicBase* graphic);
    // Takes out every element that carries the tag; true when one was.
    bool RemoveTagged(const wxString& tag);
    // Moves the first entry holding the element that is not already at the index to the index
    // (counted after it was taken out). An index out of range is tolv::CInvalidArgError; an
    // absent element changes nothing.
    void MoveTo(const CGraphicElement* element, std::int32_t index);
    // As Clear, but the content box stays.
    void DetachAll();

    void TransformAll(const ttm::CMatrix& matrix);
    // Maps the content box (or the bounding box) onto the rectangle, each axis scaled on its own,
    // and transforms every entry. An axis on which the box has no extent is not scaled, so a
    // single line is centred.
    void FitInto(double x, double y, double width, double height);
    // The same mapping applied only to the elements carrying the tag.
    void FitTaggedInto(const wxString& tag, double x, double y, double width, double height);
    // Sets every element's visible flag and tells each element's listeners.
    void SetAllVisible(bool visible);
    void ClearModified();
    void TagAllAsTheme();
    // Gives the pen to every line, circle, rectangle and dimension line; arrows keep theirs.
    void SetShapesPen(const wxPen& pen);
    // Clears the selected bit of every entry.
    void DeselectAll();

    // The topmost element whose behaviour bits share one with the mask and that the document
    // point hits; an element tagged "transparent-hit" lets the point through where it is
    // transparent in the asking view.
    tolv::P<CGraphicElement> FindElementAt(double x, double y, const CDrawContext& context,
                                           std::int32_t mask);
    // The topmost control whose bits share one with the mask and that the window pixel hits.
    tolv::P<CGraphicControl> FindControlAt(std::int32_t x, std::int32_t y,
                                           const CDrawContext& context, std::int32_t mask);
    // Whether the bounding boxes overlap and some pair of elements, one of each, intersects.
    bool Intersects(CGraphicContainer& other);

    // "bounding-box", then "content-box" when set, then one child per element named by its type.
    // The stream and resources go on to the elements for their attachments.
    void ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources);
    // Replaces the entries by the elements the node's children describe; other children are
    // skipped. A child that names no kind of element ("base", "handle") or an element that fails
    // to read makes it throw, leaving the container empty and no update open.
    void FromXml(const wxXmlNode* node, wxZipInputStream* stream, CZipCatalogue* catalogue);

protected:
    CGraphicContainer();
    ~CGraphicContainer() override;

private:
    CGraphicElement* ElementAt(std::size_t index) const;
    // Drops every entry and stops listening to each one.
    void DropEntries();
    ttm::CMatrix FitMatrix(double x, double y, double width, double height);

    std::vector<tolv::P<CGraphicBase>> m_entries;
    std::int32_t m_updateCount = 0;
    bool m_boxValid = false;
    CDoubleRect m_box;
    bool m_hasContentBox = false;
    CDoubleRect m_contentBox;
};

// Keeps an update open for a scope, closing it also when the work throws.
class CUpdateScope {
public:
    explicit CUpdateScope(CGraphicContainer& container) : m_container(container) {
        m_container.BeginUpdate();
    }
    ~CUpdateScope() { m_container.EndUpdate(); }
    CUpdateScope(const CUpdateScope&) = delete;
    CUpdateScope& operator=(const CUpdateScope&) = delete;

private:
    CGraphicContainer& m_container;
};

// What the element's CopyFrom gives it of the source, but sharing the text of a text, until either
// side changes it, as a table's copy shares its cells' texts: a copy kept or shown for a while
// costs nothing for its texts, which stay laid out and measured. A text keeps the source's name,
// also where a file stored one apart from its text.
void AssignSharingTexts(CGraphicElement& element, const CGraphicElement& source);
// A new element of the source's type number given the source's content so.
tolv::P<CGraphicElement> CopySharingTexts(const CGraphicElement& source);

}  // namespace jek
