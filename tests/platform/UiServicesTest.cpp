#include "platform/UiServices.h"
#include "platform/Application.h"
#include "platform/FontColorDialog.h"
#include "platform/QtUiServices.h"

#include "support/FakeUi.h"
#include "support/ModalDriver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <new>
#include <stdexcept>
#include <tuple>

namespace vrk {
namespace {

struct TextCase {
    const char* name;
    const char* text;
    const char* shown;
};

class MessageText : public testing::TestWithParam<TextCase> {};

TEST_P(MessageText, CarriageReturnBreaksTheLine)
{
    EXPECT_EQ(MessageTextForDisplay(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Texts, MessageText,
                         testing::Values(TextCase{"NoBreak", "บันทึก", "บันทึก"},
                                         TextCase{"OneBreak", "a\rb", "a\nb"},
                                         TextCase{"EmptyLine", "คำเตือน\r\rแฟ้มข้อมูลมีการแก้ไข\rคุณต้องการบันทึก?",
                                                  "คำเตือน\n\nแฟ้มข้อมูลมีการแก้ไข\nคุณต้องการบันทึก?"},
                                         TextCase{"CarriageReturnLineFeedIsOneBreak", "a\r\nb", "a\nb"},
                                         TextCase{"TrailingBreak", "a\r", "a\n"}),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(UiServices, InstalledDoubleServesUntilRemoved)
{
    {
        FakeUi fake;
        EXPECT_EQ(&Ui(), &fake);
    }
    EXPECT_NE(dynamic_cast<QtUiServices*>(&Ui()), nullptr);
}

TEST(FakeUi, AnswersFromQueuesThenWithTheHarmlessDefault)
{
    FakeUi fake;
    fake.QueueAnswer(MsgAnswer::Yes);
    fake.QueueSaveName(QStringLiteral("/tmp/a.vx"));
    QPrinter printer;

    EXPECT_EQ(Ui().MessageBox("c", "t", MsgIcon::Warning, MsgButtons::YesNoCancel), MsgAnswer::Yes);
    EXPECT_EQ(Ui().MessageBox("c", "t", MsgIcon::Warning, MsgButtons::YesNoCancel), MsgAnswer::Cancel);
    EXPECT_EQ(Ui().MessageBox("c", "t", MsgIcon::None, MsgButtons::Ok), MsgAnswer::Ok);
    EXPECT_EQ(Ui().SaveFileName(nullptr, "first.vx"), QStringLiteral("/tmp/a.vx"));
    EXPECT_EQ(Ui().SaveFileName(nullptr, "second.vx"), std::nullopt);
    EXPECT_EQ(Ui().OpenFileName(nullptr), std::nullopt);
    EXPECT_FALSE(Ui().ChooseFont(nullptr, ReportFont{}).has_value());
    EXPECT_FALSE(Ui().PrintSetup(nullptr, printer));
    Ui().Beep();
    Ui().PlainMessage("ข้อความ");
    EXPECT_TRUE(fake.AllAnswersUsed());

    EXPECT_EQ(fake.Calls().size(), 10u);
    EXPECT_EQ(fake.Calls()[3].Kind, FakeUi::CallKind::SaveDialog);
    EXPECT_EQ(fake.Calls()[3].Text, QStringLiteral("first.vx"));
    EXPECT_EQ(fake.BeepCount(), 1);
    EXPECT_EQ(fake.Last().Caption, kAppTitle);
    EXPECT_EQ(fake.PlainMessages(), std::vector<QString>{QStringLiteral("ข้อความ")});
}

struct ErrorCase {
    const char* name;
    std::exception_ptr error;
    QString shown;
};

class DefaultErrorReport : public testing::TestWithParam<ErrorCase> {};

TEST_P(DefaultErrorReport, ShowsTheErrorTextAndGoesOn)
{
    FakeUi fake;
    const bool delivered =
        TApplication::DeliverGuarded([&]() -> bool { std::rethrow_exception(GetParam().error); });
    EXPECT_FALSE(delivered);
    EXPECT_EQ(fake.ErrorReports(), std::vector<QString>{GetParam().shown});
    EXPECT_EQ(fake.Last().Caption, kAppTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DefaultErrorReport,
    testing::Values(ErrorCase{"StdException", std::make_exception_ptr(std::runtime_error("อ่านแฟ้มไม่ได้: a.vx")),
                              QStringLiteral("อ่านแฟ้มไม่ได้: a.vx")},
                    ErrorCase{"OutOfMemory", std::make_exception_ptr(std::bad_alloc()), kOutOfMemoryText},
                    ErrorCase{"NotAStdException", std::make_exception_ptr(42), kUnknownErrorText}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(DefaultErrorReport, QuietWhenNothingIsThrown)
{
    FakeUi fake;
    EXPECT_TRUE(TApplication::DeliverGuarded([] { return true; }));
    EXPECT_TRUE(fake.Calls().empty());
}

// The real message boxes, answered through the driver.
struct BoxCase {
    const char* name;
    QMessageBox::StandardButton press; // NoButton: Esc
    MsgAnswer answer;
};

class RealMessageBox : public testing::TestWithParam<BoxCase> {};

TEST_P(RealMessageBox, AnswersTheButtonPressed)
{
    QtUiServices ui;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const QMessageBox::StandardButton press = GetParam().press;
    ModalDriver driver([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        if (press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(press)->click();
    });
    const MsgAnswer answer =
        ui.MessageBox("VRK - a.vx", "คำเตือน\r\rบันทึก?", MsgIcon::Warning, MsgButtons::YesNoCancel);
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(answer, GetParam().answer);
    EXPECT_EQ(caption, QStringLiteral("VRK - a.vx"));
    EXPECT_EQ(text, QStringLiteral("คำเตือน\n\nบันทึก?"));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RealMessageBox,
                         testing::Values(BoxCase{"Yes", QMessageBox::Yes, MsgAnswer::Yes},
                                         BoxCase{"No", QMessageBox::No, MsgAnswer::No},
                                         BoxCase{"Cancel", QMessageBox::Cancel, MsgAnswer::Cancel},
                                         BoxCase{"Escape", QMessageBox::NoButton, MsgAnswer::Cancel}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

// A question whose Yes loses something: Enter gives the safe answer.
TEST(RealMessageBoxNoDefault, EnterAnswersNo)
{
    QtUiServices ui;
    ModalDriver driver([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(ui.MessageBox("VRK - a.vx", "t", MsgIcon::Warning, MsgButtons::YesNoCancelNoDefault),
              MsgAnswer::No);
    ASSERT_TRUE(driver.Ran());
}

TEST(RealPlainMessage, HasTheApplicationTitleOkAndNoIcon)
{
    QtUiServices ui;
    QMessageBox* seen = nullptr;
    QString caption;
    int buttons = 0;
    ModalDriver driver([&](QWidget* modal) {
        seen = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(seen, nullptr);
        caption = seen->windowTitle();
        buttons = static_cast<int>(seen->buttons().size());
        EXPECT_EQ(seen->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(seen->text(), QStringLiteral("เกิดข้อผิดพลาด!\n\nขนาด"));
        seen->button(QMessageBox::Ok)->click();
    });
    ui.PlainMessage("เกิดข้อผิดพลาด!\r\rขนาด");
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(caption, kAppTitle);
    EXPECT_EQ(buttons, 1);
}

// What the user reads in every kind of box: the text exactly as given, with
// no markup read into it (a file may be called "a<b>x.vx"), and buttons in Thai.
struct ShownBoxCase {
    const char* name;
    void (*show)(QtUiServices& ui, const QString& text);
    QStringList buttons;
};

void PrintTo(const ShownBoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class RealBoxText : public testing::TestWithParam<ShownBoxCase> {};

TEST_P(RealBoxText, IsPlainTextWithThaiButtons)
{
    QtUiServices ui;
    const QString path = QStringLiteral("/tmp/a<b>x.vx &amp; <i>y</i>");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    ModalDriver driver([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown = label->text();
        format = label->textFormat();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        box->buttons().constFirst()->click();
    });
    GetParam().show(ui, "แฟ้ม " + path + " เปิดอยู่แล้ว!");
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(shown, "แฟ้ม " + path + " เปิดอยู่แล้ว!");
    EXPECT_EQ(format, Qt::PlainText);
    buttons.sort();
    QStringList expected = GetParam().buttons;
    expected.sort();
    EXPECT_EQ(buttons, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RealBoxText,
    testing::Values(
        ShownBoxCase{
            "PlainMessage", [](QtUiServices& ui, const QString& t) { ui.PlainMessage(t); }, {"ตกลง"}},
        ShownBoxCase{"ErrorReport", [](QtUiServices& ui, const QString& t) { ui.ErrorReport(t); }, {"ตกลง"}},
        ShownBoxCase{"BoxWithOk",
                     [](QtUiServices& ui, const QString& t) {
                         ui.MessageBox("ผิดพลาด", t, MsgIcon::Error, MsgButtons::Ok);
                     },
                     {"ตกลง"}},
        ShownBoxCase{"Question",
                     [](QtUiServices& ui, const QString& t) {
                         ui.MessageBox("VRK - a.vx", t, MsgIcon::Warning, MsgButtons::YesNoCancel);
                     },
                     {"ใช่", "ไม่ใช่", "ยกเลิก"}}),
    [](const testing::TestParamInfo<ShownBoxCase>& info) { return info.param.name; });

// The real file dialogs: their settings, and the ".vx" added to a typed name.
struct FileDialogCase {
    const char* name;
    bool save;
    const char* title;
    QFileDialog::AcceptMode mode;
};

class RealFileDialog : public testing::TestWithParam<FileDialogCase> {};

TEST_P(RealFileDialog, OffersVxFilesAndAcceptsANewName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString typed = dir.filePath("month");
    QtUiServices ui;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(GetParam().title));
        EXPECT_EQ(dialog->nameFilters(), QStringList{"*.vx (*.vx)"});
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("vx"));
        EXPECT_EQ(dialog->acceptMode(), GetParam().mode);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->testOption(QFileDialog::DontConfirmOverwrite), GetParam().save);
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameEdit, nullptr);
        nameEdit->setText(typed);                // typed by the user, without the suffix
        static_cast<QDialog*>(dialog)->accept(); // as the Open/Save button does
    });
    const std::optional<QString> chosen =
        GetParam().save ? ui.SaveFileName(nullptr, QString()) : ui.OpenFileName(nullptr);
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(chosen, QDir(dir.path()).absoluteFilePath("month.vx"));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, RealFileDialog,
                         testing::Values(FileDialogCase{"Open", false, "เปิดแฟ้มจากดิสก์",
                                                        QFileDialog::AcceptOpen},
                                         FileDialogCase{"Save", true, "บันทึกลงดิสก์", QFileDialog::AcceptSave}),
                         [](const testing::TestParamInfo<FileDialogCase>& info) { return info.param.name; });

TEST(RealFileDialog, SaveStartsWithTheInitialNameAndCancelGivesNothing)
{
    QTemporaryDir dir;
    const QString initial = dir.filePath("old.vx");
    QtUiServices ui;
    QStringList selected;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        selected = dialog->selectedFiles();
        dialog->reject();
    });
    EXPECT_EQ(ui.SaveFileName(nullptr, initial), std::nullopt);
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(selected, QStringList{initial});
}

// Printer setup chooses the printer and the paper; it prints nothing, so its
// confirm button does not say so.
TEST(RealPrintSetup, ConfirmsWithoutPrinting)
{
    QtUiServices ui;
    QPrinter printer;
    QStringList buttons;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            if (button->isVisible())
                buttons << button->text();
        EXPECT_EQ(box->button(QDialogButtonBox::Ok)->text(), QStringLiteral("ตกลง"));
        dialog->reject();
    });
    EXPECT_FALSE(ui.PrintSetup(nullptr, printer));
    ASSERT_TRUE(driver.Ran());
    for (const QString& text : buttons)
        EXPECT_FALSE(text.contains(QStringLiteral("Print"), Qt::CaseInsensitive)) << text.toStdString();
}

// The program keeps no settings between runs: the file dialog, which would
// write its history into the user's configuration folder, writes nothing.
TEST(RealFileDialog, WritesNothingIntoTheUsersConfiguration)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/QtProject.conf");
    const auto snapshot = [&config] {
        QFile file(config);
        const QFileInfo info(config);
        return std::make_tuple(info.exists(), info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0,
                               file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    };
    const auto before = snapshot();

    QTemporaryDir dir;
    QFile made(dir.filePath("kept.vx"));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    QtUiServices ui;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(dir.path());
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(dir.filePath("kept.vx"));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(ui.OpenFileName(nullptr), dir.filePath("kept.vx"));
    ASSERT_TRUE(driver.Ran());
    EXPECT_EQ(snapshot(), before) << config.toStdString();
}

// The font dialog keeps what the user did not change and returns the colour.
TEST(RealFontDialog, ReturnsStyleAndColourChosen)
{
    QtUiServices ui;
    ReportFont current;
    current.Font = QFont(QStringLiteral("BrowalliaUPC"));
    current.Font.setPixelSize(16);
    ModalDriver driver([](QWidget* modal) {
        auto* dialog = qobject_cast<TFontColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ตัวอักษร"));
        dialog->chkBold->setChecked(true);
        dialog->chkUnderline->setChecked(true);
        dialog->SetColor(QColor(0, 0, 128));
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("ตกลง")));
    });
    const std::optional<ReportFont> chosen = ui.ChooseFont(nullptr, current);
    ASSERT_TRUE(driver.Ran());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->Font.family(), QStringLiteral("BrowalliaUPC"));
    EXPECT_EQ(chosen->Font.pixelSize(), 16);
    EXPECT_TRUE(chosen->Font.bold());
    EXPECT_TRUE(chosen->Font.underline());
    EXPECT_FALSE(chosen->Font.italic());
    EXPECT_FALSE(chosen->Font.strikeOut());
    EXPECT_EQ(chosen->Color, QColor(0, 0, 128));
}

TEST(RealFontDialog, NewSizeInPointsAndCancelGivesNothing)
{
    QtUiServices ui;
    ReportFont current;
    current.Font.setPointSize(10);
    ModalDriver driver([](QWidget* modal) {
        auto* dialog = qobject_cast<TFontColorDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->sedtSize->value(), 10);
        dialog->sedtSize->setValue(14);
        EXPECT_TRUE(ClickButton(dialog, QStringLiteral("ตกลง")));
    });
    const std::optional<ReportFont> chosen = ui.ChooseFont(nullptr, current);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->Font.pointSize(), 14);

    ModalDriver cancel([](QWidget* modal) { ClickButton(modal, QStringLiteral("ยกเลิก")); });
    EXPECT_EQ(ui.ChooseFont(nullptr, current), std::nullopt);
    EXPECT_TRUE(cancel.Ran());
}

// The driver itself: it must never leave a test hanging in exec().
TEST(ModalDriver, ClosesADialogTheActionLeftOpen)
{
    QDialog dialog;
    bool timedOut = false;
    {
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            ModalDriver driver([](QWidget*) {}, 100);
            EXPECT_EQ(dialog.exec(), QDialog::Rejected);
            timedOut = driver.TimedOut();
        }
        EXPECT_EQ(failures.size(), 1);
    }
    EXPECT_TRUE(timedOut);
}

TEST(ModalDriver, DrivesANestedDialogWithASecondDriver)
{
    QDialog outer;
    QDialog inner(&outer);
    ModalDriver innerDriver;
    ModalDriver outerDriver([&](QWidget* modal) {
        EXPECT_EQ(modal, &outer);
        innerDriver.RunWhenModal([&](QWidget* nested) {
            EXPECT_EQ(nested, &inner);
            inner.accept();
        });
        EXPECT_EQ(inner.exec(), QDialog::Accepted);
        outer.reject();
    });
    outer.exec();
    EXPECT_TRUE(outerDriver.Ran());
    EXPECT_TRUE(innerDriver.Ran());
    EXPECT_FALSE(outerDriver.TimedOut());
}

} // namespace
} // namespace vrk
