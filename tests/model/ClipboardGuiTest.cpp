// The clipboard and its own format: what a copy offers to other programs, the entries of the
// payload, pictures always as PNG, a page read back whole through the system clipboard, another
// program's text and pictures, what another program offers known from the clipboard's notices
// without running a loop, and payloads that hold no readable document.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Clipboard.h"
#include "model/DataObjectGraphicDocument.h"
#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"
#include "tests/model/EncodedPicture.h"
#include "tests/support/EventPump.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#include <glib.h>

#include "tests/support/OtherClipboardOwner.h"

namespace jek {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Encoded;
using testing::WaitFor;

// Drives the program's clipboard singleton and its payload format against the real system
// clipboard. Small builders make texts, pictures and pages; a page is then either written straight
// into a data object, whose zip entries are unpacked and compared, or copied to the clipboard and
// read back through the same calls a paste uses. Other programs are imitated by putting toolkit
// data objects on the clipboard or by a separate clipboard owner. The tests share this one
// clipboard, so each puts its own content there before asking about it, and many check that it was
// left closed.
wxRichTextBuffer Buffer(const wxString& text) {
    wxRichTextBuffer buffer;
    buffer.AddParagraph(text);
    return buffer;
}

tolv::P<CGraphicText> Text(const wxString& text) {
    const auto element = CGraphicText::NewInstance();
    element->SetSize({40, 20});
    element->SetCenter({30, 20});
    element->SetRichTextBuffer(Buffer(text));
    return element;
}

// A picture whose alpha changes from pixel to pixel.
wxImage AlphaPicture() {
    wxImage image(8, 6);
    image.InitAlpha();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.SetRGB(x, y, 30 * x, 40 * y, 200);
            // Alpha runs from 0 at (0, 0) to 30 * 7 + 5 = 215 at (7, 5). As y stays below 6, each
            // of the 48 pixels has an alpha of its own, so a swapped or shifted pixel shows up.
            image.SetAlpha(x, y, static_cast<unsigned char>(30 * x + y));
        }
    }
    return image;
}

tolv::P<CGraphicImage> Image(const wxImage& picture) {
    const auto element = CGraphicImage::NewInstance();
    element->SetSize({16, 12});
    element->SetCenter({60, 60});
    element->SetBitmap(wxBitmap(picture));
    return element;
}

tolv::P<CGraphicDocument> Page(std::initializer_list<tolv::P<CGraphicElement>> elements) {
    const auto page = CGraphicDocument::NewInstance();
    // The order of the list becomes the order in the page, which the tests rely on when they fetch
    // elements by index and expect entry names in sequence.
    for (const tolv::P<CGraphicElement>& element : elements) page->Add(element);
    return page;
}

struct CEntry {
    std::string name;
    Bytes bytes;
};

// Unpacks the payload into names and bytes, in the order in which the entries were written. The
// stream reads directly from the data object's memory, so that object must stay alive and
// unchanged meanwhile.
std::vector<CEntry> Entries(const CDataObjectGraphicDocument& data) {
    wxMemoryInputStream memory(data.GetData(), data.GetSize());
    wxZipInputStream zip(memory);
    std::vector<CEntry> entries;
    // GetNextEntry hands over ownership of the entry and returns null after the last one, which
    // ends the loop.
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        CEntry read{entry->GetName().ToStdString(), {}};
        char chunk[4096];
        // Reading stops at the end of the current entry, not of the archive, so a LastRead of 0
        // means that this entry is complete. A content longer than 4096 bytes arrives in several
        // chunks.
        while (zip.Read(chunk, sizeof chunk).LastRead() > 0)
            read.bytes.insert(read.bytes.end(), chunk, chunk + zip.LastRead());
        entries.push_back(std::move(read));
    }
    return entries;
}

std::vector<std::string> Names(const std::vector<CEntry>& entries) {
    std::vector<std::string> names;
    for (const CEntry& entry : entries) names.push_back(entry.name);
    return names;
}

bool IsPng(const Bytes& bytes) {
    // The size check comes first and keeps the indexing in range; a PNG signature is 8 bytes, so a
    // file with content is longer.
    return bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N';
}

// Puts one data object of the toolkit on the clipboard, as another program would.
void Offer(wxDataObject* data) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the object, so callers pass one made with new and must not
    // delete it.
    EXPECT_TRUE(wxTheClipboard->SetData(data));
    wxTheClipboard->Close();
}

TEST(ClipboardGuiTest, ACopyOffersABitmapOrATextOnlyForASingleFilledImageOrText) {
    struct Case {
        const char* what;
        // A function rather than a finished page, so that the elements are made only when their
        // case runs.
        std::function<tolv::P<CGraphicDocument>()> page;
        bool bitmap;
        bool text;
    };
    // The two flags are the expected HasBitmap and HasText. Only a page with exactly one element
    // that has content sets one of them; two elements, an empty element or a circular text offer
    // just the program's own format.
    const Case cases[] = {
        {"one image", [] { return Page({Image(AlphaPicture())}); }, true, false},
        {"one text", [] { return Page({Text(wxS("hello"))}); }, false, true},
        {"two elements",
         [] {
             return Page({Text(wxS("hello")), Image(AlphaPicture())});
         },
         false, false},
        {"an empty text", [] { return Page({CGraphicText::NewInstance()}); }, false, false},
        {"an empty image", [] { return Page({CGraphicImage::NewInstance()}); }, false, false},
        {"a circular text",
         [] {
             const auto circle = CGraphicTextCircle::NewInstance();
             circle->SetRichTextBuffer(Buffer(wxS("round")));
             return Page({circle});
         },
         false, false},
    };
    CClipboard& clipboard = CClipboard::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tolv::P<CGraphicDocument> page = c.page();
        ASSERT_TRUE(clipboard.Copy(*page));
        // A clipboard left open would block the next Open, here and in Offer.
        EXPECT_FALSE(wxTheClipboard->IsOpened());
        EXPECT_TRUE(clipboard.HasGraphicDocument());
        EXPECT_EQ(clipboard.HasBitmap(), c.bitmap);
        EXPECT_EQ(clipboard.HasText(), c.text);
    }
    EXPECT_EQ(&CClipboard::GetInstance(), &clipboard);
}

TEST(ClipboardGuiTest, ATextsPayloadHoldsItsTextThenTheDocument) {
    CDataObjectGraphicDocument data;
    EXPECT_EQ(data.GetFormat().GetId(), "quoravel.jek.graphic-document");
    const auto page = Page({Text(wxS("hello"))});
    data.SetDocument(*page);
    const std::vector<CEntry> entries = Entries(data);
    // The text comes before the document that refers to it by its entry name, as the search for
    // that name below confirms.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"text0.xml", "graphic-document.xml"}));
    const std::string xml(entries.back().bytes.begin(), entries.back().bytes.end());
    EXPECT_NE(xml.find("<project>"), std::string::npos);
    EXPECT_NE(xml.find("name=\"text0.xml\""), std::string::npos);
}

// A JPEG kept as it was loaded goes out encoded as PNG; kept PNG bytes go as they are. Texts and
// pictures share one counter.
TEST(ClipboardGuiTest, PicturesAlwaysGoAsPng) {
    // The picture has no alpha channel because JPEG cannot store one.
    wxImage opaque(10, 10);
    opaque.SetRGB(wxRect(0, 0, 10, 10), 200, 100, 50);
    const auto jpeg = CGraphicImage::NewInstance();
    // The second argument hands over the encoded bytes along with the bitmap, so the element has a
    // JPEG original to keep.
    jpeg->SetBitmap(wxBitmap(opaque), Encoded(opaque, wxBITMAP_TYPE_JPEG));
    const Bytes pngBytes = Encoded(AlphaPicture(), wxBITMAP_TYPE_PNG);
    const auto png = CGraphicImage::NewInstance();
    png->SetBitmap(wxBitmap(AlphaPicture()), pngBytes);
    const auto page = Page({Text(wxS("caption")), jpeg, png});

    CDataObjectGraphicDocument data;
    data.SetDocument(*page);
    const std::vector<CEntry> entries = Entries(data);
    // The number counts on across kinds: the text takes 0 and the pictures 1 and 2, so there is no
    // image0.png.
    ASSERT_EQ(Names(entries), (std::vector<std::string>{"text0.xml", "image1.png", "image2.png",
                                                        "graphic-document.xml"}));
    EXPECT_TRUE(IsPng(entries[1].bytes));
    // Equality of the bytes, not just of the pixels, shows that the kept PNG was not encoded
    // again.
    EXPECT_EQ(entries[2].bytes, pngBytes);
}

// A page of texts, a circular text, a picture with alpha and a table with cell texts, copied and
// pasted through the system clipboard, comes back element by element.
TEST(ClipboardGuiTest, APageRoundTripsThroughTheSystemClipboard) {
    const auto circle = CGraphicTextCircle::NewInstance();
    circle->SetSize({50, 50});
    circle->SetCenter({100, 100});
    circle->SetRichTextBuffer(Buffer(wxS("all around")));
    const auto image = Image(AlphaPicture());
    // A rotation other than the default, so that losing it in the payload would be noticed.
    image->SetRotation(90);
    const auto table = CGraphicTable::NewInstance();
    table->Init(2, 2);
    // Only two opposite cells get a text. The other two stay without one, and the check on cell
    // (0, 1) below expects a null text there, not an empty buffer.
    table->GetCell(0, 0)->SetText(std::make_unique<wxRichTextBuffer>(Buffer(wxS("cell A"))));
    table->GetCell(1, 1)->SetText(std::make_unique<wxRichTextBuffer>(Buffer(wxS("cell D"))));
    const auto page = Page({Text(wxS("first")), circle, Text(wxS("second")), image, table});

    CClipboard& clipboard = CClipboard::GetInstance();
    ASSERT_TRUE(clipboard.Copy(*page));
    const tolv::P<CGraphicDocument> pasted = clipboard.PasteGraphicDocument();
    EXPECT_FALSE(wxTheClipboard->IsOpened());
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->GetCount(), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const tolv::P<CGraphicElement> before = page->GetElement(i);
        const tolv::P<CGraphicElement> after = pasted->GetElement(i);
        // Position, size, rotation and type are compared for all five elements, in page order;
        // texts, cells and pixels need checks of their own.
        EXPECT_EQ(after->GetType(), before->GetType());
        EXPECT_EQ(after->GetCenter().x, before->GetCenter().x);
        EXPECT_EQ(after->GetSize().height, before->GetSize().height);
        EXPECT_EQ(after->GetRotation(), before->GetRotation());
        if (const auto* text = dynamic_cast<const CGraphicText*>(after.get())) {
            ASSERT_NE(text->GetRichTextBuffer(), nullptr);
            EXPECT_EQ(text->GetRichTextBuffer()->GetText(),
                      dynamic_cast<const CGraphicText&>(*before).GetRichTextBuffer()->GetText());
        }
    }
    EXPECT_NE(dynamic_cast<CGraphicTextCircle*>(pasted->GetElement(1).get()), nullptr);
    const auto* cells = dynamic_cast<const CGraphicTable*>(pasted->GetElement(4).get());
    // The size is asserted before any cell is fetched, and the texts before they are dereferenced,
    // so a failed paste ends the test instead of crashing the program.
    ASSERT_TRUE(cells && cells->GetRowCount() == 2 && cells->GetColCount() == 2);
    ASSERT_TRUE(cells->GetCell(0, 0)->GetText() && cells->GetCell(1, 1)->GetText());
    EXPECT_EQ(cells->GetCell(0, 0)->GetText()->GetText(), "cell A");
    EXPECT_EQ(cells->GetCell(1, 1)->GetText()->GetText(), "cell D");
    EXPECT_EQ(cells->GetCell(0, 1)->GetText(), nullptr);
    const auto* picture = dynamic_cast<const CGraphicImage*>(pasted->GetElement(3).get());
    ASSERT_TRUE(picture && picture->GetBitmap());
    const wxImage read = picture->GetBitmap()->ConvertToImage();
    const wxImage original = AlphaPicture();
    ASSERT_TRUE(read.HasAlpha());
    // The two corners and an inner pixel have alpha 0, 215 and 92, and red 0, 210 and 90. They
    // cover a fully transparent pixel as well as partly transparent ones.
    for (const wxPoint p : {wxPoint(0, 0), wxPoint(7, 5), wxPoint(3, 2)}) {
        EXPECT_EQ(read.GetAlpha(p.x, p.y), original.GetAlpha(p.x, p.y));
        EXPECT_EQ(read.GetRed(p.x, p.y), original.GetRed(p.x, p.y));
    }
}

// What another program offers is known from the clipboard's notice of the new owner, and asking
// for it afterwards runs no loop: the Paste tool asks in idle time, also inside a dialog's loop,
// and a loop run there let only the clipboard's events through, so that a question the dialog
// opened meanwhile never painted nor took a key. Once the owner has gone nothing is offered.
TEST(ClipboardGuiTest, WhatAnotherProgramOffersIsKnownWithoutRunningALoop) {
    CClipboard& clipboard = CClipboard::GetInstance();
    {
        // The owner lives as long as this block; its end is what the wait after the block looks
        // for.
        const testing::COtherClipboardOwner text({"UTF8_STRING", "STRING"});
        // The notice of a new owner arrives as an event, so the first answer has to be waited for.
        // From then on the answer must be at hand without events.
        ASSERT_TRUE(WaitFor([&] { return clipboard.HasText(); }));
        bool dispatched = false;
        // An idle callback runs only when the main loop is iterated. It serves as a tripwire: if
        // one of the three questions below runs the loop, the flag is set. The questions must
        // therefore stay between adding the callback and checking the flag.
        const guint idle = g_idle_add(
            [](gpointer ran) -> gboolean {
                *static_cast<bool*>(ran) = true;
                // The source removes itself after one run, which is why the removal below is
                // skipped once the flag is set.
                return G_SOURCE_REMOVE;
            },
            &dispatched);
        EXPECT_TRUE(clipboard.HasText());
        EXPECT_FALSE(clipboard.HasBitmap());
        EXPECT_FALSE(clipboard.HasGraphicDocument());
        EXPECT_FALSE(dispatched) << "asking what the clipboard offers ran the main loop";
        // The callback holds the address of a local variable, so it must not outlive this block.
        if (!dispatched) g_source_remove(idle);
    }
    EXPECT_TRUE(WaitFor([&] { return !clipboard.HasText(); }));
    {
        // Two formats at once: image/png counts as a bitmap next to the program's own format, and
        // with no text format among them HasText must be false.
        const testing::COtherClipboardOwner design({"image/png", "quoravel.jek.graphic-document"});
        ASSERT_TRUE(WaitFor([&] { return clipboard.HasGraphicDocument(); }));
        EXPECT_TRUE(clipboard.HasBitmap());
        EXPECT_FALSE(clipboard.HasText());
    }
}

TEST(ClipboardGuiTest, AnotherProgramsTextIsTextOnly) {
    Offer(new wxTextDataObject(wxS("from elsewhere")));
    CClipboard& clipboard = CClipboard::GetInstance();
    EXPECT_FALSE(clipboard.HasGraphicDocument());
    EXPECT_FALSE(clipboard.HasBitmap());
    EXPECT_TRUE(clipboard.HasText());
    EXPECT_EQ(clipboard.GetText(), "from elsewhere");
    // Asking for a kind that is not offered gives an empty answer, a null document or an invalid
    // bitmap, and still leaves the clipboard closed.
    EXPECT_EQ(clipboard.PasteGraphicDocument(), nullptr);
    EXPECT_FALSE(clipboard.GetBitmap().IsOk());
    EXPECT_FALSE(wxTheClipboard->IsOpened());
}

// A soft line break of the text goes out as a line of its own.
TEST(ClipboardGuiTest, ATextGoesOutWithItsLines) {
    wxRichTextBuffer buffer;
    // The first paragraph holds "one" and "two" with the toolkit's soft break character between
    // them. That character must turn into a newline just as the paragraph end does, so two
    // paragraphs give three lines.
    buffer.AddParagraph(wxString(wxS("one")) + wxString(wxUniChar(wxRichTextLineBreakChar)) +
                        wxS("two"));
    buffer.AddParagraph(wxS("three"));
    const auto text = CGraphicText::NewInstance();
    text->SetRichTextBuffer(buffer);
    CClipboard& clipboard = CClipboard::GetInstance();
    ASSERT_TRUE(clipboard.Copy(*Page({text})));
    EXPECT_EQ(clipboard.GetText(), "one\ntwo\nthree");
}

TEST(ClipboardGuiTest, ASingleImageGoesOutAsABitmap) {
    CClipboard& clipboard = CClipboard::GetInstance();
    ASSERT_TRUE(clipboard.Copy(*Page({Image(AlphaPicture())})));
    const wxBitmap bitmap = clipboard.GetBitmap();
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 8);
    EXPECT_EQ(bitmap.GetHeight(), 6);
    // Green is 40 * 5 = 200 at this pixel, whose alpha is only 30 * 2 + 5 = 65, so the colour has
    // to come through unweakened by the transparency.
    EXPECT_EQ(bitmap.ConvertToImage().GetGreen(2, 5), 200);
}

// PNG bytes whose header claims 40000 x 40000 pixels are not decoded.
TEST(ClipboardGuiTest, AnOfferedPictureClaimingTooManyPixelsIsRefused) {
    const Bytes claim = {0x89, 'P',  'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,    0, 0,
                         13,   'I',  'H', 'D', 'R',  0,    0,    0x9C, 0x40, 0, 0,
                         0x9C, 0x40, 8,   2,   0,    0,    0,    0,    0,    0, 0};
    // A custom data object offers raw bytes under the bitmap format. A bitmap data object would
    // need a real picture to encode.
    auto* data = new wxCustomDataObject(wxDataFormat(wxDF_BITMAP));
    data->SetData(claim.size(), claim.data());
    Offer(data);
    CClipboard& clipboard = CClipboard::GetInstance();
    // The offer is judged by its format alone, so a bitmap is reported; only fetching it looks at
    // the content. At 1.6 billion pixels, three bytes each would take 4.8 GB.
    EXPECT_TRUE(clipboard.HasBitmap());
    EXPECT_FALSE(clipboard.GetBitmap().IsOk());
    EXPECT_FALSE(wxTheClipboard->IsOpened());
}

// Payloads without a readable document: nothing read, the container untouched, the paste null
// and the clipboard closed.
TEST(ClipboardGuiTest, AnUnreadablePayloadGivesNoDocument) {
    CDataObjectGraphicDocument written;
    written.SetDocument(*Page({Text(wxS("hello"))}));
    const auto* bytes = static_cast<const char*>(written.GetData());
    // Built with an explicit length because zip data contains zero bytes.
    const std::string whole(bytes, written.GetSize());

    // An archive without the document entry.
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        zip.PutNextEntry(wxS("text0.xml"));
        zip.Write("<x/>", 4);
        // Closing writes the archive's directory into the memory stream, so it must happen before
        // the bytes are copied out below.
        zip.Close();
    }
    std::string withoutDocument(memory.GetLength(), '\0');
    memory.CopyTo(withoutDocument.data(), withoutDocument.size());

    // In order: no bytes, no archive, an archive cut in half, a complete archive that lacks the
    // document, and one cut near its end. The last cut of 30 bytes goes beyond the 22-byte end
    // record that closes an archive without a comment, so it reaches into the directory before it.
    const std::string payloads[] = {"", "not a zip at all", whole.substr(0, whole.size() / 2),
                                    withoutDocument, whole.substr(0, whole.size() - 30)};
    for (const std::string& payload : payloads) {
        SCOPED_TRACE(payload.size());
        CDataObjectGraphicDocument data;
        data.SetData(payload.size(), payload.data());
        // The container already holds one element, so both an added element and a cleared page
        // would change the count.
        const auto container = Page({tolv::P<CGraphicElement>(CGraphicRectangle::NewInstance())});
        EXPECT_FALSE(data.GetDocument(*container));
        EXPECT_EQ(container->GetCount(), 1);
        // A failed read must also leave no update open on the container.
        EXPECT_EQ(container->GetUpdateCount(), 0);
    }

    // Made with new because the clipboard takes it over in Offer, unlike the local objects above.
    auto* offered = new CDataObjectGraphicDocument();
    offered->SetData(withoutDocument.size(), withoutDocument.data());
    Offer(offered);
    CClipboard& clipboard = CClipboard::GetInstance();
    // The format is there, so a document is announced; that it cannot be read turns out only on
    // pasting.
    EXPECT_TRUE(clipboard.HasGraphicDocument());
    EXPECT_EQ(clipboard.PasteGraphicDocument(), nullptr);
    EXPECT_FALSE(wxTheClipboard->IsOpened());
}

}  // namespace
}  // namespace jek
