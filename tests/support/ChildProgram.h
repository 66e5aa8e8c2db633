#pragma once

// Running a program as a user does, in a child process, and reading back
// what poppler's tools give of a PDF's text.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace vrk::testing_support {

struct Outcome {
    int Exit = -1;
    QString Out;
    QString Err;
};

inline Outcome Program(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(240000)) << program.toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace vrk::testing_support
