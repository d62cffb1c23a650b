/*
 * Builds the settings rows as plain widget trees: a labelled row is created under `parent`, gets
 * its label with a help bulb, and joins the input's signal to the caller's handler or value. Small
 * event filters, owned by the widget they watch, add what the signals don't give: flipping a
 * switch from its whole row, raising the on-screen keyboard, and turning a row from horizontal to
 * vertical by its width. Colours are read from `parent` while building and written into style
 * sheets, so a row keeps the colours it was built with. The rate functions at the end make the
 * texts a drop-down offers and selects.
 */
#include "views/settings/settings_rows.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/number_text.h"
#include "views/auth/keyboard_attach_hook.h"
#include "views/settings/settings_help_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

namespace SettingsRows {

namespace {

// Shared minimum height of the rows. In textField it applies to the input alone, and the caption
// comes on top of it.
constexpr int kRowHeight = 48;

// A wrapping label that asks for its text's full width on one line, so that the bulb after it
// stands right after the text and the text wraps only when the row is too narrow for it.
class LineLabel : public QLabel {
public:
    LineLabel(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        setWordWrap(true);
    }
    QSize sizeHint() const override
    {
        // The 2 extra pixels leave some slack so that the text still fits on one line. A text 200
        // wide asks for 202, and the height is then worked out for that same 202.
        const int width = fontMetrics().horizontalAdvance(text()) + 2;
        return { width, heightForWidth(width) };
    }
    QSize minimumSizeHint() const override
    {
        // Lets a layout squeeze the label down to 80 wide, where it wraps, without asking more
        // than a short text needs: a hint of 202 gives 80, a hint of 52 stays 52.
        return { std::min(sizeHint().width(), 80), fontMetrics().height() };
    }
};

// The layout comes back without a parent, so the caller has to add it to its own layout, which
// then owns it; the label and the bulb belong to `parent` from the start. `labelOut` may be null,
// and otherwise hands out the label for styling.
QHBoxLayout* labelWithBulb(const QString& label, QLabel** labelOut, QWidget* parent, const std::optional<QString>& subtitle = std::nullopt)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    auto* text = new LineLabel(label, parent);
    line->addWidget(text, 0);
    line->addWidget(SettingsHelpDialog::bulb(label, subtitle, false, parent), 0, Qt::AlignVCenter);
    // This is the one item with a stretch, so spare width collects after the bulb instead of
    // between it and the text.
    line->addStretch(1);
    if (labelOut)
        *labelOut = text;
    return line;
}

// Forwards a press anywhere on a row to one action.
class RowTap : public QObject {
public:
    // As a child of the row the filter is deleted with it, so callers create it and keep no
    // pointer.
    RowTap(QWidget* row, std::function<void()> action)
        : QObject(row)
        , _action(std::move(action))
    {
        row->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Acts on the release of the left button. Labels ignore mouse events, which then climb to
        // the row and arrive here, while a child that accepts the event keeps it from the row.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            _action();
            return true;
        }
        return false;
    }

private:
    std::function<void()> _action;
};

// Brings the keyboard up on the field at each tap.
class FieldTap : public QObject {
public:
    FieldTap(QLineEdit* field, KeyboardAttachHook::Request request)
        : QObject(field)
        , _request(std::move(request))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Listens for the press and not for the focus, so a field that already has the focus
        // brings the keyboard up again when tapped.
        if (event->type() == QEvent::MouseButtonPress) {
            // Masked as the field is at the tap: a PIN shown or hidden by its own link.
            KeyboardAttachHook::Request request = _request;
            request.isObscure = request.isObscure || (request.field && request.field->echoMode() != QLineEdit::Normal);
            KeyboardAttachHook::attach(request);
        }
        // The press is not consumed: the field still needs it to take the focus and place its
        // caret.
        return false;
    }

private:
    KeyboardAttachHook::Request _request;
};

} // namespace

void keyboardOnTap(QLineEdit* field, const QString& hint, bool numeric)
{
    // The field owns the filter. textField installs one already, so calling this on a field from
    // there would attach the keyboard twice at each tap.
    new FieldTap(field, { field, hint, numeric, false, true });
}

QString keyboardHint(const QString& label)
{
    // Compiled once, at the first call. Since a match can't contain a parenthesis, it stays within
    // one pair: "A (b) c (d)" loses "(b)" and "(d)" but keeps the "c" between them.
    static const QRegularExpression parenthesised(QStringLiteral("\\([^()]*?\\)"));
    QString hint = label;
    hint.remove(QStringLiteral(" :"));
    hint.remove(QStringLiteral(" *"));
    hint.remove(parenthesised);
    // Trimmed last, because a removed part can leave a space behind: "Taux (en %) :" becomes "Taux
    // (en %)", then "Taux " and at last "Taux".
    hint = hint.trimmed();
    return hint.isEmpty() ? QStringLiteral("Saisie...") : hint;
}

TextField textField(const QString& label, const QString& text, const TextFieldOptions& options, QWidget* parent)
{
    TextField parts;
    parts.row = new QWidget(parent);
    auto* column = new QVBoxLayout(parts.row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* caption = nullptr;
    column->addLayout(labelWithBulb(label, &caption, parts.row));
    caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    parts.field = new QLineEdit(text, parts.row);
    if (!options.fieldKey.isEmpty())
        parts.field->setObjectName(options.fieldKey);
    parts.field->setMinimumHeight(kRowHeight);
    parts.field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 0 12px; font-size: 14px; }"
                                              "QLineEdit:focus { border: 2px solid %4; }")
                                   .arg(colourText(AppTheme::panelRecessedOf(parent)), colourText(AppTheme::textOf(parent)),
                                        colourText(AppTheme::borderStrongOf(parent)), colourText(AppTheme::accentBlueOf(parent))));
    if (options.obscureText)
        parts.field->setEchoMode(QLineEdit::Password);
    // The field is the context object, so the connection ends with it. Whatever `onSubmitted`
    // captures by reference has to live as long as the field.
    if (options.onSubmitted)
        QObject::connect(parts.field, &QLineEdit::returnPressed, parts.field, options.onSubmitted);
    // Ties the caption to its input for accessibility tools. With a buddy set, an "&" in the label
    // marks a shortcut key instead of being shown.
    caption->setBuddy(parts.field);
    column->addWidget(parts.field);
    new FieldTap(parts.field, { parts.field, options.hint.isEmpty() ? keyboardHint(label) : options.hint, options.isNumeric, options.obscureText, true });
    return parts;
}

// `value` is kept as a bare pointer by the edit handler, so the string must stay at the same
// address for as long as the field exists.
TextField boundTextField(const QString& label, QString* value, const QString& fieldKey, QWidget* parent, Entry entry)
{
    TextFieldOptions options;
    options.fieldKey = fieldKey;
    options.isNumeric = entry == Entry::numeric;
    options.obscureText = entry == Entry::secret;
    const TextField parts = textField(label, *value, options, parent);
    // Connected once the field is filled, so building it writes nothing back. textChanged, unlike
    // textEdited, also fires for setText, so text put in by code reaches `*value` too.
    QObject::connect(parts.field, &QLineEdit::textChanged, parts.field, [value](const QString& text) { *value = text; });
    return parts;
}

// A tap on the row and a click on the switch both end in the toggled signal, and that signal alone
// calls `onChanged`, so one flip is reported once. A later setChecked from code that changes the
// state is reported in the same way.
SwitchRow switchRow(const QString& label, bool value, std::function<void(bool)> onChanged, QWidget* parent,
                    const std::optional<QString>& subtitle, const QString& key)
{
    SwitchRow parts;
    parts.row = new QWidget(parent);
    if (!key.isEmpty())
        parts.row->setObjectName(key);
    parts.row->setMinimumHeight(kRowHeight);
    parts.row->setCursor(onChanged ? Qt::PointingHandCursor : Qt::ArrowCursor);
    auto* line = new QHBoxLayout(parts.row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = nullptr;
    texts->addLayout(labelWithBulb(label, &title, parts.row, subtitle));
    const QColor titleColour = onChanged ? AppTheme::textOf(parent) : AppTheme::textSubtleOf(parent);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 500; font-size: 14px;").arg(colourText(titleColour)));
    if (subtitle) {
        auto* sub = new QLabel(*subtitle, parts.row);
        sub->setWordWrap(true);
        sub->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(parent))));
        texts->addWidget(sub);
    }
    line->addLayout(texts, 1);
    parts.toggle = new ToggleSwitch(parts.row);
    // Set before toggled is connected, so that showing the stored value doesn't call `onChanged`.
    parts.toggle->setChecked(value);
    parts.toggle->setEnabled(bool(onChanged));
    // The switch is given no text of its own; this name lets a screen reader say what it switches.
    parts.toggle->setAccessibleName(SettingsHelpCatalog::displayTitle(label));
    line->addWidget(parts.toggle, 0, Qt::AlignVCenter);
    // The row tap must stay out of an inert row: toggle() also works on a disabled button, so a
    // tap would still flip the switch.
    if (onChanged) {
        ToggleSwitch* toggle = parts.toggle;
        QObject::connect(toggle, &QCheckBox::toggled, toggle, [onChanged](bool on) { onChanged(on); });
        new RowTap(parts.row, [toggle] { toggle->toggle(); });
    }
    return parts;
}

// `onChanged` is called without a test, so it has to be set, and its answer is what the row holds
// and shows. With a caller that clamps to 30, a "+" at 30 asks for 31, gets 30 back and the row
// stays at 30.
QWidget* stepperRow(const QString& label, qint64 value, const QString& hint, std::function<qint64(qint64)> onChanged, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setMinimumHeight(kRowHeight);
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* title = nullptr;
    auto* labelLine = labelWithBulb(label, &title, row);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 500;").arg(colourText(AppTheme::textOf(parent))));
    // Leaves room for two lines, 40 pixels with a line spacing of 18; a longer label is cut off
    // instead of making the row taller.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    layout->addLayout(labelLine, 1);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(6);
    auto* minus = new QPushButton(QStringLiteral("−"), row);
    auto* plus = new QPushButton(QStringLiteral("+"), row);
    for (QPushButton* b : { minus, plus }) {
        b->setFixedSize(44, 44);
        // In a dialog, Enter pressed in a text field can click an auto-default button and so
        // change the number by accident.
        b->setAutoDefault(false);
    }
    minus->setObjectName(QStringLiteral("settingsStepperMinus"));
    plus->setObjectName(QStringLiteral("settingsStepperPlus"));
    auto* shown = new QLabel(row);
    shown->setObjectName(QStringLiteral("settingsStepperValue"));
    shown->setFixedWidth(48);
    shown->setAlignment(Qt::AlignCenter);
    shown->setFont(figuresFont(shown->font(), 15, true));
    controls->addWidget(minus);
    controls->addWidget(shown);
    controls->addWidget(plus);
    if (!hint.isEmpty()) {
        auto* unit = new QLabel(hint, row);
        unit->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(parent))));
        controls->addWidget(unit);
    }
    layout->addLayout(controls);
    // The handlers outlive this call and must see the same number, so they share it; it is freed
    // with the last of them.
    auto current = std::make_shared<qint64>(value);
    auto show = [shown, minus, current] {
        shown->setText(QString::number(*current));
        minus->setEnabled(*current > 0);
    };
    // Fills the label for the first time and disables "−" when the row starts at 0 or below.
    show();
    QObject::connect(plus, &QPushButton::clicked, row, [=] {
        *current = onChanged(*current + 1);
        show();
    });
    QObject::connect(minus, &QPushButton::clicked, row, [=] {
        if (*current <= 0)
            return;
        *current = onChanged(*current - 1);
        show();
    });
    // Narrow rows put the label above the controls.
    class Direction : public QObject {
    public:
        Direction(QWidget* w, QBoxLayout* l) : QObject(w), _layout(l) { w->installEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // The row already has its new size when this event arrives: at 379 it stacks, at 380
            // the label and the controls stand side by side.
            if (e->type() == QEvent::Resize)
                _layout->setDirection(static_cast<QWidget*>(o)->width() < 380 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
            return false;
        }

    private:
        QBoxLayout* _layout;
    };
    new Direction(row, layout);
    return row;
}

DropdownRow dropdownRow(const QStringList& options, const QString& label, const QString& value,
                        std::function<void(const QString&)> onChanged, QWidget* parent, const QMap<QString, QString>& displayItems)
{
    DropdownRow parts;
    parts.row = new QWidget(parent);
    parts.row->setMinimumHeight(kRowHeight);
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, parts.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    QLabel* title = nullptr;
    auto* labelLine = labelWithBulb(label, &title, parts.row);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 500; font-size: 14px;").arg(colourText(AppTheme::textOf(parent))));
    layout->addLayout(labelLine, 5);
    parts.box = new QComboBox(parts.row);
    parts.box->setMinimumHeight(44);
    for (const QString& option : options)
        parts.box->addItem(displayItems.value(option, option), option);
    const int at = options.indexOf(value);
    // A value that is no option gives -1 and so shows the first entry, while the caller's own
    // value stays as it was until the user picks one.
    parts.box->setCurrentIndex(at >= 0 ? at : 0);
    layout->addWidget(parts.box, 6);
    QComboBox* box = parts.box;
    // activated comes from a choice by the user and not from setCurrentIndex; it also comes when
    // the current entry is picked again. The handler gets the stored option, not the text shown.
    QObject::connect(box, &QComboBox::activated, box, [box, onChanged](int index) {
        if (onChanged)
            onChanged(box->itemData(index).toString());
    });
    class Direction : public QObject {
    public:
        // stackDropdown finds this filter as the row's child that is neither a widget nor the
        // layout, so another plain QObject given to the row would be taken for it too.
        Direction(QWidget* w, QBoxLayout* l, QComboBox* b) : QObject(w), _layout(l), _box(b) { w->installEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Resize) {
                // From 400 wide the box stands beside the label, between 160 and 340 wide. Below
                // that both limits are lifted so that it can fill the row.
                const bool wide = static_cast<QWidget*>(o)->width() >= 400;
                _layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
                _box->setMinimumWidth(wide ? 160 : 0);
                _box->setMaximumWidth(wide ? 340 : QWIDGETSIZE_MAX);
            }
            return false;
        }

    private:
        QBoxLayout* _layout;
        QComboBox* _box;
    };
    new Direction(parts.row, layout, parts.box);
    return parts;
}

QWidget* sectionHeader(const QString& title, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("settingsSectionHeader"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 12, 0, 4);
    line->setSpacing(4);
    auto* text = new LineLabel(title, row);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 800;").arg(colourText(AppTheme::textOf(parent))));
    line->addWidget(text, 0);
    line->addWidget(SettingsHelpDialog::bulb(title, std::nullopt, true, row), 0, Qt::AlignVCenter);
    line->addStretch(1);
    return row;
}

QWidget* responsiveRow(int threshold, QWidget* parent, int spacing)
{
    class Row : public QWidget {
    public:
        Row(int threshold, QWidget* parent)
            : QWidget(parent)
            , _threshold(threshold)
        {
        }

    protected:
        void resizeEvent(QResizeEvent* event) override
        {
            QWidget::resizeEvent(event);
            // The cast relies on the QBoxLayout that responsiveRow installs right after
            // construction, so callers must not put another kind of layout in its place. With a
            // threshold of 600, a width of 600 is side by side and 599 is stacked.
            static_cast<QBoxLayout*>(layout())->setDirection(width() >= _threshold ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        }

    private:
        int _threshold;
    };
    auto* row = new Row(threshold, parent);
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return row;
}

QString formatRatePercent(double rate)
{
    // Whole rates are printed through an integer, without decimals or exponent: 20.0 gives "20%",
    // while 5.5 goes to NumberText::real. The bound keeps the cast well within the range of a
    // qint64.
    if (std::isfinite(rate) && rate == std::floor(rate) && std::fabs(rate) < 1e15)
        return QString::number(qint64(rate)) + QLatin1Char('%');
    return NumberText::real(rate) + QLatin1Char('%');
}

QString rateDropdownValue(const QList<double>& presets, double current)
{
    // The tolerance has to match the one in rateDropdownOptions: dropdownRow looks the value up by
    // equal text and shows the first option when it finds none. With presets 5.5, 10 and 20, a
    // current rate of 19.9995 gives "20%" and 7 gives "7%".
    const auto near = std::find_if(presets.begin(), presets.end(), [current](double p) { return std::fabs(p - current) < 0.001; });
    return formatRatePercent(near != presets.end() ? *near : current);
}

QStringList rateDropdownOptions(const QList<double>& presets, double current)
{
    QList<double> rates = presets;
    const bool near = std::any_of(presets.begin(), presets.end(), [current](double p) { return std::fabs(p - current) < 0.001; });
    // With presets 5.5, 10 and 20, a current rate of 7 is added and sorted in between 5.5 and 10,
    // while 19.9995 counts as 20 and adds nothing. Without an addition the presets keep the order
    // they came in.
    if (!near) {
        rates.append(current);
        std::sort(rates.begin(), rates.end());
    }
    QStringList texts;
    for (double r : rates)
        texts.append(formatRatePercent(r));
    return texts;
}

} // namespace SettingsRows
