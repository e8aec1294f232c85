/*
 * Stamps a list with its settings, the current locale and today's date.
 */
#include "lists/listsettings.h"

TListStamp TListStamp::Now(const TListSettings& settings)
{
    TListStamp stamp{settings, TLocaleFormat::Current(), {}};
    stamp.Date = FormatListDateNow(stamp.Locale);
    return stamp;
}
