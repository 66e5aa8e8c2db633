#include "platform/QtUiServices.h"

#include "platform/FontColorDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSettings>

namespace vrk {

namespace {
QMessageBox::Icon ToQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Message boxes belong to the window the user works in.
QWidget* BoxParent()
{
    return QApplication::activeWindow();
}

// Texts are shown as they are: a file name such as "a<b>x.vx" is no markup.
// The standard buttons speak Thai, as on a Thai desktop.
void SetUpBox(QMessageBox& box, const QString& text, QMessageBox::StandardButtons buttons)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(MessageTextForDisplay(text));
    box.setStandardButtons(buttons);
    static const struct {
        QMessageBox::StandardButton Button;
        const char* Caption;
    } kCaptions[] = {
        {QMessageBox::Ok, "ตกลง"},
        {QMessageBox::Cancel, "ยกเลิก"},
        {QMessageBox::Yes, "ใช่"},
        {QMessageBox::No, "ไม่ใช่"},
    };
    for (const auto& caption : kCaptions)
        if (QAbstractButton* button = box.button(caption.Button))
            button->setText(QString::fromUtf8(caption.Caption));
}

// Open and save share the "*.vx" filter and default suffix; Qt's own dialog
// accepts a typed name of a file that does not exist yet.
void SetUpDocumentDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("*.vx (*.vx)"));
    dialog.setDefaultSuffix(QStringLiteral("vx"));
    dialog.setFileMode(QFileDialog::AnyFile);
}

std::optional<QString> RunDocumentDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
}
// The program keeps no settings between runs, but Qt's file dialog writes
// its history into the user's configuration folder whenever it closes; it
// cannot be told not to. User settings are pointed beneath /dev/null, where
// no file can ever be made, so that nothing is written anywhere.
void KeepNoSettings()
{
    static const bool done = [] {
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        return true;
    }();
    (void)done;
}

// The printer setup dialog chooses a printer and a paper: it prints nothing,
// so its confirm button does not say "Print".
void SetUpPrintSetupButtons(QPrintDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    if (!box)
        return;
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
        ok->setText(QStringLiteral("ตกลง"));
    if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
        cancel->setText(QStringLiteral("ยกเลิก"));
}

} // namespace

QtUiServices::QtUiServices()
{
    KeepNoSettings();
}

void QtUiServices::PlainMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, QString(), QMessageBox::NoButton, BoxParent());
    SetUpBox(box, text, QMessageBox::Ok);
    box.exec();
}

MsgAnswer QtUiServices::MessageBox(const QString& caption, const QString& text, MsgIcon icon,
                                   MsgButtons buttons)
{
    QMessageBox box(ToQt(icon), caption, QString(), QMessageBox::NoButton, BoxParent());
    if (buttons == MsgButtons::Ok) {
        SetUpBox(box, text, QMessageBox::Ok);
        box.exec();
        return MsgAnswer::Ok;
    }
    SetUpBox(box, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(buttons == MsgButtons::YesNoCancelNoDefault ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // A box closed by its title bar or Esc answers Cancel.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    default:
        return MsgAnswer::Cancel;
    }
}

void QtUiServices::ErrorReport(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, kAppTitle, QString(), QMessageBox::NoButton, BoxParent());
    SetUpBox(box, text, QMessageBox::Ok);
    box.exec();
}

void QtUiServices::Beep()
{
    QApplication::beep();
}

std::optional<QString> QtUiServices::OpenFileName(QWidget* parent)
{
    QFileDialog dialog(parent, kOpenDialogTitle);
    SetUpDocumentDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return RunDocumentDialog(dialog);
}

std::optional<QString> QtUiServices::SaveFileName(QWidget* parent, const QString& initialName)
{
    QFileDialog dialog(parent, kSaveDialogTitle);
    SetUpDocumentDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    return RunDocumentDialog(dialog);
}

std::optional<QString> QtUiServices::SavePdfFileName(QWidget* parent, const QString& initialName)
{
    QFileDialog dialog(parent, kPdfDialogTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("*.pdf (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    return RunDocumentDialog(dialog);
}

std::optional<QString> QtUiServices::SaveCsvFileName(QWidget* parent, const QString& initialName)
{
    QFileDialog dialog(parent, kCsvDialogTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("*.csv (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    return RunDocumentDialog(dialog);
}

std::optional<QString> QtUiServices::OpenCsvFileName(QWidget* parent)
{
    QFileDialog dialog(parent, kCsvOpenDialogTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("*.csv (*.csv)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return RunDocumentDialog(dialog);
}

std::optional<ReportFont> QtUiServices::ChooseFont(QWidget* parent, const ReportFont& current)
{
    TFontColorDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Result();
}

bool QtUiServices::PrintSetup(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("ตั้งเครื่องพิมพ์"));
    SetUpPrintSetupButtons(dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vrk
