/*
 * Keeps the top of the session dialog in step with the current shift and routes typed keys to the
 * amount that the visible view edits. The header and banners are recomputed from the providers and
 * the shift passed in, mostly by changing texts and visibility on existing widgets. Keyboard
 * entry, saving and restoring of typed text all go through _typedTarget, so they agree on which
 * field of _state is live. Notices end in one static-style call that takes the window to cover,
 * which lets them outlast the dialog.
 */
#include "views/shifts/shift_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "config/app_theme.h"
#include "core/hardware/shift_report_figures.h"
#include "views/shifts/shift_notice.h"
#include "views/shifts/shift_numpad.h"
#include "views/widgets/typed_amount_key.h"

// The dialog's header, its two banners, its keyboard and its notices.

namespace F = ShiftReportFigures;

// An empty shift means that no session is open. Without an auth provider the history counts as not
// allowed, which also shortens the title.
void ShiftDialog::_rebuildHeader(const std::optional<Shift>& shift)
{
    const bool historyAllowed = _auth && _auth->canViewShiftHistory();
    _title->setText(historyAllowed ? QStringLiteral("Gestion de Session Caisse & Z-Report") : QStringLiteral("Session de Caisse"));
    if (shift) {
        _subtitle->setText(QStringLiteral("Session active ouverte le ")
                           + shift->start_time.toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm"))
                           + QStringLiteral(" • Caissier : ") + shift->cashier_name);
    }
    // Hidden when there is no shift, so the text left from the previous session is not seen.
    _subtitle->setVisible(shift.has_value());
    _historyButton->setVisible(!shift && historyAllowed);
    // At the start of the day, with no shift open, the close button gives way to the change of
    // operator: the user opens a session or hands over.
    const bool locked = _startOfDay && !shift;
    // A width of 0 is not taken as narrow. At 499 the short labels and the icon are used, at 500
    // the full ones.
    const bool compact = width() > 0 && width() < 500;
    _switchUserButton->setText(compact ? QStringLiteral("Quitter") : QStringLiteral("Changer d'opérateur"));
    QFont titleFont = _title->font();
    titleFont.setPixelSize(compact ? 14 : 17);
    _title->setFont(titleFont);
    if (compact) {
        QFont iconFont(MaterialIcons::fontFamily());
        iconFont.setPixelSize(20);
        _historyButton->setFont(iconFont);
        _historyButton->setText(MaterialIcons::named(QStringLiteral("schedule")).text());
        _historyButton->setFixedWidth(48);
    } else {
        // setFixedWidth in the narrow layout sets both the minimum and the maximum width, so both
        // must be released here, and the icon font replaced, or the full label would stay squeezed
        // into 48 pixels.
        _historyButton->setMinimumWidth(0);
        _historyButton->setMaximumWidth(QWIDGETSIZE_MAX);
        _historyButton->setFont(font());
        _historyButton->setText(QStringLiteral("Historique Z"));
    }
    _switchUserButton->setVisible(locked);
    _closeButton->setVisible(!locked);
}

void ShiftDialog::_rebuildBanners(const std::optional<Shift>& shift)
{
    const QList<Shift> pending = _shifts ? _shifts->pendingReconciliationShifts() : QList<Shift>();
    // A single session is named by date and cashier, several are merely counted. With none, the
    // old text remains but the banner is hidden below.
    if (pending.size() == 1) {
        const Shift& p = pending.first();
        _pendingText->setText(QStringLiteral("Session antérieure du ") + p.start_time.toString(QStringLiteral("dd/MM HH:mm"))
                              + QStringLiteral(" (") + p.cashier_name + QStringLiteral(") en attente de comptage réel."));
    } else if (pending.size() > 1) {
        _pendingText->setText(QString::number(pending.size())
                              + QStringLiteral(" sessions antérieures en attente de comptage réel (clôture responsable requise)."));
    }
    _pendingBanner->setVisible(!pending.isEmpty());

    const bool alert = shift && _shifts && _shifts->isCashDropAlertActive();
    if (alert) {
        const double threshold = _settings ? _settings->cashDropAlertThreshold() : 0;
        // The line wraps in a narrow dialog: an amount stays whole on one line.
        const auto unbroken = [this](double amount) { return money(amount).replace(u' ', QChar(0x00A0)); };
        // The expected cash is shown only to those allowed to see figures; others learn that the
        // threshold was reached, not how much the drawer should hold.
        if (figuresVisible())
            _cashDropLine2->setText(QStringLiteral("Espèces théoriques : ") + unbroken(F::expectedCash(*shift))
                                    + QStringLiteral(" (seuil configuré : ") + unbroken(threshold) + QStringLiteral(")"));
        else
            _cashDropLine2->setText(QStringLiteral("Seuil d'alerte configuré atteint (") + unbroken(threshold) + QStringLiteral(")."));
        // The button is offered only if the movements tab was built.
        _cashDropButton->setVisible(_builtTabs.contains(ShiftTabKind::movements));
    }
    // Also requires that the tabs were last built with a shift; an unset value counts as no.
    _cashDropBanner->setVisible(alert && _builtWithShift.value_or(false));
}

// Returns pointers into _state, owned by the dialog, for the amount being typed. The second one
// exists only for the starting cash. Both are null when nothing may be typed, as on the close tab
// during a close, so the count stays as submitted.
std::pair<QString*, bool*> ShiftDialog::_typedTarget()
{
    const std::optional<Shift> shift = _shifts ? _shifts->activeShift() : std::nullopt;
    if (!shift)
        return {&_state.startCash, &_state.startCashUntouched};
    if (currentTab() == ShiftTabKind::movements)
        return {&_state.movementAmount, nullptr};
    if (currentTab() == ShiftTabKind::close && !_state.isClosing)
        return {&_state.countedCash, nullptr};
    return {nullptr, nullptr};
}

QVariant ShiftDialog::typedEntry() const
{
    // The const_cast is needed because _typedTarget hands out writable pointers; they are only
    // read here.
    const auto [target, untouched] = const_cast<ShiftDialog*>(this)->_typedTarget();
    if (!target)
        return QVariantList();
    // Text first, then the untouched flag, or an invalid QVariant where the view has none.
    // setTypedEntry relies on this order and on the size of 2.
    return QVariantList {*target, untouched ? QVariant(*untouched) : QVariant()};
}

// Writes into the view shown now, not the one the entry was saved from, so the same view must be
// back before this is called. The empty list that typedEntry gives without a target is ignored.
void ShiftDialog::setTypedEntry(const QVariant& entry)
{
    const auto [target, untouched] = _typedTarget();
    const QVariantList saved = entry.toList();
    if (!target || saved.size() != 2)
        return;
    *target = saved.at(0).toString();
    if (untouched && saved.at(1).isValid())
        *untouched = saved.at(1).toBool();
    refreshBodies();
}

void ShiftDialog::keyPressEvent(QKeyEvent* event)
{
    // The keyboard types on the amount of the view shown, as the numpad does; a focused text
    // field (the movement reason) has taken its keys before they reach here.
    const std::optional<Shift> shift = _shifts ? _shifts->activeShift() : std::nullopt;
    const auto [target, untouched] = _typedTarget();
    const QString typed = event->text();
    QString key;
    // Backspace is recognised by its key code, since its text is a control character and not an
    // amount key.
    if (event->key() == Qt::Key_Backspace)
        key = ShiftNumpad::kBackspace;
    else
        key = typedAmountKey(typed);
    // Ctrl combinations are left to the normal handling, so a shortcut does not type a digit.
    if (target && !key.isEmpty() && event->modifiers().testFlag(Qt::ControlModifier) == false) {
        ShiftNumpad::applyKey(*target, key, untouched);
        refreshBodies();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter opens the shift from the opening view; elsewhere it never closes the dialog.
        if (!shift)
            openShiftFromView();
        // Accepted even when a shift is open, because QDialog would otherwise click its default
        // button on Enter.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ----- notices -----------------------------------------------------------------------------------

void ShiftDialog::showNotice(const QString& text, Notice kind)
{
    showNoticeOver(this, text, kind);
}

void ShiftDialog::showNoticeOver(QWidget* window, const QString& text, Notice kind, int milliseconds)
{
    // Callers pass the parent's window as it is, which is null for a dialog without a parent.
    if (!window)
        return;
    const QColor background = kind == Notice::success ? AppTheme::primaryGreenOf(window)
                              : kind == Notice::warning ? AppTheme::accentOrangeOf(window)
                                                        : AppTheme::accentRedOf(window);
    new ShiftNotice(window, text, background, milliseconds);
}
