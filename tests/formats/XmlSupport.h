// XML texts in and out of the toolkit's documents for the formats' tests, and the German locale
// under which the formats' files must read and write exactly as under the C locale.
#pragma once

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <clocale>
#include <memory>
#include <string>

namespace jek::testing {

inline std::unique_ptr<wxXmlDocument> ParseXml(const std::string& text) {
    auto document = std::make_unique<wxXmlDocument>();
    wxMemoryInputStream stream(text.data(), text.size());
    wxLogNull quiet;
    EXPECT_TRUE(document->Load(stream)) << text;
    return document;
}

// The document as the formats file writes it: UTF-8, one blank per level.
inline std::string XmlText(const wxXmlDocument& document) {
    wxStringOutputStream stream(nullptr, wxConvUTF8);
    EXPECT_TRUE(document.Save(stream, 1));
    return std::string(stream.GetString().utf8_str().data());
}

inline std::string ElementText(wxXmlNode* node) {
    wxXmlDocument document;
    document.SetRoot(node);
    std::string text = XmlText(document);
    document.DetachRoot();
    // Without the declaration and the final line end.
    text = text.substr(text.find('\n') + 1);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Switches the process to the German locale (decimal comma) for the test's length.
class ScopedGermanLocale {
public:
    ScopedGermanLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) {
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~ScopedGermanLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    ScopedGermanLocale(const ScopedGermanLocale&) = delete;
    ScopedGermanLocale& operator=(const ScopedGermanLocale&) = delete;
    bool IsActive() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

}  // namespace jek::testing
