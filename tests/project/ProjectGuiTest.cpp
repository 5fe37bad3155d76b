// The project package: a full round trip gives the same entries with the same bytes, damaged
// packages and failed saves leave everything as it was, the project XML's own cases, the settings
// and the cover-graphics import. Pictures are decoded into bitmaps, which needs a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/GraphicImage.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"
#include "model/XmlHelpers.h"
#include "project/Project.h"
#include "tests/FileContents.h"
#include "tests/HostileXml.h"
#include "tests/TemporaryFolder.h"
#include "tests/WatchedFifo.h"
#include "tests/ZipDamage.h"
#include "tests/model/EncodedPicture.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/ProjectFormats.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testing::Encoded;
using testing::Entries;
using testing::EntriesOf;
using testing::FormatXml;
using testing::ItemXml;
using testing::ZipOf;

// The macro has to expand to a string literal, since it is joined to the path at compile time.
const char* const StandardFile = VELLUMOR_SOURCE_DIR "/resources/data/formats.xml";

// The colours depend on nothing but x and y, so the same size gives the same pixels on each call.
// APictureWithABadChecksumLosesItselfOnly relies on this: it encodes the picture anew and finds
// the package entry with equal bytes.
wxImage Picture(int width, int height) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts wrap at 256, which is harmless for a test pattern: at x = 39 the red is
            // 273, stored as 17.
            image.SetRGB(x, y, static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5),
                         static_cast<unsigned char>((x + y) * 3));
        }
    }
    return image;
}

// The ids stand in the manager's own order, so comparing two of these lists shows a format that
// was added or removed and also one that moved.
std::vector<wxString> FormatIds() {
    std::vector<wxString> ids;
    CFormatsManager* manager = CFormatsManager::GetInstance();
    for (std::int32_t i = 0; i < manager->GetFormatCount(); ++i) {
        ids.push_back(manager->GetFormat(i)->m_id);
    }
    return ids;
}

// What a test compares of a project: its XML as a package without attachments holds it, the
// path and the flags.
std::string StateOf(CProject& project) {
    // The flags follow as digits in the order changed, targets changed, cut marks, coloured. A
    // fresh FullProject therefore has 0 as its first digit and 11 as its last two. The bars keep
    // the XML, the path and the digits apart, so a change in one cannot be made up for by another.
    return testing::XmlOf(wxS("project"),
                          [&](wxXmlNode* root) { project.ToXml(root, nullptr, nullptr); }) +
           "|" + project.m_path.utf8_string() + "|" + std::to_string(project.IsChanged()) +
           std::to_string(project.m_targetsChanged) + std::to_string(project.m_printCutmarks) +
           std::to_string(project.m_printColoured);
}

// The formats and themes are set up once in managers that live as long as the process, while
// projects and the folder belong to a single test. What a test registers with a manager is still
// there for the tests after it, hence the ids of their own such as "test.shared".
class ProjectGuiTest : public ::testing::Test {
protected:
    // Other suites in the same process may have filled the managers already, so both are asked
    // before anything is added. A failed load returns from here at once and leaves the theme out
    // as well.
    static void SetUpTestSuite() {
        CFormatsManager* manager = CFormatsManager::GetInstance();
        if (!manager->FindFormat(wxS("standard.a4.jewel-case"))) {
            ASSERT_TRUE(manager->Load(wxString::FromUTF8(StandardFile), true));
        }
        if (!CThemeManager::GetInstance().FindTheme(wxS("Sunset"))) {
            CThemeManager::GetInstance().AddTheme(CTheme::NewInstance(wxS("Sunset")));
        }
    }

    // A project with every target on a shipped format, a content with every field and a
    // thumbnail, and designs with every kind of element.
    tolv::P<CProject> FullProject() {
        // Tests rely on exact numbers that follow from this project: 21 package entries in the
        // round trip, 8 elements in WholeElements, and two designs in the jewel case. An element,
        // thumbnail or text added here changes those expectations too. It is returned without a
        // path and counts as unchanged.
        tolv::P<CProject> project = CProject::NewInstance();
        project->m_printCutmarks = true;
        const tolv::P<CContent> content = project->GetContent();
        // Angle brackets, an ampersand and quotes are the characters XML has to escape, so the
        // title comes back whole only if writing and reading agree about them.
        content->SetTitle(wxS("Title <&> \"quoted\""));
        content->SetSubTitle(wxS("Sub"));
        content->SetContentType(ContentData);
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->SetTitle(wxS("One"));
        item->SetDisplayFileName(wxS("one.mp3"));
        item->SetFileName(wxFileName(wxS("/music/one.mp3")));
        // 61.25 has an exact binary form, so no rounding in the double itself can blur the round
        // trip.
        item->SetDuration(61.25);
        // Larger than 32 bits hold: cut to 32 bits it would come back as 3197704724.
        item->SetSize(123456789012);
        const wxBitmap thumb(Picture(16, 12));
        item->SetThumbnail(&thumb);
        item->SetItemType(ContentData);
        content->AddItem(item);
        // The second item has no title, file or thumbnail, which takes the round trip through
        // absent fields as well. The package therefore holds one thumbnail, not two.
        tolv::P<CContentItem> bare = CContentItem::NewInstance();
        bare->SetSize(0);
        content->AddItem(bare);

        // The loop below indexes this array by target number, so its order has to follow the
        // targets' numbers, and a new target needs its format here or the loop reads past the end.
        const wxString formats[] = {wxS("standard.a4.dvd-case"),     wxS("standard.a4.booklet"),
                                    wxS("standard.a4.slim-case"),    wxS("standard.a4.jewel-case"),
                                    wxS("standard.a4.blu-ray-case"), wxS("standard.a4.disc")};
        for (int target = 0; target < CProject::TargetCount; ++target) {
            const tolv::P<CDocument> document = project->GetDocument(target);
            document->SetFormat(tolv::P<CDocumentFormat>(
                CFormatsManager::GetInstance()->FindFormat(formats[target])));
            document->m_used = true;
        }
        const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
        // The designs come with the format set above. This is EXPECT and not ASSERT because a
        // fatal assertion can only be used in a function returning void.
        EXPECT_EQ(jewel->m_items.size(), 2u);
        // Looked up in lower case although the theme was added as "Sunset". The round trip then
        // expects theme-name="Sunset", so the name written is the theme's own and not the one
        // asked for.
        jewel->m_items.at(0)->SetTheme(CThemeManager::GetInstance().FindTheme(wxS("sunset")));
        for (const tolv::P<CItem>& design : jewel->m_items) {
            const tolv::P<CGraphicDocument> page = design->GetGraphicDocument();
            // The loop runs over the numeric range of the types, so a type added between the two
            // ends is covered without a change here. These elements get a place and a size but no
            // words or pixels, so WholeElements does not count them.
            for (std::int32_t type = GraphicTypePaper; type <= GraphicTypeDimension; ++type) {
                if (type == GraphicTypeTable || type == GraphicTypeTableContent ||
                    type == GraphicTypeHandle) {
                    // The table and the table of contents are added further down, the table with
                    // its cells and one text.
                    continue;
                }
                tolv::P<CGraphicElement> element = CGraphicElement::NewInstance(type);
                // The x differs from type to type, for example 8 for type 3 and 9 for type 4, so
                // two elements that changed places would show in the XML.
                element->SetTopLeft(CDoublePoint{5.0 + type, 7.5});
                element->SetSize(CDoubleSize{30, 20});
                page->Add(element);
            }
            wxRichTextBuffer buffer;
            // WholeElements compares with exactly these words; change them in both places.
            buffer.AddParagraph(wxS("Hello, designs"));
            auto text = CGraphicText::NewInstance();
            text->SetRichTextBuffer(buffer);
            text->SetContentId(wxS("$title"));
            page->Add(text);
            auto circle = CGraphicTextCircle::NewInstance();
            circle->SetRichTextBuffer(buffer);
            page->Add(circle);
            const wxImage photo = Picture(40, 30);
            auto jpeg = CGraphicImage::NewInstance();
            const std::vector<std::uint8_t> bytes = Encoded(photo, wxBITMAP_TYPE_JPEG);
            // The stream reads straight from the vector without copying it, so bytes has to
            // outlive it.
            wxMemoryInputStream in(bytes.data(), bytes.size());
            // The bitmap is decoded from the very bytes handed over with it, so the two belong
            // together. Given the bytes, the element saves them as they are, where the second
            // picture below comes as a bitmap alone and has to be encoded.
            jpeg->SetBitmap(wxBitmap(wxImage(in, wxBITMAP_TYPE_JPEG)), bytes);
            page->Add(jpeg);
            auto png = CGraphicImage::NewInstance();
            png->SetBitmap(wxBitmap(photo));
            page->Add(png);
            auto table = CGraphicTable::NewInstance();
            table->Init(2, 2);
            // The cell is handed a copy of its own, which leaves the local buffer usable for the
            // next statement or design.
            table->GetCell(1, 1)->SetText(std::make_unique<wxRichTextBuffer>(buffer));
            page->Add(table);
            page->Add(CGraphicTableContent::NewInstance());
        }
        return project;
    }

    // The framework builds a new fixture for each test, so no test sees another's files. The tests
    // that count what a save leaves in the folder depend on that.
    testsupport::TemporaryFolder folder{"project-test"};
};

// Entries are compared rather than whole files because a zip also records a time for each entry,
// which may differ between two saves of the same content.
TEST_F(ProjectGuiTest, SavedOpenedAndSavedAgainGivesTheSameEntries) {
    const tolv::P<CProject> project = FullProject();
    const std::string first = folder.path("first.jekprj");
    project->Save(wxString::FromUTF8(first));
    EXPECT_EQ(project->m_path, wxString::FromUTF8(first));

    // A new instance, so whatever reaches the second package must have come through the first file
    // and not from memory.
    const tolv::P<CProject> opened = CProject::NewInstance();
    opened->Load(wxString::FromUTF8(first));
    EXPECT_EQ(opened->m_path, wxString::FromUTF8(first));
    EXPECT_TRUE(opened->GetDocument(TargetJewelCase)->m_items.at(0)->GetTheme());
    const std::string second = folder.path("second.jekprj");
    opened->Save(wxString::FromUTF8(second));

    const Entries a = EntriesOf(first);
    const Entries b = EntriesOf(second);
    ASSERT_TRUE(a.count("project.xml"));
    // Equal counts together with the loop, which finds each name of the first package in the
    // second, mean that the second holds no extra entry; the reverse search is not needed.
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the entry's name and not the binary
        // content of both sides.
        EXPECT_TRUE(b.at(name) == bytes) << name;
    }
    // Per design a text, a circular text and two pictures; a table cell and the ten cells of the
    // table of contents, the same documents in both designs and so written once; the thumbnail;
    // "project.xml".
    EXPECT_EQ(a.size(), 2u * 4 + 11 + 2);
    const std::string& xml = a.at("project.xml");
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // test for a prefix.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << xml.substr(0, 60);
    EXPECT_NE(xml.find("theme-name=\"Sunset\""), std::string::npos);
    EXPECT_NE(xml.find("print-coloured=\"true\""), std::string::npos);
}

// Opening and saving again, time after time, changes neither the bytes nor a text's look.
TEST_F(ProjectGuiTest, SavedOpenedAndSavedAgainSeveralTimesKeepsBytesAndLooks) {
    const tolv::P<CProject> project = FullProject();
    const wxRichTextBuffer styled = testing::StyledText();
    const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetRichTextBuffer(styled);
    const tolv::P<CGraphicDocument> page =
        project->GetDocument(TargetJewelCase)->m_items.at(1)->GetGraphicDocument();
    // The text must stay the last element added to this design: the end of the test finds it again
    // at GetCount() - 1.
    page->Add(text);
    project->Save(wxString::FromUTF8(folder.path("cycle0.jekprj")));
    const Entries first = EntriesOf(folder.path("cycle0.jekprj"));

    // Declared outside the loop because the last project is examined afterwards: the one that
    // cycle 3 loaded from cycle2.jekprj.
    tolv::P<CProject> opened;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        opened = CProject::NewInstance();
        opened->Load(
            wxString::FromUTF8(folder.path("cycle" + std::to_string(cycle - 1) + ".jekprj")));
        const std::string next = folder.path("cycle" + std::to_string(cycle) + ".jekprj");
        opened->Save(wxString::FromUTF8(next));
        // Each package is compared with the first one and not with its predecessor, so small
        // changes that add up over the cycles cannot slip through.
        EXPECT_TRUE(testing::SameEntries(first, EntriesOf(next)));
    }
    const tolv::P<CGraphicDocument> design =
        opened->GetDocument(TargetJewelCase)->m_items.at(1)->GetGraphicDocument();
    const auto* last =
        dynamic_cast<const CGraphicText*>(design->GetElement(design->GetCount() - 1).get());
    ASSERT_TRUE(last && last->GetRichTextBuffer());
    // Equal packages show that later saves repeat the first. Comparing with the text built in
    // memory shows in addition that the first save lost nothing of the look.
    EXPECT_TRUE(testing::SameText(styled, *last->GetRichTextBuffer()));
}

// A project opened through a symbolic link saves into the file the link leads to; the link
// stays a link and the project keeps the path it was given.
TEST_F(ProjectGuiTest, ALinkedProjectSavesToItsTarget) {
    namespace fs = std::filesystem;
    // Link and target lie in separate folders, so the counts at the end tell in which of them a
    // stray file was left.
    fs::create_directories(folder.path("store"));
    fs::create_directories(folder.path("desk"));
    const std::string real = folder.path("store/real.jekprj");
    const std::string link = folder.path("desk/link.jekprj");
    FullProject()->Save(wxString::FromUTF8(real));
    const std::string before = testsupport::ReadFileBytes(real);
    // A relative link is resolved from the folder it lies in, here desk, and not from the working
    // directory of the test.
    fs::create_symlink("../store/real.jekprj", link);

    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(link));
    // Flipping a saved flag makes the new package differ in content: a new project has it on, so
    // the package must now say print-coloured="false".
    project->m_printColoured = !project->m_printColoured;
    project->Save(wxString::FromUTF8(link));

    EXPECT_TRUE(fs::is_symlink(link));
    // read_symlink gives the text stored in the link without following it, so a link rewritten
    // with an absolute path would fail here even though it led to the same file.
    EXPECT_EQ(fs::read_symlink(link), fs::path("../store/real.jekprj"));
    EXPECT_EQ(project->m_path, wxString::FromUTF8(link));
    EXPECT_NE(testsupport::ReadFileBytes(real), before);
    const std::string saved = project->m_printColoured ? "true" : "false";
    EXPECT_NE(EntriesOf(real).at("project.xml").find("print-coloured=\"" + saved + "\""),
              std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path("desk")), fs::directory_iterator()),
              1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path("store")), fs::directory_iterator()),
              1);
}

// The damaged files are made from one good package, each wrong in one way, and opened over a
// project with a path and unsaved changes. The cases reach different depths, from an empty file to
// well-formed XML that fails while its formats are read. After each, both the project and the
// process-wide list of formats must be as before.
TEST_F(ProjectGuiTest, ADamagedPackageLeavesTheOpenProjectAsItWas) {
    const tolv::P<CProject> source = FullProject();
    const std::string good = folder.path("good.jekprj");
    source->Save(wxString::FromUTF8(good));
    const std::string bytes = testsupport::ReadFileBytes(good);
    const Entries entries = EntriesOf(good);
    const std::string& xml = entries.at("project.xml");
    // A zip holds an entry's name twice, in the local header ahead of the data and again in the
    // directory at the end; find takes the first.
    const std::size_t xmlAt = bytes.find("project.xml");
    ASSERT_NE(xmlAt, std::string::npos);

    // The name is 11 bytes long, so the byte at 40 lies 29 past its end. The exclusive or with a
    // nonzero value is sure to change it, whatever it was.
    std::string flipped = bytes;
    // The first byte of the stored XML's deflated data, a little after its local header.
    flipped[xmlAt + 40] = static_cast<char>(flipped[xmlAt + 40] ^ 0x5A);
    // The first format is new to the manager and gets registered before the second, without
    // id, ends the reading: the registered one must go again.
    std::string noId = xml;
    const std::size_t firstId = noId.find("<format id=\"standard.a4");
    ASSERT_NE(firstId, std::string::npos);
    // Both the replaced and the new text have 26 characters, and the rest of the id stays up to
    // its closing quote, so the XML remains well formed: "standard.a4.dvd-case" would become
    // "zzz-new-formatd-case".
    noId.replace(firstId, 26, "<format id=\"zzz-new-format");
    // Searching from the same position finds the next format, since the first no longer matches.
    const std::size_t secondId = noId.find("<format id=\"standard.a4", firstId);
    ASSERT_NE(secondId, std::string::npos);
    // Again 26 characters for 26: the attribute is now called data, which leaves this format
    // without an id while the file still parses.
    noId.replace(secondId, 26, "<format data=\"standard.a4.");
    // The end record of a zip begins with these four bytes and stands last, so the search runs
    // from the back; the same bytes could turn up by chance in compressed data before it.
    const std::size_t endRecord = bytes.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(endRecord, std::string::npos);

    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"cut in half", bytes.substr(0, bytes.size() / 2)},
        {"cut before the end record", bytes.substr(0, endRecord)},
        {"flipped byte in project.xml", flipped},
        {"no project.xml", ZipOf({{"text0.xml", "<richtext/>"}})},
        {"not XML", ZipOf({{"project.xml", "<project><content></project>"}})},
        {"a format without id", ZipOf({{"project.xml", noId}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case, so that a change made by one failed load cannot hide in the
        // starting state of the next.
        const tolv::P<CProject> open = FullProject();
        open->m_path = wxS("/somewhere/open.jekprj");
        // With the flag on, a load that cleared it before failing would show in StateOf.
        open->SetChanged(true);
        const std::string before = StateOf(*open);
        const std::vector<wxString> formats = FormatIds();
        const std::string path = folder.path("damaged.jekprj");
        testsupport::WriteFileBytes(path, c.file);
        EXPECT_THROW(open->Load(wxString::FromUTF8(path)), wxutil::CWXError);
        EXPECT_EQ(StateOf(*open), before);
        // The manager outlives the project, so a format left behind by a refused package would be
        // offered to whatever runs next.
        EXPECT_EQ(FormatIds(), formats);
    }
}

// A file that does not open is named with the system's reason: one the user may not read is not
// reported as missing. The administrator reads every file, so as root the test reads as nobody
// for the moment.
TEST_F(ProjectGuiTest, AFileThatDoesNotOpenIsNamedWithItsReason) {
    const std::string locked = folder.path("locked.jekprj");
    FullProject()->Save(wxString::FromUTF8(locked));
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    struct Case {
        std::string path;
        bool asNobody;
        const char* reason;
    };
    // Names of 307 characters pass the 255 that common file systems allow, so the third path fails
    // for its length and not for being absent.
    const Case cases[] = {
        {folder.path("missing.jekprj"), false, "no such file"},
        {locked, true, "Permission denied"},
        {folder.path(std::string(300, 'x') + ".jekprj"), false, "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const tolv::P<CProject> open = FullProject();
        open->m_path = wxS("/somewhere/open.jekprj");
        const std::string before = StateOf(*open);
        // Permissions do not hold for root, so the case switches user just where the process runs
        // as root; an ordinary user is refused as it is.
        const bool switched = c.asNobody && geteuid() == 0;
        // This changes the effective user alone. The real user stays root, which is what allows
        // the switch back below.
        if (switched) ASSERT_EQ(seteuid(65534), 0);
        std::string message;
        try {
            open->Load(wxString::FromUTF8(c.path));
        } catch (const wxutil::CWXError& error) {
            message = error.GetWxMessage().utf8_string();
        }
        // Switched back ahead of the checks, so that the rest of the test, the removal of the
        // folder and later tests run as root again.
        if (switched) ASSERT_EQ(seteuid(0), 0);
        // If the load does not throw, the message stays empty and this comparison fails, so no
        // separate check for the exception is needed.
        EXPECT_EQ(message, "The project could not be opened from \"" + c.path + "\": " + c.reason);
        EXPECT_EQ(StateOf(*open), before);
    }
}

// A FIFO under a project's name is refused without being opened: opening it would wait for a
// writer.
TEST_F(ProjectGuiTest, AFifoIsRefusedWithoutBeingOpened) {
    const std::string fifo = folder.path("pipe.jekprj");
    testsupport::CWatchedFifo watched(fifo);
    // Without the FIFO the load would be refused for a missing file, and the test would say
    // nothing about waiting.
    ASSERT_TRUE(watched.Made());
    const tolv::P<CProject> open = FullProject();
    open->m_path = wxS("/somewhere/open.jekprj");
    const std::string before = StateOf(*open);
    std::string message;
    try {
        open->Load(wxString::FromUTF8(fifo));
    } catch (const wxutil::CWXError& error) {
        message = error.GetWxMessage().utf8_string();
    }
    EXPECT_FALSE(watched.Stop()) << "the load opened the FIFO and waited for a writer";
    EXPECT_EQ(message,
              "The project could not be opened from \"" + fifo + "\": it is no regular file");
    EXPECT_EQ(StateOf(*open), before);
}

// A save refused over what stands at the path says why, as the open does: a FIFO or a device is
// no regular file, whatever the permissions (a FIFO was said to be "permission denied", also to
// root); a read-only file is refused for its permissions.
TEST_F(ProjectGuiTest, ASaveRefusedOverWhatIsNoRegularFileSaysSo) {
    struct Case {
        const char* what;
        // Puts the obstacle at the path and returns the path to save to, which is also the one the
        // message must name.
        std::function<std::string(const std::string& path)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO",
         [](const std::string& path) {
             EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
             return path;
         },
         "it is no regular file"},
        {"a link to a device",
         [](const std::string& path) {
             std::filesystem::create_symlink("/dev/null", path);
             return path;
         },
         "it is no regular file"},
        {"a read-only file",
         [](const std::string& path) {
             testsupport::WriteFileBytes(path, "the old package");
             EXPECT_EQ(chmod(path.c_str(), 0444), 0);
             return path;
         },
         "Permission denied"},
    };
    const tolv::P<CProject> project = FullProject();
    project->m_path = wxS("/before.jekprj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make(folder.path("target.jekprj"));
        // symlink_status looks at the link itself where status would report the device behind it,
        // so a save that put a regular file in the link's place is noticed.
        const auto kind = std::filesystem::symlink_status(path).type();
        std::string message;
        try {
            project->Save(wxString::FromUTF8(path));
        } catch (const wxutil::CWXError& error) {
            message = error.GetWxMessage().utf8_string();
        }
        EXPECT_EQ(message,
                  "The file could not be saved to \"" + path + "\": " + std::string(c.reason));
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);
        EXPECT_EQ(project->m_path, wxS("/before.jekprj"));
        // Nothing of the save was left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                std::filesystem::directory_iterator()),
                  1);
        // mkfifo and create_symlink both fail where something already stands, so the path is freed
        // for the next case. Removing a link leaves what it leads to alone.
        std::filesystem::remove(path);
    }
}

// A design's history as the project sees it: modified until it is marked saved.
class CMarkedHistory : public IDocumentHistory {
public:
    bool IsModified() const override { return modified; }
    void MarkSaved() override {
        modified = false;
        ++marks;
    }
    // Public, so that a test can play an edit and its undoing without changing the design.
    bool modified = false;
    // Counted rather than kept as a flag, so a test can tell one marking from two and see that a
    // failed save marked none.
    int marks = 0;
};

TEST_F(ProjectGuiTest, ChangedWhenSetOrWhileADesignHasUnsavedEditsUntilSaved) {
    const tolv::P<CProject> project = FullProject();
    EXPECT_FALSE(project->IsChanged());
    // One history on each jewel-case design and one on the disc's.
    std::vector<tolv::P<CMarkedHistory>> histories;
    for (const int target : {TargetJewelCase, TargetJewelCase, TargetDisc}) {
        const tolv::P<CDocument> document = project->GetDocument(target);
        // The number of histories made so far serves as the index for the two jewel-case rounds,
        // giving designs 0 and 1; the disc takes its design 0.
        const std::size_t index = target == TargetJewelCase ? histories.size() : 0;
        histories.push_back(tolv::newObject<CMarkedHistory>());
        document->m_items.at(index)->GetGraphicDocument()->SetHistory(histories.back());
    }
    EXPECT_FALSE(project->IsChanged());
    // One history at a time is modified and then put back, so each must be enough by itself,
    // whichever document or design it hangs on.
    for (const tolv::P<CMarkedHistory>& edited : histories) {
        edited->modified = true;
        EXPECT_TRUE(project->IsChanged());
        edited->modified = false;
    }

    // A failed save marks nothing; a good one marks every history.
    histories[1]->modified = true;
    // The folder "none" was not made, so the package has nowhere to go.
    EXPECT_THROW(project->Save(wxString::FromUTF8(folder.path("none/x.jekprj"))), wxutil::CWXError);
    EXPECT_TRUE(project->IsChanged());
    EXPECT_EQ(histories[0]->marks, 0);
    project->Save(wxString::FromUTF8(folder.path("saved.jekprj")));
    EXPECT_FALSE(project->IsChanged());
    // Just the second history was modified, yet each has been marked once: a good save marks them
    // without regard to whether they had edits.
    for (const tolv::P<CMarkedHistory>& history : histories) EXPECT_EQ(history->marks, 1);

    // The flag of what no history records is the caller's to clear.
    project->SetChanged(true);
    EXPECT_TRUE(project->IsChanged());
    project->Save(wxString::FromUTF8(folder.path("saved.jekprj")));
    EXPECT_TRUE(project->IsChanged());
    project->SetChanged(false);
    EXPECT_FALSE(project->IsChanged());
}

TEST_F(ProjectGuiTest, AHostileProjectXmlIsRefusedWithItsReasonOrOpens) {
    for (const auto& c : testsupport::HostileXmlCases("project")) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.path("hostile.jekprj");
        {
            // The inner block closes the file before the project reads it.
            wxFileOutputStream file(wxString::FromUTF8(path));
            wxZipOutputStream zip(file, -1, wxConvUTF8);
            zip.PutNextEntry(wxS("project.xml"));
            zip.Write(c.text.data(), c.text.size());
            // Asserted because a package left incomplete would be refused too, but for the wrong
            // reason.
            ASSERT_TRUE(zip.Close());
        }
        const tolv::P<CProject> open = FullProject();
        const std::string before = StateOf(*open);
        // An empty refusal marks a case that must open. An exception from that load is not caught
        // here and so fails the test.
        if (*c.refusal == 0) {
            open->Load(wxString::FromUTF8(path));
            EXPECT_EQ(open->m_path, wxString::FromUTF8(path));
            continue;
        }
        try {
            open->Load(wxString::FromUTF8(path));
            ADD_FAILURE() << "opened";
        } catch (const wxutil::CWXError& error) {
            const std::string message = error.GetWxMessage().utf8_string();
            EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
        }
        EXPECT_EQ(StateOf(*open), before);
    }
}

// The elements of the jewel case's designs that hold what they were written with: a text with
// its words, a picture with its pixels.
int WholeElements(CProject& project) {
    // Each test below adds 0 or 1 to the sum. The circular text is counted as a text, which gives
    // 4 for each design and 8 for the two of FullProject.
    int whole = 0;
    for (const tolv::P<CItem>& design : project.GetDocument(TargetJewelCase)->m_items) {
        const tolv::P<CGraphicDocument> page = design->GetGraphicDocument();
        for (std::int32_t i = 0; i < page->GetCount(); ++i) {
            const tolv::P<CGraphicElement> element = page->GetElement(i);
            if (const auto* text = dynamic_cast<const CGraphicText*>(element.get())) {
                whole += text->GetRichTextBuffer() &&
                         text->GetRichTextBuffer()->GetText() == wxS("Hello, designs");
            } else if (const auto* image = dynamic_cast<const CGraphicImage*>(element.get())) {
                // Recognised by the width of 40 that FullProject gives its photographs; an element
                // whose picture could not be read has no bitmap and adds nothing.
                whole += image->GetBitmap() && image->GetBitmap()->GetWidth() == 40;
            }
        }
    }
    return whole;
}

TEST_F(ProjectGuiTest, APictureWithABadChecksumLosesItselfOnly) {
    const std::string path = folder.path("damaged.jekprj");
    FullProject()->Save(wxString::FromUTF8(path));
    const tolv::P<CProject> intact = CProject::NewInstance();
    intact->Load(wxString::FromUTF8(path));
    // The count of the undamaged package is the measure for the damaged one, and it also shows
    // that WholeElements finds what it should.
    const int whole = WholeElements(*intact);
    // A text, a text circle and two pictures on each of the two designs.
    EXPECT_EQ(whole, 8);
    // The first design's photograph, kept as it was encoded: everything of the second design is
    // read after it.
    const std::vector<std::uint8_t> encoded = Encoded(Picture(40, 30), wxBITMAP_TYPE_JPEG);
    const std::string photo(encoded.begin(), encoded.end());
    std::string first;
    // Both designs hold a photograph with these bytes, so the entry with the lowest number is
    // taken. The numbers are compared as integers because the map sorts by text and would put
    // "image10" before "image2"; stoi reads the digits after "image" and stops at the first other
    // character.
    for (const auto& [name, bytes] : EntriesOf(path)) {
        if (name.starts_with("image") && bytes == photo &&
            (first.empty() || std::stoi(name.substr(5)) < std::stoi(first.substr(5)))) {
            first = name;
        }
    }
    ASSERT_FALSE(first.empty());
    testsupport::DamageChecksum(path, first);
    const tolv::P<CProject> damaged = CProject::NewInstance();
    damaged->Load(wxString::FromUTF8(path));
    // 7 of the 8 are left: the load goes through, and what follows the damaged entry is still
    // read.
    EXPECT_EQ(WholeElements(*damaged), whole - 1);
}

// Three ways to fail run one after another against the same file and project, and the checks at
// the end hold for them together. Each step undoes its obstacle, so that the next fails for its
// own reason.
TEST_F(ProjectGuiTest, AFailedSaveLeavesTheOldFileAndThePath) {
    const tolv::P<CProject> project = FullProject();
    const std::string target = folder.path("kept.jekprj");
    testsupport::WriteFileBytes(target, "the old package");
    const wxString path = wxString::FromUTF8(target);
    project->m_path = wxS("/before.jekprj");

    // A read-only file is not replaced.
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    try {
        project->Save(path);
        ADD_FAILURE() << "saved over a read-only file";
    } catch (const wxutil::CWXError& error) {
        EXPECT_NE(error.GetWxMessage().find(path), wxString::npos) << error.GetWxMessage();
    }
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);

    // A folder the user may not write to, where permissions hold.
    if (geteuid() != 0) {
        // Without write permission on the folder no file can be created in it or renamed within
        // it. Root is not held by this, hence the condition.
        ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
        EXPECT_THROW(project->Save(path), wxutil::CWXError);
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    }

    // A write that fails half way: the file-size limit lets only part of the package out.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write returns an error instead and the save can report it.
    void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Lowering the soft limit alone leaves the hard one as it was, so the old value can be set
    // again without privileges.
    limited.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked after the limit is lifted, since the limit applies to
    // whatever files the process writes, the test's own output included.
    bool failed = false;
    try {
        project->Save(path);
    } catch (const wxutil::CWXError&) {
        failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedHandler);
    EXPECT_TRUE(failed);

    EXPECT_EQ(testsupport::ReadFileBytes(target), "the old package");
    EXPECT_EQ(project->m_path, wxS("/before.jekprj"));
    // The old package is the one file in the folder, so the save that broke off half way left no
    // partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// An element whose writing ends the process, as a writer killed in the middle of a save.
class CKillingRectangle : public CGraphicRectangle {
public:
    void ToXml(wxXmlNode* node, wxZipOutputStream* stream,
               CZipResources* resources) const override {
        CGraphicRectangle::ToXml(node, stream, resources);
        // SIGKILL cannot be caught, so no destructor or handler gets to tidy up. It comes after
        // the base class has written its part, when the save is under way.
        raise(SIGKILL);
    }
};

TEST_F(ProjectGuiTest, AWriterKilledMidSaveLeavesTheOldFile) {
    const tolv::P<CProject> project = FullProject();
    project->GetDocument(TargetDisc)
        ->m_items.at(0)
        ->GetGraphicDocument()
        ->Add(tolv::newObject<CKillingRectangle>());
    const std::string target = folder.path("kept.jekprj");
    testsupport::WriteFileBytes(target, "the old package");
    // The save runs in a child, so the signal ends that process and the test goes on to look at
    // the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No exception may leave this branch, or the child would go on running the test framework
        // as a second copy of the parent.
        try {
            project->Save(wxString::FromUTF8(target));
        } catch (...) {
        }
        // Reached only if the kill did not happen; the parent then finds a normal exit and fails.
        // _exit skips destructors and exit handlers, so the child does not remove the folder the
        // parent still uses or print buffered output twice.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(testsupport::ReadFileBytes(target), "the old package");
    EXPECT_TRUE(project->m_path.empty());
}

TEST_F(ProjectGuiTest, ProjectXmlOfFormatsDocumentsAndFlags) {
    // Two documents on one format write it once.
    testing::Register(
        FormatXml("test.shared", ItemXml("dvd-case", 270, 180) + ItemXml("booklet", 120, 120)));
    tolv::P<CProject> project = CProject::NewInstance();
    const tolv::P<CDocumentFormat> shared(
        CFormatsManager::GetInstance()->FindFormat(wxS("test.shared")));
    // Set up with the booklet first, while the XML below is expected to have the DVD case first:
    // the order of the documents does not follow the order of these calls.
    for (const int target : {TargetBooklet, TargetDVDCase}) {
        project->GetDocument(target)->SetFormat(shared);
        project->GetDocument(target)->m_used = true;
    }
    // On the stack, the node deletes the children that ToXml hangs under it when the test ends.
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("project"));
    project->ToXml(&root, nullptr, nullptr);
    std::vector<wxString> children;
    for (const wxXmlNode* child = root.GetChildren(); child; child = child->GetNext()) {
        children.push_back(child->GetName());
    }
    EXPECT_EQ(children, (std::vector<wxString>{wxS("content"), wxS("formats"), wxS("dvd-case"),
                                               wxS("booklet")}));
    const wxXmlNode* formats = FindXmlChild(&root, wxS("formats"));
    ASSERT_TRUE(formats && formats->GetChildren());
    EXPECT_FALSE(formats->GetChildren()->GetNext());

    // No used document: an empty "formats" and no document.
    tolv::P<CProject> empty = CProject::NewInstance();
    wxXmlNode emptyRoot(wxXML_ELEMENT_NODE, wxS("project"));
    empty->ToXml(&emptyRoot, nullptr, nullptr);
    const wxXmlNode* none = FindXmlChild(&emptyRoot, wxS("formats"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->GetChildren());
    EXPECT_FALSE(none->GetNext());

    // Without "print-coloured" a project opens with it off, though a new one has it on; an
    // unknown format id is added as a temporary format and kept after a successful open.
    const std::string path = folder.path("flags.jekprj");
    {
        wxFileOutputStream file(wxString::FromUTF8(path));
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        zip.PutNextEntry(wxS("project.xml"));
        // The flag is written in capitals, and the check below expects it to be read as true.
        // There is no "content", which must give an empty one, and the inner "disc" is the one
        // design of the outer document.
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><project print-cutmarks=\"TRUE\">"
            "<formats>" +
            FormatXml("test.from-package", ItemXml("disc", 118, 118)) +
            "</formats><disc format=\"test.from-package\"><disc><graphic-document/></disc>"
            "</disc></project>";
        zip.Write(xml.data(), xml.size());
        zip.Close();
    }
    tolv::P<CProject> opened = CProject::NewInstance();
    // Checked ahead of the load, so that finding it off afterwards is shown to be the work of the
    // load.
    EXPECT_TRUE(opened->m_printColoured);
    opened->Load(wxString::FromUTF8(path));
    EXPECT_FALSE(opened->m_printColoured);
    EXPECT_TRUE(opened->m_printCutmarks);
    EXPECT_TRUE(opened->GetDocument(TargetDisc)->m_used);
    EXPECT_EQ(opened->GetDocument(TargetDisc)->m_items.size(), 1u);
    EXPECT_EQ(opened->GetContent()->GetItemCount(), 0);
    const CDocumentFormat* added =
        CFormatsManager::GetInstance()->FindFormat(wxS("test.from-package"));
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->m_temporary);
}

TEST_F(ProjectGuiTest, SettingsRoundTrip) {
    testing::Register(FormatXml("test.settings", ItemXml("slim-case", 130, 120)));
    tolv::P<CProject> project = CProject::NewInstance();
    project->m_printCutmarks = true;
    project->m_printColoured = false;
    project->GetDocument(TargetSlimCase)->m_used = true;
    project->GetDocument(TargetSlimCase)
        ->SetFormat(tolv::P<CDocumentFormat>(
            CFormatsManager::GetInstance()->FindFormat(wxS("test.settings"))));
    // Built without the manager, so its id can be saved but not found again when the settings are
    // read.
    project->GetDocument(TargetDisc)->SetFormat(testing::FormatFromXml(FormatXml("no.such", "")));
    wxStringInputStream nothing(wxString{});
    // Made from a stream, the configuration lives in memory and neither reads nor writes a
    // settings file of the user.
    wxFileConfig config(nothing);
    project->SaveSettings(config);

    tolv::P<CProject> fresh = CProject::NewInstance();
    fresh->LoadSettings(config);
    EXPECT_TRUE(fresh->m_printCutmarks);
    EXPECT_FALSE(fresh->m_printColoured);
    EXPECT_TRUE(fresh->m_targetsChanged);
    EXPECT_TRUE(fresh->GetDocument(TargetSlimCase)->m_used);
    EXPECT_EQ(fresh->GetDocument(TargetSlimCase)->GetFormat()->m_id, wxS("test.settings"));
    EXPECT_EQ(fresh->GetDocument(TargetSlimCase)->m_items.size(), 1u);
    // An id the manager lacks gives an empty format.
    EXPECT_FALSE(fresh->GetDocument(TargetDisc)->m_used);
    EXPECT_TRUE(fresh->GetDocument(TargetDisc)->GetFormat()->m_id.empty());
    EXPECT_FALSE(fresh->GetDocument(TargetDVDCase)->m_used);

    // Missing keys read as 0.
    wxStringInputStream none(wxString{});
    wxFileConfig blank(none);
    tolv::P<CProject> plain = CProject::NewInstance();
    plain->LoadSettings(blank);
    // A new project has this flag on, so a missing key does not keep the value but turns it off.
    EXPECT_FALSE(plain->m_printColoured);
    EXPECT_FALSE(plain->m_targetsChanged);
}

TEST_F(ProjectGuiTest, CoverImport) {
    testing::Register(FormatXml("test.cover.dvd", ItemXml("dvd-case", 273, 183)));
    testing::Register(FormatXml("test.cover.booklets",
                                ItemXml("booklet", 120, 120) + ItemXml("booklet", 240, 120, true)));
    // Writes a package with the named entries, each holding the same 100 x 50 JPEG, except
    // "slim-case.jpg", which gets 13 bytes of text to stand for a picture that cannot be decoded.
    // The file is closed when the lambda returns, before the import reads it.
    const auto cover = [&](const std::string& name, const std::vector<std::string>& entries) {
        const std::string path = folder.path(name);
        wxFileOutputStream file(wxString::FromUTF8(path));
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        const std::vector<std::uint8_t> jpeg = Encoded(Picture(100, 50), wxBITMAP_TYPE_JPEG);
        for (const std::string& entry : entries) {
            zip.PutNextEntry(wxString::FromUTF8(entry));
            if (entry == "slim-case.jpg") {
                zip.Write("not a picture", 13);
            } else {
                zip.Write(jpeg.data(), jpeg.size());
            }
        }
        zip.Close();
        return wxString::FromUTF8(path);
    };
    tolv::P<CProject> project = CProject::NewInstance();
    const tolv::P<CDocument> dvd = project->GetDocument(TargetDVDCase);
    dvd->SetFormat(tolv::P<CDocumentFormat>(
        CFormatsManager::GetInstance()->FindFormat(wxS("test.cover.dvd"))));
    // Marked as used though the package has no picture for it, so the import has to switch it off.
    project->GetDocument(TargetJewelCase)->m_used = true;
    // This format has no items, and none fits a plain and a folded disc together, so the disc must
    // end up unused with its format still "x".
    project->GetDocument(TargetDisc)->SetFormat(testing::FormatFromXml(FormatXml("x", "")));
    project->NewFromCoverFile(
        cover("My Covers.jekcovers", {"dvd-case.jpg", "booklet.jpg", "booklet,folded.jpg",
                                      "slim-case.jpg", "disc.jpg", "disc,folded.jpg"}));

    // The remembered format is kept; 100 x 50 pixels over 273 x 183 mm scale by 3.66.
    EXPECT_TRUE(dvd->m_used);
    EXPECT_EQ(dvd->GetFormat()->m_id, wxS("test.cover.dvd"));
    const tolv::P<CGraphicDocument> page = dvd->m_items.at(0)->GetGraphicDocument();
    ASSERT_EQ(page->GetCount(), 1);
    const tolv::P<CGraphicElement> image = page->GetElement(0);
    // The width would need a factor of 2.73 and the height 3.66; the larger one is taken so that
    // the picture covers the whole area. That gives 366 x 183, centred at 136.5 and 91.5, with
    // 46.5 reaching over on the left and on the right.
    EXPECT_NEAR(image->GetSize().width, 366, 1e-9);
    EXPECT_NEAR(image->GetSize().height, 183, 1e-9);
    EXPECT_NEAR(image->GetCenter().x, 136.5, 1e-9);
    EXPECT_NEAR(image->GetCenter().y, 91.5, 1e-9);
    EXPECT_TRUE(image->HasTag(wxS("background")));
    EXPECT_TRUE(image->HasTag(wxS("from-covers")));
    EXPECT_TRUE(image->HasTag(wxS("auto-rescale")));
    // The name of the cover file without its extension.
    EXPECT_EQ(image->GetOwnName(), wxS("My Covers"));

    // The folded pair asks for a format with both booklets.
    const tolv::P<CDocument> booklet = project->GetDocument(TargetBooklet);
    EXPECT_TRUE(booklet->m_used);
    EXPECT_EQ(booklet->GetFormat()->m_id, wxS("test.cover.booklets"));
    ASSERT_EQ(booklet->m_items.size(), 1u);

    // A picture that does not decode, no fitting format, and targets without pictures.
    EXPECT_FALSE(project->GetDocument(TargetSlimCase)->m_used);
    EXPECT_FALSE(project->GetDocument(TargetDisc)->m_used);
    EXPECT_EQ(project->GetDocument(TargetDisc)->GetFormat()->m_id, wxS("x"));
    EXPECT_FALSE(project->GetDocument(TargetJewelCase)->m_used);

    // A file that is no package leaves every target unused.
    const std::string junk = folder.path("junk.jekcovers");
    testsupport::WriteFileBytes(junk, "junk");
    // The same project is used again on purpose: the DVD case and the booklet are in use from the
    // first import, so this one has to clear them. It reports nothing and does not throw, unlike
    // Load.
    project->NewFromCoverFile(wxString::FromUTF8(junk));
    for (int target = 0; target < CProject::TargetCount; ++target) {
        EXPECT_FALSE(project->GetDocument(target)->m_used) << target;
    }
}

// A cover file's name on a FIFO gives the covers of no file and never waits for a writer.
TEST_F(ProjectGuiTest, ACoverFileThatIsAFifoIsNeverOpened) {
    const std::string fifo = folder.path("pipe.jekcovers");
    testsupport::CWatchedFifo watched(fifo);
    // Had the FIFO not been made, the import would find no file and the test would pass without
    // having tried anything.
    ASSERT_TRUE(watched.Made());
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Reset();
    project->NewFromCoverFile(wxString::FromUTF8(fifo));
    EXPECT_FALSE(watched.Stop()) << "the import opened the FIFO and waited for a writer";
    for (int target = 0; target < CProject::TargetCount; ++target) {
        EXPECT_FALSE(project->GetDocument(target)->m_used) << target;
    }
}

}  // namespace
}  // namespace jek
