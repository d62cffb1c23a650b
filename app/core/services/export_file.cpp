/*
 * Takes an export from a proposed name to bytes on disk, with no state kept between calls. The
 * steps are meant to run in order: askSavePath gives the chosen path, withExtension completes it,
 * confirmReplacing compares the two, and writeAtomically then replaces the target without asking
 * anything.
 */
#include "core/services/export_file.h"

#include <stdexcept>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>

namespace ExportFile {

QString cleanSuggestedName(const QString& suggestedName, const QString& fallbackName, const QString& extension)
{
    QString name;
    name.reserve(suggestedName.size());
    // The test works on UTF-16 code units, so a character outside the basic plane becomes two
    // underscores. "Été 1" becomes "_t__1".
    for (const QChar c : suggestedName) {
        const char16_t u = c.unicode();
        const bool kept = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-' || u == u'.';
        name += kept ? c : QLatin1Char('_');
    }
    // A name made only of rejected characters is now underscores, not empty, so the fallback
    // serves only an empty suggestion.
    if (name.isEmpty())
        name = fallbackName;
    return withExtension(name, extension);
}

QString withExtension(const QString& path, const QString& extension)
{
    if (path.toLower().endsWith(extension.toLower()))
        return path;
    return path + extension;
}

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("impossible d'ouvrir le fichier %1 (%2)")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
    // QSaveFile writes to a temporary file that commit() renames over the target. A short write
    // skips commit(), so the previous file stays intact.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("impossible d'écrire le fichier %1 (%2)")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
}

bool confirmReplacing(QWidget* parent, const QString& chosenPath, const QString& writtenPath)
{
    const QFileInfo written(writtenPath);
    // An equal path was already confirmed in the dialog. exists() follows links and is false for a
    // dangling one, hence the separate isSymLink() test.
    if (written == QFileInfo(chosenPath) || !(written.exists() || written.isSymLink()))
        return true;
    // On the heap: should the parent go while the question runs its loop, it takes the box along.
    const QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Fichier existant"),
        QStringLiteral("Le fichier « %1 » existe déjà.\nVoulez-vous le remplacer ?").arg(written.fileName()),
        QMessageBox::Yes | QMessageBox::No, parent);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("Remplacer"));
    box->button(QMessageBox::No)->setText(QStringLiteral("Annuler"));
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    const int answer = box->exec();
    // A null pointer means the parent destroyed the box during exec(); that counts as a refusal.
    if (!box)
        return false;
    delete box.data();
    return answer == QMessageBox::Yes;
}

QString askSavePath(QWidget* parent, const QString& title, const QString& proposedName, const QString& extension)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The extension has no dot here, unlike the one withExtension appends.
    const QString filter = QStringLiteral("*.%1").arg(extension);
    const QString path = QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(proposedName), filter);
    return path.trimmed().isEmpty() ? QString() : path;
}

} // namespace ExportFile
