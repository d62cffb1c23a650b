#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>

#include <QWidget>

class ManagementContext;
class QAbstractItemDelegate;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

// The shell the back office's card tabs (customers, suppliers) share: the filter field, the
// count, the add button, the list of cards and what stands in its place when it is empty. A tab
// reads the window's loaded lists and redraws on each change of them.
class ManagementListTab : public QWidget {
    Q_OBJECT

public:
    // The filter text; it lives as long as the tab (the window keeps one tab per window).
    QString filterText() const { return _filter; }
    void setFilterText(const QString& text);

    // Reading, for tests.
    QListView* list() const { return _list; }
    QString countText() const;
    bool isEmptyShown() const;

    // The filter field, 46 high with a search icon and a clear button; a tap on it brings up
    // the window's on-screen keyboard with `keyboardHint`, or `hint` when none is given.
    static QLineEdit* searchField(const QString& name, const QString& text, const QString& hint, QWidget* parent,
                                  const QString& keyboardHint = QString());
    // The muted "n client(s)" line beside the field.
    static QLabel* countLabel(const QString& name, QWidget* parent);
    // A button with the white "add" icon, filled with `accent`, 46 high.
    static QPushButton* addButton(const QString& name, const QString& text, const QColor& accent, QWidget* parent);
    // The list of cards over the tab's background, scrolled by pixels, hovered for the card
    // actions.
    static QListView* cardList(const QString& name, QAbstractItemModel* model, QAbstractItemDelegate* delegate, QWidget* parent);
    // The page shown while rows are read: a turning bar named `ringName`, centred.
    static QWidget* loadingPage(const QString& ringName, QWidget* parent);

protected:
    ManagementListTab(ManagementContext& context, QWidget* parent);

    // Reads the window's lists again through the filter.
    virtual void redraw() = 0;
    // The count line says `count`; the cards show, or the empty view when there are none.
    void showRows(int rows, const QString& count);
    // The window the dialogs open over: the management window, else this tab's window.
    QWidget* dialogParent();
    void showNotice(const QString& text, bool success);

    ManagementContext& _context;
    QString _filter;
    QLineEdit* _search = nullptr;
    QLabel* _count = nullptr;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    QWidget* _empty = nullptr;
};

// The list model under a tab's cards: a reload keeps the rows that open and close both lists
// unchanged in identity and replaces the middle, so that the list keeps its place and a reload
// that changed one card repaints that one card.
class ManagementCardListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // An optional field trimmed, empty when none.
    static QString trimmedOf(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }
    // Whether a field holds the lower-cased `needle`, whatever its case.
    static bool containsLower(const std::optional<QString>& value, const QString& needle) { return value && value->toLower().contains(needle); }

    template <typename Row, typename SameId, typename Same>
    void replaceRows(QList<Row>& rows, const QList<Row>& next, SameId sameId, Same same)
    {
        qsizetype head = 0;
        while (head < rows.size() && head < next.size() && sameId(rows.at(head), next.at(head)))
            ++head;
        qsizetype tail = 0;
        while (tail < rows.size() - head && tail < next.size() - head && sameId(rows.at(rows.size() - 1 - tail), next.at(next.size() - 1 - tail)))
            ++tail;
        const qsizetype oldMiddle = rows.size() - head - tail;
        const qsizetype newMiddle = next.size() - head - tail;
        if (oldMiddle > 0) {
            beginRemoveRows(QModelIndex(), int(head), int(head + oldMiddle - 1));
            rows.remove(head, oldMiddle);
            endRemoveRows();
        }
        if (newMiddle > 0) {
            beginInsertRows(QModelIndex(), int(head), int(head + newMiddle - 1));
            for (qsizetype i = 0; i < newMiddle; ++i)
                rows.insert(head + i, next.at(head + i));
            endInsertRows();
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (same(rows.at(i), next.at(i)))
                continue;
            rows[i] = next.at(i);
            emit dataChanged(index(int(i)), index(int(i)));
        }
    }
};
