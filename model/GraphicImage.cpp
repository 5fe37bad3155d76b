#include "model/GraphicImage.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "model/DrawHelpers.h"
#include "model/TypedFind.h"
#include "model/ValueText.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "wxutil/Placeholders.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

const wxString attachmentName = wxS("attachment-bitmap");
// Alpha values below this count as transparent for clicks.
constexpr int opaqueAlpha = 100;

}  // namespace

CGraphicImage::CGraphicImage() {
    SetFlags(GetFlags() | GraphicSelectable | GraphicEditable);
}

CGraphicImage::CGraphicImage(const wxBitmap& bitmap, double left, double top, double width,
                             double height)
    : CGraphicImage() {
    m_bitmap = std::make_unique<wxBitmap>(bitmap);
    SetSize({width, height});
    SetCenter({left + width / 2, top + height / 2});
}

CGraphicImage::~CGraphicImage() = default;

void CGraphicImage::SetBitmap(const wxBitmap& bitmap) {
    SetBitmap(bitmap, {});
}

void CGraphicImage::SetBitmap(const wxBitmap& bitmap, std::vector<std::uint8_t> encoded) {
    m_bitmap = std::make_unique<wxBitmap>(bitmap);
    m_encoded = std::move(encoded);
    ClearRenderCache();
}

void CGraphicImage::ClearRenderCache() {
    m_cache.Clear();
    m_parts.clear();
}

void CGraphicImage::KeepAspectRatio() {
    if (!m_bitmap || !m_bitmap->IsOk()) return;
    const double w = m_bitmap->GetWidth();
    const double h = m_bitmap->GetHeight();
    if (w <= 0 || h <= 0) return;
    const CDoubleSize size = GetSize();
    const double f = std::min(size.width / w, size.height / h);
    SetSize({w * f, h * f});
}

wxImage CGraphicImage::Turned() const {
    wxImage image = m_bitmap->ConvertToImage();
    const double rotation = GetRotation();
    if (std::abs(rotation) > 0.001) {
        const int quarters = int(std::trunc(rotation)) / 90;
        for (int i = 0; i < std::abs(quarters); ++i) image = image.Rotate90(rotation >= 0);
    }
    return image;
}

wxPoint CGraphicImage::SourcePixel(int u, int v, int width, int height,
                                   const wxSize& turned) const {
    if (GetFlag(FlagMirrorY)) u = width - 1 - u;
    if (GetFlag(FlagMirrorX)) v = height - 1 - v;
    // The toolkit's nearest-neighbour scaling steps through the source in 16.16 fixed point.
    const std::int64_t stepX = (std::int64_t(turned.x) << 16) / width;
    const std::int64_t stepY = (std::int64_t(turned.y) << 16) / height;
    return {int((u * stepX) >> 16), int((v * stepY) >> 16)};
}

wxImage CGraphicImage::RenderPart(const wxRect& part, int width, int height) const {
    const wxImage source = Turned();
    const wxSize turned(source.GetWidth(), source.GetHeight());
    wxImage image(part.width, part.height, false);
    const bool alpha = source.HasAlpha();
    if (alpha) image.InitAlpha();
    for (int v = 0; v < part.height; ++v) {
        for (int u = 0; u < part.width; ++u) {
            const wxPoint p = SourcePixel(part.x + u, part.y + v, width, height, turned);
            image.SetRGB(u, v, source.GetRed(p.x, p.y), source.GetGreen(p.x, p.y),
                         source.GetBlue(p.x, p.y));
            if (alpha) image.SetAlpha(u, v, source.GetAlpha(p.x, p.y));
        }
    }
    if (!IsColoured()) image = image.ConvertToGreyscale(0.299, 0.587, 0.114);
    return image;
}

std::optional<wxRect> CGraphicImage::VisiblePart(const CDoubleRect& box,
                                                 const CDrawContext& context) {
    const CDoubleRect& view = context.deviceRect;
    if (!(view.width >= 1 && view.height >= 1)) return std::nullopt;
    if (!(box.width * box.height > 4 * view.width * view.height)) return std::nullopt;
    const double left = std::max(box.x, std::floor(view.x));
    const double top = std::max(box.y, std::floor(view.y));
    const double right = std::min(box.x + box.width, std::ceil(view.x + view.width));
    const double bottom = std::min(box.y + box.height, std::ceil(view.y + view.height));
    if (right <= left || bottom <= top) return wxRect();
    return wxRect(int(left - box.x), int(top - box.y), int(right - left), int(bottom - top));
}

const wxBitmap& CGraphicImage::Render(const void* owner, bool flag, int width, int height) const {
    wxImage image = Turned();
    image.Rescale(width, height, wxIMAGE_QUALITY_NORMAL);
    if (!IsColoured()) image = image.ConvertToGreyscale(0.299, 0.587, 0.114);
    if (GetFlag(FlagMirrorX)) image = image.Mirror(false);
    if (GetFlag(FlagMirrorY)) image = image.Mirror(true);
    std::unique_ptr<wxBitmap>& slot = m_cache.Entry(owner, flag);
    slot = std::make_unique<wxBitmap>(image);
    m_parts.erase({owner, flag});
    return *slot;
}

CDoubleRect CGraphicImage::DeviceBox(const CDrawContext& context) const {
    const CDoublePoint centre = GetCenter();
    const CDoubleSize size = GetRotatedSize();
    const CDoubleRect mapped = ttm::CMatrix::TransformRect(
        context.matrix,
        {centre.x - size.width * 0.5, centre.y - size.height * 0.5, size.width, size.height});
    return {std::floor(mapped.x), std::floor(mapped.y), std::floor(mapped.width) + 1,
            std::floor(mapped.height) + 1};
}

namespace {

// Whether a rendering of the box's size can be made at all.
bool Renderable(const CDoubleRect& box) {
    return box.width >= 1 && box.height >= 1 && box.width <= 32767 && box.height <= 32767 &&
           box.width * box.height <= double(std::int64_t{1} << 27);
}

}  // namespace

const wxBitmap& CGraphicImage::RenderingFor(const void* owner, bool flag,
                                            const CDoubleRect& box) const {
    const int width = int(box.width);
    const int height = int(box.height);
    const std::unique_ptr<wxBitmap>& slot = m_cache.Entry(owner, flag);
    if (slot && slot->GetWidth() == width && slot->GetHeight() == height &&
        !m_parts.count({owner, flag}))
        return *slot;
    return Render(owner, flag, width, height);
}

void CGraphicImage::Paint(const CDrawContext& context) {
    if (!context.dc) return;
    wxDC& dc = *context.dc;
    const CDoubleRect box = DeviceBox(context);
    const std::optional<wxRect> part = VisiblePart(box, context);
    if (m_bitmap && m_bitmap->IsOk() && part) {
        if (!part->IsEmpty() && box.width <= INT_MAX && box.height <= INT_MAX) {
            const int width = int(box.width);
            const int height = int(box.height);
            const auto key =
                std::make_pair(static_cast<const void*>(context.view), context.flag != 0);
            std::unique_ptr<wxBitmap>& slot = m_cache.Entry(key.first, key.second);
            const auto kept = m_parts.find(key);
            if (!slot || kept == m_parts.end() || kept->second.first != *part ||
                kept->second.second != wxSize(width, height)) {
                slot = std::make_unique<wxBitmap>(RenderPart(*part, width, height));
                m_parts[key] = {*part, wxSize(width, height)};
            }
            dc.DrawBitmap(*slot, int(box.x) + part->x, int(box.y) + part->y, true);
        }
    } else if (m_bitmap && m_bitmap->IsOk() && Renderable(box)) {
        const wxBitmap& rendering = RenderingFor(context.view, context.flag != 0, box);
        dc.DrawBitmap(rendering, int(box.x), int(box.y), true);
    }
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (context.mode != 1 && context.mode != 2) return;
    const wxRect frame(int(box.x), int(box.y), int(box.width), int(box.height));
    const bool hovered = (GetFlags() & GraphicHovered) != 0;
    if (hovered) {
        if (!(HasTag(wxS("theme")) && !IsEmpty())) {
            dc.SetPen(wxPen(SkinColour(7), 1));
            dc.DrawRectangle(frame);
        }
    } else {
        dc.SetPen(wxPen(SkinColour(6), 1));
        if (IsEmpty()) dc.DrawRectangle(frame);
    }
    if (IsEmpty()) {
        const wxBitmap* icon = SkinBitmap(wxS("22x22_ClickImage.png"));
        DrawPlaceholder(box, dc,
                        TranslateToWx(tolv::String("jek.Image.ClickMe"), tolv::String("Click me!")),
                        hovered, icon ? *icon : wxNullBitmap);
    }
}

bool CGraphicImage::IsEmpty() const {
    return !m_bitmap;
}

wxString CGraphicImage::GetHint() const {
    const wxString& hint = GetOwnHint();
    if (!hint.empty()) return hint;
    if (!(GetFlags() & GraphicEditable)) return wxString();
    if (!m_bitmap) {
        return TranslateToWx(tolv::String("jek.CGraphicImage.DoubleClickToLoadImage"),
                             tolv::String("Double click to load an image"));
    }
    wxString text =
        TranslateToWx(tolv::String("jek.CGraphicImage.ImageFormat"),
                      tolv::String("%IMAGENAME% bounds: %CENTERX%,%CENTERY% (%WIDTH% x %HEIGHT%)"));
    const CDoublePoint centre = GetCenter();
    const CDoubleSize size = GetSize();
    ReplaceKey(text, wxS("IMAGENAME"), GetName());
    ReplaceKey(text, wxS("CENTERX"), FormatLength(centre.x, 2, true));
    ReplaceKey(text, wxS("CENTERY"), FormatLength(centre.y, 2, true));
    ReplaceKey(text, wxS("WIDTH"), FormatLength(size.width, 2, true));
    ReplaceKey(text, wxS("HEIGHT"), FormatLength(size.height, 2, true));
    return text;
}

bool CGraphicImage::IsTransparentAt(double x, double y, const CDrawContext& context) const {
    if (!m_bitmap || !m_bitmap->IsOk()) return false;
    const CDoubleRect box = DeviceBox(context);
    if (!(box.width >= 1 && box.height >= 1 && box.width <= INT_MAX && box.height <= INT_MAX))
        return false;
    const ttm::CMatrix& m = context.matrix;
    const double px = std::floor(m(0, 0) * x + m(0, 1) * y + m(0, 2) - box.x);
    const double py = std::floor(m(1, 0) * x + m(1, 1) * y + m(1, 2) - box.y);
    const bool inside = px >= 0 && py >= 0 && px < box.width && py < box.height;
    if (VisiblePart(box, context) || !Renderable(box)) {
        // Too large to render whole: the pixel the full rendering would show, from the source.
        const wxImage source = Turned();
        if (!source.HasAlpha()) return false;
        if (!inside) return true;
        const wxPoint p = SourcePixel(int(px), int(py), int(box.width), int(box.height),
                                      wxSize(source.GetWidth(), source.GetHeight()));
        return source.GetAlpha(p.x, p.y) < opaqueAlpha;
    }
    const wxImage image = RenderingFor(context.view, false, box).ConvertToImage();
    if (!image.HasAlpha()) return false;
    int alpha = 0;
    if (inside) alpha = image.GetAlpha(int(px), int(py));
    return alpha < opaqueAlpha;
}

void CGraphicImage::SetRotation(double degrees) {
    CGraphicElement::SetRotation(degrees);
    ClearRenderCache();
}

void CGraphicImage::SetFlag(int index, std::uint8_t value) {
    CGraphicElement::SetFlag(index, value);
    ClearRenderCache();
}

void CGraphicImage::SetColoured(bool coloured) {
    CGraphicElement::SetColoured(coloured);
    ClearRenderCache();
}

void CGraphicImage::CopyFrom(const CGraphicBase& source) {
    CGraphicElement::CopyFrom(source);
    const auto* other = queryObject<CGraphicImage>(&source, true);
    if (other && other != this && other->m_bitmap) SetBitmap(*other->m_bitmap, other->m_encoded);
}

void CGraphicImage::ToXml(wxXmlNode* node, wxZipOutputStream* stream,
                          CZipResources* resources) const {
    CGraphicElement::ToXml(node, stream, resources);
    if (!m_bitmap || !resources) return;
    if (m_encoded.empty())
        resources->AddBitmap(*m_bitmap, node, attachmentName);
    else
        resources->AddBitmap(*m_bitmap, node, attachmentName, m_encoded);
}

void CGraphicImage::FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                            CZipCatalogue* catalogue) {
    CGraphicElement::FromXml(node, stream, catalogue);
    m_bitmap.reset();
    m_encoded.clear();
    ClearRenderCache();
    if (catalogue && !catalogue->LogMissingAttachment(node, attachmentName))
        m_bitmap = catalogue->LoadBitmap(node, attachmentName, &m_encoded);
    if (!m_bitmap) m_encoded.clear();
}

GraphicType CGraphicImage::GetType() const {
    return GraphicTypeImage;
}

void CGraphicImage::ClearContent() {
    m_bitmap.reset();
    m_encoded.clear();
    ClearRenderCache();
}

tolv::P<CGraphicImage> CGraphicImage::NewInstance() {
    return tolv::newObject<CGraphicImage>();
}

}  // namespace jek
