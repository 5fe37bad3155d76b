/*
 * Connects effect contexts to the outlined text drawing and finds the effect interface behind a
 * plain wxDC reference.
 */
#include "model/EffectDC.h"

#include "model/OutlinedText.h"

namespace jek {

void CEffectDC::DrawOutlinedText(const wxString& text, int x, int y, const wxColour& textColour,
                                 const wxColour& outlineColour) {
    // The jek:: qualifier is needed: the bare name would find this member first.
    jek::DrawOutlinedText(*this, text, x, y, textColour, outlineColour);
}

IEffectDC* AsEffectDC(wxDC& dc) {
    // wxDC and IEffectDC are unrelated types, so only a run-time cast can cross between them.
    return dynamic_cast<IEffectDC*>(&dc);
}

}  // namespace jek
