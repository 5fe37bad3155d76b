#include "model/SharedRichText.h"

#include <wx/richtext/richtextbuffer.h>

#include <atomic>
#include <cstddef>
#include <utility>

#include "model/KeptTextRuns.h"
#include "wxutil/SkinServices.h"

namespace jek {

namespace {

std::atomic<std::uint64_t> layouts{0};

}  // namespace

struct CSharedRichText::SShare {
    std::unique_ptr<wxRichTextBuffer> buffer;
    // Dropped with the first change, together with what an open counted of it.
    Bytes source;
    CRichTextCounts sourceCounts;
    // What the text takes in a package; dropped with every change.
    std::shared_ptr<const CTextEntry> entry;
    bool laidOut = false;
    wxRect rect;
    wxSize ppi;
    // Made at the first draw after a layout; dropped with it and with every change.
    std::unique_ptr<CKeptTextRuns> runs;
};

CSharedRichText::CSharedRichText(std::unique_ptr<wxRichTextBuffer> buffer, Bytes source,
                                 const CRichTextCounts& sourceCounts) {
    if (!buffer) return;
    m_share = std::make_shared<SShare>();
    m_share->buffer = std::move(buffer);
    if (source) m_share->sourceCounts = sourceCounts;
    m_share->source = std::move(source);
}

CSharedRichText CSharedRichText::Unreadable(std::shared_ptr<const CUnreadableEntry> entry) {
    CSharedRichText text;
    text.m_unreadable = std::move(entry);
    return text;
}

const wxRichTextBuffer* CSharedRichText::Get() const {
    return m_share ? m_share->buffer.get() : nullptr;
}

wxRichTextBuffer* CSharedRichText::Edit() {
    if (!m_share) return nullptr;
    if (m_share.use_count() > 1) {
        auto own = std::make_shared<SShare>();
        own->buffer = NewSkinRichTextBuffer(m_share->buffer.get());
        m_share = std::move(own);
    }
    m_share->runs.reset();
    // The holder changes the buffer from here on: the bytes read, and what they were found to
    // take, no longer describe it.
    m_share->source.reset();
    m_share->sourceCounts = {};
    m_share->entry.reset();
    return m_share->buffer.get();
}

CSharedRichText::Bytes CSharedRichText::GetSource() const {
    return m_share ? m_share->source : nullptr;
}

const std::shared_ptr<const CTextEntry>& CSharedRichText::GetKeptEntry() const {
    static const std::shared_ptr<const CTextEntry> none;
    return m_share ? m_share->entry : none;
}

void CSharedRichText::KeepEntry(std::shared_ptr<const CTextEntry> entry) const {
    if (m_share) m_share->entry = std::move(entry);
}

CRichTextCounts CSharedRichText::GetSourceCounts() const {
    return m_share ? m_share->sourceCounts : CRichTextCounts();
}

CSharedRichText CSharedRichText::Copy() const {
    if (!m_share) return *this;
    return CSharedRichText(NewSkinRichTextBuffer(m_share->buffer.get()), m_share->source,
                           m_share->sourceCounts);
}

bool CSharedRichText::LayOut(wxDC& dc, const wxRect& rect, const wxSize& ppi, bool force) {
    if (!m_share) return false;
    SShare& share = *m_share;
    if (!force && IsLaidOutFor(rect, ppi)) return false;
    share.runs.reset();
    FitRichText(*share.buffer, dc, rect);
    share.laidOut = true;
    share.rect = rect;
    share.ppi = ppi;
    return true;
}

bool CSharedRichText::IsLaidOutFor(const wxRect& rect, const wxSize& ppi) const {
    return m_share && m_share->laidOut && m_share->rect == rect && m_share->ppi == ppi;
}

void CSharedRichText::Forget() {
    if (!m_share) return;
    m_share->laidOut = false;
    m_share->runs.reset();
}

CSharedRichText::CWatch CSharedRichText::Watch() const {
    CWatch watch;
    watch.m_share = m_share;
    return watch;
}

CSharedRichText CSharedRichText::CWatch::Lock() const {
    CSharedRichText text;
    text.m_share = m_share.lock();
    return text;
}

wxRichTextBuffer& CSharedRichText::Laid() const {
    return *m_share->buffer;
}

void CSharedRichText::Draw(CEffectDC& dc, wxRichTextSelection& selection, const wxRect& rect,
                           int style) const {
    SShare& share = *m_share;
    if (!share.runs) share.runs = std::make_unique<CKeptTextRuns>();
    share.runs->Draw(*share.buffer, dc, selection, rect, style);
}

namespace {

// The font table every laid-out text finds its fonts in. A table only maps a style to a font, so
// one for the process makes each font once, where a table per buffer made the same fonts again
// for every text and table cell; the process's text measurements then know each font by its one
// object. Never freed: fonts are kept to the end.
wxRichTextFontTable& ProcessFontTable() {
    static auto* table = new wxRichTextFontTable;
    return *table;
}

// A run that may take in the runs after it: plain text, not a kind made from it.
wxRichTextPlainText* JoinableRun(wxRichTextObject* object) {
    if (!object || object->GetClassInfo() != wxCLASSINFO(wxRichTextPlainText)) return nullptr;
    return static_cast<wxRichTextPlainText*>(object);
}

bool OfOneStyle(const wxRichTextPlainText& a, const wxRichTextPlainText& b) {
    return wxTextAttrEq(a.GetAttributes(), b.GetAttributes()) &&
           a.GetProperties() == b.GetProperties();
}

// Joins the neighbouring plain-text runs of one style in each paragraph into one, as the
// toolkit's own control does before each of its layouts; the text and its formatting stay as
// they were. The document keeps each control character of a run as an element of its own, with
// an empty piece of text between two of them, and reads each back as a run: the toolkit's layout
// walks a paragraph's runs again for every line, and a text of tens of thousands of control
// characters took a minute. Each paragraph keeps its first run.
void JoinRunsOfOneStyle(wxRichTextBuffer& buffer) {
    bool joined = false;
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(child);
        if (!paragraph) continue;
        wxRichTextObjectList& runs = paragraph->GetChildren();
        for (wxRichTextObjectList::compatibility_iterator node = runs.GetFirst(); node;
             node = node->GetNext()) {
            wxRichTextPlainText* run = JoinableRun(node->GetData());
            if (!run) continue;
            std::size_t length = run->GetText().length();
            std::size_t following = 0;
            for (auto next = node->GetNext(); next; next = next->GetNext()) {
                const wxRichTextPlainText* other = JoinableRun(next->GetData());
                if (!other || !OfOneStyle(*run, *other)) break;
                length += other->GetText().length();
                ++following;
            }
            if (following == 0) continue;
            // The joined text made once and set once: a run's text is only ever replaced whole.
            wxString text;
            text.reserve(length);
            text += run->GetText();
            for (; following > 0; --following) {
                const wxRichTextObjectList::compatibility_iterator next = node->GetNext();
                wxRichTextObject* other = next->GetData();
                text += static_cast<wxRichTextPlainText*>(other)->GetText();
                runs.Erase(next);
                other->Dereference();
            }
            run->SetText(text);
            joined = true;
        }
    }
    if (joined) buffer.UpdateRanges();
}

}  // namespace

void FitRichText(wxRichTextBuffer& buffer, wxDC& dc, const wxRect& rect) {
    // A buffer drawn at another font scale keeps a table of its own for it.
    wxRichTextFontTable& fonts = ProcessFontTable();
    if (buffer.GetFontScale() == 1.0 && buffer.GetFontTable().GetRefData() != fonts.GetRefData())
        buffer.SetFontTable(fonts);
    JoinRunsOfOneStyle(buffer);
    wxRichTextDrawingContext drawing(&buffer);
    buffer.Invalidate(wxRICHTEXT_ALL);
    buffer.SetMargins(0);
    buffer.Layout(dc, drawing, rect, rect, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    layouts.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t RichTextLayoutCount() {
    return layouts.load(std::memory_order_relaxed);
}

}  // namespace jek
