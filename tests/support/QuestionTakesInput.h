// Waits of the tests that answer a question by keys or clicks through the display: a question
// takes none until it has been on screen for the moment a person needs to see it
// (wxutil/QuestionInputGate.h), so a test gives its answer once the question takes input, never
// after a guessed pause.
#pragma once

#include <gtk/gtk.h>

#include "tests/support/EventPump.h"
#include "wxutil/QuestionInputGate.h"

namespace jek::testing {

// Whether every question (modal window) that shows now takes input; true while none shows.
inline bool ShownQuestionsTakeInput() {
    bool take = true;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry && take; entry = entry->next) {
        auto* window = GTK_WIDGET(entry->data);
        if (gtk_window_get_modal(GTK_WINDOW(window)) && gtk_widget_get_mapped(window))
            take = TakesInputNow(window);
    }
    g_list_free(windows);
    return take;
}

// Waits until every question that shows takes input (WaitFor's guard ends a wait that hangs).
inline bool WaitUntilQuestionsTakeInput() {
    return WaitFor(ShownQuestionsTakeInput);
}

}  // namespace jek::testing
