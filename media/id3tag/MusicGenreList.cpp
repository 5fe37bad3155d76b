/*
 * Builds the shared list of genres and looks genres up by name or by ID3v1 number. Three constant
 * tables feed it: the ID3v1 names by number, the genres that need a key, display text or aliases
 * of their own, and the order of the list. The first getInstance runs build, which creates one
 * genre for each place of the order and then numbers the genres by matching the ID3v1 names
 * against their aliases. The lookups walk the finished list from the front, while id3v1Name reads
 * the name table directly and needs no list.
 */
#include "media/id3tag/MusicGenreList.h"

#include <array>
#include <iterator>

#include "foundation/core/Singleton.h"
#include "foundation/core/StringLocalizer.h"

namespace id3tag {

using tolv::P;
using tolv::String;

namespace {

// Sizes the name table and the list order. Too few entries in either would still compile: a
// missing name would be a null pointer, which keyTail would read through, and a missing place in
// the order would be 0, a second Blues.
constexpr int GenreCount = 148;

// The ID3v1 genre names by number, 0 to 79 from the format's first definition and 80 to 147 from
// the extension every player knows. 133 is shown under a respectful name; its traditional
// spelling stays an alias (below), so that tags written elsewhere keep their genre.
constexpr std::array<const char*, GenreCount> id3v1Names = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk",
    "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave",
    "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy",
    "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American",
    "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
    "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    // 80
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival",
    "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour",
    "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus",
    "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
    "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "Acapella",
    "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie",
    "BritPop", "Afro-Punk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa",
    "Trash Metal", "Anime", "Jpop", "Synthpop"};

// A genre whose display default, key or aliases are not simply its ID3v1 name.
struct Special {
    int number;
    // Handed to Translate as the default text; the name table's spelling plays no part in it.
    const char* displayDefault;
    // Appended to "id3tag.MusicGenre." as it stands, spaces included, so changing it breaks the
    // link to existing translations.
    const char* key;
    // Comma-separated as CMusicGenre takes it. The first alias is what getName answers, and one of
    // them must equal the ID3v1 name of the number, ignoring case, or build leaves the genre at
    // -1.
    const char* aliases;
};

// Found by number, so the order of the rows does not matter as long as no number occurs twice.
// Some rows differ from the plain name in the key alone: 37 is here because its key "Sound Clip"
// keeps the space that keyTail would drop.
constexpr Special specials[] = {
    {1, "Classic Rock", "ClassicRock", "Classic Rock,ClassicRock"},
    {7, "Hip-Hop", "Hip-Hop", "Hip-Hop,Hip Hop,HipHop"},
    {10, "New Age", "NewAge", "New Age,NewAge,New-Age"},
    {14, "R&B", "R&B", "R&B,R & B,R and B"},
    {22, "Death Metal", "DeathMetal", "Death Metal,Death-Metal,DeathMetal"},
    {25, "Euro Techno", "EuroTechno", "Euro-Techno,Euro Techno,EuroTechno"},
    {27, "Trip-Hop", "TripHop", "Trip-Hop,Trip Hop,TripHop"},
    {29, "Jazz+Funk", "JazzFunk", "Jazz+Funk,Jazz and Funk,Jazz'n'Funk"},
    {37, "Sound Clip", "Sound Clip", "Sound Clip"},
    {40, "Alternative Rock", "AlternRock",
     "AlternRock,AlternativeRock,Alternative Rock,Alternative-Rock"},
    {46, "Instrumental Pop", "Instrumental Pop",
     "Instrumental Pop,Instrumental-Pop,InstrumentalPop"},
    {47, "Instrumental Rock", "Instrumental Rock",
     "Instrumental Rock,InstrumentalRock,Instrumental-Rock"},
    {53, "Pop Folk", "PopFolk", "Pop-Folk,Pop Folk,PopFolk"},
    {54, "Euro Dance", "Eurodance", "Eurodance,Euro-Dance,Euro Dance"},
    {56, "Southern Rock", "SouthernRock", "Southern Rock,SouthernRock,Southern-Rock"},
    {60, "Top 40", "Top 40", "Top 40"},
    {62, "Funk Pop", "PopFunk", "Pop/Funk,Pop Funk,Pop-Funk,PopFunk,Funk Pop,Funk-Pop,FunkPop"},
    {64, "Native American", "Native American", "Native American"},
    {66, "New Wave", "NewWave", "New Wave,NewWave,New-Wave"},
    {71, "Lo-Fi", "LoFi", "Lo-Fi"},
    {73, "Acid Punk", "AcidPunk", "Acid Punk,Acid-Punk,AcidPunk"},
    {74, "Acid Jazz", "AcidJazz", "Acid Jazz,Acid-Jazz,AcidJazz"},
    {78, "Rock & Roll", "RocknRoll", "Rock & Roll,Rock&Roll,Rock'n'Roll,RocknRoll,Rock and Roll"},
    {79, "Hard Rock", "HardRock", "Hard Rock,Hard-Rock,HardRock"},
    {81, "Folk Rock", "FolkRock", "Folk Rock,Folk-Rock,FolkRock"},
    {91, "Gothic Rock", "GothicRock", "Gothic Rock,Gothic-Rock,GothicRock"},
    {92, "Progressive Rock", "ProgressiveRock",
     "Progressive Rock,Progressive-Rock,ProgressiveRock"},
    {93, "Psychedelic Rock", "PsychedelicRock",
     "Psychedelic Rock,Psychedelic-Rock,PsychedelicRock"},
    {94, "Symphonic Rock", "SymphonicRock", "Symphonic Rock,Symphonic-Rock,SymphonicRock"},
    {95, "Slow Rock", "SlowRock", "Slow Rock,Slow-Rock,SlowRock"},
    {98, "Easy Listening", "EasyListening", "Easy Listening,EasyListening,Easy-Listening"},
    {118, "Rhythmic Soul", "RhythmicSoul", "Rhythmic Soul,RhythmicSoul,Rhythmic-Soul"},
    {121, "Punk Rock", "PunkRock", "Punk Rock,PunkRock,Punk-Rock"},
    {122, "Drum Solo", "Drum Solo", "Drum Solo"},
    {124, "Euro House", "EuroHouse", "Euro-House,Euro House,EuroHouse"},
    {125, "Dance Hall", "DanceHall", "Dance Hall,DanceHall,Dance-Hall"},
    {127, "Drum & Bass", "Drum'n'Bass", "Drum & Bass,Drum and Bass,Drum 'n' Bass,Drum'n'Bass"},
    {128, "Club-House", "ClubHouse", "Club House,Club-House,ClubHouse"},
    {132, "BritPop", "BritPop", "Brit Pop,BritPop,Brit-Pop"},
    // The second alias is the list's traditional name, kept only so that it still reads as 133.
    {133, "Afro-Punk", "Afro-Punk", "Afro-Punk,Negerpunk"},
    {134, "Polsk Punk", "PolskPunk", "Polsk Punk,Polsk-Punk,PolskPunk"},
    {137, "Heavy Metal", "HeavyMetal", "Heavy Metal,Heavy-Metal,HeavyMetal"},
    {138, "Black Metal", "BlackMetal", "Black Metal,Black-Metal,BlackMetal"},
    {144, "Trash Metal", "TrashMetal", "Trash Metal,Trash-Metal,TrashMetal"},
    {146, "Jpop", "Jpop", "Jpop,J-Pop,J Pop"},
};

// The numbers in the order in which the list holds their genres.
constexpr int listOrder[GenreCount] = {
    17,  79,  121, 78, 13,  42,  43,  15,  7,   135, 3,   18,  31,  35,  68,  112, 14,  127, 4,
    5,   6,   63,  98, 11,  2,   0,   8,   83,  16,  21,  20,  10,  66,  9,   137, 22,  38,  80,
    102, 33,  32,  77, 103, 105, 106, 75,  113, 114, 143, 85,  104, 96,  97,  45,  101, 100, 37,
    59,  119, 27,  81, 90,  99,  123, 132, 146, 126, 129, 130, 131, 133, 134, 139, 142, 145, 147,
    82,  115, 53,  25, 54,  124, 125, 128, 138, 144, 29,  74,  1,   40,  56,  47,  91,  92,  93,
    94,  95,  55,  76, 84,  111, 46,  62,  118, 73,  34,  19,  52,  51,  48,  49,  50,  67,  26,
    28,  30,  44,  87, 89,  109, 108, 64,  88,  72,  71,  58,  86,  60,  122, 23,  57,  65,  110,
    24,  69,  36,  39, 61,  136, 140, 141, 70,  116, 117, 120, 41,  107, 12};

// A null answer is the ordinary case: build then takes key, display default and alias from the
// ID3v1 name itself.
const Special* specialOf(int number) {
    for (const Special& special : specials) {
        if (special.number == number) return &special;
    }
    return nullptr;
}

// The key's tail: the name without its spaces.
String keyTail(const char* name) {
    // Only spaces go, other signs stay: "Fast Fusion" gives "FastFusion", so its whole key is
    // "id3tag.MusicGenre.FastFusion".
    std::string tail;
    for (const char* c = name; *c; ++c) {
        if (*c != ' ') tail += *c;
    }
    return tolv::makeLatin1String(tail.data(), static_cast<int>(tail.size()));
}

// Exists only as a template argument: being local to this file, it gives the list an instantiation
// of the singleton template that no other class shares.
struct ListTag {};

}  // namespace

// Leaves the list empty; build fills and numbers it before anyone else gets to see it.
CMusicGenreList::CMusicGenreList() : m_genres(tolv::newArray()) {}

// Callers share one list and its genre objects, so a change to a genre is seen by all of them.
P<CMusicGenreList> CMusicGenreList::getInstance() {
    return tolv::InitStaticSingleton<ListTag, CMusicGenreList>([] { return build(); });
}

P<CMusicGenreList> CMusicGenreList::build() {
    P<CMusicGenreList> list(new CMusicGenreList(), tolv::adopt);
    // The order holds each number from 0 to 147 once, so each genre is created once. It also
    // decides which genre a lookup meets first: the list starts with 17, Rock, and 79, Hard Rock.
    for (const int number : listOrder) {
        const char* name = id3v1Names[number];
        const Special* special = specialOf(number);
        const String key =
            String("id3tag.MusicGenre.") + (special ? String(special->key) : keyTail(name));
        // The translation is fetched here, while the list is built, and stored in the genre as its
        // display name.
        const String display =
            tolv::Translate(key, String(special ? special->displayDefault : name));
        list->m_genres->add(P<tolv::IBase>(
            tolv::newObject<CMusicGenre>(String(special ? special->aliases : name), display)));
    }
    // Numbers are assigned by name, not taken from the order: name 81, "Folk-Rock", matches the
    // second alias of the genre at place 60, which thereby gets 81. The inner loop does not stop
    // at a match and a later number overwrites an earlier one, so an alias that equals another
    // genre's ID3v1 name would give its genre the wrong number.
    for (int number = 0; number < GenreCount; ++number) {
        const String name(id3v1Names[number]);
        for (std::int32_t i = 0; i < GenreCount; ++i) {
            P<CMusicGenre> genre = list->getAt(i);
            if (genre->matches(name)) genre->number = number;
        }
    }
    return list;
}

// Answers the list's own genre, not a copy; build relies on this when it sets the number. Reading
// through the const reference gives a const object, hence the const_cast.
P<CMusicGenre> CMusicGenreList::getAt(std::int32_t index) const {
    const tolv::IArray& genres = *m_genres;
    return P<CMusicGenre>(
        const_cast<CMusicGenre*>(dynamic_cast<const CMusicGenre*>(genres.get(index))));
}

// Any alias will do: "hip hop" and "HipHop" both find genre 7, whose ID3v1 name is "Hip-Hop".
P<CMusicGenre> CMusicGenreList::findByName(const String& name) const {
    for (std::int32_t i = 0, n = getCount(); i < n; ++i) {
        P<CMusicGenre> genre = getAt(i);
        if (genre->matches(name)) return genre;
    }
    return P<CMusicGenre>();
}

P<CMusicGenre> CMusicGenreList::findByNumber(std::int32_t number) const {
    // Besides saving the walk, this keeps -1 from finding a genre that has not been numbered.
    if (number < 0 || number >= GenreCount) return P<CMusicGenre>();
    for (std::int32_t i = 0, n = getCount(); i < n; ++i) {
        P<CMusicGenre> genre = getAt(i);
        if (genre->number == number) return genre;
    }
    return P<CMusicGenre>();
}

// Gives the spelling of the ID3v1 table, which can differ from the genre's getName: 128 is
// "Club-House" here, but its first alias is "Club House".
String CMusicGenreList::id3v1Name(std::int32_t number) {
    return number >= 0 && number < GenreCount ? String(id3v1Names[number]) : String();
}

}  // namespace id3tag
