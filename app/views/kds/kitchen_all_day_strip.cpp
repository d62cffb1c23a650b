/*
 * Turns a list of label and total pairs into a row of chips that scrolls sideways, and reads the
 * chip texts back. setCounts throws the whole row away and builds a new one when the list differs
 * from the one it kept. chipTexts looks the chips up in the present row by object name, so the two
 * methods must agree on that name and on the plainText property.
 */
#include "views/kds/kitchen_all_day_strip.h"

#include <QHBoxLayout>
#include <QLabel>

#include "views/kds/kitchen_display_colors.h"
#include "views/kds/kitchen_display_format.h"

using namespace KitchenColors;

KitchenAllDayStrip::KitchenAllDayStrip(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("kdsAllDay"));
    setFixedHeight(54);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}QScrollBar:horizontal{height:6px;background:transparent;margin:0;}QScrollBar::handle:horizontal{background:rgba(148,163,184,90);border-radius:3px;min-width:40px;}QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0;}"));
}

void KitchenAllDayStrip::setCounts(const QList<QPair<QString, double>>& counts)
{
    // _set tells a first call from a repeat: an empty first list equals the empty _counts, yet the
    // title row must still be built.
    if (_set && counts == _counts)
        return;
    _set = true;
    _counts = counts;
    _row = new QWidget;
    _row->setObjectName(QStringLiteral("kdsAllDayRow"));
    _row->setStyleSheet(QStringLiteral("#kdsAllDayRow{background:%1;border-top:1px solid %2;border-bottom:1px solid %2;}").arg(css(dim), css(pillBorder)));
    _layout = new QHBoxLayout(_row);
    _layout->setContentsMargins(12, 6, 12, 6);
    _layout->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("À PRODUIRE"), _row);
    title->setStyleSheet(QStringLiteral("color:%1;font-size:13px;font-weight:900;").arg(css(amber)));
    _layout->addWidget(title);
    for (const auto& [label, total] : counts) {
        auto* chip = new QLabel(_row);
        chip->setObjectName(QStringLiteral("kdsAllDayChip"));
        chip->setTextFormat(Qt::RichText);
        // Label and quantity are escaped because the chip is rich text, where a "<" or "&" in a
        // dish name would be read as markup.
        chip->setText(QStringLiteral("<span style='background-color:%1;color:white;font-weight:900;'>&nbsp;%2&nbsp;</span>&nbsp; %3")
                          .arg(css(blue), KitchenDisplayFormat::formatQuantity(total).toHtmlEscaped(), label.toHtmlEscaped()));
        // text() of a rich text label returns the markup, so chipTexts reads this plain form
        // instead, such as "3× Burger".
        chip->setProperty("plainText", KitchenDisplayFormat::formatQuantity(total) + u' ' + label);
        chip->setStyleSheet(QStringLiteral("QLabel{background:%1;border:1px solid %2;border-radius:8px;color:%3;font-size:14px;font-weight:700;padding:4px 10px;}")
                                .arg(css(KitchenColors::pill), css(pillBorder), css(text)));
        _layout->addWidget(chip);
    }
    _layout->addStretch(1);
    // setWidget deletes the row it held before, chips included, so a rebuild needs no delete of
    // its own.
    setWidget(_row);
}

QStringList KitchenAllDayStrip::chipTexts() const
{
    QStringList texts;
    if (!_row)
        return texts;
    for (QLabel* chip : _row->findChildren<QLabel*>(QStringLiteral("kdsAllDayChip")))
        texts << chip->property("plainText").toString();
    return texts;
}
