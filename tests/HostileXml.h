// Documents made to hurt an XML reader, for the tests of every reader that takes XML from
// outside: each names the root element it wraps, so a reader sees its own kind of document, and
// says what a sound reader makes of it: a refusal whose reason holds the given words, or a load.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct HostileXml {
    const char* name;
    std::string text;
    // Empty: the document loads. Otherwise words of the refusal's reason.
    const char* refusal;
};

constexpr std::size_t HostileBytes = std::size_t{16} << 20;

inline std::string XmlHeader() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}

// The cases, with the root element named root and the body put inside it.
inline std::vector<HostileXml> HostileXmlCases(const std::string& root) {
    std::vector<HostileXml> cases;
    {
        std::string text = XmlHeader() + "<" + root + ">";
        text.reserve(text.size() + 7'000'000);
        for (int i = 0; i < 1'000'000; ++i) text += "<a>";
        for (int i = 0; i < 1'000'000; ++i) text += "</a>";
        cases.push_back({"a million nested elements", text + "</" + root + ">", "deeper than"});
    }
    cases.push_back(
        {"one 16 MB attribute",
         XmlHeader() + "<" + root + " long=\"" + std::string(HostileBytes, 'x') + "\"/>", ""});
    {
        std::string text = XmlHeader() + "<" + root;
        for (int i = 0; i < 100'000; ++i) text += " a" + std::to_string(i) + "=\"1\"";
        cases.push_back({"100,000 attributes", text + "/>", "attributes"});
    }
    {
        // Lines, so that the reader gets the text in many pieces.
        std::string line(63, 't');
        line += '\n';
        std::string body;
        body.reserve(HostileBytes);
        while (body.size() < HostileBytes) body += line;
        cases.push_back(
            {"16 MB of text", XmlHeader() + "<" + root + ">" + body + "</" + root + ">", ""});
    }
    {
        std::string text = XmlHeader() + "<!DOCTYPE " + root + " [\n<!ENTITY l0 \"lol\">\n";
        for (int i = 1; i <= 9; ++i) {
            text += "<!ENTITY l" + std::to_string(i) + " \"";
            for (int j = 0; j < 10; ++j) text += "&l" + std::to_string(i - 1) + ";";
            text += "\">\n";
        }
        cases.push_back(
            {"a billion laughs", text + "]>\n<" + root + ">&l9;</" + root + ">", "entities"});
    }
    cases.push_back({"an external entity to a local file",
                     XmlHeader() + "<!DOCTYPE " + root +
                         " [\n<!ENTITY secret SYSTEM \"file:///etc/passwd\">\n]>\n<" + root +
                         ">&secret;</" + root + ">",
                     "entities"});
    return cases;
}

}  // namespace testsupport
