#pragma once

#include <QByteArray>
#include <QString>

// Pictures for the demo menu, drawn when the demo shop is seeded so that the
// backend serves its own photos without any file beside it.
namespace catalog_images {
enum class Dish
{
    Pizza,
    SweetPizza,
    Burger,
    Pastel,
    Plate,
    Soda,
    Juice,
    Cake,
    IceCream,
    Topping,
};
// A PNG of the dish; `variant` changes its colours a little.
QByteArray draw(Dish dish, int variant);
} // namespace catalog_images
