/*
 * Fills the wizard's last page with a text summary of the edited format. The constructor puts a
 * read-only rich text control into a holder panel that comes from the resources. Each entry to the
 * page clears that control and writes the text again from the wizard's format: first paper, media
 * type, orientation and number of sheets, then the items sheet by sheet. AddLine and AddHeading
 * append at the end of the text, so the order of the calls is the order on the page.
 */
#include "dialogs/FormatEditorFinishedPanel.h"

#include <wx/cmndata.h>
#include <wx/paper.h>
#include <wx/sizer.h>

#include "dialogs/DialogResources.h"
#include "dialogs/FormatEditorWizard.h"
#include "model/ValueText.h"
#include "wxutil/ApplicationSettings.h"
#include "wxutil/Placeholders.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Font size in points, shared by lines and headings.
constexpr int summaryPoints = 10;
// Tenths of a millimetre.
constexpr int valueTabStop = 400;

// The summary's lengths all go through here, so they are written alike.
wxString Length(double millimetres) {
    return FormatLength(millimetres, 2, true);
}

}  // namespace

// The wizard is both the parent window and the source of the format, and is kept as a plain
// pointer.
CFormatEditorFinishedPanel::CFormatEditorFinishedPanel(CFormatEditorWizard* wizard)
    : m_wizard(wizard) {
    // The holder exists only once the resource is loaded, so the lookup has to follow it.
    LoadResourcePanel(this, wizard, wxS("FormatEditorFinishedPanel"));
    wxWindow* holder = FindControl<wxPanel>(this, "RichtextCtrlPanel");
    // The holder, as parent window, deletes the control with itself; m_text must not be deleted
    // here.
    m_text = new wxRichTextCtrl(holder, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, wxRE_READONLY | wxVSCROLL, wxDefaultValidator,
                                wxS("text"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 1, wxEXPAND, 0);
    holder->SetSizer(sizer);
    // Without a style sheet from the skin the control goes on with the basic style alone.
    if (wxRichTextStyleSheet* sheet = SkinStyleSheet()) m_text->SetStyleSheet(sheet);
    m_text->SetBasicStyle(SkinNormalStyle());
}

// The Begin and End calls work as a stack, so the font size, opened last, is closed first. The tab
// stop belongs to the paragraph style, which stays open until the line is ended.
void CFormatEditorFinishedPanel::AddLine(const wxString& label, const wxString& value) {
    wxRichTextAttr paragraph;
    wxArrayInt tabs;
    // Tab stops count in tenths of a millimetre: 400 puts the values 40 mm from the left.
    tabs.Add(valueTabStop);
    paragraph.SetTabs(tabs);
    m_text->BeginStyle(paragraph);
    m_text->BeginFontSize(summaryPoints);
    m_text->WriteText(label + wxS("\t") + value);
    m_text->EndFontSize();
    m_text->Newline();
    m_text->EndStyle();
}

void CFormatEditorFinishedPanel::AddHeading(const wxString& text) {
    m_text->BeginFontSize(summaryPoints);
    m_text->BeginUnderline();
    m_text->WriteText(text);
    m_text->EndUnderline();
    m_text->EndFontSize();
    // Written after underline and font size are closed, so neither runs on into the next
    // paragraph.
    m_text->Newline();
}

void CFormatEditorFinishedPanel::EnterWithData(CWizardDialog*) {
    // Without this a second visit to the page would add its summary below the first one.
    m_text->Clear();
    const tolv::P<CDocumentFormat> format = m_wizard->GetFormat();
    wxString paper;
    wxString orientation;
    // Paper and orientation are those of the first sheet, even where later sheets differ. A format
    // without sheets leaves both values empty, but their lines are still written.
    if (format->GetSheetCount() > 0) {
        const tolv::P<CSheetFormat> first = format->GetSheet(0);
        // Paper id 0 stands for a size of its own, which is described by its measures instead of a
        // name.
        if (first->m_paperId != 0) {
            wxPrintPaperDatabase* database = PaperDatabase();
            const wxPrintPaperType* type =
                database ? database->FindPaperType(static_cast<wxPaperSize>(first->m_paperId))
                         : nullptr;
            // A missing database or an id it does not know leaves the paper name empty.
            if (type) paper = type->GetName();
        } else {
            // The placeholders are filled in after translation, so a translation may put width and
            // height in another order.
            paper = SubstKeys(TranslateToWx("jek.CFormatEditorFinishedPanel.CustomPaperSize",
                                            "Custom (%WIDTH% x %HEIGHT%)"),
                              wxS("WIDTH"), Length(first->m_width), wxS("HEIGHT"),
                              Length(first->m_height));
        }
        orientation = OrientationToStr(first->m_orientation);
    }
    AddLine(TranslateToWx("jek.CFormatEditorFinishedPanel.Paperformat", "Paperformat:"), paper);
    AddLine(TranslateToWx("jek.CFormatEditorFinishedPanel.MediaType", "Media type:"),
            MediaTypeToStr(format->m_mediaType));
    AddLine(TranslateToWx("jek.CFormatEditorFinishedPanel.Orientation", "Orientation:"),
            orientation);
    AddLine(TranslateToWx("jek.CFormatEditorFinishedPanel.CountPages", "Number of Sheets:"),
            wxString::Format(wxS("%d"), format->GetSheetCount()));
    m_text->Newline();

    // Label of an item's further lines: their values stand at the tab stop below the first one,
    // with no name repeated.
    const wxString blank = wxS(" ");
    for (std::int32_t s = 0; s < format->GetSheetCount(); ++s) {
        // An empty line separates sheets; the first already has one above it from the block
        // before.
        if (s > 0) m_text->Newline();
        // Sheets count from 0 in the format and from 1 in the text: index 0 reads "Sheet #1".
        AddHeading(WithNumber(TranslateToWx("jek.CFormatEditorFinishedPanel.SheetX", "Sheet #%d"),
                              s + 1));
        const tolv::P<CSheetFormat> sheet = format->GetSheet(s);
        for (std::int32_t i = 0; i < sheet->GetItemCount(); ++i) {
            if (i > 0) m_text->Newline();
            const tolv::P<CSheetItemFormat> item = sheet->GetItem(i);
            AddLine(item->GetDisplayName(),
                    SubstKeys(TranslateToWx("jek.CFormatEditorFinishedPanel.ItemFromTopLeft",
                                            "From left: %LEFTDIST% From top: %TOPDIST%"),
                              wxS("LEFTDIST"), Length(item->m_leftDistance), wxS("TOPDIST"),
                              Length(item->m_topDistance)));
            if (!IsZeroLength(item->m_backgroundOverlap)) {
                AddLine(blank, SubstKey(TranslateToWx(
                                            "jek.CFormatEditorFinishedPanel.BackgroundOverlap",
                                            "Background overlap: %BACKGROUNDOVERLAP%"),
                                        wxS("BACKGROUNDOVERLAP"),
                                        Length(item->m_backgroundOverlap)));
            }
            // A disc keeps its outer diameter in m_width, so width and height are not listed for
            // it.
            if (item->GetType() == ItemDisc) {
                AddLine(blank, SubstKey(TranslateToWx("jek.CFormatEditorFinishedPanel.OuterDiameter",
                                                      "Outer diameter: %OUTERDIAMETER%"),
                                        wxS("OUTERDIAMETER"), Length(item->m_width)));
                AddLine(blank, SubstKey(TranslateToWx("jek.CFormatEditorFinishedPanel.InnerDiameter",
                                                      "Inner diameter: %INNERDIAMETER%"),
                                        wxS("INNERDIAMETER"), Length(item->m_innerDiameter)));
            } else {
                AddLine(blank, SubstKeys(TranslateToWx("jek.CFormatEditorFinishedPanel.Size",
                                                       "Size: %WIDTH% x %HEIGHT%"),
                                         wxS("WIDTH"), Length(item->m_width), wxS("HEIGHT"),
                                         Length(item->m_height)));
                // An item without a fold has a zero fold width and gets no line for it.
                if (!IsZeroLength(item->m_widthFold)) {
                    AddLine(blank, SubstKey(TranslateToWx("jek.CFormatEditorFinishedPanel.WidthFold",
                                                          "Width fold: %WIDTHFOLD%"),
                                            wxS("WIDTHFOLD"), Length(item->m_widthFold)));
                }
            }
        }
    }
    // With no overlay and -1 for both sheet and item, no single sheet or item is picked out,
    // unlike the calls of the items and measures pages.
    m_wizard->UpdatePreview(nullptr, -1, -1, true, nullptr, false);
}

// Gives the summary the keyboard focus, so that the keys scroll it at once.
void CFormatEditorFinishedPanel::RefreshPage() {
    m_text->SetFocus();
    Layout();
}

}  // namespace jek
