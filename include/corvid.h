// Corvid: everything a program calls, one header per subsystem.
#pragma once

#include "corvid/app.h"
#include "corvid/core.h"
#include "corvid/files.h"
#include "corvid/gfx2d.h"
#include "corvid/input.h"
#include "corvid/path.h"
#include "corvid/sound.h"
#include "corvid/system.h"
