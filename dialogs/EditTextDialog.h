// The editor of one rich text: the text of a text or circular-text element, or of a table cell.
// A modal frame with the rich text control, a tool bar with the colour chooser, optionally a
// menu bar, and OK and Cancel buttons. Edit copies the buffer in, runs the frame and, on OK,
// writes the text back with all its formatting or, for the theme editor, as single-style text.
#pragma once

#include <wx/richtext/richtextbuffer.h>

#include <functional>
#include <memory>
#include <utility>

#include "controls/EventRelay.h"
#include "controls/ModalFrame.h"
#include "wxutil/OpenPopups.h"

class wxButton;

namespace jek {

class CColorComboBox;
class CRichTextCtrl;
class CStatusDisplay;

class CEditTextDialog : public CModalFrame {
public:
    // The command ids of menu entries, tools and controls; the standard edit commands keep the
    // toolkit's ids (wxID_UNDO, wxID_REDO, wxID_CUT, wxID_COPY, wxID_PASTE, wxID_SELECTALL).
    enum {
        ID_BOLD = 100,
        ID_ITALIC = 101,
        ID_UNDERLINE = 102,
        ID_FONT = 103,
        ID_SYMBOL = 106,
        ID_URL = 107,
        ID_ALIGN_LEFT = 108,
        ID_ALIGN_CENTRE = 109,
        ID_ALIGN_RIGHT = 110,
        ID_INDENT_MORE = 111,
        ID_INDENT_LESS = 112,
        ID_SPACING_MORE = 113,
        ID_SPACING_LESS = 114,
        ID_LINE_SPACING_HALF = 115,
        ID_LINE_SPACING_DOUBLE = 116,
        ID_LINE_SPACING_NORMAL = 117,
        ID_TEXT = 131,
        ID_OK = 134,
        ID_CANCEL = 135,
        ID_COLOUR = 136,
    };
    // Edit's mode that stores single-style text (the theme editor's).
    static constexpr int SingleStyleMode = 1;

    // 600 x 400, titled "Text Editor". The editor view passes its top-level window, the default
    // frame style and a menu bar; a table cell's editor passes the table control, resize border,
    // close box and clip children, and no menu bar.
    CEditTextDialog(wxWindow* parent, long style, bool withMenuBar);
    ~CEditTextDialog() override;

    // Edits the buffer; true when the user confirmed with OK, and only then is the buffer
    // changed. A screen rectangle of width 0 centres the frame on its parent; another places the
    // text control over it (at least 450 x 50, 4 pixels left of and above its corner). The initial
    // event, when given, is processed once by the text control first (the key that started a
    // cell's edit).
    bool Edit(int mode, wxRichTextBuffer& buffer, const wxRect& screenRect = wxRect(),
              wxEvent* initialEvent = nullptr);

    // Asked on OK (the button, Ctrl+Enter, Alt+S) with the text OK would store: an error it
    // throws refuses the OK, shown over the editor, which stays open with the text as it is.
    void SetOkCheck(std::function<void(const wxRichTextBuffer&)> check) {
        m_okCheck = std::move(check);
    }

    // The content id of the edited element; in single-style mode the stored text becomes that
    // id's sample text.
    void SetContentId(const wxString& id) { m_contentId = id; }
    const wxString& GetContentId() const { return m_contentId; }

    CRichTextCtrl* GetTextCtrl() const { return m_text; }
    CColorComboBox* GetColourChooser() const { return m_colours; }

protected:
    // Command events other than focus changes go to the focused control inside the frame first;
    // the relay's record keeps an event that the control passes back up from a second round.
    bool TryBefore(wxEvent& event) override;

    // The questions the commands put, replaceable by tests. The font page of the formatting
    // dialog, starting from the style; true on OK with the style changed.
    virtual bool AskFontStyle(wxRichTextAttr& style);
    // The symbol picker, starting from "*" in the normal-text font; true on OK with a symbol
    // chosen, fontName then empty for the normal-text font.
    virtual bool AskSymbol(const wxString& normalFont, wxString& symbol, wxString& fontName);
    // The URL to insert; false or an empty answer inserts nothing.
    virtual bool AskUrl(wxString& url);

private:
    void BuildMenuBar();
    void BuildToolBar();
    void BuildLayout();
    void BindCommands();
    // Sizes the frame so that its text control is as large as the rectangle (at least 450 x 50).
    void SizeOver(const wxRect& screenRect);
    // Where the frame, of that size with the manager's frame, stands with its text control over
    // the rectangle (4 pixels left of and above its corner), as far as the work area lets it.
    wxPoint PlaceOver(const wxRect& screenRect, const wxSize& framed);
    // Makes the frame as wide as its whole tool bar, as far as the screen's work area allows.
    void WidenForTools();
    void StoreText(int mode, wxRichTextBuffer& buffer);

    void OnColourPicked(wxCommandEvent& event);
    void OnFontUpdate(wxUpdateUIEvent& event);
    void OnFont(wxCommandEvent& event);
    void OnParagraphCommand(wxCommandEvent& event);
    void OnSymbol(wxCommandEvent& event);
    void OnUrl(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Ends the edit with OK, unless the OK check refuses what it would store.
    void OnOk(wxCommandEvent& event);
    void SendButton(wxButton* button);

    CRichTextCtrl* m_text = nullptr;
    CColorComboBox* m_colours = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    wxString m_contentId;
    std::function<void(const wxRichTextBuffer&)> m_okCheck;
    // The buffer and mode of the running Edit.
    const wxRichTextBuffer* m_edited = nullptr;
    int m_mode = 0;
    // Shown from an OK on a long text until the design shows it (KeepStatusUntilIdle).
    std::unique_ptr<CStatusDisplay> m_storing;
    // Set while the chooser follows the text, so that its selection event changes nothing.
    bool m_colourSync = false;
    bool m_ownKeys = false;
    CEventRelay m_relay;
    // An Escape with a menu or the colour list open closes only that.
    COpenPopups m_openPopups{*this};
};

}  // namespace jek
