// A picture stretched over the element's rectangle. The loaded bitmap never changes; what is
// drawn is a rendering at the exact device size, turned in quarter turns, greyed and mirrored as
// the element asks, kept per view so that repaints at an unchanged size only copy it.
//
// A picture read from a package keeps only its entry (shared by every element naming it; the
// package file stays open) and the size its header claims; its bytes are read, checked and let go
// each time a decoding or a save needs them. Screens then get a picture decoded
// from the bytes and kept at twice the size they show it at (at most its own size), made again,
// larger, when a view shows it larger than that; the views of a design queue the decoding of
// their pictures together, so that a few threads decode them at once. Elements showing the same
// bytes share that decoding and its pixels (CSharedDecoding). The printout decodes the bytes at
// full size for each sheet and keeps neither that picture nor its rendering.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/GraphicElement.h"
#include "model/PictureFile.h"
#include "model/ResourceBuffer.h"
#include "model/SurfaceBitmap.h"

namespace jek {

class CGraphicImage : public CGraphicElement {
public:
    // Without a picture; selectable and edited by a double click.
    CGraphicImage();
    // A copy of the bitmap over the rectangle; listeners are told of the size, then the centre.
    CGraphicImage(const wxBitmap& bitmap, double left, double top, double width, double height);

    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // A copy of the bitmap; the bytes it was decoded from, if any were kept, are dropped.
    void SetBitmap(const wxBitmap& bitmap);
    // A copy of the bitmap with the PNG or JPEG bytes it was decoded from, saved as they are.
    // Without a bitmap (a null one) the picture is the bytes', as SetEncoded gives it.
    void SetBitmap(const wxBitmap& bitmap, std::vector<std::uint8_t> encoded);
    // What SetEncoded does with bytes that show no picture: of another kind, claiming too large
    // a picture, or not decoding where the size is known only from the pixels.
    enum class Unshowable {
        // The element stays empty (false).
        Refuse,
        // The element keeps them (true), draws nothing and saves them as they are: what a
        // package held for a picture is never lost by a save.
        Keep,
    };
    // The picture of the PNG, JPEG or BMP bytes, saved as they are and decoded when first
    // needed; bytes that show no picture as unshowable says. A header that gives no size is
    // decoded at once. A package entry is read now only as far as its header when that lies at
    // its start, otherwise whole (and let go). Bytes that cannot be read (a damaged entry) are
    // kept all the same (true): the picture draws nothing, and a save stops with an error naming
    // it and its file.
    bool SetEncoded(Bytes encoded);
    bool SetEncoded(const CPictureBytes& encoded, Unshowable unshowable = Unshowable::Refuse);
    // The picture at its full size, decoded from the bytes at the first call and kept from then
    // on; null while the element is empty or when its bytes do not decode.
    const wxBitmap* GetBitmap() const;
    // The bytes saved for the picture (read from its package when kept there); empty when there
    // are none or they cannot be read.
    std::vector<std::uint8_t> GetEncoded() const;
    // The picture's size in pixels, from its header when it has not been decoded; 0 x 0 while
    // the element is empty.
    wxSize GetPictureSize() const;
    // The size of the picture kept for screens; 0 x 0 while none is kept.
    wxSize GetKeptSize() const { return m_kept.IsOk() ? m_kept.GetSize() : wxSize(); }
    // Queues the decoding that painting in the context will need, when the context is a
    // screen's, the element lies in its device rectangle and the kept picture is too small.
    void StartDecoding(const CDrawContext& context) const;
    void ClearRenderCache();
    std::size_t GetRenderCacheCount() const { return m_cache.GetCount(); }
    // The owner's kept rendering for the flag, or null.
    const CSurfaceBitmap* GetCachedRendering(const void* owner, bool flag) const {
        return m_cache.Find(owner, flag);
    }
    // Shrinks one side so that the element has the picture's proportions.
    void KeepAspectRatio();
    // The picture scaled to width x height pixels, turned, greyed and mirrored; kept in the
    // owner's slot for the flag.
    const CSurfaceBitmap& Render(const void* owner, bool flag, int width, int height) const;

    void SetRotation(double degrees) override;
    void SetFlag(int index, std::uint8_t value) override;
    void SetColoured(bool coloured) override;
    void Paint(const CDrawContext& context) override;
    bool IsEmpty() const override;
    wxString GetHint() const override;
    // Alpha below 100 under the point, or outside the rendering, is transparent; a picture
    // without alpha is opaque everywhere.
    bool IsTransparentAt(double x, double y, const CDrawContext& context) const override;
    // A source image without a picture leaves this one's picture as it was.
    void CopyFrom(const CGraphicBase& source) override;
    void ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) const override;
    void FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                 CZipCatalogue* catalogue) override;
    GraphicType GetType() const override;
    // Drops the picture and its renderings.
    void ClearContent() override;

    static tolv::P<CGraphicImage> NewInstance();

protected:
    ~CGraphicImage() override;

private:
    // The rotated rectangle in device pixels: the corner rounded down, the size rounded down plus
    // one.
    CDoubleRect DeviceBox(const CDrawContext& context) const;
    // The owner's rendering at the box's size, made when missing or of another size.
    const CSurfaceBitmap& RenderingFor(const void* owner, bool flag, const CDoubleRect& box) const;
    // The picture painting at the box's size uses: the given bitmap, or for the printout the
    // bytes decoded whole, or the picture kept for screens; the null image when there is none.
    wxImage Source(const CDoubleRect& box, bool print) const;
    // The kept picture, decoded again when it is smaller than needed (or than the picture, on
    // either side).
    wxImage Kept(const wxSize& needed) const;
    // The scale at which the bytes are decoded for showing the picture at needed: twice that,
    // at most the picture's own size.
    double KeptScale(const wxSize& needed) const;
    // The box's size in the picture's orientation, before the quarter turns.
    wxSize Unturned(const CDoubleRect& box) const;
    bool HasPixels() const;
    // Forgets the picture, its bytes and what was decoded from them.
    void DropPicture();
    // The bytes decoded by DecodePictureScaled; the null image when they cannot be read or do
    // not decode.
    wxImage DecodeEncoded(double scale) const;
    // The source turned by the element's quarter turns.
    wxImage Turned(const wxImage& source) const;
    // The source scaled to width x height, turned, greyed and mirrored.
    wxImage RenderImage(const wxImage& source, int width, int height) const;
    // Where a width x height rendering samples the turned picture for (u, v), after the mirrors.
    wxPoint Mirrored(int u, int v, int width, int height) const;
    // Only the part (in the box's pixels) of a width x height rendering, sampled from the turned
    // picture as the full rendering would be.
    wxImage RenderPart(const wxImage& source, const wxRect& part, int width, int height) const;
    // The part of the box inside the context's device rectangle, in the box's pixels, when the
    // box is too large to render whole (more than four times the device rectangle's pixels);
    // nothing when the whole box is rendered.
    static std::optional<wxRect> VisiblePart(const CDoubleRect& box, const CDrawContext& context);

    // Given, or decoded whole when asked for.
    mutable std::unique_ptr<wxBitmap> m_bitmap;
    CPictureBytes m_encoded;
    // From the header until the picture is decoded whole.
    mutable wxSize m_pictureSize;
    // Decoded from the bytes for screens; shared with copies of the element, never changed.
    mutable wxImage m_kept;
    // Where the kept picture comes from, or is being decoded, shared with the other elements
    // showing the same bytes.
    mutable std::shared_ptr<CSharedDecoding> m_decoding;
    // Bytes that did not decode are not tried again; bytes kept unshown are never tried.
    mutable bool m_undecodable = false;
    // Filled by painting and by hit tests alike.
    // Each rendering keeps the Cairo surface it is drawn from (SurfaceBitmap.h).
    mutable TResourceBuffer<CSurfaceBitmap, bool> m_cache;
    // Which part of the box each cached partial rendering covers, with the box's size.
    mutable std::map<std::pair<const void*, bool>, std::pair<wxRect, wxSize>> m_parts;
};

}  // namespace jek
