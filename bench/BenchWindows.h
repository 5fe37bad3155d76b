// What the benchmarks that open windows share: the run layout the program was built into, the
// program's resources from its skin folder, and one shown frame of a given client size.
#pragma once

#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <filesystem>

// The folder above the program's bin/, where skins/ and data/ lie.
inline std::filesystem::path BenchRunLayout() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Loads the joined resource file of the run layout once, with every standard handler; aborts
// when it is missing.
inline void LoadBenchResources() {
    static bool loaded = false;
    if (loaded) return;
    wxXmlResource::Get()->InitAllHandlers();
    const std::filesystem::path file = BenchRunLayout() / "skins" / "vellumor" / "jek.xrc";
    if (!wxXmlResource::Get()->Load(wxString::FromUTF8(file.string()))) std::abort();
    loaded = true;
}

// A frame at the screen's corner with that client size, shown; made on the first call and kept.
inline wxFrame* BenchFrame(const wxSize& clientSize) {
    static wxFrame* frame = [&clientSize] {
        auto* f = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0));
        f->SetClientSize(clientSize);
        f->Show();
        return f;
    }();
    return frame;
}
