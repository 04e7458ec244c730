#pragma once
// libc++abi declares the class type-info records (single and multiple inheritance) in a private
// header; the build adds that header's folder at the very end of the search path.
#include_next <cxxabi.h>

#include "private_typeinfo.h"
