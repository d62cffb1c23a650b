/*
 * Shows the window's loaded shifts as cards and closes one that was left open. Each data change in
 * the context passes through redraw, which refills the model, the count and the choice between
 * list and empty notice. The delegate's button and the Enter key both lead to
 * confirmForceCloseShift, which asks permission, then confirmation, writes the close and requests
 * a reload. The viewport's width is passed on to the delegate, because the height of a card
 * depends on it.
 */
#include "views/management/sessions_tab.h"

#include <stdexcept>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/shift_sealed_exception.h"
#include "core/database/shifts_store.h"
#include "providers/shift_provider.h"
#include "views/management/management_context.h"
#include "views/management/management_list_tab.h"
#include "views/management/sessions_tab_close_dialog.h"
#include "views/management/sessions_tab_delegate.h"
#include "views/management/sessions_tab_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"
#include "utils/log.h"

using namespace CartViews;

SessionsTab::SessionsTab(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("sessionsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    auto* title = new ElidingLabel(QStringLiteral("Historique des Clôtures & Sessions de Caisse"), this);
    title->setObjectName(QStringLiteral("sessionsTabTitle"));
    title->setMinimumWidth(60);
    // Ignored lets the title shrink below its text, down to the 60 minimum, so that a narrow
    // window shortens the title and not the count.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 17px; font-weight: 800;").arg(colourText(AppTheme::textOf(this))));
    header->addWidget(title, 1);
    _count = ManagementListTab::countLabel(QStringLiteral("sessionsTabCount"), this);
    _count->setFont(figuresFont(_count->font(), 14, true));
    header->addWidget(_count);
    column->addLayout(header);

    _body = new QStackedWidget(this);
    _model = new SessionsTabModel(this);
    _delegate = new SessionsTabDelegate(this);
    _delegate->setThemeContext(this);
    _list = ManagementListTab::cardList(QStringLiteral("sessionsTabList"), _model, _delegate, _body);
    // A card whose takings need more lines is taller than the others.
    _list->setUniformItemSizes(false);
    // Installed only after _list is set, because eventFilter reads _list on every event it
    // receives.
    _list->viewport()->installEventFilter(this);
    _body->addWidget(_list);
    _empty = new QLabel(QStringLiteral("Aucune session enregistrée."), _body);
    _empty->setObjectName(QStringLiteral("sessionsTabEmpty"));
    static_cast<QLabel*>(_empty)->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(colourText(AppTheme::textMutedOf(this))));
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    // No check for an open shift is needed here: the delegate emits this signal only for rows
    // whose IsOpenRole is true. The keyboard path below has to test it itself.
    connect(_delegate, &SessionsTabDelegate::closeRequested, this, [this](int row) { confirmForceCloseShift(_model->shiftAt(row)); });
    // Enter on the current card of an open shift asks to close it.
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() && SessionsTabModel::isOpen(_model->shiftAt(index.row())))
            confirmForceCloseShift(_model->shiftAt(index.row()));
    });
    connect(&_context, &ManagementContext::dataChanged, this, &SessionsTab::redraw);
    // The context may already hold its data, and no dataChanged would then come to fill the new
    // tab.
    redraw();
}

SessionsTab::~SessionsTab() = default;

QString SessionsTab::countText() const
{
    return _count->text();
}

bool SessionsTab::isEmptyShown() const
{
    return _body->currentWidget() == _empty;
}

bool SessionsTab::eventFilter(QObject* watched, QEvent* event)
{
    // The cards follow the list's own width, known only once the list itself is laid out.
    if (watched == _list->viewport() && event->type() == QEvent::Resize) {
        // The card heights depend on the width: the takings of a card wrap to fit it.
        const int width = _list->viewport()->width();
        // Resizes that change only the height are skipped: going from 800x600 to 800x400 lays
        // nothing out again. _laidOutWidth starts at -1, so the first resize always gets through.
        if (width != _laidOutWidth) {
            _laidOutWidth = width;
            _delegate->setCardWidth(width);
            // Queued, so that the list is laid out after the current resize event has ended and
            // not from within it. The delegate already has the new width by then, and its size
            // hints are computed from it.
            QMetaObject::invokeMethod(_list, &QListView::doItemsLayout, Qt::QueuedConnection);
        }
    }
    // The event is only observed; the list still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void SessionsTab::redraw()
{
    // Also reached with no shifts at all: the count then reads "0 session(s)" and the stack turns
    // to the empty notice.
    const QList<Shift>& shifts = _context.data().shifts;
    _model->setShifts(shifts);
    _count->setText(QString::number(shifts.size()) + QStringLiteral(" session(s)"));
    _body->setCurrentWidget(shifts.isEmpty() ? _empty : static_cast<QWidget*>(_list));
}

QWidget* SessionsTab::dialogParent()
{
    return _context.window() ? _context.window() : window();
}

void SessionsTab::confirmForceCloseShift(const Shift& shift)
{
    QPointer<SessionsTab> self(this);
    if (!ask(dialogParent(), QStringLiteral("Clôturer une Session de Caisse"),
             QStringLiteral("Autorisation requise pour clôturer manuellement la session de ") + shift.cashier_name + QStringLiteral("."),
             QStringLiteral("closeZReport")))
        return;
    // The tab is checked after each of the two dialogs, since either one can outlive it or see it
    // hidden. The order matters: self is tested before isVisible(), and the confirmation opens
    // only if the first pair of checks passed.
    if (!self || !isVisible() || !SessionsTabCloseDialog::confirm(shift, dialogParent()) || !self || !isVisible())
        return;
    RootHolders* h = holders(this);
    bool closed = false;
    try {
        // Thrown so that missing holders end in the general handler below, with the same notice as
        // a database failure. That handler returns, which is why h can be used without a test
        // after the try.
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        closed = h->database().shifts().forceCloseShift(shift.id);
    } catch (const ShiftSealedException& sealed) {
        // Counted and sealed at the till meanwhile: that close stands, the list catches up.
        showNotice(dialogParent(), QString::fromUtf8(sealed.what()), NoticeTone::warning, 4000);
        // The close made at the till is not in the loaded list yet, so this path reloads although
        // nothing was written here. The general failure below leaves the list as it is.
        _context.loadData(false);
        return;
    } catch (const std::exception& error) {
        kWarning("ManagementDialog") << "forced close of shift" << shift.id << "failed:" << error.what();
        showNotice(dialogParent(), QStringLiteral("Clôture impossible : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    // Does not return: the shift was closed elsewhere, so the station's own state and the list
    // still need refreshing.
    if (!closed)
        showNotice(dialogParent(), QStringLiteral("Cette session n'est plus ouverte : elle a déjà été clôturée."), NoticeTone::warning, 4000);
    // The station's own shift state must stop selling into the shift that was just closed.
    if (h->hasShift()) {
        const std::optional<Shift> active = h->shift().activeShift();
        // Only the station's own active shift matters. Closing a shift with another id leaves the
        // provider untouched.
        if (active && active->id == shift.id) {
            try {
                h->shift().loadActiveShift();
            } catch (const std::exception& error) {
                // Logged only, because the close is already settled in the database and the list
                // must still be reloaded.
                kWarning("ManagementDialog") << "active shift not reloaded:" << error.what();
            }
        }
    }
    _context.loadData(false);
}
