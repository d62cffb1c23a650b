/*
 * Shows the recap of the wizard's drafts and starts the final setup. refresh throws away the
 * grid's rows and builds them again from the drafts, since which rows appear depends on the chosen
 * mode, trade and optional fields. _addRow and _addDivider fill the grid through a shared line
 * counter, and _addRow also records the texts that rows returns. The same refresh drives the
 * progress box and the finish button from the finishing flag, so it has to be called whenever the
 * state changes.
 */
#include "views/setup/setup_summary_step.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "config/app_theme.h"
#include "views/setup/setup_operating_mode_labels.h"
#include "views/setup/setup_recovery_code_card.h"
#include "views/setup/setup_wizard_state.h"
#include "views/setup/setup_wizard_widgets.h"

using namespace SetupWidgets;

namespace {

QString rateText(double rate)
{
    const double whole = std::round(rate);
    if (std::abs(rate - whole) < 0.001)
        return QString::number(qint64(whole));
    return QString::number(rate, 'f', 1);
}

// A value made only of blanks counts as missing. Otherwise the trimmed text is returned, not the
// original.
QString orDefault(const QString& value, const QString& fallback)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

} // namespace

SetupSummaryStep::SetupSummaryStep(SetupWizardState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("setupStepSummary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(title(this, QStringLiteral("Prêt à Synchroniser & Encaisser !")));
    column->addWidget(text(this, QStringLiteral("Vérifiez le récapitulatif de votre configuration avant de lancer Kavri POS.")));

    _box = box(this, QStringLiteral("setupSummaryBox"));
    _grid = new QGridLayout(_box);
    _grid->setContentsMargins(16, 12, 16, 12);
    _grid->setHorizontalSpacing(12);
    _grid->setVerticalSpacing(4);
    _grid->setColumnStretch(0, 2);
    _grid->setColumnStretch(1, 3);
    column->addWidget(_box);

    _recovery = new SetupRecoveryCodeCard(_state, QStringLiteral("setupSummaryRecovery"), this);
    column->addWidget(_recovery);

    _progress = box(this, QStringLiteral("setupFinishProgress"));
    auto* progressRow = new QHBoxLayout(_progress);
    progressRow->setContentsMargins(16, 12, 16, 12);
    progressRow->addWidget(glyph(_progress, QStringLiteral("sync"), 22, AppTheme::accentBlueOf(this)));
    _progressText = new QLabel(_progress);
    _progressText->setObjectName(QStringLiteral("setupFinishProgressText"));
    _progressText->setWordWrap(true);
    progressRow->addWidget(_progressText, 1);
    column->addWidget(_progress);

    // Created without text because the caption depends on the ERP mode, which refresh reads.
    _finish = button(this, QStringLiteral("setupFinishButton"), QString(), QStringLiteral("check"), QStringLiteral("success"));
    _finish->setMinimumHeight(56);
    connect(_finish, &QPushButton::clicked, this, [this] { _state.finishSetup(); });
    column->addWidget(_finish);
    column->addStretch(1);
    // Comes last, as refresh uses the grid, the recovery card, the progress box and the button.
    refresh();
}

// Writes one label and value pair at the given line and moves the caller's counter on, so calls
// must follow the order wanted on screen.
void SetupSummaryStep::_addRow(int& line, const QString& label, const QString& value, bool highlight)
{
    auto* name = new QLabel(label, _box);
    name->setProperty("role", QStringLiteral("muted"));
    name->setWordWrap(true);
    auto* shown = new QLabel(value, _box);
    shown->setObjectName(QStringLiteral("setupSummaryValue"));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shown->setWordWrap(true);
    // Leaves room for two lines of text plus 4 pixels: a line spacing of 16 gives 36. A longer
    // value is cut on screen but stays whole in _rows.
    shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 2 + 4);
    keepHeight(name);
    keepHeight(shown);
    // The colour is fixed in the style sheet when the row is built, so a changed theme colour
    // reaches it with the next refresh.
    shown->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;")
                             .arg((highlight ? AppTheme::accentBlueOf(this) : AppTheme::textOf(this)).name()));
    _grid->addWidget(name, line, 0);
    _grid->addWidget(shown, line, 1);
    ++line;
    _rows.append({label, value});
}

// Uses up a grid line but adds nothing to _rows, so an index into rows() is not a grid line
// number.
void SetupSummaryStep::_addDivider(int& line)
{
    auto* divider = new QFrame(_box);
    divider->setObjectName(QStringLiteral("setupDivider"));
    _grid->addWidget(divider, line, 0, 1, 2);
    ++line;
}

QList<QPair<QString, QString>> SetupSummaryStep::rows() const
{
    return _rows;
}

void SetupSummaryStep::refresh()
{
    const SetupWizardDrafts& d = _state.drafts();
    // takeAt hands the item over but leaves its widget alive as a child of _box, so both are
    // deleted. The widget goes first because it is reached through the item. Row labels do not
    // survive a refresh, so no pointer to one should be kept.
    while (QLayoutItem* item = _grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cleared along with the grid, or rows() would return the old pairs followed by the new ones.
    _rows.clear();
    int line = 0;
    _addRow(line, QStringLiteral("Mode de fonctionnement :"),
            d.erpMode ? QStringLiteral("Synchronisé avec Kavri ERP (") + SetupWizardState::urlWithoutApiPath(d.serverUrl) + u')'
                      : QStringLiteral("Mode Autonome (Hors-ligne)"),
            d.erpMode);
    _addDivider(line);
    _addRow(line, QStringLiteral("Enseigne / Magasin :"), d.storeName);
    // The address and the ICE are optional, and an empty one gets no row at all.
    if (!d.address.isEmpty())
        _addRow(line, QStringLiteral("Adresse :"), d.address);
    if (!d.ice.isEmpty())
        _addRow(line, QStringLiteral("ICE :"), d.ice);
    // The fallback is for display only; the draft itself stays blank.
    _addRow(line, QStringLiteral("Poste de caisse :"), orDefault(d.stationName, QStringLiteral("Caisse Principale")));
    _addRow(line, QStringLiteral("Administrateur :"), orDefault(d.adminName, QStringLiteral("Administrateur")));
    _addRow(line, QStringLiteral("Mode Métier :"), SetupOperatingModeLabels::label(d.mode), true);
    _addRow(line, QStringLiteral("Régime TVA :"),
            d.vatDisabled ? QStringLiteral("Sans TVA (Optionnel / Forfaitaire)")
                          : QStringLiteral("Avec TVA (Défaut ") + rateText(d.vatRate) + QStringLiteral("%)"));
    // Follows the condition under which the store step shows its restaurant box, so settings
    // hidden there are not listed here.
    if (d.isHospitality()) {
        _addRow(line, QStringLiteral("Rôle Appareil (LAN) :"), SetupOperatingModeLabels::roleLabel(d.role));
        // An address typed before switching back to the main station stays in the draft, so the
        // role is tested as well as the text.
        if (d.role != DeviceRole::masterPos && !d.masterIp.trimmed().isEmpty())
            _addRow(line, QStringLiteral("IP Caisse Master :"), d.masterIp.trimmed());
        _addRow(line, QStringLiteral("Plan de Salle 2D :"), d.floorPlan ? QStringLiteral("Activé") : QStringLiteral("Désactivé"));
        _addRow(line, QStringLiteral("Workflow Cuisine :"),
                d.payFirst ? QStringLiteral("Fast-Food / Comptoir (Payer d'abord)") : QStringLiteral("Service à table classique"));
        _addRow(line, QStringLiteral("Mode Café Rapide :"), d.quickCafe ? QStringLiteral("Activé (1-clic Espèces)") : QStringLiteral("Standard"));
    }
    _addRow(line, QStringLiteral("Devise :"), d.currency);
    _addDivider(line);
    _addRow(line, QStringLiteral("Format Ticket :"), d.paperWidth);
    _addRow(line, QStringLiteral("Tiroir-Caisse :"), d.cashDrawer ? QStringLiteral("Activé") : QStringLiteral("Désactivé"));

    _recovery->refresh();
    _progress->setVisible(d.finishing);
    _progressText->setText(d.progressMessage);
    _finish->setText(buttonText(d.erpMode ? QStringLiteral("SYNCHRONISER LES PRODUITS & LANCER KAVRI POS")
                                          : QStringLiteral("LANCER KAVRI POS & COMMENCER LES VENTES")));
    _finish->setIcon(glyphIcon(d.finishing ? QStringLiteral("sync") : QStringLiteral("check"), QColor(Qt::white)));
    // While finishing is set, no second click can reach finishSetup. The button comes back only
    // when a refresh finds the flag cleared.
    _finish->setEnabled(!d.finishing);
}
