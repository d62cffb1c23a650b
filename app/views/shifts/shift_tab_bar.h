#pragma once

#include <QStringList>
#include <QTabBar>

class QPaintEvent;

// The tab bar of the cash session dialog. On a dialog of ordinary height each tab shows its
// icon over its label and the tabs share the width; on a low dialog (under 440 px) the icon and
// the label stand on one line, the label cut with an ellipsis when it does not fit. On a low
// or narrow (under 600 px) dialog the tabs keep their natural width and the bar scrolls.
class ShiftTabBar : public QTabBar {
    Q_OBJECT

public:
    static constexpr int kLowHeight = 440;
    static constexpr int kNarrowWidth = 600;

    explicit ShiftTabBar(QWidget* parent = nullptr);

    // A tab with the named icon of the icon font and its label.
    int addShiftTab(const QString& iconName, const QString& label);
    // Lays the tabs out for a dialog of this size.
    void fitTo(const QSize& dialogSize);
    // The icon and the label on one line.
    bool isCompact() const { return _compact; }
    bool isScrolling() const { return _scrolling; }
    // The label as painted in the tab's room (cut with an ellipsis when it does not fit).
    QString shownLabel(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont _labelFont(bool selected) const;
    QFont _iconFont() const;
    QRect _labelRect(int index) const;

    QStringList _glyphs;
    bool _compact = false;
    bool _scrolling = false;
};
