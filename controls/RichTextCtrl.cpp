#include "controls/RichTextCtrl.h"

#include <wx/caret.h>
#include <wx/clipbrd.h>
#include <wx/mstream.h>
#include <wx/textfile.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "foundation/platform/LogManager.h"
#include "model/BytesOutputStream.h"
#include "model/Clipboard.h"
#include "model/EffectDC.h"
#include "model/RichTextXMLHandler.h"
#include "wxutil/ClipboardOffer.h"
#include "wxutil/ClipboardRead.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

CRichTextCtrl::CRichTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                             const wxPoint& position, const wxSize& size, long style,
                             const wxValidator& validator, const wxString& name)
    : wxRichTextCtrl(parent, id, value, position, size, style, validator, name) {
    // A dynamic handler comes before the base's table, whose painter would draw without effects.
    Bind(wxEVT_PAINT, &CRichTextCtrl::OnPaint, this);
    // Counted for a paste whose answer comes later: every change of the text, typed, undone or
    // set, reaches the control as one of these.
    const auto edited = [this](wxEvent& event) {
        ++m_edits;
        event.Skip();
    };
    Bind(wxEVT_TEXT, edited);
    Bind(wxEVT_RICHTEXT_CONTENT_INSERTED, edited);
    Bind(wxEVT_RICHTEXT_CONTENT_DELETED, edited);
    Bind(wxEVT_RICHTEXT_BUFFER_RESET, edited);
}

CRichTextCtrl::~CRichTextCtrl() = default;

bool CRichTextCtrl::SetBuffer(const wxRichTextBuffer& source) {
    wxRichTextBuffer& buffer = GetBuffer();
    buffer.GetCommandProcessor()->ClearCommands();
    buffer.Clear();
    buffer.SetScale(1.0);
    buffer.Copy(source);
    // A new element's text has no paragraph at all. The control needs one to type into: without
    // it, a click into the empty control put the caret past the end, and the first letter typed
    // ended up behind the others.
    if (buffer.GetChildCount() == 0) buffer.AddParagraph(wxString());
    buffer.Invalidate(wxRICHTEXT_ALL);

    DiscardEdits();
    SelectNone();
    SetInsertionPoint(0);
    LayoutContent();
    PositionCaret();
    SetupScrollbars(true);
    Refresh(false);
    SendTextUpdatedEvent(this);
    return true;
}

std::unique_ptr<wxRichTextFileHandler> CRichTextCtrl::NewCopyHandler() const {
    return std::make_unique<CRichTextXMLHandler>(wxS("XML"), wxS("xml"), wxRICHTEXT_TYPE_XML);
}

void CRichTextCtrl::CopyBuffer(wxRichTextBuffer& target) {
    const std::unique_ptr<wxRichTextFileHandler> handler = NewCopyHandler();
    std::vector<std::uint8_t> bytes;
    CBytesOutputStream out(bytes);
    bool copied = handler->SaveFile(&GetBuffer(), out);
    if (copied) {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        copied = handler->LoadFile(&target, in);
    }
    if (copied) return;
    if (tolv::ILogManager::global) {
        tolv::ILogManager::global->warning(
            tolv::String("jek"),
            FromWxString(wxS("CRichTextCtrl.CopyBuffer: the rich-text XML copy failed; the "
                             "text was copied in memory instead")));
    }
    target.Copy(GetBuffer());
}

bool CRichTextCtrl::CanPaste() const {
    if (!IsEditable()) return false;
    const wxDataFormat formats[] = {
        wxDataFormat(wxDF_UNICODETEXT), wxDataFormat(wxDF_TEXT), wxDataFormat(wxDF_BITMAP),
        wxDataFormat(wxRichTextBufferDataObject::GetRichTextBufferFormatId())};
    return std::any_of(std::begin(formats), std::end(formats), &ClipboardOffers);
}

std::unique_ptr<CStatusDisplay> CRichTextCtrl::PasteStatus(std::size_t characters) {
    if (characters < std::size_t(LongTextCharacters)) return nullptr;
    return std::make_unique<CStatusDisplay>(
        nullptr, TranslateToWx("jek.CEditTextDialog.PastingText", "Pasting the text"),
        wxS("24x24_Open.png"), false);
}

CRichTextCtrl::SPastePlace CRichTextCtrl::PastePlace() const {
    const wxRichTextRange selection = GetSelectionRange();
    return {GetCaretPosition(), selection.GetStart(), selection.GetEnd(), m_edits};
}

void CRichTextCtrl::Paste() {
    if (!CanPaste()) return;
    if (const std::optional<std::size_t> own = OwnClipboardTextLength()) {
        // This program's own data, which the toolkit reads at once; its text is measured where
        // it lies. A read of another program's still waiting was an earlier paste: replaced.
        GiveUpClipboardReadFor(*this);
        std::unique_ptr<CStatusDisplay> status = PasteStatus(*own);
        wxRichTextCtrl::Paste();
        KeepStatusUntilIdle(std::move(status));
        return;
    }
    // Another program's, asked without waiting for its owner: the toolkit's paste would wait
    // in a loop the user cannot leave. Its text, else its picture.
    const std::vector<ClipboardChoice> choices = {
        {wxDataFormat(wxDF_UNICODETEXT), wxDataFormat(wxDF_TEXT), wxDataFormat(wxDF_BITMAP)}};
    ReadClipboard(
        *this, choices,
        [this, place = PastePlace()](const auto& read) {
            // Into the text as the user left it at the paste, or nowhere.
            if (PastePlace() != place) {
                TellAboutPaste(this,
                               TranslateToWx("jek.CEditTextDialog.PasteGivenUp",
                                             "The paste was given up: the text or its selection "
                                             "changed before the clipboard's owner answered"));
                return;
            }
            // A text longer than the editor's text may be, or a picture larger than one may be:
            // refused before anything is made of it, with the limit's message.
            CClipboard::CheckPasteSizes(read);
            if (!IsEditable()) {
                TellNothingPasted(this);
            } else if (!PasteRead(read)) {
                TellNothingPasted(this, read);
            }
        },
        CClipboard::PasteLimits());
}

bool CRichTextCtrl::PasteRead(const std::vector<SClipboardBytes>& read) {
    wxString text;
    wxImage picture;
    for (const SClipboardBytes& data : read) {
        if (data.format == wxDataFormat(wxDF_BITMAP)) {
            const wxBitmap bitmap =
                CClipboard::BitmapFromBytes(data.bytes.data(), data.bytes.size());
            if (bitmap.IsOk()) picture = bitmap.ConvertToImage();
        } else if (text.empty()) {
            // The Unicode text comes first when both are offered.
            text = ClipboardText(data);
        }
    }
    // "\r\n" and a lone "\r" end a line as "\n" does: the buffer breaks a paragraph at each, so
    // "\r\n" left an empty paragraph after every line.
    text = wxTextFile::Translate(text, wxTextFileType_Unix);
    if (text.empty() && !picture.IsOk()) return false;
    std::unique_ptr<CStatusDisplay> status = PasteStatus(text.length());
    BeginBatchUndo(TranslateToWx("jek.CEditTextDialog.Paste", "Paste"));
    long position = GetCaretPosition();
    DeleteSelectedContent(&position);
    if (!text.empty()) {
        GetFocusObject()->InsertTextWithUndo(&GetBuffer(), position + 1, text, this,
                                             wxRICHTEXT_INSERT_WITH_PREVIOUS_PARAGRAPH_STYLE);
        ShowPosition(position + long(text.length()));
    } else {
        wxRichTextImageBlock block;
        block.MakeImageBlockDefaultQuality(picture, wxBITMAP_TYPE_PNG);
        GetFocusObject()->InsertImageWithUndo(&GetBuffer(), position + 1, block, this, 0,
                                              wxRichTextAttr());
    }
    EndBatchUndo();
    KeepStatusUntilIdle(std::move(status));
    return true;
}

void CRichTextCtrl::DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc,
                                   wxRichTextDrawingContext& context, const wxRect& rect,
                                   const wxRect& parentRect, int flags) {
    // The toolkit lays out after each edit with a plain client context, whose widths of a run
    // overflow once its line passes about two million pixels (a paragraph of a few hundred
    // thousand characters): the paragraph was never wrapped and stood as one line that every
    // paint shaped whole. The effect context measures such runs as they are.
    CEffectClientDC measure(this);
    PrepareDC(measure);
    measure.SetFont(dc.GetFont());
    // Measured at the scale the paint draws at, whatever scale the toolkit's context has.
    measure.SetUserScale(GetScale(), GetScale());
    wxRichTextCtrl::DoLayoutBuffer(buffer, measure, context, rect, parentRect, flags);
}

void CRichTextCtrl::OnPaint(wxPaintEvent&) {
    {
        CEffectPaintDC dc(this);
        // White text on the white editing area stays visible with an outline.
        dc.Effects().SetOutlineOnBackground(true);
        dc.Effects().SetBackgroundReference(GetBackgroundColour());
        if (IsFrozen()) return;

        PrepareDC(dc);
        dc.SetFont(GetFont());

        wxRect drawingArea(GetUpdateRegion().GetBox());
        drawingArea.SetPosition(GetUnscaledPoint(GetLogicalPoint(drawingArea.GetPosition())));
        drawingArea.SetSize(GetUnscaledSize(drawingArea.GetSize()));
        const wxRect availableSpace(GetUnscaledSize(GetClientSize()));
        // The control's own zoom only. The toolkit's pixels already follow the screen's density,
        // and the layout, the caret and the refreshes after each key work in them: a density
        // factor on top drew the text twice its size, and a key repainted only the top half of
        // its line.
        const double scale = GetScale();
        wxRichTextBuffer& buffer = GetBuffer();
        wxRichTextDrawingContext context(&buffer);
        if (buffer.IsDirty()) {
            dc.SetUserScale(scale, scale);
            buffer.Defragment(context);
            buffer.UpdateRanges();
            buffer.Layout(dc, context, availableSpace, availableSpace,
                          wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
            buffer.Invalidate(wxRICHTEXT_NONE);
            dc.SetUserScale(1.0, 1.0);
            SetupScrollbars(false, true);
        }

        PaintBackground(dc);

        wxRect clip(availableSpace);
        clip.x += buffer.GetLeftMargin();
        clip.y += buffer.GetTopMargin();
        clip.width -= buffer.GetLeftMargin() + buffer.GetRightMargin();
        clip.height -= buffer.GetTopMargin() + buffer.GetBottomMargin();
        clip = GetScaledRect(clip);
        clip.SetPosition(GetLogicalPoint(clip.GetPosition()));
        dc.SetClippingRegion(clip);

        int flags = 0;
        if ((GetExtraStyle() & wxRICHTEXT_EX_NO_GUIDELINES) == 0)
            flags |= wxRICHTEXT_DRAW_GUIDELINES;
        dc.SetUserScale(scale, scale);
        buffer.Draw(dc, context, buffer.GetOwnRange(), GetSelection(), drawingArea, 0, flags);
        dc.DestroyClippingRegion();
        PaintAboveContent(dc);

        // The toolkit's own caret of this control draws itself only in the base painter, so the
        // caret is drawn here, steady rather than blinking.
        const wxCaret* caret = GetCaret();
        if (caret && caret->IsVisible() && HasFocus()) {
            const wxPoint at = GetLogicalPoint(caret->GetPosition());
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawRectangle(wxRect(at, caret->GetSize()));
        }
        dc.SetUserScale(1.0, 1.0);
    }
    PositionCaret();
}

}  // namespace jek
