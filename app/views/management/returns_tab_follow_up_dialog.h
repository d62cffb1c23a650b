#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "app/models/product_return.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The supplier follow-up of one return: the claim's status, what the supplier paid back (only
// for a refund or a credit note), the transfer or credit-note reference and the notes. It writes
// nothing: the tab saves what it answers.
class ReturnsTabFollowUpDialog : public PosDialogShell {
    Q_OBJECT

public:
    struct Answer {
        QString status;
        std::optional<double> amount;   // only for refunded and credit_note
        std::optional<QString> reference; // none when left empty: the stored one stays
        std::optional<QString> notes;     // likewise
    };

    ReturnsTabFollowUpDialog(const ProductReturn& productReturn, const QString& currencySymbol, QWidget* parent = nullptr);
    ~ReturnsTabFollowUpDialog() override;

    // The answer of "Enregistrer le Suivi"; none when the dialog was closed otherwise.
    static std::optional<Answer> ask(const ProductReturn& productReturn, const QString& currencySymbol, QWidget* parent);

    // The editor's starting amount: what the supplier paid back, else what the customer got.
    static QString initialAmountText(const ProductReturn& productReturn);
    // A decimal comma or point; 0 for anything that is not a number.
    static double amountOf(const QString& text);
    static bool takesAmount(const QString& status);

    QString status() const { return _status; }
    void choose(const QString& status);
    Answer answer() const;

    // Reading, for tests.
    QLineEdit* amountField() const { return _amount; }
    QLineEdit* referenceField() const { return _reference; }
    QLineEdit* notesField() const { return _notes; }
    bool isAmountShown() const;

private:
    QString _status;
    QList<QPushButton*> _choices;
    QWidget* _amountBox = nullptr;
    QLineEdit* _amount = nullptr;
    QLineEdit* _reference = nullptr;
    QLineEdit* _notes = nullptr;
    DialogKeyboard* _keyboard = nullptr;
};
