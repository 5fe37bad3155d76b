// The program's command line: its table (one optional file, and the switch "open" that is
// declared and never read), the arguments as the toolkit takes them, and the file it names.
#pragma once

#include <wx/cmdline.h>
#include <wx/string.h>

#include <vector>

namespace jek {

// Appends the program's entries to the parser, after the toolkit's own: an optional string
// parameter "input file" and the switch "open" ("open given file").
void AddProgramCommandLine(wxCmdLineParser& parser);

// Parses without a word (the toolkit's own start reports an error and the usage text on the
// standard error); answers the first parameter, or the empty text when there is none.
wxString FirstParameter(wxCmdLineParser& parser);

// The process arguments as the toolkit's wide texts, each decoded from UTF-8 (a name that is not
// UTF-8 is decoded by the file-name rule of the system), followed by a null entry. The vector
// stays valid while the object lives.
class CArguments {
public:
    CArguments(int argc, const char* const* argv);
    CArguments(const CArguments&) = delete;
    CArguments& operator=(const CArguments&) = delete;

    int Count() const { return static_cast<int>(m_texts.size()); }
    wxChar** Vector() { return m_vector.data(); }
    const wxString& operator[](int index) const { return m_texts.at(index); }

private:
    std::vector<wxString> m_texts;
    std::vector<std::vector<wxChar>> m_copies;
    std::vector<wxChar*> m_vector;
};

}  // namespace jek
