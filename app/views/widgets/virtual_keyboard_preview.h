#pragma once

#include <QString>
#include <QWidget>

// The one-line box of the keyboard's top bar that shows what is being typed: the text, one
// dot per character for masked fields, or the hint while empty.
class VirtualKeyboardPreview : public QWidget {
    Q_OBJECT
public:
    explicit VirtualKeyboardPreview(QWidget* parent = nullptr);

    void setContent(const QString& text, const QString& hint, bool obscure);

    // What the box shows, as a person reads it.
    QString shownText() const;
    enum class Icon { lock, search, note };
    Icon icon() const;
    bool isHighlighted() const { return !_text.isEmpty(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    QString _hint;
    bool _obscure = false;
};
