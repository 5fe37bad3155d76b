// What the window tests of the controls share: the program's resources and pictures as the build
// renders them, a pause that lets simulated input arrive, and the pixels of a window on screen.
#pragma once

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include <functional>

#include "tests/support/EventPump.h"
#include "tests/wxutil/PictureSkin.h"
#include "wxutil/PendingEvents.h"

namespace jek::testing {

// The run layout's skin folder of this build.
inline wxString SkinFolder() { return wxString::FromUTF8(JEK_TEST_SKIN_DIR); }

// Loads the joined resource file once.
inline void LoadProgramResources() {
    static bool loaded = false;
    if (loaded) return;
    wxXmlResource::Get()->InitAllHandlers();
    ASSERT_TRUE(wxXmlResource::Get()->Load(SkinFolder() + wxS("/jek.xrc")));
    loaded = true;
}

// A skin that holds the rendered pictures of those names.
inline void AddSkinPictures(CPictureSkin& skin, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const wxString path = SkinFolder() + wxS("/") + wxString::FromUTF8(name);
        ASSERT_TRUE(wxFileName::FileExists(path)) << name;
        skin.Add(wxString::FromUTF8(name), wxBitmap(path, wxBITMAP_TYPE_PNG));
    }
}

// What the screen shows of the window's client area.
inline wxImage ScreenImage(wxWindow& window) {
    window.Refresh();
    window.Update();
    Settle();
    const wxSize size = window.GetClientSize();
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxScreenDC screen;
        wxMemoryDC dc(bitmap);
        dc.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    }
    return bitmap.ConvertToImage();
}

}  // namespace jek::testing
