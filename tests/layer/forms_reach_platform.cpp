// Compiled with the forms' include path: the first line builds, the second must not.
#include "Forms.h"
#include "Backend.h"
