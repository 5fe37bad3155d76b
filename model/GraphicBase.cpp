/*
 * Keeps the geometry, flags, tags and listeners that graphics share. Centre, unrotated size and
 * rotation are stored; the top left, the bounding rectangle and the handle points are worked out
 * from them on request, so nothing derived can go stale. The setters of centre, size and rotation
 * end in NotifyListeners, which is how a container learns that its cached box is out of date. Size
 * is read through the virtual GetSize, so a kind that overrides it changes the derived rectangles
 * too.
 */
#include "model/GraphicBase.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/Exception.h"
#include "model/GraphicListener.h"

namespace jek {

namespace {

constexpr double radiansPerDegree = 0.017453292519943295;

// |c w - s h| and |s w + c h|: the size turned by the angle whose cosine and sine are given.
CDoubleSize TurnedSize(double c, double s, double width, double height) {
    // At 90 degrees c is about 0 and s is 1, so 100 by 40 becomes |-40| by |100|, that is 40 by
    // 100.
    return {std::fabs(c * width - s * height), std::fabs(s * width + c * height)};
}

}  // namespace

CGraphicBase::CGraphicBase() = default;

CGraphicBase::~CGraphicBase() = default;

wxString CGraphicBase::GetName() const {
    return m_name;
}

CDoublePoint CGraphicBase::GetTopLeft() const {
    const CDoubleSize size = GetSize();
    return {m_center.x - size.width / 2, m_center.y - size.height / 2};
}

void CGraphicBase::SetTopLeft(const CDoublePoint& topLeft) {
    const CDoubleSize size = GetSize();
    // Goes through SetCenter, so listeners are told once and an override of SetCenter takes part.
    SetCenter({topLeft.x + size.width / 2, topLeft.y + size.height / 2});
}

CDoublePoint CGraphicBase::GetCenter() const {
    return m_center;
}

void CGraphicBase::SetCenter(const CDoublePoint& center) {
    m_center = center;
    NotifyListeners();
}

CDoubleSize CGraphicBase::GetSize() const {
    return m_size;
}

void CGraphicBase::SetSize(const CDoubleSize& size) {
    m_size = size;
    NotifyListeners();
}

void CGraphicBase::SetRotation(double degrees) {
    // 450.7 becomes 450 and then 90, -360 becomes 0 and -90 stays. Input within two full turns
    // either way ends between -359 and 359.
    double rotation = std::trunc(degrees);
    if (rotation >= 360) rotation -= 360;
    if (rotation <= -360) rotation += 360;
    m_rotation = rotation;
    NotifyListeners();
}

double CGraphicBase::GetRotation() const {
    return m_rotation;
}

void CGraphicBase::SetFlag(int index, std::uint8_t value) {
    // Must come before the array access, since the index is used unchanged.
    CheckFlagIndex(index, "CGraphicBase::SetFlag");
    m_flagBytes[index] = value;
}

std::uint8_t CGraphicBase::GetFlag(int index) const {
    CheckFlagIndex(index, "CGraphicBase::GetFlag");
    return m_flagBytes[index];
}

CDoubleRect CGraphicBase::GetBoundingRect() const {
    const CDoubleSize rotated = GetRotatedSize();
    return {m_center.x - rotated.width / 2, m_center.y - rotated.height / 2, rotated.width,
            rotated.height};
}

CHandlePoints CGraphicBase::GetHandlePoints() const {
    const CDoubleRect r = GetBoundingRect();
    return RectHandlePoints(r.x, r.y, r.width, r.height);
}

void CGraphicBase::Paint(const CDrawContext&) {}

void CGraphicBase::SetFlags(std::int32_t flags) {
    m_flags = flags;
}

std::int32_t CGraphicBase::GetFlags() const {
    return m_flags;
}

int CGraphicBase::GetCursor() const {
    return -1;
}

bool CGraphicBase::IsEmpty() const {
    return false;
}

void CGraphicBase::Transform(const ttm::CMatrix& matrix) {
    // Mapped before SetCenter, because the bounding rectangle depends on the old centre. For a 100
    // by 40 graphic turned by 90 degrees the box is 40 by 100; doubling maps it to 80 by 200, and
    // SetBoundingSize turns that back into a size of 200 by 80.
    const CDoubleRect mapped = ttm::CMatrix::TransformRect(matrix, GetBoundingRect());
    SetCenter({mapped.x + mapped.width / 2, mapped.y + mapped.height / 2});
    SetBoundingSize(mapped.width, mapped.height);
}

wxString CGraphicBase::GetHint() const {
    return wxString();
}

void CGraphicBase::NotifyListeners() {
    // By index, reading the count anew each time: a listener may take itself out.
    for (std::size_t i = 0; i < m_listeners.size(); ++i) {
        m_listeners[i]->OnGraphicChanged(this);
    }
}

void CGraphicBase::AddListener(IGraphicListener* listener) {
    m_listeners.push_back(listener);
}

void CGraphicBase::RemoveListener(IGraphicListener* listener) {
    std::erase(m_listeners, listener);
}

void CGraphicBase::RemoveListenerOnce(IGraphicListener* listener) {
    const auto last = std::find(m_listeners.rbegin(), m_listeners.rend(), listener);
    // A reverse iterator's base lies one element further on, hence the step. In {a, b, a} the
    // search for a stops at index 2, whose base is index 3; the next one's base is index 2, the
    // element to erase.
    if (last != m_listeners.rend()) m_listeners.erase(std::next(last).base());
}

CDoubleSize CGraphicBase::GetRotatedSize() const {
    const double angle = m_rotation * radiansPerDegree;
    const CDoubleSize size = GetSize();
    return TurnedSize(std::cos(angle), std::sin(angle), size.width, size.height);
}

void CGraphicBase::SetBoundingSize(double width, double height) {
    const double angle = -m_rotation * radiansPerDegree;
    SetSize(TurnedSize(std::cos(angle), std::sin(angle), width, height));
}

void CGraphicBase::SetTag(const wxString& tag) {
    m_tags[tag] = true;
}

void CGraphicBase::ClearTag(const wxString& tag) {
    m_tags[tag] = false;
}

bool CGraphicBase::HasTag(const wxString& tag) const {
    // Looked up with find because operator[] would insert an entry, which a const method can't do.
    const auto found = m_tags.find(tag);
    return found != m_tags.end() && found->second;
}

std::vector<wxString> CGraphicBase::GetTags() const {
    std::vector<wxString> tags;
    for (const auto& [name, set] : m_tags) {
        if (set) tags.push_back(name);
    }
    return tags;
}

wxString CGraphicBase::GetTagsText() const {
    wxString text;
    // Puts the comma before each name but the first; without set tags the text stays empty.
    bool first = true;
    for (const wxString& tag : GetTags()) {
        if (!first) text << wxS(",");
        text << tag;
        first = false;
    }
    return text;
}

void CGraphicBase::CheckFlagIndex(int index, const char* method) {
    // The bounds match the three bytes of m_flagBytes. A new index needs a longer array and a new
    // upper bound here.
    if (index < FlagMirrorX || index > FlagVisible) {
        throw tolv::CInvalidArgError(tolv::String("index"), tolv::String(method));
    }
}

bool ContainsInt(std::int32_t value, const std::vector<std::int32_t>& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace jek
