// Everything needed to expose native types to scripts and to call scripts from native code.
// Include this (not the single headers) so that every conversion is visible wherever a
// binding is instantiated.
#pragma once

#include "platform/lua/big_integer_binding.h"
#include "platform/lua/class_builder.h"
#include "platform/lua/script_function.h"
#include "platform/lua/script_table.h"
#include "platform/lua/stack.h"
#include "platform/lua/stack_containers.h"
#include "platform/lua/stack_function.h"
#include "platform/lua/stack_object.h"
#include "platform/lua/type_binding.h"
#include "platform/lua/variant.h"
#include "platform/lua/vm.h"
