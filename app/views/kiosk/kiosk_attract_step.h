/*
 * Declares the idle kiosk's start page as one widget whose content can take three arrangements.
 * The size tests are static and depend only on the QSize given to them, so they can be asked
 * before a widget exists. The chosen arrangement and the two size flags are kept as members beside
 * the pointer to the content. Gestures on the logo leave as signals, so whoever listens decides
 * what they do.
 */
#pragma once

#include <QWidget>

#include "views/kiosk/kiosk_screen_state.h"

// The enum's default int base makes it complete enough to pass by value; the struct is only named
// by reference here.
enum class KioskOrderType;
struct RestaurantVisualIdentity;

// The welcome screen of an idle kiosk, in the venue's layout: cinema (full-bleed slideshow),
// minimal luxury (a centred column) or split showcase (media pane beside a brand panel).
class KioskAttractStep : public QWidget {
    Q_OBJECT

public:
    enum class Layout { cinema, minimalLuxury, splitShowcase };

    KioskAttractStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskAttractStep() override;

    static Layout layoutOf(const QString& attractLayout);
    // Narrower than 680; higher than 1.05 times its width.
    static bool isCompact(QSize size) { return size.width() < 680; }
    // The two size tests are independent: 600 by 700 is compact and portrait (700 is over 630),
    // 1080 by 1920 is portrait only, and a square is never portrait.
    static bool isPortrait(QSize size) { return size.height() > 1.05 * size.width(); }

    Layout currentLayout() const { return _layout; }

signals:
    void staffLogoTapped();
    void staffLogoLongPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();
    QWidget* buildCinema(const RestaurantVisualIdentity& identity);
    QWidget* buildMinimalLuxury(const RestaurantVisualIdentity& identity);
    QWidget* buildSplitShowcase(const RestaurantVisualIdentity& identity);
    QWidget* slideshowOrNull(const RestaurantVisualIdentity& identity, bool compact, QWidget* parent);
    QWidget* backdrop(const RestaurantVisualIdentity& identity, QWidget* parent);
    QWidget* logo(const RestaurantVisualIdentity& identity, double size, bool onDark, QWidget* parent);
    QWidget* cta(const RestaurantVisualIdentity& identity, bool onMedia, QWidget* parent);
    QWidget* tile(const RestaurantVisualIdentity& identity, KioskOrderType type, bool onMedia, bool withSubtitle,
                  QWidget* parent);
    void startDirect(KioskOrderType type);

    KioskScreenContext _context;
    QWidget* _content = nullptr;
    Layout _layout = Layout::cinema;
    bool _compact = false;
    bool _portrait = false;
    QString _builtIdentity;
};
