/*
 * Shows the stock movements held by the management context as a filtered list, with three figures
 * above it and a toolbar of search, type filter and dialog buttons. The search and the type filter
 * each store their value and call redraw(), which the context's dataChanged signal also triggers.
 * redraw() filters the rows, hands them to the model and works out the figures from those same
 * rows. The dialog buttons pass a permission gate first, and a recorded change leads to loadData()
 * on the context. Guarded pointers cover the time a dialog is open, since the tab may be destroyed
 * meanwhile.
 */
#include "views/management/stock_movements_tab.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/management/management_blocks.h"
#include "views/management/management_context.h"
#include "views/management/management_list_tab.h"
#include "views/management/product_form_fields.h"
#include "views/management/stock_dialog_rules.h"
#include "views/management/stock_entry_dialog.h"
#include "views/management/stock_exit_dialog.h"
#include "views/management/stock_movements_delegate.h"
#include "views/management/stock_movements_model.h"
#include "views/management/stock_transfer_dialog.h"
#include "views/management/warehouse_management_dialog.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// All four dialog buttons ask for this one permission, so whoever may open one of them may open
// the others.
const QString kStockPermission = QStringLiteral("stockAudit");

// Keys are compared exactly, case included. A key without a branch of its own, "ALL" among them,
// gets the blue at the end.
QColor entryColour(const QString& key, const QWidget* theme)
{
    if (key == u"reception")
        return AppTheme::primaryGreenOf(theme);
    if (key == u"sortie")
        return AppTheme::accentRedOf(theme);
    if (key == u"avoir")
        return StockMovementsModel::purpleOf(theme);
    if (key == u"audit")
        return AppTheme::accentOrangeOf(theme);
    if (key == u"initial")
        return StockMovementsModel::tealOf(theme);
    return AppTheme::accentBlueOf(theme);
}

} // namespace

// The model is made before the delegate and the list, which both take it. The first redraw() comes
// last because it needs the model, the figures layout and both pages of the stack.
StockMovementsTab::StockMovementsTab(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("stockMovementsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(12);
    buildToolbar(column);
    // The figures have a layout of their own, so redraw() can swap the strip while its place
    // between toolbar and list stays fixed.
    _figuresHolder = new QVBoxLayout();
    column->addLayout(_figuresHolder);

    _body = new QStackedWidget(this);
    _model = new StockMovementsModel(this);
    _delegate = new StockMovementsDelegate(*_model, this, this);
    _list = ManagementListTab::cardList(QStringLiteral("stockMovementsList"), _model, _delegate, _body);
    _body->addWidget(_list);
    _empty = new QWidget(_body);
    _empty->setObjectName(QStringLiteral("stockMovementsEmpty"));
    auto* empty = new QVBoxLayout(_empty);
    empty->addStretch();
    auto* icon = iconLabel(QStringLiteral("history"), 56, AppTheme::textSubtleOf(this), _empty);
    icon->setAlignment(Qt::AlignCenter);
    empty->addWidget(icon);
    auto* text = new QLabel(QStringLiteral("Aucun mouvement de stock trouvé"), _empty);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(this))));
    empty->addWidget(text);
    empty->addStretch();
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    // Later loads arrive through the signal; the direct call shows what the context already holds,
    // or the empty page when it holds nothing.
    connect(&_context, &ManagementContext::dataChanged, this, &StockMovementsTab::redraw);
    redraw();
}

StockMovementsTab::~StockMovementsTab() = default;

// Builds the wide arrangement: the buttons sit in the top row and the scroll area is hidden and
// empty. This has to agree with _wide starting as true, because placeButtons() does nothing when
// the requested arrangement equals _wide.
void StockMovementsTab::buildToolbar(QVBoxLayout* column)
{
    _topRow = new QHBoxLayout();
    _topRow->setSpacing(10);
    _search = ManagementListTab::searchField(QStringLiteral("stockMovementsSearch"), QString(),
                                             QStringLiteral("Rechercher par article, référence, motif ou caissier..."), this,
                                             QStringLiteral("Rechercher un mouvement de stock"));
    connect(_search, &QLineEdit::textChanged, this, &StockMovementsTab::setSearchText);
    _topRow->addWidget(_search, 3);

    _types = ProductFormFields::comboBox(QStringLiteral("stockMovementsTypeFilter"), this);
    _types->setMinimumHeight(46);
    _types->setMinimumWidth(240);
    for (const StockMovementsModel::TypeEntry& entry : StockMovementsModel::typeEntries())
        _types->addItem(glyphIcon(entry.icon, entryColour(entry.key, this), 16), entry.label, entry.key);
    // The activated signal comes from a user's pick only, so the setCurrentIndex() call in
    // setTypeFilter() does not come back here.
    connect(_types, &QComboBox::activated, this, [this](int index) {
        const QString key = _types->itemData(index).toString();
        if (!key.isEmpty())
            setTypeFilter(key);
    });
    _topRow->addWidget(_types, 1);

    // The four buttons share one widget so that placeButtons() can move them between the top row
    // and the scroll area in a single step.
    _buttons = new QWidget(this);
    auto* buttons = new QHBoxLayout(_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    QPushButton* entry = toolbarButton(QStringLiteral("stockMovementsEntry"), QStringLiteral("Entrée Stock"), QStringLiteral("add_circle_outline"),
                                       AppTheme::primaryGreenOf(this));
    connect(entry, &QPushButton::clicked, this, &StockMovementsTab::openStockEntry);
    QPushButton* exit = toolbarButton(QStringLiteral("stockMovementsExit"), QStringLiteral("Sortie / Casse"), QStringLiteral("remove_circle_outline"),
                                      AppTheme::accentRedOf(this));
    connect(exit, &QPushButton::clicked, this, &StockMovementsTab::openStockExit);
    QPushButton* transfer = toolbarButton(QStringLiteral("stockMovementsTransfer"), QStringLiteral("Transfert Inter-Dépôts"),
                                          QStringLiteral("swap_horiz"), AppTheme::accentBlueOf(this));
    connect(transfer, &QPushButton::clicked, this, &StockMovementsTab::openTransfer);
    // A single "&" in a button text marks a shortcut letter; the doubled one is drawn as a plain
    // "&".
    QPushButton* depots = toolbarButton(QStringLiteral("stockMovementsWarehouses"), QStringLiteral("Dépôts && Entrepôts"), QStringLiteral("store"),
                                        AppTheme::accentOrangeOf(this));
    connect(depots, &QPushButton::clicked, this, &StockMovementsTab::openWarehouses);
    for (QPushButton* b : {entry, exit, transfer, depots})
        buttons->addWidget(b);
    _topRow->addWidget(_buttons);
    column->addLayout(_topRow);

    _buttonScroll = new QScrollArea(this);
    _buttonScroll->setObjectName(QStringLiteral("stockMovementsButtonScroll"));
    _buttonScroll->setFrameShape(QFrame::NoFrame);
    _buttonScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _buttonScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The buttons keep their own width and are scrolled sideways; a resizable area would fit them
    // to the viewport instead.
    _buttonScroll->setWidgetResizable(false);
    _buttonScroll->setFixedHeight(60);
    _buttonScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _buttonScroll->hide();
    column->addWidget(_buttonScroll);
}

// The button is first a child of the tab and moves under _buttons when it is added to that
// widget's layout. One colour serves the icon, the text, the 12% background and the 35% border.
QPushButton* StockMovementsTab::toolbarButton(const QString& name, const QString& text, const QString& icon, const QColor& colour)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setIcon(glyphIcon(icon, colour, 20));
    button->setIconSize(QSize(20, 20));
    styleButton(button, withAlpha(colour, 0.12), colour, 46, withAlpha(colour, 0.35), true);
    return button;
}

// Serves both typing and calls from code. _query is stored before the field is written, so the
// textChanged signal that setText() raises finds the text equal and returns, and the list is
// redrawn once.
void StockMovementsTab::setSearchText(const QString& text)
{
    if (text == _query)
        return;
    _query = text;
    if (_search->text() != text)
        _search->setText(text);
    redraw();
}

// A key that the combo box does not hold is ignored, as is the key already in force. The filter
// and the box therefore change together or not at all.
void StockMovementsTab::setTypeFilter(const QString& key)
{
    const int index = _types->findData(key);
    if (index < 0 || key == _typeFilter)
        return;
    _typeFilter = key;
    _types->setCurrentIndex(index);
    redraw();
}

void StockMovementsTab::redraw()
{
    const QList<StockMovementRow> rows = StockMovementsModel::filtered(_context.data().stockMovements, _typeFilter, _query);
    _model->setRows(rows);
    const StockMovementsModel::Totals t = StockMovementsModel::totals(rows);
    // Both totals are sums of absolute quantities, so the signs are added here. A reception of 5
    // and a sale of 2 give a count of 2, 5 in and 2 out.
    _figures = {QString::number(t.count), QStringLiteral("+") + StockDialogRules::wholeStock(t.in) + QStringLiteral(" u."),
                QStringLiteral("-") + StockDialogRules::wholeStock(t.out) + QStringLiteral(" u.")};
    QWidget* strip = ManagementBlocks::buildMetricStrip(
        {{QStringLiteral("MOUVEMENTS FILTRÉS"), _figures.at(0), QStringLiteral("Journal d'audit local (SQLite)"), AppTheme::accentBlueOf(this)},
         {QStringLiteral("TOTAL ENTRÉES"), _figures.at(1), QStringLiteral("Réceptions, avoirs & stock initial"), AppTheme::primaryGreenOf(this)},
         {QStringLiteral("TOTAL SORTIES"), _figures.at(2), QStringLiteral("Ventes, casses, pertes & sorties"), AppTheme::accentRedOf(this)}},
        this);
    strip->setObjectName(QStringLiteral("stockMovementsFigures"));
    // There is no strip on the first call. Later the old one is hidden at once, since
    // deleteLater() leaves it alive until control returns to the event loop and it would show
    // beside the new one.
    if (_strip) {
        _figuresHolder->removeWidget(_strip);
        _strip->hide();
        _strip->deleteLater();
    }
    _strip = strip;
    _figuresHolder->addWidget(_strip);
    _body->setCurrentWidget(rows.isEmpty() ? _empty : static_cast<QWidget*>(_list));
}

// Asks the stack for its current page, so the answer holds even while the tab itself is not
// visible.
bool StockMovementsTab::isEmptyShown() const
{
    return _body->currentWidget() == _empty;
}

bool StockMovementsTab::areButtonsOnOneLine() const
{
    return _wide;
}

// The new width comes from the event; exactly kWideWidth (1300) still counts as wide, 1299 does
// not.
void StockMovementsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons(event->size().width() >= kWideWidth);
}

// Most resizes do not cross the limit and return at once, so the buttons change parent only when
// the arrangement really changes.
void StockMovementsTab::placeButtons(bool wide)
{
    if (wide == _wide)
        return;
    _wide = wide;
    if (wide) {
        // takeWidget() gives the buttons back without deleting them; adding them to the top row
        // then makes them children of the tab again.
        _buttonScroll->takeWidget();
        _topRow->addWidget(_buttons);
        _buttonScroll->hide();
    } else {
        _topRow->removeWidget(_buttons);
        // The scroll area leaves the widget at its own size, so the size given by the top row is
        // replaced by the natural one first.
        _buttons->adjustSize();
        _buttonScroll->setWidget(_buttons);
        _buttonScroll->show();
    }
    // Changing a widget's parent hides it, so it has to be shown again in both cases.
    _buttons->show();
}

QWidget* StockMovementsTab::dialogParent()
{
    return _context.window() ? _context.window() : window();
}

// False also when the tab was destroyed or hidden while permission was being asked. self is tested
// before isVisible(), which would otherwise run on a deleted object; for the same reason callers
// return at once on false.
bool StockMovementsTab::passGate(const QString& title, const QString& message)
{
    QPointer<StockMovementsTab> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, title, message, kStockPermission).has_value();
    return granted && self && isVisible();
}

void StockMovementsTab::openStockEntry()
{
    if (!passGate(QStringLiteral("Entrée de Stock"), QStringLiteral("Autorisation requise pour enregistrer une réception ou entrée de stock.")))
        return;
    // The guard inside passGate() ended with that call, so the dialog needs one of its own. The
    // context is reached through a member and may be used only while the tab exists.
    QPointer<StockMovementsTab> self(this);
    if (StockEntryDialog::ask(dialogParent()) && self)
        _context.loadData();
}

void StockMovementsTab::openStockExit()
{
    if (!passGate(QStringLiteral("Sortie de Stock / Casse"), QStringLiteral("Autorisation requise pour enregistrer une sortie ou perte de stock.")))
        return;
    QPointer<StockMovementsTab> self(this);
    if (StockExitDialog::ask(dialogParent()) && self)
        _context.loadData();
}

void StockMovementsTab::openTransfer()
{
    if (!passGate(QStringLiteral("Transfert Inter-Dépôts"), QStringLiteral("Autorisation requise pour transférer du stock entre dépôts.")))
        return;
    QPointer<StockMovementsTab> self(this);
    if (StockTransferDialog::ask(dialogParent()) && self)
        _context.loadData();
}

// Differs from the other three: changes are reported through a callback instead of a return value.
// The callback holds the guarded pointer and tests it on each call.
void StockMovementsTab::openWarehouses()
{
    if (!passGate(QStringLiteral("Gestion des Dépôts & Entrepôts"), QStringLiteral("Autorisation requise pour gérer les dépôts et entrepôts.")))
        return;
    QPointer<StockMovementsTab> self(this);
    WarehouseManagementDialog::showOver(dialogParent(), [self] {
        if (self)
            self->_context.loadData(true);
    });
}

void StockMovementsTab::sayUnavailable()
{
    showNotice(dialogParent(), QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::warning, 3000);
}
