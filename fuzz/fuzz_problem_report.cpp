// Fills a problem report page: the input up to its first NUL byte is the template, the rest the
// log. The log's "<" never reaches the page as markup, and the page is the template with each of
// its placeholders replaced once, as a plain left-to-right reading of the template gives it.

#include <wx/init.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/ProblemReportPage.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr fuzzcheck::Checker check("problem report");

// The page as a second reading makes it: at each position the first placeholder "#NAME#" that
// starts there is replaced, anything else is copied.
std::string Expected(std::string_view pageTemplate, const jek::TemplateValues& values) {
    std::string page;
    std::size_t at = 0;
    while (at < pageTemplate.size()) {
        bool replaced = false;
        if (pageTemplate[at] == '#') {
            for (const auto& [name, value] : values) {
                const std::string placeholder = "#" + name + "#";
                if (pageTemplate.substr(at, placeholder.size()) == placeholder) {
                    page += value;
                    at += placeholder.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) page += pageTemplate[at++];
    }
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static wxInitializer toolkit(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string_view pageTemplate = input.substr(0, split);
    const std::string_view log =
        split < input.size() ? input.substr(split + 1) : std::string_view();

    jek::ProblemReportFacts facts;
    facts.product = "0001";
    facts.version = "1.01";
    facts.edition = "A & B";
    facts.language = "de-de";
    facts.systemLanguage = "en-us";
    const std::string page = jek::FillProblemReport(pageTemplate, log, facts);

    check(std::count(page.begin(), page.end(), '<') ==
              std::count(pageTemplate.begin(), pageTemplate.end(), '<'),
          "every \"<\" of the page is the template's");
    check(page == Expected(pageTemplate, jek::ProblemReportValues(log, facts)),
          "each placeholder of the template is replaced once");
    return 0;
}
