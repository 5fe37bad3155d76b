// Projects of large texts for the benchmarks that time what the texts' limits cost: a project
// whose jewel case (on the standard A4 format) is its one used target, texts of words as a user
// writes them, and the same project read again from a saved file, its texts then as read.
// The including program defines VELLUMOR_SOURCE_DIR (the standard formats are read from there).
#pragma once

#include <wx/richtext/richtextbuffer.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/FormatsManager.h"
#include "model/GraphicText.h"
#include "project/Document.h"
#include "project/Item.h"
#include "project/Project.h"

namespace benchtexts {

// Words in lines of about 80 characters, ten lines a paragraph, up to that many characters.
inline wxString Words(std::size_t characters) {
    static const wxString line =
        wxS("The quick brown fox jumps over the lazy dog while the band plays on and on and ");
    wxString text;
    text.reserve(characters);
    std::size_t lines = 0;
    while (text.length() + line.length() + 1 < characters) {
        text += line;
        text += ++lines % 10 == 0 ? wxS('\n') : wxS(' ');
    }
    return text + wxString(wxS('x'), characters - text.length());
}

// A text element of the words, 100 x 40 mm, centred at (60, top).
inline tolv::P<jek::CGraphicText> TextOf(const wxString& words, double top) {
    wxRichTextBuffer buffer;
    buffer.AddParagraphs(words);
    const auto text = jek::CGraphicText::NewInstance();
    text->SetRichTextBuffer(buffer);
    text->SetSize({100, 40});
    text->SetCenter({60, top});
    return text;
}

// A new project whose one used target is the jewel case; nothing designed yet.
inline tolv::P<jek::CProject> JewelCaseProject() {
    jek::CFormatsManager* manager = jek::CFormatsManager::GetInstance();
    if (!manager->FindFormat(wxS("standard.a4.jewel-case")))
        manager->Load(wxString::FromUTF8(VELLUMOR_SOURCE_DIR "/resources/data/formats.xml"), true);
    const auto project = jek::CProject::NewInstance();
    const tolv::P<jek::CDocument> jewel = project->GetDocument(jek::TargetJewelCase);
    jewel->SetFormat(
        tolv::P<jek::CDocumentFormat>(manager->FindFormat(wxS("standard.a4.jewel-case"))));
    jewel->m_used = true;
    return project;
}

// The design of the jewel case's front.
inline tolv::P<jek::CGraphicDocument> FrontOf(const jek::CProject& project) {
    return project.GetDocument(jek::TargetJewelCase)->m_items.at(0)->GetGraphicDocument();
}

// A folder of the process's own under /tmp, made on first use; the program removes it.
inline const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/large-texts-bench-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return folder;
}

// The project saved and opened again: its texts as read from a file.
inline tolv::P<jek::CProject> ReadAgain(jek::CProject& project) {
    const wxString path = wxString::FromUTF8(Folder() + "/texts.jekprj");
    project.Save(path);
    const auto opened = jek::CProject::NewInstance();
    opened->Load(path);
    return opened;
}

}  // namespace benchtexts
