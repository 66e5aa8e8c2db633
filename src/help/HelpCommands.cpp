// The Help menu's commands: the usage guide and the About box.
#include "help/HelpCommands.h"

#include "help/AboutBox.h"
#include "help/UsageGuide.h"
#include "platform/Guard.h"

#include <memory>

namespace vrk {
namespace {

// Shows a dialog modally through its global reference and frees it when it
// closes, also when showing it throws.
template <class Form> void ShowAndFree(Form*& global, QWidget* owner)
{
    Guarded([&global, owner] {
        auto form = std::make_unique<Form>(owner);
        global = form.get();
        form->exec();
    });
}

} // namespace

void ShowUsageGuide(QWidget* owner)
{
    ShowAndFree(frmVrkHelp2, owner);
}

void ShowAbout(QWidget* owner)
{
    ShowAndFree(frmVrkAbout, owner);
}

} // namespace vrk
