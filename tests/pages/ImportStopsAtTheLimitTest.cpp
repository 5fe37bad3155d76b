// A disc of 400,000 files, more than a project's file could hold, imported on the data page: the
// import is refused where its items pass a limit of the file's XML, as soon as they pass it. The
// disc's layer is asked for the entries up to that one and for no other, no item is made, the user
// is told once of the content and the limit (never of one of its files), and the data page keeps
// what it held. Where the limit passes is known from the XML the writer makes of such items. Two
// discs: a folder of 400,000 empty files named as many files of a data disc are, whose XML passes
// the bytes an open reads first, and a disc of the tests' own layer of 400,000 short names, which
// passes the elements and attributes first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/grid.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "media/disc/Ferrok.h"
#include "media/disc/FerrokDrive.h"
#include "media/disc/Trux.h"
#include "model/PackageFile.h"
#include "model/ZipCatalogue.h"
#include "tests/ScopedEnvironment.h"
#include "tests/TemporaryFolder.h"
#include "tests/media/disc/FakeTrux.h"
#include "tests/pages/ContentPageFixture.h"

namespace jek {
namespace {

constexpr int Files = 400000;

// The steps of the system's layer's cursors, counted.
int systemCursorSteps = 0;

const trux::Functions& CountingSystemFunctions() {
    static const trux::Functions functions = [] {
        trux::Functions counting = trux::SystemFunctions();
        counting.DataCursorNext = [](trux::Handle cursor) {
            ++systemCursorSteps;
            return trux::SystemFunctions().DataCursorNext(cursor);
        };
        return counting;
    }();
    return functions;
}

// The whole XML of the project as a save writes it, counted by the writer itself.
CXmlCost Written(CProject& project) {
    return CountPackageXml(wxS("project"), [&](wxXmlNode* root, CZipResources& resources) {
        project.ToXml(root, nullptr, &resources);
    });
}

// A disc to import: where its drive is, how many entries its layer gave, and the item its
// entries are all alike to.
struct SDisc {
    tolv::P<CFerrok> drives;
    int drive = -1;
    std::function<int()> entriesRead;
    wxString title;
    wxString path;
    wxString firstName;
};

class ImportStopsAtTheLimitTest : public testing::CContentPageTest {
protected:
    void SetUp() override {
        testing::CContentPageTest::SetUp();
        // What the page holds before: three items.
        for (const char* title : {"One", "Two", "Three"}) {
            const tolv::P<CContentItem> item = CContentItem::NewInstance();
            item->SetTitle(wxString::FromUTF8(title));
            host.project->GetContent()->AddItem(item);
        }
        page->Enter(host.project.get());
    }

    // The items the import of the disc makes (title, display file name, the file's path under
    // the drive and its size, all entries being empty files of names of one length) take the
    // project's XML past a limit at this one, counted from the XML the writer makes of one and of
    // two of them.
    std::int64_t FirstPastTheLimit(const SDisc& disc) {
        const tolv::P<CProject> project = CProject::NewInstance();
        const auto withItems = [&](int count) {
            CContent& content = *project->GetContent();
            content.Clear();
            content.SetTitle(disc.title);
            content.SetContentType(ContentData);
            for (int i = 0; i < count; ++i) {
                const tolv::P<CContentItem> item = CContentItem::NewInstance();
                item->SetItemType(ContentData);
                item->SetTitle(disc.firstName);
                item->SetDisplayFileName(disc.firstName);
                item->SetFileName(wxFileName(disc.path, disc.firstName));
                item->SetSize(0);
                content.AddItem(item);
            }
            return Written(*project);
        };
        const CXmlCost one = withItems(1);
        const CXmlCost each = withItems(2) - one;
        const CXmlCost none = one - each;
        const std::uint64_t byNodes = (CZipCatalogue::MaxXmlNodes - none.nodes) / each.nodes + 1;
        const std::uint64_t byBytes = (CZipCatalogue::MaxXmlBytes - none.bytes) / each.bytes + 1;
        return std::int64_t(std::min(byNodes, byBytes));
    }

    // Imports the disc through the page; the limit passed names the limit in the refusal.
    void ExpectStoppedAtTheLimit(const SDisc& disc, const std::string& limit) {
        const std::int64_t first = FirstPastTheLimit(disc);
        ASSERT_LT(first, Files);
        const std::vector<std::string> before = GridColumn(0);
        host.insertDisc = [&](CFerrok&) { return disc.drives->GetDrive(disc.drive)->OpenDisc(); };
        // Yes to the question whether the rows may go.
        prompts.answers = {wxID_YES};
        Press("ImportButton");

        EXPECT_EQ(disc.entriesRead(), first) << "of " << Files << " entries";
        ASSERT_EQ(prompts.messages.size(), 2u) << "the question, then the refusal";
        const std::string& told = prompts.messages.back().text;
        EXPECT_NE(told.find("The content of the disc was not imported"), std::string::npos) << told;
        EXPECT_NE(told.find(limit), std::string::npos) << told;
        EXPECT_NE(told.find("first " + std::to_string(first) + " items"), std::string::npos)
            << told;
        // Of the content and the limit, not of one of its files.
        EXPECT_EQ(told.find(disc.firstName.utf8_string().substr(0, 6)), std::string::npos) << told;
        EXPECT_EQ(GridColumn(0), before) << "the data page as it was";
        EXPECT_FALSE(page->IsChanged());
        EXPECT_EQ(host.project->GetContent()->GetItemCount(), 3);
        disc.drives->ReleaseDrives();
    }
};

TEST_F(ImportStopsAtTheLimitTest, AFolderOfFilesPastTheBytesOfTheXml) {
    testsupport::TemporaryFolder folder("import-stops");
    const std::string path = folder.path("disc");
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    char name[96];
    for (int i = 0; i < Files; ++i) {
        std::snprintf(name, sizeof name,
                      "/file %06d with a name as long as many on a data disc.txt", i);
        const int file = ::open((path + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0) << name;
        ::close(file);
    }
    const testsupport::ScopedEnvironment images("VELLUMOR_DISC_IMAGES", path);
    SDisc disc;
    disc.drives = CFerrok::NewInstance(CountingSystemFunctions());
    for (int i = 0; i < disc.drives->GetDriveCount(); ++i) {
        if (disc.drives->GetDrive(i)->GetPath() == wxString::FromUTF8(path)) disc.drive = i;
    }
    ASSERT_GE(disc.drive, 0);
    systemCursorSteps = 0;
    disc.entriesRead = [] { return systemCursorSteps; };
    disc.title = wxS("disc");
    disc.path = wxString::FromUTF8(path);
    disc.firstName = wxS("file 000000 with a name as long as many on a data disc.txt");
    ExpectStoppedAtTheLimit(
        disc, std::to_string(CZipCatalogue::MaxXmlBytes >> 20) + " MiB in the file's XML");
}

// A suite of its own beside the folder's: each reads hundreds of thousands of entries, which on a
// busy machine takes its time.
class ImportStopsAtTheElementsLimitTest : public ImportStopsAtTheLimitTest {};

TEST_F(ImportStopsAtTheElementsLimitTest, ADiscOfShortNamesPastTheElementsAndAttributesOfTheXml) {
    faketrux::Drive drive{"Drive", "/media/disc", true, {}};
    drive.disc.components = {trux::ComponentData};
    drive.disc.dataTitle = "ARCHIVE";
    char name[16];
    for (int i = 0; i < Files; ++i) {
        std::snprintf(name, sizeof name, "f%06d", i);
        drive.disc.entries.push_back({name, 0, false});
    }
    faketrux::Reset({drive});
    SDisc disc;
    disc.drives = CFerrok::NewInstance(faketrux::Functions());
    disc.drive = 0;
    disc.entriesRead = [] { return faketrux::Count("DataCursorNext"); };
    disc.title = wxS("ARCHIVE");
    disc.path = wxS("/media/disc");
    disc.firstName = wxS("f000000");
    ExpectStoppedAtTheLimit(disc, std::to_string(CZipCatalogue::MaxXmlNodes) +
                                      " elements and attributes in the file's XML");
}

}  // namespace
}  // namespace jek
