// Picture entries of a package file kept open, read when first needed: stored and deflated
// entries give their bytes, checked against size and checksum at each read, so that a file cut
// short or changed in place gives no bytes rather than wrong ones; the header can be read alone.
// A picture whose entry cannot be read is kept by its element, and stops the element's save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/EncodedImage.h"
#include "model/GraphicImage.h"
#include "model/PackageEntry.h"
#include "model/XmlHelpers.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "tests/ScopedEnvironment.h"
#include "tests/TemporaryFolder.h"
#include "tests/ZipDamage.h"
#include "tests/model/EncodedPicture.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes that start as a JPEG and go on as noise, which deflate cannot shrink much.
Bytes JpegLike(std::size_t size) {
    Bytes bytes(size);
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : bytes) {
        state = state * 1664525 + 1013904223;
        byte = std::uint8_t(state >> 24);
    }
    bytes[0] = 0xFF;
    bytes[1] = 0xD8;
    return bytes;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PackageEntryTest : public ::testing::Test {
protected:
    // A package holding the bytes as "stored.jpg" (kept as they are) and "deflated.jpg".
    void Write() { Write(picture); }
    void Write(const Bytes& bytes) {
        wxFileOutputStream file(wxString::FromUTF8(path));
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        for (const char* name : {"stored.jpg", "deflated.jpg"}) {
            auto* entry = new wxZipEntry(wxString::FromUTF8(name));
            if (std::string(name) == "stored.jpg") entry->SetMethod(wxZIP_METHOD_STORE);
            ASSERT_TRUE(zip.PutNextEntry(entry));
            zip.Write(bytes.data(), bytes.size());
        }
        ASSERT_TRUE(zip.Close());
    }

    // The entry as a project's catalogue hands it out, the package kept open; with readFirst,
    // after something else read the entry at once.
    CPictureBytes OnNeed(const char* name, bool readFirst = false) {
        wxFileInputStream file(wxString::FromUTF8(path));
        wxZipInputStream zip(file, wxConvUTF8);
        const tolv::P<CZipCatalogue> catalogue =
            CZipCatalogue::NewInstance(&zip, wxString::FromUTF8(path));
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(descriptor, 0);
        catalogue->KeepPackage(
            std::make_shared<const CKeptPackage>(descriptor, wxString::FromUTF8(path)));
        if (readFirst) catalogue->ReadEntry(wxString::FromUTF8(name), CZipCatalogue::MaxImageBytes);
        wxXmlNode node(wxXML_ELEMENT_NODE, wxS("image"));
        auto* child = new wxXmlNode(&node, wxXML_ELEMENT_NODE, wxS("attachment-bitmap"));
        child->AddAttribute(wxS("name"), wxString::FromUTF8(name));
        return catalogue->PictureOnNeed(&node, wxS("attachment-bitmap"));
    }

    testsupport::TemporaryFolder folder{"package-entry"};
    const std::string path = folder.path("package.zip");
    const Bytes picture = JpegLike(300000);
};

TEST_F(PackageEntryTest, EntriesAreReadWhenAskedForAndCheckedEachTime) {
    Write();
    enum class Change { None, CutShort, ByteChanged };
    struct Case {
        const char* name;
        Change change;
        bool readable;
    };
    const Case cases[] = {
        {"intact", Change::None, true},
        {"cut short in place", Change::CutShort, false},
        {"a byte changed in place", Change::ByteChanged, false},
    };
    for (const char* entryName : {"stored.jpg", "deflated.jpg"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(entryName) + ", " + c.name);
            Write();
            const std::uint64_t reads = PackageEntryReadCount();
            const CPictureBytes bytes = OnNeed(entryName);
            ASSERT_TRUE(bytes.GetEntry()) << "read on need, not at once";
            EXPECT_EQ(PackageEntryReadCount(), reads);
            const std::vector<std::uint8_t> start = bytes.GetEntry()->ReadStart(64);
            EXPECT_EQ(start, Bytes(picture.begin(), picture.begin() + 64));

            const std::string content = FileBytes(path);
            const std::size_t at = std::string(entryName) == "stored.jpg"
                                       ? content.find(std::string(picture.begin(), picture.end()))
                                       : content.size() / 2 + content.size() / 8;
            ASSERT_NE(at, std::string::npos);
            if (c.change == Change::CutShort) {
                ASSERT_EQ(::truncate(path.c_str(), off_t(at + 1000)), 0);
            } else if (c.change == Change::ByteChanged) {
                std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
                file.seekp(std::streamoff(at + 5000));
                file.put(char(content[at + 5000] ^ 0x21));
            }
            wxString reason;
            const CPictureBytes::Bytes read = bytes.Get(&reason);
            EXPECT_EQ(PackageEntryReadCount(), reads + 1);
            if (c.readable) {
                ASSERT_TRUE(read);
                EXPECT_EQ(*read, picture);
            } else {
                EXPECT_FALSE(read);
                EXPECT_FALSE(reason.empty());
            }
        }
    }
}

// Entries kept privately read what the package held when it was loaded, whatever becomes of the
// package file: overwritten in place, cut short or deleted. Their errors still name the package
// file. Where no folder takes a private copy, they go on reading the package file itself.
TEST_F(PackageEntryTest, EntriesKeptPrivatelyReadWhatThePackageHeld) {
    const Bytes other = JpegLike(200000);
    for (const bool copyable : {true, false}) {
        SCOPED_TRACE(copyable ? "a private copy" : "no folder takes a private copy");
        Write();
        const CPictureBytes stored = OnNeed("stored.jpg");
        const CPictureBytes deflated = OnNeed("deflated.jpg");
        ASSERT_TRUE(stored.GetEntry() && deflated.GetEntry());
        {
            // Folders that are not there take no file.
            std::optional<testsupport::ScopedEnvironment> cache;
            std::optional<testsupport::ScopedEnvironment> temporary;
            if (!copyable) {
                cache.emplace("XDG_CACHE_HOME", folder.path("none"));
                temporary.emplace("TMPDIR", folder.path("none"));
            }
            EXPECT_EQ(
                CPackageEntry::KeepPrivately({stored.GetSharedEntry(), deflated.GetSharedEntry()}),
                copyable);
        }
        EXPECT_EQ(stored.GetEntry()->IsPrivate(), copyable);
        EXPECT_EQ(deflated.GetEntry()->IsPrivate(), copyable);
        EXPECT_EQ(stored.GetPackagePath(), wxString::FromUTF8(path));
        Write(other);
        for (const CPictureBytes* bytes : {&stored, &deflated}) {
            const CPictureBytes::Bytes read = bytes->Get();
            EXPECT_EQ(read && *read == picture, copyable) << bytes->GetEntryName();
        }
        if (!copyable) continue;
        ASSERT_EQ(::truncate(path.c_str(), 100), 0);
        std::filesystem::remove(path);
        for (const CPictureBytes* bytes : {&stored, &deflated}) {
            const CPictureBytes::Bytes read = bytes->Get();
            EXPECT_TRUE(read && *read == picture) << bytes->GetEntryName();
        }
    }
}

// A photograph as cameras write it: its frame header after more metadata than the header read at
// open looks at. Intact, its element gets it (the size read from the whole entry, the bytes let
// go again); damaged in any way a read checks, the element keeps it all the same, shows nothing,
// and its save stops with the picture and the file named. So too when the entry was read at once
// before (damaged, it is not handed out as an entry at all).
TEST_F(PackageEntryTest, APictureWhoseEntryCannotBeReadIsKeptAndStopsItsSave) {
    EnsureImageHandler(wxBITMAP_TYPE_JPEG);
    wxImage plain(40, 30);
    plain.SetRGB(wxRect(0, 0, 40, 30), 200, 40, 40);
    const Bytes photo = testing::WithMetadata(testing::Encoded(plain, wxBITMAP_TYPE_JPEG), 100000);
    ASSERT_FALSE(ClaimedSize(photo.data(), std::size_t{64} << 10)) << "the frame lies further in";
    ASSERT_EQ(ClaimedSize(photo.data(), photo.size()), wxSize(40, 30));
    enum class Damage { None, Checksum, ShortData, Overrun };
    const std::pair<const char*, Damage> damages[] = {{"intact", Damage::None},
                                                      {"checksum", Damage::Checksum},
                                                      {"short data", Damage::ShortData},
                                                      {"overrun", Damage::Overrun}};
    for (const bool readFirst : {false, true}) {
        for (const char* entryName : {"stored.jpg", "deflated.jpg"}) {
            for (const auto& [damageName, damage] : damages) {
                SCOPED_TRACE(std::string(entryName) + ", " + damageName +
                             (readFirst ? ", read at once before" : ""));
                Write(photo);
                if (damage == Damage::Checksum) testsupport::DamageChecksum(path, entryName);
                if (damage == Damage::ShortData)
                    testsupport::ChangeDeclaredSize(path, entryName, 1);
                if (damage == Damage::Overrun) testsupport::ChangeDeclaredSize(path, entryName, -1);
                const CPictureBytes bytes = OnNeed(entryName, readFirst);
                ASSERT_FALSE(bytes.IsEmpty());
                EXPECT_EQ(bool(bytes.GetEntry()), !readFirst);
                const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
                EXPECT_TRUE(image->SetEncoded(bytes));
                EXPECT_FALSE(image->IsEmpty());

                wxMemoryOutputStream out;
                wxZipOutputStream zip(out, -1, wxConvUTF8);
                const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
                wxXmlNode node(wxXML_ELEMENT_NODE, wxS("image"));
                if (damage == Damage::None) {
                    EXPECT_EQ(image->GetPictureSize(), wxSize(40, 30));
                    EXPECT_EQ(image->GetEncoded(), photo);
                    image->ToXml(&node, &zip, resources.get());
                    EXPECT_TRUE(FindXmlChild(&node, wxS("attachment-bitmap")))
                        << "the picture is written";
                    continue;
                }
                EXPECT_EQ(image->GetBitmap(), nullptr);
                EXPECT_TRUE(image->GetEncoded().empty());
                try {
                    image->ToXml(&node, &zip, resources.get());
                    ADD_FAILURE() << "written without its picture";
                } catch (const wxutil::CWXError& error) {
                    const wxString message = error.GetWxMessage();
                    EXPECT_NE(message.find(wxString::FromUTF8(entryName)), wxString::npos)
                        << message;
                    EXPECT_NE(message.find(wxString::FromUTF8(path)), wxString::npos) << message;
                }
            }
        }
    }
}

}  // namespace
}  // namespace jek
