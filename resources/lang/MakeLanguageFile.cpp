// Writes the language file of the language the program's texts are written in, so that the
// language dialog lists it and start-up selects it: US English with an empty table, as every
// text's English default is already its English text.
//   MakeLanguageFile <file>
#include <cstdio>
#include <exception>

#include "tests/app/LanguageFileWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeLanguageFile <file>\n");
        return 2;
    }
    testlang::LanguageFile english;
    english.tag = "en-us";
    english.nativeLanguage = u"English";
    english.nativeCountry = u"United States";
    try {
        testlang::WriteFile(argv[1], testlang::Bytes(english));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
