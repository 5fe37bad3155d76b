#include "printout/Printout.h"

#include <cairo.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/gtk/print.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/platform/System.h"
#include "model/GraphicDocument.h"
#include "model/GraphicDocumentMask.h"
#include "model/Matrix.h"
#include "model/SharedEffectDC.h"
#include "printout/SheetLayout.h"

namespace jek {

namespace {

constexpr double MaxBitmapSide = 8000;
constexpr double MaxBitmapBytes = 524288000;
constexpr double MillimetresPerInch = 0.03937007874015748;

// The bitmap of the area divided by k, or bytes -1 when a side would be under one pixel.
CBitmapDivisor DivideArea(double widthPixels, double heightPixels, double k) {
    CBitmapDivisor result;
    const double w = widthPixels / k;
    const double h = heightPixels / k;
    result.divisor = static_cast<std::int64_t>(k);
    result.width = static_cast<int>(w);
    result.height = static_cast<int>(h);
    result.bytes = static_cast<std::int64_t>((w + 1) * (h + 1) * 4);
    return result;
}

bool WithinBounds(double widthPixels, double heightPixels, double k, double byteLimit) {
    const double w = widthPixels / k;
    const double h = heightPixels / k;
    return w <= MaxBitmapSide && h <= MaxBitmapSide &&
           static_cast<double>(static_cast<std::int64_t>((w + 1) * (h + 1) * 4)) <= byteLimit;
}

// The paper in the device pixels of the context. The toolkit's GTK printer undoes the printable
// area's offset by the page set-up's left and top margins, while GTK moved the origin by the
// margins turned with the page: in landscape the paper's corner is then not where the toolkit
// says. The drawing surface's origin is a corner of the paper, so the paper is found from there.
wxRect PaperOnDevice(wxDC& dc, const wxRect& reported) {
    auto* printer = dynamic_cast<wxGtkPrinterDCImpl*>(dc.GetImpl());
    auto* cairo = printer ? static_cast<cairo_t*>(printer->GetCairoContext()) : nullptr;
    if (!cairo) return reported;
    double x = 0;
    double y = 0;
    cairo_device_to_user(cairo, &x, &y);
    // The surface's axes in the device pixels: the paper lies along them from that corner.
    double acrossX = 1;
    double acrossY = 0;
    cairo_device_to_user_distance(cairo, &acrossX, &acrossY);
    double downX = 0;
    double downY = 1;
    cairo_device_to_user_distance(cairo, &downX, &downY);
    const wxSize paper = dc.GetSize();
    if (acrossX + downX < 0) x -= paper.x;
    if (acrossY + downY < 0) y -= paper.y;
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > INT_MAX || std::fabs(y) > INT_MAX)
        return reported;
    return wxRect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), paper.x,
                  paper.y);
}

// Draws the bitmap as the device context's DrawBitmap draws it. A graphics context over Cairo
// would first copy the bitmap's pixels into a new Cairo surface of its own; it is given the
// surface the bitmap already keeps instead, drawn through the same call. The printer's own
// context draws the bitmap's surface directly.
void DrawOnPage(wxDC& dc, const wxBitmap& bitmap, int left, int top) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    wxGraphicsRenderer* cairo = wxGraphicsRenderer::GetCairoRenderer();
    cairo_surface_t* surface =
        gc && cairo && gc->GetRenderer() == cairo ? BitmapImageSurface(bitmap) : nullptr;
    if (!surface || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) {
        if (surface) cairo_surface_destroy(surface);
        dc.DrawBitmap(bitmap, left, top, true);
        return;
    }
    // The graphics bitmap takes the reference over.
    const wxGraphicsBitmap kept = cairo->CreateBitmapFromNativeBitmap(surface);
    gc->DrawBitmap(kept, left, top, bitmap.GetWidth(), bitmap.GetHeight());
}

}  // namespace

CBitmapDivisor ChooseBitmapDivisor(double widthPixels, double heightPixels,
                                   std::uint64_t physicalMemory) {
    // Device coordinates are ints: a larger area lies on no page.
    if (!std::isfinite(widthPixels) || !std::isfinite(heightPixels) || widthPixels < 1 ||
        heightPixels < 1 || widthPixels > INT_MAX || heightPixels > INT_MAX)
        return {};
    double byteLimit = MaxBitmapBytes;
    if (physicalMemory > 0)
        byteLimit = std::min(byteLimit, static_cast<double>(physicalMemory / 2));
    // Even one pixel needs (1 + 1) x (1 + 1) x 4 bytes.
    if (byteLimit < 16) return {};
    // The least k for the sides, then for the bytes: (W/k + 1)(H/k + 1) x 4 <= limit is a
    // quadratic in 1/k.
    double k = std::max(
        {1.0, std::ceil(widthPixels / MaxBitmapSide), std::ceil(heightPixels / MaxBitmapSide)});
    const double a = widthPixels * heightPixels;
    const double b = widthPixels + heightPixels;
    const double c = 1 - byteLimit / 4;
    const double inverse = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
    if (inverse > 0) k = std::max(k, std::ceil(1 / inverse));
    // Rounding may leave the closed form one off either way.
    while (k > 1 && WithinBounds(widthPixels, heightPixels, k - 1, byteLimit)) k -= 1;
    for (int step = 0; step < 4 && !WithinBounds(widthPixels, heightPixels, k, byteLimit); ++step)
        k += 1;
    if (!WithinBounds(widthPixels, heightPixels, k, byteLimit)) return {};
    const CBitmapDivisor result = DivideArea(widthPixels, heightPixels, k);
    if (result.width < 1 || result.height < 1) return {};
    return result;
}

CPrintout::CPrintout(const wxString& title) : wxPrintout(title) {}

bool CPrintout::HasPage(int page) {
    return page >= 1 && page <= GetSheetCount();
}

void CPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
    wxPrintout::GetPageInfo(minPage, maxPage, selPageFrom, selPageTo);
    *maxPage = GetSheetCount();
    *selPageTo = GetSheetCount();
}

std::uint64_t CPrintout::PhysicalMemory() const {
    if (m_memoryInjected || !tolv::ISystem::global) return m_physicalMemory;
    return tolv::ISystem::global->getMemoryStatus().totalPhysical;
}

bool CPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page)) return true;
    int ppiX = 0;
    int ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    const double pxX = ppiX * MillimetresPerInch;
    const double pxY = ppiY * MillimetresPerInch;
    // Measured from the paper's physical top-left corner, which lies at minus the unprintable
    // margins.
    const wxRect paper = PaperOnDevice(*dc, GetPaperRectPixels());
    dc->SetPen(*wxBLACK_PEN);
    const wxSize size = dc->GetSize();
    CDrawContext context;
    context.dc = dc;
    context.deviceRect =
        CDoubleRect{0, 0, static_cast<double>(size.x), static_cast<double>(size.y)};
    context.viewRect = context.deviceRect;
    context.flag = DrawFlagPrint;
    context.mode = DrawModePrintout;
    context.view = this;
    // The printer's context may report the screen's resolution (a PDF surface does): cut marks
    // and the designs are drawn for the printer's.
    context.resolution = ppiX;
    std::vector<CSheetLayoutItem> layout = LayOutSheet(*GetSheet(page - 1), m_cutMarks);
    for (CSheetLayoutItem& placed : layout) {
        PrintItem(placed, *dc, paper, context, pxX, pxY);
        // A mask keeps its bitmap at the printer's resolution: one item's at a time.
        placed = {};
    }
    return true;
}

void CPrintout::PrintItem(const CSheetLayoutItem& placed, wxDC& dc, const wxRect& paper,
                          CDrawContext& page, double pxX, double pxY) {
    const CDoubleRect& area = placed.area;
    const double widthPixels = area.width * pxX;
    const double heightPixels = area.height * pxY;
    const double x0 = paper.x + area.x * pxX;
    const double y0 = paper.y + area.y * pxY;
    if (!std::isfinite(x0) || !std::isfinite(y0) || std::fabs(x0) > INT_MAX ||
        std::fabs(y0) > INT_MAX || !std::isfinite(placed.designOrigin.x) ||
        !std::isfinite(placed.designOrigin.y))
        return;
    const CBitmapDivisor divisor = ChooseBitmapDivisor(widthPixels, heightPixels, PhysicalMemory());
    if (divisor.divisor == 0) return;
    page.matrix =
        ttm::CMatrix::Multiply(ttm::CMatrix::TranslationXY(x0, y0), ttm::CMatrix::Scale(pxX, pxY));

    // The bitmap spans the printed area's edges rounded to whole pixels of the scaled device, so
    // that neither edge drifts by more than half a pixel.
    const double k = static_cast<double>(divisor.divisor);
    const int left = static_cast<int>(std::lround(x0 / k));
    const int top = static_cast<int>(std::lround(y0 / k));
    const int width = std::clamp(static_cast<int>(std::lround((x0 + widthPixels) / k)) - left, 1,
                                 static_cast<int>(MaxBitmapSide));
    const int height = std::clamp(static_cast<int>(std::lround((y0 + heightPixels) / k)) - top, 1,
                                  static_cast<int>(MaxBitmapSide));
    CDrawContext context;
    context.deviceRect = CDoubleRect{0, 0, static_cast<double>(width), static_cast<double>(height)};
    context.viewRect = context.deviceRect;
    context.flag = DrawFlagPrint;
    context.mode = DrawModePrintout;
    context.view = this;
    // The bitmap's own resolution: the printer's, divided by k.
    context.resolution = width / area.width / MillimetresPerInch;
    context.matrix = ttm::CMatrix::Multiply(
        ttm::CMatrix::Scale(width / area.width, height / area.height),
        ttm::CMatrix::TranslationXY(placed.designOrigin.x, placed.designOrigin.y));
    CGraphicContainer& design = *placed.item->GetGraphicDocument();
    // The item's ground: white, drawn as a rectangle with a white pen.
    const auto white = [width, height](wxDC& memory) {
        memory.SetPen(*wxWHITE_PEN);
        memory.SetBrush(*wxWHITE_BRUSH);
        memory.DrawRectangle(0, 0, width, height);
    };
    // The mask's own drawing buffer takes the item over its ground: no second page-sized bitmap
    // to clear, copy and lay the masked drawing over.
    const wxBitmap* drawn =
        placed.mask ? PaintMaskedOverGround(*placed.mask, context, design, white) : nullptr;
    wxBitmap bitmap;
    if (!drawn) {
        bitmap = wxBitmap(width, height);
        wxMemoryDC memory(bitmap);
        white(memory);
        {
            // The item's texts borrow one effect context over the bitmap, gone before it.
            CSharedEffectDC textEffect;
            context.dc = &memory;
            context.sharedEffect = &textEffect;
            PaintMasked(placed.mask.get(), context, design);
            context.sharedEffect = nullptr;
        }
        memory.SelectObject(wxNullBitmap);
        drawn = &bitmap;
    }
    double scaleX = 1;
    double scaleY = 1;
    dc.GetUserScale(&scaleX, &scaleY);
    dc.SetUserScale(k, k);
    DrawOnPage(dc, *drawn, left, top);
    dc.SetUserScale(scaleX, scaleY);

    // The marks are vectors on the page, outside the bitmap.
    if (placed.cutMarks) placed.cutMarks->Paint(page);
}

}  // namespace jek
