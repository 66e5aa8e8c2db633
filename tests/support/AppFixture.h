#pragma once

#include "FakeUi.h"

#include "app/MainWindow.h"
#include "docwin/DocumentWindow.h"
#include "model/Book.h"
#include "platform/DrawGrid.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace vrk::testing_support {

// The main window and the dialogs of a run, a recording user interface, and a
// temporary folder; everything is closed again after the test.
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        CreateApplicationWindows();
        frmMain->show();
    }
    void TearDown() override
    {
        for (TfrmChild* child : frmMain->Children())
            child->CloseWithoutQuestion();
        QApplication::processEvents();
        DestroyApplicationWindows();
        QApplication::processEvents();
    }

    // A new document window through the New command.
    TfrmChild* NewDocument()
    {
        frmMain->spbNewClick();
        return frmMain->ActiveChild();
    }

    // A document window holding the entries, set up as Open leaves it.
    TfrmChild* DocumentWith(const std::vector<TEntryRec>& receipts, const std::vector<TEntryRec>& payments)
    {
        TfrmChild* child = NewDocument();
        Rewrite(child, [&](TVrkObj& book) {
            for (const TEntryRec& e : receipts)
                book.AddRcp(e);
            for (const TEntryRec& e : payments)
                book.AddPmt(e);
            book.SetModified(false);
        });
        child->FormActivate();
        return child;
    }

    // Gives the window's document the content that change makes of it, with
    // no history, as if it had been read so (a Modified book stays changed).
    static void Rewrite(TfrmChild* child, const std::function<void(TVrkObj&)>& change)
    {
        TVrkObj book = child->Doc().Book();
        change(book);
        child->Doc().Adopt(std::move(book));
    }

    // Makes the main window the active one, as a click on it would; true once it is.
    static bool ActivateMainWindow()
    {
        frmMain->activateWindow();
        QApplication::setActiveWindow(frmMain);
        return QTest::qWaitForWindowActive(frmMain);
    }

    QString TempPath(const QString& name) const { return m_dir.filePath(name); }

    FakeUi m_ui;
    QTemporaryDir m_dir;
};

// A simple entry: day, description and amount in whole baht, VAT separate at 7%.
inline TEntryRec SampleEntry(int day, const char* desc, long long amount = 100)
{
    const Currency a = Currency::FromUnits(amount);
    const Currency v = Currency::FromRaw(a.Raw() * 7 / 100);
    return MakeEntry(day, 3, 2543, "123-4567", desc, a, v, a + v, Currency::FromUnits(7), false);
}

} // namespace vrk::testing_support
