// The least a toolkit program does before its window answers: a frame with a File menu and a
// title of the program's kind, shown at once. StartupBench times its start beside the program's.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

// Outside an unnamed namespace: the application macro defines wxGetApp() for it, which would
// otherwise be an unused function of this file alone.
class BareFrameApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Bare Frame [unnamed]"), wxDefaultPosition,
                                  wxSize(800, 600));
        auto* file = new wxMenu();
        file->Append(wxID_NEW, wxS("&New\tCtrl+N"));
        file->Append(wxID_OPEN, wxS("&Open...\tCtrl+O"));
        file->AppendSeparator();
        file->Append(wxID_EXIT, wxS("E&xit\tAlt+F4"));
        auto* bar = new wxMenuBar();
        bar->Append(file, wxS("&File"));
        frame->SetMenuBar(bar);
        frame->Bind(wxEVT_MENU, [frame](wxCommandEvent&) { frame->Close(); }, wxID_EXIT);
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(BareFrameApp);
