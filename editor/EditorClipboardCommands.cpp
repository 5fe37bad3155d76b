// The editing view's clipboard commands, duplicate, delete and clear.
#include <wx/richtext/richtextbuffer.h>
#include <wx/textfile.h>

#include <vector>

#include "editor/Editor.h"
#include "editor/OperationClearElement.h"
#include "editor/OperationDeleteElement.h"
#include "editor/OperationNewElement.h"
#include "model/Clipboard.h"
#include "model/DataObjectGraphicDocument.h"
#include "model/Matrix.h"
#include "model/PackageLimits.h"
#include "wxutil/ClipboardOffer.h"
#include "wxutil/ClipboardRead.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Pasted elements from another document land here, stepping on when taken.
constexpr double PasteStart = 35;
constexpr double PasteStep = 10;

CDoublePoint BoxCentre(const CDoubleRect& box) {
    return {box.x + box.width / 2, box.y + box.height / 2};
}

bool Contains(const CDoubleRect& box, const CDoublePoint& point) {
    return point.x >= box.x && point.x < box.x + box.width && point.y >= box.y &&
           point.y < box.y + box.height;
}

}  // namespace

tolv::P<CGraphicDocument> CEditor::SelectionGroup() const {
    const tolv::P<CGraphicDocument> group = CGraphicDocument::NewInstance();
    for (const tolv::P<CGraphicElement>& element : m_selection) group->Add(element);
    return group;
}

void CEditor::SelectPasted(const COperation& operation) {
    ClearSelection(false);
    for (std::int32_t i = 0; i < operation.GetElementCount(); ++i) {
        AddToSelection(operation.GetElement(i), false);
    }
    RebuildHandles();
    FireElementsChanged();
    FireSelectionChanged();
    Refresh(false);
}

void CEditor::InsertPasted(const tolv::P<CGraphicContainer>& pasted, const wxString& name) {
    // Counted before they join the document: elements a save could not write are refused
    // without being added and taken back.
    CPackageAdditions added;
    for (std::int32_t i = 0; i < pasted->GetCount(); ++i)
        added.elements.push_back(pasted->GetElement(i).get());
    CheckPackage(added);
    const tolv::P<COperationNewElement> operation =
        COperationNewElement::NewInstance(GetDocument(), name);
    for (std::int32_t i = 0; i < pasted->GetCount(); ++i)
        operation->AddElement(pasted->GetElement(i));
    // The group lets go of its elements before they join the document.
    pasted->DetachAll();
    if (RunGrowingOperation(operation)) SelectPasted(*operation);
}

void CEditor::Copy() {
    if (m_selection.empty()) return;
    const tolv::P<CGraphicDocument> group = SelectionGroup();
    CClipboard::GetInstance().Copy(*group);
    group->DetachAll();
}

void CEditor::CutElement() {
    if (m_selection.empty() || !GetDocument()) return;
    const tolv::P<CGraphicDocument> group = SelectionGroup();
    const bool copied = CClipboard::GetInstance().Copy(*group);
    group->DetachAll();
    // Elements that did not reach the clipboard stay: a cut must not lose them.
    if (!copied) return;
    DeleteSelection(TranslateToWx("jek.CEditor.CutElement", "Cut Element"));
}

void CEditor::DeleteSelection(const wxString& name) {
    // Nothing chosen is nothing to remove: no step that undo would have to take back, and the
    // project stays as changed as it was.
    if (m_selection.empty()) return;
    const tolv::P<COperationDeleteElement> operation =
        COperationDeleteElement::NewInstance(GetDocument(), name);
    AddSelectionToOperation(*operation);
    if (!RunOperation(operation)) return;
    ClearSelection(true);
    FireElementsChanged();
}

bool CEditor::CanPaste() const {
    // Asked in idle time for the Paste tool: what the clipboard offers is known without waiting.
    const CClipboard& clipboard = CClipboard::GetInstance();
    return clipboard.HasBitmap() || clipboard.HasText() || clipboard.HasGraphicDocument();
}

void CEditor::Paste() {
    const tolv::P<CGraphicDocument> document = GetDocument();
    if (!document || !CanPaste()) return;
    const CClipboard& clipboard = CClipboard::GetInstance();
    if (OwnsClipboard()) {
        // This program's own data: the toolkit reads it at once. A read of another program's
        // still waiting is the user's earlier paste, which this one replaces.
        GiveUpClipboardReadFor(*this);
        const bool pasted = clipboard.HasGraphicDocument()
                                ? InsertPastedDocument(clipboard.PasteGraphicDocument())
                                : InsertPastedPictureAndText(
                                      clipboard.HasBitmap() ? clipboard.GetBitmap() : wxBitmap(),
                                      clipboard.HasText() ? clipboard.GetText() : wxString());
        if (!pasted) TellNothingPasted(this);
        return;
    }
    // Another program's: asked without waiting for it, pasted when it has answered. A document
    // in the own format is pasted alone; else its picture and its text, the Unicode text before
    // the plain one.
    const wxDataFormat documentFormat(CDataObjectGraphicDocument::FormatName);
    std::vector<ClipboardChoice> choices;
    if (clipboard.HasGraphicDocument()) {
        choices = {{documentFormat}};
    } else {
        choices = {{wxDataFormat(wxDF_BITMAP)},
                   {wxDataFormat(wxDF_UNICODETEXT), wxDataFormat(wxDF_TEXT)}};
    }
    ReadClipboard(
        *this, choices,
        [this, documentFormat](const std::vector<SClipboardBytes>& read) {
            if (!GetDocument()) return;
            bool pasted = false;
            wxBitmap bitmap;
            wxString text;
            // A text or picture larger than one may be: refused before anything is made of it.
            CClipboard::CheckPasteSizes(read);
            for (const SClipboardBytes& data : read) {
                if (data.format == documentFormat) {
                    pasted = InsertPastedDocument(
                        CClipboard::DocumentFromBytes(data.bytes.data(), data.bytes.size()));
                } else if (data.format == wxDataFormat(wxDF_BITMAP)) {
                    bitmap = CClipboard::BitmapFromBytes(data.bytes.data(), data.bytes.size());
                } else {
                    text = ClipboardText(data);
                }
            }
            if (!pasted) pasted = InsertPastedPictureAndText(bitmap, text);
            if (!pasted) TellNothingPasted(this, read);
        },
        CClipboard::PasteLimits());
}

bool CEditor::InsertPastedDocument(const tolv::P<CGraphicDocument>& pasted) {
    // A document that cannot be read records nothing.
    if (!pasted || pasted->GetCount() == 0) return false;
    const CDoublePoint c = BoxCentre(pasted->GetBoundingBox());
    if (!Contains(GetDocument()->GetContentBox(), c)) {
        const CDoublePoint p = FindFreePosition(PasteStart, PasteStart, PasteStep);
        pasted->TransformAll(ttm::CMatrix::TranslationXY(p.x - c.x, p.y - c.y));
    }
    InsertPasted(pasted, PasteName());
    return true;
}

bool CEditor::InsertPastedPictureAndText(const wxBitmap& bitmap, const wxString& plain) {
    // Another program's line ends, "\r\n" or a lone "\r", end a paragraph as "\n" does: the
    // buffer breaks at each of them, so "\r\n" made an empty paragraph after every line.
    const wxString text = wxTextFile::Translate(plain, wxTextFileType_Unix);
    // Neither a picture that does not decode nor an empty text makes an element.
    if (!bitmap.IsOk() && text.empty()) return false;
    // Both places are found before either element is in the document, so they share one.
    const CDoublePoint free = FindFreePosition(PasteStart, PasteStart, PasteStep);
    const tolv::P<CGraphicDocument> pasted = CGraphicDocument::NewInstance();
    if (bitmap.IsOk()) {
        const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
        image->SetSize({50, 50});
        image->SetCenter(free);
        image->SetBitmap(bitmap);
        image->KeepAspectRatio();
        pasted->Add(image);
    }
    if (!text.empty()) {
        const tolv::P<CGraphicText> element = CGraphicText::NewInstance();
        element->SetSize({50, 50});
        element->SetCenter(free);
        const std::unique_ptr<wxRichTextBuffer> buffer = NewSkinRichTextBuffer(nullptr);
        buffer->InsertTextWithUndo(0, text, nullptr);
        element->SetRichTextBuffer(*buffer);
        pasted->Add(element);
    }
    InsertPasted(pasted, PasteName());
    return true;
}

wxString CEditor::PasteName() {
    return TranslateToWx("jek.CEditor.Paste", "Paste from clipboard");
}

void CEditor::PasteAndResize() {
    const CClipboard& clipboard = CClipboard::GetInstance();
    if (!GetDocument() || !clipboard.HasGraphicDocument()) return;
    if (OwnsClipboard()) {
        GiveUpClipboardReadFor(*this);
        if (!InsertResized(clipboard.PasteGraphicDocument())) TellNothingPasted(this);
        return;
    }
    // Another instance's document, asked without waiting for its owner.
    const wxDataFormat format(CDataObjectGraphicDocument::FormatName);
    ReadClipboard(
        *this, {{format}},
        [this](const std::vector<SClipboardBytes>& read) {
            if (!GetDocument()) return;
            CClipboard::CheckPasteSizes(read);
            const bool pasted =
                !read.empty() && InsertResized(CClipboard::DocumentFromBytes(
                                     read.front().bytes.data(), read.front().bytes.size()));
            if (!pasted) TellNothingPasted(this, read);
        },
        CClipboard::PasteLimits());
}

bool CEditor::InsertResized(const tolv::P<CGraphicDocument>& pasted) {
    if (!pasted || pasted->GetCount() == 0) return false;
    const CDoubleRect box = GetDocument()->GetContentBox();
    pasted->FitInto(box.x, box.y, box.width, box.height);
    InsertPasted(pasted,
                 TranslateToWx("jek.CEditor.PasteAndResize", "Paste from clipboard and resize"));
    return true;
}

void CEditor::Duplicate() {
    if (m_selection.empty() || !GetDocument()) return;
    // The copies would take the entries their originals take: copies a save could not write are
    // refused before any is made.
    CPackageAdditions copied{{}, true};
    for (const tolv::P<CGraphicElement>& element : m_selection)
        copied.elements.push_back(element.get());
    CheckPackage(copied);
    const tolv::P<CGraphicDocument> group = SelectionGroup();
    CDataObjectGraphicDocument data;
    data.SetDocument(*group);
    group->DetachAll();
    const tolv::P<CGraphicDocument> copies = CGraphicDocument::NewInstance();
    if (!data.GetDocument(*copies) || copies->GetCount() == 0) return;
    const CDoublePoint c = BoxCentre(copies->GetBoundingBox());
    const CDoublePoint p = FindFreePosition(c.x + 10, c.y + 10, 10);
    copies->TransformAll(ttm::CMatrix::TranslationXY(p.x - c.x, p.y - c.y));
    InsertPasted(copies, TranslateToWx("jek.CEditor.Duplicate", "Duplicate"));
}

void CEditor::DeleteElement() {
    if (!GetDocument()) return;
    DeleteSelection(TranslateToWx("jek.CEditor.DelteElement", "Delete Element"));
}

void CEditor::Clear() {
    if (m_selection.empty() || !GetDocument()) return;
    const tolv::P<COperationClearElement> operation = COperationClearElement::NewInstance(
        GetDocument(), TranslateToWx("jek.CEditor.Clear", "Clear"));
    AddSelectionToOperation(*operation);
    if (!RunOperation(operation)) return;
    FireContentChanged();
    UpdateHandles();
}

}  // namespace jek
