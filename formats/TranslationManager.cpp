/*
 * Translates single words through a fixed table, and whole names by replacing their "%" tokens one
 * at a time. TranslateName cuts out each token and asks TranslateWord for it; TranslateWord scans
 * the table and passes the row's key and English text to TranslateToWx. The table is constant and
 * the methods change no member, so calls do not depend on one another.
 */
#include "formats/TranslationManager.h"

#include "formats/LenientXml.h"
#include "foundation/core/Singleton.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Only word is compared with the input; key and english are just passed on when the row matches.
struct Word {
    const char* word;
    const char* key;
    const char* english;
};

// Whole words are compared, so "label" and "labels" do not clash and their order is free. If a
// word stood here twice, the first row would win. Rows with a space or a dot, such as "red
// stripes", match only in a direct TranslateWord call, because a token ends before such a
// character.
const Word Words[] = {
    {"artist", "jek.CTranslationManager.Artist", "Artist"},
    {"title", "jek.CTranslationManager.Title", "Title"},
    {"duration", "jek.CTranslationManager.Duration", "Duration"},
    {"size", "jek.CTranslationManager.Size", "Size"},
    {"time", "jek.CTranslationManager.Time", "Time"},
    {"sheet", "jek.CTranslationManager.Sheet", "Sheet"},
    {"labels", "jek.CTranslationManager.Labels", "Labels"},
    {"label", "jek.CTranslationManager.Label", "Label"},
    {"inserts", "jek.CTranslationManager.Inserts", "Inserts"},
    {"insert", "jek.CTranslationManager.Insert", "Insert"},
    {"photo", "jek.CTranslationManager.Photo", "Photo"},
    {"quality", "jek.CTranslationManager.Quality", "Quality"},
    {"glossy", "jek.CTranslationManager.Glossy", "Glossy"},
    {"full_face", "jek.CTranslationManager.FullFace", "Full Face"},
    {"photo_quality", "jek.CTranslationManager.PhotoQuality", "Photo Quality"},
    {"case", "jek.CTranslationManager.Case", "Case"},
    {"standard", "jek.CTranslationManager.Standard", "Standard"},
    {"Slim", "jek.CTranslationManager.Slim", "Slim"},
    {"tray", "jek.CTranslationManager.Tray", "Tray"},
    {"folded", "jek.CTranslationManager.Folded", "Folded"},
    {"booklet", "jek.CTranslationManager.Booklet", "Booklet"},
    {"clear", "jek.CTranslationManager.Clear", "Clear"},
    {"holographic", "jek.CTranslationManager.Holographic", "Holographic"},
    {"silver", "jek.CTranslationManager.Silver", "Silver"},
    {"gold", "jek.CTranslationManager.Gold", "Gold"},
    {"cover", "jek.CTranslationManager.Cover", "Cover"},
    {"Tray_in_one", "jek.CTranslationManager.Trayinone", "Tray in one"},
    {"car", "jek.CTranslationManager.Car", "Car"},
    {"music", "jek.CTranslationManager.Music", "Music"},
    {"audio", "jek.CTranslationManager.Audio", "Audio"},
    {"colour", "jek.CTranslationManager.Colour", "Colour"},
    {"laser", "jek.CTranslationManager.Laser", "Laser"},
    {"a4_sheet", "jek.CTranslationManager.A4Sheet", "A4 Sheet"},
    {"letter_sheet", "jek.CTranslationManager.LetterSheet", "Letter Sheet"},
    {"inkjet", "jek.CTranslationManager.Inkjet", "Inkjet"},
    {"movie", "jek.CTranslationManager.Movie", "Movie"},
    {"birthday", "jek.CTranslationManager.Birthday", "Birthday"},
    {"red stripes", "jek.CTranslationManager.RedStripes", "Red Stripes"},
    {"summer", "jek.CTranslationManager.Summer", "Summer"},
    {"no.", "jek.CTranslationManager.No", "No."},
    {"file", "jek.CTranslationManager.File", "File"},
    {"neutral", "jek.CTranslationManager.neutral", "Neutral"},
    {"autumn", "jek.CTranslationManager.autumn", "Autumn"},
    {"printer", "jek.CTranslationManager.printer", "Printer"},
    {"tray_type", "jek.CTranslationManager.TryType", "Tray Type"},
};

// Tests ASCII ranges only, so the locale has no influence and an accented letter ends a token. The
// underscore counts, which makes "%photo_quality" one token and not two.
bool IsTokenChar(wxUniChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Being local to this file, the tag gives the singleton a type that no other source file can
// share.
struct InstanceTag {};

}  // namespace

CTranslationManager* CTranslationManager::GetInstance() {
    return tolv::InitStaticSingleton<InstanceTag, CTranslationManager>(
               [] { return tolv::newObject<CTranslationManager>(); })
        .get();
}

// The output is cleared before the comparisons, so it must not be the same string as word.
bool CTranslationManager::TranslateWord(const wxString& word, wxString& translation) const {
    translation.clear();
    for (const Word& row : Words) {
        if (EqualsNoCase(word, wxString::FromAscii(row.word))) {
            translation = TranslateToWx(row.key, row.english);
            return true;
        }
    }
    return false;
}

// Works on a copy and writes translation last, so both arguments may be the same string. For "%foo
// 5%", the token at 0 ends at 4 and becomes "XXfooXX"; the search resumes at 7, finds the last "%"
// at 9 without a word, and leaves it.
bool CTranslationManager::TranslateName(const wxString& name, wxString& translation) const {
    wxString text = name;
    size_t at = text.find('%');
    while (at != wxString::npos) {
        size_t end = at + 1;
        while (end < text.length() && IsTokenChar(text[end])) ++end;
        const wxString word = text.substr(at + 1, end - at - 1);
        // The search goes on after what was put in: a translation may itself hold a "%".
        size_t resume = at + 1;
        if (!word.empty()) {
            wxString replacement;
            if (!TranslateWord(word, replacement)) replacement = wxS("XX") + word + wxS("XX");
            // The extra 1 covers the "%" itself, which is not part of word.
            text.replace(at, word.length() + 1, replacement);
            resume = at + replacement.length();
        }
        at = resume < text.length() ? text.find('%', resume) : wxString::npos;
    }
    translation = text;
    return true;
}

}  // namespace jek
