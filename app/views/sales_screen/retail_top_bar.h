#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include "views/widgets/deferred_redraw.h"

class QHBoxLayout;
class QMenu;
class QToolButton;
class SalesScreen;

// One entry of the tools menu: its value, label, icon and tag (empty when none), or a divider.
struct ToolsMenuEntry {
    QString value; // empty for a divider
    QString label;
    QString iconName;
    QString badge;
    bool bold = false;
    QColor iconColor; // the muted text colour when not set
};

// The bar above the workspace of shops: the drawer button, the operator, the open tickets,
// the trade buttons (vehicle, scale), the failed prints, the cash session, the ERP and update
// indicators for administrators, the tools menu and the settings button. From 820 wide it is
// one row whose elements appear or shrink at fixed widths; below, two rows.
//
// It holds no state: it is drawn again from the holders on every change of the cart, the
// print queue and the screen, and on every change of its width class.
class RetailTopBar : public QWidget {
    Q_OBJECT

public:
    RetailTopBar(SalesScreen* screen, QWidget* parent = nullptr);

    Q_INVOKABLE void rebuild();
    Q_INVOKABLE void scheduleRebuild();

    // The tools menu as it would open now, and the action of one of its values (unknown values
    // do nothing).
    QList<ToolsMenuEntry> toolsEntries() const;
    void runTool(const QString& value);
    // The station needs the operator's attention (pending sales, ERP offline, terminal or scale
    // not answering).
    bool hasOperationalAttention() const;

    // The chip title of a ticket: "Ticket 3" reads "#3" when shortened.
    static QString chipTitle(const QString& title, bool shortened);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* iconButton(const QString& icon, const QString& tooltip, const char* name, std::function<void()> action,
                            const QString& badge = QString());
    QWidget* ticketStrip(bool narrow, int width);
    QWidget* shiftPill(bool compact);
    QWidget* vehicleButton(bool compact, int width);
    QWidget* failedPrintsBadge(bool compact);
    QWidget* toolsButton(bool compact);
    void openToolsMenu(QWidget* anchor);
    int widthClass() const;

    SalesScreen* _screen;
    DeferredRedraw _redraw { this, [this] { rebuild(); } };
    int _builtClass = -1;
};
