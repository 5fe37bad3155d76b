// The table of the editing commands: one row an id, each row runnable from somewhere, and every
// key the menus show being the key that runs its command.
#include <gtest/gtest.h>
#include <wx/accel.h>

#include <set>
#include <string>
#include <utility>

#include "editor/EditorCommands.h"

namespace jek {
namespace {

TEST(EditorCommandsTest, EachCommandHasOneRowAPlaceAndACall) {
    std::set<int> ids;
    for (const EditorCommand& command : EditorCommands()) {
        SCOPED_TRACE(command.id);
        // A second row of an id would never be found: the first one answers for it.
        EXPECT_TRUE(ids.insert(command.id).second);
        EXPECT_NE(command.run, nullptr);
        EXPECT_TRUE(IsOnDesignPage(command) || command.section != EditorCommand::Section::None);
        EXPECT_EQ(FindEditorCommand(command.id), &command);
    }
    EXPECT_EQ(FindEditorCommand(4711), nullptr);
}

TEST(EditorCommandsTest, EveryShownKeyIsTheOneKeyThatRunsItsCommand) {
    std::set<std::pair<int, int>> keys;
    int bound = 0;
    for (const EditorCommand& command : EditorCommands()) {
        SCOPED_TRACE(command.id);
        wxAcceleratorEntry entry;
        const bool hasKey = EditorCommandAccelerator(command, entry);
        EXPECT_EQ(hasKey, *command.shortcut != '\0');
        if (!hasKey) continue;
        ++bound;
        EXPECT_EQ(entry.GetCommand(), command.id);
        // Written back, the bound key reads as the text the menu entries show.
        const wxAcceleratorEntry written(entry.GetFlags(), entry.GetKeyCode());
        EXPECT_EQ(std::string(written.ToRawString().utf8_str()), command.shortcut);
        EXPECT_TRUE(keys.insert({entry.GetFlags(), entry.GetKeyCode()}).second)
            << command.shortcut << " runs two commands";
    }
    EXPECT_EQ(bound, 21);
}

}  // namespace
}  // namespace jek
