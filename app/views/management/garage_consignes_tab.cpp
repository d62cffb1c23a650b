/*
 * Builds and runs the deposits tab: three figures, a creation button, filter chips, and a stack
 * that shows either the card list or an empty page. Deposits, orders and customers are read from
 * the panel when needed; the tab itself keeps the filter value and its widgets. Figures, chips and
 * cards are filled by redraw(), which the constructor does not call, so they wait for a first
 * redraw() or setFilter(). A refund starts from the delegate's refundRequested signal. After a
 * stored creation or refund the tab has the panel reload instead of editing its own model.
 */
#include "views/management/garage_consignes_tab.h"

#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/bakery_look.h"
#include "views/management/consigne_dialogs.h"
#include "views/management/garage_consigne_delegate.h"
#include "views/management/garage_consigne_model.h"
#include "views/management/garage_look.h"
#include "views/management/garage_rules.h"
#include "views/management/garage_workshop_panel.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Shortens "returned_refunded" to consigne_filter_refunded; other values are appended unchanged,
// so "held" gives consigne_filter_held.
QString chipName(const QString& value)
{
    if (value == u"returned_refunded")
        return QStringLiteral("consigne_filter_refunded");
    return QStringLiteral("consigne_filter_") + value;
}

} // namespace

// The panel is kept by reference, so it must outlive the tab.
GarageConsignesTab::GarageConsignesTab(GarageWorkshopPanel& panel, QWidget* parent)
    : QWidget(parent)
    , _panel(panel)
{
    setObjectName(QStringLiteral("garage_consignes_tab"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(16, 12, 16, 8);
    _column->setSpacing(10);

    _summary = new QGridLayout();
    _summary->setSpacing(10);
    QWidget* held = BakeryLook::kpiPill(AppTheme::accentOrangeOf(this), QStringLiteral("account_balance_wallet"), QStringLiteral("Consignes détenues"),
                                        QString(), QStringLiteral("consigne_kpi_held_value"), this);
    QWidget* waiting = BakeryLook::kpiPill(AppTheme::accentBlueOf(this), QStringLiteral("timer"), QStringLiteral("En attente"), QString(),
                                           QStringLiteral("consigne_kpi_waiting"), this);
    QWidget* refunded = BakeryLook::kpiPill(AppTheme::primaryGreenOf(this), QStringLiteral("assignment_return"), QStringLiteral("Remboursées"),
                                            QString(), QStringLiteral("consigne_kpi_refunded"), this);
    _pills = {held, waiting, refunded};
    // Each label is found by the object name given to kpiPill() above; the two strings must stay
    // equal, because redraw() writes through these pointers.
    _kpiHeldValue = held->findChild<QLabel*>(QStringLiteral("consigne_kpi_held_value"));
    _kpiWaiting = waiting->findChild<QLabel*>(QStringLiteral("consigne_kpi_waiting"));
    _kpiRefunded = refunded->findChild<QLabel*>(QStringLiteral("consigne_kpi_refunded"));
    _create = new QPushButton(QStringLiteral("+ Nouvelle Consigne"), this);
    _create->setObjectName(QStringLiteral("garage_new_consigne_btn"));
    _create->setCursor(Qt::PointingHandCursor);
    styleButton(_create, GarageLook::amber(), Qt::white, 48, std::nullopt, true);
    connect(_create, &QPushButton::clicked, this, &GarageConsignesTab::openNewConsigne);
    _column->addLayout(_summary);

    // The first callback builds the chip of one filter value, the second sends a choice to
    // setFilter(). _chips is the list that refreshChips() walks later.
    _column->addWidget(BakeryLook::chipStrip(
        GarageRules::consigneFilters(),
        [](const QString& value, QWidget* holder) { return GarageLook::filterChip(chipName(value), QString(), holder); },
        [this](const QString& value) { setFilter(value); }, _chips, this));

    _body = new QStackedWidget(this);
    _model = new GarageConsigneModel(this);
    _delegate = new GarageConsigneDelegate(this);
    _delegate->setThemeContext(this);
    _list = BakeryLook::cardList(QStringLiteral("consigne_list"), _model, _delegate, _body);
    // The list must be added before the empty page: redraw() and isEmptyShown() rely on the list
    // being page 0 and the empty page being page 1.
    _body->addWidget(_list);
    const QColor orange = AppTheme::accentOrangeOf(this);
    _body->addWidget(BakeryLook::emptyPage(
        QStringLiteral("consigne_empty"),
        [orange](QWidget* page) {
            QLabel* icon = iconLabel(QStringLiteral("sync"), 40, orange, page);
            icon->setFixedSize(72, 72);
            icon->setAlignment(Qt::AlignCenter);
            // Appended rather than set alone, since setStyleSheet() replaces the whole sheet and
            // would drop what iconLabel() had put there.
            icon->setStyleSheet(icon->styleSheet() + QStringLiteral("background: %1; border-radius: 16px;").arg(colourText(withAlpha(orange, 0.12))));
            return icon;
        },
        QStringLiteral("Aucune consigne dans cette catégorie"),
        QStringLiteral("Suivez les consignes sur pièces en échange standard (alternateurs, démarreurs, batteries, étriers) jusqu'à "
                       "restitution et remboursement."),
        this, _body));
    _column->addWidget(_body, 1);

    connect(_delegate, &GarageConsigneDelegate::refundRequested, this, &GarageConsignesTab::openRefund);
    // A starting width until the first resize event. 1280 selects mode 0, and as _mode is still -1
    // the summary is certain to be placed.
    arrange(1280);
}

// A value outside consigneFilters() is ignored and the current filter stays. Choosing the current
// filter again still redraws.
void GarageConsignesTab::setFilter(const QString& value)
{
    if (!GarageRules::consigneFilters().contains(value))
        return;
    _filter = value;
    redraw();
}

bool GarageConsignesTab::isEmptyShown() const
{
    return _body->currentIndex() == 1;
}

// Counts cover the whole list, not the filtered one: with 3 held and 2 refunded among 5 deposits
// the chips read 3, 2 and 5, whichever is selected.
void GarageConsignesTab::refreshChips()
{
    const QList<ConsigneDeposit>& deposits = _panel.consignes();
    const GarageRules::ConsigneFigures figures = GarageRules::consigneFigures(deposits);
    for (QPushButton* chip : _chips) {
        const QString value = chip->property("filter").toString();
        if (value == u"held")
            chip->setText(QStringLiteral("Détenues (") + QString::number(figures.held) + QStringLiteral(")"));
        else if (value == u"returned_refunded")
            chip->setText(QStringLiteral("Remboursées (") + QString::number(figures.refunded) + QStringLiteral(")"));
        else
            chip->setText(QStringLiteral("Toutes (") + QString::number(deposits.size()) + QStringLiteral(")"));
        // "all" is not a deposit status, and consigneStatusColour() would give it the muted
        // colour, so its blue is chosen here.
        const QColor colour = value == u"all" ? AppTheme::accentBlueOf(this) : GarageLook::consigneStatusColour(this, value);
        GarageLook::styleFilterChip(chip, colour, value == _filter, this);
    }
}

// The figures and chips take every deposit of the panel; only the cards go through the filter. The
// page is chosen from the filtered list, so the empty page can show while other filters still have
// deposits.
void GarageConsignesTab::redraw()
{
    const QList<ConsigneDeposit>& deposits = _panel.consignes();
    const GarageRules::ConsigneFigures figures = GarageRules::consigneFigures(deposits);
    _kpiHeldValue->setText(AppTheme::formatCurrency(figures.heldTtc));
    _kpiWaiting->setText(QString::number(figures.held));
    _kpiRefunded->setText(QString::number(figures.refunded));
    refreshChips();
    const QList<ConsigneDeposit> shown = GarageRules::filteredConsignes(deposits, _filter);
    _model->setDeposits(shown, _panel.ordersById());
    _body->setCurrentIndex(shown.isEmpty() ? 1 : 0);
}

void GarageConsignesTab::openNewConsigne()
{
    const std::optional<ConsigneDeposit> stored = ConsigneDialogs::askCreate(_panel.dialogParent(), _panel.customers(), _panel.orders());
    // Nothing follows when the dialog returns no deposit, or when the panel is no longer visible
    // once the dialog has closed.
    if (!stored || !_panel.isVisible())
        return;
    // Reloading first means the cards are up to date when the notice appears. The notice reads the
    // dialog's own result, which the reload does not touch.
    _panel.reloadAll();
    showNotice(this,
               QStringLiteral("Consigne enregistrée : ") + stored->part_label + QStringLiteral(" (")
                   + AppTheme::formatCurrency(stored->deposit_amount_ttc) + QStringLiteral(")."),
               NoticeTone::success, 4000, GarageLook::darkGreen());
}

void GarageConsignesTab::openRefund(const QString& depositId)
{
    // A copy, so the dialog works on a value that does not depend on the panel's list while it is
    // open.
    std::optional<ConsigneDeposit> deposit;
    for (const ConsigneDeposit& candidate : _panel.consignes())
        if (candidate.id == depositId)
            deposit = candidate;
    // The status is checked again in the panel's current list, whatever the card showed. An
    // unknown id or a deposit that is not held ends here without a notice.
    if (!deposit || !deposit->isHeld())
        return;
    const std::optional<ConsigneDeposit> refunded = ConsigneDialogs::askRefund(_panel.dialogParent(), *deposit, _panel.operatorName());
    if (!refunded || !_panel.isVisible())
        return;
    // A cash refund moves the shift's figures: the window reloads, and this panel after it.
    _panel.reloadAll();
    showNotice(this,
               QStringLiteral("Consigne remboursée (") + GarageRules::refundMethodLabel(refunded->refund_method) + QStringLiteral(") : ")
                   + AppTheme::formatCurrency(refunded->deposit_amount_ttc) + QStringLiteral("."),
               NoticeTone::success, 4000, GarageLook::darkGreen());
}

void GarageConsignesTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

// Margins are set before the early return because they change at 560, inside mode 2: going from
// 600 to 500 keeps the mode but narrows the sides from 16 to 10.
void GarageConsignesTab::arrange(int width)
{
    const int side = width < 560 ? 10 : 16;
    _column->setContentsMargins(side, 12, side, 8);
    // 1000 and up is mode 0, 640 to 999 is mode 1, below 640 is mode 2. The summary is placed
    // again only when the mode changes, not on each resize step.
    const int mode = width >= 1000 ? 0 : (width >= 640 ? 1 : 2);
    if (mode == _mode)
        return;
    _mode = mode;
    BakeryLook::placeSummary(_summary, _pills, _create, mode, 3);
}
