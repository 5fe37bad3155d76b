// A whole job as a user does it, in the program's own windows after the program's own start-up:
// a jewel case on A4, a disc imported with the titles of the CD database on the loopback, a text
// typed into the text editor and a table opened in the table editor on each design page, the
// theme editor opened and closed, the sheet printed through the system print dialog into a PDF,
// the project saved from "What next?", the help opened and closed, Quit, and the package read
// back. Run by the suites that run it in a world of their own (JobInOwnWorld.h), each on its
// own desktop.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/AppIdentity.h"
#include "app/shell/ZindarexApp.h"
#include "app/wizard/FrameWizard.h"
#include "app/wizard/StandAloneWizard.h"
#include "controls/PrettyMenu.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/EditTextDialog.h"
#include "dialogs/FreeDBSelectDiscDialog.h"
#include "dialogs/SelectDriveDialog.h"
#include "editor/Editor.h"
#include "formats/DocumentFormat.h"
#include "formats/FormatsManager.h"
#include "foundation/platform/SettingsStore.h"
#include "model/GraphicText.h"
#include "pages/EditorPanel.h"
#include "pages/PrintPanel.h"
#include "pages/ThemeFrame.h"
#include "printout/PrintoutPrinter.h"
#include "project/Content.h"
#include "project/Document.h"
#include "project/Item.h"
#include "project/Project.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/ProgramRun.h"
#include "tests/media/disc/DiscFixtures.h"
#include "tests/media/freedb/FreeDBTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/EventPump.h"
#include "tests/support/TypedText.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/RegistryConfig.h"

namespace jek::testing {

namespace wholejob {

namespace fs = std::filesystem;
using freedb::testing::httpReply;

// The CD database's answers: two matches for the disc, then the entry of the second.
inline const std::string TwoMatches = httpReply(
    "210 Found\r\nrock 11111111 Band / Live\r\nblues 22222222 Other / Studio Sessions\r\n.\r\n");
inline const std::string SecondEntry = httpReply(
    "210 blues 22222222 CD database entry follows\r\nDTITLE=Other / Studio Sessions\r\n"
    "TTITLE0=Slow Blues\r\nTTITLE1=Night Train\r\n.\r\n");

// What the job types.
inline const wxString TypedTitle = wxS("Whole Job");
inline const wxString TypedRow = wxS("Hidden Track");

// Types the text into the window as a user does, once the window has the focus.
inline void Type(wxWindow* window, const wxString& text) {
    window->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == window; }));
    wxUIActionSimulator typist;
    typist.Text(text.utf8_str());
}

// The system print dialog while it shows, or null.
inline GtkWindow* PrintDialog() {
    GtkWindow* shown = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
        if (std::string(G_OBJECT_TYPE_NAME(entry->data)) == "GtkPrintUnixDialog" &&
            gtk_widget_get_mapped(GTK_WIDGET(entry->data))) {
            shown = GTK_WINDOW(entry->data);
        }
    }
    g_list_free(windows);
    return shown;
}

inline void FindTreeView(GtkWidget* widget, gpointer found) {
    if (GTK_IS_TREE_VIEW(widget) && !*static_cast<GtkWidget**>(found)) {
        *static_cast<GtkWidget**>(found) = widget;
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), FindTreeView, found);
    }
}

// The middle of the first printer's row on the screen, once the dialog lists one.
inline std::optional<wxPoint> FirstPrinterRow(GtkWindow* dialog) {
    GtkWidget* list = nullptr;
    FindTreeView(GTK_WIDGET(dialog), &list);
    if (!list || !gtk_widget_get_mapped(list)) return std::nullopt;
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list));
    GtkTreeIter first;
    if (!model || !gtk_tree_model_get_iter_first(model, &first)) return std::nullopt;
    GtkTreePath* path = gtk_tree_path_new_first();
    GdkRectangle cell;
    gtk_tree_view_get_cell_area(GTK_TREE_VIEW(list), path, nullptr, &cell);
    gtk_tree_path_free(path);
    gint x = 0;
    gint y = 0;
    gdk_window_get_origin(gtk_tree_view_get_bin_window(GTK_TREE_VIEW(list)), &x, &y);
    return wxPoint(x + 60, y + cell.y + cell.height / 2);
}

// Answers the system print dialog as a user does: a click on the printer it lists (the file
// printer, the only one), then Return once the dialog's Print button takes it; each again should
// the dialog still wait two seconds later, until the hang guard of a condition ends. Lives for a
// print.
class CPrintDialogAnswer {
public:
    CPrintDialogAnswer() {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_timer.Start(20);
    }
    int returns = 0;

private:
    void Tick() {
        GtkWindow* dialog = PrintDialog();
        if (m_deadline.Passed() || (returns > 0 && !dialog)) {
            m_timer.Stop();
            return;
        }
        if (!dialog || std::chrono::steady_clock::now() < m_nextTry) return;
        GtkWidget* print = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        wxUIActionSimulator user;
        if (print && gtk_widget_is_sensitive(print)) {
            user.Char(WXK_RETURN);
            ++returns;
        } else if (const std::optional<wxPoint> row = FirstPrinterRow(dialog)) {
            user.MouseMove(*row);
            user.MouseClick();
        }
        // The next try once the dialog has had time to take this one in.
        m_nextTry = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    }

    wxTimer m_timer;
    CDeadline m_deadline;
    std::chrono::steady_clock::time_point m_nextTry;
};

// The titles of a content: the disc's title, then each row's.
inline std::vector<std::string> TitlesOf(const CContent& content) {
    std::vector<std::string> titles{content.GetTitle().utf8_string()};
    for (std::int32_t i = 0; i < content.GetItemCount(); ++i)
        titles.push_back(content.GetItem(i)->GetTitle().utf8_string());
    return titles;
}

// The texts of the text elements of every design of the document, design by design.
inline std::vector<std::string> TextsOf(const CDocument& document) {
    std::vector<std::string> texts;
    for (const tolv::P<CItem>& item : document.m_items) {
        const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
        for (std::int32_t i = 0; design && i < design->GetCount(); ++i) {
            const auto* text = dynamic_cast<const CGraphicText*>(design->GetElement(i).get());
            if (text && text->GetRichTextBuffer())
                texts.push_back(text->GetRichTextBuffer()->GetText().utf8_string());
        }
    }
    return texts;
}

// The first page of a PDF: its page count and size in points, as pdfinfo reads them.
struct PdfPages {
    int pages = 0;
    double width = 0;
    double height = 0;
};

inline PdfPages ReadPdf(const std::string& path, const std::string& scratch) {
    std::string info;
    PdfPages result;
    if (testsupport::RunTool({"pdfinfo", path}, {}, &info, scratch) != 0) return result;
    const std::size_t pages = info.find("Pages:");
    if (pages != std::string::npos) result.pages = std::atoi(info.c_str() + pages + 6);
    const std::size_t size = info.find("Page size:");
    if (size != std::string::npos) {
        char* end = nullptr;
        result.width = std::strtod(info.c_str() + size + 10, &end);
        const std::size_t times = info.find('x', static_cast<std::size_t>(end - info.c_str()));
        if (times != std::string::npos)
            result.height = std::strtod(info.c_str() + times + 1, nullptr);
    }
    return result;
}

// Every PDF below the folder.
inline std::vector<std::string> PdfsBelow(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->path().extension() == ".pdf") found.push_back(it->path());
    }
    return found;
}

// A click in the middle of the window.
inline void ClickOn(wxUIActionSimulator& mouse, const wxWindow& window) {
    const wxRect rect = window.GetScreenRect();
    mouse.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    mouse.MouseClick();
}

}  // namespace wholejob

// The job itself, in the world the environment names.
inline void RunWholeJob(const std::string& world) {
    using namespace wholejob;
    // The CD database waits for the program as long as it takes to come to the import.
    freedb::testing::ScriptedServer server({TwoMatches, SecondEntry}, 10 * 60 * 1000);
    testing::UseCdDatabaseAt(int(server.port()));
    CStandAloneWizard* wizard = testing::StartProgram();
    ASSERT_NE(wizard, nullptr);
    CZindarexApp& app = *CZindarexApp::GetInstance();
    testing::CScriptedPrompts prompts;
    testing::CPromptsScope promptsScope(prompts);
    wxFrame* frame = wizard->GetFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShown(); }));
    const auto current = [&] { return testing::CurrentPage(*wizard); };
    const auto command = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
    };
    wxWindow* next = Named<wxWindow>(frame, "NextButton");
    ASSERT_NE(next, nullptr);

    // The target: a jewel case on A4.
    ASSERT_EQ(current(), "TargetPanel");
    auto* jewelCase = Named<wxCheckBox>(frame, "JewelCaseCheckbox");
    auto* formats = Named<wxComboBox>(frame, "JewelCaseFormatsComboBox");
    ASSERT_TRUE(jewelCase && formats);
    const CDocumentFormat* a4 =
        CFormatsManager::GetInstance()->FindFormat(wxS("standard.a4.jewel-case"));
    ASSERT_NE(a4, nullptr);
    jewelCase->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, jewelCase->GetId());
    tick.SetEventObject(jewelCase);
    tick.SetInt(1);
    jewelCase->GetEventHandler()->ProcessEvent(tick);
    const int entry = formats->FindString(a4->GetDisplayName(), true);
    ASSERT_NE(entry, wxNOT_FOUND);
    formats->SetSelection(entry);
    wxCommandEvent choose(wxEVT_COMBOBOX, formats->GetId());
    choose.SetEventObject(formats);
    choose.SetInt(entry);
    formats->GetEventHandler()->ProcessEvent(choose);
    // Next clicked as a user clicks it, which gives the frame the keyboard first: the pages that
    // leaving the targets builds must not take it.
    wxUIActionSimulator mouse;
    ClickOn(mouse, *next);
    ASSERT_TRUE(WaitFor([&] { return current() == "ContentPanel"; })) << current();

    // The disc imported from the image drive; of the two matches the second is chosen.
    auto* grid = Named<wxGrid>(frame, "ItemsGrid");
    auto* title = Named<wxTextCtrl>(frame, "TitleTextCtrl");
    ASSERT_TRUE(grid && title);
    const auto column = [&] {
        std::vector<std::string> cells;
        for (int row = 0; row < grid->GetNumberRows(); ++row)
            cells.push_back(grid->GetCellValue(row, 0).utf8_string());
        return cells;
    };
    CWhenReady drive([] { return RunningDialog<CSelectDriveDialog>() != nullptr; },
                     [] {
                         CSelectDriveDialog* dialog = RunningDialog<CSelectDriveDialog>();
                         wxComboBox* drives = Named<wxComboBox>(dialog, "DrivesComboBox");
                         // The image is the last drive listed.
                         drives->SetSelection(static_cast<int>(drives->GetCount()) - 1);
                         wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                         ok.SetEventObject(dialog->FindWindow(wxID_OK));
                         dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
                     });
    std::vector<std::string> offered;
    CWhenReady match([] { return RunningDialog<CFreeDBSelectDiscDialog>() != nullptr; },
                     [&] {
                         CFreeDBSelectDiscDialog* dialog = RunningDialog<CFreeDBSelectDiscDialog>();
                         wxListCtrl* list = Named<wxListCtrl>(dialog, "DiscsListctrl");
                         for (long i = 0; i < list->GetItemCount(); ++i)
                             offered.push_back(list->GetItemText(i).utf8_string());
                         list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                         wxWindow* ok = Named<wxWindow>(dialog, "OkButton");
                         wxCommandEvent click(wxEVT_BUTTON, ok->GetId());
                         click.SetEventObject(ok);
                         ok->ProcessWindowEvent(click);
                     });
    Press(Named<wxWindow>(frame, "ImportButton"));
    EXPECT_TRUE(drive.ran);
    ASSERT_TRUE(match.ran);
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(title->GetValue(), wxS("Studio Sessions"));
    EXPECT_EQ(column(), (std::vector<std::string>{"Slow Blues", "Night Train"}));
    ASSERT_EQ(server.bodies().size(), 2u);
    EXPECT_NE(server.bodies()[1].find("cddb+read+blues+22222222"), std::string::npos);

    // The title typed over the disc's, and a row of the user's own.
    const wxString disc = title->GetValue();
    title->SelectAll();
    Type(title, TypedTitle);
    EXPECT_TRUE(WaitForTyped([&] { return title->GetValue(); }, TypedTitle, disc));
    // A new row opens its title for editing, with a title of its own in it.
    Press(Named<wxWindow>(frame, "NewButton"));
    ASSERT_EQ(grid->GetNumberRows(), 3);
    ASSERT_TRUE(WaitFor([&] { return grid->IsCellEditControlShown(); }));
    wxGridCellEditor* cell = grid->GetCellEditor(2, 0);
    auto* field = dynamic_cast<wxTextCtrl*>(cell->GetControl());
    cell->DecRef();
    ASSERT_NE(field, nullptr);
    const wxString own = field->GetValue();
    field->SelectAll();
    Type(field, TypedRow);
    // Return ends the edit with what the field holds then: it waits until the typing is there.
    ASSERT_TRUE(WaitForTyped([&] { return field->GetValue(); }, TypedRow, own));
    wxUIActionSimulator().Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return grid->GetCellValue(2, 0) == TypedRow; }))
        << grid->GetCellValue(2, 0);
    Press(next);

    // On each design page a text of its own, typed into the text editor.
    std::vector<std::string> written;
    for (int pages = 0; current() == "EditorPanel" && pages < 10; ++pages) {
        auto* design = dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage());
        ASSERT_NE(design, nullptr);
        wxListCtrl* elements = Named<wxListCtrl>(design, "ElementsList");
        ASSERT_NE(elements, nullptr);
        const tolv::P<CGraphicDocument> document = design->GetEditor()->GetDocument();
        ASSERT_TRUE(document);
        const int before = document->GetCount();
        const wxString words = wxString::Format(wxS("Side %d"), pages + 1);
        CWhenReady edit(
            [] {
                for (wxWindow* window : wxTopLevelWindows) {
                    auto* editor = dynamic_cast<CEditTextDialog*>(window);
                    if (editor && editor->IsModalRunning()) return true;
                }
                return false;
            },
            [&] {
                CEditTextDialog* editor = nullptr;
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* open = dynamic_cast<CEditTextDialog*>(window)) editor = open;
                Type(editor->GetTextCtrl(), words);
                EXPECT_TRUE(WaitForTyped([&] { return editor->GetTextCtrl()->GetValue(); }, words));
                Press(editor->FindWindow(CEditTextDialog::ID_OK));
            });
        // The page's key for a new text.
        wxCommandEvent add(wxEVT_MENU, CEditorPanel::AddTextId);
        frame->GetEventHandler()->ProcessEvent(add);
        ASSERT_TRUE(edit.ran);
        ASSERT_EQ(document->GetCount(), before + 1);
        const auto* text = dynamic_cast<const CGraphicText*>(document->GetElement(before).get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetRichTextBuffer()->GetText(), words);
        // Shown: in the page's list of elements and on the design.
        EXPECT_TRUE(WaitFor([&] { return elements->GetItemCount() == before + 1; }));
        EXPECT_TRUE(design->GetEditor()->IsShownOnScreen());
        written.push_back(words.utf8_string());
        if (pages == 0) {
            // A table, opened in the table editor as a double click opens it, left as it was.
            CWhenReady table(
                [] { return RunningFrame<CEditTableDialog>() != nullptr; },
                [] {
                    Press(RunningFrame<CEditTableDialog>()->FindWindow(CEditTableDialog::IdCancel));
                });
            wxCommandEvent addTable(wxEVT_MENU, CEditorPanel::AddTableId);
            frame->GetEventHandler()->ProcessEvent(addTable);
            design->GetEditor()->EditSelected();
            EXPECT_TRUE(table.ran);
            // The theme editor, a window of its own, opened and closed.
            command(CFrameWizard::ThemeEditorId);
            CThemeFrame* themes = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* found = dynamic_cast<CThemeFrame*>(window)) themes = found;
            ASSERT_NE(themes, nullptr);
            EXPECT_TRUE(WaitFor([&] { return themes->IsShownOnScreen(); }));
            themes->Close();
            EXPECT_TRUE(WaitFor([&] {
                for (wxWindow* window : wxTopLevelWindows)
                    if (dynamic_cast<CThemeFrame*>(window)) return false;
                return true;
            }));
        }
        Press(next);
    }
    EXPECT_FALSE(written.empty());
    ASSERT_EQ(current(), "PrintPanel");

    // The sheet printed through the system print dialog, which the file backend answers.
    {
        CPrintDialogAnswer answer;
        wxCommandEvent print(wxEVT_MENU, CPrintPanel::FirstPrintSheetId);
        frame->GetEventHandler()->ProcessEvent(print);
        EXPECT_GE(answer.returns, 1);
    }
    // The backend writes the file after the job ends, wherever the dialog chose.
    std::vector<std::string> pdfs;
    WaitFor([&] {
        pdfs = PdfsBelow(world);
        return !pdfs.empty();
    });
    ASSERT_EQ(pdfs.size(), 1u);
    // Read again until the backend has finished writing it.
    PdfPages pdf;
    WaitFor([&] {
        pdf = ReadPdf(pdfs.front(), world);
        return pdf.pages > 0;
    });
    EXPECT_EQ(pdf.pages, 1) << pdfs.front();
    EXPECT_NEAR(pdf.width, 595, 1);
    EXPECT_NEAR(pdf.height, 842, 1);

    // Saved from "What next?" under the name the file prompt is given.
    Press(next);
    ASSERT_EQ(current(), "WhatNextPanel");
    const std::string package = world + "/job.jekprj";
    prompts.values.push_back(wxString::FromUTF8(package));
    auto* menu = dynamic_cast<CPrettyMenu*>(
        Named<wxWindow>(frame, "PrettyMenuPanel")->GetChildren().GetFirst()->GetData());
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->GetItems().empty());
    const wxRect save = menu->GetItems().front()->GetRect();
    EXPECT_EQ(menu->GetItems().front()->GetText(), wxS("Save project"));
    mouse.MouseMove(
        menu->ClientToScreen(wxPoint(save.x + save.width / 2, save.y + save.height / 2)));
    mouse.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return fs::exists(package) && !wizard->GetProject()->IsChanged(); }));
    ASSERT_EQ(prompts.files.size(), 1u);
    const std::vector<std::string> titles = TitlesOf(*wizard->GetProject()->GetContent());
    EXPECT_EQ(titles, (std::vector<std::string>{TypedTitle.utf8_string(), "Slow Blues",
                                                "Night Train", TypedRow.utf8_string()}));

    // The help of the page, opened by a click on Help and closed.
    wxWindow* helpButton = Named<wxWindow>(frame, "HelpButton");
    ASSERT_NE(helpButton, nullptr);
    ClickOn(mouse, *helpButton);
    wxHtmlHelpFrame* help = nullptr;
    EXPECT_TRUE(WaitFor([&] {
        help = ShownHelpFrame();
        return help && !help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().empty();
    }));
    if (help) help->Close();

    // Quit: the frame goes and the main loop ends.
    EXPECT_TRUE(testing::QuitThroughTheButton(frame)) << "the main loop did not end with the frame";
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().text;
    app.ReleaseWindows();

    // The package reads back with the same titles and texts.
    const tolv::P<CProject> reopened = CProject::NewInstance();
    reopened->Load(wxString::FromUTF8(package));
    EXPECT_EQ(TitlesOf(*reopened->GetContent()), titles);
    const tolv::P<CDocument> jewel = reopened->GetDocument(TargetJewelCase);
    ASSERT_TRUE(jewel);
    EXPECT_TRUE(jewel->m_used);
    EXPECT_EQ(TextsOf(*jewel), written);
}

// The world of the job in the folder: a home, settings that print to a file (the only printer
// the system print dialog then lists) and a disc image of two tracks.
inline JobWorld MakeWholeJobWorld(const testsupport::TemporaryFolder& folder) {
    const JobWorld world{
        folder.path("home"), folder.path("config"),
        discfixtures::WriteAudioCue(folder.path(), "album",
                                    std::vector<discfixtures::AudioTrack>(2, {150, "", ""}))};
    std::filesystem::create_directories(world.home);
    std::filesystem::create_directories(world.config + "/gtk-3.0");
    std::ofstream(world.config + "/gtk-3.0/settings.ini")
        << "[Settings]\ngtk-print-backends=file\n";
    return world;
}

}  // namespace jek::testing
