#include "views/sales_screen/sales_screen_openers.h"

SalesScreenOpeners& SalesScreenOpeners::current()
{
    static SalesScreenOpeners openers;
    return openers;
}

void SalesScreenOpeners::reset()
{
    current() = SalesScreenOpeners();
}
