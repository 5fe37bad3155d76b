// Zip files for the package suites: every entry of a package with its bytes, and a package made
// from such a list; and the XML a writer puts under a root, as the suites compare it.
#pragma once

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace jek::testing {

using Entries = std::map<std::string, std::string>;

inline Entries EntriesOf(const std::string& path) {
    Entries entries;
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file, wxConvUTF8);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry())) {
        std::string bytes;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, zip.LastRead());
        entries[entry->GetName().utf8_string()] = bytes;
    }
    return entries;
}

// The entries deflated, those named in stored kept as they are.
inline std::string ZipOf(const Entries& content, const std::set<std::string>& stored = {}) {
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory, -1, wxConvUTF8);
        for (const auto& [name, data] : content) {
            auto* entry = new wxZipEntry(wxString::FromUTF8(name));
            if (stored.count(name)) entry->SetMethod(wxZIP_METHOD_STORE);
            zip.PutNextEntry(entry);
            zip.Write(data.data(), data.size());
        }
        zip.Close();
    }
    std::string out(memory.GetLength(), '\0');
    memory.CopyTo(out.data(), out.size());
    return out;
}

// The document, indented by one blank, whose root of that name the writer fills.
inline std::string XmlOf(const wxString& rootName, const std::function<void(wxXmlNode*)>& fill) {
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, rootName);
    document.SetRoot(root);
    fill(root);
    wxStringOutputStream out;
    document.Save(out, 1);
    return out.GetString().utf8_string();
}

// Whether both packages hold the same entries with the same bytes; the failure names the
// entries that differ instead of printing every byte.
inline ::testing::AssertionResult SameEntries(const Entries& expected, const Entries& actual) {
    std::string differing;
    for (const auto& [name, bytes] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end() || found->second != bytes) differing += " " + name;
    }
    for (const auto& [name, bytes] : actual) {
        if (!expected.count(name)) differing += " " + name;
    }
    if (differing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "entries that differ:" << differing;
}

// A text styled as the program styles its texts: the paragraphs carry the look (face, size,
// colour, weight, alignment, and tab stops that are set but none, as the skin's normal style
// has them) and the runs carry nothing of their own; a second paragraph has two tab stops.
inline wxRichTextBuffer StyledText() {
    wxRichTextAttr look;
    look.SetFontFaceName(wxS("Liberation Serif"));
    look.SetFontSize(22);
    look.SetFontWeight(wxFONTWEIGHT_BOLD);
    look.SetTextColour(wxColour(0xD9, 0xB4, 0x5A));
    look.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    look.SetTabs(wxArrayInt());
    wxRichTextAttr stops = look;
    wxArrayInt positions;
    positions.Add(100);
    positions.Add(250);
    stops.SetTabs(positions);
    wxRichTextBuffer buffer;
    for (const wxRichTextAttr& attr : {look, stops}) {
        auto* paragraph = new wxRichTextParagraph(&buffer);
        paragraph->SetAttributes(attr);
        paragraph->AppendChild(new wxRichTextPlainText(wxS("Side\tOne"), paragraph));
        buffer.AppendChild(paragraph);
    }
    buffer.UpdateRanges();
    return buffer;
}

// Whether both texts have the same paragraphs with the same attributes and the same runs.
inline ::testing::AssertionResult SameText(const wxRichTextBuffer& expected,
                                           const wxRichTextBuffer& actual) {
    if (expected.GetChildCount() != actual.GetChildCount()) {
        return ::testing::AssertionFailure() << "paragraphs: " << actual.GetChildCount();
    }
    for (size_t i = 0; i < expected.GetChildCount(); ++i) {
        const wxRichTextObject& a = *expected.GetChild(i);
        const wxRichTextObject& b = *actual.GetChild(i);
        if (!(a.GetAttributes() == b.GetAttributes()) ||
            a.GetAttributes().GetTabs().GetCount() != b.GetAttributes().GetTabs().GetCount()) {
            return ::testing::AssertionFailure() << "paragraph " << i << " attributes differ";
        }
        if (a.GetTextForRange(a.GetRange()) != b.GetTextForRange(b.GetRange())) {
            return ::testing::AssertionFailure() << "paragraph " << i << " text differs";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace jek::testing
