/*
 * Stores the screen's values and announces changes through one signal that does not say what
 * moved, so listeners reread what they show. Fields are written before the signal, because
 * directly connected slots run inside the setter.
 */
#include "views/kiosk/kiosk_screen_state.h"

KioskScreenState::KioskScreenState(QObject* parent)
    : QObject(parent)
{
}

// Signals even for equal lists and leaves the selected category alone, even if the new list lacks
// it.
void KioskScreenState::setCatalog(const QList<QString>& categories, const QList<Product>& products)
{
    _categories = categories;
    _products = products;
    emit changed();
}

void KioskScreenState::setSelectedCategory(const std::optional<QString>& category)
{
    if (_selectedCategory == category)
        return;
    _selectedCategory = category;
    emit changed();
}

void KioskScreenState::setLoading(bool loading)
{
    if (_isLoading == loading)
        return;
    _isLoading = loading;
    emit changed();
}

void KioskScreenState::setTentInput(const QString& input)
{
    if (_tentInput == input)
        return;
    _tentInput = input;
    emit changed();
}

void KioskScreenState::setTentError(const std::optional<QString>& error)
{
    if (_tentError == error)
        return;
    _tentError = error;
    emit changed();
}

void KioskScreenState::setCarouselIndex(int index)
{
    if (_carouselIndex == index)
        return;
    _carouselIndex = index;
    emit changed();
}

// With "Pizzas" selected, a load of "Burgers" and "Desserts" selects "Burgers". An empty list
// leaves the selection as it was.
void KioskScreenState::applyCatalog(const QList<QString>& categories, const QList<Product>& products)
{
    _categories = categories;
    _products = products;
    if (!_categories.isEmpty() && (!_selectedCategory || !_categories.contains(*_selectedCategory)))
        _selectedCategory = _categories.first();
    emit changed();
}
