#include "views/widgets/layout_aligned_label.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>

namespace {

constexpr char kFollowerName[] = "_kavriAlignAlongLayout";

class DirectionFollower final : public QObject {
public:
    DirectionFollower(QLabel* label, Qt::Alignment alignment)
        : QObject(label)
        , _label(label)
        , _alignment(alignment)
    {
        setObjectName(QString::fromLatin1(kFollowerName));
        apply();
        label->installEventFilter(this);
    }

    void setAlignment(Qt::Alignment alignment)
    {
        _alignment = alignment;
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _label && event->type() == QEvent::LayoutDirectionChange)
            apply();
        return false;
    }

private:
    void apply() { _label->setAlignment(QStyle::visualAlignment(_label->layoutDirection(), _alignment)); }

    QLabel* _label;
    Qt::Alignment _alignment;
};

} // namespace

void alignAlongLayout(QLabel* label, Qt::Alignment alignment)
{
    if (!label)
        return;
    if (QObject* follower = label->findChild<QObject*>(QString::fromLatin1(kFollowerName), Qt::FindDirectChildrenOnly))
        static_cast<DirectionFollower*>(follower)->setAlignment(alignment);
    else
        new DirectionFollower(label, alignment);
}
