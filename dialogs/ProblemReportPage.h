// The page of a problem report: an HTML template whose "#NAME#" placeholders are filled with the
// form's labels, the application's log and a few facts about the program. Every inserted text is
// HTML-escaped and the template is read once, so nothing inserted is ever taken for markup or
// for a placeholder: a disc title in the log cannot put script into the page.
#pragma once

#include <string>
#include <string_view>

#include "wxutil/TemplateFill.h"

namespace jek {

// What the report tells beside the log.
struct ProblemReportFacts {
    // The program's name, which the title shows.
    std::string program;
    std::string product;
    std::string edition;
    std::string version;
    std::string language;
    std::string systemLanguage;
    // Where the form posts; empty when the report is only shown for copying.
    std::string formAction;
};

// The text with "&", "<", ">", '"' and "'" written as character references.
std::string EscapeHtml(std::string_view text);

// The 24 placeholders' names and their texts, escaped: the labels translated, the log as it is.
TemplateValues ProblemReportValues(std::string_view log, const ProblemReportFacts& facts);

// The template with the placeholders filled.
std::string FillProblemReport(std::string_view pageTemplate, std::string_view log,
                              const ProblemReportFacts& facts);

}  // namespace jek
