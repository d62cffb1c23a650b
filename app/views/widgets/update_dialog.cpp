/*
 * Shows an available update in a modal dialog and drives its download and the restart that applies
 * it. The constructor builds every widget once; afterwards the handlers change only _installing,
 * _error, _status and _progress, then call refresh(), which carries them to the widgets. Pressing
 * the main button starts a chain of download, short pause and restart, and a failure at either end
 * brings the dialog back to a state where the button can be pressed again. The chain is
 * asynchronous and can outlast the dialog, so its steps hold a guarded pointer.
 */
#include "views/widgets/update_dialog.h"

#include "config/root_holders.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/update_service.h"
#include "utils/log.h"
#include "utils/material_icons.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/pos_dialog_shell.h"

namespace {

// Gives the #AARRGGBB form, which keeps the alpha that a plain #RRGGBB would drop: the dimmed blue
// below, at 0.6 alpha, becomes #992563eb.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

} // namespace

// The dialog refuses to close only when the update is mandatory and the service offers a package
// here; without a package, a mandatory update would leave the user in a dialog with no way out.
UpdateDialog::UpdateDialog(const UpdateInfo& update, UpdateService& service, QWidget* parent)
    : QDialog(parent)
    , _update(update)
    , _service(service)
    , _mandatory(update.mandatory && service.offersPackageHere(update))
{
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(QStringLiteral("Mise à jour Kavri POS"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setFixedSize(48, 48);
    icon->setAlignment(Qt::AlignCenter);
    // The path is relative, so it is looked up from the working directory. A picture that does not
    // load gives a null pixmap, and a glyph of the icon font takes its place.
    const QPixmap picture(QStringLiteral("assets/images/kavri_icon.png"));
    if (!picture.isNull()) {
        icon->setPixmap(picture.scaled(44, 44, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        QFont iconFont(MaterialIcons::fontFamily());
        iconFont.setPixelSize(30);
        icon->setFont(iconFont);
        icon->setText(MaterialIcons::named(QStringLiteral("system_update")).text());
        icon->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px;")
                                .arg(css(AppTheme::accentBlueOf(this)), css(AppTheme::chipBgOf(this))));
    }
    header->addWidget(icon);
    auto* titles = new QVBoxLayout;
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Mise à jour Kavri POS"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    title->setFont(bold);
    // On a narrow window the name wraps beside its tag rather than running under it.
    title->setWordWrap(true);
    titleRow->addWidget(title);
    auto* tag = new QLabel(QStringLiteral("v") + update.version, this);
    tag->setObjectName(QStringLiteral("updateVersionTag"));
    tag->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 6px; padding: 2px 6px; font-weight: bold;")
                           .arg(css(AppTheme::accentBlueOf(this))));
    titleRow->addWidget(tag, 0, Qt::AlignTop);
    titleRow->addStretch();
    titles->addLayout(titleRow);
    auto* subtitle = new QLabel(update.title, this);
    subtitle->setObjectName(QStringLiteral("updateTitle"));
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    _close = new QToolButton(this);
    _close->setObjectName(QStringLiteral("updateClose"));
    _close->setToolTip(QStringLiteral("Fermer"));
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(22);
    _close->setFont(iconFont);
    _close->setText(MaterialIcons::named(QStringLiteral("close")).text());
    _close->setMinimumSize(44, 44);
    connect(_close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(_close, 0, Qt::AlignTop);
    outer->addLayout(header);

    // The <b> tag makes the label read its text as rich text, so the version is escaped, or a "<"
    // in it would be taken for markup. arg() applies to the second literal alone, before the
    // pieces are joined, so a "%1" in the version is left as it is.
    auto* versions = new QLabel(QStringLiteral("Actuelle : v") + UpdateService::currentVersion + QStringLiteral("  →  <b style=\"color:%1\">Nouvelle : v")
                                    .arg(css(AppTheme::primaryGreenOf(this)))
                                    + update.version.toHtmlEscaped() + QStringLiteral("</b>   ·   Linux (x86_64)"),
                                this);
    versions->setObjectName(QStringLiteral("updateVersions"));
    versions->setWordWrap(true);
    versions->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 8px; padding: 8px; }")
                                .arg(css(AppTheme::panelRecessedOf(this)), css(AppTheme::borderOf(this))));
    outer->addWidget(versions);
    outer->addWidget(new QLabel(QStringLiteral("Nouveautés et améliorations :"), this));
    auto* changes = new QLabel(this);
    changes->setObjectName(QStringLiteral("updateChangelog"));
    changes->setWordWrap(true);
    QStringList lines;
    for (const QString& entry : update.changelog)
        lines << QStringLiteral("✔ ") + entry.toHtmlEscaped();
    changes->setText(lines.join(QStringLiteral("<br>")));
    changes->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    changes->setStyleSheet(QStringLiteral("QLabel { background: transparent; padding: 8px; }"));
    // A long list of changes scrolls inside its card: the dialog keeps its height on a small
    // screen, and its status and buttons stay in view.
    auto* changesCard = new QScrollArea(this);
    changesCard->setObjectName(QStringLiteral("updateChangelogCard"));
    changesCard->setWidget(changes);
    // The label follows the width of the viewport, so with the horizontal bar off its words wrap
    // and the text can only grow downwards.
    changesCard->setWidgetResizable(true);
    changesCard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    changesCard->setMinimumHeight(48);
    // The selector names the card itself: without it, the border and background would also apply
    // to the label and scroll bars inside.
    changesCard->setStyleSheet(QStringLiteral("#updateChangelogCard { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                   .arg(css(AppTheme::cardOf(this)), css(AppTheme::borderOf(this))));
    changesCard->viewport()->setAutoFillBackground(false);
    // setWidget() turns this property on for the widget it is given, so it must be turned off
    // after that call for the card's background to show through.
    changes->setAutoFillBackground(false);
    outer->addWidget(changesCard, 1);

    auto* statusRow = new QHBoxLayout;
    _statusLabel = new QLabel(this);
    _statusLabel->setObjectName(QStringLiteral("updateStatus"));
    _statusLabel->setWordWrap(true);
    statusRow->addWidget(_statusLabel, 1);
    _percent = new QLabel(this);
    _percent->setObjectName(QStringLiteral("updatePercent"));
    statusRow->addWidget(_percent);
    outer->addLayout(statusRow);
    _bar = new QProgressBar(this);
    _bar->setObjectName(QStringLiteral("updateProgress"));
    // Steps of a tenth of a percent, finer than the whole percent of the label, so that the bar
    // moves smoothly.
    _bar->setRange(0, 1000);
    _bar->setTextVisible(false);
    _bar->setFixedHeight(6);
    outer->addWidget(_bar);
    _errorBox = new QLabel(this);
    _errorBox->setObjectName(QStringLiteral("updateError"));
    _errorBox->setWordWrap(true);
    _errorBox->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 8px; }")
                                 .arg(css(AppTheme::accentRedOf(this)), css(AppTheme::chipBgOf(this))));
    outer->addWidget(_errorBox);

    const QSize screen = parent ? parent->window()->size() : QSize(1366, 768);
    // Sized from the parent's window with 16 px left on each side: 1366 x 768 gives the upper
    // limits, 540 wide and at most 660 high, while a 400 x 480 window gives 368 and 448. The width
    // must be fixed before the buttons are laid out, because their arrangement is chosen from
    // width().
    setFixedWidth(std::clamp(screen.width() - 32, 320, 540));
    setMaximumHeight(std::clamp(screen.height() - 32, 320, 660));

    // The buttons carry their own look: under the application's sheet alone "Plus tard" would
    // take the width of its words with no room around them, and the main action would be green.
    _later = new QPushButton(QStringLiteral("Plus tard"), this);
    _later->setObjectName(QStringLiteral("updateLater"));
    _later->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 10px;"
                                         " padding: 0 18px; font-size: 14px; font-weight: 600; }")
                              .arg(css(AppTheme::textOf(this)), css(AppTheme::borderStrongOf(this))));
    _main = new QPushButton(this);
    _main->setObjectName(QStringLiteral("updateInstall"));
    // A deep blue in both themes: the dark theme's light accent would leave the white words pale.
    const QColor blue(0x25, 0x63, 0xEB);
    QColor dimmed = blue;
    dimmed.setAlphaF(0.6f);
    _main->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px; padding: 0 14px;"
                                        " font-size: 14px; font-weight: bold; }"
                                        "QPushButton:disabled { background: %2; color: #E6FFFFFF; }")
                             .arg(css(blue), css(dimmed)));
    _main->setIcon(glyphIcon(QStringLiteral("restart_alt"), Qt::white, 20));
    _main->setIconSize(QSize(20, 20));
    for (QPushButton* b : {_later, _main}) {
        b->setMinimumHeight(48);
        // Push buttons in a QDialog are auto-default, so Enter pressed elsewhere in the dialog
        // could otherwise set off one of them, the restart included.
        b->setAutoDefault(false);
    }
    // The words must be in place before the width test below, which measures the button by its
    // size hint.
    _main->setText(QStringLiteral("Redémarrer pour mettre à jour ➔"));
    connect(_later, &QPushButton::clicked, this, &QDialog::reject);
    connect(_main, &QPushButton::clicked, this, &UpdateDialog::_handleUpdateAndRestart);
    // Side by side at the right while both fit the dialog's width; on a narrow window the main
    // action takes the full width with "Plus tard" under it, rather than both being squeezed.
    auto* buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    buttons->setSpacing(10);
    const QMargins margins = outer->contentsMargins();
    // With the outer margins of 20 px, a 540 px dialog leaves 500 px for both buttons and the 10
    // px between them, and a 320 px one leaves 280.
    const int room = width() - margins.left() - margins.right();
    if (_later->sizeHint().width() + buttons->spacing() + _main->sizeHint().width() <= room) {
        buttons->addStretch();
        buttons->addWidget(_later);
        buttons->addWidget(_main);
    } else {
        buttons->setDirection(QBoxLayout::TopToBottom);
        buttons->addWidget(_main);
        buttons->addWidget(_later);
    }
    outer->addLayout(buttons);

    // Hides the progress and error rows first, so that the opening height is worked out for the
    // idle state.
    refresh();
    resize(width(), std::min(PosDialogShell::contentHeight(this, width()), maximumHeight()));
}

// Escape and the window's own close button also end up here, as do the two buttons connected to
// QDialog::reject, since it is virtual. Returning early therefore blocks every one of them for a
// mandatory update.
void UpdateDialog::reject()
{
    if (_mandatory)
        return;
    QDialog::reject();
}

// Must follow each change of the state fields, as nothing else updates these widgets once built.
// _status serves two places: the status line while installing, and the error box after a failure,
// which stays hidden if the text is empty.
void UpdateDialog::refresh()
{
    const bool closable = !_mandatory && !_installing;
    _close->setVisible(closable);
    _later->setVisible(closable);
    _statusLabel->setVisible(_installing);
    _percent->setVisible(_installing);
    _bar->setVisible(_installing);
    _statusLabel->setText(_status);
    _percent->setText(QString::number(int(_progress * 100)) + QStringLiteral("%"));
    // Both values are cut, not rounded: 0.4567 shows 45% and sets the bar to 456, so 100% appears
    // only at the very end.
    _bar->setValue(int(std::floor(_progress * 1000)));
    _errorBox->setVisible(!_installing && _error && !_status.isEmpty());
    _errorBox->setText(_status);
    _main->setText(_installing ? QStringLiteral("Installation en cours...") : QStringLiteral("Redémarrer pour mettre à jour ➔"));
    _main->setEnabled(!_installing);
}

void UpdateDialog::_handleUpdateAndRestart()
{
    // Resets what a failed attempt left behind, so the same button serves as a retry. refresh()
    // then disables it, which keeps a second download from being started during the first.
    _installing = true;
    _error = false;
    _status = QStringLiteral("Téléchargement de la mise à jour...");
    _progress = 0;
    refresh();
    // show() keeps the dialog on its stack, so it may be gone when a callback runs; the pointer
    // then reads null.
    QPointer<UpdateDialog> self(this);
    _service
        .downloadUpdate([self](double fraction) {
            if (!self || !self->isVisible())
                return;
            self->_progress = fraction;
            self->_status = QStringLiteral("Téléchargement : ") + QString::number(int(fraction * 100)) + QStringLiteral("%");
            self->refresh();
        })
        .then(qApp, [self](bool ok) {
            if (!self || !self->isVisible())
                return;
            if (!ok) {
                self->_installing = false;
                self->_error = true;
                // The service's own message is preferred; the fixed sentence covers the case where
                // it has none.
                self->_status = self->_service.statusMessage().value_or(QStringLiteral("Erreur lors du téléchargement de la mise à jour."));
                self->refresh();
                return;
            }
            self->_status = QStringLiteral("Application de la mise à jour & redémarrage...");
            self->refresh();
            // The pause lets the event loop paint the new status before the restart. With the
            // dialog as context, the timer's function is not called if the dialog is destroyed
            // first.
            QTimer::singleShot(600, self, [self] {
                if (!self)
                    return;
                self->_service.restartToUpdate().then(qApp, [self](bool started) {
                    // The service returns when it could not apply the package: never stay installing.
                    if (!self || started)
                        return;
                    // Same return to the idle state as after a failed download; when the restart
                    // has started, _installing stays set and the button stays disabled.
                    self->_installing = false;
                    self->_error = true;
                    self->_status = self->_service.statusMessage().value_or(QStringLiteral("Erreur lors du téléchargement de la mise à jour."));
                    self->refresh();
                });
            });
        });
}

// Blocks until the dialog closes. exec() runs its own event loop, which is what lets the
// download's continuations and the timer run meanwhile. `context` must not be null by the time its
// window is taken as parent, and that window also sets the dialog's size.
void UpdateDialog::show(QWidget* context, const UpdateInfo& update)
{
    RootHolders* holders = RootHolders::of(context);
    if (!holders) {
        kWarning("UpdateDialog") << "Opened outside the root view: no update service to install with";
        return;
    }
    UpdateDialog dialog(update, holders->updates(), context->window());
    dialog.exec();
}
