/*
 * Edits a device's port and finds serial ports without blocking the interface. The text field, the
 * chips and the detection all meet in two things owned by the dialog: the port string and the
 * session. A chip writes through the field, whose change signal updates the string and redraws the
 * chips. A detection marks the session busy, lists the ports on a worker thread, stores the answer
 * in the session and then asks the shown tab to refresh, so the picker that started it need not
 * exist any more.
 */
#include "views/settings/settings_scale_port_picker.h"

#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_scale_session.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

namespace {
// Paths are short enough for three side by side even on a narrow window.
constexpr int kChipsPerLine = 3;
} // namespace

SettingsPortPicker::SettingsPortPicker(QuillonSettingsDialog& dialog, int tab, const QString& label, const QString& key, QString* port,
                                       SettingsDeviceSession* session, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
    , _tab(tab)
    , _port(port)
    , _session(session)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QWidget* line = SettingsRows::responsiveRow(460, this);
    SettingsRows::TextFieldOptions options;
    options.fieldKey = key;
    const SettingsRows::TextField text = SettingsRows::textField(label, *port, options, line);
    _field = text.field;
    line->layout()->addWidget(text.row);
    // The field takes the spare width and the button keeps its own; the cast relies on
    // responsiveRow() giving the line a box layout.
    static_cast<QBoxLayout*>(line->layout())->setStretch(0, 1);
    _detect = SettingsDeviceViews::actionButton(QStringLiteral("Détecter les ports"), QStringLiteral("manage_search"), key + QStringLiteral("_detect"), false, line);
    _detect->setMinimumWidth(200);
    _ring = new ButtonProgressRing(_detect, AppTheme::accentBlueOf(this));
    line->layout()->addWidget(_detect);
    line->layout()->setAlignment(_detect, Qt::AlignBottom);
    column->addWidget(line);

    _chips = new QWidget(this);
    _chips->setObjectName(key + QStringLiteral("_chips"));
    _chipLine = new QGridLayout(_chips);
    _chipLine->setContentsMargins(0, 0, 0, 0);
    _chipLine->setSpacing(8);
    column->addWidget(_chips);

    // Typing and a tapped chip both arrive here, so the working copy and the highlighted chip
    // follow the field from one place.
    connect(_field, &QLineEdit::textChanged, this, [this](const QString& value) {
        *_port = value;
        rebuildChips();
    });
    connect(_detect, &QPushButton::clicked, this, &SettingsPortPicker::detect);
    refresh();
}

void SettingsPortPicker::refresh()
{
    // The text is set only when it differs, which keeps the cursor where it is during an unrelated
    // refresh. Signals are blocked because the chips are rebuilt once at the end anyway.
    if (_field->text() != *_port) {
        const QSignalBlocker quiet(_field);
        _field->setText(*_port);
    }
    _detect->setEnabled(!_session->detecting);
    _ring->setRunning(_session->detecting);
    rebuildChips();
}

void SettingsPortPicker::rebuildChips()
{
    // A chip's tap rebuilds the chips from inside its own clicked signal: it goes once that returns.
    while (QLayoutItem* item = _chipLine->takeAt(0)) {
        if (QWidget* chip = item->widget()) {
            chip->hide();
            chip->setParent(nullptr);
            chip->deleteLater();
        }
        // takeAt() hands the layout item to the caller, and deleting it leaves the chip widget
        // alone.
        delete item;
    }
    // Trimmed for the comparison only: " COM3 " in the field still marks the chip "COM3".
    const QString current = _port->trimmed();
    for (const QString& path : _session->detectedPorts) {
        // A device path reads left to right in Arabic too.
        auto* chip = new QPushButton(QChar(0x200E) + path + QChar(0x200E), _chips);
        chip->setObjectName(QStringLiteral("settingsPortChip"));
        chip->setCheckable(true);
        chip->setChecked(path == current);
        const bool selected = chip->isChecked();
        const QColor accent = AppTheme::accentBlueOf(this);
        styleButton(chip, selected ? accent : AppTheme::chipBgOf(this), selected ? QColor(Qt::white) : AppTheme::textOf(this), 40,
                    selected ? accent : AppTheme::borderOf(this), selected);
        chip->setFocusPolicy(Qt::StrongFocus);
        connect(chip, &QPushButton::clicked, this, [this, path] { _field->setText(path); });
        // The loop above emptied the grid, so its count is the next free place: with three chips
        // laid, the fourth gets 3 / 3 = row 1 and 3 % 3 = column 0.
        const int place = int(_chipLine->count());
        _chipLine->addWidget(chip, place / kChipsPerLine, place % kChipsPerLine);
    }
    _chips->setVisible(!_session->detectedPorts.isEmpty());
}

void SettingsPortPicker::detect()
{
    // The busy mark sits in the session, so a picker rebuilt during a detection cannot start a
    // second one.
    if (_session->detecting)
        return;
    _session->detecting = true;
    refresh();
    // Everything the answer needs is copied into locals, since capturing `this` would tie it to a
    // picker that may be deleted first.
    QPointer<QuillonSettingsDialog> dialog(&_dialog);
    SettingsDeviceSession* session = _session;
    QString* port = _port;
    const int tab = _tab;
    // Owned by the window, not the tab: the tab may be rebuilt before the list comes.
    auto* watcher = new QFutureWatcher<QStringList>(&_dialog);
    connect(watcher, &QFutureWatcherBase::finished, &_dialog, [watcher, dialog, session, port, tab] {
        watcher->deleteLater();
        if (!dialog)
            return;
        // Reached only while the window exists, because the session lives inside its working copy.
        // The mark is lifted before the outcome is known, so a failed listing also frees the
        // button.
        session->detecting = false;
        QStringList ports;
        bool failed = false;
        // result() throws again here what the worker threw; the previously detected list is then
        // kept and no notice appears.
        try {
            ports = watcher->result();
        } catch (...) {
            failed = true;
        }
        if (!failed && SettingsDeviceViews::isListening(dialog)) {
            session->detectedPorts = ports;
            // The first port found fills an empty field only; an address already typed is not
            // replaced.
            if (!ports.isEmpty() && port->trimmed().isEmpty())
                *port = ports.first();
            if (ports.isEmpty())
                showNotice(dialog, QStringLiteral("Aucun port série matériel détecté sur ce poste."), NoticeTone::warning, 4000);
            else
                showNotice(dialog, QString::number(ports.size()) + QStringLiteral(" port(s) série détecté(s) : ") + ports.join(QStringLiteral(", ")),
                           NoticeTone::success, 4000);
        }
        SettingsDeviceViews::refreshShownTab(dialog, tab);
    });
    // The worker gets its own copy of the function and never reads the session, which may go with
    // the window. An empty function counts as no ports.
    const std::function<QStringList()> lister = _session->listPorts;
    watcher->setFuture(QtConcurrent::run([lister] { return lister ? lister() : QStringList(); }));
}
