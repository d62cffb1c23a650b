#include "views/kiosk/kiosk_product_actions.h"

#include <QPointer>
#include <QWidget>

#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "core/services/sound_service.h"
#include "models/kiosk_promo_banner.h"
#include "providers/kiosk_provider.h"
#include "views/kiosk/widgets/kiosk_product_customizer_dialog.h"
#include "utils/log.h"

namespace {

// A group makes the customer choose when it has something to choose from and asks for at
// least one choice.
bool hasMandatoryGroup(PosDatabase& database, const Product& product)
{
    for (const ModifierGroup& group : database.hospitality().getModifierGroups(product.id, product.category)) {
        if (!group.modifiers.isEmpty() && (group.is_required || group.min_selections >= 1))
            return true;
    }
    return false;
}

} // namespace

void kioskAddOrCustomizeProduct(const KioskScreenContext& context, const Product& product, QWidget* parent,
                                bool forceCustomize)
{
    if (!forceCustomize) {
        bool mandatory = false;
        try {
            mandatory = hasMandatoryGroup(context.database, product);
        } catch (const std::exception& error) {
            // Unread options must not keep a customer from ordering: the dish goes in as it is.
            kWarning("KioskMainScreen") << "Modifier groups not read: " + QString::fromUtf8(error.what());
            mandatory = false;
        }
        if (!mandatory) {
            context.kiosk.addToCartDirect(product);
            return;
        }
    }
    QPointer<QWidget> asker(parent);
    context.kiosk.openCustomizer(product);
    if (!asker)
        return;
    // The widget that holds the dialog (the asker or its window) may go while it runs and take
    // the dialog with it: it lives on the heap and is freed only if it is still there.
    QPointer<KioskProductCustomizerDialog> dialog = new KioskProductCustomizerDialog(context, product, asker);
    dialog->exec();
    delete dialog.data();
}

void kioskHandleBannerTap(const KioskScreenContext& context, const KioskPromoBanner& banner, QWidget* parent,
                          bool startOrderFromAttract)
{
    context.sounds.playClick();
    const QList<QString>& categories = context.state.categories();
    std::optional<Product> linked;
    if (banner.linkedProductId) {
        for (const Product& product : context.state.products()) {
            if (product.id == *banner.linkedProductId) {
                linked = product;
                break;
            }
        }
    }
    if (!linked) {
        if (banner.linkedCategory && categories.contains(*banner.linkedCategory))
            context.state.setSelectedCategory(*banner.linkedCategory);
        if (startOrderFromAttract && context.kiosk.step() == KioskStep::attract)
            context.kiosk.startOrder();
        return;
    }
    if (categories.contains(linked->category))
        context.state.setSelectedCategory(linked->category);
    if (startOrderFromAttract && context.kiosk.step() == KioskStep::attract)
        context.kiosk.startOrder();
    else if (context.kiosk.step() == KioskStep::catalog)
        kioskAddOrCustomizeProduct(context, *linked, parent);
}
