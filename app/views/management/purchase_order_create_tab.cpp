/*
 * Builds the tab in which a purchase order is drafted and keeps it in step with
 * PurchaseOrderDialog. The tab holds no order of its own: user actions go to the dialog, and on
 * stateChanged redraw copies the suppliers, the draft, the totals and the saving flag back into
 * the widgets. The search runs within the tab, where refreshMatches fills the match list and
 * pickMatch sends the chosen product to the dialog. The dialog is held by reference and has to
 * outlive the tab's use of it.
 */
#include "views/management/purchase_order_create_tab.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>

#include "config/app_theme.h"
#include "views/management/management_list_tab.h"
#include "views/management/product_form_fields.h"
#include "views/management/purchase_order_dialog.h"
#include "views/management/purchase_order_draft_delegate.h"
#include "views/management/purchase_order_draft_model.h"
#include "views/management/purchase_order_matches_model.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

namespace {

// Tab width in pixels from which the supplier box and the low-stock button share one row. Below it
// resizeEvent stacks them.
constexpr int kSideBySide = 620;
// At the minimum row height of 40 pixels, 36 plus 2 of padding above and below, this shows three
// whole matches and part of a fourth. Further ones scroll.
constexpr int kMatchesHeight = 150;
constexpr int kMatchRowHeight = 44; // a row's 36 and its padding, in the list's frame

// The empty page's hint wraps on a narrow window, but the page is not laid out by its height for
// the width: the dialog would take that height as a floor and squeeze the keyboard under it.
class EmptyPage : public QWidget {
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return false; }
};

} // namespace

PurchaseOrderCreateTab::PurchaseOrderCreateTab(PurchaseOrderDialog& dialog, DialogKeyboard* keyboard, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
    , _keyboard(keyboard)
{
    setObjectName(QStringLiteral("purchaseOrderCreate"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    _topRow = new QBoxLayout(QBoxLayout::LeftToRight);
    _topRow->setSpacing(10);
    _supplier = ProductFormFields::comboBox(QStringLiteral("purchaseOrderSupplier"), this);
    _supplier->setMinimumHeight(48);
    _supplier->setPlaceholderText(QStringLiteral("Tous les fournisseurs"));
    connect(_supplier, &QComboBox::activated, this, [this](int index) {
        const QVariant id = _supplier->itemData(index);
        // The first entry of the box is added without an id, so its data is an invalid QVariant
        // and is passed on as no supplier.
        _dialog.setSelectedSupplier(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    _topRow->addWidget(_supplier, 1);
    _autoFill = new QPushButton(QStringLiteral("Auto-remplir Stock Bas"), this);
    _autoFill->setObjectName(QStringLiteral("purchaseOrderAutoFill"));
    _autoFill->setIcon(glyphIcon(QStringLiteral("auto_awesome"), Qt::white, 20));
    _autoFill->setIconSize(QSize(20, 20));
    styleButton(_autoFill, AppTheme::accentOrangeOf(this), Qt::white, 48, std::nullopt, true);
    connect(_autoFill, &QPushButton::clicked, &_dialog, &PurchaseOrderDialog::autoFillLowStock);
    _topRow->addWidget(_autoFill);
    column->addLayout(_topRow);

    _search = ProductFormFields::lineEdit(QStringLiteral("purchaseOrderSearch"),
                                          QStringLiteral("Rechercher et ajouter un article manuellement (nom, réf, code-barres)..."), false, this);
    _search->setMinimumHeight(48);
    _search->setClearButtonEnabled(true);
    _search->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 20), QLineEdit::LeadingPosition);
    connect(_search, &QLineEdit::textChanged, this, &PurchaseOrderCreateTab::refreshMatches);
    // Return takes the top match, so a code typed or scanned and ended with Return adds its
    // article without a tap on the list.
    connect(_search, &QLineEdit::returnPressed, this, [this] {
        if (!matches().isEmpty())
            pickMatch(0);
    });
    // The on-screen keyboard is optional: without one, or without its provider, no tap handler is
    // installed and the field takes ordinary key input.
    if (_keyboard && _keyboard->provider())
        _keyboard->onTap(_search, [this] { _keyboard->attach(_search, QStringLiteral("Ajouter un article (nom, réf ou EAN)..."), false, {}, true); });
    column->addWidget(_search);
    _matchesModel = new PurchaseOrderMatchesModel(this);
    _matches = new QListView(this);
    _matches->setObjectName(QStringLiteral("purchaseOrderMatches"));
    _matches->setModel(_matchesModel);
    _matches->setMaximumHeight(kMatchesHeight);
    // Short of room (the keys up on a 768-high till), down to one match rather than the keys.
    _matches->setMinimumHeight(kMatchRowHeight);
    // The rows share one height, which spares the view from measuring them one by one.
    _matches->setUniformItemSizes(true);
    _matches->setStyleSheet(QStringLiteral("QListView::item { min-height: 36px; padding: 2px 8px; }"));
    // Stays hidden until refreshMatches finds something to show.
    _matches->hide();
    connect(_matches, &QListView::clicked, this, [this](const QModelIndex& index) { pickMatch(index.row()); });
    // Return on a highlighted row emits activated without clicked, so both signals are needed to
    // serve touch and keys.
    connect(_matches, &QListView::activated, this, [this](const QModelIndex& index) { pickMatch(index.row()); });
    column->addWidget(_matches);

    _body = new QStackedWidget(this);
    _draftModel = new PurchaseOrderDraftModel(this);
    _draftDelegate = new PurchaseOrderDraftDelegate(this);
    _draftDelegate->setThemeContext(this);
    _draftList = ManagementListTab::cardList(QStringLiteral("purchaseOrderDraftList"), _draftModel, _draftDelegate, _body);
    _body->addWidget(_draftList);
    // The row is passed on as a position in the dialog's draft. This holds as long as the model
    // shows the lines in the order redraw gives them.
    connect(_draftDelegate, &PurchaseOrderDraftDelegate::actionTriggered, this, [this](int row, PurchaseOrderDraftDelegate::Action action) {
        switch (action) {
        case PurchaseOrderDraftDelegate::Action::cost:
            _dialog.editLineCost(row);
            break;
        case PurchaseOrderDraftDelegate::Action::minus:
            _dialog.stepLine(row, -1);
            break;
        case PurchaseOrderDraftDelegate::Action::plus:
            _dialog.stepLine(row, 1);
            break;
        case PurchaseOrderDraftDelegate::Action::remove:
            _dialog.removeLine(row);
            break;
        default:
            break;
        }
    });
    _empty = new EmptyPage(_body);
    _empty->setObjectName(QStringLiteral("purchaseOrderDraftEmpty"));
    auto* empty = new QVBoxLayout(_empty);
    empty->addStretch(1);
    empty->addWidget(iconLabel(QStringLiteral("inventory_2"), 48, AppTheme::textSubtleOf(this), _empty), 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Aucune ligne dans le bon de commande"), _empty);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 700;"));
    empty->addWidget(title);
    auto* hint = new QLabel(QStringLiteral("Cliquez sur « Auto-remplir Stock Bas » ou recherchez un article ci-dessus."), _empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    empty->addWidget(hint);
    empty->addStretch(1);
    _body->addWidget(_empty);
    // The lines (or the empty page) take what is left between the search and the totals and
    // hold nothing up: with the keys up on a 768-high till, the search, the totals and the
    // answers stay on the dialog, the lines scrolling in what remains.
    _body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // The stretch gives the lines the height left over by the rows above and below.
    column->addWidget(_body, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(10);
    auto* totals = new QVBoxLayout;
    totals->setSpacing(2);
    _totalHt = new QLabel(this);
    _totalHt->setObjectName(QStringLiteral("purchaseOrderTotalHt"));
    _totalHt->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(this))));
    _totalTtc = new QLabel(this);
    _totalTtc->setObjectName(QStringLiteral("purchaseOrderTotalTtc"));
    _totalTtc->setStyleSheet(QStringLiteral("color: %1; font-size: 20px; font-weight: 800;").arg(colourText(AppTheme::primaryGreenOf(this))));
    totals->addWidget(_totalHt);
    totals->addWidget(_totalTtc);
    // The totals take the spare width, which keeps the two buttons at the end of the row.
    footer->addLayout(totals, 1);
    _saveDraft = new QPushButton(QStringLiteral("Enregistrer Brouillon"), this);
    _saveDraft->setObjectName(QStringLiteral("purchaseOrderSaveDraft"));
    styleButton(_saveDraft, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this), true);
    // The two save buttons call the same method and differ in the status they pass, "draft" here
    // and "sent" below.
    connect(_saveDraft, &QPushButton::clicked, this, [this] { _dialog.savePurchaseOrder(QStringLiteral("draft")); });
    // The doubled ampersand shows as a single one. Alone, it would be taken as the mark of a
    // shortcut letter. redraw has to write the text the same way.
    _send = new QPushButton(QStringLiteral("Valider && Envoyer"), this);
    _send->setObjectName(QStringLiteral("purchaseOrderSend"));
    _send->setIcon(glyphIcon(QStringLiteral("send"), Qt::white, 20));
    _send->setIconSize(QSize(20, 20));
    styleButton(_send, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    // Runs during any save, also one started from the draft button, because redraw looks at the
    // dialog's saving flag and not at the button pressed.
    _ring = new ButtonProgressRing(_send, Qt::white);
    connect(_send, &QPushButton::clicked, this, [this] { _dialog.savePurchaseOrder(QStringLiteral("sent")); });
    footer->addWidget(_saveDraft);
    footer->addWidget(_send);
    column->addLayout(footer);

    // The first redraw is called by hand, so the tab shows the current state without waiting for a
    // signal. It comes last because it writes to widgets created above, and the dialog must
    // already be able to answer for its suppliers, products and draft.
    connect(&_dialog, &PurchaseOrderDialog::stateChanged, this, &PurchaseOrderCreateTab::redraw);
    redraw();
}

QList<QLineEdit*> PurchaseOrderCreateTab::keyboardFields() const
{
    return {_search};
}

QString PurchaseOrderCreateTab::totalHtText() const
{
    return _totalHt->text();
}

QString PurchaseOrderCreateTab::totalTtcText() const
{
    return _totalTtc->text();
}

bool PurchaseOrderCreateTab::isEmptyShown() const
{
    return _body->currentWidget() == _empty;
}

QList<Product> PurchaseOrderCreateTab::matches() const
{
    return _matchesModel->products();
}

void PurchaseOrderCreateTab::pickMatch(int row)
{
    // The list and the product are copies. If adding the product makes the dialog emit
    // stateChanged, redraw refills the matches model, and a reference into it would no longer be
    // good.
    const QList<Product> shown = matches();
    // The Return key always asks for row 0, and a row from the view may be out of date, so the
    // range is checked against the matches as they are now.
    if (row < 0 || row >= shown.size())
        return;
    const Product product = shown.at(row);
    _dialog.addProductToDraft(product);
    // Clearing the text emits textChanged, which runs refreshMatches and leaves the field ready
    // for the next article.
    _search->clear();
}

void PurchaseOrderCreateTab::refreshMatches()
{
    // Searches the dialog's current products each time, so it serves a keystroke as well as a
    // redraw after the catalogue has changed.
    _matchesModel->setProducts(PurchaseOrderRules::searchMatches(_dialog.products(), _search->text()), AppTheme::accentOrangeOf(this));
    // A hidden list takes no room in the column, so the draft gets the height back when nothing
    // matches.
    _matches->setVisible(_matchesModel->rowCount() > 0);
}

void PurchaseOrderCreateTab::fillSuppliers()
{
    // Holds until the end of the function, so neither emptying the box nor restoring the choice
    // emits a signal that looks like a change of supplier.
    const QSignalBlocker block(_supplier);
    _supplier->clear();
    _supplier->addItem(QStringLiteral("Tous / Fournisseur libre"));
    for (const Supplier& s : _dialog.suppliers())
        _supplier->addItem(s.name, s.id);
    const std::optional<Supplier> chosen = _dialog.selectedSupplier();
    // findData gives -1 when the chosen supplier is not in the list, and max turns that into 0,
    // the entry for no particular supplier.
    _supplier->setCurrentIndex(chosen ? std::max(0, _supplier->findData(chosen->id)) : 0);
}

void PurchaseOrderCreateTab::redraw()
{
    fillSuppliers();
    refreshMatches();
    // The model, the page choice and both totals use this one copy of the draft, so they agree
    // with each other.
    const QList<DraftPoLine> lines = _dialog.draft();
    _draftModel->setLines(lines);
    _body->setCurrentWidget(lines.isEmpty() ? _empty : static_cast<QWidget*>(_draftList));
    _totalHt->setText(QStringLiteral("Total HT : ") + AppTheme::formatCurrency(PurchaseOrderRules::draftTotalHt(lines)));
    _totalTtc->setText(QStringLiteral("Total TTC : ") + AppTheme::formatCurrency(PurchaseOrderRules::draftTotalTtc(lines)));
    const bool saving = _dialog.isSaving();
    // Both buttons are off while a save runs, so a second press cannot store the order again, and
    // while there is no line to order.
    _saveDraft->setEnabled(!saving && !lines.isEmpty());
    _send->setEnabled(!saving && !lines.isEmpty());
    _send->setText(saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Valider && Envoyer"));
    _ring->setRunning(saving);
}

void PurchaseOrderCreateTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At a width of 620 the two controls sit side by side, at 619 they are stacked. The direction
    // set in the constructor is just the starting value.
    _topRow->setDirection(width() >= kSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
