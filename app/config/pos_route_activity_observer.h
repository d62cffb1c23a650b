#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QWidget;

// Tells the inactivity guard how many pages and dialogs cover the home page. It keeps the set
// of routes on the root's navigator (identity, insertion order, no duplicates); after every
// change the depth handed to the guard is the number of routes minus one, clamped to 0..1000.
//
// The root view reports its own page stack through the four notifications. Dialogs are routes
// too: once watchDialogsOver() is given the root, every dialog or modal window shown over the
// root's window is pushed when it shows and popped when it hides or goes away.
//
// UI thread only. A route is only an identity here: it is never dereferenced.
class PosRouteActivityObserver : public QObject {
    Q_OBJECT

public:
    explicit PosRouteActivityObserver(QObject* parent = nullptr);
    ~PosRouteActivityObserver() override;

    void didPush(const QObject* route, const QObject* previousRoute);
    void didPop(const QObject* route, const QObject* previousRoute);
    void didRemove(const QObject* route);
    void didReplace(const QObject* newRoute, const QObject* oldRoute);

    // Starts following the dialogs shown over `root`'s window.
    void watchDialogsOver(QWidget* root);

    QList<const QObject*> routes() const { return _routes; }
    int depth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _add(const QObject* route);
    void _remove(const QObject* route);
    void _syncDepth();
    bool _isDialogOverRoot(const QWidget* widget) const;
    void _dialogShown(QWidget* dialog);
    void _dialogGone(const QObject* dialog);

    QList<const QObject*> _routes;
    QPointer<QWidget> _root;
    QHash<const QObject*, QMetaObject::Connection> _dialogEnds;
    bool _watching = false;
};
