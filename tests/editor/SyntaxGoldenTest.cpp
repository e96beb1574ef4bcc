#include "TaggedText.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Each fixture under data/syntax is a small source file with its colours in
// a ".golden" file beside it. After a deliberate change to the rules, run the
// tests with MOSSVANE_REGENERATE_GOLDEN=1 (scripts/regenerate-syntax-golden)
// and review the diff of the golden files.
namespace {

QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList fixtures()
{
    QStringList sources;
    const QStringList names =
        QDir(TestEnvironment::dataPath(QStringLiteral("editor/data/syntax"))).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (!name.endsWith(QStringLiteral(".golden")))
            sources.append(name);
    }
    return sources;
}

TEST(SyntaxGolden, EveryLanguageHasAFixture)
{
    QSet<Language> covered;
    for (const QString &name : fixtures())
        covered.insert(Languages::detect(name));
    for (const Language language : Languages::allCases())
        EXPECT_TRUE(covered.contains(language)) << rawValue(language).toStdString();
}

TEST(SyntaxGolden, FixturesAreColouredAsRecorded)
{
    const bool regenerate = qEnvironmentVariableIsSet("MOSSVANE_REGENERATE_GOLDEN");
    const QString folder = TestEnvironment::dataPath(QStringLiteral("editor/data/syntax"));
    for (const QString &name : fixtures()) {
        SCOPED_TRACE(name.toStdString());
        const QString source = readUtf8(folder + u'/' + name);
        ASSERT_FALSE(source.isEmpty());
        const QString tagged = taggedText(Languages::detect(name), source);
        const QString goldenPath = folder + u'/' + name + QStringLiteral(".golden");
        if (regenerate) {
            QFile golden(goldenPath);
            ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
            golden.write(tagged.toUtf8());
            continue;
        }
        EXPECT_EQ(tagged.toStdString(), readUtf8(goldenPath).toStdString());
    }
}

} // namespace
