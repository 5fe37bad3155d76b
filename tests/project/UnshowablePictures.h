// Intact bytes that a package may hold for a picture and that show no picture: of no picture's
// kind, a PNG whose header claims far too many pixels, and a JPEG whose frame header reads but
// whose pixels do not decode. An open keeps them in their element, which draws nothing, and a save
// writes them back as they are.
#pragma once

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/FileContents.h"
#include "tests/model/EncodedPicture.h"
#include "tests/project/PackageSupport.h"

namespace jek::testing {

struct UnshowablePicture {
    const char* name;
    // The entry's name ends so: the kind the program names such bytes by.
    const char* extension;
    std::vector<std::uint8_t> bytes;
};

// Whether the toolkit makes a picture of the bytes.
inline bool Decodes(const std::vector<std::uint8_t>& bytes) {
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    return image.LoadFile(in) && image.IsOk();
}

inline std::vector<UnshowablePicture> UnshowablePictures(const wxImage& photo) {
    const std::string text = "These bytes were written by another program and show no picture.";
    std::vector<std::uint8_t> noKind;
    for (int i = 0; i < 20; ++i) noKind.insert(noKind.end(), text.begin(), text.end());

    // 20000 x 20000 pixels: each side within bounds, all of them far too many.
    std::vector<std::uint8_t> huge = Encoded(photo, wxBITMAP_TYPE_PNG);
    for (const std::size_t at : {16u, 20u}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = 20000 >> 8;
        huge[at + 3] = 20000 & 0xFF;
    }

    // The JPEG up to the end of its frame header, then its end: no scan to decode.
    const std::vector<std::uint8_t> jpeg = Encoded(photo, wxBITMAP_TYPE_JPEG);
    std::vector<std::uint8_t> frameOnly;
    for (std::size_t at = 2; at + 4 <= jpeg.size();) {
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (jpeg[at + 1] == 0xC0) {
            frameOnly.assign(jpeg.begin(), jpeg.begin() + static_cast<long>(at + 2 + length));
            frameOnly.insert(frameOnly.end(), {0xFF, 0xD9});
            break;
        }
        at += 2 + length;
    }
    EXPECT_FALSE(frameOnly.empty()) << "no frame header";
    EXPECT_FALSE(Decodes(frameOnly));
    return {{"no picture's kind", "png", noKind},
            {"a PNG claiming 20000 x 20000 pixels", "png", huge},
            {"a JPEG without its pixels", "jpg", frameOnly}};
}

// The bytes of the package's picture entries.
inline std::vector<std::string> PictureEntriesOf(const std::string& path) {
    std::vector<std::string> pictures;
    for (const auto& [name, bytes] : EntriesOf(path)) {
        if (name.starts_with("image")) pictures.push_back(bytes);
    }
    return pictures;
}

// Gives the package's one picture entry the picture's bytes instead, under a name of their kind,
// which the package's XML entries then name.
inline void HoldInstead(const std::string& path, const UnshowablePicture& picture) {
    Entries entries = EntriesOf(path);
    const auto entry = std::find_if(entries.begin(), entries.end(), [](const auto& named) {
        return named.first.starts_with("image");
    });
    ASSERT_NE(entry, entries.end()) << "no picture in " << path;
    const std::string name = entry->first;
    const std::string renamed = name.substr(0, name.rfind('.') + 1) + picture.extension;
    entries.erase(entry);
    entries[renamed].assign(picture.bytes.begin(), picture.bytes.end());
    const std::string named = "\"" + name + "\"";
    bool referred = false;
    for (auto& [xmlName, xml] : entries) {
        const std::size_t at = xml.find(named);
        if (!xmlName.ends_with(".xml") || at == std::string::npos) continue;
        xml.replace(at, named.size(), "\"" + renamed + "\"");
        referred = true;
    }
    ASSERT_TRUE(referred) << name << " is named nowhere";
    testsupport::WriteFileBytes(path, ZipOf(entries));
}

}  // namespace jek::testing
