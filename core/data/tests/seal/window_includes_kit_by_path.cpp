// A window's source that reaches for the SQL kit past the include scope, by
// the header's path. It must still not build.
#include "../../kit/USqlKit.h"

int main()
{
    return 0;
}
