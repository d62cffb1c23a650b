/*
 * Builds the part of the printing tab where the user says how the printer is reached.
 * connectionBlock() picks one of three builders from the draft's printer type; each fills its
 * widgets from the draft and then connects them, so that later edits are written back. Queue
 * lists, device paths and busy marks are read from the transient state only during building, so
 * new results appear when the block is built again. The refresh and detect buttons hand their work
 * to SettingsPrintingActions.
 */
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_printing_actions.h"
#include "views/settings/settings_printing_parts.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace SettingsPrintingParts {

namespace {

// Adds a labelled row to `into`, which must already have a layout, and returns the inner line edit
// so the caller can connect to it.
QLineEdit* addField(QWidget* into, const QString& label, const QString& value, const QString& key, bool numeric)
{
    SettingsRows::TextFieldOptions options;
    options.fieldKey = key;
    options.isNumeric = numeric;
    const SettingsRows::TextField field = SettingsRows::textField(label, value, options, into);
    into->layout()->addWidget(field.row);
    return field.field;
}

QWidget* networkBlock(QuillonSettingsDialog& dialog, QWidget* parent)
{
    SettingsPrintingDraft& d = dialog.draft().printing;
    QWidget* row = SettingsRows::responsiveRow(420, parent);
    QLineEdit* ip = addField(row, QStringLiteral("Adresse IP Imprimante (Port 9100) :"), d.printerIp, QStringLiteral("settings_printer_ip_field"), false);
    QLineEdit* port = addField(row, QStringLiteral("Port RAW :"), d.printerPort, QStringLiteral("settings_printer_port_field"), true);
    // The cast is unchecked: it relies on responsiveRow() giving its row a QBoxLayout. The
    // stretches share the width about 3 to 1, so 400 pixels give roughly 300 to the address and
    // 100 to the port.
    auto* box = static_cast<QBoxLayout*>(row->layout());
    box->setStretch(0, 3);
    box->setStretch(1, 1);
    QPointer<QuillonSettingsDialog> guard(&dialog);
    // Connected after the field got its initial text, so filling it does not count as an edit.
    // With `row` as context, the connection ends when the row is destroyed.
    QObject::connect(ip, &QLineEdit::textChanged, row, [guard, row](const QString& text) {
        guard->draft().printing.printerIp = text;
        // Runs after the draft is written, so the status sees the new address. The window is
        // looked up at each edit because the row may not yet sit in its final window while it is
        // being built.
        refreshMobileStatus(*guard, row->window());
    });
    QObject::connect(port, &QLineEdit::textChanged, row, [guard, row](const QString& text) {
        // The port stays in the draft as the text typed, even while it is incomplete.
        guard->draft().printing.printerPort = text;
        refreshMobileStatus(*guard, row->window());
    });
    return row;
}

// Offers the operating system's print queues in a list, with a refresh button and, when nothing
// was found, a warning.
QWidget* systemBlock(QuillonSettingsDialog& dialog, QWidget* parent)
{
    SettingsPrintingDraft& d = dialog.draft().printing;
    const SettingsPrintingTransient& t = d.transient;
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = new QLabel(QStringLiteral("Imprimante installée dans l'OS (Pilote Windows/CUPS) :"), block);
    caption->setWordWrap(true);
    caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    column->addWidget(caption);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    auto* box = new QComboBox(block);
    box->setObjectName(QStringLiteral("settings_system_printer_box"));
    box->setMinimumHeight(48);
    // Counts as refreshing until the last of several overlapping refreshes has answered.
    const bool refreshing = t.systemRefreshes > 0;
    for (const QString& name : t.systemPrinters) {
        const bool isDefault = t.defaultSystemPrinter && *t.defaultSystemPrinter == name;
        // The visible text may carry the default suffix, so the bare queue name travels as item
        // data; that is what the handler below stores.
        box->addItem(isDefault ? name + QStringLiteral(" (Par défaut)") : name, name);
        if (isDefault) {
            QFont bold = box->font();
            bold.setBold(true);
            // count() - 1 is the item just added.
            box->setItemData(box->count() - 1, bold, Qt::FontRole);
            box->setItemData(box->count() - 1, AppTheme::primaryGreenOf(parent), Qt::ForegroundRole);
        }
    }
    box->setPlaceholderText(refreshing ? QStringLiteral("Recherche en cours...") : QStringLiteral("Aucune imprimante détectée"));
    const int shown = t.systemPrinters.indexOf(d.selectedSystemPrinter);
    // Items were added in list order, so the list position is also the box index. A selection
    // found third gives 2, an unknown one shows entry 0, and an empty list gives -1, which lets
    // the placeholder appear.
    box->setCurrentIndex(shown >= 0 ? shown : (t.systemPrinters.isEmpty() ? -1 : 0));
    QPointer<QuillonSettingsDialog> guard(&dialog);
    // activated fires when the user picks an entry, not when code sets the index, so building the
    // box never changes the draft.
    QObject::connect(box, &QComboBox::activated, box, [guard, box](int index) {
        guard->draft().printing.selectedSystemPrinter = box->itemData(index).toString();
    });
    line->addWidget(box, 1);
    auto* refresh = new QPushButton(block);
    refresh->setObjectName(QStringLiteral("settings_system_printer_refresh"));
    refresh->setToolTip(QStringLiteral("Rafraîchir la liste des imprimantes"));
    // The button shows just an icon, so screen readers are given the tooltip's text.
    refresh->setAccessibleName(refresh->toolTip());
    // In a QDialog an auto-default button can be triggered by Enter in a text field; switching
    // this off keeps typing from starting a refresh.
    refresh->setAutoDefault(false);
    refresh->setFixedSize(48, 48);
    setBusyIcon(refresh, QStringLiteral("refresh"), refreshing, AppTheme::accentBlueOf(parent));
    refresh->setIconSize(QSize(22, 22));
    QObject::connect(refresh, &QPushButton::clicked, block, [guard] { SettingsPrintingActions::refreshSystemPrinters(*guard); });
    line->addWidget(refresh);
    column->addLayout(line);
    // Held back during a refresh, because an empty list is not yet an answer then.
    if (t.systemPrinters.isEmpty() && !refreshing) {
        auto* warning = new QLabel(QStringLiteral("Aucune imprimante système détectée. Si votre imprimante est branchée en USB, installez son pilote "
                                                  "système puis cliquez sur rafraîchir."),
                                   block);
        warning->setObjectName(QStringLiteral("settings_system_printer_warning"));
        warning->setWordWrap(true);
        warning->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(colourText(AppTheme::accentOrangeOf(parent))));
        column->addWidget(warning);
    }
    return block;
}

// Lets the user type a device path or pick one found by the scan. The text field is the single
// source: typing and chip clicks both reach the draft through its textChanged signal.
QWidget* usbBlock(QuillonSettingsDialog& dialog, QWidget* parent)
{
    SettingsPrintingDraft& d = dialog.draft().printing;
    const SettingsPrintingTransient& t = d.transient;
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("settingsUsbBlock"));
    frame->setStyleSheet(QStringLiteral("#settingsUsbBlock { background: %1; border: 1px solid %2; border-radius: 12px; }")
                             .arg(colourText(AppTheme::panelRecessedOf(parent)), colourText(AppTheme::borderOf(parent))));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(10);
    auto* explanation = new QLabel(QStringLiteral("Mode USB Direct : L'application enverra les flux ESC/POS bruts sur le port série/USB configuré "
                                                  "ci-dessous (macOS / Linux). Sur Windows, préférez \"Imprimante USB / Pilote Windows\"."),
                                   frame);
    explanation->setWordWrap(true);
    explanation->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(colourText(AppTheme::textMutedOf(parent))));
    column->addWidget(explanation);

    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    SettingsRows::TextFieldOptions options;
    options.fieldKey = QStringLiteral("settings_usb_printer_path_field");
    const SettingsRows::TextField path = SettingsRows::textField(
        QStringLiteral("Chemin du port imprimante USB (ex. /dev/usb/lp0 ou /dev/cu.usbserial) :"), d.selectedUsbPrinterPath, options, frame);
    line->addWidget(path.row, 1);
    auto* detect = new QPushButton(frame);
    detect->setObjectName(QStringLiteral("settings_usb_detect_btn"));
    detect->setToolTip(QStringLiteral("Détecter les ports imprimante USB"));
    detect->setAccessibleName(detect->toolTip());
    detect->setAutoDefault(false);
    detect->setFixedSize(48, 48);
    detect->setIconSize(QSize(22, 22));
    setBusyIcon(detect, QStringLiteral("cable"), t.usbScanRunning, AppTheme::accentBlueOf(parent));
    // Aligned to the bottom so the button sits beside the input rather than the label above it.
    line->addWidget(detect, 0, Qt::AlignBottom);
    column->addLayout(line);
    QPointer<QuillonSettingsDialog> guard(&dialog);
    QObject::connect(detect, &QPushButton::clicked, frame, [guard] { SettingsPrintingActions::refreshUsbPrinterPaths(*guard); });

    if (!t.usbPaths.isEmpty()) {
        auto* chips = new QWidget(frame);
        auto* flow = new ComboBuilderFlowLayout(chips, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        QList<QPushButton*> all;
        for (int i = 0; i < t.usbPaths.size(); ++i) {
            const QString devicePath = t.usbPaths.at(i);
            // A chip starts out selected when the field's trimmed text equals its path.
            QPushButton* chip = choiceChip(devicePath, path.field->text().trimmed() == devicePath, AppTheme::accentBlueOf(parent), chips, true);
            chip->setObjectName(QStringLiteral("settings_usb_path_chip_%1").arg(i));
            QLineEdit* field = path.field;
            // Only sets the field; the resulting textChanged restyles the chips and stores the
            // path, so a click needs no draft access of its own.
            QObject::connect(chip, &QPushButton::clicked, chip, [field, devicePath] { field->setText(devicePath); });
            flow->addWidget(chip);
            all << chip;
        }
        column->addWidget(chips);
        // Compares with each chip's caption, which is the device path, so typing "/dev/usb/lp0" by
        // hand highlights that chip and one more character clears it again.
        QObject::connect(path.field, &QLineEdit::textChanged, frame, [all, accent = AppTheme::accentBlueOf(parent)](const QString& text) {
            for (QPushButton* chip : all)
                styleChip(chip, text.trimmed() == chip->text(), accent, true);
        });
    }
    // Connected outside the block above, so typed paths are stored even when the scan found none.
    // The text is kept untrimmed.
    QObject::connect(path.field, &QLineEdit::textChanged, frame, [guard](const QString& text) { guard->draft().printing.selectedUsbPrinterPath = text; });
    return frame;
}

} // namespace

// Builds the block for the current printer type; a change of type shows once this is called again.
QWidget* connectionBlock(QuillonSettingsDialog& dialog, QWidget* parent)
{
    const QString type = dialog.draft().printing.printerType;
    if (type == QLatin1String("network"))
        return networkBlock(dialog, parent);
    if (type == QLatin1String("system"))
        return systemBlock(dialog, parent);
    // The fallback for "usb" and for any type that is neither network nor system, so the caller
    // always gets a widget.
    return usbBlock(dialog, parent);
}

} // namespace SettingsPrintingParts
