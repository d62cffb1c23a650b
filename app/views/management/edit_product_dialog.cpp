// The edit form's frame: its opener, its body block by block, its footer and how the rows fold
// on a narrow screen. Loading, pricing, saving and deleting are in edit_product_dialog_state.

#include "views/management/edit_product_dialog.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "utils/log.h"
#include "views/management/add_product_lot_dialog.h"
#include "views/management/product_edit_sold_out_card.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_form_tracking_section.h"
#include "views/management/variant_matrix_editor_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

PosDialogShell::Options optionsFor(QWidget* parent, const Product& product)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Modifier l'article");
    o.subtitle = product.label;
    o.iconName = QStringLiteral("inventory_2");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 700;
    o.showCloseButton = true;
    return o;
}

ProductFormPhotoRow::Texts photoTexts()
{
    ProductFormPhotoRow::Texts t;
    t.title = QStringLiteral("Photo de l'article");
    t.help = QStringLiteral("Sélectionnez une image locale, recherchez en ligne ou collez un lien direct.");
    t.file = QStringLiteral("Parcourir...");
    t.online = QStringLiteral("En ligne...");
    t.web = QStringLiteral("URL Web");
    t.remove = QStringLiteral("Effacer");
    t.emptyName = QString();
    t.previewSize = 108;
    return t;
}

QPushButton* trackingButton(const QString& key, const QString& icon, const QString& text, const QColor& colour, QWidget* parent)
{
    auto* button = new QPushButton(iconBeforeWords(icon, text, QStringLiteral("  ")), parent);
    button->setObjectName(key);
    button->setAutoDefault(false);
    useIconFallback(button);
    styleButton(button, withAlpha(colour, 0.12), colour, 44, withAlpha(colour, 0.35), true);
    return button;
}

} // namespace

bool EditProductDialog::open(QWidget* parent, const Product& product)
{
    if (!RootHolders::of(parent)) {
        showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::error, 4000);
        return false;
    }
    EditProductDialog dialog(product, parent);
    return dialog.exec() == QDialog::Accepted;
}

EditProductDialog::EditProductDialog(const Product& product, QWidget* parent)
    : ProductFormDialog(optionsFor(parent, product), QStringLiteral("editProduct"), parent)
    , _received(product)
{
    setObjectName(QStringLiteral("editProductDialog"));
    _stored86 = product.is86;

    _keyboard = new DialogKeyboard(this, DialogKeyboard::Sizing{700, 700, 600, 0});
    setBody(buildBody());
    setFooter(buildFooter());
    attachKeyboards([this] { ProductFormFields::attachOnTap(_keyboard, _barcode, QStringLiteral("Code-barres EAN-13 *"), false); });
    fillFromProduct();
    refreshButtons();
    loadChoices();
}

QWidget* EditProductDialog::buildBody()
{
    ProductFormPriceRow::Options price;
    price.offerCurrentRate = true;
    price.saleNet = QStringLiteral("Prix de vente Net (%1) *");
    price.saleTtc = QStringLiteral("Prix de vente TTC (%1) *");
    price.saleHt = QStringLiteral("Prix de vente HT (%1) *");
    price.costNet = QStringLiteral("Prix d'achat Net (%1)");
    price.costHt = QStringLiteral("Prix d'achat HT (%1)");
    IdentityTexts identity;
    identity.barcodeCaption = QStringLiteral("Code-barres EAN-13 *");
    identity.barcodePlaceholder = QStringLiteral("ex: 6112000000056");
    // The preview's fallback follows the name once typing is done, not on each key.
    identity.previewFollowsEachKey = false;
    QVBoxLayout* column = beginBody(photoTexts(), price, identity);
    QWidget* page = column->parentWidget();

    column->addWidget(buildStockTile(page));
    if (_hospitality)
        column->addWidget(buildHospitality(page));
    column->addWidget(buildPlaces(page));
    _soldOut = new ProductEditSoldOutCard(page);
    connect(_soldOut, &ProductEditSoldOutCard::soldOutChanged, this, [this](bool on) { _is86 = on; });
    column->addWidget(_soldOut);
    column->addWidget(buildTracking(page));
    return endBody(column);
}

QWidget* EditProductDialog::buildTracking(QWidget* parent)
{
    ProductFormDialog::buildTracking(QStringLiteral("edit_switch_track_imei"), QStringLiteral("edit_switch_track_lots"),
                                     QStringLiteral("edit_switch_has_variants"), parent);
    // Both open on the article as received and write on their own; their answer changes
    // nothing in this form's fields.
    QPushButton* lot = trackingButton(QStringLiteral("edit_btn_add_lot"), QStringLiteral("add"), QStringLiteral("Ajouter Lot / DLC"),
                                      AppTheme::accentOrangeOf(this), _tracking);
    connect(lot, &QPushButton::clicked, this, [this] {
        Product tracked = _received;
        tracked.trackLots = true;
        AddProductLotDialog::ask(this, tracked);
    });
    _tracking->setExtra(ProductFormTrackingSection::lots, lot);
    QPushButton* variants = trackingButton(QStringLiteral("edit_btn_manage_variants"), QStringLiteral("checkroom"),
                                           QStringLiteral("Gérer Variantes (Taille × Couleur)"), ProductFormFields::violetOf(this), _tracking);
    connect(variants, &QPushButton::clicked, this, [this] {
        Product withVariants = _received;
        withVariants.hasVariants = true;
        QPointer<EditProductDialog> self(this);
        if (VariantMatrixEditorDialog::show(this, withVariants).value_or(false) && self)
            followSavedVariants();
    });
    _tracking->setExtra(ProductFormTrackingSection::variants, variants);
    return _tracking;
}

void EditProductDialog::followSavedVariants()
{
    // Only these two columns follow: any other change made elsewhere still refuses the save.
    try {
        const std::optional<Product> stored = RootHolders::require(parentWidget()).database().catalog().getProductById(_received.id);
        if (!stored)
            return;
        Product baseline = _written ? *_written : _received;
        baseline.stockReel = stored->stockReel;
        baseline.hasVariants = stored->hasVariants;
        _written = baseline;
    } catch (const std::exception& error) {
        kWarning("EditProductDialog").nospace() << "Article not read after its variants: " << error.what();
    }
}

QWidget* EditProductDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    _footerGrid = new QGridLayout(footer);
    _footerGrid->setContentsMargins(0, 0, 0, 0);
    _footerGrid->setSpacing(10);
    _delete = new QPushButton(footer);
    _delete->setObjectName(QStringLiteral("editProductDelete"));
    _delete->setAutoDefault(false);
    useIconFallback(_delete);
    styleButton(_delete, AppTheme::cardOf(this), AppTheme::accentRedOf(this), 48, AppTheme::accentRedOf(this), true);
    connect(_delete, &QPushButton::clicked, this, &EditProductDialog::deleteProduct);
    buildAnswers(footer);
    placeFooter(false);
    return footer;
}

// Wide: the deletion on the left, the two answers on the right. Narrow: the deletion and
// "Annuler" share a row above the save button, so that no label is cut.
void EditProductDialog::placeFooter(bool narrow)
{
    for (QWidget* w : {static_cast<QWidget*>(_delete), static_cast<QWidget*>(_cancel), static_cast<QWidget*>(_save)})
        _footerGrid->removeWidget(w);
    if (narrow) {
        _footerGrid->addWidget(_delete, 0, 0);
        _footerGrid->addWidget(_cancel, 0, 1);
        _footerGrid->addWidget(_save, 1, 0, 1, 2);
    } else {
        _footerGrid->addWidget(_delete, 0, 0);
        _footerGrid->addWidget(_cancel, 0, 2);
        _footerGrid->addWidget(_save, 0, 3);
    }
    const int stretches[] = {narrow ? 1 : 2, narrow ? 1 : 1, narrow ? 0 : 2, narrow ? 0 : 3};
    for (int c = 0; c < 4; ++c)
        _footerGrid->setColumnStretch(c, stretches[c]);
}

void EditProductDialog::foldMore(bool narrow)
{
    placeFooter(narrow);
}
