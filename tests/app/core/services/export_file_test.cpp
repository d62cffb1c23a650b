/*
 * Saves a CSV and an XML export through the real file dialog and checks when an existing file may
 * be replaced. The save call blocks in the dialog's own event loop, so a SaveDialogDriver must
 * exist beforehand; its timer fires inside that loop, types the name and accepts. The replacement
 * question is then answered by the base class, which also records it. Each case gets its own
 * driver, so the recorded questions start empty.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "core/services/accounting_export_service.h"
#include "core/services/moroccan_fiscal_archive_service.h"
#include "replace_question.h"

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Types `typed` into the real save dialog and answers the question that may follow with the
// button labelled `answer`; a dialog still open after 10 s is closed, so a failure cannot hang
// the run.
class SaveDialogDriver : public ReplaceQuestionAnswer {
public:
    // The connection ends with the timer, a member, so the lambda cannot outlive the driver it
    // captures. The ten seconds count from here, not from the dialog's opening. A modal widget
    // other than a file dialog fails the cast and is left to the base class.
    SaveDialogDriver(const QString& typed, const QString& answer)
        : ReplaceQuestionAnswer(answer)
    {
        _elapsed.start();
        QObject::connect(&_timer, &QTimer::timeout, [this, typed] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!files)
                return;
            if (_elapsed.elapsed() > 10000) {
                QTimer::singleShot(0, files, [files] { files->reject(); });
            } else if (!_typed) {
                // Set first so that later ticks do not type again while the dialog is closing.
                _typed = true;
                files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
                // accept is protected in QFileDialog, hence the call by name. Queuing it lets this
                // timer handler return before accept runs.
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
        });
        _timer.start(20);
    }

private:
    QTimer _timer;
    QElapsedTimer _elapsed;
    bool _typed = false;
};

// Gives both savers one signature, since they take the text and the suggested name in opposite
// order.
struct Picker {
    const char* extension;
    std::function<QString(const QString& text)> save;
};

const Picker pickers[] = {
    {".csv", [](const QString& text) { return AccountingExportService::saveCsvWithPicker(text, QStringLiteral("export.csv")); }},
    {".xml", [](const QString& text) { return MoroccanFiscalArchiveService::saveXmlWithPicker(QStringLiteral("facture.xml"), text); }},
};

} // namespace

// The dialog asked about the name as typed, without its extension: the file that the extension
// names is replaced only when the user says so.
TEST(ExportSaveDialog, AnExistingFileNamedWithTheAddedExtensionIsReplacedOnlyWhenConfirmed)
{
    for (const Picker& picker : pickers) {
        SCOPED_TRACE(picker.extension);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString existing = dir.filePath(QStringLiteral("export") + QLatin1String(picker.extension));
        {
            // The inner scope closes the file, so its content is on disk before the dialog opens.
            QFile old(existing);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("ANCIEN");
        }
        const QString question = QStringLiteral("Le fichier « export%1 » existe déjà.\nVoulez-vous le remplacer ?").arg(QLatin1String(picker.extension));
        {
            SaveDialogDriver driver(dir.filePath(QStringLiteral("export")), QStringLiteral("Annuler"));
            EXPECT_EQ(picker.save(QStringLiteral("nouveau")), QString());
            EXPECT_EQ(driver.questions, QStringList{question});
            EXPECT_EQ(readFile(existing), QByteArray("ANCIEN"));
        }
        {
            SaveDialogDriver driver(dir.filePath(QStringLiteral("export")), QStringLiteral("Remplacer"));
            EXPECT_EQ(picker.save(QStringLiteral("nouveau")), existing);
            EXPECT_EQ(driver.questions, QStringList{question});
            EXPECT_TRUE(readFile(existing).endsWith("nouveau"));
        }
        {
            // "Annuler" is deliberate: an unexpected question would cancel the save and the
            // returned path would be empty.
            SaveDialogDriver driver(dir.filePath(QStringLiteral("autre")), QStringLiteral("Annuler"));
            const QString fresh = dir.filePath(QStringLiteral("autre") + QLatin1String(picker.extension));
            EXPECT_EQ(picker.save(QStringLiteral("neuf")), fresh);
            EXPECT_TRUE(driver.questions.isEmpty());
            EXPECT_TRUE(readFile(fresh).endsWith("neuf"));
        }
    }
}
