#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "views/management/barcode_label_state.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The left column of the shelf-label screen: the product search and selector, the paper, the
// copies, the quick models and the label's elements and look, and the print button pinned
// under them. It edits the screen's state in place and says so through `edited`; `redraw`
// shows the state as it is.
class BarcodeLabelSettingsPane : public QWidget {
    Q_OBJECT

public:
    BarcodeLabelSettingsPane(BarcodeLabelState& state, const QString& currencySymbol, QWidget* parent);

    void redraw();

    QLineEdit* searchField() const { return _search; }
    QComboBox* productList() const { return _productList; }
    QComboBox* formatList() const { return _formatList; }
    QPushButton* printButton() const { return _print; }
    QLabel* countLabel() const { return _count; }
    QLabel* copiesLabel() const { return _copiesValue; }
    QToolButton* minusButton() const { return _minus; }
    QToolButton* plusButton() const { return _plus; }
    // The chips of a row, by their object names ("barcodeLabelPreset_complet", ...).
    QPushButton* chip(const QString& name) const;

signals:
    void edited();
    void printAsked();

private:
    QWidget* buildProductSection();
    QWidget* buildPaperSection();
    QWidget* buildContentSection();
    QWidget* buildChoiceRow(const QString& title, const QString& key, const QList<std::pair<QString, QString>>& choices);
    QPushButton* addChip(QLayout* row, const QString& name, const QString& text);
    void fillColumnChips();
    void fillProducts();
    void change(const std::function<void()>& edit);

    BarcodeLabelState& _state;
    QString _currencySymbol;
    QList<Product> _shown;
    QLineEdit* _search = nullptr;
    QComboBox* _productList = nullptr;
    QComboBox* _formatList = nullptr;
    QLabel* _count = nullptr;
    QLabel* _loading = nullptr;
    QLabel* _badge = nullptr;
    QLabel* _leftTitle = nullptr;
    QLabel* _support = nullptr;
    QWidget* _columnChips = nullptr;
    QLabel* _copiesValue = nullptr;
    QToolButton* _minus = nullptr;
    QToolButton* _plus = nullptr;
    QPushButton* _print = nullptr;
    QList<QPushButton*> _chips;
};
