#include "app/shell/QNHelp.h"

QNHelp& QNHelp::sharedHelp()
{
    static QNHelp help;
    return help;
}
