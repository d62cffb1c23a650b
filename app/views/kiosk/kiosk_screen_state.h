#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "models/product.h"

class KioskProvider;
class PosDatabase;
class SettingsProvider;
class SoundService;

// What one showing of the kiosk screen keeps beside the kiosk's order state: the catalogue it
// loaded, the selected category, the tent digits being typed and the promo carousel's index.
// Everything the customer orders lives in KioskProvider. The step views read it and redraw
// when it signals. UI thread only; owned by the kiosk screen.
class KioskScreenState : public QObject {
    Q_OBJECT

public:
    explicit KioskScreenState(QObject* parent = nullptr);

    const QList<QString>& categories() const { return _categories; }
    const std::optional<QString>& selectedCategory() const { return _selectedCategory; }
    const QList<Product>& products() const { return _products; }
    bool isLoading() const { return _isLoading; }
    const QString& tentInput() const { return _tentInput; }
    const std::optional<QString>& tentError() const { return _tentError; }
    int carouselIndex() const { return _carouselIndex; }

    // Each setter signals `changed` when the value moves.
    void setCatalog(const QList<QString>& categories, const QList<Product>& products);
    void setSelectedCategory(const std::optional<QString>& category);
    void setLoading(bool loading);
    void setTentInput(const QString& input);
    void setTentError(const std::optional<QString>& error);
    void setCarouselIndex(int index);
    // A finished catalogue load, applied with one signal: the lists, and the first category
    // selected when none is or the selected one is gone.
    void applyCatalog(const QList<QString>& categories, const QList<Product>& products);

signals:
    void changed();

private:
    QList<QString> _categories;
    std::optional<QString> _selectedCategory;
    QList<Product> _products;
    bool _isLoading = false;
    QString _tentInput;
    std::optional<QString> _tentError;
    int _carouselIndex = 0;
};

// What every kiosk step view is built on. All members outlive the views.
struct KioskScreenContext {
    KioskProvider& kiosk;
    SettingsProvider& settings;
    PosDatabase& database;
    SoundService& sounds;
    KioskScreenState& state;
};
