/*
 * Tells the time from one shared override, or from the system clock while that is invalid.
 */
#include "shared/Clock.h"

namespace {
QDateTime& fixedTime()
{
    static QDateTime t;
    return t;
}
} // namespace

namespace Clock {
QDate today()
{
    return now().date();
}
QDateTime now()
{
    return fixedTime().isValid() ? fixedTime() : QDateTime::currentDateTime();
}
void set(const QDateTime& fixed)
{
    fixedTime() = fixed;
}
} // namespace Clock
