#include "app/startup/CommandLine.h"

#include <wx/filename.h>
#include <wx/msgout.h>

namespace jek {

namespace {

// Takes the messages of the parse it stands around, and drops them.
class CSilentOutput : public wxMessageOutput {
public:
    CSilentOutput() : m_previous(wxMessageOutput::Set(this)) {}
    ~CSilentOutput() override { wxMessageOutput::Set(m_previous); }
    CSilentOutput(const CSilentOutput&) = delete;
    CSilentOutput& operator=(const CSilentOutput&) = delete;

    void Output(const wxString&) override {}

private:
    wxMessageOutput* m_previous;
};

}  // namespace

void AddProgramCommandLine(wxCmdLineParser& parser) {
    parser.AddParam(wxS("input file"), wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
    parser.AddSwitch(wxS("open"), wxS("open"), wxS("open given file"));
}

wxString FirstParameter(wxCmdLineParser& parser) {
    // A rejected command line still names its file: the first parameter counts whatever
    // followed it. The toolkit's own start has already told the user what it rejected, with the
    // usage text: said again here, the message stood twice.
    const CSilentOutput silent;
    parser.Parse(false);
    return parser.GetParamCount() > 0 ? parser.GetParam(0) : wxString();
}

CArguments::CArguments(int argc, const char* const* argv) {
    for (int i = 0; i < argc && argv && argv[i]; ++i) {
        wxString text = wxString::FromUTF8(argv[i]);
        if (text.empty() && argv[i][0] != '\0') text = wxString(argv[i], *wxConvFileName);
        m_texts.push_back(text);
    }
    m_copies.reserve(m_texts.size());
    for (const wxString& text : m_texts) {
        const wxChar* begin = text.wc_str();
        m_copies.emplace_back(begin, begin + text.length() + 1);
        m_vector.push_back(m_copies.back().data());
    }
    m_vector.push_back(nullptr);
}

}  // namespace jek
