/*
 * Holds the one process-wide recorder, created on first use.
 */
#include "app/shell/QuillonFirstLaunchNotification.h"

QuillonFirstLaunchNotification& QuillonFirstLaunchNotification::shared()
{
    static QuillonFirstLaunchNotification notification;
    return notification;
}
