/*
 * Turns a caught exception into a log entry or a modal box. The text functions only build the
 * strings, and the reporting functions pass them on; neither report triggers the other.
 */
#include "wxutil/ErrorReport.h"

#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/LogManager.h"
#include "wxutil/PlacedMessageDialog.h"
#include "wxutil/WxString.h"

namespace jek {

tolv::String LogExceptionText(const tolv::String& activity, const tolv::CException& error) {
    const tolv::String prefix = activity->isNull()
                                    ? tolv::String("Exception during ")
                                    : tolv::String("Exception during '") + activity + "' ";
    return prefix + "(" + error.getTitle() + "): " + error.getMessage();
}

tolv::String ErrorDialogText(const tolv::CException& error) {
    const tolv::String text = tolv::Translate("jek.Error.Text", "An error occurred:\n\n%TEXT%");
    // The message goes in after translation, so a translation may place %TEXT% anywhere, but one
    // that leaves it out loses the message.
    return tolv::String(text->replaceAll(*tolv::String("%TEXT%"), *error.getMessage()));
}

void LogException(const tolv::String& activity, const tolv::CException& error) {
    // With no log manager the entry is dropped.
    if (!tolv::ILogManager::global) return;
    tolv::ILogManager::global->error(tolv::String("jek"), LogExceptionText(activity, error));
}

void ShowErrorDialog(const tolv::CException& error) {
    CPlacedMessageDialog dialog(nullptr, ToWxString(ErrorDialogText(error)),
                                TranslateToWx("jek.Error.Title", "Error"), wxOK | wxICON_NONE);
    dialog.ShowModal();
}

}  // namespace jek
