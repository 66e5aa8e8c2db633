#pragma once

// Running a program as a user does, in a child process, and reading back
// what poppler's tools give of a PDF's text.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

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

// Text as poppler gives it back: compatibility forms (SARA AM) folded and the
// marks above and below a letter in one order.
inline QString Normalised(const QString& text)
{
    QString s = text.normalized(QString::NormalizationForm_KC);
    for (qsizetype i = 0; i < s.size();) {
        qsizetype j = i;
        while (j < s.size() && s[j].isMark())
            ++j;
        std::sort(s.begin() + i, s.begin() + j);
        i = j == i ? i + 1 : j;
    }
    return s;
}

} // namespace vrk::testing_support
