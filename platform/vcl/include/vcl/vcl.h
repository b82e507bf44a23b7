// The whole window framework.
#ifndef OUTFITTER_VCL_VCL_H
#define OUTFITTER_VCL_VCL_H

#include "vcl/art.h"
#include "vcl/buttons.h"
#include "vcl/classes.h"
#include "vcl/comctrls.h"
#include "vcl/controls.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/grids.h"
#include "vcl/imglist.h"
#include "vcl/modal_hook.h"
#include "vcl/stdctrls.h"

#endif
