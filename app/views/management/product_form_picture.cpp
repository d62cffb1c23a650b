/*
 * Turns an image file the user picks into a PNG copy that a product can refer to. Picking yields
 * only a path; importPicture then decodes that file, shrinks it and writes it to the folder it is
 * given, and productImagesFolder names the one for this station. Cancelling gives no value, while
 * a failed import throws with a French reason.
 */
#include "views/management/product_form_picture.h"

#include <stdexcept>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QUuid>

#include "core/database/pos_database.h"
#include "core/platform/file_selector_call.h"
#include "core/platform/platform_channels.h"
#include "views/widgets/product_image_widget_source.h"

namespace ProductFormPicture {

namespace {

const QStringList kExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
                                 QStringLiteral("gif"), QStringLiteral("bmp")};

} // namespace

std::optional<QString> pickImageFile(QWidget* parent)
{
    const QString channel = QString::fromLatin1(PlatformChannelNames::fileSelector);
    PlatformChannels& channels = PlatformChannels::instance();
    // A registered host handler takes precedence; otherwise the dialog filters on "*.jpg *.jpeg
    // *.png" and so on.
    if (!channels.hasHandler(channel)) {
        QStringList patterns;
        for (const QString& e : kExtensions)
            patterns << QStringLiteral("*.") + e;
        const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Photo du produit"), QDir::homePath(),
                                                          QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' '))));
        if (path.trimmed().isEmpty())
            return std::nullopt;
        return path;
    }
    return pickFileThroughHost(kExtensions, QStringLiteral("Images"));
}

QString importPicture(const QString& source, const QString& folder)
{
    QImageReader reader(source);
    reader.setAutoTransform(true);
    const ProductImageSource::Limits limits;
    const QSize size = reader.size();
    // Tested on the size reported before decoding, so an oversized picture is refused before its
    // pixels are read. The qint64 cast keeps 50000 x 50000 from overflowing int.
    if (size.isValid() && qint64(size.width()) * size.height() > limits.maxPixels)
        throw std::runtime_error("image trop grande");
    // With a limit of 384, 4000 x 3000 is read as 384 x 288. The box is square, so a rotation by
    // the auto transform still fits.
    if (size.isValid() && (size.width() > limits.maxEdge || size.height() > limits.maxEdge))
        reader.setScaledSize(size.scaled(limits.maxEdge, limits.maxEdge, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("fichier illisible ou qui n'est pas une image");
    // Covers pictures whose size was not known before decoding.
    if (image.width() > limits.maxEdge || image.height() > limits.maxEdge)
        image = image.scaled(limits.maxEdge, limits.maxEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!QDir().mkpath(folder))
        throw std::runtime_error("dossier des images inaccessible");
    // The random part separates two imports made in the same millisecond.
    const QString name = QStringLiteral("prod_%1_%2.png")
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    const QString target = QDir(folder).absoluteFilePath(name);
    // QSaveFile writes to a temporary file and renames it on commit, so a failure leaves no
    // partial picture at the target.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        throw std::runtime_error("copie impossible");
    return target;
}

QString productImagesFolder()
{
    return QDir(PosDatabase::getPlatformDocumentsPath()).filePath(QStringLiteral("product_images"));
}

} // namespace ProductFormPicture
