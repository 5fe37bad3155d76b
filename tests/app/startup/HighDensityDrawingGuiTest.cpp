// What the program draws on a high-density screen: the toolkit at scale 2 (GDK_SCALE=2) on a
// 3200 x 2000 screen under openbox, with a user at the display, read back from the X server in
// the screen's pixels.
//
// The table editor shows a new table at its printed size in the toolkit's pixels, at scale 2 as at
// scale 1: it once took the screen's resolution for the toolkit's and showed it twice as large.
// Its window is as high as at scale 1 (it was sized with the manager's frame, which takes half as
// many of the toolkit's pixels at scale 2, and grew by the other half), and the grid beyond the
// table's column shows what it shows at scale 1 (the edges of its checkerboard's strips and of its
// frame were drawn half a pixel short, and black dots showed every 16 pixels down its edge).
//
// Text typed into the text editor is drawn whole, at twice the size the same text has at scale 1,
// with one caret: the editor once drew it at twice that size again while each key repainted only
// the line's height it laid out, so the letters showed their top halves and the old caret stayed
// drawn below them. The text then put on the design, the canvas's ruler and the print page's
// preview hold detail finer than 2 x 2 pixels, as the toolkit's own texts do: they were drawn at
// half the screen's resolution and doubled.
#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "controls/ModalFrame.h"
#include "controls/RichTextCtrl.h"
#include "controls/TableCtrl.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/EditTextDialog.h"
#include "editor/Editor.h"
#include "editor/PrintPreview.h"
#include "pages/PrintPanel.h"
#include "tests/support/WindowManagers.h"

// Last: it brings the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::InProgram;

constexpr const char* WorldVariable = "VELLUMOR_HIGH_DENSITY_WORLD";
constexpr const char* Screen = "3200x2000x24";
constexpr int Scale = 2;
const char* const Typed = "Hello WM";

// A rectangle in the screen's pixels.
struct SArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window's client rectangle (or the part of it given in the toolkit's pixels) on the screen,
// in the screen's pixels.
SArea OnScreen(wxWindow& window, const wxRect& client) {
    const wxPoint at = window.ClientToScreen(client.GetTopLeft());
    return {at.x * Scale, at.y * Scale, client.width * Scale, client.height * Scale};
}

// What the screen shows in the area, as the X server has it.
wxImage Shown(const SArea& area) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return wxImage();
    wxImage picture;
    if (XImage* image =
            XGetImage(display, DefaultRootWindow(display), area.x, area.y, unsigned(area.width),
                      unsigned(area.height), AllPlanes, ZPixmap)) {
        picture.Create(area.width, area.height, false);
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                picture.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

// Dark enough to be a text's ink (black and grey texts, not pale grounds and frames).
bool Ink(const wxImage& picture, int x, int y, int limit = 150) {
    const int luma =
        (picture.GetRed(x, y) * 30 + picture.GetGreen(x, y) * 59 + picture.GetBlue(x, y) * 11) /
        100;
    return luma < limit;
}

// The rectangle the ink covers; empty without ink.
wxRect InkBox(const wxImage& picture, int limit = 150) {
    int left = picture.GetWidth();
    int top = picture.GetHeight();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            if (!Ink(picture, x, y, limit)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
}

// The rectangle a small text's ink covers, grown by two pixels: ink on a straight run of 16 pixels
// or more, across or down, is a line or a frame rather than a letter and does not count.
wxRect SmallTextBox(const wxImage& picture) {
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const auto run = [&](int x, int y, int dx, int dy) {
        int length = 1;
        for (int i = 1; length < 16; ++i) {
            const int ax = x + i * dx;
            const int ay = y + i * dy;
            if (ax >= width || ay >= height || !Ink(picture, ax, ay)) break;
            ++length;
        }
        for (int i = 1; length < 16; ++i) {
            const int ax = x - i * dx;
            const int ay = y - i * dy;
            if (ax < 0 || ay < 0 || !Ink(picture, ax, ay)) break;
            ++length;
        }
        return length;
    };
    wxRect box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!Ink(picture, x, y) || run(x, y, 1, 0) >= 16 || run(x, y, 0, 1) >= 16) continue;
            box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
        }
    }
    return box.IsEmpty() ? box : box.Inflate(2).Intersect(wxRect(0, 0, width, height));
}

// How much of the picture's detail is finer than 2 x 2 pixels, from 0 to about 0.5. Along its
// rows (and its columns) the differences between neighbouring pixels fall either within a pair of
// pixels or across two pairs; a picture drawn at half the resolution and doubled, pairs starting
// at even or odd pixels, has none within the pairs of one of the two ways of pairing. The lesser
// of the two shares is its detail: about half for a text drawn at the screen's resolution, since
// its edges fall anywhere; lines a whole pair wide add nothing.
double FineDetail(const wxImage& picture) {
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const auto luma = [&](int x, int y) {
        return picture.GetRed(x, y) * 0.30 + picture.GetGreen(x, y) * 0.59 +
               picture.GetBlue(x, y) * 0.11;
    };
    double all = 0;
    double finest = 0;
    for (const bool rows : {true, false}) {
        double within[2] = {0, 0};
        for (int line = 0; line < (rows ? height : width); ++line) {
            for (int i = 0; i + 1 < (rows ? width : height); ++i) {
                const double step =
                    rows ? luma(i + 1, line) - luma(i, line) : luma(line, i + 1) - luma(line, i);
                all += step * step;
                within[i % 2] += step * step;
            }
        }
        finest += std::min(within[0], within[1]);
    }
    return all > 0 ? finest / all : 0;
}

class HighDensityDrawingGuiTest : public ::testing::Test {
protected:
    void InOwnWorld(const std::function<void()>& steps) {
        testing::InOwnWorld(WorldVariable, Screen, steps, testsupport::ManagerKind::Openbox,
                            {{"GDK_SCALE", "2"}});
    }
};

TEST_F(HighDensityDrawingGuiTest, TypedTextIsWholeAtTwiceItsSizeWithOneCaret) {
    InOwnWorld([] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetContentScaleFactor(), Scale);
        testing::CQuitWhenDone quit(*frame);
        CEditor* canvas = testing::FirstDesignCanvas(*frame, false);
        ASSERT_NE(canvas, nullptr);
        canvas->SetFocus();
        ASSERT_TRUE(testing::WaitFor([&] { return canvas->IsShownOnScreen(); }));
        ASSERT_TRUE(testing::Settle());
        const Window main = testing::XWindowOf(*frame);

        std::vector<std::string> faults;
        const auto fault = [&](const std::string& what) {
            faults.push_back(what);
            std::printf("%s\n", what.c_str());
        };
        std::thread user([&] {
            CDisplayUser hand;
            const auto ask = [](auto question) {
                auto answer = std::make_shared<decltype(question())>();
                InProgram([answer, question] { *answer = question(); });
                return *answer;
            };
            // A new text through Ctrl+T, typed into as a user types.
            CDisplayUser::Until([&] { return hand.ActiveWindow() == main && hand.HasFocus(main); });
            hand.Key(XK_Control_L, XK_t);
            Window editor = None;
            if (!CDisplayUser::Until([&] {
                    editor = hand.ShownWindow("Text Editor");
                    return editor != None && hand.ActiveWindow() == editor;
                })) {
                fault("Ctrl+T opened no text editor");
                quit.Done();
                return;
            }
            CDisplayUser::Until(testing::QuestionsTakeInput);
            const auto control = [] {
                auto* dialog = testing::RunningFrame<CEditTextDialog>();
                return dialog ? dialog->GetTextCtrl() : nullptr;
            };
            CDisplayUser::Until(
                [&] { return ask([&] { return control() && control()->HasFocus(); }); });
            for (const char* letter = Typed; *letter; ++letter) {
                if (*letter == ' ')
                    hand.Key(NoSymbol, XK_space);
                else if (std::isupper(static_cast<unsigned char>(*letter)))
                    hand.Key(XK_Shift_L,
                             XStringToKeysym(std::string(1, char(std::tolower(*letter))).c_str()));
                else
                    hand.Key(NoSymbol, XStringToKeysym(std::string(1, *letter).c_str()));
            }
            if (!CDisplayUser::Until([&] {
                    return ask([&] { return control() && control()->GetValue() == Typed; });
                })) {
                fault("the typed text did not arrive");
            }
            // The control on the screen, the caret's place in it, and the same text drawn at
            // scale 1 with the text's font.
            struct SEditor {
                SArea area;
                wxRect caret;
                wxRect reference;
            };
            const SEditor seen = ask([&] {
                SEditor out;
                CRichTextCtrl* text = control();
                if (!text) return out;
                out.area = OnScreen(*text, wxRect(text->GetClientSize()));
                const wxCaret* caret = text->GetCaret();
                if (caret) out.caret = wxRect(caret->GetPosition(), caret->GetSize());
                wxRichTextAttr style;
                text->GetStyle(0, style);
                wxBitmap flat(400, 100, 24);
                {
                    wxMemoryDC dc(flat);
                    dc.SetBackground(*wxWHITE_BRUSH);
                    dc.Clear();
                    dc.SetFont(style.GetFont().IsOk() ? style.GetFont() : text->GetFont());
                    dc.SetTextForeground(*wxBLACK);
                    dc.DrawText(wxString::FromUTF8(Typed), 10, 10);
                }
                out.reference = InkBox(flat.ConvertToImage());
                return out;
            });
            // Drawn once the ink reaches the caret: every letter has been painted.
            const int caretX = seen.caret.x * Scale;
            wxImage typed;
            wxRect ink;
            CDisplayUser::Until([&] {
                typed = Shown(seen.area);
                ink = InkBox(
                    typed.GetSubImage(wxRect(0, 0, std::max(caretX - 1, 1), typed.GetHeight())));
                return !ink.IsEmpty() && ink.GetRight() >= caretX - 6 * Scale;
            });
            std::printf("typed text's ink %dx%d at %d,%d; at scale 1 %dx%d; caret %d,%d %dx%d\n",
                        ink.width, ink.height, ink.x, ink.y, seen.reference.width,
                        seen.reference.height, seen.caret.x, seen.caret.y, seen.caret.width,
                        seen.caret.height);
            const auto near = [](int value, int expected) {
                return std::abs(value - expected) <= 3 * Scale + expected / 20;
            };
            if (ink.IsEmpty() || !near(ink.width, Scale * seen.reference.width) ||
                !near(ink.height, Scale * seen.reference.height)) {
                fault("the typed text shows " + std::to_string(ink.width) + "x" +
                      std::to_string(ink.height) + " of ink where the same text at scale 1, " +
                      "doubled, has " + std::to_string(Scale * seen.reference.width) + "x" +
                      std::to_string(Scale * seen.reference.height));
            }
            // One caret: beside the text at its end, nothing drawn anywhere below the line.
            const int lineBottom = (seen.caret.y + seen.caret.height) * Scale;
            if (!typed.IsOk() || lineBottom >= typed.GetHeight()) {
                fault("the caret lies outside the editor");
            } else {
                const wxRect below = InkBox(typed.GetSubImage(wxRect(
                    0, lineBottom + 1, typed.GetWidth(), typed.GetHeight() - lineBottom - 1)));
                if (!below.IsEmpty())
                    fault("ink below the typed line at " + std::to_string(below.x) + "," +
                          std::to_string(below.y + lineBottom + 1) + " (" +
                          std::to_string(below.width) + "x" + std::to_string(below.height) + ")");
                const wxRect caretInk = InkBox(typed.GetSubImage(
                    wxRect(caretX, seen.caret.y * Scale, seen.caret.width * Scale + 1,
                           seen.caret.height * Scale)));
                if (caretInk.height < seen.caret.height * Scale - 2)
                    fault("no caret at the text's end");
            }

            // Ok puts the text on the design.
            hand.Key(XK_Alt_L, XK_s);
            if (!CDisplayUser::Until([&] { return !hand.Shown(editor); })) {
                fault("Alt+S left the text editor open");
                wxTheApp->CallAfter([] {
                    if (CModalFrame* open = testing::RunningFrame<CModalFrame>())
                        open->EndModal(5101);
                });
                CDisplayUser::Until([&] { return !hand.Shown(editor); });
            }
            // The text on the design, the numbers of the canvas's top ruler and, on the print
            // page, the text on the preview's sheet, each against the menu bar's texts, which the
            // toolkit draws at the screen's resolution.
            struct SDetail {
                const char* what;
                SArea area;
            };
            std::vector<SDetail> details = ask([&] {
                std::vector<SDetail> out;
                if (wxMenuBar* bar = frame->GetMenuBar())
                    out.push_back({"the menu bar", OnScreen(*bar, wxRect(bar->GetClientSize()))});
                const tolv::P<CGraphicDocument> document = canvas->GetDocument();
                if (document && document->GetCount() > 0) {
                    const CDoubleRect box =
                        document->GetElement(document->GetCount() - 1)->GetBoundingRect();
                    const ttm::CMatrix& view = canvas->GetViewMatrix();
                    const CDoublePoint from = ttm::CMatrix::TransformPoint(view, {box.x, box.y});
                    const CDoublePoint to =
                        ttm::CMatrix::TransformPoint(view, {box.x + box.width, box.y + box.height});
                    out.push_back({"the text on the design",
                                   OnScreen(*canvas, wxRect(wxPoint(int(from.x), int(from.y)),
                                                            wxPoint(int(to.x), int(to.y))))});
                }
                const wxSize size = canvas->GetClientSize();
                // Its numbers: the band above the ticks, which reach up 6 pixels from its edge.
                out.push_back(
                    {"the ruler's numbers",
                     OnScreen(*canvas, wxRect(CView::RulerSize, 1, size.x - CView::RulerSize,
                                              CView::RulerSize - 2 - 6))});
                return out;
            });
            // Drawn once the text shows on the design.
            std::vector<double> detail;
            if (details.size() == 3) {
                CDisplayUser::Until([&] { return !InkBox(Shown(details[1].area)).IsEmpty(); });
                for (const SDetail& seen : details) detail.push_back(FineDetail(Shown(seen.area)));
            } else {
                fault("the design holds no text");
            }
            bool printing = false;
            for (int page = 0; page < 3 && !printing; ++page) {
                wxWindow* before = nullptr;
                InProgram([&] {
                    before = CZindarexApp::GetInstance()->GetWizard()->GetCurrentPage();
                    testing::Press(testing::Named<wxWindow>(frame, "NextButton"));
                });
                CDisplayUser::Until([&] {
                    wxWindow* now = nullptr;
                    InProgram(
                        [&] { now = CZindarexApp::GetInstance()->GetWizard()->GetCurrentPage(); });
                    printing = dynamic_cast<CPrintPanel*>(now) != nullptr;
                    return now != before;
                });
            }
            if (printing) {
                const SArea preview = ask([] {
                    auto* page = dynamic_cast<CPrintPanel*>(
                        CZindarexApp::GetInstance()->GetWizard()->GetCurrentPage());
                    CPrintPreview* shown = page ? page->GetPreview() : nullptr;
                    if (!shown) return SArea{};
                    const CDoubleRect sheets = shown->GetViewRect();
                    return OnScreen(*shown, wxRect(int(sheets.x), int(sheets.y), int(sheets.width),
                                                   int(sheets.height)));
                });
                // The text on the sheet, once it shows.
                wxImage sheets;
                wxRect text;
                CDisplayUser::Until([&] {
                    sheets = Shown(preview);
                    text = sheets.IsOk() ? SmallTextBox(sheets) : wxRect();
                    return !text.IsEmpty();
                });
                details.push_back({"the text on the print preview's sheet", preview});
                detail.push_back(text.IsEmpty() ? 0 : FineDetail(sheets.GetSubImage(text)));
            } else {
                fault("Next did not reach the print page");
            }
            for (std::size_t i = 0; i < detail.size(); ++i)
                std::printf("detail finer than 2 x 2 pixels in %s: %.3f\n", details[i].what,
                            detail[i]);
            // Near the toolkit's own texts: a third of theirs at least, where a picture drawn at
            // half the resolution and doubled has none.
            for (std::size_t i = 1; i < detail.size(); ++i) {
                if (detail[i] < detail[0] / 3)
                    fault(std::string(details[i].what) + " holds " + std::to_string(detail[i]) +
                          " of its detail finer than 2 x 2 pixels where the menu bar holds " +
                          std::to_string(detail[0]));
            }
            quit.Done();
        });
        wxTheApp->OnRun();
        user.join();
        for (const std::string& what : faults) ADD_FAILURE() << what;
    });
}

// What the table editor shows of a new table, measured in the toolkit's pixels from the screen
// of a run at one scale: the first text of the grid's cells (its ink), the widths of the columns,
// the window's width, which leaves room for the table at that size, and its height inside the
// manager's frame, as the X server has the window; at scale 2, how much of that text's detail is
// finer than 2 x 2 pixels against the menu bar's texts; and the grid's strip beyond the table's
// column, from under the column header to the grid's bottom right corner, each of its pixels the
// grey level of the screen's pixels it covers.
struct STableShown {
    double textWidth = 0;
    double textHeight = 0;
    std::vector<double> columns;
    double detail = 0;
    double menuDetail = 0;
    int window = 0;
    int windowHeight = 0;
    int stripWidth = 0;
    int stripHeight = 0;
    std::vector<int> strip;
};

// The grey level of each pixel of the toolkit's in the picture of the screen's pixels, row by row:
// the mean of the scale x scale screen pixels it covers.
std::vector<int> ToolkitGreys(const wxImage& picture, int scale) {
    std::vector<int> greys;
    for (int y = 0; y + scale <= picture.GetHeight(); y += scale) {
        for (int x = 0; x + scale <= picture.GetWidth(); x += scale) {
            int sum = 0;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    sum += (picture.GetRed(x + dx, y + dy) * 30 +
                            picture.GetGreen(x + dx, y + dy) * 59 +
                            picture.GetBlue(x + dx, y + dy) * 11) /
                           100;
                }
            }
            greys.push_back(sum / (scale * scale));
        }
    }
    return greys;
}

// The line the run at one scale writes, and what the parent reads back from it.
constexpr const char* TableLine = "table editor shows";

std::optional<STableShown> ReadTableLine(const std::string& output) {
    const std::size_t at = output.find(TableLine);
    if (at == std::string::npos) return std::nullopt;
    std::istringstream line(output.substr(at + std::strlen(TableLine), output.find('\n', at) - at));
    STableShown shown;
    std::size_t count = 0;
    line >> shown.textWidth >> shown.textHeight >> shown.detail >> shown.menuDetail >>
        shown.window >> shown.windowHeight >> count;
    shown.columns.resize(count);
    for (double& width : shown.columns) line >> width;
    line >> shown.stripWidth >> shown.stripHeight;
    if (!line || shown.stripWidth < 0 || shown.stripHeight < 0) return std::nullopt;
    shown.strip.resize(std::size_t(shown.stripWidth) * std::size_t(shown.stripHeight));
    for (int& grey : shown.strip) line >> grey;
    if (!line) return std::nullopt;
    return shown;
}

TEST(HighDensityTableEditorGuiTest, TheTableShowsAtItsPrintedSizeAtTheScreensResolution) {
    if (std::getenv(WorldVariable)) {
        // The run at one scale: a new table on the first design, opened in the table editor.
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        const double scale = frame->GetContentScaleFactor();
        testing::CQuitWhenDone quit(*frame);
        CEditor* canvas = testing::FirstDesignCanvas(*frame, true);
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(testing::WaitFor([&] { return canvas->IsShownOnScreen(); }));
        std::vector<std::string> faults;
        std::thread user([&] {
            const auto scaled = [scale](wxWindow& window, const wxRect& client) {
                const wxPoint at = window.ClientToScreen(client.GetTopLeft());
                return SArea{int(at.x * scale), int(at.y * scale), int(client.width * scale),
                             int(client.height * scale)};
            };
            // The editor runs its own loop: opened from the program's loop, not waited for.
            wxTheApp->CallAfter([canvas] { canvas->EditSelected(); });
            struct SGrid {
                bool shown = false;
                SArea text;
                SArea menu;
                // In the toolkit's pixels from the native window's top-left corner.
                wxRect strip;
                std::vector<double> columns;
                int window = 0;
                Window native = None;
            };
            SGrid grid;
            CDisplayUser::Until([&] {
                InProgram([&] {
                    auto* dialog = testing::RunningFrame<CEditTableDialog>();
                    CTableCtrl* table = dialog ? dialog->GetTableCtrl() : nullptr;
                    if (!table || !table->IsShownOnScreen()) return;
                    const CGraphicTable& model = *table->GetTable();
                    const ttm::CMatrix& view = table->GetViewMatrix();
                    grid.columns.clear();
                    for (int c = 0; c < model.GetColCount(); ++c) {
                        if (!model.GetCol(c)->IsVisible()) continue;
                        const double width = model.GetCol(c)->GetLayoutWidth();
                        const CDoublePoint from = ttm::CMatrix::TransformPoint(view, {0, 0});
                        const CDoublePoint to = ttm::CMatrix::TransformPoint(view, {width, 0});
                        grid.columns.push_back(to.x - from.x);
                    }
                    for (int r = 0; r < model.GetRowCount() && !grid.shown; ++r) {
                        for (int c = 0; c < model.GetColCount() && !grid.shown; ++c) {
                            const tolv::P<CGraphicTable::CCell> cell = model.GetCell(r, c);
                            const wxRichTextBuffer* text = cell->ReadText();
                            if (!model.GetCol(c)->IsVisible() || !text || text->GetText().empty())
                                continue;
                            // The cell inside its frame lines.
                            const CDoubleRect box =
                                ttm::CMatrix::TransformRect(view, table->GetCellRect(*cell));
                            const wxRect inside = wxRect(int(box.x) + 2, int(box.y) + 2,
                                                         int(box.width) - 3, int(box.height) - 3)
                                                      .Intersect(wxRect(table->GetClientSize()));
                            grid.text = scaled(*table, inside);
                            grid.shown = !inside.IsEmpty();
                        }
                    }
                    grid.window = dialog->GetSize().x;
                    grid.native = testing::XWindowOf(*dialog);
                    // Beyond the table's column and the frame around its current cell.
                    const CDoubleRect shown =
                        ttm::CMatrix::TransformRect(view, model.GetBoundingRect());
                    const CDoubleRect canvas = table->GetCanvasRect();
                    const wxSize client = table->GetClientSize();
                    const int left = int(std::ceil(shown.x + shown.width)) + 3;
                    gint nativeX = 0;
                    gint nativeY = 0;
                    gdk_window_get_origin(gtk_widget_get_window(dialog->GetHandle()), &nativeX,
                                          &nativeY);
                    const wxPoint at = table->ClientToScreen(wxPoint(left, int(canvas.y)));
                    grid.strip = wxRect(at.x - nativeX, at.y - nativeY, client.x - left,
                                        client.y - int(canvas.y));
                    if (wxMenuBar* bar = dialog->GetMenuBar())
                        grid.menu = scaled(*bar, wxRect(bar->GetClientSize()));
                });
                return grid.shown;
            });
            if (!grid.shown) {
                faults.push_back("the table editor showed no text in its grid");
            } else {
                // Drawn once the text's ink shows.
                wxImage text;
                wxRect ink;
                CDisplayUser::Until([&] {
                    text = Shown(grid.text);
                    ink = text.IsOk() ? InkBox(text) : wxRect();
                    return !ink.IsEmpty();
                });
                const double detail = ink.IsEmpty() ? 0 : FineDetail(text.GetSubImage(ink));
                const double menu = FineDetail(Shown(grid.menu));
                // The window inside the manager's frame as the X server has it: its height, and
                // its place, from which the strip is read. A manager may put it at an odd pixel
                // of the screen at scale 2, half a pixel of the toolkit's off its own idea.
                int height = 0;
                SArea strip{0, 0, int(grid.strip.width * scale), int(grid.strip.height * scale)};
                if (Display* display = XOpenDisplay(nullptr)) {
                    XWindowAttributes attributes{};
                    if (XGetWindowAttributes(display, grid.native, &attributes))
                        height = int(attributes.height / scale);
                    Window child = None;
                    XTranslateCoordinates(display, grid.native, DefaultRootWindow(display), 0, 0,
                                          &strip.x, &strip.y, &child);
                    strip.x += int(grid.strip.x * scale);
                    strip.y += int(grid.strip.y * scale);
                    XCloseDisplay(display);
                }
                const wxImage picture = Shown(strip);
                const int factor = int(scale);
                const std::vector<int> greys =
                    picture.IsOk() ? ToolkitGreys(picture, factor) : std::vector<int>();
                const int stripWidth = picture.IsOk() ? picture.GetWidth() / factor : 0;
                std::string line =
                    std::string(TableLine) + " " + std::to_string(ink.width / scale) + " " +
                    std::to_string(ink.height / scale) + " " + std::to_string(detail) + " " +
                    std::to_string(menu) + " " + std::to_string(grid.window) + " " +
                    std::to_string(height) + " " + std::to_string(grid.columns.size());
                for (const double width : grid.columns) line += " " + std::to_string(width);
                line += " " + std::to_string(stripWidth) + " " +
                        std::to_string(stripWidth > 0 ? int(greys.size()) / stripWidth : 0);
                for (const int grey : greys) line += " " + std::to_string(grey);
                std::printf("%s\n", line.c_str());
            }
            wxTheApp->CallAfter([] {
                if (auto* dialog = testing::RunningFrame<CEditTableDialog>())
                    testing::Press(dialog->FindWindow(CEditTableDialog::IdCancel));
            });
            CDisplayUser::Until([] {
                bool open = true;
                InProgram([&] { open = testing::RunningFrame<CEditTableDialog>() != nullptr; });
                return !open;
            });
            quit.Done();
        });
        wxTheApp->OnRun();
        user.join();
        for (const std::string& what : faults) ADD_FAILURE() << what;
        return;
    }
    std::map<int, STableShown> shown;
    for (const int scale : {1, Scale}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const std::string output = testing::RunCaseInEmptyWorld(
            "tablescale", WorldVariable, Screen, {{"GDK_SCALE", std::to_string(scale)}});
        const std::optional<STableShown> read = ReadTableLine(output);
        ASSERT_TRUE(read.has_value()) << output;
        shown[scale] = *read;
    }
    const STableShown& flat = shown[1];
    const STableShown& dense = shown[Scale];
    // The same sizes in the toolkit's pixels, within a pixel.
    EXPECT_GT(flat.textWidth, 0);
    EXPECT_NEAR(dense.textWidth, flat.textWidth, 1.0);
    EXPECT_NEAR(dense.textHeight, flat.textHeight, 1.0);
    ASSERT_EQ(dense.columns.size(), flat.columns.size());
    ASSERT_FALSE(flat.columns.empty());
    for (std::size_t c = 0; c < flat.columns.size(); ++c)
        EXPECT_NEAR(dense.columns[c], flat.columns[c], 1.0) << "column " << c;
    // The controls beside the table may take a pixel or two more or less.
    EXPECT_NEAR(dense.window, flat.window, 4);
    // As high inside the manager's frame, which the manager draws in the screen's pixels.
    EXPECT_GT(flat.windowHeight, 0);
    EXPECT_NEAR(dense.windowHeight, flat.windowHeight, 1);
    // The strip beyond the table's column, aligned at the grid's bottom right corner, shows what
    // it shows at scale 1: no pixel lighter or darker by more than what smoothing gives.
    ASSERT_GT(flat.stripWidth, 2);
    ASSERT_GT(flat.stripHeight, 16);
    const int width = std::min(flat.stripWidth, dense.stripWidth) - 1;
    const int height = std::min(flat.stripHeight, dense.stripHeight);
    int differing = 0;
    std::string first;
    for (int y = 1; y <= height; ++y) {
        for (int x = 1; x <= width; ++x) {
            const int seen = dense.strip[std::size_t((dense.stripHeight - y) * dense.stripWidth +
                                                     dense.stripWidth - x)];
            const int expected = flat.strip[std::size_t((flat.stripHeight - y) * flat.stripWidth +
                                                        flat.stripWidth - x)];
            if (std::abs(seen - expected) <= 12) continue;
            if (differing++ == 0)
                first = std::to_string(x) + " from the right, " + std::to_string(y) +
                        " from the bottom: " + std::to_string(seen) + " against " +
                        std::to_string(expected);
        }
    }
    EXPECT_EQ(differing, 0)
        << "pixels of the strip beyond the table's column differ from scale 1's, "
        << "the first " << first;
    // Drawn at the screen's resolution: near the toolkit's own texts, where a text drawn at half
    // the resolution and doubled has no detail finer than 2 x 2 pixels.
    EXPECT_GE(dense.detail, dense.menuDetail / 3)
        << "the menu bar holds " << dense.menuDetail << " of its detail finer than 2 x 2 pixels";
}

}  // namespace
}  // namespace jek
