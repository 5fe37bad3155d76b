/*
 * Checks the skin functions and the status display in the state where nothing is installed, and
 * then the status display with a provider installed. The provider and the displays it hands out
 * write each call as a line of text into one shared list. The test compares that list as a whole,
 * so it checks the order of the calls as well as their arguments. Both services are process-wide,
 * so a test that installs something must take it out again before it ends.
 */
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <string>
#include <vector>

#include "wxutil/SkinServices.h"
#include "wxutil/StatusDisplay.h"

namespace jek {
namespace {

TEST(SkinServicesTest, WithoutASkinNothingShowsAndTheColoursAreTheDefaults) {
    ASSERT_EQ(GetSkinServices(), nullptr);
    struct Case {
        int slot;
        unsigned char red, green, blue;
    };
    // The table also covers -1, a slot below the first, which must give opaque black just as slot
    // 9 does and not fail.
    const Case cases[] = {{0, 218, 235, 253}, {1, 173, 206, 237}, {2, 218, 235, 253},
                          {3, 173, 206, 237}, {4, 161, 161, 161}, {5, 224, 224, 224},
                          {6, 191, 191, 191}, {7, 128, 128, 128}, {8, 191, 205, 219},
                          {9, 0, 0, 0},       {-1, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SkinColour(c.slot), wxColour(c.red, c.green, c.blue)) << c.slot;
        EXPECT_EQ(SkinColour(c.slot).Alpha(), 255) << c.slot;
    }
    EXPECT_EQ(SkinBitmap(wxS("Splash.png")), nullptr);
    EXPECT_EQ(SkinStyledText(wxS("Click here"), 1, 100), nullptr);
    // A null argument is accepted here, and the caller owns the buffer it gets back. It must be a
    // usable, empty buffer and not a null pointer, unlike the bitmap and the styled text above.
    const std::unique_ptr<wxRichTextBuffer> buffer = NewSkinRichTextBuffer(nullptr);
    ASSERT_TRUE(buffer);
    EXPECT_TRUE(buffer->IsEmpty());
    EXPECT_EQ(SkinImageMarkup(wxS("KEY_SHIFT")), wxS("img[KEY_SHIFT]"));
}

// Records what an operation asks of its status window.
class RecordingProvider : public IStatusDisplayProvider {
public:
    // Holds a reference to the provider's list, so the provider must outlive its displays. The
    // destructor adds "end", which shows in the list when the operation let its window go.
    class Display : public IStatusDisplay {
    public:
        explicit Display(std::vector<std::string>& calls) : m_calls(calls) {}
        ~Display() override { m_calls.push_back("end"); }
        void SetRange(int range) override { m_calls.push_back("range " + std::to_string(range)); }
        void SetValue(int value) override { m_calls.push_back("value " + std::to_string(value)); }
        void SetLabel(const wxString& label) override {
            m_calls.push_back("label " + label.ToStdString());
        }
        void Show(bool show) override { m_calls.push_back(show ? "shown" : "hidden"); }

    private:
        std::vector<std::string>& m_calls;
    };

    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName,
                                               bool showProgress) override {
        // Optional parts are added only when they apply: a label "Reading" with a gauge and no
        // parent gives "show Reading 24x24_Open.png gauge".
        calls.push_back("show " + label.ToStdString() + " " + bitmapName.ToStdString() +
                        (showProgress ? " gauge" : "") + (parent ? " parent" : ""));
        return std::make_unique<Display>(calls);
    }
    std::vector<std::string> calls;
};

TEST(StatusDisplayTest, AnOperationTalksToTheInstalledStatusWindowUntilItEnds) {
    {
        // Nothing installed: the operation runs without a window.
        CStatusDisplay status(nullptr, wxS("Saving"), wxS("24x24_Save.png"), true);
        EXPECT_FALSE(status.IsShown());
        status.SetRange(3);
        status.SetValue(1);
        status.SetLabel(wxS("Querying"));
        status.Show(false);
    }
    RecordingProvider provider;
    // The provider is a local object, so it is taken out again below, before it is destroyed.
    SetStatusDisplayProvider(&provider);
    {
        // The inner block ends the operation before the comparison; without it "end" would be
        // missing from the list.
        CStatusDisplay status(nullptr, wxS("Reading"), wxS("24x24_Open.png"), true);
        EXPECT_TRUE(status.IsShown());
        status.SetRange(2);
        status.SetValue(0);
        status.SetLabel(wxS("Retrieving data"));
        status.Show(false);
        status.Show(true);
        status.SetValue(1);
    }
    SetStatusDisplayProvider(nullptr);
    const std::vector<std::string> expected = {"show Reading 24x24_Open.png gauge",
                                               "range 2",
                                               "value 0",
                                               "label Retrieving data",
                                               "hidden",
                                               "shown",
                                               "value 1",
                                               "end"};
    EXPECT_EQ(provider.calls, expected);
}

}  // namespace
}  // namespace jek
