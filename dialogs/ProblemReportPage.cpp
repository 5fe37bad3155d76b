/*
 * Turns the log and the program's facts into a finished HTML page. ProblemReportValues first
 * gathers the texts unescaped in one table and then escapes them in a single loop, so an entry
 * added to the table is escaped like the others. FillProblemReport hands these pairs to
 * FillTemplate, with '#' as the mark around a placeholder's name.
 */
#include "dialogs/ProblemReportPage.h"

#include "foundation/core/StringLocalizer.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The label comes back unescaped; the loop in ProblemReportValues escapes it, and doing it here as
// well would escape it twice.
std::string Label(const tolv::String& key, const tolv::String& defaultText) {
    return tolv::toStdString(tolv::Translate(key, defaultText));
}

}  // namespace

// Copies the text in runs: `plain` is where the run not yet copied begins. For "a&b" the loop
// stops at index 1, appends "a" and the reference and sets `plain` to 2; the append after the loop
// adds "b". Bytes of multi-byte UTF-8 characters never equal one of the five ASCII characters, so
// they pass unchanged.
std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    // Leaves a sixteenth as room for references, 1700 bytes for a text of 1600; a text that needs
    // more still works, the string just grows.
    escaped.reserve(text.size() + text.size() / 16);
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* reference = nullptr;
        switch (text[i]) {
            case '&':
                reference = "&amp;";
                break;
            case '<':
                reference = "&lt;";
                break;
            case '>':
                reference = "&gt;";
                break;
            case '"':
                reference = "&quot;";
                break;
            case '\'':
                reference = "&#39;";
                break;
            default:
                // Continues the for loop, not the switch, so an ordinary character skips the
                // appends below and stays in the current run.
                continue;
        }
        escaped.append(text, plain, i - plain);
        escaped += reference;
        plain = i + 1;
    }
    // Adds what follows the last reference. When the text ends in an escaped character, `plain`
    // equals its size, which append accepts as an empty rest.
    escaped.append(text, plain, std::string_view::npos);
    return escaped;
}

TemplateValues ProblemReportValues(std::string_view log, const ProblemReportFacts& facts) {
    // The program's name goes in as it is, since the whole title is escaped later with the other
    // texts.
    const std::string title =
        SubstKey(TranslateToWx("jek.CApp.ProblemReport.Title", "Problem Report: %APPNAME%"),
                 wxS("APPNAME"), wxString::FromUTF8(facts.program))
            .utf8_string();
    const std::pair<const char*, std::string> texts[] = {
        {"NAMEDESC", Label("jek.CApp.ProblemReport.NameLabel", "Name:")},
        {"EMAILDESC", Label("jek.CApp.ProblemReport.EMailAddressLabel", "Email Address:")},
        {"EMAILIMPORTANT",
         Label("jek.CApp.ProblemReport.NeedEmailForAnswer",
               "Please note that we can only answer your message if you provide your e-mail "
               "address.")},
        {"THOUGHTSDESC", Label("jek.CApp.ProblemReport.MessageLabel", "Your Message:")},
        {"SYSTEMREPORTDESC", Label("jek.CApp.ProblemReport.SystemReportLabel", "System Report:")},
        {"REPORTTITLE", title},
        {"TASKDESC", Label("jek.CApp.ProblemReport.FillOutFields",
                           "Please fill out all fields. Thank you for your work!")},
        {"SUBMITCONTROLTEXT", Label("jek.CApp.ProblemReport.SubmitButton", "Submit")},
        {"ERRORTEXT",
         Label("jek.CApp.ProblemReport.ResultError", "There was a problem sending your message!")},
        {"SUCCESSTEXT", Label("jek.CApp.ProblemReport.ResultSuccess",
                              "Thank you for your report. We will get back to you as soon as "
                              "possible.")},
        // Filled in below: the log is escaped where it lies, not copied first.
        {"REPORT", std::string()},
        {"THOUGHTS", std::string()},
        {"PRODUCT", facts.product},
        {"EDITION", facts.edition},
        {"VERSION", facts.version},
        {"LANG", facts.language},
        {"SYSLANG", facts.systemLanguage},
        {"ENCODING", "UTF-8"},
        {"FORMACTION", facts.formAction},
        {"FORMENCTYPE", "application/x-www-form-urlencoded"},
        {"TYPENAME", Label("jek.CApp.ProblemReport.EnterName", "Please enter your name.")},
        {"TYPEEMAIL", Label("jek.CApp.ProblemReport.EnterEMail",
                            "Please enter an email address so we can contact you if necessary.")},
        {"INVALIDEMAIL",
         Label("jek.CApp.ProblemReport.InvalidEmail",
               "The email address is not valid! Please enter a valid email address so we can "
               "contact you if necessary.")},
        {"TYPEMESSAGE", Label("jek.CApp.ProblemReport.EnterMessage", "Please enter a message.")},
    };
    TemplateValues values;
    values.reserve(std::size(texts));
    // The name is a plain character pointer, so it is wrapped in a string_view to compare the
    // letters and not the addresses. For REPORT the log takes the place of the table's empty text.
    for (const auto& [name, text] : texts)
        values.emplace_back(name, EscapeHtml(std::string_view(name) == "REPORT" ? log : text));
    return values;
}

std::string FillProblemReport(std::string_view pageTemplate, std::string_view log,
                              const ProblemReportFacts& facts) {
    return FillTemplate(pageTemplate, '#', ProblemReportValues(log, facts));
}

}  // namespace jek
