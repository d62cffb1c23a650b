#pragma once

#include <optional>

#include <QColor>
#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

// The common frame of the cashier dialogs: a header (icon on a tinted square, title, subtitle,
// optional actions, optional close button), a body that takes the remaining height, and a
// footer bar. It holds no state of the dialog that uses it: that dialog supplies the body and
// the footer and decides what closing means. The close button rejects the dialog (an empty
// result); a dialog that must return an answer turns the button off.
class PosDialogShell : public QDialog {
    Q_OBJECT

public:
    struct Options {
        QString title;
        QString subtitle;
        QString iconName; // a name of the icon font's table
        QColor accent;
        int preferredWidth = 520;
        std::optional<int> maximumHeight;
        bool showCloseButton = true;
    };

    explicit PosDialogShell(Options options, QWidget* parent = nullptr);

    // The body and the footer; the shell takes ownership. Setting again replaces.
    void setBody(QWidget* body);
    void setFooter(QWidget* footer);
    void addHeaderAction(QWidget* action);
    // A panel under the footer bar (the dialog's own on-screen keyboard); the shell takes it.
    void setBottomPanel(QWidget* panel);
    // The width the dialog asks for from now on (it takes effect at the next fit).
    void setPreferredWidth(int width) { _options.preferredWidth = width; }
    // The height cap from now on (none: the window's height); it takes effect at the next fit.
    void setHeightCap(std::optional<int> cap) { _options.maximumHeight = cap; }

    QWidget* body() const { return _body; }
    QWidget* footer() const { return _footer; }
    const Options& options() const { return _options; }
    bool isCompactHeader() const { return _compact; }

    // The sizing rule, on a window of `window` with the on-screen keyboard taking
    // `keyboardInset` at the bottom: the dialog's width and its height cap.
    static QSize sizeFor(QSize window, int keyboardInset, int preferredWidth, std::optional<int> maximumHeight);
    static bool isCompactWindow(QSize window) { return window.width() < 480 || window.height() < 500; }

    // Resizes to the window the dialog is shown over (its parent's window, else the screen).
    void fitToWindow();
    // The height `dialog`'s content asks for at `width`, settled first. Qt's own adjustSize()
    // would also hold a window to two thirds of the screen (512 of a till's 768).
    static int contentHeight(QWidget* dialog, int width);
    // The height the docked on-screen keyboard of that window takes at its bottom, 0 when down.
    int keyboardInset() const;
    // The application window the dialog is shown over, through any dialogs under it; none
    // without a parent.
    QWidget* hostWindow() const;
    // Scrolls every scroll area around `field` so that it is drawn whole: a body that a fit
    // has just shortened (the keyboard coming up) may have left the field being typed in below
    // its edge.
    static void keepInSight(QWidget* field);
    // From then on `field` is brought into sight with `companion` under it (a search field with
    // its results): as much of both as the view holds, the field first.
    static void keepInSightWith(QWidget* field, QWidget* companion);
    // The same for the focused field of this dialog, when it is one the keys type into (a
    // focused list or card stays where the cashier left it).
    void keepTypedFieldInSight();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Options _options;
    bool _compact = false;
    QWidget* _body = nullptr;
    QWidget* _footer = nullptr;
    QVBoxLayout* _bodyHolder = nullptr;
    QVBoxLayout* _footerHolder = nullptr;
    QVBoxLayout* _outer = nullptr;
    QWidget* _bottomPanel = nullptr;
    QHBoxLayout* _headerActions = nullptr;
    QLabel* _iconLabel = nullptr;
    QLabel* _titleLabel = nullptr;
    QLabel* _subtitleLabel = nullptr;
};
