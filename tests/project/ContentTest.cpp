// The content model: presence flags through the XML, the title fallback of AddItem, the imports
// from a content provider and from discs opened as drives, and MP3 titles and play lengths.
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/disc/Ferrok.h"
#include "media/disc/FerrokDrive.h"
#include "project/Content.h"
#include "project/ContentProvider.h"
#include "tests/TemporaryFolder.h"
#include "tests/media/id3tag/TagTestSupport.h"
#include "tests/model/CapturedLog.h"
#include "wxutil/FileNameText.h"

namespace jek {
namespace {

namespace fs = std::filesystem;

// The platform packages (the system object MP3 tags are opened through) come with the tag test
// support, which registers them for the whole run.
class ContentTest : public ::testing::Test {
protected:
    // One folder serves all tests of the suite, so files made by different tests need different
    // names.
    static void SetUpTestSuite() {
        temporary = std::make_unique<testsupport::TemporaryFolder>("content-test");
        folder = temporary->path();
        // With an empty folder, at() would build paths directly under the file system's root.
        ASSERT_FALSE(folder.empty());
    }
    static void TearDownTestSuite() { temporary.reset(); }

    static std::string at(const std::string& name) { return folder + "/" + name; }
    // The command goes through the shell with its output discarded, so a failure shows only the
    // command line. The assertion leaves this function alone; the calling test carries on.
    static void run(const std::string& command) {
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    }
    // An MP3 of a tone of that many seconds, with a title when one is given.
    static std::string mp3(const std::string& name, const char* seconds, const std::string& title) {
        const std::string path = at(name);
        // The same tone.wav is overwritten by each call, since it is needed only until the encoder
        // has read it.
        run("sox -n -r 44100 -c 1 -b 16 '" + at("tone.wav") + "' synth " + seconds + " sine 440");
        // Title and paths stand in single quotes for the shell, so none of them may contain a
        // single quote. Without a title the option is left out altogether, and the reader finds no
        // title in the file.
        run("lame --quiet -b 128 " + (title.empty() ? std::string() : "--tt '" + title + "' ") +
            "'" + at("tone.wav") + "' '" + path + "'");
        return path;
    }

    static inline std::unique_ptr<testsupport::TemporaryFolder> temporary;
    static inline std::string folder;
};

// Joins the attributes as name=value in the order they stand in the node, so a comparison with
// this text pins the order of writing as well as the values. A node without attributes gives an
// empty text.
std::string attributesOf(const wxXmlNode* node) {
    std::string text;
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
        text += (text.empty() ? "" : " ") + a->GetName().utf8_string() + "=" +
                a->GetValue().utf8_string();
    }
    return text;
}

// Each case fills one item, writes its content to XML, checks the element, then reads the same XML
// into a second content and compares the two items field by field.
TEST_F(ContentTest, OnlyPresentFieldsAreWrittenAndReadBack) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(CContentItem&);
        ContentType type;
        const char* attributes;
    };
    const Case cases[] = {
        {"nothing", [](CContentItem&) {}, ContentAudio, ""},
        {"title", [](CContentItem& i) { i.SetTitle(wxS("Song")); }, ContentData, "title=Song"},
        {"empty title", [](CContentItem& i) { i.SetTitle(wxString()); }, ContentVideo, "title="},
        {"display name", [](CContentItem& i) { i.SetDisplayFileName(wxS("a.ogg")); }, ContentBackup,
         "title=a.ogg display-filename=a.ogg"},
        {"every field",
         [](CContentItem& i) {
             // 5 << 32 is 21474836480, which needs more than 32 bits and would show a size
             // narrowed on the way. The size is set first here but written last: the order of the
             // attributes does not follow the order of the calls.
             i.SetSize(std::int64_t{5} << 32);
             i.SetFileName(wxFileName(wxS("/music/a b.mp3")));
             // 245.5 has an exact binary form and a short decimal text, so the value read back can
             // be compared for equality.
             i.SetDuration(245.5);
             i.SetDisplayFileName(wxS("a b.mp3"));
             // The quotes check that the title comes back unchanged in the attribute's value.
             i.SetTitle(wxS("A \"B\""));
         },
         ContentAudio,
         "title=A \"B\" display-filename=a b.mp3 duration=245.5 filename=/music/a b.mp3 "
         "size=21474836480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tolv::P<CContent> content = CContent::NewInstance();
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        c.set(*item);
        item->SetItemType(c.type);
        // Adding gives an item without a title its display name, which is why the "display name"
        // case expects a title it never set. It happens before the writing and on the same object,
        // so the comparisons below see the title on both sides.
        content->AddItem(item);
        wxXmlNode root(wxXML_ELEMENT_NODE, wxS("content"));
        content->ToXml(&root, nullptr);
        // The content's first child is the "items" element, and the items are the children of
        // that.
        const wxXmlNode* items = root.GetChildren();
        ASSERT_TRUE(items);
        const wxXmlNode* element = items->GetChildren();
        ASSERT_TRUE(element);
        // The type is carried by the element's name and not by an attribute, so an item without
        // any field still keeps it.
        EXPECT_EQ(element->GetName(), ContentTypeToXml(c.type));
        EXPECT_EQ(attributesOf(element), c.attributes);

        tolv::P<CContent> back = CContent::NewInstance();
        back->FromXml(&root, nullptr);
        ASSERT_EQ(back->GetItemCount(), 1);
        const tolv::P<CContentItem> read = back->GetItem(0);
        EXPECT_EQ(read->GetItemType(), c.type);
        // Walks the presence flags up to the thumbnail's. They tell an empty title, written as
        // "title=", from one that was never set, which the getters below cannot do.
        for (int field = 0; field <= CContentItem::PresentThumbnail; ++field) {
            EXPECT_EQ(read->IsPresent(field), item->IsPresent(field)) << field;
        }
        EXPECT_EQ(read->GetTitle(), item->GetTitle());
        EXPECT_EQ(read->GetDisplayFileName(), item->GetDisplayFileName());
        EXPECT_EQ(read->GetFileName().GetFullPath(), item->GetFileName().GetFullPath());
        EXPECT_EQ(read->GetDuration(), item->GetDuration());
        EXPECT_EQ(read->GetSize(), item->GetSize());
    }
}

TEST_F(ContentTest, ContentAttributesAndItemsElement) {
    tolv::P<CContent> content = CContent::NewInstance();
    content->SetTitle(wxS("Best of"));
    content->SetSubTitle(wxS("Live"));
    content->SetContentType(ContentVideo);
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("content"));
    content->ToXml(&root, nullptr);
    EXPECT_EQ(attributesOf(&root), "title=Best of sub-title=Live type=video");
    ASSERT_TRUE(root.GetChildren());
    EXPECT_EQ(root.GetChildren()->GetName(), wxS("items"));
    // The "items" element is written even when there is nothing to put in it.
    EXPECT_FALSE(root.GetChildren()->GetChildren());

    // Unknown item elements are skipped; a missing "items" leaves no items, absent attributes
    // keep their fields.
    wxXmlNode other(wxXML_ELEMENT_NODE, wxS("content"));
    // A node made with a parent is attached to it and deleted with it, so these need no delete of
    // their own.
    wxXmlNode* items = new wxXmlNode(&other, wxXML_ELEMENT_NODE, wxS("items"));
    new wxXmlNode(items, wxXML_ELEMENT_NODE, wxS("track"));
    new wxXmlNode(items, wxXML_ELEMENT_NODE, wxS("data"));
    // Read into the content that was already filled above, so the checks show what an absent
    // attribute leaves untouched: the title and the video type.
    content->FromXml(&other, nullptr);
    EXPECT_EQ(content->GetTitle(), wxS("Best of"));
    EXPECT_EQ(content->GetContentType(), ContentVideo);
    ASSERT_EQ(content->GetItemCount(), 1);
    EXPECT_EQ(content->GetItem(0)->GetItemType(), ContentData);
    wxXmlNode bare(wxXML_ELEMENT_NODE, wxS("content"));
    // A type that is present but unknown is not treated like an absent one: the content turns from
    // video to audio.
    bare.AddAttribute(wxS("type"), wxS("nonsense"));
    content->FromXml(&bare, nullptr);
    // The item from the previous reading is gone, since reading replaces the list and does not add
    // to it.
    EXPECT_EQ(content->GetItemCount(), 0);
    EXPECT_EQ(content->GetContentType(), ContentAudio);
}

TEST_F(ContentTest, TitleFallsBackToTheDisplayNameOnlyThroughAddItem) {
    tolv::P<CContent> content = CContent::NewInstance();
    tolv::P<CContentItem> item = CContentItem::NewInstance();
    item->SetDisplayFileName(wxS("track.flac"));
    content->AddItem(item);
    // The fallback changes the caller's item itself, and the title then counts as present.
    EXPECT_EQ(item->GetTitle(), wxS("track.flac"));
    EXPECT_TRUE(item->IsPresent(DataTitle));

    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("content"));
    wxXmlNode* items = new wxXmlNode(&root, wxXML_ELEMENT_NODE, wxS("items"));
    wxXmlNode* audio = new wxXmlNode(items, wxXML_ELEMENT_NODE, wxS("audio"));
    audio->AddAttribute(wxS("display-filename"), wxS("x.wav"));
    // Reading takes the XML as it stands. An item stored without a title stays without one, so
    // writing it again would not add an attribute.
    content->FromXml(&root, nullptr);
    ASSERT_EQ(content->GetItemCount(), 1);
    EXPECT_EQ(content->GetItem(0)->GetTitle(), wxString());
    EXPECT_FALSE(content->GetItem(0)->IsPresent(DataTitle));
    EXPECT_TRUE(content->GetItem(0)->IsPresent(DataDisplayFilename));
}

// The comparison is exact: capitals, a longer extension and an empty path all fail it.
TEST_F(ContentTest, Mp3NeedsTheLowerCaseExtension) {
    const std::map<std::string, bool> cases = {{"/a/b.mp3", true},
                                               {"b.mp3", true},
                                               {"/a/b.MP3", false},
                                               {"/a/b.mp3x", false},
                                               {"", false}};
    for (const auto& [path, expected] : cases) {
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->SetFileName(wxFileName(wxString::FromUTF8(path)));
        EXPECT_EQ(item->IsMP3(), expected) << path;
    }
}

// A provider of a table of items; every text is kept for as long as the provider lives.
class FakeProvider : public IContentProvider {
public:
    // Null texts stand for values the provider does not have. The file is an owned string because
    // its path is put together at run time, while the other texts are literals.
    struct Item {
        const wchar_t* title;
        std::wstring file;
        const wchar_t* display;
        double duration;
        std::int64_t size;
    };
    std::int32_t type = ContentAudio;
    const wchar_t* title = L"Provided";
    std::vector<Item> items;
    // Counts calls of the reserved slot, so that a test can show the import makes none.
    int reservedCalls = 0;

    std::int32_t GetContentType() override { return type; }
    const wchar_t* GetProjectName() override { return L"Burned"; }
    const wchar_t* GetTitle() override { return title; }
    // A null sub-title must leave the content's own in place.
    const wchar_t* GetSubTitle() override { return nullptr; }
    std::int32_t GetItemCount() override { return static_cast<std::int32_t>(items.size()); }
    void Reserved() override { ++reservedCalls; }
    // at() throws for an index outside the table, so an import that ran past the item count would
    // fail loudly.
    const wchar_t* GetItemTitle(std::int32_t i) override { return items.at(i).title; }
    // Never null, only empty at worst. The pointer holds as long as the items are not changed.
    const wchar_t* GetItemFileName(std::int32_t i) override { return items.at(i).file.c_str(); }
    const wchar_t* GetItemDisplayFileName(std::int32_t i) override { return items.at(i).display; }
    double GetItemDuration(std::int32_t i) override { return items.at(i).duration; }
    std::int64_t GetItemSize(std::int32_t i) override { return items.at(i).size; }
};

// Goes through wxString to turn UTF-8 paths into the wide texts that the provider interface hands
// out.
std::wstring wide(const std::string& text) {
    return wxString::FromUTF8(text).ToStdWstring();
}

TEST_F(ContentTest, ProviderImport) {
    // The unnamed stream closes at the end of the statement, so all seven bytes are in the file
    // before the import looks at its size.
    std::ofstream(at("seven.bin"), std::ios::binary) << "1234567";
    FakeProvider provider;
    // No content type has this number; the import turns it into ContentData.
    provider.type = 7;
    // The first row leaves the size at 0, to be taken from the seven-byte file. The second names a
    // file that does not exist and has no title, only a display name. The third brings its own
    // size and duration with an empty path.
    provider.items = {
        {L"One", wide(at("seven.bin")), L"seven.bin", 0, 0},
        {nullptr, wide(at("gone.bin")), L"gone.bin", -1, 0},
        {L"Three", L"", nullptr, 61.5, 99},
    };
    tolv::P<CContent> content = CContent::NewInstance();
    content->SetSubTitle(wxS("kept"));
    content->ImportFromProvider(provider);
    EXPECT_EQ(content->GetContentType(), ContentData);
    EXPECT_EQ(content->GetTitle(), wxS("Provided"));
    EXPECT_EQ(content->GetSubTitle(), wxS("kept"));
    ASSERT_EQ(content->GetItemCount(), 3);
    const tolv::P<CContentItem> one = content->GetItem(0);
    EXPECT_TRUE(one->IsPresent(DataSize));
    EXPECT_EQ(one->GetSize(), 7);
    // A provided duration of 0 counts as unknown and leaves the field absent, as -1 does.
    EXPECT_FALSE(one->IsPresent(DataDuration));
    const tolv::P<CContentItem> gone = content->GetItem(1);
    // No size can be read from a file that is not there, so the field stays absent rather than
    // becoming 0.
    EXPECT_FALSE(gone->IsPresent(DataSize));
    EXPECT_EQ(gone->GetTitle(), wxS("gone.bin"));
    const tolv::P<CContentItem> three = content->GetItem(2);
    // The empty path is still a text and sets the field, while the null display name does not.
    EXPECT_TRUE(three->IsPresent(DataFilename));
    EXPECT_FALSE(three->IsPresent(DataDisplayFilename));
    EXPECT_EQ(three->GetDuration(), 61.5);
    EXPECT_EQ(three->GetSize(), 99);
    // The items stay audio although the content became data: this import does not pass its type on
    // to them.
    EXPECT_EQ(three->GetItemType(), ContentAudio);
    EXPECT_EQ(provider.reservedCalls, 0);

    provider.type = -1;
    provider.title = L"";
    // A second import into the same content: the empty title does not replace the one from the
    // first, and the project name "Burned" is not used instead.
    content->ImportFromProvider(provider);
    EXPECT_EQ(content->GetContentType(), ContentData);
    EXPECT_EQ(content->GetTitle(), wxS("Provided"));
}

TEST_F(ContentTest, Mp3TitlesAndWholeSecondLengths) {
    const std::string titled = mp3("titled.mp3", "2.5", "Tagged Title");
    const std::string shortOne = mp3("short.mp3", "0.9", "");
    const std::string capitals = at("CAPS.MP3");
    // The same bytes under a capital extension, so a difference in the result can only come from
    // the name.
    fs::copy_file(titled, capitals, fs::copy_options::overwrite_existing);
    FakeProvider provider;
    // Neither titles nor display names, durations or sizes are provided, so a title or length
    // found on an item was read from its file.
    provider.items = {
        {nullptr, wide(at("missing.mp3")), nullptr, 0, 0},
        {nullptr, wide(titled), nullptr, 0, 0},
        {nullptr, wide(shortOne), nullptr, 0, 0},
        {nullptr, wide(capitals), nullptr, 0, 0},
    };
    // Has to exist before the import to catch what it logs.
    testing::CapturedLog log;
    tolv::P<CContent> content = CContent::NewInstance();
    content->ImportFromProvider(provider);
    ASSERT_EQ(content->GetItemCount(), 4);
    // The unreadable file is logged and the import goes on.
    EXPECT_FALSE(content->GetItem(0)->IsPresent(DataTitle));
    EXPECT_FALSE(content->GetItem(0)->IsPresent(DataDuration));
    // Exactly one entry: the file with the capital extension is passed over without a message.
    ASSERT_EQ(log.capture->entries.size(), 1u);
    EXPECT_NE(log.capture->entries[0].message.find("missing.mp3"), std::string::npos);
    EXPECT_EQ(content->GetItem(1)->GetTitle(), wxS("Tagged Title"));
    // The tone lasts 2.5 seconds and the fraction is dropped.
    EXPECT_EQ(content->GetItem(1)->GetDuration(), 2);
    // Below one second: 0 s, and the field is there.
    EXPECT_TRUE(content->GetItem(2)->IsPresent(DataDuration));
    // 0.9 seconds become 0. Unlike a 0 from the provider, a length read from the file is set
    // whatever its value.
    EXPECT_EQ(content->GetItem(2)->GetDuration(), 0);
    EXPECT_FALSE(content->GetItem(3)->IsPresent(DataTitle));
    EXPECT_FALSE(content->GetItem(3)->IsPresent(DataDuration));
}

TEST_F(ContentTest, DiscImport) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        ContentType type;
        std::vector<std::string> titles;
    };
    // A folder VIDEO_TS makes the disc a video, and folders named AUDIO_TS or VIDEO_TS get no row.
    // Both need the exact name: the file VIDEO_TS.txt and the lower-case audio_ts are ordinary
    // rows of a data disc. A disc with nothing but .mp3 files is audio. The titles are expected in
    // byte order, capitals before small letters.
    const Case cases[] = {
        {"data",
         {"AUDIO_TS/", "VIDEO_TS.txt", "audio_ts/", "b.bin"},
         ContentData,
         {"VIDEO_TS.txt", "audio_ts", "b.bin"}},
        {"video", {"AUDIO_TS/", "VIDEO_TS/", "readme.txt"}, ContentVideo, {"readme.txt"}},
        {"mp3s", {"a.mp3", "b.mp3"}, ContentAudio, {"a.mp3", "b.mp3"}},
    };
    std::string list;
    for (const Case& c : cases) {
        fs::create_directories(at(c.name));
        for (const std::string& entry : c.entries) {
            // A trailing slash in the table marks a folder; anything else becomes a small file.
            if (entry.back() == '/') {
                fs::create_directories(at(c.name) + "/" + entry);
            } else {
                // These three bytes are no MP3, so a.mp3 and b.mp3 have no tag to read and show
                // their file names as titles.
                std::ofstream(at(c.name) + "/" + entry) << "xyz";
            }
        }
        // The folders are joined with colons into one list, which must be in the environment
        // before the drives are enumerated.
        list += (list.empty() ? "" : ":") + at(c.name);
    }
    ::setenv("VELLUMOR_DISC_IMAGES", list.c_str(), 1);
    tolv::P<CFerrok> ferrok = CFerrok::NewInstance(trux::SystemFunctions());
    ASSERT_TRUE(ferrok->EnumerateDrives());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tolv::P<CFerrokDisc> disc;
        for (int i = 0; i < ferrok->GetDriveCount(); ++i) {
            // Drives are found by path, so the test does not depend on the order in which they are
            // enumerated.
            if (ferrok->GetDrive(i)->GetPath() == wxString::FromUTF8(at(c.name))) {
                disc = ferrok->GetDrive(i)->OpenDisc();
            }
        }
        // Stops here both when no drive has the path and when its disc did not open, as the next
        // line dereferences the pointer.
        ASSERT_TRUE(disc);
        tolv::P<CContent> content = CContent::NewFromDisc(*disc);
        EXPECT_EQ(content->GetContentType(), c.type);
        std::vector<std::string> titles;
        for (int i = 0; i < content->GetItemCount(); ++i) {
            const tolv::P<CContentItem> item = content->GetItem(i);
            titles.push_back(item->GetTitle().utf8_string());
            // A disc import gives each item the content's type, unlike the import from a provider.
            EXPECT_EQ(item->GetItemType(), c.type);
            EXPECT_TRUE(item->IsPresent(DataFilename));
            EXPECT_TRUE(item->IsPresent(DataDisplayFilename));
        }
        EXPECT_EQ(titles, c.titles);
    }
    ::unsetenv("VELLUMOR_DISC_IMAGES");
}

// Names in Latin-1, as old discs and copied archives hold them: every row is named (the system's
// fallback shows the byte that is no UTF-8 as a replacement character), the path keeps the
// disc's bytes, through the project's XML too, and an MP3 folder is an MP3 import whatever its
// names, each title read from the file's tag where it has one.
TEST_F(ContentTest, NamesThatAreNoUtf8AreShownAndKeptAsTheDiscHoldsThem) {
    const std::string data = at("latin1");
    fs::create_directories(data);
    // In Latin-1 this byte is an accented e; followed by a dot it is not valid UTF-8. A hex escape
    // takes in all hex digits after it, so the character behind it must not be one.
    std::ofstream(data + "/caf\xE9.txt") << "xyz";
    std::ofstream(data + "/notes.txt") << "xyz";
    const std::string music = at("latin1mp3");
    fs::create_directories(music);
    // Each file is made under a plain name and then renamed, so the shell and the encoder never
    // see the odd bytes. The first letter picks the tag: "Alpha" for a, "Garcon" for g, and none
    // for the name that starts with the accented byte.
    for (const char* name : {"a.mp3", "\xE9t\xE9.mp3", "gar\xE7on.mp3"})
        fs::rename(mp3("tone.mp3", "2.2",
                       *name == 'a'   ? "Alpha"
                       : *name == 'g' ? "Garcon"
                                      : ""),
                   music + "/" + name);
    ::setenv("VELLUMOR_DISC_IMAGES", (data + ":" + music).c_str(), 1);
    // The list is needed only while the drives are enumerated; the variable is removed before a
    // disc is opened.
    const tolv::P<CFerrok> ferrok = CFerrok::NewInstance(trux::SystemFunctions());
    ASSERT_TRUE(ferrok->EnumerateDrives());
    ::unsetenv("VELLUMOR_DISC_IMAGES");
    // Gives a null pointer when no drive has the path or its disc does not open, which the loop
    // below asserts against.
    const auto import = [&](const std::string& path) {
        for (int i = 0; i < ferrok->GetDriveCount(); ++i) {
            if (ferrok->GetDrive(i)->GetPath() == wxString::FromUTF8(path)) {
                const tolv::P<CFerrokDisc> disc = ferrok->GetDrive(i)->OpenDisc();
                return disc ? CContent::NewFromDisc(*disc) : tolv::P<CContent>();
            }
        }
        return tolv::P<CContent>();
    };
    // The name as the disc holds it, the name as shown, the title, and the whole seconds of play,
    // with -1 where no length is checked.
    struct Row {
        std::string bytes;
        std::string shown;
        std::string title;
        double seconds;
    };
    // The UTF-8 form of the replacement character. One stands for each byte that cannot be read,
    // so the name with two accented letters shows two.
    const std::string replacement = "\xEF\xBF\xBD";
    // The rows stand in the order of the raw bytes, where the accented first letter comes after
    // all ASCII ones. Where a file has no tag, the expected title is the shown name, replacement
    // characters included.
    const struct {
        std::string folder;
        ContentType type;
        std::vector<Row> rows;
    } discs[] = {
        {data,
         ContentData,
         {{"caf\xE9.txt", "caf" + replacement + ".txt", "caf" + replacement + ".txt", -1},
          {"notes.txt", "notes.txt", "notes.txt", -1}}},
        {music,
         ContentAudio,
         {{"a.mp3", "a.mp3", "Alpha", 2},
          {"gar\xE7on.mp3", "gar" + replacement + "on.mp3", "Garcon", 2},
          {"\xE9t\xE9.mp3", replacement + "t" + replacement + ".mp3",
           replacement + "t" + replacement + ".mp3", 2}}},
    };
    testing::CapturedLog log;
    for (const auto& disc : discs) {
        SCOPED_TRACE(disc.folder);
        const tolv::P<CContent> content = import(disc.folder);
        ASSERT_TRUE(content);
        EXPECT_EQ(content->GetContentType(), disc.type);
        // Guards the loop below, which uses the same index for the items and the rows.
        ASSERT_EQ(content->GetItemCount(), int(disc.rows.size()));
        // Written into a project's XML and read back, the paths stay the disc's.
        wxXmlNode root(wxXML_ELEMENT_NODE, wxS("content"));
        content->ToXml(&root, nullptr);
        const tolv::P<CContent> reread = CContent::NewInstance();
        // The reading uses the node tree in memory; no XML text is produced or parsed in between.
        reread->FromXml(&root, nullptr);
        ASSERT_EQ(reread->GetItemCount(), content->GetItemCount());
        for (int i = 0; i < content->GetItemCount(); ++i) {
            const Row& row = disc.rows[std::size_t(i)];
            SCOPED_TRACE(row.shown);
            const tolv::P<CContentItem> item = content->GetItem(i);
            EXPECT_EQ(item->GetTitle().utf8_string(), row.title);
            EXPECT_EQ(item->GetDisplayFileName().utf8_string(), row.shown);
            // The expected path is built from the raw bytes and never passes through a wxString,
            // so it is independent of the conversion under test.
            const std::string exact = disc.folder + "/" + row.bytes;
            // The shown name has lost the original byte, so the path must carry it separately:
            // FileNameBytes has to give back E9 and not the three bytes of the replacement
            // character.
            EXPECT_EQ(FileNameBytes(item->GetFileName().GetFullPath()), exact);
            EXPECT_EQ(FileNameBytes(reread->GetItem(i)->GetFileName().GetFullPath()), exact);
            // Equal bytes are not the whole point: the path must still open the file on the disc.
            EXPECT_TRUE(fs::exists(FileNameBytes(item->GetFileName().GetFullPath())));
            // The play length is read from the file under its own bytes.
            if (row.seconds >= 0) EXPECT_EQ(item->GetDuration(), row.seconds);
        }
    }
}

}  // namespace
}  // namespace jek
