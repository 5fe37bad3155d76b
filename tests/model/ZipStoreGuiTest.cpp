// The package store: entries numbered in write order, the encoding of each picture, kept bytes
// written unchanged, name lookups, and damaged packages that must give null without reading
// more than they hold. Bitmaps need a display.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/platform/LogManager.h"
#include "model/EncodedImage.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "tests/TemporaryFolder.h"
#include "tests/ZipDamage.h"
#include "tests/model/CapturedLog.h"
#include "tests/model/EncodedPicture.h"
#include "wxutil/WXError.h"

namespace {

using namespace jek;
using Bytes = std::vector<std::uint8_t>;
using jek::testing::Encoded;
using testsupport::TemporaryFolder;

// A 16 x 12 gradient: red is x * 15 (at most 225), green y * 20 (at most 220), so no two pixels
// share a colour and no channel overflows a byte. Pixel (0, 0) alone is (0, 0, 99), which the mask
// test below uses as its mask colour.
wxImage Picture(bool alpha) {
    wxImage image(16, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) image.SetRGB(x, y, x * 15, y * 20, 99);
    }
    if (alpha) {
        image.InitAlpha();
        // One pixel that is neither opaque nor fully transparent, so the alpha channel carries
        // something that JPEG could not keep.
        image.SetAlpha(3, 3, 17);
    }
    return image;
}

std::unique_ptr<wxRichTextBuffer> Text(const wxString& text) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    buffer->AddParagraph(text);
    return buffer;
}

// Writes a package through the store; the callback adds the entries under the root "project".
void WritePackage(const std::string& path,
                  const std::function<void(CZipResources&, wxXmlNode*)>& add,
                  bool allAsPng = false) {
    // The stream objects are built from the outside in: the zip stream writes into the file stream
    // and must be closed while the file is still open. The function returns void because
    // ASSERT_TRUE needs that.
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file, -1, wxConvUTF8);
    // This root dies with the function and takes its children with it. A test that wants the
    // references afterwards has to copy the nodes inside the callback.
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("project"));
    {
        // The inner block ends the handle on the store before the zip stream is closed, so the
        // store is done with the stream by the time the central directory is written.
        const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
        resources->SetAllImagesAsPng(allAsPng);
        add(*resources, &root);
    }
    // Closing writes the central directory; without it the file would be no complete package, so a
    // failure here is reported rather than left to show up in a later read.
    ASSERT_TRUE(zip.Close());
}

// What the tests compare of an entry: its name as kept in the zip, with forward slashes on any
// platform, and whether it was deflated or stored.
struct EntryInfo {
    wxString name;
    wxZipMethod method;
};

// Lists the entries by walking the stream from the front, without the catalogue, so the order is
// that of writing and duplicates would show twice.
std::vector<EntryInfo> Entries(const std::string& path) {
    wxFileInputStream file(path);
    wxZipInputStream zip(file);
    std::vector<EntryInfo> entries;
    // GetNextEntry hands over ownership of the entry and gives null after the last one, which ends
    // the loop.
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        entries.push_back(
            EntryInfo{entry->GetInternalName(), static_cast<wxZipMethod>(entry->GetMethod())});
    }
    return entries;
}

// Reads a package through a catalogue; the callback gets the catalogue and the XML root the
// package was written with.
struct Reader {
    // The members are initialised in the order of their declaration, not of this list: zip reads
    // from file and catalogue from zip. Keep file, zip, catalogue in that order; destruction then
    // runs backwards and takes the catalogue down first.
    explicit Reader(const std::string& path)
        : file(path), zip(file, wxConvUTF8), catalogue(CZipCatalogue::NewInstance(&zip)) {}
    wxFileInputStream file;
    wxZipInputStream zip;
    tolv::P<CZipCatalogue> catalogue;
};

// Looks at direct children and returns the first one of that name, or null. The node stays owned
// by its parent.
wxXmlNode* Child(wxXmlNode* node, const wxString& name) {
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() == name) return child;
    }
    return nullptr;
}

// Writes a text, a picture and a text, then checks three views of the same package: the raw
// entries, the references left in the XML, and what the catalogue loads through those references.
TEST(ZipStore, NumbersTextsAndImagesInOneSequenceInWriteOrder) {
    TemporaryFolder folder;
    const std::string path = folder.path("p.zip");
    // Outlives WritePackage, whose own root is gone when it returns.
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("copy"));
    WritePackage(path, [&](CZipResources& store, wxXmlNode* node) {
        store.AddRichText(node, wxS("first"), *Text(wxS("one")));
        store.AddBitmap(wxBitmap(Picture(false)), node, wxS("picture"));
        store.AddRichText(node, wxS("second"), *Text(wxS("two")));
        // The references, kept for reading below.
        for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            // The copy constructor takes attributes and children but not the sibling link, so each
            // copy can be hung under another root; AddChild takes ownership of it.
            root.AddChild(new wxXmlNode(*child));
        }
    });
    const std::vector<EntryInfo> entries = Entries(path);
    ASSERT_EQ(entries.size(), 3u);
    // One counter serves both kinds: the picture takes 1, so the second text is text2.xml and not
    // text1.xml.
    EXPECT_EQ(entries[0].name, wxS("text0.xml"));
    EXPECT_EQ(entries[1].name, wxS("image1.jpg"));
    EXPECT_EQ(entries[2].name, wxS("text2.xml"));
    EXPECT_EQ(entries[0].method, wxZIP_METHOD_DEFLATE);
    // JPEG data is compressed already, so the picture is stored while the text is deflated.
    EXPECT_EQ(entries[1].method, wxZIP_METHOD_STORE);

    ASSERT_NE(Child(&root, wxS("first")), nullptr);
    EXPECT_EQ(Child(&root, wxS("first"))->GetAttribute(wxS("name")), wxS("text0.xml"));
    EXPECT_EQ(Child(&root, wxS("picture"))->GetAttribute(wxS("name")), wxS("image1.jpg"));
    // The element holds a reference and nothing else; the text itself is in the entry.
    EXPECT_EQ(Child(&root, wxS("first"))->GetChildren(), nullptr);

    Reader reader(path);
    // The loads run second, picture, first, so the catalogue must be able to go back to an entry
    // that lies before the last one read.
    const std::unique_ptr<wxRichTextBuffer> second =
        reader.catalogue->LoadRichText(&root, wxS("second"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetText(), wxS("two"));
    const std::unique_ptr<wxBitmap> picture = reader.catalogue->LoadBitmap(&root, wxS("picture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 16);
    EXPECT_EQ(picture->GetHeight(), 12);
    EXPECT_EQ(reader.catalogue->LoadRichText(&root, wxS("first"))->GetText(), wxS("one"));
    // There is no child of this name, so no entry is looked for and the result is null.
    EXPECT_EQ(reader.catalogue->LoadRichText(&root, wxS("absent")), nullptr);
}

// One picture per package, so the number is 0 in each case and the extension alone tells which
// encoding was chosen. Alpha, a mask or the option each suffice for PNG.
TEST(ZipStore, ChoosesPngForAlphaMaskAndTheOptionElseJpeg) {
    wxImage masked = Picture(false);
    // The colour of pixel (0, 0), so the mask makes exactly one pixel transparent.
    masked.SetMaskColour(0, 0, 99);
    const struct {
        const char* name;
        wxImage image;
        bool allAsPng;
        const char* entry;
    } cases[] = {
        {"plain", Picture(false), false, "image0.jpg"},
        {"alpha", Picture(true), false, "image0.png"},
        {"mask", masked, false, "image0.png"},
        {"every image as PNG", Picture(false), true, "image0.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string path = folder.path("p.zip");
        WritePackage(
            path,
            [&](CZipResources& store, wxXmlNode* node) {
                store.AddBitmap(wxBitmap(c.image), node, wxS("bitmap"));
            },
            c.allAsPng);
        const std::vector<EntryInfo> entries = Entries(path);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, wxString(c.entry));
        Reader reader(path);
        Bytes bytes = *reader.catalogue->ReadEntry(wxString(c.entry), 1 << 20);
        // The extension could be right while the data is not, so the kind is also read from the
        // bytes themselves.
        EXPECT_EQ(DetectImageKind(bytes.data(), bytes.size()),
                  wxString(c.entry).EndsWith(wxS("png")) ? EncodedImageKind::Png
                                                         : EncodedImageKind::Jpeg);
    }
}

// Hands AddBitmap already encoded bytes along with the bitmap. JPEG and PNG bytes must reach the
// package untouched; bytes of another kind are ignored and the bitmap is encoded instead.
TEST(ZipStore, KeptBytesAreWrittenUnchangedAndHandedBack) {
    const Bytes jpeg = Encoded(Picture(false), wxBITMAP_TYPE_JPEG);
    const Bytes png = Encoded(Picture(true), wxBITMAP_TYPE_PNG);
    // The signature of a GIF, which is neither of the two kinds the store keeps.
    const Bytes neither = {'G', 'I', 'F', '8', '9', 'a'};
    TemporaryFolder folder;
    const std::string path = folder.path("p.zip");
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("copy"));
    WritePackage(
        path,
        [&](CZipResources& store, wxXmlNode* node) {
            // The same opaque bitmap goes with all three calls. By itself it would become a JPEG,
            // so the name image1.png below shows that the kind of the kept bytes decides, not the
            // bitmap.
            const wxBitmap bitmap(Picture(false));
            store.AddBitmap(bitmap, node, wxS("jpeg"), jpeg);
            store.AddBitmap(bitmap, node, wxS("png"), png);
            store.AddBitmap(bitmap, node, wxS("neither"), neither);
            for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
                root.AddChild(new wxXmlNode(*child));
            }
        },
        false);
    const std::vector<EntryInfo> entries = Entries(path);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, wxS("image0.jpg"));
    EXPECT_EQ(entries[1].name, wxS("image1.png"));
    // A .jpg although the bytes given began as a GIF: this entry was encoded from the bitmap.
    EXPECT_EQ(entries[2].name, wxS("image2.jpg"));
    for (const EntryInfo& entry : entries) EXPECT_EQ(entry.method, wxZIP_METHOD_STORE);

    Reader reader(path);
    EXPECT_EQ(*reader.catalogue->ReadEntry(wxS("image0.jpg"), 1 << 20), jpeg);
    EXPECT_EQ(*reader.catalogue->ReadEntry(wxS("image1.png"), 1 << 20), png);
    Bytes handedBack;
    const std::unique_ptr<wxBitmap> bitmap =
        reader.catalogue->LoadBitmap(&root, wxS("jpeg"), &handedBack);
    ASSERT_NE(bitmap, nullptr);
    // The optional out parameter receives the encoded bytes of the entry, so a picture can be
    // loaded and written again without losing quality to a second JPEG encoding.
    EXPECT_EQ(handedBack, jpeg);
    EXPECT_NE(reader.catalogue->LoadBitmap(&root, wxS("neither")), nullptr);
}

// With the PNG option on, kept bytes survive if they are PNG already; a kept JPEG is dropped and
// the bitmap encoded anew.
TEST(ZipStore, EveryPictureAsPngReencodesKeptJpegAndKeepsKeptPng) {
    const Bytes jpeg = Encoded(Picture(false), wxBITMAP_TYPE_JPEG);
    const Bytes png = Encoded(Picture(true), wxBITMAP_TYPE_PNG);
    TemporaryFolder folder;
    const std::string path = folder.path("p.zip");
    WritePackage(
        path,
        [&](CZipResources& store, wxXmlNode* node) {
            store.AddBitmap(wxBitmap(Picture(false)), node, wxS("jpeg"), jpeg);
            store.AddBitmap(wxBitmap(Picture(true)), node, wxS("png"), png);
        },
        true);
    const std::vector<EntryInfo> entries = Entries(path);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, wxS("image0.png"));
    EXPECT_EQ(entries[1].name, wxS("image1.png"));
    Reader reader(path);
    const Bytes reencoded = *reader.catalogue->ReadEntry(wxS("image0.png"), 1 << 20);
    // The name alone would not reveal JPEG bytes written under a .png name.
    EXPECT_EQ(DetectImageKind(reencoded.data(), reencoded.size()), EncodedImageKind::Png);
    EXPECT_EQ(*reader.catalogue->ReadEntry(wxS("image1.png"), 1 << 20), png);
}

// A package with entries of names and contents of our choosing, written by the toolkit.
void WriteRaw(const std::string& path, const std::vector<std::pair<wxString, Bytes>>& entries) {
    // Goes round the store, so a test can use names and contents that the store would not produce:
    // duplicates, parent folders, text in place of a picture.
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file, -1, wxConvUTF8);
    for (const auto& [name, bytes] : entries) {
        auto* entry = new wxZipEntry(name);
        entry->SetMethod(wxZIP_METHOD_DEFLATE);
        // PutNextEntry takes ownership of the entry, which is why it is created with new and not
        // deleted here.
        ASSERT_TRUE(zip.PutNextEntry(entry));
        zip.Write(bytes.data(), bytes.size());
    }
    ASSERT_TRUE(zip.Close());
}

// The bytes of a literal without its terminating zero, so that they compare equal to what an entry
// holds.
Bytes Of(const char* text) {
    return Bytes(text, text + std::strlen(text));
}

wxXmlNode* Reference(wxXmlNode* root, const wxString& child, const wxString& name) {
    // Passing the parent to the constructor hangs the node under root, which then owns it. The
    // element and its name attribute are the same shape as the references the store writes.
    auto* node = new wxXmlNode(root, wxXML_ELEMENT_NODE, child);
    node->AddAttribute(wxS("name"), name);
    return node;
}

// Asks for names in many spellings. A leading ./, / or backslash and a trailing slash are
// tolerated; a name that climbs with .. finds nothing, even where the package holds an entry
// written under that very spelling, and case counts.
TEST(ZipStore, FindsEntriesByTheirNormalisedNamesOnly) {
    TemporaryFolder folder;
    const std::string path = folder.path("p.zip");
    WriteRaw(path, {{wxS("x"), Of("X")},
                    {wxS("../evil"), Of("E")},
                    {wxS("sub/../y"), Of("Y")},
                    {wxS("dup"), Of("one")},
                    {wxS("dup"), Of("two")},
                    {wxS("image0.PNG"), Encoded(Picture(false), wxBITMAP_TYPE_PNG)}});
    Reader reader(path);
    CZipCatalogue& catalogue = *reader.catalogue;
    const struct {
        const char* asked;
        bool found;
    } lookups[] = {
        {"x", true},        {"./x", true},   {"\\x", true},        {"/x", true},
        {"x/", true},       {"../x", false}, {"missing", false},   {"X", false},
        {"../evil", false}, {"evil", false}, {"sub/../y", false},  {".", false},
        {"..", false},      {"", false},     {"image0.PNG", true}, {"image0.png", false}};
    for (const auto& lookup : lookups) {
        // FindEntry returns a pointer, null for no match, so the comparison with nullptr gives the
        // bool to hold against the table.
        EXPECT_EQ(catalogue.FindEntry(wxString(lookup.asked)) != nullptr, lookup.found)
            << lookup.asked;
    }
    EXPECT_EQ(*catalogue.ReadEntry(wxS("./x"), 100), Of("X"));
    // Two entries share this name, and the later one wins.
    EXPECT_EQ(*catalogue.ReadEntry(wxS("dup"), 100), Of("two"));

    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("element"));
    // Of these four references the first alone names an entry: image0.png differs from it in case,
    // x.jpeg does not exist, and the last name is empty.
    Reference(&root, wxS("capitals"), wxS("image0.PNG"));
    Reference(&root, wxS("lower"), wxS("image0.png"));
    Reference(&root, wxS("jpeg"), wxS("x.jpeg"));
    Reference(&root, wxS("nameless"), wxString());
    EXPECT_EQ(catalogue.LoadBitmap(&root, wxS("lower")), nullptr);
    EXPECT_EQ(catalogue.LoadBitmap(&root, wxS("jpeg")), nullptr);
    EXPECT_EQ(catalogue.LoadBitmap(&root, wxS("nameless")), nullptr);
    EXPECT_EQ(catalogue.LoadBitmap(&root, wxS("no such child")), nullptr);
    // A missing entry does not spoil later lookups.
    const std::unique_ptr<wxBitmap> capitals = catalogue.LoadBitmap(&root, wxS("capitals"));
    ASSERT_NE(capitals, nullptr);
    EXPECT_EQ(capitals->GetWidth(), 16);
    // Read again after the failed lookups and a decoded picture, to show that the stream can still
    // be placed at an earlier entry.
    EXPECT_EQ(*catalogue.ReadEntry(wxS("x"), 100), Of("X"));
}

Bytes ReadFile(const std::string& path) {
    // Binary mode keeps line-end bytes as they are. A file that cannot be opened yields an empty
    // vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    // Replaces the whole file, so no old bytes remain behind a shorter content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    // Zip headers are little-endian: 1000, which is 0x3E8, is written as E8 03 00 00. The caller
    // makes sure that four bytes exist from the offset on.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Starts at the highest byte and shifts it up, the reverse of Put32: E8 03 00 00 gives 1000
    // again.
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

// Changes a field of the one entry of a package in its local and its central header: the
// offsets are those of the checksum (14 local, 16 central) or the uncompressed size (22, 24).
void Patch(const std::string& path, std::size_t localOffset, std::size_t centralOffset,
           const std::function<std::uint32_t(std::uint32_t)>& change) {
    // Works on the whole file in memory. Both headers get the same change so that they still agree
    // with each other, and the damage is a contradiction with the data and not between the
    // headers.
    Bytes bytes = ReadFile(path);
    const std::uint8_t local[] = {'P', 'K', 3, 4};
    const std::uint8_t central[] = {'P', 'K', 1, 2};
    bool patchedLocal = false;
    bool patchedCentral = false;
    // Looks for the header signatures and takes the first hit of each. Adding 4 on the left,
    // instead of subtracting it from the size, keeps a file shorter than four bytes from wrapping
    // round.
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
        if (!patchedLocal && std::memcmp(&bytes[at], local, 4) == 0) {
            Put32(bytes, at + localOffset, change(Get32(bytes, at + localOffset)));
            patchedLocal = true;
        } else if (!patchedCentral && std::memcmp(&bytes[at], central, 4) == 0) {
            Put32(bytes, at + centralOffset, change(Get32(bytes, at + centralOffset)));
            patchedCentral = true;
        }
    }
    // If a signature was not found the package would be half changed or not at all, and a test
    // relying on the damage would mean nothing.
    ASSERT_TRUE(patchedLocal && patchedCentral);
    WriteFile(path, bytes);
}

using jek::testing::CapturedLog;

// Damages one field at a time in a package with a single entry. The document is 84 bytes long, so
// the size cases declare 74 and 94; the third flips one bit of the checksum. Each must give null
// and one log line naming the entry.
TEST(ZipStore, DamagedEntriesGiveNullAndALogLine) {
    const std::string xml =
        "<?xml version=\"1.0\"?><richtext><paragraph><text>intact</text></paragraph></richtext>";
    const Bytes document(xml.begin(), xml.end());
    const struct {
        const char* name;
        std::size_t local;
        std::size_t central;
        std::function<std::uint32_t(std::uint32_t)> change;
    } damages[] = {
        {"a size below the data", 22, 24, [](std::uint32_t size) { return size - 10; }},
        {"a size beyond the data", 22, 24, [](std::uint32_t size) { return size + 10; }},
        {"a bad checksum", 14, 16, [](std::uint32_t crc) { return crc ^ 1; }},
    };
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("element"));
    Reference(&root, wxS("text"), wxS("text0.xml"));
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        TemporaryFolder folder;
        const std::string path = folder.path("p.zip");
        WriteRaw(path, {{wxS("text0.xml"), document}});
        {
            // Proves that the package loads before the damage, so the null further down comes from
            // the patch. The block also closes the file before Patch rewrites it.
            Reader intact(path);
            ASSERT_NE(intact.catalogue->LoadRichText(&root, wxS("text")), nullptr);
        }
        Patch(path, damage.local, damage.central, damage.change);
        // Set up before the reader, so that lines logged while the package is opened count too.
        CapturedLog log;
        Reader reader(path);
        EXPECT_EQ(reader.catalogue->LoadRichText(&root, wxS("text")), nullptr);
        ASSERT_EQ(log.capture->entries.size(), 1u);
        EXPECT_NE(log.capture->entries[0].message.find("text0.xml"), std::string::npos);
    }
}

// Four entries, of which one has a bad checksum. The other three must still load, whether they lie
// before or after it in the package.
TEST(ZipStore, ADamagedEntryLosesItselfOnlyAndItsLogLineNamesIt) {
    const std::string xml =
        "<?xml version=\"1.0\"?><richtext><paragraph><text>intact</text></paragraph></richtext>";
    TemporaryFolder folder;
    const std::string path = folder.path("p.zip");
    const Bytes png = Encoded(Picture(false), wxBITMAP_TYPE_PNG);
    WriteRaw(path, {{wxS("image0.png"), png},
                    {wxS("image1.jpg"), Encoded(Picture(false), wxBITMAP_TYPE_JPEG)},
                    {wxS("image2.jpg"), Encoded(Picture(false), wxBITMAP_TYPE_JPEG)},
                    {wxS("text3.xml"), Bytes(xml.begin(), xml.end())}});
    testsupport::DamageChecksum(path, "image2.jpg");
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("element"));
    Reference(&root, wxS("first"), wxS("image0.png"));
    Reference(&root, wxS("second"), wxS("image1.jpg"));
    Reference(&root, wxS("damaged"), wxS("image2.jpg"));
    Reference(&root, wxS("text"), wxS("text3.xml"));
    CapturedLog log;
    Reader reader(path);
    // Read in the order a design names them: the damaged picture before the others.
    EXPECT_EQ(reader.catalogue->LoadBitmap(&root, wxS("damaged")), nullptr);
    const std::unique_ptr<wxRichTextBuffer> text =
        reader.catalogue->LoadRichText(&root, wxS("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), wxS("intact"));
    const std::unique_ptr<wxBitmap> second = reader.catalogue->LoadBitmap(&root, wxS("second"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetWidth(), 16);
    Bytes encoded;
    ASSERT_NE(reader.catalogue->LoadBitmap(&root, wxS("first"), &encoded), nullptr);
    EXPECT_EQ(encoded, png);
    // One line after four loads: the damaged entry is reported once and the intact ones add
    // nothing.
    ASSERT_EQ(log.capture->entries.size(), 1u);
    EXPECT_NE(log.capture->entries[0].message.find("'image2.jpg'"), std::string::npos);
    EXPECT_NE(log.capture->entries[0].message.find("checksum"), std::string::npos);
}

// Eight loads through the same reference must share their pixels and hand out the same encoded
// bytes, so many elements showing one picture do not each cost a decoded copy.
TEST(ZipStore, AnEntryNamedByManyElementsIsReadOnceAndShared) {
    TemporaryFolder folder;
    const std::string path = folder.path("p.zip");
    const Bytes png = Encoded(Picture(true), wxBITMAP_TYPE_PNG);
    WriteRaw(path, {{wxS("image0.png"), png}});
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("element"));
    Reference(&root, wxS("picture"), wxS("image0.png"));
    Reader reader(path);
    std::vector<std::unique_ptr<wxBitmap>> bitmaps;
    for (int i = 0; i < 8; ++i) {
        Bytes encoded;
        bitmaps.push_back(reader.catalogue->LoadBitmap(&root, wxS("picture"), &encoded));
        ASSERT_NE(bitmaps.back(), nullptr);
        EXPECT_EQ(encoded, png);
        // The pixels are the first bitmap's.
        EXPECT_TRUE(bitmaps.back()->IsSameAs(*bitmaps.front()));
    }
    // This compares the returned pointers, not the bytes: both spellings of the name must lead to
    // the same kept data.
    EXPECT_EQ(reader.catalogue->ReadEntry(wxS("image0.png"), 1 << 20),
              reader.catalogue->ReadEntry(wxS("./image0.png"), 1 << 20));
    const std::optional<wxImage> image =
        reader.catalogue->DecodeImage(wxS("image0.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image);
    EXPECT_TRUE(
        image->IsSameAs(*reader.catalogue->DecodeImage(wxS("image0.png"), wxBITMAP_TYPE_PNG)));
}

// Two entries of 600 KiB under a total of 1 MiB (1024 KiB). Each is within its own limit, so the
// refusal can come from the total alone.
TEST(ZipStore, APackagePastItsTotalStopsWithAnErrorNamingIt) {
    TemporaryFolder folder;
    const std::string path = folder.path("p.zip");
    const Bytes block(600 * 1024, 'x');
    WriteRaw(path, {{wxS("a"), block}, {wxS("b"), block}});
    wxFileInputStream file(path);
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue =
        CZipCatalogue::NewInstance(&zip, wxString::FromUTF8(path));
    // A small total lets the test cross it with about a megabyte of data; the regular limit is
    // checked as a constant at the end.
    catalogue->SetTotalLimit(1 << 20);
    // An entry asked for again counts once.
    EXPECT_NE(catalogue->ReadEntry(wxS("a"), 1 << 20), nullptr);
    // Were this counted again, the sum would be 1200 KiB and the call would throw here instead of
    // at b.
    EXPECT_NE(catalogue->ReadEntry(wxS("a"), 1 << 20), nullptr);
    try {
        // 600 + 600 = 1200 KiB is past 1024, so this throws. Unlike a damaged entry, which gives
        // null, an exceeded total ends the reading with an error.
        catalogue->ReadEntry(wxS("b"), 1 << 20);
        FAIL() << "read past the total";
    } catch (const wxutil::CWXError& error) {
        EXPECT_EQ(
            error.GetWxMessage(),
            wxString::Format(wxS("\"%s\" was not read: its entries unpack to more than 1 MiB"),
                             wxString::FromUTF8(path)));
    }
    EXPECT_EQ(CZipCatalogue::MaxPackageBytes, std::uint64_t{1} << 30);
}

// Checks two refusals of an entry that unpacks to 1 GiB: first with its true size declared, which
// throws, then with a false small size, which gives null.
TEST(ZipStore, AGigabyteOfZerosIsNeverInflated) {
    TemporaryFolder folder;
    const std::string path = folder.path("bomb.zip");
    {
        wxFileOutputStream file(path);
        wxZipOutputStream zip(file, 9, wxConvUTF8);
        auto* entry = new wxZipEntry(wxS("text0.xml"));
        entry->SetMethod(wxZIP_METHOD_DEFLATE);
        ASSERT_TRUE(zip.PutNextEntry(entry));
        const std::vector<char> zeros(1 << 20, 0);
        // 1024 blocks of 1 MiB make the gigabyte, while memory holds a single block; zeros deflate
        // to a small fraction of that on disk.
        for (int i = 0; i < 1024; ++i) zip.Write(zeros.data(), zeros.size());
        ASSERT_TRUE(zip.Close());
    }
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("element"));
    Reference(&root, wxS("text"), wxS("text0.xml"));
    {
        // As declared: larger than any rich text may be, refused by name before it is inflated.
        Reader reader(path);
        try {
            reader.catalogue->LoadRichText(&root, wxS("text"));
            // ADD_FAILURE lets the test go on to the second half, where FAIL would leave it.
            ADD_FAILURE() << "the text was read";
        } catch (const wxutil::CWXError& error) {
            EXPECT_TRUE(error.GetWxMessage().Contains(wxS("\"text0.xml\"")))
                << error.GetWxMessage();
        }
    }
    // Declared small: the data past the declared size is refused.
    Patch(path, 22, 24, [](std::uint32_t) { return 1000u; });
    Reader reader(path);
    // A declared 1000 bytes passes the size limit, so no error is thrown; the entry counts as
    // damaged once its data goes on beyond that.
    EXPECT_EQ(reader.catalogue->LoadRichText(&root, wxS("text")), nullptr);
    EXPECT_FALSE(reader.catalogue->ReadEntry(wxS("text0.xml"), CZipCatalogue::MaxXmlBytes));
}

TEST(ZipStore, APictureClaimingTooManyPixelsIsNotDecoded) {
    // A PNG signature and an IHDR of 100000 x 100000 pixels, with a valid chunk checksum.
    const Bytes huge = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0,    0,
                        13,   'I',  'H', 'D', 'R',  0,    1,    0x86, 0xA0, 0,    1,
                        0x86, 0xA0, 8,   2,   0,    0,    0,    0x2E, 0x4C, 0x5B, 0x10};
    // Width and height are the bytes 00 01 86 A0, which is 65536 + 34464 = 100000 each, or 10,000
    // million pixels from a file of 33 bytes.
    EXPECT_TRUE(ClaimsTooMuch(huge.data(), huge.size()));
    TemporaryFolder folder;
    const std::string path = folder.path("p.zip");
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("copy"));
    WritePackage(path, [&](CZipResources& store, wxXmlNode* node) {
        // The store recognises the PNG signature and keeps the bytes as given. Had it encoded the
        // small bitmap instead, the load below would succeed.
        store.AddBitmap(wxBitmap(Picture(false)), node, wxS("bitmap"), huge);
        root.AddChild(new wxXmlNode(*node->GetChildren()));
    });
    CapturedLog log;
    Reader reader(path);
    EXPECT_EQ(reader.catalogue->LoadBitmap(&root, wxS("bitmap")), nullptr);
    EXPECT_EQ(log.capture->entries.size(), 1u);
}

// Builds PNG data whose chunk lengths do and do not fit the bytes present. A chunk is a 4-byte
// length, a 4-byte type, the data and a 4-byte checksum.
TEST(ZipStore, APngChunkClaimingMoreThanTheDataHoldsIsNotDecoded) {
    const Bytes png = Encoded(Picture(false), wxBITMAP_TYPE_PNG);
    // 8 bytes of signature, 25 of IHDR (4 + 4 + 13 + 4) and 12 of IEND; a real picture has to have
    // more than these.
    ASSERT_GT(png.size(), 8u + 25u + 12u);
    const std::size_t iend = png.size() - 12;  // the last chunk: IEND with no data
    ASSERT_EQ(std::string(png.begin() + iend + 4, png.begin() + iend + 8), "IEND");
    // Inserts a tEXt chunk in front of IEND. The length written is claimed, big-endian, while held
    // is the count of bytes that really follow the type, checksum included: an honest chunk of 5
    // needs 5 + 4. The checksum is just more letters, as these cases are about lengths.
    const auto withChunkBeforeEnd = [&](std::uint32_t claimed, std::size_t held) {
        Bytes bytes(png.begin(), png.begin() + iend);
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(claimed >> shift));
        }
        bytes.insert(bytes.end(), {'t', 'E', 'X', 't'});
        bytes.insert(bytes.end(), held, 'a');
        bytes.insert(bytes.end(), png.begin() + iend, png.end());
        return bytes;
    };
    Bytes trailing = png;
    // Read as a chunk, these bytes would claim 0x7FFF = 32767 bytes of data. The check has to stop
    // at IEND to let them pass.
    trailing.insert(trailing.end(), {0, 0, 0x7F, 0xFF, 'g', 'a', 'r', 'b'});
    // The short chunk claims 5 and holds 8, so its checksum swallows the first byte of IEND. What
    // follows then reads as a length of 00 00 00 'I', 73 bytes, with three left. The cut at 20
    // leaves 4 of the 13 bytes of IHDR data; the cut before IEND leaves whole chunks, so it is not
    // refused here.
    const struct {
        const char* what;
        Bytes bytes;
        bool refused;
    } cases[] = {
        {"intact", png, false},
        {"bytes after IEND", trailing, false},
        {"a chunk holding what it claims", withChunkBeforeEnd(5, 5 + 4), false},
        {"a chunk claiming 1.8 GB", withChunkBeforeEnd(0x6F6E4525, 5 + 4), true},
        {"a chunk one byte short", withChunkBeforeEnd(5, 4 + 4), true},
        {"cut inside the first chunk", Bytes(png.begin(), png.begin() + 20), true},
        {"stopping between chunks", Bytes(png.begin(), png.begin() + iend), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClaimsTooMuch(c.bytes.data(), c.bytes.size()), c.refused) << c.what;
    }

    // The package's reader refuses it unread and says so.
    const Bytes overrun = withChunkBeforeEnd(0x6F6E4525, 5 + 4);
    TemporaryFolder folder;
    const std::string path = folder.path("p.zip");
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("copy"));
    WritePackage(path, [&](CZipResources& store, wxXmlNode* node) {
        store.AddBitmap(wxBitmap(Picture(false)), node, wxS("bitmap"), overrun);
        root.AddChild(new wxXmlNode(*node->GetChildren()));
    });
    CapturedLog log;
    Reader reader(path);
    // Null with one log line: the bytes were written unchanged because of their PNG signature, and
    // the reader turns them down.
    EXPECT_EQ(reader.catalogue->LoadBitmap(&root, wxS("bitmap")), nullptr);
    EXPECT_EQ(log.capture->entries.size(), 1u);
}

TEST(ZipStore, ImageHeadersTellTheirClaimedSize) {
    // A minimal JPEG up to its frame header: start of image, an APP0 segment whose length 4 counts
    // itself and two bytes, then a progressive frame (C2) with precision 8, height before width,
    // both big-endian, and three components. There is no picture data, as the claim can be judged
    // from the header.
    const auto jpeg = [](int width, int height) {
        return Bytes{0xFF,
                     0xD8,
                     0xFF,
                     0xE0,
                     0,
                     4,
                     'J',
                     'F',
                     0xFF,
                     0xC2,
                     0,
                     11,
                     8,
                     static_cast<std::uint8_t>(height >> 8),
                     static_cast<std::uint8_t>(height),
                     static_cast<std::uint8_t>(width >> 8),
                     static_cast<std::uint8_t>(width),
                     3};
    };
    EXPECT_FALSE(ClaimsTooMuch(jpeg(4000, 3000).data(), jpeg(4000, 3000).size()));
    // Just 327,680 pixels, so it is the side of 32768 that is refused. The next case has shorter
    // sides but 400 million pixels, so the area is limited as well.
    EXPECT_TRUE(ClaimsTooMuch(jpeg(32768, 10).data(), jpeg(32768, 10).size()));
    EXPECT_TRUE(ClaimsTooMuch(jpeg(20000, 20000).data(), jpeg(20000, 20000).size()));
    // Bytes that are no marker, a stuffed zero, a segment with a length below two and a fill byte
    // are passed over on the way to the frame, as the decoder passes over them.
    const Bytes hidden = {0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34, 0xFF, 0xE1, 0, 1, 0xFF,
                          0xFF, 0xC0, 0,    11,   8,    0,    10,   0x80, 0, 3};
    // Behind the 0xC0 frame marker the height is 10 and the width 0x8000 = 32768. The result is
    // true only if the search gets through everything before it and reaches this frame.
    EXPECT_TRUE(ClaimsTooMuch(hidden.data(), hidden.size()));
    // The decoder wants no marker right behind the start of the image either.
    const Bytes garbageFirst = {0xFF, 0xD8, 0xAD, 0xFF, 0xC0, 0, 11, 8, 0, 10, 0x80, 0, 3};
    // The kind is told from FF D8 although no marker follows; otherwise the size check would not
    // treat the bytes as a JPEG.
    EXPECT_EQ(DetectImageKind(garbageFirst.data(), garbageFirst.size()), EncodedImageKind::Jpeg);
    EXPECT_TRUE(ClaimsTooMuch(garbageFirst.data(), garbageFirst.size()));
    const Bytes small = Encoded(Picture(false), wxBITMAP_TYPE_PNG);
    EXPECT_FALSE(ClaimsTooMuch(small.data(), small.size()));
    const Bytes smallJpeg = Encoded(Picture(false), wxBITMAP_TYPE_JPEG);
    EXPECT_FALSE(ClaimsTooMuch(smallJpeg.data(), smallJpeg.size()));

    // BMP: only the height may be negative (top-down rows); the toolkit's decoder asserts on a
    // width below one or a height of zero.
    const Bytes bmp = Encoded(Picture(false), wxBITMAP_TYPE_BMP);
    // The width lies at offset 18 and the height at 22, four bytes each, so 26 bytes must exist
    // before they are overwritten.
    ASSERT_GE(bmp.size(), 26u);
    // Changes the two header fields of a real BMP and leaves its pixel data alone. The cast to
    // unsigned comes before the shift, so a negative side is written as its two's complement: -10
    // becomes F6 FF FF FF.
    const auto withSides = [&](std::int32_t width, std::int32_t height) {
        Bytes bytes = bmp;
        for (int i = 0; i < 4; ++i) {
            bytes[18 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> 8 * i);
            bytes[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> 8 * i);
        }
        return bytes;
    };
    // The same size passes with a height of -10 and is refused with a width of -20. The last case
    // has 400,000 pixels, few enough, so its width of 40000 is the cause.
    const struct {
        std::int32_t width, height;
        bool refused;
    } bmpCases[] = {{20, 10, false}, {20, -10, false}, {-20, 10, true},
                    {0, 10, true},   {20, 0, true},    {40000, 10, true}};
    for (const auto& c : bmpCases) {
        const Bytes bytes = withSides(c.width, c.height);
        EXPECT_EQ(ClaimsTooMuch(bytes.data(), bytes.size()), c.refused)
            << c.width << " x " << c.height;
    }
}

// Writes all sorts of entries (text with a non-ASCII letter, JPEG, PNG, kept bytes, an empty text)
// and lets two independent zip programs check the structure and checksums. Both unzip and python3
// must be installed, or the test fails.
TEST(ZipStore, PackagesPassOtherZipReaders) {
    TemporaryFolder folder;
    const std::string path = folder.path("package.zip");
    const Bytes jpeg = Encoded(Picture(false), wxBITMAP_TYPE_JPEG);
    WritePackage(path, [&](CZipResources& store, wxXmlNode* node) {
        store.AddRichText(node, wxS("t"), *Text(wxString(L"Caf\u00e9")));
        store.AddBitmap(wxBitmap(Picture(false)), node, wxS("b"));
        // The child name b is used three times and t twice; each call still makes an entry of its
        // own, since entry names come from the counter.
        store.AddBitmap(wxBitmap(Picture(true)), node, wxS("b"));
        store.AddBitmap(wxBitmap(Picture(false)), node, wxS("b"), jpeg);
        // An empty text gets an entry too, which makes the five that the Python check counts.
        store.AddRichText(node, wxS("t"), wxRichTextBuffer());
    });
    // Exit status 0 means that every entry unpacked and matched its checksum. The path stands in
    // single quotes for the shell, so it must not contain one itself.
    EXPECT_EQ(std::system(("unzip -tq '" + path + "' >/dev/null").c_str()), 0);
    const std::string python =
        "python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
        "sys.exit(z.testzip() is not None or len(z.namelist()) != 5)' '" +
        path + "'";
    // testzip returns None if all checksums match, else the first bad name. The expression is then
    // False, which sys.exit turns into status 0; a bad entry or a count other than 5 gives True,
    // status 1.
    EXPECT_EQ(std::system(python.c_str()), 0);
}

}  // namespace
