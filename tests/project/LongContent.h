// The largest project the program's own commands make from a long disc content: every target used
// with its standard A4 format, a table of contents as Insert > Table of Contents makes it on every
// cover, and a data content of files whose names (and titles) take 64 characters, each with a
// size and a play length, so that every column of the tables is filled. Its texts carry the
// program's own style (CProgramStyle), as the program writes them.
#pragma once

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdint>

#include "app/skin/SkinManager.h"
#include "formats/FormatsManager.h"
#include "model/GraphicTable.h"
#include "project/Content.h"
#include "project/ContentFill.h"
#include "project/Document.h"
#include "project/Item.h"
#include "project/Project.h"

namespace jek::testing {

// While it lives, every new text takes the basic style of the program's skin, as in the program:
// without it a text has no style to write and its entry is smaller than the program's.
class CProgramStyle {
public:
    CProgramStyle()
        : m_skin(CSkinManager::NewInstance(wxFileName::DirName(wxFileName::GetTempDir()))),
          m_before(GetSkinServices()) {
        SetSkinServices(m_skin.get());
    }
    ~CProgramStyle() { SetSkinServices(m_before); }
    CProgramStyle(const CProgramStyle&) = delete;
    CProgramStyle& operator=(const CProgramStyle&) = delete;

private:
    tolv::P<CSkinManager> m_skin;
    ISkinServices* m_before;
};

// The name of the item: 64 characters, all different.
inline wxString LongItemName(std::int32_t index) {
    const wxString stem = wxString::Format(wxS("%05d "), index);
    wxString name = stem + wxString(wxS('x'), 64 - stem.length() - 4) + wxS(".mp3");
    return name;
}

// The standard formats must be loaded. Nothing is filled yet.
inline tolv::P<CProject> ProjectWithContentTables() {
    CFormatsManager* manager = CFormatsManager::GetInstance();
    const tolv::P<CProject> project = CProject::NewInstance();
    const char* const formats[] = {"dvd-case",   "booklet",      "slim-case",
                                   "jewel-case", "blu-ray-case", "disc"};
    for (int target = 0; target < CProject::TargetCount; ++target) {
        const tolv::P<CDocument> document = project->GetDocument(target);
        document->SetFormat(tolv::P<CDocumentFormat>(
            manager->FindFormat(wxS("standard.a4.") + wxString::FromAscii(formats[target]))));
        document->m_used = true;
        for (const tolv::P<CItem>& item : document->m_items) {
            // What the insert command makes, its header in the user's language.
            const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
            table->SetSize({100, 50});
            item->GetGraphicDocument()->Add(table);
            TranslateMarkedItem(*item);
        }
    }
    return project;
}

inline void SetLongContent(CProject& project, std::int32_t items) {
    CContent& content = *project.GetContent();
    content.Clear();
    content.SetTitle(wxS("A long data disc"));
    content.SetContentType(ContentData);
    for (std::int32_t i = 0; i < items; ++i) {
        const tolv::P<CContentItem> item = CContentItem::NewInstance();
        const wxString name = LongItemName(i);
        item->SetItemType(ContentData);
        item->SetFileName(wxFileName(wxS("/media/disc/") + name));
        item->SetDisplayFileName(name);
        item->SetTitle(name);
        item->SetSize(std::int64_t{1000000} + i);
        item->SetDuration(180 + i % 600);
        content.AddItem(item);
    }
}

// Tables of contents on the covers that the project's documents give.
inline std::int32_t ContentTableCount(const CProject& project) {
    std::int32_t tables = 0;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        for (const tolv::P<CItem>& item : project.GetDocument(target)->m_items) {
            const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
            for (std::int32_t i = 0; i < design->GetCount(); ++i) {
                if (design->GetElement(i)->GetType() == GraphicTypeTableContent) ++tables;
            }
        }
    }
    return tables;
}

}  // namespace jek::testing
