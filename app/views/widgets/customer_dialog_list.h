#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include "models/customer.h"

class SecondTapFilter;

// The stored customers the picker lists, in the order of the query.
class CustomerDialogListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { CustomerIdRole = Qt::UserRole + 1, SelectedRole };

    explicit CustomerDialogListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setCustomers(const QList<Customer>& customers);
    // The id of the ticket's customer (0 or less marks none).
    void setSelectedId(qint64 id);
    void setPointValue(double value);

    const Customer* customer(int row) const;
    qint64 selectedId() const { return _selectedId; }
    double pointValue() const { return _pointValue; }

    // "12", "12" (12.04), "13" (12.96), "7,5", "1234,5".
    static QString formatPoints(double points);
    // The details line of a row: ICE, town and phone of a company; phone and town of a person.
    static QString detailsLine(const Customer& customer);

private:
    std::vector<Customer> _customers;
    qint64 _selectedId = 0;
    double _pointValue = 1.0;
};

// Paints a customer row and turns taps on its edit and select actions into signals; a tap
// anywhere else selects the customer too.
class CustomerDialogRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Part { row, edit, statement, select };

    explicit CustomerDialogRowDelegate(CustomerDialogListModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the actions lie in `row` as shown in `direction`: at its right end from left to
    // right, at its left end in a right-to-left (Arabic) view, as the row paints them.
    QRect editRect(const QRect& row, Qt::LayoutDirection direction = Qt::LeftToRight) const;
    QRect statementRect(const QRect& row, Qt::LayoutDirection direction = Qt::LeftToRight) const;
    QRect selectRect(const QRect& row, Qt::LayoutDirection direction = Qt::LeftToRight) const;
    Part partAt(const QRect& row, const QPoint& point, Qt::LayoutDirection direction = Qt::LeftToRight) const;
    // One line when the screen is at least 540 wide and the row at least 500; else two.
    void setScreenWidth(int width) { _screenWidth = width; }
    bool isWide(const QRect& row) const { return _screenWidth >= 540 && row.width() >= 500; }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void editRequested(int row);
    void statementRequested(int row);
    void selectRequested(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    QStringList badges(const Customer& c) const;

    CustomerDialogListModel* _model;
    int _screenWidth = 1280;
    // A tap acts only on the row it began on; the second tap of a double tap begins on none (the
    // first may have been on the form's buttons, gone from under the finger).
    SecondTapFilter* _secondTaps = nullptr;
    int _pressRow = -1;
};
