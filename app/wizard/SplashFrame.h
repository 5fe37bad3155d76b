// The picture shown while the program starts: a frame without caption or border, as large as the
// skin's "Splash.png", which it paints.
#pragma once

#include <wx/frame.h>

namespace jek {

class CSplashFrame : public wxFrame {
public:
    CSplashFrame();

private:
    void OnPaint(wxPaintEvent& event);
};

}  // namespace jek
