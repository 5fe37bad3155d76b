/*
 * Looks up English language and country names by walking the rows in order, the first match
 * winning. The tables are included as data inside the unnamed namespace, so other source files
 * reach them through the spans.
 */
#include "app/chf/IsoTables.h"

#include <strings.h>

#include <cstring>

namespace wxutil {

namespace {

#include "app/chf/IsoTablesData.inc"

}  // namespace

std::span<const Iso639Row> Iso639Table() {
    return kIso639Rows;
}

std::span<const Iso3166Row> Iso3166Table() {
    return kIso3166Rows;
}

bool MatchLanguageCode(const Iso639Row& row, const char* code) {
    const size_t length = std::strlen(code);
    const char* cell;
    // The length picks the column; a code of another length matches no row.
    if (length == 2) {
        cell = row.alpha2;
    } else if (length == 3) {
        cell = row.alpha3;
    } else {
        return false;
    }
    for (const char* part = cell; *part;) {
        // The character after the match must end the part. Against a cell aa/bb, the code BB fails
        // on the first part and matches the second; an empty cell gives no match.
        if (strncasecmp(part, code, length) == 0 && (part[length] == '\0' || part[length] == '/')) {
            return true;
        }
        const char* slash = std::strchr(part, '/');
        if (!slash) break;
        part = slash + 1;
    }
    return false;
}

const char* FindLanguageName(const char* code) {
    for (const Iso639Row& row : kIso639Rows) {
        if (MatchLanguageCode(row, code)) return row.name;
    }
    return "";
}

const char* FindCountryName(const char* code) {
    for (const Iso3166Row& row : kIso3166Rows) {
        if (strcasecmp(row.alpha2, code) == 0) return row.name;
    }
    return "";
}

}  // namespace wxutil
