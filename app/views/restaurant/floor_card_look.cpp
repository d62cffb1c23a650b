/*
 * Shared building blocks of the table cards: style sheets made from theme colours, factories for
 * keys and chips, and the painted frame. Factories return widgets owned by their parent and leave
 * the action to onTap. Square keys also wait for styleKey, to be called again when the theme
 * changes. The setters compare before they write, so a card can refresh itself often at little
 * cost.
 */
#include "views/restaurant/floor_card_look.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "views/sales_screen/glyph_icon.h"

namespace FloorCardLook {

namespace {

// Enter on a focused button clicks it, as Space does.
class EnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            auto* button = qobject_cast<QAbstractButton*>(watched);
            if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                // The press is consumed even on a disabled button, so Enter there does nothing and
                // goes no further.
                if (button->isEnabled())
                    button->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// QColor::name() drops the alpha by default, hence this form for translucent fills; alpha runs
// from 0 to 255.
QString rgba(const QColor& colour, int alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(alpha);
}

} // namespace

// Call it once per button: each call adds a connection, so a second would play the sound twice and
// run both actions.
void onTap(QAbstractButton* button, std::function<void()> action)
{
    button->setFocusPolicy(Qt::StrongFocus);
    // The filter is a child of the button and goes with it.
    button->installEventFilter(new EnterClicks(button));
    // The button is the connection's context too, so the action can't run once it is destroyed.
    // Space, Enter and pointer all arrive through clicked, and so all play the sound.
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        SoundService::instance().playClick();
        action();
    });
}

QString filledSheet(const QColor& fill)
{
    // The arguments are passed in one call, which replaces every marker in a single pass; %1
    // serves both fill and border. A disabled button keeps its hue at 110 of 255, about 43 %.
    return QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid %1; border-radius: 12px; font-size: 15px;"
                          " font-weight: 700; padding: 0 14px; }"
                          "QPushButton:hover { background: %2; border-color: %2; }"
                          "QPushButton:focus { border: 3px solid %3; }"
                          "QPushButton:disabled { background: %4; border-color: transparent; }")
        .arg(fill.name(), fill.darker(112).name(), fill.lighter(165).name(), rgba(fill, 110));
}

QString outlinedSheet(const QWidget* context)
{
    // The hover fill is written as #AARRGGBB so that a translucent chip colour stays so; the text
    // and borders are written opaque.
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 12px; font-size: 14px;"
                          " font-weight: 600; padding: 0 12px; }"
                          "QPushButton:hover { background: %3; }"
                          "QPushButton:focus { border: 2px solid %4; }")
        .arg(AppTheme::textOf(context).name(), AppTheme::borderStrongOf(context).name(), AppTheme::chipBgOf(context).name(QColor::HexArgb),
             kBlue.name());
}

QString keySheet(const QWidget* context)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; font-size: 16px; font-weight: 700; }"
                          "QPushButton:hover { background: %4; }"
                          "QPushButton:focus { border: 2px solid %5; }"
                          "QPushButton:disabled { color: %6; background: transparent; }")
        .arg(AppTheme::panelRecessedOf(context).name(QColor::HexArgb), AppTheme::textOf(context).name(), AppTheme::borderOf(context).name(),
             AppTheme::chipBgOf(context).name(QColor::HexArgb), kBlue.name(), AppTheme::textSubtleOf(context).name());
}

QString tintedKeySheet(const QColor& fill, bool filled, const QWidget* context)
{
    // Unfilled is exactly the plain key's sheet, so a key that loses its highlight looks like its
    // neighbours again.
    if (!filled)
        return keySheet(context);
    return QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1; border-radius: 10px; font-size: 16px; font-weight: 700; }"
                          "QPushButton:focus { border: 2px solid %2; }")
        .arg(fill.name(), kBlue.name());
}

QPushButton* filledButton(const QString& name, const QString& text, const QString& icon, const QColor& fill, int height, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(height);
    button->setMaximumHeight(height);
    if (!icon.isEmpty()) {
        button->setIcon(glyphIcon(icon, Qt::white, 20));
        button->setIconSize(QSize(20, 20));
    }
    button->setStyleSheet(filledSheet(fill));
    return button;
}

QPushButton* squareKey(const QString& name, const QString& icon, QWidget* parent)
{
    auto* key = new QPushButton(parent);
    key->setObjectName(name);
    key->setFixedSize(44, 44);
    key->setIconSize(QSize(20, 20));
    // The icon's name is kept on the key so that styleKey can draw it again in another theme's
    // colours. Until then the key is blank.
    key->setProperty("glyph", icon);
    return key;
}

void styleKey(QPushButton* key, const QWidget* context)
{
    key->setStyleSheet(keySheet(context));
    const QString glyph = key->property("glyph").toString();
    QIcon icon = glyphIcon(glyph, AppTheme::textOf(context), 20);
    // Without a pixmap of its own for the disabled state, Qt would derive one from the normal
    // icon; this one matches the subtle colour the sheet gives disabled text.
    icon.addPixmap(glyphIcon(glyph, AppTheme::textSubtleOf(context), 20).pixmap(20, 20), QIcon::Disabled);
    key->setIcon(icon);
}

QLabel* chip(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Fixed both ways, the label keeps to the size of its text instead of stretching along its
    // row.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

void setChip(QLabel* label, const QString& text, const QColor& colour)
{
    setText(label, text);
    // One colour makes the whole chip: full for the text, 30 of 255 (about 12 %) behind it and 90
    // (about 35 %) for its border.
    setSheet(label, QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 9px; padding: 1px 8px;"
                                   " font-size: 11px; font-weight: 700; }")
                        .arg(colour.name(), rgba(colour, 30), rgba(colour, 90)));
}

// The line has neither frame nor fill, so it stays invisible until the caller gives it a colour.
QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(false);
    return line;
}

void setSheet(QWidget* widget, const QString& sheet)
{
    // Setting a sheet makes Qt work out the widget's style again, even for the same text, so an
    // equal one is skipped.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

void setText(QLabel* label, const QString& text)
{
    // An unchanged text is skipped, which spares the label a new layout and repaint.
    if (label->text() != text)
        label->setText(text);
}

void setText(QAbstractButton* button, const QString& text)
{
    if (button->text() != text)
        button->setText(text);
}

Frame::Frame(QWidget* parent)
    : QFrame(parent)
{
    // paintEvent draws the background itself, so none is asked of the style sheet.
    setAttribute(Qt::WA_StyledBackground, false);
}

void Frame::setBorder(const QColor& colour, qreal width)
{
    // Setting the same border again costs no repaint, so a card may do it on each refresh.
    if (_border == colour && qFuzzyCompare(_width, width))
        return;
    _border = colour;
    _width = width;
    update();
}

void Frame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its outline, so the box is drawn in by half its width: a border of 2
    // moves in by 1 and isn't cut at the widget's edge.
    const qreal inset = _width / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // An invalid colour, such as QColor(), means the theme's border. It is looked up at each
    // paint, so it follows the theme.
    painter.setPen(QPen(_border.isValid() ? _border : AppTheme::borderOf(this), _width));
    painter.setBrush(AppTheme::cardOf(this));
    painter.drawRoundedRect(box, 16, 16);
}

} // namespace FloorCardLook
