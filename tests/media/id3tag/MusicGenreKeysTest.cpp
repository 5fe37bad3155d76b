// The genres' display names come from the translation table under their keys. The list is built
// once per process, so this program sets the translations before anything asks for it.
#include <gtest/gtest.h>

#include "foundation/core/StringLocalizer.h"
#include "media/id3tag/MusicGenreList.h"

namespace id3tag {
namespace {

// Checks that genres take their display names from the global localizer under fixed keys. Each key
// gets a recognisable text, the localizer is made global, the genre list is fetched, and the names
// are compared by genre number. Setting the localizer has to come before the first getInstance
// call of the process, because a list built earlier would already hold its default names.
TEST(MusicGenreKeysTest, DisplayNamesAreTranslatedUnderTheirKeys) {
    const std::pair<const char*, int> keys[] = {
        {"id3tag.MusicGenre.ChamberMusic", 104},
        {"id3tag.MusicGenre.Techno-Industrial", 51},
        {"id3tag.MusicGenre.Sound Clip", 37},
        {"id3tag.MusicGenre.Instrumental Pop", 46},
        {"id3tag.MusicGenre.Instrumental Rock", 47},
        {"id3tag.MusicGenre.Top 40", 60},
        {"id3tag.MusicGenre.Native American", 64},
        {"id3tag.MusicGenre.Drum Solo", 122},
        {"id3tag.MusicGenre.PopFunk", 62},
        {"id3tag.MusicGenre.Drum'n'Bass", 127},
        {"id3tag.MusicGenre.R&B", 14},
        {"id3tag.MusicGenre.Eurodance", 54},
        {"id3tag.MusicGenre.LoFi", 71},
        {"id3tag.MusicGenre.RocknRoll", 78},
        {"id3tag.MusicGenre.AlternRock", 40},
        {"id3tag.MusicGenre.TripHop", 27},
        {"id3tag.MusicGenre.Hip-Hop", 7},
        {"id3tag.MusicGenre.Afro-Punk", 133},
        {"id3tag.MusicGenre.Rock", 17},
    };
    const tolv::P<tolv::CStringLocalizer> localizer = tolv::newObject<tolv::CStringLocalizer>();
    for (const auto& [key, number] : keys) {
        // The text contains its own key, so a genre looked up under the wrong key shows which one
        // was used.
        localizer->setString(key, tolv::String("shown ") + tolv::String(key));
    }
    tolv::IStringLocalizer::global = localizer;
    const tolv::P<CMusicGenreList> list = CMusicGenreList::getInstance();
    // The list has its names by now, and the lookups below must work with no localizer set.
    tolv::IStringLocalizer::global = nullptr;
    for (const auto& [key, number] : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(tolv::toStdString(list->findByNumber(number)->displayName),
                  std::string("shown ") + key);
    }
    // Untranslated genres show their default.
    EXPECT_EQ(tolv::toStdString(list->findByNumber(0)->displayName), "Blues");
    EXPECT_EQ(tolv::toStdString(list->findByNumber(25)->displayName), "Euro Techno");
}

}  // namespace
}  // namespace id3tag
