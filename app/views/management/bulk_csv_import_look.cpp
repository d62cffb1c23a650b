/*
 * Provides small styled widgets that are created with an object name and filled afterwards. Each
 * widget builds its labels in the constructor, and a setter then writes the text, with the pill
 * and the card also taking a colour from the caller. Their style sheets select by object name, so
 * a frame's tint and border do not spread to the labels inside. The getters read back what the
 * labels show, without a separate copy of the value.
 */
#include "views/management/bulk_csv_import_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace BulkCsvImportLook {

// The plain name goes to the text label and the frame gets it with a suffix: "csvImportFileError"
// names the label, "csvImportFileErrorBox" the frame. Look up the label by the plain name.
ErrorBanner::ErrorBanner(const QString& name, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name + QStringLiteral("Box"));
    const QColor red = AppTheme::accentRedOf(parent);
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                      .arg(objectName(), colourText(withAlpha(red, 0.08)), colourText(withAlpha(red, 0.5))));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(iconLabel(QStringLiteral("error_outline"), 22, red, this), 0, Qt::AlignTop);
    _text = new QLabel(this);
    _text->setObjectName(name);
    _text->setWordWrap(true);
    // Lets the user select the error text with the mouse, for instance to copy it.
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _text->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(colourText(red)));
    row->addWidget(_text, 1);
    hide();
}

void ErrorBanner::setMessage(const QString& message)
{
    _text->setText(message);
    setVisible(!message.isEmpty());
}

// Returns the text only while the banner is switched on. isVisibleTo ignores whether the parent
// itself is on screen, so the answer is also right before the window is shown or while another
// page is in front.
QString ErrorBanner::message() const
{
    return isVisibleTo(parentWidget()) ? _text->text() : QString();
}

StatusPill::StatusPill(const QString& name, const QString& icon, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 12, 5);
    row->setSpacing(6);
    _icon = new QLabel(iconText(icon), this);
    _icon->setFont(iconFont(16));
    row->addWidget(_icon);
    _text = new QLabel(this);
    _text->setObjectName(name + QStringLiteral("Text"));
    row->addWidget(_text);
}

// One colour drives the whole pill: full strength for icon and text, 0.12 opacity for the
// background. The frame has no tint until the first call, so a new pill needs this before it is
// shown.
void StatusPill::setContent(const QString& text, const QColor& colour)
{
    _text->setText(text);
    const QString ink = colourText(colour);
    // Transparent backgrounds let the frame's tint show through behind both labels.
    _icon->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink));
    _text->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-size: 12px; font-weight: 700;").arg(ink));
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 14px; }").arg(objectName(), colourText(withAlpha(colour, 0.12))));
}

QString StatusPill::text() const
{
    return _text->text();
}

// The caption is fixed here, while the figure stays empty and the frame uncoloured until setValue
// is called.
MetricCard::MetricCard(const QString& name, const QString& caption, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    setMinimumWidth(190);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(4);
    _value = new QLabel(this);
    _value->setObjectName(name + QStringLiteral("Value"));
    _value->setAlignment(Qt::AlignCenter);
    _value->setFont(figuresFont(font(), 32, true));
    column->addWidget(_value);
    _caption = new QLabel(caption, this);
    _caption->setAlignment(Qt::AlignCenter);
    _caption->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    column->addWidget(_caption);
}

// Rewrites number, ink and frame together, so a caller can change the colour with the value, such
// as a muted tone for zero.
void MetricCard::setValue(int value, const QColor& colour)
{
    _value->setText(QString::number(value));
    _value->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(colour)));
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                      .arg(objectName(), colourText(withAlpha(colour, 0.08)), colourText(withAlpha(colour, 0.35))));
}

QString MetricCard::valueText() const
{
    return _value->text();
}

// The label is owned by the parent, which also supplies the text colour; the caller still has to
// add it to a layout.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 700;").arg(colourText(AppTheme::textOf(parent))));
    return label;
}

} // namespace BulkCsvImportLook
