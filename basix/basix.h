#pragma once

#include "basix/encoder.h"
#include "basix/error.h"
#include "basix/file_spec.h"
#include "basix/heap.h"
#include "basix/init_term.h"
#include "basix/localizer.h"
#include "basix/number_text.h"
#include "basix/string.h"
