/*
 * Sorts widths into three classes; exactly 600 is medium, 1200 expanded.
 */
#include "kit/app_layout_size.h"

AppLayoutSize appLayoutSizeForWidth(qreal width)
{
    if (width < 600)
        return AppLayoutSize::compact;
    if (width < 1200)
        return AppLayoutSize::medium;
    return AppLayoutSize::expanded;
}
