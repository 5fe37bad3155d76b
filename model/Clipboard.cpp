/*
 * Puts graphic elements on the system clipboard and reads documents, text and pictures back from
 * it. Copy offers the elements as a document and adds a bitmap or plain text when there is just
 * one element of that kind, so that other programs can use it. The reading methods open the
 * clipboard for their own scope and answer null or empty when there is nothing usable. The two
 * methods that take bytes decode data that has already been fetched, and CheckPasteSizes reports
 * oversized data by throwing.
 */
#include "model/Clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>

#include "model/DataObjectGraphicDocument.h"
#include "model/EncodedImage.h"
#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/GraphicText.h"
#include "model/PackageLimits.h"
#include "model/PictureFile.h"
#include "model/TypedFind.h"
#include "model/ZipCatalogue.h"
#include "wxutil/ClipboardOffer.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Holds the clipboard open for a scope; IsOpen is false when it could not be opened.
class COpenClipboard {
public:
    COpenClipboard() : m_open(wxTheClipboard->Open()) {}
    ~COpenClipboard() {
        // Closes only what this object opened; after a failed Open there is nothing of its own to
        // close.
        if (m_open) wxTheClipboard->Close();
    }
    // A copy would close the clipboard a second time.
    COpenClipboard(const COpenClipboard&) = delete;
    COpenClipboard& operator=(const COpenClipboard&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

wxDataFormat GraphicDocumentFormat() {
    return wxDataFormat(CDataObjectGraphicDocument::FormatName);
}

// The document the payload holds; null when it holds none that reads.
tolv::P<CGraphicDocument> DocumentFrom(const CDataObjectGraphicDocument& data) {
    const tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    if (!data.GetDocument(*document)) return nullptr;
    return document;
}

// The single element's bitmap when it is a non-empty image, else null.
const wxBitmap* SingleImage(CGraphicContainer& container) {
    // The pointer answered belongs to the element, not to the caller, so the container has to keep
    // the element while the bitmap is in use. Copy duplicates it at once.
    if (container.GetCount() != 1) return nullptr;
    const tolv::P<CGraphicElement> element = container.GetElement(0);
    if (element->GetType() != GraphicTypeImage || element->IsEmpty()) return nullptr;
    const auto* image = queryObject<CGraphicImage>(element.get(), true);
    return image && image->GetBitmap() && image->GetBitmap()->IsOk() ? image->GetBitmap() : nullptr;
}

// The single element's buffer when it is a non-empty text (a circular text is none), else null.
const wxRichTextBuffer* SingleText(CGraphicContainer& container) {
    if (container.GetCount() != 1) return nullptr;
    const tolv::P<CGraphicElement> element = container.GetElement(0);
    if (element->GetType() != GraphicTypeText || element->IsEmpty()) return nullptr;
    const auto* text = queryObject<CGraphicText>(element.get(), true);
    return text ? text->GetRichTextBuffer() : nullptr;
}

}  // namespace

CClipboard& CClipboard::GetInstance() {
    static const tolv::P<CClipboard> instance = tolv::newObject<CClipboard>();
    return *instance;
}

bool CClipboard::HasBitmap() const {
    return ClipboardOffers(wxDataFormat(wxDF_BITMAP));
}

bool CClipboard::HasText() const {
    return ClipboardOffers(wxDataFormat(wxDF_UNICODETEXT)) ||
           ClipboardOffers(wxDataFormat(wxDF_TEXT));
}

bool CClipboard::HasGraphicDocument() const {
    return ClipboardOffers(GraphicDocumentFormat());
}

// A rich-text line break inside a paragraph is a control character of wxRichText; other programs
// expect a newline there.
wxString CClipboard::PlainText(const wxString& text) {
    wxString plain = text;
    plain.Replace(wxString(wxUniChar(wxRichTextLineBreakChar)), wxS("\n"));
    return plain;
}

bool CClipboard::Copy(CGraphicContainer& container) {
    // The document is written before the clipboard opens: an element writer that throws leaves
    // the clipboard as it was.
    auto document = std::make_unique<CDataObjectGraphicDocument>();
    document->SetDocument(container);
    auto composite = std::make_unique<wxDataObjectComposite>();
    // At most one of the two extra formats is added, since both need a container of exactly one
    // element. Several elements travel as a document alone.
    if (const wxBitmap* bitmap = SingleImage(container))
        composite->Add(new wxBitmapDataObject(*bitmap));
    if (const wxRichTextBuffer* buffer = SingleText(container)) {
        composite->Add(new wxTextDataObject(PlainText(CGraphicText::PlainTextOf(*buffer))));
    }
    // The composite owns what is added to it, so the unique_ptr must let go, or the document would
    // be deleted twice.
    composite->Add(document.release());

    // GTK takes data only while the clipboard is open.
    const COpenClipboard clipboard;
    // Nothing has been cleared yet, so the old content survives, and the composite is freed by its
    // unique_ptr.
    if (!clipboard.IsOpen()) return false;
    wxTheClipboard->Clear();
    // The clipboard owns the data from here on, whatever it answers.
    if (!wxTheClipboard->SetData(composite.release())) return false;
    // Keeps the data after the program ends where a clipboard manager takes it.
    wxTheClipboard->Flush();
    // The outcome of Flush does not count, because the data is on the clipboard by then.
    return true;
}

// Null covers three cases alike: the clipboard does not open, it offers no graphic document, or
// the payload does not read.
tolv::P<CGraphicDocument> CClipboard::PasteGraphicDocument() const {
    const COpenClipboard clipboard;
    if (!clipboard.IsOpen() || !wxTheClipboard->IsSupported(GraphicDocumentFormat()))
        return nullptr;
    CDataObjectGraphicDocument data;
    if (!wxTheClipboard->GetData(data)) return nullptr;
    return DocumentFrom(data);
}

tolv::P<CGraphicDocument> CClipboard::DocumentFromBytes(const void* bytes, std::size_t size) {
    // The size is tested before the data object is handed the bytes.
    if (size > CDataObjectGraphicDocument::MaxPayloadBytes) return nullptr;
    CDataObjectGraphicDocument data;
    data.SetData(size, bytes);
    return DocumentFrom(data);
}

// An empty string may mean empty text, no text or a clipboard that did not open; callers cannot
// tell these apart.
wxString CClipboard::GetText() const {
    const COpenClipboard clipboard;
    if (!clipboard.IsOpen()) return wxString();
    wxTextDataObject text;
    if (!wxTheClipboard->IsSupported(text.GetFormat()) || !wxTheClipboard->GetData(text))
        return wxString();
    return text.GetText();
}

wxBitmap CClipboard::GetBitmap() const {
    const COpenClipboard clipboard;
    if (!clipboard.IsOpen() || !wxTheClipboard->IsSupported(wxDataFormat(wxDF_BITMAP)))
        return wxNullBitmap;
    // The bytes themselves, so that they are checked before anything is decoded.
    wxCustomDataObject data{wxDataFormat(wxDF_BITMAP)};
    if (!wxTheClipboard->GetData(data)) return wxNullBitmap;
    return BitmapFromBytes(data.GetData(), data.GetSize());
}

wxBitmap CClipboard::BitmapFromBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The cheap tests come first, and ClaimsTooMuch sees the bytes before LoadFile decodes them.
    if (!bytes || size == 0 || size > CZipCatalogue::MaxImageBytes || ClaimsTooMuch(bytes, size))
        return wxNullBitmap;
    // LoadFile finds its decoder among the registered handlers and fails without one for PNG. No
    // other picture format is tried.
    EnsureImageHandler(wxBITMAP_TYPE_PNG);
    // Silences the log messages of wxWidgets until the method returns; unreadable data shows only
    // as the null bitmap.
    wxLogNull quiet;
    wxMemoryInputStream in(bytes, size);
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_PNG) || !image.IsOk()) return wxNullBitmap;
    return wxBitmap(image);
}

// The values go by position: text, picture, document. The last two are the same limits that
// BitmapFromBytes and DocumentFromBytes test.
SClipboardLimits CClipboard::PasteLimits() {
    return {CZipCatalogue::MaxRichTextBytes, CZipCatalogue::MaxImageBytes,
            CDataObjectGraphicDocument::MaxPayloadBytes};
}

void CClipboard::CheckPasteSizes(const std::vector<SClipboardBytes>& read) {
    for (const SClipboardBytes& data : read) {
        // Data that was not refused can still fail: a picture may be small in bytes and yet too
        // large as a picture, so its content is examined. Other formats pass here.
        if (!data.Refused()) {
            if (data.format != wxDataFormat(wxDF_BITMAP)) continue;
            const wxString tooLarge = PictureTooLargeReason(data.bytes.data(), data.bytes.size());
            if (tooLarge.empty()) continue;
            throw wxutil::CWXError(
                SubstKey(TranslateToWx("jek.CClipboard.PictureTooLarge",
                                       "The picture on the clipboard is too large: %REASON%."),
                         wxS("REASON"), tooLarge));
        }
        // For refused text and pictures the called check decides. If it returns, the loop goes on
        // to the next entry.
        if (data.format == wxDataFormat(wxDF_UNICODETEXT) ||
            data.format == wxDataFormat(wxDF_TEXT)) {
            CheckPlainTextBytes(data.offered, ClipboardText(data));
        } else if (data.format == wxDataFormat(wxDF_BITMAP)) {
            CheckPictureBytes(data.offered);
        } else {
            // Any other refused format counts as graphic elements. The shift turns bytes into
            // whole MiB, dropping a remainder: 67108864 would show as 64.
            throw wxutil::CWXError(SubstKey(
                TranslateToWx("jek.CClipboard.ElementsTooLarge",
                              "The elements on the clipboard take more than %LIMIT% MiB, more "
                              "than one paste may take. Copy fewer of them."),
                wxS("LIMIT"),
                wxString::Format(wxS("%zu"), CDataObjectGraphicDocument::MaxPayloadBytes >> 20)));
        }
    }
}

}  // namespace jek
