// An editing view on a project's design, as a design page shows it: in a frame of its own, 1000
// x 700, editable, with the design page's check of the whole project and of what the commands ask
// it to count besides.
#pragma once

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "editor/Editor.h"
#include "project/Project.h"

class CBenchDesignEditor {
public:
    CBenchDesignEditor(const tolv::P<jek::CProject>& project,
                       const tolv::P<jek::CGraphicDocument>& design)
        : frame(new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0), wxSize(1000, 700))),
          editor(new jek::CEditor(new wxPanel(frame))) {
        editor->SetSize(1000, 700);
        frame->Show();
        wxTheApp->Yield(true);
        editor->SetReadOnly(false);
        editor->SetDocument(design);
        editor->SetPackageCheck([project](const auto&... added) { project->CheckTexts(added...); });
        Paint();
    }
    ~CBenchDesignEditor() {
        frame->Destroy();
        wxTheApp->Yield(true);
    }
    CBenchDesignEditor(const CBenchDesignEditor&) = delete;
    CBenchDesignEditor& operator=(const CBenchDesignEditor&) = delete;

    void Paint() {
        editor->Refresh(false);
        editor->Update();
    }

    wxFrame* const frame;
    jek::CEditor* const editor;
};
