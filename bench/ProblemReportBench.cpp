// The problem report's page for a 4 MB log: the shipped template filled with the escaped log
// and labels, beside the same escaping and replacing written directly with std::string (English
// labels given, one escape loop appending character by character, one scan of the template).

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/BenchRatios.h"
#include "dialogs/ProblemReportPage.h"

namespace {

// 4 << 20 is 4,194,304 bytes. It is a lower bound for the log rather than its exact length, since
// Log() stops only after a whole line has reached it.
constexpr std::size_t LogSize = 4 << 20;

// Reads the whole file through its stream buffer, in binary mode so that line ends stay as they
// are on disk. A file that cannot be opened gives an empty string, not an exception.
std::string Template() {
    std::ifstream in(std::string(VELLUMOR_SOURCE_DIR) + "/resources/misc/problemreport.html",
                     std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Log lines as the program writes them, with the characters that need escaping now and then.
std::string Log() {
    const std::string lines[] = {
        "12:00:01 [jek] - Reading disc in drive /dev/sr0\n",
        "12:00:02 [freedb] - Match \"Songs & Stories\" <rock> found\n",
        "12:00:03 [formats] - loaded 12 formats from /opt/vellumor/data/formats.xml\n",
        "12:00:04 [jek] - Exception during 'send problem report' (Error): no browser\n"};
    std::string log;
    // The 128 spare bytes hold the overshoot of the last line, as each sample line is shorter than
    // that, so the string does not reallocate while it grows.
    log.reserve(LogSize + 128);
    for (std::size_t i = 0; log.size() < LogSize; ++i) log += lines[i % std::size(lines)];
    return log;
}

// The plain side repeats these five values in its label table; change both together, or the two
// benchmarks fill different pages.
jek::ProblemReportFacts Facts() {
    jek::ProblemReportFacts facts;
    facts.product = "0001";
    facts.edition = "Gold";
    facts.version = "1.01";
    facts.language = "de-de";
    facts.systemLanguage = "en-us";
    return facts;
}

void BM_ProblemReportPage(benchmark::State& state) {
    // Template, log and facts are built before the loop, so neither file reading nor log building
    // is timed.
    const std::string pageTemplate = Template();
    const std::string log = Log();
    const jek::ProblemReportFacts facts = Facts();
    for (auto _ : state) {
        std::string page = jek::FillProblemReport(pageTemplate, log, facts);
        benchmark::DoNotOptimize(page);
    }
    // Only the log's bytes count towards the throughput, not the template's or the labels'. Both
    // benchmarks count alike, so their rates can be compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}
BENCHMARK(BM_ProblemReportPage)->Unit(benchmark::kMillisecond);

// Looks at each source character once and appends to a separate string, so the ampersand that
// starts a replacement is not escaped again. The word rock in angle brackets grows from 6 to 12
// characters.
std::string PlainEscape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

void BM_PlainStringPage(benchmark::State& state) {
    const std::string pageTemplate = Template();
    const std::string log = Log();
    // The English labels, given rather than looked up.
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"NAMEDESC", "Name:"},
        {"EMAILDESC", "Email Address:"},
        {"EMAILIMPORTANT",
         "Please note that we can only answer your message if you provide your "
         "e-mail address."},
        {"THOUGHTSDESC", "Your Message:"},
        {"SYSTEMREPORTDESC", "System Report:"},
        {"REPORTTITLE", "Problem Report: Quoravel Vellumor"},
        {"TASKDESC", "Please fill out all fields. Thank you for your work!"},
        {"SUBMITCONTROLTEXT", "Submit"},
        {"ERRORTEXT", "There was a problem sending your message!"},
        {"SUCCESSTEXT", "Thank you for your report. We will get back to you as soon as possible."},
        {"THOUGHTS", ""},
        {"PRODUCT", "0001"},
        {"EDITION", "Gold"},
        {"VERSION", "1.01"},
        {"LANG", "de-de"},
        {"SYSLANG", "en-us"},
        {"ENCODING", "UTF-8"},
        {"FORMACTION", ""},
        {"FORMENCTYPE", "application/x-www-form-urlencoded"},
        {"TYPENAME", "Please enter your name."},
        {"TYPEEMAIL", "Please enter an email address so we can contact you if necessary."},
        {"INVALIDEMAIL",
         "The email address is not valid! Please enter a valid email address so "
         "we can contact you if necessary."},
        {"TYPEMESSAGE", "Please enter a message."}};
    for (auto _ : state) {
        // Rebuilt in every iteration so that escaping the labels and the log is part of the
        // measured time.
        std::vector<std::pair<std::string, std::string>> values;
        // The closing # keeps a name from matching a longer one that starts with it: #THOUGHTS#
        // does not match at #THOUGHTSDESC#, whatever the order of the table.
        for (const auto& [name, text] : labels)
            values.emplace_back("#" + name + "#", PlainEscape(text));
        values.emplace_back("#REPORT#", PlainEscape(log));
        std::string page;
        std::size_t at = 0;
        // The position moves through the template only. Inserted values are not scanned again, so
        // a # inside the log is never taken for a placeholder.
        while (at < pageTemplate.size()) {
            bool replaced = false;
            if (pageTemplate[at] == '#') {
                for (const auto& [placeholder, value] : values) {
                    // Near the template's end fewer characters than the placeholder may remain;
                    // compare then reports a difference instead of reading past the end.
                    if (pageTemplate.compare(at, placeholder.size(), placeholder) == 0) {
                        page += value;
                        at += placeholder.size();
                        replaced = true;
                        break;
                    }
                }
            }
            // Copies ordinary characters, and also a # that starts no known placeholder, which
            // therefore stays in the page as written. Each round moves on by at least one
            // character, so the loop ends.
            if (!replaced) page += pageTemplate[at++];
        }
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
}
BENCHMARK(BM_PlainStringPage)->Unit(benchmark::kMillisecond);
// The same log escaped into the same template on each side.
BENCH_RATIO(BM_ProblemReportPage, BM_PlainStringPage);

}  // namespace

int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
