/*
 * Answers two questions about the user's locale, each by opening a temporary locale object for one
 * category, reading a single item from it and freeing it again.
 */
#include "app/shell/UserLocale.h"

#include <langinfo.h>
#include <locale.h>

namespace jek {

namespace {

constexpr std::int32_t PaperLetter = 1;
constexpr std::int32_t PaperA4 = 3;
constexpr unsigned LetterWidthMm = 216;

// The C library returns numeric items in the pointer's place.
unsigned LocaleWord(nl_item item, locale_t locale) {
    union {
        const char* text;
        unsigned word;
    } value{};
    value.text = nl_langinfo_l(item, locale);
    // The pointer's leading bytes are the number itself, so the pointer must never be followed.
    return value.word;
}

}  // namespace

std::int32_t UserDefaultPaper() {
    locale_t user = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return PaperA4;
    const unsigned width = LocaleWord(_NL_PAPER_WIDTH, user);
    freelocale(user);
    return width == LetterWidthMm ? PaperLetter : PaperA4;
}

std::int32_t UserMeasurementSystem() {
    locale_t user = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return 0;
    const char* system = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, user);
    // The item's first byte is the number, not a digit character. It is read before freelocale,
    // because the text belongs to the locale object.
    const std::int32_t result = !system ? 0 : system[0] == 1 ? 1 : 2;
    freelocale(user);
    return result;
}

}  // namespace jek
