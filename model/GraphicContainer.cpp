/*
 * Holds an ordered list of graphics, painted first to last and searched for hits last to first, so
 * that the topmost one is found. The container listens to each entry and marks its cached bounding
 * box invalid on a change; the box is worked out again when next asked for. Each entry stands for
 * one listener registration, so code that adds or removes entries must keep the two in step.
 * Entries are held as base pointers and cast to elements or controls, so callers use the methods
 * that fit the kind they added.
 */
#include "model/GraphicContainer.h"

#include <wx/xml/xml.h>

#include <algorithm>
#include <utility>

#include "foundation/core/Exception.h"
#include "model/Enumerations.h"
#include "model/GraphicControl.h"
#include "model/GraphicElement.h"
#include "model/GraphicImage.h"
#include "model/GraphicShape.h"
#include "model/GraphicText.h"
#include "model/MatrixStack.h"
#include "model/TypedFind.h"
#include "model/XmlHelpers.h"
#include "model/ZipResources.h"

namespace jek {

namespace {

// The kinds that take the pen of SetShapesPen; arrows keep their own.
bool TakesShapesPen(GraphicType type) {
    return type == GraphicTypeLine || type == GraphicTypeCircle || type == GraphicTypeRectangle ||
           type == GraphicTypeDimension;
}

// The scale that maps an extent onto another; an axis without extent is not scaled.
double AxisScale(double target, double extent) {
    // An extent of 50 mapped to 200 gives 4. A horizontal line's box of height 0 gets 1 instead of
    // a division by zero.
    return extent != 0 ? target / extent : 1;
}

void CheckIndex(std::int32_t index, std::size_t count, const char* method) {
    // An index equal to the count is refused as well, so an empty container refuses every index.
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        throw tolv::CInvalidArgError(tolv::String("index"), tolv::String(method));
    }
}

}  // namespace

CGraphicContainer::CGraphicContainer() = default;

CGraphicContainer::~CGraphicContainer() {
    // No graphic that outlives the container may keep pointing at it.
    DropEntries();
}

void CGraphicContainer::OnGraphicChanged(CGraphicBase*) {
    // Only marks the box, so a run of changes costs one recalculation, at the next GetBoundingBox.
    m_boxValid = false;
}

void CGraphicContainer::BeginUpdate() {
    ++m_updateCount;
}

void CGraphicContainer::EndUpdate() {
    // Scopes nest: after two BeginUpdate calls the first EndUpdate leaves the count at 1 and does
    // nothing more, and the second invalidates the box. A surplus EndUpdate is reset to 0, so the
    // next BeginUpdate counts from 1 again.
    if (--m_updateCount <= 0) {
        m_updateCount = 0;
        m_boxValid = false;
    }
}

void CGraphicContainer::UpdateBoundingBox() {
    m_box = CDoubleRect();
    if (!m_entries.empty()) {
        // Starts from the first entry, since a start at the zero rectangle would stretch the box
        // to the origin. Entries at (10, 10) of 5 by 5 and at (30, 20) of 10 by 10 give a box at
        // (10, 10) of 30 by 20. Hidden entries count too.
        const CDoubleRect first = m_entries.front()->GetBoundingRect();
        double left = first.x;
        double top = first.y;
        double right = first.x + first.width;
        double bottom = first.y + first.height;
        for (const tolv::P<CGraphicBase>& entry : m_entries) {
            const CDoubleRect r = entry->GetBoundingRect();
            left = std::min(left, r.x);
            top = std::min(top, r.y);
            right = std::max(right, r.x + r.width);
            bottom = std::max(bottom, r.y + r.height);
        }
        m_box = {left, top, right - left, bottom - top};
    }
    m_boxValid = true;
}

void CGraphicContainer::Clear() {
    DetachAll();
    // This is what sets Clear apart from DetachAll, which keeps a content box that was set.
    m_hasContentBox = false;
}

void CGraphicContainer::Paint(const CDrawContext& context) {
    // The pictures this paint will decode are queued together first, so that a few threads
    // decode them while the elements before them paint.
    for (const tolv::P<CGraphicBase>& entry : m_entries) {
        if (!entry->GetFlag(FlagVisible)) continue;
        if (const auto* image = dynamic_cast<const CGraphicImage*>(entry.get()))
            image->StartDecoding(context);
    }
    for (const tolv::P<CGraphicBase>& entry : m_entries) {
        // Later entries are painted over earlier ones; FindElementAt and FindControlAt rely on
        // this order.
        if (entry->GetFlag(FlagVisible)) entry->Paint(context);
    }
}

std::int32_t CGraphicContainer::GetCount() const {
    return static_cast<std::int32_t>(m_entries.size());
}

tolv::P<CGraphicElement> CGraphicContainer::GetElement(std::int32_t index) const {
    CheckIndex(index, m_entries.size(), "CGraphicContainer::GetElement");
    return tolv::P<CGraphicElement>(ElementAt(static_cast<std::size_t>(index)));
}

tolv::P<CGraphicControl> CGraphicContainer::GetControl(std::int32_t index) const {
    CheckIndex(index, m_entries.size(), "CGraphicContainer::GetControl");
    return tolv::P<CGraphicControl>(
        objectCast<CGraphicControl>(m_entries[static_cast<std::size_t>(index)].get()));
}

// Compares pointers and gives the first occurrence, or -1 when the element isn't held. Remove, in
// contrast, takes the last one.
std::int32_t CGraphicContainer::IndexOf(const CGraphicElement* element) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (ElementAt(i) == element) return static_cast<std::int32_t>(i);
    }
    return -1;
}

tolv::P<CGraphicElement> CGraphicContainer::FindByContentId(const wxString& contentId) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        CGraphicElement* element = ElementAt(i);
        if (element->GetContentId() == contentId) return tolv::P<CGraphicElement>(element);
    }
    return nullptr;
}

bool CGraphicContainer::HasBackground() const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (ElementAt(i)->HasTag(wxS("background"))) return true;
    }
    return false;
}

CDoubleRect CGraphicContainer::GetBoundingBox() {
    if (!m_boxValid) UpdateBoundingBox();
    return m_box;
}

CDoubleRect CGraphicContainer::GetContentBox() {
    // Without a content box of its own the container is measured by all its entries; FitMatrix
    // relies on this fallback.
    return m_hasContentBox ? m_contentBox : GetBoundingBox();
}

void CGraphicContainer::SetContentBox(const CDoubleRect& box) {
    m_contentBox = box;
    m_hasContentBox = true;
}

void CGraphicContainer::Add(const tolv::P<CGraphicBase>& graphic) {
    // Checked before anything changes, because the loops over the entries use them without a null
    // test.
    if (!graphic)
        throw tolv::CInvalidArgError(tolv::String("graphic"),
                                     tolv::String("CGraphicContainer::Add"));
    m_entries.push_back(graphic);
    // A graphic added twice is registered twice; each removal of an entry takes back one
    // registration.
    graphic->AddListener(this);
    // Registering tells nobody, so the box has to be invalidated here by hand.
    OnGraphicChanged(graphic.get());
}

void CGraphicContainer::AddAll(const CGraphicContainer& other) {
    CUpdateScope update(*this);
    // Counted first: the other container may be this one.
    const std::size_t count = other.m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The graphics are shared, not copied: a change to one of them afterwards affects both
        // containers and invalidates both boxes.
        Add(tolv::P<CGraphicBase>(other.ElementAt(i)));
    }
}

void CGraphicContainer::AddControls(const CGraphicContainer& other) {
    // Taken beforehand, as in AddAll, so that adding a container's controls to itself ends.
    const std::size_t count = other.m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Add(tolv::P<CGraphicBase>(objectCast<CGraphicControl>(other.m_entries[i].get())));
    }
}

void CGraphicContainer::CopyFrom(const CGraphicContainer& other) {
    CUpdateScope update(*this);
    // Fixed before the loop, so a container copied into itself gains one copy of each entry and
    // the loop ends. Entries already here stay; the copies go behind them.
    const std::size_t count = other.m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const CGraphicElement* source = other.ElementAt(i);
        // The copy is made with the source's type, since a kind's CopyFrom takes its own fields
        // only from a source of the same kind.
        tolv::P<CGraphicElement> copy = CGraphicElement::NewInstance(source->GetType());
        copy->CopyFrom(*source);
        Add(tolv::P<CGraphicBase>(copy));
    }
}

void CGraphicContainer::CopySharingTexts(const CGraphicContainer& other) {
    CUpdateScope update(*this);
    for (std::size_t i = 0; i < other.m_entries.size(); ++i)
        Add(tolv::P<CGraphicBase>(jek::CopySharingTexts(*other.ElementAt(i))));
}

// For two texts the call qualified with CGraphicElement bypasses the virtual CopyFrom, so the
// common fields are copied while the rich text is handed over as a shared object. A text marked
// unreadable is passed on as well, so the copy carries the same mark. Assigning an element to
// itself leaves its text alone.
void AssignSharingTexts(CGraphicElement& element, const CGraphicElement& source) {
    // A table's copy shares its cells' texts already.
    const auto* text = dynamic_cast<const CGraphicText*>(&source);
    auto* textCopy = dynamic_cast<CGraphicText*>(&element);
    if (text && textCopy) {
        // What the text's own CopyFrom takes besides its text.
        element.CGraphicElement::CopyFrom(source);
        const CSharedRichText& shared = text->GetSharedText();
        // With the name the source has, which a file may have stored apart from its text: an
        // element given its copy back (a refused or undone theme) is named as it was.
        if ((shared || shared.IsUnreadable()) && &element != &source)
            textCopy->SetSharedText(shared, source.GetOwnName());
    } else {
        // The virtual call: other kinds, or a text paired with another kind, copy in their own
        // way.
        element.CopyFrom(source);
    }
}

tolv::P<CGraphicElement> CopySharingTexts(const CGraphicElement& source) {
    tolv::P<CGraphicElement> copy = CGraphicElement::NewInstance(source.GetType());
    AssignSharingTexts(*copy, source);
    return copy;
}

bool CGraphicContainer::Remove(const CGraphicBase* graphic) {
    // Searches from the back and so takes the last occurrence, as RemoveListenerOnce does with the
    // registrations.
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        if (ElementAt(i) != graphic) continue;
        // The entry may hold the last reference.
        const tolv::P<CGraphicBase> removed = std::move(m_entries[i]);
        // The move has left an empty pointer in the slot; it must go before anything walks the
        // list again.
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        removed->RemoveListenerOnce(this);
        m_boxValid = false;
        return true;
    }
    return false;
}

bool CGraphicContainer::RemoveTagged(const wxString& tag) {
    bool removedAny = false;
    // Walks backwards so that erasing doesn't shift entries still to be seen: after index 3 is
    // erased, the old index 4 moves to 3 and the loop goes on with 2.
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        if (!ElementAt(i)->HasTag(tag)) continue;
        // Keeps the graphic alive until its registration is taken back, as the list may have held
        // the last reference.
        const tolv::P<CGraphicBase> removed = std::move(m_entries[i]);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        removed->RemoveListenerOnce(this);
        removedAny = true;
    }
    if (removedAny) m_boxValid = false;
    return removedAny;
}

void CGraphicContainer::MoveTo(const CGraphicElement* element, std::int32_t index) {
    CheckIndex(index, m_entries.size(), "CGraphicContainer::MoveTo");
    const auto target = static_cast<std::size_t>(index);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // An entry already in place is passed over, and an element that isn't held changes
        // nothing.
        if (ElementAt(i) != element || i == target) continue;
        tolv::P<CGraphicBase> moved = std::move(m_entries[i]);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        // The index counts in the finished list: moving A to 2 in {A, B, C, D} leaves {B, C, D}
        // and then {B, C, A, D}. The registration stays and the box doesn't depend on the order,
        // so neither is touched.
        m_entries.insert(m_entries.begin() + index, std::move(moved));
        return;
    }
}

void CGraphicContainer::DetachAll() {
    DropEntries();
    m_boxValid = false;
}

void CGraphicContainer::TransformAll(const ttm::CMatrix& matrix) {
    CUpdateScope update(*this);
    for (std::size_t i = 0; i < m_entries.size(); ++i) m_entries[i]->Transform(matrix);
}

void CGraphicContainer::FitInto(double x, double y, double width, double height) {
    // The matrix is complete before the first entry moves; the box it is measured from changes
    // with each Transform.
    TransformAll(FitMatrix(x, y, width, height));
}

void CGraphicContainer::FitTaggedInto(const wxString& tag, double x, double y, double width,
                                      double height) {
    // Measured from the whole content box, not from the tagged elements alone, so these keep their
    // place relative to the full layout. It must be worked out before the first Transform changes
    // the box.
    const ttm::CMatrix matrix = FitMatrix(x, y, width, height);
    CUpdateScope update(*this);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        CGraphicElement* element = ElementAt(i);
        if (element->HasTag(tag)) element->Transform(matrix);
    }
}

void CGraphicContainer::SetAllVisible(bool visible) {
    CUpdateScope update(*this);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        CGraphicElement* element = ElementAt(i);
        element->SetFlag(FlagVisible, visible ? 1 : 0);
        // SetFlag tells no listener, so the change is announced here explicitly.
        element->NotifyListeners();
    }
}

void CGraphicContainer::ClearModified() {
    CUpdateScope update(*this);
    for (std::size_t i = 0; i < m_entries.size(); ++i) ElementAt(i)->SetModified(false);
}

void CGraphicContainer::TagAllAsTheme() {
    CUpdateScope update(*this);
    for (std::size_t i = 0; i < m_entries.size(); ++i) ElementAt(i)->SetTag(wxS("theme"));
}

void CGraphicContainer::SetShapesPen(const wxPen& pen) {
    CUpdateScope update(*this);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        CGraphicElement* element = ElementAt(i);
        if (!TakesShapesPen(element->GetType())) continue;
        // The type decides who takes the pen; the query only gets at SetPen and skips an element
        // that is no shape.
        if (auto* shape = queryObject<CGraphicShape>(element, true)) shape->SetPen(pen);
    }
}

void CGraphicContainer::DeselectAll() {
    for (const tolv::P<CGraphicBase>& entry : m_entries) {
        // Clears one bit and keeps the others. It needs no cast, so it serves controls as well as
        // elements, and the box stays valid.
        entry->SetFlags(entry->GetFlags() & ~GraphicSelected);
    }
}

tolv::P<CGraphicElement> CGraphicContainer::FindElementAt(double x, double y,
                                                          const CDrawContext& context,
                                                          std::int32_t mask) {
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        CGraphicElement* element = ElementAt(i);
        // One shared bit is enough; a mask of 0 finds nothing.
        if (!(element->GetFlags() & mask)) continue;
        if (!element->HitTest(x, y)) continue;
        // Elements with this tag let the search go on to those beneath them where they are
        // transparent. The tag is tested first, so others are spared the look at their pixels.
        if (element->HasTag(wxS("transparent-hit")) && element->IsTransparentAt(x, y, context)) {
            continue;
        }
        return tolv::P<CGraphicElement>(element);
    }
    return nullptr;
}

tolv::P<CGraphicControl> CGraphicContainer::FindControlAt(std::int32_t x, std::int32_t y,
                                                          const CDrawContext& context,
                                                          std::int32_t mask) {
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        CGraphicControl* control = objectCast<CGraphicControl>(m_entries[i].get());
        // Controls are tested in window pixels and need the context to map them, whereas
        // FindElementAt hands its coordinates to the elements without mapping.
        if ((control->GetFlags() & mask) && control->HitTest(x, y, context)) {
            return tolv::P<CGraphicControl>(control);
        }
    }
    return nullptr;
}

bool CGraphicContainer::Intersects(CGraphicContainer& other) {
    // Comparing the two boxes first spares the test of every pair when the containers lie apart.
    // The order of pairs is irrelevant, as only the existence of a crossing is reported.
    if (!RectsIntersect(GetBoundingBox(), other.GetBoundingBox())) return false;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const CGraphicElement* mine = ElementAt(i);
        for (std::size_t j = 0; j < other.m_entries.size(); ++j) {
            if (mine->Intersects(*other.ElementAt(j))) return true;
        }
    }
    return false;
}

void CGraphicContainer::ToXml(wxXmlNode* node, wxZipOutputStream* stream,
                              CZipResources* resources) {
    // Written before the elements, and the search for the last child below needs at least one
    // child to start from. The content box follows only when one was set, so that reading can tell
    // the two cases apart.
    SetXmlRect(node, GetBoundingBox(), wxS("bounding-box"));
    if (m_hasContentBox) SetXmlRect(node, m_contentBox, wxS("content-box"));
    // Appended after the last child kept at hand: the toolkit's own append walks all children.
    wxXmlNode* last = node->GetChildren();
    while (last->GetNext()) last = last->GetNext();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const CGraphicElement* element = ElementAt(i);
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, GraphicTypeToXml(element->GetType()));
        // Inserted before the element writes itself: the tree owns the child from here on and
        // frees it if the writing throws.
        node->InsertChildAfter(child, last);
        last = child;
        element->ToXml(child, stream, resources);
        // Counted where written, so that a package past what an open reads names the element.
        if (resources) resources->GetBudget().AddXmlNodes(*child, *element);
    }
}

void CGraphicContainer::FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                                CZipCatalogue* catalogue) {
    CUpdateScope update(*this);
    // The old entries go before anything is read, so a failed read leaves the container empty
    // rather than with its former content.
    DropEntries();
    // The result says whether the node had a content box. The stored bounding box isn't read back;
    // it is worked out from the entries.
    m_hasContentBox = GetXmlRect(m_contentBox, wxS("content-box"), node);
    try {
        // Children whose names stand for no graphic kind, such as the content box, are passed over
        // without an error.
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            // Text between the elements carries the node name "text" but is none.
            if (child->GetType() != wxXML_ELEMENT_NODE || !IsGraphicTypeXml(child->GetName())) {
                continue;
            }
            tolv::P<CGraphicElement> element =
                CGraphicElement::NewInstance(GraphicTypeFromXml(child->GetName()));
            element->FromXml(child, stream, catalogue);
            // Added only once fully read, so the container never holds an element whose reading
            // failed.
            Add(tolv::P<CGraphicBase>(element));
        }
    } catch (...) {
        // Half a document is not kept.
        DropEntries();
        throw;
    }
}

CGraphicElement* CGraphicContainer::ElementAt(std::size_t index) const {
    // Doesn't check the index: callers either pass it through CheckIndex or loop below the size.
    return objectCast<CGraphicElement>(m_entries[index].get());
}

// Leaves the validity of the box to the callers: DetachAll resets it, and FromXml works inside an
// update scope.
void CGraphicContainer::DropEntries() {
    // Taken out first, so that nothing a released graphic does can reach the list meanwhile.
    std::vector<tolv::P<CGraphicBase>> entries = std::move(m_entries);
    m_entries.clear();
    // Runs once per entry, so a graphic held in two entries loses both registrations.
    for (const tolv::P<CGraphicBase>& entry : entries) entry->RemoveListenerOnce(this);
}

ttm::CMatrix CGraphicContainer::FitMatrix(double x, double y, double width, double height) {
    // Taken from the content box, so whatever lies outside it may end up outside the target
    // rectangle.
    const CDoubleRect box = GetContentBox();
    CMatrixStack stack;
    // The matrix pushed last acts first. To fit a box at (10, 20) of 100 by 50 into (0, 0) of 200
    // by 200, its corner moves to (-50, -25), is scaled by 2 and 4 to (-100, -100), and lands on
    // (0, 0). The axes are scaled separately, so proportions aren't kept; an axis without extent
    // is only centred.
    stack.Push(ttm::CMatrix::TranslationXY(x + width * 0.5, y + height * 0.5));
    stack.Push(ttm::CMatrix::Scale(AxisScale(width, box.width), AxisScale(height, box.height)));
    stack.Push(
        ttm::CMatrix::TranslationXY(-(box.x + box.width * 0.5), -(box.y + box.height * 0.5)));
    return stack.GetCurrent();
}

}  // namespace jek
