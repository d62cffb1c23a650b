/*
 * Paints a rounded one-line box holding a glyph and a line of text. setContent stores three values
 * and asks for a repaint; paintEvent then works out the text, glyph and colours again from them,
 * so nothing derived is kept that could go stale. A non-empty text turns on the accent border and
 * the bold font.
 */
#include "views/widgets/virtual_keyboard_preview.h"

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"

VirtualKeyboardPreview::VirtualKeyboardPreview(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void VirtualKeyboardPreview::setContent(const QString& text, const QString& hint, bool obscure)
{
    _text = text;
    _hint = hint;
    _obscure = obscure;
    update();
}

QString VirtualKeyboardPreview::shownText() const
{
    // Emptiness is tested before masking, so an empty masked field shows its hint and not a blank
    // line.
    if (_text.isEmpty())
        return _hint.isEmpty() ? QStringLiteral("Saisie tactile...") : _hint;
    if (_obscure)
        return QString(_text.size(), QChar(0x2022));
    // A note's line feeds, which a one-line box would draw over its border.
    QString shown = _text;
    return shown.replace(QLatin1Char('\n'), QStringLiteral(" \u21B5 "));
}

VirtualKeyboardPreview::Icon VirtualKeyboardPreview::icon() const
{
    if (_obscure)
        return Icon::lock;
    // The stem is compared in lower case, so "Rechercher" and "recherche" both match.
    if (_hint.toLower().contains(QLatin1String("recherch")))
        return Icon::search;
    return Icon::note;
}

QSize VirtualKeyboardPreview::sizeHint() const
{
    return {200, 40};
}

void VirtualKeyboardPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is stroked centred on this path, up to 0.75 px outside it, so the 1 px inset
    // keeps it from being clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    painter.fillPath(path, AppTheme::panelRecessedOf(this));
    painter.setPen(QPen(isHighlighted() ? AppTheme::accentBlueOf(this) : AppTheme::borderStrongOf(this),
                        isHighlighted() ? 1.5 : 1));
    painter.drawPath(path);

    QFont iconFont = font();
    iconFont.setPixelSize(16);
    const QString glyph = icon() == Icon::lock ? QStringLiteral("\U0001F512")
        : icon() == Icon::search              ? QStringLiteral("\U0001F50D")
                                              : QStringLiteral("\u270E");
    painter.setFont(iconFont);
    painter.setPen(AppTheme::textMutedOf(this));
    const QRectF iconBox(box.left() + 8, box.top(), 24, box.height());
    painter.drawText(iconBox, Qt::AlignCenter, glyph);

    QFont textFont = font();
    textFont.setPixelSize(16);
    textFont.setBold(isHighlighted());
    if (_obscure && !_text.isEmpty())
        textFont.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    painter.setFont(textFont);
    painter.setPen(isHighlighted() ? AppTheme::textOf(this) : AppTheme::textSubtleOf(this));
    // The 14 is the 6 px gap after the glyph plus an 8 px right margin: in a widget 200 wide the
    // text runs from 39 to 191, inside a box ending at 199.
    const QRectF textBox(iconBox.right() + 6, box.top(), box.right() - iconBox.right() - 14, box.height());
    const QString shown = QFontMetricsF(textFont).elidedText(shownText(), Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, shown);
}
