/*
 * Loads a small XRC page from memory and checks that its CView and CEditor objects come back as
 * windows of those classes, with the geometry and ids that the markup gives them.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include "app/shell/ZindarexApp.h"
#include "editor/Editor.h"
#include "editor/View.h"

namespace jek {
namespace {

TEST(ResourceHandlersTest, ResourcesOfClassCViewAndCEditorBecomeTheirViews) {
    CZindarexApp::AddResourceHandlers();
    CZindarexApp::AddResourceHandlers();  // once is enough; a second call adds nothing
    wxStringInputStream stream(wxS(R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="page">
    <object class="CView" name="canvas">
      <pos>5,6</pos>
      <size>300,200</size>
    </object>
    <object class="CEditor" name="editor">
      <size>200,100</size>
    </object>
  </object>
</resource>)"));
    // LoadDocument takes ownership of the document, so nothing here deletes it.
    ASSERT_TRUE(wxXmlResource::Get()->LoadDocument(new wxXmlDocument(stream), wxS("page")));
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("page"));
    wxWindow* page = wxXmlResource::Get()->LoadPanel(frame, wxS("page"));
    ASSERT_NE(page, nullptr);
    auto* view = wxDynamicCast(page->FindWindow(wxXmlResource::GetXRCID(wxS("canvas"))), CView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPosition(), wxPoint(5, 6));
    EXPECT_EQ(view->GetSize(), wxSize(300, 200));
    EXPECT_EQ(view->GetId(), wxXmlResource::GetXRCID(wxS("canvas")));
    // The cast to CView would also accept a class derived from it, so the "canvas" object is
    // checked separately not to be a CEditor.
    EXPECT_FALSE(view->IsKindOf(wxCLASSINFO(CEditor)));
    auto* editor = wxDynamicCast(page->FindWindow(wxXmlResource::GetXRCID(wxS("editor"))), CEditor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetSize(), wxSize(200, 100));
    // Destroy takes the children along, so the page and both views need no cleanup of their own.
    frame->Destroy();
}

}  // namespace
}  // namespace jek
