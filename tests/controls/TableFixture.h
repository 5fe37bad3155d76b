// What the table editor's suites share: small tables with distinguishable rows and columns, cell
// texts, a text that tells two tables apart (their stored form and every cell's text and weight),
// a table control whose text editor a test scripts, and a shown frame to hold it.
#pragma once

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sstream.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/EventPump.h"
#include "controls/TableCtrl.h"
#include "editor/DisplayBackend.h"
#include "model/GraphicTable.h"
#include "wxutil/PendingEvents.h"

namespace jek::testing {

// Before the toolkit starts: scroll bars that take room, and the X11 backend that simulated input
// needs.
inline const bool tableDisplayPrepared = [] {
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    PreferX11Backend();
    return true;
}();

constexpr double PixelsPerMm = 96 / 25.4;

// A table with the columns' widths (mm) and the rows, row r being 10 + r mm high so that the
// stored form tells rows apart; its top-left at the origin.
inline tolv::P<CGraphicTable> MakeTable(const std::vector<double>& widths, int rows) {
    tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
    table->Init(int(widths.size()), rows);
    double total = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        table->GetCol(int(c))->SetWidth(widths[c]);
        total += widths[c];
    }
    for (int r = 0; r < rows; ++r) table->GetRow(r)->SetHeight(10 + r);
    table->SetSize({total, 10.0 * rows});
    table->SetTopLeft({0, 0});
    return table;
}

inline void SetCellText(CGraphicTable& table, int row, int column, const wxString& text,
                        bool bold = false) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    buffer->AddParagraph(text);
    if (bold) {
        wxRichTextAttr style;
        style.SetFontWeight(wxFONTWEIGHT_BOLD);
        buffer->SetStyle(buffer->GetOwnRange(), style);
    }
    table.GetCell(row, column)->SetText(std::move(buffer));
}

// The same table with every cell's text naming its row and column ("r,c").
inline tolv::P<CGraphicTable> MakeNamedTable(const std::vector<double>& widths, int rows) {
    tolv::P<CGraphicTable> table = MakeTable(widths, rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < int(widths.size()); ++c) {
            SetCellText(*table, r, c, wxString::Format(wxS("%d,%d"), r, c));
        }
    }
    return table;
}

inline bool IsBold(const wxRichTextBuffer& buffer) {
    wxRichTextAttr style;
    return const_cast<wxRichTextBuffer&>(buffer).GetStyle(0, style) && style.GetFontWeight() == wxFONTWEIGHT_BOLD;
}

// The stored form, then per cell its text and weight.
inline std::string Describe(const CGraphicTable& table) {
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("table"));
    document.SetRoot(root);
    table.ToXml(root, nullptr, nullptr);
    wxStringOutputStream out;
    document.Save(out);
    std::string text = out.GetString().utf8_string();
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColCount(); ++c) {
            const wxRichTextBuffer* buffer = table.GetCell(r, c)->GetText();
            text += "\n" + std::to_string(r) + "," + std::to_string(c) + ":";
            if (buffer) text += buffer->GetText().utf8_string() + (IsBold(*buffer) ? " bold" : "");
        }
    }
    return text;
}

// A table control whose text editor answers as the test says and records every call.
class CTestTableCtrl : public CTableCtrl {
public:
    struct EditorCall {
        int mode;
        wxRect rect;
        int key;  // 0 without a key event
    };
    using CTableCtrl::CTableCtrl;
    using CTableCtrl::GetBackgroundRenderCount;

    // Confirms with this text when set; cancels otherwise.
    std::function<std::optional<wxString>(const EditorCall&)> editor;
    std::vector<EditorCall> calls;

protected:
    bool RunTextEditor(int mode, wxRichTextBuffer& buffer, const wxRect& rect,
                       wxKeyEvent* key) override {
        calls.push_back({mode, rect, key ? key->GetKeyCode() : 0});
        const std::optional<wxString> answer = editor ? editor(calls.back()) : std::nullopt;
        if (!answer) return false;
        buffer.Clear();
        buffer.AddParagraph(*answer);
        return true;
    }
};

// A shown frame at the screen's origin holding one table control of the client size.
class TableCtrlTest : public ::testing::Test {
protected:
    CTestTableCtrl& MakeCtrl(const wxSize& client = wxSize(600, 400)) {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("table"), wxPoint(0, 0));
        frame->SetClientSize(client);
        ctrl = new CTestTableCtrl(frame);
        frame->Show();
        frame->Raise();
        Settle();
        return *ctrl;
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        ProcessPendingEvents();
    }
    // What the control paints, through its own paint sequence.
    wxImage Paint() {
        const wxSize size = ctrl->GetClientSize();
        wxBitmap bitmap(size.x, size.y);
        {
            wxMemoryDC dc(bitmap);
            ctrl->PaintTo(dc);
        }
        return bitmap.ConvertToImage();
    }
    // The window rectangle of a cell.
    CDoubleRect WindowRect(int row, int column) {
        const CDoubleRect rect = ctrl->GetCellRect(*ctrl->GetTable()->GetCell(row, column));
        return ttm::CMatrix::TransformRect(ctrl->GetViewMatrix(), rect);
    }
    wxPoint ScreenPoint(int x, int y) { return ctrl->ClientToScreen(wxPoint(x, y)); }
    wxPoint CellCentre(int row, int column) {
        const CDoubleRect r = WindowRect(row, column);
        return ScreenPoint(int(r.x + r.width / 2), int(r.y + r.height / 2));
    }

    wxFrame* frame = nullptr;
    CTestTableCtrl* ctrl = nullptr;
};

inline wxColour Pixel(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

}  // namespace jek::testing
