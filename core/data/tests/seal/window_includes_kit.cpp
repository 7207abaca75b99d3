// A window's source that reaches for the SQL kit by its name. Compiled with
// a window library's flags, it must not build.
#include "USqlKit.h"

int main()
{
    return 0;
}
