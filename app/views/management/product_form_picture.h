#pragma once

#include <optional>

#include <QString>

class QWidget;

// Pictures chosen for a product from this station's files. The picture views show a local
// file only from the images folders, so a chosen file is copied there, scaled to fit the 384
// pixel box the grid caches pictures at, and the copy's path is what the product stores.
namespace ProductFormPicture {

// Asks for one image file: the host's file selector when one is registered, else the
// toolkit's file dialog over `parent`. None when cancelled; throws std::runtime_error with
// the French reason when the picker fails.
std::optional<QString> pickImageFile(QWidget* parent);

// Copies the picture at `source` into `folder` (created when missing) as a new PNG fitted to
// 384 pixels; returns the copy's absolute path. Throws std::runtime_error with the French
// reason when the file is not a picture or cannot be written.
QString importPicture(const QString& source, const QString& folder);
// The station's product images folder.
QString productImagesFolder();

} // namespace ProductFormPicture
