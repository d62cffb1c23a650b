/*
 * Builds the small pieces that the kitchen display's cards and dialogs are put together from.
 * Nothing here keeps state: the caller passes texts and colours, and each piece gets its look from
 * a style sheet written at that moment, so a later change of state means styling or building it
 * again. The widgets created here belong to the parent that is passed in.
 */
#include "views/kds/kitchen_display_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "utils/material_icons.h"
#include "views/kds/kitchen_display_colors.h"

namespace KitchenWidgets {

QLabel* icon(const QString& name, QRgb colour, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(MaterialIcons::named(name).text(), parent);
    // The glyph draws as a pictogram only in this font family, so the font is set on the label
    // itself.
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;").arg(KitchenColors::css(colour)));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* chip(const QString& text, const QString& iconName, QRgb ink, const QString& fillCss, const QString& borderCss, QWidget* parent,
              double borderWidth, int fontPx, bool bold)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("kdsChip"));
    // The border width becomes a whole number of at least 1: 1.0 gives 1px, 1.5 gives 2px, and 0.3
    // rounds to 0 but is raised to 1px.
    box->setStyleSheet(QStringLiteral("#kdsChip{background:%1;border:%2px solid %3;border-radius:8px;}")
                           .arg(fillCss)
                           .arg(qMax(1, qRound(borderWidth)))
                           .arg(borderCss));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);
    // The pictogram is 2 px larger than the text, so 15 px beside the default 13 px.
    if (!iconName.isEmpty())
        row->addWidget(icon(iconName, ink, fontPx + 2, box));
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("kdsChipText"));
    label->setStyleSheet(QStringLiteral("color:%1;background:transparent;border:none;font-size:%2px;font-weight:%3;")
                             .arg(KitchenColors::css(ink))
                             .arg(fontPx)
                             .arg(bold ? 700 : 400));
    row->addWidget(label);
    return box;
}

QString verticalScrollBarCss()
{
    // The arrow buttons are removed by giving them no height, and the minimum handle height keeps
    // it large enough to grab in a very long list.
    return QStringLiteral("QScrollBar:vertical{width:10px;background:transparent;margin:0;border:none;}"
                          "QScrollBar::handle:vertical{background:rgba(148,163,184,120);border-radius:5px;min-height:40px;}"
                          "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
                          "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}");
}

// Only the look depends on `lit`: a dim button stays enabled and still sends its clicks. Call it
// again when the state flips; it replaces the button's whole style sheet.
void styleTouchButton(QPushButton* button, QRgb colour, bool lit)
{
    using namespace KitchenColors;
    button->setMinimumHeight(48);
    button->setCursor(Qt::PointingHandCursor);
    const QString fill = lit ? css(colour, 0.18) : css(dim);
    const QString border = lit ? css(colour, 0.65) : css(dimBorder);
    const QString ink = lit ? css(colour) : css(grey);
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:10px;color:%3;font-weight:800;"
                                         "font-size:14px;padding:0 14px;}"
                                         "QPushButton:focus{border:2px solid %4;}")
                              .arg(fill, border, ink, css(lightBlue)));
}

} // namespace KitchenWidgets
