#pragma once

#include <functional>

#include <QFrame>
#include <QStringList>

class QVBoxLayout;
struct PosUser;
class SalesScreen;

// The side menu of the sales screen, sliding in over its leading edge: who works at which
// till, the back-office and cash actions the operator may use (by trade flow and right), the
// display switches, the profile and about boxes, and the operator change and lock buttons.
// It keeps nothing between openings: every opening draws it again from the state holders.
// Dialogs it opens are opened on the sales screen after the drawer has closed.
class QuillonDrawer : public QFrame {
    Q_OBJECT

public:
    explicit QuillonDrawer(SalesScreen* screen);

    void open();
    void close();
    bool isOpen() const;
    // The labels of the tiles shown, in order (sections included as "# title").
    QStringList entries() const;

signals:
    void openChanged(bool open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void place();
    void addSection(const QString& title, const QColor& accent = QColor());
    void addTile(const QString& icon, const QString& label, const char* name, std::function<void()> action);
    void runOnScreen(std::function<void(SalesScreen&)> action);
    void openGated(const QString& title, const QString& message, const QString& permission,
                   std::function<void(SalesScreen&, const PosUser&)> target);
    void openCashDrawer();
    void openProfile();
    void openAbout();
    void lockTill(bool logout);

    SalesScreen* _screen;
    QWidget* _scrim = nullptr;
    QVBoxLayout* _list = nullptr;
    QStringList _entries;
};
