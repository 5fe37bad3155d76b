/*
 * Translates frame ids between ID3 versions 2.2 and 2.3 through one fixed table, scanned from the
 * top in either direction. Ids are compared as exact bytes, so case matters. Results are bare
 * characters without a terminator, and the output stays untouched when no row matches.
 */
#include "media/id3tag/FrameIds.h"

#include <cstring>

namespace id3tag {

namespace {

struct Row {
    // One byte longer than the id, for the literal's terminator; the lookups compare and copy just
    // 3 and 4 bytes.
    char v22[4];
    char v23[5];
};

constexpr Row rows[] = {
    {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"},
    {"EQU", "EQUA"}, {"GEO", "GEOB"}, {"IPL", "IPLS"}, {"LNK", "LINK"}, {"MCI", "MCDI"},
    {"MLL", "MLLT"}, {"PIC", "APIC"}, {"POP", "POPM"}, {"REV", "RVRB"}, {"RVA", "RVAD"},
    {"SLT", "SYLT"}, {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"}, {"TCM", "TCOM"},
    {"TCO", "TCON"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"}, {"TEN", "TENC"},
    {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"},
    {"TMT", "TMED"}, {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"},
    {"TOT", "TOAL"}, {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"},
    {"TPA", "TPOS"}, {"TPB", "TPUB"}, {"TRC", "TSRC"}, {"TRD", "TRDA"}, {"TRK", "TRCK"},
    {"TSI", "TSIZ"}, {"TSS", "TSSE"}, {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"},
    {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"}, {"ULT", "USLT"},
    {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"},
    {"WPB", "WPUB"}, {"WXX", "WXXX"},
};
// Catches a row lost or added by accident; change the number together with the table.
static_assert(sizeof rows / sizeof rows[0] == 62);

}  // namespace

bool frameIdFromV22(const std::uint8_t* id, char (&v23)[4]) {
    // Zero bytes are padding where an id would stand, so they are passed on as success.
    // frameIdToV22 has no such case and returns false for four zero bytes.
    if (id[0] == 0 && id[1] == 0 && id[2] == 0) {
        std::memset(v23, 0, 4);
        return true;
    }
    for (const Row& row : rows) {
        if (std::memcmp(row.v22, id, 3) == 0) {
            // "TT2" gives the four characters "TIT2".
            std::memcpy(v23, row.v23, 4);
            return true;
        }
    }
    return false;
}

bool frameIdToV22(const char* v23, char (&v22)[3]) {
    // No id occurs twice in either column, so the order of the rows does not affect the result.
    for (const Row& row : rows) {
        if (std::memcmp(row.v23, v23, 4) == 0) {
            std::memcpy(v22, row.v22, 3);
            return true;
        }
    }
    return false;
}

}  // namespace id3tag
