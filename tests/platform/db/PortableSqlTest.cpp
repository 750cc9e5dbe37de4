// Subsystem SQL runs on both engines: no engine's own words in the SQL text of the subsystems.
// Everything engine-specific lives in platform/db, which gives a portable way for each of them
// (db::identity() and recordId() for the row identity, COALESCE, SUBSTR, the layer's writers and
// counters). The identity column itself is the layer's: subsystem SQL never spells it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/TestFolders.h"

namespace {

// The string literals of a C++ source, joined: SQL is written in them.
QString literals(const QString& source)
{
    static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\\n]|\\.)*")"));
    QString all;
    for (auto it = literal.globalMatch(source); it.hasNext();)
        all += it.next().captured(0) + QLatin1Char('\n');
    return all;
}

TEST(PortableSql, SubsystemCodeUsesNoEngineDialect)
{
    struct Word {
        const char* pattern;
        const char* instead;
        bool anyCase = true;  // false: only as SQL is written, in capitals (captions say "Total (...)")
    };
    const QList<Word> words{
        {R"(\browid\b|\blast_insert_rowid\b)", "db::identity(), recordId() and the writers' returned identity"},
        {R"(\bROW_ID\b)", "db::identity(), recordId(), DataGrid::recordId() and db::openRow/updateRow/removeRow", false},
        {R"(\bstrftime\s*\(|\bjulianday\s*\(|\bdatetime\s*\(|\bdate\s*\(\s*'now')", "dates from the program's clock, SUBSTR on ISO dates"},
        {R"(\bINSTR\s*\()", "LIKE (which heeds case on both engines) or POSITION in platform/db"},
        {R"(\bIFNULL\s*\()", "COALESCE"},
        {R"(\bGROUP_CONCAT\s*\(|\btypeof\s*\()", "the program's own joining and SUM"},
        {R"(\bTOTAL\s*\()", "SUM", false},
        // "INSERT OR" with its conflict clause: a terminal's prompt says "PRESENT/INSERT OR SWIPE CARD".
        {R"(\bsqlite_\w+|\bPRAGMA\b|\bINSERT\s+OR\s+(REPLACE|IGNORE|ABORT|FAIL|ROLLBACK)\b|\bAUTOINCREMENT\b|\bGLOB\b)",
         "the data layer's own ways"},
    };
    const QStringList skipped{"platform", "tests", "bench", "build", ".git", "scripts", "cmake"};
    QStringList found;
    const QString root = QDir(testing_support::sourcePath(QString())).absolutePath();
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = path.mid(root.size() + 1);
        if (skipped.contains(relative.section(QLatin1Char('/'), 0, 0)) || relative.startsWith(QLatin1String("build")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString sql = literals(QString::fromUtf8(file.readAll()));
        for (const Word& word : words) {
            const QRegularExpression pattern(QString::fromLatin1(word.pattern),
                                             word.anyCase ? QRegularExpression::CaseInsensitiveOption
                                                          : QRegularExpression::NoPatternOption);
            if (const QRegularExpressionMatch m = pattern.match(sql); m.hasMatch())
                found.append(QStringLiteral("%1: \"%2\" (use %3)").arg(relative, m.captured(0), QString::fromLatin1(word.instead)));
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
