#include "core/evaluation/numbertext.h"
