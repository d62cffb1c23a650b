#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

// One tab of the management window as its navigation shows it.
struct ManagementTabEntry {
    int index = 0;
    QString label;      // in the side column
    QString shortLabel; // on the compact strip
    QString icon;       // a glyph name of glyphIcon()
    std::optional<int> count;
};

// The management window's navigation: a column of entries beside the content on a wide
// window, a scrolling strip of chips under the header on a narrow one. Each entry shows the
// tab's icon, its label and, for a tab with a count, a badge; the selected one is blue. A tap
// asks for the tab; the window decides (a gate may refuse) and then says which one is shown.
class ManagementNav : public QWidget {
    Q_OBJECT

public:
    explicit ManagementNav(QWidget* parent = nullptr);

    void setEntries(const QList<ManagementTabEntry>& entries);
    void setCounts(const QList<std::optional<int>>& countsInEntryOrder);
    void setSelected(int tabIndex);
    // The strip (true) or the column of `columnWidth`.
    void setCompact(bool compact, int columnWidth = 254);

    bool isCompact() const { return _compact; }
    int selected() const { return _selected; }
    QPushButton* entry(int tabIndex) const;
    // The badge's text, empty for a tab without a count or one not listed.
    QString badgeText(int tabIndex) const;

    static constexpr int kStripHeight = 50;

signals:
    void tabRequested(int tabIndex);

private:
    struct Row {
        int index = 0;
        QPushButton* button = nullptr;
        QLabel* icon = nullptr;
        QLabel* text = nullptr;
        QLabel* badge = nullptr;
    };

    void rebuild();
    void paint();

    QList<ManagementTabEntry> _entries;
    QList<Row> _rows;
    QScrollArea* _scroll = nullptr;
    QWidget* _holder = nullptr;
    bool _compact = false;
    int _columnWidth = 254;
    int _selected = -1;
};
