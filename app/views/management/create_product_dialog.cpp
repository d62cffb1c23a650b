// The new-article form's frame: its opener, its body block by block, its footer and how the
// rows fold on a narrow screen. Loading, pricing and saving are in create_product_dialog_state.

#include "views/management/create_product_dialog.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/settings_provider.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_form_tracking_section.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

// A free function, because the options are needed for the base constructor, before the dialog
// exists. That is also why the accent is read from the parent's theme.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Nouvel article");
    o.subtitle = QStringLiteral("Création au catalogue local et synchronisation");
    o.iconName = QStringLiteral("add_circle_outline");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 680;
    o.showCloseButton = true;
    return o;
}

} // namespace

// Blocks until the form closes and returns true if an article was stored, whatever way the dialog
// was closed. A blank barcode opens the form with that field empty.
bool CreateProductDialog::open(QWidget* parent, const QString& initialBarcode)
{
    // Without the holders the form is not built at all: the caller gets a notice and false.
    RootHolders* holders = RootHolders::of(parent);
    if (!holders) {
        showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::error, 4000);
        return false;
    }
    CreateProductDialog dialog(initialBarcode, parent);
    dialog.exec();
    // Also when the option groups failed after the article was stored: the list must show it.
    return dialog.savedProduct().has_value();
}

// The order matters: starting values first, then the keyboard helper and the widgets, then the
// setters and refreshes that work on those widgets.
CreateProductDialog::CreateProductDialog(const QString& initialBarcode, QWidget* parent)
    : ProductFormDialog(optionsFor(parent), QStringLiteral("createProduct"), parent)
{
    setObjectName(QStringLiteral("createProductDialog"));
    _category = QStringLiteral("Général");
    _selectedKey = QStringLiteral("Général||||");
    _paths = {ProductFormRules::generalPath()};
    // The default rate applies only while VAT is in use; otherwise the form starts at 0.
    _vatRate = _vatDisabled ? 0 : _settings->defaultVatRate();
    // A supermarket starts with stock tracked whatever the rule says; for the other modes
    // startsWithoutStock() decides.
    _noStock = _settings->posOperatingMode() != PosOperatingMode::supermarket
        && ProductFormRules::startsWithoutStock(_settings->posOperatingMode());

    _keyboard = new DialogKeyboard(this, DialogKeyboard::Sizing{680, 680, 600, 0});
    // Must precede attachKeyboards(): buildStockRow(), called from here, creates _initialStock,
    // and the closures below copy the field pointers as they are at that moment.
    setBody(buildBody());
    setFooter(buildFooter());
    // Makes a tap handler for one field. The inner closure, which attaches the numeric keypad, is
    // handed to onTap(), so that helper decides when it runs.
    const auto numericTap = [this](QLineEdit* field, const QString& caption) {
        return [this, field, caption] { _keyboard->onTap(field, [this, field, caption] { _keyboard->attach(field, caption, true, {}, true); }); };
    };
    attachKeyboards(numericTap(_barcode, QStringLiteral("Code-barres EAN-13")), numericTap(_initialStock, QStringLiteral("Stock Initial Magasin")));

    // A code made only of spaces counts as none, and outer spaces are removed from the others.
    if (!initialBarcode.trimmed().isEmpty())
        _barcode->setText(initialBarcode.trimmed());
    // Hands the starting rate, and next the stock choice, to their setters now that the form is
    // built.
    setRate(_vatRate);
    setNoStock(_noStock);
    refreshPricing();
    refreshSaveButton();
    refreshOptionGroups();
    readChoices({}, true);
}

QWidget* CreateProductDialog::buildBody()
{
    IdentityTexts identity;
    identity.namePlaceholder = QStringLiteral("Ex: Coque Antichoc iPhone 15, Câble USB-C...");
    identity.referencePlaceholder = QStringLiteral("Ex: ART-0038");
    identity.barcodeCaption = QStringLiteral("Code-barres (EAN-13)");
    identity.barcodePlaceholder = QStringLiteral("Scannez ou générez...");
    identity.previewFollowsEachKey = true;
    QVBoxLayout* column = beginBody(ProductFormPhotoRow::Texts{}, ProductFormPriceRow::Options{}, identity);
    // The widget that carries the column, used as parent for the blocks that this class adds.
    QWidget* page = column->parentWidget();
    fillPaths();

    column->addWidget(buildStockRow(page));
    // This block exists only in hospitality mode, so code that uses its widgets must allow for
    // their absence.
    if (_hospitality)
        column->addWidget(buildHospitality(page));
    column->addWidget(buildPlaces(page));
    // Comes after buildPlaces(), which puts the block to be filled in the column.
    fillPlaces();
    column->addWidget(buildTracking(QStringLiteral("create_switch_track_imei"), QStringLiteral("create_switch_track_lots"),
                                    QStringLiteral("create_switch_has_variants"), page));
    return endBody(column);
}

QWidget* CreateProductDialog::buildStockRow(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, box);
    // Kept so that foldMore() can turn the same row later without rebuilding its widgets.
    _stockRow = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(buildStockTile(box), 1);

    // A member, so that the caption, the two buttons and the field can be handled as one block.
    _stepper = new QWidget(box);
    auto* stepColumn = new QVBoxLayout(_stepper);
    stepColumn->setContentsMargins(0, 0, 0, 0);
    stepColumn->setSpacing(4);
    stepColumn->addWidget(ProductFormFields::caption(QStringLiteral("Stock Initial Magasin"), _stepper));
    auto* stepRow = new QHBoxLayout();
    stepRow->setSpacing(6);
    auto* minus = new QPushButton(iconText(QStringLiteral("remove")), _stepper);
    minus->setObjectName(QStringLiteral("createProductStockMinus"));
    auto* plus = new QPushButton(iconText(QStringLiteral("add")), _stepper);
    plus->setObjectName(QStringLiteral("createProductStockPlus"));
    for (QPushButton* b : {minus, plus}) {
        b->setFont(iconFont(22));
        // In a dialog, push buttons are auto-default: Enter in a field could otherwise press minus
        // or plus and change the stock.
        b->setAutoDefault(false);
        styleButton(b, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
        b->setFixedWidth(48);
    }
    _initialStock = ProductFormFields::lineEdit(QStringLiteral("createProductInitialStock"), QString(), true, _stepper);
    // A new article is offered with a stock of 10, which the steps then change by one at a time.
    _initialStock->setText(QStringLiteral("10"));
    _initialStock->setAlignment(Qt::AlignCenter);
    connect(minus, &QPushButton::clicked, this, [this] { stepInitialStock(-1); });
    connect(plus, &QPushButton::clicked, this, [this] { stepInitialStock(1); });
    stepRow->addWidget(minus);
    stepRow->addWidget(_initialStock, 1);
    stepRow->addWidget(plus);
    stepColumn->addLayout(stepRow);
    row->addWidget(_stepper, 1);
    return box;
}

QWidget* CreateProductDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Runs before _cancel and _save are placed in the row.
    buildAnswers(footer);
    row->addWidget(_cancel, 1);
    // The stretch of 2 against 1 gives the save button about two thirds of the width.
    row->addWidget(_save, 2);
    return footer;
}

void CreateProductDialog::foldMore(bool narrow)
{
    // Only the direction changes: narrow, the stock tile stands above the stepper, otherwise
    // beside it. _stockRow must exist, so the body has to be built before this call.
    _stockRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}
