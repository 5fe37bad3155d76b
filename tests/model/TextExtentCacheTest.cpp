// The process's cache of text measurements keeps what is shown and lets go of what is not. A
// paragraph typed into is measured whole after every key, a longer text each time that is asked
// for once: the cache holds a few megabytes of them, not every one since the first. A long
// paragraph shown is measured again at every layout: its measurement is kept while it is asked
// for again, however many short texts are measured meanwhile, within twice its size, and given
// back once other long texts need the room.
#include <gtest/gtest.h>
#include <wx/font.h>

#include <vector>

#include "model/TextExtentCache.h"

namespace jek {
namespace {

class TextExtentCacheTest : public ::testing::Test {
protected:
    void SetUp() override { cache.Clear(); }
    void TearDown() override { cache.Clear(); }

    // The widths the cache answers for the text, counted when measured.
    std::vector<int> Widths(const wxString& text) {
        return cache.FindPartial(text, font, setting, [&] {
            ++measured;
            return std::vector<int>(text.length(), 7);
        });
    }

    CTextExtentCache& cache = CTextExtentCache::Get();
    const wxFont font{};
    const STextExtentSetting setting{};
    int measured = 0;
};

TEST_F(TextExtentCacheTest, AParagraphTypedIntoKeepsAFewMegabytes) {
    wxString paragraph;
    for (int key = 0; key < 5000; ++key) {
        paragraph += wxChar('a' + key % 26);
        Widths(paragraph);
        // Kept by count alone, the 5,000 texts and their widths would take 200 MB.
        ASSERT_LE(cache.GetBytes(), 2 * CTextExtentCache::LongFloorBytes) << key << " keys";
    }
    EXPECT_EQ(measured, 5000);

    // The last text is kept: asked again, it is not measured.
    Widths(paragraph);
    EXPECT_EQ(measured, 5000);
}

TEST_F(TextExtentCacheTest, ALongParagraphShownIsMeasuredOnceWhileItIsLaidOutAgain) {
    // A million characters: eight megabytes of text and widths, four times what long texts may
    // take before one is asked for again.
    const wxString shown(wxS('x'), 1000000);
    const std::size_t shownBytes = shown.length() * (sizeof(wchar_t) + sizeof(int));
    ASSERT_GT(shownBytes, 2 * CTextExtentCache::LongFloorBytes);
    // Each layout measures the paragraph and the pieces of its lines, texts of their own.
    for (int layout = 0; layout < 4; ++layout) {
        Widths(shown);
        for (int line = 0; line < int(CTextExtentCache::GenerationSize); ++line)
            Widths(wxString::Format(wxS("line %d of layout %d"), line, layout));
    }
    EXPECT_EQ(measured, 1 + 4 * int(CTextExtentCache::GenerationSize));
    EXPECT_LE(cache.GetLongPartialsLimit(), 2 * shownBytes + 2 * shownBytes / 10);
    EXPECT_LE(cache.GetBytes(),
              cache.GetLongPartialsLimit() + 2 * CTextExtentCache::GenerationBytes);

    // Long texts asked for once, such as typing's, take its room once it is no longer shown: the
    // long texts' room falls back, and the paragraph is measured again when asked for.
    wxString typed(wxS('t'), 20000);
    for (int key = 0; key < 200; ++key) {
        typed += wxS('t');
        Widths(typed);
    }
    EXPECT_EQ(cache.GetLongPartialsLimit(), CTextExtentCache::LongFloorBytes);
    EXPECT_LE(cache.GetBytes(),
              CTextExtentCache::LongFloorBytes + 2 * CTextExtentCache::GenerationBytes);
    const int before = measured;
    Widths(shown);
    EXPECT_EQ(measured, before + 1);
}

}  // namespace
}  // namespace jek
