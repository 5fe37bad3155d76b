// What the suites of the editing view's commands share: a shown editable view on a 120 x 120 page,
// scripted prompts, element dialogs that confirm with a change or cancel, remembered folders, the
// hubs recorded, the page's XML, real elements of each kind, picture files, and one runner that
// checks a recording command through Do, Undo and Redo.
#pragma once

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/utils.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/ElementDialogs.h"
#include "model/GraphicHotspot.h"
#include "model/GraphicImage.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "tests/editor/HubRecorder.h"
#include "tests/editor/ViewFixture.h"
#include "tests/model/GraphicXmlSupport.h"
#include "wxutil/ApplicationSettings.h"
#include "wxutil/Prompts.h"

namespace jek::testing {

inline std::string Utf8Of(const wxString& text) {
    return std::string(text.utf8_str().data());
}

// The plain text of a rich text, or "(none)".
inline std::string PlainText(const wxRichTextBuffer* buffer) {
    return buffer ? Utf8Of(buffer->GetText()) : std::string("(none)");
}

// Answers file choosers and text prompts from queues (an empty queue cancels) and keeps every
// question put.
class CScriptedPrompts : public IPrompts {
public:
    struct FileQuestion {
        wxString title;
        wxString folder;
        wxString wildcard;
        long style;
    };
    int ShowMessage(wxWindow*, const wxString& text, const wxString&, long) override {
        messages.push_back(Utf8Of(text));
        return wxID_OK;
    }
    bool AskText(wxWindow*, const wxString& message, const wxString&, wxString& value) override {
        textQuestions.push_back(Utf8Of(message) + "|" + Utf8Of(value));
        if (texts.empty()) return false;
        value = texts.front();
        texts.pop_front();
        return true;
    }
    bool AskFile(wxWindow*, const wxString& title, const wxString& folder, const wxString& wildcard,
                 long style, wxString& path) override {
        fileQuestions.push_back({title, folder, wildcard, style});
        if (files.empty()) return false;
        path = files.front();
        files.pop_front();
        return true;
    }
    std::deque<wxString> files;
    std::deque<wxString> texts;
    std::vector<FileQuestion> fileQuestions;
    std::vector<std::string> textQuestions;
    std::vector<std::string> messages;
};

// Confirms with a change, or cancels. A confirmed text reads "edited"; a confirmed table gets a
// first column 77 mm wide.
class CFakeElementDialogs : public IElementDialogs {
public:
    bool EditText(wxWindow*, int mode, const wxString& contentId, wxRichTextBuffer& buffer,
                  const TextCheck&) override {
        ++textCalls;
        lastMode = mode;
        lastContentId = Utf8Of(contentId);
        if (!confirm) return false;
        buffer.Clear();
        buffer.AddParagraph(wxS("edited"));
        return true;
    }
    bool EditTable(wxWindow*, int mode, const tolv::P<CGraphicDocument>& document,
                   const tolv::P<CGraphicElement>& element, const tolv::P<CGraphicDocumentMask>&,
                   bool, CGraphicTable& copy, const TableCheck&) override {
        ++tableCalls;
        lastMode = mode;
        tableDocument = document;
        tableElement = element;
        if (!confirm) return false;
        copy.GetCol(0)->SetWidth(77);
        return true;
    }
    bool confirm = true;
    int textCalls = 0;
    int tableCalls = 0;
    int lastMode = -1;
    std::string lastContentId;
    tolv::P<CGraphicDocument> tableDocument;
    tolv::P<CGraphicElement> tableElement;
};

// Remembers the folders of the file dialogs.
class CFakeSettings : public IApplicationSettings {
public:
    std::int32_t GetUnitSetting() const override { return 0; }
    wxFileName GetDefaultPath(std::int32_t mode) const override {
        const auto found = paths.find(mode);
        return found == paths.end() ? wxFileName() : found->second;
    }
    void SetDefaultPath(std::int32_t mode, const wxFileName& folder) override {
        paths[mode] = folder;
    }
    std::map<std::int32_t, wxFileName> paths;
};

// An editing view whose designer mode a test chooses.
class CCommandEditor : public CEditor {
public:
    explicit CCommandEditor(wxWindow* parent) : CEditor(parent) {}
    bool IsDesignerMode() const override { return designer; }
    int GetDialogMode() const override { return designer ? 1 : 0; }
    bool designer = false;
};

// Public throughout: the tables' lambdas reach in.
class CommandTest : public ViewFrameTest {
public:
    void SetUp() override {
        MakeFrame(wxS("commands"), wxSize(800, 600));
        editor = new CCommandEditor(panel);
        editor->SetSize(0, 0, 610, 310);
        ShowFrame();
        editor->SetReadOnly(false);
        previousSettings = GetApplicationSettings();
        SetApplicationSettings(&settings);
        SetPrompts(&prompts);
        SetElementDialogs(&dialogs);
        recorder.Subscribe(*editor);
        NewPage();
    }
    void TearDown() override {
        SetElementDialogs(nullptr);
        SetPrompts(nullptr);
        SetApplicationSettings(previousSettings);
        ViewFrameTest::TearDown();
    }

    // An empty 120 x 120 page shown in the view, the hubs' record emptied.
    void NewPage() {
        page = CGraphicDocument::NewInstance();
        page->SetContentBox({0, 0, 120, 120});
        editor->SetDocument(page);
        recorder.Take();
    }
    // Adds the element to the page (outside the history).
    template <class T>
    tolv::P<T> Put(const tolv::P<T>& element) {
        page->Add(element);
        return element;
    }
    void Select(std::initializer_list<tolv::P<CGraphicElement>> elements) {
        editor->ClearSelection(false);
        for (const tolv::P<CGraphicElement>& element : elements) editor->AddToSelection(element, false);
        editor->RebuildHandles();
        recorder.Take();
    }
    std::string Xml() { return ContainerXml(*page); }

    static tolv::P<CGraphicRectangle> Box(double cx, double cy, double w, double h) {
        const auto box = CGraphicRectangle::NewInstance();
        box->SetSize({w, h});
        box->SetCenter({cx, cy});
        return box;
    }
    static tolv::P<CGraphicText> Text(double cx, double cy, const wxString& text) {
        const auto element = CGraphicText::NewInstance();
        element->SetSize({40, 20});
        element->SetCenter({cx, cy});
        wxRichTextBuffer buffer;
        buffer.AddParagraph(text);
        element->SetRichTextBuffer(buffer);
        return element;
    }
    // An image element of the size with a picture of the pixels, or none for 0 x 0.
    static tolv::P<CGraphicImage> Image(double cx, double cy, double w, double h, int pw, int ph) {
        const auto element = CGraphicImage::NewInstance();
        element->SetSize({w, h});
        element->SetCenter({cx, cy});
        if (pw > 0 && ph > 0) element->SetBitmap(wxBitmap(wxImage(pw, ph)));
        return element;
    }
    static tolv::P<CGraphicHotspot> Area(const wxString& name, const CDoubleRect& rect) {
        const auto area = CGraphicHotspot::NewInstance(rect);
        area->SetName(name);
        area->SetTag(name);
        return area;
    }

    // A PNG file of the size in the process's own temporary folder.
    wxString PictureFile(const wxString& name, int width, int height) {
        const wxString folder = wxFileName::GetTempDir() + wxString::Format("/commands-%lu", wxGetProcessId());
        if (!wxDirExists(folder)) wxMkdir(folder);
        const wxString path = wxFileName(folder, name).GetFullPath();
        wxImage picture(width, height);
        picture.SetRGB(wxRect(0, 0, width, height), 40, 90, 160);
        EXPECT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
        created.push_back(path);
        return path;
    }
    ~CommandTest() override {
        for (const wxString& path : created) {
            if (wxFileExists(path)) wxRemoveFile(path);
        }
        if (!created.empty()) wxRmdir(wxFileName(created.front()).GetPath());
    }

    // One recording command: the page before, after Do, after Undo (the page before), after Redo
    // (the page after Do); its undo label and the hubs it fires.
    struct Recording {
        const char* what;
        std::function<void(CommandTest&)> arrange;
        std::function<void(CCommandEditor&)> command;
        const char* label;
        std::vector<int> hubs;
        // What must hold after Do (and again after Redo), besides the XML.
        std::function<void(CommandTest&)> check;
    };
    void RunRecording(const Recording& c) {
        SCOPED_TRACE(c.what);
        NewPage();
        if (c.arrange) c.arrange(*this);
        recorder.Take();
        const std::string before = Xml();
        const std::int32_t steps = editor->GetHistory()->GetCount();
        c.command(*editor);
        EXPECT_EQ(recorder.Take(), c.hubs);
        ASSERT_EQ(editor->GetHistory()->GetCount(), steps + 1);
        ASSERT_TRUE(editor->GetUndoOperation());
        EXPECT_EQ(Utf8Of(editor->GetUndoOperation()->GetName()), c.label);
        const std::string after = Xml();
        if (c.check) c.check(*this);
        editor->Undo();
        EXPECT_EQ(Xml(), before);
        editor->Redo();
        EXPECT_EQ(Xml(), after);
    }

    CCommandEditor* editor = nullptr;
    tolv::P<CGraphicDocument> page;
    CHubRecorder recorder;
    CScriptedPrompts prompts;
    CFakeElementDialogs dialogs;
    CFakeSettings settings;
    IApplicationSettings* previousSettings = nullptr;
    std::vector<wxString> created;
};

}  // namespace jek::testing
