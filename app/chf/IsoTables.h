// The ISO 639 language and ISO 3166 country tables that give a language file's tag its English
// names. Codes and names are UTF-8.
#pragma once

#include <span>

namespace wxutil {

struct Iso639Row {
    // Three-letter codes, several joined by "/"; may be empty.
    const char* alpha3;
    // Two-letter codes, several joined by "/"; empty for the languages without one.
    const char* alpha2;
    const char* name;
};

struct Iso3166Row {
    // In capitals.
    const char* alpha2;
    const char* name;
};

std::span<const Iso639Row> Iso639Table();
std::span<const Iso3166Row> Iso3166Table();

// Whether the code (2 or 3 letters, any case) is one of the row's codes of that length.
bool MatchLanguageCode(const Iso639Row& row, const char* code);

// The English name of the language of a 2- or 3-letter code; empty when no row has it.
const char* FindLanguageName(const char* code);
// The English name of a country of an alpha-2 code (any case); empty when no row has it.
const char* FindCountryName(const char* code);

}  // namespace wxutil
