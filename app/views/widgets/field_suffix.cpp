/*
 * Lays a unit label over the end of a line edit and keeps the typed text out from under it.
 * attach() makes both the label and its placer children of the field, so they are destroyed with
 * it, and the placer then follows changes through its event filter.
 */
#include "views/widgets/field_suffix.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

class SuffixPlacer : public QObject {
public:
    SuffixPlacer(QLineEdit* field, QLabel* unit, int gap)
        : QObject(field)
        , _field(field)
        , _unit(unit)
        , _gap(gap)
    {
        field->installEventFilter(this);
        unit->installEventFilter(this); // a bolder style sheet widens it
        place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutDirectionChange:
            // Only the field's own events count here: place() sets the label's geometry, and the
            // label's resize would otherwise call it again.
            if (watched == _field)
                place();
            break;
        case QEvent::FontChange:
        case QEvent::StyleChange:
            place();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Field 200 wide, unit 30, gap 10: the label sits at x = 160 and the right text margin is 40.
    // Right to left, x = 10 and the left margin is 40.
    void place()
    {
        const QSize size = _unit->sizeHint();
        const bool rtl = _field->layoutDirection() == Qt::RightToLeft;
        const int x = rtl ? _gap : _field->width() - _gap - size.width();
        _unit->setGeometry(x, (_field->height() - size.height()) / 2, size.width(), size.height());
        const int room = size.width() + _gap;
        _field->setTextMargins(rtl ? room : 0, 0, rtl ? 0 : room, 0);
    }

    QLineEdit* _field;
    QLabel* _unit;
    int _gap;
};

} // namespace

namespace FieldSuffix {

QLabel* attach(QLineEdit* field, const QString& unit, int gap)
{
    auto* label = new QLabel(unit, field);
    new SuffixPlacer(field, label, gap);
    return label;
}

} // namespace FieldSuffix
