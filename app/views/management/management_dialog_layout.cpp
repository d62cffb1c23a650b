/*
 * Works out how large the window is and which form it takes, then applies both. layoutFor is pure
 * arithmetic on a size; fitToWindow feeds it hostSize() and keyboardInset(), passes the result to
 * applyLayout, fixes the size and centres the window over its host. showEvent repeats this at each
 * showing.
 */
#include "views/management/management_dialog.h"

#include <algorithm>

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "providers/keyboard_provider.h"
#include "views/management/management_header.h"
#include "views/widgets/virtual_keyboard.h"

ManagementDialog::Layout ManagementDialog::layoutFor(QSize screen, int keyboardInset)
{
    // On 1366 x 768 the height is under 820, so the screen is compact with margins of 8: the
    // window gets 1350 x 752 and a 254 side column. On 1920 x 1080 the caps decide, giving 1560 x
    // 960.
    Layout l;
    const int w = screen.width();
    const int h = screen.height();
    l.compactScreen = w < 1200 || h < 820;
    l.marginX = w < 520 ? 6 : l.compactScreen ? 8 : 24;
    l.marginY = h < 460 ? 6 : l.compactScreen ? 8 : 20;
    int width = std::min(w - 2 * l.marginX, 1560);
    int height = std::min(h - keyboardInset - 2 * l.marginY, 960);
    if (!l.compactScreen) {
        width = std::min(width, int(w * 0.94));
        height = std::min(height, int(h * 0.90));
    }
    // The lower bounds keep the size positive when a tall keyboard eats up a small screen; the
    // window may then be larger than the room left.
    l.window = QSize(std::max(width, 260), std::max(height, 220));
    l.sideColumn = l.window.width() >= 740;
    l.columnWidth = l.window.width() < 1180 ? 228 : 254;
    l.narrowHeader = l.window.width() < 560;
    l.lowHeader = l.window.height() < 440;
    return l;
}

QSize ManagementDialog::hostSize() const
{
    if (parentWidget())
        return parentWidget()->window()->size();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return QSize(1366, 768);
}

int ManagementDialog::keyboardInset() const
{
    // The root window's docked keyboard, when it is up; the window's own panel is not docked there.
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    if (!host)
        return 0;
    // findChildren also goes down into child dialogs, so the window() test leaves out a panel that
    // sits in another window.
    for (QWidget* keyboard : host->findChildren<QWidget*>(QStringLiteral("virtualKeyboardPanel")))
        if (keyboard->window() == host && keyboard->isVisible())
            return keyboard->height();
    return 0;
}

void ManagementDialog::fitToWindow()
{
    const QSize host = hostSize();
    const Layout layout = layoutFor(host, keyboardInset());
    applyLayout(layout);
    setFixedSize(layout.window);
    if (parentWidget()) {
        const QWidget* top = parentWidget()->window();
        move(top->mapToGlobal(QPoint((top->width() - layout.window.width()) / 2, (top->height() - layout.window.height()) / 2)));
    }
}

void ManagementDialog::applyLayout(const Layout& layout)
{
    // The first call always places the navigation. Later ones skip the move unless its side or
    // width changes.
    const bool navChanged = !_layoutApplied || layout.sideColumn != _layout.sideColumn || layout.columnWidth != _layout.columnWidth;
    _layout = layout;
    _layoutApplied = true;
    _header->setForm(layout.narrowHeader, layout.lowHeader);
    if (navChanged) {
        // Taken out of both slots, as removeWidget does nothing on a layout that does not hold the
        // widget.
        _stripSlot->removeWidget(_nav);
        _bodyRow->removeWidget(_nav);
        if (layout.sideColumn)
            _bodyRow->insertWidget(0, _nav);
        else
            _stripSlot->addWidget(_nav);
        _nav->setCompact(!layout.sideColumn, layout.columnWidth);
        _nav->setSelected(_selectedTab);
        _divider->setVisible(layout.sideColumn);
    }

    // The window's own keyboard, on screens where it leaves room for the tab above it.
    VirtualKeyboardProvider* keyboard = VirtualKeyboardProvider::of(parentWidget() ? parentWidget() : this);
    const QSize host = hostSize();
    const bool wanted = keyboard && std::min(host.width(), host.height()) >= 600 && layout.window.width() >= 680;
    if (wanted && !_keyboardPanel) {
        _keyboardPanel = new VirtualKeyboard(*keyboard, false, this);
        _keyboardPanel->setObjectName(QStringLiteral("managementKeyboardPanel"));
        // The window's layout is the outer column of buildFrame, so the panel lands below the body
        // row.
        static_cast<QVBoxLayout*>(this->layout())->addWidget(_keyboardPanel);
    } else if (!wanted && _keyboardPanel) {
        delete _keyboardPanel;
        _keyboardPanel = nullptr;
    }
}

void ManagementDialog::showEvent(QShowEvent* event)
{
    fitToWindow();
    QDialog::showEvent(event);
}
