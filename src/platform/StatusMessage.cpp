#include "platform/StatusMessage.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace vrk {

namespace {

const QString kMessageName = QStringLiteral("stBarMessage");

QMainWindow* MainWindowNear(QWidget* near)
{
    for (QWidget* w = near; w; w = w->parentWidget())
        if (auto* main = qobject_cast<QMainWindow*>(w->window()))
            return main;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible())
            return main;
    return nullptr;
}

} // namespace

void ShowFileWritten(QWidget* near, const QString& path)
{
    ShowStatusMessage(near, QStringLiteral("เขียนแฟ้ม %1 เรียบร้อยแล้ว").arg(QFileInfo(path).fileName()), path);
}

void ShowStatusMessage(QWidget* near, const QString& text, const QString& toolTip)
{
    QMainWindow* main = MainWindowNear(near);
    if (!main)
        return;
    QStatusBar* bar = main->statusBar();
    // A field of its own beside the panels: a temporary message would hide them.
    auto* label = bar->findChild<QLabel*>(kMessageName);
    if (!label) {
        label = new QLabel(bar);
        label->setObjectName(kMessageName);
        bar->addPermanentWidget(label, 1);
    }
    label->setText(text);
    label->setToolTip(toolTip);
}

QString StatusMessageText(QWidget* near)
{
    QMainWindow* main = MainWindowNear(near);
    const QLabel* label = main ? main->statusBar()->findChild<QLabel*>(kMessageName) : nullptr;
    return label ? label->text() : QString();
}

} // namespace vrk
