#include "wxutil/FileNameText.h"

#include <glib.h>
#include <wx/strconv.h>

#include <string>

namespace jek {

namespace {

// A GTK program's file-name conversion gives every byte back; a program without windows (the
// tools, the headless tests) has the C library's, which does not: there the same UTF-8
// conversion with bytes kept stands in.
const wxMBConv& FileNameConversion() {
    static const wxMBConvUTF8 keptBytes(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    if (!wxConvFileName) return keptBytes;
    static const char probe[] = "\xE9\xFF";
    const wxWCharBuffer wide = wxConvFileName->cMB2WC(probe);
    if (!wide.data()) return keptBytes;
    const wxCharBuffer back = wxConvFileName->cWC2MB(wide.data());
    if (back.data() && std::string(back.data()) == probe) return *wxConvFileName;
    return keptBytes;
}

}  // namespace

wxString FileNameFromBytes(const std::string& bytes) {
    if (bytes.empty()) return wxString();
    wxString name(bytes.data(), FileNameConversion(), bytes.size());
    if (name.empty()) name = wxString::FromUTF8(bytes.data(), bytes.size());
    return name;
}

std::string FileNameBytes(const wxString& name) {
    if (name.empty()) return std::string();
    const wxCharBuffer bytes = name.mb_str(FileNameConversion());
    if (!bytes.data() || (bytes.length() == 0)) return name.utf8_string();
    return std::string(bytes.data(), bytes.length());
}

wxString DisplayFileName(const std::string& bytes) {
    if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr))
        return wxString::FromUTF8(bytes.data(), bytes.size());
    gchar* shown = g_filename_display_name(bytes.c_str());
    const wxString name = wxString::FromUTF8(shown);
    g_free(shown);
    return name;
}

}  // namespace jek
