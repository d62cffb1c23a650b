#include "views/widgets/button_row.h"

#include <algorithm>

#include <QBoxLayout>
#include <QList>
#include <QVariant>
#include <QWidget>

namespace ButtonRow {

void fit(QBoxLayout* row, int width)
{
    // The row's own stretch factors, remembered the first time: they come back when it widens.
    if (!row->property("buttonRowStretch").isValid()) {
        QList<QVariant> stretch;
        for (int i = 0; i < row->count(); ++i)
            stretch << row->stretch(i);
        row->setProperty("buttonRowStretch", stretch);
    }
    const QList<QVariant> stretch = row->property("buttonRowStretch").toList();
    struct Shown {
        int index;
        int wanted;
        int stretch;
    };
    QList<Shown> shown;
    int totalStretch = 0;
    int needed = 0;
    for (int i = 0; i < row->count() && i < stretch.size(); ++i) {
        const QWidget* widget = row->itemAt(i)->widget();
        if (widget && !widget->isHidden()) {
            shown.append({ i, widget->sizeHint().width(), stretch.at(i).toInt() });
            totalStretch += stretch.at(i).toInt();
            needed += widget->sizeHint().width();
        }
    }
    const int room = width - row->spacing() * std::max<int>(0, int(shown.size()) - 1);
    // Shared by their stretch factors, whatever their words ask: each share must hold its words.
    bool shares = true;
    for (const Shown& s : shown)
        shares = shares && (totalStretch == 0 || room * s.stretch / totalStretch >= s.wanted);
    for (const Shown& s : shown)
        row->setStretch(s.index, shares ? s.stretch : 0);
    const QBoxLayout::Direction wanted = shares || needed <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (row->direction() != wanted)
        row->setDirection(wanted);
}

} // namespace ButtonRow
