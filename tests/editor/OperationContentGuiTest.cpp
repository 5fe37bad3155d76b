// The operations that change an element's content: a rich text, a picture, or the content
// cleared, each undone to what the element held; a wrong kind of element changes nothing.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/richtext/richtextbuffer.h>

#include "editor/OperationAssignElement.h"
#include "editor/OperationClearElement.h"
#include "editor/OperationHistory.h"
#include "editor/OperationImageChangeBitmap.h"
#include "editor/OperationMove.h"
#include "editor/OperationSetRichTextBuffer.h"
#include "editor/OperationStack.h"
#include "foundation/core/Exception.h"
#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"

namespace jek {
namespace {

// Makes a buffer of one paragraph. PlainText reads that paragraph back with no trailing line
// break, so the tests can compare it with the bare string they passed in.
wxRichTextBuffer Buffer(const wxString& text) {
    wxRichTextBuffer buffer;
    buffer.AddParagraph(text);
    return buffer;
}

wxString PlainText(const CGraphicText& text) {
    const wxRichTextBuffer* buffer = text.GetRichTextBuffer();
    return buffer ? buffer->GetText() : wxString(wxS("<none>"));
}

// The tests tell pictures apart by width alone, so an old and a new picture in one test need
// different widths, such as 8 and 30; the colour is the same for all.
wxBitmap Filled(int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 10, 200, 30);
    return wxBitmap(image);
}

TEST(OperationContentGuiTest, ARichTextChangeIsUndoneToTheFormerTextOrToNone) {
    for (const bool hadText : {false, true}) {
        SCOPED_TRACE(hadText ? "had a text" : "had none");
        const auto text = CGraphicText::NewInstance();
        if (hadText) text->SetRichTextBuffer(Buffer(wxS("before")));
        const auto change = COperationSetRichTextBuffer::NewInstance(nullptr);
        change->AddElement(text);
        // An element alone is not enough: until a new buffer is set, Do answers false.
        EXPECT_FALSE(change->Do());
        change->SetNewBuffer(Buffer(wxS("after")));
        ASSERT_TRUE(change->Do());
        EXPECT_EQ(PlainText(*text), "after");
        // No test step sets a name here, yet the element's own name follows its text, so Undo has
        // to bring back both: "before", or an empty name when there was no buffer.
        EXPECT_EQ(text->GetOwnName(), "after");
        change->Undo();
        EXPECT_EQ(PlainText(*text), hadText ? "before" : "<none>");
        EXPECT_EQ(text->GetOwnName(), hadText ? "before" : "");
        EXPECT_EQ(text->IsEmpty(), !hadText);
        // The text saved by the first Do is kept through a redo and a second undo.
        ASSERT_TRUE(change->Do());
        change->Undo();
        EXPECT_EQ(PlainText(*text), hadText ? "before" : "<none>");
    }
}

// The circle is passed to PlainText as a CGraphicText, so the cast that refuses an image has to
// let this derived type through.
TEST(OperationContentGuiTest, ACircularTextTakesARichText) {
    const auto circle = CGraphicTextCircle::NewInstance();
    const auto change = COperationSetRichTextBuffer::NewInstance(nullptr);
    change->AddElement(circle);
    change->SetNewBuffer(Buffer(wxS("round")));
    ASSERT_TRUE(change->Do());
    EXPECT_EQ(PlainText(*circle), "round");
}

// A stack that moves an image and then gives it a rich text: the cast fails, the move is undone,
// the history records nothing.
TEST(OperationContentGuiTest, ARichTextForAnImageUndoesTheStackAndRecordsNothing) {
    const auto document = CGraphicDocument::NewInstance();
    const auto image = CGraphicImage::NewInstance();
    image->SetCenter({10, 10});
    // A rich text change also renames its element, so a name different from the buffer's text
    // would reveal a change that got partly through.
    image->SetName(wxS("picture"));
    document->Add(image);
    const auto stack = COperationStack::NewInstance(document, wxS("Change Text"));
    // Neither child is given an element of its own; the image reaches both of them through the
    // stack.
    stack->AddElement(image);
    const auto move = COperationMove::NewInstance(document);
    move->SetOffset(5, 5);
    // The move goes first so that there is something to roll back when the next child throws: the
    // centre goes from 10 to 15 and has to be 10 again.
    stack->AddChild(move, true);
    const auto change = COperationSetRichTextBuffer::NewInstance(document);
    change->SetNewBuffer(Buffer(wxS("text")));
    stack->AddChild(change, true);

    const auto history = COperationHistory::NewInstance();
    // The exception reaches the caller of Add instead of becoming a false answer, and the rollback
    // is already finished by then.
    EXPECT_THROW(history->Add(stack), tolv::CCastError);
    EXPECT_EQ(history->GetCount(), 0);
    EXPECT_EQ(image->GetCenter().x, 10);
    EXPECT_EQ(image->GetOwnName(), "picture");
    EXPECT_TRUE(image->IsEmpty());
}

TEST(OperationContentGuiTest, APictureChangeOfAPlaceholderIsUndoneToAnEmptyImage) {
    const auto image = CGraphicImage::NewInstance();
    image->SetName(wxS("placeholder"));
    const auto change = COperationImageChangeBitmap::NewInstance(nullptr);
    // No old bitmap is set on this change, which is how Undo comes to leave the image empty.
    change->AddElement(image);
    change->SetNewBitmap(Filled(40, 20));
    change->SetOldName(wxS("placeholder"));
    change->SetNewName(wxS("photo.png"));
    ASSERT_TRUE(change->Do());
    // An ASSERT, because the next line dereferences the bitmap.
    ASSERT_NE(image->GetBitmap(), nullptr);
    EXPECT_EQ(image->GetBitmap()->GetWidth(), 40);
    EXPECT_EQ(image->GetOwnName(), "photo.png");
    change->Undo();
    EXPECT_TRUE(image->IsEmpty());
    EXPECT_EQ(image->GetOwnName(), "placeholder");
}

TEST(OperationContentGuiTest, APictureChangeIsUndoneToTheOldPictureAndDropsRenderings) {
    const auto image = CGraphicImage::NewInstance();
    image->SetBitmap(Filled(8, 8));
    image->Render(nullptr, false, 8, 8);
    // Proves that rendering fills the cache; without this the zero expected after Do would hold
    // even if nothing had been dropped.
    ASSERT_EQ(image->GetRenderCacheCount(), 1u);
    const auto change = COperationImageChangeBitmap::NewInstance(nullptr);
    change->AddElement(image);
    // The old picture is handed over before Do, while the image still holds the one 8 pixels wide.
    change->SetOldBitmap(*image->GetBitmap());
    change->SetNewBitmap(Filled(30, 10));
    ASSERT_TRUE(change->Do());
    EXPECT_EQ(image->GetRenderCacheCount(), 0u);
    EXPECT_EQ(image->GetBitmap()->GetWidth(), 30);
    // Fills the cache again, since Do has just emptied it and the zero after Undo would otherwise
    // prove nothing.
    image->Render(nullptr, false, 8, 8);
    change->Undo();
    EXPECT_EQ(image->GetRenderCacheCount(), 0u);
    EXPECT_EQ(image->GetBitmap()->GetWidth(), 8);
}

// [image, text]: the text fails the cast before the image's name or picture changes.
TEST(OperationContentGuiTest, APictureChangeWithATextAmongTheElementsChangesNothing) {
    const auto image = CGraphicImage::NewInstance();
    image->SetName(wxS("old"));
    const auto text = CGraphicText::NewInstance();
    text->SetName(wxS("text"));
    const auto change = COperationImageChangeBitmap::NewInstance(nullptr);
    change->AddElement(image);
    // The text comes second on purpose: an operation that cast and changed its elements one at a
    // time would already have altered the image on reaching it.
    change->AddElement(text);
    change->SetNewBitmap(Filled(4, 4));
    change->SetNewName(wxS("new"));
    EXPECT_THROW(change->Do(), tolv::CCastError);
    EXPECT_EQ(image->GetOwnName(), "old");
    EXPECT_TRUE(image->IsEmpty());
    EXPECT_EQ(text->GetOwnName(), "text");
}

// Cleared while selected, undone after the selection moved on: the content comes back, the
// selected bit does not.
TEST(OperationContentGuiTest, AClearIsUndoneWithTheContentAndWithoutASelection) {
    const auto document = CGraphicDocument::NewInstance();
    const auto text = CGraphicText::NewInstance();
    text->SetRichTextBuffer(Buffer(wxS("kept")));
    const auto image = CGraphicImage::NewInstance();
    image->SetBitmap(Filled(6, 6));
    // The element type is spelled out because a braced list cannot be deduced from two different
    // pointer types.
    for (const tolv::P<CGraphicElement>& element :
         {tolv::P<CGraphicElement>(text), tolv::P<CGraphicElement>(image)}) {
        // Adds the selected bit and keeps the other flags as they are.
        element->SetFlags(element->GetFlags() | GraphicSelected);
        document->Add(element);
    }
    const auto clear = COperationClearElement::NewInstance(document, wxS("Clear"));
    clear->AddElement(text);
    clear->AddElement(image);
    ASSERT_TRUE(clear->Do());
    EXPECT_TRUE(text->IsEmpty());
    EXPECT_TRUE(image->IsEmpty());
    // Clearing takes the content only; the selected bit stays set.
    EXPECT_TRUE(text->GetFlags() & GraphicSelected);

    // Deselecting between Do and Undo is what makes the last two checks meaningful: flags restored
    // from the time of Do would select both elements again.
    document->DeselectAll();
    clear->Undo();
    EXPECT_EQ(PlainText(*text), "kept");
    ASSERT_NE(image->GetBitmap(), nullptr);
    EXPECT_EQ(image->GetBitmap()->GetWidth(), 6);
    EXPECT_FALSE(text->GetFlags() & GraphicSelected);
    EXPECT_FALSE(image->GetFlags() & GraphicSelected);
}

// A placeholder given a picture by assignment is a placeholder again after the undo, although
// copying an image without a picture alone would leave the picture.
TEST(OperationContentGuiTest, AnAssignmentToAPlaceholderIsUndoneToAnEmptyImage) {
    const auto image = CGraphicImage::NewInstance();
    const auto source = CGraphicImage::NewInstance();
    source->SetBitmap(Filled(5, 5));
    // The source is fixed at construction, while AddElement names the element that receives its
    // content.
    const auto assign = COperationAssignElement::NewInstance(nullptr, source);
    assign->AddElement(image);
    ASSERT_TRUE(assign->Do());
    EXPECT_FALSE(image->IsEmpty());
    assign->Undo();
    // If the 5 by 5 picture were left behind, IsEmpty would still be false here, as it was after
    // Do.
    EXPECT_TRUE(image->IsEmpty());
}

}  // namespace
}  // namespace jek
