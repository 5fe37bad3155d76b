// A picture stretched over the element's rectangle. The loaded bitmap never changes; what is
// drawn is a rendering at the exact device size, turned in quarter turns, greyed and mirrored as
// the element asks, kept per view so that repaints at an unchanged size only copy it.
#pragma once

#include <wx/bitmap.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/GraphicElement.h"
#include "model/ResourceBuffer.h"

namespace jek {

class CGraphicImage : public CGraphicElement {
public:
    // Without a picture; selectable and edited by a double click.
    CGraphicImage();
    // A copy of the bitmap over the rectangle; listeners are told of the size, then the centre.
    CGraphicImage(const wxBitmap& bitmap, double left, double top, double width, double height);

    // A copy of the bitmap; the bytes it was decoded from, if any were kept, are dropped.
    void SetBitmap(const wxBitmap& bitmap);
    // A copy of the bitmap with the PNG or JPEG bytes it was decoded from, saved as they are.
    void SetBitmap(const wxBitmap& bitmap, std::vector<std::uint8_t> encoded);
    // Null while the element is empty.
    const wxBitmap* GetBitmap() const { return m_bitmap.get(); }
    const std::vector<std::uint8_t>& GetEncoded() const { return m_encoded; }
    void ClearRenderCache();
    std::size_t GetRenderCacheCount() const { return m_cache.GetCount(); }
    // The owner's kept rendering for the flag, or null.
    const wxBitmap* GetCachedRendering(const void* owner, bool flag) const {
        return m_cache.Find(owner, flag);
    }
    // Shrinks one side so that the element has the picture's proportions.
    void KeepAspectRatio();
    // The picture scaled to width x height pixels, turned, greyed and mirrored; kept in the
    // owner's slot for the flag.
    const wxBitmap& Render(const void* owner, bool flag, int width, int height) const;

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
    const wxBitmap& RenderingFor(const void* owner, bool flag, const CDoubleRect& box) const;
    // The bitmap turned by the element's quarter turns.
    wxImage Turned() const;
    // Where a width x height rendering samples the turned picture for (u, v), after the mirrors.
    wxPoint Mirrored(int u, int v, int width, int height) const;
    // Only the part (in the box's pixels) of a width x height rendering, sampled from the turned
    // picture as the full rendering would be.
    wxImage RenderPart(const wxRect& part, int width, int height) const;
    // The part of the box inside the context's device rectangle, in the box's pixels, when the
    // box is too large to render whole (more than four times the device rectangle's pixels);
    // nothing when the whole box is rendered.
    static std::optional<wxRect> VisiblePart(const CDoubleRect& box, const CDrawContext& context);

    std::unique_ptr<wxBitmap> m_bitmap;
    std::vector<std::uint8_t> m_encoded;
    // Filled by painting and by hit tests alike.
    mutable TResourceBuffer<wxBitmap, bool> m_cache;
    // Which part of the box each cached partial rendering covers, with the box's size.
    mutable std::map<std::pair<const void*, bool>, std::pair<wxRect, wxSize>> m_parts;
};

}  // namespace jek
