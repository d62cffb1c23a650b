#include "views/widgets/layout_aligned_label.h"

#include <QCoreApplication>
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

// The alignment a screen gave a label, and the one put in its place: a screen that sets another
// one later is followed from its new one.
constexpr char kLogicalName[] = "_kavriLogicalAlignment";
constexpr char kAppliedName[] = "_kavriAppliedAlignment";

class LabelsFollower final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Polish || type == QEvent::LayoutDirectionChange) {
            if (auto* label = qobject_cast<QLabel*>(watched))
                follow(label);
        }
        return false;
    }

private:
    static void follow(QLabel* label)
    {
        const Qt::Alignment current = label->alignment();
        const QVariant applied = label->property(kAppliedName);
        Qt::Alignment logical = current;
        if (applied.isValid() && Qt::Alignment(applied.toInt()) == current)
            logical = Qt::Alignment(label->property(kLogicalName).toInt());
        const Qt::Alignment horizontal = logical & Qt::AlignHorizontal_Mask;
        if ((logical & Qt::AlignAbsolute) || (horizontal & (Qt::AlignHCenter | Qt::AlignJustify))) {
            label->setProperty(kLogicalName, QVariant());
            label->setProperty(kAppliedName, QVariant());
            return;
        }
        const Qt::Alignment wanted = label->layoutDirection() == Qt::RightToLeft ? QStyle::visualAlignment(Qt::RightToLeft, logical) : logical;
        if (wanted != current)
            label->setAlignment(wanted);
        label->setProperty(kLogicalName, int(logical));
        label->setProperty(kAppliedName, int(wanted));
    }
};

// A leading or trailing alignment (Qt's plain AlignLeft and AlignRight) is taken from each
// label's layout direction, where Qt takes it from the direction of the label's own text.
// Centred and absolute alignments are left as they are, and under a left-to-right layout a label
// keeps Qt's own rule. Installed as the application starts, or at once when the library is
// loaded into a running one, so that the till and the screens under test lay labels out alike.
void followLayoutInLabels()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new LabelsFollower(application));
}
Q_COREAPP_STARTUP_FUNCTION(followLayoutInLabels)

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
