#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

// The small pieces the CSV import's steps share: the error banner, the status pills and the
// summary cards, in the theme's colours.
namespace BulkCsvImportLook {

// A red frame with an error icon and a wrapping text (named `name`); hidden until set.
class ErrorBanner : public QFrame {
public:
    ErrorBanner(const QString& name, QWidget* parent);
    // Shown with the text, hidden when it is empty.
    void setMessage(const QString& message);
    QString message() const;

private:
    QLabel* _text = nullptr;
};

// An icon and a text in one colour on a light tint of it.
class StatusPill : public QFrame {
public:
    StatusPill(const QString& name, const QString& icon, QWidget* parent);
    void setContent(const QString& text, const QColor& colour);
    QString text() const;

private:
    QLabel* _icon = nullptr;
    QLabel* _text = nullptr;
};

// A large figure in tabular digits over a caption.
class MetricCard : public QFrame {
public:
    MetricCard(const QString& name, const QString& caption, QWidget* parent);
    void setValue(int value, const QColor& colour);
    QString valueText() const;

private:
    QLabel* _value = nullptr;
    QLabel* _caption = nullptr;
};

// A section heading ("Correspondance des colonnes").
QLabel* heading(const QString& text, QWidget* parent);

} // namespace BulkCsvImportLook
