/*
 * Builds the settings card of one kitchen station: a header with summary, test button and on/off
 * switch, and below it, when the card is open, the printer details. The widgets hold no settings
 * of their own; they read the dialog's restaurant draft while being built and write each edit back
 * through CardContext::change. Most edits then call redraw, which lets rows that depend on the new
 * value appear or go. Typing an address or port skips that and updates the summary label in place,
 * so the field keeps its cursor. Which cards are open and which station is under test also live in
 * the draft, and so outlast a redraw.
 */
#include "views/settings/settings_kitchen_printers_section.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_restaurant_parts.h"
#include "views/settings/settings_restaurant_rules.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;
namespace Rules = SettingsRestaurantRules;

namespace {

// The map is built once, on the first call. A code missing from it gets the plain printer icon, so
// a new station works without an entry here.
QString stationIcon(const QString& code)
{
    static const QMap<QString, QString> icons = {
        { QStringLiteral("bar"), QStringLiteral("local_bar") },         { QStringLiteral("hotKitchen"), QStringLiteral("whatshot") },
        { QStringLiteral("grill"), QStringLiteral("outdoor_grill") },   { QStringLiteral("pizza"), QStringLiteral("local_pizza") },
        { QStringLiteral("coldKitchen"), QStringLiteral("ac_unit") },   { QStringLiteral("dessert"), QStringLiteral("cake") },
    };
    return icons.value(code, QStringLiteral("print"));
}

// A press on the header row, outside its buttons, opens or closes the card; so do Enter and
// Space once the header has the focus.
class HeaderTap : public QObject {
public:
    // The header becomes the parent and deletes this object, which is why the caller can create it
    // with new and keep no pointer.
    HeaderTap(QWidget* header, std::function<void()> action)
        : QObject(header)
        , _action(std::move(action))
    {
        header->installEventFilter(this);
    }

protected:
    // Labels inside the header ignore mouse events, so a click on them travels up to the header
    // and arrives here, while the switch and test button handle their own clicks. The card reacts
    // to the release of the left button, not to the press.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            _action();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                _action();
                // Consuming the key keeps Enter from travelling on to the dialog, where it could
                // press the default button.
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> _action;
};

// The small handle that the card's callbacks capture by value, so it outlives the function that
// built the card. It stores no settings, just the way to reach them: draft() gives the live draft
// and config() a fresh copy of this station's settings, so editing that copy changes nothing until
// setStationConfig is called. The dialog pointer is not owned and must outlive the card.
struct CardContext {
    QuillonSettingsDialog* dialog;
    QString code;
    std::function<void()> redraw;

    SettingsRestaurantDraft& draft() const { return dialog->draft().restaurant; }
    StationPrinterConfig config() const { return draft().stationConfig(code); }
    // Reads the current configuration, lets edit alter it and stores it whole. Reading it anew
    // each time matters: writing back a copy taken when the card was built would undo edits made
    // since. The redraw comes last so that the rebuilt card sees the stored value; pass false
    // where a rebuild would disturb the widget in use.
    void change(const std::function<void(StationPrinterConfig&)>& edit, bool redrawAfter = true) const
    {
        StationPrinterConfig c = config();
        edit(c);
        draft().setStationConfig(code, c);
        if (redrawAfter)
            redraw();
    }
};

// Each field is kept twice in the draft: the text exactly as typed, and the value taken from it in
// the station's configuration. The text is what refills the field after a redraw, so half-typed
// input is not lost.
void buildAddress(const CardContext& ctx, QVBoxLayout* inner, QLabel* summary, QWidget* card)
{
    SettingsRestaurantDraft& d = ctx.draft();
    const QString name = Rules::stationName(ctx.code);
    QWidget* row = SettingsRows::responsiveRow(460, card);
    SettingsRows::TextFieldOptions ipOptions;
    ipOptions.fieldKey = QStringLiteral("settingsStationIp_") + ctx.code;
    ipOptions.hint = QStringLiteral("IP ") + name + QStringLiteral(" (ex. 192.168.1.210)");
    const SettingsRows::TextField ip = SettingsRows::textField(QStringLiteral("Adresse IP (TCP/IP) :"), d.stationIpTexts.value(ctx.code), ipOptions, row);
    ip.field->setPlaceholderText(QStringLiteral("192.168.1.210"));
    SettingsRows::TextFieldOptions portOptions;
    portOptions.fieldKey = QStringLiteral("settingsStationPort_") + ctx.code;
    portOptions.isNumeric = true;
    portOptions.hint = QStringLiteral("Port TCP (9100)");
    const SettingsRows::TextField port = SettingsRows::textField(QStringLiteral("Port TCP :"), d.stationPortTexts.value(ctx.code), portOptions, row);
    port.field->setPlaceholderText(QStringLiteral("9100"));
    // The pattern allows an empty field and at most five digits, so 99999 can still be typed. It
    // limits the shape of the text, while readPort decides whether there is a port to store.
    port.field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), port.field));
    port.field->setInputMethodHints(Qt::ImhDigitsOnly);
    // The cast relies on responsiveRow giving the row a QBoxLayout. The address takes three parts
    // of the width and the port one.
    static_cast<QBoxLayout*>(row->layout())->addWidget(ip.row, 3);
    static_cast<QBoxLayout*>(row->layout())->addWidget(port.row, 1);
    inner->addWidget(row);
    // The summary follows the typing; the card is not built again under the cursor.
    const auto resummarise = [ctx, summary] {
        // Looks the draft up again at each call, since the reference taken when the card was built
        // is not captured.
        const SettingsRestaurantDraft& now = ctx.draft();
        summary->setText(Rules::routingSummary(ctx.config(), now.stationIpTexts.value(ctx.code), now.stationPortTexts.value(ctx.code)));
    };
    QObject::connect(ip.field, &QLineEdit::textChanged, ip.field, [ctx, resummarise](const QString& text) {
        ctx.draft().stationIpTexts.insert(ctx.code, text);
        ctx.change([&](StationPrinterConfig& c) { c.printerIp = text.trimmed(); }, false);
        resummarise();
    });
    QObject::connect(port.field, &QLineEdit::textChanged, port.field, [ctx, resummarise](const QString& text) {
        ctx.draft().stationPortTexts.insert(ctx.code, text);
        // When the text gives no port, for instance halfway through an edit, the configuration
        // keeps the last one read while the text map already holds the new input. The summary is
        // passed both.
        if (const std::optional<int> read = Rules::readPort(text))
            ctx.change([&](StationPrinterConfig& c) { c.printerPort = *read; }, false);
        resummarise();
    });
}

// An empty name stands for the system's default queue, so that choice needs a label of its own;
// other queues are shown under their own names.
void buildSystemQueue(const CardContext& ctx, QVBoxLayout* inner, QWidget* card)
{
    const SettingsPrintingTransient& spooler = ctx.dialog->draft().printing.transient;
    const QString configured = ctx.config().systemPrinterName.trimmed();
    const QStringList choices = Rules::systemPrinterChoices(spooler.systemPrinters, configured);
    QMap<QString, QString> labels;
    for (const QString& c : choices)
        labels.insert(c, c.isEmpty() ? Rules::defaultQueueLabel(spooler.defaultSystemPrinter) : c);
    // A configured name that is not among the choices makes the empty entry appear selected, but
    // the draft keeps the name until the user picks something.
    const SettingsRows::DropdownRow queue = SettingsRows::dropdownRow(
        choices, QStringLiteral("Imprimante système :"), choices.contains(configured) ? configured : QString(),
        [ctx](const QString& chosen) { ctx.change([&](StationPrinterConfig& c) { c.systemPrinterName = chosen.trimmed(); }); }, card, labels);
    queue.box->setObjectName(QStringLiteral("settingsStationSystem_") + ctx.code);
    inner->addWidget(queue.row);
}

// The address or queue rows are added according to the printer type read at the start. Changing
// the type redraws the card, and that is how those rows are swapped.
void buildDetails(const CardContext& ctx, QVBoxLayout* inner, QLabel* summary, QWidget* card)
{
    const StationPrinterConfig config = ctx.config();
    const QStringList types = { QStringLiteral("receipt"), QStringLiteral("network"), QStringLiteral("system"), QStringLiteral("usb") };
    // An unknown stored type is displayed as "receipt" without being rewritten in the draft.
    const SettingsRows::DropdownRow type = SettingsRows::dropdownRow(
        types, QStringLiteral("Type d'imprimante :"), types.contains(config.printerType) ? config.printerType : QStringLiteral("receipt"),
        [ctx](const QString& chosen) {
            if (chosen.isEmpty())
                return;
            const QStringList listed = ctx.dialog->draft().printing.transient.systemPrinters;
            ctx.change([&](StationPrinterConfig& c) {
                c.printerType = chosen;
                // Switching to "system" with no queue named preselects the first one listed. A
                // name chosen earlier is kept, and with an empty list the name stays blank.
                if (chosen == u"system" && c.systemPrinterName.trimmed().isEmpty() && !listed.isEmpty())
                    c.systemPrinterName = listed.first();
            });
        },
        card,
        { { QStringLiteral("receipt"), QStringLiteral("Imprimante principale") },
          { QStringLiteral("network"), QStringLiteral("Réseau TCP/IP") },
          { QStringLiteral("system"), QStringLiteral("Imprimante Système") },
          { QStringLiteral("usb"), QStringLiteral("USB") } });
    type.box->setObjectName(QStringLiteral("settingsStationType_") + ctx.code);
    inner->addWidget(type.row);
    if (config.printerType == u"network")
        buildAddress(ctx, inner, summary, card);
    if (config.printerType == u"system")
        buildSystemQueue(ctx, inner, card);
    // The list offers 1 to 3, so a stored 5 is displayed as 3; the stored number changes only when
    // a choice is made.
    const SettingsRows::DropdownRow copies = SettingsRows::dropdownRow(
        { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }, QStringLiteral("Nombre de copies :"),
        QString::number(std::clamp(config.copies, 1, 3)),
        [ctx](const QString& chosen) {
            bool ok = false;
            const int n = chosen.toInt(&ok);
            // A choice that does not read as a number becomes one copy, and the clamp holds the
            // stored value between 1 and 3.
            ctx.change([&](StationPrinterConfig& c) { c.copies = std::clamp(ok ? n : 1, 1, 3); });
        },
        card, { { QStringLiteral("1"), QStringLiteral("1 copie") }, { QStringLiteral("2"), QStringLiteral("2 copies") }, { QStringLiteral("3"), QStringLiteral("3 copies") } });
    copies.box->setObjectName(QStringLiteral("settingsStationCopies_") + ctx.code);
    inner->addWidget(copies.row);
    // Any stored width other than 58 is displayed as 80, and the same test on the way back means
    // that only 58 or 80 is written.
    const SettingsRows::DropdownRow width = SettingsRows::dropdownRow(
        { QStringLiteral("80"), QStringLiteral("58") }, QStringLiteral("Largeur du papier :"), config.paperWidthMm == 58 ? QStringLiteral("58") : QStringLiteral("80"),
        [ctx](const QString& chosen) { ctx.change([&](StationPrinterConfig& c) { c.paperWidthMm = chosen == u"58" ? 58 : 80; }); }, card,
        { { QStringLiteral("80"), QStringLiteral("80 mm") }, { QStringLiteral("58"), QStringLiteral("58 mm") } });
    width.box->setObjectName(QStringLiteral("settingsStationWidth_") + ctx.code);
    inner->addWidget(width.row);
    // The switch already shows its new state, so this edit skips the redraw.
    inner->addWidget(SettingsRows::switchRow(
                         QStringLiteral("Sonnerie cuisine (Buzzer ESC/POS)"), config.ringBuzzer,
                         [ctx](bool on) { ctx.change([&](StationPrinterConfig& c) { c.ringBuzzer = on; }, false); }, card,
                         QStringLiteral("Déclenche le signal sonore de l'imprimante à chaque nouveau bon"), QStringLiteral("settingsStationBuzzer_") + ctx.code)
                         .row);
}

} // namespace

// The configuration copied here fixes how the card looks until the next redraw; callbacks go
// through ctx to reach current values. The caller places the returned card, which parent owns.
QWidget* buildKitchenPrinterCard(QuillonSettingsDialog& dialog, const QString& station, std::function<void()> redraw, QWidget* parent)
{
    const CardContext ctx { &dialog, station, std::move(redraw) };
    SettingsRestaurantDraft& d = ctx.draft();
    const StationPrinterConfig config = ctx.config();
    const bool open = d.expandedStations.contains(station);
    const QColor accent = AppTheme::accentBlueOf(parent);
    auto* card = new QFrame(parent);
    const QString name = QStringLiteral("settingsStationCard_") + station;
    card->setObjectName(name);
    // The selector carries the station's own card name, so the border stays off the widgets
    // inside. An open card has a 2-pixel accent border, a closed one a 1-pixel neutral border.
    card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }")
                            .arg(name, colourText(AppTheme::cardOf(parent)), open ? QStringLiteral("2") : QStringLiteral("1"),
                                 colourText(open ? accent : AppTheme::borderOf(parent))));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(12, 8, 12, open ? 12 : 8);
    inner->setSpacing(10);

    auto* header = new QWidget(card);
    header->setObjectName(QStringLiteral("settingsStationHeader_") + station);
    header->setMinimumHeight(56);
    header->setCursor(Qt::PointingHandCursor);
    // The header must be able to take the focus, or the key handling in HeaderTap would have
    // nothing to react to.
    header->setFocusPolicy(Qt::StrongFocus);
    header->setAccessibleName(Rules::stationName(station));
    // Without this attribute a plain QWidget does not paint the border set in its style sheet.
    header->setAttribute(Qt::WA_StyledBackground);
    // The transparent border reserves the 2 pixels that the focus border will use, so nothing
    // shifts when focus arrives.
    header->setStyleSheet(QStringLiteral("#%1 { border: 2px solid transparent; border-radius: 8px; } #%1:focus { border-color: %2; }")
                              .arg(header->objectName(), colourText(accent)));
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    const QColor tileColour = config.enabled ? accent : AppTheme::textSubtleOf(parent);
    QLabel* tile = iconLabel(stationIcon(station), 24, tileColour, header);
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; border: none;").arg(colourText(withAlpha(tileColour, 0.14))));
    line->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(Rules::stationName(station), header);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 14px; border: none; background: transparent;")
                             .arg(colourText(config.enabled ? AppTheme::textOf(parent) : AppTheme::textMutedOf(parent))));
    texts->addWidget(title);
    // Created even for a closed card and before the details, because buildAddress needs the label
    // to update it during typing.
    auto* summary = new QLabel(Rules::routingSummary(config, d.stationIpTexts.value(station), d.stationPortTexts.value(station)), header);
    summary->setObjectName(QStringLiteral("settingsStationSummary_") + station);
    summary->setWordWrap(true);
    summary->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; border: none; background: transparent;").arg(colourText(AppTheme::textMutedOf(parent))));
    texts->addWidget(summary);
    line->addLayout(texts, 1);
    // testingStation is optional, and an empty one compares unequal to every station.
    const bool testing = d.testingStation == station;
    auto* test = new QPushButton(testing ? QStringLiteral("Test...") : QStringLiteral("Tester"), header);
    test->setObjectName(QStringLiteral("settingsStationTest_") + station);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then start a
    // test print.
    test->setAutoDefault(false);
    test->setIcon(glyphIcon(testing ? QStringLiteral("sync") : QStringLiteral("print"), accent, 18));
    styleButton(test, AppTheme::surfaceOf(parent), accent, 44, accent, true);
    // One test at a time for all stations: while "bar" is being tested its button reads "Test...",
    // and the one for "grill" still reads "Tester" but is disabled too.
    test->setEnabled(config.enabled && !d.testingStation);
    QuillonSettingsDialog* owner = &dialog;
    QObject::connect(test, &QPushButton::clicked, test, [owner, station] { testKitchenStationPrinter(*owner, station); });
    line->addWidget(test);
    auto* toggle = new ToggleSwitch(header);
    toggle->setObjectName(QStringLiteral("settingsStationEnabled_") + station);
    toggle->setChecked(config.enabled);
    toggle->setAccessibleName(Rules::stationName(station));
    // Connected after setChecked, because the initial state would otherwise count as an edit and
    // call redraw while the card is still being built.
    QObject::connect(toggle, &QCheckBox::toggled, toggle, [ctx](bool on) { ctx.change([&](StationPrinterConfig& c) { c.enabled = on; }); });
    line->addWidget(toggle);
    line->addWidget(iconLabel(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), 24, AppTheme::textMutedOf(parent), header));
    new HeaderTap(header, [ctx, station] {
        QSet<QString>& expanded = ctx.draft().expandedStations;
        // QSet::remove tells whether the station was present, so one call closes an open card and
        // a false result opens a closed one.
        if (!expanded.remove(station))
            expanded.insert(station);
        ctx.redraw();
    });
    inner->addWidget(header);
    // A closed card has no detail widgets at all; they are created from the draft each time it
    // opens.
    if (open) {
        inner->addWidget(SettingsRestaurantParts::divider(card));
        buildDetails(ctx, inner, summary, card);
    }
    return card;
}
