// What a package may hold as an open counts it, counted while one is written: every entry past a
// limit is refused with an error naming the limit (and a text by its first words), every entry up
// to it accepted. And the document a text's entry holds: the bytes it was read from while no one
// has changed it, the writer's otherwise.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/PackageLimits.h"
#include "model/RichTextXMLHandler.h"
#include "model/ZipCatalogue.h"

namespace jek {
namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

struct Case {
    const char* name;
    // Fills the budget up to the step that is checked, then takes that step.
    std::function<void(CPackageBudget&)> before;
    std::function<void(CPackageBudget&)> step;
    // Words of the refusal; empty when the step is accepted.
    std::vector<std::string> refusal;
};

TEST(PackageBudgetTest, EachLimitAcceptsEntriesUpToItAndRefusesTheOnePast) {
    wxRichTextBuffer text;
    text.AddParagraph(wxS("Liner notes of the second disc, which run on and on"));
    const auto texts = [&](std::uint64_t bytes) {
        return [&, bytes](CPackageBudget& budget) { budget.AddText(bytes, text); };
    };
    const auto pictures = [](std::uint64_t count, std::uint64_t bytes) {
        return [count, bytes](CPackageBudget& budget) {
            for (std::uint64_t i = 0; i < count; ++i) budget.AddPicture(bytes);
        };
    };
    const auto xml = [](std::uint64_t bytes) {
        return [bytes](CPackageBudget& budget) { budget.AddXml(bytes, wxS("project.xml")); };
    };
    const auto nothing = [](CPackageBudget&) {};
    const std::string name = "\"Liner notes of the second disc";
    const std::size_t entries = CZipCatalogue::MaxEntries - 1;
    const Case cases[] = {
        {"a text at the limit of a text", nothing, texts(4 * MiB), {}},
        {"a text one byte past it", nothing, texts(4 * MiB + 1), {"4 MiB", name}},
        {"texts at the limit of a package's texts", texts(4 * MiB), texts(4 * MiB), {}},
        {"texts one byte past it",
         [&](CPackageBudget& budget) {
             budget.AddText(4 * MiB, text);
             budget.AddText(1, text);
         },
         texts(4 * MiB),
         {"8 MiB", name}},
        {"texts one byte past it in a third text",
         [&](CPackageBudget& budget) {
             budget.AddText(4 * MiB, text);
             budget.AddText(4 * MiB - 1, text);
         },
         texts(2),
         {"8 MiB", name}},
        {"a picture at the limit of a picture", nothing, pictures(1, 256 * MiB), {}},
        {"a picture one byte past it", nothing, pictures(1, 256 * MiB + 1), {"256 MiB"}},
        {"entries beside the XML up to what an open reads",
         pictures(entries - 1, 0),
         pictures(1, 0),
         {}},
        {"one entry more", pictures(entries, 0), pictures(1, 0), {std::to_string(entries)}},
        {"a text as the entry one more", pictures(entries, 0), texts(1), {std::to_string(entries)}},
        {"the XML at its limit", nothing, xml(64 * MiB), {}},
        {"the XML one byte past it", nothing, xml(64 * MiB + 1), {"64 MiB", "project.xml"}},
        {"a package at the limit of what an open unpacks", pictures(4, 256 * MiB - 1), xml(4), {}},
        {"a package one byte past it", pictures(4, 256 * MiB - 1), xml(5), {"1024 MiB"}},
        {"a picture taking a package past it",
         pictures(4, 256 * MiB),
         pictures(1, 1),
         {"1024 MiB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPackageBudget budget;
        ASSERT_NO_THROW(c.before(budget));
        if (c.refusal.empty()) {
            EXPECT_NO_THROW(c.step(budget));
            continue;
        }
        try {
            c.step(budget);
            ADD_FAILURE() << "accepted";
        } catch (const CPackageLimitError& error) {
            const std::string message = error.GetWxMessage().utf8_string();
            for (const std::string& words : c.refusal)
                EXPECT_NE(message.find(words), std::string::npos) << message;
        }
    }
}

std::string Text(const CSharedRichText::Bytes& bytes) {
    return std::string(bytes->begin(), bytes->end());
}

TEST(RichTextEntryTest, ATextKeepsTheBytesItWasReadFromUntilAHolderChangesIt) {
    const std::string read =
        "<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph><text>Read as it "
        "was</text></paragraph></paragraphlayout></richtext>";
    auto buffer = std::make_unique<wxRichTextBuffer>();
    ASSERT_TRUE(LoadRichTextDocument(*buffer, read.data(), read.size()));
    const std::string rewritten = Text(RichTextEntry(*buffer));
    ASSERT_NE(rewritten, read) << "the writer lays the document down in its own way";

    const auto source = std::make_shared<const std::vector<std::uint8_t>>(read.begin(), read.end());
    CSharedRichText first(std::move(buffer), source);
    CSharedRichText second = first;
    EXPECT_EQ(RichTextEntry(first), source);
    EXPECT_EQ(RichTextEntrySize(first), read.size());

    // The holder that changes the text gets a copy of its own, written by the writer; the other
    // still writes what was read.
    second.Edit()->AddParagraph(wxS("and more"));
    EXPECT_EQ(RichTextEntry(second)->size(), RichTextEntrySize(second));
    EXPECT_NE(Text(RichTextEntry(second)), read);
    EXPECT_EQ(RichTextEntry(first), source);
    // Alone, the holder that changes it lets the bytes read go.
    first.Edit();
    EXPECT_EQ(Text(RichTextEntry(first)), rewritten);
}

}  // namespace
}  // namespace jek
