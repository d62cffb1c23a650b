#include "views/widgets/notice_placement.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

// A button whose shown part reaches this close to the bottom edge stands in the footer.
constexpr int kFooterBand = 96;

// The part of `button` that shows on `host`: its rectangle clipped by every widget between them
// (a button scrolled out of its list does not count). None when it belongs to another window.
std::optional<QRect> shownOn(const QWidget* host, const QAbstractButton* button)
{
    QRect seen = button->rect();
    for (const QWidget* w = button; w != host; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent || w->isWindow())
            return std::nullopt;
        seen.translate(w->pos());
        seen &= parent->rect();
        if (seen.isEmpty())
            return std::nullopt;
    }
    return seen;
}

class Follower : public QObject {
public:
    Follower(QWidget* notice, std::function<void()> place)
        : QObject(notice)
        , _host(notice->parentWidget())
        , _place(std::move(place))
    {
        _host->installEventFilter(this);
        _place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _host && event->type() == QEvent::Resize)
            _place();
        return false;
    }

private:
    QWidget* _host;
    std::function<void()> _place;
};

}

QPoint NoticePlacement::bottomCentre(const QWidget* host, const QWidget* notice, int gap)
{
    const int x = (host->width() - notice->width()) / 2;
    const int atTheEdge = host->height() - gap;
    int bottom = atTheEdge;
    // The whole window's buttons: a pay bar laid beside the host rather than inside it still
    // shows under the notice.
    const QWidget* window = host->window();
    const QPoint hostOnWindow = host->mapTo(window, QPoint(0, 0));
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (notice->isAncestorOf(button) || !button->isVisibleTo(window))
            continue;
        std::optional<QRect> seen = shownOn(window, button);
        if (!seen)
            continue;
        seen = seen->translated(-hostOnWindow) & host->rect();
        if (seen->isEmpty() || seen->bottom() < host->height() - kFooterBand)
            continue;
        if (seen->right() < x || seen->left() >= x + notice->width())
            continue;
        bottom = std::min(bottom, seen->top() - gap);
    }
    // No room above them (a short window, a button as tall as the window): at the edge, over
    // them, as before.
    if (bottom - notice->height() < gap)
        bottom = atTheEdge;
    return {x, bottom - notice->height()};
}

void NoticePlacement::follow(QWidget* notice, std::function<void()> place)
{
    if (notice && notice->parentWidget())
        new Follower(notice, std::move(place));
}
