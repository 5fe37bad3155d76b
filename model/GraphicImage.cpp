#include "model/GraphicImage.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "model/DrawHelpers.h"
#include "model/EncodedImage.h"
#include "model/PictureFile.h"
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

// Bilinear scaling, the smooth interpolation that pictures get at normal quality on screen and
// in print (the toolkit's normal quality is nearest neighbour, which steps edges and thins rings).
// Pixel centres line up: destination pixel i samples the source at (i + 0.5) x source /
// destination - 0.5, clamped to the picture, between two neighbours weighted in 1/256ths.
struct CTap {
    int first;
    int second;
    int weight;  // of the second
};

CTap BilinearTap(int index, int destination, int source) {
    double s = (index + 0.5) * source / destination - 0.5;
    s = std::clamp(s, 0.0, double(source - 1));
    const int first = int(s);
    return {first, std::min(first + 1, source - 1), int(std::lround((s - first) * 256))};
}

struct CSample {
    unsigned char red, green, blue, alpha;
};

// The four neighbours blended; with an alpha channel the colours are weighted by their alpha, so
// that the colour of transparent pixels does not bleed into the edge.
CSample Sample(const wxImage& image, const CTap& x, const CTap& y) {
    const int width = image.GetWidth();
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    const std::size_t index[4] = {
        std::size_t(y.first) * width + x.first, std::size_t(y.first) * width + x.second,
        std::size_t(y.second) * width + x.first, std::size_t(y.second) * width + x.second};
    const int weight[4] = {(256 - x.weight) * (256 - y.weight), x.weight * (256 - y.weight),
                           (256 - x.weight) * y.weight, x.weight * y.weight};
    std::int64_t channel[3] = {0, 0, 0};
    std::int64_t total = 0;
    for (int k = 0; k < 4; ++k) {
        const std::int64_t w = std::int64_t(weight[k]) * (alpha ? alpha[index[k]] : 255);
        total += w;
        for (int c = 0; c < 3; ++c) channel[c] += w * rgb[3 * index[k] + c];
    }
    CSample sample{0, 0, 0, 255};
    if (alpha) sample.alpha = static_cast<unsigned char>((total + 32768) >> 16);
    if (total == 0) return sample;
    sample.red = static_cast<unsigned char>((channel[0] + total / 2) / total);
    sample.green = static_cast<unsigned char>((channel[1] + total / 2) / total);
    sample.blue = static_cast<unsigned char>((channel[2] + total / 2) / total);
    return sample;
}

void Put(wxImage& image, int u, int v, const CSample& sample) {
    unsigned char* rgb = image.GetData() + 3 * (std::size_t(v) * image.GetWidth() + u);
    rgb[0] = sample.red;
    rgb[1] = sample.green;
    rgb[2] = sample.blue;
    if (image.HasAlpha()) image.GetAlpha()[std::size_t(v) * image.GetWidth() + u] = sample.alpha;
}

// The source scaled to width x height.
wxImage ScaleBilinear(const wxImage& source, int width, int height) {
    wxImage scaled(width, height, false);
    if (source.HasAlpha()) scaled.InitAlpha();
    std::vector<CTap> columns(static_cast<std::size_t>(width));
    for (int u = 0; u < width; ++u) columns[u] = BilinearTap(u, width, source.GetWidth());
    for (int v = 0; v < height; ++v) {
        const CTap row = BilinearTap(v, height, source.GetHeight());
        for (int u = 0; u < width; ++u) Put(scaled, u, v, Sample(source, columns[u], row));
    }
    return scaled;
}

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
    if (!bitmap.IsOk() && !encoded.empty()) {
        SetEncoded(std::make_shared<const std::vector<std::uint8_t>>(std::move(encoded)));
        return;
    }
    DropPicture();
    m_bitmap = std::make_unique<wxBitmap>(bitmap);
    if (!encoded.empty())
        m_encoded =
            CPictureBytes(std::make_shared<const std::vector<std::uint8_t>>(std::move(encoded)));
    ClearRenderCache();
}

bool CGraphicImage::SetEncoded(Bytes encoded) {
    return SetEncoded(CPictureBytes(std::move(encoded)));
}

bool CGraphicImage::SetEncoded(const CPictureBytes& picture, Unshowable unshowable) {
    DropPicture();
    ClearRenderCache();
    if (picture.IsEmpty()) return false;
    // Bytes that show no picture, kept when asked: the element draws nothing and a save writes
    // them back as they are.
    const auto keepUnshown = [&](const wxSize& claimed) {
        if (unshowable != Unshowable::Keep) return false;
        m_encoded = picture;
        m_pictureSize = claimed;
        m_undecodable = true;
        return true;
    };
    if (const CPackageEntry* entry = picture.GetEntry()) {
        // The header tells the kind and the size; the rest is read when the picture is needed.
        const std::vector<std::uint8_t> start = entry->ReadStart(std::size_t{64} << 10);
        if (const std::optional<wxSize> claimed = ClaimedSize(start.data(), start.size())) {
            if (std::int64_t{claimed->x} * claimed->y > MaxImagePixels)
                return keepUnshown(*claimed);
            m_encoded = picture;
            m_pictureSize = *claimed;
            return true;
        }
        // A header further in (a JPEG's frame after long metadata) or a start that is no
        // picture's: the whole entry, read and checked now, tells what it holds.
    }
    const Bytes encoded = picture.Get();
    if (!encoded) {
        // Bytes that cannot be read (damaged, cut short) keep the picture all the same: it draws
        // nothing, and a save stops with its name rather than write the design without it.
        m_encoded = picture;
        m_undecodable = true;
        return true;
    }
    const std::uint8_t* data = encoded->data();
    const std::size_t size = encoded->size();
    if (DetectImageKind(data, size) == EncodedImageKind::Unknown || ClaimsTooMuch(data, size))
        return keepUnshown(ClaimedSize(data, size).value_or(wxSize()));
    std::optional<wxSize> claimed = ClaimedSize(data, size);
    if (!claimed) {
        // Its size is only known once decoded: the whole picture is kept for screens.
        const wxImage whole = DecodePictureScaled(data, size, 1);
        if (!whole.IsOk()) return keepUnshown(wxSize());
        claimed = whole.GetSize();
        m_kept = whole;
    }
    // An entry's bytes go again: it is read again when the picture is needed.
    m_encoded = picture;
    m_pictureSize = *claimed;
    return true;
}

void CGraphicImage::DropPicture() {
    m_bitmap.reset();
    m_encoded = CPictureBytes();
    m_pictureSize = wxSize();
    m_kept = wxImage();
    m_decoding.reset();
    m_undecodable = false;
}

wxImage CGraphicImage::DecodeEncoded(double scale) const {
    const Bytes bytes = m_encoded.Get();
    return bytes ? DecodePictureScaled(bytes->data(), bytes->size(), scale) : wxImage();
}

const wxBitmap* CGraphicImage::GetBitmap() const {
    if (!m_bitmap && !m_encoded.IsEmpty() && !m_undecodable) {
        const wxImage whole = DecodeEncoded(1);
        if (whole.IsOk()) {
            m_bitmap = std::make_unique<wxBitmap>(whole);
            m_pictureSize = whole.GetSize();
            // Screens render from the whole picture from now on.
            m_kept = wxImage();
            m_decoding.reset();
        } else {
            m_undecodable = true;
        }
    }
    return m_bitmap.get();
}

std::vector<std::uint8_t> CGraphicImage::GetEncoded() const {
    const Bytes bytes = m_encoded.Get();
    return bytes ? *bytes : std::vector<std::uint8_t>();
}

wxSize CGraphicImage::GetPictureSize() const {
    if (m_bitmap && m_bitmap->IsOk()) return m_bitmap->GetSize();
    return m_encoded.IsEmpty() ? wxSize() : m_pictureSize;
}

bool CGraphicImage::HasPixels() const {
    if (m_bitmap) return m_bitmap->IsOk();
    return !m_encoded.IsEmpty() && !m_undecodable;
}

void CGraphicImage::ClearRenderCache() {
    m_cache.Clear();
    m_parts.clear();
}

void CGraphicImage::KeepAspectRatio() {
    if (!HasPixels()) return;
    const double w = GetPictureSize().GetWidth();
    const double h = GetPictureSize().GetHeight();
    if (w <= 0 || h <= 0) return;
    const CDoubleSize size = GetSize();
    const double f = std::min(size.width / w, size.height / h);
    SetSize({w * f, h * f});
}

namespace {

// The quarter turns of the rotation, negative for turns the other way.
int QuarterTurns(double rotation) {
    if (!(std::abs(rotation) > 0.001)) return 0;
    return int(std::trunc(rotation)) / 90;
}

// A box wholly outside the context's device rectangle shows nothing: its picture is not decoded
// for it. A context without a device rectangle shows everything.
bool OutsideView(const CDoubleRect& box, const CDrawContext& context) {
    const CDoubleRect& view = context.deviceRect;
    return view.width >= 1 && view.height >= 1 &&
           (box.x >= view.x + view.width || box.y >= view.y + view.height ||
            box.x + box.width <= view.x || box.y + box.height <= view.y);
}

bool Covers(const wxSize& kept, const wxSize& needed) {
    return kept.GetWidth() >= needed.GetWidth() && kept.GetHeight() >= needed.GetHeight();
}

}  // namespace

wxImage CGraphicImage::Turned(const wxImage& source) const {
    wxImage image = source;
    const double rotation = GetRotation();
    const int quarters = QuarterTurns(rotation);
    for (int i = 0; i < std::abs(quarters); ++i) image = image.Rotate90(rotation >= 0);
    return image;
}

wxSize CGraphicImage::Unturned(const CDoubleRect& box) const {
    const int width = int(std::min(box.width, double(INT_MAX)));
    const int height = int(std::min(box.height, double(INT_MAX)));
    return QuarterTurns(GetRotation()) % 2 ? wxSize(height, width) : wxSize(width, height);
}

double CGraphicImage::KeptScale(const wxSize& needed) const {
    const wxSize whole = GetPictureSize();
    if (whole.GetWidth() <= 0 || whole.GetHeight() <= 0) return 1;
    const double scale = std::max(2.0 * needed.GetWidth() / whole.GetWidth(),
                                  2.0 * needed.GetHeight() / whole.GetHeight());
    return std::min(1.0, scale);
}

wxImage CGraphicImage::Kept(const wxSize& needed) const {
    const wxSize whole = GetPictureSize();
    const wxSize wanted(std::min(needed.GetWidth(), whole.GetWidth()),
                        std::min(needed.GetHeight(), whole.GetHeight()));
    if (m_kept.IsOk() && Covers(m_kept.GetSize(), wanted)) return m_kept;
    const auto scaled = [&whole](double scale) {
        return wxSize(std::max(1, int(std::lround(whole.GetWidth() * scale))),
                      std::max(1, int(std::lround(whole.GetHeight() * scale))));
    };
    if (m_decoding && !Covers(scaled(m_decoding->GetScale()), wanted)) m_decoding.reset();
    if (!m_decoding) m_decoding = CSharedDecoding::For(m_encoded, KeptScale(needed), false);
    const wxImage decoded = m_decoding->GetImage();
    if (!decoded.IsOk()) {
        m_undecodable = true;
        m_kept = wxImage();
        m_decoding.reset();
        return decoded;
    }
    // The decoding stays, so that other elements showing the same bytes find the picture.
    m_kept = decoded;
    return m_kept;
}

wxImage CGraphicImage::Source(const CDoubleRect& box, bool print) const {
    if (m_bitmap) {
        if (!m_bitmap->IsOk()) return wxImage();
        // Renderings blend through alpha: a mask the bitmap came with is taken as alpha.
        wxImage image = m_bitmap->ConvertToImage();
        MaskToAlpha(image);
        return image;
    }
    if (m_encoded.IsEmpty() || m_undecodable) return wxImage();
    if (!print) return Kept(Unturned(box));
    const wxImage whole = DecodeEncoded(1);
    if (!whole.IsOk()) m_undecodable = true;
    return whole;
}

void CGraphicImage::StartDecoding(const CDrawContext& context) const {
    if (context.mode == DrawModePrintout || m_bitmap || m_encoded.IsEmpty() || m_undecodable)
        return;
    const CDoubleRect box = DeviceBox(context);
    if (OutsideView(box, context) || !(box.width >= 1 && box.height >= 1)) return;
    const wxSize needed = Unturned(box);
    const wxSize whole = GetPictureSize();
    const wxSize wanted(std::min(needed.GetWidth(), whole.GetWidth()),
                        std::min(needed.GetHeight(), whole.GetHeight()));
    if (m_kept.IsOk() && Covers(m_kept.GetSize(), wanted)) return;
    if (m_decoding && m_decoding->GetScale() >= KeptScale(needed)) return;
    m_decoding = CSharedDecoding::For(m_encoded, KeptScale(needed), true);
}

wxPoint CGraphicImage::Mirrored(int u, int v, int width, int height) const {
    if (GetFlag(FlagMirrorY)) u = width - 1 - u;
    if (GetFlag(FlagMirrorX)) v = height - 1 - v;
    return {u, v};
}

wxImage CGraphicImage::RenderPart(const wxImage& picture, const wxRect& part, int width,
                                  int height) const {
    const wxImage source = Turned(picture);
    wxImage image(part.width, part.height, false);
    if (source.HasAlpha()) image.InitAlpha();
    for (int v = 0; v < part.height; ++v) {
        for (int u = 0; u < part.width; ++u) {
            const wxPoint p = Mirrored(part.x + u, part.y + v, width, height);
            Put(image, u, v,
                Sample(source, BilinearTap(p.x, width, source.GetWidth()),
                       BilinearTap(p.y, height, source.GetHeight())));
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

wxImage CGraphicImage::RenderImage(const wxImage& source, int width, int height) const {
    wxImage image = ScaleBilinear(Turned(source), width, height);
    if (!IsColoured()) image = image.ConvertToGreyscale(0.299, 0.587, 0.114);
    if (GetFlag(FlagMirrorX)) image = image.Mirror(false);
    if (GetFlag(FlagMirrorY)) image = image.Mirror(true);
    return image;
}

const CSurfaceBitmap& CGraphicImage::Render(const void* owner, bool flag, int width,
                                            int height) const {
    const wxImage source = Source({0, 0, double(width), double(height)}, false);
    std::unique_ptr<CSurfaceBitmap>& slot = m_cache.Entry(owner, flag);
    slot = source.IsOk() ? std::make_unique<CSurfaceBitmap>(RenderImage(source, width, height))
                         : std::make_unique<CSurfaceBitmap>();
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

const CSurfaceBitmap& CGraphicImage::RenderingFor(const void* owner, bool flag,
                                                  const CDoubleRect& box) const {
    const int width = int(box.width);
    const int height = int(box.height);
    const std::unique_ptr<CSurfaceBitmap>& slot = m_cache.Entry(owner, flag);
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
    // The printout's renderings, at the printer's resolution, are made for one sheet and let go.
    const bool print = context.mode == DrawModePrintout;
    const bool shown = HasPixels() && !OutsideView(box, context);
    if (shown && part) {
        if (!part->IsEmpty() && box.width <= INT_MAX && box.height <= INT_MAX) {
            const int width = int(box.width);
            const int height = int(box.height);
            const auto key = std::make_pair(static_cast<const void*>(context.view),
                                            context.flag != DrawFlagScreen);
            const auto kept = m_parts.find(key);
            const CSurfaceBitmap* slot = m_cache.Find(key.first, key.second);
            std::unique_ptr<CSurfaceBitmap> made;
            if (print || !slot || kept == m_parts.end() || kept->second.first != *part ||
                kept->second.second != wxSize(width, height)) {
                const wxImage source = Source(box, print);
                if (source.IsOk())
                    made =
                        std::make_unique<CSurfaceBitmap>(RenderPart(source, *part, width, height));
                slot = made.get();
                if (!print) {
                    m_cache.Entry(key.first, key.second) = std::move(made);
                    m_parts[key] = {*part, wxSize(width, height)};
                }
            }
            if (slot && slot->IsOk()) slot->Draw(dc, int(box.x) + part->x, int(box.y) + part->y);
        }
    } else if (shown && Renderable(box)) {
        if (print) {
            const wxImage source = Source(box, true);
            if (source.IsOk())
                dc.DrawBitmap(wxBitmap(RenderImage(source, int(box.width), int(box.height))),
                              int(box.x), int(box.y), true);
        } else {
            const CSurfaceBitmap& rendering =
                RenderingFor(context.view, context.flag != DrawFlagScreen, box);
            if (rendering.IsOk()) rendering.Draw(dc, int(box.x), int(box.y));
        }
    }
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (!DrawsEditingDecorations(context.mode)) return;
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
    return !m_bitmap && m_encoded.IsEmpty();
}

wxString CGraphicImage::GetHint() const {
    const wxString& hint = GetOwnHint();
    if (!hint.empty()) return hint;
    if (!(GetFlags() & GraphicEditable)) return wxString();
    if (IsEmpty()) {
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
    if (!HasPixels()) return false;
    const CDoubleRect box = DeviceBox(context);
    if (!(box.width >= 1 && box.height >= 1 && box.width <= INT_MAX && box.height <= INT_MAX))
        return false;
    const ttm::CMatrix& m = context.matrix;
    const double px = std::floor(m(0, 0) * x + m(0, 1) * y + m(0, 2) - box.x);
    const double py = std::floor(m(1, 0) * x + m(1, 1) * y + m(1, 2) - box.y);
    const bool inside = px >= 0 && py >= 0 && px < box.width && py < box.height;
    if (VisiblePart(box, context) || !Renderable(box)) {
        // Too large to render whole: the pixel the full rendering would show, from the source.
        const wxImage picture = Source(box, false);
        if (!picture.IsOk()) return false;
        const wxImage source = Turned(picture);
        if (!source.HasAlpha()) return false;
        if (!inside) return true;
        const wxPoint p = Mirrored(int(px), int(py), int(box.width), int(box.height));
        const CSample sample = Sample(source, BilinearTap(p.x, int(box.width), source.GetWidth()),
                                      BilinearTap(p.y, int(box.height), source.GetHeight()));
        return sample.alpha < opaqueAlpha;
    }
    const wxBitmap& rendering = RenderingFor(context.view, false, box);
    if (!rendering.IsOk()) return false;
    const wxImage image = rendering.ConvertToImage();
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
    if (!other || other == this || other->IsEmpty()) return;
    DropPicture();
    if (other->m_bitmap) m_bitmap = std::make_unique<wxBitmap>(*other->m_bitmap);
    m_encoded = other->m_encoded;
    m_pictureSize = other->m_pictureSize;
    m_kept = other->m_kept;
    m_decoding = other->m_decoding;
    m_undecodable = other->m_undecodable;
    ClearRenderCache();
}

void CGraphicImage::ToXml(wxXmlNode* node, wxZipOutputStream* stream,
                          CZipResources* resources) const {
    CGraphicElement::ToXml(node, stream, resources);
    if (IsEmpty() || !resources) return;
    if (m_encoded.IsEmpty()) {
        resources->AddBitmap(*m_bitmap, node, attachmentName);
        return;
    }
    // Another element's picture read from the same entry was written already: it is named again.
    if (resources->AddWrittenBefore(m_encoded, node, attachmentName)) return;
    // Bytes kept in a package that can no longer be read stop the save: saving the picture as
    // nothing, or as other bytes, would lose it.
    const Bytes encoded = m_encoded.GetForSave();
    // The store keeps PNG bytes, and JPEG bytes unless it keeps every picture lossless; only
    // other bytes need the decoded picture, which it encodes anew.
    const EncodedImageKind kind = DetectImageKind(encoded->data(), encoded->size());
    const bool asTheyAre = kind == EncodedImageKind::Png ||
                           (kind == EncodedImageKind::Jpeg && !resources->GetAllImagesAsPng());
    const wxBitmap* bitmap = asTheyAre ? nullptr : GetBitmap();
    if (!asTheyAre && !bitmap) {
        // Bytes that show no picture (of no picture's kind, too large a one, or not decoding)
        // have nothing to encode anew: written back as they are, they lose nothing.
        resources->AddUnchanged(node, attachmentName, *encoded, m_encoded);
        return;
    }
    resources->AddBitmap(bitmap ? *bitmap : wxNullBitmap, node, attachmentName, *encoded,
                         m_encoded);
}

void CGraphicImage::FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                            CZipCatalogue* catalogue) {
    CGraphicElement::FromXml(node, stream, catalogue);
    DropPicture();
    ClearRenderCache();
    // Whatever the package holds for the picture stays the design's: a save writes it back, or
    // stops when it cannot be read.
    if (catalogue && !catalogue->LogMissingAttachment(node, attachmentName))
        SetEncoded(catalogue->PictureOnNeed(node, attachmentName), Unshowable::Keep);
}

GraphicType CGraphicImage::GetType() const {
    return GraphicTypeImage;
}

void CGraphicImage::ClearContent() {
    DropPicture();
    ClearRenderCache();
}

tolv::P<CGraphicImage> CGraphicImage::NewInstance() {
    return tolv::newObject<CGraphicImage>();
}

}  // namespace jek
