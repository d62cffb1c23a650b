/*
 * Lets the user pick an image, copies it and stores the copy's path on the product from a worker,
 * then refreshes the catalogue on return. pickAndImport hands over to importFile, which can also
 * be called directly with a known path. Both watch the host and the state through guarded
 * pointers, since either may go away during the wait.
 */
#include "views/restaurant/studio/studio_catalog_photo.h"

#include <stdexcept>

#include <QPointer>

#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "providers/catalog_provider.h"
#include "views/management/dialog_write.h"
#include "views/management/product_form_picture.h"
#include "views/restaurant/studio/studio_state.h"

namespace StudioCatalogPhoto {

void pickAndImport(QWidget* host, VisualIdentityStudioState& state, qint64 productId, const Failure& onFailure)
{
    // The picker runs its own event loop: the studio, this tab and the state may be gone when it returns.
    QPointer<QWidget> self(host);
    QPointer<VisualIdentityStudioState> live(&state);
    std::optional<QString> source;
    try {
        source = ProductFormPicture::pickImageFile(host ? host->window() : nullptr);
    } catch (const std::exception& error) {
        // A failure is told only while the host is alive, because the callback may reach into it.
        if (self && onFailure)
            onFailure(QStringLiteral("Import de la photo impossible : ") + QString::fromUtf8(error.what()));
        return;
    }
    // An empty source is a cancelled pick and ends here silently.
    if (source && self && live)
        importFile(self, *live, productId, *source, onFailure);
}

void importFile(QWidget* host, VisualIdentityStudioState& state, qint64 productId, const QString& source, const Failure& onFailure)
{
    // The database pointer and the folder are taken before the worker starts, so the job itself
    // never touches the state or a widget.
    PosDatabase* db = &state.database();
    const QString folder = ProductFormPicture::productImagesFolder();
    QPointer<QWidget> self(host);
    QPointer<VisualIdentityStudioState> live(&state);
    writeOnWorker(
        host,
        [db, productId, source, folder] {
            // The copy comes first: if it throws, the product keeps its former image path.
            const QString copy = ProductFormPicture::importPicture(source, folder);
            db->catalog().updateProductImage(productId, copy);
            return copy;
        },
        [self, live, onFailure](const std::optional<QString>& stored, const QString& failure) {
            if (!self || !live)
                return;
            if (!stored) {
                if (onFailure)
                    onFailure(QStringLiteral("Import de la photo impossible : ") + failure);
                return;
            }
            // The shared catalogue is reloaded before the studio's own lists; without holders
            // above the host, only the studio reloads.
            if (RootHolders* holders = RootHolders::of(self))
                holders->catalog().loadCatalog(true);
            live->loadCatalogAndModifiers();
        });
}

} // namespace StudioCatalogPhoto
