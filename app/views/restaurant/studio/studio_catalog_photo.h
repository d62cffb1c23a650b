#pragma once

#include <functional>

#include <QString>

class QWidget;
class VisualIdentityStudioState;

// A dish photo chosen in the studio: copied into the product images folder and written to the
// product at once (off the UI thread), then the tills' catalogue and the studio's lists are read
// again. Nothing happens on a cancelled pick; a failure is told on `onFailure`.
namespace StudioCatalogPhoto {

using Failure = std::function<void(const QString&)>;

void pickAndImport(QWidget* host, VisualIdentityStudioState& state, qint64 productId, const Failure& onFailure);
void importFile(QWidget* host, VisualIdentityStudioState& state, qint64 productId, const QString& source, const Failure& onFailure);

} // namespace StudioCatalogPhoto
