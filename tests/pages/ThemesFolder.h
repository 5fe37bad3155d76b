// The themes the suites of the design pages share: the process-wide theme manager reads its
// folder once, so every suite of a program sees the same 25 themes, each with a thumbnail and one
// unfolded booklet design (a background and a box). Names sort as "Alpha", "beta",
// "Delta 03" ... "Delta 24", "gamma".
#pragma once

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "model/GraphicRectangle.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/TemporaryFolder.h"

namespace jek::testing {

inline const testsupport::TemporaryFolder& ThemesFolder() {
    static testsupport::TemporaryFolder folder{"theme-pages"};
    static const bool written = [] {
        std::vector<std::string> names = {"gamma", "Alpha", "beta"};
        for (int i = 3; i < 25; ++i)
            names.push_back(wxString::Format("Delta %02d", i).utf8_string());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const tolv::P<CTheme> theme = CTheme::NewInstance();
            wxImage thumbnail(128, 96);
            thumbnail.SetRGB(wxRect(0, 0, 128, 96), static_cast<unsigned char>(10 * i), 40, 90);
            theme->SetThumbnail(wxBitmap(thumbnail));
            // One unfolded booklet design.
            const tolv::P<CGraphicDocument> design = theme->GetItem(1)->GetGraphicDocument();
            const auto background = tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH,
                                                                        0.0, 0.0, 110.0, 180.0);
            background->SetTag(wxS("background"));
            design->Add(background);
            design->Add(tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 10.0, 10.0,
                                                          30.0, 30.0));
            EXPECT_NO_THROW(
                CTheme::Save(*theme, wxFileName(wxString::FromUTF8(folder.path()),
                                                wxString::FromUTF8(names[i]), wxS("jektheme"))));
        }
        CThemeManager::GetInstance().Load(wxFileName::DirName(wxString::FromUTF8(folder.path())));
        return true;
    }();
    (void)written;
    return folder;
}

}  // namespace jek::testing
