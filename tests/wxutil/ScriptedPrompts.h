// Prompts for tests: every message box answers with the next scripted id (wxID_OK once the
// script is used up), text and file prompts with the next scripted value or Cancel, and each
// prompt is recorded.
#pragma once

#include <wx/defs.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "wxutil/Prompts.h"

namespace jek::testing {

class CScriptedPrompts : public IPrompts {
public:
    struct Message {
        std::string text;
        std::string caption;
        long style;
        // The window the message box belongs to, which the toolkit brings to the front with it.
        wxWindow* parent;
    };
    struct FileRequest {
        std::string title;
        std::string folder;
        std::string wildcard;
        long style;
    };

    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                    long style) override {
        messages.push_back({text.utf8_string(), caption.utf8_string(), style, parent});
        if (answers.empty()) return wxID_OK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool AskText(wxWindow*, const wxString&, const wxString&, wxString& value) override {
        return Answer(value);
    }
    bool AskFile(wxWindow*, const wxString& title, const wxString& folder,
                 const wxString& wildcard, long style, wxString& path) override {
        files.push_back({title.utf8_string(), folder.utf8_string(), wildcard.utf8_string(), style});
        return Answer(path);
    }

    // Message answers, in order.
    std::deque<int> answers;
    // Text and file answers, in order; an empty one is Cancel.
    std::deque<std::optional<wxString>> values;
    std::vector<Message> messages;
    std::vector<FileRequest> files;

private:
    bool Answer(wxString& value) {
        if (values.empty()) return false;
        const std::optional<wxString> answer = values.front();
        values.pop_front();
        if (!answer) return false;
        value = *answer;
        return true;
    }
};

// Installs the prompts for as long as it lives.
class CPromptsScope {
public:
    explicit CPromptsScope(IPrompts& prompts) { SetPrompts(&prompts); }
    ~CPromptsScope() { SetPrompts(nullptr); }
    CPromptsScope(const CPromptsScope&) = delete;
    CPromptsScope& operator=(const CPromptsScope&) = delete;
};

}  // namespace jek::testing
