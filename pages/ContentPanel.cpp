#include "pages/ContentPanel.h"

#include <gtk/gtk.h>
#include <wx/textfile.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "controls/ResourceControls.h"
#include "dialogs/FreeDB.h"
#include "foundation/platform/LogManager.h"
#include "media/disc/Ferrok.h"
#include "model/PackageLimits.h"
#include "pages/GridCellStringRenderer.h"
#include "pages/ProjectHost.h"
#include "project/ContentProvider.h"
#include "project/Document.h"
#include "project/Project.h"
#include "wxutil/ErrorMessageBox.h"
#include "wxutil/FreeMemory.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/SkinServices.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The share of the width a column of that field gets.
int ColumnWeight(DataType field) {
    switch (field) {
        case DataSize:
        case DataDuration:
            return 3;
        case DataTitle:
        case DataFilename:
        case DataDisplayFilename:
            return 10;
    }
    return 5;
}

// What a column needs beside its label's text: the header's border and some air.
constexpr int LabelMargin = 12;
// From this many rows on, leaving the page shows the status of the fill: a thousand items take
// about a second to fill into a few tables of contents.
constexpr int LongContentRows = 1000;
// The row numbers' column: its width, which holds two digits, and what it needs beside the
// number's text for more (the header's border of 2 pixels each side), as the two digits have.
constexpr int RowLabelWidth = 20;
constexpr int RowLabelMargin = 4;

bool IsNumberColumn(DataType field) {
    return field == DataSize || field == DataDuration;
}

// Logs a failed import and shows it in the words of the program's error box.
void ReportImportError(const tolv::CException& error) {
    if (tolv::ILogManager::global) {
        tolv::ILogManager::global->error(tolv::String("jek"),
                                         tolv::String("Exception during 'disc import' (") +
                                             error.getTitle() + "): " + error.getMessage());
    }
    ShowErrorMessageBox(SubstKey(TranslateToWx("jek.Error.Text", "An error occurred:\n\n%TEXT%"),
                                 wxS("TEXT"), ToWxString(error.getMessage())));
}

}  // namespace

CContentPanel::CContentPanel(wxWindow* parent) {
    if (!wxXmlResource::Get()->LoadPanel(this, parent, wxS("ContentPanel"))) {
        throw wxutil::CWXError(wxS("The resource panel \"ContentPanel\" is missing."));
    }
    m_titleText = FindControl<wxTextCtrl>(this, "TitleTextCtrl");
    m_subtitleText = FindControl<wxTextCtrl>(this, "SubtitleTextCtrl");
    m_audioRadio = FindControl<wxRadioButton>(this, "AudioRadioButton");
    m_dataRadio = FindControl<wxRadioButton>(this, "DataRadioButton");
    m_videoRadio = FindControl<wxRadioButton>(this, "VideoRadioButton");
    m_backupRadio = FindControl<wxRadioButton>(this, "BackupRadioButton");
    m_newButton = FindControl<wxButton>(this, "NewButton");
    m_moveUpButton = FindControl<wxButton>(this, "MoveUpButton");
    m_moveDownButton = FindControl<wxButton>(this, "MoveDownButton");
    m_removeButton = FindControl<wxButton>(this, "RemoveButton");
    m_importButton = FindControl<wxButton>(this, "ImportButton");
    m_importLastProjectButton = FindControl<wxButton>(this, "ImportLastProjectButton");
    m_importLastProjectLabel = FindControl<wxStaticText>(this, "ImportLastProjectLabel");
    m_grid = FindControl<wxGrid>(this, "ItemsGrid");
    m_importLastProjectButton->Hide();

    m_grid->SetDefaultRowSize(20, false);
    m_grid->SetRowLabelSize(RowLabelWidth);
    m_grid->SetColLabelSize(20);
    m_grid->SetDefaultRenderer(new CGridCellStringRenderer());
    wxFont labels = m_grid->GetLabelFont();
    labels.SetWeight(wxFONTWEIGHT_NORMAL);
    m_grid->SetLabelFont(labels);

    for (wxRadioButton* radio : {m_audioRadio, m_dataRadio, m_videoRadio, m_backupRadio}) {
        radio->Bind(wxEVT_RADIOBUTTON, &CContentPanel::OnTypeChanged, this);
    }
    m_titleText->Bind(wxEVT_TEXT, &CContentPanel::OnEdited, this);
    m_subtitleText->Bind(wxEVT_TEXT, &CContentPanel::OnEdited, this);
    Bind(wxEVT_SIZE, &CContentPanel::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CContentPanel::OnSetFocus, this);
    Bind(wxEVT_GRID_CELL_CHANGING, &CContentPanel::OnCellChanging, this);
    Bind(wxEVT_GRID_CELL_CHANGED, &CContentPanel::OnCellChanged, this);
    m_grid->Bind(wxEVT_KEY_DOWN, &CContentPanel::OnGridKeyDown, this);
    Bind(wxEVT_GRID_EDITOR_CREATED, &CContentPanel::OnEditorCreated, this);
    Bind(wxEVT_GRID_EDITOR_SHOWN, &CContentPanel::OnEditorShown, this);
    // The grid decides what a press does (choose a cell, or drag a row's or a column's edge) by
    // where it last saw the pointer move. Rows scrolled under a pointer that stood on an edge
    // (Ctrl+End, the wheel) left it deciding by an edge no longer there: the press dragged the
    // row before the first, which the grid refuses with an assertion. It sees the pointer where
    // the press comes first.
    m_grid->GetGridWindow()->Bind(wxEVT_LEFT_DOWN, &CContentPanel::OnGridPress, this);
    m_grid->GetGridWindow()->Bind(wxEVT_LEFT_DCLICK, &CContentPanel::OnGridPress, this);

    // Each command's button and menu entry share one id.
    const auto command = [this](void (CContentPanel::*handler)(wxCommandEvent&), int id) {
        Bind(wxEVT_BUTTON, handler, this, id);
        Bind(wxEVT_MENU, handler, this, id);
    };
    command(&CContentPanel::OnNewRow, m_newButton->GetId());
    command(&CContentPanel::OnRemoveRow, m_removeButton->GetId());
    command(&CContentPanel::OnMoveUp, m_moveUpButton->GetId());
    command(&CContentPanel::OnMoveDown, m_moveDownButton->GetId());
    command(&CContentPanel::OnImportDisc, m_importButton->GetId());
    command(&CContentPanel::OnImportDisc, ImportContentId);
    Bind(wxEVT_BUTTON, &CContentPanel::OnImportLastProject, this,
         m_importLastProjectButton->GetId());
    // The clear button is optional: only its id is bound.
    Bind(wxEVT_BUTTON, &CContentPanel::OnClear, this, XRCID("ClearButton"));
    Bind(wxEVT_UPDATE_UI, &CContentPanel::OnUpdateRemove, this, m_removeButton->GetId());
    Bind(wxEVT_UPDATE_UI, &CContentPanel::OnUpdateMoveUp, this, m_moveUpButton->GetId());
    Bind(wxEVT_UPDATE_UI, &CContentPanel::OnUpdateMoveDown, this, m_moveDownButton->GetId());
}

CContentPanel::~CContentPanel() {
    AttachTable(false);
}

void CContentPanel::AttachTable(bool attach) {
    m_grid->SetTable(attach ? m_table.get() : nullptr, false, wxGrid::wxGridSelectCells);
}

bool CContentPanel::CanLeave(CProject*, int, int) {
    return true;
}

bool CContentPanel::CanEnter(CProject*, int, int) {
    return true;
}

void CContentPanel::UpdateUI() {}

void CContentPanel::CreatePageMenu(wxToolBar*) {}

void CContentPanel::AddAccelerators(std::vector<wxAcceleratorEntry>&) {}

wxWindow* CContentPanel::GetHintLabel() {
    return FindControl<wxWindow>(this, "HintLabel");
}

wxString CContentPanel::GetHelpTopic() {
    return wxS("jek_content");
}

void CContentPanel::SetChanged(bool changed) {
    if (IWizardHost* owner = GetOwner()) owner->SetChanged(true);
    m_changed = changed;
}

ContentType CContentPanel::GetSelectedType() const {
    if (m_audioRadio->GetValue()) return ContentAudio;
    if (m_videoRadio->GetValue()) return ContentVideo;
    if (m_backupRadio->GetValue()) return ContentBackup;
    return ContentData;
}

void CContentPanel::Enter(CProject* project) {
    m_loading = true;
    IProjectHost* host = ProjectHostOf(*this);
    IContentProvider* provider = host ? host->GetContentProvider() : nullptr;
    m_importLastProjectButton->Show(provider != nullptr);
    m_importLastProjectLabel->Show(m_importLastProjectButton->IsShown());
    if (provider) {
        const wchar_t* name = provider->GetProjectName();
        wxString projectName = name ? wxString(name) : wxString();
        if (projectName.empty()) {
            projectName = TranslateToWx("jek.CContentPanel.EmptyProjectName", "Project");
        }
        m_importLastProjectButton->SetLabel(
            SubstKey(TranslateToWx("jek.CContentPanel.ImportFromLastBurned",
                                   "Import from last burned %LASTPROJECTNAME%"),
                     wxS("LASTPROJECTNAME"), projectName));
        m_importLastProjectLabel->SetLabel(
            SubstKey(TranslateToWx("jek.CContentPanel.ImportFromLastProject",
                                   "Import titles and content from your last burned "
                                   "%LASTPROJECTNAME%"),
                     wxS("LASTPROJECTNAME"), projectName));
    }
    Layout();
    if (project) LoadContent(*project->GetContent());
    m_loading = false;
}

void CContentPanel::Leave(CProject* project) {
    if (!project) return;
    // The grid's editor saves into its cell only when it closes: the text still being typed
    // belongs to the rows stored below.
    CommitCellEdit();
    // A long content takes seconds to store and fill into the designs: the user is shown why
    // before the work starts.
    std::optional<CStatusDisplay> status;
    if (m_changed && m_grid->GetNumberRows() >= LongContentRows) {
        status.emplace(nullptr,
                       TranslateToWx("jek.CContentPanel.FillingDesigns",
                                     "Filling the designs with the content"),
                       wxS("24x24_Open.png"), false);
    }
    CContent& content = *project->GetContent();
    // A title pasted from another system keeps its lines, not its "\r": the designs break a
    // line at each "\r" as at "\n", and "\r\n" showed an empty line.
    content.SetTitle(wxTextFile::Translate(m_titleText->GetValue(), wxTextFileType_Unix));
    content.SetSubTitle(wxTextFile::Translate(m_subtitleText->GetValue(), wxTextFileType_Unix));
    content.SetContentType(GetSelectedType());
    if (m_table) m_table->StoreInto(content);
    const bool typeChanged = m_typeChanged;
    m_typeChanged = false;
    if (typeChanged && !m_changed) {
        for (int target = 0; target < CProject::TargetCount; ++target) {
            project->GetDocument(target)->ApplyContentType(content);
        }
    }
    if (m_changed) {
        // Told once: the content is kept whole and the designs that could not take it keep
        // what they held, their columns too, so leaving the page, saving and quitting go on.
        m_changed = false;
        try {
            project->FillFromContent(typeChanged);
        } catch (const CPackageLimitError& refused) {
            GetPrompts()->ShowMessage(FindTopLevelParent(this), refused.GetWxMessage(),
                                      TranslateToWx("jek.CContentPanel.Warning", "Warning"),
                                      wxOK | wxICON_WARNING);
        }
    }
}

void CContentPanel::RefreshPage() {
    m_titleText->SetFocus();
    ResizeColumns();
}

void CContentPanel::CreateMenus(wxMenuBar* menuBar) {
    wxMenu* items = new wxMenu();
    AppendBitmapMenuItem(items, m_newButton->GetId(),
                         TranslateToWx("jek.CContentPanel.NewItem", "New Row"),
                         SkinBitmap(wxS("16x16_New.png")));
    AppendBitmapMenuItem(items, m_removeButton->GetId(),
                         TranslateToWx("jek.CContentPanel.RemoveItem", "Remove"),
                         SkinBitmap(wxS("16x16_Remove (Delete).png")));
    items->AppendSeparator();
    AppendMenuItem(items, m_moveUpButton->GetId(),
                   TranslateToWx("jek.CContentPanel.MoveUp", "Move Up"), wxS("Ctrl+Up"),
                   SkinBitmap(wxS("16x16_up.png")));
    AppendMenuItem(items, m_moveDownButton->GetId(),
                   TranslateToWx("jek.CContentPanel.MoveDown", "Move Down"), wxS("Ctrl+Down"),
                   SkinBitmap(wxS("16x16_Down.png")));
    menuBar->Append(items, TranslateToWx("jek.CContentPanel.Items", "Items"));

    wxMenu* import = new wxMenu();
    AppendBitmapMenuItem(import, ImportContentId,
                         TranslateToWx("jek.CContentPanel.ImportContent", "Import Content"),
                         SkinBitmap(wxS("16x16_Import.png")));
    menuBar->Append(import, TranslateToWx("jek.CContentPanel.Import", "Import"));
}

void CContentPanel::LoadContent(const CContent& content) {
    m_titleText->SetValue(content.GetTitle());
    m_subtitleText->SetValue(content.GetSubTitle());
    const ContentType type = content.GetContentType();
    m_audioRadio->SetValue(type == ContentAudio);
    m_dataRadio->SetValue(type == ContentData);
    m_videoRadio->SetValue(type == ContentVideo);
    m_backupRadio->SetValue(type == ContentBackup);

    // The old rows leave the grid through the table it has, and its cursor and highlight with
    // them: a grid given another table keeps both, on cells the new one may not have, and the
    // next click asks for their place. An open editor closes into its old row first.
    if (m_table) {
        CommitCellEdit();
        m_table->Clear();
    }
    AttachTable(false);
    m_table = std::make_unique<CContentGridTable>();
    m_table->LoadFrom(content);
    AttachTable(true);
    FitRowLabels();
    ResizeColumns();
    SetColumnsForType(type);
}

void CContentPanel::SetColumnsForType(int contentType) {
    if (!m_table) {
        m_table = std::make_unique<CContentGridTable>();
        AttachTable(true);
    }
    // The table tells the grid of its columns going and coming, which keeps the grid's cursor
    // and highlight within the new ones (given the table anew, the grid would keep a cursor on a
    // column that is gone). The cursor stays on its row, in its column where that is still there.
    const wxGridCellCoords cursor = m_grid->GetGridCursorCoords();
    m_table->SetColumnsForType(contentType);
    const int cols = m_grid->GetNumberCols();
    if (cursor.GetRow() >= 0 && cursor.GetRow() < m_grid->GetNumberRows() && cols > 0)
        m_grid->SetGridCursor(cursor.GetRow(), std::min(std::max(cursor.GetCol(), 0), cols - 1));
    m_grid->Refresh(false);
    ResizeColumns();
    SetCellAlignments();
}

void CContentPanel::SetCellAlignments() {
    if (!m_table) return;
    const int cols = m_table->GetNumberCols();
    for (int col = 0; col < cols; ++col) {
        const int horizontal =
            IsNumberColumn(m_table->GetColumnType(col)) ? wxALIGN_RIGHT : wxALIGN_LEFT;
        // One attribute for the column, which rows added later take too: one per cell grew with
        // every item of a long content.
        auto* attr = new wxGridCellAttr();
        attr->SetAlignment(horizontal, wxALIGN_CENTRE_VERTICAL);
        m_grid->SetColAttr(col, attr);
    }
}

void CContentPanel::ResizeColumns() {
    if (!m_table || m_table->GetNumberCols() == 0 || m_grid->GetTable() != m_table.get()) return;
    int sum = 0;
    for (const DataType field : m_table->GetColumns()) sum += ColumnWeight(field);
    const int width = GetClientSize().GetWidth();
    // Row numbers wider than their usual column take their room from the columns' shares.
    const int numbers = std::max(m_grid->GetRowLabelSize() - RowLabelWidth, 0);
    const int unit = (static_cast<int>(width * 0.735) - 30 - numbers) / sum;
    const wxFont labelFont = m_grid->GetLabelFont();
    for (int col = 0; col < m_table->GetNumberCols(); ++col) {
        // A share narrower than the column's label would cut the label off.
        int labelWidth = 0;
        m_grid->GetTextExtent(m_table->GetColLabelValue(col), &labelWidth, nullptr, nullptr,
                              nullptr, &labelFont);
        m_grid->SetColSize(col, std::max(unit * ColumnWeight(m_table->GetColumnType(col)),
                                         labelWidth + LabelMargin));
    }
}

void CContentPanel::FitRowLabels() {
    const int rows = m_grid->GetNumberRows();
    int width = RowLabelWidth;
    if (rows > 0) {
        const wxFont font = m_grid->GetLabelFont();
        const wxString last = m_grid->GetRowLabelValue(rows - 1);
        // Every digit as wide as the widest: each number with as many digits fits as well.
        std::vector<wxString> widest = {last};
        for (wxChar digit = wxS('0'); digit <= wxS('9'); ++digit) {
            widest.emplace_back(last.length(), digit);
        }
        for (const wxString& text : widest) {
            int extent = 0;
            m_grid->GetTextExtent(text, &extent, nullptr, nullptr, nullptr, &font);
            width = std::max(width, extent + RowLabelMargin);
        }
    }
    if (width == m_grid->GetRowLabelSize()) return;
    m_grid->SetRowLabelSize(width);
    ResizeColumns();
}

std::vector<int> CContentPanel::GetChosenRows() const {
    const int count = m_grid->GetNumberRows();
    std::vector<bool> chosen(static_cast<std::size_t>(std::max(count, 0)), false);
    for (const wxGridBlockCoords& block : m_grid->GetSelectedBlocks()) {
        const int last = std::min(block.GetBottomRow(), count - 1);
        for (int row = std::max(block.GetTopRow(), 0); row <= last; ++row) {
            chosen[static_cast<std::size_t>(row)] = true;
        }
    }
    std::vector<int> rows;
    for (int row = 0; row < count; ++row) {
        if (chosen[static_cast<std::size_t>(row)]) rows.push_back(row);
    }
    const int cursor = m_grid->GetGridCursorRow();
    if (rows.empty() && cursor >= 0 && cursor < count) rows.push_back(cursor);
    return rows;
}

void CContentPanel::MoveRows(int step) {
    const std::vector<int> rows = GetChosenRows();
    if (rows.empty() || rows.front() + step < 0 || rows.back() + step >= m_grid->GetNumberRows()) {
        return;
    }
    // The open editor writes into the cursor's cell when it closes: it must close while that cell
    // still holds the row it was opened on, not the row swapped into its place.
    CommitCellEdit();
    std::vector<wxGridBlockCoords> highlight;
    for (const wxGridBlockCoords& block : m_grid->GetSelectedBlocks()) highlight.push_back(block);
    const int cursor = m_grid->GetGridCursorRow();
    const int col = std::max(m_grid->GetGridCursorCol(), 0);
    // The chosen row nearest the end it moves to goes first, so that each swaps with a row that
    // is not chosen and chosen neighbours keep together.
    if (step < 0) {
        for (const int row : rows) m_table->SwapRows(row, row + step);
    } else {
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            m_table->SwapRows(*row, *row + step);
        }
    }
    // The cursor stays on its row when that row moved, else it goes to the first moved row.
    const bool cursorMoved = std::find(rows.begin(), rows.end(), cursor) != rows.end();
    const int to = (cursorMoved ? cursor : rows.front()) + step;
    m_grid->SetGridCursor(to, col);
    m_grid->MakeCellVisible(to, col);
    // The highlight shows the rows the next command acts on: it goes along with them.
    if (!highlight.empty()) {
        m_grid->ClearSelection();
        for (const wxGridBlockCoords& block : highlight) {
            m_grid->SelectBlock(block.GetTopRow() + step, block.GetLeftCol(),
                                block.GetBottomRow() + step, block.GetRightCol(), true);
        }
    }
    m_grid->SetFocus();
    m_grid->Refresh();
    SetChanged(true);
}

void CContentPanel::CommitCellEdit() {
    if (m_grid->IsCellEditControlEnabled()) m_grid->DisableCellEditControl();
}

bool CContentPanel::AskDiscardInputs() {
    if (m_grid->GetNumberRows() == 0) return true;
    return GetPrompts()->ShowMessage(
               FindTopLevelParent(this),
               TranslateToWx("jek.CContentPanel.ReallyImport",
                             "If you continue your inputs will be discarded. Continue?"),
               TranslateToWx("jek.CContentPanel.Warning", "Warning"),
               wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION) == wxID_YES;
}

std::optional<CXmlCost> CContentPanel::XmlBesideContent() {
    IProjectHost* host = ProjectHostOf(*this);
    CProject* project = host ? host->GetProject() : nullptr;
    if (!project) return std::nullopt;
    try {
        return project->GetXmlCostBesideContent();
    } catch (const CPackageLimitError& refused) {
        if (refused.GetLimit().empty()) throw;
        return std::nullopt;
    }
}

bool CContentPanel::RefusesContents(const std::optional<CXmlCost>& beside) {
    IProjectHost* host = ProjectHostOf(*this);
    CProject* project = host ? host->GetProject() : nullptr;
    // A project that could not be saved with its own content either is not a content's doing:
    // the save names what to remove.
    return project && beside &&
           !CProject::PassesXmlLimits(*beside + project->GetContent()->GetXmlCost());
}

wxString CContentPanel::ImportRefusal(const CContent& content,
                                      const std::optional<CXmlCost>& beside) {
    if (!RefusesContents(beside)) return {};
    const wxString limit = CProject::XmlLimitPassed(*beside + content.GetXmlCost());
    if (limit.empty()) return {};
    wxString message = TranslateToWx("jek.CContentPanel.ImportRefused",
                                     "The content (%COUNT% items) was not imported: a project "
                                     "holding it could not be saved, as its file would take more "
                                     "than %LIMIT%. The data page keeps what it held.");
    ReplaceKeyInt(message, wxS("COUNT"), content.GetItemCount());
    ReplaceKey(message, wxS("LIMIT"), limit);
    return message;
}

wxString CContentPanel::CountedRefusal(CFerrokDisc& disc, const std::optional<CXmlCost>& beside) {
    if (!RefusesContents(beside)) return {};
    // The content the import would make, with its items' elements counted in as they come: its
    // type counted as the shortest name a type has.
    const CXmlCost content =
        *beside + CContent::XmlCost(disc.GetTitle(), wxString(), ContentData, CXmlCost(), true);
    std::int32_t counted = 0;
    CXmlCost passed;
    const bool within =
        CContent::CountDiscItems(disc, [&](std::int32_t items, const CXmlCost& cost) {
            if (!CProject::PassesXmlLimits(content + cost)) return true;
            counted = items;
            passed = content + cost;
            return false;
        });
    if (within) return {};
    wxString message = TranslateToWx("jek.CContentPanel.ImportStopped",
                                     "The content of the disc was not imported: a project "
                                     "holding it could not be saved, as its file would take more "
                                     "than %LIMIT% with its first %COUNT% items alone. The data "
                                     "page keeps what it held.");
    ReplaceKeyInt(message, wxS("COUNT"), counted);
    ReplaceKey(message, wxS("LIMIT"), CProject::XmlLimitPassed(passed));
    return message;
}

void CContentPanel::ImportFromDisc(CFerrokDisc& disc) {
    wxString refusal;
    {
        // The first of the import's work, the count of the disc's items, may take seconds on a
        // disc of hundreds of thousands of files: the user is shown why before it starts, and
        // the same window stays until the page shows the content.
        CStatusDisplay status(nullptr,
                              TranslateToWx("jek.CContentPanel.ReadingDisc", "Reading Disc"),
                              wxS("24x24_Open.png"), true);
        refusal = ImportDiscContent(disc, status);
    }
    if (!refusal.empty()) ShowErrorMessageBox(refusal, FindTopLevelParent(this));
}

wxString CContentPanel::ImportDiscContent(CFerrokDisc& disc, IStatusDisplay& status) {
    std::optional<wxBusyCursor> busy(std::in_place);
    const std::optional<CXmlCost> beside = XmlBesideContent();
    if (!disc.IsContentsRead()) {
        if (wxString refusal = CountedRefusal(disc, beside); !refusal.empty()) return refusal;
        disc.ReadContents(&status);
    }
    if (disc.HasAudio() && !disc.HasTitles()) {
        // The lookup asks the user and shows its own status: this one steps aside meanwhile.
        busy.reset();
        const CStatusWindowsAside aside;
        try {
            IProjectHost* owner = ProjectHostOf(*this);
            CFreeDB lookup(owner, FindTopLevelParent(this));
            lookup.Lookup(disc);
        } catch (const tolv::CException&) {
            // The lookup only adds titles: the import goes on with the disc's own.
        }
    }
    if (!busy) busy.emplace();
    status.SetLabel(TranslateToWx("jek.CContent.ImportDiscContent", "Importing Disc Content"));
    const tolv::P<CContent> content = CContent::NewFromDisc(disc, &status);
    if (wxString refusal = ImportRefusal(*content, beside); !refusal.empty()) return refusal;
    // A content of another type counts as a change of type, so that the designs follow it.
    if (content->GetContentType() != GetSelectedType()) m_typeChanged = true;
    LoadContent(*content);
    SetChanged(true);
    return {};
}

void CContentPanel::OnTypeChanged(wxCommandEvent&) {
    if (m_loading) return;
    // An open editor saves into its cell when it closes: it closes while its column is there.
    CommitCellEdit();
    SetChanged(true);
    m_typeChanged = true;
    SetColumnsForType(GetSelectedType());
}

void CContentPanel::OnEdited(wxCommandEvent& event) {
    event.Skip();
    if (!m_loading) SetChanged(true);
}

void CContentPanel::OnCellChanging(wxGridEvent& event) {
    event.Skip();
    if (m_loading || !m_table) return;
    // A typed or pasted value that no project could be saved with, whatever its designs: the
    // content the rows make, the value in its cell, beside a new project's XML. The rows' part
    // is what the table keeps counted, so that the check takes as long beside 200,000 rows as
    // beside one; the grid stores the value only once no handler vetoes it.
    const CXmlCost items =
        m_table->GetItemsXmlCostWith(event.GetRow(), event.GetCol(), event.GetString());
    const wxString limit =
        CProject::XmlLimitPassed(CProject::NewInstance()->GetXmlCostBesideContent() +
                                 CContent::XmlCost(wxString(), wxString(), ContentAudio, items,
                                                   m_table->GetNumberRows() > 0));
    if (limit.empty()) return;
    event.Veto();
    ShowErrorMessageBox(
        SubstKey(TranslateToWx("jek.CContentPanel.ValueRefused",
                               "The value was not taken: a project holding it could not be "
                               "saved, as its file would take more than %LIMIT%."),
                 wxS("LIMIT"), limit),
        FindTopLevelParent(this));
}

void CContentPanel::OnCellChanged(wxGridEvent& event) {
    event.Skip();
    if (!m_loading) SetChanged(true);
}

void CContentPanel::OnGridKeyDown(wxKeyEvent& event) {
    // The grid takes Ctrl+Up and Ctrl+Down for itself (its cursor jumps) before the menu's keys
    // are looked at: the keys the Items menu shows move the row, as its buttons do.
    const int key = event.GetKeyCode();
    if (event.GetModifiers() == wxMOD_CONTROL && (key == WXK_UP || key == WXK_DOWN)) {
        wxCommandEvent move(wxEVT_MENU,
                            (key == WXK_UP ? m_moveUpButton : m_moveDownButton)->GetId());
        move.SetEventObject(this);
        HandleWindowEvent(move);
        return;
    }
    // The grid keeps Tab at its edges (and always when it has no cells), so that a user on the
    // keyboard could never reach the buttons beside it: Tab past the last column, or Shift+Tab
    // before the first, goes on to the page's neighbouring control.
    const bool backward = event.GetModifiers() == wxMOD_SHIFT;
    if (event.GetKeyCode() != WXK_TAB || (event.HasAnyModifiers() && !backward)) {
        event.Skip();
        return;
    }
    const int col = m_grid->GetGridCursorCol();
    const int cols = m_grid->GetNumberCols();
    const bool empty = m_grid->GetNumberRows() == 0 || cols == 0;
    const bool within = !empty && col >= 0 && (backward ? col > 0 : col < cols - 1);
    wxWindow* neighbour = within ? nullptr : GridNeighbour(backward);
    if (!neighbour) {
        event.Skip();
        return;
    }
    CommitCellEdit();
    neighbour->SetFocusFromKbd();
}

namespace {

void KeepOutOfScrollsWhileHidden(wxWindow& control) {
    // The grid scrolls its cells by moving every window inside them, the editor too, also while
    // the editor is hidden (after Return, as the cursor moves down past the last row in view); the
    // toolkit refuses to place a hidden window and says so on the standard error each time. A
    // hidden editor stays shown to the toolkit but out of its parent's drawing and input, so that
    // a move places it quietly; it comes back as the grid shows it again.
    control.Bind(wxEVT_SHOW, [&control](wxShowEvent& shown) {
        shown.Skip();
        GtkWidget* widget = control.GetHandle();
        if (!widget) return;
        if (shown.IsShown()) {
            gtk_widget_set_child_visible(widget, TRUE);
            return;
        }
        gtk_widget_set_child_visible(widget, FALSE);
        gtk_widget_show(widget);
    });
}

}  // namespace

void CContentPanel::OnEditorCreated(wxGridEditorCreatedEvent& event) {
    event.Skip();
    wxWindow* control = event.GetControl();
    if (control) KeepOutOfScrollsWhileHidden(*control);
    // The grid's own handler on the editor, pushed there as the editor was made, ends the edit
    // whenever the editor loses the keyboard, in a call queued for later. When the grid ends the
    // edit itself (Return, Tab, a move of the cursor) it hides the editor and takes the keyboard
    // back, and the call queued then ended whatever edit was open when its turn came: the one the
    // key typed right after Return had opened, whenever that key reached the program before its
    // next idle time (a quick hand's letter a few milliseconds after Return, at any length of the
    // content). The editor closed with that one letter in the cell, and the next key opened it
    // anew over it: the value lost its first letter. A hidden editor's loss ends only its own
    // edit, should that still be open.
    wxEvtHandler* handler = control ? control->GetEventHandler() : nullptr;
    if (!handler || handler == control) return;
    handler->Bind(wxEVT_KILL_FOCUS, [this, control](wxFocusEvent& lost) {
        if (control->IsShown()) {
            lost.Skip();
            return;
        }
        CallAfter([this, edit = m_edits] {
            if (edit == m_edits && m_grid->IsCellEditControlEnabled())
                m_grid->DisableCellEditControl();
        });
    });
}

void CContentPanel::OnEditorShown(wxGridEvent& event) {
    event.Skip();
    ++m_edits;
}

void CContentPanel::OnGridPress(wxMouseEvent& event) {
    wxMouseEvent moved(wxEVT_MOTION);
    moved.SetPosition(event.GetPosition());
    moved.SetEventObject(event.GetEventObject());
    m_grid->GetGridWindow()->GetEventHandler()->ProcessEvent(moved);
    event.Skip();
}

wxWindow* CContentPanel::GridNeighbour(bool backward) {
    // Looked up here: on GTK, Navigate() from the grid only moves between the grid's own windows.
    std::vector<wxWindow*> order;
    const std::function<void(wxWindow*)> collect = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (child->IsTopLevel()) continue;
            if (child == m_grid || child->CanAcceptFocusFromKeyboard()) order.push_back(child);
            if (child != m_grid) collect(child);
        }
    };
    collect(this);
    const auto grid = std::find(order.begin(), order.end(), m_grid);
    if (grid == order.end()) return nullptr;
    wxWindow* found = nullptr;
    if (!backward && grid + 1 != order.end()) found = *(grid + 1);
    if (backward && grid != order.begin()) found = *(grid - 1);
    // Into a group of radio buttons the keyboard enters at the chosen one, as the toolkit does.
    if (auto* radio = dynamic_cast<wxRadioButton*>(found); radio && !radio->GetValue()) {
        for (wxRadioButton* other : {m_audioRadio, m_dataRadio, m_videoRadio, m_backupRadio}) {
            if (other->GetValue() && other->CanAcceptFocusFromKeyboard()) return other;
        }
    }
    return found;
}

void CContentPanel::OnSize(wxSizeEvent& event) {
    event.Skip();
    ResizeColumns();
}

void CContentPanel::OnSetFocus(wxFocusEvent&) {
    // Consumed: the page keeps the focus instead of handing it to its first child.
}

void CContentPanel::OnNewRow(wxCommandEvent&) {
    if (!m_table) SetColumnsForType(GetSelectedType());
    m_grid->AppendRows(1);
    FitRowLabels();
    SetCellAlignments();
    const int row = m_grid->GetNumberRows() - 1;
    const tolv::P<CContentItem> item = m_table->GetRowItem(row);
    item->SetTitle(SubstKey(TranslateToWx("jek.CContentPanel.TitleX", "Title %NUM%"), wxS("NUM"),
                            wxString::Format(wxS("%d"), m_grid->GetNumberRows())));
    item->SetDuration(0);
    item->SetSize(0);
    item->SetPresent(DataTitle, true);
    item->SetPresent(DataDuration, true);
    item->SetPresent(DataSize, true);
    m_table->RowChanged(row);
    if (m_grid->GetNumberCols() > 0) {
        // The new row is the one the user works on: a highlight left on another row would make
        // Remove and Move act there instead.
        m_grid->ClearSelection();
        m_grid->SetGridCursor(row, 0);
        m_grid->MakeCellVisible(row, 0);
        m_grid->SetFocus();
        m_grid->EnableCellEditControl();
    }
    SetChanged(true);
}

void CContentPanel::OnRemoveRow(wxCommandEvent&) {
    const std::vector<int> rows = GetChosenRows();
    // Without a chosen row or a cursor row there is nothing to remove.
    if (rows.empty()) return;
    const bool highlighted = m_grid->IsSelection();
    const int col = std::max(m_grid->GetGridCursorCol(), 0);
    // An open editor saves into its cell when it closes, which must still hold its row then.
    CommitCellEdit();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) m_grid->DeleteRows(*row, 1);
    FitRowLabels();
    const int row = std::min(rows.front(), m_grid->GetNumberRows() - 1);
    // A highlight left behind would show rows nobody chose, which the next Remove would take.
    m_grid->ClearSelection();
    if (row >= 0 && m_grid->GetNumberCols() > 0) {
        m_grid->SetGridCursor(row, col);
        m_grid->MakeCellVisible(row, col);
        // Rows were chosen by the highlight: the row the cursor comes to is shown chosen, being
        // the row Remove and Move act on next.
        if (highlighted) m_grid->SelectRow(row);
    }
    m_grid->SetFocus();
    SetChanged(true);
}

void CContentPanel::OnMoveUp(wxCommandEvent&) {
    MoveRows(-1);
}

void CContentPanel::OnMoveDown(wxCommandEvent&) {
    MoveRows(1);
}

void CContentPanel::OnImportDisc(wxCommandEvent&) {
    if (!AskDiscardInputs()) return;
    IProjectHost* owner = ProjectHostOf(*this);
    if (!owner) return;
    tolv::P<CFerrok>& drives = CFerrok::GetInstance();
    if (!drives) return;
    drives->ReleaseDrives();
    if (const tolv::P<CFerrokDisc> disc = owner->PromptInsertDisc(*drives)) {
        try {
            ImportFromDisc(*disc);
        } catch (const tolv::CException& error) {
            ReportImportError(error);
        }
    }
    // The disc is of no use once its content is taken or refused: the drive lets it go, with
    // what reading it took (its listing, its items: hundreds of megabytes for a disc of hundreds
    // of thousands of files), and the memory freed goes back to the system.
    drives->ReleaseDrives();
    GiveBackFreeMemory();
}

void CContentPanel::OnImportLastProject(wxCommandEvent&) {
    IProjectHost* host = ProjectHostOf(*this);
    IContentProvider* provider = host ? host->GetContentProvider() : nullptr;
    if (!provider || !AskDiscardInputs()) return;
    wxString refusal;
    {
        // Until the page shows the content.
        CStatusDisplay status(
            nullptr, TranslateToWx("jek.CContent.ImportContentProvider", "Importing Content"),
            wxS("24x24_Open.png"), true);
        const tolv::P<CContent> content = CContent::NewFromProvider(*provider, &status);
        refusal = ImportRefusal(*content, XmlBesideContent());
        if (refusal.empty()) {
            if (content->GetContentType() != GetSelectedType()) m_typeChanged = true;
            LoadContent(*content);
            SetChanged(true);
        }
    }
    if (refusal.empty()) return;
    ShowErrorMessageBox(refusal, FindTopLevelParent(this));
    GiveBackFreeMemory();
}

void CContentPanel::OnClear(wxCommandEvent&) {
    if (!AskDiscardInputs()) return;
    // An editor left open would later save into a cell that is gone.
    CommitCellEdit();
    if (m_table) m_table->Clear();
    FitRowLabels();
    m_grid->ForceRefresh();
    SetChanged(true);
}

void CContentPanel::OnUpdateRemove(wxUpdateUIEvent& event) {
    event.Enable(m_grid->GetNumberRows() > 0);
}

void CContentPanel::OnUpdateMoveUp(wxUpdateUIEvent& event) {
    const std::vector<int> rows = GetChosenRows();
    event.Enable(m_grid->GetNumberRows() > 1 && !rows.empty() && rows.front() > 0);
}

void CContentPanel::OnUpdateMoveDown(wxUpdateUIEvent& event) {
    const std::vector<int> rows = GetChosenRows();
    event.Enable(m_grid->GetNumberRows() > 1 && !rows.empty() &&
                 rows.back() < m_grid->GetNumberRows() - 1);
}

}  // namespace jek
