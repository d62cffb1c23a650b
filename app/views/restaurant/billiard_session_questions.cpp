// The two questions of the session dialog about a running game: the manual adjustment of its
// amount and its cancellation without billing, each behind its permission gate.

#include "views/restaurant/billiard_session_dialog.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/billiard_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

using BilliardLook::boldLabel;
using BilliardLook::kGreen;
using BilliardLook::kOrange;
using BilliardLook::signedAmount;

} // namespace

// Runs in three stages: the permission gate, a modal question that works on a local figure, then
// one call to the billiard state if the answer is Apply. Leaving by Annuler changes nothing, since
// nothing is written before that call. The session dialog stays open afterwards.
void BilliardSessionDialog::_handleAdjustAmount()
{
    playClick(this);
    const RestaurantTable shown = table();
    // The gate and the question can each outlast this dialog, which deletes itself when closed.
    // The guarded pointer turns null in that case, so it is tested before any member is used.
    QPointer<BilliardSessionDialog> self(this);
    const std::optional<PosUser> allowedBy = SupervisorAuthDialog::ensurePermission(
        this, QStringLiteral("AJUSTER LE MONTANT LOISIRS"),
        QStringLiteral("Autorisation responsable requise pour ajuster le tarif de ") + shown.name + QStringLiteral("."), QStringLiteral("applyDiscount"));
    // The order of the tests matters: stillOpen() reads the widget itself, so it may only run once
    // self is known to be non-null.
    if (!allowedBy || !self || !stillOpen())
        return;
    // Read after the gate, not before, so the question starts from the adjustment in force once
    // permission is given. The game may have ended during the wait, and then there is nothing to
    // adjust.
    const std::optional<BilliardSession> open = session();
    if (!open)
        return;

    // Holds the whole adjustment, not the change to it: an existing 5 followed by a tap on +10
    // gives 15. It may go below zero, which lowers the total.
    double working = open->manualAdjustment;
    PosDialogShell dialog({QStringLiteral("Ajustement manuel · ") + shown.name, QString(), QStringLiteral("tune"), _accent, 440, std::nullopt, true},
                          this);
    dialog.setObjectName(QStringLiteral("billiardAdjustDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    auto* box = new QFrame(body);
    box->setObjectName(QStringLiteral("billiardAdjustBox"));
    // The rule names the box by its id because QLabel is itself a QFrame: an unqualified style
    // would also draw the border around each label inside.
    box->setStyleSheet(QStringLiteral("#billiardAdjustBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(colourText(withAlpha(_accent, 0.06)), colourText(withAlpha(_accent, 0.3))));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(14, 10, 14, 10);
    auto* heading = new QLabel(QStringLiteral("Nouveau total jeu estimé"), box);
    heading->setAlignment(Qt::AlignCenter);
    auto* total = boldLabel(QString(), 28, AppTheme::textOf(this), box, "billiardAdjustTotal");
    total->setAlignment(Qt::AlignCenter);
    auto* current = boldLabel(QString(), 13, QColor::fromRgba(OrderPanelStyle::blue), box, "billiardAdjustCurrent");
    current->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(heading);
    boxColumn->addWidget(total);
    boxColumn->addWidget(current);
    column->addWidget(box);
    // Prices a copy of the session carrying the trial adjustment, so the real one is untouched
    // while the operator tries figures. The session is captured by value and the figure by
    // reference. The time is taken at each call, so the estimate moves on with a tap, not by
    // itself.
    const auto redisplay = [&, open] {
        BilliardSession::Changes changes;
        changes.manualAdjustment = working;
        total->setText(AppTheme::formatCurrency(open->copyWith(changes).calculateCurrentAmount(QDateTime::currentDateTime())));
        current->setText(QStringLiteral("Ajustement actuel : ") + signedAmount(working));
        current->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                   .arg(colourText(working >= 0 ? QColor::fromRgba(OrderPanelStyle::blue) : QColor(kOrange))));
    };
    auto* steps = new QHBoxLayout;
    steps->setSpacing(6);
    // Only positive steps need a sign added, as the number already brings its minus: 5 reads "+5"
    // and -20 reads "-20". The same number ends the object name, as in billiardAdjustStep_-20.
    for (const int step : {-20, -10, -5, 5, 10, 20}) {
        const QColor ink = step < 0 ? QColor::fromRgba(OrderPanelStyle::red) : QColor(kGreen);
        auto* b = new QPushButton((step > 0 ? QStringLiteral("+") : QString()) + QString::number(step), body);
        b->setObjectName(QStringLiteral("billiardAdjustStep_") + QString::number(step));
        // Buttons in a QDialog are auto-default, so a focused step would otherwise take the Enter
        // key from Apply.
        b->setAutoDefault(false);
        styleButton(b, withAlpha(ink, 0.1), ink, 46, withAlpha(ink, 0.5), true);
        // The step is captured by value because the loop variable is gone by the time of the tap.
        // The other locals can be references, since exec() keeps this function running while the
        // buttons are in use.
        QObject::connect(b, &QPushButton::clicked, &dialog, [&, step] {
            playClick(this);
            working += step;
            redisplay();
        });
        steps->addWidget(b);
    }
    column->addLayout(steps);
    auto* reset = new QPushButton(QStringLiteral("Réinitialiser à 0"), body);
    reset->setObjectName(QStringLiteral("billiardAdjustReset"));
    reset->setAutoDefault(false);
    styleButton(reset, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this));
    QObject::connect(reset, &QPushButton::clicked, &dialog, [&] {
        playClick(this);
        // Clears the adjustment altogether; it does not go back to the value the question opened
        // with.
        working = 0;
        redisplay();
    });
    column->addWidget(reset);
    redisplay();
    dialog.setBody(body);

    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    QPushButton* back = OrderPanelStyle::footerButton(footer, QStringLiteral("Annuler"), "billiardAdjustCancel");
    QPushButton* apply = OrderPanelStyle::footerButton(footer, QStringLiteral("Appliquer"), "billiardAdjustApply");
    styleButton(apply, QColor(kGreen), Qt::white, 46, std::nullopt, true);
    QObject::connect(back, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(apply);
    dialog.setFooter(footer);
    apply->setDefault(true);
    // The game is compared by id, because another may have been opened on the table while the
    // question was up, and the figure was worked out for the first.
    if (dialog.exec() != QDialog::Accepted || !self || !stillOpen() || !sameGame(open->id))
        return;
    // Passes the full new adjustment under the name of the person who passed the gate, who need
    // not be the logged-in operator.
    _holders.billiard().adjustManualAmount(_table.id, allowedBy->name, working);
}

const QStringList& BilliardSessionDialog::cancelReasons()
{
    // Built once and kept for the whole run, so the returned reference stays valid. The position
    // in the list serves as button id and object name suffix, and the first entry is the
    // preselected reason.
    static const QStringList reasons{QStringLiteral("Erreur de lancement"), QStringLiteral("Client parti rapidement"),
                                     QStringLiteral("Problème table / matériel"), QStringLiteral("Partie offerte (VIP)")};
    return reasons;
}

void BilliardSessionDialog::_handleCancelSession()
{
    playClick(this);
    const RestaurantTable shown = table();
    // Taken before the gate, so the permission concerns this very game; its id is compared again
    // at the end, covering both waits. With no open game, no permission is asked.
    const std::optional<BilliardSession> asked = session();
    if (!asked)
        return;
    QPointer<BilliardSessionDialog> self(this);
    const std::optional<PosUser> allowedBy = SupervisorAuthDialog::ensurePermission(
        this, QStringLiteral("ANNULER LA SESSION"),
        QStringLiteral("Autorisation responsable requise pour annuler la session ") + shown.name + QStringLiteral(" sans facturation."),
        QStringLiteral("voidOrder"));
    if (!allowedBy || !self || !stillOpen())
        return;

    const QColor red = QColor::fromRgba(OrderPanelStyle::red);
    PosDialogShell dialog({QStringLiteral("Annuler ") + shown.name + QStringLiteral(" sans encaisser ?"), QString(), QStringLiteral("warning"), red, 460,
                           std::nullopt, true},
                          this);
    dialog.setObjectName(QStringLiteral("billiardCancelDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    auto* text = new QLabel(QStringLiteral("Cette annulation sera enregistrée dans le journal d'audit du Rapport Z."), body);
    text->setWordWrap(true);
    column->addWidget(text);
    // Must agree with the chip checked at the start: checking a chip from code does not emit
    // idClicked, so confirming without a tap relies on this value.
    QString reason = cancelReasons().first();
    auto* group = new QButtonGroup(&dialog);
    group->setExclusive(true);
    auto* chips = new QVBoxLayout;
    chips->setSpacing(6);
    for (int i = 0; i < cancelReasons().size(); ++i) {
        auto* chip = new QPushButton(cancelReasons().at(i), body);
        chip->setObjectName(QStringLiteral("billiardCancelReason_") + QString::number(i));
        chip->setCheckable(true);
        chip->setChecked(i == 0);
        chip->setAutoDefault(false);
        chip->setMinimumHeight(44);
        // The focus rule comes last so that its border also wins on a chip that is both checked
        // and focused.
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 22px; padding: 6px 14px;"
                                           " font-weight: 600; text-align: left; }"
                                           " QPushButton:checked { background: %4; color: white; border-color: %4; }"
                                           " QPushButton:focus { border: 2px solid %5; }")
                                .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::textOf(this)), colourText(AppTheme::borderOf(this)),
                                     colourText(red), colourText(QColor::fromRgba(OrderPanelStyle::blue))));
        group->addButton(chip, i);
        chips->addWidget(chip);
    }
    QObject::connect(group, &QButtonGroup::idClicked, &dialog, [&](int id) {
        playClick(this);
        reason = cancelReasons().at(id);
    });
    column->addLayout(chips);
    dialog.setBody(body);

    auto* footer = new QWidget;
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    QPushButton* back = OrderPanelStyle::footerButton(footer, QStringLiteral("Retour"), "billiardCancelBack");
    QPushButton* confirm = OrderPanelStyle::footerButton(footer, QStringLiteral("Confirmer l'annulation"), "billiardCancelConfirm");
    styleButton(confirm, red, Qt::white, 46, std::nullopt, true);
    QObject::connect(back, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(confirm);
    dialog.setFooter(footer);
    // Enter takes the harmless answer: a game is never given away one key away.
    back->setDefault(true);
    // Without this, focus could start on a chip, and the space bar presses whichever button has
    // focus.
    back->setFocus();
    if (dialog.exec() != QDialog::Accepted || !self || !stillOpen() || !sameGame(asked->id))
        return;
    // Two names go along: the operator recorded on the session and the person who allowed the
    // cancellation. The table is read anew, as the copy taken at the start may be out of date
    // after two waits.
    _holders.billiard().cancelSession(_table.id, _resolveOperatorName(), reason, allowedBy->name, table());
    // The call changes state this dialog follows, so its existence is tested again before it
    // closes itself.
    if (self && stillOpen())
        accept();
}
