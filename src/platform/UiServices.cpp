#include "platform/UiServices.h"

#include "platform/QtUiServices.h"

#include <memory>

namespace vrk {

namespace {
IUiServices* g_installed = nullptr;

IUiServices& RealUi()
{
    static const std::unique_ptr<IUiServices> real = std::make_unique<QtUiServices>();
    return *real;
}
} // namespace

IUiServices& Ui()
{
    return g_installed ? *g_installed : RealUi();
}

void SetUi(IUiServices* services)
{
    g_installed = services;
}

QString MessageTextForDisplay(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace vrk
