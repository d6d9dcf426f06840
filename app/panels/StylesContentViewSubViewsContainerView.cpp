#include "app/panels/StylesContentViewSubViewsContainerView.h"
