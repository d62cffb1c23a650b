/*
 * Builds the "À propos" page once in the constructor, then lets refresh() copy the update
 * service's state into the switch, the status lines and the buttons. The switch, the update dialog
 * button and a manual check each call the service and then refresh(). A check runs asynchronously,
 * so it refreshes twice: right after the start and again when its future finishes. The service is
 * held through a QPointer, tested before use because the service may be destroyed before the tab.
 */
#include "views/settings/settings_about_tab.h"

#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/update_service.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"
#include "views/widgets/update_dialog.h"

using namespace CartViews;

namespace {

// Looks beside the executable first, then under the current working directory. The first file that
// exists decides the result, even if it cannot be decoded. A null pixmap tells the constructor to
// draw a glyph instead.
QPixmap appIcon()
{
    for (const QString& path : { QCoreApplication::applicationDirPath() + QStringLiteral("/assets/images/kavri_icon.png"), QStringLiteral("assets/images/kavri_icon.png") })
        if (QFile::exists(path))
            return QPixmap(path);
    return QPixmap();
}

} // namespace

SettingsAboutTab::SettingsAboutTab(UpdateService& updates, QWidget* parent)
    : QWidget(parent)
    , _updates(&updates)
{
    setObjectName(QStringLiteral("settingsAboutTab"));
    // These colours are read once and written into the style sheets below. refresh() looks up its
    // own colours again for the status line and the check icon.
    const QColor text = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    const QColor accent = AppTheme::accentBlueOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);

    auto* product = new QFrame(this);
    product->setObjectName(QStringLiteral("settingsAboutProduct"));
    // The id selector keeps the border on this frame. QLabel derives from QFrame, so a plain
    // QFrame selector would also draw a box around the labels inside.
    product->setStyleSheet(QStringLiteral("#settingsAboutProduct { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* productRow = new QHBoxLayout(product);
    productRow->setContentsMargins(16, 14, 16, 14);
    productRow->setSpacing(14);
    auto* icon = new QLabel(product);
    icon->setFixedSize(48, 48);
    const QPixmap picture = appIcon();
    // Without a picture, a 28 pixel white glyph is centred on a 48 pixel accent tile. A picture is
    // instead fitted into the square with its proportions kept: 96 by 48 becomes 48 by 24.
    if (picture.isNull()) {
        icon->setPixmap(glyphIcon(QStringLiteral("point_of_sale"), Qt::white, 28).pixmap(28, 28));
        icon->setAlignment(Qt::AlignCenter);
        icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(colourText(accent)));
    } else {
        icon->setPixmap(picture.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    productRow->addWidget(icon);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("KAVRI POS"), product);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 20px; font-weight: 800; border: none;").arg(colourText(text)));
    auto* subtitle = new QLabel(QStringLiteral("Point de Vente Tactile & Synchronisation ERP"), product);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(colourText(muted)));
    names->addWidget(title);
    names->addWidget(subtitle);
    productRow->addLayout(names, 1);
    column->addWidget(product);

    auto* paragraph = new QLabel(QStringLiteral("Kavri POS est un logiciel de caisse enregistreuse tactile professionnel conçu pour les commerces, points de vente et "
                                                "boutiques. Il fonctionne en mode 100% autonome hors-ligne avec synchronisation continue vers Kavri ERP/CRM."),
                                 this);
    paragraph->setWordWrap(true);
    paragraph->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colourText(text)));
    column->addWidget(paragraph);

    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Spécifications Techniques"), this));
    auto* sheet = new QWidget(this);
    auto* sheetColumn = new QVBoxLayout(sheet);
    sheetColumn->setContentsMargins(0, 0, 0, 0);
    sheetColumn->setSpacing(6);
    // Version and build number come from the update service's constants, the same version that the
    // status line shows. Version 1.2.0 with build 7 would read "v1.2.0 (Build 7)".
    sheetColumn->addWidget(infoRow(QStringLiteral("Version"),
                                   QStringLiteral("v") + UpdateService::currentVersion + QStringLiteral(" (Build ")
                                       + QString::number(UpdateService::currentBuildNumber) + QLatin1Char(')'),
                                   sheet));
    sheetColumn->addWidget(infoRow(QStringLiteral("Compatibilité ERP"), QStringLiteral("Kavri ERP Cloud / Local"), sheet));
    // This value, like those of the rows before and after it, is fixed text that nothing queries
    // at run time, so it has to be edited by hand when the facts change.
    sheetColumn->addWidget(infoRow(QStringLiteral("Moteur de données"), QStringLiteral("SQLite FFI 3.45 (Local Hors-Ligne Autonome)"), sheet));
    sheetColumn->addWidget(infoRow(QStringLiteral("Pilotes Matériel"), QStringLiteral("ESC/POS 80mm/58mm, Tiroir RJ11, Douchette HID, NFC"), sheet));
    column->addWidget(sheet);

    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Mises à Jour Automatiques"), this));
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("settingsUpdatesCard"));
    card->setStyleSheet(QStringLiteral("#settingsUpdatesCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 12, 16, 14);
    cardColumn->setSpacing(10);
    auto* autoRow = new QWidget(card);
    autoRow->setMinimumHeight(48);
    auto* autoLine = new QHBoxLayout(autoRow);
    autoLine->setContentsMargins(0, 0, 0, 0);
    auto* autoTexts = new QVBoxLayout;
    autoTexts->setSpacing(2);
    auto* autoTitle = new QLabel(QStringLiteral("Vérification automatique au démarrage"), autoRow);
    autoTitle->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; border: none;").arg(colourText(text)));
    auto* autoLineText = new QLabel(QStringLiteral("Vérifie les nouvelles versions et affiche le bouton de mise à jour dans la barre d'en-tête."), autoRow);
    autoLineText->setWordWrap(true);
    autoLineText->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; border: none;").arg(colourText(muted)));
    autoTexts->addWidget(autoTitle);
    autoTexts->addWidget(autoLineText);
    autoLine->addLayout(autoTexts, 1);
    _autoCheck = new ToggleSwitch(autoRow);
    _autoCheck->setObjectName(QStringLiteral("settingsAutoCheckSwitch"));
    _autoCheck->setAccessibleName(autoTitle->text());
    // Uses clicked and not toggled: setChecked() in refresh() emits toggled but not clicked, so
    // showing the stored value does not write it back. That is why refresh() needs no signal
    // blocker.
    connect(_autoCheck, &QCheckBox::clicked, this, [this](bool on) {
        if (_updates)
            _updates->setAutoCheck(on);
        // Reads the setting back, so the switch ends up showing what the service holds and not
        // merely what was clicked.
        refresh();
    });
    autoLine->addWidget(_autoCheck);
    cardColumn->addWidget(autoRow);
    auto* divider = new QFrame(card);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(colourText(AppTheme::borderOf(this))));
    cardColumn->addWidget(divider);
    _status = new QLabel(card);
    _status->setObjectName(QStringLiteral("settingsUpdateStatus"));
    _status->setWordWrap(true);
    cardColumn->addWidget(_status);
    _message = new QLabel(card);
    _message->setObjectName(QStringLiteral("settingsUpdateMessage"));
    _message->setWordWrap(true);
    _message->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; border: none;").arg(colourText(muted)));
    cardColumn->addWidget(_message);
    QWidget* buttons = SettingsRows::responsiveRow(360, card, 10);
    _check = new QPushButton(QStringLiteral("Rechercher"), buttons);
    _check->setObjectName(QStringLiteral("settingsUpdateCheck"));
    // In a dialog, an auto-default button can be pressed by the Enter key. Turning this off keeps
    // Enter in another field from starting a check.
    _check->setAutoDefault(false);
    styleButton(_check, AppTheme::surfaceOf(this), accent, 44, accent, true);
    connect(_check, &QPushButton::clicked, this, &SettingsAboutTab::checkNow);
    _restart = new QPushButton(QStringLiteral("Redémarrer pour mettre à jour"), buttons);
    _restart->setObjectName(QStringLiteral("settingsUpdateRestart"));
    _restart->setAutoDefault(false);
    _restart->setIcon(glyphIcon(QStringLiteral("restart_alt"), Qt::white, 18));
    styleButton(_restart, accent, Qt::white, 44, std::nullopt, true);
    connect(_restart, &QPushButton::clicked, this, [this] {
        // The update is asked for at the moment of the click, since the one that made the button
        // visible may be gone. In that case no dialog opens, and refresh() hides the button.
        if (_updates && _updates->latestUpdate())
            UpdateDialog::show(this, *_updates->latestUpdate());
        refresh();
    });
    // responsiveRow() returns a plain QWidget, and the cast is unchecked, so its layout must be a
    // QBoxLayout. addStretch() is not part of QLayout, which is why the base type is not enough.
    static_cast<QBoxLayout*>(buttons->layout())->addWidget(_check);
    static_cast<QBoxLayout*>(buttons->layout())->addWidget(_restart);
    static_cast<QBoxLayout*>(buttons->layout())->addStretch(1);
    cardColumn->addWidget(buttons);
    column->addWidget(card);
    column->addStretch(1);
    // Comes last because refresh() uses the switch, both labels and both buttons without a null
    // check.
    refresh();
}

// Builds one line of the technical sheet, with a muted name on the left and a bold value on the
// right that takes the spare width. The row belongs to the given parent, which also supplies the
// colours; the caller still has to add it to a layout.
QWidget* SettingsAboutTab::infoRow(const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(16);
    auto* name = new QLabel(label, row);
    name->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    auto* shown = new QLabel(value, row);
    // The object name contains the visible label, as in "settingsInfo_Version", so rewording a
    // label also changes the name by which the value can be found.
    shown->setObjectName(QStringLiteral("settingsInfo_") + label);
    shown->setWordWrap(true);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Limits a wrapped value to about two lines: a line spacing of 17 pixels gives 17 * 2 + 6 =
    // 40. Longer text is cut off, not given a taller row.
    shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 2 + 6);
    shown->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textOf(parent))));
    line->addWidget(name);
    line->addWidget(shown, 1);
    return row;
}

// Starts a check without blocking the interface. The result is not taken from the future: once it
// finishes, refresh() reads the outcome from the service. The method does not test whether a check
// is already running; the button is protected by being disabled in refresh().
void SettingsAboutTab::checkNow()
{
    if (!_updates)
        return;
    // The tab is the watcher's parent, so closing the tab during a check destroys the watcher too
    // and the callback cannot reach a deleted tab.
    auto* watcher = new QFutureWatcher<std::optional<UpdateInfo>>(this);
    // Connected before setFuture(), so that a future which finishes quickly, or is already
    // finished, cannot have its signal missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // Deletion is deferred because this code runs inside a signal of the watcher itself.
        watcher->deleteLater();
        refresh();
    });
    watcher->setFuture(_updates->checkForUpdates(false));
    // Shows the running check at once, with the button disabled and the sync icon, provided the
    // service already reports that it is checking.
    refresh();
}

// Brings the controls in line with the service. The constructor, the user actions and the end of a
// check call it; no signal of the service is connected here. If the service is gone, the widgets
// keep their last contents.
void SettingsAboutTab::refresh()
{
    if (!_updates)
        return;
    const QColor accent = AppTheme::accentBlueOf(this);
    // Held in a local so that the text, the tone and the visibility of the restart button all
    // follow from the same answer.
    const std::optional<UpdateInfo> update = _updates->latestUpdate();
    _autoCheck->setChecked(_updates->autoCheckEnabled());
    if (update) {
        _status->setText(QStringLiteral("Mise à jour disponible : v") + update->version);
        _status->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; border: none;").arg(colourText(accent)));
    } else {
        _status->setText(QStringLiteral("Statut : Votre application est à jour (v") + UpdateService::currentVersion + QLatin1Char(')'));
        _status->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; border: none;").arg(colourText(AppTheme::primaryGreenOf(this))));
    }
    // The colour is set by the style sheets above; this property records the same state as a word
    // that can be read without parsing the text.
    _status->setProperty("tone", update ? QStringLiteral("update") : QStringLiteral("upToDate"));
    const std::optional<QString> message = _updates->statusMessage();
    _message->setText(message.value_or(QString()));
    // A missing message and an empty one are treated alike: the label is hidden, so it leaves no
    // blank line in the card.
    _message->setVisible(message.has_value() && !message->isEmpty());
    const bool checking = _updates->isChecking();
    // Disabled during a check so that a second click cannot start another one. The refresh() at
    // the end of the check enables it again once the service reports that it is idle.
    _check->setEnabled(!checking);
    _check->setIcon(glyphIcon(checking ? QStringLiteral("sync") : QStringLiteral("refresh"), accent, 18));
    _restart->setVisible(update.has_value());
}
