/*
 * Declares a passive band that the board refills on each rebuild: setBrand takes the identity and
 * name, setClock the time and the live state. The getters read back what is displayed, and a
 * request for administration leaves through a signal.
 */
#pragma once

#include <QDateTime>
#include <QFrame>

#include "models/restaurant_visual_identity.h"

class ElidingLabel;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The board's header band: the venue's logo or emblem, the title and subtitle, the clock chip
// and the administration button.
class OrderCallingHeader : public QFrame {
    Q_OBJECT

public:
    explicit OrderCallingHeader(QWidget* parent = nullptr);

    void setBrand(const RestaurantVisualIdentity& identity, const QString& brandName);
    void setClock(const QDateTime& now, bool live);

    QPushButton* adminButton() const { return _admin; }
    QString titleText() const;
    QString subtitleText() const;
    QString clockText() const;
    bool showsLiveDot() const;
    bool showsBrandLogo() const;

signals:
    // OrderCallingScreen connects this to openAdministration, which asks for supervisor permission
    // before its menu opens.
    void adminRequested();

private:
    QHBoxLayout* _row = nullptr;
    QWidget* _logo = nullptr;
    ElidingLabel* _brand = nullptr;
    QLabel* _slash = nullptr;
    ElidingLabel* _title = nullptr;
    ElidingLabel* _subtitle = nullptr;
    QLabel* _dot = nullptr;
    QLabel* _clock = nullptr;
    QPushButton* _admin = nullptr;
    QString _brandKey;
};
