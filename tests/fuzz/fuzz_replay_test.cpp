#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "fuzz_target.h"

// Every reader of outside input, over the seeds of its corpus and every input that once made it
// fail. Under the sanitizers of the test build a crash, a leak or undefined behaviour fails here.
TEST(FuzzReplay, EveryHarnessReadsItsCorpusAndPastFailuresCleanly)
{
    const QDir root(QStringLiteral(KAVRI_FUZZ_DIR));
    ASSERT_FALSE(FuzzTargets::all().empty());
    for (const FuzzTarget& target : FuzzTargets::all()) {
        const QString name = QString::fromStdString(target.name);
        int replayed = 0;
        for (const QString& folder : {QStringLiteral("corpus"), QStringLiteral("regressions")}) {
            QDirIterator files(root.filePath(folder + u'/' + name), QDir::Files);
            while (files.hasNext()) {
                QFile file(files.next());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
                const QByteArray bytes = file.readAll();
                SCOPED_TRACE(file.fileName().toStdString());
                target.run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
                ++replayed;
            }
        }
        EXPECT_GT(replayed, 0) << name.toStdString() << " has no seed in fuzz/corpus/" << name.toStdString();
    }
}
