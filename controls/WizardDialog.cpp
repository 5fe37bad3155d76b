#include "controls/WizardDialog.h"

#include <wx/dcmemory.h>
#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "controls/ResourceControls.h"
#include "wxutil/DialogKeys.h"
#include "wxutil/MnemonicClick.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WXError.h"
#include "wxutil/WorkArea.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The picture widened to that width, centred, its outermost columns repeated on either side.
wxImage Widened(const wxImage& picture, int width) {
    const int height = picture.GetHeight();
    const int offset = (width - picture.GetWidth()) / 2;
    wxImage wide(width, height);
    if (picture.HasAlpha()) wide.InitAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int from = std::clamp(x - offset, 0, picture.GetWidth() - 1);
            wide.SetRGB(x, y, picture.GetRed(from, y), picture.GetGreen(from, y),
                        picture.GetBlue(from, y));
            if (picture.HasAlpha()) wide.SetAlpha(x, y, picture.GetAlpha(from, y));
        }
    }
    return wide;
}

// The header picture with the title written on the part of it that shows: the picture is shown
// centred and cut to the dialog's width, and not every desktop shows the title in a title bar. A
// dialog wider than the picture (a long paper name widens the format editor) shows the picture's
// edge colours beside it rather than the panel's white.
wxBitmap TitledHeader(const wxBitmap& picture, const wxString& title, int shownWidth,
                      const wxFont& font) {
    wxImage image = picture.ConvertToImage();
    if (shownWidth > image.GetWidth()) image = Widened(image, shownWidth);
    wxBitmap result(image);
    wxMemoryDC dc(result);
    wxFont large = font.Bold();
    large.SetFractionalPointSize(font.GetFractionalPointSize() * 1.5);
    dc.SetFont(large);
    dc.SetTextForeground(*wxWHITE);
    const int left = std::max(0, (result.GetWidth() - shownWidth) / 2) + 16;
    // Above the bar that the picture draws at two thirds of its height.
    const int top = std::max(0, result.GetHeight() * 2 / 3 - 4 - dc.GetTextExtent(title).y);
    dc.DrawText(title, left, top);
    dc.SelectObject(wxNullBitmap);
    return result;
}

}  // namespace

CWizardDialog::CWizardDialog(const wxString& title, const wxSize& size, IWizardHost* mainWizard,
                             const wxString& name, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, name),
      m_mainWizard(mainWizard) {
    Bind(wxEVT_CLOSE_WINDOW, &CWizardDialog::OnClose, this);
}

CWizardDialog::~CWizardDialog() = default;

void CWizardDialog::ShowHelp(const wxString& topic) {
    if (m_mainWizard) m_mainWizard->ShowHelp(topic);
}

void CWizardDialog::CreateControls() {
#ifdef __WXGTK__
    // The toolkit measures a control's own borders by the screen's style only once the native
    // window exists: the pages' boxes (the paper box is as wide as its longest entry) would
    // otherwise be measured a few pixels short of what they show.
    gtk_widget_realize(GetHandle());
#endif
    auto* mainSizer = new wxFlexGridSizer(3, 1, 0, 0);
    mainSizer->AddGrowableCol(0);
    mainSizer->AddGrowableRow(1);
    m_pageArea = new wxBoxSizer(wxHORIZONTAL);

    wxPanel* header = wxXmlResource::Get()->LoadPanel(this, wxS("WizardDialogHeaderPanel"));
    if (!header) throw wxutil::CWXError(wxS("The panel \"WizardDialogHeaderPanel\" is missing."));
    m_headerImage = FindControl<wxStaticBitmap>(this, "HeaderImage");
    TitleHeader();
    // The title stays on the part of the picture that shows when the dialog is resized.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        TitleHeader();
    });
    mainSizer->Add(header, 0, wxEXPAND, 0);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(row, 0, wxEXPAND, 0);
    AddSideWindow(row);
    row->Add(m_pageArea, 1, wxEXPAND | wxALL, 5);

    wxPanel* buttons = wxXmlResource::Get()->LoadPanel(this, wxS("WizardDialogPanel"));
    if (!buttons) throw wxutil::CWXError(wxS("The panel \"WizardDialogPanel\" is missing."));
    mainSizer->Add(buttons, 0, wxEXPAND, 0);
    m_nextButton = FindControl<wxButton>(buttons, "NextButton");
    m_prevButton = FindControl<wxButton>(buttons, "PrevButton");
    m_quitButton = FindControl<wxButton>(buttons, "QuitButton");
    m_helpButton = FindControl<wxButton>(buttons, "HelpButton");

    const auto hub = [this](wxButton* button, void (CWizardDialog::*handler)(wxCommandEvent&)) {
        return tolv::P<CButtonEventHub>(new CButtonEventHub(button, HubHandler(handler), this),
                                        tolv::adopt);
    };
    m_nextHub = hub(m_nextButton, &CWizardDialog::OnNextButton);
    m_prevHub = hub(m_prevButton, &CWizardDialog::OnPrevButton);
    m_quitHub = hub(m_quitButton, &CWizardDialog::OnQuitButton);
    m_helpHub = hub(m_helpButton, &CWizardDialog::OnHelpButton);
    // Each Alt+N and Alt+B counts, however quickly the next one follows.
    for (wxButton* button : {m_nextButton, m_prevButton, m_quitButton, m_helpButton})
        ClickAtOnceOnMnemonic(*button);
    // F1 comes as the help button's id from the accelerator table that Run sets.
    Bind(wxEVT_MENU, &CWizardDialog::OnHelpButton, this, m_helpButton->GetId());
    // Return goes a page on, or finishes on the last page, wherever the focus is.
    m_nextButton->SetDefault();
    PressDefaultOnReturn(*this);

    const wxSize size = GetSize();
    SetSizer(mainSizer);
    SetSize(size);
}

void CWizardDialog::TitleHeader() {
    if (!m_headerImage) return;
    const int width = GetClientSize().x;
    if (width == m_titledWidth) return;
    const wxBitmap* picture = SkinBitmap(wxS("PopupTitle.png"));
    if (!picture) return;
    m_titledWidth = width;
    m_headerImage->SetBitmap(TitledHeader(*picture, GetTitle(), width, GetFont()));
}

void CWizardDialog::FitToPages() {
    // The pages differ in size: the page area holds the largest one whole, so that no page
    // change squeezes the buttons below it, and the dialog can be made no smaller than that.
    wxSize largest = m_pageArea->GetMinSize();
    for (CWizardPage* page : m_pages) largest.IncTo(page->GetBestSize() + wxSize(10, 10));
    m_pageArea->SetMinSize(largest);
    const wxSize fitting = GetSizer()->ComputeFittingWindowSize(this);
    SetMinSize(fitting);
    wxSize size = GetSize();
    size.IncTo(fitting);
    if (size != GetSize()) SetSize(size);
    KeepInsideWorkArea(*this);
    Layout();
}

bool CWizardDialog::Run() {
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, m_helpButton->GetId());
    SetAcceleratorTable(wxAcceleratorTable(1, &help));
    SetEscapeId(m_quitButton->GetId());
    SetPage(0);
    FitToPages();
    // Placed over its parent once its size is known.
    CentreOnParent(wxBOTH);
    KeepInsideWorkArea(*this);
    return ShowModal() == wxID_OK;
}

CWizardPage* CWizardDialog::CurrentPage() const {
    return m_current >= 0 && m_current < static_cast<int>(m_pages.size()) ? m_pages[m_current]
                                                                           : nullptr;
}

bool CWizardDialog::SetPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return false;
    if (index == m_current) return true;
    CWizardPage* old = CurrentPage();
    if (!CanChangePage(m_current, index)) return false;
    if (old) {
        old->LeaveWithData(this);
        old->OnPageHiding();
        OnPageLeft(m_current);
    }
    m_current = index;
    CWizardPage* page = m_pages[index];
    page->EnterWithData(this);
    page->UpdateUI();
    page->RefreshPage();
    OnPageEntered(index);
    UpdateBackButton();
    if (old) {
        old->Hide();
        m_pageArea->Detach(old);
        m_pageArea->Layout();
    }
    OnPageChanged(index);
    m_pageArea->Add(page, 1, wxEXPAND | wxALL, 5);
    page->TransferDataToWindow();
    page->Show();
    // A page made after the dialog opened (one per item of a sheet added meanwhile) may need
    // more room than the pages it was fitted to.
    if (IsShown()) {
        FitToPages();
    } else {
        m_pageArea->Layout();
    }
    UpdateButtons();
    return true;
}

void CWizardDialog::Next() {
    const int next = FindNextPage();
    if (next == -1 && m_pages.size() >= 2) {
        Finish();
    } else {
        SetPage(next);
    }
}

void CWizardDialog::Finish() {
    if (CWizardPage* page = CurrentPage()) {
        page->LeaveWithData(this);
        page->OnPageHiding();
        OnPageLeft(m_current);
    }
    EndModal(wxID_OK);
}

void CWizardDialog::OnPageEntered(int) {}
void CWizardDialog::OnPageLeft(int) {}
void CWizardDialog::AddSideWindow(wxSizer*) {}
void CWizardDialog::OnPageChanged(int) {}

void CWizardDialog::UpdateButtons() {
    if (!CurrentPage()) return;
    if (FindNextPage() == -1 && m_pages.size() >= 2) {
        m_nextButton->SetLabel(TranslateToWx("jek.CWizardDialog.Finish", "&Finish"));
    } else {
        m_nextButton->SetLabel(TranslateToWx("jek.CWizardDialog.Next", "&Next >>"));
    }
    m_prevButton->SetLabel(TranslateToWx("jek.CWizardDialog.Prev", "<< &Back"));
}

bool CWizardDialog::IsPageEnabled(int index) {
    return index >= 0 && index < static_cast<int>(m_pages.size()) &&
           m_pages[index]->IsPageEnabled();
}

int CWizardDialog::FindNextPage() {
    for (int index = m_current + 1; index < static_cast<int>(m_pages.size()); ++index) {
        if (IsPageEnabled(index)) return index;
    }
    return -1;
}

int CWizardDialog::FindPrevPage() {
    for (int index = m_current - 1; index >= 0; --index) {
        if (IsPageEnabled(index)) return index;
    }
    return -1;
}

bool CWizardDialog::CanChangePage(int from, int to) {
    if (from < 0) return true;
    return m_pages[from]->CanLeave(nullptr, from, to) && m_pages[to]->CanEnter(nullptr, from, to);
}

void CWizardDialog::UpdateBackButton() { m_prevButton->Enable(FindPrevPage() >= 0); }

void CWizardDialog::OnNextButton(wxCommandEvent&) { Next(); }
void CWizardDialog::OnPrevButton(wxCommandEvent&) { SetPage(FindPrevPage()); }
void CWizardDialog::OnQuitButton(wxCommandEvent&) { EndModal(wxID_CANCEL); }

void CWizardDialog::OnHelpButton(wxCommandEvent&) {
    if (CWizardPage* page = CurrentPage()) ShowHelp(page->GetHelpTopic());
}

void CWizardDialog::OnClose(wxCloseEvent&) {
    if (IsModal()) EndModal(wxID_CANCEL);
}

}  // namespace jek
