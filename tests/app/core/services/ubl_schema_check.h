#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Validates an invoice text against the official UBL 2.1 Invoice schema with xmllint.
namespace UblSchemaCheck {

// The shared folder stands beside the repository; a git worktree sits one level deeper, so
// the folders above are searched for it too.
inline QString schemaPath()
{
    const QString relative = QStringLiteral("data/ubl-2.1/maindoc/UBL-Invoice-2.1.xsd");
    const QString configured = QDir(QStringLiteral(KAVRI_SHARED_DIR)).filePath(relative);
    if (QFile::exists(configured))
        return configured;
    QDir dir(QDir::cleanPath(QStringLiteral(KAVRI_SHARED_DIR) + QStringLiteral("/..")));
    while (dir.cdUp()) {
        const QString candidate = dir.filePath(QStringLiteral("shared/") + relative);
        if (QFile::exists(candidate))
            return candidate;
    }
    return configured;
}

inline bool schemaPresent()
{
    return QFile::exists(schemaPath());
}

// Empty when the document is valid, else xmllint's report.
inline QString validate(const QString& xml)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + path;
    file.write(xml.toUtf8());
    file.close();
    QProcess process;
    process.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), schemaPath(), path});
    if (!process.waitForFinished(60000))
        return QStringLiteral("xmllint did not run: ") + process.errorString();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardError()) + QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace UblSchemaCheck
