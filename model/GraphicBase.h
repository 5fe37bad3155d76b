// The base of everything drawn on a page: the stored elements of a document and the editor-only
// controls. It holds the geometry (centre, size before rotation, rotation), the mirror and
// visibility flags, the behaviour bits through which views and the editor decide how the graphic
// reacts to the mouse, a name, named tags, and the listeners told of each change of position,
// size or rotation.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/core/Object.h"
#include "model/DrawContext.h"
#include "model/Geometry.h"
#include "model/Matrix.h"

namespace jek {

class IGraphicListener;

// The behaviour bits.
enum GraphicFlags : std::int32_t {
    // Considered by the views' hit tests (as is GraphicSelectable).
    GraphicFoundByMouse = 0x01,
    GraphicSelected = 0x02,
    GraphicHovered = 0x04,
    // Pressing the mouse on the control starts the drag controller the control makes.
    GraphicDragHandle = 0x08,
    // A click selects the element and dragging moves the selection.
    GraphicSelectable = 0x10,
    // Edited by a double click.
    GraphicEditable = 0x20,
    // A click activates the control with its index.
    GraphicCommandButton = 0x40,
    // The control has an entry in the editing view's context menu.
    GraphicContextMenuEntry = 0x80,
};

// The indexes of the three flag bytes.
enum GraphicFlagIndex : int {
    // Upside down: y negated about the centre.
    FlagMirrorX = 0,
    // Left to right: x negated about the centre.
    FlagMirrorY = 1,
    FlagVisible = 2,
};

class CGraphicBase : public tolv::CObject {
public:
    CGraphicBase();

    virtual wxString GetName() const;
    // The centre minus half of the size before rotation.
    virtual CDoublePoint GetTopLeft() const;
    virtual void SetTopLeft(const CDoublePoint& topLeft);
    virtual CDoublePoint GetCenter() const;
    virtual void SetCenter(const CDoublePoint& center);
    // Width and height before rotation.
    virtual CDoubleSize GetSize() const;
    virtual void SetSize(const CDoubleSize& size);
    // Whole degrees, clockwise on the screen: the value is truncated toward zero, then brought
    // once toward zero by a full turn from 360 and from -360 on.
    virtual void SetRotation(double degrees);
    virtual double GetRotation() const;
    // One of the three flag bytes (GraphicFlagIndex); another index is refused with
    // tolv::CInvalidArgError. Changing a flag tells no listener.
    virtual void SetFlag(int index, std::uint8_t value);
    virtual std::uint8_t GetFlag(int index) const;
    // Centred on the centre with the rotated size.
    virtual CDoubleRect GetBoundingRect() const;
    virtual CHandlePoints GetHandlePoints() const;
    // Draws nothing; every visible kind draws itself.
    virtual void Paint(const CDrawContext& context);
    // Changing the behaviour bits tells no listener.
    virtual void SetFlags(std::int32_t flags);
    virtual std::int32_t GetFlags() const;
    // A stock cursor id of the toolkit, or -1 for none of its own.
    virtual int GetCursor() const;
    virtual bool IsEmpty() const;
    // Moves the centre to the image of the old one and gives the graphic the size that makes
    // its rotated size the mapped bounding rectangle's, with the signs dropped. Listeners are
    // told twice.
    virtual void Transform(const ttm::CMatrix& matrix);
    virtual wxString GetHint() const;

    // Tells every listener, in list order; a listener may take itself out meanwhile.
    void NotifyListeners();
    // A listener added twice is told twice.
    void AddListener(IGraphicListener* listener);
    // Removes every occurrence.
    void RemoveListener(IGraphicListener* listener);
    // Removes one occurrence, the last one: a container that held the graphic in two entries and
    // gives up one of them stays told once.
    void RemoveListenerOnce(IGraphicListener* listener);

    // The size turned by the rotation with the signs dropped: for quarter turns the size or the
    // size with width and height exchanged, which is how the editor rotates.
    CDoubleSize GetRotatedSize() const;
    // Sets the size whose rotated size is the given one; undoes GetRotatedSize exactly for
    // quarter turns.
    void SetBoundingSize(double width, double height);

    // The name field itself, without the fallback of elements.
    wxString GetOwnName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }

    // Tags are named markers; changing them tells no listener.
    void SetTag(const wxString& tag);
    void ClearTag(const wxString& tag);
    bool HasTag(const wxString& tag) const;
    // The names of the set tags, ordered by their characters' codes.
    std::vector<wxString> GetTags() const;
    // The same joined with "," and no blanks.
    wxString GetTagsText() const;

protected:
    ~CGraphicBase() override;

    // Refuses an index that names no flag byte.
    static void CheckFlagIndex(int index, const char* method);

    // The fields themselves, for readers that restore a stored state: no listener is told and the
    // rotation is kept as it is, fraction and all.
    void StoreCenter(const CDoublePoint& center) { m_center = center; }
    void StoreSize(const CDoubleSize& size) { m_size = size; }
    void StoreRotation(double rotation) { m_rotation = rotation; }
    void ClearTags() { m_tags.clear(); }

private:
    // Plain pointers: the listeners keep the graphic alive, not the reverse.
    std::vector<IGraphicListener*> m_listeners;
    CDoublePoint m_center;
    CDoubleSize m_size;
    wxString m_name;
    double m_rotation = 0;
    std::int32_t m_flags = GraphicFoundByMouse;
    std::uint8_t m_flagBytes[3] = {0, 0, 1};
    // A tag holding false is the same as no tag.
    std::map<wxString, bool> m_tags;
};

// Whether the list holds the value.
bool ContainsInt(std::int32_t value, const std::vector<std::int32_t>& list);

}  // namespace jek
