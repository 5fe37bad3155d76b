// What the print page suites share: the page with its print job replaced by a record, a host
// that records the changed marks, scripted prompts, projects and printouts made in code, and
// the preview painted into a picture.
#pragma once

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "model/GraphicControls.h"
#include "model/GraphicRectangle.h"
#include "pages/PrintPanel.h"
#include "printout/Printout.h"
#include "project/Project.h"
#include "tests/printout/PrintoutFixtures.h"
#include "tests/support/EventPump.h"
#include "tests/wxutil/ScriptedPrompts.h"

namespace jek::testing {

// Each sheet sent to the printer, with its cut-mark flag.
struct PrintRecord {
    std::vector<tolv::P<CPrintoutSheet>> sheets;
    std::vector<bool> cutMarks;
    int dialogs = 0;
    // Plays the user in dialog n (from 0) on the data it offers; false cancels. Without it every
    // dialog is accepted as offered.
    std::function<bool(int, wxPrintData&)> answer;
    // The print data each dialog offered, and each print was given.
    std::vector<wxPrintData> offered;
    std::vector<wxPrintData> given;
    // The toolkit's own job with the system's dialog instead of this record.
    bool throughSystem = false;
};

// A copy of the print data that the job's later changes leave as it is.
inline wxPrintData Snapshot(wxPrintData& data) {
    wxPrintData copy;
    EXPECT_TRUE(CopyPrintSettings(data, copy));
    return copy;
}

class CRecordingPrintJob : public IPrintJob {
public:
    explicit CRecordingPrintJob(PrintRecord& record) : m_record(record) {}
    wxPrintDialogData& GetDialogData() override { return m_data; }
    bool ShowDialog() override {
        wxPrintData& data = m_data.GetPrintData();
        m_record.offered.push_back(Snapshot(data));
        const int dialog = m_record.dialogs++;
        return !m_record.answer || m_record.answer(dialog, data);
    }
    Result Print(wxPrintout& printout) override {
        m_record.given.push_back(Snapshot(m_data.GetPrintData()));
        auto* ours = dynamic_cast<CPrintout*>(&printout);
        if (!ours) return Result::Failed;
        for (std::int32_t i = 0; i < ours->GetSheetCount(); ++i) {
            m_record.sheets.push_back(ours->GetSheet(i));
            m_record.cutMarks.push_back(ours->m_cutMarks);
        }
        return Result::Printed;
    }

private:
    PrintRecord& m_record;
    wxPrintDialogData m_data;
};

class CTestPrintPanel : public CPrintPanel {
public:
    using CPrintPanel::CPrintPanel;
    using CPrintPanel::SetPrintout;

    PrintRecord printed;

protected:
    std::unique_ptr<IPrintJob> NewPrintJob() override {
        if (printed.throughSystem) return CPrintPanel::NewPrintJob();
        return std::make_unique<CRecordingPrintJob>(printed);
    }
};

// The main wizard as far as the page uses it: the project and each changed mark.
class CPrintHost : public IWizardHost {
public:
    CProject* GetProject() override { return project.get(); }
    void SetChanged(bool changed) override { changes.push_back(changed); }
    void ShowHelp(const wxString&) override {}

    tolv::P<CProject> project = CProject::NewInstance();
    std::vector<bool> changes;
};

// A used document of the target on the format, each of its items designed with one filled
// rectangle over the item in the colour.
inline void Design(CProject& project, int target, const tolv::P<CDocumentFormat>& format,
                   const wxColour& colour = *wxRED) {
    const tolv::P<CDocument> document = project.GetDocument(target);
    document->m_used = true;
    document->SetFormat(format);
    for (const tolv::P<CItem>& item : document->m_items) {
        const tolv::P<CSheetItemFormat> placement = item->GetFormat();
        item->GetGraphicDocument()->Add(tolv::newObject<CGraphicRectangle>(
            wxPen(colour, 1, wxPENSTYLE_TRANSPARENT), wxBrush(colour), 0.0, 0.0, placement->m_width,
            placement->m_height));
    }
}

// A printout of that many sheets of the format's first sheet, each with its first place
// filled.
inline tolv::P<CPrintoutDocument> FilledSheets(const tolv::P<CDocumentFormat>& format, int count) {
    const tolv::P<CPrintoutDocument> printout = CPrintoutDocument::NewInstance();
    for (int i = 0; i < count; ++i) {
        const tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
        sheet->SetDocumentFormat(format);
        sheet->SetSheetFormat(format->GetSheet(0));
        sheet->GetItem(0)->SetContent(MakeItem(sheet->GetItem(0)->GetItemFormat()));
        printout->AddSheet(sheet);
    }
    return printout;
}

class PrintFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(CZindarexApp::GetInstance()->LoadXrc());
    }

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("print"), wxDefaultPosition, wxSize(900, 600));
        toolBar = frame->CreateToolBar();
        page = new CTestPrintPanel(frame);
        page->SetOwner(&host);
        frame->Show();
        Settle();
    }
    void TearDown() override { frame->Destroy(); }

    // Enters the page as the wizard does: the printout, the flag, the menus and the tool bar.
    bool EnterPage() {
        if (!page->CanEnter(host.project.get(), 1, 2)) return false;
        page->Enter(host.project.get());
        menuBar = std::make_unique<wxMenuBar>();
        page->CreateMenus(menuBar.get());
        toolBar->ClearTools();
        page->CreatePageMenu(toolBar);
        toolBar->Realize();
        Settle();
        return true;
    }
    // Shows the printout as the page shows its own.
    void ShowPrintout(const tolv::P<CPrintoutDocument>& printout) {
        page->SetPrintout(printout);
        toolBar->ClearTools();
        page->CreatePageMenu(toolBar);
        toolBar->Realize();
        Settle();
    }
    void ClickBox(bool value) {
        wxCheckBox* box = page->GetCutMarksBox();
        box->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(value ? 1 : 0);
        // The box stands in the frame's tool bar; the main frame relays its clicks to the page.
        page->GetEventHandler()->ProcessEvent(event);
    }
    // The controls of the preview's clickable layer (z 100), or none.
    tolv::P<CGraphicContainer> Clickable() const {
        for (const CViewLayer& layer : page->GetPreview()->GetLayers()) {
            if (layer.z == 100) return layer.container;
        }
        return {};
    }
    // The design layers of the preview, in the order added.
    std::vector<CViewLayer> DesignLayers() const {
        std::vector<CViewLayer> layers;
        for (const CViewLayer& layer : page->GetPreview()->GetLayers()) {
            if (layer.document) layers.push_back(layer);
        }
        return layers;
    }
    // The preview as it paints.
    wxImage Picture() const {
        CPrintPreview* preview = page->GetPreview();
        const wxSize size = preview->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            preview->PaintTo(dc);
        }
        return bitmap.ConvertToImage();
    }
    // The window pixel of the document point.
    wxPoint ToWindow(double x, double y) const {
        const CDoublePoint point =
            ttm::CMatrix::TransformPoint(page->GetPreview()->GetViewMatrix(), {x, y});
        return {int(point.x), int(point.y)};
    }

    CScriptedPrompts prompts;
    CPromptsScope promptsScope{prompts};
    CPrintHost host;
    wxFrame* frame = nullptr;
    wxToolBar* toolBar = nullptr;
    CTestPrintPanel* page = nullptr;
    std::unique_ptr<wxMenuBar> menuBar;
};

}  // namespace jek::testing
