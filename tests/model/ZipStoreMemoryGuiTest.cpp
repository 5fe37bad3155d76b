// What a package whose entry many elements name costs in memory. The load runs in a child
// process of its own (this executable again, running only the child's test), so that neither
// this suite's other work nor the parent's memory counts; the child measures how far its peak
// resident size grows over the load. The sanitizers' quarantine of freed memory is turned off in
// the child: it would count every freed block as still held, which no release build does.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/ZipCatalogue.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/EncodedPicture.h"

extern char** environ;

namespace {

using namespace jek;

const char* const PackageVariable = "JEK_MEASURED_PACKAGE";
constexpr long MaxGrowthKiB = 200 * 1024;
constexpr int Elements = 8;

// A picture of 12 million pixels that packs into a few kilobytes.
std::vector<std::uint8_t> LargePicture() {
    wxImage image(4000, 3000);
    image.SetRGB(wxRect(0, 0, 4000, 3000), 40, 90, 160);
    return jek::testing::Encoded(image, wxBITMAP_TYPE_PNG);
}

// The peak resident size of this process's memory, in KiB. Not getrusage's: that one keeps the
// larger peak a process had before it ran this program, and a reset does not lower it.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return -1;
}

// Lets the peak start again from the resident size now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

TEST(SharedEntryPackage, ChildLoad) {
    const char* path = std::getenv(PackageVariable);
    if (!path) GTEST_SKIP() << "run by the parent's test only";
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("element"));
    auto* reference = new wxXmlNode(&root, wxXML_ELEMENT_NODE, wxS("picture"));
    reference->AddAttribute(wxS("name"), wxS("image0.png"));

    ResetPeak();
    const long before = PeakKiB();
    // What the picture elements keep: each its bitmap and the bytes it was decoded from.
    std::vector<std::unique_ptr<wxBitmap>> bitmaps;
    std::vector<std::vector<std::uint8_t>> encoded(Elements);
    for (int i = 0; i < Elements; ++i) {
        bitmaps.push_back(catalogue->LoadBitmap(&root, wxS("picture"), &encoded[i]));
        ASSERT_NE(bitmaps.back(), nullptr);
        ASSERT_EQ(bitmaps.back()->GetWidth(), 4000);
    }
    const long growth = PeakKiB() - before;
    std::printf("peak growth of the load: %ld MiB\n", growth / 1024);
    EXPECT_LT(growth, MaxGrowthKiB);
}

TEST(SharedEntryPackage, EightPicturesOfOneEntryLoadUnder200MiB) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path("shared.zip");
    {
        wxFileOutputStream out(wxString::FromUTF8(path));
        wxZipOutputStream zip(out, 9, wxConvUTF8);
        ASSERT_TRUE(zip.PutNextEntry(wxS("image0.png")));
        const std::vector<std::uint8_t> png = LargePicture();
        zip.Write(png.data(), png.size());
        ASSERT_TRUE(zip.Close());
    }
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        const std::string variable(*v);
        if (!variable.starts_with("ASAN_OPTIONS=")) variables.push_back(variable);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    variables.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                        "quarantine_size_mb=0");
    variables.push_back(std::string(PackageVariable) + "=" + path);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=SharedEntryPackage.ChildLoad";
    char* arguments[] = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()),
              0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's load grew past the bound or failed";
}

}  // namespace
