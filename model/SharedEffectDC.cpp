#include "model/SharedEffectDC.h"

#include <cairo.h>
#include <wx/graphics.h>

#include "model/DrawContext.h"
#include "model/GraphicText.h"

namespace jek {
namespace {

cairo_t* CairoOf(CEffectDC& effect) {
    wxGraphicsContext* gc = effect.GetGraphicsContext();
    return gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}

std::array<double, 6> MatrixOf(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

}  // namespace

CSharedEffectDC::~CSharedEffectDC() = default;

CEffectDC* CSharedEffectDC::Lend(wxDC& dc) {
    if (m_lent || (m_dc && m_dc != &dc)) return nullptr;
    if (!m_effect) {
        // Made over the memory context as NewTextEffectDC makes it; what it takes over from an
        // effect context is taken at each loan, as that context's state then is.
        auto* source = dynamic_cast<CEffectDC*>(&dc);
        auto* memory = dynamic_cast<wxMemoryDC*>(&dc);
        try {
            if (source)
                m_effect = std::make_unique<CEffectGCDC>(source->Effects().GetMemoryTarget());
            else if (memory)
                m_effect = std::make_unique<CEffectGCDC>(*memory);
        } catch (const std::exception&) {
            m_effect.reset();
        }
        cairo_t* cr = m_effect ? CairoOf(*m_effect) : nullptr;
        if (!cr) {
            m_effect.reset();
            return nullptr;
        }
        m_dc = &dc;
        m_source = source ? &source->Effects() : nullptr;
        m_madeUnder = MatrixOf(cr);
        m_effect->Effects().KeepMadeState();
    }
    cairo_t* cr = CairoOf(*m_effect);
    // A new context takes the device context's transform then as its base: under another one it
    // would not draw where a new one does.
    if (MatrixOf(cr) != m_madeUnder) return nullptr;
    cairo_save(cr);
    m_effect->Effects().BeginLoan(m_source);
    m_lent = true;
    ++m_loans;
    return m_effect.get();
}

void CSharedEffectDC::Return() {
    m_effect->Effects().EndLoan();
    cairo_restore(CairoOf(*m_effect));
    m_lent = false;
}

CTextEffectDC::CTextEffectDC(const CDrawContext& context) {
    if (!context.dc) return;
    if (context.sharedEffect) {
        m_effect = context.sharedEffect->Lend(*context.dc);
        if (m_effect) {
            m_shared = context.sharedEffect;
            return;
        }
    }
    m_own = NewTextEffectDC(*context.dc);
    m_effect = m_own.get();
}

CTextEffectDC::~CTextEffectDC() {
    if (m_shared) m_shared->Return();
}

}  // namespace jek
