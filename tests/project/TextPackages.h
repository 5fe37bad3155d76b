// Project packages whose texts are as large as a test needs: a project of a few texts saved
// through the project's own classes, its text entries then replaced by documents of exact sizes;
// and what a suite checks after an open that was refused.
#pragma once

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/FormatsManager.h"
#include "model/GraphicText.h"
#include "project/Project.h"
#include "tests/FileContents.h"
#include "tests/PeakMemory.h"
#include "tests/project/PackageSupport.h"
#include "wxutil/WXError.h"

namespace jek::testing {

// How a document's text is laid out: lines of 50 characters, each a paragraph, or one paragraph.
enum class TextForm { Lines, OneParagraph };

// A rich-text document of exactly that many bytes; the last paragraph is filled up to the size.
inline std::string TextDocument(std::size_t size, TextForm form = TextForm::Lines) {
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
        "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout>\n";
    const std::string tail =
        "<paragraph><text>x</text></paragraph>\n</paragraphlayout></richtext>\n";
    std::string document = head;
    const std::string line =
        "<paragraph><text>A line of a text far longer than any cover holds</text></paragraph>\n";
    while (form == TextForm::Lines && document.size() + line.size() + tail.size() <= size)
        document += line;
    document += tail;
    EXPECT_LE(document.size(), size);
    document.insert(document.size() - tail.size() + 17, size - document.size(), 'x');
    EXPECT_EQ(document.size(), size);
    return document;
}

// A text's document of that many paragraphs, each of that many empty runs: an open counts what
// costs memory however few its bytes.
inline std::string CountedDocument(std::uint64_t paragraphs, std::uint64_t runs) {
    std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
        "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout>";
    std::string paragraph = "<paragraph/>";
    if (runs > 0) {
        paragraph = "<paragraph>";
        for (std::uint64_t r = 0; r < runs; ++r) paragraph += "<text/>";
        paragraph += "</paragraph>";
    }
    for (std::uint64_t p = 0; p < paragraphs; ++p) document += paragraph;
    return document + "</paragraphlayout></richtext>\n";
}

// The standard formats, loaded once.
inline void LoadStandardFormats() {
    CFormatsManager* manager = CFormatsManager::GetInstance();
    if (!manager->FindFormat(wxS("standard.a4.jewel-case"))) {
        ASSERT_TRUE(manager->Load(
            wxString::FromUTF8(VELLUMOR_SOURCE_DIR "/resources/data/formats.xml"), true));
    }
}

// Saves a project whose jewel-case front holds texts of those words, in that order; answers the
// names of their entries in the same order.
inline std::vector<std::string> SaveProjectWithTexts(const std::string& path,
                                                     const std::vector<wxString>& words) {
    const tolv::P<CProject> project = CProject::NewInstance();
    const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
    jewel->SetFormat(tolv::P<CDocumentFormat>(
        CFormatsManager::GetInstance()->FindFormat(wxS("standard.a4.jewel-case"))));
    jewel->m_used = true;
    for (const wxString& word : words) {
        wxRichTextBuffer buffer;
        buffer.AddParagraph(word);
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(buffer);
        jewel->m_items.at(0)->GetGraphicDocument()->Add(text);
    }
    project->Save(wxString::FromUTF8(path));
    std::vector<std::string> names(words.size());
    for (const auto& [name, bytes] : EntriesOf(path)) {
        if (bytes.find("<richtext") == std::string::npos) continue;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (bytes.find(">" + words[i].utf8_string() + "<") != std::string::npos)
                names[i] = name;
        }
    }
    for (const std::string& name : names) EXPECT_FALSE(name.empty());
    return names;
}

// The package with those entries' bytes replaced (or added).
inline void ReplaceEntries(const std::string& path, const Entries& replacements) {
    Entries entries = EntriesOf(path);
    for (const auto& [name, bytes] : replacements) entries[name] = bytes;
    testsupport::WriteFileBytes(path, ZipOf(entries));
}

// Saves a project of texts of those sizes, in that form; answers their entries' names.
inline std::vector<std::string> SaveProjectOfTexts(const std::string& path,
                                                   const std::vector<std::size_t>& sizes,
                                                   TextForm form) {
    std::vector<wxString> words;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        words.push_back(wxString::FromUTF8("T" + std::to_string(i)));
    const std::vector<std::string> entries = SaveProjectWithTexts(path, words);
    Entries replaced;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        replaced[entries.at(i)] = TextDocument(sizes[i], form);
    ReplaceEntries(path, replaced);
    return entries;
}

// The texts of the project's jewel-case front, in their order.
inline std::vector<const wxRichTextBuffer*> TextsOf(const CProject& project) {
    const tolv::P<CGraphicDocument> design =
        project.GetDocument(TargetJewelCase)->m_items.at(0)->GetGraphicDocument();
    std::vector<const wxRichTextBuffer*> texts;
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        if (const auto* text = dynamic_cast<const CGraphicText*>(design->GetElement(i).get()))
            texts.push_back(text->GetRichTextBuffer());
    }
    return texts;
}

inline std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        files.insert(file.path().filename().string());
    }
    return files;
}

// Opens the package into the project; answers how far the process's peak memory grew, in KiB.
inline long PeakGrowthOfLoad(CProject& project, const std::string& path) {
    testsupport::ResetPeak();
    const long before = testsupport::PeakKiB();
    project.Load(wxString::FromUTF8(path));
    return testsupport::PeakKiB() - before;
}

// The message of the error that refuses to open the package into the project; empty (and a
// failure) when it opens.
inline std::string RefusalOf(CProject& project, const std::string& package) {
    try {
        project.Load(wxString::FromUTF8(package));
    } catch (const wxutil::CWXError& error) {
        return error.GetWxMessage().utf8_string();
    }
    ADD_FAILURE() << "the package opened";
    return std::string();
}

// What an open that is refused must leave as it was: the project in hand (its file, its data and
// its first text) and the files of the package's folder, the package among them.
class CBeforeRefusedOpen {
public:
    CBeforeRefusedOpen(CProject& project, const std::string& package)
        : m_path(project.m_path),
          m_xml(XmlOf(project)),
          m_package(package),
          m_packageBytes(testsupport::ReadFileBytes(package)),
          m_files(FilesIn(std::filesystem::path(package).parent_path())) {}

    void ExpectUnchanged(CProject& project, const wxString& firstText) const {
        EXPECT_EQ(project.m_path, m_path);
        EXPECT_FALSE(project.IsChanged());
        EXPECT_EQ(XmlOf(project), m_xml);
        const std::vector<const wxRichTextBuffer*> texts = TextsOf(project);
        ASSERT_FALSE(texts.empty());
        ASSERT_NE(texts.front(), nullptr);
        EXPECT_EQ(texts.front()->GetText(), firstText);
        EXPECT_EQ(testsupport::ReadFileBytes(m_package), m_packageBytes);
        EXPECT_EQ(FilesIn(std::filesystem::path(m_package).parent_path()), m_files);
    }

private:
    static std::string XmlOf(CProject& project) {
        return testing::XmlOf(wxS("project"),
                              [&](wxXmlNode* root) { project.ToXml(root, nullptr, nullptr); });
    }

    wxString m_path;
    std::string m_xml;
    std::string m_package;
    std::string m_packageBytes;
    std::set<std::string> m_files;
};

// A text element of one paragraph of the words, 60 by 10 mm.
inline tolv::P<CGraphicText> TextOf(const wxString& words) {
    wxRichTextBuffer buffer;
    buffer.AddParagraph(words);
    const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetRichTextBuffer(buffer);
    text->SetSize({60, 10});
    return text;
}

}  // namespace jek::testing
