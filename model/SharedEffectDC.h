// One effect context for the texts, tables and circular texts of a paint. Making an effect
// context builds a toolkit graphics context and the effect context's own state; a paint of many
// texts made one per element. The paint that owns a device context keeps one of these beside it:
// the first text-drawing element makes the effect context over it, and every element borrows it in
// turn, getting it as a new one would be and handing it back with its changes undone.
#pragma once

#include <array>
#include <memory>

#include "model/EffectDC.h"

class wxDC;

namespace jek {

struct CDrawContext;

class CSharedEffectDC {
public:
    CSharedEffectDC() = default;
    ~CSharedEffectDC();
    CSharedEffectDC(const CSharedEffectDC&) = delete;
    CSharedEffectDC& operator=(const CSharedEffectDC&) = delete;

    // How many times an element borrowed the shared context.
    int GetLoanCount() const { return m_loans; }

private:
    friend class CTextEffectDC;
    // The shared context over dc, in the state a new one made now would have; null when it
    // cannot stand in for a new one here (another device context, lent already, or the device
    // context's transform changed since it was made).
    CEffectDC* Lend(wxDC& dc);
    // Undoes what the borrower changed.
    void Return();

    wxDC* m_dc = nullptr;
    std::unique_ptr<CEffectGCDC> m_effect;
    // The effect context dc is, whose mask mode and locks a new context takes over.
    CEffectDCImpl* m_source = nullptr;
    // The Cairo transform the context was made under: it keeps it as its base.
    std::array<double, 6> m_madeUnder{};
    bool m_lent = false;
    int m_loans = 0;
};

// The effect context one element draws its text through: the paint's shared one when the draw
// context carries it and it can stand in, else a new one of its own (NewTextEffectDC).
class CTextEffectDC {
public:
    explicit CTextEffectDC(const CDrawContext& context);
    ~CTextEffectDC();
    CTextEffectDC(const CTextEffectDC&) = delete;
    CTextEffectDC& operator=(const CTextEffectDC&) = delete;

    CEffectDC* Get() const { return m_effect; }

private:
    CSharedEffectDC* m_shared = nullptr;
    std::unique_ptr<CEffectDC> m_own;
    CEffectDC* m_effect = nullptr;
};

}  // namespace jek
