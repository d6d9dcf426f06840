#include "app/shell/QNAds.h"

QNAds& QNAds::sharedQNAds()
{
    static QNAds ads;
    return ads;
}
