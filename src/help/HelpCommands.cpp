// The Help menu's commands: the usage guide and the About box.
#include "app/Vrku.h"

#include "VrkAbout.h"
#include "VrkHelp2.h"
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

void TfrmMain::Content1Click()
{
    ShowAndFree(frmVrkHelp2, this);
}

void TfrmMain::About1Click()
{
    ShowAndFree(frmVrkAbout, this);
}

} // namespace vrk
