// A skin for tests: the default colours, the pictures a test gives it by name, and a record of
// every picture asked for.
#pragma once

#include <wx/bitmap.h>
#include <wx/richtext/richtextbuffer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "wxutil/SkinServices.h"

namespace jek::testing {

class CPictureSkin : public ISkinServices {
public:
    void Add(const wxString& name, const wxBitmap& picture) { m_pictures[name] = picture; }

    wxColour GetColour(int slot) const override { return DefaultSkinColour(slot); }
    const wxBitmap* GetBitmap(const wxString& name) override {
        asked.push_back(std::string(name.utf8_str().data()));
        const auto found = m_pictures.find(name);
        return found == m_pictures.end() ? nullptr : &found->second;
    }
    const wxCursor* GetCursor(int) override { return nullptr; }
    const wxBitmap* GetStyledText(const wxString&, int, int) override { return nullptr; }
    std::unique_ptr<wxRichTextBuffer> NewRichTextBuffer(const wxRichTextBuffer*) override {
        return std::make_unique<wxRichTextBuffer>();
    }

    std::vector<std::string> asked;

private:
    std::map<wxString, wxBitmap> m_pictures;
};

}  // namespace jek::testing
