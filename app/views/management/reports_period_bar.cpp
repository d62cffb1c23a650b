/*
 * Builds the row of period chips with its two actions and keeps their texts in step with the width
 * and the layout direction. A tap only emits a signal: the click handler puts the checked state
 * back, and showPeriod marks the chip of the period held by comparing its code with the periodCode
 * property of the fixed chips. Chip texts go through showChipText, which may wrap them for
 * display, so the plain French is kept apart, in the frenchText property and in _customText, for
 * changeEvent to start from again.
 */
#include "views/management/reports_period_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "config/app_theme.h"
#include "views/auth/left_to_right_text.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

namespace {

// Under this width the two actions keep their icon and tooltip only.
constexpr int kCompactBelow = 900;

// Both texts are constants because resizeEvent empties the buttons and later has to put the same
// words back.
const QString kExportsText = QStringLiteral("Exports Comptables (CSV)");
const QString kPrintText = QStringLiteral("Imprimer Rapport");

} // namespace

ReportsPeriodBar::ReportsPeriodBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportsPeriodBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(CartViews::iconLabel(QStringLiteral("event_available"), 22, AppTheme::accentBlueOf(this), this));
    auto* caption = new QLabel(QStringLiteral("Période :"), this);
    caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 800;").arg(CartViews::colourText(AppTheme::textOf(this))));
    row->addWidget(caption);

    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("reportsPeriodChips"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* strip = new QWidget(scroller);
    strip->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* chips = new QHBoxLayout(strip);
    chips->setContentsMargins(0, 2, 0, 2);
    chips->setSpacing(8);
    const QList<std::pair<QString, QString>> fixed = {
        {QStringLiteral("TODAY"), QStringLiteral("Aujourd'hui")}, {QStringLiteral("YESTERDAY"), QStringLiteral("Hier")},
        {QStringLiteral("7DAYS"), QStringLiteral("7 Jours")},     {QStringLiteral("MONTH"), QStringLiteral("Ce Mois")},
        {QStringLiteral("ALL"), QStringLiteral("Tout")},
    };
    const QColor blue = AppTheme::accentBlueOf(this);
    for (const auto& [code, text] : fixed) {
        QPushButton* chip = FormLook::choiceChip(QString(), blue, strip);
        // The plain text, read back by changeEvent; the chip's own text may already have been
        // through leftToRightText and must not go through it twice.
        chip->setProperty("frenchText", text);
        // Appended to the sheet choiceChip has set, since setStyleSheet replaces the whole of it.
        chip->setStyleSheet(chip->styleSheet() + QStringLiteral("QPushButton:checked { font-weight: 800; }"));
        chip->setObjectName(QStringLiteral("reportsPeriod") + code);
        chip->setProperty("periodCode", code);
        connect(chip, &QPushButton::clicked, this, [this, chip, code = code] {
            // The chip shows the period held, not the tap, until the tab says otherwise.
            chip->setChecked(!chip->isChecked());
            // Emitted after the toggle is undone, so that a listener calling showPeriod at once
            // has the last word. With TODAY held, a tap on 7DAYS checks that chip, the line above
            // unchecks it, and showPeriod may then check it for good.
            emit fixedPeriodChosen(code);
        });
        chips->addWidget(chip);
        _chips << chip;
        showChipText(chip, text);
    }
    // Kept out of _chips: its text changes with the range and its tap asks for dates, so the loops
    // over the fixed chips must not touch it.
    _custom = FormLook::choiceChip(QString(), blue, strip);
    showCustomText(QStringLiteral("Personnalisé..."));
    _custom->setStyleSheet(_custom->styleSheet() + QStringLiteral("QPushButton:checked { font-weight: 800; }"));
    _custom->setObjectName(QStringLiteral("reportsPeriodCUSTOM"));
    _custom->setIcon(glyphIcon(QStringLiteral("edit"), AppTheme::textOf(this), 18));
    connect(_custom, &QPushButton::clicked, this, [this] {
        // Asking for a range changes nothing yet; if no range comes of it, the chip of the period
        // held is still the one checked.
        _custom->setChecked(!_custom->isChecked());
        emit customPeriodAsked();
    });
    chips->addWidget(_custom);
    chips->addStretch(1);
    scroller->setWidget(strip);
    // Measured once the chips are in the strip. The scroll bar's height is added so that, when it
    // appears, it takes no room from the chips.
    scroller->setFixedHeight(strip->sizeHint().height() + scroller->horizontalScrollBar()->sizeHint().height());
    // The stretch gives the scroller the width left over, so a narrow window shortens the chips'
    // part and not the two actions.
    row->addWidget(scroller, 1);

    _exports = new QPushButton(glyphIcon(QStringLiteral("download"), AppTheme::accentBlueOf(this), 18), kExportsText, this);
    _exports->setObjectName(QStringLiteral("reportsExports"));
    _exports->setToolTip(QStringLiteral("Exports Comptables (CSV UTF-8 Excel)"));
    CartViews::styleButton(_exports, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
    connect(_exports, &QPushButton::clicked, this, &ReportsPeriodBar::exportsAsked);
    row->addWidget(_exports);
    _print = new QPushButton(glyphIcon(QStringLiteral("print"), Qt::white, 18), kPrintText, this);
    _print->setObjectName(QStringLiteral("reportsPrint"));
    CartViews::styleButton(_print, AppTheme::accentBlueOf(this), Qt::white, 44, std::nullopt, true);
    connect(_print, &QPushButton::clicked, this, &ReportsPeriodBar::printAsked);
    row->addWidget(_print);
}

// Marks one period as held. The signals of the bar do not call this, so whoever handles them must,
// even when the same code comes with new bounds, as two custom ranges do. A code no chip carries
// leaves them all unchecked.
void ReportsPeriodBar::showPeriod(const ReportsPeriod& period)
{
    for (QPushButton* chip : _chips) {
        chip->setChecked(chip->property("periodCode").toString() == period.code);
        FormLook::keepWhole(chip); // checked, its words are bolder
    }
    _custom->setChecked(period.code == QLatin1String("CUSTOM"));
    showCustomText(period.customChipText());
    // The colour is drawn into the icon, so it is made again after setChecked: white when checked,
    // the theme's text colour otherwise.
    _custom->setIcon(glyphIcon(QStringLiteral("edit"), _custom->isChecked() ? Qt::white : AppTheme::textOf(this), 18));
    FormLook::keepWhole(_custom);
}

void ReportsPeriodBar::showChipText(QPushButton* chip, const QString& text)
{
    // Under Arabic the painter's paragraph runs right to left: "7 Jours" would read "Jours 7",
    // "Personnalisé..." "...Personnalisé" and a range would start from its last day. The French
    // text is held in its own order; the chip itself (the custom one's icon) follows the layout.
    chip->setText(layoutDirection() == Qt::RightToLeft ? leftToRightText(text) : text);
    FormLook::keepWhole(chip);
}

void ReportsPeriodBar::showCustomText(const QString& text)
{
    // Stored before showChipText can wrap it, so a change of direction starts from the plain
    // words.
    _customText = text;
    showChipText(_custom, text);
}

void ReportsPeriodBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // _custom is null until the constructor reaches it, and an event arriving before that has no
    // custom text to redo.
    if (event->type() != QEvent::LayoutDirectionChange || !_custom)
        return;
    for (QPushButton* chip : _chips)
        showChipText(chip, chip->property("frenchText").toString());
    showCustomText(_customText);
}

// Finds a chip by its period code, the custom one included; null for a code that has no chip.
QPushButton* ReportsPeriodBar::chip(const QString& code) const
{
    if (code == QLatin1String("CUSTOM"))
        return _custom;
    for (QPushButton* chip : _chips) {
        if (chip->property("periodCode").toString() == code)
            return chip;
    }
    return nullptr;
}

void ReportsPeriodBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At 899 pixels the actions show icons only, at 900 their words are back.
    const bool compact = event->size().width() < kCompactBelow;
    _exports->setText(compact ? QString() : kExportsText);
    // Without text the button would shrink around its icon; 46 keeps it wide enough to press, and
    // 0 lifts that floor again.
    _exports->setMinimumWidth(compact ? 46 : 0);
    _print->setText(compact ? QString() : kPrintText);
    // The tooltip replaces the missing words, and is dropped when the button shows them itself.
    // The exports button keeps the tooltip given at construction, which says more than its text.
    _print->setToolTip(compact ? kPrintText : QString());
    _print->setMinimumWidth(compact ? 46 : 0);
}
