/*
 * Draws the state of the ERP link and of the station's devices, and replaces the whole drawing
 * whenever one of them signals a change. The constructor makes the parts that last, a scrolling
 * column and a footer, wires the signals to rebuild() and calls it once. rebuild() empties both
 * parts, reads the sync provider and fills one of two forms, each with the hardware block, whose
 * rows come from buildRow(). Widgets inside the column and footer live only until the next redraw,
 * so lasting state belongs in the providers and services, and no pointer to such a widget may be
 * kept.
 */
#include "views/sales_screen/sync_status_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/root_holders.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/scale_service.h"
#include "core/hardware/tpe_service.h"
#include "core/network/lan_mesh_service.h"
#include "providers/settings_provider.h"
#include "providers/sync_status_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/sales_screen/sales_screen.h"
#include "views/widgets/cell_mirror.h"
#include "views/widgets/form_look.h"
#include "views/widgets/pos_dialog_shell.h"

namespace {

// The alpha is written into the name, so the translucent tint made in banner() reaches the style
// sheet; a plain name() would drop it.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// A pixelSize of 0 keeps the font's own size. The label is made without a parent and gets one from
// the layout it ends up in.
QLabel* label(const QString& text, bool bold = false, int pixelSize = 0)
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    QFont font = l->font();
    font.setBold(bold);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    l->setFont(font);
    return l;
}

QLabel* icon(const QString& name, const QColor& colour, int size = 22)
{
    auto* l = new QLabel;
    l->setPixmap(glyphIcon(name, colour, size).pixmap(size, size));
    return l;
}

QWidget* banner(const QString& iconName, const QColor& colour, const QString& title, const QString& text)
{
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("syncBanner"));
    QColor tint = colour;
    tint.setAlphaF(0.12);
    // The rule is tied to the object name because a bare one would also apply to the labels inside
    // and frame each of them.
    box->setStyleSheet(QStringLiteral("#syncBanner { background: %1; border: 1px solid %2; border-radius: 10px; }").arg(css(tint), css(colour)));
    auto* row = new QHBoxLayout(box);
    row->addWidget(icon(iconName, colour), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->addWidget(label(title, true));
    column->addWidget(label(text));
    row->addLayout(column, 1);
    return box;
}

} // namespace

// Settles the type first, then the text. A network printer whose address is blank after trimming
// is treated as a system printer, so a lone colon and port are never shown. Any type other than
// system or network reads as USB.
PrinterStatusSummary PrinterStatusSummary::of(const QString& printMode, const QString& printerType, const QString& printerIp,
                                              qint64 printerPort, const QString& selectedSystemPrinter, bool reachable)
{
    PrinterStatusSummary s;
    // Returns before `reachable` is looked at: a disabled printer stays not ready even if it
    // answers.
    if (printMode == u"disabled") {
        s.text = QStringLiteral("Désactivée");
        return s;
    }
    const QString ip = printerIp.trimmed();
    const QString type = printerType == u"network" && ip.isEmpty() ? QStringLiteral("system") : printerType;
    s.ready = reachable;
    if (type == u"system") {
        const QString name = selectedSystemPrinter.trimmed();
        // A printer named Caisse gives "Caisse (Prête)" or "Caisse (En attente)". Without a name
        // the text speaks of the system driver or of detection instead.
        if (!name.isEmpty())
            s.text = name + QStringLiteral(" (") + (s.ready ? QStringLiteral("Prête") : QStringLiteral("En attente")) + QStringLiteral(")");
        else
            s.text = s.ready ? QStringLiteral("Pilote système prête") : QStringLiteral("Détection auto");
    } else if (type == u"network") {
        s.text = ip + QStringLiteral(":") + QString::number(printerPort) + QStringLiteral(" (")
                 + (s.ready ? QStringLiteral("Prête") : QStringLiteral("Hors ligne")) + QStringLiteral(")");
    } else {
        s.text = s.ready ? QStringLiteral("USB Direct prête") : QStringLiteral("USB déconnectée");
    }
    return s;
}

// `screen` must not be null: its window becomes the dialog's parent and supplies the sizes below.
// The pointer is kept for the holders, which each redraw asks for again, and for opening the
// settings.
SyncStatusDialog::SyncStatusDialog(SalesScreen* screen)
    : QDialog(screen->window())
    , _screen(screen)
{
    setObjectName(QStringLiteral("syncStatusDialog"));
    setWindowTitle(QStringLiteral("Synchronisation & État Matériel"));
    auto* outer = new QVBoxLayout(this);
    // It asks for its column's height, so that the dialog opens as tall as its content.
    auto* scroll = new FormScroll(this);
    _content = new QWidget;
    _column = new QVBoxLayout(_content);
    scroll->setWidget(_content);
    outer->addWidget(scroll, 1);
    // The buttons stay in sight below the scrolling column.
    auto* footer = new QWidget(this);
    _footer = new QHBoxLayout(footer);
    _footer->setContentsMargins(0, 8, 0, 0);
    outer->addWidget(footer);
    // The window's width less 32, held between 320 and 480: a window of 400 gives 368, one of 1280
    // gives 480. The lower bound wins on a very narrow window.
    setFixedWidth(std::min(480, std::max(320, screen->window()->width() - 32)));
    setMinimumHeight(std::min(640, screen->window()->height() - 32));
    if (RootHolders* h = screen->holders())
        connect(&h->sync(), &SyncProvider::changed, this, &SyncStatusDialog::rebuild);
    connect(&PrinterService::instance(), &PrinterService::statusChanged, this, &SyncStatusDialog::rebuild);
    connect(&ScaleService::instance(), &ScaleService::isConnectedChanged, this, &SyncStatusDialog::rebuild);
    // The scale row prints the weight, so a new reading has to redraw it.
    connect(&ScaleService::instance(), &ScaleService::lastWeightKgChanged, this, &SyncStatusDialog::rebuild);
    connect(&TpeService::instance(), &TpeService::modeChanged, this, &SyncStatusDialog::rebuild);
    connect(&TpeService::instance(), &TpeService::reachabilityChanged, this, &SyncStatusDialog::rebuild);
    connect(&LanMeshService::instance(), &LanMeshService::changed, this, &SyncStatusDialog::rebuild);
    // Must come before the resize below, which measures the filled column.
    rebuild();
    // Up to the window less its insets (Qt's own sizing would stop at two thirds of the screen).
    const int room = std::max(minimumHeight(), screen->window()->height() - 32);
    // In a window 800 high the minimum is 640 and the room 768, so content needing 700 gets 700,
    // 900 gets 768 and scrolls, and 300 gets 640. Taking the larger value for `room` keeps the
    // upper bound from falling below the lower one, which std::clamp requires.
    resize(width(), std::clamp(PosDialogShell::contentHeight(this, width()), minimumHeight(), room));
}

// Makes one clickable device line: icon, title over status, coloured dot and chevron. `name`
// becomes the row's object name, and with "Status" appended that of its status label, so the names
// must differ between rows to be found one by one.
QWidget* SyncStatusDialog::buildRow(const QString& iconName, const QString& title, const QString& statusText, const QColor& statusColor,
                                    int settingsTab, const char* name)
{
    auto* row = new QPushButton;
    row->setObjectName(QString::fromLatin1(name));
    row->setFlat(true);
    // Buttons in a dialog are auto-default otherwise, and Enter could then open a settings tab.
    row->setAutoDefault(false);
    // A push button takes its size hint from its own text and icon, not from a layout placed
    // inside it, so this minimum is what makes room for the two lines.
    row->setMinimumHeight(56);
    // The status and the tab are also kept as properties on the row itself, readable without going
    // through its labels.
    row->setProperty("statusText", statusText);
    row->setProperty("settingsTab", settingsTab);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(icon(iconName, statusColor));
    auto* texts = new QVBoxLayout;
    texts->addWidget(label(title, true));
    QLabel* status = label(statusText);
    status->setWordWrap(false);
    status->setObjectName(QString::fromLatin1(name) + QStringLiteral("Status"));
    texts->addWidget(status);
    layout->addLayout(texts, 1);
    QLabel* dot = label(QStringLiteral("●"));
    dot->setStyleSheet(QStringLiteral("color: %1;").arg(css(statusColor)));
    layout->addWidget(dot);
    layout->addWidget(icon(CellMirror::along(QStringLiteral("chevron_right"), layoutDirection()), AppTheme::textMutedOf(this), 20));
    // The dialog closes first and the settings open on the next turn of the event loop, once this
    // click handler has returned. The delayed step captures the guarded screen pointer and not
    // `this`, since the dialog may be gone by then; if the screen is gone too, nothing opens.
    QPointer<SalesScreen> screen(_screen);
    connect(row, &QPushButton::clicked, this, [this, screen, settingsTab] {
        accept();
        QTimer::singleShot(0, screen, [screen, settingsTab] {
            if (screen)
                screen->_openSettingsDialog(settingsTab);
        });
    });
    return row;
}

// Reads the settings and device services afresh and returns a new block for either form. It uses
// the holders without a test, so it may only be called after rebuild() has checked them.
QWidget* SyncStatusDialog::buildHardwareBlock()
{
    RootHolders* h = _screen->holders();
    const SettingsProvider& s = h->settings();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 8);
    QLabel* heading = label(QStringLiteral("ÉTAT MATÉRIEL & PÉRIPHÉRIQUES"), true, 11);
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(css(AppTheme::textSubtleOf(this))));
    column->addWidget(heading);
    const QColor grey = AppTheme::textMutedOf(this);
    const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
    const QColor teal = AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo);
    const QColor red = AppTheme::outcomeColor(AppTheme::Outcome::refusal);

    const PrinterStatusSummary printer = PrinterStatusSummary::of(s.printMode(), s.printerType(), s.printerIp(), s.printerPort(),
                                                                  s.selectedSystemPrinter(), PrinterService::instance().isPrinterConnected());
    // The number after the colour is the tab handed to _openSettingsDialog() on a click. It has to
    // change together with the tab numbers that method takes.
    column->addWidget(buildRow(QStringLiteral("print"), QStringLiteral("Imprimante tickets"), printer.text, printer.ready ? green : grey, 6,
                               "hardwarePrinterRow"));

    const bool scaleOn = s.scaleEnabled();
    // The setting comes first: a scale switched off shows as disabled and grey even if the service
    // still reports a connection.
    const bool scaleConnected = scaleOn && ScaleService::instance().isConnected();
    QString scaleText;
    if (!scaleOn) {
        scaleText = QStringLiteral("Désactivée");
    } else if (scaleConnected) {
        scaleText = s.scaleProtocol() + QStringLiteral(" connectée");
        // A missing reading counts as 0, and only a weight above 0 is printed, with three
        // decimals: 1.25 adds " (1.250 kg)".
        const double weight = ScaleService::instance().lastWeightKg().value_or(0);
        if (weight > 0)
            scaleText += QStringLiteral(" (") + QString::number(weight, 'f', 3) + QStringLiteral(" kg)");
    } else {
        scaleText = s.scaleProtocol() + QStringLiteral(" (") + s.scalePort() + QStringLiteral(")");
    }
    // Grey means switched off, green connected, and teal enabled but not connected; in that last
    // case the text names the protocol and port in use.
    column->addWidget(buildRow(QStringLiteral("scale"), QStringLiteral("Balance poids"), scaleText, !scaleOn ? grey : scaleConnected ? green : teal, 3,
                               "hardwareScaleRow"));
    const TpeService& terminal = TpeService::instance();
    const TpeMode terminalMode = terminal.getTpeMode();
    QString terminalText = QStringLiteral("Mode manuel autonome");
    // Manual mode keeps the text above and a grey dot, with no word on reachability. The other
    // modes add it after the link; whatever is neither manual nor network is worded as serial.
    if (terminalMode != TpeMode::manual)
        terminalText = (terminalMode == TpeMode::network ? QStringLiteral("Réseau IP (") + terminal.linkSettings().ipAddress + QStringLiteral(")")
                                                         : QStringLiteral("Liaison Série"))
                       + (terminal.isReachable() ? QStringLiteral(" connecté") : QStringLiteral(" hors ligne"));
    column->addWidget(buildRow(QStringLiteral("credit_card"), QStringLiteral("Terminal de paiement (TPE)"), terminalText,
                               terminalMode == TpeMode::manual ? grey : terminal.isReachable() ? green : red, 1, "hardwareTerminalRow"));
    const LanMeshService& mesh = LanMeshService::instance();
    // The server role is tested first, so a station that is both server and client is described as
    // the master, with its count of screens.
    const bool master = mesh.isServerRunning();
    const bool client = mesh.isClientConnected();
    const QString meshText = master ? QStringLiteral("Maître actif (%1 écran(s))").arg(mesh.clientCount())
                             : client ? QStringLiteral("Connecté (") + mesh.masterIp().value_or(QStringLiteral("LAN")) + u')'
                                      : QStringLiteral("Autonome");
    column->addWidget(buildRow(master || client ? QStringLiteral("wifi") : QStringLiteral("desktop_windows"), QStringLiteral("Réseau multi-écrans (LAN)"),
                               meshText, master || client ? green : grey, 11, "hardwareMeshRow"));
    return box;
}

// Empties the column and the footer, then builds the footer's close button and one of the two
// forms from current values. It runs from the constructor and from the signals wired there, so it
// must be able to run at any time, a click on one of its own widgets included.
void SyncStatusDialog::rebuild()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    // The casts give both layouts the one type that the braced list needs.
    for (QLayout* layout : {static_cast<QLayout*>(_column), static_cast<QLayout*>(_footer)}) {
        QLayoutItem* item = nullptr;
        // takeAt() hands over the layout item but leaves the widget it held alive, so the two are
        // disposed of separately. The stretches have no widget and are only deleted as items.
        while ((item = layout->takeAt(0))) {
            // Hidden at once: until its deferred deletion the old content would be drawn under the new.
            if (QWidget* old = item->widget()) {
                old->hide();
                // Deferred because the redraw may have been set off by one of these widgets, such
                // as the offline check box, which is then still inside its own signal.
                old->deleteLater();
            }
            delete item;
        }
    }
    SyncProvider& sync = h->sync();
    // This asks whether a server is set up, not whether it answers: a configured station that is
    // offline keeps the ERP form and shows its offline banner.
    _connected = sync.isConfigured();
    const QColor red = AppTheme::outcomeColor(AppTheme::Outcome::refusal);
    const QColor teal = AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo);
    const QColor orange = AppTheme::outcomeColor(AppTheme::Outcome::warning);
    QHBoxLayout* buttons = _footer;
    auto* close = new QPushButton(QStringLiteral("Fermer"));
    close->setObjectName(QStringLiteral("syncStatusClose"));
    close->setMinimumHeight(48);
    close->setMinimumWidth(120);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The stretch pushes the buttons to the right. The close button comes first in both forms, and
    // the form's own action is added after it.
    buttons->addStretch();
    buttons->addWidget(close);
    if (_connected) {
        const bool online = sync.isOnline();
        const int pending = sync.pendingCount();
        // Items the ERP refused for good are never sent again: they are not "all synchronised".
        const int failed = sync.failedCount();
        const QColor state = online ? AppTheme::accentBlueOf(this) : red;
        auto* title = new QHBoxLayout;
        title->addWidget(icon(online ? QStringLiteral("cloud_done") : QStringLiteral("cloud_off"), state, 26));
        title->addWidget(label(QStringLiteral("Synchronisation & État Matériel"), true, 17), 1);
        // The row is wrapped in a widget because the clearing loop above disposes of widgets only.
        // A bare layout added to the column would be removed while its labels stayed on the
        // dialog.
        auto* titleBox = new QWidget;
        titleBox->setLayout(title);
        _column->addWidget(titleBox);
        _column->addWidget(banner(online ? QStringLiteral("wifi") : QStringLiteral("wifi_off"), state,
                                  online ? QStringLiteral("Connecté au serveur Dolibarr/Kavri") : QStringLiteral("Mode Hors-ligne (SQLite Local Actif)"),
                                  online ? QStringLiteral("Toutes les ventes sont synchronisées en direct.")
                                         : QStringLiteral("Les encaissements et le stock fonctionnent normalement à 100% en local.")));
        auto* pendingRow = new QHBoxLayout;
        pendingRow->addWidget(icon(QStringLiteral("receipt_long"), orange));
        auto* texts = new QVBoxLayout;
        texts->addWidget(label(QStringLiteral("Synchronisation en attente"), true));
        // With 0 pending and 2 refused only the refusal line appears; with 3 and 2 both do; with 0
        // and 0 the line says that all is synchronised.
        if (pending >= 1 || failed < 1) {
            QLabel* pendingText = label(pending < 1 ? QStringLiteral("Tout est synchronisé avec le serveur Kavri ERP.")
                                                    : QString::number(pending) + QStringLiteral(" élément(s) en attente d'envoi (ventes, stock ou tiers)."));
            pendingText->setObjectName(QStringLiteral("syncPendingText"));
            texts->addWidget(pendingText);
        }
        if (failed >= 1) {
            QLabel* failedText = label(QString::number(failed) + QStringLiteral(" élément(s) refusé(s) par le serveur Kavri ERP, non renvoyé(s)."));
            failedText->setObjectName(QStringLiteral("syncFailedText"));
            failedText->setStyleSheet(QStringLiteral("color: %1;").arg(css(red)));
            texts->addWidget(failedText);
        }
        pendingRow->addLayout(texts, 1);
        // Counts the pending items alone, so it can read 0 next to a line about refused ones.
        QLabel* tag = label(QString::number(pending), true);
        tag->setObjectName(QStringLiteral("syncPendingTag"));
        // Both uses of %1 are filled by the single arg() call.
        tag->setStyleSheet(pending >= 1 ? QStringLiteral("border: 1px solid %1; color: %1; border-radius: 8px; padding: 2px 8px;").arg(css(orange))
                                        : QStringLiteral("border: 1px solid %1; border-radius: 8px; padding: 2px 8px;").arg(css(AppTheme::borderOf(this))));
        pendingRow->addWidget(tag, 0, Qt::AlignVCenter);
        auto* pendingBox = new QWidget;
        pendingBox->setLayout(pendingRow);
        _column->addWidget(pendingBox);
        _column->addWidget(buildHardwareBlock());
        // The subtitle wraps under the switch: a check box's own text never wraps, and would
        // widen the column past the dialog.
        auto* offlineBox = new QWidget;
        auto* offlineColumn = new QVBoxLayout(offlineBox);
        offlineColumn->setContentsMargins(0, 0, 0, 0);
        offlineColumn->setSpacing(2);
        auto* offline = new QCheckBox(QStringLiteral("Simuler Mode Hors-ligne"));
        offline->setObjectName(QStringLiteral("syncForceOffline"));
        offline->setMinimumHeight(40);
        // Set before the signal is connected; otherwise drawing a ticked box would itself call
        // toggleForceOffline().
        offline->setChecked(sync.isForceOffline());
        if (sync.isForceOffline())
            offline->setStyleSheet(QStringLiteral("color: %1;").arg(css(red)));
        // The holders are captured as a plain pointer, here and in the sync button below, so they
        // must outlive these widgets.
        connect(offline, &QCheckBox::toggled, this, [h](bool on) { h->sync().toggleForceOffline(on); });
        offlineColumn->addWidget(offline);
        QLabel* offlineHint = label(QStringLiteral("Permet de tester les ventes hors-ligne sans couper le Wi-Fi"), false, 12);
        offlineHint->setObjectName(QStringLiteral("syncForceOfflineHint"));
        offlineColumn->addWidget(offlineHint);
        _column->addWidget(offlineBox);
        // The message is optional and is dereferenced only once it is known to be there; without
        // one the line is left out.
        if (sync.lastMessage()) {
            QLabel* status = label(QStringLiteral("Statut : ") + *sync.lastMessage(), false, 11);
            QFont italic = status->font();
            italic.setItalic(true);
            status->setFont(italic);
            _column->addWidget(status);
        }
        auto* now = new QPushButton(sync.isSyncing() ? QStringLiteral("Synchronisation…") : QStringLiteral("Synchroniser maintenant"));
        now->setObjectName(QStringLiteral("syncNow"));
        now->setProperty("filled", true);
        now->setMinimumHeight(48);
        now->setMinimumWidth(200);
        now->setAutoDefault(false);
        // Text and enabled state are taken at the moment of drawing, so the button comes back to
        // life through the next redraw and not by itself.
        now->setEnabled(!sync.isSyncing());
        connect(now, &QPushButton::clicked, this, [h] { h->sync().triggerSync(); });
        buttons->addWidget(now);
    } else {
        auto* title = new QHBoxLayout;
        title->addWidget(icon(QStringLiteral("dns"), teal, 26));
        title->addWidget(label(QStringLiteral("Mode Autonome Local & Matériel"), true, 17), 1);
        auto* titleBox = new QWidget;
        titleBox->setLayout(title);
        _column->addWidget(titleBox);
        _column->addWidget(banner(QStringLiteral("check_circle"), teal, QStringLiteral("Base Locale SQLite Active"),
                                  QStringLiteral("Kavri POS fonctionne en totale autonomie. Toutes les ventes, les stocks, les articles et les rapports sont conservés localement.")));
        _column->addWidget(buildHardwareBlock());
        auto* note = new QFrame;
        note->setObjectName(QStringLiteral("syncOptionalNote"));
        note->setStyleSheet(QStringLiteral("#syncOptionalNote { border: 1px solid %1; border-radius: 10px; }").arg(css(AppTheme::borderOf(this))));
        auto* noteRow = new QHBoxLayout(note);
        noteRow->addWidget(icon(QStringLiteral("cloud_sync"), AppTheme::textMutedOf(this)));
        noteRow->addWidget(label(QStringLiteral("Optionnel : connectez un serveur Kavri ERP/Dolibarr via les Paramètres pour centraliser plusieurs magasins.")), 1);
        _column->addWidget(note);
        auto* settingsButton = new QPushButton(QStringLiteral("Paramètres Connexion"));
        settingsButton->setObjectName(QStringLiteral("syncSettings"));
        settingsButton->setMinimumHeight(48);
        settingsButton->setMinimumWidth(180);
        settingsButton->setAutoDefault(false);
        QPointer<SalesScreen> screen(_screen);
        // Same order as in buildRow(): close, then open the settings on the next turn of the event
        // loop. No tab is passed, so the method's default applies.
        connect(settingsButton, &QPushButton::clicked, this, [this, screen] {
            accept();
            QTimer::singleShot(0, screen, [screen] {
                if (screen)
                    screen->_openSettingsDialog();
            });
        });
        buttons->addWidget(settingsButton);
    }
    // Keeps the content at the top when the dialog is taller than it needs. It must be added last,
    // and the next clearing removes it with the rest.
    _column->addStretch();
}
