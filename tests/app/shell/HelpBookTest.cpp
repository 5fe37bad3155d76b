/*
 * Checks the help book as plain text read from the source tree, without opening a window or a help
 * viewer. One test makes sure that every listed topic is entered in the project and contents files
 * and has a page with real text. The other takes control labels from the window resources and
 * looks for them in the matching page. Both sides go through the same entity decoding, so they are
 * compared as a user reads them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The help book as it is packed into the program's run layout.
std::string ReadSource(const std::string& relative) {
    // A file that cannot be opened yields an empty string, which the callers notice as an empty
    // page or an empty label.
    std::ifstream in(std::string(VELLUMOR_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string DecodeEntities(std::string text) {
    ReplaceAll(text, "&lt;", "<");
    ReplaceAll(text, "&gt;", ">");
    ReplaceAll(text, "&#39;", "'");
    // "&amp;" comes last: "&amp;lt;" stands for the literal "&lt;", and decoding the ampersand
    // first would turn it into "<".
    ReplaceAll(text, "&amp;", "&");
    return text;
}

// What a reader sees of a page: its text without the markup.
std::string PageText(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    // Entities are decoded after the tags are gone, since a decoded "<" would otherwise be taken
    // for the start of a tag.
    return DecodeEntities(text);
}

// The label a window's resource gives the named control, as the user reads it: without the
// mnemonic marker and the colon of a field's caption.
std::string ResourceLabel(const std::string& xrc, const std::string& control) {
    const std::size_t object = xrc.find("name=\"" + control + "\"");
    if (object == std::string::npos) return std::string();
    // This takes the first label behind the control's name, so the control has to carry one of its
    // own.
    const std::size_t open = xrc.find("<label>", object);
    const std::size_t close = xrc.find("</label>", open);
    if (open == std::string::npos || close == std::string::npos) return std::string();
    // 7 is the length of "<label>". Decoding precedes the removal of the marker: "&amp;Title:"
    // becomes "&Title:", then "Title:" and finally "Title".
    std::string label = DecodeEntities(xrc.substr(open + 7, close - open - 7));
    ReplaceAll(label, "&", "");
    if (!label.empty() && label.back() == ':') label.pop_back();
    return label;
}

const char* const Topics[] = {
    "jek_target",
    "jek_content",
    "jek_editor",
    "jek_format_editor",
    "jek_format_editor_sheet",
    "jek_format_editor_items",
    "jek_format_editor_measures",
    "jek_format_editor_finished",
    "jek_freedb_select_disc",
    "jek_print_preview",
    "jek_what_next",
    "print_page",
};

TEST(HelpBookTest, EveryTopicOfTheProgramIsAPageOfTheBookWithText) {
    const std::string project = ReadSource("resources/help/zindarex-en-us.hhp");
    const std::string contents = ReadSource("resources/help/contents.hhc");
    for (const std::string topic : Topics) {
        const std::string file = topic + ".htm";
        // The line breaks on both sides demand a line that holds the file name and nothing else.
        EXPECT_NE(project.find("\n" + file + "\n"), std::string::npos) << file;
        EXPECT_NE(contents.find("\"" + file + "\""), std::string::npos) << file;
        const std::string page = ReadSource("resources/help/" + file);
        ASSERT_FALSE(page.empty()) << file;
        EXPECT_NE(page.find("<title>"), std::string::npos) << file;
        // Counting starts at the body, so the title does not add to the length. The page needs a
        // plain "<body>" tag: substr() throws when find() returns npos.
        EXPECT_GT(PageText(page.substr(page.find("<body>"))).size(), 40u) << file;
    }
}

// The help of a window names the controls a user finds on it by the labels they carry.
TEST(HelpBookTest, PagesNameTheLabelsTheirWindowsShow) {
    struct Case {
        const char* topic;
        const char* resource;
        std::vector<const char*> controls;
    };
    const Case cases[] = {
        {"jek_target", "TargetPanel", {"DVDFormatButton"}},
        {"jek_content",
         "ContentPanel",
         {"TitleLabel", "SubtitleLabel", "AudioRadioButton", "DataRadioButton", "VideoRadioButton",
          "BackupRadioButton", "NewButton", "RemoveButton", "MoveUpButton", "MoveDownButton",
          "ClearButton", "ImportButton"}},
        {"jek_format_editor",
         "FormatsDialog",
         {"AddButton", "EditButton", "CopyButton", "DeleteButton", "wxID_OK"}},
        {"jek_format_editor_sheet",
         "FormatEditorSheetPanel",
         {"PaperLabel", "MediaTypeLabel", "PaperWidthLabel", "PaperHeightLabel", "OrientationLabel",
          "OnePageRadioButton", "TwoPagesRadioButton", "NameLabel"}},
        {"jek_format_editor_items",
         "FormatEditorItemsPanel",
         {"DVDLabel", "BookletFoldedCheckbox"}},
        {"jek_format_editor_measures",
         "FormatEditorMeasuresPanel",
         {"OuterDiameterLabel1", "InnerDiameterLabel1", "TopDistance1Label", "LeftDistance1Label",
          "WidthLabel", "HeightLabel", "WidthFoldLabel", "BackgroundOverlapLabel"}},
        {"jek_freedb_select_disc", "FreeDBSelectDiscDialog", {"OkButton", "wxID_CANCEL"}},
    };
    for (const Case& c : cases) {
        const std::string page =
            PageText(ReadSource(std::string("resources/help/") + c.topic + ".htm"));
        const std::string xrc =
            ReadSource(std::string("resources/skin/xrc/") + c.resource + ".xrc");
        for (const char* control : c.controls) {
            const std::string label = ResourceLabel(xrc, control);
            // An empty label has to stop the test here, because find() locates an empty string in
            // every page and the next check would pass for nothing.
            ASSERT_FALSE(label.empty()) << c.resource << " " << control;
            EXPECT_NE(page.find(label), std::string::npos)
                << c.topic << " does not name \"" << label << "\"";
        }
    }
}

}  // namespace
