#include "framework/system_info.h"

// The probe records nothing on this platform; every figure stays zero and every name empty.
void SystemInfo::Collect() {}
