#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;
class QPrinter;

namespace vrk {

enum class MsgIcon { None, Error, Warning, Information, Question };
// YesNoCancelNoDefault: the same buttons with "No" focused, for questions
// whose "Yes" loses something.
enum class MsgButtons { Ok, YesNoCancel, YesNoCancelNoDefault };
enum class MsgAnswer { Ok, Yes, No, Cancel };

// The report font: a face, size and style together with a colour, which
// QFont itself does not carry.
struct ReportFont {
    QFont Font;
    QColor Color = Qt::black;
};

// The platform services that ask or tell the user something. Windows call them
// through Ui(); tests install a recording double that answers from a queue.
class IUiServices {
  public:
    virtual ~IUiServices() = default;

    // The simple message box: the application title as caption, the text, OK, no icon.
    virtual void PlainMessage(const QString& text) = 0;
    // A message box with its own caption, icon and buttons.
    virtual MsgAnswer MessageBox(const QString& caption, const QString& text, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    // The default error report: a message box with the error's text.
    virtual void ErrorReport(const QString& text) = 0;
    virtual void Beep() = 0;

    // The open and save file dialogs ("*.vx"). Empty when the user cancels.
    virtual std::optional<QString> OpenFileName(QWidget* parent) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& initialName) = 0;
    // The save dialog for printing into a PDF file ("*.pdf"), starting at the
    // given name. Empty when the user cancels.
    virtual std::optional<QString> SavePdfFileName(QWidget* parent, const QString& initialName) = 0;
    // The save dialog for exporting entries into a CSV file ("*.csv").
    virtual std::optional<QString> SaveCsvFileName(QWidget* parent, const QString& initialName) = 0;
    // The open dialog for reading a CSV file ("*.csv"). Empty when the user cancels.
    virtual std::optional<QString> OpenCsvFileName(QWidget* parent) = 0;
    // The font dialog with colour. Empty when the user cancels.
    virtual std::optional<ReportFont> ChooseFont(QWidget* parent, const ReportFont& current) = 0;
    // The printer setup dialog on the given printer. False when cancelled.
    virtual bool PrintSetup(QWidget* parent, QPrinter& printer) = 0;
};

IUiServices& Ui();
// Installs the services (tests); nullptr puts back the real Qt ones.
void SetUi(IUiServices* services);

// "\r" in the program's message texts marks a line break.
QString MessageTextForDisplay(const QString& text);

inline const QString kAppTitle = QStringLiteral("VRK 1.00.10");

} // namespace vrk
